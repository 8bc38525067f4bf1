#include "vexil/screens/DataCheck.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "kite/KtG.h"
#include "kite/addons/ui/KtUIState.h"
#include "kite/addons/ui/U.h"
#include "kite/tile/KtTilemap.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/Assets.h"
#include "vellum/core/Ascii.h"
#include "vellum/core/Error.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/battle/BattleField.h"
#include "vexil/battle/BattleFieldUtility.h"
#include "vexil/battle/MapTileLayer.h"
#include "vexil/creatures/VEXILEntitySprite.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/ModAssetLibrary.h"
#include "vexil/data/ModFileCheck.h"
#include "vexil/data/OmniData.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/HeroEntry.h"
#include "vexil/party/PartyData.h"
#include "vexil/screens/ContentReferences.h"
#include "vexil/screens/State_Init.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

namespace {

template <typename L>
void add(std::vector<std::pair<std::string, size_t>>& out, const char* name, const L& list) {
  if (list) out.emplace_back(name, list->size());
}

// Puts back what a run replaces, whatever way it ends.
struct Restore {
  vellum::core::Ref<loom::AssetLibrary> library = loom::Assets::getLibrary("default");
  vellum::core::Ref<OmniData> omni = OmniData::OMNI;
  bool autoPause = kite::KtG::autoPause;
  std::shared_ptr<kite::addons::ui::ILexicon> tongue = kite::addons::ui::KtUIState::static_tongue;
  vellum::core::Callable<void(const std::string&)> lenient = kite::addons::ui::U::onLenientNumber;
  ~Restore() {
    kite::addons::ui::KtUIState::static_tongue = tongue;
    kite::addons::ui::U::onLenientNumber = lenient;
    if (library)
      loom::Assets::registerLibrary("default", library);
    else
      loom::Assets::unregisterLibrary("default");
    OmniData::OMNI = omni;
    kite::KtG::autoPause = autoPause;
  }
};

// The game's own files with one file's text in its place: what the start-up reads of a mod's
// file, weighed beside the game's other files.
class OneFileInPlace : public loom::AssetLibrary {
 public:
  void init(vellum::core::Ref<loom::AssetLibrary> games_, std::string id_, std::string text_) {
    loom::AssetLibrary::init();
    games = std::move(games_);
    id = std::move(id_);
    text = std::move(text_);
  }
  bool exists(const std::string& i, const std::string& type) override {
    return i == id || games->exists(i, type);
  }
  bool isLocal(const std::string& i, const std::string& type) override {
    return i == id || games->isLocal(i, type);
  }
  std::string getPath(const std::string& i) override {
    return i == id ? std::string() : games->getPath(i);
  }
  std::optional<std::vector<uint8_t>> getBytes(const std::string& i) override {
    if (i == id) return std::vector<uint8_t>(text.begin(), text.end());
    if (seen) seen->insert(i);
    return games->getBytes(i);
  }
  std::optional<std::string> getText(const std::string& i) override {
    if (i == id) return text;
    if (seen) seen->insert(i);
    return games->getText(i);
  }
  std::optional<uint64_t> getSize(const std::string& i) override {
    return i == id ? std::optional<uint64_t>(text.size()) : games->getSize(i);
  }
  vellum::core::Ref<vellum::display::BitmapData> getImage(const std::string& i) override {
    return games->getImage(i);
  }
  std::string imageFile(const std::string& i) override { return games->imageFile(i); }
  bool refusePicture(const std::string& i, const std::string& why) override {
    return games->refusePicture(i, why);
  }
  vellum::core::Ref<loom::text::Font> getFont(const std::string& i) override {
    return games->getFont(i);
  }
  vellum::core::Ref<loom::audio::AudioBuffer> getAudioBuffer(const std::string& i) override {
    return games->getAudioBuffer(i);
  }
  std::vector<std::string> list(const std::string& type) override { return games->list(type); }

