// The skin pictures and icons: one accessor per picture, loaded from its file in the
// Resources folder at first use and kept for the run.
#pragma once

#include <QIcon>
#include <QPixmap>

// GNU dialects predefine `unix` as a macro; the picture of that name needs it gone.
#ifdef unix
#undef unix
#endif

// X(accessor, file name in the Resources folder), in declared order. A name ending in
// ".tiff" is a TIFF image, every other a PNG image.
#define TROVALA_PICTURES(X)                                                                        \
    X(HUDAlphaBackground20x20, "HUDAlphaBackground20x20.png")                                      \
    X(butleftactive, "but-left-active1.tiff")                                                      \
    X(butleftpush, "but-left-push1.tiff")                                                          \
    X(butmiddleactive, "but-middle-active1.tiff")                                                  \
    X(butmiddlepush, "but-middle-push1.tiff")                                                      \
    X(butrightactive, "but-right-active1.tiff")                                                    \
    X(butrightpush, "but-right-push1.tiff")                                                        \
    X(hudpopupleftactive, "hud-popup-left-active1.tiff")                                           \
    X(hudpopupleftpush, "hud-popup-left-push1.tiff")                                               \
    X(hudpopupmiddleactive, "hud-popup-middle-active1.tiff")                                       \
    X(hudpopupmiddlepush, "hud-popup-middle-push1.tiff")                                           \
    X(hudpopuprightactive, "hud-popup-right-active1.tiff")                                         \
    X(hudpopuprightpush, "hud-popup-right-push1.tiff")                                             \
    X(rv_sb_background, "rv_sb_background.png")                                                    \
    X(rv_sb_item_background_hover, "rv_sb_item_background_hover.png")                              \
    X(rv_sb_item_background_pressed, "rv_sb_item_background_pressed.png")                          \
    X(rv_sb_item_left_edge_hover, "rv_sb_item_left_edge_hover.png")                                \
    X(rv_sb_item_left_edge_pressed, "rv_sb_item_left_edge_pressed.png")                            \
    X(rv_sb_item_right_edge_hover, "rv_sb_item_right_edge_hover.png")                              \
    X(rv_sb_item_right_edge_pressed, "rv_sb_item_right_edge_pressed.png")                          \
    X(rv_sb_popup_background, "rv_sb_popup_background.png")                                        \
    X(rv_sb_popup_left_edge, "rv_sb_popup_left_edge.png")                                          \
    X(rv_sb_popup_right, "rv_sb_popup_right.png")                                                  \
    X(rv_sb_popup_right_pressed, "rv_sb_popup_right_pressed.png")                                  \
    X(OpenButton, "OpenButton.png")                                                                \
    X(emptyfile, "emptyfile.png")                                                                  \
    X(folderfile, "folderfile.png")                                                                \
    X(httpfile, "httpfile.png")                                                                    \
    X(zipfile, "zipfile.png")                                                                      \
    X(picfile, "picfile.png")                                                                      \
    X(plistfile, "plistfile.png")                                                                  \
    X(Button_QL_Active, "Button_QL_Active.png")                                                    \
    X(Button_QL_Inactive, "Button_QL_Inactive.png")                                                \
    X(Button_QL_Pushed, "Button_QL_Pushed.png")                                                    \
    X(Button_Delete_Inactive, "Button_Delete_Inactive.png")                                        \
    X(Button_Delete_Active, "Button_Delete_Active.png")                                            \
    X(RightButton_TreeView_Active, "3RightButton_TreeView_Active.png")                             \
    X(cancelSearch, "cancelSearch.png")                                                            \
    X(RightButton_TreeView_Active1, "RightButton_TreeView_Active.png")                             \
    X(RightButton_TreeView_Inactive1, "RightButton_TreeView_Inactive.png")                         \
    X(RightButton_TreeView_Pushed, "RightButton_TreeView_Pushed.png")                              \
    X(LeftButton_List_Active, "LeftButton_List_Active.png")                                        \
    X(LeftButton_List_Inactive, "LeftButton_List_Inactive.png")                                    \
    X(LeftButton_List_Pushed, "LeftButton_List_Pushed.png")                                        \
    X(Trovala48, "Trovala48.png")                                                                  \
    X(GeneralPreferences, "GeneralPreferences.png")                                                \
    X(SoftwareUpdateIcon2, "SoftwareUpdateIcon2.png")                                              \
    X(navsearchboxactive, "navsearchboxactive.png")                                                \
    X(navsearchbox1, "navsearchbox1.png")                                                          \
    X(TinyAlert, "TinyAlert.png")                                                                  \
    X(Button_GetInfo_Active, "Button_GetInfo_Active.png")                                          \
    X(Button_GetInfo_Inactive, "Button_GetInfo_Inactive.png")                                      \
    X(Button_GetInfo_Pushed, "Button_GetInfo_Pushed.png")                                          \
    X(appfile, "appfile.png")                                                                      \
    X(Button_Terminal_Active, "Button_Terminal_Active.png")                                        \
    X(Button_Terminal_Inactive, "Button_Terminal_Inactive.png")                                    \
    X(Button_Terminal_Pushed, "Button_Terminal_Pushed.png")                                        \
    X(alias, "alias.png")                                                                          \
    X(unix, "unix.png")

namespace ResourcePictures {

// Each accessor returns its picture, or a null pixmap when it cannot be loaded (no Resources
// folder, file missing or unreadable); a failed load is tried again at the next call. Once
// loaded, every call returns the same object at no cost. Event loop only.
#define TROVALA_DECLARE_PICTURE(name, file) const QPixmap& name();
TROVALA_PICTURES(TROVALA_DECLARE_PICTURE)
#undef TROVALA_DECLARE_PICTURE

// The program's icon for its windows, at every size found in the Resources folder's
// icons/hicolor; a null icon when there is none.
QIcon applicationIcon();

} // namespace ResourcePictures
