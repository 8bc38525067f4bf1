#include "vexil/util/UU.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numbers>
#include <sstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include <utf8proc.h>

#include "kite/KtG.h"
#include "kite/KtSprite.h"
#include "kite/addons/ui/KtUI9SliceSprite.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/util/KtColorTransformUtil.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/U.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/math/KtVector.h"
#include "kite/input/actions/KtActionInputAnalogGamepad.h"
#include "kite/input/actions/KtActionInputDigitalGamepad.h"
#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/text/KtText.h"
#include "lexicon/Replace.h"
#include "loom/system/System.h"
#include "vellum/Assets.h"
#include "vellum/Lib.h"
#include "vellum/core/DurableFile.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/PathCheck.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/Sys.h"
#include "vellum/display/Application.h"
#include "vellum/display/Bitmap.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/Stage.h"
#include "vellum/filters/BlurFilter.h"
#include "vellum/system/Capabilities.h"
#include "vellum/text/TextField.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/battle/BattleLayout.h"
#include "vexil/progress/BonusProgress.h"
#include "vexil/party/Character.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/progress/JournalProgress.h"
#include "vexil/progress/PartySaveData.h"
#include "vexil/progress/CharacterSave.h"
#include "vexil/util/Conventions.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/creatures/CreatureAttackFlavor.h"
#include "vexil/creatures/CreatureSprite.h"
#include "vexil/creatures/DefenderStats.h"
#include "vexil/spells/FlavorInteraction.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/HotKey.h"
#include "vexil/data/HotKeys.h"
#include "vexil/data/IndexData.h"
#include "vexil/items/Inventory.h"
#include "vexil/items/Item.h"
#include "vexil/items/ItemIndex.h"
#include "vexil/party/PartyData.h"
#include "vexil/creatures/Factory_Defender.h"
#include "vexil/party/Skill.h"
#include "vexil/spells/SpecialAbility.h"
#include "vexil/spells/SpecialAddFlavor.h"
#include "vexil/spells/SpecialAugmentFlavor.h"
#include "vexil/spells/SpecialAugmentSpell.h"
#include "vexil/spells/SpecialReplaceSpell.h"
#include "vexil/spells/SpecialStat.h"
#include "vexil/spells/SpecialStrong.h"
#include "vexil/spells/SpecialThorns.h"
#include "vexil/spells/Spell.h"
#include "vexil/util/StructStringNumPair.h"
#include "vexil/util/StructStringStringPair.h"
#include "vexil/enums/SpecialAbilityType.h"
#include "vexil/util/LexiconEx.h"
#include "vexil/app/Main.h"
#include "vexil/app/VEXILPopUp.h"
#include "vexil/app/VEXILState.h"
#include "vexil/app/VEXILStateModule.h"
#include "vexil/data/ModArchive.h"
#include "vexil/util/NameValue.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/party/PartyData.h"
#include "vexil/util/SoundManager.h"
#include "vexil/util/TestFeatures.h"
#include "vexil/enums/GameStates.h"
#include "vexil/enums/Operator.h"
#include "vexil/enums/Stat.h"
#include "kite/addons/ui/IKtUIButton.h"
#include "kite/addons/ui/KtMultiGamepad.h"
#include "kite/addons/ui/KtMultiGamepadAnalogStick.h"
#include "kite/addons/ui/KtMultiKey.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUISpriteButton.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/input/gamepad/KtGamepad.h"
#include "kite/input/gamepad/KtGamepadManager.h"
#include "kite/input/gamepad/KtGamepadModel.h"
#include "kite/input/gamepad/lists/KtGamepadAnalogList.h"
#include "kite/input/gamepad/lists/KtGamepadAnalogStateList.h"
#include "kite/input/gamepad/lists/KtGamepadButtonList.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/util/KtTimer.h"
#include "kite/group/KtTypedGroupBase.h"
#include "kite/group/KtTypedSpriteGroupBase.h"
#include "vexil/ui/MagicButtonManager.h"
#include "vexil/enums/ScreenRatio.h"
#include "vellum/core/Ascii.h"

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

bool UU::canAfford(const vellum::core::Ref<Item>& item) {
  if (item->cost_type.empty()) {
    auto party = Main::OMNI ? Main::OMNI->party_data : nullptr;
    return party && party->gold >= item->cost;
  }
  return canAffordBarter(item->cost_type, item->cost);
}

bool UU::canAffordBarter(const std::string& barter, int32_t cost) {
  auto goods = getBarterItem(barter);
  if (!goods) return false;
  auto party = Main::OMNI ? Main::OMNI->party_data : nullptr;
  if (!party || !party->_inventory) return false;
  return party->_inventory->countItem(goods->itemClass, goods->itemType, goods->level) >= cost;
}

vellum::core::Ref<Item> UU::getBarterItem(const std::string& barter) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    const size_t comma = barter.find(',', start);
    const size_t length = comma == std::string::npos ? std::string::npos : comma - start;
    fields.push_back(barter.substr(start, length));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  std::string type;
  int32_t level = -1;
  if (fields.size() >= 2) {
    type = fields[1];
    level = fields.size() >= 3 ? vellum::core::Num::parseInt(fields[2]) : 0;
  }
  if (!Main::OMNI || !Main::OMNI->itemIndex) return nullptr;
  return Main::OMNI->itemIndex->getItem(enums::ItemClass::Any, type, level);
}

int32_t UU::getSalePrice(const vellum::core::Ref<Item>& item) {
  return vellum::core::Num::toInt(std::floor(item->cost * 0.5 + 0.5));
}

bool UU::isFlavorConflict(const std::string& a, const std::string& b) {
  struct Row {
    std::vector<std::string> first, second;
  };
  static const Row rows[] = {{{"chill", "freeze"}, {"burn"}}};
  auto in = [](const std::vector<std::string>& group, const std::string& name) {
    return std::find(group.begin(), group.end(), name) != group.end();
  };
  for (const Row& row : rows) {
    if (in(row.first, a) && in(row.second, b)) return true;
    if (in(row.second, a) && in(row.first, b)) return true;
  }
  return false;
}

bool UU::checkFlavorConflict(CreatureSprite* creature, const std::string& flavor) {
  if (!creature || creature->checkImmune(flavor)) return false;
  for (const std::string& status : creature->getStatuses())
    if (isFlavorConflict(status, flavor)) return true;
  return false;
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

namespace {

// The image scaled by game height / 1200 as a panel; its square grid is the fractions of the
// scaled width.
Ref<kite::addons::ui::KtUI9SliceSprite> whiteRect(const std::string& id, double lower,
                                                  double upper, double width, double height) {
  using kite::addons::ui::KtUI9SliceSprite;
  using kite::addons::ui::U;
  const std::string path = U::gfx(id);
  const double scale = kite::KtG::height / 1200.0;
  const std::string key = U::loadMonoScaledImage(path, scale).value_or(path);
  auto source = U::getBmp(path);
  const int32_t w = Conventions::toInt((source ? source->width() : 0) * scale);
  const int32_t a = Conventions::toInt(lower * w), b = Conventions::toInt(upper * w);
  return make<KtUI9SliceSprite>(0.0, 0.0, kite::system::KtGraphicAsset(key),
                                vellum::geom::Rectangle(0, 0, width, height),
                                std::vector<int32_t>{a, a, b, b}, KtUI9SliceSprite::TILE_BOTH,
                                true);
}

}  // namespace

Ref<kite::addons::ui::KtUI9SliceSprite> UU::getWhiteRect(double width, double height) {
  return whiteRect("_hd/ui/doodads/white_rectangle", 0.25, 0.75, width, height);
}

Ref<kite::addons::ui::KtUI9SliceSprite> UU::getWhiteRectSoft(double width, double height) {
  return whiteRect("_hd/ui/doodads/white_rectangle_soft", 0.4, 0.6, width, height);
}

void UU::setButtonEnabled(const Ref<kite::addons::ui::KtUIButton>& button, bool enabled) {
  button->active = enabled;
  const double m = enabled ? 1 : 0.5;
  button->setColorTransform(m, m, m, 1, 0, 0, 0, 0);
  const Ref<kite::addons::ui::KtUIText>& label = button->label;
  if (!label) return;
  // A text's colour setter is its font colour: the multipliers go straight into its transform,
  // so the label darkens and later comes back in its own colour.
  kite::util::KtColorTransformUtil::setMultipliers(label->colorTransform, m, m, m,
                                                   label->colorTransform.alphaMultiplier);
  label->useColorTransform = label->alpha != 1 || m != 1;
  label->dirty = true;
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

// ---- game text
namespace {

// Bytes of the first character; a byte that starts no valid character counts alone.
size_t firstLength(const std::string& text) {
  if (text.empty()) return 0;
  utf8proc_int32_t cp;
  auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                            static_cast<utf8proc_ssize_t>(text.size()), &cp);
  return n > 0 ? static_cast<size_t>(n) : 1;
}

template <typename F>
std::string mapCase(const std::string& text, F map) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    utf8proc_int32_t cp;
    auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + pos),
                              static_cast<utf8proc_ssize_t>(text.size() - pos), &cp);
    if (n <= 0) {
      // Not UTF-8: passed on as it is.
      out += text[pos++];
      continue;
    }
    utf8proc_uint8_t buf[4];
    auto len = utf8proc_encode_char(map(cp), buf);
    out.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(len));
    pos += static_cast<size_t>(n);
  }
  return out;
}

}  // namespace

std::string UU::upperText(const std::string& text) {
  return mapCase(text, utf8proc_toupper);
}

std::string UU::lowerText(const std::string& text) {
  return mapCase(text, utf8proc_tolower);
}

Ref<vellum::display::BitmapData> UU::getFlagIcon(const std::string& locale, double height,
                                                 FlagBorder border) {
  using kite::addons::ui::U;
  const std::string path = U::gfx("locales/" + locale);
  auto key = U::loadImageScaleToHeight(path, height);
  if (!key) return nullptr;
  auto graphic = kite::KtG::bitmap->get(*key);
  if (!graphic || !graphic->bitmap) return nullptr;
  auto flag = graphic->bitmap;
  if (border.width == 0) return flag;
  const double w = double(flag->width()) + 2.0 * border.width;
  const double h = double(flag->height()) + 2.0 * border.width;
  U::checkScaledSize(path, w, h);
  auto framed = vellum::core::make<vellum::display::BitmapData>(
      static_cast<int32_t>(w), static_cast<int32_t>(h), true, border.color);
  framed->copyPixels(*flag, flag->rect(), vellum::geom::Point(border.width, border.width), true);
  return framed;
}

std::string UU::sysTxt(const std::string& key, const std::string& caseOption, bool safe) {
  // Without locale tables the safe lookup gives the key, as the service does for a key
  // it has no text for.
  std::optional<std::string> text;
  if (Main::OMNI && Main::OMNI->LOCALE_DATA)
    text = Main::OMNI->LOCALE_DATA->get(key, std::string("ui"), safe);
  else if (safe)
    text = key;
  std::string result = text ? *text : std::string();
  if (caseOption == "u") return upperText(result);
  if (caseOption == "l") return lowerText(result);
  if (caseOption == "ful" || caseOption == "fu") {
    size_t first = firstLength(result);
    std::string rest = result.substr(first);
    return upperText(result.substr(0, first)) + (caseOption == "ful" ? lowerText(rest) : rest);
  }
  return result;
}

// ---- texts of stats, items, flavours and characters
namespace {

struct StatKey {
  std::initializer_list<std::string_view> names;
  const char* key;
};

// A sentence key, its enemy form (null: the same) and the token of attack_speed.
struct StatSentence {
  std::string_view name;
  const char* key;
  const char* enemyKey;
};

constexpr StatSentence STAT_SENTENCES[] = {
    {"hp", "$STAT_DESC_HP", nullptr},
    {"xp", "$STAT_DESC_XP", nullptr},
    {"attack_speed", "$STAT_DESC_SPEED", nullptr},
    {"walk_speed", "$STAT_DESC_SPEED_ENEMY", nullptr},
    {"attack_enemy", "$STAT_DESC_ATTACK_ENEMY", nullptr},
    {"attack", "$STAT_DESC_ATTACK", "$STAT_DESC_ATTACK_ENEMY"},
    {"armor_abs", "$STAT_DESC_ARMOR", "$STAT_DESC_ARMOR_ENEMY"},
    {"armor_mult", "$STAT_DESC_ARMOR", "$STAT_DESC_ARMOR_ENEMY"},
    {"defense_abs", "$STAT_DESC_DEFENSE", "$STAT_DESC_DEFENSE_ENEMY"},
    {"defense_mult", "$STAT_DESC_DEFENSE", "$STAT_DESC_DEFENSE_ENEMY"},
    {"regen_abs", "$STAT_DESC_REGEN", "$STAT_DESC_REGEN_ENEMY"},
    {"regen_mult", "$STAT_DESC_REGEN", "$STAT_DESC_REGEN_ENEMY"},
    {"dodge", "$STAT_DESC_EVADE", "$STAT_DESC_EVADE_ENEMY"},
    {"range", "$STAT_DESC_RANGE", "$STAT_DESC_RANGE_ENEMY"},
    {"thorns", "$STAT_DESC_THORNS", nullptr},
    {"phasing", "$STAT_DESC_PHASING", nullptr},
    {"barrier", "$STAT_DESC_BARRIER", nullptr},
    {"spawn", "$STAT_DESC_SPAWN", nullptr},
};

std::string fillFlags(const std::string& text, const std::vector<std::string>& flags,
                      const std::vector<std::string>& values) {
  return lexicon::Replace::flags(text, flags, values);
}

const char* statLabelKey(const std::string& lower) {
  static const StatKey LABELS[] = {
      {{"range", "rng"}, "$MISC_RANGE"},
      {{"dodge", "evade", "eva"}, "$MISC_EVADE"},
      {{"health", "hp"}, "$MISC_HP"},
      {{"attack", "atk"}, "$MISC_ATTACK"},
      {{"defense", "def", "defense_abs", "defense_mult"}, "$MISC_DEFENSE"},
      {{"armor", "armor_abs", "armor_mult", "armr"}, "$MISC_ARMOR"},
      {{"regen", "reg", "regen_abs", "regen_mult"}, "$MISC_REGEN"},
      {{"speed", "attack_speed", "walk_speed"}, "$MISC_SPEED"},
  };
  for (const auto& row : LABELS)
    for (auto name : row.names)
      if (lower == name) return row.key;
  return nullptr;
}

}  // namespace

