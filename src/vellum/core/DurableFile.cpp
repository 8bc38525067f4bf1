/*
 * Replaces, moves and sets files aside so that a crash leaves whole files, and clears up what dead
 * processes left. A write fills a locked temporary file, syncs it, renames it over the target and
 * syncs the folder. The lock links writers and sweeps: a sweep removes an entry only after taking
 * its lock without waiting, and a writer checks after locking that its entry still exists. Setting
 * a file aside builds on the move that refuses an existing name, and on a name order that tells
 * old copies from new.
 */
#include "vellum/core/DurableFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

#include "vellum/core/Error.h"

namespace vellum::core {

namespace fs = std::filesystem;

namespace {

constexpr int ATTEMPTS = 5;
constexpr const char* TEMP_MARK = ".tmp-";
constexpr size_t RANDOM_PART = 6;  // what mkstemp fills in

std::string reason(int error) {
  return std::strerror(error);
}

// A bare name such as "a.json" has no parent path, and "." gives it a folder that can be opened
// and synced.
std::string folderOf(const std::string& path) {
  const fs::path target(path);
  return target.has_parent_path() ? target.parent_path().string() : std::string(".");
}

// Locks a file or folder just made; false when a sweep removed it before the lock was had.
bool holdFresh(int fd) {
  while (::flock(fd, LOCK_EX) != 0)
    if (errno != EINTR) return false;
  // The lock can be had on a file already unlinked, because the descriptor outlives the name. A
  // link count of zero shows that, and the caller must start again with a new name.
  struct stat st {};
  return ::fstat(fd, &st) == 0 && st.st_nlink > 0;
}

bool isRandomPart(std::string_view text) {
  if (text.size() != RANDOM_PART) return false;
  for (char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

// "<name>.tmp-XXXXXX", and (for a named file only) the store's earlier "<name>.XXXXXX.tmp".
bool isTemporaryOf(const std::string& file, const std::string& name) {
  // The last mark counts, so a name may itself contain ".tmp-". For "a.json.tmp-Ab12Cd" the mark
  // is at 6, the six characters after it pass, and the 6 before it must equal the name.
  const size_t mark = file.rfind(TEMP_MARK);
  if (mark != std::string::npos && mark > 0 &&
      isRandomPart(std::string_view(file).substr(mark + std::strlen(TEMP_MARK))))
    return name.empty() || (mark == name.size() && file.compare(0, mark, name) == 0);
  constexpr std::string_view legacy = ".tmp";
  const size_t n = file.size();
  // An unrelated "notes.backup.tmp" has the same shape, so without a name to compare nothing is
  // matched here. The 2 stands for the dot and at least one character of the name.
  if (name.empty() || n < legacy.size() + RANDOM_PART + 2 || !file.ends_with(legacy)) return false;
  const size_t dot = n - legacy.size() - RANDOM_PART - 1;
  if (file[dot] != '.' || !isRandomPart(std::string_view(file).substr(dot + 1, RANDOM_PART)))
    return false;
  return dot == name.size() && file.compare(0, dot, name) == 0;
}

// Removes what lies at `path` when no live process holds it.
bool removeIfStale(const fs::path& path, bool folder) {
  // O_NOFOLLOW refuses a link in the last place of the path, and O_NONBLOCK keeps the open from
  // hanging on a pipe that has no writer.
  const int flags = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | (folder ? O_DIRECTORY : 0);
  const int fd = ::open(path.c_str(), flags);
  if (fd < 0) return false;
  bool removed = false;
  struct stat held {};
  struct stat now {};
  // The lock belongs to the opened file, but removal goes by name. Comparing device and inode
  // after locking makes sure the name was not given to another file since the open.
  if (::fstat(fd, &held) == 0 && (folder ? S_ISDIR(held.st_mode) : S_ISREG(held.st_mode)) &&
      ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &now) == 0 &&
      now.st_dev == held.st_dev && now.st_ino == held.st_ino) {
    std::error_code ec;
    removed = folder ? fs::remove_all(path, ec) > 0 : ::unlink(path.c_str()) == 0;
  }
  ::close(fd);
  return removed;
}

// The first write into a folder in this run sweeps it.
void sweepOnce(const std::string& folder) {
  static std::mutex lock;
  static std::set<std::string> swept;
  {
    std::lock_guard guard(lock);
    // The folder is marked before it is swept, and the sweep runs outside the mutex, so other
    // writers go on without waiting for it.
    if (!swept.insert(folder).second) return;
  }
  DurableFile::sweepTemporaries(folder);
}

}  // namespace

void DurableFile::write(const std::string& path, std::string_view bytes,
                        const Callable<void(const std::string&)>& beforeCommit) {
  auto fail = [&](int error) { throw Error("Cannot write " + path + ": " + reason(error)); };
  const std::string folder = folderOf(path);
  sweepOnce(folder);
  // The temporary file lies in the target's own folder because a rename is atomic only within one
  // file system.
  const std::string pattern =
      (fs::path(folder) / (fs::path(path).filename().string() + TEMP_MARK + "XXXXXX")).string();
  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    if (attempt == ATTEMPTS) fail(EAGAIN);
    // mkostemp overwrites the X's in place, so each attempt needs a fresh copy of the pattern.
    // Only a file lost to a sweep is retried; a failure to create one raises at once.
    temp = pattern;
    fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) fail(errno);
    if (!holdFresh(fd)) {
      ::close(fd);
      fd = -1;
    }
  }
  // From here on every failure takes the temporary file away again.
  auto discard = [&] {
    ::unlink(temp.c_str());
    ::close(fd);
  };
  // The error comes in as an argument, read before the unlink and close in discard can change
  // errno.
  auto failHere = [&](int error) {
    discard();
    fail(error);
  };
  // mkostemp makes the file readable by its owner alone, so the old file's mode, or 0644, has to
  // be set before the rename.
  struct stat old {};
  ::fchmod(fd, ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A short write just moves the position on. A return of 0 is treated as an I/O error,
    // otherwise the loop could spin for ever.
    if (n <= 0) failHere(n < 0 ? errno : EIO);
    done += static_cast<size_t>(n);
  }
  // The bytes must reach the disk before the rename does, or a power cut could leave the new name
  // on incomplete contents.
  if (::fsync(fd) != 0) failHere(errno);
  if (beforeCommit) {
    try {
      beforeCommit(temp);
    } catch (...) {
      discard();
      throw;
    }
  }
  // The lock is kept until the file has its name, so no sweep takes it meanwhile.
  if (std::rename(temp.c_str(), path.c_str()) != 0) failHere(errno);
  ::close(fd);
  syncFolder(folder);
}

