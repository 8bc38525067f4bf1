#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kite::addons::ui {

// How the UI layer reaches the locale service without knowing its class. Holders keep a
// pointer that may be null and test it before every call.
class ILexicon {
 public:
  virtual ~ILexicon() = default;
  // The text for the flag, or none.
  virtual std::optional<std::string> get(const std::optional<std::string>& flag,
                                         const std::optional<std::string>& context, bool safe) = 0;
  virtual std::string getFont(const std::string& name) = 0;
  virtual int32_t getFontSize(const std::string& name, int32_t size) = 0;
  // The current locale code.
  virtual std::string get_locale() const = 0;
};

}  // namespace kite::addons::ui
