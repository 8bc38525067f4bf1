#include "colloquy/Colloquy.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "colloquy/DynamicHelper.h"
#include "vellum/core/Error.h"
#include "vellum/core/JsonReader.h"
#include "vellum/core/Num.h"
#include "vellum/core/Trace.h"

namespace colloquy {

using vellum::core::Dynamic;
using vellum::core::Ref;

namespace {

std::string named(const std::string& source, const std::string& message) {
  return source.empty() ? message : source + ": " + message;
}

// A double counts as an integer when it is whole and fits in 32 bits.
bool holdsInt(const Dynamic& value) {
  if (value.kind() == Dynamic::Kind::Int) return true;
  if (value.kind() != Dynamic::Kind::Float) return false;
  double v = value.asFloat();
  return std::trunc(v) == v && v >= INT32_MIN && v <= INT32_MAX;
}

}  // namespace

Colloquy::Json Colloquy::readDocument(const std::string& text, const std::string& source) {
  if (text.size() > MAX_BYTES) {
    throw vellum::core::Error(named(source, "longer than " + std::to_string(MAX_BYTES) +
                                                " bytes (" + std::to_string(text.size()) + ")"));
  }
  try {
    return vellum::core::JsonReader::parse(text, MAX_DEPTH);
  } catch (const vellum::core::Error& e) {
    throw vellum::core::Error(named(source, e.message()));
  }
}

Ref<Colloquy> Colloquy::fromJSON(const Json& json, const std::string& source) {
  if (!json.is_object()) return nullptr;
  auto found = json.find("project");
  if (found == json.end()) return nullptr;
  const Json& project = *found;
  auto colloquy = vellum::core::make<Colloquy>();
  colloquy->name = DynamicHelper::textMember(project, "name");
  colloquy->variables = parseVariables(project, "variables");
  colloquy->customVariables = parseVariables(project, "customVariables");
  colloquy->voices = parseStrings(project, "voices");
  colloquy->treeCategories = parseTreeCategories(project, source);
  colloquy->languages = parseLanguages(project);
  colloquy->trees = parseTrees(json);
  colloquy->translations = parseTranslations(json, source);
  return colloquy;
}

Colloquy::List<Ref<ColloquyVariable>> Colloquy::parseVariables(const Json& object,
                                                               std::string_view member) {
  return DynamicHelper::jsonArray(object, member, [](const Json& list) {
    std::vector<Ref<ColloquyVariable>> variables;
    for (const auto& element : list) variables.push_back(ColloquyVariable::fromJSON(element));
    return variables;
  });
}

Colloquy::List<std::string> Colloquy::parseStrings(const Json& object, std::string_view member) {
  return DynamicHelper::jsonArray(object, member, [](const Json& list) {
    std::vector<std::string> names;
    for (const auto& element : list) {
      std::string text = DynamicHelper::textMember(element, "displayName");
      if (!text.empty()) names.push_back(std::move(text));
    }
    return names;
  });
}

Colloquy::List<std::optional<std::string>> Colloquy::parseTreeCategories(
    const Json& object, const std::string& source) {
  return DynamicHelper::jsonArray(object, "treeCategories", [&](const Json& list) {
    std::vector<std::optional<std::string>> names;
    size_t skipped = 0;
    int32_t firstSkipped = 0;
    for (const auto& element : list) {
      int32_t id = DynamicHelper::intMember(element, "id", -1);
      if (id < 0) continue;
      if (id > MAX_CATEGORY_ID) {
        if (skipped++ == 0) firstSkipped = id;
        continue;
      }
      // Without the second text step: a null name leaves the slot empty.
      auto text = DynamicHelper::jsonVar(element, "displayName");
      if (static_cast<size_t>(id) >= names.size()) names.resize(static_cast<size_t>(id) + 1);
      names[static_cast<size_t>(id)] = std::move(text);
    }
    if (skipped) {
      vellum::core::Trace::trace(named(source.empty() ? "dialogue project" : source,
                                       std::to_string(skipped) + " tree categor" +
                                           (skipped == 1 ? "y" : "ies") + " above id " +
                                           std::to_string(MAX_CATEGORY_ID) + " skipped (first " +
                                           std::to_string(firstSkipped) + ")"));
    }
    return names;
  });
}

std::optional<std::map<std::string, std::string>> Colloquy::parseLanguages(const Json& object) {
  return DynamicHelper::jsonArray(object, "languages", [](const Json& list) {
    std::map<std::string, std::string> languages;
    for (const auto& element : list) {
      languages[DynamicHelper::textMember(element, "code")] =
          DynamicHelper::textMember(element, "displayName");
    }
    return languages;
  });
}

Colloquy::List<Ref<ColloquyTree>> Colloquy::parseTrees(const Json& object) {
  return DynamicHelper::jsonArray(object, "trees", [](const Json& list) {
    std::vector<Ref<ColloquyTree>> trees;
    for (const auto& element : list) trees.push_back(ColloquyTree::fromJSON(element));
    return trees;
  });
}

Colloquy::List<Ref<Translation>> Colloquy::parseTranslations(const Json& object,
                                                             const std::string& source) {
  return DynamicHelper::jsonArray(object, "translations", [&](const Json& list) {
    std::vector<Ref<Translation>> translations;
    for (const auto& element : list) translations.push_back(Translation::fromJSON(element, source));
    return translations;
  });
}

Ref<ColloquyVariable> Colloquy::getVariable(int32_t id, const std::string& name) {
  if (id == -1 && name.empty()) return nullptr;
  for (const auto* list : {&variables, &customVariables}) {
    if (!*list) continue;
    for (const auto& variable : **list) {
      if ((id != -1 && variable->ID == id) || (!name.empty() && variable->displayName == name))
        return variable;
    }
  }
  return nullptr;
}

void Colloquy::setVariable(int32_t id, const std::string& name, const Dynamic& value) {
  if (auto found = getVariable(id, name)) {
    found->set_value(value);
    return;
  }
  ColloquyVariableType type;
  if (value.kind() == Dynamic::Kind::Bool) {
    type = ColloquyVariableType::BOOL;
  } else if (holdsInt(value)) {
    type = ColloquyVariableType::INT;
  } else if (value.kind() == Dynamic::Kind::Float) {
    type = ColloquyVariableType::FLOAT;
  } else if (value.kind() == Dynamic::Kind::String) {
    type = ColloquyVariableType::STRING;
  } else {
    return;
  }
  auto variable = vellum::core::make<ColloquyVariable>();
  variable->type = type;
  if (!customVariables) customVariables.emplace();
  int32_t last = id;
  if (id < 0) {
    for (const auto& custom : *customVariables) last = std::max(last, custom->ID);
  }
  // Wraps rather than overflows at the largest id.
  variable->ID = vellum::core::Num::wrapAdd(last, 1);
  variable->displayName = name;
  variable->set_value(value);
  customVariables->push_back(variable);
}

}  // namespace colloquy