bool DurableFile::renameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
    const int error = errno;
    if (error == EEXIST || error == ENOTEMPTY) return false;
    // Only these two codes mean that the flag is unsupported, and they lead to the fallback below.
    if (error != EINVAL && error != ENOSYS) throw Error(reason(error));
    // A file system without the flag: a hard link refuses an existing name too; a folder
    // cannot be linked, so it is looked for first.
    if (::link(from.c_str(), to.c_str()) == 0) {
      ::unlink(from.c_str());
    } else if (errno == EEXIST) {
      return false;
    } else {
      struct stat st {};
      if (::lstat(to.c_str(), &st) == 0) return false;
      if (std::rename(from.c_str(), to.c_str()) != 0) throw Error(reason(errno));
    }
  }
  // A move between folders changes two directories, so the source is synced as well when it
  // differs.
  syncFolder(folderOf(to));
  const std::string source = folderOf(from);
  if (source != folderOf(to)) syncFolder(source);
  return true;
}

namespace {

constexpr const char* BAD_MARK = ".bad-";
constexpr size_t STAMP = 15;  // YYYYMMDD-HHMMSS

// The order of a kept copy's name past "<file>.bad-": its time, then its count within that
// second; nullopt for a name keepAside does not make.
std::optional<std::pair<std::string, long>> copyOrder(const std::string& rest) {
  if (rest.size() < STAMP || rest[8] != '-') return std::nullopt;
  for (size_t i = 0; i < STAMP; ++i)
    if (i != 8 && (rest[i] < '0' || rest[i] > '9')) return std::nullopt;
  long n = 1;
  if (rest.size() > STAMP) {
    // After the time comes at most a dash and five digits, in line with the limit of 99999 in
    // keepAside. A lone dash leaves n at 0 and is refused like "-1", since the first copy of a
    // second carries no count.
    if (rest[STAMP] != '-' || rest.size() > STAMP + 6) return std::nullopt;
    n = 0;
    for (size_t i = STAMP + 1; i < rest.size(); ++i) {
      if (rest[i] < '0' || rest[i] > '9') return std::nullopt;
      n = n * 10 + (rest[i] - '0');
    }
    if (n < 2) return std::nullopt;
  }
  return std::make_pair(rest.substr(0, STAMP), n);
}

}  // namespace

