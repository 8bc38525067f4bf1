/*
 * Reads the map index and the bonus table into the lists the game searches, and judges a mod's
 * index by the same reading. An index root goes through `init`: parseData takes the settings,
 * terrain tables and sites and then hangs the rewards on their sites, and parseHints adds the
 * hints. The `init` without arguments fills the two bonus lists and touches nothing else. Sites
 * stand in `pearls` at the place of their id, with null in unused places, and in `pearl_index` by
 * level_id. The lookups search these tables, so they find nothing of a table not yet read or
 * already destroyed.
 */
#include "vexil/data/IndexData.h"

#include <algorithm>
#include <utility>

#include "kite/addons/ui/U.h"
#include "vellum/Assets.h"
#include "vellum/core/PathCheck.h"
#include "vexil/data/ModFileCheck.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/PearlData.h"
#include "vexil/enums/PearlTypes.h"
#include "vexil/enums/Difficulty.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

using enums::Difficulty;
using kite::addons::ui::U;
using vellum::core::Error;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// Runs a reading step; its errors name the file first.
template <typename F>
void namingFile(const std::string& file, F&& body) {
  // Only Error gets the file's name in front; any other exception passes through unchanged. The
  // new Error keeps the errorID, so callers can still tell errors apart by number.
  try {
    body();
  } catch (const Error& e) {
    throw Error(file + ": " + e.message(), e.errorID());
  }
}

// `what` must not be empty: an empty text is found at every place and erases nothing, so the loop
// would not end. The search goes on from the cut, so a match that only forms across the cut and
// starts before it stays: ".p.pngng" without ".png" becomes ".png".
void removeAll(std::string& text, const std::string& what) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
    text.erase(at, what.size());
}

}  // namespace

Ref<IndexData> IndexData::_new() {
  XmlElement root = U::xml("index", "xml", true, "assets/maps/");
  // Tested before `make`, so an absent file is reported by its path and `init` gets no empty root
  // from here.
  if (!root) throw Error(std::string(INDEX_FILE) + ": the map index is missing");
  return make<IndexData>(root);
}

void IndexData::init(const XmlElement& root) {
  // parseData writes these settings only where their elements stand in the index, so they are
  // given their defaults first. An index without a `battle` element ends with one tile per square,
  // the "ev2" style and both casual factors at 1.
  CASUAL_ENEMY_HP_MULT = 1;
  CASUAL_ENEMY_ATK_MULT = 1;
  tileset_style = "ev2";
  tiles_per_square = 1;
  allow_new_game_plus = false;
  data = root;
  namingFile(root.source(), [&] {
    parseData(data);
    parseHints(data);
  });
}

void IndexData::init() {
  // One reading for each pass, normal first. The two lists share no BonusData, so a count kept in
  // rewards_earned during one pass leaves the other alone.
  for (bool plus : {false, true}) {
    XmlElement root = U::getXML("bonus");
    if (!root) throw Error(std::string(BONUS_FILE) + ": the bonus table is missing");
    namingFile(root.source(), [&] { parseBonus(root, plus); });
  }
}

std::string IndexData::siteOutside(const XmlElement& root) {
  // An index without an overworld or without sites has nothing to compare, which counts as no
  // complaint.
  if (!root.hasElement("overworld") || !root.hasElement("pearl_data")) return std::string();
  const XmlElement overworld = root.element("overworld");
  const double width = U::xml_f(overworld, "width"), height = U::xml_f(overworld, "height");
  // Written as a negated comparison so that a NaN size is caught along with zero and negative
  // ones; without a usable size no site can be called outside.
  if (!(width > 0) || !(height > 0)) return std::string();
  for (const XmlElement& p : root.element("pearl_data").elements("pearl"))
    for (const auto& [x, y] : {std::pair{"_x", "_y"}, std::pair{"_hdx", "_hdy"}}) {
      // A place is judged when at least one of its two attributes is written, so a site without
      // the HD pair is judged by _x and _y alone.
      if (!p.hasAttribute(x) && !p.hasAttribute(y)) continue;
      const double at[] = {U::xml_f(p, x), U::xml_f(p, y)};
      // Both edges belong to the map: on a width of 1000, 1000 passes and 1001 is reported. A NaN
      // fails these comparisons and is reported too.
      if (at[0] >= 0 && at[0] <= width && at[1] >= 0 && at[1] <= height) continue;
      return "the site " + U::xml_str(p, "level_id") + " at " + x + "=\"" + Conventions::print(at[0]) +
             "\" " + y + "=\"" + Conventions::print(at[1]) + "\" lies off the world map (0 to " +
             Conventions::print(width) + " x 0 to " + Conventions::print(height) + ")";
    }
  return std::string();
}