  vellum::core::Ref<loom::AssetLibrary> games;
  std::string id, text;
  std::set<std::string>* seen = nullptr;
};

// The mod with only `id` its own: its other documents (`ids`) read as the game's own.
vellum::core::Ref<ModAssetLibrary> withOnlyItsOwn(const ModAssetLibrary& mod, const std::string& id,
                                                  const std::vector<std::string>& ids) {
  auto alone = vellum::core::make<ModAssetLibrary>(mod.dir, mod.shipped);
  alone->shipped = mod.shipped;
  for (const std::string& other : ids)
    if (other != id) alone->gamesOwn.insert(other);
  return alone;
}

// A value the start-up's readers refuse (a number past what its reader holds, a reference to an
// attack no table gives, a table's row past its bound) stops the game at its start: the start-up
// is run dry over a mod's file it reads, with the game's own files in the others' place, and
// its refusal is the file's. Files the start-up does not read are passed over.
std::string startUpValues(const std::string& id, const std::string& text) {
  vellum::core::Ref<loom::AssetLibrary> games = loom::Assets::getLibrary("default");
  const auto mod = std::dynamic_pointer_cast<ModAssetLibrary>(games);
  if (mod) games = mod->shipped;
  if (!games) return std::string();
  // What the start-up reads of the game's own files, asked once a library.
  static std::weak_ptr<loom::AssetLibrary> askedOf;
  static std::set<std::string> readByStartUp;
  if (!mod && askedOf.lock() != games) {
    askedOf = games;
    readByStartUp.clear();
    Restore restore;
    auto all = vellum::core::make<OneFileInPlace>(games, std::string(), std::string());
    all->seen = &readByStartUp;
    try {
      (void)DataCheck::startUp(all, "_loadData");
    } catch (const std::exception&) {
      // The game's own files not read whole: no mod's file is weighed by them.
      readByStartUp.clear();
    }
  }
  if (!mod && !readByStartUp.count(id)) return std::string();
  // Within a mod's run the start-up lays the mod over whatever it is given: it is given the mod
  // itself, its other text files (tables, projects and texts as well as documents) read as the
  // game's own, so each file is judged against the game's others, and this one its own (not
  // judged again within its own judging).
  vellum::core::Ref<loom::AssetLibrary> dry;
  if (mod)
    dry = withOnlyItsOwn(*mod, id, mod->textIds());
  else
    dry = vellum::core::make<OneFileInPlace>(games, id, text);
  Restore restore;
  try {
    (void)DataCheck::startUp(dry, "_loadData");
  } catch (const std::exception& e) {
    return e.what();
  }
  return std::string();
}

const bool startUpRule = ModFileCheck::addTextRule("assets/", startUpValues);

}  // namespace

std::vector<std::pair<std::string, size_t>> DataCheck::listCounts(const OmniData& h) {
  std::vector<std::pair<std::string, size_t>> out;
  add(out, "list_base_spells", h.list_base_spells);
  add(out, "list_classes", h.list_classes);
  add(out, "list_heroes", h.list_heroes);
  add(out, "list_cutscene_titles", h.list_cutscene_titles);
  add(out, "list_cultures", h.list_cultures);
  add(out, "list_stats", h.list_stats);
  add(out, "list_puppets", h.list_puppets);
  add(out, "list_tips", h.list_tips);
  add(out, "list_weapon_types", h.list_weapon_types);
  add(out, "list_armor_types", h.list_armor_types);
  add(out, "list_weapons", h.list_weapons);
  add(out, "list_armors", h.list_armors);
  add(out, "list_enemy_attacks", h.list_enemy_attacks);
  add(out, "list_enemies", h.list_enemies);
  add(out, "list_number_effects", h.list_number_effects);
  add(out, "list_effects", h.list_effects);
  add(out, "list_effect_graphics", h.list_effect_graphics);
  add(out, "list_hotkeys", h.list_hotkeys);
  add(out, "list_ui_hidden_flavors", h.list_ui_hidden_flavors);
  add(out, "list_enemy_hidden_flavors", h.list_enemy_hidden_flavors);
  add(out, "list_attacks", h.list_attacks);
  add(out, "list_towns", h.list_towns);
  add(out, "list_map_pearls", h.list_map_pearls);
  add(out, "list_rewards", h.list_rewards);
  add(out, "list_battle_screen_tutorials", h.list_battle_screen_tutorials);
  add(out, "list_party_screen_tutorials", h.list_party_screen_tutorials);
  add(out, "list_overworld_tutorials", h.list_overworld_tutorials);
  return out;
}

