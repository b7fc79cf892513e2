#!/usr/bin/env python3
"""Starts the program under a real window manager, twice for each of a few places, and checks
that the main window comes back exactly where it was: the place saved at quit is the place
restored at start, also low on the screen, where only the opened one-row panel fits.

Needs xvfb-run, openbox, xdotool, xwininfo and xprop; exits 77 (skipped) when one is missing.

    python3 tests/tools/check_window_place.py <trovala executable>
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
TOOLS = ["xvfb-run", "openbox", "xdotool", "xwininfo", "xprop"]
PREFS = "com.pellmark.trovala.plist"
PLACES = [(300, 300), (300, 800)]  # on a 1600x1000 screen
STARTS = 2


def wait_for(test, seconds):
    end = time.time() + seconds
    while time.time() < end:
        value = test()
        if value:
            return value
        time.sleep(0.1)
    return None


def visible_window(pid):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name",
                            "^Trovala$"], capture_output=True, text=True).stdout.split()
    return found[0] if found else None


def window_manager_running():
    # A compliant window manager sets this on the root once it manages the screen.
    root = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True,
                          text=True).stdout
    return "window id" in root


def framed(window):
    frame = subprocess.run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"], capture_output=True,
                           text=True).stdout
    return "=" in frame


def client_place(window):
    info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True).stdout
    x = re.search(r"Absolute upper-left X:\s+(-?\d+)", info)
    y = re.search(r"Absolute upper-left Y:\s+(-?\d+)", info)
    return (int(x.group(1)), int(y.group(1))) if x and y else None


def saved_place(config):
    with open(os.path.join(config, PREFS), encoding="latin-1") as f:
        text = f.read()
    left = re.search(r"<key>Window_Pos_Left (-?\d+)</key>", text)
    top = re.search(r"<key>Window_Pos_Top (-?\d+)</key>", text)
    return (int(left.group(1)), int(top.group(1))) if left and top else None


def run_inside_x(program):
    faults = []
    with tempfile.TemporaryDirectory() as home:
        config = os.path.join(home, ".config")
        os.makedirs(config)
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=config)
        env.pop("QT_QPA_PLATFORM", None)
        wm = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            if not wait_for(window_manager_running, 15):
                print("openbox did not start")
                return 1
            for place in PLACES:
                with open(os.path.join(config, PREFS), "w", encoding="latin-1") as f:
                    f.write(f"<key>Window_Pos_Left {place[0]}</key>\n"
                            f"<key>Window_Pos_Top {place[1]}</key>\n")
                for start in range(1, STARTS + 1):
                    app = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL)
                    try:
                        window = wait_for(lambda: visible_window(app.pid), 15)
                        if not window:
                            faults.append(f"{place} start {start}: no main window")
                            break
                        # Framed by the window manager and put back at its place (or, when
                        # it is not, whatever place it settled at).
                        wait_for(lambda: framed(window) and client_place(window) == place, 10)
                        shown = client_place(window)
                        subprocess.run(["xdotool", "windowactivate", "--sync", window, "key",
                                        "ctrl+q"], capture_output=True)
                        app.wait(timeout=15)
                    finally:
                        if app.poll() is None:
                            app.kill()
                    saved = saved_place(config)
                    if shown != place or saved != place:
                        faults.append(f"{place} start {start}: shown at {shown}, saved {saved}")
        finally:
            wm.kill()
    for fault in faults:
        print(fault)
    return 1 if faults else 0


def main():
    program = sys.argv[1]
    if os.environ.get("TROVALA_INSIDE_X") == "1":
        return run_inside_x(program)
    if any(shutil.which(tool) is None for tool in TOOLS):
        print("skipped: needs " + ", ".join(TOOLS))
        return SKIP
    env = dict(os.environ, TROVALA_INSIDE_X="1")
    return subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1600x1000x24", sys.executable,
                           os.path.abspath(__file__), program], env=env).returncode


if __name__ == "__main__":
    sys.exit(main())
