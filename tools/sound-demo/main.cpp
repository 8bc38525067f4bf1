// Plays the engine's jingle "kite/sounds/kite.ogg" looped through an engine sound, fading in
// over the first second while its pan sweeps from side to side, then quits. With --title it
// plays the game's title music through the game's sound manager instead: the intro, then the
// loop (run it where make-content ran).
//
//   sound-demo [--title] [--seconds N]      (default 3)
//
// With SDL_AUDIODRIVER=disk SDL writes what the audio device received to a file
// (SDL_DISKAUDIOFILE, "sdlaudio.raw" by default): 32-bit float stereo samples at 44100 Hz.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>

#include "kite/system/KtSound.h"
#include "kite/tweens/KtTween.h"
#include "kite/tweens/KtTweenManager.h"
#include "loom/Assets.h"
#include "loom/app/Application.h"
#include "loom/app/Config.h"
#include "loom/media/Mixer.h"
#include "vellum/core/ArgReader.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vexil/app/Main.h"
#include "vexil/util/SoundManager.h"
#include "vexil/util/UU.h"

using vellum::core::make;
using vellum::core::Ref;

namespace {

class Demo : public loom::app::Application {
 public:
  double seconds = 3;
  bool title = false;
  Ref<kite::system::KtSound> sound;
  Ref<com::corvanta::vexil::SoundManager> manager;
  Ref<kite::tweens::KtTweenManager> tweens;

  void onStart() override {
    _start = clock();
    _last = _start;
    tweens = make<kite::tweens::KtTweenManager>();
    kite::tweens::KtTween::manager = tweens;
    if (title) {
      startTitle();
      return;
    }
    sound = make<kite::system::KtSound>();
    sound->loadEmbedded("kite/sounds/kite.ogg", true);
    if (!sound->sound()) throw vellum::core::Error("sound-demo: kite/sounds/kite.ogg not found");
    sound->fadeIn(1.0);
    if (!sound->get_playing()) throw vellum::core::Error("sound-demo: the jingle does not play");
    std::printf("sound-demo: playing for %s s (%s)\n", vellum::core::Num::toText(seconds).c_str(),
                loom::media::Mixer::shared().deviceOpen() ? "audio device" : "no audio device");
  }

  void onFrame() override {
    const int64_t now = clock();
    const double elapsed = static_cast<double>(now - _last) / 1000.0;
    const double t = static_cast<double>(now - _start) / 1000.0;
    _last = now;
    tweens->update(elapsed);
    if (title) {
      using SM = com::corvanta::vexil::SoundManager;
      // The hand-over runs in the completion event, before this frame's step.
      manager->update(elapsed);
      if (_intro && !SM::playingIntro) {
        _intro = false;
        std::printf("sound-demo: the loop starts at %s s\n", vellum::core::Num::toText(t).c_str());
      }
      if (t >= seconds) quit(0);
      return;
    }
    // Left to right and back every two seconds.
    sound->set_pan(std::sin(t * std::numbers::pi));
    sound->update(elapsed);
    if (t >= seconds) quit(0);
  }

 private:
  void startTitle() {
    using SM = com::corvanta::vexil::SoundManager;
    manager = make<SM>();
    com::corvanta::vexil::SoundManager::GAME = manager;
    com::corvanta::vexil::UU::playTitleMusic();
    if (!SM::bgm1->get_playing())
      throw vellum::core::Error("sound-demo: the title music is missing (run make-content here)");
    std::printf("sound-demo: title music for %s s (%s)\n",
                vellum::core::Num::toText(seconds).c_str(),
                loom::media::Mixer::shared().deviceOpen() ? "audio device" : "no audio device");
  }

  bool _intro = true;
  int64_t _start = 0;
  int64_t _last = 0;
};

const char* USAGE =
    "usage: sound-demo [--title] [--seconds N]\n"
    "  plays the engine's jingle (--title: the game's title music, where make-content ran)\n"
    "  for N seconds, 0 to 3600 (default 3)\n";

int run(const vellum::core::ArgReader& reader) {
  double seconds = 3;
  if (const std::string* text = reader.value("--seconds")) {
    size_t used = 0;
    seconds = vellum::core::Num::parseFloat(*text, &used);
    if (used != text->size() || !(seconds >= 0 && seconds <= 3600))
      return reader.refuse("--seconds takes a number from 0 to 3600, not " + *text);
  }
  const bool title = reader.has("--title");
  loom::Assets::initialize();
  auto app = make<Demo>();
  app->seconds = seconds;
  app->title = title;
  loom::app::Config config;
  config.windows.clear();
  app->create(config);
  int code = app->exec();
  if (app->sound) app->sound->stop();
  if (app->manager) app->manager->stopMusic();
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  vellum::core::ArgReader reader("sound-demo", USAGE);
  reader.flag("--title").option("--seconds");
  if (const int code = reader.read(argc, argv); code >= 0) return code;
  return vellum::core::Error::runGuarded([&] { return run(reader); });
}
