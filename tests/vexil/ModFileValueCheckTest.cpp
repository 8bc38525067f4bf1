#include "vexil/data/ModFileCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kite/editors/EntityGraphics.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/app/DataLoader.h"
#include "vexil/battle/BattleFieldUtility.h"
#include "vexil/battle/BattleMapData.h"
#include "vexil/battle/BattleModel.h"
#include "vexil/battle/EnemyWave.h"
#include "vexil/creatures/CreatureAttack.h"
#include "vexil/battle/MapLoc.h"
#include "vexil/creatures/EntityGraphicsReader.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/data/PearlData.h"
#include "vexil/enums/PearlTypes.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/screens/DataCheck.h"
#include "vexil/data/OmniData.h"
#include "kite/addons/ui/KtUIState.h"
#include "kite/addons/ui/U.h"
#include "vexil/ui/UI_CharacterPreview.h"
#include "colloquy/Colloquy.h"
#include "colloquy/ColloquyTree.h"
#include "colloquy/Controller.h"
#include "colloquy/IColloquyHost.h"
#include "colloquy/TreeNodeBranch.h"
#include "colloquy/TreeNodeText.h"
#include "kite/graphics/frames/KtAtlasFrames.h"
#include "kite/input/actions/ActionFile.h"
#include "kite/input/actions/KtActionManager.h"
#include "vexil/party/PartyData.h"
#include "vexil/progress/AchievementChecker.h"
#include "vexil/screens/ColloquyState.h"
#include "vexil/screens/State_Credits.h"
#include "vexil/screens/State_PuppetShow.h"
#include "vexil/screens/State_SaveMenu.h"
#include "vexil/screens/State_Title.h"
#include "vexil/ui/Popup_Options_SubMenu_Video.h"
#include "vexil/util/CutsceneAliases.h"
#include "vexil/util/LexiconEx.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {
namespace {

namespace fs = std::filesystem;
using vellum::xml::XmlElement;

// The game's readers as play reaches them, each called on the document as a mod's file gives
// it: what they throw is their refusal. Apart from the checker's registry on purpose: a file
// kind whose reader refuses a value the checker lets through fails its rows.
using Read = std::function<void(const std::string& id, const XmlElement& root)>;

void readIndex(const std::string&, const XmlElement& root) {
  const auto index = vellum::core::make<IndexData>(root);
  // The map preview opens a battle's or side quest's site by its level's battle map.
  for (const auto& pearl : *index->pearls)
    if (pearl && enums::PearlTypes::fromString(pearl->type) != enums::PearlType::Place &&
        !vellum::Assets::exists("assets/maps/" + pearl->level_id.value_or("") + ".xml"))
      throw vellum::core::Error("no battle map for " + pearl->level_id.value_or(""));
}

void readMap(const std::string&, const XmlElement& given) {
  const XmlElement root = given.hasElement("data") ? given.element("data") : given;
  for (const XmlElement& list : root.elements("waves")) {
    const auto info = BattleFieldUtility::processXml(given, 0, 0, list.optionalAttribute("diff").value_or(""));
    std::vector<std::string> starts;
    for (const auto& loc : info->startLocs)
      if (loc) starts.push_back(loc->name);
    for (const XmlElement& wave : list.elements("wave"))
      BattleModel::checkWave(wave, starts, wave.optionalAttribute("type").value_or(""));
  }
}

void readArt(const std::string&, const XmlElement& root) {
  auto art = vellum::core::make<kite::editors::EntityGraphics>();
  art->fromXML(root);
  EntityGraphicsReader::checkSkins(*art);
}

std::string slurp(const fs::path& file);

// The hub of the game's own start-up, as the screens that read a file after it find it.
vellum::core::Ref<OmniData> gamesHub();

// A dialogue project as its screen runs it: from every node of every tree, each branch taken
// both ways, the runner goes to the next node it shows and on from it, the screen's own rule
// asked of each text node it shows. The runner's error (a link to no node, branch and set
// nodes going round), a text node that leads back to itself (its dialog comes back and nothing
// follows) and a node the screen cannot show are the refusals a player meets.
class ProjectWalk : public colloquy::Controller, public colloquy::IColloquyHost {
 public:
  using Shown = std::string (*)(const colloquy::TreeNodeText&);
  void walk(const std::string& text, const std::string& source, Shown shown_) {
    shown = shown_;
    init(this, colloquy::Colloquy::readDocument(text, source), vellum::core::make<vellum::core::DynamicMap>(),
         source);
    for (const auto& tree : *colloquy->trees) {
      if (!tree || !tree->nodes) continue;
      for (bool way : {true, false})
        for (const auto& node : *tree->nodes) {
          if (!node) continue;
          taken = way;
          currentTree = tree;
          currentNode = node->ID;
          for (int step = 0; step < 2 && currentNode != -1; ++step) {
            const int32_t from = currentNode;
            if (run() == colloquy::TreeState::ERROR)
              throw vellum::core::Error("the run from node " + std::to_string(from) + " of tree " +
                                        std::to_string(tree->ID) + " goes nowhere");
            if (last && last->link == last->ID)
              throw vellum::core::Error("node " + std::to_string(last->ID) + " leads back to itself");
          }
        }
    }
  }
  bool runBranchNode(const vellum::core::Ref<colloquy::TreeNodeBranch>& node) override {
    (void)Controller::runBranchNode(node);
    return taken;
  }
  void showTextNode(const vellum::core::Ref<colloquy::TreeNodeText>& node) override {
    last = node;
    if (const std::string why = shown(*node); !why.empty())
      throw vellum::core::Error("node " + std::to_string(node->ID) + ": " + why);
  }
  void showCustomNode(const vellum::core::Ref<colloquy::ColloquyTreeNode>&) override { last = nullptr; }
  void onSetVariable(colloquy::VariableState, const std::string&, const vellum::core::Dynamic&) override {}

