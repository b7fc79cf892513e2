#!/usr/bin/env python3
"""Times the program's search against the floor and the fastest finders on a standard tree.

usage: bench/run.py [--files N ...] [--runs R] [--trees DIR] [--mktree PATH]

For each tree size (default 1,000,000 files) it builds the tree with bench/mktree.py unless it is
there, builds our tools in a Release build of the whole program (bench/out/main), and times,
warm cache, R runs each (median, at least 5): the program's own search code as its search
threads run it (trovala: the volume thread's route through Filesys; trovala-kit: the folder
thread's route), the catalog engine driven directly (engine), our raw getdents64 walker with 1
and N threads, bfs, fd and GNU find, for six queries. Every contender must report the same hit
count, or the benchmark fails. It prints the medians, the ratios to the raw N-thread walk and to
bfs, the peak memory of ours, and the goals.
"""
import argparse
import bisect
import os
import resource
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
BUILD = os.path.join(HERE, "out", "main")
DEFAULT_MKTREE = os.path.join(HERE, "mktree.py")
THREADS = min(8, os.cpu_count() or 1)
NEEDLE = "invoice"
SIZE_ABOVE = 1048576  # bytes
DAYS = 30
OURS = ("trovala", "trovala-kit", "engine")  # the contenders whose goals are checked
# The program's road (trovala, trovala-kit) sizes every hit, as the match test must: its goal is
# 1.5x the raw walk that stats the same entries (every hit; every entry for folders, whose size
# is their content's). The engine alone is held to the raw walk and the peer tools.
TOOLS = {"trovala": "trovala_bench_trovala", "engine": "trovala_bench_engine",
         "raw": "trovala_rawwalk"}


def sh(argv, **kw):
    return subprocess.run(argv, check=True, **kw)


def build_tools():
    """The whole program's build, tests left out, with bench/ read into it."""
    sh(["cmake", "-S", REPO, "-B", BUILD, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
        "-DBUILD_TESTING=OFF",
        "-DCMAKE_PROJECT_Trovala_INCLUDE=" + os.path.join(HERE, "JoinMainBuild.cmake")],
       stdout=subprocess.DEVNULL)
    sh(["cmake", "--build", BUILD, "--target", *TOOLS.values()], stdout=subprocess.DEVNULL)
    return {k: os.path.join(BUILD, v) for k, v in TOOLS.items()}


def ensure_tree(trees, files, mktree):
    root = os.path.join(trees, f"tree-{files}")
    if not os.path.exists(os.path.join(root, ".tree-manifest.tsv")):
        print(f"building {root} ...", file=sys.stderr)
        sh([sys.executable, mktree, root, "--files", str(files)])
    return root


