// The results window's geometry read from the preferences file stays on the screens, on a
// desktop of two screens side by side: 1920 x 1080 at 0,0 and 1280 x 1024 at 1920,0.
#include "PrefTestSupport.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// Set before the application object is made, so every test of this binary sees the two screens.
const bool twoScreens = [] {
    qputenv("QT_QPA_PLATFORM",
            "offscreen:configfile=" TROVALA_SOURCE_DIR "/tests/preferences/screens.json");
    return true;
}();

struct Geometry {
    qint32 left, top, width, height;
    bool operator==(const Geometry&) const = default;
};

void PrintTo(const Geometry& g, std::ostream* os) {
    *os << g.left << "," << g.top << " " << g.width << "x" << g.height;
}

class PreferencesGeometry : public PrefTest {};

} // namespace

TEST_F(PreferencesGeometry, TheResultsWindowStaysOnTheScreens) {
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    const struct {
        const char* name;
        QByteArray entries;
        Geometry expected; // left, top, width, height
    } cases[] = {
        {"fits the left screen",
         "ResWindow_Pos_Top 90 ResWindow_Pos_Left 95 ResWindow_Width "
         "1000 ResWindow_Height 500",
         {95, 90, 1000, 500}},
        {"fits the right screen",
         "ResWindow_Pos_Top 300 ResWindow_Pos_Left 2000 ResWindow_Width "
         "1200 ResWindow_Height 700",
         {2000, 300, 1200, 700}},
        {"widest and tallest",
         "ResWindow_Pos_Top 90 ResWindow_Pos_Left 95 ResWindow_Width "
         "2147483647 ResWindow_Height 2147483647",
         {0, 0, 1920, 1080}},
        {"far right and low",
         "ResWindow_Pos_Top 2147483647 ResWindow_Pos_Left 2147483647 "
         "ResWindow_Width 840 ResWindow_Height 366",
         {3200 - 840, 1024 - 366, 840, 366}},
        {"hanging off the left screen's foot",
         "ResWindow_Pos_Top 900 ResWindow_Pos_Left 100 "
         "ResWindow_Width 840 ResWindow_Height 366",
         {100, 1080 - 366, 840, 366}},
        {"mostly on the right screen",
         "ResWindow_Pos_Top 10 ResWindow_Pos_Left 1800 "
         "ResWindow_Width 1000 ResWindow_Height 366",
         {1920, 10, 1000, 366}},
        {"taller than the right screen",
         "ResWindow_Pos_Top 10 ResWindow_Pos_Left 2000 "
         "ResWindow_Width 900 ResWindow_Height 1060",
         {2000, 0, 900, 1024}},
        {"no geometry entries", "FontSize 2", {30, 60, 840, 366}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The main window's entries first, as Save writes them: their names occur inside the
        // results window's.
        writeFile("Window_Pos_Left 5 Window_Pos_Top 5 " + c.entries);
        GlobalMethods::Load_Preferences();
        using namespace GlobalProperties;
        EXPECT_EQ((Geometry{setposLeft, setposTop, setWindowWidth, setWindowHeight}), c.expected);
        // What is saved back is what is used.
        GlobalMethods::Save_Preferences();
        EXPECT_TRUE(readFile().contains("<key>ResWindow_Width " +
                                        QByteArray::number(c.expected.width) + "</key>"));
        setposTop = 60;
        setposLeft = 30;
    }
}
