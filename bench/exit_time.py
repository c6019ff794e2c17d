#!/usr/bin/python3
"""How long the table takes to end after File > Exit: milliseconds from the
mouse release on the entry (sent through XTEST by this already connected
process, so no tool's start-up is counted) to the end of a solo table; prints each
run and the median. Needs Xvfb or a desktop, xdotool and python3-xlib:
  DISPLAY=:42 bench/exit_time.py build/cribbage 11"""
import os, shutil, statistics, subprocess, sys, tempfile, time
from Xlib import X, display
from Xlib.ext import xtest

binary, runs = sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 11
d = display.Display()


def pointer(x, y):
    xtest.fake_input(d, X.MotionNotify, x=x, y=y)
    d.sync()
    time.sleep(0.2)


def click(x, y):
    pointer(x, y)
    xtest.fake_input(d, X.ButtonPress, 1)
    xtest.fake_input(d, X.ButtonRelease, 1)
    d.sync()


times = []
with tempfile.TemporaryDirectory() as tmp:
    exe = shutil.copy(binary, tmp)
    os.mkdir(os.path.join(tmp, "run"), 0o700)
    env = dict(os.environ, HOME=tmp, XDG_RUNTIME_DIR=os.path.join(tmp, "run"),
               XDG_CONFIG_HOME=os.path.join(tmp, "cfg"))
    for _ in range(runs):
        p = subprocess.Popen([exe], env=env, stderr=subprocess.DEVNULL)
        wid = subprocess.check_output(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                                       str(p.pid), "--name", "^Cribbage"]).split()[0]
        time.sleep(3)  # connected to its host, settings read
        # File is the first menu; Exit, below a separator, its second entry.
        win = d.create_resource_object("window", int(wid))
        at = win.translate_coords(d.screen().root, 0, 0)
        click(-at.x + 20, -at.y + 8)
        time.sleep(0.5)
        pointer(-at.x + 40, -at.y + 53)
        xtest.fake_input(d, X.ButtonPress, 1)
        d.sync()
        time.sleep(0.1)
        t0 = time.monotonic()
        xtest.fake_input(d, X.ButtonRelease, 1)  # the entry acts on the release
        d.sync()
        try:
            p.wait(timeout=10)
        except subprocess.TimeoutExpired:
            p.kill()
            sys.exit("the table did not end: is File > Exit its last entry?")
        times.append((time.monotonic() - t0) * 1000)
        print(f"{times[-1]:.1f}", flush=True)
print(f"median {statistics.median(times):.1f} ms over {runs} runs")