std::string UU::FU(const std::string& text) {
  return kite::addons::ui::U::FU(text);
}

std::string UU::FU_(const std::string& text) {
  return kite::addons::ui::U::FU_(text);
}

std::vector<std::string> UU::getTextBetweenMarkers(const std::string& text,
                                                   const std::string& start,
                                                   const std::string& end) {
  std::vector<std::string> pieces;
  // A marker is one character; any other length never matches.
  if (start.size() != 1 || end.size() != 1) return pieces;
  std::string piece;
  bool inside = false;
  for (char c : text) {
    if (!inside) {
      if (c == start[0]) inside = true;
    } else if (c == end[0]) {
      pieces.push_back(start + piece + end);
      piece.clear();
      inside = false;
    } else {
      piece += c;
    }
  }
  return pieces;
}

std::map<std::string, double> UU::sysNums(const std::string& key,
                                          const std::vector<std::string>* names,
                                          const std::vector<double>* defaults,
                                          const Text& context) {
  std::string where = context ? *context : std::string("ui");
  auto text = Main::OMNI->LOCALE_DATA->get(key, where, true);
  std::map<std::string, double> numbers;
  if (text) {
    for (const std::string& entry : split(*text, ',')) {
      auto parts = split(entry, ':');
      numbers[parts[0]] = parts.size() > 1 ? Num::parseFloat(parts[1])
                                           : std::numeric_limits<double>::quiet_NaN();
    }
  }
  if (names) {
    for (size_t i = 0; i < names->size(); ++i) {
      if (numbers.count((*names)[i])) continue;
      numbers[(*names)[i]] = defaults && i < defaults->size() ? (*defaults)[i] : 0.0;
    }
  }
  return numbers;
}

void UU::clearVector_String(const std::shared_ptr<std::vector<std::string>>& list) {
  if (!list) return;
  // Texts hold nothing to destroy; the list ends empty.
  while (!list->empty()) list->pop_back();
}

std::string UU::statTxt(const std::string& stat, bool isShort, const std::string& caseOption) {
  const char* key = statLabelKey(Conventions::lower(stat));
  if (!key) return stat;
  return sysTxt(std::string(key) + (isShort ? "_SHORT" : ""), caseOption);
}

std::string UU::getStatDescription(const std::string& stat, bool star, bool forEnemies) {
  std::string sentence = stat;
  if (stat == "final_hit" || stat == "spell" || stat == "strong") sentence.clear();
  for (const auto& row : STAT_SENTENCES) {
    if (stat != row.name) continue;
    sentence = sysTxt(forEnemies && row.enemyKey ? row.enemyKey : row.key);
    if (stat == "attack_speed")
      sentence = fillFlags(sentence, {"<SPEED_SHOW_MULT>"}, {"10"});
    break;
  }
  sentence = fillFlags(sentence, {"$N"}, {"\n"});
  return star ? "*" + sentence : sentence;
}

std::string UU::getOperatorSign(int32_t op, double value) {
  switch (op) {
    case enums::Operator::ADD:
      return value >= 0 ? "+" : "";
    case enums::Operator::SUBTRACT:
      return value >= 0 ? "-" : "";
    case enums::Operator::MULTIPLY:
      return "x";
    case enums::Operator::DIVIDE:
      return "\xC3\xB7";
    default:
      return "";
  }
}

std::string UU::getOperatorStr(const std::map<std::string, double>& values,
                               const std::map<std::string, int32_t>& operators,
                               const std::string& name) {
  auto found = values.find(name);
  if (found == values.end()) return std::string();
  auto op = operators.find(name);
  int32_t code = op == operators.end() ? enums::Operator::ADD : op->second;
  double value = found->second;
  std::string line = sysTxt("$BOOK_" + Conventions::upper(name) + "_OP");
  return fillFlags(line, {"<X>"}, {getOperatorSign(code, value) + Num::toText(value)});
}

std::string UU::addLine(const std::string& text, const std::string& line) {
  if (text.empty()) return line;
  if (text.back() == '\n') return text + line;
  return text + "\n" + line;
}

std::string UU::getStatDeltaString(const Text& stat, double value) {
  if (!stat || stat->empty()) return std::string();
  std::string name = enums::Stat::_new(*stat);
  if (name == enums::Stat::UNKNOWN) return std::string();
  std::string sign = std::isnan(value) ? "" : value >= 0 ? "+" : "-";
  std::string number;
  std::string addition;
  auto oneOf = [&](std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  // The sign is written on its own, so a negative change shows the magnitude after it.
  double magnitude = std::fabs(value);
  if (name == enums::Stat::HP) {
    number = Num::toText(std::abs(Conventions::toInt(value)));
  } else if (oneOf({enums::Stat::ATTACK, enums::Stat::DEFENSE_ABS, enums::Stat::REGEN_ABS,
                    enums::Stat::ARMOR_ABS})) {
    number = Num::toText(std::fabs(Conventions::roundInt(value * 10) / 10.0));
  } else if (oneOf({enums::Stat::DODGE, enums::Stat::DEFENSE_MULT, enums::Stat::REGEN_MULT,
                    enums::Stat::ARMOR_MULT})) {
    number = Num::toText(std::abs(Conventions::roundInt(value * 100)));
    addition = "%";
  } else if (name == enums::Stat::RANGE) {
    number = Num::toText(std::fabs(Conventions::roundInt(value * 100) / 100.0));
  } else if (name == enums::Stat::ATTACK_SPEED) {
    number = Num::toText(std::fabs(Conventions::roundInt(value * 1000) / 100.0));
  } else {
    number = Num::toText(magnitude);
  }
  std::string key = "$MISC_PLUS_X" + addition + "_TO_" + Conventions::upper(name);
  std::string text = sysTxt(key, std::string(), true);
  return fillFlags(text, {"<PLUS_OR_MINUS>", "<X>"}, {sign, number});
}

UU::Text UU::getActionInputString(const Ref<kite::input::actions::KtActionInput>& input) {
  using kite::input::actions::KtActionInputAnalogGamepad;
  using kite::input::actions::KtActionInputDigitalGamepad;
  if (vellum::core::Reflect::is<KtActionInputDigitalGamepad>(input.get()) ||
      vellum::core::Reflect::is<KtActionInputAnalogGamepad>(input.get()))
    return kite::input::gamepad::KtGamepadInputID::toString(input->inputID);
  return std::string("blank");
}

bool UU::isHiddenFlavor(const std::string& flavor, const std::string& context) {
  const auto& list = context == "enemy" ? Main::OMNI->list_enemy_hidden_flavors
                                        : Main::OMNI->list_ui_hidden_flavors;
  return list && std::find(list->begin(), list->end(), flavor) != list->end();
}

namespace {

void requireCharacter(const Ref<Character>& character, const Ref<CharacterSave>& saved) {
  if (!character && !saved)
    throw Error("You must provide either a Character or a CharacterSave object!");
}

}  // namespace

std::string UU::charHandle(const Ref<Character>& character, const Ref<CharacterSave>& saved) {
  requireCharacter(character, saved);
  if (character) return character->get_charClass() + "_" + character->get_handle();
  return saved->_charClass + "_" + saved->_handle;
}

std::string UU::charHash(const Ref<Character>& character, const Ref<CharacterSave>& saved,
                         bool big, bool crop) {
  std::string key = charHandle(character, saved);
  const auto& colors = character ? character->_colors : saved->_colors;
  if (big) key += "_big";
  if (crop) key += "_crop";
  if (colors) key += "_" + joinColors(*colors);
  return key;
}

std::string UU::joinColors(const std::vector<kite::util::KtColor>& colors) {
  std::string text;
  for (size_t i = 0; i < colors.size(); ++i) {
    if (i > 0) text += ",";
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(static_cast<uint32_t>(colors[i])));
    text += buf;
  }
  return text;
}

namespace {

// The art style's height of a kind ("square", "tile"), "_hd" appended in the HD style.
// A missing height is refused here, naming the entry, rather than divided by.
int32_t heightOf(const std::string& name) {
  auto graphics = Main::OMNI ? Main::OMNI->GRAPHICS : nullptr;
  int32_t h = graphics ? graphics->getHeight(name) : -1;
  if (h < 1) throw Error("the graphics table gives no height for \"" + name + "\"");
  return h;
}

int32_t styleHeight(const std::string& kind) {
  bool hd = Main::OMNI && Main::OMNI->isSpriteModeHD();
  return heightOf(kind + (hd ? "_hd" : ""));
}

}  // namespace

std::string UU::scaleAndStoreTileset(const std::string& id, double factor, int32_t tileWidth,
                                     int32_t tileHeight, int32_t scaledTileWidth,
                                     int32_t scaledTileHeight, bool smooth) {
  return kite::addons::ui::U::scaleAndStoreTileset(id, factor, tileWidth, tileHeight,
                                                   scaledTileWidth, scaledTileHeight, smooth);
}


double UU::getSquareScale(double size, bool whole) {
  double s = size / styleHeight("square");
  if ((Main::OMNI && Main::OMNI->isSpriteModeHD()) || !whole) return s;
  if (isSquareSizeOffByOne(size)) return Conventions::roundInt(s);
  int32_t t = Conventions::toInt(s);
  return t <= 0 ? 1 : t;
}

bool UU::isSquareSizeOffByOne(double size) {
  int32_t perSquare = Main::OMNI && Main::OMNI->index ? Main::OMNI->index->tiles_per_square : 1;
  if (perSquare < 1) perSquare = 1;
  int64_t n = int64_t(Conventions::toInt(size / perSquare)) * perSquare;
  int64_t q = int64_t(styleHeight("tile")) * perSquare;
  int64_t k = Conventions::roundInt(double(n) / double(q));
  int64_t a = k * (q - perSquare);
  return std::fabs(double(n - a)) < 0.001;
}

std::string UU::getScaleKey(const std::string& source, double scale) {
  return source + "_x" + Num::toText(std::floor(scale * 1000 + 0.5) / 1000);
}

