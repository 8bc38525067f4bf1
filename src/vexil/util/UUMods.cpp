// Mods of UU: settings files, the mods folder, writes that follow no link, the restart.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "vellum/Lib.h"
#include "vellum/core/BackgroundWriter.h"
#include "vellum/core/DurableFile.h"
#include "vellum/core/Error.h"
#include "vellum/core/Sys.h"
#include "vellum/display/Application.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/GameInfo.h"
#include "vexil/util/SoundManager.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using vellum::core::Error;

namespace fs = std::filesystem;

// ---- mods: settings files, archives, folders and the restart

std::string UU::readCapped(const std::string& path, size_t cap) {
  std::error_code ec;
  // The size is checked before memory is taken, so an oversized file costs nothing but the error.
  // A file of exactly cap bytes is accepted.
  auto size = fs::file_size(path, ec);
  if (ec) throw Error(path + ": cannot be read (" + ec.message() + ")");
  if (size > cap)
    throw Error(path + ": holds " + std::to_string(size) + " bytes, more than the " +
                std::to_string(cap) + " it may have");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error(path + ": cannot be read");
  std::string text;
  text.resize(static_cast<size_t>(size));
  in.read(text.data(), static_cast<std::streamsize>(size));
  // A file that shrank after its size was taken gives fewer bytes and is reported, not returned
  // short. If it grew, only the first size bytes are read.
  if (static_cast<uint64_t>(in.gcount()) != size) throw Error(path + ": cannot be read");
  return text;
}

namespace {

// Lower case on this side and in checkModSettingsText makes the comparison ignore case, so the
// name written by getDefaultModSettings passes it.
std::string expectedGame() {
  return Conventions::lower(std::string(GameInfo::GAME_ACRONYM) +
                            std::to_string(GameInfo::GAME_NUMBER));
}

bool writeNoFollowImpl(const std::string& path, const std::vector<uint8_t>& data) {
  // O_NOFOLLOW makes the open fail if the last part of the path is a symbolic link; links among
  // the parent folders are still followed. O_TRUNC empties an existing file at once, so a failure
  // later leaves it incomplete.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < data.size()) {
    // One write may take only part of the data, so the loop continues from done; an interrupted
    // call is simply repeated.
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  // Some file systems report a failed write only at close, so its result is part of the answer.
  return ::close(fd) == 0;
}

void spawnAndExit(const std::string& program, const std::vector<std::string>& args) {
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of all, which must stay unchanged and alive until the
  // spawn; the program itself is the first argument, and a null pointer ends the list.
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The new process reads the saves: those still being written land first.
  vellum::core::BackgroundWriter::flush();
  pid_t pid = 0;
  int rc = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  // posix_spawn returns the error number instead of setting errno. After a failure the exception
  // leaves this process running; the exit below comes only once the new one has started.
  if (rc != 0) throw Error("UU.reboot: cannot start " + program + ": " + std::strerror(rc));
  std::fflush(nullptr);
  std::exit(0);
}

UU::Restarter& restarter() {
  // Created on first use, so it exists even if setRestarter is called during static
  // initialization. While it is empty, reboot uses spawnAndExit.
  static UU::Restarter r;
  return r;
}

}  // namespace

void UU::sweepModsFolder(const std::string& mods) {
  vellum::core::DurableFile::sweepWorkFolders(mods, MOD_STAGING_PREFIX);
}

vellum::xml::XmlElement UU::getModSettings(const std::string& path) {
  std::error_code ec;
  // A missing file is an ordinary case here and gives an empty element, whereas checkModSettings
  // throws for it through readCapped.
  if (!fs::is_regular_file(path, ec)) return {};
  return readModSettings(readCapped(path, MAX_SETTINGS_BYTES), path);
}

vellum::xml::XmlElement UU::readModSettings(std::string text, const std::string& source) {
  // Checked again because the text may come from a caller that did not use readCapped.
  if (text.size() > MAX_SETTINGS_BYTES)
    throw Error(source + ": holds " + std::to_string(text.size()) + " bytes, more than the " +
                std::to_string(MAX_SETTINGS_BYTES) + " it may have");
  // One pass each: every occurrence in the text as read, not the ones a replacement makes.
  text = uReplace(text, " >", ">", false);
  // The order matters: "< / mod >" becomes "< / mod>", then "</ mod>", then "</mod>". The last
  // step can close the gap only after this one has joined the bracket and the slash.
  text = uReplace(text, "< /", "</", false);
  text = uReplace(text, "</ ", "</", false);
  return vellum::xml::XmlElement::parse(text, source).firstElement();
}

bool UU::checkModSettings(const std::string& path) {
  return checkModSettingsText(readCapped(path, MAX_SETTINGS_BYTES), path);
}

