// Import fixes of UU: the data-driven rules that mend a save document before it is read, and
// the conditions a rule may carry.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kite/addons/ui/U.h"
#include "vellum/core/Error.h"
#include "vellum/core/Trace.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/NameValue.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::addons::ui::U;
using kite::util::KtColor;
using vellum::core::Ref;
using vellum::xml::XmlElement;

namespace {

// Gives an empty element both for an empty parent and for a missing name, so callers can chain
// lookups and test just the last result.
XmlElement child(const XmlElement& parent, std::string_view name) {
  return parent && parent.hasElement(name) ? parent.element(name) : XmlElement();
}

// Appends a new element of that name with the attributes in the given order.
void appendElement(XmlElement parent, const std::string& name,
                   const std::vector<std::pair<std::string, std::string>>& attributes) {
  // The element is built as text and then parsed, so each value has to be escaped here. Element
  // and attribute names go in as they are, and callers pass literals for them.
  std::string text = "<" + name;
  for (const auto& [a, v] : attributes) text += " " + a + "=\"" + XmlElement::escape(v) + "\"";
  text += "/>";
  parent.insertCopy(XmlElement::parse(text, "fix_import").firstElement(), SIZE_MAX);
}

// Writes six upper-case hex digits after 0x, two for each channel, so red 10, green 16, blue 255
// gives 0x0A10FF. Only these three channels reach the text.
std::string colorText(KtColor color) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%02X%02X%02X", color.get_red(), color.get_green(),
                color.get_blue());
  return buffer;
}

// "mult" or "add" of the numbers of `value` on the colour; any other operation gives 0.
KtColor operate(const std::string& operation, const std::string& value, KtColor base) {
  if (operation != "mult" && operation != "add") return KtColor(0u);
  std::vector<double> numbers;
  std::vector<size_t> noNumber;
  for (const auto& part : Conventions::split(value, ',')) {
    const double n = U::toFloat(part);
    // The position is noted before the push, while numbers.size() is still the index of this part.
    // The 0 pushed in its place keeps later parts on their own channels: "10,x,5" gives the
    // numbers 10, 0, 5 and the noted position 1.
    if (std::isnan(n)) noNumber.push_back(numbers.size());
    numbers.push_back(std::isnan(n) ? 0 : n);
  }
  KtColor out = operation == "mult" ? UU::colorMult(base, numbers) : UU::colorAdd(base, numbers);
  // A part that is no number clears its channel, for "add" as for "mult".
  for (size_t i : noNumber) {
    // Positions 0, 1 and 2 are red, green and blue; a bad part further on touches no channel.
    // Without this step an "add" with a bad part would add 0 and keep the base channel.
    if (i == 0) out.set_red(0);
    if (i == 1) out.set_green(0);
    if (i == 2) out.set_blue(0);
  }
  return out;
}

// An index outside the list, negative ones included, reads as colour 0 instead of failing, so a
// rule may name an entry that a shorter palette lacks.
KtColor entry(const std::vector<KtColor>& list, int32_t i) {
  return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)]
                                                         : KtColor(0u);
}

// Limits how far one rule can lengthen a palette, since the position comes from the rules file.
// The sum is made in 64 bits so that it cannot wrap. A negative position passes here, and callers
// handle it themselves.
bool tooFar(int32_t position, size_t size, const char* what) {
  if (position <= static_cast<int64_t>(size) + UU::MAX_COLOR_GROWTH) return false;
  vellum::core::Trace::trace(vellum::core::Dynamic(
      std::string("fix_import: a colors ") + what + " at " + std::to_string(position) +
      " lies past " + std::to_string(UU::MAX_COLOR_GROWTH) + " entries beyond its list; skipped"));
  return true;
}

}  // namespace

// ---- the rules