// Fills the tables from whichever sections the root has; an absent section leaves its fields as
// they were. The site and reward sections come last and in that order, because rewards are
// attached to sites already in the list.
void IndexData::parseData(const XmlElement& root) {
  pearls = std::make_shared<Pearls>();
  pearl_index = std::make_shared<std::map<std::string, Ref<PearlData>>>();
  if (root.hasElement("new_game_plus"))
    allow_new_game_plus = U::xml_bool(root.element("new_game_plus"), "allow");
  if (root.hasElement("overworld")) {
    XmlElement o = root.element("overworld");
    terrainWidth = U::xml_i(o, "width");
    terrainHeight = U::xml_i(o, "height");
  }
  if (root.hasElement("battle")) {
    XmlElement b = root.element("battle");
    // Without a `casual` element both factors keep the 1 set by `init`, so casual enemies are as
    // strong as the others.
    if (b.hasElement("casual")) {
      XmlElement c = b.element("casual");
      CASUAL_ENEMY_HP_MULT = U::xml_f(c, "hp", 0.5);
      CASUAL_ENEMY_ATK_MULT = U::xml_f(c, "atk", 0.5);
    }
    // The tileset style is looked at only beside tiles_per_square; an index that gives no tile
    // count keeps the default style as well.
    if (b.hasElement("tiles_per_square")) {
      tiles_per_square = U::xml_i(b.element("tiles_per_square"), "value", 1);
      tileset_style = U::xml_str(b.element("tileset_style"), "value", true, "ev2");
    }
    legal_terrain = std::make_shared<std::vector<std::string>>();
    terrain_types = std::make_shared<TerrainTypes>();
    // Holds positions in terrain_types, so it is emptied whenever that list is made anew; a
    // position left over could point past the new end.
    _terrainIndex.clear();
    interactives = std::make_shared<std::map<std::string, Ref<InteractiveData>>>();
    if (b.hasElement("interactive")) {
      // The key comes from the same call that fromXML uses for the record's id, so the two agree.
      // A later feature of the same name replaces the earlier one.
      for (const XmlElement& f : b.element("interactive").elements("feature"))
        (*interactives)[U::xml_name(f)] = InteractiveData::fromXML(f);
    }
    if (b.hasElement("terrain")) {
      XmlElement t = b.element("terrain");
      if (t.hasElement("legal")) {
        for (const XmlElement& type : t.element("legal").elements("type"))
          legal_terrain->push_back(U::xml_str(type, "id"));
      }
      // Walks all children of `terrain`, so `legal` also becomes a type of that name besides
      // filling legal_terrain.
      for (const XmlElement& e : t.elements()) {
        auto list = std::make_shared<std::vector<std::string>>();
        for (const XmlElement& type : e.elements("type")) list->push_back(U::xml_str(type, "id"));
        const std::string name = e.name();
        // A type name that comes up again replaces the tile list but keeps its first position, so
        // the order getTileType searches in is that of first appearance.
        auto at = _terrainIndex.find(name);
        if (at == _terrainIndex.end()) {
          _terrainIndex.emplace(name, terrain_types->size());
          terrain_types->emplace_back(name, list);
        } else {
          (*terrain_types)[at->second].second = list;
        }
      }
    }
  }
  if (root.hasElement("pearl_data")) {
    for (const XmlElement& p : root.element("pearl_data").elements("pearl")) {
      auto pearl = make<PearlData>();
      std::string level = U::xml_str(p, "level", true);
      std::string level_id = U::xml_str(p, "level_id", true);
      double x = U::xml_f(p, "_x");
      double y = U::xml_f(p, "_y");
      int32_t id = U::xml_i(p, "id");
      std::string description = U::xml_str(p, "description");
      std::string type = U::xml_str(p, "_type");
      std::string destroy_desc = U::xml_str(p, "destroy_desc");
      bool suppressed = U::xml_bool(p, "supressed");
      // Checked before the list is resized, since the id decides the list's length: 4095 is
      // accepted and gives 4096 places, while 4096 or -1 stops the reading. A negative id cast to
      // size_t would otherwise ask for an enormous list.
      if (id < 0 || id > MAX_PEARL_ID)
        throw Error("pearl " + level_id + " has the id " + Conventions::print(id) +
                    ", outside 0 to " + Conventions::print(MAX_PEARL_ID));
      pearl->init(level, level_id, x, y, id, description, type, destroy_desc, suppressed);
      pearl->optional = U::xml_bool(p, "optional");
      pearl->button_text = U::xml_str(p, "button_text");
      // Ids may come in any order and with gaps. If the first site has id 7, the list grows to 8
      // places of which 0 to 6 are null, so whoever walks `pearls` must test each entry. A
      // repeated id replaces the earlier site in this list, and a repeated level_id replaces its
      // entry in pearl_index.
      if (pearls->size() <= static_cast<size_t>(id)) pearls->resize(static_cast<size_t>(id) + 1);
      (*pearls)[static_cast<size_t>(id)] = pearl;
      (*pearl_index)[level_id] = pearl;
    }
  }
  if (root.hasElement("reward_data")) {
    XmlElement r = root.element("reward_data");
    addRewards(r.elements("reward"), false);
    addRewards(r.elements("plus_reward"), true);
  }
}

