#pragma once

// The real game on a real X server, for the tests of what only a desktop shows: the window's
// place and size, full screen, and where real key and pointer events land. A Desktop is an
// Xvfb of its own (it picks a free display itself, so suites may run side by side), with a
// window manager when asked; a DesktopGame is the game started on it with user folders of its
// own. Keys and clicks go through xdotool (the X test extension), geometry comes from xwininfo.
// Everything started is stopped when its object goes. Every wait is a condition polled up to a
// time limit, and every limit is stretched by one factor, patience(), which grows with the
// machine's load (and under CI=true), so a loaded machine only makes a run slower. What the
// game does is awaited by its own signs: its window mapped and its event loop answering (it
// has then taken every key and click sent before, and drawn a frame), a file written, a
// picture shown. A test that fails prints what the game showed: its standard error, the
// desktop's window tree and the window's last picture. A desktop that cannot start skips its
// test, but fails it under CI=true, where every tool is part of the machine.
//
//   std::string why;
//   auto desk = xdesktop::Desktop::start(1024, 768, /*windowManager=*/false, why);
//   if (!desk) GTEST_SKIP() << why;
//   xdesktop::DesktopGame game(*desk, {"-nosplash"});
//   ASSERT_TRUE(game.waitForWindow()) << game.err();
//   game.click(400, 300);  game.key("Return");
//   EXPECT_TRUE(game.waitForExit(10));
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ToolPaths.h"
#include "vellum/core/LazyLibrary.h"
#include "vellum/display/BitmapData.h"

extern char** environ;

namespace xdesktop {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The tools a desktop test needs, found on PATH; empty when one is missing.
inline std::string findTool(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (dir.empty()) continue;
    const fs::path candidate = fs::path(dir) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

inline bool onCI() {
  const char* ci = std::getenv("CI");
  return ci && std::string(ci) == "true";
}

// The one factor of every time limit here. Limits are written for an idle machine; a loaded
// one gives the game less of the CPU, so they stretch by the load on the cores this process
// may run on (at least 1, at most 10), three times more under CI=true, where a run must not
// fail for the machine's sake. EV_DESKTOP_PATIENCE sets the factor instead.
inline double patience() {
  static const double factor = [] {
    if (const char* set = std::getenv("EV_DESKTOP_PATIENCE"))
      if (const double f = std::atof(set); f > 0) return f;
    double load = 0;
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    const int cores =
        ::sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? std::max(1, CPU_COUNT(&cpus)) : 1;
    double f = ::getloadavg(&load, 1) == 1 ? std::clamp(load / cores, 1.0, 10.0) : 1.0;
    return onCI() ? 3 * f : f;
  }();
  return factor;
}

// Polls `done` every 50 ms until it holds or `seconds` have passed, stretched by patience()
// when they are a limit for something that must come, not a look whether it came (`stretch`
// false: a stretched look would let the game run on further than the test meant); true when
// it held.
inline bool waitUntil(const std::function<bool()>& done, double seconds, bool stretch = true) {
  const auto end =
      Clock::now() + std::chrono::duration<double>(seconds * (stretch ? patience() : 1.0));
  for (;;) {
    if (done()) return true;
    if (Clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

// The environment of this process with `set` laid over it.
inline std::vector<std::string> environment(const std::map<std::string, std::string>& set) {
  std::vector<std::string> out;
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    const auto eq = entry.find('=');
    if (eq != std::string::npos && set.count(entry.substr(0, eq))) continue;
    out.push_back(entry);
  }
  for (const auto& [key, value] : set) out.push_back(key + "=" + value);
  return out;
}

// A child process started without a shell; its output goes to files (or nowhere).
class Process {
 public:
  Process() = default;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process() { stop(); }

  // `keepFd`: a descriptor of this process handed to the child as descriptor 3.
  bool start(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
             const fs::path& out = "/dev/null", const fs::path& err = "/dev/null", int keepFd = -1,
             const fs::path& folder = {}) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const auto envStrings = environment(env);
    std::vector<char*> envp;
    for (const auto& e : envStrings) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (keepFd >= 0) posix_spawn_file_actions_adddup2(&actions, keepFd, 3);
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    // Its own process group, so stopping it stops what it started.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
    const int rc = posix_spawn(&_pid, argv[0].c_str(), &actions, &attr, args.data(), envp.data());
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) _pid = -1;
    return rc == 0;
  }

  pid_t pid() const { return _pid; }
  bool running() {
    if (_pid <= 0) return false;
    int status = 0;
    const pid_t r = ::waitpid(_pid, &status, WNOHANG);
    if (r == 0) return true;
    if (r == _pid) _status = status;
    _pid = -1;
    return false;
  }
  // The wait status once it ended.
  std::optional<int> status() const { return _status; }
  bool waitForExit(double seconds) {
    return waitUntil([this] { return !running(); }, seconds);
  }
  // SIGTERM, and SIGKILL when it has not ended within two seconds (stretched).
  void stop() {
    if (!running()) return;
    ::kill(-_pid, SIGTERM);
    if (!waitForExit(2)) {
      ::kill(-_pid, SIGKILL);
      int status = 0;
      ::waitpid(_pid, &status, 0);
      _status = status;
      _pid = -1;
    }
  }

 private:
  pid_t _pid = -1;
  std::optional<int> _status;
};

struct Ran {
  int status = -1;
  std::string out;
};

// Runs a short command to its end (at most `seconds`, stretched) and answers its exit status
// and output.
inline Ran run(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
               double seconds = 10) {
  char name[] = "/tmp/evig-xrun-XXXXXX";
  const int fd = ::mkstemp(name);
  Ran ran;
  if (fd < 0) return ran;
  ::close(fd);
  {
    Process p;
    if (p.start(argv, env, name) && p.waitForExit(seconds) && p.status() && WIFEXITED(*p.status()))
      ran.status = WEXITSTATUS(*p.status());
  }
  std::ifstream in(name);
  ran.out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  ::unlink(name);
  return ran;
}

struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;
  bool viewable = false;
  // The window was there to be asked.
  bool exists = false;
  // Wholly on a screen of that size.
  bool onScreen(int screenWidth, int screenHeight) const {
    return x >= 0 && y >= 0 && x + width <= screenWidth && y + height <= screenHeight;
  }
};

inline std::ostream& operator<<(std::ostream& out, const Geometry& g) {
  if (!g.exists) return out << "(no such window)";
  return out << g.width << "x" << g.height << "+" << g.x << "+" << g.y
             << (g.viewable ? "" : " (not viewable)");
}

// A connection of the test's own to a desktop's server, through the X library the system has
// (opened at first use, its header left out: its macros would reach every test compiled with
// this one). It asks a window's client whether its event loop runs: the window manager's ping,
// which SDL answers from its event pump, so an answer means the client has read every event
// the server had for it before, the keys and clicks of the X test extension included.
class XLink {
 public:
  explicit XLink(const std::string& display) : _displayName(display) {}
  XLink(const XLink&) = delete;
  XLink& operator=(const XLink&) = delete;
  ~XLink() {
    if (_display && _x.closeDisplay) _x.closeDisplay(_display);
  }