XmlElement UU::fixImportXML(const XmlElement& root) {
  // Rules run in file order on the same document, so a later rule sees what earlier ones changed.
  // The fixes edit through element handles, which is why their return values can be ignored and
  // root itself is returned.
  const XmlElement rules = U::xml("fix_import", "xml", true, "assets/xml/", MAX_DATA_FILE_BYTES);
  if (!rules) throw vellum::core::Error("fix_import: the import rules file is missing");
  for (const auto& rule : rules.elements("fix")) {
    const std::string version = U::xml_str(rule, "version");
    bool selected = version == "all" || version == "full";
    const std::string cond = U::xml_str(rule, "if_cond");
    const std::string value = U::xml_str(rule, "if_value");
    const bool plus = U::xml_bool(rule, "plus");
    // A condition replaces the version test instead of adding to it: a rule for "all" whose
    // condition fails is skipped, and a rule for another version runs if its condition holds.
    if (!cond.empty()) selected = testImportCondition(root, cond, value, plus);
    if (!selected) continue;
    const std::string id = U::xml_str(rule, "id");
    if (id == "reset_plot")
      fixResetPlotXML(root, plus, U::xml_str(rule, "match"), U::xml_str(rule, "partial_match"));
    else if (id == "start_pearl_if_played")
      fixStartPearlIfPlayed(root, plus, U::xml_str(rule, "pearl"));
    else if (id == "plot_not_exist")
      fixAddPlotXML(root, U::xml_str(rule, "plot"), U::xml_str(rule, "next"), plus);
    else if (id == "connection")
      fixConnectionXML(root, plus, U::xml_str(rule, "a_str"), U::xml_str(rule, "b_str"),
                       U::xml_str(rule, "replace_id"));
    else if (id == "plot")
      fixPlotXML(root, U::xml_str(rule, "plot"), U::xml_str(rule, "next"),
                 U::xml_str(rule, "replace_id"), plus);
    else if (id == "colors")
      fixColorXML(root, rule);
    else if (id == "item")
      fixItemXML(root, rule);
  }
  return root;
}

XmlElement UU::fixResetPlotXML(const XmlElement& root, bool plus, const std::string& match,
                               const std::string& partialMatch) {
  // A missing section means there is nothing to mend, so the document goes back unchanged; the
  // other fixes treat it the same way.
  XmlElement section = getXMLProgress(root, plus);
  if (!section) return root;
  std::vector<XmlElement> gone;
  for (auto& plot : section.elements("plot")) {
    const std::string identity = U::xml_name(plot);
    // The empty checks matter most for the partial match: an empty string is found in every name,
    // so a rule without that attribute would otherwise remove every plot.
    if ((!match.empty() && identity == match) ||
        (!partialMatch.empty() && identity.find(partialMatch) != std::string::npos))
      gone.push_back(plot);
  }
  // Plots are detached only after the walk, so the section does not change while its elements are
  // being visited.
  for (auto& plot : gone) plot.unparent();
  return root;
}

XmlElement UU::fixStartPearlIfPlayed(const XmlElement& root, bool plus, const std::string& pearl) {
  XmlElement section = getXMLProgress(root, plus);
  if (!section) return root;
  // One pass answers two separate questions about the pearl elements with this id, of which there
  // may be several: whether one of them records a pass on a listed difficulty, and which one
  // already carries a started attribute.
  bool played = false;
  XmlElement mark;
  for (const auto& p : section.elements("pearl")) {
    if (U::xml_str(p, "id", true) != pearl) continue;
    const std::string status = U::xml_str(p, "status", true);
    const std::string diff = U::xml_str(p, "diff", true);
    if ((status == "pass" || status == "perfect") &&
        (diff == "casual" || diff == "easy" || diff == "medium" || diff == "hard"))
      played = true;
    // The last element with a non-empty started attribute is kept, whatever its status, so that
    // the mark below is updated in place and no second one is added.
    if (!U::xml_str(p, "started", true).empty()) mark = p;
  }
  if (!played) return root;
  if (mark)
    mark.setAttribute("started", "true");
  else
    appendElement(section, "pearl", {{"id", pearl}, {"started", "true"}});
  return root;
}

