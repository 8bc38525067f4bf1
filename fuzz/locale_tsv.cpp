// Locale tables over arbitrary bytes: the first line picks the reader (TSV, or CSV with the
// delimiter it names), the rest is the table, then the table is filed into a locale service
// and looked up. Everything must end in a value or a vellum::core::Error.
#include <cstddef>
#include <cstdint>
#include <string>

#include "lexicon/CSV.h"
#include "lexicon/Lexicon.h"
#include "lexicon/TSV.h"
#include "vellum/core/Error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  size_t nl = input.find('\n');
  const std::string head = input.substr(0, nl);
  const std::string text = nl == std::string::npos ? std::string() : input.substr(nl + 1);
  try {
    auto lex = vellum::core::make<lexicon::Lexicon>(lexicon::Framework::Custom);
    lex->indexData =
        std::make_shared<std::map<std::string, vellum::core::Ref<lexicon::Lexicon::TextMap>>>();
    lex->checkMissing = !head.empty() && head[0] == '!';
    if (head.empty() || head == "tsv") {
      lexicon::TSV table(text, "fuzz.tsv");
      lex->processCSV(table, "ui");
    } else {
      lexicon::CSV table(text, head.substr(lex->checkMissing ? 1 : 0), true, "fuzz.csv");
      lex->processCSV(table, "ui", lex->checkMissing);
    }
    for (const auto& [flag, value] : *lex->indexData->at("ui")) {
      lex->get(flag, std::string("ui"), true);
      lex->get(flag, std::string("ui"), false);
    }
  } catch (const vellum::core::Error&) {
  }
  return 0;
}
