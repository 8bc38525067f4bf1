/*
 * Gathers the game's shared helpers: loose value conversion, deep copies, colour and sprite tools,
 * game text, folders, and mod files and restarting. Most are independent, but the folder helpers
 * build on each other: fetchPath reads the configured folders and falls back to the application's
 * storage folder, and the save-file helpers append a name straight to its result. Much here reads
 * the shared Main::OMNI hub, which may still be null, so those methods check it and choose a
 * fallback. Failures are reported in two ways: many helpers return an empty value or false, while
 * settings, archive and atomic-write code throws Error.
 */
#include "vexil/UU.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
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
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/addons/ui/U.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/math/KtVector.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/text/KtText.h"
#include "loom/system/System.h"
#include "vellum/Assets.h"
#include "vellum/Lib.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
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
#include "vexil/Conventions.h"
#include "vexil/CreatureSprite.h"
#include "vexil/Inventory.h"
#include "vexil/Item.h"
#include "vexil/ItemIndex.h"
#include "vexil/LexiconEx.h"
#include "vexil/Main.h"
#include "vexil/ModArchive.h"
#include "vexil/NameValue.h"
#include "vexil/OmniData.h"
#include "vexil/OptionsData.h"
#include "vexil/PartyData.h"
#include "vexil/SoundManager.h"
#include "vexil/enums/GameStates.h"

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

// Gives one part more than there are separators, so "a,,b" yields "a", "" and "b", and an empty
// text yields a single empty part. Callers can therefore read the first part without a check.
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
  // Containers are copied recursively; whatever is not a container is returned as it is.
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
  // Holds just the containers still open, not those already finished, so a container reached twice
  // through siblings is no cycle; it is copied once for each place.
  std::vector<const void*> _path;

  void enter(const void* container, const std::string& what) {
    // Both checks come before the push, so a cycle or an overly deep value stops the recursion
    // here. After a throw the path is not unwound, which does no harm because deepCopy makes a new
    // copier for each call.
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
    // Points and rectangles are rebuilt directly from their numbers instead of through the class's
    // member list. The numbers are read before putWeak is called on the source.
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
    // Other objects start as a new instance of their own class and are then filled member by
    // member. Computed members are skipped, and the values they stand for come from the fields
    // that are copied.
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

// Texts are parsed and numbers converted; null, booleans and containers all give 0.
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
    // A float goes through the game's own conversion, while a text is parsed as an integer
    // directly.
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
  // Case is ignored, but nothing is trimmed: "TRUE" and "1" count as true, "yes" and " true" do
  // not.
  std::string folded = Conventions::lower(*text);
  return folded == "true" || folded == "1";
}

bool UU::canAfford(const vellum::core::Ref<Item>& item) {
  // An empty cost_type means the price is in gold; otherwise the cost is a number of barter goods.
  // The item itself must not be null.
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
  // Counts the items that match the goods' class, type and level, so a higher level of the same
  // type is matched only if countItem treats it so.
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
  // The lookup uses the second and third fields: "x,gem,2" asks for type "gem" at level 2, and
  // "x,gem" for level 0. A text without a comma asks for an empty type at level -1.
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
  // Half the cost, with halves rounded up: a cost of 5 gives floor(2.5 + 0.5) = 3, and a cost of 4
  // gives 2.
  return vellum::core::Num::toInt(std::floor(item->cost * 0.5 + 0.5));
}

bool UU::isFlavorConflict(const std::string& a, const std::string& b) {
  struct Row {
    std::vector<std::string> first, second;
  };
  // Each row sets two groups against each other. The test works in both directions, so "burn"
  // against "chill" conflicts, while "chill" and "freeze" stand on the same side and do not.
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
  // Immunity is asked first: an immune creature reports no conflict whatever statuses it has.
  if (!creature || creature->checkImmune(flavor)) return false;
  for (const std::string& status : creature->getStatuses())
    if (isFlavorConflict(status, flavor)) return true;
  return false;
}

std::optional<vellum::geom::Point> UU::pointify(const Text& text) {
  if (!text) return std::nullopt;
  std::string s = *text;
  // Brackets, spaces and signs are dropped before the split, so "(3, 4)" becomes "3,4". An x acts
  // as the separator only when there is no comma: "10x20" becomes "10,20". Anything but exactly
  // two parts gives no point.
  for (char c : {'(', ')', ' ', '=', ':'}) removeAll(s, c);
  if (s.find(',') == std::string::npos) std::replace(s.begin(), s.end(), 'x', ',');
  auto parts = split(s, ',');
  if (parts.size() != 2) return std::nullopt;
  return vellum::geom::Point{Num::parseFloat(parts[0]), Num::parseFloat(parts[1])};
}