// ---- item and special texts
namespace {

std::string num(double v) {
  return Num::toText(v);
}

std::string intText(double v) {
  return Num::toText(Conventions::roundInt(v));
}

// The name of a flavour in the interface: "$FLAV_" + it, upper-cased key.
std::string flavKey(const std::string& flavor) {
  return "$FLAV_" + Conventions::upper(flavor);
}

std::string strongText(const SpecialStrong& strong, std::vector<std::string>& flags,
                       std::vector<std::string>& values) {
  if (!strong.interaction) return std::string();
  std::string f = strong.interaction->flavor.value_or("");
  const std::string& e = strong.interaction->effect;
  double a = strong.interaction->amount;
  std::string P = intText(std::max(a, 0.0) * 100);
  std::string R = intText((1 - std::min(a, 1.0)) * 100);
  std::string T = f.rfind("type_", 0) == 0 ? f.substr(5) : std::string();
  std::string F = UU::sysTxt(flavKey(f));
  if (F.empty()) F = f;
  F = UU::upperText(F);
  // An enemy type without a text of its own is named by the type, as F is by the flavour.
  std::string N = UU::sysTxt(flavKey(T));
  if (N.empty()) N = T;
  N = UU::upperText(N);
  if (e == "damage_mult") {
    if (T.empty()) return R + "% " + F + " " + UU::sysTxt("$MISC_DAMAGE_RESIST");
    return R + "% " + UU::sysTxt("$MISC_DAMAGE_RESIST") + " vs " + N;
  }
  if (e == "dodge") {
    if (T.empty()) return P + "% " + UU::sysTxt("$MISC_EVADE") + " " + F;
    return P + "% " + UU::sysTxt("$MISC_EVADE") + " " + UU::sysTxt("$MISC_VS") + " " + N;
  }
  if (e == "save") {
    flags.push_back("<FLAVOR>");
    values.push_back(T.empty() ? UU::sysTxt(flavKey(f), "u") : N);
    flags.push_back("<PERCENT>");
    values.push_back(P);
    return UU::sysTxt("$SPECIAL_SAVE_VS");
  }
  return std::string();
}

std::string thornsText(const SpecialThorns& thorns) {
  std::string n, text;
  double fa = 0, ft = 0, fr = 0;
  if (thorns.flavor) {
    n = thorns.flavor->flavor;
    fa = thorns.flavor->amount;
    ft = thorns.flavor->time;
    fr = thorns.flavor->rate;
  }
  int32_t P = Conventions::roundInt(thorns.amount * 100);
  text = UU::sysTxt("$MISC_THORNS", "fu");
  if (P > 0) {
    text += "(" + Num::toText(P) + "% " + UU::sysTxt("$MISC_ATTACK_SHORT") + ")";
    if (!n.empty()) text += " + ";
  } else if (!n.empty()) {
    text += " -- ";
  }
  if (!n.empty()) {
    text += UU::sysTxt(flavKey(n), "u") + ":\n";
    text += UU::sysTxt("$MISC_AMOUNT_SHORT", "fu") + ":" + num(fa);
    text += ", " + num(ft) + " " + UU::sysTxt("$MISC_SECOND_SHORT");
    text += ", " + intText(fr * 100) + "% " + UU::sysTxt("$MISC_CHANCE");
  }
  return text;
}

std::string statText(const SpecialStat& stat) {
  std::string s = stat.stat.value_or("");
  double a = stat.amount;
  auto D = [&] { return UU::statTxt(s, false, "u"); };
  switch (stat.op) {
    case enums::Operator::ADD:
      return UU::getStatDeltaString(stat.stat, a);
    case enums::Operator::SUBTRACT:
      return UU::getStatDeltaString(stat.stat, -a);
    case enums::Operator::MULTIPLY: {
      int32_t p = Conventions::roundInt((a - 1) * 100);
      return (p >= 0 ? "+" : "") + Num::toText(p) + "% " + D();
    }
    case enums::Operator::DIVIDE: {
      int32_t p = Conventions::roundInt((1 - 1 / a) * 100);
      return (p < 0 ? "+" + Num::toText(-p) : "-" + Num::toText(p)) + "% " + D();
    }
    default:
      return std::string();
  }
}

std::string augmentFlavorText(const SpecialAugmentFlavor& aug, std::vector<std::string>& flags,
                              std::vector<std::string>& values) {
  std::string f = aug.flavor.value_or("");
  auto v = [&](const char* name) {
    auto it = aug.valueMap.find(name);
    return it == aug.valueMap.end() ? 0.0 : it->second;
  };
  auto o = [&](const char* name) {
    auto it = aug.operatorMap.find(name);
    return it == aug.operatorMap.end() ? 0 : it->second;
  };
  flags.push_back("<FLAVOR>");
  values.push_back(UU::upperText(UU::sysTxt(flavKey(f))));
  std::string text = UU::sysTxt("$SPECIAL_IMPROVES") + "\n";
  const int32_t MUL = enums::Operator::MULTIPLY;

  std::string A;
  double va = v("amount");
  int32_t oa = o("amount");
  std::string s = UU::getOperatorSign(oa, va);
  if (!((oa != MUL && va == 0) || s.empty())) {
    if (f == "slow" || f == "chill") {
      if (s == "+")
        A = "-" + intText(va * 100) + "% " + UU::sysTxt("$MISC_SPEED_SHORT", "u");
      else if (s == "x")
        A = "x" + num(va) + " " + UU::sysTxt("$FLAV_SLOW", "fu");
    } else {
      A = s + num(va) + " " + UU::sysTxt("$MISC_AMOUNT_SHORT", "fu");
    }
  }
  std::string B;
  double vt = v("time");
  if (o("time") == MUL)
    B = "x" + num(vt) + " " + UU::sysTxt("$MISC_SECOND_SHORT");
  else if (vt > 0)
    B = "+" + num(vt) + " " + UU::sysTxt("$MISC_SECOND_SHORT");
  std::string C;
  double vr = v("rate");
  if (o("rate") == MUL)
    C = "x" + num(vr) + " " + UU::sysTxt("$MISC_CHANCE");
  else if (vr != 0)
    C = (vr > 0 ? "+" : "") + intText(vr * 100) + "% " + UU::sysTxt("$MISC_CHANCE");
  text += A;
  if (!A.empty()) text += ", ";
  text += B;
  if (!B.empty()) text += ", ";
  return text + C;
}

std::string addFlavorText(const SpecialAddFlavor& add, std::vector<std::string>& flags,
                          std::vector<std::string>& values) {
  if (!add.flavor) return std::string();
  const auto& fl = *add.flavor;
  const std::string& n = fl.flavor;
  double a = fl.amount, t = fl.time, r = fl.rate;
  if (n == "critical" && r >= 1 && !fl.vs_type.empty())
    return num(a) + "x " + UU::sysTxt("$MISC_DAMAGE_SHORT", std::string(), true);
  flags.push_back("<FLAVOR>");
  values.push_back(UU::sysTxt(flavKey(n), "u"));
  std::string text = UU::sysTxt("$SPECIAL_PLUS_FLAV") + "\n";
  std::string E;
  if (n == "devour") {
    E = UU::sysTxt("$MISC_THRESHOLD", "fu") + ": " + intText(a * 100) + "%";
  } else if (n == "chill") {
    E = "-" + intText((1 - a) * 100) + "% " + UU::sysTxt("$MISC_SPEED_SHORT", "u");
  } else if (n == "light" || n == "bleed" || n == "critical") {
    if (a != 1)
      E = UU::sysTxt("$MISC_DAMAGE_SHORT", "u") + " x " +
          num(Conventions::roundInt(a * 10) / 10.0);
  } else if (n == "poison" || n == "burn") {
    E = intText(a * 100) + "% " + UU::sysTxt("$MISC_OF_DAMAGE");
  } else {
    E = UU::sysTxt("$MISC_AMOUNT_SHORT") + ":" + num(a);
  }
  if (!E.empty()) text += E + ", ";
  std::string p = intText(r * 100);
  if (t <= 0)
    text += p + "% " + UU::sysTxt("$MISC_CHANCE", "l");
  else
    text += num(t) + " " + UU::sysTxt("$MISC_SECOND_SHORT", "l") + ", " + p + "% " +
            UU::sysTxt("$MISC_CHANCE", "l");
  return text;
}

}  // namespace

std::string UU::getItemPowerStr(const Ref<Item>& item) {
  auto index = Main::OMNI->itemIndex;
  return getStatDeltaString(index->getPrimaryStat(item->itemClass, item->itemType), item->power);
}

std::string UU::getItemDescription(const Ref<Item>& item) {
  auto looked = Main::OMNI->LOCALE_DATA->get(item->description, std::string("items"), true);
  std::string text = looked ? *looked : std::string();
  auto party = Main::OMNI->party_data;
  if (party && party->_mcguffin && text.find("$MCG") != std::string::npos)
    text = uReplace(text, "$MCG", party->_mcguffin->get_name());
  std::string specials = getSpecialStr(item);
  if (!specials.empty()) text += "\n\n" + specials;
  return text;
}

std::string UU::getSpecialStr(const Ref<Item>& item) {
  using enums::SpecialAbilityType;
  if (!item->specials) return std::string();
  std::string text;
  int32_t count = 0;
  for (const auto& ability : *item->specials) {
    if (!ability || ability->noDescription) continue;
    if (count > 0) text += "\n\n";
    std::vector<std::string> flags{"$n", "$N", "<N>", "<n>", "$t", "$T", "<T>", "<t>"};
    std::vector<std::string> values{"\n", "\n", "\n", "\n", "\t", "\t", "\t", "\t"};
    Object* raw = ability.get();
    if (ability->type == SpecialAbilityType::ADD_FLAVOR) {
      auto* add = dynamic_cast<SpecialAddFlavor*>(raw);
      if (add && add->flavor && !add->flavor->vs_type.empty())
        text += sysTxt("$MISC_VS") + " " +
                sysTxt("$TYPE_" + Conventions::upper(add->flavor->vs_type), std::string(), true) +
                ": ";
    }
    switch (ability->type) {
      case SpecialAbilityType::STRONG:
        if (auto* s = dynamic_cast<SpecialStrong*>(raw)) text += strongText(*s, flags, values);
        break;
      case SpecialAbilityType::THORNS:
        if (auto* s = dynamic_cast<SpecialThorns*>(raw)) text += thornsText(*s);
        break;
      case SpecialAbilityType::STAT:
        if (auto* s = dynamic_cast<SpecialStat*>(raw)) text += statText(*s);
        break;
      case SpecialAbilityType::AUGMENT_FLAVOR:
        if (auto* s = dynamic_cast<SpecialAugmentFlavor*>(raw))
          text += augmentFlavorText(*s, flags, values);
        break;
      case SpecialAbilityType::ADD_FLAVOR:
        if (auto* s = dynamic_cast<SpecialAddFlavor*>(raw)) text += addFlavorText(*s, flags, values);
        break;
      case SpecialAbilityType::AUGMENT_SPELL:
      case SpecialAbilityType::REPLACE_SPELL:
        if (ability->psiTax > 0)
          text = addLine(text, fillFlags(sysTxt("$BOOK_PSI_TAX"), {"<X>"}, {num(ability->psiTax)}));
        if (auto* s = dynamic_cast<SpecialAugmentSpell*>(raw)) {
          text = addLine(text, getOperatorStr(s->valueMap, s->operatorMap, "cooldown"));
          text = addLine(text, getOperatorStr(s->valueMap, s->operatorMap, "cost"));
        } else if (auto* r = dynamic_cast<SpecialReplaceSpell*>(raw)) {
          text = addLine(text, getOperatorStr(r->valueMap, r->operatorMap, "cooldown"));
          text = addLine(text, getOperatorStr(r->valueMap, r->operatorMap, "cost"));
        }
        break;
      default:
        break;
    }
    text = lexicon::Replace::flags(text, flags, values);
    ++count;
  }
  return text;
}

// ---- stat icons

namespace {
// The party member's head drawn `size` high as the sprite's picture, shown unscaled.
void loadHead(kite::addons::ui::KtUISprite& sprite, const Ref<Character>& hero, double size) {
  if (!Main::OMNI || !Main::OMNI->factory_defender) return;
  if (auto head = Main::OMNI->factory_defender->getHeadBitmap(hero, nullptr, size))
    sprite.loadGraphic(head);
  sprite.scale->set(1, 1);
}
}  // namespace

Ref<kite::addons::ui::KtUISprite> UU::getStatIcon(const std::string& stat, double size,
                                                  Ref<kite::addons::ui::KtUISprite> sprite,
                                                  std::optional<bool> hd, const std::string& extra) {
  using kite::addons::ui::U;
  if (!sprite) sprite = make<kite::addons::ui::KtUISprite>(0, 0);
  // "final_hit" with "<class>-<handle>" shows the head of that party member.
  Ref<Character> head;
  if (stat == "final_hit" && !extra.empty() && Main::OMNI && Main::OMNI->party_data) {
    const std::vector<std::string> parts = Conventions::split(extra, '-');
    if (parts.size() == 2) head = Main::OMNI->party_data->getCharacter(parts[0], parts[1]);
  }
  std::string icon = stat;
  if (stat == "hp") icon = "heal";
  else if (stat == "attack_speed" || stat == "walk_speed") icon = "speed";
  else if (stat == "armor_abs" || stat == "armor_mult" || stat == "defense_abs" ||
           stat == "defense_mult")
    icon = "defense";
  else if (stat == "regen_abs" || stat == "regen_mult") icon = "regen";
  else if (stat == "attack_enemy") icon = "attack";
  // The stat name is data: an id the asset library refuses counts as a missing image.
  auto exists = [](const std::string& id) {
    try {
      return vellum::Assets::exists(U::gfx(id));
    } catch (const Error&) {
      return false;
    }
  };
  std::string normal = "_orig/ui/doodads/stat_" + icon;
  std::string detailed = "_hd/ui/doodads/stat_" + icon;
  if (!exists(normal)) normal = "_orig/ui/doodads/stat_unknown";
  bool highDetail = hd ? *hd : Main::OMNI->isSpriteModeHD();
  auto graphics = Main::OMNI->GRAPHICS;
  const double headHeight = graphics ? graphics->getHeight("head") : -1;
  const double statHeight = graphics ? graphics->getHeight("stat") : -1;
  if (head && headHeight > size) size = headHeight;
  if (highDetail && size > 16) {
    int32_t whole = Conventions::toInt(size);
    int32_t p = 1;
    while (p <= whole / 2) p *= 2;
    double height = 2.0 * p;
    double shown = size / height;
    sprite->set_antialiasing(true);
    if (head) {
      loadHead(*sprite, head, size);
      const double o = std::trunc(shown * (headHeight - statHeight) * 0.5);
      sprite->offset->set(o, o);
    } else {
      if (!exists(detailed)) detailed = "_hd/ui/doodads/stat_unknown";
      if (auto key = U::loadImageScaleToHeight(detailed, height)) sprite->loadGraphic(*key);
      sprite->scale->set(shown, shown);
      sprite->updateHitbox();
    }
  } else if (head) {
    loadHead(*sprite, head, size);
  } else {
    double ratio = size / statHeight;
    if (!(ratio >= 1)) ratio = 1;
    if (auto key = U::loadMonoScaledImage(normal, Conventions::toInt(ratio)))
      sprite->loadGraphic(*key);
  }
  return sprite;
}

