/*
 * Wraps a byte vector as a reflected object and fills one from a file in a single read, giving
 * null when a check on the file fails.
 */
#include "loom/utils/Bytes.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "vellum/core/Reflect.h"

namespace loom::utils {

VELLUM_DEFINE_CLASS(loom::utils::Bytes, "loom.utils.Bytes", vellum::core::Object) {
  c.constructor();
}

void Bytes::init(std::vector<uint8_t> bytes) {
  data = std::move(bytes);
}

vellum::core::Ref<Bytes> Bytes::readFile(const std::string& path) {
  std::error_code ec;
  std::filesystem::path p(path);
  if (path.empty() || !std::filesystem::is_regular_file(p, ec) || ec) return nullptr;
  uintmax_t size = std::filesystem::file_size(p, ec);
  // Checked before the buffer is allocated; a file of exactly MAX_FILE_BYTES still passes.
  if (ec || size > MAX_FILE_BYTES) return nullptr;
  std::ifstream in(p, std::ios::binary);
  if (!in) return nullptr;
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  // An empty file skips the read and gives an object without bytes, not null.
  if (size > 0) {
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    if (in.gcount() != static_cast<std::streamsize>(size)) return nullptr;
  }
  return vellum::core::make<Bytes>(std::move(bytes));
}

}  // namespace loom::utils