std::vector<Ref<NameValue>> UU::makeNameValueArray(std::string_view text) {
  std::vector<Ref<NameValue>> out;
  for (const auto& entry : split(text, ',')) {
    // "hp:5,mp" gives hp with "5" and mp with an empty value. Parts after a second colon are
    // dropped, and an empty text still gives one entry with an empty name.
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
  // The arctangent covers only half a turn, so the signs of x and y choose what to add. The result
  // is not brought into a single turn: (1, -1) gives -pi/4, (-1, 1) gives 3pi/4 and (1, 1) gives
  // 9pi/4. A zero vector gives NaN.
  double a = std::atan(y / x);
  if (y < 0 && x > 0) return a;
  if (x < 0) return a + std::numbers::pi;
  return a + 2 * std::numbers::pi;
}

double UU::pt600(double length) {
  // Scales a length laid out for a screen 600 high: at a height of 900, a length of 10 becomes 15.
  // pt1200 does the same from 1200, where 10 becomes 7.5.
  return length * (kite::KtG::height / 600.0);
}

double UU::pt1200(double length) {
  return length * (kite::KtG::height / 1200.0);
}

void UU::roundThing(const Ref<kite::KtSprite>& sprite) {
  if (!sprite) return;
  // The group's own position is set before its members are visited, so any shift that its setters
  // pass on to the members is rounded as well. Nested groups are handled by the recursion.
  sprite->set_x(Conventions::toInt(sprite->x));
  sprite->set_y(Conventions::toInt(sprite->y));
  if (auto group = std::dynamic_pointer_cast<kite::addons::ui::KtUIGroup>(sprite)) {
    auto members = group->_sprites;  // held: a member's setter cannot free the list under us
    if (!members) return;
    for (size_t i = 0; i < members->size(); ++i) roundThing((*members)[i]);
  }
}

void UU::clearSprite(const Ref<kite::KtSprite>& sprite, bool unique) {
  // The new graphic is fully transparent and takes the sprite's present size, cut to whole pixels.
  sprite->makeGraphic(Conventions::toInt(sprite->width), Conventions::toInt(sprite->height),
                      0x00000000u, unique);
}

void UU::stampCentered(const Ref<kite::KtSprite>& target, const Ref<kite::KtSprite>& source) {
  // Half the difference in size is the offset: a source 40 wide on a target 100 wide lands at 30.
  // A larger source gets a negative offset and stays centred.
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
  // A missing factor counts as 0 and blacks out its channel, so {1, 1} keeps red and green and
  // removes blue.
  auto factor = [&](size_t i) { return i < factors.size() ? factors[i] : 0.0; };
  color.set_red(channel(color.get_red() * factor(0)));
  color.set_green(channel(color.get_green() * factor(1)));
  color.set_blue(channel(color.get_blue() * factor(2)));
  return color;
}

kite::util::KtColor UU::colorAdd(kite::util::KtColor color, const std::vector<double>& amounts) {
  // Here a missing amount leaves its channel unchanged. Amounts are cut to whole numbers, and the
  // limit of 512 either way is still more than a channel's full range of 255.
  auto amount = [&](size_t i) { return i < amounts.size() ? channel(amounts[i]) : 0; };
  color.set_red(color.get_red() + amount(0));
  color.set_green(color.get_green() + amount(1));
  color.set_blue(color.get_blue() + amount(2));
  return color;
}

Ref<vellum::display::BitmapData> UU::blurImage(const Ref<vellum::display::BitmapData>& bitmap,
                                               double amount) {
  // The bitmap is wrapped in a display object because the filter is applied when that object is
  // drawn; the source pixels stay as they are. The result has the source's size, so blur spreading
  // past the edges is cut off.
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

// Walks the text one code point at a time and encodes each mapped one again. The result can differ
// in byte length from the input, because the two cases of a letter may need different numbers of
// bytes; the reserve is just a first estimate.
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
    // Four bytes are enough for any code point in UTF-8.
    utf8proc_uint8_t buf[4];
    auto len = utf8proc_encode_char(map(cp), buf);
    out.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(len));
    pos += static_cast<size_t>(n);
  }
  return out;
}

}  // namespace

std::string UU::upperText(const std::string& text) {
  // One code point maps to one code point, so a letter whose other case would need several letters
  // cannot grow here.
  return mapCase(text, utf8proc_toupper);
}

