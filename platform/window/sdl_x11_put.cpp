// SPDX-License-Identifier: MIT
#include "platform/window/sdl_x11_put.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <vector>

namespace {

// Parts of the surface up to this many pixels go as a plain image request (64 KiB at 32 bits
// a pixel).
constexpr int kMaxPixels = 16384;

// The pixel layout of the rows the window backend composes and of SDL's surfaces, in the
// host's byte order.
constexpr int kHostByteOrder = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;

// The values of an 8-bit channel in a contiguous mask of 8 to 16 bits, the low bits repeating
// the high ones (so that 0xff fills the mask); false when the mask is not such a one.
bool ChannelTable(unsigned long mask, uint32_t (&table)[256]) {
  if (mask == 0 || mask > 0xffffffffUL) return false;
  const int shift = std::countr_zero(mask);
  const int bits = std::popcount(mask);
  if (bits < 8 || bits > 16 || (mask >> shift) != (1UL << bits) - 1) return false;
  for (uint32_t c = 0; c < 256; ++c) {
    const uint32_t wide = (c << (bits - 8)) | (c >> (16 - bits));
    table[c] = wide << shift;
  }
  return true;
}

// What the error handlers know: the game's window, and whether a survived error was told.
struct XWatch {
  Window own = 0;
  bool foreignTold = false;
};
XWatch gXWatch;

void WriteLine(const char* line, int length) {
  if (length <= 0) return;
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line, static_cast<size_t>(length));
}

// Xlib calls this when the connection to the X server breaks; it must not return. Any
// further SDL or X call (the teardown at exit included) would wait on the dead connection,
// so the process ends here, with nothing but one line written.
int DisplayLost(Display* /*display*/) {
  static constexpr char kMessage[] = "gomoku20: the connection to the display was lost\n";
  WriteLine(kMessage, sizeof kMessage - 1);
  _exit(1);
}

// Xlib calls this when the X server refuses a request. Xlib's own handler would print a
// report of many lines and exit. A refusal that names the game's window means the window is
// gone (another client destroyed it): one line, and the process ends. Any other is about
// something the game does not own, typically a window manager's frame destroyed as the
// manager exits while SDL still asks about it: told once, and the game plays on.
int DisplayRefused(Display* display, XErrorEvent* error) {
  char text[160] = "";
  XGetErrorText(display, error->error_code, text, sizeof text);
  if (text[0] == '\0') std::snprintf(text, sizeof text, "error %u", unsigned(error->error_code));
  char message[320];
  const bool own = gXWatch.own != 0 && error->resourceid == gXWatch.own;
  if (!own && gXWatch.foreignTold) return 0;
  const int length =
      own ? std::snprintf(message, sizeof message, "gomoku20: the display refused a request: %s\n",
                          text)
          : std::snprintf(message, sizeof message,
                          "gomoku20: the display refused a request (request %u) about 0x%lx, "
                          "not the game's window: %s; playing on\n",
                          unsigned(error->request_code), error->resourceid, text);
  WriteLine(message, std::min(length, static_cast<int>(sizeof message) - 1));
  if (own) _exit(1);
  gXWatch.foreignTold = true;
  return 0;
}

// The X connection and window of an SDL window, when its driver is X11.
bool XWindowOf(SDL_Window* window, Display*& display, Window& xwindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  display = info.info.x11.display;
  xwindow = info.info.x11.window;
  return true;
}

}  // namespace

void WatchXErrors(SDL_Window* window) {
  gXWatch = XWatch{};
  Display* display = nullptr;
  Window xwindow = 0;
  if (XWindowOf(window, display, xwindow)) gXWatch.own = xwindow;
  XSetIOErrorHandler(&DisplayLost);
  XSetErrorHandler(&DisplayRefused);
}

bool X11PointerMotion(const SDL_Event& event, int& x, int& y) {
  if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr ||
      event.syswm.msg->subsystem != SDL_SYSWM_X11) {
    return false;
  }
  const XEvent& xevent = event.syswm.msg->msg.x11.event;
  if (xevent.type != MotionNotify) return false;
  x = xevent.xmotion.x;
  y = xevent.xmotion.y;
  return true;
}

struct X11Put::State {
  Display* display = nullptr;
  Window window = 0;
  Visual* visual = nullptr;
  int depth = 0;
  GC gc = nullptr;
  bool takesRows = false;
  // For a visual whose pixels are not XRGB (a 30-bit one): each 8-bit channel's value placed
  // in the visual's mask, red, green and blue, and the rows converted to it.
  bool convert = false;
  uint32_t channel[3][256] = {};
  std::vector<uint32_t> converted;
  XImage* image = nullptr;  // describes pixels it does not own (a surface's, or rows)
  const void* pixels = nullptr;
  int w = 0, h = 0, pitch = 0;

  // An image over `data`, kept while the pixels, size and pitch stay the same.
  XImage* ImageFor(const void* data, int width, int height, int bytesPerLine) {
    if (image != nullptr && pixels == data && w == width && h == height && pitch == bytesPerLine)
      return image;
    DropImage();
    image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0,
                         static_cast<char*>(const_cast<void*>(data)), static_cast<unsigned>(width),
                         static_cast<unsigned>(height), 32, bytesPerLine);
    if (image == nullptr) return nullptr;
    // XCreateImage takes the server's byte order; the pixels are in the host's.
    image->byte_order = kHostByteOrder;
    pixels = data;
    w = width;
    h = height;
    pitch = bytesPerLine;
    return image;
  }

  void DropImage() {
    if (image == nullptr) return;
    image->data = nullptr;  // the pixels are not the image's
    XDestroyImage(image);
    image = nullptr;
  }
};

