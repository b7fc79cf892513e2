#!/usr/bin/env python3
"""Holds the program's includes to its layers; LAYERS below is the one statement of their order.

Every quoted include "folder/.../file.h" in the program's folders must point to the same layer or
one under it, and the folder-to-folder include graph must have no cycle. Prints the graph as a
table (folder, its layer, the folders it includes with the number of includes) and exits 1 on
an include that points up or on a cycle.

    python3 tests/tools/check_layers.py [source folder]
"""

import os
import re
import sys

# Layers from the bottom up. A folder belongs to the layer of the longest prefix that names it.
LAYERS = [
    ("platform", ["platform"]),
    ("app services", ["app"]),
    ("controls, criteria, preferences", ["controls", "criteria", "preferences"]),
    ("search", ["search"]),
    ("rows", ["rows"]),
    ("mainwindow", ["mainwindow"]),
    ("results, updater", ["results", "updater"]),
    ("resultviews", ["resultviews"]),
    ("start-up and wiring", ["startup"]),
    ("tools", ["tools", "bench"]),
]

# The folders that the table and the cycle check tell apart: a top-level folder, or the
# subfolder of one of these.
SPLIT = {"platform", "app", "controls", "search"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCE = (".h", ".hpp", ".cpp", ".cc")


def layer_of(path):
    best, rank = "", None
    for index, (_, prefixes) in enumerate(LAYERS):
        for prefix in prefixes:
            if (path == prefix or path.startswith(prefix + "/")) and len(prefix) > len(best):
                best, rank = prefix, index
    return rank


def folder_of(path):
    parts = path.split("/")
    if parts[0] in SPLIT and len(parts) > 2:
        return parts[0] + "/" + parts[1]
    return parts[0]


def scan(root):
    """(from folder, to folder) -> list of 'file: include' lines."""
    edges = {}
    folders = set()
    tops = {p for _, prefixes in LAYERS for p in prefixes if "/" not in p}
    for top in sorted(tops):
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
            # The benchmark's trees and build (git-ignored) hold no sources of ours.
            if os.path.relpath(dirpath, root) == "bench":
                dirnames[:] = [d for d in dirnames if d not in ("trees", "out")]
            dirnames.sort()
            for name in sorted(filenames):
                if not name.endswith(SOURCE):
                    continue
                rel = os.path.relpath(os.path.join(dirpath, name), root)
                here = folder_of(rel)
                folders.add(here)
                with open(os.path.join(dirpath, name), encoding="utf-8", errors="replace") as f:
                    for line in f:
                        m = INCLUDE.match(line)
                        if not m or "/" not in m.group(1):
                            continue
                        target = m.group(1)
                        if target.split("/")[0] not in tops:
                            continue
                        there = folder_of(target)
                        if there != here:
                            edges.setdefault((here, there), []).append(f"{rel}: {target}")
    return folders, edges


def find_cycle(folders, edges):
    graph = {f: sorted({b for (a, b) in edges if a == f}) for f in folders}
    state = {}
    stack = []

    def visit(node):
        state[node] = 1
        stack.append(node)
        for nxt in graph.get(node, []):
            if state.get(nxt) == 1:
                return stack[stack.index(nxt):] + [nxt]
            if state.get(nxt) is None:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = 2
        return None

    for node in sorted(graph):
        if state.get(node) is None:
            found = visit(node)
            if found:
                return found
    return None


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(__file__), "..", ".."))
    folders, edges = scan(root)
    folders |= {b for (_, b) in edges}

    print("layers, bottom up:")
    for index, (name, prefixes) in enumerate(LAYERS):
        print(f"  {index}  {name}: {', '.join(p + '/' for p in prefixes)}")
    print("\nfolder-to-folder includes (folder, its layer, the folders it includes):")
    width = max(len(f) for f in folders)
    for f in sorted(folders, key=lambda f: (layer_of(f), f)):
        out = sorted(((b, len(lines)) for (a, b), lines in edges.items() if a == f),
                     key=lambda e: (layer_of(e[0]), e[0]))
        deps = ", ".join(f"{b} ({n})" for b, n in out) or "-"
        print(f"  {f:<{width}}  {layer_of(f)}  -> {deps}")

    failures = []
    for f in sorted(folders):
        if layer_of(f) is None:
            failures.append(f"{f}: not in any layer; add it to LAYERS in {__file__}")
    for (a, b), lines in sorted(edges.items()):
        la, lb = layer_of(a), layer_of(b)
        if la is not None and lb is not None and lb > la:
            for line in lines:
                failures.append(f"up a layer ({LAYERS[la][0]} -> {LAYERS[lb][0]}): {line}")
    cycle = find_cycle(folders, edges)
    if cycle:
        failures.append("cycle: " + " -> ".join(cycle))
        for a, b in zip(cycle, cycle[1:]):
            failures.extend(f"    {line}" for line in edges[(a, b)])

    if failures:
        print("\n".join(["", "FAILED:"] + failures))
        return 1
    print("\nno include points up a layer; no cycle")
    return 0


if __name__ == "__main__":
    sys.exit(main())
