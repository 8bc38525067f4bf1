/*
 * Puts the region text into the resource table during static initialisation, from where init
 * copies it into an object's bytes and toString turns it back into text.
 */
#include "kite/system/VirtualInputData.h"

#include "kite/system/KtResources.h"
#include "vellum/core/Reflect.h"

namespace kite::system {

namespace {

constexpr const char* TEXT =
    "base = 266 46 84 84\n"
    "thumb = 266 131 52 52\n"
    "a = 0 0 132 45\n"
    "b = 0 46 132 45\n"
    "c = 0 92 132 45\n"
    "down = 0 138 132 45\n"
    "left = 133 0 132 45\n"
    "right = 133 46 132 45\n"
    "up = 133 92 132 45\n"
    "x = 266 0 132 45\n"
    "y = 133 138 132 45\n";

[[maybe_unused]] const bool registered = KtResources::add(VirtualInputData::resourceName, [] {
  // Going through a string leaves the literal's terminating zero out of the bytes.
  std::string text = TEXT;
  return std::vector<uint8_t>(text.begin(), text.end());
});

}  // namespace

void VirtualInputData::init() {
  // An unknown name leaves bytes as they were, which for a new object is empty.
  if (const auto* data = KtResources::get(resourceName)) bytes = *data;
}

std::string VirtualInputData::toString() {
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace kite::system

VELLUM_DEFINE_CLASS(kite::system::VirtualInputData, "kite.system.VirtualInputData",
                    vellum::core::Object) {
  c.constructor();
}
