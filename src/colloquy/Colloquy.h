#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "colloquy/ColloquyTree.h"
#include "colloquy/ColloquyVariable.h"
#include "colloquy/Translation.h"
#include "colloquy/TreeNodeText.h"
#include "vellum/core/Callable.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"
#include "vellum/core/Ref.h"

namespace colloquy {

// A dialogue project in memory: its variables, trees and texts. Read once; afterwards only the
// variables change, and `customVariables` grows. A collection the file did not hold as an array
// stays absent; the variable lookups count an absent list as empty.
class Colloquy : public vellum::core::Object {
 public:
  using Json = nlohmann::ordered_json;
  template <typename T>
  using List = std::optional<std::vector<T>>;

  // A project text from outside (a mod may replace it): longer texts are refused unread.
  static constexpr size_t MAX_BYTES = size_t{4} << 20;
  // Far deeper than a project's objects go.
  static constexpr int MAX_DEPTH = 64;
  // The highest category id kept: the category list grows to the id, so one number must not
  // ask for gigabytes.
  static constexpr int32_t MAX_CATEGORY_ID = 1023;

  // Parses a project's text; errors are named after the source ("x.mpf: not JSON: ...").
  static Json readDocument(const std::string& text, const std::string& source);
  // The project of a parsed document; null without a "project" member. `source` names the
  // file in traces and errors.
  static vellum::core::Ref<Colloquy> fromJSON(const Json& json, const std::string& source = {});

  static List<vellum::core::Ref<ColloquyVariable>> parseVariables(const Json& object,
                                                                  std::string_view member);
  // The non-empty texts of the elements' "displayName".
  static List<std::string> parseStrings(const Json& object, std::string_view member);
  // Names by category id; slots without a category hold none. An id above MAX_CATEGORY_ID is
  // skipped, with one trace line naming the source.
  static List<std::optional<std::string>> parseTreeCategories(const Json& object,
                                                              const std::string& source = {});
  static std::optional<std::map<std::string, std::string>> parseLanguages(const Json& object);
  static List<vellum::core::Ref<ColloquyTree>> parseTrees(const Json& object);
  static List<vellum::core::Ref<Translation>> parseTranslations(const Json& object,
                                                                const std::string& source = {});

  // The first variable of `variables`, then of `customVariables`, whose ID is `id` (when not -1)
  // or whose displayName is `name` (when not empty); null with neither.
  // Why a run of the project would not go where its trees lead ("" when every tree can be
  // followed): a link to its own node or to no node of the tree (-1 ends it), branch and set
  // nodes that go round with nothing shown between (the runner gives up on them), a branch or
  // set of a variable the project lacks, or a text node `shown` refuses (the host tells why:
  // a key no table holds, a voice naming nothing). Each reason names the tree and the node.
  std::string unfollowable(
      const vellum::core::Callable<std::string(const TreeNodeText&)>& shown = {});
  virtual vellum::core::Ref<ColloquyVariable> getVariable(int32_t id = -1,
                                                          const std::string& name = {});
  // Sets the variable found, settable or not; else adds a custom variable of the value's kind
  // (bool, int, other number, text; any other value adds nothing), numbered after the given
  // id or, for a negative one, after the highest custom ID.
  virtual void setVariable(int32_t id, const std::string& name,
                           const vellum::core::Dynamic& value);

  std::string name;
  List<vellum::core::Ref<ColloquyVariable>> variables;
  List<vellum::core::Ref<ColloquyVariable>> customVariables;
  List<std::string> voices;
  List<std::optional<std::string>> treeCategories;
  std::optional<std::map<std::string, std::string>> languages;
  List<vellum::core::Ref<ColloquyTree>> trees;
  List<vellum::core::Ref<Translation>> translations;
};

}  // namespace colloquy
