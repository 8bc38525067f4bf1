#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace com::corvanta::vexil {

// A zip archive that a player hands the game as a mod, opened through libzip and checked
// before anything of it is written: every entry's name, kind, method and size is looked at
// once, at opening. What the archive controls is capped (entries, unpacked bytes, ratio of
// unpacked to packed bytes); an archive past a cap, with an encrypted entry or one of a
// compression method libzip cannot unpack, does not open (the system's error, naming the
// archive and the entry).
//
// Entries whose name could reach outside the folder they are unpacked into (absolute, a
// drive letter, "..", "." or empty segments, NUL or control characters) and entries that are
// links or devices stay listed, with the reason they are refused; the readers decide what a
// refused entry means, as are entries that unpack to the path of an earlier one (the names
// taken apart at both separators). "__MACOSX/" and "._*" entries (a desktop's side files) are ignored.
class ModArchive {
 public:
  static constexpr size_t MAX_ENTRIES = 10000;
  static constexpr uint64_t MAX_TOTAL_BYTES = uint64_t{512} << 20;
  // Entries larger than this must not unpack to more than MAX_RATIO times their packed size.
  static constexpr uint64_t RATIO_FREE_BYTES = uint64_t{1} << 20;
  static constexpr uint64_t MAX_RATIO = 200;

  struct Entry {
    uint64_t index = 0;
    // The name as the archive gives it.
    std::string name;
    // The name split at "/" and "\"; a folder entry's trailing separator gives no part.
    std::vector<std::string> parts;
    bool folder = false;
    uint64_t size = 0;
    // Why the entry must not be unpacked; empty for an acceptable one.
    std::string refused;
    bool ignored = false;
  };

  ModArchive(const ModArchive&) = delete;
  ModArchive& operator=(const ModArchive&) = delete;
  ModArchive(ModArchive&&) noexcept;
  ModArchive& operator=(ModArchive&&) noexcept;
  ~ModArchive();

  static ModArchive open(const std::string& path);
  // The same over an archive in memory; `source` names it in errors.
  static ModArchive fromBytes(std::vector<uint8_t> bytes, const std::string& source);

  const std::string& source() const { return _source; }
  const std::vector<Entry>& entries() const { return _entries; }
  // The entry of exactly this name, or null.
  const Entry* find(const std::string& name) const;
  // The entry (neither ignored nor refused) that unpacks to this path, or null.
  const Entry* at(const std::vector<std::string>& parts) const;
  // The entry's unpacked bytes, checked against its size and checksum; the system's error
  // naming the archive and the entry when they do not unpack.
  std::vector<uint8_t> read(const Entry& entry) const;
  // The one folder every entry (but the ignored ones) lies in, from folder and file names
  // alike; none when an entry lies at the top level, entries lie in different folders or
  // there is no entry at all.
  std::optional<std::string> topFolder() const;
  // The first refused entry, or null.
  const Entry* firstRefused() const;

 private:
  struct Handle;
  ModArchive(std::unique_ptr<Handle> handle, std::string source);
  void scan();
  void refuseTwins();

  std::unique_ptr<Handle> _handle;
  std::string _source;
  std::vector<Entry> _entries;
};

}  // namespace com::corvanta::vexil
