/*
 * Runs a scripted scene from XML: startShow copies the matching show into two parallel lists,
 * times in timeline and lines in actions, and curr_index walks both. On each frame update passes
 * the elapsed time to advance, which fires the lines that are due through doSomething. Sprites are
 * kept by name, so later lines can act on a puppet an earlier line placed. The last line, an empty
 * show and player input all end in finishScene, which the finished flag lets through once.
 */
#include "vexil/screens/State_PuppetShow.h"

#include <cmath>

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/addons/transition/KtTransitionableState.h"
#include "kite/addons/ui/U.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/input/KtInputState.h"
#include "kite/input/gamepad/KtGamepadManager.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/tweens/KtEase.h"
#include "kite/tweens/KtTween.h"
#include "kite/tweens/TweenOptions.h"
#include "kite/util/KtColor.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vellum/geom/Matrix.h"
#include "vexil/app/Main.h"
#include "vexil/creatures/Factory_Puppet.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/effects/KtPixelWind.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/GameClock.h"
#include "vexil/util/SoundManager.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::KtG;
using kite::addons::ui::U;
using kite::editors::EntitySprite;
using vellum::core::Error;
using vellum::core::make;
using vellum::core::Ref;
using vellum::xml::XmlElement;

namespace {

// Missing game data or options count as not allowed, so flashes and shakes stay off until the
// option can be read.
bool flashingAllowed() {
  return OmniData::OMNI && OmniData::OMNI->options &&
         OmniData::OMNI->options->getBool("access.flashing");
}

}  // namespace

void State_PuppetShow::init(const std::string& name, bool ending, const std::string& specialCode) {
  VEXILState::init();
  // Worked out once here and reused by stageX, so it has to be set before any line places or moves
  // a puppet.
  offsetX = offsetFor(KtG::width, KtG::height);
  Main::refreshMouse();
  Main::last_state = "puppetshow";
  currScene = name;
  special_code = specialCode;
  if (ending) {
    // rfind with position 0 can match only at the start, which makes this a prefix test:
    // "ending_good" passes and "my_ending" does not.
    if (name.rfind("ending", 0) == 0)
      isEnding = true;
    else if (name.rfind("gameover", 0) == 0)
      isGameOver = true;
  }
  GameClock::timeMult = 1;
}

double State_PuppetShow::offsetFor(int32_t width, int32_t height) {
  // The stage width follows the height: at 1920 by 1080 the stage is 1440 wide, leaving 480 over
  // and an offset of 240. A screen narrower than 4:3 gives a negative offset, such as -100 at 600
  // by 600.
  return std::trunc((width - 800.0 * height / 600.0) * 0.5);
}

XmlElement State_PuppetShow::parseShows(std::string_view text, const std::string& source) {
  // Measured before parsing, so an oversized text costs no parse.
  if (text.size() > MAX_SHOW_BYTES)
    throw Error(source + ": the puppet shows hold more than " + std::to_string(MAX_SHOW_BYTES) +
                " bytes");
  XmlElement document = XmlElement::parse(text, source);
  // Callers get the root element whether the parse hands back a document node or the element
  // itself.
  return document.isDocument() ? document.firstElement() : document;
}

void State_PuppetShow::create() {
  VEXILState::create();
  // The base create can leave the screen destroyed, and a destroyed screen must not start a show.
  if (get_destroyed()) return;
  startShow();
}

XmlElement State_PuppetShow::readShows() {
  return U::xml(DATA_ID, "xml", true, "assets/xml/", MAX_SHOW_BYTES);
}