int DataCheck::run(const std::string& assetsFolder, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  if (!std::filesystem::is_directory(assetsFolder, ec)) {
    err << assetsFolder << ": no such folder\n";
    return 1;
  }
  auto library = vellum::core::make<loom::AssetLibrary>();
  library->roots = {assetsFolder};
  return run(library, out, err);
}

namespace {

// The tiles a map of the layer draws: cells at or above its draw index, a single image's
// blank tile 0 and "ev2"'s empty -1 apart.
size_t drawnTiles(const kite::tile::KtTilemap& map, const MapTileLayer& layer) {
  size_t n = 0;
  for (int32_t v : map._data) n += v >= 0 && v >= map._drawIndex && !(layer.sheet == 1 && v == 0);
  return n;
}

}  // namespace

vellum::core::Ref<State_Init> DataCheck::startUp(
    const vellum::core::Ref<loom::AssetLibrary>& library, const std::string& last) {
  loom::Assets::registerLibrary("default", library);
  auto state = vellum::core::make<State_Init>();
  // The data check reads what the game reads but writes no user file and shows nothing.
  state->_dataCheckOnly = true;
  state->makeHub();
  for (const auto& [name, task] : State_Init::dataTasks()) {
    // A task that is not done yet runs again, as on the next frame.
    int tries = 0;
    while (!(state.get()->*task)())
      if (++tries == DataCheck::MAX_TASK_RUNS)
        throw vellum::core::Error(name + " did not finish in " +
                                  std::to_string(DataCheck::MAX_TASK_RUNS) + " runs");
    if (name == last) break;
  }
  return state;
}

std::vector<std::string> DataCheck::missingNames(const vellum::core::Ref<loom::AssetLibrary>& library) {
  Restore restore;
  // The achievements are the player's file, not the data set's: read by the start-up alone.
  auto state = startUp(library, "_loadData");
  OmniData::OMNI = state->_omni;
  return ContentReferences::missing(*state->_omni);
}

std::vector<std::pair<std::string, std::string>> DataCheck::modDataLackingNames(
    const vellum::core::Ref<ModAssetLibrary>& mod) {
  std::vector<std::pair<std::string, std::string>> out;
  const std::vector<std::string> ids = mod->documentIds();
  if (ids.empty()) return out;
  // Each judged beside the game's own others, tables and texts too.
  const std::vector<std::string> others = mod->textIds();
  std::vector<std::string> whole;
  bool stops = false;
  try {
    whole = missingNames(mod);
  } catch (const std::exception& e) {
    whole = {e.what()};
    stops = true;
  }
  if (whole.empty()) return out;
  const auto tell = [&](const std::string& id, const std::string& gap, bool stopped) {
    out.emplace_back(id, mod->getPath(id) +
                             (stopped ? ": the data cannot be read beside the game's other files ("
                                      : ": the data lacks a name the game's other files give (") +
                             gap + ")");
  };
  for (const std::string& id : ids) {
    try {
      if (const std::vector<std::string> gaps = missingNames(withOnlyItsOwn(*mod, id, others));
          !gaps.empty())
        tell(id, gaps.front(), false);
    } catch (const std::exception& e) {
      tell(id, e.what(), true);
    }
  }
  // Only together: none of them is the mod's to keep. A start-up none stops alone is its own to
  // tell, naming the file.
  if (out.empty() && !stops)
    for (const std::string& id : ids) tell(id, whole.front(), false);
  return out;
}