// ---- flavour descriptions
namespace {

double levelValue(const Skill& skill, int32_t level, std::string_view name) {
  return Num::parseFloat(skill.GetLevelStat(level, name));
}

double round2(double v) {
  return Conventions::roundInt(v * 100) / 100.0;
}

double round1(double v) {
  return Conventions::roundInt(v * 10) / 10.0;
}

}  // namespace

std::string UU::getFlavorDescription(const Ref<Skill>& skill, int32_t level,
                                     const std::string& flavor, double damage,
                                     const Ref<CreatureAttackFlavor>& attackFlavor, bool next) {
  const int32_t L = level;
  auto lv = [&](std::string_view name) { return levelValue(*skill, L, name); };
  auto lv1 = [&](std::string_view name) { return levelValue(*skill, L + 1, name); };
  const bool attack = skill->skillClass == std::string(Skill::ATTACK);
  Ref<CreatureAttackFlavor> def = attack ? skill->GetDefaultFlav(flavor) : nullptr;
  const bool splash = skill->GetInfo("type") == "splash_projectile";
  double s = splash ? levelValue(*skill, L == 0 ? 1 : L, "splash_mult") : 0;
  const bool showNext = L < 9 && next && !(splash && L == 0);

  double A, T;
  if (skill->skillClass == std::string(Skill::PASSIVE)) {
    A = lv("amount");
    T = lv("time");
  } else {
    A = def->amount;
    T = def->time;
  }
  double NA = 0, NT = 0, M = 0;
  if (showNext) {
    NA = lv1("amount");
    NT = lv1("time");
    if (!skill->GetLevelStat(L, "attack_mult").empty()) {
      M = damage / lv("attack_mult") * lv1("attack_mult");
      if (std::isnan(M)) M = 0;
    }
  }
  if (attackFlavor) {
    // A per-level value of exactly 0 stands for the attack flavour's own.
    auto pick = [](double v, double own) { return v == 0 ? own : v; };
    A = pick(lv(flavor + "_amount"), attackFlavor->amount);
    T = pick(lv(flavor + "_time"), attackFlavor->time);
    if (showNext) {
      NA = pick(lv1(flavor + "_amount"), attackFlavor->amount);
      NT = pick(lv1(flavor + "_time"), attackFlavor->time);
    }
  }
  if (s != 0) {
    NA *= s;
    A *= s;
  }
  double DG = 0, TG = 0, N = 0;
  if (showNext) {
    DG = round2(M * NA - A * damage);
    TG = round2(NT - T);
    N = NA - A;
  }
  auto t = [](double v) { return Num::toText(v); };
  const double P = Conventions::roundInt(A * 1000) / 10.0;
  const double P2 = Conventions::roundInt(N * 1000) / 10.0;
  const double INV2 = round2(1 / (A + N) - round2(1 / A));
  const int32_t MM = Conventions::roundInt((A - 1) * 100);
  const double N1 = round1(N);
  const double N2 = round2(N);
  const bool gainShown = showNext && (N > 0 || TG > 0 || DG > 0);
  const std::string timeGain = TG > 0 ? "@+" + t(TG) + "@ " : std::string();

  // The sentence and the gain text of the flavour; most gains only when N is not 0.
  std::string key, gain;
  auto withN = [&](const std::string& text) { return N != 0 ? text : std::string(); };
  const std::string& f = flavor;
  if (f == "light") {
    if (MM < 1) key = "$FLAV_DESC_LIGHT_SHORT";
    else key = "$FLAV_DESC_LIGHT", gain = withN("@+" + t(N2) + "x@ ");
  } else if (f == "blinded") {
    if (T > 0) key = "$FLAV_DESC_BLINDED", gain = withN("@+" + t(P2) + "%@ ");
    else key = "$FLAV_DESC_BLINDED_SHORT";
  } else if (f == "confused") {
    key = T > 0 ? "$FLAV_DESC_CONFUSED" : "$FLAV_DESC_CONFUSED_SHORT";
  } else if (f == "bleed") {
    if (P > 0) key = "$FLAV_DESC_BLEED", gain = withN("@+" + t(P2) + "%@ ");
    else key = "$FLAV_DESC_BLEED_SHORT";
  } else if (f == "knock_back" || f == "knock back") {
    if (A > 0) key = "$FLAV_DESC_KNOCK_BACK", gain = withN("@+" + t(N1) + "@ ");
    else key = "$FLAV_DESC_KNOCK_BACK_SHORT";
  } else if (f == "disease") {
    key = A > 0 ? "$FLAV_DESC_DISEASE" : "$FLAV_DESC_DISEASE_SHORT";
  } else if (f == "poison") {
    if (A > 0 && damage != 0) key = "$FLAV_DESC_POISON_DIRECT", gain = withN("@+" + t(DG) + " ");
    else if (A > 0) key = "$FLAV_DESC_POISON", gain = withN("@+" + t(P2) + "%@ ");
    else key = "$FLAV_DESC_POISON_SHORT";
  } else if (f == "single_stun") {
    key = T > 0 ? "$FLAV_DESC_SINGLE_STUN" : "$FLAV_DESC_SINGLE_STUN_SHORT";
  } else if (f == "stun") {
    key = T > 0 ? "$FLAV_DESC_STUN" : "$FLAV_DESC_STUN_SHORT";
  } else if (f == "auto kill" || f == "auto_kill" || f == "devour") {
    if (A > 0) key = "$FLAV_DESC_AUTO_KILL", gain = withN("@+" + t(P2) + "%@ ");
    else key = "$FLAV_DESC_AUTO_KILL_SHORT";
  } else if (f == "burn") {
    if (T > 0) key = "$FLAV_DESC_BURN", gain = DG != 0 ? "@+" + t(DG) + "@ " : std::string();
    else key = "$FLAV_DESC_BURN_SHORT";
  } else if (f == "inspire") {
    if (T > 0)
      key = "$FLAV_DESC_INSPIRE",
      gain = withN("@+" + Num::toText(Conventions::roundInt(N * 100)) + "%@ ");
    else key = "$FLAV_DESC_INSPIRE_SHORT";
  } else if (f == "freeze") {
    key = T > 0 ? "$FLAV_DESC_FREEZE" : "$FLAV_DESC_FREEZE_SHORT";
  } else if (f == "armor_pierce" || f == "armor_break") {
    const std::string up = f == "armor_pierce" ? "$FLAV_DESC_ARMOR_PIERCE" : "$FLAV_DESC_ARMOR_BREAK";
    if (A > 0 && damage > 0) {
      key = up + "_DIRECT", gain = withN("@+" + t(DG) + "@ ");
    } else if (A > 0 && A < 1) {
      key = up + "_AMT_LESS_1";
      if (f == "armor_pierce") gain = withN("@" + t(INV2) + "@ ");
      else gain = INV2 != 0 ? "@" + t(INV2) + "@" : std::string();
    } else if (A > 0) {
      key = up + "_AMT_GRTR_1";
      if (f == "armor_pierce") gain = withN("@+" + t(N1) + "@ ");
    } else {
      key = up + "_SHORT";
    }
  } else if (f == "chill") {
    if (P > 0 && T > 0) key = "$FLAV_DESC_CHILL", gain = withN("@+" + t(P2) + "%@ ");
    else key = "$FLAV_DESC_CHILL_SHORT";
  } else if (f == "slow") {
    if (P > 0) key = "$FLAV_DESC_SLOW", gain = withN("@+" + t(P2) + "%@ ");
    else key = "$FLAV_DESC_SLOW_SHORT";
  } else if (f == "strike_through") {
    if (A > 0)
      key = "$FLAV_DESC_STRIKE_THROUGH",
      gain = withN("@+" + Num::toText(Conventions::toInt(N + 0.5)) + "@ ");
    else key = "$FLAV_DESC_STRIKE_THROUGH_SHORT";
  } else if (f == "critical") {
    if (A > 0) key = "$FLAV_DESC_CRITICAL", gain = withN("@+" + t(N1) + "x@ ");
    else key = "$FLAV_DESC_CRITICAL_SHORT";
  }
  if (key.empty()) return std::string();
  std::string sentence = sysTxt(key);
  if (sentence.empty()) return std::string();
  const std::vector<std::string> tokens{
      "<AMOUNT>",        "<AMOUNT2>",        "<TIME>",           "<TIME2>",
      "<PERCENT>",       "<PERCENT2>",       "<INV_AMOUNT>",     "<INV_AMOUNT2>",
      "<INV_PERCENT>",   "<INV_PERCENT2>",   "<M_MULT_PERCENT>", "<M_MULT_PERCENT2>",
      "<INTI>",          "<INTI2>",          "<AMTDMG>",         "<AMTDMG2>",
      "<AMT_1DIG>",      "<AMT_2DIG>",       "<AMT2_1DIG>",      "<AMT2_2DIG>",
      "<EXTRA>",         "<EXTRA_TIME>"};
  const std::vector<std::string> figures{
      t(A),
      t(N),
      t(T),
      t(TG),
      t(P),
      t(P2),
      t(round2(1 / A)),
      t(INV2),
      t((1 - A) * 100),
      t((1 - N) * 100),
      t(MM),
      t(Conventions::roundInt(N * 100)),
      t(Conventions::toInt(A + 0.5)),
      t(Conventions::toInt(N + 0.5)),
      t(round2(A * damage)),
      t(DG),
      t(round1(A)),
      t(round2(A)),
      t(round2(A)),
      t(round2(N)),
      gainShown ? gain : std::string(),
      gainShown ? timeGain : std::string()};
  return "*" + lexicon::Replace::flags(sentence, tokens, figures);
}

// ---- skill summary entries
namespace {

using Pair = Ref<StructStringStringPair>;

Pair entry(const std::string& a, const std::string& b) {
  return make<StructStringStringPair>(a, b);
}

// One decimal, the half up: truncation(x × 10 + 0.5) / 10.
double tenth(double x) {
  return Conventions::toInt(x * 10 + 0.5) / 10.0;
}

std::string filled(const std::string& key, std::vector<std::string> flags,
                   std::vector<std::string> values) {
  return lexicon::Replace::flags(UU::sysTxt(key), flags, values);
}

}  // namespace

int32_t UU::sortSkillDesc(const Ref<StructStringStringPair>& x,
                          const Ref<StructStringStringPair>& y) {
  static const char* const ORDER[] = {"special", "target", "raw_hits", "# hits",
                                      "dmg",     "hp",     "flavor",   "cooldown"};
  std::string a = Conventions::lower(x->a.value_or("")), b = Conventions::lower(y->a.value_or(""));
  for (const char* category : ORDER) {
    bool inA = a.rfind(category, 0) == 0, inB = b.rfind(category, 0) == 0;
    if (inA && inB) return 0;
    if (inA) return -1;
    if (inB) return 1;
  }
  return 0;
}

