#!/usr/bin/env python3
"""Times the catalog engine against the floor and the fastest finders on a standard tree.

usage: bench/run.py [--files N ...] [--runs R] [--trees DIR] [--mktree PATH]

For each tree size (default 1,000,000 files) it builds the tree with mktree.py unless it is
there, builds our tools (bench/out/build), and times, warm cache, R runs each (median, at least
5): the engine, our raw getdents64 walker with 1 and N threads, bfs, fd and GNU find, for six
queries. Every contender must report the same hit count, or the benchmark fails. It prints the
medians, the ratios to the raw N-thread walk and to bfs, the engine's peak memory, and the goals.
"""
import argparse
import os
import resource
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
BUILD = os.path.join(HERE, "out", "build")
# shared/ lies beside the main checkout, or two levels up from a worktree under wt/.
DEFAULT_MKTREE = next((p for p in (os.path.join(REPO, *up, "shared", "bench", "mktree.py")
                                   for up in (("..",), ("..", "..")))
                       if os.path.exists(p)), os.path.join(REPO, "..", "shared", "bench", "mktree.py"))
THREADS = min(8, os.cpu_count() or 1)
NEEDLE = "invoice"
SIZE_ABOVE = 1048576  # bytes
DAYS = 30


def sh(argv, **kw):
    return subprocess.run(argv, check=True, **kw)


def build_tools():
    sh(["cmake", "-S", HERE, "-B", BUILD, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release"],
       stdout=subprocess.DEVNULL)
    sh(["cmake", "--build", BUILD], stdout=subprocess.DEVNULL)
    return os.path.join(BUILD, "trovala_bench_engine"), os.path.join(BUILD, "trovala_rawwalk")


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


def queries(root, engine, raw, exact, cutoff):
    """Each query: its label, whether it stats, and the argument vector of every contender."""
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
        ("name + size >1MiB", True, ["--contains", NEEDLE, "--size-above", str(SIZE_ABOVE)],
         ["-iname", f"*{NEEDLE}*", "-size", f"+{SIZE_ABOVE}c"],
         ["--ignore-case", "--fixed-strings", "--size", f"+{SIZE_ABOVE + 1}b", NEEDLE]),
        (f"name + modified <{DAYS}d", True, ["--contains", NEEDLE, "--modified-after", str(cutoff)],
         ["-iname", f"*{NEEDLE}*", "-newermt", "@DATE"],
         ["--ignore-case", "--fixed-strings", "--changed-within", fd_date, NEEDLE]),
        ("folders only", False, ["--folders"], ["-type", "d"], ["--type", "d", ""]),
        ("aliases only", False, ["--aliases"], ["-type", "l"], ["--type", "l", ""]),
    ]
    out = []
    for label, stats, args, expr, fd_args in plan:
        c = {
            "engine": ours(engine, *args, "--threads", str(THREADS)),
            "raw-1": ours(raw, *args, "--threads", "1"),
            f"raw-{THREADS}": ours(raw, *args, "--threads", str(THREADS)),
        }
        c[f"raw-{THREADS} stat-all"] = (ours(raw, *args, "--threads", str(THREADS), "--stat", "all")
                                        if stats else None)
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


def bench_tree(root, engine, raw, runs):
    cutoff = int(time.time()) - DAYS * 86400
    qs = queries(root, engine, raw, pick_exact_name(root), cutoff)
    medians, cpu_medians, counts, peak_rss, ok = {}, {}, {}, {}, True
    for label, _, contenders in qs:
        times = {name: [] for name in contenders}
        cpus = {name: [] for name in contenders}
        for name, argv in contenders.items():  # warm-up, and the hit counts
            _, _, counts[(label, name)], rss = run_once(argv)
            peak_rss[label] = max(peak_rss.get(label, 0), rss)
        for _ in range(runs):  # rounds, so that a busy moment hits every contender alike
            for name, argv in contenders.items():
                t, c, n, rss = run_once(argv)
                times[name].append(t)
                cpus[name].append(c)
                peak_rss[label] = max(peak_rss.get(label, 0), rss)
                if n != counts[(label, name)]:
                    print(f"{label}: {name} counted {n}, then {counts[(label, name)]}")
                    ok = False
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


def table(title, qs, cell):
    names = []
    for _, _, c in sorted(qs, key=lambda q: -len(q[2])):  # the fullest list gives the order
        names += [n for n in c if n not in names]
    width = max(len(label) for label, _, _ in qs) + 2
    print(f"\n{title}")
    print(" " * width + "".join(f"{n:>22}" for n in names) + f"{'hits':>10}")
    for label, _, c in qs:
        row = "".join(f"{cell(label, n) if n in c else '-':>22}" for n in names)
        print(f"{label:<{width}}{row}{cell(label, None):>10}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--files", type=int, nargs="+", default=[1000000])
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--trees", default=os.path.join(HERE, "trees"))
    ap.add_argument("--mktree", default=os.environ.get("TROVALA_MKTREE", DEFAULT_MKTREE))
    a = ap.parse_args()
    runs = max(5, a.runs)
    engine, raw = build_tools()
    failed = False
    for files in a.files:
        root = ensure_tree(a.trees, files, a.mktree)
        load = os.getloadavg()[0]
        qs, med, cpu, counts, rss, ok = bench_tree(root, engine, raw, runs)
        failed |= not ok
        rawn = f"raw-{THREADS}"
        print(f"\n== {root}: {files} files, {THREADS} threads, median of {runs} warm runs"
              f" (load average {load:.1f} at start)")
        hits = lambda label: counts[(label, "engine")]
        table("median time, ms", qs,
              lambda l, n: hits(l) if n is None else f"{med[(l, n)] * 1000:.0f}")
        table(f"ratio to {rawn} (lower is faster)", qs,
              lambda l, n: hits(l) if n is None else f"{med[(l, n)] / med[(l, rawn)]:.2f}x")
        table("ratio to bfs (lower is faster)", qs,
              lambda l, n: hits(l) if n is None else f"{med[(l, n)] / med[(l, 'bfs')]:.2f}x")
        table("median CPU time (user + system), ms: what the walk costs whatever the load", qs,
              lambda l, n: hits(l) if n is None else f"{cpu[(l, n)] * 1000:.0f}")
        top = max(rss, key=rss.get)
        print(f"\nengine peak memory (max RSS): {rss[top] / 1024:.1f} MiB, for '{top}'; "
              + ", ".join(f"{label} {kb / 1024:.1f}" for label, kb in rss.items()))
        print("\ngoals:")
        for label, stats, _ in qs:
            e = med[(label, "engine")]
            to_raw = e / med[(label, rawn)]
            if stats:
                verdict = to_raw <= 2.0
                text = f"{to_raw:.2f}x the {rawn} walk that stats the same entries (goal <= 2x)"
            else:
                slowest = min(med[(label, t)] / e for t in ("bfs", "fd", "find"))
                verdict = to_raw <= 1.5 and slowest >= 5
                text = (f"{to_raw:.2f}x {rawn} (goal <= 1.5x); {slowest:.1f}x faster than the"
                        f" best of bfs/fd/find (goal >= 5x)")
            print(f"  {'met ' if verdict else 'MISS'} {label}: {text}")
        if not ok:
            print("\nFAILED: the contenders do not agree on the hit counts", file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
