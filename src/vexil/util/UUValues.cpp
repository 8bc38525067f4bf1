// Value helpers of UU: dynamic values as numbers and flags, prices, copies, points, rounding.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "kite/KtG.h"
#include "kite/KtSprite.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/math/KtVector.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/text/TextLayout.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/NameValue.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using vellum::core::Dynamic;
using vellum::core::DynamicArray;
using vellum::core::DynamicMap;
using vellum::core::Error;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Object;
using vellum::core::Ref;

namespace {

void removeAll(std::string& text, char c) {
  text.erase(std::remove(text.begin(), text.end(), c), text.end());
}

// The containers being copied, outermost first: meeting one again is a cycle.
class DeepCopier {
 public:
  Dynamic copy(const Dynamic& value) {
    switch (value.kind()) {
      case Dynamic::Kind::Array:
        return copyArray(value.asArray());
      case Dynamic::Kind::Map:
        return copyMap(value.asMap());
      case Dynamic::Kind::Object:
        return copyObject(value.asObject());
      default:
        return value;  // null, booleans, numbers and texts
    }
  }

 private:
  // Holds only the containers open at this moment, not all those seen. One that is reachable by
  // two separate branches is therefore legal and gets copied twice.
  std::vector<const void*> _path;

  // Must run before the contents are copied. For a map holding itself, the first call records it
  // and the call for the inner value finds it and throws; without this the recursion would not
  // end. At MAX_COPY_DEPTH open containers one more is refused.
  void enter(const void* container, const std::string& what) {
    if (std::find(_path.begin(), _path.end(), container) != _path.end())
      throw Error("UU.deepCopy: the value contains itself (through " + what + ")");
    if (static_cast<int32_t>(_path.size()) >= UU::MAX_COPY_DEPTH)
      throw Error("UU.deepCopy: the value is nested deeper than " +
                  Num::toText(UU::MAX_COPY_DEPTH) + " levels");
    _path.push_back(container);
  }
  // Pairs with each enter. After a throw the entries stay behind, which does no harm because
  // deepCopy makes a new copier for every call.
  void leave() { _path.pop_back(); }

  Dynamic copyArray(const Ref<DynamicArray>& source) {
    enter(source.get(), "an array");
    auto out = Dynamic::array();
    out->reserve(source->size());
    for (size_t i = 0; i < source->size(); ++i) out->push_back(copy((*source)[i]));
    leave();
    return out;
  }

  Dynamic copyMap(const Ref<DynamicMap>& source) {
    enter(source.get(), "a map");
    auto out = Dynamic::map();
    for (const auto& [key, v] : source->entries()) out->set(key, copy(v));
    leave();
    return out;
  }

  Dynamic copyObject(const Ref<Object>& source) {
    // Points, and rectangles below, are copied by value and do not count as a level of depth. An
    // object of a derived class matches too, and its copy is a plain point. putWeak comes last,
    // after the coordinates have been read.
    if (auto point = std::dynamic_pointer_cast<kite::math::KtPoint>(source)) {
      auto out = make<kite::math::KtPoint>(point->x, point->y);
      point->putWeak();
      return out;
    }
    if (auto rect = std::dynamic_pointer_cast<kite::math::KtRect>(source)) {
      auto out = make<kite::math::KtRect>(rect->x, rect->y, rect->width, rect->height);
      rect->putWeak();
      return out;
    }
    const auto& cls = source->getClass();
    enter(source.get(), cls.name());
    // A new object of the same class is made and filled through its registered members. Computed
    // ones are skipped, and a field that is not registered keeps whatever create gave it.
    Ref<Object> out = cls.create();
    for (const auto& name : cls.memberNames()) {
      const auto* member = cls.findMember(name);
      if (!member || member->computed) continue;
      member->setField(*out, copy(member->get(*source)));
    }
    leave();
    return out;
  }
};

}  // namespace

// Texts are parsed and numbers converted; null, booleans and containers all give 0, so a result of
// 0 does not prove that a number was there.
double UU::floatify(const Dynamic& value) {
  switch (value.kind()) {
    case Dynamic::Kind::String:
      return Num::parseFloat(value.asString());
    case Dynamic::Kind::Int:
    case Dynamic::Kind::Float:
      return value.asFloat();
    default:
      return 0;
  }
}

// Texts are parsed as integers directly, without passing through a double. Null, booleans and
// containers give 0.
int32_t UU::intify(const Dynamic& value) {
  switch (value.kind()) {
    case Dynamic::Kind::String:
      return Num::parseInt(value.asString());
    case Dynamic::Kind::Float:
      return Conventions::toInt(value.asFloat());
    case Dynamic::Kind::Int:
      return value.asInt();
    default:
      return 0;
  }
}

