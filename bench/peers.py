#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""gomoku20 and other five-in-a-row games side by side, in interleaved rounds.

    bench/peers.py ROUNDS SECONDS NAME=COMMAND...    (run by bench/peers.sh)

DISPLAY must name a running X server without a window manager. Each round starts
every program once, in the order given, and measures for each:

- launch -> window mapped: the first top-level window of at least 200 x 200 mapped;
- launch -> first drawn frame: for gomoku20 the start-up screen (frame and name
  prompt, the pixels bench/startup_time.py waits for); for another program the
  first moment its window is not one plain colour along eight sampled rows;
- idle wake-ups a second and CPU (share of one core) over SECONDS, after two
  seconds of settling: for gomoku20 at the name prompt, then at the board
  (Return pressed, three seconds of settling); another program is at its board
  from the start;
- click -> both marks on screen (gomoku20 only): a click on the cell (10, 10) of
  the empty board, until its X and the computer's O (the cell gomoku20-probe
  names) both show;
- peak RSS (VmHWM) and PSS (smaps_rollup) at the end of the run.

A program is measured with all the processes of its session (a front end that
forks a player counts whole). Wake-ups are the context switches of all threads
(/proc/PID/task/*/status), CPU their run time (/proc/PID/task/*/schedstat).
Prints each round, then the medians and the ratios to gomoku20 (the first NAME).
"""
import ctypes
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import startup_time as st  # noqa: E402  (the Xlib helpers)

MIN_SIZE = 200
SETTLE_S = 2.0
BOARD_SETTLE_S = 3.0
TIMEOUT_S = 20.0
PROBE = os.environ.get("PEERS_PROBE", "")


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


def tree(sid):
    """The processes of the session sid: the program, and whatever it forked,
    even after the launcher itself has ended."""
    out = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except (OSError, IndexError):
            continue
        if int(fields[3]) == sid:
            out.append(int(entry))
    return out


def tasks(pids):
    for p in pids:
        try:
            for t in os.listdir("/proc/%d/task" % p):
                yield "/proc/%d/task/%s" % (p, t)
        except OSError:
            pass


def counters(pid):
    """(context switches, CPU ns) summed over every thread of the program."""
    switches = cpu = 0
    for t in tasks(tree(pid)):
        try:
            with open(t + "/status") as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        switches += int(line.split()[1])
            with open(t + "/schedstat") as f:
                cpu += int(f.read().split()[0])
        except OSError:
            pass
    return switches, cpu


def memory(pid):
    """(peak RSS KiB, PSS KiB) summed over the program's processes."""
    hwm = pss = 0
    for p in tree(pid):
        try:
            with open("/proc/%d/status" % p) as f:
                hwm += sum(int(l.split()[1]) for l in f if l.startswith("VmHWM:"))
            with open("/proc/%d/smaps_rollup" % p) as f:
                pss += sum(int(l.split()[1]) for l in f if l.startswith("Pss:"))
        except OSError:
            pass
    return hwm, pss


def idle(pid, seconds):
    s0, c0 = counters(pid)
    time.sleep(seconds)
    s1, c1 = counters(pid)
    return (s1 - s0) / seconds, 100.0 * (c1 - c0) / 1e9 / seconds