std::string UU::lowerText(const std::string& text) {
  return mapCase(text, utf8proc_tolower);
}

Ref<vellum::display::BitmapData> UU::getFlagIcon(const std::string& locale, double height,
                                                 FlagBorder border) {
  using kite::addons::ui::U;
  const std::string path = U::gfx("locales/" + locale);
  // Loading gives a key into the bitmap store, and the picture is then fetched by it. A failure at
  // either step gives null.
  auto key = U::loadImageScaleToHeight(path, height);
  if (!key) return nullptr;
  auto graphic = kite::KtG::bitmap->get(*key);
  if (!graphic || !graphic->bitmap) return nullptr;
  auto flag = graphic->bitmap;
  // Without a border the stored bitmap itself is returned, so drawing on it would change the
  // shared picture. With a border the caller gets a new bitmap.
  if (border.width == 0) return flag;
  // The border is added on both sides: a 30 by 20 flag with a border of 2 becomes 34 by 24. The
  // size is checked before the bitmap is allocated.
  const double w = double(flag->width()) + 2.0 * border.width;
  const double h = double(flag->height()) + 2.0 * border.width;
  U::checkScaledSize(path, w, h);
  auto framed = vellum::core::make<vellum::display::BitmapData>(
      static_cast<int32_t>(w), static_cast<int32_t>(h), true, border.color);
  // The new bitmap starts filled with the border colour, and the flag is laid over it, inset by
  // the border width.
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
  // A key without text becomes an empty text, so the case options below need no further check.
  std::string result = text ? *text : std::string();
  if (caseOption == "u") return upperText(result);
  if (caseOption == "l") return lowerText(result);
  // Both options raise the first character: "new GAME" becomes "New game" with "ful" and "New
  // GAME" with "fu". Any other option returns the text unchanged.
  if (caseOption == "ful" || caseOption == "fu") {
    // The cut is made after the whole first character, not the first byte, so a leading letter of
    // two or more bytes is not torn apart.
    size_t first = firstLength(result);
    std::string rest = result.substr(first);
    return upperText(result.substr(0, first)) + (caseOption == "ful" ? lowerText(rest) : rest);
  }
  return result;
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
  // The running application's configuration wins over the built-in constant. This name and appFile
  // both become part of the storage folder's path, so a change in either moves where files are
  // looked for.
  if (app && !app->get_config().company.empty()) return app->get_config().company;
  return UU::COMPANY;
}

std::string appFile() {
  auto app = vellum::Lib::get_application();
  if (app && !app->get_config().file.empty()) return app->get_config().file;
  return UU::FILE;
}

std::string configured(const std::string& key) {
  // Gives an empty text while the hub or its folder settings are not there yet; fetchPath takes
  // that as "not configured" and uses its default.
  auto hub = Main::OMNI;
  if (!hub || !hub->paths) return std::string();
  return hub->paths->getString(key);
}

}  // namespace

// --- Folders, paths and data ids ---

std::string UU::fetchPath(const std::string& kind, bool ignoreMod) {
  // Handles "save", "mod" or "mods", and "documents"; any other kind gives an empty path. Mod
  // paths return early and so skip the slash clean-up and the closing slash added at the end.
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
    // An active mod keeps its saves in a subfolder named by its id, unless the caller asks to
    // ignore it. With the save folder "/s" and the mod "cat", the result is "/s/cat/".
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
  // The "mac" rule forces forward slashes here whatever the system is, which is what the search
  // for the last slash below relies on.
  result = enforceSlashRule(result, "mac");
  result = uReplace(result, "//", "/");
  auto last = result.rfind('/');
  // Adds the closing slash that callers need, since they append a file name directly. A path whose
  // only slash is the leading one, such as "/data", is left without it.
  if (last != std::string::npos && last > 0 && last != result.size() - 1) result += getSlash();
  return result;
}

std::string UU::getSavePath() {
  return fetchPath("save", false);
}

bool UU::deleteFile(const std::string& name) {
  // Accepts a bare file name and nothing that could lead to another folder. The explicit length of
  // 3 keeps the null character in the set; without it the literal would end before that character.
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
    return false;
  try {
    std::string path = fetchPath("save") + name;
    std::error_code ec;
    // Folders and missing files are turned down here, so the removal below is tried on a regular
    // file.
    if (!fs::is_regular_file(path, ec)) return false;
    return fs::remove(path, ec) && !ec;
  } catch (const std::exception&) {
    return false;
  }
}

