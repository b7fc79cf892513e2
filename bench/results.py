#!/usr/bin/env python3
"""Times the results window's road on hit lists of real paths from the standard trees.

usage: bench/results.py [--files N ...] [--threads T] [--trees DIR] [--mktree PATH] [--plain]

For each tree size (default 100,000 and 1,000,000 files) it builds the tree with bench/mktree.py
unless it is there, builds trovala_bench_results in the Release build of the whole program
(bench/out/main, as run.py does), and runs it headless on every entry of the tree: the hand-over
of the hits to a new results window until its list is complete (every row in the model, the tree
built, the final title), the longest lateness of a 10 ms probe timer meanwhile, a relisting after
one keystroke in the filter field, the duplicate finder, the return to every row and the same
keystroke with both views sorted by name (each keeps its sort), Preview after Select All (to
its window shown), and the memory each hit adds.
The floor is lstat of the same paths on the same number of threads, in the same run. It prints the
figures, the ratio to the floor and the goals. --plain shows the rows in plain Qt views of the
same models instead of the program's own views.
"""
import argparse
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import run  # noqa: E402  (the tree and build helpers)

GOALS = {"ratio": 3.0, "complete_ms_1m": 2000.0, "stall_ms": 50.0, "relist_ms": 500.0,
         "duplicates_ms": 500.0, "bytes_per_hit": 300.0}


def build_tool():
    run.sh(["cmake", "-S", run.REPO, "-B", run.BUILD, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
            "-DBUILD_TESTING=OFF",
            "-DCMAKE_PROJECT_Trovala_INCLUDE=" + os.path.join(HERE, "JoinMainBuild.cmake")],
           stdout=subprocess.DEVNULL)
    run.sh(["cmake", "--build", run.BUILD, "--target", "trovala_bench_results", "--", "-j4"],
           stdout=subprocess.DEVNULL)
    return os.path.join(run.BUILD, "trovala_bench_results")


def measure(tool, root, files, threads, plain):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    out = subprocess.run([tool, root, str(files), str(threads)] + (["plain"] if plain else []), env=env,
                         check=True, capture_output=True, text=True).stdout
    figures = {}
    for line in out.splitlines():
        key, _, value = line.partition(" ")
        figures[key] = value
    return figures


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--files", type=int, nargs="+", default=[100000, 1000000])
    ap.add_argument("--threads", type=int, default=run.THREADS)
    ap.add_argument("--trees", default=os.path.join(HERE, "trees"))
    ap.add_argument("--mktree", default=os.environ.get("TROVALA_MKTREE", run.DEFAULT_MKTREE))
    ap.add_argument("--plain", action="store_true", help="plain Qt views instead of the program's")
    a = ap.parse_args()
    tool = build_tool()
    print(f"results window road, {a.threads} threads, {'plain' if a.plain else 'program'} views")
    print(f"{'hits':>9} {'floor':>8} {'complete':>9} {'ratio':>6} {'stall':>7} {'relist':>8} "
          f"{'dupes':>8} {'B/hit':>6}")
    for files in a.files:
        root = run.ensure_tree(a.trees, files, a.mktree)
        f = measure(tool, root, files, a.threads, a.plain)
        floor = float(f["floor_ms"])
        complete = float(f["complete_ms"])
        print(f"{int(f['hits']):>9} {floor:>6.0f}ms {complete:>7.0f}ms {complete / floor:>6.1f} "
              f"{float(f['stall_ms']):>5.0f}ms {float(f['relist_ms']):>6.0f}ms "
              f"{float(f['duplicates_ms']):>6.0f}ms {float(f['bytes_per_hit']):>6.0f}")
        print(f"          listed {f['listed']} ({f['title']}), tree nodes {f['tree_nodes']}, "
              f"after a keystroke {f['relist_listed']}, duplicates {f['duplicates_listed']}, "
              f"stall while relisting {float(f['stall_after_ms']):.0f}ms")
        print(f"          switch to the tree (its unfold) {float(f['switch_to_tree_ms']):.0f}ms, "
              f"back to the list {float(f['switch_to_list_ms']):.0f}ms")
        if "preview_all_ms" in f:
            print(f"          preview of every row {float(f['preview_all_ms']):.0f}ms to its window "
                  f"shown ({f.get('preview_resolved', '?')} rows resolved by then)")
        if "sorted_relist_ms" in f:
            print(f"          sorted by name in both views: every row back "
                  f"{float(f['sorted_all_ms']):.0f}ms (stall {float(f['sorted_all_stall_ms']):.0f}ms), "
                  f"relist after a keystroke {float(f['sorted_relist_ms']):.0f}ms "
                  f"(stall {float(f['sorted_relist_stall_ms']):.0f}ms)")
    print(f"goals: complete <= {GOALS['ratio']}x floor and <= {GOALS['complete_ms_1m'] / 1000:.0f} s "
          f"at 1,000,000 hits; stall <= {GOALS['stall_ms']:.0f} ms; relist and duplicates <= "
          f"{GOALS['relist_ms']:.0f} ms; <= {GOALS['bytes_per_hit']:.0f} bytes per hit")


if __name__ == "__main__":
    main()
