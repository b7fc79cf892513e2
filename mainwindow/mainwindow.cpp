#include "mainwindow/mainwindow.h"

#include "app/GlobalProperties.h"
#include "app/Translations.h"
#include "platform/fw/Application.h"
#include "platform/fw/Shared.h"
#include "preferences/MainWindowLink.h"
#include "preferences/Preferences.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace {

constexpr int kRowTops[5] = {42, 70, 101, 130, 160};

template <class T>
T* make(QWidget* parent, const char* name, int left, int top, int width, bool visible) {
    auto* c = new T(parent);
    c->setObjectName(QLatin1String(name));
    c->setGeometry(left, top, width, 20);
    c->setVisible(visible);
    return c;
}

fw::TextField* field(QWidget* parent, const char* name, int left, int top, int width,
                     bool visible) {
    auto* f = make<fw::TextField>(parent, name, left, top, width, visible);
    f->setStyleSheet(QStringLiteral("QLineEdit{background:transparent;color:#fff;"
                                    "border:1px solid rgba(255,255,255,150);}"));
    return f;
}

} // namespace

mainwindow::mainwindow() {
    setWindowTitle(QStringLiteral("Trovala"));
    setAttribute(Qt::WA_TranslucentBackground);
    QWidget* c = content();

    standin::Popup** kindsOut[5] = {&Filter1_1, &Filter1_2, &Filter1_3, &Filter1_4, &Filter1_5};
    standin::Popup** opsOut[5] = {&Filter2_1, &Filter2_2, &Filter2_3, &Filter2_4, &Filter2_5};
    fw::TextField** textOut[5] = {&ToSearchText1, &ToSearchText2, &ToSearchText3, &ToSearchText4,
                                  &ToSearchText5};
    fw::TextField** sizeOut[5] = {&ToSearchFileSize1, &ToSearchFileSize2, &ToSearchFileSize3,
                                  &ToSearchFileSize4, &ToSearchFileSize5};
    standin::Popup** sizeUnitOut[5] = {&ToSearchSizeSetting1, &ToSearchSizeSetting2,
                                       &ToSearchSizeSetting3, &ToSearchSizeSetting4,
                                       &ToSearchSizeSetting5};
    fw::TextField** periodOut[5] = {&ToSearchPeriod1, &ToSearchPeriod2, &ToSearchPeriod3,
                                    &ToSearchPeriod4, &ToSearchPeriod5};
    standin::Popup** periodUnitOut[5] = {&ToSearchPeriodSetting1, &ToSearchPeriodSetting2,
                                         &ToSearchPeriodSetting3, &ToSearchPeriodSetting4,
                                         &ToSearchPeriodSetting5};
    for (int r = 0; r < 5; ++r) {
        const int top = kRowTops[r];
        const bool first = r == 0;
        const QByteArray n = QByteArray::number(r + 1);
        *kindsOut[r] = make<standin::Popup>(c, ("Filter1_" + n).constData(), 46, top, 114, first);
        *opsOut[r] = make<standin::Popup>(c, ("Filter2_" + n).constData(), 172, top, 114, first);
        *textOut[r] = field(c, ("ToSearchText" + n).constData(), 298, top, 140, first);
        *sizeOut[r] = field(c, ("ToSearchFileSize" + n).constData(), 606, top, 80, first);
        *sizeUnitOut[r] =
            make<standin::Popup>(c, ("ToSearchSizeSetting" + n).constData(), 901, top, 50, false);
        *periodOut[r] = field(c, ("ToSearchPeriod" + n).constData(), 693, top, 48, first);
        *periodUnitOut[r] =
            make<standin::Popup>(c, ("ToSearchPeriodSetting" + n).constData(), 753, top, 80, first);
    }

    Volumeselector = make<standin::Popup>(c, "Volumeselector", 47, 11, 113, true);
    Volumesselector2 = make<standin::Checklist>(c, "Volumesselector2", 172, 11, 114, false);
    Volumesselector2->InitialValue = Translations::tr_SelectVolumes();
    connect(Volumeselector, &standin::Popup::Change, this, [this] { Volumeselector_Change(); });
    for (int r = 0; r < 5; ++r)
        connect(kinds()[r], &standin::Popup::Change, this, [this, r] { fillOperators(r); });

    // A 460 x 364 panel in the middle of the main screen.
    setWidth(460);
    setHeight(364);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        setLeft(area.center().x() - 230);
        setTop(area.center().y() - 182);
    }
    setResizeable(false);
}

