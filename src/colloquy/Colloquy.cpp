/*
 * Turns the JSON text of a dialogue project into an object graph, checks whether its trees can be
 * followed, and looks up or changes its variables. Text passes through readDocument, and fromJSON
 * then hands the parsed document to one parser per collection, each of which gives
 * DynamicHelper::jsonArray a function that builds the elements. The two variable lists are shared
 * state: the tree check and the setter both search them through getVariable, and the setter may
 * append to the custom one. The answer of unfollowable therefore holds only for the lists as they
 * stand at the call.
 */
#include "colloquy/Colloquy.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "colloquy/DynamicHelper.h"
#include "colloquy/TreeNodeBranch.h"
#include "colloquy/TreeNodeSet.h"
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
  // NaN fails the equality and the infinities fail the range, so none of them counts. 3.0 passes;
  // 3.5 and 2147483648.0 do not.
  double v = value.asFloat();
  return std::trunc(v) == v && v >= INT32_MIN && v <= INT32_MAX;
}

}  // namespace

Colloquy::Json Colloquy::readDocument(const std::string& text, const std::string& source) {
  // A text of exactly 4194304 bytes still passes; one byte more is refused.
  if (text.size() > MAX_BYTES) {
    throw vellum::core::Error(named(source, "longer than " + std::to_string(MAX_BYTES) +
                                                " bytes (" + std::to_string(text.size()) + ")"));
  }
  try {
    return vellum::core::JsonReader::parse(text, MAX_DEPTH);
  } catch (const vellum::core::Error& e) {
    // The parser is given only the text and the depth limit, so the source name has to be put in
    // front of its message here.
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
  // Trees and translations sit beside "project" at the top of the document, so these two parsers
  // get the whole document and not the project object.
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
      // Dropped elements close the gap: names "a", "" and "b" give a list where "b" has index 1,
      // so an index here is not the element's place in the file.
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
      // A missing id reads as -1, so an element without one is passed over silently and is not
      // counted in the trace.
      if (id < 0) continue;
      if (id > MAX_CATEGORY_ID) {
        if (skipped++ == 0) firstSkipped = id;
        continue;
      }
      // Without the second text step: a null name leaves the slot empty.
      auto text = DynamicHelper::jsonVar(element, "displayName");
      // The list only ever grows, and ids may come in any order: id 3 followed by id 0 gives four
      // slots, with 1 and 2 left empty. The limit above keeps it to 1024 slots.
      if (static_cast<size_t>(id) >= names.size()) names.resize(static_cast<size_t>(id) + 1);
      // When two elements share an id, the later one replaces the name, even with an empty slot.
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
      // A code that occurs twice keeps the last name read.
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

// Each tree gets two passes, and the first problem found ends the search. The first pass tests
// nodes one by one; the second looks for loops, by which time each link is known to be -1 or to
// name a node of the tree.
std::string Colloquy::unfollowable(const vellum::core::Callable<std::string(const TreeNodeText&)>& shown) {
  if (!trees) return std::string();
  for (const auto& tree : *trees) {
    if (!tree || !tree->nodes) continue;
    const std::string where = "the dialogue tree \"" + tree->displayName + "\" (id " +
                              std::to_string(tree->ID) + "), node ";
    // The links a node goes on at, named as the file names them.
    const auto linksOf = [](const ColloquyTreeNode& node) {
      std::vector<std::pair<const char*, int32_t>> links;
      if (const auto* branch = dynamic_cast<const TreeNodeBranch*>(&node))
        links = {{"trueLink", branch->trueLink}, {"falseLink", branch->falseLink}};
      else
        links = {{"link", node.link}};
      return links;
    };
    // Any other kind of node counts as shown and so ends a walk in the second pass.
    const auto quiet = [](const ColloquyTreeNode* node) {
      return dynamic_cast<const TreeNodeBranch*>(node) || dynamic_cast<const TreeNodeSet*>(node);
    };
    for (const auto& node : *tree->nodes) {
      if (!node) continue;
      const std::string at = where + std::to_string(node->ID);
      for (const auto& [field, to] : linksOf(*node)) {
        if (to == -1) continue;
        if (to == node->ID) return at + ": its " + field + " " + std::to_string(to) + " is itself";
        if (!tree->findNode(to))
          return at + ": its " + field + " " + std::to_string(to) + " names no node of the tree";
      }
      int32_t variable = -1;
      if (const auto* branch = dynamic_cast<const TreeNodeBranch*>(node.get())) variable = branch->variable;
      if (const auto* set = dynamic_cast<const TreeNodeSet*>(node.get())) variable = set->variable;
      // An id of -1 without a name finds nothing, so a branch or set node whose variable is -1 is
      // reported here too.
      if (quiet(node.get()) && !getVariable(variable))
        return at + ": its variable " + std::to_string(variable) + " is none of the project's";
      if (const auto* text = dynamic_cast<const TreeNodeText*>(node.get()); text && shown)
        if (std::string why = shown(*text); !why.empty()) return at + ": " + why;
    }
    // Branch and set nodes that come back to one of themselves before a node is shown: one
    // walk over the tree, each node left once it is done, so a long tree costs its links.
    std::unordered_map<int32_t, bool> done;  // false while on the way walked
    for (const auto& from : *tree->nodes) {
      if (!from || !quiet(from.get()) || done.count(from->ID)) continue;
      // Each entry holds a node and the index of its next link to try. Keeping the path here
      // instead of recursing means a long chain of nodes cannot exhaust the call stack.
      std::vector<std::pair<Ref<ColloquyTreeNode>, size_t>> stack{{from, 0}};
      done[from->ID] = false;
      while (!stack.empty()) {
        // Held by value because the emplace_back below may move the stack's storage.
        const Ref<ColloquyTreeNode> node = stack.back().first;
        const auto links = linksOf(*node);
        if (stack.back().second == links.size()) {
          done[node->ID] = true;
          stack.pop_back();
          continue;
        }
        // The index advances before the target is pushed, so the walk resumes at the following
        // link when it returns to this node.
        const int32_t to = links[stack.back().second++].second;
        const Ref<ColloquyTreeNode> target = to == -1 ? nullptr : tree->findNode(to);
        if (!target || !quiet(target.get())) continue;
        if (const auto seen = done.find(target->ID); seen != done.end()) {
          // A target still marked false lies on the current path, so the path closes on itself.
          // With branch 3 leading to set 4 and set 4 back to 3, the walk from 3 reports node 4
          // going round to node 3. A target marked true was fully walked without a loop and is
          // skipped.
          if (!seen->second)
            return where + std::to_string(node->ID) + ": its links go round to node " +
                   std::to_string(target->ID) + " with no node shown between";
          continue;
        }
        done[target->ID] = false;
        stack.emplace_back(target, 0);
      }
    }
  }
  return std::string();
}

Ref<ColloquyVariable> Colloquy::getVariable(int32_t id, const std::string& name) {
  if (id == -1 && name.empty()) return nullptr;
  for (const auto* list : {&variables, &customVariables}) {
    if (!*list) continue;
    for (const auto& variable : **list) {
      // Id and name are tested together on each variable, so list order decides and the id has no
      // priority. Asking for id 7 or "gold" returns a variable 2 named "gold" if it stands before
      // variable 7.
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
    // Leaves before the custom list is created, so an unsupported value changes nothing.
    return;
  }
  auto variable = vellum::core::make<ColloquyVariable>();
  variable->type = type;
  if (!customVariables) customVariables.emplace();
  int32_t last = id;
  // With id -1, custom ids 3 and 7 give the new variable 8, and an empty list gives 0. Only custom
  // ids are compared, not those in the project's own list.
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
