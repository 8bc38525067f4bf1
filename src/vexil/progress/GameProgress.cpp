/*
 * Keeps the state of one campaign pass and moves its story along. checkForCompletion drives the
 * story: findAdvance picks the first plot line whose requirements hold, runElement runs that
 * element's actions, stores the name of the next element and saves, and the loop repeats until
 * nothing can advance. plotLines, plotProgressions and ignoreList are joined by index. Scenes and
 * rewards still pending come back through the two orphan checks. Site results sit in one list per
 * difficulty as pairs of site number (x) and result (y: 0 none, 1 passed, 2 perfect). Reading a
 * save lays its section over the table's own lines.
 */
#include "vexil/progress/GameProgress.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>

#include "kite/KtG.h"
#include "kite/addons/ui/U.h"
#include "kite/util/KtArrayUtil.h"
#include "vellum/core/Ascii.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/Trace.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/ModAssetLibrary.h"
#include "vexil/data/ModFileCheck.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/PearlData.h"
#include "vexil/enums/ItemClasses.h"
#include "vexil/enums/PearlStatuses.h"
#include "vexil/enums/PearlTypes.h"
#include "vexil/items/Inventory.h"
#include "vexil/party/Character.h"
#include "vexil/party/HeroEntry.h"
#include "vexil/party/PartyData.h"
#include "vexil/progress/IStoryHost.h"
#include "vexil/progress/JournalProgress.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/IGameHost.h"
#include "vexil/util/StructIntIntPair.h"
#include "vexil/util/StructStringStringPair.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using enums::PearlStatus;
using vellum::core::Ref;
using vellum::xml::XmlElement;

