// The save document of a late game, which the story writes at every step: a party of 40 heroes
// (eight classes of five attack slots and five passives, four colours each) with 120 items,
// and both passes' progress over 200 sites, every site with results on all four difficulties,
// visible, linked, started and with a cutscene, 100 bonus missions of three feats a pass, and
// journals of 200 entries. BM_GenerateSaveXML builds the document from the records (printed
// compact and parsed again, as the writer does); BM_PrintSaveXML prints a built one as the
// slot file's text. Reports the slot file's bytes. BM_SavingFrame is the frame that autosaves.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "vellum/core/BackgroundWriter.h"
#include "vellum/core/Object.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/items/Inventory.h"
#include "vexil/items/InventoryEntry.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/CharacterSave.h"
#include "vexil/party/PartyData.h"
#include "vexil/party/PartySaveData.h"
#include "vexil/party/Skill.h"
#include "vexil/party/SkillLevels.h"
#include "vexil/party/SkillTree.h"
#include "vexil/progress/AchievementChecker.h"
#include "vexil/progress/BonusProgress.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/progress/JournalProgress.h"
#include "vexil/progress/SaveDocument.h"
#include "vexil/util/StructIntIntPair.h"
#include "vexil/util/StructStringIntPair.h"
#include "vexil/util/StructStringStringPair.h"

