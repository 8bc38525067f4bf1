#include "vexil/data/ModFileCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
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
#include "vexil/battle/MapLoc.h"
#include "vexil/creatures/EntityGraphicsReader.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/data/PearlData.h"
#include "vexil/enums/PearlTypes.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/ui/UI_CharacterPreview.h"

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

struct FileKind {
  std::string id;  // under the asset folder; a folder ends in "/"
  Read read;
};

std::vector<FileKind> kinds() {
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
      {"assets/xml/game_progression.xml",
       [](const std::string&, const XmlElement& root) {
         if (const std::string why = GameProgress::storyDamage(root); !why.empty())
           throw vellum::core::Error(why);
       }},
  };
}

// Every document of the asset folder these readers read, by id.
std::vector<std::pair<std::string, Read>> files() {
  std::vector<std::pair<std::string, Read>> out;
  const fs::path root = fs::path(EV_SOURCE_DIR);
  for (const FileKind& kind : kinds()) {
    if (!kind.id.ends_with('/')) {
      out.emplace_back(kind.id, kind.read);
      continue;
    }
    std::vector<std::string> ids;
    for (const auto& entry : fs::directory_iterator(root / kind.id))
      if (entry.path().extension() == ".xml") {
        const std::string id = kind.id + entry.path().filename().string();
        if (id != IndexData::INDEX_FILE) ids.push_back(id);
      }
    std::sort(ids.begin(), ids.end());
    for (const std::string& id : ids) out.emplace_back(id, kind.read);
  }
  return out;
}

std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

constexpr const char* PAST_32_BITS = "10000000000";

// One changed value: the text with one attribute's value replaced, and what was put there.
struct Change {
  std::string text, where, value, was;
};

// Every number and every reference of the text, each given 0, its negation, 1000000000, a value
// past 32 bits, and, for a reference, itself (the element's own name) and a name of another kind
// (the town's).
std::vector<Change> changes(const std::string& text) {
  static const std::regex attribute(R"re(\b([A-Za-z_][\w]*)="([^"]*)")re");
  static const std::regex number(R"(-?\d+(\.\d+)?)");
  static const std::set<std::string> references = {"level_id", "next", "loc", "id", "name"};
  std::vector<Change> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), attribute); it != std::sregex_iterator();
       ++it) {
    const std::smatch& m = *it;
    const std::string name = m[1], value = m[2];
    std::vector<std::string> values;
    if (std::regex_match(value, number)) {
      values = {"0", value[0] == '-' ? value.substr(1) : "-" + value, "1000000000", PAST_32_BITS};
    } else if (references.count(name) && !value.empty() && name != "name") {
      // The element's own name where it has one.
      const size_t open = text.rfind('<', static_cast<size_t>(m.position(0)));
      const std::string element = text.substr(open, text.find('>', open) - open);
      std::smatch own;
      static const std::regex ownName(R"re(\bname="([^"]*)")re");
      values = {"ford_market"};
      if (std::regex_search(element, own, ownName)) values.push_back(own[1]);
    }
    for (const std::string& v : values) {
      if (v == value) continue;
      const size_t at = static_cast<size_t>(m.position(2));
      out.push_back({text.substr(0, at) + v + text.substr(at + value.size()),
                     name + "=\"" + value + "\" at byte " + std::to_string(at), v, value});
    }
  }
  return out;
}

class ModFileValueCheck : public ::testing::TestWithParam<std::pair<std::string, Read>> {
 protected:
  void SetUp() override {
    before = loom::Assets::getLibrary("default");
    auto game = vellum::core::make<loom::AssetLibrary>();
    game->roots = {std::string(EV_SOURCE_DIR) + "/assets"};
    loom::Assets::registerLibrary("default", game);
  }
  void TearDown() override {
    if (before)
      loom::Assets::registerLibrary("default", before);
    else
      loom::Assets::unregisterLibrary("default");
  }
  vellum::core::Ref<loom::AssetLibrary> before;
};

// Each value a mod's file may give in place of the game's is either used (the game's reader
// takes it) or refused by the checker before the game reads it, by the mod's file and naming the
// value; a refusal of the reader's that the checker does not make fails. The game's own file is
// taken by both.
TEST_P(ModFileValueCheck, EveryValueIsUsedOrRefusedByTheCheckerFirstNamingIt) {
  const auto& [id, read] = GetParam();
  const std::string own = slurp(fs::path(EV_SOURCE_DIR) / id);
  const std::string source = "/mods/m/" + id.substr(7);
  ASSERT_EQ(ModFileCheck::valueDamage(id, own, source), "") << "the game's own";
  ASSERT_NO_THROW(read(id, XmlElement::parse(own, id).firstElement()));
  const std::vector<Change> all = changes(own);
  ASSERT_FALSE(all.empty());
  size_t refused = 0;
  for (const Change& change : all) {
    const std::string why = ModFileCheck::valueDamage(id, change.text, source);
    std::string readerRefusal;
    try {
      read(id, XmlElement::parse(change.text, source).firstElement());
    } catch (const std::exception& e) {
      readerRefusal = e.what();
    }
    if (why.empty()) {
      EXPECT_EQ(readerRefusal, "") << change.where << " given " << change.value
                                   << ": the reader refuses what the checker let through";
      continue;
    }
    ++refused;
    EXPECT_EQ(why.rfind(source + ": ", 0), 0u) << why;
    // The value as given (a reference's, or the one it no longer names); one past 32 bits is
    // named as its reader holds it.
    if (change.value == PAST_32_BITS) continue;
    EXPECT_TRUE(why.find(change.value) != std::string::npos ||
                (!std::isdigit(static_cast<unsigned char>(change.was[0])) &&
                 why.find(change.was) != std::string::npos))
        << change.where << " given " << change.value << ": " << why;
  }
  RecordProperty("refused", static_cast<int>(refused));
}

std::string rowName(const ::testing::TestParamInfo<std::pair<std::string, Read>>& info) {
  std::string name = info.param.first.substr(7);
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(DataFiles, ModFileValueCheck, ::testing::ValuesIn(files()), rowName);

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
