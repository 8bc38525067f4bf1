/*
 * Formats a version object as text from its three numbers and the build id shared by the whole
 * class, and registers the class for reflection.
 */
#include "kite/system/KtVersion.h"

#include "vellum/core/Reflect.h"

namespace kite::system {

std::string KtVersion::sha;

void KtVersion::init(int32_t major_, int32_t minor_, int32_t patch_) {
  major = major_;
  minor = minor_;
  patch = patch_;
}

std::string KtVersion::toString() {
  // Taking seven characters also drops the id's final line feed. A shorter id is taken whole,
  // since substr stops at the end.
  std::string suffix = sha.empty() ? "" : "@" + sha.substr(0, 7);
  return std::string(DISPLAY_NAME) + " " + std::to_string(major) + "." + std::to_string(minor) +
         "." + std::to_string(patch) + suffix;
}

}  // namespace kite::system

VELLUM_DEFINE_CLASS(kite::system::KtVersion, "kite.system.KtVersion", vellum::core::Object) {
  c.field("major", &KtVersion::major)
      .field("minor", &KtVersion::minor)
      .field("patch", &KtVersion::patch)
      .method("toString", &KtVersion::toString)
      .constructor([](const vellum::core::DynamicArray& a) {
        // Missing numbers become 0, so the arguments 4 and 1 read as "Kite 4.1.0".
        return vellum::core::make<KtVersion>(a.size() > 0 ? a[0].asInt() : 0,
                                             a.size() > 1 ? a[1].asInt() : 0,
                                             a.size() > 2 ? a[2].asInt() : 0);
      });
}