std::string UU::getDefaultPath(const std::string& kind) {
  // An unknown kind returns before the asset is read, so it gives an empty text even where a
  // missing asset would throw.
  if (kind != "save" && kind != "mod" && kind != "mods") return std::string();
  static const std::string id = "assets/xml/paths.xml";
  auto text = vellum::Assets::getText(id);
  if (!text) throw vellum::core::Error(id + ": the default folders are missing");
  return readDefaultPath(*text, id, kind);
}

std::string UU::readDefaultPath(const std::string& text, const std::string& source,
                                const std::string& kind) {
  if (kind != "save" && kind != "mod" && kind != "mods") return std::string();
  auto root = vellum::xml::XmlElement::parse(text, source).firstElement();
  if (!root) throw vellum::core::Error(source + ": the default folders have no root element");
  // "mod" and "mods" read the same element. A missing element or an empty value gives an empty
  // text, whereas a document without a root throws.
  auto name = kind == "save" ? "save" : "mods";
  if (!root.hasElement(name)) return std::string();
  std::string value = U::xml_str(root.element(name), "s");
  return value.empty() ? value : fixPathTokens(value);
}

std::string UU::fixPathTokens(const std::string& path) {
  std::string docs;
  // Where the system has no documents folder to offer, a "docs" folder inside the application's
  // storage stands in, so the token can still be filled.
  try {
    docs = loom::system::System::get_documentsDirectory();
  } catch (const vellum::core::Error&) {
    docs = getAppDataDir() + getSlash() + "docs";
  }
  // With documents in "/home/u/Docs", "%DOC_GAME%/saves" becomes that folder, then the company,
  // then the file name, then "/saves".
  std::string docGame = uCombine({docs, getSlash(), company(), getSlash(), appFile()});
  std::string appData = getAppDataDir();
  std::string result = fixSlashes(path);
  if (result.find("%DOC_GAME%") != std::string::npos)
    result = uReplace(result, "%DOC_GAME%", docGame);
  if (result.find("%APPDATA_GAME%") != std::string::npos)
    result = uReplace(result, "%APPDATA_GAME%", appData);
  // The slashes are fixed a second time because the folders put in for the tokens may bring
  // separators of their own.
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
  // Cuts at the last separator: "/a/b" gives "/a", but "/a/b/" gives "/a/b", as a closing slash
  // counts. A path without a separator comes back whole.
  return at == std::string::npos ? p : p.substr(0, at);
}

bool UU::createDirectoryRecursive(const std::string& path, const std::string&) {
  // An empty path and a bare root are refused before the file system is touched.
  if (path.empty() || path == "/" || path == "\\") return false;
  try {
    std::error_code ec;
    fs::create_directories(path, ec);
    // The return value of create_directories is false for a folder that already exists, so success
    // is judged by the error code and by whether a folder is there now.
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
    // Resolving links and ".." first makes the comparison below one between real locations. A
    // folder that does not exist fails here and nothing is opened.
    fs::path real = fs::canonical(folder, ec);
    if (ec || !fs::is_directory(real, ec)) return;
    auto inside = [&](const std::string& rootName) {
      if (rootName.empty()) return false;
      std::error_code e;
      fs::path root = fs::canonical(rootName, e);
      if (e) return false;
      // Against the root "/a", "/a/b" gives "b" and is accepted, the root itself gives "." and is
      // accepted, and "/c" gives "../c" and is refused.
      auto rel = real.lexically_relative(root);
      return !rel.empty() && *rel.begin() != "..";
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
    // Whole path parts are compared, so "a..b" is allowed while "x/../y" is not. Subfolders of the
    // save folder can be named.
    for (const auto& part : fs::path(name))
      if (part == "..") return std::string();
    std::string path = fetchPath("save") + name;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::string();
    // The size is checked before anything is read, so an oversized file costs no memory. It gives
    // an empty text, as does a missing file, and callers cannot tell either from a file that is
    // empty.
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
  // A system named by the caller wins; otherwise the hub's current one is used. With neither
  // known, the result is a forward slash.
  if (name.empty() && Main::OMNI && !Main::OMNI->current_os.empty())
    name = Conventions::lower(Main::OMNI->current_os);
  return isWindows(name) ? "\\" : "/";
}

std::string UU::enforceSlashRule(const std::string& path, const std::string& os) {
  // Goes by the given system alone and does not consult the running one as getSlash does, so an
  // empty name means forward slashes.
  return isWindows(os) ? uReplace(path, "/", "\\") : uReplace(path, "\\", "/");
}

std::string UU::fixSlashes(const std::string& path) {
  return getSlash() == "/" ? uReplace(path, "\\", "/") : uReplace(path, "/", "\\");
}

std::string UU::fixDoubleSlash(const std::string& path) {
  std::string s = getSlash();
  // The separators are made uniform first; otherwise a mixed pair such as "/\" would not be seen
  // as a double.
  return uReplace(fixSlashes(path), s + s, s);
}

std::string UU::uCombine(const std::vector<std::optional<std::string>>& parts) {
  std::string out;
  // A missing part is written as the word "null" and not left out.
  for (const auto& p : parts) out += p ? *p : "null";
  return out;
}

std::string UU::uJoin(const std::vector<std::optional<std::string>>& parts,
                      const std::string& separator) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += separator;
    // Missing parts keep their place: "a", none and "b" joined with "-" give "a-null-b".
    out += parts[i] ? *parts[i] : "null";
  }
  return out;
}

