/*
 * Checks the text accessors against a table of keys and English defaults, then with language files
 * written for the purpose. A lookup goes from the language code to a JSON file in
 * Resources/translations and from there to the accessor's key; a missing folder, file or key, or a
 * broken file, must end in the English text. The fixture gives its tests a Resources folder of
 * their own. The last test needs the real folder search and locale, so it starts a copy of the
 * test program and reads what that prints.
 */
#include "app/Translations.h"

#include "platform/paths/AppPaths.h"

#include "platform/process/ChildProcess.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Ties an accessor to the key it must look up and the text it shows without a translation. Keys do
// not follow from accessor names by one rule: tr_Results has "Translations._Results", Menu_Results
// has "Translations.Menu_Results", and tr_Menu_Open has "Translations._Menu_Open", with the
// underscore.
struct Entry {
    QString (*accessor)(const QString&);
    const char* key;
    const char* english;
};

// Every text with its key and English default, as the windows must show them.
const Entry kEntries[] = {
    {&Translations::tr_Name, "Translations._Name", "Name"},
    {&Translations::tr_ModificationData, "Translations._ModificationData", "Modification Date"},
    {&Translations::tr_CreationDate, "Translations._CreationDate", "Creation Date"},
    {&Translations::tr_Size, "Translations._Size", "Size"},
    {&Translations::tr_IsAlias, "Translations._IsAlias", "Is Alias"},
    {&Translations::tr_IsFolders, "Translations._IsFolders", "Is Folders"},
    {&Translations::tr_Contains, "Translations._Contains", "Contains"},
    {&Translations::tr_Is, "Translations._Is", "Is"},
    {&Translations::tr_DoesNotContain, "Translations._DoesNotContain", "Does not contain"},
    {&Translations::tr_Search, "Translations._Search", "Search"},
    {&Translations::tr_Stop, "Translations._Stop", "Stop"},
    {&Translations::tr_Isexactly, "Translations._Isexactly", "Is exactly"},
    {&Translations::tr_Onorafter, "Translations._Onorafter", "On or after"},
    {&Translations::tr_Onorbefore, "Translations._Onorbefore", "On or before"},
    {&Translations::tr_Withinlast, "Translations._Withinlast", "Within last"},
    {&Translations::tr_Islessthan, "Translations._Islessthan", "Is less than"},
    {&Translations::tr_Isgreaterthan, "Translations._Isgreaterthan", "Is greater than"},
    {&Translations::tr_Yes, "Translations._Yes", "Yes"},
    {&Translations::tr_No, "Translations._No", "No"},
    {&Translations::tr_Minutes, "Translations._Minutes", "Minutes"},
    {&Translations::tr_Hours, "Translations._Hours", "Hours"},
    {&Translations::tr_Day, "Translations._Day", "Day"},
    {&Translations::tr_Week, "Translations._Week", "Week"},
    {&Translations::tr_Month, "Translations._Month", "Month"},
    {&Translations::tr_Year, "Translations._Year", "Year"},
    {&Translations::tr_RetrievingData, "Translations._RetrievingData",
     "Retrieving data. Please wait.."},
    {&Translations::tr_Results, "Translations._Results", "Results"},
    {&Translations::tr_Kind, "Translations._Kind", "Kind"},
    {&Translations::tr_Find, "Translations._Find", "Find.."},
    {&Translations::tr_ItemsFound, "Translations._ItemsFound", "items found."},
    {&Translations::tr_Outof, "Translations._Outof", "Out of"},
    {&Translations::tr_NoMatchesFound, "Translations._NoMatchesFound", "No matches Found !"},
    {&Translations::tr_SearchingMoreFiles, "Translations._SearchingMoreFiles",
     "Searching/Filtering more then 3000 files can lead to slower response."},
    {&Translations::tr_Files, "Translations._Files", "files"},
    {&Translations::tr_Found, "Translations._Found", "Found"},
    {&Translations::tr_ShowAllFiles, "Translations._ShowAllFiles",
     "Do you want to show all files?"},
    {&Translations::tr_SearchingFound, "Translations._SearchingFound", "Searching ... found"},
    {&Translations::_hits, "Translations._hits", "hits"},
    {&Translations::tr_Pref_WindowTop, "Translations._Pref_WindowTop",
     "Main window always on top."},
    {&Translations::tr_Pref_CalculateFolders, "Translations._Pref_CalculateFolders",
     "Also calculate big folder sizes. (slower)"},
    {&Translations::tr_Pref_DoubleClick, "Translations._Pref_DoubleClick", "Double Click:"},
    {&Translations::tr_Pref_WarningDeleting, "Translations._Pref_WarningDeleting",
     "Show warning when deleting files."},
    {&Translations::tr_Pref_Usebold, "Translations._Pref_Usebold", "Use bold for hit items."},
    {&Translations::tr_Pref_Size, "Translations._Pref_Size", "Size:"},
    {&Translations::tr_Pref_OnEveryStartup, "Translations._Pref_OnEveryStartup",
     "On every startup."},
    {&Translations::tr_Pref_CheckNow, "Translations._Pref_CheckNow", "Check Now"},
    {&Translations::tr_Toolbar_General, "Translations._Toolbar_General", "General"},
    {&Translations::tr_Toolbar_CheckUpdate, "Translations._Toolbar_CheckUpdate", "Check Update"},
    {&Translations::tr_Scope_HidePackages, "Translations._Scope_HidePackages", "Hide Packages"},
    {&Translations::tr_Scope_HideInvisibleFiles, "Translations._Scope_HideInvisibleFiles",
     "Invisible Files"},
    {&Translations::tr_Folder, "Translations._Folder", "Folder"},
    {&Translations::tr_Pref_CheckUpdate, "Translations._Pref_CheckUpdate", "Check Update:"},
    {&Translations::tr_Menu_CheckUpdate, "Translations._Menu_CheckUpdate", "Check for Update.."},
    {&Translations::tr_Cal_ChooseDate, "Translations._Cal_ChooseDate", "Choose a Date"},
    {&Translations::tr_Warning_DeleteFiles, "Translations._Warning_DeleteFiles",
     "You are going to delete files!"},
    {&Translations::tr_Cancel, "Translations._Cancel", "Cancel"},
    {&Translations::_ok, "Translations._ok", "OK"},
    {&Translations::tr_Warning_DoNotDisplayAgain, "Translations._Warning_DoNotDisplayAgain",
     "Do not display this message again."},
    {&Translations::tr_Toolbar_Preferences, "Translations._Toolbar_Preferences", "Preferences"},
    {&Translations::tr_Toolbar_About, "Translations._Toolbar_About", "About Trovala"},
    {&Translations::tr_Menu_Open, "Translations._Menu_Open", "Open"},
    {&Translations::tr_Menu_RevealFinder, "Translations._Menu_RevealFinder",
     "Show in File Manager"},
    {&Translations::tr_Menu_GetInfo, "Translations._Menu_GetInfo", "Get Info"},
    {&Translations::tr_Menu_ShowPermissions, "Translations._Menu_ShowPermissions",
     "Show Permissions"},
    {&Translations::tr_Menu_DeletetoTrash, "Translations._Menu_DeletetoTrash", "Delete to Trash"},
    {&Translations::tr_Menu_QuickLook, "Translations._Menu_QuickLook", "Preview"},
    {&Translations::tr_AllVolumes, "Translations._AllVolumes", "All Volumes"},
    {&Translations::tr_Scope_ShowDuplicates, "Translations._Scope_ShowDuplicates",
     "Show Duplicates"},
    {&Translations::tr_Menu_Terminal, "Translations._Menu_Terminal", "Open Terminal"},
    {&Translations::tr_Pref_UnfoldTreeList, "Translations._Pref_UnfoldTreeList",
     "Unfold Tree list by default."},
    {&Translations::tr_Scope_ShowTrash, "Translations._Scope_ShowTrash", "Show Trash Items"},
    {&Translations::tr_SelectVolumes, "Translations._SelectVolumes", "Volumes"},
    {&Translations::Menu_FullScreen, "Translations.Menu_FullScreen", "Full Screen Mode"},
    {&Translations::Menu_HideMainWindow, "Translations.Menu_HideMainWindow", "Hide Main Window"},
    {&Translations::Menu_ShowMainWindow, "Translations.Menu_ShowMainWindow", "Show Main Window"},
    {&Translations::Menu_Results, "Translations.Menu_Results", "Results"},
    {&Translations::tr_PrefHUDTransparency, "Translations._PrefHUDTransparency",
     "HUD transparency:"},
    {&Translations::tr_PrefMisc, "Translations._PrefMisc", "Misc.:"},
    {&Translations::tr_PrefFontLabel, "Translations._PrefFontLabel", "Font:"},
    {&Translations::tr_PrefDefault, "Translations._PrefDefault", "Default"},
    {&Translations::tr_PrefMediumtranparency, "Translations._PrefMediumtranparency",
     "Medium tranparency"},
    {&Translations::tr_PrefLesstransparency, "Translations._PrefLesstransparency",
     "Less transparency"},
    {&Translations::tr_PrefLittletransparency, "Translations._PrefLittletransparency",
     "Little transparency"},
    {&Translations::tr_ShowAliasFiles, "Translations._ShowAliasFiles", "Show Alias Files"},
    {&Translations::tr_OnlyShowAliasFiles, "Translations._OnlyShowAliasFiles",
     "Only Show Alias Files"},
    {&Translations::tr_HideAliasFiles, "Translations._HideAliasFiles", "Hide Alias Files"},
    {&Translations::tr_AliasFiles, "Translations._AliasFiles", "Alias Files"},
};