std::vector<Ref<StructStringStringPair>> UU::getSkillDescShort(const Ref<Character>& character,
                                                               const Ref<DefenderStats>& stats,
                                                               const Ref<Skill>& skill,
                                                               int32_t level) {
  if (level < 1) level = 1;
  std::vector<Pair> list;
  auto lv = [&](std::string_view name) { return levelValue(*skill, level, name); };
  auto t = [](double v) { return Num::toText(v); };
  auto cls = PartyData::getCharacterClass(character->get_charClass());
  if (cls && cls->isMcguffin) {
    auto spell = Ref<PartyData>(Main::OMNI->party_data)->getSpell(skill->GetInfo("spell"), character);
    double x = lv("x"), y = lv("y"), z = lv("z"), cost = lv("cost");
    list.push_back(entry(sysTxt("$SKILL_DESC_PSI_COST"), t(cost)));
    list.push_back(entry("cooldown", t(lv("cooldown"))));
    list.push_back(entry("x", t(x)));
    list.push_back(entry("y", t(y)));
    list.push_back(entry("z", t(z)));
    list.push_back(entry("effect", spell ? spell->getText(x, y, z) : std::string()));
    return list;
  }
  if (skill->skillClass != std::string(Skill::ATTACK)) return list;

  const std::string type = skill->GetInfo("type");
  const bool splash = type == "splash_projectile";
  const bool areaHeal = type == "heal_attack_all";
  if (skill->defaultFlavors) {
    for (const auto& f : *skill->defaultFlavors) {
      if (!f || isHiddenFlavor(f->flavor)) continue;
      double chance = f->rate;
      std::string rate = skill->GetLevelStat(level, f->flavor + "_rate");
      if (rate != "null") chance = Num::parseFloat(rate);
      list.push_back(entry("flavor_" + f->flavor, Num::toText(Conventions::roundInt(chance * 100))));
    }
  }
  const std::string heal = skill->GetInfo("heal");
  const bool friends = heal == "major" || heal == "minor";
  if (friends) list.push_back(entry("special", "heal"));
  const std::string label = friends ? "HP" : "DMG";
  if (skill->GetInfo("counter") == "true") list.push_back(entry("special", "counter"));
  const std::string n = skill->GetLevelStat(level, "num_attacks");
  int32_t k = 0;
  Conventions::readInt(n, k);
  const double m = lv("attack_mult");
  const double damage = tenth(stats->attack * m);
  double splashDamage = 0, splashRadius = 0;
  if (splash) {
    splashDamage = tenth(lv("splash_mult") * (m * stats->attack));
    splashRadius = lv("radius");
  }
  const double r = lv("radius");
  const bool hitall = skill->GetInfo("hitall") == "true";
  std::string target, hits;
  std::vector<Pair> splashEntries;
  if (skill->GetInfo("single_target") == "true") {
    if (hitall) {
      target = filled(friends ? "$MISC_ALL_FRIENDS" : "$MISC_ALL_FOES", {"<NUM>"}, {n});
      hits = n;
    } else {
      target = filled(friends ? "$MISC_1_FRIEND" : "$MISC_1_FOE", {"<NUM>"}, {n});
      hits = sysTxt(friends ? "$MISC_X_HITS_FRIEND" : "$MISC_X_HITS_FOE");
    }
    if (k <= 1 && !boolify(skill->GetInfo("hitall")))
      hits = sysTxt(friends ? "$MISC_X_HITS_FRIEND" : "$MISC_X_HITS_FOE");
    if (splash) {
      list.push_back(entry("splash", filled("$MISC_SPLASH_LINE", {"<AMT>", "<TILES>"},
                                            {t(splashDamage), t(splashRadius)})));
      list.push_back(entry("raw_splash_num", Num::toText(Conventions::roundInt(splashDamage))));
      list.push_back(entry("raw_splash_radius", t(splashRadius)));
    }
  } else if (type == "splash") {
    if (friends) {
      target = sysTxt("$MISC_ALL_FRIENDS");
      hits = sysTxt("$MISC_X_HITS_FRIEND");
    } else {
      target = filled(std::isnan(r) ? "$MISC_ALL_FOES" : "$MISC_ALL_FOES_IN", {"<TILES>"}, {t(r)});
      hits = sysTxt("$MISC_X_HITS_FOE");
    }
  } else if (hitall) {
    target = sysTxt(friends ? "$MISC_ALL_FRIENDS" : "$MISC_ALL_FOES");
    hits = sysTxt(friends ? "$MISC_X_HITS_FRIEND" : "$MISC_X_HITS_FOE");
  } else {
    if (friends)
      target = filled("$MISC_UP_TO_X_FRIENDS", {"<NUM>", "<FRIEND>"},
                      {n, sysTxt(k < 2 ? "$MISC_FRIEND_SINGULAR" : "$MISC_FRIEND_PLURAL")});
    else
      target = filled("$MISC_UP_TO_X_FOES", {"<NUM>", "<FOE>"},
                      {n, sysTxt(k < 2 ? "$MISC_FOE_SINGULAR" : "$MISC_FOE_PLURAL")});
    hits = sysTxt("$MISC_X_HITS_TOTAL");
  }
  const double cooldown = lv("cooldown") / (stats->attack_speed + 1);
  if (areaHeal) {
    list.push_back(entry("special", "attack"));
    list.push_back(entry("dmg", t(tenth(lv("dmg_mult") * stats->attack))));
    target = std::isnan(r) || r <= 0 ? sysTxt("$MISC_ALL_TARGETS")
                                     : filled("$MISC_ALL_TARGETS_IN", {"<TILES>"}, {t(r)});
    hits = sysTxt("$MISC_X_HITS_TARGET");
  }
  hits = fillFlags(hits, {"<NUM>"}, {n});
  list.push_back(entry("target", target));
  list.push_back(entry("raw_hits", n));
  list.push_back(entry("# hits", hits));
  list.push_back(entry(label, t(damage)));
  list.push_back(entry("cooldown", t(cooldown)));
  std::stable_sort(list.begin(), list.end(),
                   [](const Pair& a, const Pair& b) { return sortSkillDesc(a, b) < 0; });
  return list;
}

// ---- skill descriptions and tooltips

std::string UU::clearCrap(const std::string& text) {
  std::string out = text;
  std::replace(out.begin(), out.end(), ' ', '_');
  return out;
}

Ref<StructStringNumPair> UU::getSkillDescription(const Ref<Character>& character,
                                                 const Ref<DefenderStats>&, const Ref<Skill>& skill,
                                                 int32_t level, const Ref<kite::text::KtText>& text,
                                                 bool padShortOnly, bool next) {
  const int32_t given = level;
  const int32_t L = level < 1 ? 1 : level;
  auto lv = [&](int32_t at, std::string_view name) { return levelValue(*skill, at, name); };
  auto t = [](double v) { return Num::toText(v); };
  auto result = make<StructStringNumPair>(std::string(), 0.0);
  auto cls = PartyData::getCharacterClass(character->get_charClass());
  const bool gainAllowed = next && L < 9 && given >= 1;
  std::string paragraph;
  if (cls && cls->isMcguffin) {
    auto spell = Ref<PartyData>(Main::OMNI->party_data)->getSpell(skill->GetInfo("spell"), character);
    paragraph = spell ? spell->getText(lv(L, "x"), lv(L, "y"), lv(L, "z")) : std::string();
    // The widget lays the text out with its own font, so short texts get the same height.
    text->set_text(paragraph);
    if (text->textField->get_numLines() < 4 || !padShortOnly) paragraph += "\n";
    paragraph += "\n" + sysTxt("$SKILL_DESC_PSI_COST") + "   = " + t(lv(L, "cost"));
    paragraph += "\n" + sysTxt("$SKILL_DESC_COOLDOWN", "fu") + " = " + t(lv(L, "cooldown")) + " " +
                 sysTxt("$MISC_SECOND_SHORT") + ".";
  } else if (skill->skillClass == std::string(Skill::ATTACK)) {
    paragraph.clear();
  } else if (skill->GetInfo("type") == "flavor") {
    const double r = lv(L, "rate");
    const double p = Conventions::roundInt(r * 1000) / 10.0;
    const double g = gainAllowed ? Conventions::roundInt((lv(L + 1, "rate") - r) * 1000) / 10.0 : 0;
    const std::string f = clearCrap(skill->GetInfo("flav"));
    const std::string attack = skill->GetInfo("attack");
    std::string sentence;
    if (attack == "all") {
      sentence = p < 100 ? fillFlags(sysTxt("$SKILL_DESC_ADDS_CHANCE_TO_ALL"), {"<PERCENT>"}, {t(p)})
                         : sysTxt("$SKILL_DESC_ADDS_TO_ALL");
    } else {
      const std::string name = sysTxt("$SKILL_" + Conventions::upper(character->get_charClass()) +
                                      "_A_" + clearCrap(Conventions::upper(attack)));
      sentence = p < 100 ? fillFlags(sysTxt("$SKILL_DESC_ADDS_CHANCE_TO_ONE"),
                                     {"<PERCENT>", "<ATTACK>"}, {t(p), name})
                         : fillFlags(sysTxt("$SKILL_DESC_ADDS_TO_ONE"), {"<ATTACK>"}, {name});
    }
    const std::string extra = p < 100 && g >= 0.01 ? " @+" + t(g) + "%@" : std::string();
    paragraph = fillFlags(sentence, {"<EXTRA>", "<FLAV>"},
                          {extra, upperText(sysTxt("$FLAV_" + Conventions::upper(f)))});
  } else if (skill->GetInfo("type") == "stat_boost") {
    std::string s = skill->GetInfo("stat");
    if (s == "dodge") s = "evade";
    const double a = lv(L, "amount");
    double b = lv(L, "bonus");
    if (std::isnan(b)) b = 0;
    double h = 0;
    if (b > 0) {
      // Only a bonus reads the character's stats (without skills, with equipment).
      try {
        h = character->getStats(false, true, -1, false)->get(s);
      } catch (const Error&) {
        h = 0;
      }
    }
    const double v = a + b * h;
    double g = 0;
    if (gainAllowed) {
      double b1 = lv(L + 1, "bonus");
      if (std::isnan(b1)) b1 = 0;
      g = lv(L + 1, "amount") + h * b1 - v;
    }
    std::string amount, extra;
    if (s == "evade") {
      amount = Num::toText(Conventions::roundInt(v * 100)) + (g == 0 ? "%" : "");
      if (g != 0) extra = " @+" + Num::toText(Conventions::roundInt(g * 100)) + "%@";
    } else if (s == "speed") {
      amount = t(Conventions::roundInt(v * 1000) / 100.0);
      if (g != 0) extra = " @+" + t(Conventions::roundInt(g * 1000) / 100.0) + "@";
    } else if (s == "regen") {
      amount = g != 0 ? t(round2(v)) : t(v);
      if (g != 0) extra = " @+" + t(round2(g)) + "@";
    } else {
      amount = t(round1(v));
      if (g != 0) extra = " @+" + t(round1(g)) + "@";
    }
    paragraph = fillFlags(sysTxt("$SKILL_DESC_TOTAL_BONUS"), {"<STAT>", "<AMOUNT>", "<EXTRA>"},
                          {statTxt(s, false, "u"), amount, extra});
  }
  result->str = paragraph;
  return result;
}

Ref<StructStringStringPair> UU::getSkillTooltipStrings(const Ref<Character>& character,
                                                       const Ref<Skill>& skill, int32_t level,
                                                       bool boostMode, std::optional<int32_t> boost,
                                                       Ref<DefenderStats> stats,
                                                       const Ref<kite::text::KtText>& text) {
  auto t = [](double v) { return Num::toText(v); };
  if (!stats) stats = character->getStats(true, true, boost ? *boost - 1 : -1, true);
  auto entries = getSkillDescShort(character, stats, skill, level);
  auto description = getSkillDescription(character, stats, skill, level, text, false, false);
  const std::string unlock =
      fillFlags(sysTxt("$UI_DEFENDER_BOOST_UNLOCK"), {"<LVL>"}, {Num::toText(skill->reqBoost)});
  std::string body;
  double d = 0;
  auto line = [&](const std::string& key, const std::string& value) {
    body += sysTxt(key, "fu") + ": " + value + "\n";
  };
  for (const auto& e : entries) {
    std::string name = Conventions::lower(e->a.value_or(""));
    const std::string value = e->b.value_or("");
    std::string flavor;
    if (name.rfind("flavor", 0) == 0) {
      flavor = name.size() > 7 ? e->a.value_or("").substr(7) : std::string();
      name = "flavor";
    }
    if (name == "target") line("$SKILL_DESC_TARGET", value);
    else if (name == "# hits") line("$SKILL_DESC_HITS", value);
    else if (name == "dmg") d = Num::parseFloat(value), line("$SKILL_DESC_DMG", t(d));
    else if (name == "hp") line("$SKILL_DESC_HEAL", Num::toText(Conventions::roundInt(Num::parseFloat(value))));
    else if (name == "cooldown")
      line("$SKILL_DESC_COOLDOWN", t(Conventions::roundInt(Num::parseFloat(value) * 100) / 100.0));
    else if (name == "flavor")
      body += FU_("*" + kite::addons::ui::U::FU_(sysTxt("$FLAV_" + Conventions::upper(flavor)))) +
              ": " + Num::toText(Conventions::roundInt(Num::parseFloat(value))) + "%\n";
    else if (name == "special" || name == "raw_hits" || name == "raw_splash_num" ||
             name == "raw_splash_radius")
      continue;
    else
      break;
  }
  std::string title;
  if (skill->skillClass == std::string(Skill::ATTACK)) {
    if (skill->defaultFlavors) {
      for (const auto& f : *skill->defaultFlavors) {
        if (!f) continue;
        std::string sentence = getFlavorDescription(skill, level, f->flavor, d, f, false);
        if (!sentence.empty()) body += "\n" + sentence + "\n";
      }
    }
    if (boostMode) body += "\n" + sysTxt("$UI_DEFENDER_CLICK_TO");
    title = unlock;
  } else {
    const std::string type = skill->GetInfo("type");
    if (type == "flavor")
      body = getFlavorDescription(skill, level, skill->GetInfo("flav"), 0, nullptr, false);
    else if (type == "stat_boost")
      body = getStatDescription(skill->GetInfo("stat"), true, false);
    else
      body.clear();
    title = description->str.value_or("");
  }
  return make<StructStringStringPair>(title, body);
}

// ---- tutorial text flags

