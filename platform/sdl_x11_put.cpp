// SPDX-License-Identifier: MIT
#include "platform/sdl_x11_put.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

namespace {

// Parts up to this many pixels go as a plain image request (64 KiB at 32 bits a pixel).
constexpr int kMaxPixels = 16384;

// Xlib's functions as pointers, typed from the header's own declarations so that calls through
// them are still checked by the compiler. They may be called only after Load has returned true.
struct XFunctions {
  decltype(&XGetWindowAttributes) getWindowAttributes = nullptr;
  decltype(&XCreateGC) createGC = nullptr;
  decltype(&XFreeGC) freeGC = nullptr;
  decltype(&XCreateImage) createImage = nullptr;
  decltype(&XPutImage) putImage = nullptr;
  decltype(&XFlush) flush = nullptr;

  bool Load() {
    // RTLD_NOLOAD gives a handle only when the library is already in the process, so a null here
    // means nothing has loaded it, and Bind then fails.
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (x11 == nullptr) return false;
    getWindowAttributes =
        reinterpret_cast<decltype(getWindowAttributes)>(dlsym(x11, "XGetWindowAttributes"));
    createGC = reinterpret_cast<decltype(createGC)>(dlsym(x11, "XCreateGC"));
    freeGC = reinterpret_cast<decltype(freeGC)>(dlsym(x11, "XFreeGC"));
    createImage = reinterpret_cast<decltype(createImage)>(dlsym(x11, "XCreateImage"));
    putImage = reinterpret_cast<decltype(putImage)>(dlsym(x11, "XPutImage"));
    flush = reinterpret_cast<decltype(flush)>(dlsym(x11, "XFlush"));
    return getWindowAttributes && createGC && freeGC && createImage && putImage && flush;
  }
};

}  // namespace

// All that Put needs for one window. Bind fills it in and moves it to state_ only after its last
// check, so a non-null state_ has its functions, window and gc ready.
struct X11Put::State {
  XFunctions x;
  Display* display = nullptr;
  Window window = 0;
  Visual* visual = nullptr;
  int depth = 0;
  GC gc = nullptr;
  XImage* image = nullptr;  // describes the surface's pixels, which it does not own
  void* pixels = nullptr;   // the surface the image was made for
  int w = 0, h = 0, pitch = 0;

  void DropImage() {
    if (image == nullptr) return;
    image->data = nullptr;  // the pixels are the surface's
    // XDestroyImage frees the data pointer too, hence the null above. It is a macro that calls
    // through the image itself, so it needs no entry in XFunctions.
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
  // SDL reads the version in the struct to know which layout the caller was built with, so it must
  // be set before the call.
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
  state->gc = state->x.createGC(state->display, state->window, 0, nullptr);
  if (state->gc == nullptr) return false;
  state_ = std::move(state);
  return true;
}

void X11Put::Unbind() {
  if (!state_) return;
  // The image and the gc go first, while the display and the function pointers in the state are
  // still there.
  state_->DropImage();
  if (state_->gc != nullptr) state_->x.freeGC(state_->display, state_->gc);
  state_.reset();
}

bool X11Put::Put(SDL_Surface* surface, const SDL_Rect& rect) {
  State* s = state_.get();
  // A 128 x 128 part is exactly 16384 pixels and still goes; 129 x 128 is refused and left to the
  // caller.
  if (s == nullptr || surface->format->BytesPerPixel != 4 || rect.w * rect.h > kMaxPixels) {
    return false;
  }
  // The image only describes the surface's memory, so it serves from call to call until the
  // address, size or pitch differs. New pixels at the same address need no new image.
  if (s->image == nullptr || s->pixels != surface->pixels || s->w != surface->w ||
      s->h != surface->h || s->pitch != surface->pitch) {
    s->DropImage();
    s->image =
        s->x.createImage(s->display, s->visual, static_cast<unsigned>(s->depth), ZPixmap, 0,
                         static_cast<char*>(surface->pixels), static_cast<unsigned>(surface->w),
                         static_cast<unsigned>(surface->h), 32, surface->pitch);
    if (s->image == nullptr) return false;
    s->pixels = surface->pixels;
    s->w = surface->w;
    s->h = surface->h;
    s->pitch = surface->pitch;
  }
  // Source and target positions are the same, as the surface covers the window pixel for pixel.
  s->x.putImage(s->display, s->window, s->gc, s->image, rect.x, rect.y, rect.x, rect.y,
                static_cast<unsigned>(rect.w), static_cast<unsigned>(rect.h));
  // XPutImage may leave the request in Xlib's buffer; the flush sends it without waiting for a
  // reply, as XSync would.
  s->x.flush(s->display);
  return true;
}
