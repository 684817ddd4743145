// SPDX-License-Identifier: MIT
// The Xlib floor: the least a program can do to show a 640 x 480 picture in a window of its own.
// It opens the display, maps one window, puts one image into it when it is first exposed (and
// again on every later expose) and then sleeps in XNextEvent until the window is closed or the
// process is ended. A click or a key is answered by drawing: a 20 x 20 block where the pointer
// is (a mark) for a press of a button, an 8 x 16 block for a key (a character). The benchmarks
// measure it beside the game: its start-up, memory, idle wake-ups and the cost of a click or a
// key are what any X program pays.
//
//   gomoku20-floor-xlib
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "floor_picture.h"

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fputs("gomoku20-floor-xlib: cannot open the display\n", stderr);
    return 1;
  }
  const int screen = DefaultScreen(display);
  Visual* visual = DefaultVisual(display, screen);
  if (DefaultDepth(display, screen) != 24) {
    std::fputs("gomoku20-floor-xlib: needs a 24-bit display\n", stderr);
    return 1;
  }
  const Window window =
      XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, kFloorWidth, kFloorHeight, 0,
                          BlackPixel(display, screen), BlackPixel(display, screen));
  XStoreName(display, window, "gomoku20-floor-xlib");
  Atom close = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, window, &close, 1);
  XSelectInput(display, window, ExposureMask | ButtonPressMask | KeyPressMask);
  XMapWindow(display, window);

  std::vector<uint32_t> pixels(static_cast<size_t>(kFloorWidth) * kFloorHeight);
  for (int y = 0; y < kFloorHeight; ++y)
    FloorRow(&pixels[static_cast<size_t>(y) * kFloorWidth], kFloorWidth, y, 1);
  XImage* image =
      XCreateImage(display, visual, 24, ZPixmap, 0, reinterpret_cast<char*>(pixels.data()),
                   kFloorWidth, kFloorHeight, 32, 0);
  const GC gc = XCreateGC(display, window, 0, nullptr);
  int marks = 0;
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == Expose && event.xexpose.count == 0) {
      XPutImage(display, window, gc, image, 0, 0, 0, 0, kFloorWidth, kFloorHeight);
      XFlush(display);
    } else if (event.type == ButtonPress || event.type == KeyPress) {
      marks = (marks + 1) % 8;
      XSetForeground(display, gc, 0x0000AAu * static_cast<unsigned>(1 + marks % 2));
      if (event.type == ButtonPress) {
        XFillRectangle(display, window, gc, event.xbutton.x - 10, event.xbutton.y - 10, 20, 20);
      } else {
        XFillRectangle(display, window, gc, 100 + 8 * marks, 400, 8, 16);
      }
      XFlush(display);
    } else if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == close) {
      break;
    }
  }
  image->data = nullptr;  // the pixels belong to the vector
  XDestroyImage(image);
  XFreeGC(display, gc);
  XCloseDisplay(display);
  return 0;
}
