/*
 * Shows the start-up logo: timers draw it part by part over a black background, then it fades out
 * and the next state takes over. `create` saves the program's settings, changes them for the
 * splash and puts a sprite and a text field straight on the stage. `restore` undoes both, either
 * from `onComplete` after the fade or from `destroy` when the splash is cut short, with
 * `_settingsTaken` keeping it to one run. `_curPart` links the timers to the drawing steps.
 */
#include "kite/system/KtSplash.h"

#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "kite/system/KtAssets.h"
#include "kite/system/KtSound.h"
#include "kite/system/KtVersion.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "kite/system/frontEnds/SoundFrontEnd.h"
#include "kite/tweens/KtEase.h"
#include "kite/tweens/KtTween.h"
#include "kite/util/KtTimer.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/Sprite.h"
#include "vellum/display/Stage.h"
#include "vellum/media/Sound.h"
#include "vellum/text/TextField.h"
#include "vellum/text/TextFormat.h"

namespace kite::system {

using kite::tweens::KtTween;
using kite::tweens::TweenOptions;
using kite::util::KtTimer;
using vellum::core::make;
using vellum::core::Ref;

// Holds a class, not an instance: the state is made when the fade ends. Null ends the splash
// without a switch.
constinit const vellum::core::ClassInfo* KtSplash::nextState = nullptr;
constinit bool KtSplash::mute = false;

void KtSplash::init(int32_t maxSize) {
  KtState::init(maxSize);
  _curPart = 0;
}

void KtSplash::create() {
  _cachedBgColor = KtG::cameras->get_bgColor();
  KtG::cameras->set_bgColor(0xFF000000);
  _cachedTimestep = KtG::fixedTimestep;
  KtG::fixedTimestep = false;
  _cachedAutoPause = KtG::autoPause;
  KtG::autoPause = false;
  KtG::keys->enabled = false;
  // From here on `destroy` has settings to put back.
  _settingsTaken = true;

  // One single-run timer for each time, all started together. The callback does not look at which
  // one fired, only at how many came before it.
  for (double time : TIMES)
    make<KtTimer>()->start(time, KtTimer::Callback::bind(this, &KtSplash::timerCallback), 1);

  auto* stage = KtG::get_stage();
  int32_t w = stage->get_stageWidth();
  int32_t h = stage->get_stageHeight();

  _sprite = make<vellum::display::Sprite>();
  stage->addChild(_sprite);
  _gfx = _sprite->get_graphics();

  _text = make<vellum::text::TextField>();
  _text->set_selectable(false);
  _text->set_embedFonts(true);
  _text->set_defaultTextFormat(make<vellum::text::TextFormat>(
      std::string(KtAssets::FONT_DEFAULT), 16.0, 0xFFFFFFu, std::nullopt, std::nullopt,
      std::nullopt, std::nullopt, std::nullopt, vellum::text::TextFormatAlign::CENTER));
  _text->set_text(KtVersion::DISPLAY_NAME);
  stage->addChild(_text);

  // Comes after both objects are made, as `onResize` skips the layout without them.
  onResize(w, h);

  if (!mute) {
    // Without the jingle (or a way to play it) the splash runs silent.
    auto jingle = KtAssets::getSound("kite/sounds/kite");
    if (auto sound = KtG::sound->load(jingle)) sound->play();
  }
}

void KtSplash::destroy() {
  // A reset or a switch during the splash ends it without onComplete.
  if (_settingsTaken) restore();
  _sprite = nullptr;
  // Also the mark for `timerCallback` to do nothing, should a timer fire after the splash has
  // ended.
  _gfx = nullptr;
  _text = nullptr;
  KtState::destroy();
}

void KtSplash::restore() {
  // Cleared first, so that the `destroy` following a normal end does not write the old settings
  // over those of the next state.
  _settingsTaken = false;
  KtG::cameras->set_bgColor(_cachedBgColor);
  KtG::fixedTimestep = _cachedTimestep;
  KtG::autoPause = _cachedAutoPause;
  if (KtG::keys) KtG::keys->enabled = true;
  for (auto* object : {static_cast<vellum::display::DisplayObject*>(_sprite.get()),
                       static_cast<vellum::display::DisplayObject*>(_text.get())}) {
    // Both objects sit on the stage rather than in this state, so they have to be taken off by
    // hand.
    if (object && object->get_parent()) object->get_parent()->removeChild(object);
  }
}

void KtSplash::onResize(int32_t width, int32_t height) {
  KtState::onResize(width, height);
  if (!_sprite || !_text) return;
  double sx = KtG::game ? KtG::game->get_scaleX() : 1;
  double sy = KtG::game ? KtG::game->get_scaleY() : 1;
  _sprite->set_x(width * 0.5);
  // For a height of 960 and a scale of 2, the sprite's origin is at 480 - 40 = 440 and the text at
  // 440 + 160 = 600.
  _sprite->set_y(height * 0.5 - 20 * sy);
  // Divided by the scale that is applied below: 1280 at scale 2 gives 640, which covers the full
  // 1280 again and keeps the text centred.
  _text->set_width(width / sx);
  _text->set_x(0);
  _text->set_y(_sprite->get_y() + 80 * sy);
  _text->set_scaleX(sx);
  _sprite->set_scaleX(sx);
  _text->set_scaleY(sy);
  _sprite->set_scaleY(sy);
}

void KtSplash::timerCallback(const Ref<KtTimer>& /*timer*/) {
  if (!_gfx || _curPart >= static_cast<int32_t>(TIMES.size())) return;
  switch (_curPart) {
    case 0:
      drawGreen();
      break;
    case 1:
      drawYellow();
      break;
    case 2:
      drawRed();
      break;
    case 3:
      drawBlue();
      break;
    default:
      drawLightBlue();
      break;
  }
  // The text takes the colour at the same index as the part just drawn.
  _text->set_textColor(COLORS[static_cast<size_t>(_curPart)]);
  _text->set_text(KtVersion::DISPLAY_NAME);
  ++_curPart;
  // After the last part both objects fade together; only the sprite's tween carries `onComplete`,
  // so the end is handled once.
  if (_curPart == static_cast<int32_t>(TIMES.size())) {
    auto fade = make<TweenOptions>();
    fade->ease = &kite::tweens::KtEase::quadOut;
    fade->onComplete = TweenOptions::Callback::bind(this, &KtSplash::onComplete);
    KtTween::tween(_sprite, {{"alpha", 0.0}}, 3.0, fade);
    auto textFade = make<TweenOptions>();
    textFade->ease = &kite::tweens::KtEase::quadOut;
    KtTween::tween(_text, {{"alpha", 0.0}}, 3.0, textFade);
  }
}

// The logo's parts around the sprite's origin: the square spans -50 … 50 on both axes.
void KtSplash::drawGreen() {
  KtAssets::drawLogoPart(*_gfx, KtAssets::logoParts()[0], -50, -50);
}

void KtSplash::drawYellow() {
  KtAssets::drawLogoPart(*_gfx, KtAssets::logoParts()[1], -50, -50);
}

void KtSplash::drawRed() {
  KtAssets::drawLogoPart(*_gfx, KtAssets::logoParts()[2], -50, -50);
}

void KtSplash::drawBlue() {
  KtAssets::drawLogoPart(*_gfx, KtAssets::logoParts()[3], -50, -50);
}

void KtSplash::drawLightBlue() {
  KtAssets::drawLogoPart(*_gfx, KtAssets::logoParts()[4], -50, -50);
}

void KtSplash::onComplete(const Ref<KtTween>& /*tween*/) {
  // Runs before the next state is made, so that state starts from the program's own settings and
  // not the splash's.
  restore();
  if (nextState && KtG::game) {
    auto next = vellum::core::cast<KtState>(nextState->create());
    if (!next)
      throw vellum::core::Error("The state class " + nextState->name() +
                                " does not make a KtState");
    KtG::switchState(next);
    KtG::game->_gameJustStarted = true;
  }
}

}  // namespace kite::system

VELLUM_DEFINE_CLASS(kite::system::KtSplash, "kite.system.KtSplash", kite::KtState) {
  c.constructor();
}
