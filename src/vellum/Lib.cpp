/*
 * Keeps the process-wide stage, root sprite, application, clock and opener in one state object
 * that the static methods share without a lock. The stage and root are made together on first
 * demand and dropped together by reset. Addresses and folders take a similar path: check the text,
 * hand it to the replacement opener or else the desktop's, then record the request with its
 * outcome, opened or not.
 */
#include "vellum/Lib.h"

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <regex>

#include "vellum/display/Application.h"
#include "vellum/display/Sprite.h"
#include "vellum/display/Stage.h"
#include "vellum/net/URLRequest.h"

namespace vellum {

namespace {

struct LibState {
  core::Ref<display::Stage> stage;
  core::Ref<display::Sprite> current;
  core::Ref<display::Application> application;
  core::Callable<int64_t()> timerSource;
  core::Callable<bool(const std::string&)> urlOpener;
  std::vector<Lib::URLOpening> urlRequests;
  std::vector<Lib::URLOpening> folderRequests;
};

// Built on the first call, so it is ready even for code that runs during static initialisation.
LibState& state() {
  static LibState s;
  return s;
}

int64_t steadyMillis() {
  // The first call fixes the origin and so reads about 0.
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start)
      .count();
}

extern "C" char** environ;

bool hasDesktop() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no desktop.
  return (x && *x) || (wayland && *wayland);
}

// xdg-open with the address as its only argument; the child is reaped at once so it never
// lingers, and xdg-open itself hands the address to the browser and returns.
bool openWithDesktop(const std::string& url) {
  if (!hasDesktop()) return false;
  std::string program = "xdg-open";
  // The argument array takes writable char pointers and must end with null.
  std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  // Blocks the calling thread until the opener exits; only a normal exit with status 0 then counts
  // as opened.
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The clock starts with the process, not at the first reading.
[[maybe_unused]] const int64_t g_clockStarted = steadyMillis();

}  // namespace

core::Ref<display::Sprite> Lib::get_current() {
  auto& s = state();
  if (!s.current) {
    if (!s.stage) s.stage = core::make<display::Stage>();
    s.current = core::make<display::Sprite>();
    s.stage->addChild(s.current);
  }
  return s.current;
}

core::Ref<display::Stage> Lib::get_stage() {
  // The stage is made only along with the root, so asking for the root first guarantees both.
  get_current();
  return state().stage;
}

// The timer source, the opener and both request lists survive a reset.
void Lib::reset() {
  auto& s = state();
  s.current = nullptr;
  s.stage = nullptr;
  s.application = nullptr;
}

int32_t Lib::getTimer() {
  const auto& source = state().timerSource;
  int64_t ms = source ? source() : steadyMillis();
  // Keeps the low 32 bits: 2147483648 ms, after about 24.8 days, reads as -2147483648. The
  // wrapping difference from the reading before it, 2147483647, is still 1.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(ms)));
}

void Lib::setTimerSource(core::Callable<int64_t()> source) {
  state().timerSource = std::move(source);
}

core::Ref<display::Application> Lib::get_application() {
  return state().application;
}

void Lib::set_application(const core::Ref<display::Application>& app) {
  state().application = app;
}

void Lib::getURL(const core::Ref<net::URLRequest>& request, const std::string& target) {
  // A null request leaves no record either.
  if (!request) return;
  auto& s = state();
  URLOpening entry{request->url, target, false};
  if (isWebAddress(request->url)) {
    entry.opened = s.urlOpener ? s.urlOpener(request->url) : openWithDesktop(request->url);
  }
  s.urlRequests.push_back(std::move(entry));
}

bool Lib::isWebAddress(const std::string& url) {
  // Only web addresses leave the program; file:, javascript: and the rest are never opened.
  static const std::regex web("^https?://[^\\s]+$", std::regex::icase);
  return std::regex_match(url, web);
}

// This is the live list: a later request may move its elements, so keep no reference to one across
// calls.
const std::vector<Lib::URLOpening>& Lib::urlRequests() {
  return state().urlRequests;
}

bool Lib::openFolder(const std::string& path) {
  auto& s = state();
  URLOpening entry{path, "", false};
  // The opener gets a C string, which would end at an embedded NUL and name another path. The
  // record keeps the path as given: "-x" is opened as "./-x" but listed as "-x".
  if (!path.empty() && path.find('\0') == std::string::npos) {
    // A path starting with "-" would read as an option of the opener.
    std::string arg = path[0] == '-' ? "./" + path : path;
    entry.opened = s.urlOpener ? s.urlOpener(arg) : openWithDesktop(arg);
  }
  const bool opened = entry.opened;
  s.folderRequests.push_back(std::move(entry));
  return opened;
}

const std::vector<Lib::URLOpening>& Lib::folderRequests() {
  return state().folderRequests;
}

void Lib::setURLOpener(core::Callable<bool(const std::string&)> opener) {
  state().urlOpener = std::move(opener);
}

}  // namespace vellum
