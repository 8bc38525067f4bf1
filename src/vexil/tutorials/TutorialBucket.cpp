/*
 * Reads tutorial elements into buckets of pages, actions, parameters and conditions. Both public
 * readers build a Form, whose strict flag picks the rules, and hand it the element; the Form
 * checks the counts, reads the attributes in a fixed order and builds each page on the way. Pages
 * and actions that do not suit the current campaign mode are left out at this point, so a finished
 * bucket reflects the mode in force when it was read. An error leaves as an exception, and no
 * partly read bucket is returned.
 */
#include "vexil/tutorials/TutorialBucket.h"

#include <optional>

#include "kite/addons/ui/U.h"
#include "kite/math/KtPoint.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vexil/data/OmniData.h"
#include "vexil/tutorials/TutorialAction.h"
#include "vexil/tutorials/TutorialEntry.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

using kite::addons::ui::U;
using kite::math::KtPoint;
using vellum::core::make;
using vellum::core::Ref;
using vellum::xml::XmlElement;

namespace {

// Children of one name, counted without building views of them.
size_t countOf(const XmlElement& e, const char* name) {
  size_t n = 0;
  for (auto c = e.node().child(name); c; c = c.next_sibling(name)) ++n;
  return n;
}

// The two readers of the one form: what differs between them is decided here alone.
struct Form {
  // True for the map reader. The source is put in front of error messages, and an empty one leaves
  // the message bare.
  bool strict;
  std::string source;

  [[noreturn]] void fail(const std::string& what) const {
    throw vellum::core::Error(source.empty() ? what : source + ": " + what);
  }
  void cap(const XmlElement& e, const char* name, size_t most, const char* what) const {
    // Exactly the maximum is still accepted: 64 param elements pass and 65 throw.
    if (countOf(e, name) > most)
      fail(e.name() + " has more than " + std::to_string(most) + " " + what);
  }
  // Required by the map reader; the data reader's default is the empty text.
  std::string required(const XmlElement& e, const char* a, bool lowerInData = false) const {
    // The strict reader asks only that the attribute is there, so an empty value passes. It also
    // ignores lowerInData and returns the text as written.
    auto v = e.optionalAttribute(a);
    if (strict) {
      if (!v) fail(e.name() + " is missing attribute " + a);
      return *v;
    }
    return !v ? std::string() : lowerInData ? Conventions::lower(*v) : *v;
  }
  // Optional in both; the data reader lower-cases where the form says so.
  std::string optional(const XmlElement& e, const char* a, bool lowerInData = false) const {
    auto v = e.optionalAttribute(a);
    return !v ? std::string() : lowerInData && !strict ? Conventions::lower(*v) : *v;
  }
  // The data reader takes "true" or "1" in any case, the map reader "true" as written.
  bool flag(const XmlElement& e, const char* a) const {
    auto v = e.optionalAttribute(a);
    if (!v) return false;
    return strict ? *v == "true" : U::boolify(*v);
  }
  double number(const XmlElement& e, const char* a) const {
    // A missing number is 0 for the data reader and an error for the map reader, which gets it
    // through required.
    if (!strict) return U::xml_f(e, a, 0);
    return U::toFloat(required(e, a));
  }
  Ref<KtPoint> point(double x, double y) const {
    return strict ? KtPoint::get(x, y) : make<KtPoint>(x, y);
  }
  Ref<StructStringStringPair> pair(const XmlElement& e, const char* a, const char* b,
                                   bool lowerInData) const {
    // Read into named locals because the order in which call arguments are evaluated is
    // unspecified; this way a pair lacking both attributes reports the first one.
    std::string first = required(e, a, lowerInData);
    std::string second = required(e, b, lowerInData);
    return make<StructStringStringPair>(std::move(first), std::move(second));
  }

