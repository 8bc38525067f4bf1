#pragma once

#include "kite/addons/ui/ILexicon.h"
#include "lexicon/Lexicon.h"

namespace com::corvanta::vexil {

// The game's locale service: the library's service, reachable through the UI layer's
// interface. It reads every locale file through the platform's asset functions.
class LexiconEx : public lexicon::Lexicon, public kite::addons::ui::ILexicon {
  VELLUM_CLASS(LexiconEx)
 public:
  // The library's own set-up, defaults and all: an init() of this class beside them would make
  // a plain init() call ambiguous, and clang then leaves make<LexiconEx>() without any.
  using lexicon::Lexicon::init;

  std::optional<std::string> get(const std::optional<std::string>& flag,
                                 const std::optional<std::string>& context, bool safe) override {
    return Lexicon::get(flag, context, safe);
  }
  std::string getFont(const std::string& name) override { return Lexicon::getFont(name); }
  int32_t getFontSize(const std::string& name, int32_t size) override {
    return Lexicon::getFontSize(name, size);
  }
  std::string get_locale() const override { return locale; }
};

}  // namespace com::corvanta::vexil
