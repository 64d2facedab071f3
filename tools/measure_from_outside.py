#!/usr/bin/python3
"""The program's costs measured from outside, as a user's machine sees them.

usage: tools/measure_from_outside.py [--build out] [--entries 0,1000,10000] [--display 140]

For each size: a fresh HOME with a data folder of that many entries (made by out/tools/make_vault),
a private Xvfb with openbox, the program started on it through the xcb platform. Prints, in % of
one core (the lower of two 15 s windows):
  idle shown (program, X server), minimised, covered by another window, resting (two minutes
  after the last input), integrity scan on;
and in milliseconds: unlock (Enter to the main window mapped and its thread quiet), one search
key to the window's thread going quiet, and the busiest wheel step at the top of a long list.
Needs xvfb, openbox, xdotool and imagemagick (Debian). Touches nothing outside its own HOME.
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

PASSWORD = "measure-pw"
WINDOW = 15  # seconds of one CPU window
REST_AFTER = 120  # seconds without input before the ambient motion rests


def ticks(pid):
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def thread_ns(pid):
    """Run time of the program's main thread (its task id is the process id)."""
    return int(open(f"/proc/{pid}/task/{pid}/schedstat").read().split()[0])


class Desk:
    """A private X server with openbox and the program on it."""

    def __init__(self, build, home, display):
        self.display = f":{display}"
        if os.path.exists(f"/tmp/.X11-unix/X{display}"):
            sys.exit(f"display {self.display} is in use: pass --display")
        self.xvfb = subprocess.Popen(["Xvfb", self.display, "-screen", "0", "1280x900x24", "-nolisten", "tcp"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists(f"/tmp/.X11-unix/X{display}"):
                break
            time.sleep(0.05)
        self.env = dict(os.environ, DISPLAY=self.display, HOME=home, QT_QPA_PLATFORM="xcb",
                        XDG_RUNTIME_DIR=os.path.join(home, "run"), XDG_CONFIG_HOME=os.path.join(home, ".config"))
        for name in ("WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"):
            self.env.pop(name, None)
        os.makedirs(self.env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
        self.wm = subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(0.5)
        self.cover = None
        self.program = subprocess.Popen([os.path.join(build, "QuillVane")], env=self.env, cwd=home,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.pid = self.program.pid

    def xdotool(self, *args, check=True):
        result = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True)
        if check and result.returncode != 0:
            raise RuntimeError(f"xdotool {' '.join(args)}: {result.stderr.strip()}")
        return result.stdout.strip()

    def window(self, exclude=(), timeout=60):
        end = time.time() + timeout
        while time.time() < end:
            if self.program.poll() is not None:
                raise RuntimeError(f"the program ended with {self.program.returncode}")
            found = self.xdotool("search", "--onlyvisible", "--name", "^QuillVane$", check=False).split()
            found = [w for w in found if w not in exclude]
            if found:
                return found[-1]
            time.sleep(0.002)
        raise RuntimeError("no main window")

    def origin(self, wid):
        shell = dict(line.split("=") for line in self.xdotool("getwindowgeometry", "--shell", wid).splitlines())
        return int(shell["X"]), int(shell["Y"])

    def click(self, wid, x, y):
        ox, oy = self.origin(wid)
        self.xdotool("mousemove", "--sync", str(ox + x), str(oy + y))
        self.xdotool("click", "1")

    def cpu(self):
        """Program and X server CPU in % of one core: the lower of two windows."""
        runs = []
        for _ in range(2):
            hz = os.sysconf("SC_CLK_TCK")
            p0, x0, t0 = ticks(self.pid), ticks(self.xvfb.pid), time.time()
            time.sleep(WINDOW)
            p1, x1, t1 = ticks(self.pid), ticks(self.xvfb.pid), time.time()
            runs.append((100.0 * (p1 - p0) / hz / (t1 - t0), 100.0 * (x1 - x0) / hz / (t1 - t0)))
        return min(r[0] for r in runs), min(r[1] for r in runs)

    def quiet_after(self, start, quiet_ms=60, share=0.35, timeout=30):
        """Milliseconds from `start` (perf_counter) until the main thread, over a sliding window of
        quiet_ms that begins now or later, runs less than `share` of the time."""
        samples = [(time.perf_counter(), thread_ns(self.pid))]
        while time.perf_counter() < start + timeout:
            time.sleep(0.002)
            now, ns = time.perf_counter(), thread_ns(self.pid)
            samples.append((now, ns))
            older = [s for s in samples if s[0] <= now - quiet_ms / 1000]
            if older:
                then, then_ns = older[-1]
                if (ns - then_ns) / 1e9 / (now - then) < share:
                    return (then - start) * 1000
        raise RuntimeError("the window's thread never went quiet")

    def cover_window(self):
        self.cover = subprocess.Popen(["display", "-geometry", "1280x900+0+0", "-size", "1280x900", "xc:gray"],
                                      env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(2)

    def uncover(self):
        self.cover.terminate()
        self.cover.wait()
        self.cover = None
        time.sleep(1)

    def close(self):
        for process in (self.cover, self.program, self.wm, self.xvfb):
            if process is not None and process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()


# Places in the main window (920 x 660, window coordinates), from its layout.
LOGIN_FIELD = (195, 264)
POWER_BUTTON = (139, 537)
SEARCH_FIELD = (690, 360)
LIST = (580, 540)


def measure(build, entries, display):
    home = tempfile.mkdtemp(prefix="quillvane-measure-")
    subprocess.run([os.path.join(build, "tools", "make_vault"), home, PASSWORD, str(entries)], check=True)
    desk = Desk(build, home, display)
    figures = {}
    try:
        login = desk.window()
        time.sleep(1.2)
        desk.click(login, *LOGIN_FIELD)
        desk.xdotool("type", "--delay", "20", PASSWORD)
        time.sleep(0.3)
        start = time.perf_counter()
        desk.xdotool("key", "Return")
        main = desk.window(exclude=(login,))
        figures["unlock ms"] = desk.quiet_after(start)
        last_input = time.time()
        time.sleep(6)
        figures["idle shown"] = desk.cpu()
        desk.xdotool("windowminimize", "--sync", main, check=False)
        time.sleep(3)
        figures["minimised"] = desk.cpu()
        desk.xdotool("windowmap", "--sync", main, check=False)
        desk.xdotool("windowactivate", main, check=False)
        time.sleep(3)
        desk.cover_window()
        figures["covered"] = desk.cpu()
        desk.uncover()
        time.sleep(max(0.0, last_input + REST_AFTER + 5 - time.time()))
        figures["resting"] = desk.cpu()
        desk.click(main, *POWER_BUTTON)
        time.sleep(3)
        figures["scan on"] = desk.cpu()
        desk.click(main, *POWER_BUTTON)
        desk.click(main, *SEARCH_FIELD)
        time.sleep(1.5)
        keys = []
        for key in ("e", "BackSpace") * 3:
            start = time.perf_counter()
            desk.xdotool("key", key)
            keys.append(desk.quiet_after(start))
            time.sleep(0.5)
        figures["search key ms"] = max(keys)
        # Every entry listed: the wheel steps through the longest list there is.
        desk.xdotool("key", "e")
        time.sleep(1.5)
        ox, oy = desk.origin(main)
        desk.xdotool("mousemove", "--sync", str(ox + LIST[0]), str(oy + LIST[1]))
        time.sleep(0.5)
        steps = []
        for _ in range(20):
            before = thread_ns(desk.pid)
            desk.xdotool("click", "5")
            time.sleep(0.15)
            steps.append((thread_ns(desk.pid) - before) / 1e6)
        figures["wheel step ms"] = max(steps)
    finally:
        desk.close()
        shutil.rmtree(home, ignore_errors=True)
    return figures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="out")
    parser.add_argument("--entries", default="0,1000,10000")
    parser.add_argument("--display", type=int, default=140)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    for entries in (int(n) for n in args.entries.split(",")):
        figures = measure(build, entries, args.display)
        print(f"{entries} entries")
        for name in ("idle shown", "minimised", "covered", "resting", "scan on"):
            program, xserver = figures[name]
            print(f"  {name:<11} program {program:5.2f} %   X server {xserver:5.2f} %")
        for name in ("unlock ms", "search key ms", "wheel step ms"):
            print(f"  {name:<14} {figures[name]:7.1f}")
        sys.stdout.flush()


if __name__ == "__main__":
    main()