std::array<standin::Popup*, 5> mainwindow::kinds() const {
    return {Filter1_1, Filter1_2, Filter1_3, Filter1_4, Filter1_5};
}

std::array<standin::Popup*, 5> mainwindow::operators() const {
    return {Filter2_1, Filter2_2, Filter2_3, Filter2_4, Filter2_5};
}

void mainwindow::fillOperators(int row) {
    using namespace Translations;
    standin::Popup* ops = operators()[row];
    ops->DeleteAllRows();
    switch (kinds()[row]->ListIndex()) {
    case 0:
        for (const QString& t : {tr_Contains(), tr_Is(), tr_DoesNotContain()})
            ops->AddRow(t);
        break;
    case 1:
    case 2:
        for (const QString& t : {tr_Isexactly(), tr_Onorafter(), tr_Onorbefore(), tr_Withinlast()})
            ops->AddRow(t);
        break;
    case 3:
        for (const QString& t : {tr_Islessthan(), tr_Isgreaterthan()})
            ops->AddRow(t);
        break;
    default:
        break;
    }
    ops->setListIndex(0);
}

void mainwindow::Event_Open() {
    using namespace Translations;
    const QString kindRows[] = {tr_Name(), tr_ModificationData(), tr_CreationDate(),
                                tr_Size(), tr_IsAlias(),          tr_IsFolders()};
    const int openingKinds[5] = {0, 1, 1, 2, 2};
    const std::array<fw::TextField*, 5> sizes = {ToSearchFileSize1, ToSearchFileSize2,
                                                 ToSearchFileSize3, ToSearchFileSize4,
                                                 ToSearchFileSize5};
    const std::array<fw::TextField*, 5> periods = {
        ToSearchPeriod1, ToSearchPeriod2, ToSearchPeriod3, ToSearchPeriod4, ToSearchPeriod5};
    const std::array<standin::Popup*, 5> sizeUnits = {ToSearchSizeSetting1, ToSearchSizeSetting2,
                                                      ToSearchSizeSetting3, ToSearchSizeSetting4,
                                                      ToSearchSizeSetting5};
    const std::array<standin::Popup*, 5> periodUnits = {
        ToSearchPeriodSetting1, ToSearchPeriodSetting2, ToSearchPeriodSetting3,
        ToSearchPeriodSetting4, ToSearchPeriodSetting5};
    for (int r = 0; r < 5; ++r) {
        for (const QString& k : kindRows)
            kinds()[r]->AddRow(k);
        kinds()[r]->setListIndex(openingKinds[r]);
        sizes[r]->setText(QStringLiteral("1"));
        periods[r]->setText(QStringLiteral("1"));
        for (const char* u : {"K", "KB", "MB", "GB"})
            sizeUnits[r]->AddRow(QLatin1String(u));
        sizeUnits[r]->setListIndex(0);
        for (const QString& u :
             {tr_Minutes(), tr_Hours(), tr_Day(), tr_Week(), tr_Month(), tr_Year()})
            periodUnits[r]->AddRow(u);
        periodUnits[r]->setListIndex(0);
    }

    // Defaults that the preferences file may replace; saving at close writes them back, so
    // they must be loaded first or the file would lose the user's settings.
    GlobalProperties::setposTop = 60;
    GlobalProperties::setposLeft = 30;
    GlobalProperties::setWindowWidth = 840;
    GlobalProperties::setWindowHeight = 366;
    GlobalProperties::showColumn = {-1, 70, 130, 120, 120, 0, 0};
    Preferences::linkMainWindowPosition(this);
    GlobalMethods::Load_Preferences();
}

void mainwindow::Volumeselector_Change() {
    if (Volumeselector->ListIndex() != 0)
        Volumesselector2->hide();
    else if (Volumesselector2->isHidden())
        Volumesselector2->show();
}

bool mainwindow::Event_CancelClose(bool) {
    GlobalMethods::Save_Preferences();
    return false;
}

void mainwindow::Event_Close() {
    fw::Application::Quit(0);
}

void mainwindow::Event_Paint(QPainter& g) {
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(20, 20, 20, 220));
    g.drawRoundedRect(QRectF(rect()), 6, 6);
}

namespace win {
::mainwindow* mainwindow() {
    return fw::Shared<::mainwindow>();
}
} // namespace win
