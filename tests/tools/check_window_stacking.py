#!/usr/bin/env python3
"""Starts the program under a real window manager with the main window always on top (the
default) and checks that what it opens comes above the main window: About and the update offer
(from the main window's context menu), Preferences (Ctrl+,). The root's stacking list must name
each after the main window. It also checks that "+" keeps a main window placed low on the
screen wholly on it.

Needs xvfb-run, openbox, xdotool, xwininfo and xprop; exits 77 (skipped) when one is missing.

    python3 tests/tools/check_window_stacking.py <trovala executable>
"""

import functools
import http.server
import os
import re
import subprocess
import sys
import tempfile
import threading
import time

from xsession import (PREFS, SCREEN, frame_of, main_window, run, run_in_x, wait_for,
                      window_manager_running)

LOW_TOP = 860  # one row (100 px) fits below; two more rows do not


def stacking():
    """The managed windows' titles, bottom to top."""
    ids = re.findall(r"0x[0-9a-f]+", run("xprop", "-root", "_NET_CLIENT_LIST_STACKING"))
    titles = []
    for window in ids:
        name = re.search(r'= "(.*)"', run("xprop", "-id", window, "WM_NAME"))
        titles.append(name.group(1) if name else "")
    return titles


def above_main(title):
    order = stacking()
    return title in order and "Trovala" in order and \
        order.index(title) > order.index("Trovala")


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve_feed(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def write_feed(folder, port):
    base = f"http://127.0.0.1:{port}"
    with open(os.path.join(folder, "Trovala_AppCast"), "w", encoding="utf-8") as f:
        f.write("<upvane>\n<application>\n<name>Trovala</name>\n<ub_version>99.0.0</ub_version>\n"
                f"<ub_webpage>{base}/</ub_webpage>\n<ub_releasenote>{base}/notes.html"
                f"</ub_releasenote>\n<ub_download>{base}/Trovala-99.0.0.zip</ub_download>\n"
                "<ub_signature>none</ub_signature>\n</application>\n</upvane>\n")
    with open(os.path.join(folder, "notes.html"), "w", encoding="utf-8") as f:
        f.write("<p>Notes</p>\n")


def context_menu_item(window, keys):
    """Opens the main window's context menu on its backdrop and picks an item by keys."""
    subprocess.run(["xdotool", "windowactivate", "--sync", window], capture_output=True)
    subprocess.run(["xdotool", "mousemove", "--window", window, "450", "90", "click", "3"],
                   capture_output=True)
    time.sleep(0.3)  # the menu maps; xdotool has no way to wait for an override window
    subprocess.run(["xdotool", "key"] + keys, capture_output=True)


def close_front(title):
    found = run("xdotool", "search", "--onlyvisible", "--name", "^" + title + "$").split()
    for window in found:
        subprocess.run(["xdotool", "windowclose", window], capture_output=True)


def run_inside_x(program):
    faults = []
    with tempfile.TemporaryDirectory() as home:
        config = os.path.join(home, ".config")
        feed = os.path.join(home, "feed")
        os.makedirs(config)
        os.makedirs(feed)
        server = serve_feed(feed)
        write_feed(feed, server.server_address[1])
        with open(os.path.join(config, "trovala_Upvane"), "w", encoding="utf-8") as f:
            f.write(f"<feed_url>http://127.0.0.1:{server.server_address[1]}/Trovala_AppCast"
                    "</feed_url>\n")
        with open(os.path.join(config, PREFS), "w", encoding="latin-1") as f:
            f.write(f"<key>Window_Pos_Left 300</key>\n<key>Window_Pos_Top {LOW_TOP}</key>\n")
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=config)
        env.pop("QT_QPA_PLATFORM", None)
        wm = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        app = None
        try:
            if not wait_for(window_manager_running, 15):
                return ["openbox did not start"]
            app = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
            window = wait_for(lambda: main_window(app.pid), 15)
            if not window:
                return ["no main window"]
            wait_for(lambda: frame_of(window)[1] >= LOW_TOP - 30, 10)

            # File menu: About, then Check Update (the separator is skipped).
            for title, keys in (("Trovala", ["Down", "Right", "Return"]),
                                ("Software Update", ["Down", "Right", "Down", "Return"])):
                context_menu_item(window, keys)
                if title == "Trovala":
                    shown = wait_for(lambda: stacking().count("Trovala") == 2 and
                                     stacking()[-1] == "Trovala", 10)
                else:
                    shown = wait_for(lambda: above_main(title), 15)
                if not shown:
                    faults.append(f"{'About' if title == 'Trovala' else title} is not above "
                                  f"the main window: {stacking()}")
                if title == "Trovala":
                    subprocess.run(["xdotool", "key", "Escape"], capture_output=True)
                    wait_for(lambda: stacking().count("Trovala") == 1, 10)
                else:
                    close_front(title)
                    wait_for(lambda: title not in stacking(), 10)

            subprocess.run(["xdotool", "windowactivate", "--sync", window, "key", "ctrl+comma"],
                           capture_output=True)
            if not wait_for(lambda: above_main("Preferences"), 10):
                faults.append(f"Preferences is not above the main window: {stacking()}")
            close_front("Preferences")

            # Two more rows: the window moves up rather than past the screen's bottom.
            subprocess.run(["xdotool", "windowactivate", "--sync", window], capture_output=True)
            for y in (78, 108):
                subprocess.run(["xdotool", "mousemove", "--window", window, "27", str(y),
                                "click", "1"], capture_output=True)
                time.sleep(0.5)  # the rows fade in on the program's timers
            wait_for(lambda: frame_of(window)[3] - frame_of(window)[1] > 180, 5)
            bottom = frame_of(window)[3]
            if bottom > SCREEN[1]:
                faults.append(f"the grown main window reaches y {bottom} of {SCREEN[1]}")
        finally:
            if app:
                app.kill()
                app.wait()
            wm.kill()
            server.shutdown()
    return faults


if __name__ == "__main__":
    sys.exit(run_in_x(run_inside_x))