namespace {

// The story's actions that name a story hero, a spell or a class the data set lacks: in play
// they would be passed over (a hero or spell reward opens no screen), so the author is told.
std::vector<std::string> storyWarnings(const OmniData& hub) {
  using vellum::core::Ascii;
  using vellum::xml::XmlElement;
  std::vector<std::string> out;
  if (!hub.xml_game_progression_str) return out;
  const std::string file = "assets/xml/game_progression.xml";
  const XmlElement root = XmlElement::parse(*hub.xml_game_progression_str, file).firstElement();
  if (!root || !root.hasElement("plotlines")) return out;
  const auto heroOf = [&](const std::string& cls) {
    return hub.list_heroes && std::any_of(hub.list_heroes->begin(), hub.list_heroes->end(),
                                          [&](const auto& h) { return h && h->_class == cls; });
  };
  const auto classOf = [&](const std::string& id) {
    return hub.list_classes && std::any_of(hub.list_classes->begin(), hub.list_classes->end(),
                                           [&](const auto& c) { return c && c->id == id; });
  };
  for (const auto& line : root.element("plotlines").elements("plotline"))
    for (const auto& element : line.elements("element")) {
      if (!element.hasElement("actions")) continue;
      const std::string where = file + ": plot line \"" +
                                line.optionalAttribute("name").value_or("") + "\" element \"" +
                                element.optionalAttribute("name").value_or("") + "\": the action ";
      for (const auto& action : element.element("actions").elements("action")) {
        const std::string type = Ascii::lower(action.optionalAttribute("type").value_or(""));
        const std::string raw = action.optionalAttribute("value").value_or("");
        const std::string value = Ascii::lower(raw);
        if ((type == "name_hero" || type == "get_silent_hero" || type == "get_hidden_hero") &&
            !heroOf(value))
          out.push_back(where + type + " \"" + value + "\" names no story hero");
        else if (type == "learn_spell" && !PartyData::isBaseSpell(raw))
          out.push_back(where + type + " \"" + raw + "\" names no spell");
        else if (type == "disable_classes")
          for (const auto& id : Conventions::split(value, ','))
            if (!classOf(id)) out.push_back(where + type + " \"" + id + "\" names no class");
      }
    }
  return out;
}

// The enemies whose art lacks the skin they ask for: the factory finds no look for them and
// the start-up never reads the art, so the author is told here.
std::vector<std::string> skinWarnings() {
  using vellum::xml::XmlElement;
  std::vector<std::string> out;
  std::map<std::string, XmlElement> definitions;
  for (const char* table : {"enemy", "enemy_plus"}) {
    const XmlElement root = kite::addons::ui::U::xml(table);
    if (!root || !root.hasElement("enemy_data")) continue;
    const std::string file = std::string("assets/xml/") + table + ".xml";
    for (const auto& enemy : root.element("enemy_data").elements("enemy")) {
      if (!enemy.hasElement("graphic")) continue;
      const XmlElement graphic = enemy.element("graphic");
      const std::string id = graphic.optionalAttribute("id").value_or("");
      const std::string skin = graphic.optionalAttribute("skin").value_or("");
      const std::string where = file + ": enemy \"" + enemy.optionalAttribute("name").value_or("") +
                                "\": the graphic \"" + id + "\" ";
      auto known = definitions.find(id);
      if (known == definitions.end())
        known = definitions.emplace(id, kite::addons::ui::U::xml("entities/enemies/" + id)).first;
      const XmlElement& art = known->second;
      if (!art) {
        out.push_back(where + "has no definition assets/xml/entities/enemies/" + id + ".xml");
        continue;
      }
      if (skin.empty()) continue;
      bool found = false;
      // The art reader takes the first graphic element only.
      if (art.hasElement("graphic"))
        for (const auto& s : art.element("graphic").elements("skin"))
          found = found || s.optionalAttribute("name") == skin;
      if (!found) out.push_back(where + "has no skin \"" + skin + "\"");
    }
  }
  return out;
}

}  // namespace