std::string UU::uReplace(const std::string& text, const std::string& find,
                         const std::string& replacement, bool) {
  // An empty search text would match at every position without moving on, and the loop below would
  // not end.
  if (find.empty()) return text;
  std::string out;
  size_t at = 0;
  while (true) {
    size_t hit = text.find(find, at);
    if (hit == std::string::npos) break;
    out.append(text, at, hit - at);
    out += replacement;
    // The search goes on after the match in the source, so inserted text is not searched again.
    // Replacing "//" by "/" in "a///b" therefore gives "a//b"; callers who want no doubles left
    // must repeat the call.
    at = hit + find.size();
  }
  out.append(text, at, std::string::npos);
  return out;
}

std::string UU::getOS() {
  std::string name = Conventions::lower(loom::system::System::get_platformName());
  // Names that begin with "mac" are folded into one, so code can compare with "mac"; other names
  // are just put in lower case.
  if (name.rfind("mac", 0) == 0) return "mac";
  return name;
}

void UU::fixWideText(kite::text::KtText& t) {
  std::string text = t.text;
  // A text without a slash has nowhere to break and is left alone.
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
  // Each round moves one more part from the first line to the second until the text fits: "a/b/c"
  // becomes "a/b", then "/c" on a new line, and next "a" with "/b/c" below it. The first round
  // only measures the text as it stands. Without a text field the width counts as 0 and nothing is
  // broken.
  for (size_t i = 0; i < n && measured() > t.get_fieldWidth(); ++i) {
    std::string head = join(0, n - i);
    t.set_text(head);
    if (i > 0) t.set_text(head + "\n/" + join(n - i, n));
  }
  std::string s = t.text;
  while (s.find("//") != std::string::npos) s = uReplace(s, "//", "/");
  t.set_text(s);
  // A path with a leading slash has an empty first part, so the last round can leave the first
  // line empty; that line break is removed here.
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
  // A reported width of 0 is taken as unknown, and the stage's width is used. This needs a stage
  // to exist, as does the height below.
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
  // The prefix marks a full path, so the folder is left out: "raw:mods/a" with the extension "xml"
  // reads "mods/a.xml". It is recognised all in lower or all in upper case, not mixed.
  if (name.rfind("raw:", 0) == 0 || name.rfind("RAW:", 0) == 0) {
    name = name.substr(4);
    dir.clear();
  }
  std::string path = dir + name + "." + extension;
  // Asking first turns a missing file into no value, which callers can tell from an empty text.
  if (!vellum::Assets::exists(path, "TEXT")) return std::nullopt;
  return vellum::Assets::getText(path);
}

std::optional<std::string> UU::bakeGameProgressionStr() {
  return xmlStr("game_progression");
}

vellum::xml::XmlElement UU::bakeGameProgression() {
  auto hub = Main::OMNI;
  // A progression text already held by the hub takes precedence over the one in the assets, and is
  // parsed anew on each call.
  if (hub && hub->xml_game_progression_str)
    return vellum::xml::XmlElement::parse(*hub->xml_game_progression_str, "game_progression")
        .firstElement();
  return U::xml("game_progression");
}

std::string UU::lvlgfxPath(const std::string& id, const std::string& kind) {
  std::string prefix;
  // An empty kind means a tile: "Grass" gives "assets/gfx/tiles/tile_grass.png". An unknown kind
  // leaves the prefix empty, and the file name then begins with the underscore.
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
  // A picture that cannot be loaded gives null instead of an exception, so callers must check the
  // result.
  try {
    return vellum::Assets::getBitmapData(lvlgfxPath(id, kind), false);
  } catch (const std::exception&) {
    return nullptr;
  }
}

