/*
 * Turns the text of an action file into a checked JSON document and hands it to a KtActionManager.
 * load fetches the text, read parses and checks it, and only a document that read returns reaches
 * the manager, so a refused file adds no sets. read raises an Error that names the file for
 * whatever it refuses, while load catches it, traces it and returns 0.
 */
#include "kite/input/actions/ActionFile.h"

#include <optional>

#include "vellum/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/core/Quote.h"
#include "vellum/core/Trace.h"

namespace kite::input::actions {

using vellum::core::Error;
using nlohmann::ordered_json;

namespace {

void checkName(const ordered_json& v, const std::string& where, const std::string& fileName) {
  // A name that is no string is read as its JSON text, which is bounded the same way.
  std::string text = v.is_string() ? v.get<std::string>() : v.dump();
  // Counts bytes, not characters: 256 bytes pass and 257 are refused, so a name in multi-byte
  // UTF-8 reaches the cap with fewer characters.
  if (text.size() > ActionFile::MAX_NAME_BYTES)
    throw Error(fileName + ": " + where + " is longer than " +
                std::to_string(ActionFile::MAX_NAME_BYTES) + " bytes: " +
                vellum::core::Quote::bytes(text));
}

// Needs the member to be absent or an array, which unusable has settled before read calls this;
// the elements are then reached by position.
void checkActions(const ordered_json& set, const char* member, const std::string& where,
                  const std::string& fileName) {
  auto it = set.find(member);
  if (it == set.end()) return;
  std::string at = where + "." + member;
  if (it->size() > ActionFile::MAX_ACTIONS)
    throw Error(fileName + ": " + at + " holds more than " +
                std::to_string(ActionFile::MAX_ACTIONS) + " actions");
  for (size_t i = 0; i < it->size(); ++i)
    checkName((*it)[i], at + "[" + std::to_string(i) + "]", fileName);
}

// Why a set object yields no set: no name, or an action member that is no array.
std::optional<std::string> unusable(const ordered_json& set) {
  if (!set.contains("name")) return " has no \"name\"";
  for (const char* member : {"digitalActions", "analogActions"}) {
    auto it = set.find(member);
    // An absent action member is no reason to skip: such a set is kept without it.
    if (it != set.end() && !it->is_array()) return std::string(".") + member + " is not an array";
  }
  return std::nullopt;
}

}  // namespace

ordered_json ActionFile::read(const std::string& text, const std::string& fileName) {
  if (text.size() > MAX_BYTES)
    throw Error(fileName + ": larger than " + std::to_string(MAX_BYTES) + " bytes");
  ordered_json doc;
  try {
    doc = vellum::core::JsonReader::parse(text, MAX_DEPTH);
  } catch (const Error& e) {
    throw Error(fileName + ": " + e.what());
  }
  if (!doc.is_object()) throw Error(fileName + ": the document is not an object");
  auto list = doc.find("actionSets");
  if (list == doc.end() || !list->is_array())
    throw Error(fileName + ": no \"actionSets\" array");
  // Counts the sets as written, before unusable ones are dropped, so 257 sets are refused even if
  // some would be skipped.
  if (list->size() > MAX_SETS)
    throw Error(fileName + ": actionSets holds more than " + std::to_string(MAX_SETS) + " sets");
  ordered_json kept = ordered_json::array();
  for (size_t i = 0; i < list->size(); ++i) {
    ordered_json& set = (*list)[i];
    // The position in the file, not in kept: when set 0 is skipped, messages about the next one
    // still say actionSets[1].
    std::string where = "actionSets[" + std::to_string(i) + "]";
    if (!set.is_object()) throw Error(fileName + ": " + where + " is not an object");
    // A set that cannot be built is left out alone, so the file's other sets still load.
    if (auto why = unusable(set)) {
      vellum::core::Trace::trace(fileName + ": " + where + *why + "; the set is skipped");
      continue;
    }
    checkName(set["name"], where + ".name", fileName);
    checkActions(set, "digitalActions", where, fileName);
    checkActions(set, "analogActions", where, fileName);
    // Moving saves a copy and leaves the old entry emptied; the whole list is replaced after the
    // loop, so that entry is not read again.
    kept.push_back(std::move(set));
  }
  *list = std::move(kept);
  return doc;
}

int32_t ActionFile::load(KtActionManager& manager, const std::string& fileName,
                         const KtActionDigital::Callback& digital,
                         const KtActionAnalog::Callback& analog) {
  std::optional<std::string> text;
  try {
    text = vellum::Assets::getText(fileName, MAX_BYTES);
  } catch (const Error& e) {
    vellum::core::Trace::trace(e.message());
    return 0;
  }
  if (!text) {
    vellum::core::Trace::trace(fileName + ": no such action file");
    return 0;
  }
  ordered_json doc;
  try {
    doc = read(*text, fileName);
  } catch (const Error& e) {
    vellum::core::Trace::trace(e.message());
    return 0;
  }
  return manager.initFromJSON(doc, digital, analog);
}

}  // namespace kite::input::actions
