/*
 * Holds the state the game's parts share and answers questions about it: which progress record is
 * in force, what the options and screen shape say, where saves and mods lie. Work that belongs to
 * other parts goes through the hooks in PARTS, each tested before it is called, so an unset hook
 * is passed over. init sets the starting values and runs two of the hook's steps; initAchievements
 * later reads the saved unlocks and merges them.
 */
#include "vexil/data/OmniData.h"

#include <array>
#include <cmath>
#include <filesystem>

#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/system/replay/KtReplay.h"
#include "loom/crash/CrashReporter.h"
#include "vellum/core/BackgroundWriter.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vexil/data/HandState.h"
#include "vexil/data/HotKeys.h"
#include "vexil/data/OptionsData.h"
#include "vexil/data/StatBucket.h"
#include "vexil/util/GameInfo.h"
#include "vexil/util/KeptFiles.h"
#include "vexil/util/LexiconEx.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

namespace {
// Made at start-up: asked several times a spawn, and too long to be kept inside a string.
const std::string SPRITES_KEY = "video.graphics.sprites";
}  // namespace

// constinit has this set before any dynamic initialiser runs, so a hook installed by one in
// another source file is not overwritten.
constinit OmniData::Parts OmniData::PARTS{};

// The order matters to the make hook, which is given this object: hand exists before the
// BattleLayout step, and saveName ("EV5_SAVE" for a GAME_NUMBER of 5) before the CrashReporter
// step.
void OmniData::init() {
  QUICK_BATTLE_ON = false;
  REBOOT_PLUS = false;
  REBOOT_SAVE = -1;
  REBOOT_STATE = enums::GameState::None;
  REBOOT = false;
  crashReporter = nullptr;
  hand = vellum::core::make<HandState>();
  if (PARTS.make) PARTS.make(*this, Step::BattleLayout);
  saveName = "EV" + std::to_string(GameInfo::GAME_NUMBER) + "_SAVE";
  if (PARTS.make) PARTS.make(*this, Step::CrashReporter);
  setConstants();
}

vellum::core::Ref<OmniData> OmniData::OMNI;

// PLAY_PLUS is read on every call, here and in the two getters below, so a reference kept across a
// change of mode still points to the other mode's record.
vellum::core::Ref<BonusProgress> OmniData::get_currBonusProgress() {
  return PLAY_PLUS ? bonusProgress_plus : bonusProgress;
}

vellum::core::Ref<GameProgress> OmniData::get_currGameProgress() {
  return PLAY_PLUS ? gameProgress_plus : gameProgress_normal;
}

vellum::core::Ref<JournalProgress> OmniData::get_currJournalProgress() {
  return PLAY_PLUS ? journalProgress_plus : journalProgress_normal;
}

void OmniData::resetAchievements() {
  if (PARTS.make) PARTS.make(*this, Step::Achievements);
}

void OmniData::initAchievements() {
  // The reset runs the Achievements step, so that the checker is asked for before saved unlocks
  // are merged.
  if (!achievementChecker) resetAchievements();
  const std::string path = UU::fetchPath("save") + "achievements.xml";
  // A write of this file may still be under way in the background; it must end before the file is
  // looked at.
  vellum::core::BackgroundWriter::waitFor(path);
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link counts as present and goes on to the
  // read instead of passing for a first start.
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return;
  std::string why;
  try {
    const std::string text = UU::readCapped(path, MAX_ACHIEVEMENTS_BYTES);
    if (text.empty()) {
      why = "empty";
    } else {
      // The whole document is parsed and its root checked before the merge hook runs, so a file
      // refused here changes no unlocks.
      vellum::xml::XmlElement doc = readAchievements(text, path);
      if (PARTS.mergeAchievements) PARTS.mergeAchievements(*this, doc, text);
      return;
    }
  } catch (const vellum::core::Error& e) {
    why = e.message();
  }
  // The unlocks in a damaged file may still be read by hand: it is kept beside the record in
  // force, which merges nothing of it. One that cannot be kept is left as it is, and the save
  // refuses to write over it.
  try {
    KeptFiles::keepUnreadable(path, why);
  } catch (const vellum::core::Error&) {
  }
}