std::string UU::stdStringFlagReplace(const std::string& text) {
  auto party = Main::OMNI->party_data;
  if (!party) return text;
  std::vector<std::string> flags{"<N>"};
  std::vector<std::string> values{"\n"};
  // A flag whose value cannot be found (no hero, no such hot key) stays in the text.
  auto add = [&](std::string flag, const Ref<Character>& who) {
    if (!who) return;
    flags.push_back(std::move(flag));
    values.push_back(who->get_name());
  };
  add("$MCG", party->_mcguffin);
  auto hotkeys = Main::OMNI->the_hotkeys;
  if (hotkeys) {
    for (const auto& key : hotkeys->getHotKeys("time")) {
      if (key && key->value == 0) {
        flags.push_back("<PAUSE>");
        values.push_back("[" + key->key + "]");
        break;
      }
    }
    auto recall = hotkeys->getHotKeys("recall");
    if (!recall.empty() && recall.front()) {
      flags.push_back("<RECALL>");
      values.push_back("[" + recall.front()->key + "]");
    }
  }
  if (party->_list_classes) {
    for (const auto& cls : *party->_list_classes) {
      auto hero = party->getHero(cls);
      if (hero) add("$" + Conventions::upper(hero->get_charClass().substr(0, 3)), hero);
    }
  }
  return lexicon::Replace::flags(text, flags, values);
}

// ---- folders, paths and data ids
namespace fs = std::filesystem;
using kite::addons::ui::U;

namespace {

bool isWindows(const std::string& os) {
  return os == "win" || os == "windows";
}

std::string company() {
  auto app = vellum::Lib::get_application();
  if (app && !app->get_config().company.empty()) return app->get_config().company;
  return UU::COMPANY;
}

std::string appFile() {
  auto app = vellum::Lib::get_application();
  if (app && !app->get_config().file.empty()) return app->get_config().file;
  return UU::FILE;
}

std::string configured(const std::string& key) {
  auto hub = Main::OMNI;
  if (!hub || !hub->paths) return std::string();
  return hub->paths->getString(key);
}

}  // namespace

// --- Folders, paths and data ids ---

std::string UU::fetchPath(const std::string& kind, bool ignoreMod) {
  std::string mods = configured("mods");
  std::string save = configured("save");
  if (kind == "mod" || kind == "mods") {
    // Until the folder settings name one, mods live in the application's storage folder.
    if (mods.empty()) return getAppDataDir() + getSlash() + "mods";
    return fixPathTokens(mods);
  }
  std::string result;
  if (kind == "save") {
    std::string modFolder;
    if (!ignoreMod && Main::MOD_IS_ACTIVE) modFolder = Main::MOD_ID + getSlash();
    if (save.empty()) {
      result = getAppDataDir();
      if (!modFolder.empty()) result += getSlash() + modFolder;
    } else {
      result = save + getSlash() + modFolder;
    }
  } else if (kind == "documents") {
    result = loom::system::System::get_documentsDirectory();
  } else {
    return std::string();
  }
  result = enforceSlashRule(result, "mac");
  result = uReplace(result, "//", "/");
  auto last = result.rfind('/');
  if (last != std::string::npos && last > 0 && last != result.size() - 1) result += getSlash();
  return result;
}

std::string UU::getSavePath() {
  return fetchPath("save", false);
}

bool UU::deleteFile(const std::string& name) {
  if (!vellum::core::PathCheck::isPlainName(name, true)) return false;
  try {
    std::string path = fetchPath("save") + name;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    return fs::remove(path, ec) && !ec;
  } catch (const std::exception&) {
    return false;
  }
}

std::string UU::getDefaultPath(const std::string& kind) {
  if (kind != "save" && kind != "mod" && kind != "mods") return std::string();
  static const std::string id = "assets/xml/paths.xml";
  auto text = vellum::Assets::getText(id, vellum::xml::XmlElement::MAX_BYTES);
  if (!text) throw vellum::core::Error(id + ": the default folders are missing");
  return readDefaultPath(*text, id, kind);
}

std::string UU::readDefaultPath(const std::string& text, const std::string& source,
                                const std::string& kind) {
  if (kind != "save" && kind != "mod" && kind != "mods") return std::string();
  auto root = vellum::xml::XmlElement::parse(text, source).firstElement();
  if (!root) throw vellum::core::Error(source + ": the default folders have no root element");
  auto name = kind == "save" ? "save" : "mods";
  if (!root.hasElement(name)) return std::string();
  std::string value = U::xml_str(root.element(name), "s");
  return value.empty() ? value : fixPathTokens(value);
}

std::string UU::fixPathTokens(const std::string& path) {
  std::string docs;
  try {
    docs = loom::system::System::get_documentsDirectory();
  } catch (const vellum::core::Error&) {
    docs = getAppDataDir() + getSlash() + "docs";
  }
  std::string docGame = uCombine({docs, getSlash(), company(), getSlash(), appFile()});
  std::string appData = getAppDataDir();
  std::string result = fixSlashes(path);
  if (result.find("%DOC_GAME%") != std::string::npos)
    result = uReplace(result, "%DOC_GAME%", docGame);
  if (result.find("%APPDATA_GAME%") != std::string::npos)
    result = uReplace(result, "%APPDATA_GAME%", appData);
  return fixSlashes(result);
}

std::string UU::getAppDataDir() {
  return loom::system::System::getDirectory(loom::system::SystemDirectory::APPLICATION_STORAGE,
                                            company(), appFile());
}

std::string UU::getLegacyPath() {
  return loom::system::System::getDirectory(loom::system::SystemDirectory::APPLICATION_STORAGE,
                                            "EmberVigil", "Local Store");
}

std::string UU::getParentFolder(const std::string& path, const std::string& os) {
  std::string p = enforceSlashRule(path, os);
  auto at = p.rfind(getSlash(os));
  return at == std::string::npos ? p : p.substr(0, at);
}

bool UU::createDirectoryRecursive(const std::string& path, const std::string&) {
  if (path.empty() || path == "/" || path == "\\") return false;
  try {
    std::error_code ec;
    fs::create_directories(path, ec);
    return !ec && fs::is_directory(path, ec);
  } catch (const std::exception&) {
    return false;
  }
}

std::string UU::getEVExtension() {
  return Main::GAME_NUMBER == 2 ? "evg2" : "evg";
}

void UU::openOSWindow(const std::string& folder) {
  try {
    // Only the game's own folders: "location" comes from dialogue data a mod may supply.
    std::error_code ec;
    fs::path real = fs::canonical(folder, ec);
    if (ec || !fs::is_directory(real, ec)) return;
    auto inside = [&](const std::string& rootName) {
      if (rootName.empty()) return false;
      std::error_code e;
      fs::path root = fs::canonical(rootName, e);
      return !e && vellum::core::PathCheck::isInside(real, root);
    };
    if (!inside(fetchPath("mod")) && !inside(getAppDataDir())) return;
    vellum::Lib::openFolder(real.string());
    std::fputs(("open " + real.string() + "\n").c_str(), stdout);
    std::fflush(stdout);
  } catch (const std::exception&) {
  }
}

std::string UU::loadDataFile(const std::string& name, bool) {
  try {
    if (name.find('\0') != std::string::npos) return std::string();
    for (const auto& part : fs::path(name))
      if (part == "..") return std::string();
    std::string path = fetchPath("save") + name;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::string();
    auto size = fs::file_size(path, ec);
    if (ec || size > MAX_DATA_FILE_BYTES) return std::string();
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::string();
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  } catch (const vellum::core::Error&) {
    return std::string();
  } catch (const fs::filesystem_error&) {
    return std::string();
  }
}

// --- Separators and texts ---

std::string UU::getSlash(const std::string& os) {
  std::string name = os;
  if (name.empty() && Main::OMNI && !Main::OMNI->current_os.empty())
    name = Conventions::lower(Main::OMNI->current_os);
  return isWindows(name) ? "\\" : "/";
}

std::string UU::enforceSlashRule(const std::string& path, const std::string& os) {
  return isWindows(os) ? uReplace(path, "/", "\\") : uReplace(path, "\\", "/");
}

std::string UU::fixSlashes(const std::string& path) {
  return getSlash() == "/" ? uReplace(path, "\\", "/") : uReplace(path, "/", "\\");
}

std::string UU::fixDoubleSlash(const std::string& path) {
  std::string s = getSlash();
  return uReplace(fixSlashes(path), s + s, s);
}

std::string UU::uCombine(const std::vector<std::optional<std::string>>& parts) {
  std::string out;
  for (const auto& p : parts) out += p ? *p : "null";
  return out;
}

std::string UU::uJoin(const std::vector<std::optional<std::string>>& parts,
                      const std::string& separator) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += separator;
    out += parts[i] ? *parts[i] : "null";
  }
  return out;
}

std::string UU::uReplace(const std::string& text, const std::string& find,
                         const std::string& replacement, bool repeat) {
  if (find.empty()) return text;
  // Byte search finds exactly the code-point matches in UTF-8 text.
  auto pass = [&](const std::string& from) {
    std::string out;
    size_t at = 0;
    while (true) {
      size_t hit = from.find(find, at);
      if (hit == std::string::npos) break;
      out.append(from, at, hit - at);
      out += replacement;
      at = hit + find.size();
    }
    out.append(from, at, std::string::npos);
    return out;
  };
  if (text.find(find) == std::string::npos) return text;
  std::string result = pass(text);
  // A replacement holding the searched text would bring it back at every pass.
  if (!repeat || replacement.find(find) != std::string::npos) return result;
  for (int32_t n = 1; n < MAX_REPLACE_PASSES && result.find(find) != std::string::npos; ++n)
    result = pass(result);
  return result;
}

std::string UU::getOS() {
  std::string name = Conventions::lower(loom::system::System::get_platformName());
  if (name.rfind("mac", 0) == 0) return "mac";
  return name;
}

void UU::fixWideText(kite::text::KtText& t) {
  std::string text = t.text;
  if (text.find_first_of("/\\") == std::string::npos) return;
  while (text.find('\\') != std::string::npos) text = uReplace(text, "\\", "/");
  t.set_text(text);
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t hit = text.find('/', start);
    parts.push_back(text.substr(start, hit == std::string::npos ? hit : hit - start));
    if (hit == std::string::npos) break;
    start = hit + 1;
  }
  auto join = [&](size_t from, size_t to) {  // parts [from, to)
    std::string s;
    for (size_t k = from; k < to; ++k) {
      if (k > from) s += "/";
      s += parts[k];
    }
    return s;
  };
  const size_t n = parts.size();
  auto measured = [&]() { return t.textField ? t.textField->get_textWidth() : 0.0; };
  for (size_t i = 0; i < n && measured() > t.get_fieldWidth(); ++i) {
    std::string head = join(0, n - i);
    t.set_text(head);
    if (i > 0) t.set_text(head + "\n/" + join(n - i, n));
  }
  std::string s = t.text;
  while (s.find("//") != std::string::npos) s = uReplace(s, "//", "/");
  t.set_text(s);
  while (!s.empty() && s[0] == '\n') {
    s.erase(0, 1);
    t.set_text(s);
  }
}

int32_t UU::getScreenResolutionXUnsafe() {
  return vellum::core::Num::toInt(vellum::system::Capabilities::get_screenResolutionX());
}

int32_t UU::getScreenResolutionYUnsafe() {
  return vellum::core::Num::toInt(vellum::system::Capabilities::get_screenResolutionY());
}

int32_t UU::getScreenResolutionX() {
  int32_t v = getScreenResolutionXUnsafe();
  return v != 0 ? v : vellum::Lib::get_stage()->get_stageWidth();
}

int32_t UU::getScreenResolutionY() {
  int32_t v = getScreenResolutionYUnsafe();
  return v != 0 ? v : vellum::Lib::get_stage()->get_stageHeight();
}

void UU::debugLog(const std::string&) {}

// --- Data files and level images ---

std::optional<std::string> UU::xmlStr(const std::string& id, const std::string& extension,
                                      const std::string& folder) {
  std::string name = id;
  std::string dir = folder;
  if (name.rfind("raw:", 0) == 0 || name.rfind("RAW:", 0) == 0) {
    name = name.substr(4);
    dir.clear();
  }
  std::string path = dir + name + "." + extension;
  if (!vellum::Assets::exists(path, "TEXT")) return std::nullopt;
  return vellum::Assets::getText(path, vellum::xml::XmlElement::MAX_BYTES);
}

std::optional<std::string> UU::bakeGameProgressionStr() {
  return xmlStr("game_progression");
}

vellum::xml::XmlElement UU::bakeGameProgression() {
  auto hub = Main::OMNI;
  if (hub && hub->xml_game_progression_str)
    return vellum::xml::XmlElement::parse(*hub->xml_game_progression_str, "game_progression")
        .firstElement();
  return U::xml("game_progression");
}

std::string UU::lvlgfxPath(const std::string& id, const std::string& kind) {
  std::string prefix;
  if (kind == "tile" || kind == "tiles" || kind.empty())
    prefix = "tile";
  else if (kind == "doodad")
    prefix = "doodad";
  else if (kind == "feature")
    prefix = "feature";
  return "assets/gfx/tiles/" + prefix + "_" + Conventions::lower(id) + ".png";
}

vellum::core::Ref<vellum::display::BitmapData> UU::lvlgfx(const std::string& id,
                                                          const std::string& kind) {
  try {
    return vellum::Assets::getBitmapData(lvlgfxPath(id, kind), false);
  } catch (const std::exception&) {
    return nullptr;
  }
}