void State_PuppetShow::startShow() {
  myXML = readShows();
  timeline.clear();
  actions.clear();
  sprites.clear();
  missing.clear();
  // A missing file reads as an empty element: no show, so the screen ends at once.
  if (myXML) {
    for (const auto& show : myXML.elements("show")) {
      // The first show with the right name wins: the break below ends the search, so a later
      // duplicate is ignored.
      if (show.optionalAttribute("name") != currScene) continue;
      const auto lines = show.elements("line");
      if (lines.size() > MAX_LINES)
        throw Error(std::string("assets/xml/") + DATA_ID + ".xml: the puppet show \"" +
                    currScene + "\" has more than " + std::to_string(MAX_LINES) + " lines");
      timeline.reserve(lines.size());
      actions.reserve(lines.size());
      for (const auto& line : lines) {
        // A time that is no number is 0: never past it, the show would stop at that line.
        const double time = U::xml_fUnbounded(line, "time", 0);
        timeline.push_back(std::isnan(time) ? 0 : time);
        // Pushed together with its time, because one index reads both lists.
        actions.push_back(line);
      }
      break;
    }
  }
  // Set before the empty case is handled; advance does nothing until it is true.
  started = true;
  if (timeline.empty()) {
    // With nothing to show, both transitions are skipped so that the player passes straight to the
    // next screen.
    kite::addons::transition::KtTransitionableState::skipNextTransIn = true;
    kite::addons::transition::KtTransitionableState::skipNextTransOut = true;
    finishScene();
  }
}

void State_PuppetShow::update(double elapsed) {
  VEXILState::update(elapsed);
  if (get_destroyed()) return;
  advance(elapsed);
  // A line fired by advance may have ended the show, in which case this frame's input is not read.
  if (finished) return;
  const bool clicked = KtG::mouse && KtG::mouse->get_justPressed();
  const bool key = KtG::keys && KtG::keys->firstJustPressed() != -1;
  const bool pad =
      KtG::gamepads && KtG::gamepads->anyButton(kite::input::KtInputState::JUST_PRESSED);
  if (clicked || key || pad) onClick(nullptr);
}

void State_PuppetShow::advance(double elapsed) {
  if (!started || finished) return;
  // Time adds up from the start of the show, so line times are absolute and not delays after the
  // previous line.
  time_elapsed += elapsed;
  // The end of the time line (or an empty one) reads no entry past the last.
  if (curr_index < timeline.size() && time_elapsed > timeline[curr_index]) onTimeThreshold();
}

// Expects curr_index to name a line that is already due, which advance has checked. With times 0,
// 0 and 2 and 0.016 seconds gone, the first two lines fire in this call and the third waits.
void State_PuppetShow::onTimeThreshold() {
  while (true) {
    doSomething(actions[curr_index]);
    // Moves on only after the line has run, since flash uses curr_index to name its line in an
    // error.
    ++curr_index;
    if (finished) return;
    if (curr_index >= timeline.size()) break;
    if (!(time_elapsed > timeline[curr_index])) return;
  }
  // Reached as soon as the last line has fired, so that line's time sets the length of the show.
  // To hold the final picture, a script can close with a later line whose id does nothing.
  lastCommand();
}

void State_PuppetShow::lastCommand() { finishScene(); }

// An id that matches no branch is ignored, though its line still keeps its place and time in the
// show.
void State_PuppetShow::doSomething(const XmlElement& line) {
  if (!line) return;
  const std::string id = U::xml_str(line, "id");
  if (id == "place_sprite")
    placeSprite(line);
  else if (id == "show_sprite")
    showSprite(line);
  else if (id == "tween_sprite")
    tweenSprite(line);
  else if (id == "animate_sprite")
    animateSprite(line);
  else if (id == "explode_sprite")
    explodeSprite(line);
  else if (id == "flash")
    flash(line);
  else if (id == "shake")
    shake(line);
  else if (id == "sfx")
    playSfx(line);
  else if (id == "music")
    playMusic(line);
}

// Returns a borrowed pointer that the sprites map owns. Null covers a name that was never placed
// as well as one that has no record, and callers then skip the line.
EntitySprite* State_PuppetShow::spriteOf(const XmlElement& line) const {
  auto it = sprites.find(U::xml_str(line, "value"));
  return it == sprites.end() ? nullptr : it->second.get();
}

int32_t State_PuppetShow::stageX(double units) const {
  // Only x takes the centring offset; stageY has none because the stage fills the full height.
  return Conventions::toInt(offsetX + std::trunc(UU::pt600(units)));
}

int32_t State_PuppetShow::stageY(double units) { return Conventions::toInt(std::trunc(UU::pt600(units))); }