std::vector<std::string> DurableFile::keptAside(const std::string& path) {
  const std::string prefix = fs::path(path).filename().string() + BAD_MARK;
  std::vector<std::pair<std::pair<std::string, long>, std::string>> found;
  std::error_code ec;
  for (fs::directory_iterator it(folderOf(path), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    if (auto order = copyOrder(name.substr(prefix.size())))
      found.emplace_back(*order, (fs::path(folderOf(path)) / name).string());
  }
  // Counts compare as numbers, so "-10" comes after "-2", which a sort of the plain names would
  // reverse.
  std::sort(found.begin(), found.end());
  std::vector<std::string> out;
  for (auto& f : found) out.push_back(std::move(f.second));
  return out;
}

std::string DurableFile::keepAside(const std::string& path, int keep) {
  struct stat st {};
  // lstat looks at the entry itself, so a link whose target is gone is still moved aside.
  if (::lstat(path.c_str(), &st) != 0) return std::string();
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm utc {};
  ::gmtime_r(&now, &utc);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  const std::string base = path + BAD_MARK + stamp;
  // After every copy of this second, so the newest copy also sorts as the newest.
  long n = 1;
  const std::string prefix = fs::path(path).filename().string() + BAD_MARK;
  for (const auto& kept : keptAside(path)) {
    const auto order = copyOrder(fs::path(kept).filename().string().substr(prefix.size()));
    // Gaps are not filled: with the bare name and "-3" present, n becomes 4 although "-2" is free.
    if (order && order->first == stamp) n = std::max(n, order->second + 1);
  }
  auto named = [&] { return n == 1 ? base : base + "-" + std::to_string(n); };
  std::string copy = named();
  try {
    // Another process may take the name after the listing, so a refusal moves on to the next
    // count.
    while (!renameNoReplace(path, copy)) {
      if (++n > 99999) throw Error("every name of this second is taken");
      copy = named();
    }
  } catch (const Error& e) {
    throw Error("Cannot keep the unreadable file " + path + " as " + copy + ": " + e.message());
  }
  // The newest few are what a player or a bug report needs; older ones would pile up.
  auto copies = keptAside(path);
  std::error_code ec;
  // The list runs from the oldest, so with seven copies and keep at 5 the indexes 0 and 1 are
  // visited. A keep of 0 or less removes nothing.
  for (size_t i = 0; keep > 0 && copies.size() - i > static_cast<size_t>(keep); ++i)
    if (copies[i] != copy) fs::remove(copies[i], ec);
  return copy;
}

void DurableFile::syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

int DurableFile::sweepTemporaries(const std::string& folder, const std::string& name) {
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    if (isTemporaryOf(file, name) && removeIfStale(it->path(), false)) ++removed;
  }
  return removed;
}

DurableFile::WorkFolder::WorkFolder(const std::string& parent, const std::string& prefix) {
  for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
    std::string path = (fs::path(parent) / (prefix + "XXXXXX")).string();
    if (!::mkdtemp(path.data())) return;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
      // Saved because rmdir may overwrite errno, which the caller reads when the path is empty.
      const int error = errno;
      ::rmdir(path.c_str());
      errno = error;
      return;
    }
    if (holdFresh(fd)) {
      _path = std::move(path);
      // The open descriptor carries the lock, so it must stay open as long as the folder is in
      // use.
      _fd = fd;
      return;
    }
    ::close(fd);
  }
  errno = EAGAIN;
}

DurableFile::WorkFolder::~WorkFolder() {
  // Closing releases the lock but leaves the folder on disk, where a later sweep can remove it.
  if (_fd >= 0) ::close(_fd);
}

int DurableFile::sweepWorkFolders(const std::string& parent, const std::string& prefix) {
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->path().filename().string().starts_with(prefix)) continue;
    std::error_code kind;
    // is_directory follows links, so links are ruled out first.
    if (it->is_symlink(kind) || !it->is_directory(kind)) continue;
    if (removeIfStale(it->path(), true)) ++removed;
  }
  return removed;
}

}  // namespace vellum::core
