/*
 * Builds zip archives in memory for the tests and adds small helpers for files on disk. One
 * builder hands its entries to libzip, the other lays down every header field itself, so a header
 * may contradict its data. Both return plain byte vectors that writeBytes can put into a file,
 * while readFile and tree look at what a path or folder holds. The functions share no state, so
 * they can be called in any order.
 */
#pragma once

#include <sys/stat.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace com::corvanta::vexil::testing {

// Archives for the tests: well-formed ones through libzip, and odd ones written byte by byte
// (names libzip would not write, claimed sizes, methods and flags of any value).
struct ZipEntry {
  std::string name;
  std::string data;
  bool deflate = true;
  // Unix mode bits for the external attributes (S_IFLNK | 0777 for a link); 0 for none.
  uint32_t mode = 0;
};

inline std::vector<uint8_t> libzipArchive(const std::vector<ZipEntry>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  // zip_close gives up the archive's reference to the source. This extra one keeps the finished
  // bytes alive until they are read below, and zip_source_free drops it.
  zip_source_keep(buffer);
  zip_t* zip = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (!zip) throw std::runtime_error("libzip cannot make an archive");
  for (const auto& e : entries) {
    zip_int64_t index;
    if (!e.name.empty() && e.name.back() == '/') {
      // zip_dir_add supplies the slash itself: "a/b/" goes in as "a/b" and is stored as "a/b/".
      // The entry's data and deflate are ignored here.
      index = zip_dir_add(zip, e.name.substr(0, e.name.size() - 1).c_str(), ZIP_FL_ENC_RAW);
    } else {
      // The source borrows the entry's bytes and libzip reads them only in zip_close, so the
      // entries must stay unchanged until then.
      zip_source_t* src = zip_source_buffer(zip, e.data.data(), e.data.size(), 0);
      // With the overwrite flag, a second file of the same name replaces the first instead of
      // failing.
      index = zip_file_add(zip, e.name.c_str(), src, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE);
      if (index >= 0)
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(index),
                                 e.deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    }
    if (index < 0) throw std::runtime_error("libzip refuses " + e.name);
    // Unix mode sits in the upper 16 bits: S_IFLNK | 0777 is 0xA1FF and becomes 0xA1FF0000.
    if (e.mode)
      zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                       e.mode << 16);
  }
  if (zip_close(zip) != 0) throw std::runtime_error("libzip cannot write the archive");
  zip_source_open(buffer);
  zip_source_seek(buffer, 0, SEEK_END);
  zip_int64_t size = zip_source_tell(buffer);
  zip_source_seek(buffer, 0, SEEK_SET);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  zip_source_read(buffer, bytes.data(), bytes.size());
  zip_source_close(buffer);
  zip_source_free(buffer);
  return bytes;
}

// One stored entry as the hand writer puts it down; every field is taken as given.
struct RawEntry {
  std::string name;
  std::string data;
  // Only a label in the headers: the data goes out as given, so a compressed entry needs data that
  // is already packed.
  uint16_t method = 0;
  uint16_t flags = 0;
  // Sizes written in the headers; -1 means the data's real size.
  int64_t claimedSize = -1;
  int64_t claimedPacked = -1;
  // Version-made-by high byte (3 = Unix) and external attributes.
  uint8_t madeBy = 3;
  uint32_t external = 0;
};

inline std::vector<uint8_t> handArchive(const std::vector<RawEntry>& entries) {
  std::vector<uint8_t> out;
  auto u16 = [&](std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
  };
  // Zip numbers are little-endian, low half first: 0x04034b50 comes out as 50 4b 03 04, which
  // begins with "PK".
  auto u32 = [&](std::vector<uint8_t>& v, uint32_t x) {
    u16(v, x & 0xffff);
    u16(v, x >> 16);
  };
  // Collected apart because the central directory has to follow the last entry's data.
  std::vector<uint8_t> central;
  for (const auto& e : entries) {
    // Taken before the local header is written, since the central record must point at that
    // header's first byte.
    uint32_t offset = static_cast<uint32_t>(out.size());
    // The checksum covers the real data, even when the claimed sizes differ from it.
    uint32_t crc = static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size())));
    uint32_t size = static_cast<uint32_t>(e.claimedSize < 0 ? e.data.size() : e.claimedSize);
    uint32_t packed = static_cast<uint32_t>(e.claimedPacked < 0 ? e.data.size() : e.claimedPacked);
    u32(out, 0x04034b50);
    u16(out, 20);
    u16(out, e.flags);
    u16(out, e.method);
    u16(out, 0);
    // DOS date 1 January 1980: year 0, month 1 << 5, day 1. A fixed date keeps the bytes equal
    // from run to run.
    u16(out, 0x21);
    u32(out, crc);
    u32(out, packed);
    u32(out, size);
    u16(out, static_cast<uint32_t>(e.name.size()));
    u16(out, 0);
    out.insert(out.end(), e.name.begin(), e.name.end());
    out.insert(out.end(), e.data.begin(), e.data.end());
    u32(central, 0x02014b50);
    u16(central, (uint32_t{e.madeBy} << 8) | 20);
    u16(central, 20);
    u16(central, e.flags);
    u16(central, e.method);
    u16(central, 0);
    u16(central, 0x21);
    u32(central, crc);
    u32(central, packed);
    u32(central, size);
    u16(central, static_cast<uint32_t>(e.name.size()));
    u16(central, 0);
    u16(central, 0);
    u16(central, 0);
    u16(central, 0);
    u32(central, e.external);
    u32(central, offset);
    central.insert(central.end(), e.name.begin(), e.name.end());
  }
  uint32_t centralOffset = static_cast<uint32_t>(out.size());
  out.insert(out.end(), central.begin(), central.end());
  u32(out, 0x06054b50);
  u16(out, 0);
  u16(out, 0);
  u16(out, static_cast<uint32_t>(entries.size() & 0xffff));
  u16(out, static_cast<uint32_t>(entries.size() & 0xffff));
  u32(out, static_cast<uint32_t>(central.size()));
  u32(out, centralOffset);
  u16(out, 0);
  return out;
}

inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  // The temporary stream closes at the end of this statement, so the file can be read straight
  // afterwards.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

inline std::string settingsFor(const std::string& game) {
  return "<settings>\n\t<mod id=\"M\"/>\n\t<game name=\"" + game +
         "\" version=\"1\"/>\n</settings>";
}

// A missing file and an empty one both give an empty string.
inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every path below the folder, relative to it, sorted.
inline std::vector<std::string> tree(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::vector<std::string> out;
  std::error_code ec;
  // A missing folder sets ec and yields an empty list; a later error ends the walk.
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    out.push_back(fs::relative(it->path(), folder).string());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace com::corvanta::vexil::testing