X11Put::X11Put() = default;

X11Put::~X11Put() {
  Unbind();
}

bool X11Put::Bind(SDL_Window* window) {
  Unbind();
  auto state = std::make_unique<State>();
  if (!XWindowOf(window, state->display, state->window)) return false;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(state->display, state->window, &attributes)) return false;
  state->visual = attributes.visual;
  state->depth = attributes.depth;
  // Black is pixel 0 in a true-colour visual.
  XGCValues values{};
  values.foreground = 0;
  values.graphics_exposures = False;
  state->gc = XCreateGC(state->display, state->window, GCForeground | GCGraphicsExposures, &values);
  if (state->gc == nullptr) return false;
  const Visual* v = attributes.visual;
  // A direct-colour visual with these masks (a virtual server's default) is taken as well:
  // SDL's surface for it holds its pixels in the same layout, so the window gets the same
  // pixel values either way.
  const bool trueColour = v->c_class == TrueColor || v->c_class == DirectColor;
  const bool xrgb = attributes.depth == 24 && v->red_mask == 0xff0000 &&
                    v->green_mask == 0x00ff00 && v->blue_mask == 0x0000ff;
  const bool convertible = attributes.depth >= 24 && attributes.depth <= 32 &&
                           ChannelTable(v->red_mask, state->channel[0]) &&
                           ChannelTable(v->green_mask, state->channel[1]) &&
                           ChannelTable(v->blue_mask, state->channel[2]);
  if (trueColour && (xrgb || convertible)) {
    // The bits a pixel takes are the server's choice; an image made for one row tells them.
    static const uint32_t probe = 0;
    if (XImage* image = state->ImageFor(&probe, 1, 1, 4); image != nullptr) {
      state->takesRows = image->bits_per_pixel == 32;
      state->convert = !xrgb;
      state->DropImage();
    }
  }
  state_ = std::move(state);
  return true;
}

bool X11Put::TakesRows() const {
  return state_ && state_->takesRows;
}

bool X11Put::WindowSize(int& w, int& h) const {
  if (!state_) return false;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(state_->display, state_->window, &attributes)) return false;
  w = attributes.width;
  h = attributes.height;
  return true;
}

bool X11Put::MoveResize(const SDL_Rect& rect) {
  if (!state_ || rect.w <= 0 || rect.h <= 0) return false;
  XMoveResizeWindow(state_->display, state_->window, rect.x, rect.y, static_cast<unsigned>(rect.w),
                    static_cast<unsigned>(rect.h));
  XFlush(state_->display);
  return true;
}

bool X11Put::VisualOf(int& depth, bool& palette) const {
  if (!state_) return false;
  depth = state_->depth;
  const int c = state_->visual->c_class;
  palette = c == PseudoColor || c == StaticColor || c == GrayScale || c == StaticGray;
  return true;
}

void X11Put::Unbind() {
  if (!state_) return;
  state_->DropImage();
  if (state_->gc != nullptr) XFreeGC(state_->display, state_->gc);
  state_.reset();
}

bool X11Put::Put(SDL_Surface* surface, const SDL_Rect& rect) {
  State* s = state_.get();
  // Only a 32-bit surface of the window's depth is sent as it is.
  if (s == nullptr || surface->format->BytesPerPixel != 4 || (s->depth != 24 && s->depth != 32) ||
      rect.w * rect.h > kMaxPixels) {
    return false;
  }
  XImage* image = s->ImageFor(surface->pixels, surface->w, surface->h, surface->pitch);
  if (image == nullptr) return false;
  XPutImage(s->display, s->window, s->gc, image, rect.x, rect.y, rect.x, rect.y,
            static_cast<unsigned>(rect.w), static_cast<unsigned>(rect.h));
  XFlush(s->display);
  return true;
}

void X11Put::PutRows(const uint32_t* pixels, int x, int y, int w, int h) {
  State* s = state_.get();
  if (s == nullptr || !s->takesRows || w <= 0 || h <= 0) return;
  if (s->convert) {
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    if (s->converted.size() < count) s->converted.resize(count);
    for (size_t i = 0; i < count; ++i) {
      const uint32_t p = pixels[i];
      s->converted[i] = s->channel[0][(p >> 16) & 0xff] | s->channel[1][(p >> 8) & 0xff] |
                        s->channel[2][p & 0xff];
    }
    pixels = s->converted.data();
  }
  // The image spans the whole buffer as it was last given; a strip of fewer rows is a part of
  // it, so that the image is made again only when the buffer changes.
  XImage* image = s->image != nullptr && s->pixels == pixels && s->w == w && s->h >= h
                      ? s->image
                      : s->ImageFor(pixels, w, h, w * 4);
  if (image == nullptr) return;
  XPutImage(s->display, s->window, s->gc, image, 0, 0, x, y, static_cast<unsigned>(w),
            static_cast<unsigned>(h));
}

void X11Put::FillBlack(const SDL_Rect& rect) {
  State* s = state_.get();
  if (s == nullptr || rect.w <= 0 || rect.h <= 0) return;
  XFillRectangle(s->display, s->window, s->gc, rect.x, rect.y, static_cast<unsigned>(rect.w),
                 static_cast<unsigned>(rect.h));
}

void X11Put::Flush() {
  if (state_) XFlush(state_->display);
}

bool X11Put::WaitForEvent(int timeoutMs) {
  if (!state_) return false;
  // Events the library already read (while it waited for an answer, say) are not on the
  // connection any more: they are there to be taken, and the wait is over.
  if (XPending(state_->display) > 0) return true;
  pollfd connection{ConnectionNumber(state_->display), POLLIN, 0};
  poll(&connection, 1, timeoutMs);
  return true;
}
