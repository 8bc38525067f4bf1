// A town's secret element over arbitrary bytes, as the town screen re-reads it (the capped XML
// reader), its codes built as the secret panel builds them and fed symbols: first each code's
// own symbols, which must complete exactly the codes that have any, then the input's bytes.
// A code or a vellum::core::Error, nothing else.
#include <cstddef>
#include <cstdint>
#include <string>

#include "vellum/core/Error.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/util/SecretCode.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using com::corvanta::vexil::SecretCode;
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const auto secret = vellum::xml::XmlElement::parse(text, "secret").firstElement();
    if (!secret) return 0;
    for (const auto& e : secret.elements("code")) {
      auto code = vellum::core::make<SecretCode>(e.attribute("input"), e.attribute("sequence"),
                                                 e.attribute("id"));
      const auto symbols = code->get_sequence();
      for (const auto& s : symbols) {
        if (s.size() != 1) fuzz::broken("a symbol of more than one character");
        if (s[0] >= 'A' && s[0] <= 'Z') fuzz::broken("an upper-case symbol");
        code->doInput(s);
      }
      if (code->get_complete() != !symbols.empty()) fuzz::broken("its own symbols did not solve it");
      code->set_complete(false);
      for (size_t i = 0; i < size; ++i) {
        code->doInput(std::string(1, static_cast<char>(data[i])));
        if (!code->get_complete() && code->get_curr_index() < 0) fuzz::broken("negative progress");
      }
      code->destroy();
    }
  } catch (const vellum::core::Error&) {
  }
  return 0;
}