// ---- sound

void UU::playTitleMusic() {
  auto& mgr = Main::sound_mgr;
  if (!mgr || mgr->getCurrMusic() == "title") return;
  mgr->prepareIntroAndLoop("title");
  mgr->playIntroWithLoop();
}

// ---- mods: settings files, archives, folders and the restart

std::string UU::readCapped(const std::string& path, size_t cap) {
  std::error_code ec;
  auto size = fs::file_size(path, ec);
  if (ec) throw Error(path + ": cannot be read (" + ec.message() + ")");
  if (size > cap)
    throw Error(path + ": holds " + std::to_string(size) + " bytes, more than the " +
                std::to_string(cap) + " it may have");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error(path + ": cannot be read");
  std::string text;
  text.resize(static_cast<size_t>(size));
  in.read(text.data(), static_cast<std::streamsize>(size));
  if (static_cast<uint64_t>(in.gcount()) != size) throw Error(path + ": cannot be read");
  return text;
}

namespace {

std::string expectedGame() {
  return Conventions::lower(std::string(Main::GAME_ACRONYM) + std::to_string(Main::GAME_NUMBER));
}

bool writeNoFollowImpl(const std::string& path, const std::vector<uint8_t>& data) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return ::close(fd) == 0;
}

void spawnAndExit(const std::string& program, const std::vector<std::string>& args) {
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (rc != 0) throw Error("UU.reboot: cannot start " + program + ": " + std::strerror(rc));
  std::fflush(nullptr);
  std::exit(0);
}

UU::Restarter& restarter() {
  static UU::Restarter r;
  return r;
}

}  // namespace

void UU::sweepModsFolder(const std::string& mods) {
  vellum::core::DurableFile::sweepWorkFolders(mods, MOD_STAGING_PREFIX);
}

vellum::xml::XmlElement UU::getModSettings(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return {};
  return readModSettings(readCapped(path, MAX_SETTINGS_BYTES), path);
}

vellum::xml::XmlElement UU::readModSettings(std::string text, const std::string& source) {
  if (text.size() > MAX_SETTINGS_BYTES)
    throw Error(source + ": holds " + std::to_string(text.size()) + " bytes, more than the " +
                std::to_string(MAX_SETTINGS_BYTES) + " it may have");
  // One pass each: every occurrence in the text as read, not the ones a replacement makes.
  text = uReplace(text, " >", ">", false);
  text = uReplace(text, "< /", "</", false);
  text = uReplace(text, "</ ", "</", false);
  return vellum::xml::XmlElement::parse(text, source).firstElement();
}

bool UU::checkModSettings(const std::string& path) {
  return checkModSettingsText(readCapped(path, MAX_SETTINGS_BYTES), path);
}

bool UU::checkModSettingsText(const std::string& text, const std::string& source) {
  if (text.size() > MAX_SETTINGS_BYTES)
    throw Error(source + ": holds " + std::to_string(text.size()) + " bytes, more than the " +
                std::to_string(MAX_SETTINGS_BYTES) + " it may have");
  auto root = vellum::xml::XmlElement::parse(text, source).firstElement();
  if (!root || !root.hasElement("game")) return false;
  auto name = root.element("game").optionalAttribute("name");
  return name && Conventions::lower(*name) == expectedGame();
}

std::string UU::getDefaultModSettings(const std::string& id,
                                      const std::optional<std::string>& title) {
  std::time_t now = std::time(nullptr);
  std::tm when{};
  localtime_r(&now, &when);
  return getDefaultModSettings(id, title, when);
}

std::string UU::getDefaultModSettings(const std::string& id,
                                      const std::optional<std::string>& title,
                                      const std::tm& when) {
  std::string version;
  if (auto app = vellum::Lib::get_application()) version = app->get_config().version;
  std::string game = std::string(Main::GAME_ACRONYM) + std::to_string(Main::GAME_NUMBER);
  auto n = [](int v) { return std::to_string(v); };
  using vellum::xml::XmlElement;
  return "<settings>\n\t<mod id=\"" + XmlElement::escape(Conventions::upper(id)) +
         "\"/>\n\t<game name=\"" + XmlElement::escape(game) + "\" version=\"" +
         XmlElement::escape(version) + "\"/>\n\t<creation_date year=\"" + n(when.tm_year + 1900) +
         "\" month=\"" + n(when.tm_mon) + "\" day=\"" + n(when.tm_mday) + "\" hour=\"" +
         n(when.tm_hour) + "\" minute=\"" + n(when.tm_min) + "\"/>\n\t<title value=\"" +
         XmlElement::escape(title ? *title : "Untitled") +
         "\"/>\n\t<description value=\"Description goes here\"/>\n\t<visibility "
         "value=\"public\"/>\n\t<tags value=\"\"/>\n\t<author id=\"\" name=\"\"/>\n\t<steam "
         "id=\"\"/>\n</settings>";
}

std::string UU::findRootPath(const std::vector<std::string>& paths) {
  const std::string s = getSlash();
  std::string root;
  for (const auto& p : paths) {
    std::string path = fixSlashes(p);
    if (path.empty()) continue;
    if (path.compare(path.size() - s.size(), s.size(), s) != 0) {
      auto at = path.rfind(s);
      if (at == std::string::npos) continue;
      path.resize(at + s.size());
    }
    if (root.empty())
      root = path;
    else if (path.find(root) == std::string::npos && path.size() < root.size())
      root = path;
  }
  return root;
}

std::vector<std::string> UU::unzip(const std::string& archive, const std::string& target,
                                   bool write,
                                   const std::optional<std::vector<std::string>>& allowed,
                                   const std::string& prefix) {
  return unzip(ModArchive::open(archive), target, write, allowed, prefix, false);
}

std::vector<std::string> UU::unzip(const ModArchive& archive, const std::string& target, bool write,
                                   const std::optional<std::vector<std::string>>& allowed,
                                   const std::string& prefix, bool strict) {
  const std::string s = getSlash();
  std::vector<std::string> result;
  fs::path root;
  if (write) {
    std::error_code ec;
    fs::create_directories(target, ec);
    root = fs::canonical(target, ec);
    if (ec)
      throw Error(target + ": the folder to unpack into cannot be made (" + ec.message() + ")");
  }
  auto permitted = [&](const std::string& path) {
    return !allowed || std::find(allowed->begin(), allowed->end(), path) != allowed->end();
  };
  // A link already in the target must not carry anything out of it.
  auto staysInside = [&](const std::string& path) {
    std::error_code ec;
    fs::path real = fs::weakly_canonical(path, ec);
    return !ec && vellum::core::PathCheck::isInside(real, root);
  };
  auto failed = [&](const std::string& path, const std::string& why) {
    if (strict) throw Error(archive.source() + ": " + path + " cannot be written (" + why + ")");
  };
  for (const auto& entry : archive.entries()) {
    if (entry.ignored || !entry.refused.empty()) continue;
    std::vector<std::string> parts = entry.parts;
    if (!prefix.empty()) {
      if (parts.size() + (entry.folder ? 1 : 0) < 2) continue;
      parts.erase(parts.begin());
    }
    std::string file;
    if (!entry.folder) {
      file = parts.back();
      parts.pop_back();
    }
    std::string rel;
    for (const auto& folder : parts) {
      rel += folder;
      std::string path = target + s + rel;
      if (write && permitted(path)) {
        std::error_code ec;
        if (!staysInside(path))
          failed(path, "it would lie outside " + target);
        else if (!fs::create_directories(path, ec) && (ec || !fs::is_directory(path, ec)))
          failed(path, ec ? ec.message() : "not a folder");
      }
      rel += s;
    }
    if (entry.folder) {
      if (!rel.empty()) result.push_back(target + s + rel);
      continue;
    }
    rel += file;
    std::vector<uint8_t> data = archive.read(entry);
    std::string path = target + s + rel;
    if (write && permitted(path)) {
      if (!staysInside(fs::path(path).parent_path().string()))
        failed(path, "it would lie outside " + target);
      else if (!writeFileNoFollow(path, data))
        failed(path, std::strerror(errno));
    }
    result.push_back(path);
  }
  return result;
}

void UU::recursiveDel(const std::string& folder) {
  std::error_code ec;
  auto status = fs::symlink_status(folder, ec);
  if (ec || !fs::exists(status)) return;
  if (fs::is_directory(status)) {
    std::vector<fs::path> children;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
      children.push_back(it->path());
    for (const auto& child : children) recursiveDel(child.string());
  }
  fs::remove(folder, ec);
}

void UU::writeFileAtomically(const std::string& path, const std::string& bytes) {
  vellum::core::DurableFile::write(path, bytes);
}

bool UU::writeFileNoFollow(const std::string& path, const std::vector<uint8_t>& data) {
  return writeNoFollowImpl(path, data);
}

void UU::setRestarter(Restarter r) {
  restarter() = std::move(r);
}

void UU::reboot(int32_t slot, bool plus, std::optional<enums::GameState> state,
                std::optional<std::vector<std::string>> args) {
  std::string music;
  double musicPos = 0;
  if (Main::sound_mgr) {
    music = Main::sound_mgr->getCurrMusic();
    musicPos = Main::sound_mgr->getCurrMusicPos();
  }
  nlohmann::ordered_json record = nlohmann::ordered_json::object();
  record["save"] = slot;
  record["state"] = state ? enums::GameStates::toString(*state) : std::string();
  record["plus"] = plus;
  record["music"] = music;
  record["music_pos"] = std::isfinite(musicPos) ? musicPos : 0.0;
  record["window_x"] = 0;
  record["window_y"] = 0;
  // The save folder without a mod's own part: the next process may run with another mod.
  std::string folder = fetchPath("save", true);
  std::error_code ec;
  fs::create_directories(folder, ec);
  writeFileAtomically(folder + "reboot.json", record.dump());

  std::vector<std::string> argv = args ? std::move(*args) : std::vector<std::string>();
  argv.push_back("-nosplash");
  std::string program = fs::read_symlink("/proc/self/exe", ec).string();
  if (ec || program.empty()) program = vellum::core::Sys::programPath();
  if (restarter())
    restarter()(program, argv);
  else
    spawnAndExit(program, argv);
}

// ---- saving

