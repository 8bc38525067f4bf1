/*
 * Answers questions about the screen and the user's environment afresh on each call, without
 * caching. The screen getters go through the first window to an SDL display index and return fixed
 * values when a step of that chain fails. The language is worked out from environment variables
 * and cut down to a short code.
 */
#include "vellum/system/Capabilities.h"

#include <SDL.h>

#include <cstdlib>

#include "loom/system/System.h"
#include "loom/ui/Window.h"
#include "vellum/Lib.h"
#include "vellum/core/Ascii.h"
#include "vellum/display/Application.h"

namespace vellum::system {

namespace {

// The display index of the first window, or -1 without a window or display.
int displayOfFirstWindow() {
  auto app = Lib::get_application();
  if (!app || app->headless()) return -1;
  auto window = app->get_window();
  if (!window || !window->sdlWindow()) return -1;
  return SDL_GetWindowDisplayIndex(window->sdlWindow());
}

// A failed query yields a zeroed mode, so both resolution getters then report 0.
SDL_DisplayMode currentMode() {
  SDL_DisplayMode mode{};
  int display = displayOfFirstWindow();
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return SDL_DisplayMode{};
  return mode;
}

}  // namespace

double Capabilities::get_screenResolutionX() {
  return currentMode().w;
}

double Capabilities::get_screenResolutionY() {
  return currentMode().h;
}

double Capabilities::get_screenDPI() {
  int display = displayOfFirstWindow();
  float dpi = 0;
  // Only the horizontal figure is asked for; a display that reports 0 gets 72, as a failed query
  // does.
  if (display >= 0 && SDL_GetDisplayDPI(display, nullptr, &dpi, nullptr) == 0 && dpi > 0)
    return dpi;
  return 72;
}

std::string Capabilities::get_os() {
  std::string version = loom::system::System::get_platformVersion();
  std::string name = loom::system::System::get_platformName();
  return version.empty() ? name : name + " " + version;
}

std::string Capabilities::get_language() {
  std::string locale;
  // The first variable that is set and not empty wins, in the order POSIX gives them.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) {
      locale = v;
      break;
    }
  }
  // "de_DE.UTF-8@euro" -> language "de", region "DE".
  locale = locale.substr(0, locale.find_first_of(".@"));
  std::string language = locale.substr(0, locale.find('_'));
  if (language.empty() || language == "C" || language == "POSIX") return "en";
  language = core::Ascii::lower(language);
  // Chinese is told apart by its script's region; other languages go by language alone.
  if (language == "zh") {
    // By now "zh_TW.UTF-8" is "zh_TW", and skipping the three characters of "zh_" leaves "TW". A
    // bare "zh" gives zh-CN.
    std::string region = locale.find('_') == std::string::npos ? "" : locale.substr(3);
    return region == "TW" || region == "HK" || region == "MO" ? "zh-TW" : "zh-CN";
  }
  return language;
}

}  // namespace vellum::system
