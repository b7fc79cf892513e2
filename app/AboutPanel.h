// The About panel: the program's picture, name and credits, in a small window of its own.
#pragma once

#include <QDialog>

class QLabel;

class AboutPanel : public QDialog {
    Q_OBJECT
public:
    // What the panel shows; empty texts and a null picture leave their line out.
    struct Options {
        QString Credits;
        QString ApplicationName;
        QString Version;
        QPixmap ApplicationIcon;
    };

    explicit AboutPanel(QWidget* parent = nullptr);
    void setOptions(const Options& options);

    // Brings the one panel to the front with the program's own options (made on first use).
    static AboutPanel* showAbout();

private:
    QLabel* m_icon;
    QLabel* m_name;
    QLabel* m_version;
    QLabel* m_credits;
};