bool UU::safeWrite(const std::string& path, const std::string& text) {
  try {
    if (path.empty() || path.find('\0') != std::string::npos) return false;
    fs::path parent = fs::path(path).parent_path();
    std::error_code ec;
    if (!parent.empty() && !fs::is_directory(parent, ec)) {
      fs::create_directories(parent, ec);
      if (ec) return false;
    }
    vellum::core::DurableFile::write(path, text);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void UU::trySaveGame() {
  // The module of the screen or dialog on top saves, so its dialog opens over that one.
  Ref<VEXILStateModule> module;
  for (Ref<kite::KtState> s = kite::KtG::get_state(); s; s = s->subState) {
    if (auto popup = vellum::core::cast<VEXILPopUp>(s)) {
      if (popup->module) module = popup->module;
    } else if (auto screen = vellum::core::cast<VEXILState>(s)) {
      if (screen->module) module = screen->module;
    }
  }
  if (module) {
    module->trySaveGame();
    return;
  }
  (void)Main::saveGame();
}

std::string UU::getPathsFile() {
  return fixSlashes(uCombine({getAppDataDir(), getSlash(), std::string("paths.xml")}));
}

vellum::xml::XmlElement UU::generateSaveXML(
    const vellum::core::Ref<PartySaveData>&, const vellum::core::Ref<GameProgress>&,
    const vellum::core::Ref<BonusProgress>&, const vellum::core::Ref<JournalProgress>&,
    vellum::core::Ref<GameProgress> plusProgress, vellum::core::Ref<BonusProgress> plusBonus,
    vellum::core::Ref<JournalProgress> plusJournal, const vellum::core::Ref<BattleLayout>& layout) {
  if (!plusProgress) plusProgress = vellum::core::make<GameProgress>();
  if (!plusBonus) plusBonus = vellum::core::make<BonusProgress>();
  if (!plusJournal) plusJournal = vellum::core::make<JournalProgress>();
  using vellum::xml::XmlElement;
  std::string text = "<data><engine name=\"evig1\" version=\"2.0.5\"/><game name=\"" +
                     XmlElement::escape(std::string(Main::GAME_ACRONYM) +
                                        std::to_string(Main::GAME_NUMBER)) +
                     "\"/><version number=\"" + XmlElement::escape(Main::VERSION_STRING) +
                     "\"/></data>";
  // A document of its own, sharing nothing with the records.
  XmlElement doc = XmlElement::parse(text, "save document");
  // The battle layout's element comes last.
  if (layout) doc.firstElement().insertCopy(layout->toXML(), SIZE_MAX);
  return doc;
}

// ---- art scale and battle square size

double UU::getScaleOfBattleSquare(double size) { return size / styleHeight("square"); }

int32_t UU::processSquareSize(double size) {
  int32_t perSquare = Main::OMNI && Main::OMNI->index ? Main::OMNI->index->tiles_per_square : 1;
  if (perSquare < 1) perSquare = 1;
  int64_t n = int64_t(Conventions::toInt(size / perSquare)) * perSquare;
  if (Main::OMNI && Main::OMNI->isSpriteModeHD()) return static_cast<int32_t>(n);
  int64_t q = int64_t(styleHeight("tile")) * perSquare;
  double u = double(n) / double(q);
  int64_t t = Conventions::toInt(u);
  double f = u - double(t);
  // Below one whole square of the art the snap would give no square at all (a map of
  // nothing): the size is then kept, cut to whole tiles.
  if (t == 0 && n < q - perSquare) return static_cast<int32_t>(n);
  if (1 - f > 0.2) return static_cast<int32_t>(q * t);
  int64_t k = Conventions::roundInt(u);
  int64_t a = k * (q - perSquare);
  if (n > a) return static_cast<int32_t>(a);
  if (std::fabs(double(n - a)) < 0.001) return static_cast<int32_t>(n);
  return static_cast<int32_t>(q * t);
}

enums::ScreenRatio UU::testScreenRatio(double tolerance) {
  double r = double(kite::KtG::width) / double(kite::KtG::height);
  if (tolerance > std::fabs(r - 16.0 / 9.0)) return enums::ScreenRatio::SixteenByNine;
  if (tolerance > std::fabs(r - 4.0 / 3.0)) return enums::ScreenRatio::FourByThree;
  return enums::ScreenRatio::Unknown;
}

double UU::calcScale(bool hd, bool assetIsHD, double targetHeight, double scale,
                     const std::string& styleName, double baseHeight) {
  // Only numbers above 0 count as given.
  bool hasTarget = targetHeight > 0;
  bool hasScale = scale > 0;
  if (!styleName.empty()) {
    if (hasTarget) {
      double s = targetHeight / heightOf(hd ? styleName + "_hd" : styleName);
      if (hd && !assetIsHD) s *= double(heightOf(styleName + "_hd")) / heightOf(styleName);
      scale = hasScale ? scale * s : s;
      hasScale = true;
      hasTarget = false;
    } else {
      targetHeight = heightOf(hd ? styleName + "_hd" : styleName);
      hasTarget = true;
    }
  }
  if (!hasTarget && !hasScale) return 1;
  double s = hasTarget ? targetHeight / baseHeight : 1;
  if (hasScale) s *= scale;
  if (!hd) {
    int32_t whole = Conventions::toInt(std::floor(s));
    return whole < 1 ? 1 : whole;
  }
  return s;
}

int64_t UU::pow2upTo(int64_t n) {
  if (n < 2) return 1;
  int64_t v = 1;
  while (v <= n / 2) v *= 2;
  return v;
}

// ---- button pop and click sound

void UU::popButtons(const std::vector<std::string>& names, const Ref<kite::addons::ui::KtUI>& ui) {
  using kite::addons::ui::IKtUIButton;
  using kite::addons::ui::KtUISpriteButton;
  using kite::util::KtTimer;
  if (!ui) return;
  for (const auto& name : names) {
    if (!ui->hasAsset(name)) continue;
    Ref<kite::KtSprite> asset = ui->getAsset(name);
    auto* button = dynamic_cast<IKtUIButton*>(asset.get());
    if (!button || !asset->visible) continue;
    auto spriteButton = std::dynamic_pointer_cast<KtUISpriteButton>(asset);
    auto group = spriteButton ? std::dynamic_pointer_cast<kite::group::KtTypedSpriteGroupBase>(
                                    spriteButton->label)
                              : nullptr;
    if (group && group->innerGroup()) {
      auto fade = [](kite::group::KtTypedSpriteGroupBase& g, bool start) {
        auto inner = g.innerGroup();
        if (!inner) return;
        for (int32_t i = 0; i < inner->length; ++i)
          if (auto m = std::dynamic_pointer_cast<kite::KtSprite>(inner->basicMemberAt(i)))
            m->set_alpha(start ? 0 : m->alpha + 0.1);
      };
      fade(*group, true);
      // Held weakly: a fade that outlives its layout finds no label and does nothing.
      std::weak_ptr<kite::group::KtTypedSpriteGroupBase> weak = group;
      vellum::core::make<KtTimer>()->start(
          0.05,
          KtTimer::Callback([weak, fade](const Ref<KtTimer>&) {
            if (auto g = weak.lock()) fade(*g, false);
          }),
          10);
    } else {
      asset->set_alpha(0);
      std::weak_ptr<kite::KtSprite> weak = asset;
      vellum::core::make<KtTimer>()->start(
          0.005,
          KtTimer::Callback([weak](const Ref<KtTimer>&) {
            if (auto b = weak.lock()) b->set_alpha(b->alpha + 0.1);
          }),
          10);
    }
  }
}

void UU::checkClickSound(const std::string& event,
                         const std::vector<vellum::core::Dynamic>* params) {
  if (event != "click_button" && event != "click_numeric_stepper") return;
  if (params)
    for (const auto& p : *params)
      if (p.isString() && p.as<std::string>() == "nosound") return;
  if (Main::sound_mgr) Main::sound_mgr->playSFX("click_1");
}

// ---- UI cursor and gamepad helpers

int32_t UU::checkLastInputMoved(const Ref<kite::input::gamepad::KtGamepad>& gamepad,
                                const Ref<kite::addons::ui::KtUICursor>& cursor,
                                int32_t lastMouseX, int32_t lastMouseY) {
  const auto& keys = kite::KtG::keys;
  int32_t k = keys && keys->justPressed->get_ANY() ? LAST_INPUT_KEYBOARD : LAST_INPUT_MOUSE;
  const auto& mouse = kite::KtG::mouse;
  if (!mouse || (mouse->x == lastMouseX && mouse->y == lastMouseY)) {
    if (gamepad && gamepad->buttons &&
        (gamepad->justPressed->get_ANY() || gamepad->analog->justMoved->get_LEFT_STICK() ||
         gamepad->analog->justMoved->get_RIGHT_STICK()))
      return LAST_INPUT_GAMEPAD;
    return k;
  }
  if (cursor) cursor->set_visible(false);
  return LAST_INPUT_MOUSE;
}

Ref<kite::input::gamepad::KtGamepad> UU::gamepadCheck(
    const Ref<kite::input::gamepad::KtGamepad>& current,
    const Ref<kite::addons::ui::KtUICursor>& cursor, const Ref<MagicButtonManager>& manager,
    const Ref<kite::addons::ui::KtUI>& ui, double elapsed, int32_t lastInput) {
  Ref<kite::input::gamepad::KtGamepad> pad = current;
  Ref<kite::input::gamepad::KtGamepad> active = getGamepad();
  if (!pad && active) {
    pad = active;
    updateGamepadModel(pad);
    if (cursor) cursor->set_gamepad(pad);
    if (manager) manager->set_gamepad(pad);
    if (cursor) initCursor(cursor, pad, lastInput);
    if (ui && manager) manager->refresh(ui);
  } else if (pad && !active) {
    pad = nullptr;
    if (cursor) {
      cursor->active = false;
      cursor->set_visible(false);
      cursor->set_gamepad(nullptr);
    }
    if (manager) {
      manager->set_gamepad(nullptr);
      if (ui) manager->refresh(ui);
    }
  } else if (pad && active && manager) {
    manager->update(elapsed);
  }
  if (pad && !pad->buttons) pad = nullptr;
  return pad;
}

void UU::updateGamepadModel(const Ref<kite::input::gamepad::KtGamepad>& pad) {
  if (pad) pad->set_model(getGamepadModelFromOptions());
}

kite::input::gamepad::KtGamepadModel UU::getGamepadModelFromOptions() {
  using kite::input::gamepad::KtGamepadModel;
  std::string option = Main::OMNI && Main::OMNI->options
                           ? Main::OMNI->options->getString("controls.gamepad.model")
                           : std::string();
  if (option == "ps4") return KtGamepadModel::PS4;
  if (option == "ouya") return KtGamepadModel::OUYA;
  if (option == "logitech") return KtGamepadModel::LOGITECH;
  // "xbox360", "xbox1", "auto" and anything unknown.
  return KtGamepadModel::XINPUT;
}

void UU::initCursor(const Ref<kite::addons::ui::KtUICursor>& cursor,
                    const Ref<kite::input::gamepad::KtGamepad>& pad, int32_t lastInput) {
  if (!cursor) return;
  if (pad && lastInput != LAST_INPUT_MOUSE) {
    cursor->set_gamepad(pad);
    setCursorKeys(cursor, pad, true);
  } else {
    cursor->set_visible(false);
    setCursorKeys(cursor, nullptr, true);
  }
}

void UU::setCursorKeys(const Ref<kite::addons::ui::KtUICursor>& cursor,
                       const Ref<kite::input::gamepad::KtGamepad>& pad, bool clear) {
  using Bindings = kite::addons::ui::KtUICursor::Bindings;
  if (!cursor) return;
  std::shared_ptr<Bindings>* lists[] = {&cursor->keysLeft, &cursor->keysRight, &cursor->keysDown,
                                        &cursor->keysUp, &cursor->keysClick};
  if (clear) {
    for (auto* list : lists) {
      if (*list)
        for (const auto& input : **list)
          if (input) input->destroy();
      *list = std::make_shared<Bindings>();
    }
  }
  for (auto* list : lists)
    if (!*list) *list = std::make_shared<Bindings>();
  auto hotkeys = Main::OMNI ? Main::OMNI->the_hotkeys : nullptr;
  if (!hotkeys) return;
  if (hotkeys->type == HotKeyType::Keyboard) {
    auto bindKey = [&](int32_t value, Bindings& list) {
      auto hk = hotkeys->getHotKey("cursor_h", value);
      if (!hk) return;
      int32_t code = kite::input::keyboard::KtKey::fromString(Conventions::upper(hk->key));
      if (code != kite::input::keyboard::KtKey::NONE)
        list.push_back(vellum::core::make<kite::addons::ui::KtMultiKey>(code));
    };
    bindKey(-1, *cursor->keysLeft);
    bindKey(1, *cursor->keysRight);
  } else if (hotkeys->type == HotKeyType::Gamepad) {
    struct Row {
      const char* verb;
      int32_t value;
      Bindings& list;
    };
    const Row rows[] = {{"cursor_h", -1, *cursor->keysLeft},
                        {"cursor_h", 1, *cursor->keysRight},
                        {"cursor_v", -1, *cursor->keysUp},
                        {"cursor_v", 1, *cursor->keysDown},
                        {"accept", 1, *cursor->keysClick}};
    for (const Row& r : rows)
      if (auto hk = hotkeys->getHotKey(r.verb, r.value)) pushHotkeyToCursorList(pad, hk, r.list);
  }
}

void UU::pushHotkeyToCursorList(
    const Ref<kite::input::gamepad::KtGamepad>& pad, const Ref<HotKey>& hotkey,
    std::vector<Ref<kite::addons::ui::KtBaseMultiInput>>& list) {
  using kite::addons::ui::KtMultiGamepadAnalogStick;
  if (!hotkey) return;
  if (isInputStick(hotkey->key)) {
    list.push_back(vellum::core::make<KtMultiGamepadAnalogStick>(
        pad, KtMultiGamepadAnalogStick::getStickInput(hotkey->key)));
  } else {
    // A name the table lacks gives an input that never fires.
    list.push_back(vellum::core::make<kite::addons::ui::KtMultiGamepad>(
        pad, kite::input::gamepad::KtGamepadInputID::fromString(Conventions::upper(hotkey->key))));
  }
}

bool UU::isInputStick(const std::string& name) {
  std::string lower = vellum::core::Ascii::lower(name);
  return lower.find("analog") != std::string::npos && lower.find("stick") != std::string::npos;
}

bool UU::isInputAnalog(const std::string& name) {
  std::string lower = vellum::core::Ascii::lower(name);
  return lower == "left_trigger" || lower == "right_trigger" ||
         lower.find("analog") != std::string::npos;
}

Ref<kite::input::gamepad::KtGamepad> UU::getGamepad() {
  return kite::KtG::gamepads ? kite::KtG::gamepads->firstActive : nullptr;
}

bool UU::testScreenCondition(const std::string& condition) {
  if (condition == "16x9") return testScreenRatio() == enums::ScreenRatio::SixteenByNine;
  if (condition == "4x3") return testScreenRatio() == enums::ScreenRatio::FourByThree;
  bool hd = Main::OMNI && Main::OMNI->isSpriteModeHD();
  if (condition == "hd") return hd;
  if (condition == "orig") return !hd;
  return false;
}

int32_t UU::quantize(double value, int32_t step) {
  return step * Conventions::toInt(std::floor(value / step + 0.5));
}

void UU::growFont(const Ref<kite::addons::ui::KtUIText>& text, double minHeight) {
  if (!text) return;
  // Bounded: a text that never grows (no glyphs) must not hold the loop.
  for (int32_t i = 0; i < 1000 && text->get_height() < minHeight; ++i) {
    text->set_size(text->get_size() + 1);
    text->calcFrame();
  }
}

}  // namespace com::corvanta::vexil