// ---- sound

void UU::playTitleMusic() {
  auto& mgr = Main::sound_mgr;
  // If the title music is already the current track it is left alone, so coming back to the title
  // does not start it over.
  if (!mgr || mgr->getCurrMusic() == "title") return;
  mgr->prepareIntroAndLoop("title");
  mgr->playIntroWithLoop();
}

// ---- mods: settings files, archives, folders and the restart

namespace {

std::string readCapped(const std::string& path, size_t cap) {
  std::error_code ec;
  // The size is compared with the limit before the buffer is made, so a huge file is refused
  // without being loaded.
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
  // Fewer bytes than announced means the file shrank or a read failed; that throws, so a cut-off
  // text is not passed on.
  if (static_cast<uint64_t>(in.gcount()) != size) throw Error(path + ": cannot be read");
  return text;
}

std::string expectedGame() {
  return Conventions::lower(std::string(Main::GAME_ACRONYM) + std::to_string(Main::GAME_NUMBER));
}

std::string attributeText(const std::string& value) {
  std::string out;
  // Each source character is handled once, so the ampersands of the inserted entities are not
  // escaped again: a&b becomes a&amp;b.
  for (char c : value) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

bool isInsideOrSame(const fs::path& path, const fs::path& root) {
  // This compares the paths as text and does not look at the disk, so both must have been resolved
  // beforehand. An empty result means the two cannot be related and counts as outside.
  auto rel = path.lexically_relative(root);
  return !rel.empty() && *rel.begin() != "..";
}

bool writeNoFollowImpl(const std::string& path, const std::vector<uint8_t>& data) {
  // O_NOFOLLOW makes the open fail when the last part of the path is a link; links in the folders
  // above it are still followed. Existing content is cut at once, so a failed write leaves a
  // partial file.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < data.size()) {
    // One write may take fewer bytes than asked, so the loop continues from where it stopped. A
    // call interrupted by a signal is simply tried again.
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  // The result of close counts too, because some file systems report a write error only then.
  return ::close(fd) == 0;
}

void spawnAndExit(const std::string& program, const std::vector<std::string>& args) {
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of the list above, so that list must stay unchanged until
  // the process has been started.
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  // If the new process cannot start, the error is thrown and this one keeps running; the exit
  // below is reached only after a successful start.
  if (rc != 0) throw Error("UU.reboot: cannot start " + program + ": " + std::strerror(rc));
  std::fflush(nullptr);
  std::exit(0);
}

UU::Restarter& restarter() {
  // Created on first use and handed out by reference, so setRestarter can replace what reboot
  // later reads.
  static UU::Restarter r;
  return r;
}

}  // namespace

bool UU::isPlainName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The byte is read as unsigned so that those of multi-byte UTF-8 letters, 0x80 and up, are not
  // taken for negative numbers and refused as control characters.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') return false;
  return true;
}

vellum::xml::XmlElement UU::getModSettings(const std::string& path) {
  std::error_code ec;
  // A missing file gives an empty element, so a mod may lack its settings; a file that is too
  // large or malformed still throws.
  if (!fs::is_regular_file(path, ec)) return {};
  return readModSettings(readCapped(path, MAX_SETTINGS_BYTES), path);
}

vellum::xml::XmlElement UU::readModSettings(std::string text, const std::string& source) {
  if (text.size() > MAX_SETTINGS_BYTES)
    throw Error(source + ": holds " + std::to_string(text.size()) + " bytes, more than the " +
                std::to_string(MAX_SETTINGS_BYTES) + " it may have");
  // Tolerates stray spaces in hand-written tags before the strict parse: "< /mod >" becomes "<
  // /mod>" and then "</mod>". The replacement works on the raw text, so a " >" inside an attribute
  // value loses its space as well.
  text = uReplace(text, " >", ">");
  text = uReplace(text, "< /", "</");
  text = uReplace(text, "</ ", "</");
  return vellum::xml::XmlElement::parse(text, source).firstElement();
}

bool UU::checkModSettings(const std::string& path) {
  // Unlike getModSettings, this has no check for a missing file, which therefore throws.
  return checkModSettingsText(readCapped(path, MAX_SETTINGS_BYTES), path);
}