  Shown shown = nullptr;
  bool taken = true;
  vellum::core::Ref<colloquy::TreeNodeText> last;
};

// The project's screen, with the hub of the game's start-up in force.
Read project(ProjectWalk::Shown shown) {
  return [shown](const std::string& id, const XmlElement&) {
    OmniData::OMNI = gamesHub();
    const auto text = vellum::Assets::getText(id, colloquy::Colloquy::MAX_BYTES);
    vellum::core::make<ProjectWalk>()->walk(text.value_or(""), id, shown);
  };
}

// A locale the player may choose, loaded as the start-up loads the chosen one.
Read locale(const std::string& code) {
  return [code](const std::string&, const XmlElement&) {
    auto tongue = vellum::core::make<LexiconEx>();
    tongue->init(code, {}, true, true, "assets/locales/");
  };
}

// A reader of play that reads the file after the start-up, by the id or the folder it reads.
// Each is called with the file in the game's library in place of its own (the text given);
// the root is the text's document, where the file is one.
struct FileKind {
  std::string id;  // under the asset folder; a folder ends in "/"
  Read read;
};

std::vector<FileKind> playReaders() {
  return {
      {"assets/maps/index.xml", readIndex},
      {"assets/maps/", readMap},
      {"assets/xml/entities/enemies/", readArt},
      {"assets/xml/entities/defenders/", readArt},
      {"assets/xml/entities/puppets/", readArt},
      {"assets/xml/graphics.xml",
       [](const std::string&, const XmlElement& root) {
         if (const std::string why = DataLoader::readGraphics(root)->heightDamage(); !why.empty())
           throw vellum::core::Error(why);
       }},
      {"assets/xml/defender_skills.xml",
       [](const std::string&, const XmlElement& root) {
         (void)UI_CharacterPreview::readSkillCounts(root);
       }},
      {"assets/xml/options/pc.xml",
       [](const std::string&, const XmlElement& root) {
         if (const std::string why = OptionsData::defaultsDamage(root); !why.empty())
           throw vellum::core::Error(why);
       }},
      {"assets/colloquy/mods/mods.mpf", project(&ColloquyState::textNodeDamage)},
      {"assets/colloquy/goodies.mpf", project(&State_Title::textNodeDamage)},
      {"assets/locales/eo/", locale("eo")},
      {"assets/locales/fr-FR/", locale("fr-FR")},
      {"assets/xml/achievements.xml",
       [](const std::string&, const XmlElement& root) {
         // The definitions are read once a run: the test's are put back as they were.
         struct Back {
           XmlElement held = AchievementChecker::definitions();
           ~Back() {
             AchievementChecker::resetDefinitions();
             if (held) (void)vellum::core::make<AchievementChecker>(held);
           }
         } back;
         AchievementChecker::resetDefinitions();
         (void)vellum::core::make<AchievementChecker>(root);
       }},
      {"assets/xml/fix_import.xml",
       [](const std::string&, const XmlElement&) {
         const std::string save = std::string(EV_SOURCE_DIR) + "/tests/data/saves/current.evg";
         (void)UU::fixImportXML(XmlElement::parse(slurp(save), save).firstElement());
       }},
      {"assets/xml/scenes/scripts.xml",
       [](const std::string&, const XmlElement&) {
         vellum::core::make<DataLoader>(vellum::core::make<OmniData>())->bakeCutscenes();
       }},
      // The original art's sheets, cut by the atlas as the defender's skins draw them.
      {"assets/gfx/_orig/defenders/",
       [](const std::string& id, const XmlElement&) {
         const std::string description = vellum::Assets::getText(id).value_or("");
         const std::string folder = id.substr(0, id.rfind('/') + 1);
         const std::string name = id.substr(folder.size(), id.size() - folder.size() - 4);
         for (const std::string& sheet : {name, name + "_plain"})
           if (vellum::Assets::exists(folder + sheet + ".png", "IMAGE"))
             (void)kite::graphics::frames::KtAtlasFrames::fromSparrow(folder + sheet + ".png", description);
       }},
      {"assets/xml/actions.json",
       [](const std::string& id, const XmlElement&) {
         const auto text = vellum::Assets::getText(id);
         (void)vellum::core::make<kite::input::actions::KtActionManager>()->initFromJSON(
             kite::input::actions::ActionFile::read(text.value_or(""), id), {}, {});
       }},
      {"assets/xml/credits.xml",
       [](const std::string&, const XmlElement& root) { State_Credits::checkCaps(root); }},
      {"assets/xml/goodies.xml",
       [](const std::string&, const XmlElement& root) {
         OmniData::OMNI = gamesHub();
         (void)vellum::core::make<PartyData>()->synchWithGoodies(root);
       }},
      {"assets/xml/resolutions.xml",
       [](const std::string&, const XmlElement& root) {
         auto page = vellum::core::make<Popup_Options_SubMenu_Video>();
         for (const XmlElement& category : root.elements("category"))
           (void)page->getRadioResolutions(category.optionalAttribute("id").value_or(""));
       }},
      {"assets/xml/scenes/aliases.xml",
       [](const std::string&, const XmlElement&) {
         for (bool hd : {true, false}) (void)vellum::core::make<CutsceneAliases>(hd);
       }},
      {"assets/xml/scenes/puppet_shows.xml",
       [](const std::string& id, const XmlElement&) {
         (void)State_PuppetShow::parseShows(vellum::Assets::getText(id).value_or(""), id);
       }},
      {"assets/xml/game_progression.xml",
       [](const std::string&, const XmlElement& root) {
         if (const std::string why = GameProgress::storyDamage(root); !why.empty())
           throw vellum::core::Error(why);
       }},
  };
}

std::vector<Read> playReadersOf(const std::string& id) {
  std::vector<Read> out;
  for (const FileKind& kind : playReaders())
    if (kind.id == id || (kind.id.ends_with('/') && id.rfind(kind.id, 0) == 0 &&
                          id.find('/', kind.id.size()) == std::string::npos && id != IndexData::INDEX_FILE))
      out.push_back(kind.read);
  return out;
}

// The game's asset folder as a library that gives one file's text in place of its own and
// notes every file asked for: the start-up as a player's game runs it, over a mod's one file.
class OneFileLibrary : public loom::AssetLibrary {
 public:
  std::optional<std::vector<uint8_t>> getBytes(const std::string& asked) override {
    if (asked == id) return std::vector<uint8_t>(text.begin(), text.end());
    if (seen) seen->insert(asked);
    return loom::AssetLibrary::getBytes(asked);
  }
  std::string id, text;
  std::set<std::string>* seen = nullptr;
};

vellum::core::Ref<OneFileLibrary> library(const std::string& id = {}, const std::string& text = {}) {
  auto lib = vellum::core::make<OneFileLibrary>();
  lib->roots = {std::string(EV_SOURCE_DIR) + "/assets"};
  lib->id = id;
  lib->text = text;
  return lib;
}

// What the start-up reads of the game's own asset folder.
const std::set<std::string>& readAtStartUp() {
  static const std::set<std::string> ids = [] {
    std::set<std::string> seen;
    auto lib = library();
    lib->seen = &seen;
    const auto omni = OmniData::OMNI;
    const auto before = loom::Assets::getLibrary("default");
    (void)DataCheck::startUp(lib, "_loadData");
    OmniData::OMNI = omni;
    loom::Assets::registerLibrary("default", before);
    return seen;
  }();
  return ids;
}

vellum::core::Ref<OmniData> gamesHub() {
  static const vellum::core::Ref<OmniData> hub = [] {
    const auto omni = OmniData::OMNI;
    const auto tongue = kite::addons::ui::KtUIState::static_tongue;
    const auto before = loom::Assets::getLibrary("default");
    const auto state = DataCheck::startUp(library(), "_loadData");
    OmniData::OMNI = omni;
    kite::addons::ui::KtUIState::static_tongue = tongue;
    loom::Assets::registerLibrary("default", before);
    return state->_omni;
  }();
  return hub;
}

// The data files a mod may replace: every document, table and dialogue project of the asset
// folder but the layouts, which a screen reads by its widgets' places and names.
std::vector<std::string> dataFiles() {
  std::vector<std::string> out;
  const fs::path root = fs::path(EV_SOURCE_DIR);
  for (const auto& entry : fs::recursive_directory_iterator(root / "assets")) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".xml" && ext != ".json" && ext != ".tsv" && ext != ".mpf"))
      continue;
    const std::string id = entry.path().lexically_relative(root).generic_string();
    if (id.rfind("assets/xml/ui/", 0) == 0 || id.rfind("assets/xml/kite/", 0) == 0) continue;
    out.push_back(id);
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