XmlElement UU::fixAddPlotXML(const XmlElement& root, const std::string& plot,
                             const std::string& next, bool plus) {
  // Its own choice of section: the plus one needs no cutscene, and falls back to the first.
  XmlElement section = plus ? child(root, "progress_plus") : XmlElement();
  if (!section) section = child(root, "progress");
  if (!section) return root;
  // A plot that is already there keeps its own next, so applying the rule again adds nothing.
  for (const auto& p : section.elements("plot"))
    if (U::xml_str(p, "id") == plot) return root;
  appendElement(section, "plot", {{"id", plot}, {"next", next}});
  return root;
}

XmlElement UU::fixConnectionXML(const XmlElement& root, bool plus, const std::string& aStr,
                                const std::string& bStr, const std::string& replaceId) {
  XmlElement section = getXMLProgress(root, plus);
  if (!section) return root;
  for (auto& link : section.element("connections").elements("link")) {
    if (U::xml_str(link, "a_str") != aStr || U::xml_str(link, "b_str") != bStr) continue;
    // Both attributes change together: b is blanked so that its earlier content does not stay
    // beside the new b_str. The loop goes on, so each link with this pair of ends is redirected.
    link.setAttribute("b", "");
    link.setAttribute("b_str", replaceId);
  }
  return root;
}

XmlElement UU::fixPlotXML(const XmlElement& root, const std::string& plot,
                          const std::string& next, const std::string& replaceId, bool plus) {
  XmlElement section = getXMLProgress(root, plus);
  if (!section) return root;
  for (auto& p : section.elements("plot")) {
    if (U::xml_str(p, "id") != plot) continue;
    // A next of "*" redirects the plot wherever it led; otherwise only a plot whose next equals
    // the given one is changed.
    if (next == "*" || U::xml_str(p, "next") == next) p.setAttribute("next", replaceId);
  }
  return root;
}