namespace {

namespace vx = com::corvanta::vexil;
using vellum::core::make;
using vellum::core::Ref;

// The counts depend on each other: 40 heroes over 8 classes make 5 a class, three items go to each
// hero's count for 120, and half the 200 sites carry bonus missions. Changing one changes the size
// of the document, so timings from before and after no longer compare.
constexpr int kHeroes = 40;
constexpr int kClasses = 8;
constexpr int kSites = 200;

// The records of one game, in the grouping generate() passes on: one party for both passes, and a
// progress, bonus and journal record for each pass.
struct Game {
  Ref<vx::PartySaveData> party;
  Ref<vx::GameProgress> progress, plusProgress;
  Ref<vx::BonusProgress> bonus, plusBonus;
  Ref<vx::JournalProgress> journal, plusJournal;
};

// The one source of site names: the hub's site list, the started sites and the bonus index all use
// it, so their keys agree.
std::string site(int i) {
  return "site_" + std::to_string(i);
}

// Replaces the global hub with one holding just the classes and sites that the records refer to.
// lateGame() calls it before making any record, so each benchmark built on it starts from a fresh
// hub.
void makeHub() {
  auto hub = make<vx::OmniData>();
  hub->list_classes = std::make_shared<std::vector<Ref<vx::CharacterClass>>>();
  // Runs once more than kClasses: the ninth round, c == 8, makes the "mcguffin" class that the
  // party's separate hero belongs to.
  for (int c = 0; c <= kClasses; ++c) {
    const std::string id = c == kClasses ? "mcguffin" : "class" + std::to_string(c);
    auto tree = make<vx::SkillTree>();
    // Five of each kind, matching the five attack and five passive levels that hero() fills in.
    for (int s = 0; s < 5; ++s) {
      auto attack = make<vx::Skill>();
      attack->name = id + "_attack" + std::to_string(s);
      tree->attacks->push_back(attack);
      auto passive = make<vx::Skill>();
      passive->name = id + "_passive" + std::to_string(s);
      tree->passives->push_back(passive);
    }
    auto cls = make<vx::CharacterClass>(id, id);
    cls->skillTree = tree;
    hub->list_classes->push_back(cls);
  }
  hub->list_map_pearls = std::make_shared<std::vector<Ref<vx::StructStringIntPair>>>();
  for (int i = 0; i < kSites; ++i) {
    auto entry = make<vx::StructStringIntPair>();
    entry->str = site(i);
    // A site's number is its index, so the plain numbers in progress() and the names from site()
    // mean the same place: 7 is "site_7".
    entry->val = i;
    hub->list_map_pearls->push_back(entry);
  }
  vx::OmniData::OMNI = hub;
  vx::Main::need_fresh_pearl_list = false;
}

// Varies the fields by i so that heroes differ: i = 27 gives "m", level 17, 33331.5 xp and 3 skill
// points. The party's separate hero passes -1, and as C++ remainders keep the sign, its level is
// 9.
Ref<vx::CharacterSave> hero(const std::string& cls, int i) {
  auto save = make<vx::CharacterSave>();
  save->_charClass = cls;
  save->_handle = "hero" + std::to_string(i);
  save->_name = "Hero Number " + std::to_string(i);
  save->_sex = i % 2 ? "m" : "f";
  save->_isHero = true;
  save->_level = 10 + i % 20;
  save->_xp = 1234.5 * i;
  save->skill_points = i % 4;
  save->skillLevels = make<vx::SkillLevels>();
  save->skillLevels->attacks = {3, 2, 1, 0, 1};
  save->skillLevels->passives = {1, 0, 2, 1, 0};
  // The alphas differ, full, half and zero among them. uint32_t{} gives every literal the same
  // type; 0x00778899 alone would be a plain int.
  save->_colors =
      std::make_shared<std::vector<kite::util::KtColor>>(std::vector<kite::util::KtColor>{
          kite::util::KtColor(uint32_t{0xFF112233}), kite::util::KtColor(uint32_t{0x80445566}),
          kite::util::KtColor(uint32_t{0x00778899}), kite::util::KtColor(uint32_t{0xFFAABBCC})});
  save->default_target_priority = "strongest";
  return save;
}

Ref<vx::GameProgress> progress() {
  auto p = make<vx::GameProgress>();
  // Emptied first, so that whatever a new record starts with cannot add to the 20 entries or put
  // the three lists out of step: entry i of each belongs to the same plot line.
  p->plotLines.clear();
  p->plotProgressions.clear();
  p->ignoreList.clear();
  for (int i = 0; i < 20; ++i) {
    p->plotLines.push_back("plot" + std::to_string(i));
    p->plotProgressions.push_back("step" + std::to_string(i));
    p->ignoreList.push_back(i % 5 == 0);
  }
  for (int i = 0; i < kSites; ++i) {
    p->pearlCasualProgress.push_back(make<vx::StructIntIntPair>(i, 2));
    p->pearlEasyProgress.push_back(make<vx::StructIntIntPair>(i, 2));
    p->pearlMedProgress.push_back(make<vx::StructIntIntPair>(i, 1));
    // Only every third site, 67 of the 200, gets 1 here; the others still get a pair, with 0, so
    // the list is as long as those of the other difficulties.
    p->pearlHardProgress.push_back(make<vx::StructIntIntPair>(i, i % 3 == 0 ? 1 : 0));
    p->visiblePearls.push_back(i);
    // Links the sites in a ring: the remainder takes site 199 back to 0, so no link points past
    // the last site.
    p->pearlConnections.push_back(make<vx::StructIntIntPair>(i, (i + 1) % kSites));
    p->pearlsStarted.push_back(site(i));
    p->list_cutscenes.push_back("scene_" + std::to_string(i));
    p->list_generic_triggers.push_back(
        make<vx::StructStringStringPair>("trigger_" + std::to_string(i), "on"));
  }
  p->secPlayed = 36000;
  p->timeLastSaved = 1'767'225'600'500;
  p->list_features_shown = {"journal", "party", "shop"};
  return p;
}

Ref<vx::BonusProgress> bonus(bool plus) {
  auto b = make<vx::BonusProgress>(plus);
  // The index needs a map of its own before the loop writes through the pointer.
  b->list_index = std::make_shared<vx::BonusProgress::Index>();
  for (int i = 0; i < kSites / 2; ++i) {
    // A new list for each mission, since the entry is handed a shared pointer and one list would
    // be common to them all.
    auto feats = std::make_shared<vx::BonusProgressEntry::Achievements>();
    feats->push_back(make<vx::BonusAchievement>("kill_wave", "5", "7", true));
    feats->push_back(make<vx::BonusAchievement>("reach_wave", "9", "4", false));
    feats->push_back(make<vx::BonusAchievement>("pass", "", "1", true));
    (*b->list_index)[site(i)] = make<vx::BonusProgressEntry>(site(i), feats);
  }
  return b;
}

Ref<vx::JournalProgress> journal() {
  auto j = make<vx::JournalProgress>();
  for (int i = 0; i < kSites; ++i) {
    j->content_unlocked->push_back("entry_" + std::to_string(i));
    // Only odd entries count as visited, so 100 of the 200 unlocked ones appear in both lists.
    if (i % 2) j->pages_visited->push_back("entry_" + std::to_string(i));
  }
  return j;
}

Game lateGame() {
  makeHub();
  Game g;
  g.party = make<vx::PartySaveData>();
  // Kept in its own field, outside list_classes and the map of saves, so the party holds 41 heroes
  // in all.
  g.party->mcguffin = hero("mcguffin", -1);
  for (int c = 0; c < kClasses; ++c) {
    const std::string id = "class" + std::to_string(c);
    g.party->list_classes->push_back(id);
    auto saves = std::make_shared<vx::PartySaveData::Saves>();
    // Steps by the number of classes: class 2 gets heroes 2, 10, 18, 26 and 34, and each hero
    // lands in exactly one class.
    for (int i = c; i < kHeroes; i += kClasses) saves->push_back(hero(id, i));
    g.party->map_character_saves[id] = saves;
  }
  for (int i = 0; i < 3 * kHeroes; ++i) {
    // As 3 and 7 have no common factor, the items go through all 21 pairs of class and type before
    // repeating, which puts 5 or 6 items on each pair.
    const auto cls = static_cast<vx::enums::ItemClass>(i % 3);
    const std::string type = "type" + std::to_string(i % 7);
    g.party->inventory->getList(cls, type)->push_back(make<vx::InventoryEntry>(
        cls, type, i % 5, i < kHeroes ? "class0_hero" + std::to_string(i) : ""));
  }
  g.progress = progress();
  // A second call rather than the same pointer, so the passes hold equal but separate records.
  g.plusProgress = progress();
  g.bonus = bonus(false);
  g.plusBonus = bonus(true);
  g.journal = journal();
  g.plusJournal = journal();
  return g;
}

vellum::xml::XmlElement generate(const Game& g) {
  // The first pass's three records come before the second's, in the same order. Both sets have the
  // same types, so the compiler would not notice a swap.
  return vx::SaveDocument::generateSaveXML(g.party, g.progress, g.bonus, g.journal, g.plusProgress,
                                           g.plusBonus, g.plusJournal, nullptr);
}

void BM_GenerateSaveXML(benchmark::State& state) {
  const Game g = lateGame();
  // Printed once before the loop, only to learn the size, so that printing stays out of the time.
  size_t bytes = vx::SaveDocument::printSaveXML(generate(g)).size();
  for (auto _ : state) {
    // Declared inside the loop, so the time covers freeing the document as well as building it.
    auto doc = generate(g);
    benchmark::DoNotOptimize(doc);
  }
  state.counters["slot_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_GenerateSaveXML)->Unit(benchmark::kMillisecond);

void BM_PrintSaveXML(benchmark::State& state) {
  const Game g = lateGame();
  // Built once outside the loop, which leaves only the printing to be timed.
  const auto doc = generate(g);
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text = vx::SaveDocument::printSaveXML(doc);
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["slot_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PrintSaveXML)->Unit(benchmark::kMillisecond);

// The frame that autosaves: Main::saveGame with slot 1 in play writes the slot, the options, the
// achievements and the folder settings. Wall time, as the frame waits on it (the document is
// built in it; the durable writes, each forced to disk, are what the frame must not wait on).
void BM_SavingFrame(benchmark::State& state) {
  namespace fs = std::filesystem;
  // The process id keeps benchmarks running side by side out of each other's folder.
  const fs::path folder =
      fs::temp_directory_path() / ("evig-save-bench-" + std::to_string(::getpid()));
  // An earlier process with the same id may have left files behind.
  fs::remove_all(folder);
  // XDG_DATA_HOME is then pointed into this folder, so that what is stored under the user's data
  // directory lands here and goes with it at the end.
  fs::create_directories(folder);
  ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
  auto hub = make<vx::OmniData>();
  vx::OmniData::OMNI = hub;
  auto tree = vellum::core::Dynamic::map();
  // A path's string has no separator at its end here, so one is added.
  tree->set("save", (folder / "saves").string() + "/");
  hub->paths = make<vx::OptionsData>(vellum::core::Dynamic(tree));
  hub->options = make<vx::OptionsData>();
  auto keeper = make<vx::CharacterClass>("mcguffin", "mcguffin");
  keeper->skillTree = make<vx::SkillTree>();
  auto soldier = make<vx::CharacterClass>("berserker", "berserker");
  soldier->skillTree = make<vx::SkillTree>();
  // The ids in this list are the ones the characters below are made with, so a renamed class must
  // change in both places.
  hub->list_classes = std::make_shared<std::vector<Ref<vx::CharacterClass>>>(
      std::vector<Ref<vx::CharacterClass>>{keeper, soldier});
  hub->party_data = make<vx::PartyData>();
  hub->party_data->addCharacter(make<vx::Character>("mcguffin", "mcguffin", "Aldra"));
  for (int i = 0; i < kHeroes; ++i)
    hub->party_data->addCharacter(
        make<vx::Character>("berserker", "hero" + std::to_string(i), "Hero"));
  // Only the normal pass gets the filled progress and both skill trees are empty, so the document
  // differs from lateGame()'s and the two timings should not be set against each other.
  hub->gameProgress_normal = progress();
  hub->achievementChecker = make<vx::AchievementChecker>(
      vellum::xml::XmlElement::parse(
          "<achievements><achievement id='A' stat='s' range='0-1000'/><stat id='s'/>"
          "</achievements>",
          "bench achievements")
          .firstElement());
  vx::Main::activeSaveSlot = 1;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(vx::Main::saveGame());
    // Takes seconds, and covers saveGame() alone: the flush comes after the clock is read, and so
    // its wait is not counted, yet each frame starts with no earlier writes pending.
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    // The writes behind the frame land between frames, as they do in play.
    vellum::core::BackgroundWriter::flush();
  }
  // Slot and hub are global, so they are put back for whatever runs next in this process. The
  // folder can go as well, since every iteration ended with a flush.
  vx::Main::activeSaveSlot = -1;
  vx::OmniData::OMNI = nullptr;
  fs::remove_all(folder);
}
// UseManualTime makes the benchmark report the times set in the loop instead of its own clock,
// which would include the flush.
BENCHMARK(BM_SavingFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