class Screen:
    def __init__(self):
        self.x = st.load_xlib()
        self.x.XGetImage.restype = ctypes.POINTER(XImage)
        self.d = self.x.XOpenDisplay(None)
        if not self.d:
            raise SystemExit("peers: cannot open the X display")
        self.root = self.x.XDefaultRootWindow(self.d)
        self.x.XSelectInput(self.d, self.root, st.SUBSTRUCTURE_NOTIFY_MASK)
        self.x.XSync(self.d, 0)
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                   ctypes.c_ulong]

    def drain(self):
        event = st.XEvent()
        while self.x.XPending(self.d):
            self.x.XNextEvent(self.d, ctypes.byref(event))

    def mapped_window(self):
        """A newly mapped top-level window of at least MIN_SIZE, or None."""
        event = st.XEvent()
        while self.x.XPending(self.d):
            self.x.XNextEvent(self.d, ctypes.byref(event))
            if event.type != st.MAP_NOTIFY:
                continue
            window = ctypes.cast(ctypes.byref(event), ctypes.POINTER(st.XMapEvent))[0].window
            w, h, _, _ = self.geometry(window)
            if w >= MIN_SIZE and h >= MIN_SIZE:
                return window
        return None

    def geometry(self, window):
        a = st.XWindowAttributes()
        if not self.x.XGetWindowAttributes(self.d, window, ctypes.byref(a)):
            return 0, 0, 0, 0
        return a.width, a.height, a.x, a.y

    def plain(self, window):
        """True while eight sampled rows of the window all show one colour. The
        outermost columns are left out: a window placed at -1 reaches off the
        screen, and X gives no image of that."""
        w, h, _, _ = self.geometry(window)
        w -= 2
        first = None
        for k in range(8):
            image = self.x.XGetImage(self.d, window, 1, (2 * k + 1) * h // 16, w, 1,
                                     st.ALL_PLANES, st.Z_PIXMAP)
            if not image:
                return True
            img = image[0]
            row = ctypes.string_at(img.data, img.bytes_per_line)
            step = img.bits_per_pixel // 8
            self.x.XFree(ctypes.c_void_p(img.data))
            self.x.XFree(image)
            row = row[:w * step]
            first = first or row[:step]
            if row != first * w:
                return False
        return True

    def screen_pixel(self, window, sx, sy):
        """The pixel at the middle of gomoku20's screen pixel (sx, sy)."""
        w, h, _, _ = self.geometry(window)
        s = min(w // 640, h // 480)
        ox, oy = (w - 640 * s) // 2, (h - 480 * s) // 2
        return st.pixel(self.x, self.d, window, ox + s * sx + s // 2, oy + s * sy + s // 2)

    def press(self, window, sx, sy, down):
        w, h, wx, wy = self.geometry(window)
        s = min(w // 640, h // 480)
        ox, oy = (w - 640 * s) // 2, (h - 480 * s) // 2
        self.xtst.XTestFakeMotionEvent(self.d, 0, wx + ox + s * sx + s // 2, wy + oy + s * sy + s // 2, 0)
        self.xtst.XTestFakeButtonEvent(self.d, 1, 1 if down else 0, 0)
        self.x.XFlush(self.d)


def o_cell():
    """The computer's reply to an X on (10, 10) of the empty board, 1-based."""
    board = "".join(("." * 9 + "X" + "." * 10 if r == 9 else "." * 20) + "\n" for r in range(20))
    out = subprocess.run([PROBE], input=board + "last 10 10\n", capture_output=True, text=True,
                         check=True).stdout
    target = out.split('"target":[', 1)[1].split("]", 1)[0]
    c, r = (int(v) for v in target.split(","))
    return c, r


def run_one(screen, name, command, seconds, ocell):
    fig = {}
    screen.drain()
    start = time.monotonic()
    game = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            start_new_session=True)
    try:
        window = None
        ours = name.startswith("gomoku20")
        while time.monotonic() - start < TIMEOUT_S:
            if window is None:
                window = screen.mapped_window()
                if window is not None:
                    fig["mapped"] = (time.monotonic() - start) * 1000
            if window is not None:
                drawn = st.drawn(screen.x, screen.d, window) if ours else not screen.plain(window)
                if drawn:
                    fig["frame"] = (time.monotonic() - start) * 1000
                    break
            if game.poll() is not None and not tree(game.pid):
                raise SystemExit("peers: %s ended before its window was drawn" % name)
            time.sleep(0.0005)
        else:
            raise SystemExit("peers: %s drew no window within %.0f s" % (name, TIMEOUT_S))
        time.sleep(SETTLE_S)
        if ours:
            fig["prompt_wakeups"], fig["prompt_cpu"] = idle(game.pid, seconds)
            wid = str(window)
            subprocess.run(["xdotool", "mousemove", "--window", wid, "10", "10"], check=True)
            subprocess.run(["xdotool", "windowfocus", "--sync", wid], check=False)
            subprocess.run(["xdotool", "key", "--window", wid, "Return"], check=True)
            time.sleep(BOARD_SETTLE_S)
        fig["board_wakeups"], fig["board_cpu"] = idle(game.pid, seconds)
        if ours and ocell is not None:
            oc, orow = ocell
            xpix = (180 + 20 * 9 + 6, 45 + 20 * 9 + 6)  # on the X's first stroke
            opix = (180 + 20 * (oc - 1) + 18, 45 + 20 * (orow - 1) + 10)  # on the O's outline
            t0 = time.monotonic()
            screen.press(window, 370, 235, True)
            while time.monotonic() - t0 < TIMEOUT_S:
                if (screen.screen_pixel(window, *xpix) not in (None, 0) and
                        screen.screen_pixel(window, *opix) not in (None, 0)):
                    fig["click"] = (time.monotonic() - t0) * 1000
                    break
            screen.press(window, 370, 235, False)
            time.sleep(0.3)
        fig["hwm"], fig["pss"] = memory(game.pid)
    finally:
        for p in tree(game.pid):
            try:
                os.kill(p, 15)
            except OSError:
                pass
        game.wait()
        for _ in range(100):
            if not tree(game.pid):
                break
            time.sleep(0.02)
    return fig


ROWS = [("mapped", "launch -> window mapped", "%.0f ms"),
        ("frame", "launch -> first drawn frame", "%.0f ms"),
        ("hwm", "peak RSS", "%.1f MiB"),
        ("pss", "PSS", "%.1f MiB"),
        ("board_cpu", "idle CPU at the board", "%.3f %%"),
        ("board_wakeups", "idle wake-ups/s at the board", "%.1f"),
        ("prompt_wakeups", "idle wake-ups/s at the name prompt", "%.1f"),
        ("click", "click -> both marks on screen", "%.0f ms")]


def main():
    if len(sys.argv) < 4:
        raise SystemExit(__doc__)
    rounds, seconds = int(sys.argv[1]), float(sys.argv[2])
    programs = [a.split("=", 1) for a in sys.argv[3:]]
    screen = Screen()
    ocell = o_cell() if PROBE else None
    results = {name: [] for name, _ in programs}
    for r in range(rounds):
        for name, command in programs:
            fig = run_one(screen, name, command.split(), seconds, ocell)
            results[name].append(fig)
            print("round %d %s: %s" % (r + 1, name, " ".join(
                "%s=%.3f" % (k, v) for k, v in sorted(fig.items()))), flush=True)
    medians = {}
    for name, _ in programs:
        medians[name] = {}
        for key, _, _ in ROWS:
            values = [f[key] for f in results[name] if key in f]
            if values:
                v = statistics.median(values)
                medians[name][key] = v / 1024 if key in ("hwm", "pss") else v
    names = [n for n, _ in programs]
    print("\nmedians of %d interleaved rounds (idle figures over %g s)" % (rounds, seconds))
    print("| figure | " + " | ".join(names) + " |")
    print("|---" * (len(names) + 1) + "|")
    for key, label, fmt in ROWS:
        cells = [fmt % medians[n][key] if key in medians[n] else "–" for n in names]
        print("| %s | %s |" % (label, " | ".join(cells)))
    base = names[0]
    print("\nratios, %s / each other program (below 1: %s is ahead; CPU and wake-ups: lower is better)" % (base, base))
    for key, label, _ in ROWS:
        parts = []
        for n in names[1:]:
            a, b = medians[base].get(key), medians[n].get(key)
            if a is None or b is None:
                continue
            parts.append("%s %s" % (n, ("%.2f" % (a / b)) if b > 0 else ("0 vs 0" if a == 0 else "inf")))
        if parts:
            print("  %s: %s" % (label, ", ".join(parts)))


if __name__ == "__main__":
    main()