namespace {

// A function-local static is built on first use, so other static initializers can reach the clock
// whatever order they run in.
GameProgress::Clock& clockSource() {
  static GameProgress::Clock clock;
  return clock;
}

// The constant exists for the call in its initializer, which registers the reset before main; an
// emptied clock makes now() read the system time again.
const bool clockReset = kite::KtG::addStartReset([] { clockSource() = nullptr; });

// The story table's file, as its reader names it.
const char* const STORY_FILE = "assets/xml/game_progression.xml";

// A reward no screen can show: one line naming it and the file it came from, so a typo or a
// removed mod is found instead of holding the player on an empty screen.
void reportReward(const std::string& file, const std::string& what, const std::string& outcome) {
  // The line is built first and written in one call, then flushed, so it is out even if the
  // process ends soon after.
  std::fputs((file + ": " + what + "; " + outcome + "\n").c_str(), stderr);
  std::fflush(stderr);
}

// Names the save for a report: the file of slot 1 to 3, or plain words when the active slot is
// outside that range.
std::string slotInPlay() {
  const int32_t slot = IStoryHost::get().activeSaveSlot();
  return slot >= 1 && slot <= 3 ? IStoryHost::get().slotFile(std::to_string(slot))
                                : std::string("the save");
}

// Names in the story table match without regard to case because they are lowered here; an element
// without a name reads as an empty one.
std::string lowerName(const XmlElement& e) {
  return vellum::core::Ascii::lower(e.optionalAttribute("name").value_or(std::string()));
}

// The easiest difficulty a site offers: casual before easy; empty for neither.
std::string easiestOffered(const PearlData& p) {
  if (p.hasCasual) return "casual";
  if (p.hasEasy) return "easy";
  return std::string();
}

// "medium" and "med" mean the same difficulty, as in resultList; a word that is no difficulty is
// offered nowhere.
bool offers(const PearlData& p, const std::string& difficulty) {
  if (difficulty == "casual") return p.hasCasual;
  if (difficulty == "easy") return p.hasEasy;
  if (difficulty == "medium" || difficulty == "med") return p.hasMed;
  if (difficulty == "hard") return p.hasHard;
  return false;
}

enums::PearlType typeOf(const PearlData& p) {
  return enums::PearlTypes::fromString(p.type);
}

// The type is optional, so it is tested before typeOf converts it; a site without one is neither
// battle nor side quest.
bool isBattle(const PearlData& p) {
  return p.type && typeOf(p) == enums::PearlType::Battle;
}

bool isSideQuest(const PearlData& p) {
  return p.type && typeOf(p) == enums::PearlType::SideQuest;
}

// Borrowed from the hub's index, not owned: null while the hub, its index or the list is absent,
// so callers test it before looping.
const IndexData::Pearls* sites() {
  if (!OmniData::OMNI || !OmniData::OMNI->index || !OmniData::OMNI->index->pearls) return nullptr;
  return OmniData::OMNI->index->pearls.get();
}

Ref<PearlData> siteOf(const std::string& levelId) {
  if (!OmniData::OMNI || !OmniData::OMNI->index) return nullptr;
  return OmniData::OMNI->index->getPearlData(levelId);
}

// The first story hero definition of that class; none without one (or without a hub).
Ref<HeroEntry> storyHero(const std::string& heroClass) {
  if (!OmniData::OMNI || !OmniData::OMNI->list_heroes) return nullptr;
  for (const auto& h : *OmniData::OMNI->list_heroes)
    if (h && h->_class == heroClass) return h;
  return nullptr;
}

// The plus pass starts with the party the first pass ended with: a story hero it already has
// joins no second time, since joining again would rename it (a member of its class with its
// handle) or replace it with a fresh one at level 1 (the keeper).
bool keptFromFirstPass(const HeroEntry& entry) {
  const OmniData* hub = OmniData::OMNI.get();
  return hub && hub->PLAY_PLUS && hub->party_data && entry._class &&
         hub->party_data->getCharacter(*entry._class, entry.handle) != nullptr;
}

// The comparison is exact, case included, so callers must bring the id in the form it was stored
// in.
bool holds(const std::vector<std::string>& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

void addOnce(std::vector<std::string>& list, const std::string& id) {
  if (!holds(list, id)) list.push_back(id);
}

// Both halves of a pair are optional, and an absent half equals no text, not even an empty one.
bool samePair(const Ref<StructStringStringPair>& p, const std::string& a, const std::string& b) {
  return p && p->a == a && p->b == b;
}

// A missing record counts as not passed; results 1 and 2 both pass, since a perfect win is also a
// win.
bool passed(const Ref<StructIntIntPair>& r) { return r && r->y > 0; }
bool perfect(const Ref<StructIntIntPair>& r) { return r && r->y == 2; }

// Moves the first entry of `from` that starts with the name: the rest after the name goes to
// `to` behind the name, an entry that is the name alone goes nowhere.
void moveFeature(std::vector<std::string>& from, std::vector<std::string>& to,
                 const std::string& name) {
  // The rest is copied before the erase, which invalidates the iterator. With the name "shop", the
  // entry "shop@east:2" gives the rest "@east:2" and arrives in the other list as "shop@east:2"
  // again.
  auto it = std::find_if(from.begin(), from.end(),
                         [&](const std::string& e) { return e.starts_with(name); });
  if (it == from.end()) return;
  std::string rest = it->substr(name.size());
  from.erase(it);
  if (!rest.empty()) to.push_back(name + rest);
}

// Slots opened on the way get the type's default value. Writing index 4 of a list of 2 makes it 5
// long with slots 2 and 3 empty; in plotProgressions an empty slot means the line is at its end.
template <typename T>
void setGrowing(std::vector<T>& list, size_t index, T value) {
  if (list.size() <= index) list.resize(index + 1);
  list[index] = std::move(value);
}

std::vector<std::string> textsOf(const Ref<vellum::core::DynamicArray>& list) {
  std::vector<std::string> out;
  if (list)
    for (const auto& v : *list) out.push_back(v.asString());
  return out;
}

}  // namespace

// An installed clock takes precedence; otherwise this is the system time in milliseconds since
// 1970, the unit timeLastSaved is kept in.
int64_t GameProgress::now() {
  if (clockSource()) return clockSource()();
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// An empty function takes the installed clock away, and now() returns to system time.
void GameProgress::setClock(Clock clock) {
  clockSource() = std::move(clock);
}

// A new record starts at the first element of each line of the story table; reading a save later
// calls fillPlotVectors again, which leaves known lines alone.
void GameProgress::init() {
  fillPlotVectors();
  timeLastSaved = now();
}

std::string GameProgress::toString() {
  return std::string();
}

void GameProgress::destroy() {
  using kite::util::KtArrayUtil;
  timeLastSaved = 0;
  KtArrayUtil::clearArray(plotLines);
  ignoreList.clear();  // bits: no entry of its own to clear
  KtArrayUtil::clearArray(plotProgressions);
  KtArrayUtil::clearArray(pearlConnections);
  KtArrayUtil::clearArray(visiblePearls);
  KtArrayUtil::clearArray(pearlsStarted);
  KtArrayUtil::clearArray(pearlsDisabled);
  KtArrayUtil::clearArray(townsStarted);
  KtArrayUtil::clearArray(pearlCasualProgress);
  KtArrayUtil::clearArray(pearlEasyProgress);
  KtArrayUtil::clearArray(pearlMedProgress);
  KtArrayUtil::clearArray(pearlHardProgress);
  KtArrayUtil::clearArray(list_cutscenes);
  KtArrayUtil::clearArray(list_town_cutscenes_unlocked);
  KtArrayUtil::clearArray(list_cutscenes_started);
  KtArrayUtil::clearArray(list_puppets);
  KtArrayUtil::clearArray(list_puppets_started);
  KtArrayUtil::clearArray(list_yougot_started);
  KtArrayUtil::clearArray(list_features_hidden);
  KtArrayUtil::clearArray(list_features_shown);
}

void GameProgress::clearFeatures() {
  list_features_hidden = {};
  list_features_shown = {};
}

// --- campaign results

int32_t GameProgress::getMaxLevelBeaten(const std::optional<std::string>& difficulty,
                                        bool perfectOnly) {
  // Without a difficulty the question is about easy. The answer is the highest site number among
  // the mandatory battles that offer the difficulty and are won (or perfect), and 0 when there is
  // none; it is not a count.
  const std::string diff = difficulty.value_or("easy");
  int32_t best = 0;
  if (const auto* list = sites())
    for (const auto& p : *list) {
      if (!p || !isBattle(*p) || p->optional || !offers(*p, diff)) continue;
      auto r = getPearlProgress(p->id, diff);
      if (perfectOnly ? perfect(r) : passed(r)) best = std::max(best, p->id);
    }
  return best;
}

bool GameProgress::isCutsceneWatched(const std::string& name) {
  return holds(list_cutscenes, name);
}

// Sums in x the blue and in y the gold worth of the stars the map shows, half stars included, by
// asking starImage for each picture and starWorth for its value. Counting from the pictures keeps
// the total equal to what the player sees.
Ref<kite::math::KtPoint> GameProgress::countStarsAchieved() {
  auto stars = vellum::core::make<kite::math::KtPoint>(0.0, 0.0);
  const auto result = [&](const PearlData& p, const char* difficulty) {
    const auto r = getPearlProgress(p.id, difficulty);
    return r ? r->y : 0;
  };
  if (const auto* list = sites())
    for (const auto& p : *list) {
      if (!p || !(isBattle(*p) || isSideQuest(*p))) continue;
      // The map draws no star on a site without medium or hard.
      if (!p->hasMed && !p->hasHard) continue;
      // Both results are read even when one difficulty is not offered, because starImage needs the
      // pair to choose the shared casual and easy star.
      const int32_t k = result(*p, "casual"), e = result(*p, "easy");
      const std::tuple<const char*, bool, int32_t> shown[] = {
          {"Casual", p->hasCasual, k}, {"Easy", p->hasEasy, e},
          {"Med", p->hasMed, p->hasMed ? result(*p, "med") : 0},
          {"Hard", p->hasHard, p->hasHard ? result(*p, "hard") : 0}};
      // Casual passed perfectly (k 2) and easy passed (e 1), both offered: the casual picture is
      // empty and adds nothing, the easy one is "star_blue_gold" and adds 1 to x and 0.5 to y.
      for (const auto& [name, offered, c] : shown) {
        if (!offered) continue;
        const auto [blue, gold] = starWorth(starImage(name, c, e, k));
        stars->x += blue;
        stars->y += gold;
      }
    }
  return stars;
}

std::string GameProgress::starImage(const std::string& difficulty, int32_t c, int32_t e,
                                    int32_t k) {
  // Used for the difficulties with a star of their own, medium and hard; any result other than 1
  // or 2 is grey.
  auto byResult = [](int32_t r) { return r == 1 ? "star_blue" : r == 2 ? "star_gold" : "star_grey"; };
  // Casual and easy share one star. While easy has no result the casual side draws it, as a half
  // star: k 1 gives "star_grey_blue". Once easy has a result this side answers no picture, so the
  // star is not counted twice.
  if (difficulty == "Casual") {
    if (e != 0) return "";
    return k == 1 ? "star_grey_blue" : k == 2 ? "star_grey_gold" : "star_grey";
  }
  if (difficulty == "Easy") {
    // A casual result alone is already drawn by the casual side above, so easy answers no picture.
    if (e == 0 && k != 0) return "";
    if (e != 0 && k != 0) {
      if (e == 1 && k == 1) return "star_blue";
      if (e == 2 && k == 2) return "star_gold";
      // The picture names the easy result first and the casual one second: easy perfect with
      // casual passed is "star_gold_blue".
      if (k == 1 && e == 2) return "star_gold_blue";
      if (k == 2 && e == 1) return "star_blue_gold";
    }
    return "star_grey";
  }
  return byResult(c);
}

std::pair<double, double> GameProgress::starWorth(const std::string& image) {
  // A gold star counts as blue too, since a perfect win is also a win, hence {1, 1}. A half
  // picture is worth 0.5; the mixed ones are a full blue with half a gold.
  static const std::pair<const char*, std::pair<double, double>> worth[] = {
      {"star_blue", {1, 0}},         {"star_gold", {1, 1}},
      {"star_grey_blue", {0.5, 0}},  {"star_grey_gold", {0.5, 0.5}},
      {"star_gold_blue", {1, 0.5}},  {"star_blue_gold", {1, 0.5}}};
  for (const auto& [name, value] : worth)
    if (image == name) return value;
  // The grey star and the empty picture end here and add nothing.
  return {0, 0};
}

bool GameProgress::checkLevelBeaten(const std::string& levelId, bool skipOptional) {
  if (const auto* list = sites())
    for (const auto& p : *list) {
      if (!p || !isBattle(*p) || p->level_id != levelId || (skipOptional && p->optional))
        continue;
      // The easiest difficulty offered stands for the battle. The loop goes on after a site that
      // is not passed, since another site may carry the same level id.
      if (passed(getPearlProgress(p->id, easiestOffered(*p)))) return true;
    }
  return false;
}

// Progress as a fraction in two parts: y counts the mandatory battles, x those passed at their
// easiest difficulty. 3 of 20 passed gives (3, 20).
Ref<kite::math::KtPoint> GameProgress::checkGameBeatenProgress() {
  auto point = vellum::core::make<kite::math::KtPoint>(0.0, 0.0);
  if (const auto* list = sites())
    for (const auto& p : *list) {
      if (!p || !isBattle(*p) || p->optional) continue;
      point->y += 1;
      if (passed(getPearlProgress(p->id, easiestOffered(*p)))) point->x += 1;
    }
  return point;
}

int32_t GameProgress::checkGameBeaten(bool perfectOnly) {
  // Each flag starts true and is cleared by one mandatory battle that offers the difficulty but
  // lacks the result, so sites that do not offer it have no say.
  bool casual = true, easy = true, med = true, hard = true;
  const auto keep = [&](bool& flag, const Ref<StructIntIntPair>& r) {
    if (!passed(r) || (perfectOnly && !perfect(r))) flag = false;
  };
  if (const auto* list = sites())
    for (const auto& p : *list) {
      if (!p || !isBattle(*p) || p->optional) continue;
      if (p->hasCasual) keep(casual, getPearlProgress(p->id, "casual"));
      if (p->hasEasy) keep(easy, getPearlProgress(p->id, "easy"));
      if (p->hasMed) keep(med, getPearlProgress(p->id, "med"));
      if (p->hasHard) keep(hard, getPearlProgress(p->id, "hard"));
    }
  // The hardest flag left decides, whatever the easier ones say: with hard kept and medium cleared
  // the answer is still 4.
  if (hard) return 4;
  if (med) return 3;
  if (easy) return 2;
  if (casual) return 1;
  return 0;
}

// --- the story's steps

std::optional<size_t> GameProgress::findAdvance(const XmlElement& table) {
  // Finds the first plot line, in list order, whose current element may be left, and gives its
  // index; it runs no action itself. The flag starts true and lives across elements and lines, so
  // its value on entering a requirement can come from an earlier line.
  bool flag = true;  // one flag for the whole check, as the table's authors rely on
  for (size_t i = 0; i < plotLines.size(); ++i) {
    const bool held = i < plotProgressions.size();
    // "none" marks a line switched off by ignoreQuest, an empty name one that has come to its end;
    // neither has an element to look up.
    if (held && (plotProgressions[i] == "none" || plotProgressions[i].empty())) continue;
    if (isPlotLineIgnored(i)) continue;
    XmlElement element =
        held ? getPlotLineMatching(plotLines[i], plotProgressions[i], table) : XmlElement();
    if (!element) {
      // Nothing of its line to test: passed over from now on rather than advanced for ever.
      setGrowing(plotProgressions, i, std::string());
      continue;
    }
    bool failMark = false;
    // An element without requirements passes straight through and can be left at once.
    if (element.hasElement("requirements"))
      for (const auto& r : element.element("requirements").elements("requirement")) {
        // Most types give their own verdict, but location at the right site and unknown types hand
        // the flag back. If line A fails on have_scrap and line B asks only for a location, B
        // fails too although the player stands there; a requirement such as start_town in between
        // would set the flag anew.
        flag = requirementMet(r, flag);
        // The mark remembers a failure that a later requirement would hide by setting the flag
        // true again, so all requirements of the element must hold.
        if (!flag) failMark = true;
      }
    if (!failMark) return i;
  }
  return std::nullopt;
}

// Judges one requirement against the hub, the party and this record; flag is the verdict so far.
// The value is kept in two forms: some types compare the text as written (raw), others the lowered
// one, and the choice decides whether case matters in the table.
bool GameProgress::requirementMet(const XmlElement& r, bool flag) {
  using vellum::core::Ascii;
  const std::string type = Ascii::lower(r.optionalAttribute("type").value_or(std::string()));
  const std::string raw = r.optionalAttribute("value").value_or(std::string());
  const std::string value = Ascii::lower(raw);
  OmniData* hub = OmniData::OMNI.get();
  PartyData* party = hub && hub->party_data ? hub->party_data.get() : nullptr;
  // Counts the items one spec of three parts joined by "_" asks for, the third part read as a
  // number. Fewer parts give no answer, which both item requirements pass over; without a party or
  // inventory the count is 0.
  const auto countOf = [&](const std::string& spec) -> std::optional<int32_t> {
    auto parts = Conventions::split(spec, '_');
    if (parts.size() < 3) return std::nullopt;
    if (!party || !party->_inventory) return 0;
    return party->_inventory->countItem(enums::ItemClasses::fromString(parts[0]), parts[1],
                                        vellum::core::Num::parseInt(parts[2]));
  };
  // Never met, so an element that asks for it is not left by a check; advance() can still run it,
  // since it does not test requirements.
  if (type == "config_var") return false;
  // "plus" is met in the plus pass, and any other value in the first pass.
  if (type == "game_type") return (value == "plus") == (hub && hub->PLAY_PLUS);
  if (type == "have_class") {
    // The value reads "class:count". "knight:2" needs two members of that class; without a count
    // the minimum is 0, which needs no more than a party.
    auto parts = Conventions::split(value, ':');
    const int32_t count = parts.size() > 1 ? vellum::core::Num::parseInt(parts[1]) : 0;
    return party && party->countCharacters(parts[0]) >= count;
  }
  if (type == "have_any_item") {
    for (const auto& spec : Conventions::split(value, ','))
      if (auto n = countOf(spec); n && *n > 0) return true;
    return false;
  }
  // One readable spec with a count below 1 fails the whole requirement; with "have_any_item"
  // above, one count above 0 is enough.
  if (type == "have_all_items") {
    for (const auto& spec : Conventions::split(value, ','))
      if (auto n = countOf(spec); n && *n < 1) return false;
    return true;
  }
  if (type == "have_scrap") return party && party->gold >= vellum::core::Num::parseInt(raw);
  if (type == "have_hero") {
    if (!party) return false;
    if (raw == "mcguffin" && party->_mcguffin) return true;
    return party->_list_classes && holds(*party->_list_classes, raw);
  }
  if (type == "start_town") return holds(townsStarted, raw);
  if (type == "start_pearl") return holds(pearlsStarted, raw);
  if (type == "watch_cutscene") return holds(list_cutscenes, raw);
  // Casual answers for a win at any saved difficulty, because getProgress carries a harder result
  // down to the easier lists.
  if (type == "complete_pearl") return isPearlComplete(value, "casual");
  if (type == "extreme_pearl") return isPearlComplete(value, "hard");
  if (type == "location") {
    // A position off the site list (a damaged save) stands at no site: not met.
    const auto* list = sites();
    const bool at = list && currPos >= 0 && static_cast<size_t>(currPos) < list->size() &&
                    (*list)[static_cast<size_t>(currPos)] &&
                    (*list)[static_cast<size_t>(currPos)]->level_id == value;
    // Standing at the site returns the verdict so far instead of true, so it cannot undo an
    // earlier failure; standing elsewhere fails outright.
    return at ? flag : false;
  }
  // A type not listed above leaves the verdict as it was.
  return flag;
}

// Carries out one step of a line without testing its requirements: the actions in table order,
// then the move to the element named by next, then a save. True when an action opened a screen.
bool GameProgress::runElement(size_t index, const XmlElement& table) {
  XmlElement element = index < plotProgressions.size()
                           ? getPlotLineMatching(plotLines[index], plotProgressions[index], table)
                           : XmlElement();
  bool screen = false;
  if (element) {
    if (element.hasElement("actions"))
      for (const auto& a : element.element("actions").elements("action"))
        screen = runAction(a) || screen;
    // The name is lowered because lookups compare it with lowered names. An element without next
    // stores an empty name, which ends the line.
    setGrowing(plotProgressions, index,
               vellum::core::Ascii::lower(element.optionalAttribute("next").value_or("")));
  } else {
    setGrowing(plotProgressions, index, std::string());
  }
  // The save comes after the move, so the file holds the line at its new place and the step is not
  // repeated on loading.
  IStoryHost::get().saveGame();
  return screen;
}

// Runs one action of an element and answers whether it opened a screen, which the callers use to
// know that the player has something to look at. Rewards that cannot be shown are reported and
// answered with false so the story goes on. Unknown types do nothing.
bool GameProgress::runAction(const XmlElement& a) {
  using vellum::core::Ascii;
  const std::string type = Ascii::lower(a.optionalAttribute("type").value_or(std::string()));
  const std::string raw = a.optionalAttribute("value").value_or(std::string());
  const std::string value = Ascii::lower(raw);
  OmniData* hub = OmniData::OMNI.get();
  if (type == "name_hero") {
    if (nameHero(value)) return true;
    reportReward(ModAssetLibrary::sourceOf(STORY_FILE), "the action name_hero \"" + value + "\" names no story hero",
                 "it is passed over");
    return false;
  }
  if (type == "get_silent_hero") getSilentHero(value);
  else if (type == "get_hidden_hero") getHiddenHero(value);
  else if (type == "disable_classes") disableClasses(Conventions::split(value, ','));
  else if (type == "get_scrap" || type == "get_money" || type == "get_gold") {
    // A text that is no number parses to NaN and is passed on as 0, which getMoney refuses, so it
    // ends in the report like an amount below 1.
    const double amount = vellum::core::Num::parseFloat(raw);
    if (getMoney(a.optionalAttribute("text").value_or(std::string()),
                 std::isnan(amount) ? 0 : amount))
      return true;
    reportReward(ModAssetLibrary::sourceOf(STORY_FILE), "the action " + type + " \"" + raw + "\" gives no amount of 1 or more",
                 "it is passed over");
    return false;
  } else if (type == "learn_spell") {
    if (learnSpell(raw)) return true;
    reportReward(ModAssetLibrary::sourceOf(STORY_FILE), "the action learn_spell \"" + raw + "\" names no spell",
                 "it is passed over");
    return false;
  } else if (type == "suppress_music_change") {
    if (hub) hub->suppress_music_change = true;
  } else if (type == "show_cutscene") {
    showCutscene(value);
    return true;
  } else if (type == "unlock_town_cutscene") {
    auto parts = Conventions::split(value, ',');
    // The unlock goes to the record the hub names as current, which need not be this one.
    if (auto current = hub ? hub->get_currGameProgress() : nullptr)
      current->unlockTownCutscene(parts[0], parts.size() > 1 ? parts[1] : std::string());
  } else if (type == "change_feature") {
    std::vector<std::string> show, hide;
    // Entries read "name:show" or "name:hide". "shop:show,map:hide" shows the shop and hides the
    // map; an entry without a colon or with another word is passed over.
    for (const auto& entry : Conventions::split(value, ',')) {
      const size_t colon = entry.find(':');
      if (colon == std::string::npos) continue;
      const std::string word = entry.substr(colon + 1);
      if (word == "hide") hide.push_back(entry.substr(0, colon));
      else if (word == "show") show.push_back(entry.substr(0, colon));
    }
    showHideFeatures(show, hide);
  } else if (type == "enable_pearl") {
    // An id that names no site gives -1 and is not added, since the list holds site numbers.
    if (const int32_t id = getPearlIndex(raw); id != -1) visiblePearls.push_back(id);
  } else if (type == "unlock_journal") {
    auto parts = Conventions::split(raw, ',');
    if (auto journal = hub ? hub->get_currJournalProgress() : nullptr)
      journal->unlockContent(parts[0], parts.size() > 1 ? parts[1] : std::string());
  } else if (type == "destroy_pearl" || type == "disable_pearl") {
    // The raw text is stored, so isPearlDisabled must be asked with the same spelling and case.
    if (!isPearlDisabled(raw)) pearlsDisabled.push_back(raw);
  } else if (type == "connect_pearls" || type == "disconnect_pearls") {
    auto parts = Conventions::split(value, ',');
    const int32_t x = getPearlIndex(parts[0]);
    const int32_t y = parts.size() > 1 ? getPearlIndex(parts[1]) : -1;
    // A link needs two known sites; with one missing or unknown the action changes nothing.
    if (x == -1 || y == -1) return false;
    if (type == "connect_pearls")
      pearlConnections.push_back(vellum::core::make<StructIntIntPair>(x, y));
    else
      std::erase_if(pearlConnections, [&](const Ref<StructIntIntPair>& l) {
        // Links have no direction: disconnecting 3 and 7 removes both (3, 7) and (7, 3), and every
        // duplicate of them.
        return l && ((l->x == x && l->y == y) || (l->x == y && l->y == x));
      });
  }
  return false;
}

std::string GameProgress::storyDamage(const XmlElement& table) {
  using vellum::core::Ascii;
  // Checks the story table without running it and gives the first problem found as text, or an
  // empty text for none. It looks for money actions without a usable amount and for elements whose
  // next leads in a circle within their line.
  if (!table || !table.hasElement("plotlines")) return std::string();
  for (const auto& line : table.element("plotlines").elements("plotline")) {
    const std::string lineName = line.optionalAttribute("name").value_or("");
    std::map<std::string, std::string> next;
    for (const auto& element : line.elements("element")) {
      // emplace keeps the first element of a name and ignores later ones, matching
      // getPlotLineMatching, which also returns the first.
      next.emplace(lowerName(element), Ascii::lower(element.optionalAttribute("next").value_or("")));
      if (!element.hasElement("actions")) continue;
      for (const auto& a : element.element("actions").elements("action")) {
        const std::string type = Ascii::lower(a.optionalAttribute("type").value_or(""));
        const std::string raw = a.optionalAttribute("value").value_or("");
        // Written as "not at least 1" rather than "below 1" so that a text that is no number, read
        // as NaN, is caught as well.
        if ((type == "get_scrap" || type == "get_money" || type == "get_gold") &&
            !(vellum::core::Num::parseFloat(raw) >= 1))
          return "plot line \"" + lineName + "\" element \"" + lowerName(element) +
                 "\": the action " + type + " \"" + raw + "\" gives no amount of 1 or more";
      }
    }
    // Each element's walk by `next` ends at a name the line does not hold, or goes round.
    for (const auto& [start, _] : next) {
      // The set holds the names met on this walk. With a leading to b and b to a, the walk from a
      // adds b, then fails to add a again and reports the circle; with b leading to an empty name,
      // the lookup fails and the walk ends.
      std::set<std::string> seen = {start};
      for (auto at = next.find(start); at != next.end(); at = next.find(at->second))
        if (!seen.insert(at->second).second)
          return "plot line \"" + lineName + "\": the element \"" + start +
                 "\" leads by next round to \"" + at->second + "\" again";
    }
  }
  return std::string();
}

namespace {

// Registers the check during static initialization, so it is in place before main; the constant
// itself is not used.
const bool storyValuesRule = ModFileCheck::addValueRule(
    STORY_FILE, [](const std::string&, const XmlElement& root) { return GameProgress::storyDamage(root); });

}  // namespace

// Advances lines until none can move, and answers whether a screen was opened. Each pass searches
// again from the first line, because the actions just run may have met the requirements of any
// line, earlier ones included.
bool GameProgress::checkForCompletion(const XmlElement& table) {
  bool screen = false;
  std::optional<size_t> bound;
  for (size_t advances = 0;; ++advances) {
    const auto line = findAdvance(table);
    if (!line) {
      // Whatever state the lines are in (every one at its end included), what was shown and
      // not yet paid comes back, unless this check already asked for a screen of its own.
      if (screen) return true;
      // Scenes come before rewards, and the "or" lets at most one of the two checks open
      // something.
      return checkOrphanedCutscenes() || checkOrphanedYougot();
    }
    if (!bound) {
      // The bound is the number of elements in the whole table, counted once when a first advance
      // is found. A story without circles leaves each element at most once, so lines of 3 and 4
      // elements allow 7 advances; wanting an eighth means it goes round.
      bound = 0;
      for (const auto& l : table.element("plotlines").elements("plotline"))
        *bound += l.elements("element").size();
    }
    if (advances >= *bound) {
      vellum::core::Trace::trace(vellum::core::Dynamic(
          "game_progression: the story went round its " + std::to_string(*bound) +
          " elements without coming to rest; the plot line \"" + plotLines[*line] +
          "\" stays at \"" + plotProgressions[*line] + "\""));
      return screen;
    }
    // The step is on the left of the "or" so it runs even after an earlier step has opened a
    // screen.
    screen = runElement(*line, table) || screen;
  }
}

std::optional<std::string> GameProgress::heroNamedNext(const XmlElement& table) {
  using vellum::core::Ascii;
  // findAdvance's walk, without passing over the lines it finds no element for.
  bool flag = true;
  // Foretells the class of the hero the next step would name, without running anything. Lines that
  // findAdvance would pass over are passed over here too, and the flag is carried along the same
  // way, so a change to the rules there has to be made here as well.
  for (size_t i = 0; i < plotLines.size() && i < plotProgressions.size(); ++i) {
    if (plotProgressions[i] == "none" || plotProgressions[i].empty() || isPlotLineIgnored(i))
      continue;
    const XmlElement element = getPlotLineMatching(plotLines[i], plotProgressions[i], table);
    if (!element) continue;
    bool failMark = false;
    if (element.hasElement("requirements"))
      for (const auto& r : element.element("requirements").elements("requirement")) {
        flag = requirementMet(r, flag);
        if (!flag) failMark = true;
      }
    if (failMark) continue;
    // The first line able to advance decides alone; later lines are not consulted even if they
    // would name a hero.
    if (!element.hasElement("actions")) return std::nullopt;
    for (const auto& a : element.element("actions").elements("action")) {
      const std::string type = Ascii::lower(a.optionalAttribute("type").value_or(std::string()));
      if (type == "name_hero") {
        const auto entry =
            storyHero(Ascii::lower(a.optionalAttribute("value").value_or(std::string())));
        return entry ? entry->_class : std::nullopt;
      }
      // These actions can open a screen of their own, so a hero named after them is not the next
      // thing shown.
      if (type == "show_cutscene" || type == "learn_spell" || type == "get_scrap" ||
          type == "get_money" || type == "get_gold")
        return std::nullopt;
    }
    return std::nullopt;
  }
  return std::nullopt;
}

bool GameProgress::advance(int32_t index, const XmlElement& table) {
  // Runs the given line's current step whether or not its requirements hold, then lets the rest of
  // the story follow. An index off the list, an ignored line and one at "none" are refused.
  if (index < 0 || static_cast<size_t>(index) >= plotLines.size()) return false;
  const auto i = static_cast<size_t>(index);
  if (isPlotLineIgnored(i) || (i < plotProgressions.size() && plotProgressions[i] == "none"))
    return false;
  const bool screen = runElement(i, table);
  // Kept in its own variable so the check runs even when the step itself opened a screen.
  const bool after = checkForCompletion(table);
  return screen || after;
}

bool GameProgress::checkOrphanedCutscenes() {
  // Reopens the first scene that was started but not marked watched, puppet shows before
  // cutscenes, one per call. The entry stays in its list until watchedPuppetShow or
  // watchedCutscene removes it.
  if (!list_puppets_started.empty()) {
    // A copy of the name is handed over, so it stays valid if the call changes the list it came
    // from.
    IStoryHost::get().showPuppetShow(std::string(list_puppets_started.front()));
    return true;
  }
  if (!list_cutscenes_started.empty()) {
    IStoryHost::get().showCutscene(std::string(list_cutscenes_started.front()));
    return true;
  }
  return false;
}

bool GameProgress::checkOrphanedYougot() {
  const auto pending = list_yougot_started;  // the replays may record again
  for (const auto& p : pending) {
    // A pair without a kind cannot be replayed and is skipped.
    if (!p || !p->a) continue;
    const std::string kind = *p->a;
    const std::string value = p->b.value_or(std::string());
    bool opened = false;
    std::string why;
    if (kind == "battle") {
      // A win the battle showed, its results not yet paid: they come again.
      opened = IStoryHost::get().showBattleWon(value, why);
    } else if (kind == "spell") {
      opened = learnSpell(value);
      why = "names no spell";
    } else if (kind == "hero") {
      opened = nameHero(value);
      why = "names no story hero";
    } else if (kind == "scrap" || kind == "gold" || kind == "money") {
      // The reward screen records the amount, "," and the text.
      const size_t comma = value.find(',');
      // The amount ends at the first comma and the rest is the text, further commas included:
      // "50,Well done, hero" gives 50 and "Well done, hero". Without a comma the whole value is
      // the amount and the text is empty.
      const double amount = vellum::core::Num::parseFloat(value.substr(0, comma));
      // The screen records the reward in its own form (kind "money", the whole amount): the
      // record replayed goes, or a form that differs would be paid again at the next start.
      gotYouGot(kind, value);
      opened = getMoney(comma == std::string::npos ? std::string() : value.substr(comma + 1),
                        std::isnan(amount) ? 0 : amount);
      why = "gives no amount of 1 or more";
    } else {
      // Kinds not known here stay pending; they are neither shown nor removed.
      continue;
    }
    // One reward per call: the remaining ones wait for the next check.
    if (opened) return true;
    // Reopened it would show nothing and come back at every check: booked as got instead.
    gotYouGot(kind, value);
    reportReward(slotInPlay(), "the pending reward " + kind + " \"" + value + "\" " + why,
                 "it is booked as got");
    // Saved at once, so the entry dropped from the pending list does not come back with the next
    // load.
    IStoryHost::get().saveGame();
  }
  return false;
}

// --- the story's actions

bool GameProgress::getMoney(const std::string& text, double amount) {
  // The negated comparison refuses NaN along with amounts below 1. The result tells the caller
  // whether a screen was opened.
  if (!(amount >= 1)) return false;
  IStoryHost::get().showYouGot(nullptr, 0,
                               "scrap," + vellum::core::Num::toText(amount) + "," + text);
  return true;
}

bool GameProgress::learnSpell(const std::string& spell) {
  // The name is checked first so that an unknown spell opens no reward screen; false lets the
  // caller report it.
  if (!PartyData::isBaseSpell(spell)) return false;
  IStoryHost::get().showYouGot(nullptr, 0, "spell," + spell);
  return true;
}

void GameProgress::getSilentHero(const std::string& heroClass) {
  auto entry = storyHero(heroClass);
  // Nothing happens for an unknown class or for a hero already carried over from the first pass.
  if (!entry || keptFromFirstPass(*entry)) return;
  auto hero = IStoryHost::get().buildHero(entry);
  OmniData* hub = OmniData::OMNI.get();
  // The hub is used without a test because storyHero finds an entry only when there is one. In the
  // first pass the hero joins under the stranger's name, which nameHero later replaces with the
  // real one.
  if (!hub->PLAY_PLUS) hero->set_name(UU::sysTxt("$MISC_STRANGER", "fu"));
  if (hub->party_data) hub->party_data->addCharacter(hero);
}

void GameProgress::disableClasses(const std::vector<std::string>& classes) {
  if (OmniData::OMNI && OmniData::OMNI->party_data)
    OmniData::OMNI->party_data->plus_disableClasses(classes);
}

// Like getSilentHero, but the hero goes to the party's hidden characters and keeps the name it was
// built with.
void GameProgress::getHiddenHero(const std::string& heroClass) {
  auto entry = storyHero(heroClass);
  if (!entry || keptFromFirstPass(*entry)) return;
  auto hero = IStoryHost::get().buildHero(entry);
  if (OmniData::OMNI->party_data) OmniData::OMNI->party_data->addHiddenCharacter(hero);
}

void GameProgress::showCutscene(const std::string& name) {
  // Recorded and saved before the scene opens, so if the game ends during the scene,
  // checkOrphanedCutscenes shows it again after loading.
  startedCutscene(name);
  IStoryHost::get().saveGame();
  try {
    IStoryHost::get().openCutscene(name);
  } catch (const vellum::core::Error& e) {
    // A scene that fails to open does not stop the story: the error goes to the host's handler,
    // and the name stays among the started scenes.
    IGameHost::get().handleError(e, "");
  }
}

bool GameProgress::nameHero(const std::string& heroClass) {
  auto entry = storyHero(heroClass);
  // False when the class has no story definition, which tells the callers that no screen was
  // opened.
  if (!entry) return false;
  OmniData* hub = OmniData::OMNI.get();
  // The class can be read without a test here, since the entry was found by comparing it with a
  // text.
  auto hero = hub->party_data ? hub->party_data->getHero(*entry->_class) : nullptr;
  if (hero) {
    // Gives a hero who joined silently the story name. In the plus pass the name stays as it is,
    // so the one carried over is not overwritten.
    if (!hub->PLAY_PLUS) hero->set_name(entry->name.value_or(std::string()));
  } else {
    hero = IStoryHost::get().buildHero(entry);
  }
  IStoryHost::get().showYouGot(hero, std::nullopt, std::string());
  return true;
}

// --- plot lines

void GameProgress::fillPlotVectors() {
  // Adds the story table's lines this record does not have yet, each at its first element. A table
  // that cannot be had leaves the lists as they are.
  XmlElement root = UU::bakeGameProgression();
  if (!root) return;
  try {
    for (const auto& line : root.element("plotlines").elements("plotline")) {
      std::string name = lowerName(line);
      // A line already held keeps its place, which makes a repeated call harmless: init fills the
      // lists and getPlotLines fills them again before reading a save.
      if (holds(plotLines, name)) continue;
      // Read before anything is added, so a line without elements leaves the lists parallel.
      std::string first = lowerName(line.element("element"));
      plotLines.push_back(name);
      ignoreList.push_back(false);
      plotProgressions.push_back(first);
    }
  } catch (const vellum::core::Error& e) {
    // Raised again with the table's name in front, so the message tells which data is at fault.
    throw vellum::core::Error("game_progression: " + e.message());
  }
}

void GameProgress::setPlotProgression(const std::string& plotLine,
                                      const std::string& progression) {
  // Unknown lines are ignored. The progression is stored as given, and lookups compare it with
  // lowered names, so it has to come in lower case.
  auto it = std::find(plotLines.begin(), plotLines.end(), plotLine);
  if (it == plotLines.end()) return;
  setGrowing(plotProgressions, static_cast<size_t>(it - plotLines.begin()), progression);
}

// Switches a line off twice over: by its flag, and by the "none" that findAdvance and advance stop
// at.
void GameProgress::ignoreQuest(const std::string& plotLine) {
  for (size_t i = 0; i < plotLines.size(); ++i) {
    if (plotLines[i] != plotLine) continue;
    setGrowing(ignoreList, i, true);
    setGrowing(plotProgressions, i, std::string("none"));
  }
}

bool GameProgress::isPlotLineIgnored(size_t index) const {
  // The first line does not count as ignored whatever its flag says; a line beyond the list's end
  // has no flag and is not ignored either.
  return index != 0 && index < ignoreList.size() && ignoreList[index];
}

// --- features and triggers

void GameProgress::showHideFeatures(const std::vector<std::string>& show,
                                    const std::vector<std::string>& hide) {
  // Shown first, hidden second, so hiding has the last word when a name is in both lists.
  for (const auto& name : show) showFeature(name);
  for (const auto& name : hide) hideFeature(name);
}

std::vector<std::string> GameProgress::getFeatureNamesPlain(bool shown) {
  std::vector<std::string> out;
  for (const auto& entry : shown ? list_features_shown : list_features_hidden) {
    // Cuts an entry at its first ":" and then at its first "@": "shop@east:2" becomes "shop". An
    // entry with neither mark stays whole.
    std::string plain = entry.substr(0, entry.find(':'));
    out.push_back(plain.substr(0, plain.find('@')));
  }
  return out;
}

// Adds to one list without taking the feature from the other; moving between them is the work of
// showFeature and hideFeature.
void GameProgress::setShowFeature(const std::string& feature, bool show) {
  addOnce(show ? list_features_shown : list_features_hidden, feature);
}

void GameProgress::hideFeature(const std::string& name) {
  moveFeature(list_features_shown, list_features_hidden, name);
}

void GameProgress::showFeature(const std::string& name) {
  moveFeature(list_features_hidden, list_features_shown, name);
}

std::optional<std::string> GameProgress::getGenericTrigger(const std::string& id) {
  // The first pair of that id answers; no value means the trigger was not set.
  for (const auto& p : list_generic_triggers)
    if (p && p->a == id) return p->b;
  return std::nullopt;
}

void GameProgress::setGenericTrigger(const std::string& id, const std::string& value) {
  bool found = false;
  // All pairs of the id are changed, not just the first, because reading a save appends triggers
  // without looking for duplicates.
  for (const auto& p : list_generic_triggers)
    if (p && p->a == id) {
      p->b = value;
      found = true;
    }
  if (!found) list_generic_triggers.push_back(vellum::core::make<StructStringStringPair>(id, value));
}

// --- story lists

bool GameProgress::checkTownStarted(const std::string& levelId) {
  return holds(townsStarted, levelId);
}

void GameProgress::startedTown(const std::string& levelId) {
  addOnce(townsStarted, levelId);
}

bool GameProgress::checkPearlStarted(const std::string& levelId) {
  return holds(pearlsStarted, levelId);
}

void GameProgress::startedPearl(const std::string& levelId) {
  addOnce(pearlsStarted, levelId);
}

void GameProgress::startedPuppetShow(const std::string& name) {
  // A "*" and what follows it are not part of the stored name: "intro*2" is recorded as "intro".
  // watchedPuppetShow compares whole names, so it has to be given the short form.
  addOnce(list_puppets_started, name.substr(0, name.find('*')));
}

void GameProgress::startedCutscene(const std::string& name) {
  addOnce(list_cutscenes_started, name);
}

void GameProgress::startedYouGot(const std::string& kind, const std::string& value) {
  // The same reward is pending at most once, so repeating its record does not make it come back
  // twice.
  for (const auto& p : list_yougot_started)
    if (samePair(p, kind, value)) return;
  list_yougot_started.push_back(vellum::core::make<StructStringStringPair>(kind, value));
}

void GameProgress::gotYouGot(const std::string& kind, const std::string& value) {
  // Kind and value must match to the letter: "50,Thanks" does not remove "50.0,Thanks".
  std::erase_if(list_yougot_started, [&](const auto& p) { return samePair(p, kind, value); });
}

void GameProgress::watchedPuppetShow(const std::string& name) {
  // Moves a show from pending to watched. Seeing it again still clears the pending entry but adds
  // no second watched one.
  const bool watched = holds(list_puppets, name);
  std::erase(list_puppets_started, name);
  if (!watched) list_puppets.push_back(name);
}

void GameProgress::unlockTownCutscene(const std::string& town, const std::string& cutscene) {
  if (!isTownCutsceneUnlocked(town, cutscene))
    list_town_cutscenes_unlocked.push_back(
        vellum::core::make<StructStringStringPair>(town, cutscene));
}

bool GameProgress::isTownCutsceneUnlocked(const std::string& town, const std::string& cutscene) {
  return std::any_of(list_town_cutscenes_unlocked.begin(), list_town_cutscenes_unlocked.end(),
                     [&](const auto& p) { return samePair(p, town, cutscene); });
}

void GameProgress::watchedCutscene(const std::string& name) {
  // The same move as watchedPuppetShow, for the cutscene lists; requirements of type
  // watch_cutscene read the result.
  const bool watched = holds(list_cutscenes, name);
  std::erase(list_cutscenes_started, name);
  if (!watched) list_cutscenes.push_back(name);
}

// --- site status and results

bool GameProgress::isPearlStarted(const std::string& levelId) {
  return holds(pearlsStarted, levelId);
}

bool GameProgress::isPearlDisabled(const std::string& levelId) {
  return holds(pearlsDisabled, levelId);
}

bool GameProgress::isPearlComplete(const std::string& levelId, const std::string& difficulty) {
  return passed(getPearlProgressByStr(levelId, difficulty));
}

bool GameProgress::isPearlPerfect(const std::string& levelId, const std::string& difficulty) {
  return perfect(getPearlProgressByStr(levelId, difficulty));
}

int32_t GameProgress::getPearlIndex(const std::string& levelId) {
  auto p = siteOf(levelId);
  // -1 stands for no such site, which the story actions test before storing a number.
  return p ? p->id : -1;
}

PearlStatus GameProgress::getPearlStatus(const std::string& levelId,
                                         const std::string& difficulty) {
  // An id naming no site answers none rather than the result kept under -1.
  auto r = getPearlProgressByStr(levelId, difficulty);
  return r ? enums::PearlStatuses::fromInt(r->y) : PearlStatus::None;
}

Ref<StructIntIntPair> GameProgress::getPearlProgressByStr(const std::string& levelId,
                                                          const std::string& difficulty) {
  auto p = siteOf(levelId);
  return p ? getPearlProgress(p->id, difficulty) : nullptr;
}

// Points into this record's own lists, so callers can read and change them; null for a word that
// is no difficulty, the empty one included. The checks ask for "med" while saves carry "medium",
// and both reach the same list.
GameProgress::List<StructIntIntPair>* GameProgress::resultList(const std::string& difficulty) {
  if (difficulty == "casual") return &pearlCasualProgress;
  if (difficulty == "easy") return &pearlEasyProgress;
  if (difficulty == "medium" || difficulty == "med") return &pearlMedProgress;
  if (difficulty == "hard") return &pearlHardProgress;
  return nullptr;
}

Ref<StructIntIntPair> GameProgress::getPearlProgress(int32_t id, const std::string& difficulty) {
  auto* line = resultList(difficulty);
  if (!line) return nullptr;
  // No pair for the site means no result was ever recorded; passed and perfect treat that null as
  // not reached.
  for (const auto& r : *line)
    if (r && r->x == id) return r;
  return nullptr;
}

void GameProgress::setPearlProgress(const std::string& levelId, const std::string& difficulty,
                                    const std::string& status) {
  auto* line = resultList(difficulty);
  // An unknown or empty difficulty has no list to write to, so the call does nothing.
  if (difficulty.empty() || !line) return;
  const int32_t id = IStoryHost::get().getPearlIndex(levelId);
  Ref<StructIntIntPair> entry;
  for (const auto& r : *line)
    if (r && r->x == id) entry = r;  // the last of several
  if (!entry) {
    entry = vellum::core::make<StructIntIntPair>(id, 0);
    line->push_back(entry);
  }
  // The new status replaces the old one even when it is lower, and a word other than these three
  // sets the result to 0.
  entry->y = status == "passed" || status == "pass" ? 1 : status == "perfect" ? 2 : 0;
}

XmlElement GameProgress::getPlotLineMatching(const std::string& plotLine,
                                             const std::string& element,
                                             const XmlElement& root) {
  // Both names must come in lower case, since the table's are lowered for the comparison. If a
  // line or element is not found the answer is an empty element, which tests as false.
  for (const auto& line : root.element("plotlines").elements("plotline")) {
    if (lowerName(line) != plotLine) continue;
    for (const auto& e : line.elements("element"))
      if (lowerName(e) == element) return e;
  }
  return {};
}

// --- by-name forms

void GameProgress::showHideFeaturesByName(Ref<vellum::core::DynamicArray> show,
                                          Ref<vellum::core::DynamicArray> hide) {
  showHideFeatures(textsOf(show), textsOf(hide));
}

Ref<vellum::core::DynamicArray> GameProgress::getFeatureNamesPlainByName(
    vellum::core::Dynamic shown) {
  auto out = vellum::core::Dynamic::array();
  // Called without an argument, it lists the shown features.
  for (auto& name : getFeatureNamesPlain(shown.isNull() || shown.asBool()))
    out->push_back(vellum::core::Dynamic(std::move(name)));
  return out;
}

std::optional<std::string> GameProgress::getPlotLineMatchingByName(const std::string& plotLine,
                                                                   const std::string& element) {
  // Callers by name have no table to hand over, so these forms load it themselves; here the
  // element goes back as XML text, or as nothing when not found.
  XmlElement found = getPlotLineMatching(plotLine, element, UU::bakeGameProgression());
  if (!found) return std::nullopt;
  return found.print();
}

bool GameProgress::checkForCompletionByName() {
  return checkForCompletion(UU::bakeGameProgression());
}

bool GameProgress::advanceByName(int32_t index) {
  return advance(index, UU::bakeGameProgression());
}

void GameProgress::disableClassesByName(Ref<vellum::core::DynamicArray> classes) {
  disableClasses(textsOf(classes));
}


// ---- reading a save

namespace {

using kite::addons::ui::U;

// Milliseconds of a saved date; a date no clock can hold reads as the start of 1970.
int64_t savedMillis(double date) {
  // NaN fails both comparisons and gives 0 too. The limit lies just below the largest 64-bit
  // integer, about 9.22e18, so the cast that follows stays within range.
  if (!(date > -9.0e18 && date < 9.0e18)) return 0;
  return static_cast<int64_t>(date);
}

}  // namespace

XmlElement GameProgress::progOrProgPlus(const XmlElement& root, bool plus) {
  const char* name = plus ? "progress_plus" : "progress";
  // An absent section comes back as an empty element, which each reader tests before going on.
  return root.hasElement(name) ? root.element(name) : XmlElement();
}

int32_t GameProgress::fromXML(const XmlElement& root, const std::string& plusText) {
  // Any other suffix, the empty one included, selects the first pass.
  const bool plus = plusText == "_plus";
  XmlElement section = progOrProgPlus(root, plus);
  if (!section) return 0;
  double date = 0;
  if (section.hasElement("info")) {
    XmlElement info = section.element("info");
    currPos = U::xml_i(info, "currPos");
    // Written with its fraction, read as whole seconds; a text no number is told as the others.
    secPlayed =
        info.hasAttribute("time_played") ? vellum::core::Num::heldInt(U::xml_f(info, "time_played"))
                                         : 0;
    date = U::xml_f(info, "date");
    progressPercent = U::xml_f(info, "percent");
  }
  timeLastSaved = savedMillis(date);
  // No play time and no date mark a pass that was never played: the rest is not read, and the
  // record keeps the story's starting places.
  if (secPlayed == 0 && date == 0) return 0;
  // The plot lines are read first because getFeatures matches the saved ignore flags against them.
  // The readers after it append to their lists without clearing them, so the record should be a
  // fresh one.
  getPlotLines(root, plus);
  getProgress(root, plus);
  getCutscenes(root, plus);
  getTriggers(root, plus);
  getFeatures(root, plus);
  getConnections(root, plus);
  getVisibility(root, plus);
  return 0;
}

void GameProgress::getPlotLines(const XmlElement& root, bool plus) {
  // The table's lines come first and the save is laid over them, so a line added to the story
  // since the save starts at its first element.
  fillPlotVectors();
  XmlElement section = progOrProgPlus(root, plus);
  if (!section) return;
  for (const auto& plot : section.elements("plot")) {
    std::string id = U::xml_str(plot, "id", true);
    std::string next = U::xml_str(plot, "next", true);
    auto at = std::find(plotLines.begin(), plotLines.end(), id);
    // A saved line the table does not have is kept, at the end of both lists, rather than dropped.
    if (at == plotLines.end()) {
      plotLines.push_back(id);
      plotProgressions.push_back(next);
      continue;
    }
    const size_t k = static_cast<size_t>(at - plotLines.begin());
    if (plotProgressions.size() < k + 1) plotProgressions.resize(k + 1);
    plotProgressions[k] = next;
  }
}

void GameProgress::getProgress(const XmlElement& root, bool plus) {
  XmlElement section = progOrProgPlus(root, plus);
  if (!section) return;
  for (const auto& pearl : section.elements("pearl")) {
    std::string diff = U::xml_str(pearl, "diff", true);
    std::string id = U::xml_str(pearl, "id", true);
    std::string status = U::xml_str(pearl, "status", true);
    // Entries without a difficulty hold no result; they tell that a site or a town was started,
    // and the site mark wins if both are set.
    if (diff.empty()) {
      if (U::xml_str(pearl, "started", true) == "true")
        pearlsStarted.push_back(id);
      else if (U::xml_str(pearl, "town_started", true) == "true")
        townsStarted.push_back(id);
      continue;
    }
    // A difficulty the game does not know carries nothing down either.
    if (!resultList(diff)) continue;
    setPearlProgress(id, diff, status);
    static const std::vector<std::string> easier = {"medium", "easy", "casual"};
    // Index of the first easier difficulty to fill: hard starts at 0 and sets medium, easy and
    // casual, easy starts at 2 and sets casual, and casual starts past the end and sets none.
    size_t from = diff == "hard" ? 0 : diff == "medium" ? 1 : diff == "easy" ? 2 : easier.size();
    // Later entries replace what earlier ones carried down, so the order in the save counts: hard
    // "passed" followed by easy "perfect" leaves medium at 1 and easy and casual at 2.
    for (size_t i = from; i < easier.size(); ++i) setPearlProgress(id, easier[i], status);
  }
}

void GameProgress::getCutscenes(const XmlElement& root, bool plus) {
  XmlElement section = progOrProgPlus(root, plus);
  if (!section) return;
  for (const auto& scene : section.elements("cutscene")) {
    std::string id = U::xml_str(scene, "id");
    const bool watched = U::xml_bool(scene, "watched");
    const bool started = U::xml_bool(scene, "started");
    const bool puppet = U::xml_bool(scene, "puppet_show");
    // Watched outweighs started, so a finished scene does not come back as pending; a scene with
    // neither mark is left out.
    if (watched)
      (puppet ? list_puppets : list_cutscenes).push_back(id);
    else if (started)
      (puppet ? list_puppets_started : list_cutscenes_started).push_back(id);
  }
  for (const auto& unlocked : section.elements("town_cutscene_unlocked"))
    list_town_cutscenes_unlocked.push_back(vellum::core::make<StructStringStringPair>(
        U::xml_str(unlocked, "town"), U::xml_str(unlocked, "scene")));
}

void GameProgress::getTriggers(const XmlElement& root, bool plus) {
  XmlElement section = progOrProgPlus(root, plus);
  if (!section || !section.hasElement("triggers")) return;
  // Pairs are appended as they stand, repeated ids included; setGenericTrigger copes with those by
  // changing them all.
  for (const auto& t : section.element("triggers").elements("trigger"))
    list_generic_triggers.push_back(vellum::core::make<StructStringStringPair>(
        U::xml_str(t, "id"), U::xml_str(t, "value")));
}

void GameProgress::getFeatures(const XmlElement& root, bool plus) {
  XmlElement section = progOrProgPlus(root, plus);
  if (!section) return;
  for (const auto& f : section.element("hidden").elements("feature"))
    list_features_hidden.push_back(U::xml_str(f, "id", true));
  for (const auto& f : section.element("shown").elements("feature"))
    list_features_shown.push_back(U::xml_str(f, "id", true));
  for (const auto& got : section.element("you_gots").elements("you_got")) {
    std::string a = U::xml_str(got, "a", true);
    std::string b = U::xml_str(got, "b", true);
    // Rewards not marked pending have been paid and are not kept, so checkOrphanedYougot sees the
    // open ones alone.
    if (U::xml_bool(got, "pending"))
      list_yougot_started.push_back(vellum::core::make<StructStringStringPair>(a, b));
  }
  for (const auto& plot : section.element("ignore").elements("plot")) {
    std::string id = U::xml_str(plot, "id", true);
    const bool value = U::xml_bool(plot, "value");
    // Lines that came from the save alone have no flag yet; the list is grown to the number of
    // lines so the index below is in range.
    if (ignoreList.size() < plotLines.size()) ignoreList.resize(plotLines.size(), false);
    // A saved false changes nothing; flags are only ever set here.
    if (!value) continue;
    for (size_t i = 0; i < plotLines.size(); ++i)
      if (plotLines[i] == id) ignoreList[i] = true;
  }
}

void GameProgress::getConnections(const XmlElement& root, bool plus) {
  XmlElement section = progOrProgPlus(root, plus);
  if (!section || !section.hasElement("connections")) return;
  // Links are saved by level id and turned into site numbers while reading, so they do not depend
  // on the numbers in use when the save was written.
  for (const auto& link : section.element("connections").elements("link"))
    pearlConnections.push_back(vellum::core::make<StructIntIntPair>(
        IStoryHost::get().getPearlIndex(U::xml_str(link, "a_str")),
        IStoryHost::get().getPearlIndex(U::xml_str(link, "b_str"))));
}

void GameProgress::getVisibility(const XmlElement& root, bool plus) {
  XmlElement section = progOrProgPlus(root, plus);
  if (!section) return;
  if (section.hasElement("disabled_pearls"))
    for (const auto& p : section.element("disabled_pearls").elements("pearl"))
      pearlsDisabled.push_back(U::xml_str(p, "id", true));
  if (section.hasElement("visible_pearls"))
    for (const auto& p : section.element("visible_pearls").elements("pearl"))
      visiblePearls.push_back(IStoryHost::get().getPearlIndex(U::xml_str(p, "id", true)));
}

}  // namespace com::corvanta::vexil

// Methods in the record's slot order; the save readers join them where they stand in it.
VELLUM_DEFINE_CLASS(com::corvanta::vexil::GameProgress, "com.corvanta.vexil.GameProgress",
                    vellum::core::Object) {
  using G = GameProgress;
  // Binds the names by which fields and methods are reached at run time. Where the C++ form takes
  // or returns XML elements or vectors, the ByName form stands in under the plain name: "advance"
  // calls advanceByName, which loads the table itself. Callers depend on the texts, so a renamed
  // C++ method must keep its text here.
  c.field("secPlayed", &G::secPlayed)
      .field("progressPercent", &G::progressPercent)
      .field("currPos", &G::currPos)
      .method("destroy", &G::destroy)
      .method("clearFeatures", &G::clearFeatures)
      .method("getMaxLevelBeaten", &G::getMaxLevelBeaten)
      .method("isCutsceneWatched", &G::isCutsceneWatched)
      .method("countStarsAchieved", &G::countStarsAchieved)
      .method("checkLevelBeaten", &G::checkLevelBeaten)
      .method("checkGameBeatenProgress", &G::checkGameBeatenProgress)
      .method("checkGameBeaten", &G::checkGameBeaten)
      .method("checkForCompletion", &G::checkForCompletionByName)
      .method("advance", &G::advanceByName)
      .method("checkOrphanedCutscenes", &G::checkOrphanedCutscenes)
      .method("checkOrphanedYougot", &G::checkOrphanedYougot)
      .method("getMoney", &G::getMoney)
      .method("learnSpell", &G::learnSpell)
      .method("getSilentHero", &G::getSilentHero)
      .method("disableClasses", &G::disableClassesByName)
      .method("getHiddenHero", &G::getHiddenHero)
      .method("showCutscene", &G::showCutscene)
      .method("nameHero", &G::nameHero)
      .method("fillPlotVectors", &G::fillPlotVectors)
      .method("setPlotProgression", &G::setPlotProgression)
      .method("ignoreQuest", &G::ignoreQuest)
      .method("showHideFeatures", &G::showHideFeaturesByName)
      .method("getFeatureNamesPlain", &G::getFeatureNamesPlainByName)
      .method("setShowFeature", &G::setShowFeature)
      .method("hideFeature", &G::hideFeature)
      .method("showFeature", &G::showFeature)
      .method("getGenericTrigger", &G::getGenericTrigger)
      .method("setGenericTrigger", &G::setGenericTrigger)
      .method("checkTownStarted", &G::checkTownStarted)
      .method("startedTown", &G::startedTown)
      .method("checkPearlStarted", &G::checkPearlStarted)
      .method("startedPearl", &G::startedPearl)
      .method("startedPuppetShow", &G::startedPuppetShow)
      .method("startedCutscene", &G::startedCutscene)
      .method("startedYouGot", &G::startedYouGot)
      .method("gotYouGot", &G::gotYouGot)
      .method("watchedPuppetShow", &G::watchedPuppetShow)
      .method("unlockTownCutscene", &G::unlockTownCutscene)
      .method("isTownCutsceneUnlocked", &G::isTownCutsceneUnlocked)
      .method("watchedCutscene", &G::watchedCutscene)
      .method("isPearlStarted", &G::isPearlStarted)
      .method("isPearlDisabled", &G::isPearlDisabled)
      .method("isPearlComplete", &G::isPearlComplete)
      .method("isPearlPerfect", &G::isPearlPerfect)
      .method("getPearlIndex", &G::getPearlIndex)
      .method("getPearlStatus", &G::getPearlStatus)
      .method("getPearlProgressByStr", &G::getPearlProgressByStr)
      .method("getPearlProgress", &G::getPearlProgress)
      .method("setPearlProgress", &G::setPearlProgress)
      .method("getPlotLineMatching", &G::getPlotLineMatchingByName)
      .constructor();
}