  // True once the client of `window` (an id as xdotool prints it) answered a ping within
  // `seconds` (stretched); false for a window gone or a client that does not pump its events.
  bool answers(const std::string& window, double seconds) {
    if (!open()) return false;
    const unsigned long id = std::strtoul(window.c_str(), nullptr, 0);
    if (!id) return false;
    Event ping{};
    ping.client.type = CLIENT_MESSAGE;
    ping.client.window = id;
    ping.client.messageType = _protocols;
    ping.client.format = 32;
    ping.client.l[0] = static_cast<long>(_ping);
    ping.client.l[1] = ++_stamp;
    ping.client.l[2] = static_cast<long>(id);
    auto* before = _x.setErrorHandler(&ignoreErrors);
    // To the window's owner (no mask): a window gone is an error, ignored.
    _x.sendEvent(_display, id, 0, 0, &ping);
    _x.sync(_display, 0);
    _x.setErrorHandler(before);
    const auto end = Clock::now() + std::chrono::duration<double>(seconds * patience());
    for (;;) {
      while (_x.pending(_display) > 0) {
        Event e{};
        _x.nextEvent(_display, &e);
        if (e.type == CLIENT_MESSAGE && e.client.messageType == _protocols &&
            e.client.l[0] == static_cast<long>(_ping) && e.client.l[1] == _stamp)
          return true;
      }
      if (Clock::now() >= end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

 private:
  // The parts of Xlib's event union used here, laid out as Xlib lays them out.
  struct ClientMessage {
    int type;
    unsigned long serial;
    int sendEvent;
    void* display;
    unsigned long window;
    unsigned long messageType;
    int format;
    long l[5];
  };
  union Event {
    int type;
    ClientMessage client;
    long pad[24];
  };
  static constexpr int CLIENT_MESSAGE = 33;
  static constexpr long SUBSTRUCTURE_NOTIFY = 1L << 19;
  static int ignoreErrors(void*, void*) { return 0; }
  struct Calls {
    void* (*openDisplay)(const char*) = nullptr;
    int (*closeDisplay)(void*) = nullptr;
    unsigned long (*internAtom)(void*, const char*, int) = nullptr;
    unsigned long (*defaultRoot)(void*) = nullptr;
    int (*selectInput)(void*, unsigned long, long) = nullptr;
    int (*sendEvent)(void*, unsigned long, int, long, Event*) = nullptr;
    int (*sync)(void*, int) = nullptr;
    int (*pending)(void*) = nullptr;
    int (*nextEvent)(void*, Event*) = nullptr;
    using Handler = int (*)(void*, void*);
    Handler (*setErrorHandler)(Handler) = nullptr;
  };
  bool open() {
    if (_display) return true;
    if (_tried) return false;
    _tried = true;
    static vellum::core::LazyLibrary x11("libX11.so.6");
    _x.openDisplay = x11.find<void*(const char*)>("XOpenDisplay");
    _x.closeDisplay = x11.find<int(void*)>("XCloseDisplay");
    _x.internAtom = x11.find<unsigned long(void*, const char*, int)>("XInternAtom");
    _x.defaultRoot = x11.find<unsigned long(void*)>("XDefaultRootWindow");
    _x.selectInput = x11.find<int(void*, unsigned long, long)>("XSelectInput");
    _x.sendEvent = x11.find<int(void*, unsigned long, int, long, Event*)>("XSendEvent");
    _x.sync = x11.find<int(void*, int)>("XSync");
    _x.pending = x11.find<int(void*)>("XPending");
    _x.nextEvent = x11.find<int(void*, Event*)>("XNextEvent");
    _x.setErrorHandler = x11.find<Calls::Handler(Calls::Handler)>("XSetErrorHandler");
    if (!_x.openDisplay || !_x.closeDisplay || !_x.internAtom || !_x.defaultRoot ||
        !_x.selectInput || !_x.sendEvent || !_x.sync || !_x.pending || !_x.nextEvent ||
        !_x.setErrorHandler)
      return false;
    _display = _x.openDisplay(_displayName.c_str());
    if (!_display) return false;
    _protocols = _x.internAtom(_display, "WM_PROTOCOLS", 0);
    _ping = _x.internAtom(_display, "_NET_WM_PING", 0);
    // The answer goes to the root window, to whoever listens to what happens under it.
    _x.selectInput(_display, _x.defaultRoot(_display), SUBSTRUCTURE_NOTIFY);
    _x.sync(_display, 0);
    return true;
  }

  std::string _displayName;
  Calls _x;
  void* _display = nullptr;
  bool _tried = false;
  unsigned long _protocols = 0, _ping = 0;
  long _stamp = 0;
};

// An X server of its own at a screen size, with or without a window manager (openbox).
class Desktop {
 public:
  // Empty with `whyNot` set when the desktop's tools are missing or the server does not start.
  static std::unique_ptr<Desktop> start(int width, int height, bool windowManager,
                                        std::string& whyNot) {
    auto desk = startOrNot(width, height, windowManager, whyNot);
    if (!desk && onCI()) ADD_FAILURE() << "CI=true: " << whyNot;
    return desk;
  }
  static bool onCI() { return xdesktop::onCI(); }

  const std::string& display() const { return _display; }
  int width() const { return _width; }
  int height() const { return _height; }
  bool hasWindowManager() const { return _wm.pid() > 0; }
  const std::string& tool(const std::string& name) const { return _tools.at(name); }
  // ImageMagick's import takes the desktop tests' pictures; without it picture() has none.
  bool takesPictures() const { return !_tools.at("import").empty(); }

  // The picture a window shows now; null when it cannot be taken.
  vellum::core::Ref<vellum::display::BitmapData> picture(const std::string& window) const {
    if (!takesPictures()) return nullptr;
    char name[] = "/tmp/evig-xshot-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd < 0) return nullptr;
    ::close(fd);
    vellum::core::Ref<vellum::display::BitmapData> shot;
    if (x("import", {"-window", window, std::string("png:") + name}).status == 0) try {
        shot = vellum::display::BitmapData::fromFile(name);
      } catch (const std::exception&) {
      }
    ::unlink(name);
    return shot;
  }

  // A desktop tool run against this display, to its end.
  Ran x(const std::string& tool, std::vector<std::string> args, double seconds = 10) const {
    args.insert(args.begin(), _tools.at(tool));
    return run(args, {{"DISPLAY", _display}}, seconds);
  }

  Geometry geometry(const std::string& window) const {
    Geometry g;
    const Ran r = x("xwininfo", {"-id", window});
    if (r.status != 0) return g;
    g.exists = true;
    std::istringstream lines(r.out);
    std::string line;
    auto field = [&line](const char* label, int& value) {
      const auto at = line.find(label);
      if (at != std::string::npos) value = std::atoi(line.c_str() + at + std::strlen(label));
    };
    while (std::getline(lines, line)) {
      field("Absolute upper-left X:", g.x);
      field("Absolute upper-left Y:", g.y);
      field("Width:", g.width);
      field("Height:", g.height);
      if (line.find("Map State: IsViewable") != std::string::npos) g.viewable = true;
    }
    return g;
  }

  // The client of `window` answered a ping: it has read every event sent to it before.
  bool answers(const std::string& window, double seconds = 5) const {
    return _link->answers(window, seconds);
  }
  // Every window on the screen, as xwininfo lists them.
  std::string tree() const { return x("xwininfo", {"-root", "-tree"}).out; }

  ~Desktop() {
    _link.reset();
    _wm.stop();
    _server.stop();
  }

 private:
  Desktop(int width, int height) : _width(width), _height(height) {}

  static std::unique_ptr<Desktop> startOrNot(int width, int height, bool windowManager,
                                             std::string& whyNot) {
    std::vector<std::string> tools = {"Xvfb", "xdotool", "xwininfo", "xprop"};
    if (windowManager) tools.push_back("openbox");
    // Elsewhere a test without pictures skips alone.
    if (onCI()) tools.push_back("import");
    std::unique_ptr<Desktop> desk(new Desktop(width, height));
    for (const auto& t : tools) {
      desk->_tools[t] = findTool(t);
      if (desk->_tools[t].empty()) {
        whyNot = t + " is not installed (scripts/setup --test installs the desktop tools)";
        return nullptr;
      }
    }
    desk->_tools["import"] = findTool("import");
    if (!desk->startServer(whyNot)) return nullptr;
    if (windowManager && !desk->startWindowManager(whyNot)) return nullptr;
    return desk;
  }

  bool startServer(std::string& whyNot) {
    int fds[2];
    if (::pipe(fds) != 0) {
      whyNot = "no pipe for Xvfb's display number";
      return false;
    }
    const std::string screen = std::to_string(_width) + "x" + std::to_string(_height) + "x24";
    // No key repeats: a key is held until the game took its press, which a loaded machine
    // can make longer than the repeat's delay.
    const bool started = _server.start(
        {_tools["Xvfb"], "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset",
         "-r"},
        {}, "/dev/null", "/dev/null", fds[1]);
    ::close(fds[1]);
    std::string number;
    if (started) {
      // Xvfb writes the display it took once it listens.
      const auto end = Clock::now() + std::chrono::duration<double>(20 * patience());
      while (Clock::now() < end && number.find('\n') == std::string::npos) {
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) {
          if (!_server.running()) break;
          continue;
        }
        char buf[32];
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        number.append(buf, static_cast<size_t>(n));
      }
    }
    ::close(fds[0]);
    if (number.find('\n') == std::string::npos) {
      whyNot = "Xvfb did not start";
      _server.stop();
      return false;
    }
    _display = ":" + number.substr(0, number.find('\n'));
    _link = std::make_unique<XLink>(_display);
    return true;
  }

  bool startWindowManager(std::string& whyNot) {
    _wm.start({_tools["openbox"], "--sm-disable"}, {{"DISPLAY", _display}});
    // Ready once it has claimed the screen and named itself on the root window.
    const bool ready = waitUntil(
        [this] {
          const Ran r = x("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"});
          return r.status == 0 && r.out.find("window id") != std::string::npos;
        },
        20);
    if (!ready) whyNot = "openbox did not start on " + _display;
    return ready;
  }

  int _width, _height;
  std::map<std::string, std::string> _tools;
  std::string _display;
  Process _server;
  Process _wm;
  std::unique_ptr<XLink> _link;
};

struct Box {
  int x = 0, y = 0, width = 0, height = 0;
  int centreX() const { return x + width / 2; }
  int centreY() const { return y + height / 2; }
};

// What game-drive showed: where each text is, by widget id ("btn_quit/label", the later of two
// alike) and by the screen or dialog and the id ("Popup_Confirmation:btn_affirm/label"), and
// the pictures its "--shot NAME" steps took, by NAME.
struct Shown {
  std::map<std::string, Box> texts;
  std::map<std::string, vellum::core::Ref<vellum::display::BitmapData>> shots;
  std::string out;
  bool has(const std::string& id) const { return texts.count(id) > 0; }
  // The box of the text shown as `text` on the screen or dialog `owner`; an empty box if none.
  Box withText(const std::string& owner, const std::string& text) const {
    auto at = shownAs.find(owner + ":" + text);
    return at == shownAs.end() ? Box{} : at->second;
  }
  std::map<std::string, Box> shownAs;
};

// Runs game-drive's `steps` from a first start with the language chosen, the game's `args`
// after "-nosplash": where a click must land on a real desktop, and what must show there.
// Each `--texts` among the steps adds the texts of its screen and dialogs. Headless unless a
// desktop is given, on which the game runs as it does there (a refusal's dialog shown).
inline Shown drive(const std::vector<std::string>& steps, const std::vector<std::string>& args,
                   const Desktop* on = nullptr) {
  char name[] = "/tmp/evig-xdrive-XXXXXX";
  Shown shown;
  if (!::mkdtemp(name)) return shown;
  const fs::path home = name;
  std::vector<std::string> argv = {EV_GAME_DRIVE, "--until", "State_LoadGame",
                                   "--frames",    "30",      "--click",
                                   "btn_affirm",  "--until", "State_Title"};
  std::vector<std::string> shots;
  for (size_t i = 0; i < steps.size(); ++i) {
    // The screen's size holds from the start.
    if (steps[i] == "--screen" && i + 1 < steps.size()) {
      argv.insert(argv.begin() + 1, {steps[i], steps[i + 1]});
      ++i;
      continue;
    }
    argv.push_back(steps[i]);
    if (steps[i] == "--shot" && i + 1 < steps.size()) {
      shots.push_back(steps[++i]);
      argv.push_back((home / (steps[i] + ".png")).string());
    }
  }
  argv.insert(argv.end(), {"--", "-nosplash"});
  argv.insert(argv.end(), args.begin(), args.end());
  std::map<std::string, std::string> env = {{"SDL_VIDEODRIVER", "dummy"},
                                            {"SDL_AUDIODRIVER", "dummy"},
                                            {"ASAN_OPTIONS", "detect_leaks=0"},
                                            {"HOME", home.string()},
                                            {"XDG_DATA_HOME", (home / "data").string()},
                                            {"XDG_CONFIG_HOME", (home / "config").string()},
                                            {"XDG_DOCUMENTS_DIR", (home / "docs").string()}};
  if (on) env["SDL_VIDEODRIVER"] = "x11", env["DISPLAY"] = on->display();
  Process p;
  const fs::path out = home / "out";
  const bool ran = p.start(argv, env, out, "/dev/null", -1, EV_SOURCE_DIR) && p.waitForExit(120);
  std::ifstream in(out);
  std::string line, owner;
  while (ran && std::getline(in, line)) {
    shown.out += line + "\n";
    // "texts <Class>", then "text <id> <x>,<y> <w>x<h> fits=.. covered=.. "<text>""
    std::istringstream words(line);
    std::string kind, id, at, size;
    if (!(words >> kind >> id)) continue;
    if (kind == "texts") owner = id;
    if (kind != "text" || !(words >> at >> size)) continue;
    Box b;
    if (std::sscanf(at.c_str(), "%d,%d", &b.x, &b.y) != 2 ||
        std::sscanf(size.c_str(), "%dx%d", &b.width, &b.height) != 2)
      continue;
    shown.texts[id] = shown.texts[owner + ":" + id] = b;
    const auto quote = line.find('"');
    if (quote != std::string::npos && line.size() > quote + 1)
      shown.shownAs[owner + ":" + line.substr(quote + 1, line.size() - quote - 2)] = b;
  }
  for (const auto& shot : shots) try {
      shown.shots[shot] = vellum::display::BitmapData::fromFile((home / (shot + ".png")).string());
    } catch (const std::exception&) {
    }
  std::error_code ec;
  fs::remove_all(home, ec);
  return shown;
}

// The pixels of `box` in two pictures differ by at most `tolerance` in each channel.
inline bool sameIn(const vellum::display::BitmapData& a, const vellum::display::BitmapData& b,
                   const Box& box, int tolerance = 2) {
  if (box.width < 1 || box.height < 1) return false;
  for (int y = box.y; y < box.y + box.height; ++y)
    for (int x = box.x; x < box.x + box.width; ++x) {
      if (x >= a.width() || y >= a.height() || x >= b.width() || y >= b.height()) return false;
      const uint32_t p = a.getPixel32(x, y), q = b.getPixel32(x, y);
      for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)) > tolerance) return false;
    }
  return true;
}