// The first line for a name builds the puppet and adds it to the screen; a later one moves the
// same puppet and may change its animation.
void State_PuppetShow::placeSprite(const XmlElement& line) {
  const std::string name = U::xml_str(line, "value");
  if (missing.count(name)) return;
  if (!sprites.count(name)) {
    Ref<EntitySprite> sprite;
    if (OmniData::OMNI && OmniData::OMNI->factory_puppet)
      sprite = OmniData::OMNI->factory_puppet->get(name);
    // No record: nothing to place or animate, now or later.
    if (!sprite) {
      missing.emplace(name, true);
      return;
    }
    // Read only when the puppet is created, so alpha on a repeated place_sprite has no effect; a
    // tween is the way to change it later.
    sprite->set_alpha(U::xml_fUnbounded(line, "alpha", 1));
    add(sprite);
    sprites.emplace(name, sprite);
  }
  // The name is sure to be in the map by now, so the subscript finds an entry and never inserts an
  // empty one.
  EntitySprite& sprite = *sprites[name];
  sprite.x = stageX(U::xml_fUnbounded(line, "x", 0));
  sprite.y = stageY(U::xml_fUnbounded(line, "y", 0));
  const std::string anim = U::xml_str(line, "anim");
  if (!anim.empty() && sprite.animation) sprite.animation->play(anim, true);
}

void State_PuppetShow::showSprite(const XmlElement& line) {
  // A line without a "show" attribute hides the puppet, as the default is false.
  if (auto* sprite = spriteOf(line)) sprite->set_visible(U::xml_bool(line, "show", false));
}

// Moves and fades from the puppet's present state. Only attributes that are present and not empty
// become targets, so a line with x alone leaves y and alpha as they are.
void State_PuppetShow::tweenSprite(const XmlElement& line) {
  auto* sprite = spriteOf(line);
  if (!sprite) return;
  kite::tweens::KtTween::Values values;
  auto present = [&](const char* name) {
    auto text = line.optionalAttribute(name);
    return text && !text->empty();
  };
  if (present("x")) values.emplace_back("x", stageX(U::xml_fUnbounded(line, "x", 0)));
  if (present("y")) values.emplace_back("y", stageY(U::xml_fUnbounded(line, "y", 0)));
  if (present("alpha")) values.emplace_back("alpha", U::xml_fUnbounded(line, "alpha", 0));
  auto options = make<kite::tweens::TweenOptions>();
  options->type = kite::tweens::KtTween::ONESHOT;
  const std::string ease = U::xml_str(line, "ease");
  // Any other ease text, or none, leaves the ease that TweenOptions starts with.
  if (ease == "in")
    options->ease = &kite::tweens::KtEase::sineIn;
  else if (ease == "out")
    options->ease = &kite::tweens::KtEase::sineOut;
  else if (ease == "inOut")
    options->ease = &kite::tweens::KtEase::sineInOut;
  // A duration that is no number is none, as a missing one: the tween would carry the puppet
  // to no place, and the puppet's next tween would refuse to start from there.
  double duration = U::xml_fUnbounded(line, "duration", 0);
  if (std::isnan(duration)) duration = 0;
  // Passes the owning reference from the map and not the raw pointer; the subscript inserts
  // nothing because spriteOf has just found this name.
  kite::tweens::KtTween::tween(sprites[U::xml_str(line, "value")], values, duration, options);
}

void State_PuppetShow::animateSprite(const XmlElement& line) {
  auto* sprite = spriteOf(line);
  if (sprite && sprite->animation) sprite->animation->play(U::xml_str(line, "anim"), true);
}

