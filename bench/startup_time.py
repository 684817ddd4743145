#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Start-up time of the game's window: from launch to the first mapped and drawn window.

    bench/startup_time.py RUNS GAME [OPTION]...      (DISPLAY must name a running X server)

Stays connected to the X server for all runs, so that no run pays for a server
reset. Each run starts GAME with the options, waits for a window to be mapped on
the root window (the latest, when one replaces another), then reads pixels of it
until the start-up screen is there: the grey screen frame and the blue name
prompt. Prints one line per run and the
median, in milliseconds. Uses Xlib through ctypes: nothing beyond the standard
library and libX11, which SDL already needs.
"""
import ctypes
import ctypes.util
import statistics
import subprocess
import sys
import time

SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
MAP_NOTIFY = 19
Z_PIXMAP = 2
ALL_PLANES = 0xFFFFFFFF
TIMEOUT_S = 10.0

# Screen pixels (x, y, 0xRRGGBB) that hold once the start-up screen is drawn.
READY = ((2, 240, 0xAAAAAA), (100, 300, 0x000000), (255, 225, 0x0000AA), (395, 295, 0x0000AA))


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("pad", ctypes.c_long * 24)]


class XMapEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("override_redirect", ctypes.c_int)]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("rest", ctypes.c_long * 32)]


def load_xlib():
    x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x.XPending.argtypes = [ctypes.c_void_p]
    x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
    x.XFlush.argtypes = [ctypes.c_void_p]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                       ctypes.POINTER(XWindowAttributes)]
    x.XGetImage.restype = ctypes.c_void_p
    x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                            ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x.XGetPixel.restype = ctypes.c_ulong
    x.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
    x.XFree.argtypes = [ctypes.c_void_p]
    # A window that goes away under XGetImage is no reason to abort.
    handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
    x.XSetErrorHandler(handler)
    x.keep_handler = handler
    return x


def pixel(x, display, window, px, py):
    image = x.XGetImage(display, window, px, py, 1, 1, ALL_PLANES, Z_PIXMAP)
    if not image:
        return None
    value = x.XGetPixel(image, 0, 0) & 0xFFFFFF
    # XImage: the data pointer is the fifth field (after four ints); free the data, then the image.
    data = ctypes.cast(image, ctypes.POINTER(ctypes.c_void_p))[2]
    if data:
        x.XFree(data)
    x.XFree(image)
    return value


def drawn(x, display, window):
    attributes = XWindowAttributes()
    if not x.XGetWindowAttributes(display, window, ctypes.byref(attributes)):
        return False
    w, h = attributes.width, attributes.height
    scale = min(w // 640, h // 480)
    if scale < 1:
        return False
    ox, oy = (w - 640 * scale) // 2, (h - 480 * scale) // 2
    return all(pixel(x, display, window, ox + scale * sx, oy + scale * sy) == want for sx, sy, want in READY)


def one_run(x, display, command):
    event = XEvent()
    while x.XPending(display):
        x.XNextEvent(display, ctypes.byref(event))
    start = time.monotonic()
    game = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = None
        while time.monotonic() - start < TIMEOUT_S:
            # The latest mapped window: with an SDL_RENDER_DRIVER for GL, SDL maps
            # a second window in place of the first once it has loaded GL.
            while x.XPending(display):
                x.XNextEvent(display, ctypes.byref(event))
                if event.type == MAP_NOTIFY:
                    window = ctypes.cast(ctypes.byref(event), ctypes.POINTER(XMapEvent))[0].window
            if window is not None and drawn(x, display, window):
                return (time.monotonic() - start) * 1000
            if game.poll() is not None:
                raise SystemExit("startup_time: the game ended before its window was drawn")
            time.sleep(0.0005)
        raise SystemExit("startup_time: no drawn window within %.0f s" % TIMEOUT_S)
    finally:
        game.terminate()
        game.wait()


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    runs = int(sys.argv[1])
    command = sys.argv[2:]
    x = load_xlib()
    display = x.XOpenDisplay(None)
    if not display:
        raise SystemExit("startup_time: cannot open the X display")
    x.XSelectInput(display, x.XDefaultRootWindow(display), SUBSTRUCTURE_NOTIFY_MASK)
    x.XSync(display, 0)
    times = []
    for i in range(runs):
        times.append(one_run(x, display, command))
        print("run %d: %.1f ms" % (i + 1, times[-1]))
    print("median: %.1f ms" % statistics.median(times))


if __name__ == "__main__":
    main()
