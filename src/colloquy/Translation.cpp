/*
 * Gathers the flag and content pairs of a project's language sections into one map, whichever
 * section they stand in.
 */
#include "colloquy/Translation.h"

#include "vellum/core/Error.h"

namespace colloquy {

using Json = nlohmann::ordered_json;

namespace {

// A missing member gives an empty text; one present as null is no string and raises the error.
std::string entryText(const Json& entry, const char* member, const std::string& source) {
  auto it = entry.find(member);
  if (it == entry.end()) return {};
  if (!it->is_string()) {
    throw vellum::core::Error((source.empty() ? std::string() : source + ": ") +
                              "Invalid Cast: a translation's \"" + member + "\" is no text");
  }
  return it->get<std::string>();
}

}  // namespace

vellum::core::Ref<Translation> Translation::fromJSON(const Json& json, const std::string& source) {
  auto translation = vellum::core::make<Translation>();
  if (!json.is_object()) return translation;
  for (const auto& [name, section] : json.items()) {
    if (!section.is_array()) continue;
    translation->code = name;
    for (const auto& entry : section) {
      if (!entry.is_object()) continue;
      std::string flag = entryText(entry, "flag", source);
      std::string content = entryText(entry, "content", source);
      // Both members are checked before this, so a content of the wrong kind raises even when the
      // flag is empty. A repeated flag keeps the later content, across sections too.
      if (!flag.empty()) translation->data[flag] = std::move(content);
    }
  }
  return translation;
}

}  // namespace colloquy