// A temporary Resources folder that the lookups read for the length of one test.
class TranslationsTest : public ::testing::Test {
protected:
    // The folder starts without any language file, so until a test writes one, lookups fall back
    // to English.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkpath("Resources/translations"));
        platform::paths::setResourcesFolderForTesting(m_dir.filePath("Resources"));
    }
    void TearDown() override { platform::paths::setResourcesFolderForTesting(QString()); }

    // The file is closed, and so written out in full, when f goes out of scope; a lookup straight
    // after the call reads all of it. Raw bytes are taken so that a test can also write content
    // that is not valid JSON.
    void writeLanguage(const QString& lang, const QByteArray& content) {
        QFile f(m_dir.filePath("Resources/translations/" + lang + ".json"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    void writeLanguage(const QString& lang, const QJsonObject& texts) {
        writeLanguage(lang, QJsonDocument(texts).toJson());
    }

    QTemporaryDir m_dir;
};

} // namespace

// No language file exists here, so neither the user's locale nor the code "xx" may change a text.
TEST_F(TranslationsTest, EveryEntryShowsItsEnglishDefault) {
    // Pins the size of the table: a text added or dropped must change this number too.
    EXPECT_EQ(std::size(kEntries), 87u);
    for (const Entry& e : kEntries) {
        EXPECT_EQ(e.accessor(QString()), QString::fromUtf8(e.english)) << e.key;
        EXPECT_EQ(e.accessor("xx"), QString::fromUtf8(e.english)) << e.key;
    }
}

// A language that supplies every key proves each accessor asks for its own key.
TEST_F(TranslationsTest, EveryEntryLooksUpItsOwnKey) {
    // The English check cannot tell apart two accessors with the same default, such as tr_Results
    // and Menu_Results, both "Results". Here each key gets a value made from itself, so tr_Size
    // must give "Translations._Size (xx)", and an accessor asking for another key fails.
    QJsonObject texts;
    for (const Entry& e : kEntries)
        texts.insert(QString::fromLatin1(e.key), QString::fromLatin1(e.key) + " (xx)");
    // The test before this one asks for "xx" while no such file exists, so when both run in one
    // process that miss must not carry over to this folder.
    writeLanguage("xx", texts);
    for (const Entry& e : kEntries)
        EXPECT_EQ(e.accessor("xx"), QString::fromLatin1(e.key) + " (xx)");
}

TEST_F(TranslationsTest, PartialLanguageFallsBackPerKey) {
    // Two entries are usable and two are not: 42 is a number where a text is needed, and
    // "Translations._Menu_FullScreen" is not the key Menu_FullScreen asks for. Each must cost only
    // its own text, leaving the good ones in use.
    writeLanguage("de", QJsonObject{{"Translations._Results", "Ergebnisse"},
                                    {"Translations.Menu_Results", "Treffer"},
                                    {"Translations._Search", QJsonValue(42)},
                                    // menu keys carry no underscore after the point
                                    {"Translations._Menu_FullScreen", "Vollbild"}});
    struct Case {
        QString (*accessor)(const QString&);
        const char* lang;
        QString expected;
    };
    const Case cases[] = {
        {&Translations::tr_Results, "de", "Ergebnisse"},
        {&Translations::Menu_Results, "de", "Treffer"},
        {&Translations::tr_Search, "de", "Search"}, // not a text
        {&Translations::Menu_FullScreen, "de", "Full Screen Mode"},
        {&Translations::tr_Stop, "de", "Stop"},
        {&Translations::tr_Results, "de_AT", "Ergebnisse"}, // region falls back to language
        {&Translations::tr_Results, "de-CH", "Ergebnisse"},
        {&Translations::tr_Results, "fr", "Results"},
    };
    // "de_AT" and "de-CH" have no file of their own and must come to de.json, with either
    // separator; "fr" has no file at all and gets English.
    for (const Case& c : cases)
        EXPECT_EQ(c.accessor(c.lang), c.expected) << c.lang;
    // Asked again, a text stays the same all through a run.
    EXPECT_EQ(Translations::tr_Results("de"), Translations::tr_Results("de"));
}

TEST_F(TranslationsTest, BrokenFilesGiveEnglish) {
    // The first content lacks its closing brace, the second is an array, valid JSON but without
    // keys, and the third is an empty file.
    const QByteArray files[] = {"{\"Translations._Stop\": \"Halt\"", "[\"Halt\"]", "",
                                "\xff\xfe\x00garbage"};
    int n = 0;
    for (const QByteArray& content : files) {
        // Each content gets its own code, b0 to b3, so a result remembered for one file cannot
        // stand in for the next.
        const QString lang = QString("b%1").arg(n++);
        writeLanguage(lang, content);
        EXPECT_EQ(Translations::tr_Stop(lang), "Stop") << qPrintable(lang);
    }
}

// The file outside is valid and holds the right key, so only the handling of the code can keep its
// text out. Put together plainly, translations/../evil.json would name exactly this file.
TEST_F(TranslationsTest, LanguageCodeCannotLeaveTheFolder) {
    QFile outside(m_dir.filePath("Resources/evil.json"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write(R"({"Translations._Stop": "Pwned"})");
    outside.close();
    EXPECT_EQ(Translations::tr_Stop("../evil"), "Stop");
}

// Texts that come out equal stay as the file gives them: scope items and menu commands are
// known by id, not by caption.
TEST_F(TranslationsTest, EqualTextsStayAsGiven) {
    // The first pair differs in case alone and the second not at all, so duplicates would be found
    // both by a comparison that ignores case and by an exact one; neither may lead to a changed
    // text.
    writeLanguage("zz", QJsonObject{{"Translations._Scope_ShowTrash", "Papierkorb"},
                                    {"Translations._Scope_HidePackages", "papierkorb"},
                                    {"Translations._Menu_Open", "Go"},
                                    {"Translations._Menu_DeletetoTrash", "Go"}});
    EXPECT_EQ(Translations::tr_Scope_ShowTrash("zz"), "Papierkorb");
    EXPECT_EQ(Translations::tr_Scope_HidePackages("zz"), "papierkorb");
    EXPECT_EQ(Translations::tr_Menu_Open("zz"), "Go");
    EXPECT_EQ(Translations::tr_Menu_DeletetoTrash("zz"), "Go");
}

TEST_F(TranslationsTest, MissingResourcesFolderGivesEnglish) {
    platform::paths::setResourcesFolderForTesting(m_dir.filePath("nowhere"));
    EXPECT_EQ(Translations::tr_Toolbar_About(), "About Trovala");
}

// Runs only inside the copy that CurrentLanguageComesFromTheLocale starts.
TEST(TranslationsChild, PrintCurrentLanguageText) {
    // In an ordinary run the variable is unset and the test skips itself.
    if (!qEnvironmentVariableIsSet("TROVALA_TRANSLATIONS_CHILD"))
        GTEST_SKIP() << "helper of CurrentLanguageComesFromTheLocale";
    // The prefix lets the parent find this line among the test framework's own output. No language
    // code is passed, so the text follows the locale the child was started with.
    printf("TEXT=%s\n", qPrintable(Translations::tr_Stop()));
}

// The empty language code follows the user's locale; the program finds the language files
// in the Resources folder beside its own executable.
TEST(Translations, CurrentLanguageComesFromTheLocale) {
    // The Resources folder is not overridden here: that would hide the search from the
    // executable's place, which this test is about.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QDir dir(root.path());
    ASSERT_TRUE(dir.mkpath("App/bin") && dir.mkpath("App/Resources/translations"));
    QFile de(root.filePath("App/Resources/translations/de.json"));
    ASSERT_TRUE(de.open(QIODevice::WriteOnly));
    de.write(R"({"Translations._Stop": "Anhalten"})");
    de.close();
    const QString copy = root.filePath("App/bin/trovala_translations_probe");
    // The copy is this test program itself. Run from App/bin, it must find App/Resources, where
    // German is the one language with a file.
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), copy));

    struct Case {
        const char* lang;
        const char* expected;
    };
    // German has a file and is translated; French has none, and the C locale names no language, so
    // both must show English.
    for (const Case& c :
         {Case{"de_DE.UTF-8", "Anhalten"}, Case{"fr_FR.UTF-8", "Stop"}, Case{"C.UTF-8", "Stop"}}) {
        platform::process::ChildProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // These variables take precedence over LANG. If the user's environment had one set, it
        // could decide the language in all three children, whatever LANG says.
        for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
            env.remove(var);
        env.insert("LANG", c.lang);
        env.insert("TROVALA_TRANSLATIONS_CHILD", "1");
        // Qt's offscreen platform needs no display, so the child can start on a machine without
        // one.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // The filter restricts the child to the helper test. Without it the child would run this
        // test too and start children in turn.
        ASSERT_TRUE(
            child.start(copy, {"--gtest_filter=TranslationsChild.*"}, {.environment = env}));
        // The output is read after the child has ended, so it is complete; a child that does not
        // end in the given time fails the test.
        ASSERT_TRUE(child.waitForFinished(60000));
        const QString out = QString::fromLocal8Bit(child.readOutput());
        // The line break after the text makes it match as a whole: "Stop" followed by more letters
        // would not pass.
        EXPECT_TRUE(out.contains(QString("TEXT=") + c.expected + "\n"))
            << c.lang << qPrintable(out);
    }
}
