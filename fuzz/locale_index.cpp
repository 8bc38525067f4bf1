// The locale index and one locale over arbitrary bytes: the input is split at "\n--\n" into
// index.xml, en-US/ui.tsv and de-DE/ui.tsv of a directory in memory; the service loads a
// locale with the checks on and answers names, notes and texts. Everything must end in a
// value or a vellum::core::Error.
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
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t at = input.find("\n--\n", start);
    parts.push_back(input.substr(start, at == std::string::npos ? at : at - start));
    if (at == std::string::npos) break;
    start = at + 4;
  }
  std::map<std::string, std::string> files;
  const char* names[] = {"loc/index.xml", "loc/en-US/ui.tsv", "loc/de-DE/ui.tsv"};
  for (size_t i = 0; i < parts.size() && i < 3; ++i) files[names[i]] = parts[i];
  lexicon::Lexicon::resetDefaultLocale();
  try {
    auto lex = fuzz::lexiconOver(files);
    lex->init("de-DE", nullptr, true, true, "loc/");
    for (const auto& code : lex->get_locales()) {
      for (const auto& key : lexicon::Lexicon::indexKeys()) {
        try {
          lex->getIndexString(key, code);
        } catch (const vellum::core::Error&) {
        }
        lex->get(key + ":" + code, std::string("index"));
      }
      lex->getNoteTitle(code, "note");
      lex->getIcon(code);
    }
    if (lex->indexData->count("ui"))
      for (const auto& [flag, text] : *lex->indexData->at("ui")) lex->get(flag, std::string("ui"));
    lex->getFontSize("sans", 12);
    lex->clear(true);
  } catch (const vellum::core::Error&) {
  }
  lexicon::Lexicon::resetDefaultLocale();
  return 0;
}
