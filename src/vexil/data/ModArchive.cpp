/*
 * Opens a zip archive from a file or from memory through libzip, checks its entries once and then
 * hands out their bytes. open and fromBytes both end in scan, which fills _entries. A fault that
 * concerns the whole archive throws there, while an entry with a bad name or kind is only marked
 * as refused and stays in the list. The lookups work on that list alone; read goes back to libzip
 * and looks at neither refused nor ignored, so its caller has to.
 */
#include "vexil/data/ModArchive.h"

#include <sys/stat.h>
#include <zip.h>

#include <map>
#include <type_traits>

#include "vellum/core/Error.h"
#include "vellum/core/LazyLibrary.h"
#include "vellum/core/PathCheck.h"
#include "vellum/core/Quote.h"

namespace com::corvanta::vexil {

using vellum::core::Error;

namespace {

// libzip, opened when a mod archive is first read: a run without one never maps it (nor
// the crypto library it stands on). Missing, every archive reads as an error naming it.
struct ZipCalls {
  decltype(&::zip_compression_method_supported) zip_compression_method_supported;
  decltype(&::zip_discard) zip_discard;
  decltype(&::zip_error_fini) zip_error_fini;
  decltype(&::zip_error_init) zip_error_init;
  decltype(&::zip_error_init_with_code) zip_error_init_with_code;
  decltype(&::zip_error_strerror) zip_error_strerror;
  decltype(&::zip_fclose) zip_fclose;
  decltype(&::zip_file_get_error) zip_file_get_error;
  decltype(&::zip_file_get_external_attributes) zip_file_get_external_attributes;
  decltype(&::zip_fopen_index) zip_fopen_index;
  decltype(&::zip_fread) zip_fread;
  decltype(&::zip_get_error) zip_get_error;
  decltype(&::zip_get_num_entries) zip_get_num_entries;
  decltype(&::zip_open) zip_open;
  decltype(&::zip_open_from_source) zip_open_from_source;
  decltype(&::zip_source_buffer_create) zip_source_buffer_create;
  decltype(&::zip_source_free) zip_source_free;
  decltype(&::zip_stat_index) zip_stat_index;
  decltype(&::zip_stat_init) zip_stat_init;
};

// Both statics are set up on the first call and shared afterwards. If a lookup throws, the table
// does not count as initialised and the next call tries again.
const ZipCalls& zipLib() {
  static vellum::core::LazyLibrary library("libzip.so.4");
  static const ZipCalls calls = [] {
    ZipCalls c{};
// The member's name doubles as the symbol's name, and its type comes from the libzip header. A new
// libzip call needs both a member above and a line below; without the line the pointer stays null.
#define EV_ZIP_CALL(f) c.f = library.require<std::remove_pointer_t<decltype(c.f)>>(#f)
    EV_ZIP_CALL(zip_compression_method_supported);
    EV_ZIP_CALL(zip_discard);
    EV_ZIP_CALL(zip_error_fini);
    EV_ZIP_CALL(zip_error_init);
    EV_ZIP_CALL(zip_error_init_with_code);
    EV_ZIP_CALL(zip_error_strerror);
    EV_ZIP_CALL(zip_fclose);
    EV_ZIP_CALL(zip_file_get_error);
    EV_ZIP_CALL(zip_file_get_external_attributes);
    EV_ZIP_CALL(zip_fopen_index);
    EV_ZIP_CALL(zip_fread);
    EV_ZIP_CALL(zip_get_error);
    EV_ZIP_CALL(zip_get_num_entries);
    EV_ZIP_CALL(zip_open);
    EV_ZIP_CALL(zip_open_from_source);
    EV_ZIP_CALL(zip_source_buffer_create);
    EV_ZIP_CALL(zip_source_free);
    EV_ZIP_CALL(zip_stat_index);
    EV_ZIP_CALL(zip_stat_init);
#undef EV_ZIP_CALL
    return c;
  }();
  return calls;
}

}  // namespace

struct ModArchive::Handle {
  zip_t* zip = nullptr;
  // The archive's bytes when it was opened from memory; libzip reads them in place.
  std::vector<uint8_t> bytes;
  // zip_discard closes the archive without writing anything. The destructor's body runs before the
  // members are destroyed, so the bytes are still there while libzip lets go of them.
  ~Handle() {
    if (zip) zipLib().zip_discard(zip);
  }
};

namespace {

std::string zipError(zip_t* zip) {
  return zip ? zipLib().zip_error_strerror(zipLib().zip_get_error(zip)) : "unknown error";
}

// zip_open reports a bare code, so an error object is built around it to get the text. The text is
// copied into a string before zip_error_fini, which may free it.
std::string openError(int code) {
  zip_error_t error;
  zipLib().zip_error_init_with_code(&error, code);
  std::string text = zipLib().zip_error_strerror(&error);
  zipLib().zip_error_fini(&error);
  return text;
}

// Why a name must not be unpacked, or empty. A trailing separator marks a folder entry; the
// path is taken apart at both separators, as the game always has.
std::string refusal(const std::string& name, std::vector<std::string>& parts, bool& folder) {
  parts.clear();
  folder = false;
  if (name.empty()) return "it has no name";
  folder = name.back() == '/' || name.back() == '\\';
  // Only one trailing separator is taken off. "maps\a/b.txt" ends up as the parts maps, a and
  // b.txt, and "maps/" as a folder with the single part maps.
  const std::string body = folder ? name.substr(0, name.size() - 1) : name;
  // Checked before the split, so a name refused here leaves parts empty. refuseTwins and topFolder
  // rely on that to recognise such entries.
  if (!vellum::core::PathCheck::staysBelow(body))
    return "its name is not a plain relative path (a root, drive, \":\", \".\" or \"..\" part, "
           "empty part or control character)";
  size_t start = 0;
  for (;;) {
    const size_t end = body.find_first_of("/\\", start);
    parts.push_back(body.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) return std::string();
    start = end + 1;
  }
}

}  // namespace

// The constructor, moves and destructor are defined here because the unique_ptr needs the complete
// Handle to delete it.
ModArchive::ModArchive(std::unique_ptr<Handle> handle, std::string source)
    : _handle(std::move(handle)), _source(std::move(source)) {}
ModArchive::ModArchive(ModArchive&&) noexcept = default;
ModArchive& ModArchive::operator=(ModArchive&&) noexcept = default;
ModArchive::~ModArchive() = default;

ModArchive ModArchive::open(const std::string& path) {
  int code = 0;
  auto handle = std::make_unique<Handle>();
  handle->zip = zipLib().zip_open(path.c_str(), ZIP_RDONLY, &code);
  if (!handle->zip) throw Error(path + ": not a readable zip archive (" + openError(code) + ")");
  ModArchive archive(std::move(handle), path);
  // The archive already owns the handle, so if scan throws, the zip is closed on the way out.
  archive.scan();
  return archive;
}

ModArchive ModArchive::fromBytes(std::vector<uint8_t> bytes, const std::string& source) {
  auto handle = std::make_unique<Handle>();
  // The bytes move into the handle before libzip gets their address, as they must stay in place
  // while the archive is open. Later only the pointer to the handle moves, not the buffer.
  handle->bytes = std::move(bytes);
  zip_error_t error;
  zipLib().zip_error_init(&error);
  zip_source_t* src =
      zipLib().zip_source_buffer_create(handle->bytes.data(), handle->bytes.size(), 0, &error);
  if (src) {
    handle->zip = zipLib().zip_open_from_source(src, ZIP_RDONLY, &error);
    // On success the archive takes over the source and frees it itself; only after a failed open
    // does it still belong to this code.
    if (!handle->zip) zipLib().zip_source_free(src);
  }
  if (!handle->zip) {
    std::string why = zipLib().zip_error_strerror(&error);
    zipLib().zip_error_fini(&error);
    throw Error(source + ": not a readable zip archive (" + why + ")");
  }
  zipLib().zip_error_fini(&error);
  ModArchive archive(std::move(handle), source);
  archive.scan();
  return archive;
}

// Goes through the directory without unpacking anything. Encryption, an unsupported method or a
// broken limit rejects the whole archive, even when the entry at fault is an ignored one.
void ModArchive::scan() {
  zip_t* zip = _handle->zip;
  zip_int64_t count = zipLib().zip_get_num_entries(zip, 0);
  if (count < 0) throw Error(_source + ": not a readable zip archive");
  if (static_cast<uint64_t>(count) > MAX_ENTRIES)
    throw Error(_source + ": holds " + std::to_string(count) + " entries, more than the " +
                std::to_string(MAX_ENTRIES) + " a mod may have");
  uint64_t total = 0;
  _entries.reserve(static_cast<size_t>(count));
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
    zip_stat_t st;
    zipLib().zip_stat_init(&st);
    // ZIP_FL_ENC_RAW returns the name as the bytes stored in the archive, with no character set
    // conversion.
    if (zipLib().zip_stat_index(zip, i, ZIP_FL_ENC_RAW, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
      throw Error(_source + ": entry " + std::to_string(i) + " does not read (" + zipError(zip) +
                  ")");
    Entry entry;
    entry.index = i;
    entry.name = st.name;
    std::string label = _source + ": entry \"" + vellum::core::Quote::bytes(entry.name) + "\"";
    entry.refused = refusal(entry.name, entry.parts, entry.folder);
    // These are the metadata entries macOS adds to archives. The folder counts only as the first
    // part and the "._" prefix only on the last, so "mod/._pic.png" is ignored.
    if (!entry.parts.empty() &&
        (entry.parts.front() == "__MACOSX" || entry.parts.back().rfind("._", 0) == 0))
      entry.ignored = true;
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
      throw Error(label + " is encrypted");
    if ((st.valid & ZIP_STAT_COMP_METHOD) && !zipLib().zip_compression_method_supported(st.comp_method, 0))
      throw Error(label + " uses compression method " + std::to_string(st.comp_method) +
                  ", which cannot be unpacked");
    // A size the archive does not record counts as 0, and read then accepts the entry only if it
    // is really empty.
    entry.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    uint64_t packed = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
    // The entry's own size is tested first so that the sum cannot wrap: total is never above the
    // limit, and a huge size never reaches the addition.
    if (entry.size > MAX_TOTAL_BYTES || total + entry.size > MAX_TOTAL_BYTES)
      throw Error(label + " takes the archive past the " + std::to_string(MAX_TOTAL_BYTES >> 20) +
                  " MiB a mod may unpack to");
    total += entry.size;
    // Dividing avoids the overflow that multiplying the packed size could cause. With a ratio of
    // 100, an entry of 1000050 bytes gives 10000, so it passes with 10000 packed bytes and fails
    // with 9999. An entry of up to RATIO_FREE_BYTES is exempt.
    if (entry.size > RATIO_FREE_BYTES && entry.size / MAX_RATIO > packed)
      throw Error(label + " unpacks to more than " + std::to_string(MAX_RATIO) +
                  " times its packed size");
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (entry.refused.empty() &&
        zipLib().zip_file_get_external_attributes(zip, i, 0, &opsys, &attributes) == 0 &&
        opsys == ZIP_OPSYS_UNIX) {
      // Archives made on Unix keep the file mode in the upper 16 bits. Attributes of 0xA1FF0000
      // give the mode 0xA1FF, whose type bits 0xA000 mean a symbolic link. A type of 0 means none
      // was recorded and is accepted.
      mode_t kind = (attributes >> 16) & S_IFMT;
      if (kind == S_IFLNK)
        entry.refused = "it is a symbolic link";
      else if (kind != 0 && kind != S_IFREG && kind != S_IFDIR)
        entry.refused = "it is a device, pipe or socket";
    }
    if (entry.folder && entry.size != 0 && entry.refused.empty())
      entry.refused = "it is a folder holding data";
    _entries.push_back(std::move(entry));
  }
  // Waits until the list is complete, because it keeps pointers to entries that a growing list
  // could invalidate.
  refuseTwins();
}

// "a/b" and "a\\b" unpack to one file: the later of two such entries would silently replace
// (or be checked in place of) the earlier, so it is refused. One folder named twice is harmless.
void ModArchive::refuseTwins() {
  std::map<std::vector<std::string>, const Entry*> seen;
  for (auto& entry : _entries) {
    if (entry.ignored || entry.parts.empty()) continue;
    // The first entry with a path keeps it, even if it was refused for another reason. A file "a"
    // and a folder "a/" have equal parts too, so the later of them is refused.
    auto [it, fresh] = seen.try_emplace(entry.parts, &entry);
    if (fresh || !entry.refused.empty() || (entry.folder && it->second->folder)) continue;
    entry.refused = "it unpacks to the same path as entry \"" + vellum::core::Quote::bytes(it->second->name) + "\"";
  }
}

// Compares the stored name exactly, separators included, and also finds refused and ignored
// entries. The first match wins, and null means there is none.
const ModArchive::Entry* ModArchive::find(const std::string& name) const {
  for (const auto& e : _entries)
    if (e.name == name) return &e;
  return nullptr;
}

// Compares the split path, so either separator matches, and passes over refused and ignored
// entries. A folder listed twice gives its first entry.
const ModArchive::Entry* ModArchive::at(const std::vector<std::string>& parts) const {
  for (const auto& e : _entries)
    if (!e.ignored && e.refused.empty() && e.parts == parts) return &e;
  return nullptr;
}

std::vector<uint8_t> ModArchive::read(const Entry& entry) const {
  std::string label = _source + ": entry \"" + vellum::core::Quote::bytes(entry.name) + "\"";
  // Opened by index, so an entry whose name occurs twice still gives its own data.
  zip_file_t* file = zipLib().zip_fopen_index(_handle->zip, entry.index, 0);
  if (!file) throw Error(label + " does not unpack (" + zipError(_handle->zip) + ")");
  // scan has already held this size to the archive's limit, which bounds the allocation.
  std::vector<uint8_t> data(static_cast<size_t>(entry.size));
  uint64_t done = 0;
  std::string failure;
  while (done < entry.size) {
    // One call may return fewer bytes than asked for, so the loop goes on until the size is
    // reached. Errors are noted rather than thrown, so that the file is closed first.
    zip_int64_t n = zipLib().zip_fread(file, data.data() + done, entry.size - done);
    if (n < 0) {
      failure = zipLib().zip_error_strerror(zipLib().zip_file_get_error(file));
      break;
    }
    if (n == 0) {
      failure = "it ends before its size";
      break;
    }
    done += static_cast<uint64_t>(n);
  }
  if (failure.empty()) {
    // One byte more than the size must not come: a stored size that lies is damage. At the
    // end libzip also compares the checksum.
    uint8_t extra = 0;
    zip_int64_t n = zipLib().zip_fread(file, &extra, 1);
    if (n < 0)
      failure = zipLib().zip_error_strerror(zipLib().zip_file_get_error(file));
    else if (n > 0)
      failure = "it holds more than its size";
  }
  zipLib().zip_fclose(file);
  if (!failure.empty()) throw Error(label + " does not unpack (" + failure + ")");
  return data;
}

// The one folder that holds everything, or none. "mod/" with "mod/a.txt" gives "mod"; a file
// "readme.txt" beside them gives none, as do a second top folder, a name refused by its path and
// an archive with nothing but ignored entries.
std::optional<std::string> ModArchive::topFolder() const {
  std::optional<std::string> top;
  for (const auto& e : _entries) {
    if (e.ignored) continue;
    if (e.parts.empty()) return std::nullopt;
    if (!e.folder && e.parts.size() < 2) return std::nullopt;
    if (!top)
      top = e.parts.front();
    else if (*top != e.parts.front())
      return std::nullopt;
  }
  return top;
}

// Ignored entries are passed over, so a refusal among the macOS metadata does not count. Null
// means no other entry was refused.
const ModArchive::Entry* ModArchive::firstRefused() const {
  for (const auto& e : _entries)
    if (!e.refused.empty() && !e.ignored) return &e;
  return nullptr;
}

}  // namespace com::corvanta::vexil
