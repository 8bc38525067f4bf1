#pragma once

#include <map>
#include <string>

#include "lexicon/Lexicon.h"
#include "vellum/core/Object.h"

namespace lexicon_test {

// A locale directory in memory: file ids to texts, listed the way the asset library lists them
// (full ids that begin with the folder asked for).
struct Files {
  std::map<std::string, std::string> texts;

  vellum::core::Ref<lexicon::Lexicon> make() {
    auto* self = this;
    return vellum::core::make<lexicon::Lexicon>(
        lexicon::Framework::Custom,
        [self](const std::string& p) { return self->texts.count(p) > 0; },
        [self](const std::string& p) -> std::optional<std::string> {
          auto it = self->texts.find(p);
          if (it == self->texts.end()) return std::nullopt;
          return it->second;
        },
        [self](const std::string& p) -> std::optional<std::vector<std::string>> {
          std::vector<std::string> ids;
          for (const auto& [id, text] : self->texts)
            if (id.compare(0, p.size(), p) == 0) ids.push_back(id);
          return ids;
        });
  }
};

}  // namespace lexicon_test
