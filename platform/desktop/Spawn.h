// Starting a program of the desktop on its own, apart from ours, with an argument vector of
// exact bytes: no shell ever reads a path.
#pragma once

#include <QByteArray>
#include <QList>

namespace platform::desktop {

// The first executable file named `name` in the folders of $PATH (read now), as bytes; ""
// when there is none. A name holding "/" is taken as it stands when it is executable.
QByteArray findOnPath(const QByteArray& name);

// Starts `program` (a path) with `arguments` (argv[1..]) in the folder `workingFolder`, its
// environment ours with PWD set to that folder. The program runs detached: it outlives us and
// leaves no child behind. True once it has been executed; false when the folder could not be
// entered or the program not executed (nothing runs then).
bool spawnDetached(const QByteArray& program, const QList<QByteArray>& arguments,
                   const QByteArray& workingFolder);

} // namespace platform::desktop