// Appends each reward to its site's normal or plus list, made on first use, so a site without
// rewards keeps whatever list it had. The difficulty flags are shared by both passes: a plus
// reward raises them just as a normal one does.
void IndexData::addRewards(const std::vector<XmlElement>& rewards, bool plus) {
  for (const XmlElement& r : rewards) {
    std::string diff = U::xml_str(r, "diff", true);
    std::string win_type = U::xml_str(r, "win_type", true);
    bool perfect = win_type == "perfect";
    std::string type = U::xml_str(r, "type", true);
    std::string value = U::xml_str(r, "value", true);
    int32_t pearl_id = U::xml_i(r, "pearl_id");
    std::string difficulty = Difficulty::_new(diff);
    // A reward for an id beyond the list, or for a gap in it, is passed over silently; one stray
    // reward does not stop the index from loading.
    if (pearl_id < 0 || static_cast<size_t>(pearl_id) >= pearls->size()) continue;
    const Ref<PearlData>& p = (*pearls)[static_cast<size_t>(pearl_id)];
    if (!p) continue;
    auto& list = plus ? p->list_plus_rewards : p->list_rewards;
    if (!list) list = std::make_shared<PearlData::Rewards>();
    // Casual is offered together with easy, because the end of this loop derives a casual reward
    // from each easy one.
    if (difficulty == Difficulty::EASY) {
      p->hasCasual = true;
      p->hasEasy = true;
    }
    // Special rewards carry their win_type along, which the others reduce to perfect or not. They
    // raise no difficulty flag and get no casual twin, hence the early `continue`.
    if (difficulty == Difficulty::SPECIAL) {
      list->push_back(make<ScenarioReward>(type, value, difficulty, perfect, win_type));
      continue;
    }
    auto reward = make<ScenarioReward>(type, value, difficulty, perfect);
    list->push_back(reward);
    // As the world map's node reader: a medium or hard finish counts as offered only while
    // the latest normal or perfect reward of that difficulty describes itself, so the
    // preview's page and the map's stars agree.
    if (difficulty == Difficulty::MEDIUM || difficulty == Difficulty::HARD) {
      bool described = false;
      // The new reward is already in the list, so the backward search can find it. With normal A,
      // perfect B and normal C of one difficulty in that order, C and B are asked for a
      // description and A is not; one described finish is enough.
      for (bool finish : {false, true}) {
        for (auto it = list->rbegin(); it != list->rend(); ++it) {
          if (!*it || (*it)->difficulty != difficulty || (*it)->perfect != finish) continue;
          described = described || !(*it)->get_description().empty();
          break;
        }
      }
      if (described) (difficulty == Difficulty::MEDIUM ? p->hasMed : p->hasHard) = true;
    }
    // One easy reward thus leaves two entries, itself and directly after it the copyHalf result
    // marked as casual. The difficulty is changed on the copy, so the easy entry stays as read.
    if (difficulty == Difficulty::EASY) {
      auto casual = reward->copyHalf();
      casual->difficulty = Difficulty::CASUAL;
      list->push_back(casual);
    }
  }
}

void IndexData::parseHints(const XmlElement& root) {
  // Made before the section is looked for, so after a reading `hints` is an empty list rather than
  // null when the index has none.
  hints = std::make_shared<Hints>();
  if (!root.hasElement("hint_data")) return;
  for (const XmlElement& e : root.element("hint_data").elements("hint")) {
    auto h = make<HintData>();
    h->id = U::xml_str(e, "id");
    h->type = U::xml_str(e, "type");
    h->value = U::xml_str(e, "value");
    h->param = U::xml_str(e, "param");
    h->effect = U::xml_str(e, "effect");
    h->sound = U::xml_str(e, "sound");
    h->x = U::xml_f(e, "x");
    h->y = U::xml_f(e, "y");
    hints->push_back(h);
  }
}

