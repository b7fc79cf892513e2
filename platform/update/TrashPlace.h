// A place in the user's freedesktop Trash for a folder about to be moved there, reserved by its
// information file so that the move overwrites nothing.
#pragma once

#include <QString>

#include <optional>

namespace platform::update {

struct TrashPlace {
    QString files; // where the item goes: <trash>/files/<name>
    QString info;  // its information file: <trash>/info/<name>.trashinfo
};

// Reserves a place for `original` in the trash folder `trash` (made when missing): the name
// `wanted`, or `wanted` with " 2", " 3", ... after it when that one is taken in files/ or
// info/. The information file is made exclusively, so two callers never get one name.
// nullopt when no place can be reserved.
std::optional<TrashPlace> reserveTrashPlace(const QString& trash, const QString& wanted,
                                            const QString& original);

// Gives a reserved place up again (the item was not moved): removes its information file.
void releaseTrashPlace(const TrashPlace& place);

// The user's home trash: $XDG_DATA_HOME/Trash, by default ~/.local/share/Trash.
QString homeTrash();

} // namespace platform::update
