#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"

namespace com::corvanta::vexil {

class Character;
class HeroEntry;
class StructStringIntPair;

// What the story and achievement records ask of the running game: the slot in play, saving,
// the story screens and the hub's hero factory and site order. The main object installs the
// one implementation at start; before that (and in a program without it) the screens and
// saves do nothing, there is no slot in play and no site.
class IStoryHost {
 public:
  // The map index's site order: the level id at the position of its site id.
  using PearlVector = std::shared_ptr<std::vector<vellum::core::Ref<StructStringIntPair>>>;

  virtual ~IStoryHost() = default;

  // The save slot in play, 1 to 3; -1 while none is.
  virtual int32_t activeSaveSlot() = 0;
  // The slot's file ("SAVE_SLOT_2.evg").
  virtual std::string slotFile(const std::string& slotText) = 0;
  // The slot file's document (or the file of that id); null when there is none to read.
  virtual vellum::xml::XmlElement readSaveFile(int32_t slot, const std::string& fileId) = 0;
  // Saves the slot in play, the options and the achievements.
  virtual void saveGame() = 0;
  virtual void saveAchievements() = 0;
  virtual void showAchievementPopup(const vellum::core::Ref<vellum::core::Object>& achievement) = 0;
  virtual void showYouGot(const vellum::core::Ref<Character>& hero, std::optional<int32_t> number,
                          const std::string& thing) = 0;
  // Records the scene started, saves and shows it.
  virtual void showCutscene(const std::string& name) = 0;
  // Shows the scene, nothing else.
  virtual void openCutscene(const std::string& name) = 0;
  virtual void showPuppetShow(const std::string& name) = 0;
  // Shows again the results of a win the slot keeps pending (RewardParameters::pendingText),
  // to be paid once; false, with `why` said, when the record names no battle the game has.
  virtual bool showBattleWon(const std::string& record, std::string& why) = 0;
  virtual vellum::core::Ref<Character> buildHero(const vellum::core::Ref<HeroEntry>& entry) = 0;
  // The site id of the level, or -1.
  virtual int32_t getPearlIndex(const std::string& levelId) = 0;
  // The whole site order; none without a map index.
  virtual PearlVector pearlVector() = 0;

  static IStoryHost& get();
  // Not owned: the implementation lives as long as the program.
  static void install(IStoryHost& host);
};

}  // namespace com::corvanta::vexil
