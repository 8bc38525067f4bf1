#include "vexil/UU.h"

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
#include "vellum/display/Bitmap.h"
#include "vellum/display/BitmapData.h"
#include "vellum/filters/BlurFilter.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/Conventions.h"
#include "vexil/Main.h"
#include "vexil/NameValue.h"
#include "vexil/SoundManager.h"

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

std::vector<std::string> split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      parts.emplace_back(text.substr(start));
      return parts;
    }
    parts.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
}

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
  std::vector<const void*> _path;

  void enter(const void* container, const std::string& what) {
    if (std::find(_path.begin(), _path.end(), container) != _path.end())
      throw Error("UU.deepCopy: the value contains itself (through " + what + ")");
    if (static_cast<int32_t>(_path.size()) >= UU::MAX_COPY_DEPTH)
      throw Error("UU.deepCopy: the value is nested deeper than " +
                  Num::toText(UU::MAX_COPY_DEPTH) + " levels");
    _path.push_back(container);
  }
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

bool UU::boolify(const Text& text) {
  if (!text) return false;
  std::string folded = Conventions::lower(*text);
  return folded == "true" || folded == "1";
}

std::optional<vellum::geom::Point> UU::pointify(const Text& text) {
  if (!text) return std::nullopt;
  std::string s = *text;
  for (char c : {'(', ')', ' ', '=', ':'}) removeAll(s, c);
  if (s.find(',') == std::string::npos) std::replace(s.begin(), s.end(), 'x', ',');
  auto parts = split(s, ',');
  if (parts.size() != 2) return std::nullopt;
  return vellum::geom::Point{Num::parseFloat(parts[0]), Num::parseFloat(parts[1])};
}

std::vector<Ref<NameValue>> UU::makeNameValueArray(std::string_view text) {
  std::vector<Ref<NameValue>> out;
  for (const auto& entry : split(text, ',')) {
    auto parts = split(entry, ':');
    out.push_back(make<NameValue>(parts[0], parts.size() > 1 ? parts[1] : std::string()));
  }
  return out;
}

UU::Text UU::fastAtt(const vellum::xml::XmlElement& element, std::string_view name) {
  return element.optionalAttribute(name);
}

int32_t UU::indexOf(const DynamicArray& list, const Dynamic& value) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == value) return static_cast<int32_t>(i);
  return -1;
}

Dynamic UU::deepCopy(const Dynamic& value) {
  return DeepCopier().copy(value);
}

double UU::vectorToRotation(const Ref<kite::math::KtVector>& vector) {
  double x = vector->x;
  double y = vector->y;
  double a = std::atan(y / x);
  if (y < 0 && x > 0) return a;
  if (x < 0) return a + std::numbers::pi;
  return a + 2 * std::numbers::pi;
}

double UU::pt600(double length) {
  return length * (kite::KtG::height / 600.0);
}

double UU::pt1200(double length) {
  return length * (kite::KtG::height / 1200.0);
}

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

void UU::clearSprite(const Ref<kite::KtSprite>& sprite, bool unique) {
  sprite->makeGraphic(Conventions::toInt(sprite->width), Conventions::toInt(sprite->height),
                      0x00000000u, unique);
}

void UU::stampCentered(const Ref<kite::KtSprite>& target, const Ref<kite::KtSprite>& source) {
  target->stamp(source, Conventions::toInt((target->width - source->width) * 0.5),
                Conventions::toInt((target->height - source->height) * 0.5));
}

namespace {

// A channel value truncated through the game's conversion. Clamped first, so a huge product or
// amount cannot wrap around 32 bits into an unrelated channel value; NaN still gives 0.
int32_t channel(double v) {
  return Conventions::toInt(std::clamp(v, -512.0, 512.0));
}

}  // namespace

kite::util::KtColor UU::colorMult(kite::util::KtColor color, const std::vector<double>& factors) {
  auto factor = [&](size_t i) { return i < factors.size() ? factors[i] : 0.0; };
  color.set_red(channel(color.get_red() * factor(0)));
  color.set_green(channel(color.get_green() * factor(1)));
  color.set_blue(channel(color.get_blue() * factor(2)));
  return color;
}

kite::util::KtColor UU::colorAdd(kite::util::KtColor color, const std::vector<double>& amounts) {
  auto amount = [&](size_t i) { return i < amounts.size() ? channel(amounts[i]) : 0; };
  color.set_red(color.get_red() + amount(0));
  color.set_green(color.get_green() + amount(1));
  color.set_blue(color.get_blue() + amount(2));
  return color;
}

Ref<vellum::display::BitmapData> UU::blurImage(const Ref<vellum::display::BitmapData>& bitmap,
                                               double amount) {
  auto picture = make<vellum::display::Bitmap>(bitmap);
  auto filters = std::make_shared<vellum::filters::FilterList>();
  filters->push_back(make<vellum::filters::BlurFilter>(amount, amount, 2));
  picture->set_filters(filters);
  auto out =
      make<vellum::display::BitmapData>(bitmap->width(), bitmap->height(), true, 0x00000000u);
  out->draw(*picture, nullptr, nullptr, vellum::display::BlendMode::Normal, nullptr, true);
  return out;
}

void UU::playTitleMusic() {
  auto& mgr = Main::sound_mgr;
  if (!mgr || mgr->getCurrMusic() == "title") return;
  mgr->prepareIntroAndLoop("title");
  mgr->playIntroWithLoop();
}

}  // namespace com::corvanta::vexil
