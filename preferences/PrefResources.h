// The texts and pictures the preferences window shows: the application's text table, and its
// picture resources (no pictures until those are built in).
#pragma once

#include "app/Translations.h"

#include <QPixmap>

#if __has_include("app/ResourcePictures.h")
#include "app/ResourcePictures.h"
#else
// Stand-ins with the same names until the picture resources are in the tree: a missing
// picture leaves its toolbar button without an icon.
namespace ResourcePictures {
inline const QPixmap& GeneralPreferences() {
    static const QPixmap none;
    return none;
}
inline const QPixmap& SoftwareUpdateIcon2() {
    static const QPixmap none;
    return none;
}
} // namespace ResourcePictures
#endif
