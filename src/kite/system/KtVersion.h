#pragma once

#include <cstdint>
#include <string>

#include "vellum/core/Object.h"

namespace kite::system {

// The engine's version: "Kite 4.1.0", with "@" and the first seven characters of the build
// id when there is one.
class KtVersion : public vellum::core::Object {
  VELLUM_CLASS(KtVersion)

 public:
  static constexpr const char* DISPLAY_NAME = "Kite";
  // The build id: 40 hexadecimal digits and a line feed, or empty for none.
  static std::string sha;

  void init(int32_t major, int32_t minor, int32_t patch);

  int32_t major = 0;
  int32_t minor = 0;
  int32_t patch = 0;

  std::string toString() override;
};

}  // namespace kite::system
