// The user-visible texts of the windows and menus: one accessor per text, looked up by key
// in the user's language with the English default built in.
#pragma once

#include <QString>

// X(accessor, key, English default), in declared order.
#define TROVALA_TRANSLATIONS(X)                                                                    \
    X(tr_Name, "Translations._Name", "Name")                                                       \
    X(tr_ModificationData, "Translations._ModificationData", "Modification Date")                  \
    X(tr_CreationDate, "Translations._CreationDate", "Creation Date")                              \
    X(tr_Size, "Translations._Size", "Size")                                                       \
    X(tr_IsAlias, "Translations._IsAlias", "Is Alias")                                             \
    X(tr_IsFolders, "Translations._IsFolders", "Is Folders")                                       \
    X(tr_Contains, "Translations._Contains", "Contains")                                           \
    X(tr_Is, "Translations._Is", "Is")                                                             \
    X(tr_DoesNotContain, "Translations._DoesNotContain", "Does not contain")                       \
    X(tr_Search, "Translations._Search", "Search")                                                 \
    X(tr_Stop, "Translations._Stop", "Stop")                                                       \
    X(tr_Isexactly, "Translations._Isexactly", "Is exactly")                                       \
    X(tr_Onorafter, "Translations._Onorafter", "On or after")                                      \
    X(tr_Onorbefore, "Translations._Onorbefore", "On or before")                                   \
    X(tr_Withinlast, "Translations._Withinlast", "Within last")                                    \
    X(tr_Islessthan, "Translations._Islessthan", "Is less than")                                   \
    X(tr_Isgreaterthan, "Translations._Isgreaterthan", "Is greater than")                          \
    X(tr_Yes, "Translations._Yes", "Yes")                                                          \
    X(tr_No, "Translations._No", "No")                                                             \
    X(tr_Minutes, "Translations._Minutes", "Minutes")                                              \
    X(tr_Hours, "Translations._Hours", "Hours")                                                    \
    X(tr_Day, "Translations._Day", "Day")                                                          \
    X(tr_Week, "Translations._Week", "Week")                                                       \
    X(tr_Month, "Translations._Month", "Month")                                                    \
    X(tr_Year, "Translations._Year", "Year")                                                       \
    X(tr_RetrievingData, "Translations._RetrievingData", "Retrieving data. Please wait..")         \
    X(tr_Results, "Translations._Results", "Results")                                              \
    X(tr_Kind, "Translations._Kind", "Kind")                                                       \
    X(tr_Find, "Translations._Find", "Find..")                                                     \
    X(tr_ItemsFound, "Translations._ItemsFound", "items found.")                                   \
    X(tr_Outof, "Translations._Outof", "Out of")                                                   \
    X(tr_NoMatchesFound, "Translations._NoMatchesFound", "No matches Found !")                     \
    X(tr_SearchingMoreFiles, "Translations._SearchingMoreFiles",                                   \
      "Searching/Filtering more then 3000 files can lead to slower response.")                     \
    X(tr_Files, "Translations._Files", "files")                                                    \
    X(tr_Found, "Translations._Found", "Found")                                                    \
    X(tr_ShowAllFiles, "Translations._ShowAllFiles", "Do you want to show all files?")             \
    X(tr_SearchingFound, "Translations._SearchingFound", "Searching ... found")                    \
    X(_hits, "Translations._hits", "hits")                                                         \
    X(tr_Pref_WindowTop, "Translations._Pref_WindowTop", "Main window always on top.")             \
    X(tr_Pref_CalculateFolders, "Translations._Pref_CalculateFolders",                             \
      "Also calculate big folder sizes. (slower)")                                                 \
    X(tr_Pref_DoubleClick, "Translations._Pref_DoubleClick", "Double Click:")                      \
    X(tr_Pref_WarningDeleting, "Translations._Pref_WarningDeleting",                               \
      "Show warning when deleting files.")                                                         \
    X(tr_Pref_Usebold, "Translations._Pref_Usebold", "Use bold for hit items.")                    \
    X(tr_Pref_Size, "Translations._Pref_Size", "Size:")                                            \
    X(tr_Pref_OnEveryStartup, "Translations._Pref_OnEveryStartup", "On every startup.")            \
    X(tr_Pref_CheckNow, "Translations._Pref_CheckNow", "Check Now")                                \
    X(tr_Toolbar_General, "Translations._Toolbar_General", "General")                              \
    X(tr_Toolbar_CheckUpdate, "Translations._Toolbar_CheckUpdate", "Check Update")                 \
    X(tr_Scope_HidePackages, "Translations._Scope_HidePackages", "Hide Packages")                  \
    X(tr_Scope_HideInvisibleFiles, "Translations._Scope_HideInvisibleFiles", "Invisible Files")    \
    X(tr_Folder, "Translations._Folder", "Folder")                                                 \
    X(tr_Pref_CheckUpdate, "Translations._Pref_CheckUpdate", "Check Update:")                      \
    X(tr_Menu_CheckUpdate, "Translations._Menu_CheckUpdate", "Check for Update..")                 \
    X(tr_Cal_ChooseDate, "Translations._Cal_ChooseDate", "Choose a Date")                          \
    X(tr_Warning_DeleteFiles, "Translations._Warning_DeleteFiles",                                 \
      "You are going to delete files!")                                                            \
    X(tr_Cancel, "Translations._Cancel", "Cancel")                                                 \
    X(_ok, "Translations._ok", "OK")                                                               \
    X(tr_Warning_DoNotDisplayAgain, "Translations._Warning_DoNotDisplayAgain",                     \
      "Do not display this message again.")                                                        \
    X(tr_Toolbar_Preferences, "Translations._Toolbar_Preferences", "Preferences")                  \
    X(tr_Toolbar_About, "Translations._Toolbar_About", "About Trovala")                            \
    X(tr_Menu_Open, "Translations._Menu_Open", "Open")                                             \
    X(tr_Menu_RevealFinder, "Translations._Menu_RevealFinder", "Show in File Manager")             \
    X(tr_Menu_GetInfo, "Translations._Menu_GetInfo", "Get Info")                                   \
    X(tr_Menu_ShowPermissions, "Translations._Menu_ShowPermissions", "Show Permissions")           \
    X(tr_Menu_DeletetoTrash, "Translations._Menu_DeletetoTrash", "Delete to Trash")                \
    X(tr_Menu_QuickLook, "Translations._Menu_QuickLook", "Preview")                                \
    X(tr_AllVolumes, "Translations._AllVolumes", "All Volumes")                                    \
    X(tr_Scope_ShowDuplicates, "Translations._Scope_ShowDuplicates", "Show Duplicates")            \
    X(tr_Menu_Terminal, "Translations._Menu_Terminal", "Open Terminal")                            \
    X(tr_Pref_UnfoldTreeList, "Translations._Pref_UnfoldTreeList", "Unfold Tree list by default.") \
    X(tr_Scope_ShowTrash, "Translations._Scope_ShowTrash", "Show Trash Items")                     \
    X(tr_SelectVolumes, "Translations._SelectVolumes", "Volumes")                                  \
    X(Menu_FullScreen, "Translations.Menu_FullScreen", "Full Screen Mode")                         \
    X(Menu_HideMainWindow, "Translations.Menu_HideMainWindow", "Hide Main Window")                 \
    X(Menu_ShowMainWindow, "Translations.Menu_ShowMainWindow", "Show Main Window")                 \
    X(Menu_Results, "Translations.Menu_Results", "Results")                                        \
    X(tr_PrefHUDTransparency, "Translations._PrefHUDTransparency", "HUD transparency:")            \
    X(tr_PrefMisc, "Translations._PrefMisc", "Misc.:")                                             \
    X(tr_PrefFontLabel, "Translations._PrefFontLabel", "Font:")                                    \
    X(tr_PrefDefault, "Translations._PrefDefault", "Default")                                      \
    X(tr_PrefMediumtranparency, "Translations._PrefMediumtranparency", "Medium tranparency")       \
    X(tr_PrefLesstransparency, "Translations._PrefLesstransparency", "Less transparency")          \
    X(tr_PrefLittletransparency, "Translations._PrefLittletransparency", "Little transparency")    \
    X(tr_ShowAliasFiles, "Translations._ShowAliasFiles", "Show Alias Files")                       \
    X(tr_OnlyShowAliasFiles, "Translations._OnlyShowAliasFiles", "Only Show Alias Files")          \
    X(tr_HideAliasFiles, "Translations._HideAliasFiles", "Hide Alias Files")                       \
    X(tr_AliasFiles, "Translations._AliasFiles", "Alias Files")

namespace Translations {

// The text supplied for `key` in language `lang` ("" = the user's current language, from the
// system locale), read from Resources/translations/<lang>.json; `englishDefault` when none is
// supplied or the file is missing or malformed. Language files are read once per run, so a key
// gives the same text throughout. Also serves the updater's own keys.
QString lookup(const QString& key, const QString& englishDefault, const QString& lang = QString());

#define TROVALA_DECLARE_TRANSLATION(name, key, english)                                            \
    QString name(const QString& lang = QString());
// Expanded inside the namespace because the definitions are made in the same one, and because
// names such as _hits and _ok, with their leading underscore, are reserved at global scope. The
// macro supplies the semicolons, so none follows here. The generated functions return the text by
// value and look it up anew at each call; calling one without an argument passes an empty lang,
// which selects the user's current language, while tr_Size("de") asks for German whatever the
// system locale is. Only the helper macro is removed afterwards: the list itself must stay defined
// for Translations.cpp.
TROVALA_TRANSLATIONS(TROVALA_DECLARE_TRANSLATION)
#undef TROVALA_DECLARE_TRANSLATION

} // namespace Translations
