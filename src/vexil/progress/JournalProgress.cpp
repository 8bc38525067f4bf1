/*
 * Keeps a pass's unlocked content ids and opened page ids as two plain lists, and moves them to
 * and from XML, another record or a map. Play feeds the lists through addOnce, so it adds no
 * duplicates; loading replaces both whole. checkVisit ties the two together: it searches the hub's
 * journal data for a text shown by an opened page, and getNewEntries counts the unlocked entries
 * for which it finds none. Either list may be null, before init() or after destroy(), and the
 * queries and addOnce allow for it.
 */
#include "vexil/progress/JournalProgress.h"

#include <algorithm>
#include <cstdint>

#include "kite/addons/ui/U.h"
#include "kite/util/KtArrayUtil.h"
#include "vellum/core/Reflect.h"
#include "vexil/data/JournalData.h"
#include "vexil/data/OmniData.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

using kite::addons::ui::U;
using vellum::core::Dynamic;
using vellum::xml::XmlElement;

namespace {

bool contains(const JournalProgress::Texts& list, const std::string& id) {
  return list && std::find(list->begin(), list->end(), id) != list->end();
}

// Makes the list on first use, so unlocking and visiting also work on a record that was never
// initialised or was destroyed. A repeated id keeps its first place.
void addOnce(JournalProgress::Texts& list, const std::string& id) {
  if (!list) list = std::make_shared<std::vector<std::string>>();
  if (!contains(list, id)) list->push_back(id);
}

bool noId(const std::optional<std::string>& id) { return !id || id->empty() || *id == "null"; }

// The texts of a dynamic list; anything else in it is passed over.
JournalProgress::Texts textsOf(const Dynamic& value) {
  // The result is an empty list, never null, for a value of another kind.
  auto out = std::make_shared<std::vector<std::string>>();
  if (value.kind() != Dynamic::Kind::Array) return out;
  for (const auto& entry : *value.asArray())
    if (entry.isString()) out->push_back(entry.asString());
  return out;
}

}  // namespace

void JournalProgress::init() {
  content_unlocked = std::make_shared<std::vector<std::string>>();
  pages_visited = std::make_shared<std::vector<std::string>>();
}

int32_t JournalProgress::getNewEntries(const vellum::core::Ref<JournalProgress>& other,
                                       const std::string& filter, bool) {
  if (!content_unlocked) return 0;
  int32_t count = 0;
  for (const auto& entry : *content_unlocked) {
    // An entry shorter than the filter compares unequal, so it is passed over as well.
    if (!filter.empty() && entry.compare(0, filter.size(), filter) != 0) continue;
    if (entry.find("-extra") != std::string::npos) continue;
    // "beasts:wolf:lore" goes on to the visit check; "beasts" has too few parts and "beasts:index"
    // is an index page, so neither counts.
    const auto parts = Conventions::split(entry, ':');
    if (parts.size() < 2 || parts[1] == "index") continue;
    if (checkVisit(entry) || (other && other->checkVisit(entry))) continue;
    ++count;
  }
  return count;
}

bool JournalProgress::checkVisit(const std::string& id) {
  if (!pages_visited) return false;
  const auto wanted = Conventions::split(id, ':');
  auto hub = OmniData::OMNI;
  // Without a hub or its journal data nothing can be matched, and every id counts as not visited.
  const auto entries = hub && hub->journalData ? hub->journalData->entries : nullptr;
  for (const auto& visited : *pages_visited) {
    const auto page = Conventions::split(visited, ':');
    if (wanted.size() < 3 || page.size() < 2 || !entries) continue;
    // A visited page without a sub page stands for sub page "0", and so does a `page` child
    // without `sub_page`: "beasts:wolf" matches children marked "0" or unmarked, "beasts:wolf:2"
    // only those marked "2".
    const std::string sub = page.size() > 2 ? page[2] : "0";
    const std::string& text = wanted[2];
    for (const auto& [name, element] : *entries) {
      if (!element || U::xml_str(element, "category", true) != page[0] ||
          U::xml_str(element, "page", true) != page[1])
        continue;
      for (const auto& child : element.elements("page")) {
        const auto texts = child.elements("text");
        if (texts.empty()) continue;
        const std::string childSub = U::xml_str(child, "sub_page");
        if (childSub != sub && !(sub == "0" && childSub.empty())) continue;
        for (const auto& t : texts)
          if (U::xml_str(t, "id", true) == text) return true;
      }
    }
  }
  return false;
}

void JournalProgress::fromObject(const Dynamic& obj) {
  if (auto record = obj.kind() == Dynamic::Kind::Object ? vellum::core::cast<JournalProgress>(
                                                               obj.asObject())
                                                         : nullptr) {
    // The lists are shared pointers, so their contents are copied; otherwise a later unlock in one
    // record would show in the other. A null list becomes an empty one.
    auto copy = [](const Texts& list) {
      return std::make_shared<std::vector<std::string>>(list ? *list : std::vector<std::string>{});
    };
    content_unlocked = copy(record->content_unlocked);
    pages_visited = copy(record->pages_visited);
    return;
  }
  auto map = obj.kind() == Dynamic::Kind::Map ? obj.asMap() : nullptr;
  // With no map the lookup is replaced by an empty Dynamic, which textsOf turns into an empty
  // list, so old ids never survive the call.
  content_unlocked = textsOf(map ? map->get("content_unlocked") : Dynamic());
  pages_visited = textsOf(map ? map->get("pages_visited") : Dynamic());
}