def pick_exact_name(root):
    """A file name from the middle of the manifest, in upper case: 'name is' ignores case."""
    with open(os.path.join(root, ".tree-manifest.tsv"), encoding="utf-8") as f:
        lines = f.readlines()
    for line in lines[len(lines) // 2:]:
        path, kind = line.split("\t")[:2]
        name = os.path.basename(path)
        if kind == "f" and not name.startswith(".") and not any(c in name for c in "*?[]\\"):
            return name.upper()
    raise SystemExit("no file name to search for in the manifest")


def entry_times(root):
    """Sorted whole-second modification times of the tree's entries: the manifest's for files,
    the disk's for folders and links (making the tree changed those)."""
    out = []
    with open(os.path.join(root, ".tree-manifest.tsv"), encoding="utf-8") as f:
        for line in f:
            path, kind, _, mtime = line.rstrip("\n").split("\t")[:4]
            if kind == "f":
                out.append(int(mtime))
                continue
            try:
                out.append(int(os.lstat(os.path.join(root, path)).st_mtime))
            except OSError:
                pass
    return sorted(out)


def settled_cutoff(entry_mtimes, horizon):
    """Now less DAYS days, at a moment when no entry's time will cross it for horizon seconds.
    Our program takes "within the last DAYS days" from its own clock at every run, the others a
    fixed cutoff: an entry crossing the cutoff meanwhile would split the hit counts."""
    while True:
        cutoff = int(time.time()) - DAYS * 86400
        k = bisect.bisect_left(entry_mtimes, cutoff - 2)
        if k == len(entry_mtimes) or entry_mtimes[k] > cutoff + horizon:
            return cutoff
        wait = entry_mtimes[k] - cutoff + 3
        print(f"waiting {wait} s for an entry's time to pass the {DAYS}-day cutoff",
              file=sys.stderr)
        time.sleep(wait)


def queries(root, tools, exact, cutoff):
    """Each query: its label, whether it stats, and the argument vector of every contender.
    The size query asks for files and links only: our program sizes a folder by its content,
    the others by its own entry, so they could never agree on folders."""
    iso = time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime(cutoff))
    fd_date = time.strftime("%Y-%m-%d %H:%M:%S", time.gmtime(cutoff))  # fd runs with TZ=UTC
    fd = ["fdfind", "--hidden", "--no-ignore", "--one-file-system"]
    find = lambda tool, *expr: [tool, root, "-mindepth", "1", "-xdev", *expr]
    ours = lambda tool, *args: [tool, root, *args]
    plan = [
        ("name contains", False, ["--contains", NEEDLE],
         ["-iname", f"*{NEEDLE}*"],
         ["--ignore-case", "--fixed-strings", NEEDLE]),
        ("name is", False, ["--is", exact],
         ["-iname", exact],
         ["--ignore-case", "--glob", exact]),
        ("name + size >1MiB", True,
         ["--contains", NEEDLE, "--size-above", str(SIZE_ABOVE), "--no-folders"],
         ["-iname", f"*{NEEDLE}*", "-size", f"+{SIZE_ABOVE}c", "!", "-type", "d"],
         ["--ignore-case", "--fixed-strings", "--size", f"+{SIZE_ABOVE + 1}b", NEEDLE]),
        (f"name + modified <{DAYS}d", True, ["--contains", NEEDLE, "--modified-after", str(cutoff)],
         ["-iname", f"*{NEEDLE}*", "-newermt", "@DATE"],
         ["--ignore-case", "--fixed-strings", "--changed-within", fd_date, NEEDLE]),
        ("folders only", False, ["--folders"], ["-type", "d"], ["--type", "d", ""]),
        ("aliases only", False, ["--aliases"], ["-type", "l"], ["--type", "l", ""]),
    ]
    out = []
    for label, stats, args, expr, fd_args in plan:
        # The program's date row is "within the last DAYS days", taken from its own clock.
        own = [a for a in args if a not in ("--modified-after", str(cutoff))]
        if len(own) < len(args):
            own += ["--modified-within-days", str(DAYS)]
        raw = tools["raw"]
        c = {
            "trovala": ours(tools["trovala"], *own, "--route", "own"),
            "trovala-kit": ours(tools["trovala"], *own, "--route", "kit"),
            "engine": ours(tools["engine"], *args, "--threads", str(THREADS)),
            "raw-1": ours(raw, *args, "--threads", "1"),
            f"raw-{THREADS}": ours(raw, *args, "--threads", str(THREADS)),
        }
        # The floor of the program's own road, which sizes every hit (Filter): a walk that stats
        # every hit, and for folders every entry (a folder's size is its content's).
        c[f"raw-{THREADS} stat-hits"] = (ours(raw, *args, "--threads", str(THREADS), "--stat", "hits")
                                         if not stats and "folders" not in label else None)
        c[f"raw-{THREADS} stat-all"] = (ours(raw, *args, "--threads", str(THREADS), "--stat", "all")
                                        if stats or "folders" in label else None)
        c["bfs"] = find("bfs", *[iso if e == "@DATE" else e for e in expr])
        c["fd"] = fd + fd_args + [root]
        c["find"] = find("find", *[f"@{cutoff}" if e == "@DATE" else e for e in expr])
        out.append((label, stats, {k: v for k, v in c.items() if v is not None}))
    return out


def run_once(argv):
    env = dict(os.environ, TZ="UTC", LC_ALL="C")
    r0 = resource.getrusage(resource.RUSAGE_CHILDREN)
    t0 = time.perf_counter()
    p = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
    elapsed = time.perf_counter() - t0
    r1 = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (r1.ru_utime - r0.ru_utime) + (r1.ru_stime - r0.ru_stime)
    if p.returncode != 0:
        raise SystemExit(f"failed ({p.returncode}): {' '.join(argv)}\n{p.stderr.decode()}")
    rss = 0
    for word in p.stderr.decode().split():
        if word.startswith("maxrss_kb="):
            rss = int(word.split("=")[1])
    return elapsed, cpu, p.stdout.count(b"\n"), rss