  Ref<TutorialEntry> page(const XmlElement& t, bool plusMode) const {
    // Title and text are read before the plus filter, so in a map even a page that is then left
    // out must have both. A null result means the page was filtered out, not that it failed.
    const std::string title = required(t, "title");
    const std::string text = required(t, "text");
    const std::string plus = optional(t, "plus", true);
    // Tested on the title as written in the element, in any case, before any text lookup.
    const bool speech = title.size() >= 4 && Conventions::lower(title.substr(0, 4)) == "talk";
    if (!TutorialBucket::passesPlus(plusMode, plus, speech)) return nullptr;
    std::optional<TutorialEntry::Arrow> arrows[2];
    size_t n = 0;
    for (const XmlElement& a : t.elements("arrow")) {
      // A third arrow and those after it are ignored without an error.
      if (n == 2) break;
      arrows[n++] = TutorialEntry::Arrow{Conventions::lower(optional(a, "target_type")),
                                         Conventions::lower(optional(a, "target_value"))};
    }
    Ref<KtPoint> offset;
    if (t.hasElement("offset")) {
      const XmlElement o = t.element("offset");
      double x = number(o, "x"), y = number(o, "y");
      // In a map an offset of (0, 0) becomes (-100, 0), while (0, 5) stays as it is. The data
      // reader keeps (0, 0).
      if (strict && x == 0 && y == 0) x = -100;
      offset = point(x, y);
    }
    Ref<KtPoint> arrowPoint, boxSize, boxPos;
    std::string facing, targetType, targetValue;
    bool mouseOver = false;
    if (t.hasElement("tut_arrow")) {
      const XmlElement a = t.element("tut_arrow");
      const double x = number(a, "x"), y = number(a, "y");
      arrowPoint = point(x, y);
      facing = required(a, "facing");
      targetType = optional(a, "target_type");
      targetValue = optional(a, "target_value");
      // The box is tied to the arrow: without a tut_arrow a tut_box is not read at all. With an
      // arrow but no box, the data reader leaves size and position null.
      if (strict && !t.hasElement("tut_box")) fail(t.name() + " is missing element tut_box");
      if (t.hasElement("tut_box")) {
        const XmlElement b = t.element("tut_box");
        const double w = number(b, "w"), h = number(b, "h");
        const double bx = number(b, "x"), by = number(b, "y");
        boxSize = point(w, h);
        boxPos = point(bx, by);
      }
      // Both readers take "true" or "1" in any case here.
      mouseOver = U::boolify(optional(a, "mouse_over"));
    }
    return make<TutorialEntry>(title, text, arrows[0], arrows[1], offset, arrowPoint, facing,
                               targetType, targetValue, boxSize, boxPos, mouseOver);
  }

  Ref<TutorialBucket> bucket(const XmlElement& e) const {
    // The counts are checked before anything is allocated for the children, so an oversized
    // element is refused early.
    cap(e, "param", TutorialBucket::MAX_VALUES, "param elements");
    cap(e, "dont_show", TutorialBucket::MAX_VALUES, "dont_show elements");
    cap(e, "action", TutorialBucket::MAX_ACTIONS, "action elements");
    cap(e, "tut", TutorialBucket::MAX_PAGES, "tut elements");
    // Without a hub the pass counts as not plus. The value is read once, so all pages and actions
    // of the bucket are filtered alike.
    const bool plusMode = OmniData::OMNI && OmniData::OMNI->PLAY_PLUS;
    std::string trigger = required(e, "trigger", true);
    TutorialBucket::Pairs params, conditions;
    // The data reader lower-cases a parameter's type and value, but keeps the case of conditions
    // and their values.
    for (const XmlElement& p : e.elements("param")) params.push_back(pair(p, "type", "value", true));
    for (const XmlElement& d : e.elements("dont_show"))
      conditions.push_back(pair(d, "condition", "value", false));
    std::string id = optional(e, "id");
    // No locked element means unlocked. Once the element is there, a map must give its value, and
    // only "true" as written locks; the data reader also takes "1" and treats a missing value as
    // unlocked.
    const bool locked = e.hasElement("locked") && [&] {
      const XmlElement l = e.element("locked");
      if (strict) return required(l, "value") == "true";
      return flag(l, "value");
    }();
    std::string unlocks = e.hasElement("unlock") ? required(e.element("unlock"), "id") : "";
    const bool always = flag(e, "always_show");
    TutorialBucket::Actions actions;
    for (const XmlElement& a : e.elements("action")) {
      std::string actionId = required(a, "id");
      std::vector<std::string> ps;
      // The list has five entries whatever the element holds, with absent parameters as empty
      // strings, so p3 is found at index 2 even when p1 and p2 are missing.
      for (const char* p : {"p1", "p2", "p3", "p4", "p5"}) ps.push_back(optional(a, p));
      if (TutorialBucket::passesPlus(plusMode, optional(a, "plus", true), false))
        actions.push_back(make<TutorialAction>(std::move(actionId), std::move(ps)));
    }
    TutorialBucket::Pages pages;
    // Filtered pages leave no gap, so a page's index in the bucket can differ from its position in
    // the file.
    for (const XmlElement& t : e.elements("tut"))
      if (auto p = page(t, plusMode)) pages.push_back(p);
    auto b = make<TutorialBucket>(std::move(trigger), std::move(params), std::move(pages),
                                  std::move(conditions), locked, std::move(unlocks),
                                  std::move(actions), always);
    // The constructor arguments do not include the id, so it is set afterwards, here and in copy.
    b->id = std::move(id);
    return b;
  }
};

}  // namespace