// Builds one pass's list in full and stores it at the end, so an error on the way leaves the
// former list in place.
void IndexData::parseBonus(const XmlElement& root, bool plus) {
  auto list = std::make_shared<Bonuses>();
  for (const XmlElement& e : root.elements("bonus")) {
    auto b = make<BonusData>();
    if (plus) {
      b->min_stars = U::xml_i(e, "stars_plus");
      b->star_color = U::xml_str(e, "color_plus");
      // The fallback goes attribute by attribute, so a bonus may change only its colour for the
      // plus pass. The text is tested and not the number, which lets a written "0" stand as a
      // requirement of no stars.
      if (U::xml_str(e, "stars_plus").empty()) b->min_stars = U::xml_i(e, "stars");
      if (b->star_color.empty()) b->star_color = U::xml_str(e, "color");
    } else {
      b->min_stars = U::xml_i(e, "stars");
      b->star_color = U::xml_str(e, "color");
    }
    b->isPerfect = U::xml_bool(e, "perfect");
    b->min_diff = U::xml_str(e, "min_diff");
    b->id = U::xml_str(e, "id");
    b->title = U::xml_str(e, "title");
    b->description = U::xml_str(e, "description");
    list->push_back(b);
    b->rewards_earned = std::make_shared<std::vector<int32_t>>();
    b->reward_feats = ArrayStringPair::_new();
    b->rewards = std::make_shared<BonusData::Rewards>();
    // `rewards` and `rewards_earned` grow together, one entry and one 0 for each reward, so an
    // index into one is valid in the other. Code that adds or drops a reward must do both.
    for (const XmlElement& r : e.element("rewards").elements("reward")) {
      std::string type, value;
      if (plus) {
        type = U::xml_str(r, "type_plus");
        value = U::xml_str(r, "value_plus");
        // Type and value fall back separately: with only value_plus written, the plus pass keeps
        // the normal type and takes the new value.
        if (type.empty()) type = U::xml_str(r, "type");
        if (value.empty()) value = U::xml_str(r, "value");
      } else {
        type = U::xml_str(r, "type");
        value = U::xml_str(r, "value");
      }
      std::string goal = U::xml_str(r, "goal");
      std::string feat = U::xml_str(r, "feat");
      b->rewards->push_back(make<ScenarioReward>(type, value, "", false, goal));
      ArrayStringPair::push(b->reward_feats, feat, goal);
      b->rewards_earned->push_back(0);
    }
  }
  (plus ? _bonuses_plus : _bonuses) = list;
}

std::shared_ptr<IndexData::Bonuses> IndexData::get_bonuses() {
  // Without a hub the normal list is given. The result is null until the bonus table has been read
  // and again after destroy.
  return OmniData::OMNI && OmniData::OMNI->PLAY_PLUS ? _bonuses_plus : _bonuses;
}

// Walks the list instead of asking pearl_index, which keeps the last site of a repeated level_id
// where this gives the first in list order. Null places are skipped.
Ref<PearlData> IndexData::getPearlData(const std::string& level_id) {
  if (!pearls) return nullptr;
  for (const auto& p : *pearls)
    if (p && p->level_id == level_id) return p;
  return nullptr;
}

// Compares the ids instead of indexing the list, so a negative or too large index simply finds
// nothing.
Ref<PearlData> IndexData::getPearlDataByIndex(int32_t index) {
  if (!pearls) return nullptr;
  for (const auto& p : *pearls)
    if (p && p->id == index) return p;
  return nullptr;
}

std::string IndexData::stripTileName(const std::string& name) {
  size_t slash = name.rfind('/');
  size_t backslash = name.rfind('\\');
  // The cut falls after the later of the two kinds of slash. With neither, cut stays -1 and the
  // substring starts at 0, which keeps the whole name.
  int64_t cut = -1;
  if (slash != std::string::npos) cut = static_cast<int64_t>(slash);
  if (backslash != std::string::npos) cut = std::max(cut, static_cast<int64_t>(backslash));
  std::string bare = name.substr(static_cast<size_t>(cut + 1));
  removeAll(bare, ".png");
  // "tile_" must lead the name for this to act, but then it goes wherever it stands:
  // "maps/tile_a_tile_b.png" becomes "a_b", while "old_tile_b.png" becomes "old_tile_b".
  if (bare.starts_with("tile_")) removeAll(bare, "tile_");
  return bare;
}

