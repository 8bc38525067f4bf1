#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vellum/core/Object.h"

namespace loom::utils {

// A block of bytes as an object, so that a class whose instances are bytes (an embedded file)
// can be made by name and told apart from fonts and images.
class Bytes : public vellum::core::Object {
  VELLUM_CLASS(Bytes)
 public:
  // Files larger than this are not read: a bound on what a path from data can make us load.
  static constexpr uintmax_t MAX_FILE_BYTES = 256u * 1024u * 1024u;

  void init(std::vector<uint8_t> bytes = {});

  // The whole file; null when it is missing, not a regular file, too large or unreadable.
  static vellum::core::Ref<Bytes> readFile(const std::string& path);

  std::vector<uint8_t> data;
};

}  // namespace loom::utils