// Only "true" in any letter case and "1" count as true; "yes", "1.0" and " true" with a space are
// false.
bool UU::boolify(const Text& text) {
  if (!text) return false;
  std::string folded = Conventions::lower(*text);
  return folded == "true" || folded == "1";
}

// Accepts forms such as "(3, 4)" and "3x4", which both become "3,4" and give the point (3, 4).
// Anything that does not split into exactly two parts gives no point.
std::optional<vellum::geom::Point> UU::pointify(const Text& text) {
  if (!text) return std::nullopt;
  std::string s = *text;
  for (char c : {'(', ')', ' ', '=', ':'}) removeAll(s, c);
  // An 'x' is a separator only when there is no comma.
  if (s.find(',') == std::string::npos) std::replace(s.begin(), s.end(), 'x', ',');
  auto parts = Conventions::split(s, ',');
  if (parts.size() != 2) return std::nullopt;
  return vellum::geom::Point{Num::parseFloat(parts[0]), Num::parseFloat(parts[1])};
}

// "a:1,b" gives a with "1" and b with an empty value. Order and repeated names are kept, and
// anything after a second colon is dropped.
std::vector<Ref<NameValue>> UU::makeNameValueArray(std::string_view text) {
  std::vector<Ref<NameValue>> out;
  for (const auto& entry : Conventions::split(text, ',')) {
    auto parts = Conventions::split(entry, ':');
    out.push_back(make<NameValue>(parts[0], parts.size() > 1 ? parts[1] : std::string()));
  }
  return out;
}

UU::Text UU::fastAtt(const vellum::xml::XmlElement& element, std::string_view name) {
  return element.optionalAttribute(name);
}

// Gives the first match by Dynamic's own equality, or -1 if there is none.
int32_t UU::indexOf(const DynamicArray& list, const Dynamic& value) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == value) return static_cast<int32_t>(i);
  return -1;
}

// Throws an Error for a value that contains itself or is nested too deeply, so callers never
// receive a partial copy.
Dynamic UU::deepCopy(const Dynamic& value) {
  return DeepCopier().copy(value);
}

double UU::vectorToRotation(const Ref<kite::math::KtVector>& vector) {
  double x = vector->x;
  double y = vector->y;
  // atan covers only the right half plane, so the cases below pick the quadrant. (1, -1) gives
  // -pi/4, (-1, 1) gives 3pi/4 and (1, 1) gives 9pi/4: results are not brought into a single turn,
  // so compare directions and not raw values. A zero vector gives NaN.
  double a = std::atan(y / x);
  if (y < 0 && x > 0) return a;
  if (x < 0) return a + std::numbers::pi;
  return a + 2 * std::numbers::pi;
}

// Scales a length designed for a 600-row screen to the current height: at 1200 rows, 10 becomes
// 20.
double UU::pt600(double length) {
  return length * (kite::KtG::height / 600.0);
}

namespace {
// The texts' design is the 600-row game's: a size of it scaled lays its lines out as there.
const bool textDesignInstalled = [] {
  // Set while this constant is initialised, so no call is needed to install it. The height is read
  // each time the function runs, so later size changes count; until there is a height the scale is
  // 1.
  vellum::text::TextLayout::designScale = [] {
    return kite::KtG::height > 0 ? UU::pt600(1) : 1.0;
  };
  return true;
}();
}  // namespace

// The same for a 1200-row design: at 600 rows, 10 becomes 5.
double UU::pt1200(double length) {
  return length * (kite::KtG::height / 1200.0);
}

// Brings a sprite to whole coordinates and then, for a group, each member and nested group in
// turn. The group goes first, so whatever its setters do to the members' positions is made whole
// afterwards. Null members are skipped by the check at the top.
void UU::roundThing(const Ref<kite::KtSprite>& sprite) {
  if (!sprite) return;
  sprite->set_x(Conventions::toInt(sprite->x));
  sprite->set_y(Conventions::toInt(sprite->y));
  if (auto group = std::dynamic_pointer_cast<kite::addons::ui::KtUIGroup>(sprite)) {
    auto members = group->_sprites;  // held: a member's setter cannot free the list under us
    if (!members) return;
    for (size_t i = 0; i < members->size(); ++i) roundThing((*members)[i]);
  }
}

}  // namespace com::corvanta::vexil
