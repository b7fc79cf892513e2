"""What the X tests share: running a script again inside Xvfb, waiting for a condition, and
reading windows with xdotool, xwininfo and xprop. A script calls run_in_x(its own run_inside_x)."""

import os
import re
import shutil
import subprocess
import sys
import time

SKIP = 77
TOOLS = ["xvfb-run", "openbox", "xdotool", "xwininfo", "xprop"]
PREFS = "com.pellmark.trovala.plist"
SCREEN = (1600, 1000)


def wait_for(test, seconds):
    end = time.time() + seconds
    while time.time() < end:
        value = test()
        if value:
            return value
        time.sleep(0.1)
    return None


def run(*args):
    return subprocess.run(list(args), capture_output=True, text=True).stdout


def window_manager_running():
    # A compliant window manager sets this on the root once it manages the screen.
    return "window id" in run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK")


def main_window(pid):
    found = run("xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name",
                "^Trovala$").split()
    return found[0] if found else None


def frame_of(window):
    """The window's frame on the screen: its client place and size with _NET_FRAME_EXTENTS."""
    info = run("xwininfo", "-id", window)
    x, y, w, h = [int(re.search(pattern + r":\s+(-?\d+)", info).group(1)) for pattern in
                  ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")]
    extents = re.findall(r"\d+", run("xprop", "-id", window, "_NET_FRAME_EXTENTS").split("=")[-1])
    left, right, top, bottom = (list(map(int, extents)) + [0, 0, 0, 0])[:4]
    return (x - left, y - top, x + w + right, y + h + bottom)


def run_in_x(run_inside_x):
    """The script's exit code: it runs again inside Xvfb (SCREEN), where run_inside_x(program)
    does the work and returns the faults it found, printed here; SKIP when a tool is missing."""
    program = sys.argv[1]
    if os.environ.get("TROVALA_INSIDE_X") == "1":
        faults = run_inside_x(program)
        for fault in faults:
            print(fault)
        return 1 if faults else 0
    if any(shutil.which(tool) is None for tool in TOOLS):
        print("skipped: needs " + ", ".join(TOOLS))
        return SKIP
    env = dict(os.environ, TROVALA_INSIDE_X="1")
    return subprocess.run(["xvfb-run", "-a", "-s", f"-screen 0 {SCREEN[0]}x{SCREEN[1]}x24",
                           sys.executable, os.path.abspath(sys.argv[0]), program],
                          env=env).returncode
