// The locale XML files over arbitrary bytes: the input is split at "\n--\n" into index.xml
// and the locale's fonts.xml (the font replacements) of a folder in memory; the service loads
// the locale and answers font names and sizes. Everything ends in a value or a
// vellum::core::Error.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "lexicon/Lexicon.h"
#include "vellum/core/Error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::map<std::string, std::string> files;
  const size_t at = input.find("\n--\n");
  files["loc/index.xml"] = input.substr(0, at);
  files["loc/en-US/fonts.xml"] = at == std::string::npos ? input : input.substr(at + 4);
  lexicon::Lexicon::resetDefaultLocale();
  try {
    auto lex = fuzz::lexiconOver(files);
    lex->init("en-US", nullptr, true, true, "loc/");
    for (const auto& code : lex->get_locales()) {
      lex->getIcon(code);
      lex->getNoteTitle(code, "note");
    }
    for (const char* name : {"sans", "serif", "mono", ""}) {
      lex->getFontSize(name, 12);
      lex->getFont(name);
    }
    lex->clear(true);
  } catch (const vellum::core::Error&) {
  }
  lexicon::Lexicon::resetDefaultLocale();
  return 0;
}
