/*
 * Holds a tutorial page's texts and fills in the placeholders for hero names and hot keys.
 * Building a page looks up its two keys, makes sure the class-wide tables were attempted, then
 * takes a speech title apart or just fixes the text. The tables are two parallel lists, so
 * whatever adds to one must keep the other in step. They are rebuilt when a hero joins, which also
 * refreshes pages already built for the party screen, and are cleared by a reset registered at
 * start-up.
 */
#include "vexil/tutorials/TutorialEntry.h"

#include "kite/KtG.h"
#include "kite/math/KtPoint.h"
#include "vellum/core/Reflect.h"
#include "vexil/creatures/GameTexts.h"
#include "vexil/data/HotKey.h"
#include "vexil/data/HotKeys.h"
#include "vexil/data/OmniData.h"
#include "vexil/party/Character.h"
#include "vexil/party/PartyData.h"
#include "vexil/tutorials/TutorialBucket.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/UU.h"
#include "vexil/util/LexiconEx.h"

namespace com::corvanta::vexil {

namespace {

// "[" + the key bound to the verb with that value + "]"; empty brackets without a binding.
std::string keyLabel(const std::string& verb, int32_t value) {
  const std::string name = GameTexts::keyName(verb, value);
  return name.empty() ? "[]" : name;
}

// Page texts live in the "ui" table; a key without a text is shown as it is.
std::string lookUp(const std::string& key) {
  auto hub = OmniData::OMNI;
  if (!hub || !hub->LOCALE_DATA) return key;
  return hub->LOCALE_DATA->get(key, std::string("ui"), true).value_or(key);
}

}  // namespace

std::vector<std::string> TutorialEntry::flags;
std::vector<std::string> TutorialEntry::things;
bool TutorialEntry::_arrays_exist = false;

void TutorialEntry::init(const std::string& title_, const std::string& text_,
                         std::optional<Arrow> arrow1_, std::optional<Arrow> arrow2_,
                         const PointRef& offset_, const PointRef& tut_arrow_point_,
                         const std::string& facing, const std::string& targetType,
                         const std::string& targetValue, const PointRef& boxSize,
                         const PointRef& boxPos, bool mouseOver) {
  // The keys are kept beside the looked-up texts because updateText needs them to look the page up
  // again.
  orig_title = title_;
  orig_text = text_;
  title = lookUp(title_);
  text = lookUp(text_);
  // Has to come before the calls of fixText below, which read the tables this fills.
  makeArrays();
  symbols = false;
  // Tests the looked-up title, not the key, and only in upper case.
  if (title.compare(0, 4, "TALK") == 0) {
    if (title.find("TALKSYMBOLS") != std::string::npos &&
        !(OmniData::OMNI && OmniData::OMNI->PLAY_PLUS))
      symbols = true;
    // "TALK_$MCG_VERY_SAD" splits into four parts: the emote is "VERY_SAD", orig_speaker is
    // "$MCG_VERY_SAD", orig_speaker_no_emote is "$MCG" and speaker is "MCGUFFIN". The shown title
    // becomes the upper-cased name of the hero behind "$MCG".
    const auto parts = Conventions::split(title, '_');
    for (size_t i = 2; i < parts.size(); ++i) emote += (i > 2 ? "_" : "") + parts[i];
    const size_t first = title.find('_');
    orig_speaker = first == std::string::npos ? std::string() : title.substr(first + 1);
    // A title without "_" names nobody: the speaker and the shown title stay empty.
    const std::string who = parts.size() > 1 ? parts[1] : std::string();
    speaker = getSpeaker(who);
    orig_speaker_no_emote = orig_speaker.substr(0, orig_speaker.find('_'));
    title = UU::upperText(fixText(who));
    text = fixText(text);
    isSpeech = true;
  } else {
    text = fixText(text);
  }
  // An absent argument leaves the member at its default, so a null point later means that the page
  // did not give one.
  if (arrow1_) arrow1 = std::move(arrow1_);
  if (arrow2_) arrow2 = std::move(arrow2_);
  if (offset_) offset = offset_;
  if (tut_arrow_point_) tut_arrow_point = tut_arrow_point_;
  if (boxSize) tut_box_size = boxSize;
  if (boxPos) tut_box_pos = boxPos;
  tut_arrow_facing = facing;
  tut_arrow_target_type = targetType;
  tut_arrow_target_value = targetValue;
  tut_arrow_mouse_over = mouseOver;
}

void TutorialEntry::destroy() {
  arrow1.reset();
  arrow2.reset();
  tut_arrow_point = nullptr;
  tut_box_size = nullptr;
  tut_box_pos = nullptr;
  offset = nullptr;
}

void TutorialEntry::updateText() {
  title = fixText(lookUp(orig_title));
  text = fixText(lookUp(orig_text));
}

std::string TutorialEntry::getSpeaker(const std::string& s) {
  // The match here is case-sensitive, unlike in getSpeakerImg: "ash" comes back unchanged from
  // this method but yields "ASH REFUGEE" there.
  static const std::pair<const char*, const char*> heroes[] = {
      {"$MCG", "MCGUFFIN"}, {"$BER", "BERSERKER"}, {"$KNI", "KNIGHT"}, {"$RAN", "RANGER"},
      {"$MAG", "MAGE"},     {"$DRA", "DRAGON"},    {"$HEA", "HEALER"}, {"$EZT", "EZTLI"}};
  for (const auto& [from, to] : heroes)
    if (s == from) return to;
  static const std::pair<const char*, const char*> looked[] = {{"ASH", "$TALK_ASH"},
                                                               {"QUAID", "$TALK_QUAID"},
                                                               {"NOMAD", "$TALK_NOMAD"},
                                                               {"SUPER CULTIST", "$TALK_CULTIST"}};
  for (const auto& [from, key] : looked)
    if (s == from) return lookUp(key);
  return s;
}

std::string TutorialEntry::getSpeakerImg(const std::string& s) {
  const std::string up = Conventions::upper(s);
  static const std::pair<const char*, const char*> table[] = {
      {"$MCG", "MCGUFFIN"}, {"$BER", "BERSERKER"},        {"$KNI", "KNIGHT"},
      {"$RAN", "RANGER"},   {"$MAG", "MAGE"},             {"$DRA", "DRAGON"},
      {"$HEA", "HEALER"},   {"$EZT", "EZTLI"},            {"ASH", "ASH REFUGEE"},
      {"QUAID", "QUAID REFUGEE"}, {"NOMAD", "NOMAD REFUGEE"}, {"SUPER CULTIST", "CULTIST PRIEST"}};
  for (const auto& [from, to] : table)
    if (up == from) return to;
  return up;
}

std::string TutorialEntry::fixText(const std::string& s) {
  std::string out = s;
  // Placeholders are replaced in table order, so text put in for an earlier one is still searched
  // for the later ones.
  for (size_t i = 0; i < flags.size(); ++i) {
    const std::string& flag = flags[i];
    // An empty placeholder would be found at each position without moving the search on, and the
    // loop below would not end.
    if (flag.empty()) continue;
    // A placeholder without a replacement is removed: before a party exists, "one<N>two" becomes
    // "onetwo".
    const std::string by = i < things.size() ? things[i] : std::string();
    // One pass: the search goes on after what was put in, so it ends.
    std::string next;
    size_t from = 0;
    // For "a<N>b" the match is at 1, so "a" and the replacement are appended and the search goes
    // on from 4; the rest, "b", is added after the loop.
    for (size_t at; (at = out.find(flag, from)) != std::string::npos; from = at + flag.size()) {
      next.append(out, from, at - from);
      next += by;
    }
    // A match moves from past at least one character, so 0 means nothing was found and the text
    // can stay as it is.
    if (from == 0) continue;
    next.append(out, from, std::string::npos);
    out = std::move(next);
  }
  return out;
}

std::string TutorialEntry::toString() { return "TutEntry{" + orig_title + "," + orig_text + "}"; }

void TutorialEntry::makeArrays(bool force) {
  if (_arrays_exist && !force) return;
  // The order of these four must match the order of the first four replacements pushed below.
  flags = {"<N>", "$MCG", "<PAUSE>", "<RECALL>"};
  things.clear();
  auto party = OmniData::OMNI ? OmniData::OMNI->party_data : nullptr;
  // The built flag is not set on this path, so the next page built tries again.
  if (!party) return;
  things.push_back("\n");
  // A party without a protected hero yet still needs an entry at the index of "$MCG".
  things.push_back(party->_mcguffin ? party->_mcguffin->get_name() : std::string());
  things.push_back(keyLabel("time", 0));
  things.push_back(keyLabel("recall", 1));
  if (party->_list_classes)
    for (const auto& id : *party->_list_classes) {
      auto hero = party->getHero(id);
      // A class without a hero has no name to put in; its placeholder is left out.
      if (!hero) continue;
      // Name and placeholder are pushed together to keep the indices equal. A class "knight" gives
      // the placeholder "$KNI".
      things.push_back(hero->get_name());
      flags.push_back("$" + Conventions::upper(hero->get_charClass().substr(0, 3)));
    }
  // A replacement of exactly "***" keeps this build from setting the flag. The tables are used
  // meanwhile, and while the flag is false each later call builds them again.
  bool complete = true;
  for (const auto& t : things)
    if (t == "***") complete = false;
  if (complete) _arrays_exist = true;
  // Runs after an incomplete build too. These pages took their texts from the earlier tables;
  // updateText does not call back into makeArrays, so this cannot recurse.
  if (auto buckets = OmniData::OMNI->list_party_screen_tutorials)
    for (const auto& b : *buckets)
      if (b)
        for (const auto& page : b->list_tuts)
          if (page) page->updateText();
}

void TutorialEntry::resetStatics() {
  flags.clear();
  things.clear();
  _arrays_exist = false;
}

namespace {
// The constant exists for its initializer, which registers the reset while the program's statics
// are set up.
const bool staticsReset = kite::KtG::addStartReset(&TutorialEntry::resetStatics);

void heroJoined() {
  // Force is needed because a completed build would otherwise make the call return at once,
  // without the new hero's name.
  TutorialEntry::makeArrays(true);
}
// The comma expression assigns the hook and then yields true for the constant. It is an
// assignment, so it replaces whatever function the hook held before.
const bool heroJoinedInstalled = (PartyData::HERO_JOINED = &heroJoined, true);
}  // namespace

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::TutorialEntry, "com.corvanta.vexil.TutorialEntry",
                    vellum::core::Object) {
  c.constructor();
}
