// SPDX-License-Identifier: MIT
#include "platform/window/sdl_x11_put.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

namespace {

// Parts of the surface up to this many pixels go as a plain image request (64 KiB at 32 bits
// a pixel).
constexpr int kMaxPixels = 16384;

struct XFunctions {
  decltype(&XGetWindowAttributes) getWindowAttributes = nullptr;
  decltype(&XCreateGC) createGC = nullptr;
  decltype(&XFreeGC) freeGC = nullptr;
  decltype(&XCreateImage) createImage = nullptr;
  decltype(&XPutImage) putImage = nullptr;
  decltype(&XFillRectangle) fillRectangle = nullptr;
  decltype(&XFlush) flush = nullptr;

  bool Load() {
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (x11 == nullptr) return false;
    getWindowAttributes =
        reinterpret_cast<decltype(getWindowAttributes)>(dlsym(x11, "XGetWindowAttributes"));
    createGC = reinterpret_cast<decltype(createGC)>(dlsym(x11, "XCreateGC"));
    freeGC = reinterpret_cast<decltype(freeGC)>(dlsym(x11, "XFreeGC"));
    createImage = reinterpret_cast<decltype(createImage)>(dlsym(x11, "XCreateImage"));
    putImage = reinterpret_cast<decltype(putImage)>(dlsym(x11, "XPutImage"));
    fillRectangle = reinterpret_cast<decltype(fillRectangle)>(dlsym(x11, "XFillRectangle"));
    flush = reinterpret_cast<decltype(flush)>(dlsym(x11, "XFlush"));
    return getWindowAttributes && createGC && freeGC && createImage && putImage && fillRectangle &&
           flush;
  }
};

// The pixel layout of the rows the window backend composes, in the host's byte order.
constexpr int kHostByteOrder = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;

}  // namespace

struct X11Put::State {
  XFunctions x;
  Display* display = nullptr;
  Window window = 0;
  Visual* visual = nullptr;
  int depth = 0;
  GC gc = nullptr;
  bool takesRows = false;
  XImage* image = nullptr;  // describes pixels it does not own (a surface's, or rows)
  const void* pixels = nullptr;
  int w = 0, h = 0, pitch = 0;

  // An image over `data`, kept while the pixels, size and pitch stay the same.
  XImage* ImageFor(const void* data, int width, int height, int bytesPerLine) {
    if (image != nullptr && pixels == data && w == width && h == height && pitch == bytesPerLine)
      return image;
    DropImage();
    image = x.createImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0,
                          static_cast<char*>(const_cast<void*>(data)), static_cast<unsigned>(width),
                          static_cast<unsigned>(height), 32, bytesPerLine);
    if (image == nullptr) return nullptr;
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
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  auto state = std::make_unique<State>();
  if (!state->x.Load()) return false;
  state->display = info.info.x11.display;
  state->window = info.info.x11.window;
  XWindowAttributes attributes;
  if (!state->x.getWindowAttributes(state->display, state->window, &attributes)) return false;
  // Only a 32-bit true-colour surface is sent as it is.
  if (attributes.depth != 24 && attributes.depth != 32) return false;
  state->visual = attributes.visual;
  state->depth = attributes.depth;
  // Black is pixel 0 in a true-colour visual.
  XGCValues values{};
  values.foreground = 0;
  values.graphics_exposures = False;
  state->gc =
      state->x.createGC(state->display, state->window, GCForeground | GCGraphicsExposures, &values);
  if (state->gc == nullptr) return false;
  const Visual* v = attributes.visual;
  // A direct-colour visual with these masks (a virtual server's default) is taken as well:
  // SDL's surface for it holds its pixels in the same layout, so the window gets the same
  // pixel values either way.
  const bool trueColour = v->c_class == TrueColor || v->c_class == DirectColor;
  if (attributes.depth == 24 && trueColour && v->red_mask == 0xff0000 &&
      v->green_mask == 0x00ff00 && v->blue_mask == 0x0000ff) {
    // The bits a pixel takes at depth 24 are the server's choice; an image made for one row
    // tells them.
    static const uint32_t probe = 0;
    if (XImage* image = state->ImageFor(&probe, 1, 1, 4); image != nullptr) {
      state->takesRows = image->bits_per_pixel == 32;
      state->DropImage();
    }
  }
  state_ = std::move(state);
  return true;
}

bool X11Put::TakesRows() const {
  return state_ && state_->takesRows;
}

void X11Put::Unbind() {
  if (!state_) return;
  state_->DropImage();
  if (state_->gc != nullptr) state_->x.freeGC(state_->display, state_->gc);
  state_.reset();
}

bool X11Put::Put(SDL_Surface* surface, const SDL_Rect& rect) {
  State* s = state_.get();
  if (s == nullptr || surface->format->BytesPerPixel != 4 || rect.w * rect.h > kMaxPixels) {
    return false;
  }
  XImage* image = s->ImageFor(surface->pixels, surface->w, surface->h, surface->pitch);
  if (image == nullptr) return false;
  s->x.putImage(s->display, s->window, s->gc, image, rect.x, rect.y, rect.x, rect.y,
                static_cast<unsigned>(rect.w), static_cast<unsigned>(rect.h));
  s->x.flush(s->display);
  return true;
}

void X11Put::PutRows(const uint32_t* pixels, int x, int y, int w, int h) {
  State* s = state_.get();
  if (s == nullptr || !s->takesRows || w <= 0 || h <= 0) return;
  // The image spans the whole buffer as it was last given; a strip of fewer rows is a part of
  // it, so that the image is made again only when the buffer changes.
  XImage* image = s->image != nullptr && s->pixels == pixels && s->w == w && s->h >= h
                      ? s->image
                      : s->ImageFor(pixels, w, h, w * 4);
  if (image == nullptr) return;
  image->byte_order = kHostByteOrder;
  s->x.putImage(s->display, s->window, s->gc, image, 0, 0, x, y, static_cast<unsigned>(w),
                static_cast<unsigned>(h));
}

void X11Put::FillBlack(const SDL_Rect& rect) {
  State* s = state_.get();
  if (s == nullptr || rect.w <= 0 || rect.h <= 0) return;
  s->x.fillRectangle(s->display, s->window, s->gc, rect.x, rect.y, static_cast<unsigned>(rect.w),
                     static_cast<unsigned>(rect.h));
}

void X11Put::Flush() {
  if (state_) state_->x.flush(state_->display);
}
