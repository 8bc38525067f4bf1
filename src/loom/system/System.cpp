/*
 * Works out the standard folders and the platform's name and version as strings. The folder
 * getters go through one switch, which reads environment variables first and falls back to places
 * below the home folder. Paths are only put together here; no folder is created or checked for
 * existence.
 */
#include "loom/system/System.h"

#include <SDL.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "vellum/Lib.h"
#include "vellum/core/Error.h"
#include "vellum/display/Application.h"

namespace loom::system {

namespace {

// Unset and empty variables look the same to the callers.
std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// "/data//" becomes "/data", while a lone "/" is kept, as it would otherwise turn into an empty
// path.
std::string stripSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string home() {
  std::string h = env("HOME");
  if (h.empty()) {
    // The user database is asked only when HOME is empty; a relative HOME is not replaced but
    // raises the error below.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) h = pw->pw_dir;
  }
  if (h.empty() || h[0] != '/')
    throw vellum::core::Error("The user has no home folder to keep files in.");
  return stripSlashes(h);
}

// An XDG folder variable holds an absolute path; anything else means "not set", and the
// folder is `inHome` below the home folder.
std::string xdg(const char* name, const char* inHome) {
  // With HOME at "/home/u", a value of "data" is relative and so ignored, giving
  // "/home/u/.local/share" for the data folder. The home folder is looked up only in that case, so
  // an absolute value works even without one.
  std::string v = env(name);
  return !v.empty() && v[0] == '/' ? stripSlashes(v) : home() + inHome;
}

// Keeps a name to a single path component: "Game/2" becomes "Game_2", and ".." becomes "_" instead
// of climbing a level.
std::string safeName(std::string name) {
  for (char& c : name)
    if (c == '/' || c == '\\' || c == '\0') c = '_';
  if (name == "." || name == "..") name = "_";
  return name;
}

std::string applicationFolder() {
  std::error_code ec;
  // The link names the running program; passing an error code makes a failed read fall back to the
  // current folder instead of throwing.
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) return exe.parent_path().string();
  return std::filesystem::current_path().string();
}

}  // namespace

std::string System::getDirectory(SystemDirectory kind, const std::string& company,
                                 const std::string& title) {
  switch (kind) {
    case SystemDirectory::APPLICATION:
      return applicationFolder();
    case SystemDirectory::APPLICATION_STORAGE: {
      std::string path = xdg("XDG_DATA_HOME", "/.local/share");
      if (!company.empty()) path += "/" + safeName(company);
      if (!title.empty()) path += "/" + safeName(title);
      return path;
    }
    case SystemDirectory::DESKTOP:
      return xdg("XDG_DESKTOP_DIR", "/Desktop");
    case SystemDirectory::DOCUMENTS:
      return xdg("XDG_DOCUMENTS_DIR", "/Documents");
    case SystemDirectory::FONTS:
      return "/usr/share/fonts";
    case SystemDirectory::USER:
      return home();
  }
  // Reached only by a value that matches no case above.
  return home();
}

std::string System::get_applicationStorageDirectory() {
  auto app = vellum::Lib::get_application();
  if (!app) return getDirectory(SystemDirectory::APPLICATION_STORAGE);
  return getDirectory(SystemDirectory::APPLICATION_STORAGE, app->get_config().company,
                      app->get_config().file);
}

std::string System::get_documentsDirectory() {
  return getDirectory(SystemDirectory::DOCUMENTS);
}

std::string System::get_userDirectory() {
  return getDirectory(SystemDirectory::USER);
}

std::string System::get_platformName() {
  return SDL_GetPlatform();
}

std::string System::get_platformVersion() {
  utsname u{};
  if (uname(&u) != 0) return std::string();
  // On Linux this is the kernel's release, not the distribution's version.
  return u.release;
}

}  // namespace loom::system
