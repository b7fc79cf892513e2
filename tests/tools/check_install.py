#!/usr/bin/env python3
"""Installs a build into a temporary prefix, stripped, and checks what a Linux user gets.

A `trovala` command in <prefix>/bin that is a relative link into the application folder, a
stripped program, a desktop entry that runs that command, the icon at every size in the hicolor
theme, and no empty folder.

    python3 tests/tools/check_install.py <build folder> [cmake]
"""

import os
import struct
import subprocess
import sys
import tempfile

ICON_SIZES = [16, 22, 24, 32, 48, 64, 128, 256]


def section_names(path):
    """The names of an ELF file's sections."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"\x7fELF" or data[4] != 2:
        raise ValueError(f"{path} is not a 64-bit ELF file")
    endian = "<" if data[5] == 1 else ">"
    shoff, = struct.unpack_from(endian + "Q", data, 0x28)
    shentsize, shnum, shstrndx = struct.unpack_from(endian + "HHH", data, 0x3A)
    def header(i):
        return struct.unpack_from(endian + "IIQQQQIIQQ", data, shoff + i * shentsize)
    names_at = header(shstrndx)[4]
    names = []
    for i in range(shnum):
        start = names_at + header(i)[0]
        names.append(data[start:data.index(b"\0", start)].decode())
    return names


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def main():
    build = sys.argv[1]
    cmake = sys.argv[2] if len(sys.argv) > 2 else "cmake"
    faults = []
    with tempfile.TemporaryDirectory() as tmp:
        prefix = os.path.join(tmp, "prefix with space")
        run = subprocess.run([cmake, "--install", build, "--prefix", prefix, "--strip"],
                             capture_output=True, text=True)
        if run.returncode != 0:
            print(run.stdout, run.stderr)
            return 1

        program = os.path.join(prefix, "Trovala", "bin", "trovala")
        command = os.path.join(prefix, "bin", "trovala")
        if not os.path.islink(command):
            faults.append("bin/trovala is not a link")
        else:
            target = os.readlink(command)
            if target != "../Trovala/bin/trovala":
                faults.append(f"bin/trovala points at {target!r}, not into the application folder")
            if os.path.realpath(command) != os.path.realpath(program):
                faults.append("bin/trovala does not lead to the program")
        if not os.access(program, os.X_OK):
            faults.append("the program is not executable")
        else:
            kept = [n for n in section_names(program) if n == ".symtab" or n.startswith(".debug")]
            if kept:
                faults.append(f"the program is not stripped: {kept}")

        entry = os.path.join(prefix, "share", "applications", "trovala.desktop")
        with open(entry, encoding="utf-8") as f:
            lines = f.read().splitlines()
        if f'Exec="{command}"' not in lines:
            faults.append(f"the desktop entry does not run {command}: {lines}")
        if "Icon=trovala" not in lines:
            faults.append("the desktop entry names no icon")

        for size in ICON_SIZES:
            icon = os.path.join(prefix, "share", "icons", "hicolor", f"{size}x{size}", "apps",
                                "trovala.png")
            if not os.path.isfile(icon) or png_size(icon) != (size, size):
                faults.append(f"no {size}x{size} icon")

        for folder, dirs, files in os.walk(prefix):
            if not dirs and not files:
                faults.append(f"empty folder {os.path.relpath(folder, prefix)}")

    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