bool IndexData::isTileLegal(const std::string& tile) {
  if (!legal_terrain) return false;
  // Only the asked name is stripped; the listed ids are compared as written, so the index must
  // give them bare.
  const std::string bare = stripTileName(tile);
  return std::find(legal_terrain->begin(), legal_terrain->end(), bare) != legal_terrain->end();
}

bool IndexData::isTileOfType(const std::string& tile, const std::string& type) {
  if (!terrain_types) return false;
  // The index map finds the type's position directly; the list itself stays a vector because
  // getTileType depends on document order.
  auto at = _terrainIndex.find(type);
  if (at == _terrainIndex.end()) return false;
  const TextList& list = (*terrain_types)[at->second].second;
  return std::find(list->begin(), list->end(), stripTileName(tile)) != list->end();
}

std::string IndexData::getTileType(const std::string& tile, const std::string& defaultType) {
  if (!terrain_types) return defaultType;
  // Stripped once before the loop, as the same bare name is compared with every type's list.
  const std::string bare = stripTileName(tile);
  for (const auto& [type, list] : *terrain_types)
    if (std::find(list->begin(), list->end(), bare) != list->end()) return type;
  return defaultType;
}

void IndexData::destroy() {
  // The lists are emptied in place before being let go, so anyone else holding the same shared
  // list sees it empty too.
  if (pearls) pearls->clear();
  if (_bonuses) _bonuses->clear();
  if (_bonuses_plus) _bonuses_plus->clear();
  pearls = nullptr;
  _bonuses = nullptr;
  _bonuses_plus = nullptr;
  // The sites themselves are destroyed through this map, which still refers to them after `pearls`
  // has been emptied. The terrain tables and hints are left as they are.
  if (pearl_index) {
    for (auto& [key, pearl] : *pearl_index)
      if (pearl) pearl->destroy();
    pearl_index->clear();
  }
  pearl_index = nullptr;
  data = XmlElement();
}

namespace {

// A mod's map index judged as the game reads it: the reader's own checks in a dry run, then
// what a site names of another file. A battle's or side quest's level is a battle map the game
// opens by its name; one that names a town (which has none) opened nothing.
std::string indexValues(const std::string&, const vellum::xml::XmlElement& root) {
  // The construction is the dry run: a fault the reader finds leaves here as an Error that names
  // the source, while the checks below return their complaint as text, empty when there is none.
  const auto index = make<IndexData>(root);
  if (index->tiles_per_square < 1 || index->tiles_per_square > IndexData::MAX_TILES_PER_SQUARE)
    return "the battle's tiles_per_square " + Conventions::print(index->tiles_per_square) +
           " is outside 1 to " + Conventions::print(IndexData::MAX_TILES_PER_SQUARE);
  for (const int32_t side : {index->terrainWidth, index->terrainHeight})
    if (side < 0 || side > IndexData::MAX_TERRAIN_SIDE)
      return "the overworld's size " + Conventions::print(index->terrainWidth) + " x " +
             Conventions::print(index->terrainHeight) + " is outside 0 to " +
             Conventions::print(IndexData::MAX_TERRAIN_SIDE) + " a side";
  if (std::string why = IndexData::siteOutside(root); !why.empty()) return why;
  if (!index->pearls) return std::string();
  for (const auto& pearl : *index->pearls) {
    // Skips the gaps between ids as well as places, which need no battle map.
    if (!pearl || enums::PearlTypes::fromString(pearl->type) == enums::PearlType::Place) continue;
    const std::string level = pearl->level_id.value_or("");
    const std::string map = "assets/maps/" + level + ".xml";
    // The name is tested before the path is looked up, so a level that is no plain name is refused
    // without asking for the file. A level "ford" needs "assets/maps/ford.xml".
    if (!vellum::core::PathCheck::isPlainName(level, false) || !vellum::Assets::exists(map))
      return "pearl " + level + " (id " + Conventions::print(pearl->id) +
             ") is a battle whose level \"" + level + "\" has no battle map (" + map + ")";
  }
  return std::string();
}

// Exists for its initialiser, which registers the rule for the index file while static objects are
// set up; the value itself is not read here.
const bool indexValuesRule = ModFileCheck::addValueRule(IndexData::INDEX_FILE, indexValues);

}  // namespace

}  // namespace com::corvanta::vexil