void TutorialBucket::init(std::string trigger_, Pairs t_values_, Pages list_tuts_,
                          Pairs dont_show_conds_, bool locked_, std::string unlocks_,
                          Actions list_actions_, bool always_show_) {
  list_tuts = std::move(list_tuts_);
  trigger = std::move(trigger_);
  t_values = std::move(t_values_);
  list_actions = std::move(list_actions_);
  dont_show_conds = std::move(dont_show_conds_);
  locked = locked_;
  unlocks = std::move(unlocks_);
  always_show = always_show_;
  // Goes through the virtual method, whose version here returns false, so a new bucket starts as
  // not shown.
  shownYet = checkDontShows();
}

void TutorialBucket::destroy() {}

bool TutorialBucket::checkDontShows() { return false; }

Ref<TutorialBucket> TutorialBucket::copy() {
  Actions actions;
  actions.reserve(list_actions.size());
  // A null action stays null in its place, which keeps the indices of both lists equal. The seen
  // state is not carried over: pagesSeen starts false in the copy.
  for (const auto& a : list_actions) actions.push_back(a ? a->copy() : nullptr);
  auto c = make<TutorialBucket>(trigger, t_values, list_tuts, dont_show_conds, locked, unlocks,
                                std::move(actions), always_show);
  c->id = id;
  return c;
}

std::string TutorialBucket::toString() {
  std::string pages;
  for (size_t i = 0; i < list_tuts.size(); ++i)
    pages += (i ? "," : "") + (list_tuts[i] ? list_tuts[i]->toString() : std::string("null"));
  return "TutorialBucket{" + id + ":" + trigger + " tuts=[" + pages + "]}";
}

bool TutorialBucket::passesPlus(bool plusMode, const std::string& plus, bool speech) {
  // Outside plus mode an empty plus or "false" passes, since both sides are false; in plus mode
  // "true" passes. "all" passes in both modes. A speech page passes in both unless it says
  // "false", so a speech page without the attribute also appears in plus mode. The comparison is
  // exact, and the map reader does not lower-case the value beforehand.
  return plusMode == (plus == "true") || plus == "all" || (speech && plus != "false");
}

Ref<TutorialBucket> TutorialBucket::fromXML(const XmlElement& element) {
  return Form{false, element.source()}.bucket(element);
}

Ref<TutorialBucket> TutorialBucket::fromMapXML(const XmlElement& element) {
  return Form{true, element.source()}.bucket(element);
}

TutorialBucket::Buckets TutorialBucket::listFromXML(const std::vector<XmlElement>& elements,
                                                    bool strict) {
  // The limit holds for the sum over all elements, and the whole count is done before the first
  // bucket is read. Two files with 600 tutorials each fail on the second, and the error names that
  // second file.
  size_t total = 0;
  for (const XmlElement& e : elements) {
    total += countOf(e, "tutorial");
    if (total > MAX_TUTORIALS)
      Form{strict, e.source()}.fail("more than " + std::to_string(MAX_TUTORIALS) + " tutorials");
  }
  Buckets out;
  out.reserve(total);
  for (const XmlElement& e : elements)
    for (const XmlElement& t : e.elements("tutorial"))
      out.push_back(strict ? fromMapXML(t) : fromXML(t));
  return out;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::TutorialBucket, "com.corvanta.vexil.TutorialBucket",
                    vellum::core::Object) {
  c.constructor();
}
