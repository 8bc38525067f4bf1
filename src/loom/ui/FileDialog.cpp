/*
 * Asks the user for a path and dispatches the answer before `browse` returns. `browse` uses the
 * chooser function held for the whole process when one is set, and otherwise the desktop path,
 * which checks for a display, looks for a dialog program on PATH, builds its arguments and runs
 * it. The calling thread waits until that program ends. Every failure on the desktop path comes
 * back as an empty optional, so `browse` can tell a failure from a cancel only by asking
 * `desktopUnavailable` first.
 */
#include "loom/ui/FileDialog.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "vellum/core/Reflect.h"

extern "C" char** environ;

namespace loom::ui {

namespace {

// Built on first use, so `setChooser` may run during another file's static initialisation. An
// empty callable means the desktop chooser.
FileDialog::Chooser& chooser() {
  static FileDialog::Chooser c;
  return c;
}

bool displayOpen() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::string(driver) == "dummy" || std::string(driver) == "offscreen"))
    return false;
  // A variable that is set but empty counts as unset.
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

// An unset PATH finds nothing.
bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string dirs = path;
  size_t start = 0;
  // `<=` lets a trailing colon yield one last empty entry, read as the current directory: "/bin:"
  // tries "/bin", then ".".
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    if (dir.empty()) dir = ".";
    if (access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// "png,*.jpg" as the programs' patterns.
std::vector<std::string> patterns(const std::string& filter) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < filter.size()) {
    size_t end = filter.find(',', start);
    if (end == std::string::npos) end = filter.size();
    std::string item = filter.substr(start, end - start);
    // Empty items are dropped, so "png,,*.jpg" gives "*.png" and "*.jpg", and a lone "*" stays as
    // it is.
    if (!item.empty()) out.push_back(item.find('*') == std::string::npos ? "*." + item : item);
    start = end + 1;
  }
  return out;
}

std::string joined(const std::vector<std::string>& items) {
  std::string s;
  for (const auto& i : items) s += (s.empty() ? "" : " ") + i;
  return s;
}

// One flag serves every message: after the first reason, a different one is not printed either.
void sayOnce(const char* what) {
  static bool said = false;
  if (said) return;
  said = true;
  std::fprintf(stderr, "FileDialog: %s; no file can be chosen\n", what);
}

// The program's standard output when it exits with 0; none otherwise.
std::optional<std::string> run(const std::vector<std::string>& args) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // These run in the child, in this order: standard output must become the pipe before the
  // original descriptors are closed.
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
  std::vector<char*> argv;
  // The pointers refer to the strings in `args`, which must stay unchanged until the spawn
  // returns.
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent has to drop its write end before reading, or the loop below would never see end of
  // file.
  close(pipeFds[1]);
  if (rc != 0) {
    close(pipeFds[0]);
    return std::nullopt;
  }
  std::string out;
  char buf[4096];
  for (;;) {
    // Reads to end of file before waiting: a child blocked on a full pipe would never exit. A
    // signal only restarts the read.
    const ssize_t n = read(pipeFds[0], buf, sizeof buf);
    if (n > 0) {
      out.append(buf, static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  close(pipeFds[0]);
  int status = 0;
  // Reaps the child, so that it does not stay behind as a zombie; a signal only restarts the wait.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  // Success with nothing printed is no choice, so callers never get an empty path from here.
  if (out.empty()) return std::nullopt;
  return out;
}

}  // namespace

bool FileDialog::browse(FileDialogType type, const std::string& filter,
                        const std::string& defaultPath, const std::string& title) {
  // Checked up front only for the desktop chooser and only with an `onFail` listener; otherwise
  // the same condition ends in `onCancel` through `desktopChoose`.
  if (!chooser() && onFail.size() > 0)
    if (const std::optional<std::string> why = desktopUnavailable()) {
      sayOnce(why->c_str());
      onFail.dispatch(*why);
      return true;
    }
  std::optional<std::string> chosen =
      chooser() ? chooser()(type, filter, defaultPath, title)
                : desktopChoose(type, filter, defaultPath, title);
  if (chosen)
    onSelect.dispatch(*chosen);
  else
    onCancel.dispatch();
  // True whichever event was dispatched; it does not mean that a path was chosen.
  return true;
}

void FileDialog::setChooser(Chooser c) {
  chooser() = std::move(c);
}

std::vector<std::string> FileDialog::desktopCommand(const std::string& program,
                                                    FileDialogType type,
                                                    const std::string& filter,
                                                    const std::string& defaultPath,
                                                    const std::string& title) {
  // Each argument is passed whole, without a shell, so spaces in a title or path need no quoting.
  const std::vector<std::string> pats = patterns(filter);
  std::vector<std::string> args{program};
  if (program == "zenity") {
    args.push_back("--file-selection");
    if (type == FileDialogType::SAVE) args.push_back("--save");
    if (type == FileDialogType::OPEN_DIRECTORY) args.push_back("--directory");
    if (!title.empty()) args.push_back("--title=" + title);
    // A trailing separator makes zenity start inside the folder.
    if (!defaultPath.empty())
      args.push_back("--filename=" + defaultPath + (defaultPath.back() == '/' ? "" : "/"));
    // All patterns share one argument: "png,jpg" becomes "--file-filter=*.png *.jpg". Folders take
    // no filter.
    if (!pats.empty() && type != FileDialogType::OPEN_DIRECTORY)
      args.push_back("--file-filter=" + joined(pats));
    return args;
  }
  // Any program name other than "zenity" gets kdialog's form.
  switch (type) {
    case FileDialogType::SAVE:
      args.push_back("--getsavefilename");
      break;
    case FileDialogType::OPEN_DIRECTORY:
      args.push_back("--getexistingdirectory");
      break;
    default:
      args.push_back("--getopenfilename");
      break;
  }
  // The start folder comes before the filter by position, so "." stands in for an empty one;
  // otherwise the filter would be read as the folder.
  args.push_back(defaultPath.empty() ? "." : defaultPath);
  if (!pats.empty() && type != FileDialogType::OPEN_DIRECTORY) args.push_back(joined(pats));
  if (!title.empty()) {
    args.push_back("--title");
    args.push_back(title);
  }
  return args;
}

std::optional<std::string> FileDialog::desktopChoose(FileDialogType type,
                                                     const std::string& filter,
                                                     const std::string& defaultPath,
                                                     const std::string& title) {
  // Checked here too, as `browse` skips its own check when nobody listens to `onFail`.
  if (const std::optional<std::string> why = desktopUnavailable()) {
    sayOnce(why->c_str());
    return std::nullopt;
  }
  // The first program found decides: if zenity fails or is cancelled, kdialog is not tried.
  for (const char* program : {"zenity", "kdialog"}) {
    if (onPath(program)) return run(desktopCommand(program, type, filter, defaultPath, title));
  }
  return std::nullopt;
}

// Tests the display first, then the same two programs as `desktopChoose`; keep both lists alike.
std::optional<std::string> FileDialog::desktopUnavailable() {
  if (!displayOpen()) return std::string("no display is open");
  for (const char* program : {"zenity", "kdialog"})
    if (onPath(program)) return std::nullopt;
  return std::string("neither zenity nor kdialog is installed");
}

}  // namespace loom::ui

VELLUM_DEFINE_CLASS(loom::ui::FileDialog, "loom.ui.FileDialog", vellum::core::Object) {
  c.constructor();
}
