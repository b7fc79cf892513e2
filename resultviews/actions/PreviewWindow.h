// The preview window: one for the program, showing one item of its data source at a time: an
// image at its size within the screen, the first lines of a text, else the kind's picture
// and the facts. Left and Right page through the items; Space and Escape close it.
#pragma once

#include "platform/desktop/PreviewContent.h"

#include <QPointer>
#include <QWidget>

class MyPreviewPanel;
class QLabel;
class QPlainTextEdit;
class QStackedWidget;

class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    // The one preview window, made on first use.
    static PreviewWindow* shared();
    // The shared window if it has been made, else nullptr.
    static PreviewWindow* existing();

    // The data source: the MyPreviewPanel made last (none once it has gone).
    MyPreviewPanel* dataSource() const { return m_source; }
    void setDataSource(MyPreviewPanel* source);

    // Shows the item at `index` of the data source and the window.
    void showItem(int index);
    int currentIndex() const { return m_index; }
    const platform::desktop::PreviewContent& content() const { return m_content; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    PreviewWindow();
    void render();
    // Shows "n of count" while there is more than one item; the count.
    int updateCounter();
    QPointer<MyPreviewPanel> m_source;
    int m_index = -1;
    platform::desktop::PreviewContent m_content;
    QStackedWidget* m_pages = nullptr;
    QLabel* m_image = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QLabel* m_kindPicture = nullptr;
    QLabel* m_facts = nullptr;
    QLabel* m_counter = nullptr;
};
