#pragma once

#include <string>

namespace com::corvanta::vexil {

// A text source that knows no text; the game keeps the class but never makes one.
class LocaleData {
 public:
  std::string getText(const std::string& flag, const std::string& context, bool safe) const {
    (void)flag;
    (void)context;
    (void)safe;
    return std::string();
  }
};

}  // namespace com::corvanta::vexil
