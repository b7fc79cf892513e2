#!/usr/bin/env python3
"""Starts the program under a real window manager, twice for each of a few places, and checks
that the main window comes back exactly where it was: the place saved at quit is the place
restored at start, also low on the screen, where only the opened one-row panel fits. Then it
searches a small folder with a remembered results window larger than the screen, and checks
that the results window's whole frame, as the window manager draws it, lies on the screen.

Needs xvfb-run, openbox, xdotool, xwininfo and xprop; exits 77 (skipped) when one is missing.

    python3 tests/tools/check_window_place.py <trovala executable>
"""

import os
import re
import subprocess
import sys
import tempfile
import time

from xsession import (PREFS, SCREEN, frame_of, main_window, run_in_x, wait_for,
                      window_manager_running)

PLACES = [(300, 300), (300, 800)]
STARTS = 2
# Client points of the main window's scope popup, name field and Search button.
SCOPE_POPUP, NAME_FIELD, SEARCH_BUTTON = (100, 19), (368, 51), (397, 19)


def framed(window):
    frame = subprocess.run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"], capture_output=True,
                           text=True).stdout
    return "=" in frame


def client_place(window):
    info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True).stdout
    x = re.search(r"Absolute upper-left X:\s+(-?\d+)", info)
    y = re.search(r"Absolute upper-left Y:\s+(-?\d+)", info)
    return (int(x.group(1)), int(y.group(1))) if x and y else None


def on_screen(frame):
    return frame[0] >= 0 and frame[1] >= 0 and frame[2] <= SCREEN[0] and frame[3] <= SCREEN[1]


def named_window(pid, name, besides=None):
    found = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid),
                            "--name", name], capture_output=True, text=True).stdout.split()
    found = [w for w in found if w != besides]
    return found[0] if found else None


def click(window, point):
    subprocess.run(["xdotool", "mousemove", "--window", window, str(point[0]), str(point[1]),
                    "click", "1"], capture_output=True)


def key(*keys):
    subprocess.run(["xdotool", "key"] + list(keys), capture_output=True)


def check_results_window(program, env, config, home):
    """A results window opened from a remembered size larger than the screen has its whole
    frame on the screen."""
    folder = os.path.join(home, "small")
    os.makedirs(folder)
    for name in ("a.txt", "b.txt"):
        open(os.path.join(folder, name), "w").close()
    with open(os.path.join(config, PREFS), "w", encoding="latin-1") as f:
        f.write("<key>Window_Pos_Left 300</key>\n<key>Window_Pos_Top 300</key>\n"
                "<key>ResWindow_Pos_Top 50</key>\n<key>ResWindow_Pos_Left 40</key>\n"
                "<key>ResWindow_Width 3000</key>\n<key>ResWindow_Height 3000</key>\n")
    app = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
    try:
        window = wait_for(lambda: main_window(app.pid), 15)
        if not window or not wait_for(lambda: framed(window), 10):
            return ["results window: no main window"]
        subprocess.run(["xdotool", "windowactivate", "--sync", window], capture_output=True)
        # Scope "Folder" (the popup's second row), a name, Search; then the folder chooser.
        click(window, SCOPE_POPUP)
        time.sleep(0.5)  # the popup maps; xdotool has no way to wait for an override window
        key("Down", "Down", "Return")
        click(window, NAME_FIELD)
        subprocess.run(["xdotool", "type", "txt"], capture_output=True)
        click(window, SEARCH_BUTTON)
        chooser = wait_for(lambda: named_window(app.pid, "^Folder to search$"), 10)
        if not chooser:
            return ["results window: no folder chooser"]
        # The chooser lists its folder in the background: a name typed before it has read the
        # folder is refused.
        time.sleep(1)
        subprocess.run(["xdotool", "windowactivate", "--sync", chooser, "type", folder],
                       capture_output=True)
        time.sleep(0.5)
        key("Return")
        # Its title counts the hits, as the main window's does for a moment.
        results = wait_for(lambda: named_window(app.pid, "items found", window), 15)
        if not results or not wait_for(lambda: framed(results), 10):
            return ["results window: it did not open"]
        # Settled: the frame stays where it is for a while.
        last = None
        for _ in range(30):
            time.sleep(0.1)
            now = frame_of(results)
            if now == last:
                break
            last = now
        frame = frame_of(results)
        if not on_screen(frame):
            return [f"results window: its frame {frame} leaves the {SCREEN[0]}x{SCREEN[1]} "
                    "screen"]
        if frame[3] - frame[1] < SCREEN[1] - 100:
            return [f"results window: its frame {frame} was not kept large"]
        return []
    finally:
        app.kill()
        app.wait()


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
                return ["openbox did not start"]
            for place in PLACES:
                with open(os.path.join(config, PREFS), "w", encoding="latin-1") as f:
                    f.write(f"<key>Window_Pos_Left {place[0]}</key>\n"
                            f"<key>Window_Pos_Top {place[1]}</key>\n")
                for start in range(1, STARTS + 1):
                    app = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL)
                    try:
                        window = wait_for(lambda: main_window(app.pid), 15)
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
            faults += check_results_window(program, env, config, home)
        finally:
            wm.kill()
    return faults


if __name__ == "__main__":
    sys.exit(run_in_x(run_inside_x))