constexpr const char* PAST_32_BITS = "10000000000";

// One changed value: where in the text it stands, and what is put there. The changed text is
// made only where a row checks it: every test process lists the rows, and so counts the changes.
struct Change {
  size_t at = 0;
  std::string where, value, was;
  std::string in(const std::string& text) const {
    return text.substr(0, at) + value + text.substr(at + was.size());
  }
};

// The values put in place of a number.
std::vector<std::string> numberValues(const std::string& value) {
  return {"0", value[0] == '-' ? value.substr(1) : "-" + value, "1000000000", PAST_32_BITS};
}

void add(std::vector<Change>& out, size_t at, const std::string& was, const std::string& where,
         const std::vector<std::string>& values) {
  for (const std::string& v : values)
    if (v != was) out.push_back({at, where + " at byte " + std::to_string(at), v, was});
}

// Every number and every reference of the text, each given 0, its negation, 1000000000, a value
// past 32 bits, and, for a reference, itself (the element's own name) and a name of another kind
// (the town's): an XML document's attributes and texts, a project's numbers, a table's cells.
std::vector<Change> changes(const std::string& id, const std::string& text) {
  static const std::regex number(R"(-?\d+(\.\d+)?)");
  std::vector<Change> out;
  const std::string ext = fs::path(id).extension().string();
  if (ext == ".tsv") {
    size_t from = 0;
    for (size_t line = 1; from < text.size(); ++line) {
      size_t end = text.find('\n', from);
      if (end == std::string::npos) end = text.size();
      for (size_t cell = from; cell <= end;) {
        size_t stop = text.find_first_of("\t\r\n", cell);
        if (stop == std::string::npos || stop > end) stop = end;
        const std::string value = text.substr(cell, stop - cell);
        if (std::regex_match(value, number))
          add(out, cell, value, "line " + std::to_string(line) + " \"" + value + "\"",
              numberValues(value));
        cell = stop + 1;
      }
      from = end + 1;
    }
    return out;
  }
  if (ext == ".json" || ext == ".mpf") {
    static const std::regex member(R"re("(\w+)"\s*:\s*(-?\d+(\.\d+)?)\b)re");
    static const std::regex ownId(R"re("id"\s*:\s*(-?\d+))re");
    // The ids written so far, read in step with the members.
    auto id = std::sregex_iterator(text.begin(), text.end(), ownId);
    std::string own;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), member); it != std::sregex_iterator(); ++it) {
      std::vector<std::string> values = numberValues((*it)[2]);
      for (; id != std::sregex_iterator() && id->position(0) + id->length(0) <= it->position(0);
           ++id)
        own = (*id)[1];
      // A link given its own node's id, the last one written before it.
      if ((*it)[1].str().ends_with("ink") && !own.empty()) values.push_back(own);
      add(out, static_cast<size_t>(it->position(2)), (*it)[2], "\"" + (*it)[1].str() + "\"",
          values);
    }
    return out;
  }
  static const std::regex attribute(R"re(\b([A-Za-z_][\w]*)="([^"]*)")re");
  static const std::regex content(R"(>\s*(-?\d+(\.\d+)?)\s*<)");
  static const std::set<std::string> references = {"level_id", "next", "loc", "id"};
  for (auto it = std::sregex_iterator(text.begin(), text.end(), attribute); it != std::sregex_iterator();
       ++it) {
    const std::smatch& m = *it;
    const std::string name = m[1], value = m[2];
    std::vector<std::string> values;
    if (std::regex_match(value, number)) {
      values = numberValues(value);
    } else if (references.count(name) && !value.empty()) {
      // The element's own name where it has one.
      const size_t open = text.rfind('<', static_cast<size_t>(m.position(0)));
      const std::string element = text.substr(open, text.find('>', open) - open);
      std::smatch own;
      static const std::regex ownName(R"re(\bname="([^"]*)")re");
      values = {"ford_market"};
      if (std::regex_search(element, own, ownName)) values.push_back(own[1]);
    }
    add(out, static_cast<size_t>(m.position(2)), value, name + "=\"" + value + "\"", values);
  }
  for (auto it = std::sregex_iterator(text.begin(), text.end(), content); it != std::sregex_iterator(); ++it)
    add(out, static_cast<size_t>(it->position(1)), (*it)[1], "text \"" + (*it)[1].str() + "\"",
        numberValues((*it)[1]));
  return out;
}

// The checker's verdict on a mod's text of the id, as the library asks it for the file's kind,
// a dialogue project's where its screen reads it (the start-up's hub in force).
std::string checkerVerdict(const std::string& id, const std::string& text, const std::string& own,
                           const std::string& source) {
  const std::string ext = fs::path(id).extension().string();
  if (ext == ".mpf") OmniData::OMNI = gamesHub();
  if (ext == ".tsv") {
    const std::string kind = ModFileCheck::tableKindDamage(text, own, source);
    return kind.empty() ? ModFileCheck::valueDamage(id, text, source) : kind;
  }
  if (ext == ".json" || ext == ".mpf") return ModFileCheck::projectDamage(id, text, own, source);
  return ModFileCheck::valueDamage(id, text, source);
}

// A row: one file's part `part` of `parts`, an even share of its changes, so each row stays short.
struct Row {
  std::string id;
  size_t part = 0, parts = 1;
};
constexpr size_t ROW_CHANGES = 240;

void PrintTo(const Row& row, std::ostream* os) { *os << row.id << " part " << row.part + 1; }

// At least about as many changes as the text gives: four a number, each given four values,
// counted in one plain pass. Every test process lists the rows, and the patterns that find the
// changes took most of a process's start; a row counts its file's changes exactly.
size_t changesAbout(const std::string& text) {
  size_t numbers = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto digit = [&](size_t at) {
      return std::isdigit(static_cast<unsigned char>(text[at])) != 0;
    };
    if (digit(i) && (i == 0 || (!digit(i - 1) && text[i - 1] != '.'))) ++numbers;
  }
  return 4 * numbers;
}

std::vector<Row> rows() {
  std::vector<Row> out;
  for (const std::string& id : dataFiles()) {
    const size_t n = changesAbout(slurp(fs::path(EV_SOURCE_DIR) / id));
    const size_t parts = std::max<size_t>(1, (n + ROW_CHANGES - 1) / ROW_CHANGES);
    for (size_t part = 0; part < parts; ++part) out.push_back({id, part, parts});
  }
  return out;
}

// Whether the message names the value as a whole (not as a part of another number or name).
bool names(const std::string& message, const std::string& value) {
  const auto part = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; };
  for (size_t at = message.find(value); at != std::string::npos; at = message.find(value, at + 1)) {
    const size_t end = at + value.size();
    if ((at == 0 || !part(message[at - 1]) || !part(value.front())) &&
        (end == message.size() || !part(message[end]) || !part(value.back())))
      return true;
  }
  return false;
}

class ModFileValueCheck : public ::testing::TestWithParam<Row> {
 protected:
  void SetUp() override {
    before = loom::Assets::getLibrary("default");
    omni = OmniData::OMNI;
    tongue = kite::addons::ui::KtUIState::static_tongue;
    game = vellum::core::make<loom::AssetLibrary>();
    game->roots = {std::string(EV_SOURCE_DIR) + "/assets"};
    loom::Assets::registerLibrary("default", game);
  }
  void TearDown() override {
    putBack();
    if (before)
      loom::Assets::registerLibrary("default", before);
    else
      loom::Assets::unregisterLibrary("default");
  }
  void putBack() {
    OmniData::OMNI = omni;
    kite::addons::ui::KtUIState::static_tongue = tongue;
    kite::addons::ui::U::onLenientNumber = {};
    loom::Assets::registerLibrary("default", game);
  }
  // The game's own reading of the text as the id's file: the start-up where it reads the file,
  // then each reader of play that reads it after. What the first of them throws, or "".
  std::string readerRefusal(const std::string& id, const std::string& text, const std::string& source) {
    try {
      if (readAtStartUp().count(id)) {
        struct Back {
          ModFileValueCheck& t;
          ~Back() { t.putBack(); }
        } back{*this};
        (void)DataCheck::startUp(library(id, text), "_loadData");
      }
      const std::vector<Read> play = playReadersOf(id);
      if (!play.empty()) {
        struct Back {
          ModFileValueCheck& t;
          ~Back() { t.putBack(); }
        } back{*this};
        loom::Assets::registerLibrary("default", library(id, text));
        const XmlElement root =
            id.ends_with(".xml") ? XmlElement::parse(text, source).firstElement() : XmlElement();
        for (const Read& read : play) read(id, root);
      }
    } catch (const std::exception& e) {
      return e.what();
    }
    return std::string();
  }
  vellum::core::Ref<loom::AssetLibrary> before, game;
  vellum::core::Ref<OmniData> omni;
  std::shared_ptr<kite::addons::ui::ILexicon> tongue;
};

// Each value a mod's file may give in place of the game's is either used (the game's own reading
// of the file takes it) or refused by the checker before the game reads it, by the mod's file and
// naming the value; a refusal of the game's reading that the checker does not make fails. The
// game's own file is taken by both.
TEST_P(ModFileValueCheck, EveryValueIsUsedOrRefusedByTheCheckerFirstNamingIt) {
  const Row& row = GetParam();
  const std::string& id = row.id;
  const std::string own = slurp(fs::path(EV_SOURCE_DIR) / id);
  const std::string source = "/mods/m/" + id.substr(7);
  const bool read = readAtStartUp().count(id) || !playReadersOf(id).empty();
  RecordProperty("read", read ? "yes" : "no");
  if (row.part == 0) {
    ASSERT_EQ(checkerVerdict(id, own, own, source), "") << "the game's own";
    ASSERT_EQ(readerRefusal(id, own, id), "") << "the game's own";
  }
  const std::vector<Change> all = changes(id, own);
  size_t refused = 0;
  for (size_t i = row.part * all.size() / row.parts; i < (row.part + 1) * all.size() / row.parts;
       ++i) {
    const Change& change = all[i];
    const std::string text = change.in(own);
    const std::string why = checkerVerdict(id, text, own, source);
    const std::string readerSays = why.empty() ? readerRefusal(id, text, source) : std::string();
    if (why.empty()) {
      EXPECT_EQ(readerSays, "") << change.where << " given " << change.value
                                << ": the game's reading refuses what the checker let through";
      continue;
    }
    ++refused;
    // The mod's file first ("<file>: ..." or "<file> line 3: ...").
    EXPECT_EQ(why.rfind(source, 0), 0u) << why;
    // The value as given (a reference's, or the one it no longer names); one past 32 bits is
    // named as its reader holds it.
    if (change.value == PAST_32_BITS) continue;
    EXPECT_TRUE(names(why, change.value) || names(why, change.was))
        << change.where << " given " << change.value << ": " << why;
  }
  RecordProperty("refused", static_cast<int>(refused));
}

std::string rowName(const ::testing::TestParamInfo<Row>& info) {
  std::string name = info.param.id.substr(7);
  if (info.param.parts > 1) name += "_" + std::to_string(info.param.part + 1);
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(DataFiles, ModFileValueCheck, ::testing::ValuesIn(rows()), rowName);

// A count a file gives that the game loops over has a bound it states: past it the file is
// refused, naming the count, before the battle would spawn or fire that many; at it, taken.
TEST_F(ModFileValueCheck, ACountTheGameLoopsOverIsRefusedPastItsBound) {
  struct Case {
    std::string id, from, at, past;
  };
  const std::string most = std::to_string(EnemyWave::MAX_COUNT);
  const std::string hits = std::to_string(CreatureAttack::MAX_HITS);
  for (const Case& c : {
           Case{"assets/maps/harrow_ford.xml", "count=\"4\"", "count=\"" + most + "\"",
                "count=\"" + std::to_string(EnemyWave::MAX_COUNT + 1) + "\""},
           Case{"assets/maps/harrow_ford.xml", "count=\"4\"", "count=\"" + most + "\"", "count=\"2000000000\""},
           Case{"assets/xml/defender_skills.xml", "num_attacks=\"3\"", "num_attacks=\"" + hits + "\"",
                "num_attacks=\"" + std::to_string(CreatureAttack::MAX_HITS + 1) + "\""},
           // Past 32 bits: read as 1 where the digits wrapped.
           Case{"assets/xml/defender_skills.xml", "num_attacks=\"3\"", "num_attacks=\"" + hits + "\"",
                "num_attacks=\"4294967297\""},
       }) {
    SCOPED_TRACE(c.id + " " + c.past);
    std::string text = slurp(fs::path(EV_SOURCE_DIR) / c.id);
    const size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos);
    const std::string source = "/mods/m/" + c.id.substr(7);
    EXPECT_EQ(ModFileCheck::valueDamage(c.id, std::string(text).replace(at, c.from.size(), c.at), source), "");
    const std::string why = ModFileCheck::valueDamage(c.id, text.replace(at, c.from.size(), c.past), source);
    const std::string count = c.past.substr(c.past.find('"') + 1, c.past.size() - c.past.find('"') - 2);
    EXPECT_EQ(why.rfind(source + ": ", 0), 0u) << why;
    EXPECT_TRUE(names(why, count)) << why;
    EXPECT_NE(why.find("past the most"), std::string::npos) << why;
  }
}

// The rules a reader installs answer for its own files only, and name the mod's file where the
// reader names the game's path.
TEST(ModFileCheckTest, AReadersRefusalIsToldByTheModsFile) {
  EXPECT_EQ(ModFileCheck::fromSource("assets/maps/a.xml: wave 1", "assets/maps/a.xml", "/m/maps/a.xml"),
            "/m/maps/a.xml: wave 1");
  EXPECT_EQ(ModFileCheck::fromSource("maps/a.xml: wave 1", "assets/maps/a.xml", "/m/maps/a.xml"),
            "/m/maps/a.xml: wave 1");
  EXPECT_EQ(ModFileCheck::fromSource("the rate is not above 0", "assets/maps/a.xml", "/m/maps/a.xml"),
            "/m/maps/a.xml: the rate is not above 0");
  EXPECT_EQ(ModFileCheck::valueDamage("assets/xml/tips.xml", "<tips><tip x=\"-1\"/></tips>", "/m/xml/tips.xml"),
            "");
}

}  // namespace
}  // namespace com::corvanta::vexil