// How many pixels of `box` differ by more than `tolerance` in a channel between two pictures (a
// pixel outside either counts as differing), for a failure's message.
inline long differingIn(const vellum::display::BitmapData& a, const vellum::display::BitmapData& b,
                        const Box& box, int tolerance = 2) {
  long n = 0;
  for (int y = box.y; y < box.y + box.height; ++y)
    for (int x = box.x; x < box.x + box.width; ++x) {
      if (x < 0 || y < 0 || x >= a.width() || y >= a.height() || x >= b.width() ||
          y >= b.height()) {
        ++n;
        continue;
      }
      const uint32_t p = a.getPixel32(x, y), q = b.getPixel32(x, y);
      for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)) > tolerance) {
          ++n;
          break;
        }
    }
  return n;
}

// One click of a road by the pointer through the game's screens: once the window shows at `at`
// (a button's text) what game-drive's picture `shot` shows there, a click on it, again until
// the game acted on it: until the screen there or the window's place or size changes, or,
// with `until` named, until the window shows at `untilAt` what that picture shows there (a
// dialog of pages, clicked through). `what` names the button in a failure's message.
struct RoadStep {
  std::string shot;
  Box at;
  std::string what;
  std::string until = {};
  Box untilAt = {};
};

// The game started on a desktop from the source folder, with new user folders (kept for reading
// while the object lives). Its standard output and error are kept in files.
class DesktopGame {
 public:
  // A first start but for the language, which is chosen (English), so the title comes next.
  DesktopGame(const Desktop& desk, const std::vector<std::string>& args,
              const std::map<std::string, std::string>& env = {})
      : _desk(desk) {
    char name[] = "/tmp/evig-xgame-XXXXXX";
    if (::mkdtemp(name)) _home = name;
    writeUserFile("locale.xml",
                  "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<locale>\n\t<default "
                  "value=\"en-US\"/>\n\t<locale value=\"en-US\"/>\n</locale>\n");
    startIn(args, env);
  }
  // A game that starts in the user folders another game left (`keepHome()`), after that one
  // ended; the caller removes them.
  DesktopGame(const Desktop& desk, const fs::path& home, const std::vector<std::string>& args,
              const std::map<std::string, std::string>& env = {})
      : _desk(desk), _home(home), _ownsHome(false) {
    startIn(args, env);
  }
  DesktopGame(const DesktopGame&) = delete;
  DesktopGame& operator=(const DesktopGame&) = delete;
  ~DesktopGame() {
    // What the game showed, for the failure above.
    if (::testing::Test::HasFailure()) std::cerr << saw() << std::endl;
    _game.stop();
    std::error_code ec;
    if (_ownsHome && !_home.empty() && !_keepHome) fs::remove_all(_home, ec);
  }