bool UU::checkModSettingsText(const std::string& text, const std::string& source) {
  if (text.size() > MAX_SETTINGS_BYTES)
    throw Error(source + ": holds " + std::to_string(text.size()) + " bytes, more than the " +
                std::to_string(MAX_SETTINGS_BYTES) + " it may have");
  // The text is parsed as it stands, without the loosening that readModSettings does, so stray
  // spaces in closing tags can fail here.
  auto root = vellum::xml::XmlElement::parse(text, source).firstElement();
  if (!root || !root.hasElement("game")) return false;
  auto name = root.element("game").optionalAttribute("name");
  // The game's name must equal the acronym followed by the number, ignoring case. A missing name
  // gives false and not an error.
  return name && Conventions::lower(*name) == expectedGame();
}

std::string UU::getDefaultModSettings(const std::string& id,
                                      const std::optional<std::string>& title) {
  std::time_t now = std::time(nullptr);
  std::tm when{};
  // The re-entrant form fills the local struct and not a shared one. The overload below takes the
  // time as an argument, so its text depends on no clock.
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
  // The id, game, version and title are escaped, as they may hold quotes or ampersands. tm_year
  // counts from 1900 and is corrected, while the month is written as tm_mon holds it, with January
  // as 0.
  return "<settings>\n\t<mod id=\"" + attributeText(Conventions::upper(id)) +
         "\"/>\n\t<game name=\"" + attributeText(game) + "\" version=\"" + attributeText(version) +
         "\"/>\n\t<creation_date year=\"" + n(when.tm_year + 1900) + "\" month=\"" +
         n(when.tm_mon) + "\" day=\"" + n(when.tm_mday) + "\" hour=\"" + n(when.tm_hour) +
         "\" minute=\"" + n(when.tm_min) + "\"/>\n\t<title value=\"" +
         attributeText(title ? *title : "Untitled") +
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
    // A path that does not end in a separator names a file and is cut back to its folder, so
    // "mod/a.txt" becomes "mod/". A file without a folder says nothing about the root and is
    // skipped.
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
  // This form is not strict: a file or folder that cannot be written is passed over without an
  // error.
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
    // The resolved target is what each later path is compared with. An error from making the
    // folder needs no check of its own, since a folder that is not there fails to resolve here.
    root = fs::canonical(target, ec);
    if (ec)
      throw Error(target + ": the folder to unpack into cannot be made (" + ec.message() + ")");
  }
  auto permitted = [&](const std::string& path) {
    // Without a list everything is permitted. With one, entries are compared as full text
    // including the target and separators, so a path must be spelled exactly as it is built below.
    return !allowed || std::find(allowed->begin(), allowed->end(), path) != allowed->end();
  };
  // A link already in the target must not carry anything out of it.
  auto staysInside = [&](const std::string& path) {
    std::error_code ec;
    // Resolves the part of the path that exists and keeps the rest, so it also works for files not
    // yet written.
    fs::path real = fs::weakly_canonical(path, ec);
    return !ec && isInsideOrSame(real, root);
  };
  auto failed = [&](const std::string& path, const std::string& why) {
    // In the lenient mode this does nothing, so the entry stays unwritten while its path still
    // goes into the result.
    if (strict) throw Error(archive.source() + ": " + path + " cannot be written (" + why + ")");
  };
  for (const auto& entry : archive.entries()) {
    if (entry.ignored || !entry.refused.empty()) continue;
    std::vector<std::string> parts = entry.parts;
    if (!prefix.empty()) {
      // With a prefix given, the first part of every entry is removed, whatever its name.
      // "mod/a.txt" becomes "a.txt", and a file at the top level has no such part and is skipped.
      // The folder "mod" itself ends up empty and is left out of the result further down.
      if (parts.size() + (entry.folder ? 1 : 0) < 2) continue;
      parts.erase(parts.begin());
    }
    std::string file;
    if (!entry.folder) {
      file = parts.back();
      parts.pop_back();
    }
    std::string rel;
    // Folders are made level by level, so a link at any level is noticed before the next one is
    // created beneath it.
    for (const auto& folder : parts) {
      rel += folder;
      std::string path = target + s + rel;
      if (write && permitted(path)) {
        std::error_code ec;
        // The location is checked before the folder is made, because creating it would already
        // follow a link out of the target.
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
      // Only the parent is checked here; a link in the file's own place is turned down by
      // writeFileNoFollow, which does not open through it.
      if (!staysInside(fs::path(path).parent_path().string()))
        failed(path, "it would lie outside " + target);
      else if (!writeFileNoFollow(path, data))
        failed(path, std::strerror(errno));
    }
    // Listed whether or not it was written, so a call with write off tells which files an archive
    // would give.
    result.push_back(path);
  }
  return result;
}

