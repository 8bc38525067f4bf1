#include "loom/ui/XErrors.h"

#include <SDL.h>
// Without Xlib's header, as the window's own source (its macros would reach the sources
// compiled with this one).
#undef SDL_VIDEO_DRIVER_X11
#include <SDL_syswm.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "loom/app/Application.h"
#include "vellum/core/BackgroundWriter.h"
#include "vellum/core/LazyLibrary.h"

namespace loom::ui {

namespace {

// Xlib's error event as its ABI lays it out (XErrorEvent).
struct XErrorReport {
  int type;
  void* display;
  unsigned long resourceid;
  unsigned long serial;
  unsigned char error_code;
  unsigned char request_code;
  unsigned char minor_code;
};
constexpr unsigned char X_BAD_WINDOW = 3;
constexpr unsigned char X_BAD_DRAWABLE = 9;

using XErrorHandler = int (*)(void*, XErrorReport*);
using XSetErrorHandlerFn = XErrorHandler(XErrorHandler);
using XIOErrorHandler = int (*)(void*);
using XSetIOErrorHandlerFn = XIOErrorHandler(XIOErrorHandler);
using XSyncFn = int(void*, int);

struct Watched {
  SDL_Window* window;
  void* display;
  unsigned long id;
  // Being destroyed: SDL's window is no longer asked.
  bool closing = false;
};

// The handler runs on the thread that made the request, inside Xlib: the main thread.
std::vector<Watched> g_xWatched;
XErrorHandler g_xBefore = nullptr;
XIOErrorHandler g_xIOBefore = nullptr;
bool g_xInstalled = false;
SDL_Window* g_xLost = nullptr;
unsigned char g_xLostCode = 0;

bool aboutAGoneWindow(const XErrorReport& e) {
  return e.error_code == X_BAD_WINDOW || e.error_code == X_BAD_DRAWABLE;
}

int onXError(void* display, XErrorReport* e) {
  if (e && aboutAGoneWindow(*e)) {
    for (Watched& w : g_xWatched) {
      // SDL makes the X window anew for some changes of mode: its id now.
      void* now = nullptr;
      unsigned long id = 0;
      if (!w.closing && XErrors::xWindowOf(w.window, now, id)) w.id = id;
      if (w.display != display || w.id != e->resourceid) continue;
      if (!g_xLost && !w.closing) {
        g_xLost = w.window;
        g_xLostCode = e->error_code;
      }
      return 0;
    }
  }
  return g_xBefore ? g_xBefore(display, e) : 0;
}

// The display's connection is gone (the X server ended): Xlib ends the program once this
// returns, so the game ends here, as at the window's close: the screen in play saves (files
// need no display; what asks the display gets nothing more from it) and the exit is 0.
int onXDisplayLost(void*) {
  static bool once = false;
  if (once) std::_Exit(1);
  once = true;
  std::fputs(
      "the game's display was lost (the X server ended or its connection broke): it ends"
      " as at the window's close, saving first\n",
      stderr);
  std::fflush(stderr);
  int32_t code = 0;
  if (auto* application = app::Application::current()) {
    application->quit(0);
    code = application->exitCode();
  }
  vellum::core::BackgroundWriter::flush();
  std::fflush(nullptr);
  std::_Exit(code);
}

}  // namespace

void XErrors::watch(SDL_Window* window) {
  void* display = nullptr;
  unsigned long id = 0;
  if (!xWindowOf(window, display, id)) return;
  auto* setHandler = XErrors::x11().find<XSetErrorHandlerFn>("XSetErrorHandler");
  if (!setHandler) return;
  if (!g_xInstalled) {
    // After SDL's own, which it put in as its video started.
    g_xBefore = setHandler(onXError);
    if (auto* setIOHandler = XErrors::x11().find<XSetIOErrorHandlerFn>("XSetIOErrorHandler"))
      g_xIOBefore = setIOHandler(onXDisplayLost);
    g_xInstalled = true;
  }
  g_xWatched.push_back({window, display, id});
}

void XErrors::closing(SDL_Window* window) {
  for (Watched& w : g_xWatched)
    if (w.window == window && !w.closing) {
      void* display = nullptr;
      unsigned long id = 0;
      if (xWindowOf(window, display, id)) w.id = id;
      w.closing = true;
    }
}

void XErrors::forget(SDL_Window* window) {
  auto it = std::find_if(g_xWatched.begin(), g_xWatched.end(),
                         [window](const Watched& w) { return w.window == window; });
  if (it == g_xWatched.end()) return;
  // The errors the window's destruction brought come in before it is no longer known.
  if (auto* sync = XErrors::x11().find<XSyncFn>("XSync")) sync(it->display, 0);
  g_xWatched.erase(it);
  if (g_xLost == window) g_xLost = nullptr;
  if (!g_xWatched.empty() || !g_xInstalled) return;
  if (auto* setHandler = XErrors::x11().find<XSetErrorHandlerFn>("XSetErrorHandler")) {
    // Only our own is taken away: one put in after it stays.
    const XErrorHandler now = setHandler(g_xBefore);
    if (now != onXError) setHandler(now);
  }
  if (auto* setIOHandler = XErrors::x11().find<XSetIOErrorHandlerFn>("XSetIOErrorHandler")) {
    const XIOErrorHandler now = setIOHandler(g_xIOBefore);
    if (now != onXDisplayLost) setIOHandler(now);
  }
  g_xIOBefore = nullptr;
  g_xBefore = nullptr;
  g_xInstalled = false;
}

vellum::core::LazyLibrary& XErrors::x11() {
  static vellum::core::LazyLibrary library("libX11.so.6");
  return library;
}

bool XErrors::xWindowOf(SDL_Window* window, void*& display, unsigned long& id) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return false;
  // The X member of the union: the connection, then the window's id (an XID).
  std::memcpy(&display, info.info.dummy, sizeof display);
  std::memcpy(&id, info.info.dummy + sizeof display, sizeof id);
  return display && id;
}

unsigned long XErrors::idOf(SDL_Window* window) {
  void* display = nullptr;
  unsigned long id = 0;
  return xWindowOf(window, display, id) ? id : 0;
}

SDL_Window* XErrors::takeLost(std::string& why) {
  SDL_Window* lost = g_xLost;
  if (!lost) return nullptr;
  g_xLost = nullptr;
  why = std::string("the game's window was destroyed by another program (X's ") +
        (g_xLostCode == X_BAD_DRAWABLE ? "BadDrawable" : "BadWindow") +
        "): it ends as at the window's close, saving first";
  return lost;
}

}  // namespace loom::ui