bool UU::checkModSettingsText(const std::string& text, const std::string& source) {
  if (text.size() > MAX_SETTINGS_BYTES)
    throw Error(source + ": holds " + std::to_string(text.size()) + " bytes, more than the " +
                std::to_string(MAX_SETTINGS_BYTES) + " it may have");
  auto root = vellum::xml::XmlElement::parse(text, source).firstElement();
  // Settings without a game element or without its name are answered with false; only an oversized
  // text throws here directly.
  if (!root || !root.hasElement("game")) return false;
  auto name = root.element("game").optionalAttribute("name");
  return name && Conventions::lower(*name) == expectedGame();
}

std::string UU::getDefaultModSettings(const std::string& id,
                                      const std::optional<std::string>& title) {
  std::time_t now = std::time(nullptr);
  std::tm when{};
  localtime_r(&now, &when);
  return getDefaultModSettings(id, title, when);
}

std::string UU::getDefaultModSettings(const std::string& id,
                                      const std::optional<std::string>& title,
                                      const std::tm& when) {
  // Stays empty when no application is running, so the settings can still be made then.
  std::string version;
  if (auto app = vellum::Lib::get_application()) version = app->get_config().version;
  std::string game = std::string(GameInfo::GAME_ACRONYM) + std::to_string(GameInfo::GAME_NUMBER);
  auto n = [](int v) { return std::to_string(v); };
  using vellum::xml::XmlElement;
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 are written as 2024 and 3, without
  // leading zeros. A missing title becomes Untitled, but an empty one stays empty.
  return "<settings>\n\t<mod id=\"" + XmlElement::escape(Conventions::upper(id)) +
         "\"/>\n\t<game name=\"" + XmlElement::escape(game) + "\" version=\"" +
         XmlElement::escape(version) + "\"/>\n\t<creation_date year=\"" + n(when.tm_year + 1900) +
         "\" month=\"" + n(when.tm_mon + 1) + "\" day=\"" + n(when.tm_mday) + "\" hour=\"" +
         n(when.tm_hour) + "\" minute=\"" + n(when.tm_min) + "\"/>\n\t<title value=\"" +
         XmlElement::escape(title ? *title : "Untitled") +
         "\"/>\n\t<description value=\"Description goes here\"/>\n\t<visibility "
         "value=\"public\"/>\n\t<tags value=\"\"/>\n\t<author id=\"\" name=\"\"/>\n\t<steam "
         "id=\"\"/>\n</settings>";
}

void UU::recursiveDel(const std::string& folder) {
  std::error_code ec;
  // The status is that of the entry itself, not of a link's target, so a link to a folder is
  // removed as a link and the folder it leads to keeps its contents.
  auto status = fs::symlink_status(folder, ec);
  if (ec || !fs::exists(status)) return;
  if (fs::is_directory(status)) {
    // The names are gathered before anything is deleted, so the iterator never walks a folder that
    // is changing. Errors end up in ec and are dropped: what cannot be removed stays, and its
    // parent with it.
    std::vector<fs::path> children;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
      children.push_back(it->path());
    for (const auto& child : children) recursiveDel(child.string());
  }
  fs::remove(folder, ec);
}

void UU::writeFileAtomically(const std::string& path, const std::string& bytes) {
  vellum::core::DurableFile::write(path, bytes);
}

bool UU::writeFileNoFollow(const std::string& path, const std::vector<uint8_t>& data) {
  return writeNoFollowImpl(path, data);
}

void UU::setRestarter(Restarter r) {
  // Passing an empty function brings back the built-in restart.
  restarter() = std::move(r);
}

void UU::reboot(int32_t slot, bool plus, std::optional<std::string> state,
                std::optional<std::vector<std::string>> args) {
  std::string music;
  double musicPos = 0;
  if (SoundManager::GAME) {
    music = SoundManager::GAME->getCurrMusic();
    musicPos = SoundManager::GAME->getCurrMusicPos();
  }
  nlohmann::ordered_json record = nlohmann::ordered_json::object();
  record["save"] = slot;
  record["state"] = state ? *state : std::string();
  record["plus"] = plus;
  record["music"] = music;
  // JSON has no form for NaN or infinity, so such a position is stored as 0.
  record["music_pos"] = std::isfinite(musicPos) ? musicPos : 0.0;
  record["window_x"] = 0;
  record["window_y"] = 0;
  // The save folder without a mod's own part: the next process may run with another mod.
  std::string folder = fetchPath("save", true);
  std::error_code ec;
  fs::create_directories(folder, ec);
  // The record has to be written before the new process is started, since that process may look
  // for it at once.
  writeFileAtomically(folder + "reboot.json", record.dump());

  std::vector<std::string> argv = args ? std::move(*args) : std::vector<std::string>();
  argv.push_back("-nosplash");
  std::string program = fs::read_symlink("/proc/self/exe", ec).string();
  // The link names the running executable on Linux; where it cannot be read, the path known to Sys
  // is used.
  if (ec || program.empty()) program = vellum::core::Sys::programPath();
  if (restarter())
    restarter()(program, argv);
  else
    spawnAndExit(program, argv);
}

}  // namespace com::corvanta::vexil
