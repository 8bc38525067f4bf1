/*
 * Keeps one process-wide codec pointer, which install replaces and get hands out, and reads whole
 * image files into memory. The codec is borrowed and not deleted here, so it must outlive its use;
 * installing null makes get throw again.
 */
#include "vellum/display/ImageCodec.h"

#include <filesystem>
#include <fstream>

#include "vellum/core/Error.h"

namespace vellum::display {

namespace {
// Constant-initialised, so installing from another layer's static initialiser is safe.
const ImageCodec* installedCodec = nullptr;
}  // namespace

void ImageCodec::install(const ImageCodec* codec) {
  installedCodec = codec;
}

const ImageCodec& ImageCodec::get() {
  if (!installedCodec) throw core::Error("No image codec is installed");
  return *installedCodec;
}

std::vector<uint8_t> ImageCodec::readFile(const std::string& path) {
  // A folder opens as a stream too, with a nonsense size.
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    throw core::Error("Cannot read image file \"" + path + "\": not a file");
  // Opened at the end so that tellg gives the size before any memory is allocated.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) throw core::Error("Cannot read image file \"" + path + "\"");
  const std::streamoff size = in.tellg();
  // The sign is tested before the cast, which would turn tellg's failure value of -1 into a huge
  // number. Exactly 256 MiB still passes.
  if (size <= 0 || static_cast<uint64_t>(size) > MAX_FILE_BYTES)
    throw core::Error("Cannot read image file \"" + path +
                      "\": " + (size <= 0 ? std::string("empty") : std::string("too large")));
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
    throw core::Error("Cannot read image file \"" + path + "\"");
  return bytes;
}

}  // namespace vellum::display
