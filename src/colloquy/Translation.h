#pragma once

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "vellum/core/Object.h"
#include "vellum/core/Ref.h"

namespace colloquy {

// One table of a project's texts: a language code and its entries by flag.
class Translation : public vellum::core::Object {
 public:
  // Every member holding an array is a language section: its name becomes the code (the last
  // one read wins) and its entries go into `data`. An entry whose "flag" or "content" is
  // present but no text raises "Invalid Cast", named after `source` when one is given.
  static vellum::core::Ref<Translation> fromJSON(const nlohmann::ordered_json& json,
                                                 const std::string& source = {});

  std::string code;
  std::map<std::string, std::string> data;
};

}  // namespace colloquy
