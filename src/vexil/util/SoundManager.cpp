/*
 * Plays the game's music and sound effects and fades both. Music takes two steps: a prepare call
 * loads the track and raises new_music, and a play call starts it and lowers the flag again, so
 * asking for the current track leaves it running. An intro plays on bgm1, and its end starts the
 * loop on bgm2 through onEnd. Effects live in list_sfx, whose idle objects are used again. update
 * has to run each frame, since it moves the fades, spaces the clangs and renews the allowance of
 * effects. Volumes, flags and lists are static, so every instance shares them.
 */
#include "vexil/util/SoundManager.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "kite/KtG.h"
#include "kite/math/KtRandom.h"
#include "vellum/Assets.h"
#include "vellum/core/Ascii.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/Trace.h"
#include "vellum/media/Sound.h"

namespace com::corvanta::vexil {

vellum::core::Ref<SoundManager> SoundManager::GAME;

using vellum::core::make;

namespace {

using vellum::core::Ascii;

// The name is used as given. Callers lower it first where the file is to be found whatever the
// id's case.
std::string sfxPath(const std::string& file) {
  return std::string(SoundManager::SFX_DIR) + file + SoundManager::SFX_EXT;
}

std::string musicPath(const std::string& file) {
  return std::string(SoundManager::MUSIC_DIR) + file + SoundManager::MUSIC_EXT;
}

// A sound the game asks for and the content lacks: one warning naming the file a run.
void warnMissing(const std::string& path) {
  if (SoundManager::missing_files.insert(path).second)
    vellum::core::Trace::trace(vellum::core::Dynamic(path + ": no such sound; played silent"));
}

// One step of a fade multiplier; a fade of no duration ends at once (an infinite rate times
// an elapsed of 0 would give NaN volumes).
double fadeStep(double rate, double elapsed) {
  return std::isfinite(rate) ? rate * elapsed : std::numeric_limits<double>::infinity();
}

// Rounding in the sum of steps must not add a step: thirty steps of 1/60 s end a half-second
// fade, though their sum leaves about 1e-16 over.
constexpr double FADE_EPSILON = 1e-9;

}  // namespace

// bgm1 carries an intro, and bgm2 the track itself or the loop after the intro.
SoundManager::Ref SoundManager::bgm1;
SoundManager::Ref SoundManager::bgm2;
SoundManager::Ref SoundManager::bgm3;
std::vector<SoundManager::Ref> SoundManager::list_sfx;
std::unordered_map<std::string, int32_t> SoundManager::list_sfx_count;
// The id prepared last, in the caller's spelling. It is emptied when the music stops or ends, so
// the same id then loads again.
std::string SoundManager::curr_music;
// Raised by the prepare calls when the track changes and lowered by the play calls once they have
// started it.
bool SoundManager::new_music = false;
bool SoundManager::playingIntro = false;
double SoundManager::VOLUME_MUSIC = 0.5;
double SoundManager::VOLUME_SFX = 0.5;
bool SoundManager::MUTE_MUSIC = false;
bool SoundManager::MUTE_SFX = false;
// The share of the set volume that a fade leaves, from 0 to 1. It stands apart from VOLUME_MUSIC,
// so a fade never alters the player's setting.
double SoundManager::vol_mus_mult = 1;
double SoundManager::vol_sfx_mult = 1;
// The share of full volume a fade moves in a second, one rate for music and effects: a fade of 2
// seconds has 0.5.
double SoundManager::fade_rate = 0;
bool SoundManager::fade_mus = false;
bool SoundManager::fade_mus_in = false;
bool SoundManager::fade_sfx = false;
// Effects started since the last update, counted against SFX_HITS_MAX.
int32_t SoundManager::SFX_HITS = 0;
int32_t SoundManager::SFX_HITS_MAX = 5;
double SoundManager::TIME_SINCE_CLANG = 0;
double SoundManager::MIN_TIME_CLANG = 0.3;
bool SoundManager::CLANG_REST = true;
std::set<std::string> SoundManager::missing_files;

void SoundManager::resetStatics() {
  bgm1 = bgm2 = bgm3 = nullptr;
  list_sfx.clear();
  list_sfx_count.clear();
  curr_music.clear();
  new_music = playingIntro = false;
  VOLUME_MUSIC = VOLUME_SFX = 0.5;
  MUTE_MUSIC = MUTE_SFX = false;
  vol_mus_mult = vol_sfx_mult = 1;
  fade_rate = 0;
  fade_mus = fade_mus_in = fade_sfx = false;
  SFX_HITS = 0;
  SFX_HITS_MAX = 5;
  missing_files.clear();
  TIME_SINCE_CLANG = 0;
  MIN_TIME_CLANG = 0.3;
  CLANG_REST = true;
}

// How many numbered files each effect has, under its upper-case id and "_NUM". As a local static
// it is built at the first call, so it does not depend on the order in which files set up their
// statics.
const std::vector<std::pair<const char*, int32_t>>& SoundManager::variantTable() {
  static const std::vector<std::pair<const char*, int32_t>> table = {
      {"FREEZE_NUM", 1},           {"CHILL_NUM", 1},
      {"CONFUSED_NUM", 1},         {"CRYSTAL_SHATTER_NUM", 1},
      {"CRYSTAL_SPELL_NUM", 1},    {"DRAGON_FIRE_SPELL_NUM", 1},
      {"EVIL_DRAGON_FIRE_SPELL_NUM", 1}, {"EVIL_FRENZY_SPELL_NUM", 1},
      {"EVIL_HEAL_SPELL_NUM", 1},  {"EVIL_LIGHTNING_SPELL_NUM", 3},
      {"FIRE_BREATH_NUM", 2},      {"FIRE_DAMAGE_NUM", 2},
      {"STUN_NUM", 1},             {"BITE_NUM", 3},
      {"CLAW_NUM", 3},             {"ARMOR_BREAK_NUM", 2},
      {"FIREBREATH_NUM", 1},       {"ICE_SHARD_CREATE_NUM", 2},
      {"ICE_SHARD_PIERCE_NUM", 5}, {"MAGIC_BALL_CREATE_NUM", 2},
      {"MAGIC_DAMAGE_NUM", 3},     {"PUSHBACK_SPELL_NUM", 1},
      {"SLEET_NUM", 1},            {"BLIZZARD_NUM", 1},
      {"CUTSCENE_EXPLOSION_NUM", 1}, {"DEFENDER_KILLED_NUM", 1},
      {"ETHER_FLASH_NUM", 2},      {"HEAL_SPELL_NUM", 1},
      {"SPLASH_ENTER_NUM", 1},     {"SPLASH_EXIT_NUM", 1},
      {"STEAM_NUM", 1},            {"ZEAL_NUM", 1},
      {"BIG_EXPLOSION_NUM", 2},    {"MEDIUM_EXPLOSION_NUM", 2},
      {"SMALL_EXPLOSION_NUM", 2},  {"BLEED_NUM", 1},
      {"RANGER_ARROW_NUM", 4},     {"ARROW_TRIPLE_NUM", 2},
      {"ARROW_SPREAD_NUM", 1},     {"ARROW_RAPID_NUM", 1},
      {"ARROW_BLACK_SUN_NUM", 2},  {"SWING_NUM", 4},
      {"DOUBLE_SWING_NUM", 1},     {"FLURRY_NUM", 1},
      {"SWIPE_NUM", 2},            {"WHIRLWIND_NUM", 1},
      {"BOOST_LIGHTNING_NUM", 2},  {"FRENZY_NUM", 1},
      {"GROUP_HEAL_NUM", 2},       {"LIGHT_NUM", 1},
      {"HOLY_LIGHT_NUM", 2},       {"KNIGHT_SWING_NUM", 5},
      {"KNOCKBACK_HIT_NUM", 2},    {"LEVEL_UP_NUM", 1},
      {"MAJOR_NUM", 1},            {"MINOR_NUM", 2},
      {"HEAL_HIT_MINOR_NUM", 2},   {"HEAL_HIT_MAJOR_NUM", 2},
      {"POISON_NUM", 1},           {"POISON_DAMAGE_NUM", 2},
      {"RUMBLE_LOOP_NUM", 1},      {"STONE_NUM", 2},
      {"CLICK_NUM", 2},            {"SCROLL_NUM", 2},
      {"HEAL_NUM", 2},             {"SUMMON_NUM", 1},
      {"LIGHTNING_NUM", 3},        {"HIT_NUM", 5},
      {"HIT_WEAK_NUM", 3},         {"SLUG_DEATH_NUM", 3},
      {"SPLITTER_DEATH_NUM", 1},   {"CLANG_NUM", 3},
  };
  return table;
}

void SoundManager::init() {
  // The fixed seed makes the choice of variants the same for each new manager.
  variety = make<kite::math::KtRandom>(1);
  // The three music sounds share one completion handler, which tells them apart by reference.
  auto ended = vellum::core::Callable<void(const Ref&)>::bind(this, &SoundManager::onEnd);
  bgm1 = make<KtSoundX>(ended, nullptr);
  bgm2 = make<KtSoundX>(ended, nullptr);
  bgm3 = make<KtSoundX>(ended, nullptr);
  list_sfx.clear();
  list_sfx_count.clear();
  init_sfx_count();
}

void SoundManager::init_sfx_count() {
  for (const auto& [name, count] : variantTable()) list_sfx_count[name] = count;
}

// Gives 0 for an id the table does not list, with the id accepted in any case.
int32_t SoundManager::checkSoundNum(const std::string& id) {
  auto it = list_sfx_count.find(Ascii::upper(id) + "_NUM");
  return it == list_sfx_count.end() ? 0 : it->second;
}

std::string SoundManager::getCurrMusic() {
  return curr_music;
}

double SoundManager::getCurrMusicPos() {
  // Read from bgm2 alone, so the position within an intro is not what is reported.
  return bgm2 && bgm2->channel() ? bgm2->getChannelPosition() : 0;
}

void SoundManager::release(const Ref& sound) {
  if (sound) sound->cleanup(sound->autoDestroy, true);
}

void SoundManager::cleanupSound(const Ref& sound) {
  if (sound) sound->clearVellumCache();
}

// Music.

void SoundManager::prepareMusic(const std::string& id, bool looped) {
  // The track is already current, so the flag is lowered and the play call that follows only
  // refreshes the volume instead of starting it over.
  if (id == curr_music) {
    new_music = false;
    return;
  }
  new_music = true;
  // Set before the file is looked up, so an id whose file is missing is current as well, and
  // asking for it again does nothing.
  curr_music = id;
  vellum::core::Ref<vellum::media::Sound> found;
  try {
    found = vellum::Assets::getSound(musicPath(Ascii::lower(id)), true);
  } catch (const vellum::core::Error&) {
    throw vellum::core::Error("");
  }
  if (found)
    bgm2->loadEmbedded(musicPath(Ascii::lower(id)), looped, false);
  else
    warnMissing(musicPath(Ascii::lower(id)));
}

void SoundManager::prepareIntroAndLoop(const std::string& id) {
  if (id == curr_music) {
    new_music = false;
    return;
  }
  new_music = true;
  curr_music = id;
  const std::string file = Ascii::lower(id);
  try {
    const std::string introPath = musicPath(file + "_intro");
    std::string loopPath = musicPath(file);
    auto intro = vellum::Assets::getSound(introPath, true);
    auto loop = vellum::Assets::getSound(loopPath, true);
    // The loop may be stored under the plain name or with "_loop": for "Battle" the files tried
    // are battle_intro, then battle, then battle_loop.
    if (!loop) {
      loopPath = musicPath(file + "_loop");
      loop = vellum::Assets::getSound(loopPath, true);
    }
    // Both parts are checked before anything is thrown, so a track that lacks both gets both
    // warnings.
    if (!intro) warnMissing(introPath);
    if (!loop) warnMissing(musicPath(file));
    // Caught just below, before either loadEmbedded call, so one part is never loaded without the
    // other.
    if (!intro || !loop) throw vellum::core::Error("missing part of " + id);
    bgm1->loadEmbedded(introPath, false, false);
    bgm2->loadEmbedded(loopPath, true, false);
    // The loop starts from the intro's completion, in a later frame: its playback is made
    // now, and the intro's, so that neither start nor end allocates then.
    bgm1->prepare();
    bgm2->prepare();
  } catch (const vellum::core::Error&) {
    // a track without both parts stays silent
  }
  // Lets onEnd know that the end of bgm1 is to start the loop.
  playingIntro = true;
}

void SoundManager::playMusic(double position) {
  // A fade-out still under way is dropped, since its end in update would stop the track about to
  // start.
  if (fade_mus) {
    fade_mus = false;
    vol_mus_mult = 1;
  }
  if (new_music) {
    bgm2->set_volume(MUTE_MUSIC ? 0 : VOLUME_MUSIC);
    // Both are released, as an intro of the track before may still be sounding on bgm1.
    release(bgm1);
    release(bgm2);
    if (position >= 0) {
      bgm2->setChannelPosition(position);
    } else {
      try {
        bgm2->play();
      } catch (const std::exception&) {
        // dropped: the track stays silent
      }
    }
    new_music = false;
  }
  updateMusicVol();
}

void SoundManager::fadeInMusic(double duration) {
  // Comes first because it ends a running fade-out, which update would otherwise serve before the
  // fade-in.
  playMusic();
  // A duration of 4 seconds gives 0.25 a second. With 0 or less the rate is infinite, and the next
  // update completes the fade.
  fade_rate = duration > 0 ? 1 / duration : std::numeric_limits<double>::infinity();
  fade_mus_in = true;
  vol_mus_mult = 0;
}

void SoundManager::playIntroWithLoop() {
  if (fade_mus) {
    fade_mus = false;
    vol_mus_mult = 1;
  }
  if (new_music) {
    const double v = MUTE_MUSIC ? 0 : VOLUME_MUSIC;
    bgm1->set_volume(v);
    // The loop gets its volume and is released here, but only the intro is started; onEnd plays
    // the loop.
    bgm2->set_volume(v);
    release(bgm1);
    bgm1->play();
    release(bgm2);
    new_music = false;
  }
  updateMusicVol();
}

void SoundManager::onEnd(const Ref& sound) {
  // The flag is tested as well as the sound, so the end of bgm1 starts a loop only while an intro
  // is due to hand over.
  if (playingIntro && sound == bgm1) {
    release(bgm1);
    cleanupSound(bgm1);
    bgm2->set_volume(MUTE_MUSIC ? 0 : VOLUME_MUSIC);
    bgm2->play();
    playingIntro = false;
  }
  if (sound == bgm2) {
    cleanupSound(bgm2);
    // The track is over: asking for it again plays it again.
    curr_music.clear();
  }
}

// Lowering playingIntro keeps a late completion of bgm1 from starting the loop, and emptying
// curr_music lets the same track be prepared again.
void SoundManager::stopMusic() {
  release(bgm1);
  release(bgm2);
  cleanupSound(bgm1);
  cleanupSound(bgm2);
  playingIntro = false;
  curr_music.clear();
}

// Both fades begin at full share, even when another fade was under way, and the callback replaces
// the one held before. It runs from update, once the music's fade is over.
void SoundManager::fadeOutAll(double duration, const vellum::core::Callable<void()>& callback) {
  fadeCallback = callback;
  fade_rate = duration > 0 ? 1 / duration : std::numeric_limits<double>::infinity();
  fade_mus = true;
  fade_sfx = true;
  vol_mus_mult = 1;
  vol_sfx_mult = 1;
}

void SoundManager::update(double elapsed) {
  // Each update opens a new allowance, so the limit in startSFX applies to effects started between
  // two updates.
  SFX_HITS = 0;
  if (!CLANG_REST) {
    TIME_SINCE_CLANG += elapsed;
    if (TIME_SINCE_CLANG > MIN_TIME_CLANG) CLANG_REST = true;
  }
  // A fade-out goes before a fade-in, so the two never pull at the multiplier in the same update.
  if (fade_mus) {
    vol_mus_mult -= fadeStep(fade_rate, elapsed);
    if (vol_mus_mult <= FADE_EPSILON) {
      // The music stops before the multiplier returns to 1, or the faded track would be heard at
      // full volume again.
      stopMusic();
      fade_mus = false;
      vol_mus_mult = 1;
      if (fadeCallback) {
        // Moved out and cleared before the call, so a callback that starts another fade can store
        // its own callback without losing it on return.
        auto done = std::move(fadeCallback);
        fadeCallback = nullptr;
        done();
      }
    }
    updateMusicVol();
  } else if (fade_mus_in) {
    vol_mus_mult += fadeStep(fade_rate, elapsed);
    if (vol_mus_mult >= 1 - FADE_EPSILON) {
      // Set to exactly 1, since the last step may overshoot or fall just short of it.
      vol_mus_mult = 1;
      fade_mus_in = false;
    }
    updateMusicVol();
  }
  if (fade_sfx) {
    vol_sfx_mult -= fadeStep(fade_rate, elapsed);
    if (vol_sfx_mult <= FADE_EPSILON) {
      fade_sfx = false;
      vol_sfx_mult = 1;
    }
    updateSFXVol();
  }
}

void SoundManager::updateMusicVol() {
  // Mute wins over both factors. Otherwise a setting of 0.5 halfway through a fade gives 0.25.
  const double v = MUTE_MUSIC ? 0 : VOLUME_MUSIC * vol_mus_mult;
  for (const auto& s : {bgm1, bgm2, bgm3})
    if (s) s->set_volume(v);
}

void SoundManager::updateSFXVol() {
  const double v = MUTE_SFX ? 0 : VOLUME_SFX * vol_sfx_mult;
  for (const auto& s : list_sfx) s->set_volume(v);
}

bool SoundManager::set_MUTE_MUSIC(bool value) {
  // Only the flag changes and the volume is worked out anew, so unmuting brings back the earlier
  // setting.
  MUTE_MUSIC = value;
  updateMusicVol();
  return MUTE_MUSIC;
}

bool SoundManager::set_MUTE_SFX(bool value) {
  MUTE_SFX = value;
  updateSFXVol();
  return MUTE_SFX;
}

double SoundManager::set_VOLUME_MUSIC(double value) {
  VOLUME_MUSIC = value;
  updateMusicVol();
  return VOLUME_MUSIC;
}

double SoundManager::set_VOLUME_SFX(double value) {
  VOLUME_SFX = value;
  updateSFXVol();
  return VOLUME_SFX;
}

// Effects.

bool SoundManager::sfxExists(const std::string& id, bool lowerCase) {
  return vellum::Assets::exists(sfxPath(lowerCase ? Ascii::lower(id) : id), "SOUND");
}

// Looks first for an object with this id that can serve again. One still playing without a loop is
// passed over, so overlapping starts each get an object of their own: three at once make three,
// and a later start takes the first that is idle.
void SoundManager::playSFX(const std::string& id, bool loop) {
  for (const auto& s : list_sfx) {
    // Compared in place: the optional the sound's own checks take would copy a long id on
    // every start.
    const bool same = s->str_id && *s->str_id == id;
    const bool sameLooping = loop && same && s->isLooping();
    if (!sameLooping && !(same && !s->active)) continue;
    // The loop is already running, and a second one on top of it is not wanted.
    if (sameLooping && s->active) return;
    // An object emptied by killSFX or killLoopingSFX is loaded again, so the id is heard.
    if (!s->sound() && sfxExists(id, true))
      s->loadEmbedded(sfxPath(Ascii::lower(id)), false, false);
    startSFX(s, sameLooping ? true : loop);
    return;
  }
  if (sfxExists(id, true)) {
    auto s = make<KtSoundX>();
    // Kept in the caller's spelling, because the search above compares ids exactly.
    s->str_id = id;
    s->loadEmbedded(sfxPath(Ascii::lower(id)), false, false);
    startSFX(s, loop);
    // Added even when startSFX held the sound back, so the loaded object is there for the next
    // request.
    list_sfx.push_back(s);
    return;
  }
  // An effect may be stored with or without "_1", so the other form is tried: "stone" leads to
  // "stone_1" and "stone_1" to "stone". Only an ending counts, so "hit_12" is not cut.
  const size_t at = id.find("_1");
  const bool endsInOne = at != std::string::npos && at + 2 == id.size();
  const std::string partner = endsInOne ? id.substr(0, at) : id + "_1";
  if (sfxExists(partner, endsInOne))
    playSFX(partner, loop);
  else
    warnMissing(sfxPath(Ascii::lower(id)));
}

void SoundManager::startSFX(const Ref& sound, bool loop) {
  sound->setLoop(loop);
  ++SFX_HITS;
  // Counted before the test, so with a maximum of 5 the first four starts since the last update
  // are heard and later ones are dropped. A loop is let through at any count, since it is started
  // once and would be missed for good.
  if (SFX_HITS < SFX_HITS_MAX || loop) {
    sound->set_volume(MUTE_SFX ? 0 : VOLUME_SFX);
    sound->play(loop);
  }
}

void SoundManager::playRandomSFX(const std::string& id) {
  if (id.empty()) return;
  int32_t count = 0;
  // The table decides where it lists the id. For others the files are probed from "_1" to "_10" up
  // to the first gap, so files 1, 2 and 4 give a count of 2.
  auto it = list_sfx_count.find(Ascii::upper(id) + "_NUM");
  if (it != list_sfx_count.end()) {
    count = it->second;
  } else {
    for (int32_t i = 1; i <= 10; ++i) {
      if (!vellum::Assets::exists(sfxPath(id + "_" + std::to_string(i)))) break;
      count = i;
    }
  }
  // Clangs are kept at least MIN_TIME_CLANG apart, and one that comes too soon is dropped. The
  // time between them is added up in update, not here.
  if (id == "clang") {
    if (!CLANG_REST && TIME_SINCE_CLANG < MIN_TIME_CLANG) return;
    TIME_SINCE_CLANG = 0;
    CLANG_REST = false;
  }
  if (count > 0) {
    // Without a generator, before init, the pick is 0 and the first variant plays.
    const double pick = variety ? variety->float_() : 0.0;
    // Files are numbered from 1, hence the added 1: a count of 3 and a pick of 0.5 give 2.5, which
    // is cut to variant 2.
    const auto n = vellum::core::Num::toInt(count * pick + 1);
    playSFX(id + "_" + std::to_string(n), false);
  } else {
    warnMissing(sfxPath(id + "_1"));
  }
}

void SoundManager::killSFX(const std::string& id) {
  for (const auto& s : list_sfx) {
    if (!s->str_id) continue;
    const std::string& own = *s->str_id;
    // Matches with or without "_1" on either side, because playSFX may have stored the sound under
    // the other form of the id asked for.
    if (own == id || own + "_1" == id || own == id + "_1") {
      release(s);
      cleanupSound(s);
    }
  }
}

// The emptied objects stay in the list with their ids, and playSFX loads them again when they are
// next wanted.
void SoundManager::killLoopingSFX() {
  for (const auto& s : list_sfx)
    if (s->isLooping()) {
      release(s);
      cleanupSound(s);
    }
}

// The sounds still active are gathered in a new list in their old order, so nothing is erased from
// the list while it is walked.
void SoundManager::clearInactiveSFX() {
  std::vector<Ref> kept;
  for (const auto& s : list_sfx) {
    if (s->active) {
      kept.push_back(s);
      continue;
    }
    release(s);
    cleanupSound(s);
    s->kill();
    s->destroy();
  }
  list_sfx = std::move(kept);
}

void SoundManager::clearSFX() {
  // The list is taken out and emptied first, so code reached while the sounds are torn down finds
  // no half-destroyed entry in it.
  auto all = std::move(list_sfx);
  list_sfx = {};
  for (const auto& s : all) {
    release(s);
    cleanupSound(s);
    s->kill();
    s->destroy();
  }
}

namespace {
// Runs while the program's statics are set up, so the reset is registered without a call from
// anywhere else; the constant only gives the registration a place to stand.
const bool staticsReset = kite::KtG::addStartReset(&SoundManager::resetStatics);
}  // namespace

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::SoundManager, "com.corvanta.vexil.SoundManager",
                    vellum::core::Object) {}