  // Leaves the user folders for a later game, which then removes nothing: the caller does.
  fs::path keepHome() {
    _keepHome = true;
    return _home;
  }
  const fs::path& home() const { return _home; }
  // A file of the game's save folder ("options.xml", "locale.xml"); empty when missing.
  fs::path userFilePath(const std::string& name) const {
    return _home / "data" / "Corvanta" / "EmberVigil" / "saves" / name;
  }
  std::string userFile(const std::string& name) const {
    std::ifstream in(userFilePath(name));
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Waits until the file holds `text` (the game saves behind its frames).
  bool waitForUserFile(const std::string& name, const std::string& text, double seconds = 10) {
    return waitUntil([&] { return userFile(name).find(text) != std::string::npos; }, seconds);
  }
  void writeUserFile(const std::string& name, const std::string& text) const {
    fs::create_directories(userFilePath(name).parent_path());
    std::ofstream(userFilePath(name)) << text;
  }
  std::string err() const { return slurp("err"); }
  std::string out() const { return slurp("out"); }
  bool running() { return _game.running(); }
  // The exit code once the game ended by itself; none while it runs or after a signal.
  std::optional<int> exitCode() {
    if (_game.running() || !_game.status() || !WIFEXITED(*_game.status())) return std::nullopt;
    return WEXITSTATUS(*_game.status());
  }
  bool waitForExit(double seconds) { return _game.waitForExit(seconds); }

  // The game's top-level window, once it is shown; empty before.
  const std::string& window() const { return _window; }
  // Waits until the game is ready: its window mapped and its event loop running past a frame
  // drawn in it.
  bool waitForWindow(double seconds = 30) {
    return waitUntil(
        [this] {
          if (!_game.running() || !findWindow()) return false;
          // The first answer may come before the first frame, the second comes after it.
          return _desk.answers(_window) && _desk.answers(_window) && _desk.geometry(_window).viewable;
        },
        seconds);
  }
  // The window's geometry now; a window of the game's shown anew replaces one that is gone.
  Geometry geometry() const {
    if (_window.empty()) return {};
    Geometry g = _desk.geometry(_window);
    if (!g.exists && findWindow()) g = _desk.geometry(_window);
    return g;
  }
  // The game has read every event sent to its window before (the keys and clicks given), or
  // has ended (a key or click may end it).
  bool took(double seconds = 10) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds * patience());
    do {
      if (!_game.running()) return true;
      if (!_window.empty() && _desk.answers(_window, 0.25)) return true;
    } while (Clock::now() < end);
    return false;
  }
  // What the game shows, for a failure: its standard error, the desktop's windows and the
  // window's last picture, kept in a file.
  std::string saw() {
    std::ostringstream out;
    out << "-- the game ";
    if (_game.running())
      out << "runs";
    else if (!_game.status())
      out << "did not start";
    else if (WIFSIGNALED(*_game.status()))
      out << "was ended by signal " << WTERMSIG(*_game.status());
    else
      out << "exited with " << WEXITSTATUS(*_game.status());
    out << "\n-- the game's standard error:\n" << err() << "-- the game's window " << _window << ": "
        << geometry() << "\n-- the desktop's windows:\n" << _desk.tree();
    const fs::path shot = fs::temp_directory_path() /
                          ("evig-desktop-" + std::to_string(::getpid()) + "-" +
                           std::to_string(++shots()) + ".png");
    if (!_window.empty() && _desk.takesPictures() &&
        _desk.x("import", {"-window", _window, "png:" + shot.string()}).status == 0)
      out << "-- the window's last picture: " << shot.string() << "\n";
    else
      out << "-- no picture of the window\n";
    return out.str();
  }
  // The picture the window shows now; null when it cannot be taken.
  vellum::core::Ref<vellum::display::BitmapData> picture() const { return _desk.picture(_window); }
  // Presses the key until the window's picture changes (a screen may not take keys yet when it
  // first shows still); true once it changed, each press, once the game took it, given
  // `seconds` to show.
  bool keyUntilChanged(const std::string& name, int presses = 4, double seconds = 3) {
    return keyUntil(name, std::nullopt, presses, seconds);
  }
  // As keyUntilChanged, for a change in `box` or of the window's geometry (a key that closes
  // a page, where the screen around it moves on its own).
  bool keyUntilChangedIn(const std::string& name, const Box& box, int presses = 4,
                         double seconds = 3) {
    return keyUntil(name, box, presses, seconds);
  }
  // Waits until the window's geometry holds `want` (it settles after a mode change).
  bool waitForGeometry(const std::function<bool(const Geometry&)>& want, double seconds = 10) {
    return waitUntil([&] { return want(geometry()); }, seconds);
  }

  // Waits until the window shows what `expected` (game-drive's shot of the same screen at the
  // same size) shows in `box`: the screen there has come and is still.
  bool waitForPicture(const vellum::display::BitmapData& expected, const Box& box,
                      double seconds = 20) {
    return waitUntil(
        [&] {
          auto now = _desk.picture(_window);
          return now && sameIn(*now, expected, box);
        },
        seconds);
  }
  // Waits until the screen shows that text where game-drive showed it, and clicks it.
  bool clickWhenShown(const Shown& shown, const std::string& shot, const Box& box,
                      double seconds = 20) {
    auto expected = shown.shots.find(shot);
    if (expected == shown.shots.end() || !expected->second) return false;
    if (!waitForPicture(*expected->second, box, seconds)) return false;
    return click(box.centreX(), box.centreY());
  }

  // Clicks along `road`, each step as RoadStep says, within `seconds` a step (stretched): a
  // click the game took on a frame that did not act on it is lost on a starved machine, so
  // none is trusted until the screen shows its effect, and none is sent again before the game
  // took the last and had a second (stretched) to show it. On failure, which step failed,
  // what it waited for and what the window showed there.
  ::testing::AssertionResult clickRoad(const Shown& shown, const std::vector<RoadStep>& road,
                                       double seconds = 30) {
    for (size_t i = 0; i < road.size(); ++i) {
      const RoadStep& step = road[i];
      const std::string failed = goStep(shown, step, seconds);
      if (failed.empty()) continue;
      return ::testing::AssertionFailure()
             << "step " << i + 1 << " of " << road.size() << ", " << step.what << " on \""
             << step.shot << "\" at " << step.at.x << "," << step.at.y << " " << step.at.width
             << "x" << step.at.height << ": " << failed << "; the window shows there "
             << seenAt(shown, step.at) << (running() ? "" : "; the game has ended");
    }
    return ::testing::AssertionSuccess();
  }
  // What the window shows in `box`, told by game-drive's pictures: which of them it matches
  // there, else how far it is from each.
  std::string seenAt(const Shown& shown, const Box& box) const {
    const auto now = picture();
    if (!now) return "nothing (no picture of the window)";
    std::string same, off;
    int matches = 0;
    for (const auto& [name, shot] : shown.shots) {
      if (!shot) continue;
      if (sameIn(*now, *shot, box)) {
        ++matches;
        same += (same.empty() ? "\"" : ", \"") + name + "\"";
      } else {
        off += (off.empty() ? "" : ", ") + std::to_string(differingIn(*now, *shot, box)) +
               " from \"" + name + "\"";
      }
    }
    if (matches == 1) return "what game-drive's picture " + same + " shows there";
    if (matches > 1) return "what game-drive's pictures " + same + " show there";
    return "none of game-drive's pictures (pixels differing there, of " +
           std::to_string(box.width * box.height) + ": " + off + ")";
  }

  // A click of the left button at a point of the window's client area, pressed and released
  // together as a player's quick click is (a release long after its press is a different
  // gesture to the game's buttons); true once the game took it.
  bool click(int x, int y) {
    return _desk
                   .x("xdotool", {"mousemove", "--window", _window, std::to_string(x),
                                  std::to_string(y), "click", "1"})
                   .status == 0 &&
           took();
  }
  // Clicks at a point until `done` holds (the screen there may still be coming: a click before
  // it takes input is lost), again each time the game took the last one and 300 ms more went
  // by; true when it held within `seconds`. A click the game did not take ends the clicking.
  bool clickUntil(int x, int y, const std::function<bool()>& done, double seconds = 20) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds * patience());
    while (Clock::now() < end) {
      if (!click(x, y)) break;
      if (waitUntil(done, 0.3, false)) return true;
    }
    return done();
  }
  // Moves the window's top left corner, as a player's drag does.
  bool moveWindow(int x, int y) {
    return _desk
                   .x("xdotool",
                      {"windowmove", "--sync", _window, std::to_string(x), std::to_string(y)})
                   .status == 0 &&
           took();
  }
  bool movePointer(int x, int y) {
    return _desk
                   .x("xdotool",
                      {"mousemove", "--window", _window, std::to_string(x), std::to_string(y)})
                   .status == 0 &&
           took();
  }
  // A key pressed and released (xdotool's names: "Return", "Up", "BackSpace", "alt+Return") in
  // the window, which takes the keyboard focus first: released once the game took the press
  // (both in one of its frames would be a release alone); true once it took the release too,
  // so a key after it comes in a later pass of its event loop.
  bool key(const std::string& name) {
    _desk.x("xdotool", {"windowfocus", "--sync", _window}, 5);
    return _desk.x("xdotool", {"keydown", "--clearmodifiers", name}).status == 0 && took() &&
           _desk.x("xdotool", {"keyup", "--clearmodifiers", name}).status == 0 && took();
  }

 private:
  bool keyUntil(const std::string& name, const std::optional<Box>& in, int presses,
                double seconds) {
    for (int i = 0; i < presses; ++i) {
      const auto before = picture();
      const Geometry placed = geometry();
      if (!before || !key(name)) return false;
      const Box box = in.value_or(Box{0, 0, before->width(), before->height()});
      if (waitUntil(
              [&] {
                if (in && !sameGeometry(geometry(), placed)) return true;
                const auto now = picture();
                return now && !sameIn(*now, *before, box, 0);
              },
              seconds))
        return true;
    }
    return false;
  }
  static bool sameGeometry(const Geometry& a, const Geometry& b) {
    return a.exists == b.exists && a.viewable == b.viewable && a.x == b.x && a.y == b.y &&
           a.width == b.width && a.height == b.height;
  }
  // One step of clickRoad; empty once done, else what went wrong.
  std::string goStep(const Shown& shown, const RoadStep& step, double seconds) {
    const auto named = [&](const std::string& shot) -> const vellum::display::BitmapData* {
      const auto it = shown.shots.find(shot);
      return it == shown.shots.end() || !it->second ? nullptr : it->second.get();
    };
    const auto* expected = named(step.shot);
    if (!expected) return "game-drive took no picture \"" + step.shot + "\"";
    if (step.at.width < 1 || step.at.height < 1) return "game-drive showed no such button";
    const auto* until = step.until.empty() ? nullptr : named(step.until);
    if (!step.until.empty() && !until) return "game-drive took no picture \"" + step.until + "\"";
    const std::string limit = std::to_string(int(seconds * patience() + 0.5)) + " s";
    if (!waitForPicture(*expected, step.at, seconds)) return "its screen never showed in " + limit;
    const int x = step.at.centreX(), y = step.at.centreY();
    std::function<bool()> done;
    vellum::core::Ref<vellum::display::BitmapData> rest;
    if (until) {
      done = [&] {
        const auto now = picture();
        return now && sameIn(*now, *until, step.untilAt);
      };
    } else {
      // The pointer rests on the button until a frame has drawn its hover and the button
      // stands still, so the hover is not taken for the click's effect.
      if (!movePointer(x, y) || !took()) return "the pointer could not rest on it";
      waitUntil(
          [&] {
            auto now = picture();
            const bool still = now && rest && sameIn(*now, *rest, step.at, 0);
            rest = now;
            return still;
          },
          2);
      if (!rest) return "no picture of the window";
      // A click that changes the window's mode moves or sizes it first and draws later (the
      // game may wait for the window manager meanwhile, answering but not drawing): one more
      // click then would land on the screen built for the new size.
      const Geometry placed = geometry();
      done = [&, placed] {
        if (!sameGeometry(geometry(), placed)) return true;
        const auto now = picture();
        return now && !sameIn(*now, *rest, step.at);
      };
    }
    const auto end = Clock::now() + std::chrono::duration<double>(seconds * patience());
    int clicks = 0;
    while (Clock::now() < end) {
      if (until && done()) return {};
      if (!click(x, y)) return "the game did not take click " + std::to_string(clicks + 1);
      ++clicks;
      if (waitUntil(done, 1)) return {};
    }
    return std::to_string(clicks) + " clicks in " + limit + " did not " +
           (until ? "show what \"" + step.until + "\" shows at " +
                        std::to_string(step.untilAt.x) + "," + std::to_string(step.untilAt.y)
                  : std::string("change the screen there"));
  }

  void startIn(const std::vector<std::string>& args,
               const std::map<std::string, std::string>& env) {
    std::map<std::string, std::string> all = {
        {"DISPLAY", _desk.display()},
        {"SDL_VIDEODRIVER", "x11"},
        {"SDL_AUDIODRIVER", "dummy"},
        {"ASAN_OPTIONS", "detect_leaks=0"},
        {"HOME", _home.string()},
        {"XDG_DATA_HOME", (_home / "data").string()},
        {"XDG_CONFIG_HOME", (_home / "config").string()},
        {"XDG_DOCUMENTS_DIR", (_home / "docs").string()},
    };
    for (const auto& [k, v] : env) all[k] = v;
    std::vector<std::string> argv = {EV_GAME};
    argv.insert(argv.end(), args.begin(), args.end());
    _game.start(argv, all, _home / "out", _home / "err", -1, EV_SOURCE_DIR);
  }
  // The game's window now: the first visible one of its process; false when none.
  bool findWindow() const {
    const Ran r =
        _desk.x("xdotool", {"search", "--onlyvisible", "--pid", std::to_string(_game.pid())});
    std::istringstream ids(r.out);
    std::string id;
    if (!(ids >> id)) return false;
    _window = id;
    return true;
  }
  static int& shots() {
    static int n = 0;
    return n;
  }
  std::string slurp(const char* name) const {
    std::ifstream in(_home / name);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  const Desktop& _desk;
  fs::path _home;
  bool _ownsHome = true;
  bool _keepHome = false;
  Process _game;
  mutable std::string _window;
};

}  // namespace xdesktop