XmlElement UU::fixColorXML(const XmlElement& root, const XmlElement& rule) {
  const std::string charClass = U::xml_str(rule, "_class");
  // Without old_amt the rule fits only palettes whose count below is 0, while -1 fits a palette of
  // any size. Text that is no number becomes NaN, which equals nothing, so such a rule changes no
  // palette.
  double oldAmt = 0;
  if (auto text = rule.optionalAttribute("old_amt")) oldAmt = U::toFloat(*text);
  XmlElement party = child(root, "party");
  if (!party) return root;
  const auto changes = rule.elements("change");
  const auto replaces = rule.elements("replace");
  const auto inserts = rule.elements("insert");
  for (const auto& entryElement : party.elements("class_entry")) {
    if (U::xml_str(entryElement, "value") != charClass) continue;
    for (auto character : entryElement.elements("character")) {
      XmlElement colors = character.element("colors");
      const auto items = colors.elements("color");
      int32_t counted = 0;
      for (const auto& c : items) {
        const std::string v = U::xml_str(c, "value");
        // These two values are left out of the count, compared as text. A palette of 0xFF0000,
        // 0x101010 and 0x00FF00 counts as 2 and fits an old_amt of 2.
        if (v != "0x101010" && v != "0x000001") ++counted;
      }
      if (!(counted == oldAmt || oldAmt == -1)) continue;
      std::vector<KtColor> before;
      for (const auto& c : items) before.push_back(U::parseHex(U::xml_str(c, "value")));
      // Two lists are kept: conditions and source colours are read from before, while results go
      // to after. Replaces and inserts therefore do not see each other's output, and two replaces
      // can exchange entries 0 and 1 without the first spoiling the source of the second.
      std::vector<KtColor> after = before;
      for (const auto& change : changes) {
        const int32_t i = U::xml_i(change, "_index");
        // A change never lengthens the palette: an index outside it is skipped. A valid one is
        // written to both lists, so the replaces and inserts that follow work from the changed
        // colour.
        if (i >= 0 && static_cast<size_t>(i) >= before.size()) continue;
        const KtColor value = U::parseHex(U::xml_str(change, "value"));
        if (i < 0) continue;
        before[static_cast<size_t>(i)] = value;
        if (static_cast<size_t>(i) < after.size()) after[static_cast<size_t>(i)] = value;
      }
      for (const auto& replace : replaces) {
        const int32_t to = U::xml_i(replace, "_new");
        const int32_t from = U::xml_i(replace, "_old");
        const std::string operation = U::xml_str(replace, "operation");
        const std::optional<KtColor> when = U::xml_color(replace, "if");
        // A replace needs a readable "if" colour to compare with; without one, or with an empty
        // palette, it does nothing.
        if (!when || before.empty()) continue;
        if (from >= 0 && static_cast<size_t>(from) < before.size() &&
            before[static_cast<size_t>(from)] != *when)
          continue;
        // With a negative source index there is no entry of its own to compare, so the first
        // colour decides.
        if (from < 0 && before[0] != *when) continue;
        // Without an operation, value is itself a colour. With one, value is a list of numbers
        // applied to the source entry.
        const KtColor color =
            operation.empty() ? U::xml_color(replace, "value").value_or(KtColor(0u))
                              : operate(operation, U::xml_str(replace, "value"), entry(before, from));
        if (to < 0 || tooFar(to, after.size(), "replace")) continue;
        // Writing past the end fills the gap with colour 0: with 3 entries and a target of 5 the
        // list grows to 6, and entries 3 and 4 are 0.
        if (static_cast<size_t>(to) >= after.size()) after.resize(static_cast<size_t>(to) + 1, KtColor(0u));
        after[static_cast<size_t>(to)] = color;
      }
      for (const auto& insert : inserts) {
        const int32_t at = U::xml_i(insert, "_new");
        const KtColor color = operate(U::xml_str(insert, "operation"), U::xml_str(insert, "value"),
                                      entry(before, U::xml_i(insert, "_old")));
        if (tooFar(at, after.size(), "insert")) continue;
        // A negative position counts back from the end of the list as it stands after earlier
        // inserts: with 4 entries, -1 gives 3, just before the last one. The clamp then turns -9
        // into 0 and 6 into 4, so an insert past the end appends without filling a gap as a
        // replace does.
        int64_t position = at < 0 ? static_cast<int64_t>(after.size()) + at : at;
        position = std::clamp<int64_t>(position, 0, static_cast<int64_t>(after.size()));
        after.insert(after.begin() + position, color);
      }
      std::string text = "<colors>";
      for (const auto& c : after) text += "<color value=\"" + colorText(c) + "\"/>";
      text += "</colors>";
      // The whole element is replaced, not patched: the new one holds just the colour values, and
      // it goes in as the first child of the character.
      colors.unparent();
      character.insertCopy(XmlElement::parse(text, "fix_import").firstElement(), 0);
    }
  }
  return root;
}

XmlElement UU::fixItemXML(const XmlElement& root, const XmlElement& rule) {
  const std::string itemClass = U::xml_str(rule, "_class", true);
  const std::string type = U::xml_str(rule, "type", true);
  const std::string level = U::xml_str(rule, "level", true);
  XmlElement inventory = child(root, "inventory");
  if (!inventory) return root;
  // Only "*" is a wildcard. An attribute the rule leaves out reads as empty and so fits only items
  // where it is empty too.
  auto fits = [](const std::string& want, const std::string& have) {
    return want == "*" || want == have;
  };
  const auto replaces = rule.elements("replace");
  for (auto& item : inventory.elements("item")) {
    if (!fits(itemClass, U::xml_str(item, "_class", true)) ||
        !fits(type, U::xml_str(item, "type", true)) || !fits(level, U::xml_str(item, "level", true)))
      continue;
    // The item was matched before any edit, so every replace of the rule applies to it even after
    // its class or type has changed. Attributes a replace does not carry stay as they are, and
    // where two carry the same one the later wins.
    for (const auto& replace : replaces)
      for (const char* name : {"_class", "type", "level"})
        if (replace.hasAttribute(name)) item.setAttribute(name, U::xml_str(replace, name, true));
  }
  return root;
}

