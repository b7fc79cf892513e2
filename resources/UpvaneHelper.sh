#!/bin/sh
# Trovala's install helper: puts an unpacked update in place of the installed application
# folder and moves the old one to its place in the Trash.
#   sh UpvaneHelper.sh <installed folder> <trash place> <unpacked folder> <executable name>
# Answers one line: OK, UNAUTHORIZED (no right to replace the installed folder) or ERROR.
# Nothing is changed unless everything can be; a step that fails puts back what moved.

answer() {
    printf '%s\n' "$1"
    exit 0
}

[ "$#" -eq 4 ] || answer ERROR
installed=$1
trashplace=$2
unpacked=$3
# The running program's file name in bin/: the updater judged both folders by the same one.
name=$4
case $name in
'' | . | .. | */*) answer ERROR ;;
esac

for path in "$installed" "$trashplace" "$unpacked"; do
    case $path in
    /*) ;;
    *) answer ERROR ;;
    esac
done

# Only a Trovala application folder is ever replaced, and only by one.
app_folder() {
    [ -d "$1" ] && [ ! -L "$1" ] && [ -d "$1/bin" ] && [ ! -L "$1/bin" ] &&
        [ -d "$1/Resources" ] && [ ! -L "$1/Resources" ] &&
        [ -f "$1/bin/$name" ] && [ ! -L "$1/bin/$name" ]
}
app_folder "$installed" || answer ERROR
app_folder "$unpacked" || answer ERROR
if [ -e "$trashplace" ] || [ -L "$trashplace" ]; then answer ERROR; fi

parent=${installed%/*}
[ -n "$parent" ] || parent=/
if [ ! -w "$parent" ] || [ ! -w "$installed" ]; then answer UNAUTHORIZED; fi

# moved <from> <to>: renames, and makes sure it really happened (never into a folder).
moved() {
    mv -T -- "$1" "$2" 2>/dev/null && [ ! -e "$1" ] && [ ! -L "$1" ] && { [ -e "$2" ] || [ -L "$2" ]; }
}

# A staging folder beside the installed one, on its file system, so the swap is two renames.
stage=$(mktemp -d "$parent/.trovala-update.XXXXXX" 2>/dev/null) || answer ERROR
[ -d "$stage" ] || answer ERROR

if ! moved "$unpacked" "$stage/new"; then
    rm -rf -- "$stage"
    answer ERROR
fi
if ! moved "$installed" "$stage/old"; then
    rm -rf -- "$stage"
    answer ERROR
fi
if ! moved "$stage/new" "$installed"; then
    moved "$stage/old" "$installed" && rm -rf -- "$stage"
    answer ERROR
fi
if ! moved "$stage/old" "$trashplace"; then
    # Put the old one back; the new one goes away with the staging folder.
    if moved "$installed" "$stage/new" && moved "$stage/old" "$installed"; then
        rm -rf -- "$stage"
    fi
    answer ERROR
fi
rmdir -- "$stage" 2>/dev/null
answer OK