def bench_tree(root, tools, runs):
    exact, entry_mtimes = pick_exact_name(root), entry_times(root)
    qs = queries(root, tools, exact, int(time.time()) - DAYS * 86400)
    medians, cpu_medians, counts, peak_rss, ok = {}, {}, {}, {}, True
    took = 60.0  # the last query's time, all runs: how long a cutoff must hold
    for i, (label, stats, contenders) in enumerate(qs):
        if stats and "modified" in label:
            qs[i] = queries(root, tools, exact, settled_cutoff(entry_mtimes, 1.5 * took + 10))[i]
            contenders = qs[i][2]
        started = time.time()
        times = {name: [] for name in contenders}
        cpus = {name: [] for name in contenders}
        for name, argv in contenders.items():  # warm-up, and the hit counts
            _, _, counts[(label, name)], rss = run_once(argv)
            peak_rss[(label, name)] = max(peak_rss.get((label, name), 0), rss)
        for _ in range(runs):  # rounds, so that a busy moment hits every contender alike
            for name, argv in contenders.items():
                t, c, n, rss = run_once(argv)
                times[name].append(t)
                cpus[name].append(c)
                peak_rss[(label, name)] = max(peak_rss.get((label, name), 0), rss)
                if n != counts[(label, name)]:
                    print(f"{label}: {name} counted {n}, then {counts[(label, name)]}")
                    ok = False
        took = time.time() - started
        for name in contenders:
            medians[(label, name)] = statistics.median(times[name])
            cpu_medians[(label, name)] = statistics.median(cpus[name])
        distinct = {counts[(label, name)] for name in contenders}
        if len(distinct) != 1:
            ok = False
            print(f"HIT COUNTS DIFFER for '{label}':", file=sys.stderr)
            for name in contenders:
                print(f"  {name:>22}: {counts[(label, name)]}", file=sys.stderr)
    return qs, medians, cpu_medians, counts, peak_rss, ok


def road_floor(label, stats):
    """The raw walk that does the stats the program's road must do for the query."""
    rawn = f"raw-{THREADS}"
    if "folders" in label:
        return f"{rawn} stat-all"
    return rawn if stats else f"{rawn} stat-hits"


def table(title, qs, cell):
    names = []
    for _, _, c in sorted(qs, key=lambda q: -len(q[2])):  # the fullest list gives the order
        names += [n for n in c if n not in names]
    width = max(len(label) for label, _, _ in qs) + 2
    col = max(len(n) for n in names) + 2
    print(f"\n{title}")
    print(" " * width + "".join(f"{n:>{col}}" for n in names) + f"{'hits':>10}")
    for label, _, c in qs:
        row = "".join(f"{cell(label, n) if n in c else '-':>{col}}" for n in names)
        print(f"{label:<{width}}{row}{cell(label, None):>10}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--files", type=int, nargs="+", default=[1000000])
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--trees", default=os.path.join(HERE, "trees"))
    ap.add_argument("--mktree", default=os.environ.get("TROVALA_MKTREE", DEFAULT_MKTREE))
    a = ap.parse_args()
    runs = max(5, a.runs)
    tools = build_tools()
    failed = False
    for files in a.files:
        root = ensure_tree(a.trees, files, a.mktree)
        load = os.getloadavg()[0]
        qs, med, cpu, counts, rss, ok = bench_tree(root, tools, runs)
        failed |= not ok
        rawn = f"raw-{THREADS}"
        print(f"\n== {root}: {files} files, {THREADS} threads, median of {runs} warm runs"
              f" (load average {load:.1f} at start)")
        hits = lambda label: counts[(label, "trovala")]
        table("median time, ms", qs,
              lambda l, n: hits(l) if n is None else f"{med[(l, n)] * 1000:.0f}")
        table(f"ratio to {rawn} (lower is faster)", qs,
              lambda l, n: hits(l) if n is None else f"{med[(l, n)] / med[(l, rawn)]:.2f}x")
        table("ratio to bfs (lower is faster)", qs,
              lambda l, n: hits(l) if n is None else f"{med[(l, n)] / med[(l, 'bfs')]:.2f}x")
        table("median CPU time (user + system), ms: what the walk costs whatever the load", qs,
              lambda l, n: hits(l) if n is None else f"{cpu[(l, n)] * 1000:.0f}")
        table("peak memory (max RSS), MiB", qs,
              lambda l, n: hits(l) if n is None else
              (f"{rss[(l, n)] / 1024:.1f}" if rss.get((l, n)) else "-"))
        for who in OURS:
            print(f"\ngoals, {who}:")
            for label, stats, _ in qs:
                e = med[(label, who)]
                to_raw = e / med[(label, rawn)]
                if who != "engine":
                    # The road sizes every hit: its floor is the raw walk that stats the same.
                    floor = road_floor(label, stats)
                    to_floor = e / med[(label, floor)]
                    verdict = to_floor <= 1.5
                    text = f"{to_floor:.2f}x {floor} (goal <= 1.5x)"
                elif stats:
                    verdict = to_raw <= 2.0
                    text = f"{to_raw:.2f}x the {rawn} walk that stats the same entries (goal <= 2x)"
                else:
                    slowest = min(med[(label, t)] / e for t in ("bfs", "fd", "find"))
                    verdict = to_raw <= 1.5 and slowest >= 5
                    text = (f"{to_raw:.2f}x {rawn} (goal <= 1.5x); {slowest:.1f}x faster than"
                            f" the best of bfs/fd/find (goal >= 5x)")
                print(f"  {'met ' if verdict else 'MISS'} {label}: {text}")
        if not ok:
            print("\nFAILED: the contenders do not agree on the hit counts", file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
