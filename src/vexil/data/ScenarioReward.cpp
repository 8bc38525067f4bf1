/*
 * Turns a reward's type and value into the text shown for it, built once at init and cached. For
 * an item reward, building the text also looks up the item and its count, so description and item
 * are set by the same step. The lookup goes through the function pointers in ITEMS and needs the
 * hub's item index; until it succeeds the cached text holds an error mark, which makes
 * get_description build it again.
 */
#include "vexil/data/ScenarioReward.h"

#include <cmath>
#include <limits>
#include <vector>

#include "kite/addons/ui/U.h"
#include "vexil/data/OmniData.h"
#include "vexil/enums/ItemClasses.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using vellum::core::make;
using vellum::core::Ref;

namespace {

// Doubles as the sign that the item is still unresolved, so get_description searches for it.
constexpr std::string_view ERROR_MARK = "{ERROR}";

// Gives at least one part even for an empty text, which lets createItemDescription read parts[0]
// unchecked. Empty parts are kept, so positions hold: "a__3" gives "a", "" and "3".
std::vector<std::string> splitParts(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t cut = text.find('_', start);
    if (cut == std::string::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, cut - start));
    start = cut + 1;
  }
}

// Truncated toward zero, clamped to 32 bits.
int32_t saturatingInt(double v) {
  // The limits are tested before the cast, since casting a double outside the int range is
  // undefined. NaN passes both tests, so copyHalf sorts it out beforehand.
  if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

}  // namespace

// Constant-initialized, so pointers filled in by another file's static initializer are not
// overwritten afterwards.
constinit ScenarioReward::Items ScenarioReward::ITEMS{};

void ScenarioReward::init(Text type_, Text value_, Text difficulty_, bool perfect_, Text special_,
                          Text achievement_) {
  type = type_.value_or("");
  value = value_.value_or("");
  difficulty = difficulty_.value_or("");
  perfect = perfect_;
  special = special_.value_or("");
  achievement = achievement_.value_or("");
  item = nullptr;
  item_count = 0;
  // Comes last: it reads the type and value set above and may fill the item and count just reset.
  createDescription();
}

double ScenarioReward::amountOf(std::string_view text) {
  return kite::addons::ui::U::toFloat(text);
}

void ScenarioReward::refresh() {
  createDescription();
}

void ScenarioReward::destroy() {
  // The cached description stays readable; a refresh would look the item up again.
  item = nullptr;
}

Ref<ScenarioReward> ScenarioReward::copy() {
  return make<ScenarioReward>(type, value, difficulty, perfect, special, achievement);
}

Ref<ScenarioReward> ScenarioReward::copyHalf() {
  const double amount = amountOf(value);
  std::string half = value;
  // Adding 0.5 before the cut rounds halves up: "7" becomes 4.0 and gives "4", while "4" becomes
  // 2.5 and gives "2".
  if (!std::isnan(amount)) half = Conventions::print(saturatingInt(amount * 0.5 + 0.5));
  return make<ScenarioReward>(type, half, difficulty, perfect, special, achievement);
}

void ScenarioReward::createDescription() {
  if (type == FINISH_PUPPET || type == FINISH) {
    _description = "Ends the game";
  } else if (type == PROGRESS) {
    _description = "Unlocks next level";
  } else if (type == PROGRESS_QUEST) {
    _description = "Quest completed";
  } else if (type == ITEM) {
    _description = "   " + createItemDescription();
  } else if (type == XP || type == GOLD) {
    // NaN is not 0: "abc" still shows as "+ abc XP".
    if (amountOf(value) == 0)
      _description = "Nothing!";
    else
      _description = "+ " + value + (type == XP ? " XP" : " SCRAP");
  } else {
    // A type not known here has an empty description.
    _description.clear();
  }
}

std::string ScenarioReward::get_description() {
  if (_description.find(ERROR_MARK) != std::string::npos) createDescription();
  return _description;
}

std::string ScenarioReward::shownDescription() {
  // Called even where its text goes unused, because it may resolve a pending item; item rewards
  // and unknown types return this text.
  const std::string english = get_description();
  if (type == FINISH_PUPPET || type == FINISH) return UU::sysTxt("$REWARD_ENDS_GAME", "", true);
  if (type == PROGRESS) return UU::sysTxt("$REWARD_NEXT_LEVEL", "", true);
  if (type == PROGRESS_QUEST) return UU::sysTxt("$REWARD_QUEST_DONE", "", true);
  if (type == XP || type == GOLD) {
    // The same zero test as in createDescription; the two have to agree or the languages would
    // differ.
    if (amountOf(value) == 0) return UU::sysTxt("$REWARD_NOTHING", "", true);
    return "+ " + value + " " + UU::sysTxt(type == XP ? "$MISC_XP" : "$MISC_SCRAP", "u", true);
  }
  return english;
}

// "armor_ring_4_3" asks for class "armor", type "ring", level 4 and, once found, adds " x3" to the
// name. A level that is missing or unreadable is 0; a missing count is 1, an unreadable one 0, and
// neither count adds a suffix.
std::string ScenarioReward::createItemDescription() {
  const std::vector<std::string> parts = splitParts(value);
  const std::string& classText = parts[0];
  const std::string itemType = parts.size() > 1 ? parts[1] : std::string();
  int32_t level = 0;
  if (parts.size() > 2 && !Conventions::readInt(parts[2], level)) level = 0;
  item_count = 1;
  if (parts.size() > 3 && !Conventions::readInt(parts[3], item_count)) item_count = 0;
  const Ref<OmniData>& omni = OmniData::OMNI;
  // Only find is checked here, so name and text must be filled in together with it. When the
  // lookup cannot run, an item found earlier is kept.
  if (omni && omni->itemIndex && ITEMS.find)
    item = ITEMS.find(enums::ItemClasses::fromString(classText), itemType, level);
  if (!item) return std::string(ERROR_MARK);
  std::string text = UU::upperText(ITEMS.name(item));
  if (item_count >= 2) text += " x" + Conventions::print(item_count);
  return text;
}

std::string ScenarioReward::toString() {
  // Fetched before the line is put together, since it may still set the item and the count printed
  // below.
  const std::string description = get_description();
  return "[" + type + "," + value + "," + description + "," + difficulty + "," + special + "," +
         (perfect ? "true" : "false") + "," + (item ? ITEMS.text(item) : std::string("null")) +
         "," + Conventions::print(item_count) + "," + achievement + "]";
}

}  // namespace com::corvanta::vexil
