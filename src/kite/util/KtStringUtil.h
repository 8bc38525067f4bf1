#pragma once

#include <string>
#include <vector>

#include "vellum/core/Object.h"

namespace vellum::core {
class ClassInfo;
}

namespace kite::util {

class LabelValuePair;

// String helpers of the engine.
class KtStringUtil {
 public:
  KtStringUtil() = delete;

  // "(x: 1 | y: 2)": each pair as label ": " value, numbers rounded to the debugger's
  // precision. Every pair goes back to its pool once printed.
  static std::string getDebugString(const std::vector<vellum::core::Ref<LabelValuePair>>& pairs);

  // Whether two objects' class names are equal ("::" read as "."); in the simple form only
  // the part after the last "." counts. Two absent objects count as equal.
  static bool sameClassName(const vellum::core::Object* a, const vellum::core::Object* b,
                            bool simple = true);
  // The class name as sameClassName compares it; empty for an absent object.
  static std::string getClassName(const vellum::core::Object* obj, bool simple = false);
  static std::string getClassName(const vellum::core::ClassInfo& cls, bool simple = false);
};

}  // namespace kite::util
