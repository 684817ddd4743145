#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""gomoku20 beside two other five-in-a-row games and two floor programs, in interleaved rounds.

    bench/peers.py ROUNDS SECONDS NAME=COMMAND...    (run by bench/peers.sh)

Every program runs on a private Xvfb of its own (a free display number found by the
server itself, -displayfd), started once for the whole run, without a window manager.
The kind of a program is told by its NAME: gomoku20... (the game; a second copy of it,
NAME@prompt, is left at its name prompt), bovo, pente, floor... (a floor program; in its
COMMAND, {w} and {h} stand for the size of the game's window).

Each round:
1. The programs are started one at a time, in the order given (each round starting one
   further on), each timed from launch to its first mapped top-level window (at least
   200 x 200), to its first pixels (the first moment its window is not one plain colour
   along sixteen sampled rows) and to its complete frame (the first moment all sixteen rows
   are as they are FINAL_S after the first pixels). One rule for every program, the game
   included. Each is then put in its playing state before the next starts:
   gomoku20 gets Return at its name prompt (the NAME@prompt copy does not); bovo, which
   plays a demo game against itself until a game is started, gets Ctrl+N, a new game;
   pente gets a click on its Start button.
2. After SETTLE_S, one idle window of SECONDS for all of them at once: wake-ups (the
   voluntary context switches of all their threads, /proc/PID/task/*/status: each is a
   sleep, ended by a wake-up; being preempted on a loaded machine is not counted) and CPU
   (their run time, /proc/PID/task/*/schedstat), as a share of one core. Idle programs on separate
   servers do not compete for anything measured.
3. For gomoku20: a click on the cell (10, 10) of the empty board, timed until its X and
   the computer's O (the cell gomoku20-probe names) both show.
   Then, one program at a time, MOVES moves: the pointer jumps to a free place of the board
   (one motion event), the left button is pressed and released there, and MOVE_S pass; the
   wake-ups and the CPU of all threads over them, less the program's idle rate over the same
   time, divided by the moves. The floors answer a click by drawing a block. Then KEYS keys
   ('a', pressed and released, KEY_S apart) the same way: for gomoku20 at its name prompt (the
   NAME@prompt copy), for the others in their playing state.
4. Peak RSS (VmHWM), PSS and USS (smaps_rollup: Pss, and Private_Clean + Private_Dirty) of
   each, summed over the processes of its session (a front end that forks a player counts
   whole); then all are ended. PSS is the memory figure: a shared library's pages count at
   their share, where peak RSS counts them whole for every program that maps them.

Prints every round, the medians with their spread (the lowest and highest round), and
for every figure of gomoku20 its ratio to the best peer and to the floor programs (the
median of the rounds' ratios, with their spread). With PEERS_SMAPS=1 the PSS of gomoku20
and of the SDL floor is also broken down by mapping, from the last round.
"""
import ctypes
import os
import re
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import startup_time as st  # noqa: E402  (the Xlib helpers)

MIN_SIZE = 200
STATE_S = 0.2  # from the complete frame to the key or click that starts the playing state
FINAL_S = 1.5  # from the first pixels to the state that counts as the complete frame
ROWS_SAMPLED = 16
MOVES = int(os.environ.get("PEERS_MOVES", "4"))
MOVE_S = 1.5
KEYS = int(os.environ.get("PEERS_KEYS", "4"))
KEY_S = 1.0
# Where each program's moves go, as (x, y) in its window (gomoku20: in its 640 x 480 screen):
# free places far apart, so that nobody has five in a row after them.
GAME_MOVES = [(190 + 20 * (c - 1), 55 + 20 * (r - 1)) for c, r in ((3, 3), (17, 17), (3, 17), (17, 3))]
# pente: intersections of its 19 x 19 grid, the first in the middle, the second three or more
# away (its rule for the starting player).
PENTE_MOVES = [(round(214 + 18.8 * (i - 9)), round(188 + 18.8 * (j - 9)))
               for i, j in ((9, 9), (13, 13), (5, 13), (13, 5))]
# bovo: cells of its 22 x 22 grid at its default window size.
BOVO_MOVES = [(round(12 + 12.4 * (i + 0.5)), round(66 + 12.4 * (j + 0.5)))
              for i, j in ((4, 4), (17, 17), (4, 17), (17, 4))]
# a floor: four places of its picture (of 640 x 480, scaled with the window).
FLOOR_MOVES = [(100, 100), (500, 100), (100, 380), (500, 380)]
SETTLE_S = 3.0
TIMEOUT_S = 20.0
PROBE = os.environ.get("PEERS_PROBE", "")
SCREEN = os.environ.get("PEERS_SCREEN", "1600x1200x24")
SMAPS = os.environ.get("PEERS_SMAPS", "") == "1"
PENTE_START = (214, 393)  # pente's Start button, in its window
WHOLE_FILL_PERCENT = 90  # the game's kWholeFillPercent (platform/viewport.h)


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


def kind(name):
    for k in ("gomoku20", "bovo", "pente", "floor"):
        if name.startswith(k):
            return k
    return "other"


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
    """{thread: (voluntary context switches, CPU ns)} of every thread of the program."""
    out = {}
    for t in tasks(tree(pid)):
        try:
            with open(t + "/status") as f:
                switches = sum(int(line.split()[1]) for line in f
                               if line.startswith("voluntary_ctxt_switches"))
            with open(t + "/schedstat") as f:
                out[t] = (switches, int(f.read().split()[0]))
        except OSError:
            pass
    return out


def memory(pid):
    """(peak RSS, PSS, USS), KiB, summed over the program's processes. PSS counts each shared
    page at its share (divided by the number of processes mapping it); USS counts only the
    pages no other process maps (private clean and dirty)."""
    hwm = pss = uss = 0
    for p in tree(pid):
        try:
            with open("/proc/%d/status" % p) as f:
                hwm += sum(int(l.split()[1]) for l in f if l.startswith("VmHWM:"))
            with open("/proc/%d/smaps_rollup" % p) as f:
                for line in f:
                    field = line.split()
                    if field[0] == "Pss:":
                        pss += int(field[1])
                    elif field[0] in ("Private_Clean:", "Private_Dirty:"):
                        uss += int(field[1])
        except OSError:
            pass
    return hwm, pss, uss


MAPPING_KINDS = [
    ("window surface (X shared memory)", r"SYSV|/dev/shm|memfd"),
    ("C and C++ runtime", r"/(libc|libm|libstdc\+\+|libgcc_s|ld-linux[^/]*)\.so"),
    ("X11 libraries", r"/lib(X|xcb|Xau|Xdmcp)[^/]*\.so"),
    ("SDL2", r"/libSDL2"),
    ("audio libraries", r"/lib(asound|pulse|sndfile|FLAC|vorbis|ogg|opus|mp3lame|mpg123|pipewire|"
                        r"jack|samplerate|asyncns)[^/]*\.so"),
    ("D-Bus, systemd and their crypto", r"/lib(dbus|systemd|gcrypt|gpg-error|lz4|lzma|zstd|cap|"
                                        r"apparmor|bsd|md)[^/]*\.so"),
    ("Wayland, GBM, DRM, xkbcommon", r"/lib(wayland|gbm|drm|xkbcommon|decor)[^/]*\.so"),
    ("locale", r"/usr/lib/locale|gconv"),
]


def mapping_table(pid):
    """PSS KiB of the program's mappings, by kind."""
    out = {}
    try:
        exe = os.path.realpath("/proc/%d/exe" % pid)
        with open("/proc/%d/smaps" % pid) as f:
            name = ""
            for line in f:
                head = line.split()
                if re.match(r"^[0-9a-f]+-[0-9a-f]+ ", line):
                    name = head[5] if len(head) > 5 else ""
                    if len(head) > 6:
                        name += " " + " ".join(head[6:])
                elif head and head[0] == "Pss:":
                    if name == "":
                        label = "anonymous memory"
                    elif name == "[heap]":
                        label = "heap"
                    elif name == "[stack]" or name.startswith("[v"):
                        label = "stack, vdso"
                    elif name == exe:
                        label = "the program"
                    else:
                        label = next((l for l, rx in MAPPING_KINDS if re.search(rx, name)),
                                     "other libraries and files")
                    out[label] = out.get(label, 0) + int(head[1])
    except OSError:
        pass
    return out


def idle(counts0, counts1, seconds):
    """Wake-ups a second and CPU (% of a core) between two samples of counters: the threads
    there at both count their growth, a thread that came meanwhile all of its counts (one
    that ended meanwhile is lost: its counts are gone with it)."""
    switches = cpu = 0
    for t, (s1, c1) in counts1.items():
        s0, c0 = counts0.get(t, (0, 0))
        switches += max(0, s1 - s0)
        cpu += max(0, c1 - c0)
    return switches / seconds, 100.0 * cpu / 1e9 / seconds


def start_server():
    """A private Xvfb on a free display number; (process, display name)."""
    r, w = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", SCREEN, "-noreset",
                               "-nolisten", "tcp"], pass_fds=(w,), stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    os.close(w)
    number = b""
    deadline = time.monotonic() + TIMEOUT_S
    while not number.endswith(b"\n") and time.monotonic() < deadline:
        chunk = os.read(r, 16)
        if not chunk:
            break
        number += chunk
    os.close(r)
    if not number.strip():
        server.kill()
        raise SystemExit("peers: could not start Xvfb")
    return server, ":" + number.decode().strip()


class Screen:
    def __init__(self, display):
        self.name = display
        self.x = st.load_xlib()
        self.x.XGetImage.restype = ctypes.POINTER(XImage)
        self.d = self.x.XOpenDisplay(display.encode())
        if not self.d:
            raise SystemExit("peers: cannot open the X display %s" % display)
        self.root = self.x.XDefaultRootWindow(self.d)
        self.x.XSelectInput(self.d, self.root, st.SUBSTRUCTURE_NOTIFY_MASK)
        self.x.XSync(self.d, 0)
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                ctypes.c_ulong]
        self.x.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x.XStringToKeysym.restype = ctypes.c_ulong
        self.x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x.XKeysymToKeycode.restype = ctypes.c_ubyte

    def env(self):
        return dict(os.environ, DISPLAY=self.name)

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.env(), check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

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

    def rows(self, window):
        """(plain, rows): sixteen sampled rows of the window as bytes, and whether they all
        show one colour. The outermost columns are left out: a window placed at -1 reaches
        off the screen, and X gives no image of that. None when the window cannot be read."""
        w, h, _, _ = self.geometry(window)
        w -= 2
        if w <= 0 or h <= 0:
            return None
        first = None
        plain = True
        out = []
        for k in range(ROWS_SAMPLED):
            image = self.x.XGetImage(self.d, window, 1, (2 * k + 1) * h // (2 * ROWS_SAMPLED), w,
                                     1, st.ALL_PLANES, st.Z_PIXMAP)
            if not image:
                return None
            img = image[0]
            step = img.bits_per_pixel // 8
            row = ctypes.string_at(img.data, img.bytes_per_line)[:w * step]
            self.x.XFree(ctypes.c_void_p(img.data))
            self.x.XFree(image)
            first = first or row[:step]
            plain = plain and row == first * w
            out.append(row)
        return plain, out

    def click_at(self, window, x, y):
        """The pointer jumps to (x, y) of the window, and the left button is pressed and
        released there."""
        _, _, wx, wy = self.geometry(window)
        self.xtst.XTestFakeMotionEvent(self.d, 0, wx + x, wy + y, 0)
        self.xtst.XTestFakeButtonEvent(self.d, 1, 1, 0)
        self.xtst.XTestFakeButtonEvent(self.d, 1, 0, 0)
        self.x.XFlush(self.d)

    def key(self, keysym):
        code = self.x.XKeysymToKeycode(self.d, self.x.XStringToKeysym(keysym.encode()))
        self.xtst.XTestFakeKeyEvent(self.d, code, 1, 0)
        self.xtst.XTestFakeKeyEvent(self.d, code, 0, 0)
        self.x.XFlush(self.d)

    def game_point(self, window, sx, sy):
        """The middle of gomoku20's screen pixel (sx, sy) in its window, where the game's
        viewport puts it (platform/viewport.cpp: a whole factor when it fills 90 % of the
        limiting side, else the largest 4:3 picture that fits, centred)."""
        w, h, _, _ = self.geometry(window)
        fw, fh = (w, w * 480 // 640) if w * 480 <= h * 640 else (h * 640 // 480, h)
        whole = min(w // 640, h // 480)
        if whole >= 1 and whole * 640 * 100 >= fw * WHOLE_FILL_PERCENT:
            fw, fh = 640 * whole, 480 * whole
        ox, oy = (w - fw) // 2, (h - fh) // 2
        return ox + int((sx + 0.5) * fw / 640), oy + int((sy + 0.5) * fh / 480)

    def screen_pixel(self, window, sx, sy):
        """The pixel at the middle of gomoku20's screen pixel (sx, sy)."""
        return st.pixel(self.x, self.d, window, *self.game_point(window, sx, sy))

    def press(self, window, sx, sy, down):
        _, _, wx, wy = self.geometry(window)
        px, py = self.game_point(window, sx, sy)
        self.xtst.XTestFakeMotionEvent(self.d, 0, wx + px, wy + py, 0)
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


class Run:
    """One program started in one round."""

    def __init__(self, name, command, screen):
        self.name, self.command, self.screen = name, command, screen
        self.kind = kind(name)
        self.fig = {}
        self.game = None
        self.window = None

    def launch(self):
        screen = self.screen
        screen.drain()
        start = time.monotonic()
        self.game = subprocess.Popen(self.command, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL, start_new_session=True,
                                     env=screen.env())
        samples = []  # (time since launch, rows) from the first pixels on
        while time.monotonic() - start < TIMEOUT_S:
            if self.window is None:
                self.window = screen.mapped_window()
                if self.window is not None:
                    self.fig["mapped"] = (time.monotonic() - start) * 1000
            if self.window is not None:
                seen = screen.rows(self.window)
                now = (time.monotonic() - start) * 1000
                if seen is not None and (samples or not seen[0]):
                    samples.append((now, seen[1]))
                    if now - samples[0][0] >= FINAL_S * 1000:
                        final = samples[-1][1]
                        self.fig["pixels"] = samples[0][0]
                        self.fig["frame"] = next(t for t, rows in samples if rows == final)
                        return
            if self.game.poll() is not None and not tree(self.game.pid):
                raise SystemExit("peers: %s ended before its window was drawn" % self.name)
            time.sleep(0.0005)
        raise SystemExit("peers: %s drew no window within %.0f s" % (self.name, TIMEOUT_S))

    def play(self):
        """Puts the program in its playing state."""
        time.sleep(STATE_S)
        wid = str(self.window)
        if self.kind == "gomoku20" and not self.name.endswith("@prompt"):
            self.screen.xdotool("mousemove", "--window", wid, "10", "10")
            self.screen.xdotool("windowfocus", "--sync", wid)
            self.screen.xdotool("key", "--window", wid, "Return")
        elif self.kind == "bovo":
            # The top-level window has the keyboard focus only when given it: there is no
            # window manager. Ctrl+N ends the demo and starts a game; bovo then waits.
            self.screen.xdotool("windowfocus", "--sync", wid)
            self.screen.xdotool("key", "ctrl+n")
        elif self.kind == "pente":
            self.screen.xdotool("mousemove", "--window", wid, *map(str, PENTE_START), "click", "1")

    def click(self, ocell):
        screen, window = self.screen, self.window
        oc, orow = ocell
        xpix = (180 + 20 * 9 + 6, 45 + 20 * 9 + 6)  # on the X's first stroke
        opix = (180 + 20 * (oc - 1) + 18, 45 + 20 * (orow - 1) + 10)  # on the O's outline
        t0 = time.monotonic()
        screen.press(window, 370, 235, True)
        while time.monotonic() - t0 < TIMEOUT_S:
            if (screen.screen_pixel(window, *xpix) not in (None, 0) and
                    screen.screen_pixel(window, *opix) not in (None, 0)):
                self.fig["click"] = (time.monotonic() - t0) * 1000
                break
        screen.press(window, 370, 235, False)
        time.sleep(0.3)

    def moves(self):
        """MOVES moves: CPU (ms) and wake-ups per move, less the idle rate over their time."""
        screen, window = self.screen, self.window
        w, h, _, _ = screen.geometry(window)
        if self.kind == "gomoku20":
            places = [screen.game_point(window, x, y) for x, y in GAME_MOVES]
        elif self.kind == "pente":
            places = PENTE_MOVES
        elif self.kind == "bovo":
            places = BOVO_MOVES
        else:
            places = [(x * w // 640, y * h // 480) for x, y in FLOOR_MOVES]
        places = (places * (MOVES // len(places) + 1))[:MOVES]
        self.measure("move", places, lambda p: screen.click_at(window, *p), MOVE_S, "board_")

    def keys(self):
        """KEYS keys: CPU (ms) and wake-ups per key, less the idle rate over their time."""
        self.screen.xdotool("windowfocus", "--sync", str(self.window))
        prefix = "prompt_" if self.name.endswith("@prompt") else "board_"
        self.measure("key", range(KEYS), lambda _: self.screen.key("a"), KEY_S, prefix)

    def measure(self, what, steps, act, wait, idle_prefix):
        time.sleep(0.2)
        t0, c0 = time.monotonic(), counters(self.game.pid)
        for step in steps:
            act(step)
            time.sleep(wait)
        t1, c1 = time.monotonic(), counters(self.game.pid)
        n = len(steps)
        switches, cpu = idle(c0, c1, 1.0)  # counts over the whole time, not rates
        rate_w = self.fig.get(idle_prefix + "wakeups", 0.0)
        rate_c = self.fig.get(idle_prefix + "cpu", 0.0) / 100.0 * 1000.0  # ms of CPU a second
        self.fig[what + "_wakeups"] = max(0.0, switches - rate_w * (t1 - t0)) / n
        self.fig[what + "_cpu"] = max(0.0, cpu / 100.0 * 1000.0 - rate_c * (t1 - t0)) / n

    def end(self):
        if self.game is None:
            return
        for p in tree(self.game.pid):
            try:
                os.kill(p, 15)
            except OSError:
                pass
        self.game.wait()
        for _ in range(100):
            if not tree(self.game.pid):
                break
            time.sleep(0.02)


def one_round(order, screens, seconds, ocell, size, last):
    runs = []
    try:
        for name, command in order:
            words = [w.replace("{w}", str(size[0])).replace("{h}", str(size[1]))
                     for w in command.split()]
            run = Run(name, words, screens[name])
            runs.append(run)
            run.launch()
            if run.kind == "gomoku20" and size[0] == 0:
                w, h, _, _ = run.screen.geometry(run.window)
                size[0], size[1] = w, h
            run.play()
        time.sleep(SETTLE_S)
        before = [counters(r.game.pid) for r in runs]
        time.sleep(seconds)
        after = [counters(r.game.pid) for r in runs]
        for r, c0, c1 in zip(runs, before, after):
            prefix = "prompt_" if r.name.endswith("@prompt") else "board_"
            r.fig[prefix + "wakeups"], r.fig[prefix + "cpu"] = idle(c0, c1, seconds)
        for r in runs:
            if r.kind == "gomoku20" and not r.name.endswith("@prompt") and ocell is not None:
                r.click(ocell)
        for r in runs:
            if not r.name.endswith("@prompt"):
                r.moves()
            if r.kind != "gomoku20" or r.name.endswith("@prompt"):
                r.keys()
        tables = {}
        for r in runs:
            r.fig["hwm"], r.fig["pss"], r.fig["uss"] = memory(r.game.pid)
            if last and SMAPS:
                tables[r.name] = mapping_table(r.game.pid)
        return {r.name: r.fig for r in runs}, tables
    finally:
        for r in runs:
            r.end()


ROWS = [("mapped", "launch -> window mapped, ms", "%.1f", 1),
        ("pixels", "launch -> first pixels, ms", "%.1f", 1),
        ("frame", "launch -> complete frame (16 rows at their final state), ms", "%.1f", 1),
        ("hwm", "peak RSS, MiB", "%.2f", 1 / 1024),
        ("pss", "PSS, MiB", "%.2f", 1 / 1024),
        ("uss", "USS (private), MiB", "%.2f", 1 / 1024),
        ("board_cpu", "idle CPU, playing state, % of a core", "%.4f", 1),
        ("board_wakeups", "idle wake-ups/s, playing state", "%.2f", 1),
        ("prompt_cpu", "idle CPU, name prompt, % of a core", "%.4f", 1),
        ("prompt_wakeups", "idle wake-ups/s, name prompt", "%.2f", 1),
        ("click", "click -> both marks on screen, ms", "%.1f", 1),
        ("move_cpu", "CPU per move (pointer, click, 1.5 s; all threads), ms", "%.3f", 1),
        ("move_wakeups", "wake-ups per move", "%.2f", 1),
        ("key_cpu", "CPU per key (the game: at its name prompt), ms", "%.3f", 1),
        ("key_wakeups", "wake-ups per key", "%.2f", 1)]
# The figures a floor program has: it starts, holds memory, idles and answers a click or a key
# by drawing, but plays nothing.
FLOOR_KEYS = ("mapped", "pixels", "frame", "hwm", "pss", "uss", "board_cpu", "board_wakeups",
              "prompt_cpu", "prompt_wakeups", "move_cpu", "move_wakeups", "key_cpu",
              "key_wakeups")


def from_prompt(key):
    """The game's figures that its name prompt copy gives."""
    return key.startswith(("prompt_", "key_"))


def spread(values, fmt):
    v = sorted(values)
    return "%s (%s-%s)" % (fmt % statistics.median(v), fmt % v[0], fmt % v[-1])


def ratios(results, a, akey, b, bkey):
    """The rounds' ratios of figure akey of a to figure bkey of b."""
    out = []
    for fa, fb in zip(results[a], results[b]):
        if akey in fa and bkey in fb:
            if fb[bkey] > 0:
                out.append(fa[akey] / fb[bkey])
            else:  # nothing against nothing is even; something against nothing is not
                out.append(1.0 if fa[akey] == 0 else float("inf"))
    return out


def main():
    if len(sys.argv) < 4:
        raise SystemExit(__doc__)
    rounds, seconds = int(sys.argv[1]), float(sys.argv[2])
    programs = []
    for a in sys.argv[3:]:
        name, command = a.split("=", 1)
        programs.append((name, command))
        if kind(name) == "gomoku20":
            programs.append((name + "@prompt", command))
    names = [n for n, _ in programs]
    servers, screens = [], {}
    try:
        for name in names:
            server, display = start_server()
            servers.append(server)
            screens[name] = Screen(display)
        print("displays: " + ", ".join("%s %s" % (n, screens[n].name) for n in names), flush=True)
        ocell = o_cell() if PROBE else None
        results = {n: [] for n in names}
        size = [0, 0]
        tables = {}
        for r in range(rounds):
            # Each round starts with another program, so that none is always the first to
            # start (the game starts the first round: its window's size is the floors').
            order = programs[r % len(programs):] + programs[:r % len(programs)]
            figs, tables_now = one_round(order, screens, seconds, ocell, size, r == rounds - 1)
            tables = tables_now or tables
            for name in names:
                results[name].append(figs[name])
                print("round %d %s: %s" % (r + 1, name, " ".join(
                    "%s=%.4f" % (k, v) for k, v in sorted(figs[name].items()))), flush=True)
    finally:
        for server in servers:
            server.terminate()
            server.wait()
    report(results, names, rounds, seconds, size, tables)


def report(results, names, rounds, seconds, size, tables):
    # The game's name prompt figures come from its @prompt copy; the rest from the game itself.
    columns = [n for n in names if not n.endswith("@prompt")]
    print("\nmedians (lowest-highest round) of %d interleaved rounds, idle over %g s, the game's "
          "window %d x %d" % (rounds, seconds, size[0], size[1]))
    print("| figure | " + " | ".join(columns) + " |")
    print("|---" * (len(columns) + 1) + "|")
    for key, label, fmt, unit in ROWS:
        cells = []
        for n in columns:
            source = n + "@prompt" if from_prompt(key) and n + "@prompt" in results else n
            values = [f[key] * unit for f in results[source] if key in f]
            cells.append(spread(values, fmt) if values else "–")
        print("| %s | %s |" % (label, " | ".join(cells)))

    games = [n for n in columns if kind(n) == "gomoku20"]
    peers = [n for n in columns if kind(n) in ("bovo", "pente", "other")]
    floors = [n for n in columns if kind(n) == "floor"]
    if not games:
        return
    game = games[0]
    print("\nratios of %s (the median of the rounds' ratios, lowest-highest; below 1: %s is "
          "ahead; lower is better for every figure)" % (game, game))
    for key, label, _, _ in ROWS:
        gsource = game + "@prompt" if from_prompt(key) else game
        if not any(key in f for f in results[gsource]):
            continue
        parts = []
        # The best peer: the one with the lowest median of this figure (at the prompt a peer
        # has no prompt; its playing state stands in).
        pkey = key.replace("prompt_", "board_")
        peer_medians = [(statistics.median(f[pkey] for f in results[p] if pkey in f), p)
                        for p in peers if any(pkey in f for f in results[p])]
        if peer_medians:
            best = min(peer_medians)[1]
            parts.append("best peer (%s) %s" % (best, ratio_text(ratios(results, gsource, key, best, pkey))))
        for fl in floors if key in FLOOR_KEYS else []:
            # The blinking SDL floor stands beside the name prompt, the still floors beside the
            # rest; a floor's idle figures are in its board_ keys.
            blinking = "blink" in fl
            if key.startswith("prompt_") != blinking and key.endswith(("cpu", "wakeups")):
                continue
            if blinking and not key.endswith(("cpu", "wakeups")):
                continue
            parts.append("%s %s" % (fl, ratio_text(ratios(results, gsource, key, fl, pkey))))
        if parts:
            print("  %s: %s" % (label, "; ".join(parts)))

    if tables:
        shown = [n for n in (game, next((f for f in floors if "sdl" in f and "blink" not in f), None))
                 if n in tables]
        labels = sorted({l for n in shown for l in tables[n]},
                        key=lambda l: -max(tables[n].get(l, 0) for n in shown))
        print("\nPSS by mapping at the end of the last round (MiB)")
        print("| mapping | " + " | ".join(shown) + " |")
        print("|---" * (len(shown) + 1) + "|")
        for l in labels:
            print("| %s | %s |" % (l, " | ".join("%.2f" % (tables[n].get(l, 0) / 1024) for n in shown)))
        print("| total | %s |" % " | ".join("%.2f" % (sum(tables[n].values()) / 1024) for n in shown))


def ratio_text(values):
    if not values:
        return "–"
    v = sorted(values)
    return "%.2f (%.2f-%.2f)" % (statistics.median(v), v[0], v[-1])


if __name__ == "__main__":
    main()