void JournalProgress::destroy() {
  // Clearing comes before dropping the pointers: another holder of the same list sees it emptied
  // too.
  kite::util::KtArrayUtil::clearArray(content_unlocked);
  kite::util::KtArrayUtil::clearArray(pages_visited);
  content_unlocked = nullptr;
  pages_visited = nullptr;
}

void JournalProgress::unlockContent(const std::string& id, const std::string& sub) {
  // unlockContent("beasts:wolf", "lore") stores "beasts:wolf:lore", the form checkID looks for.
  addOnce(content_unlocked, sub.empty() ? id : id + ":" + sub);
}

bool JournalProgress::isLinkNew(const std::optional<std::string>& link) {
  // noId comes first because it also covers a missing link, which must not be dereferenced.
  return noId(link) || !contains(pages_visited, *link);
}

bool JournalProgress::checkID(const std::optional<std::string>& id) {
  if (noId(id)) return true;
  const auto parts = Conventions::split(*id, ':');
  // "beasts:wolf" is open at once, while "beasts:wolf:lore" must be in the list. An id of a single
  // part, such as "beasts", must be listed as well.
  if (parts.size() >= 2 && (parts.size() < 3 || parts[2].empty() || parts[2] == "null"))
    return true;
  return contains(content_unlocked, *id);
}

bool JournalProgress::fromXML(const XmlElement& xml, bool plus) {
  // Runs before the null check, so a save without a root leaves two empty lists and not those of
  // the slot loaded before.
  init();
  if (!xml) return false;
  for (const auto& journal : xml.elements("journal")) {
    const std::string written = U::xml_str(journal, "plus", true);
    if (!written.empty() && U::xml_bool(journal, "plus") != plus) continue;
    // Several `journal` elements may match the pass; their ids are appended in document order, and
    // repeats are kept as written.
    for (const auto& list : journal.elements("content_unlocked"))
      for (const auto& content : list.elements("content"))
        if (auto id = content.optionalAttribute("id")) content_unlocked->push_back(*id);
    for (const auto& list : journal.elements("pages_visited"))
      for (const auto& page : list.elements("page"))
        if (auto id = page.optionalAttribute("id")) pages_visited->push_back(*id);
  }
  return false;
}

XmlElement JournalProgress::toXML(bool plus) {
  // Parsing a skeleton puts both list elements in place, so they are written even when a list is
  // null or empty.
  XmlElement journal =
      XmlElement::parse(std::string("<journal plus=\"") + (plus ? "true" : "false") +
                            "\"><content_unlocked/><pages_visited/></journal>",
                        "journal")
          .firstElement();
  auto fill = [](XmlElement list, const char* name, const Texts& ids) {
    if (!ids) return;
    // One blank element is parsed and then copied for each id. The id goes in through
    // setAttribute, not through parsed text, so a quote or "&" in it cannot break the markup.
    const XmlElement blank = XmlElement::parse(std::string("<") + name + "/>", name).firstElement();
    for (const auto& id : *ids) list.insertCopy(blank, SIZE_MAX).setAttribute("id", id);
  };
  fill(journal.element("content_unlocked"), "content", content_unlocked);
  fill(journal.element("pages_visited"), "page", pages_visited);
  return journal;
}

void JournalProgress::pageVisited(const std::string& id) { addOnce(pages_visited, id); }

bool JournalProgress::fromXMLText(const std::string& xml, bool plus) {
  return fromXML(XmlElement::parse(xml, "journal").firstElement(), plus);
}

std::string JournalProgress::toXMLText(bool plus) { return toXML(plus).print(); }

}  // namespace com::corvanta::vexil

// Methods in the record's slot order.
VELLUM_DEFINE_CLASS(com::corvanta::vexil::JournalProgress, "com.corvanta.vexil.JournalProgress",
                    vellum::core::Object) {
  using J = JournalProgress;
  // By name, fromXML and toXML are bound to the text forms, so a reflected caller passes and
  // receives strings, not elements.
  c.method("getNewEntries", &J::getNewEntries)
      .method("checkVisit", &J::checkVisit)
      .method("fromObject", &J::fromObject)
      .method("destroy", &J::destroy)
      .method("unlockContent", &J::unlockContent)
      .method("isLinkNew", &J::isLinkNew)
      .method("checkID", &J::checkID)
      .method("fromXML", &J::fromXMLText)
      .method("toXML", &J::toXMLText)
      .method("pageVisited", &J::pageVisited)
      .constructor();
}