vellum::xml::XmlElement OmniData::readAchievements(const std::string& text,
                                                   const std::string& source) {
  // Tested before parsing, so no time or memory goes into a tree for an oversized text.
  if (text.size() > MAX_ACHIEVEMENTS_BYTES)
    throw vellum::core::Error(source + ": " + std::to_string(text.size()) +
                              " bytes is over the limit of " +
                              std::to_string(MAX_ACHIEVEMENTS_BYTES));
  // A broken file is an error naming it (the parse error does), never a silent fresh start.
  vellum::xml::XmlElement doc = vellum::xml::XmlElement::parse(text, source);
  // Another file under this name holds no unlocks; written over, it would be lost unseen.
  const vellum::xml::XmlElement root = doc.firstElement();
  // A document without a root is caught first and reported as <>; a root of <save> is reported as
  // <save>.
  if (!root || root.name() != "data")
    throw vellum::core::Error(source + ": the root element is <" +
                              (root ? root.name() : std::string()) + ">, not <data>");
  return doc;
}

OmniData::Text OmniData::crashReplay() {
  if (!options || !options->getBool("logging.crash.log.replay")) return std::nullopt;
  auto game = kite::KtG::game;
  if (!game) return std::nullopt;
  // Recording stops before the replay is saved and is not turned on again here, even when there is
  // no replay to return.
  game->recording = false;
  if (!game->_replay) return std::nullopt;
  return game->_replay->save();
}

std::string OmniData::getSessionId() {
  std::tm t = loom::crash::CrashReporter::localTime();
  std::array<char, 64> buf{};
  size_t n = std::strftime(buf.data(), buf.size(), "%Y-%m-%d %H:%M:%S", &t);
  std::string when(buf.data(), n);
  // Spaces and colons are replaced, as Windows allows no colon in a file name: 14:07:09 becomes
  // 14'07'09.
  when = UU::uReplace(when, " ", "_");
  when = UU::uReplace(when, ":", "'");
  return "EV" + std::to_string(GameInfo::GAME_NUMBER) + "_" + when;
}

void OmniData::cleanFactories() {
  if (PARTS.clean) PARTS.clean(*this);
}

// Puts back the same reboot values init gives; a change to one belongs in the other.
void OmniData::clearReboot() {
  REBOOT = false;
  REBOOT_SAVE = -1;
  REBOOT_STATE = enums::GameState::None;
  REBOOT_PLUS = false;
}

vellum::core::Ref<HotKeys> OmniData::getHotkeys(const std::string& id) {
  if (!list_hotkeys) return nullptr;
  for (const auto& set : *list_hotkeys)
    if (set && set->id == id) return set;
  return nullptr;
}

vellum::core::Ref<StatBucket> OmniData::getStatBucket(const std::string& stat, bool visibleOnly) {
  if (!list_stats) return nullptr;
  for (const auto& bucket : *list_stats) {
    if (!bucket || bucket->stat != stat) continue;
    // A hidden bucket is passed over without ending the search, so a later visible one of the same
    // stat can still be found.
    if (visibleOnly && !bucket->visible) continue;
    return bucket;
  }
  return nullptr;
}

bool OmniData::isCutsceneModeHD() {
  return options && options->getString("video.graphics.cutscenes") == "hd";
}

bool OmniData::isStandardScreen() {
  return isScreenRatio(4.0 / 3.0);
}

bool OmniData::isWideScreen() {
  return isScreenRatio(16.0 / 9.0);
}

bool OmniData::isScreenRatio(double ratio, double tolerance) {
  // The casts keep the fraction: 1366 by 768 gives about 1.7786, within 0.001 of 16:9. A height of
  // 0 gives infinity or NaN, which matches no ratio.
  double r = static_cast<double>(kite::KtG::width) / static_cast<double>(kite::KtG::height);
  return std::fabs(r - ratio) < tolerance;
}

bool OmniData::isSpriteModeHD() {
  // False as well while no options are loaded.
  return options && options->getString(SPRITES_KEY) == "hd";
}

void OmniData::setConstants() {
  maxCharsPerClass = 6;
}

std::string OmniData::slash() {
  return UU::getSlash(current_os);
}

std::string OmniData::modPath(const std::string& file) {
  // The start-up stores the mods folder under "mods"; "mod" is read when that is absent.
  std::string mods;
  if (paths)
    mods = paths->get("mods").isNull() ? paths->getString("mod") : paths->getString("mods");
  return mods + slash() + file;
}

std::string OmniData::savePath(const std::string& file) {
  // The parentheses matter: without them the separator and file name would join only the empty
  // string of the no-paths case.
  return (paths ? paths->getString("save") : std::string()) + slash() + file;
}

std::string OmniData::fixSlashes(const std::string& path) {
  return UU::fixSlashes(path);
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::OmniData, "com.corvanta.vexil.OmniData",
                    vellum::core::Object) {
  c.constructor();
}