// Draws the current frame at its displayed scale into a bitmap, hands that to a pixel wind at the
// same position and hides the puppet. The puppet stays in the map, so show_sprite can bring it
// back.
void State_PuppetShow::explodeSprite(const XmlElement& line) {
  auto* sprite = spriteOf(line);
  if (!sprite) return;
  auto frame = sprite->updateFramePixels();
  const double sx = sprite->scale ? sprite->scale->x : 1, sy = sprite->scale ? sprite->scale->y : 1;
  // Whole pixels, cut downwards: a 33-pixel frame at scale 1.5 gives 49. A negative scale gives a
  // negative size, which the check below turns away.
  const double w = std::trunc(sprite->frameWidth * sx), h = std::trunc(sprite->frameHeight * sy);
  auto wind = make<KtPixelWind>(sprite->x, sprite->y);
  // A frame without pixels, or one scaled past what a bitmap may hold, blows into nothing.
  if (frame && w > 0 && h > 0 && w <= U::MAX_SCALED_SIDE && h <= U::MAX_SCALED_SIDE) {
    auto bitmap = make<vellum::display::BitmapData>(static_cast<int32_t>(w),
                                                    static_cast<int32_t>(h), true, 0u);
    // Scales the frame while it is drawn, so the bitmap's pixels match the size on screen.
    const vellum::geom::Matrix matrix(sx, 0, 0, sy);
    const bool smooth = OmniData::OMNI && OmniData::OMNI->isSpriteModeHD();
    bitmap->draw(*frame, &matrix, nullptr, vellum::display::BlendMode::Normal, nullptr, smooth);
    wind->setBitmap(bitmap);
  }
  // Added even without a bitmap, so the line still hides the puppet when there are no pixels to
  // blow away.
  add(wind);
  sprite->set_visible(false);
}

// The colour is read before the option is checked, so a malformed "rgb" is reported even with
// flashing turned off.
void State_PuppetShow::flash(const XmlElement& line) {
  uint32_t colour = 0;
  try {
    if (auto c = U::xml_color(line, "rgb")) colour = static_cast<uint32_t>(*c);
  } catch (const Error& e) {
    // Adds the show's name and the line number counted from 1, which the colour reader cannot
    // know.
    throw Error(e.message() + " (puppet show \"" + currScene + "\", line " +
                std::to_string(curr_index + 1) + ")");
  }
  const double duration = U::xml_fUnbounded(line, "duration", 1);
  // A zero, negative or NaN duration fails this comparison and gives no flash.
  if (duration > 0 && flashingAllowed()) VEXILFlash(colour, duration, true);
}

void State_PuppetShow::shake(const XmlElement& line) {
  const double intensity = U::xml_fUnbounded(line, "intensity", 0);
  const double duration = U::xml_fUnbounded(line, "duration", 0);
  // Shaking is governed by the same accessibility option as flashing.
  if (flashingAllowed() && KtG::camera) KtG::camera->shake(intensity, duration);
}

void State_PuppetShow::playSfx(const XmlElement& line) {
  if (!SoundManager::GAME) return;
  const std::string name = U::xml_str(line, "value");
  if (U::xml_bool(line, "random", false))
    SoundManager::GAME->playRandomSFX(name);
  else
    SoundManager::GAME->playSFX(name);
}

void State_PuppetShow::playMusic(const XmlElement& line) {
  if (!SoundManager::GAME) return;
  // The track has to be prepared before playMusic, which takes no name of its own.
  SoundManager::GAME->prepareMusic(U::xml_str(line, "value"), true);
  SoundManager::GAME->playMusic();
}

void State_PuppetShow::onClick(const Ref<vellum::core::Object>&) { finishScene(); }

void State_PuppetShow::finishScene() {
  if (finished) return;
  // Set before the work below, so a click arriving after the last line cannot save or change
  // screens a second time.
  finished = true;
  try {
    if (auto progress = OmniData::OMNI ? OmniData::OMNI->get_currGameProgress() : nullptr)
      progress->watchedPuppetShow(currScene);
    // Saved after the show is marked as watched, so the mark is part of what is written.
    Main::saveGame();
    if (isEnding)
      Main::endPuppetShow("ending", currScene, special_code);
    else if (isGameOver)
      Main::endPuppetShow("gameover", currScene, special_code);
    else
      Main::endPuppetShow("", "", special_code);
  } catch (const Error& e) {
    // The next screen failed to build: the crash screen names it, as for a cutscene.
    Main::handleError(e, "");
  }
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::State_PuppetShow, "com.corvanta.vexil.State_PuppetShow",
                    com::corvanta::vexil::VEXILState) {}