// ---- the conditions

bool UU::testImportCondition(const XmlElement& root, std::string_view condition,
                             std::string_view value, bool plus) {
  // Each kind named in the condition is tested against the full list of values, and all must hold.
  // A condition that yields no kinds counts as met.
  const auto values = makeNameValueArray(value);
  for (const auto& kind : makeNameValueArray(condition))
    if (!checkTestCondition(root, kind->name.value_or(""), values, plus)) return false;
  return true;
}

bool UU::checkTestCondition(const XmlElement& root, const std::string& kind,
                            const std::vector<Ref<NameValue>>& values, bool plus) {
  const XmlElement section = getXMLProgress(root, plus);
  const XmlElement journal = getXMLJournal(root, plus);
  for (const auto& item : values) {
    const std::string name = item ? item->name.value_or("") : std::string();
    // Anything but the exact text "true" counts as not expected, a missing value included.
    const bool expected = item && item->value.value_or("") == "true";
    bool holds;
    if (!section) {
      // Without the progress section nothing can be present, so a value that expects "true" fails
      // and any other passes, whatever the kind. An unknown kind is answered the same way at the
      // end of the chain.
      holds = !expected;
    } else if (kind == "journal_unlock_missing") {
      // The two journal unlock kinds ignore the expected flag, as the kind itself says which way
      // to test. With no journal the missing form holds and the other fails.
      holds = !checkJournalContentUnlocked(journal, item);
    } else if (kind == "journal_unlock") {
      holds = checkJournalContentUnlocked(journal, item);
    } else if (kind == "journal_progress_count") {
      const XmlElement unlocked = child(journal, "content_unlocked");
      const size_t count = unlocked ? unlocked.elements("content").size() : 0;
      bool ok = false;
      // The wanted count is carried in the name: "12" holds when there are exactly 12 content
      // elements. A journal without the list counts as 0, and text that is no number, or a
      // negative one, fails.
      const int32_t wanted = U::toInt(name, &ok);
      holds = ok && wanted >= 0 && static_cast<size_t>(wanted) == count;
    } else if (kind == "town_started" || kind == "pearl_visible") {
      bool found = false;
      for (const auto& p : section.elements("pearl"))
        if (U::xml_str(p, "id") == name &&
            (kind == "pearl_visible" || U::xml_bool(p, "town_started")))
          found = true;
      // Comparing with expected lets a rule ask for absence as well: a pearl that is not found
      // satisfies any value other than "true".
      holds = found == expected;
    } else {
      holds = !expected;
    }
    if (!holds) return false;
  }
  return true;
}

XmlElement UU::getXMLProgress(const XmlElement& root, bool plus) {
  if (!plus) return child(root, "progress");
  XmlElement section = child(root, "progress_plus");
  // A plus section without a cutscene is treated as missing, so fixes and conditions that come
  // through here leave it out.
  return section && section.hasElement("cutscene") ? section : XmlElement();
}

XmlElement UU::getXMLJournal(const XmlElement& root, bool plus) {
  if (!root || !root.hasElement("journal")) return XmlElement();
  XmlElement found;
  for (const auto& j : root.elements("journal"))
    if (U::xml_bool(j, "plus", true) == plus) found = j;
  return found;
}

bool UU::checkJournalContentUnlocked(const XmlElement& journal, const Ref<NameValue>& item) {
  const XmlElement unlocked = child(journal, "content_unlocked");
  if (!unlocked) return false;
  const std::string name = item ? item->name.value_or("") : std::string();
  // The name only has to occur within an id: "boss" is met by "boss_1". An empty name is therefore
  // met by the first content element there is.
  for (const auto& c : unlocked.elements("content"))
    if (U::xml_str(c, "id").find(name) != std::string::npos) return true;
  return false;
}

}  // namespace com::corvanta::vexil
