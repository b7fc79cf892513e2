#!/usr/bin/env python3
"""Times the results window's road on hit lists of real paths from the standard trees.

usage: bench/results.py [--files N ...] [--threads T] [--trees DIR] [--mktree PATH] [--plain]
                        [--delete-runs R]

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
Then Delete, each stage on a window of its own, R runs (default 3, median; 0 leaves Delete out),
a recording Trash taking the items so that nothing moves: 2,000 hits while a relisting runs (how
long the event loop is held), 20,000 and 60,000 hits gone since the search (files made beside the
tree and removed before the Delete), and Select All (from the warning sheet's OK to the first
item handed to the Trash, and to the end of the Delete).
"""
import argparse
import os
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import run  # noqa: E402  (the tree and build helpers)

GOALS = {"ratio": 3.0, "complete_ms_1m": 2000.0, "stall_ms": 50.0, "relist_ms": 500.0,
         "duplicates_ms": 500.0, "bytes_per_hit": 300.0,
         "delete_relisting_ms": 2000.0, "delete_gone_ms": 500.0, "delete_all_first_ms": 1000.0}
DELETE_STAGES = (("relisting", ["delete-relisting"]), ("gone 20k", ["delete-gone=20000"]),
                 ("gone 60k", ["delete-gone=60000"]), ("all", ["delete-all"]))


def build_tool():
    run.sh(["cmake", "-S", run.REPO, "-B", run.BUILD, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
            "-DBUILD_TESTING=OFF",
            "-DCMAKE_PROJECT_Trovala_INCLUDE=" + os.path.join(HERE, "JoinMainBuild.cmake")],
           stdout=subprocess.DEVNULL)
    run.sh(["cmake", "--build", run.BUILD, "--target", "trovala_bench_results", "--", "-j4"],
           stdout=subprocess.DEVNULL)
    return os.path.join(run.BUILD, "trovala_bench_results")


def measure(tool, root, files, threads, plain, extra=()):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    out = subprocess.run([tool, root, str(files), str(threads)] + (["plain"] if plain else [])
                         + list(extra), env=env, check=True, capture_output=True, text=True).stdout
    figures = {}
    for line in out.splitlines():
        key, _, value = line.partition(" ")
        figures[key] = value
    return figures


def load():
    return os.getloadavg()[0]


def measure_delete(tool, root, files, threads, plain, runs):
    """Each Delete stage `runs` times: the figures of every run, by stage and key."""
    out = {}
    for name, extra in DELETE_STAGES:
        out[name] = [measure(tool, root, files, threads, plain, extra) for _ in range(runs)]
    return out


def median(runs, key):
    values = [float(f[key]) for f in runs if key in f]
    return statistics.median(values) if values else float("nan")


def spread(runs, key):
    return "/".join(f"{float(f[key]):.0f}" for f in runs if key in f)


def print_delete(runs, load_before, load_after):
    rel, g20, g60, alls = (runs[name] for name, _ in DELETE_STAGES)
    print(f"          Delete, median of {len(rel)} runs (load {load_before:.1f} -> {load_after:.1f}): "
          f"2,000 rows during a relisting {median(rel, 'delete_relisting_ms'):.0f}ms held "
          f"({spread(rel, 'delete_relisting_ms')}; rows copied "
          f"{spread(rel, 'delete_relisting_copies')}x, the relisting's start "
          f"{median(rel, 'delete_relisting_start_listing_ms'):.0f}ms of it)")
    print(f"          gone hits 20,000 {median(g20, 'delete_gone_ms'):.0f}ms "
          f"({spread(g20, 'delete_gone_ms')}), 60,000 {median(g60, 'delete_gone_ms'):.0f}ms "
          f"({spread(g60, 'delete_gone_ms')}; rows dropped {g60[0].get('delete_gone_dropped', '?')})")
    print(f"          Select All: OK to the first item moved {median(alls, 'delete_all_first_ms'):.0f}ms "
          f"({spread(alls, 'delete_all_first_ms')}), the whole Delete "
          f"{median(alls, 'delete_all_total_ms') / 1000:.1f}s ({alls[0].get('delete_all_moved', '?')} "
          f"items handed over)")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--files", type=int, nargs="+", default=[100000, 1000000])
    ap.add_argument("--threads", type=int, default=run.THREADS)
    ap.add_argument("--trees", default=os.path.join(HERE, "trees"))
    ap.add_argument("--mktree", default=os.environ.get("TROVALA_MKTREE", run.DEFAULT_MKTREE))
    ap.add_argument("--plain", action="store_true", help="plain Qt views instead of the program's")
    ap.add_argument("--delete-runs", type=int, default=3, help="runs of each Delete stage (0: none)")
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
        if a.delete_runs > 0:
            before = load()
            runs = measure_delete(tool, root, files, a.threads, a.plain, a.delete_runs)
            print_delete(runs, before, load())
    print(f"goals: complete <= {GOALS['ratio']}x floor and <= {GOALS['complete_ms_1m'] / 1000:.0f} s "
          f"at 1,000,000 hits; stall <= {GOALS['stall_ms']:.0f} ms; relist and duplicates <= "
          f"{GOALS['relist_ms']:.0f} ms; <= {GOALS['bytes_per_hit']:.0f} bytes per hit")
    if a.delete_runs > 0:
        print(f"       at 1,000,000 hits, Delete: 2,000 rows during a relisting well under "
              f"{GOALS['delete_relisting_ms'] / 1000:.0f} s held; 60,000 gone hits <= "
              f"{GOALS['delete_gone_ms'] / 1000:.1f} s; Select All's first item moved <= "
              f"{GOALS['delete_all_first_ms'] / 1000:.0f} s after the OK")


if __name__ == "__main__":
    main()
