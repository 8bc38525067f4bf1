#pragma once

#include <cstdint>
#include <string>

struct SDL_Window;

namespace vellum::core {
class LazyLibrary;
}

namespace loom::ui {

// The X server's word about the game's own windows. A window that another program destroyed
// (`xdotool windowclose`: every later request on it fails with X's BadWindow or BadDrawable,
// which Xlib's own handler answers by ending the program with exit 1) is noted instead, for the
// loop to take it as the window's close, which saves and ends with 0. The same failure of a
// request about another window (SDL's own, on the window manager's frame or an id gone stale,
// as full screen's XTranslateCoordinates) has the loop ask whether the game's windows still
// stand. No error ends the game: any other is told in a line, once a kind, and the game goes
// on. A display lost altogether (the X server gone) ends the game at once, as the window's
// close would, saving first, with exit 0 and one line saying so, where Xlib ended it with 1.
// Off X, or without libX11, nothing is done.
class XErrors {
 public:
  // Watches the window, installing the handler with the first one.
  static void watch(SDL_Window* window);
  // Before SDL destroys the window: its errors from then on are its destruction's.
  static void closing(SDL_Window* window);
  // Stops watching it once it is destroyed: the errors its destruction brings are waited for
  // first. The last one gone takes the handler away again.
  static void forget(SDL_Window* window);
  // The window another program destroyed, once (null when none), and the line that says so;
  // after a failure about another window, each window is asked for first.
  static SDL_Window* takeLost(std::string& why);
  // The window's X id, as other programs name it (xdotool); 0 off X.
  static unsigned long idOf(SDL_Window* window);
  // The window's X connection and id; false off X.
  static bool xWindowOf(SDL_Window* window, void*& display, unsigned long& id);
  // Xlib, as SDL itself has loaded it: asked by name, so that its header's macros reach no
  // source.
  static vellum::core::LazyLibrary& x11();
};

}  // namespace loom::ui