int DataCheck::run(const vellum::core::Ref<loom::AssetLibrary>& library, std::ostream& out,
                   std::ostream& err) {
  Restore restore;
  std::vector<std::string> warnings;
  std::set<std::string> seen;
  kite::addons::ui::U::onLenientNumber =
      vellum::core::Callable<void(const std::string&)>([&](const std::string& line) {
        if (seen.insert(line).second) warnings.push_back(line);
      });
  try {
    auto state = startUp(library);
    for (const auto& [name, count] : listCounts(*state->_omni)) out << name << " " << count << "\n";
    OmniData::OMNI = state->_omni;
    for (const auto& line : storyWarnings(*state->_omni)) warnings.push_back(line);
    for (const auto& line : skinWarnings()) warnings.push_back(line);
    // What the start-up reads whole may still name what another table lacks.
    const std::vector<std::string> missing = ContentReferences::missing(*state->_omni, &warnings);
    for (const auto& line : warnings) err << "warning: " << line << "\n";
    for (const auto& line : missing) err << line << "\n";
    return missing.empty() ? 0 : 1;
  } catch (const std::exception& e) {
    err << e.what() << "\n";
    return 1;
  }
}

int DataCheck::runMap(const vellum::core::Ref<loom::AssetLibrary>& library, const MapCheck& map,
                      std::ostream& out, std::ostream& err) {
  Restore restore;
  try {
    auto state = startUp(library);
    OmniData::OMNI = state->_omni;
    const auto& hub = *state->_omni;
    const std::string xmlId = "assets/maps/" + map.id + ".xml";
    const std::string pngId = "assets/maps/" + map.id + ".png";
    loom::AssetLibrary::checkId(xmlId);
    auto text = vellum::Assets::getText(xmlId, kite::addons::ui::U::MAX_TEXT_BYTES);
    if (!text) throw vellum::core::Error(xmlId + ": no such map");
    auto png = BattleField::readMapImage(pngId, false);
    // The battlefield's geometry: its view as large as the map, so no border and origin 0.
    int32_t perSquare = hub.index ? hub.index->tiles_per_square : 1;
    std::string style = hub.index ? hub.index->tileset_style : "ev2";
    int32_t square = hub.GRAPHICS ? hub.GRAPHICS->getHeight("square") : -1;
    if (perSquare < 1 || square < perSquare)
      throw vellum::core::Error("the map index's tiles_per_square (" + std::to_string(perSquare) +
                                ") and the square height (" + std::to_string(square) +
                                ") give no tile");
    int32_t tile = square / perSquare;
    auto info = BattleFieldUtility::processXml(vellum::xml::XmlElement::parse(*text, xmlId), 0, 0,
                                               map.difficulty);
    auto image = BattleFieldUtility::preProcessPng(
        png, map.width, map.height, map.width, map.height, info->tileLayers, info->padding, pngId);
    auto built = BattleFieldUtility::processPng(
        *image, 0, 0, map.width * perSquare, map.height * perSquare, tile, tile, perSquare,
        info->tileLayers, true, style, info->tweaks, &info->startLocs, pngId);
    for (size_t k = 0; k < info->tileLayers.size(); ++k)
      out << "layer " << k << " " << info->tileLayers[k]->asset_id << " tiles "
          << drawnTiles(*built.tileMaps[k], *info->tileLayers[k]) << "\n";
    size_t locations = info->endLocs.size() + info->otherLocs.size();
    for (const auto& l : info->startLocs) locations += l ? 1 : 0;
    out << "locations " << locations << "\n";
    out << "tweaks " << info->tweaks.size() << "\n";
    out << "features " << built.features.size() + info->features.size() << "\n";
    return 0;
  } catch (const std::exception& e) {
    err << e.what() << "\n";
    return 1;
  }
}

}  // namespace com::corvanta::vexil