void UU::recursiveDel(const std::string& folder) {
  std::error_code ec;
  // The status of the entry itself is read, not that of its target, so a link to a folder is
  // removed as a link and the folder it leads to keeps its content.
  auto status = fs::symlink_status(folder, ec);
  if (ec || !fs::exists(status)) return;
  if (fs::is_directory(status)) {
    // The children are collected before any is deleted, as changing a folder while iterating over
    // it may skip entries.
    std::vector<fs::path> children;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
      children.push_back(it->path());
    for (const auto& child : children) recursiveDel(child.string());
  }
  // By now the folder should be empty, which remove requires. Errors are ignored, so whatever
  // could not be deleted simply stays behind.
  fs::remove(folder, ec);
}

void UU::writeFileAtomically(const std::string& path, const std::string& bytes) {
  const fs::path target(path);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  // The temporary file lies in the target's own folder, so the final rename stays within one file
  // system and replaces the old file in a single step. Readers see either the old content or the
  // new.
  std::string temp = (folder / (target.filename().string() + ".tmp-XXXXXX")).string();
  // mkstemp writes the name it chose over the X characters, so temp must be a writable buffer and
  // holds the real name afterwards.
  int fd = mkstemp(temp.data());
  if (fd < 0) throw Error(path + ": cannot be written (" + std::strerror(errno) + ")");
  auto fail = [&](const char* what) {
    // The reason is saved first, because close and unlink may overwrite errno.
    std::string reason = std::strerror(errno);
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    throw Error(path + ": cannot be " + what + " (" + reason + ")");
  };
  // mkstemp makes the file readable by its owner alone; this gives it the mode of an ordinary
  // file.
  fchmod(fd, 0644);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("written");
    }
    done += static_cast<size_t>(n);
  }
  // The data is flushed to disk before the rename, so after a crash the final name does not point
  // at content that was not yet written.
  if (fsync(fd) != 0) fail("written");
  int closed = ::close(fd);
  // Marks the descriptor as closed, so a failure from here on does not close it a second time.
  fd = -1;
  if (closed != 0) fail("written");
  if (std::rename(temp.c_str(), path.c_str()) != 0) fail("replaced");
}

bool UU::writeFileNoFollow(const std::string& path, const std::vector<uint8_t>& data) {
  return writeNoFollowImpl(path, data);
}

void UU::setRestarter(Restarter r) {
  // Installing an empty function brings back the default of starting a new process and exiting.
  restarter() = std::move(r);
}

void UU::reboot(int32_t slot, bool plus, std::optional<enums::GameState> state,
                std::optional<std::vector<std::string>> args) {
  std::string music;
  double musicPos = 0;
  // The music and its position go into the record so that the next process can pick them up;
  // without a sound manager they stay empty and 0.
  if (Main::sound_mgr) {
    music = Main::sound_mgr->getCurrMusic();
    musicPos = Main::sound_mgr->getCurrMusicPos();
  }
  nlohmann::ordered_json record = nlohmann::ordered_json::object();
  record["save"] = slot;
  record["state"] = state ? enums::GameStates::toString(*state) : std::string();
  record["plus"] = plus;
  record["music"] = music;
  // JSON has no way to write infinity or NaN, so such a position is stored as 0.
  record["music_pos"] = std::isfinite(musicPos) ? musicPos : 0.0;
  record["window_x"] = 0;
  record["window_y"] = 0;
  // The save folder without a mod's own part: the next process may run with another mod.
  std::string folder = fetchPath("save", true);
  std::error_code ec;
  fs::create_directories(folder, ec);
  // The name is appended directly, relying on the closing slash from fetchPath. The record is
  // complete on disk before the new process starts, and a failure to write it throws and cancels
  // the restart.
  writeFileAtomically(folder + "reboot.json", record.dump());

  std::vector<std::string> argv = args ? std::move(*args) : std::vector<std::string>();
  argv.push_back("-nosplash");
  // On Linux this link names the running executable; where it cannot be read, the program path
  // known to the runtime is used.
  std::string program = fs::read_symlink("/proc/self/exe", ec).string();
  if (ec || program.empty()) program = vellum::core::Sys::programPath();
  // An installed restarter returns here and so reboot returns to its caller; the default ends this
  // process or throws.
  if (restarter())
    restarter()(program, argv);
  else
    spawnAndExit(program, argv);
}

}  // namespace com::corvanta::vexil
