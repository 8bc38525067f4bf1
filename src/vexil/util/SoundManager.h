#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "vellum/core/Callable.h"
#include "vellum/core/Object.h"
#include "vexil/util/KtSoundX.h"

namespace kite::math {
class KtRandom;
}

namespace com::corvanta::vexil {

// The game's one player of music and sound effects: three music slots (intro, main, spare),
// the effect objects made so far and reused by id, volumes, mutes and fades of its own on top
// of the engine's master volume. Its state is class-wide, as the game reaches it from anywhere.
class SoundManager : public vellum::core::Object {
  VELLUM_CLASS(SoundManager)
 public:
  // The game's one sound manager, made by the start-up.
  static vellum::core::Ref<SoundManager> GAME;

  using Ref = vellum::core::Ref<KtSoundX>;

  static constexpr const char* MUSIC_DIR = "assets/audio/music/";
  static constexpr const char* SFX_DIR = "assets/audio/sfx/";
  static constexpr const char* MUSIC_EXT = ".ogg";
  static constexpr const char* SFX_EXT = ".ogg";

  // Makes the three music slots, the effect list and the variant table anew.
  void init();

  vellum::core::Callable<void()> fadeCallback;

  static Ref bgm1;
  static Ref bgm2;
  static Ref bgm3;
  static std::vector<Ref> list_sfx;
  static std::unordered_map<std::string, int32_t> list_sfx_count;
  static std::string curr_music;
  static bool new_music;
  static bool playingIntro;
  static double VOLUME_MUSIC;
  static double VOLUME_SFX;
  static bool MUTE_MUSIC;
  static bool MUTE_SFX;
  static double vol_mus_mult;
  static double vol_sfx_mult;
  static double fade_rate;
  static bool fade_mus;
  static bool fade_mus_in;
  static bool fade_sfx;
  static int32_t SFX_HITS;
  static int32_t SFX_HITS_MAX;
  static double TIME_SINCE_CLANG;
  static double MIN_TIME_CLANG;
  static bool CLANG_REST;
  // The sound files found missing this run; each is warned about once.
  static std::set<std::string> missing_files;

  // The variant counts of the effects that come in several recordings, in table order.
  static const std::vector<std::pair<const char*, int32_t>>& variantTable();
  // Puts every static back to its value at class initialisation (no objects).
  static void resetStatics();

  virtual void destroy() {}
  virtual int32_t checkSoundNum(const std::string& id);
  virtual std::string getCurrMusic();
  virtual double getCurrMusicPos();
  virtual void fadeInMusic(double duration);
  virtual void fadeOutAll(double duration, const vellum::core::Callable<void()>& callback = nullptr);
  virtual void playIntroWithLoop();
  virtual void playMusic(double position = -1);
  virtual void stopMusic();
  virtual void prepareIntroAndLoop(const std::string& id);
  virtual void prepareMusic(const std::string& id, bool looped = true);
  virtual void onEnd(const Ref& sound);
  // Picks the variant from `variety`, not the general fraction, so whether sound plays never
  // changes what a seeded battle draws.
  virtual void playRandomSFX(const std::string& id);
  // The variant picker's own source (seed 1); replace or reseed it to pin the picks.
  vellum::core::Ref<kite::math::KtRandom> variety;
  virtual void killLoopingSFX();
  virtual void killSFX(const std::string& id);
  virtual void playSFX(const std::string& id, bool loop = false);
  virtual void startSFX(const Ref& sound, bool loop);
  virtual void update(double elapsed);
  virtual void init_sfx_count();

  static void updateMusicVol();
  static void updateSFXVol();
  static void cleanupSound(const Ref& sound);
  static void clearSFX();
  static void clearInactiveSFX();
  static bool set_MUTE_MUSIC(bool value);
  static bool set_MUTE_SFX(bool value);
  static double set_VOLUME_MUSIC(double value);
  static double set_VOLUME_SFX(double value);

 private:
  static void release(const Ref& sound);
  static bool sfxExists(const std::string& id, bool lowerCase);
};

}  // namespace com::corvanta::vexil
