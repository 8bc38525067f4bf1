/*
 * Turns mouse and touch state into a button's status, events, animation and label placement. Each
 * update of a visible button looks for a pointer over it, camera by camera; a hit leads through
 * updateStatus to the down or over handler, and a lost overlap to the out handler. Release has two
 * paths: a stage MOUSE_UP listener for the mouse, and updateButton for touches. Handlers settle
 * the state before they fire, and since a callback may destroy the button, the update path tests
 * get_destroyed() afterwards.
 */
#include "kite/ui/KtTypedButtonBase.h"

#include <algorithm>
#include <cmath>

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/atlas/KtAtlas.h"
#include "kite/graphics/atlas/KtNode.h"
#include "kite/graphics/frames/KtImageFrame.h"
#include "kite/graphics/frames/KtTileFrames.h"
#include "kite/input/KtInput.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/input/mouse/KtMouseButton.h"
#include "kite/input/touch/KtTouch.h"
#include "kite/input/touch/KtTouchManager.h"
#include "kite/math/KtPoint.h"
#include "kite/system/KtSound.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/ui/GraphicButton.h"
#include "kite/ui/KtButtonEvent.h"
#include "kite/util/KtDestroyUtil.h"
#include "vellum/Assets.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/Stage.h"
#include "vellum/events/Event.h"
#include "vellum/events/MouseEvent.h"

namespace kite::ui {

using kite::input::IKtInput;
using kite::input::KtInput;
using kite::input::KtPointer;
using kite::input::mouse::KtMouseButton;
using kite::input::touch::KtTouch;
using kite::math::KtPoint;
using kite::util::KtDestroyUtil;
using vellum::core::Callable;
using vellum::core::make;
using vellum::core::Ref;

namespace {

constexpr const char* DEFAULT_GRAPHIC = "kite/images/ui/button.png";
using Listener = Callable<void(vellum::events::Event&)>;

}  // namespace

void KtTypedButtonBase::init(double x_, double y_, Callable<void()> onClick) {
  // Indexed by status; the last entry moves the label down by one pixel.
  labelOffsets = {KtPoint::get(0, 0), KtPoint::get(0, 0), KtPoint::get(0, 1)};
  _pointerPoint = KtPoint::get();
  KtSprite::init(x_, y_);
  loadDefaultGraphic();
  onUp = make<KtButtonEvent>(std::move(onClick));
  onDown = make<KtButtonEvent>();
  onOver = make<KtButtonEvent>();
  onOut = make<KtButtonEvent>();
  set_status(NORMAL);
  // A zero factor keeps the button in place on screen while the camera scrolls. setSpriteLabel
  // hands this same point to the label.
  scrollFactor->set(0, 0);
  listenToStage();
  input = make<KtInput>(0);
}

// Can be called repeatedly: without a stage it leaves _listening false and update() tries again,
// and once registered the flag prevents a second listener.
void KtTypedButtonBase::listenToStage() {
  if (_listening || get_destroyed()) return;
  vellum::display::Stage* stage = KtG::get_stage();
  if (!stage) return;
  stage->addEventListener(vellum::events::MouseEvent::MOUSE_UP,
                          Listener::bind(this, &KtTypedButtonBase::onUpEventListener));
  _listening = true;
}

void KtTypedButtonBase::destroy() {
  if (_spriteLabel) {
    // The label shares the button's scroll factor, which the button gives back itself.
    _spriteLabel->scrollFactor = nullptr;
    _spriteLabel->destroy();
  }
  // Going through the setter runs labelChanged, so the typed `label` of the subclass drops its
  // reference too.
  setSpriteLabel(nullptr);
  _spriteLabel = nullptr;
  for (auto* event : {&onUp, &onDown, &onOver, &onOut}) *event = KtDestroyUtil::destroy(*event);
  for (auto& p : labelOffsets) KtDestroyUtil::put(p);
  labelOffsets.clear();
  labelAlphas.clear();
  currentInput = nullptr;
  input = nullptr;
  _pointerPoint = KtDestroyUtil::put(_pointerPoint);
  // The binding has to name the same object and method as in listenToStage to match the registered
  // listener.
  if (_listening) {
    if (vellum::display::Stage* stage = KtG::get_stage())
      stage->removeEventListener(vellum::events::MouseEvent::MOUSE_UP,
                                 Listener::bind(this, &KtTypedButtonBase::onUpEventListener));
    _listening = false;
  }
  KtSprite::destroy();
}

void KtTypedButtonBase::update(double elapsed) {
  if (!_listening) listenToStage();
  KtSprite::update(elapsed);
  // Updated before the handlers below can press or release it, so a press made during this call is
  // not advanced until the next update.
  if (input) input->update();
  if (!visible) return;
  updateButton();
  if (get_destroyed()) return;
  // Compares with the status of the last pass, so an animation starts once per change, and a
  // status that changes and returns within one step starts none.
  if (status != lastStatus) {
    updateStatusAnimation();
    lastStatus = status;
  }
}

void KtTypedButtonBase::draw() {
  KtSprite::draw();
  if (_spriteLabel && _spriteLabel->visible) {
    // Passed on at each draw, so a change of the button's cameras reaches the label. Drawing it
    // after the sprite puts the text on top of the face.
    _spriteLabel->set_cameras(_cameras);
    _spriteLabel->draw();
  }
}

double KtTypedButtonBase::set_x(double value) {
  KtSprite::set_x(value);
  updateLabelPosition();
  return x;
}

double KtTypedButtonBase::set_y(double value) {
  KtSprite::set_y(value);
  updateLabelPosition();
  return y;
}

// Registers the three status animations again for each loaded graphic, because their frame indexes
// are clamped to its frame count.
void KtTypedButtonBase::graphicLoaded() {
  KtSprite::graphicLoaded();
  setupAnimation("normal", NORMAL);
  setupAnimation("highlight", HIGHLIGHT);
  setupAnimation("pressed", PRESSED);
}

double KtTypedButtonBase::set_alpha(double value) {
  KtSprite::set_alpha(value);
  updateLabelAlpha();
  return alpha;
}

void KtTypedButtonBase::loadDefaultGraphic() {
  // The program's built-in table carries the picture; an engine without that table (tools,
  // tests) draws the same picture itself.
  Ref<kite::graphics::KtGraphic> g;
  if (vellum::Assets::exists(DEFAULT_GRAPHIC, "IMAGE")) {
    g = KtG::bitmap->get(DEFAULT_GRAPHIC);
    // Most buttons replace it at once. Made once a run and kept by the asset cache, it is
    // copied once a screen into that screen's cache, which disposes of its copy when cleared.
    if (!g) {
      if (auto pixels = vellum::Assets::getBitmapData(DEFAULT_GRAPHIC, true))
        g = KtG::bitmap->add(kite::system::KtGraphicAsset(pixels->clone()), false,
                             std::string(DEFAULT_GRAPHIC));
    }
    // Keeps the graphic cached while no button uses it, so the next button finds it with the get
    // above instead of cloning the pixels again.
    if (g) g->set_destroyOnNoUse(false);
  }
  if (!g) g = kite::graphics::KtGraphic::fromClass(GraphicButton::staticClass());
  if (g) loadGraphic(g, true, GraphicButton::WIDTH, GraphicButton::FRAME_HEIGHT);
}

void KtTypedButtonBase::setupAnimation(const std::string& name, int32_t frameIndex) {
  // Clamps to the frames that exist: frame 2 of a two-frame graphic becomes min(2, 1) = 1, and
  // with no frames the result is 0. A single-frame graphic therefore shows the same picture in
  // each status.
  const int32_t index = std::max(0, std::min(frameIndex, numFrames - 1));
  using FrameList = kite::animation::KtAnimationController::FrameList;
  animation->add(name, std::make_shared<FrameList>(FrameList{index}));
}

void KtTypedButtonBase::updateStatusAnimation() {
  // A status outside the list leaves the current animation running.
  if (status >= 0 && status < static_cast<int32_t>(statusAnimations.size()))
    animation->play(statusAnimations[status]);
}

// Packs the button's bitmap into the atlas first and the label's second. False can therefore also
// mean that the button already uses its atlas frames but the label could not be packed.
bool KtTypedButtonBase::stampOnAtlas(const Ref<kite::graphics::atlas::KtAtlas>& atlas) {
  if (!atlas || !graphic) return false;
  auto node = atlas->addNode(graphic->bitmap, graphic->key);
  if (!node) return false;
  auto sheet = std::dynamic_pointer_cast<kite::graphics::frames::KtTileFrames>(frames);
  // Frames that are not a tile sheet are cut at the current frame size.
  auto tileSize = sheet && sheet->tileSize ? KtPoint::get(sheet->tileSize->x, sheet->tileSize->y)
                                           : KtPoint::get(frameWidth, frameHeight);
  auto tiles = node->getTileFrames(tileSize);
  if (!tiles) return false;
  set_frames(tiles);
  if (!_spriteLabel) return true;
  const auto& labelGraphic = _spriteLabel->get_graphic();
  if (!labelGraphic) return false;
  auto labelNode = atlas->addNode(labelGraphic->bitmap, labelGraphic->key);
  if (!labelNode) return false;
  if (auto f = labelNode->getImageFrame()) _spriteLabel->set_frames(f);
  return true;
}

void KtTypedButtonBase::updateButton() {
  bool overlap = checkMouseOverlap();
  // Touches are examined only when no mouse button gave a hit, so one pointer at most drives the
  // status in a step.
  if (!overlap) overlap = checkTouchOverlap();
  if (get_destroyed()) return;
  // A mouse release arrives through onUpEventListener, so only touches are handled here.
  // onUpHandler clears currentInput and returns to NORMAL, which keeps the test below from also
  // firing onOut for the same release, unless the callback changes the status again.
  if (currentInput && currentInput->get_justReleased() &&
      dynamic_cast<KtTouch*>(currentInput.get()) && overlap) {
    onUpHandler();
    if (get_destroyed()) return;
  }
  if (status != NORMAL && (!overlap || (currentInput && currentInput->get_justReleased())))
    onOutHandler();
}

bool KtTypedButtonBase::checkMouseOverlap() {
  const Ref<kite::input::mouse::KtMouse>& mouse = KtG::mouse;
  if (!mouse) return false;
  const Ref<KtCameraList> cameras = get_cameras();
  if (!cameras) return false;
  for (const auto& camera : *cameras) {
    for (int32_t id : mouseButtons) {
      Ref<KtMouseButton> button = KtMouseButton::getByID(id);
      if (button && checkInput(*mouse, button, button->justPressedPosition, camera)) return true;
      if (get_destroyed()) return false;
    }
  }
  return false;
}

bool KtTypedButtonBase::checkTouchOverlap() {
  const Ref<kite::input::touch::KtTouchManager>& touches = KtG::touches;
  if (!touches) return false;
  const Ref<KtCameraList> cameras = get_cameras();
  if (!cameras) return false;
  for (const auto& camera : *cameras) {
    for (size_t i = 0; i < touches->list.size(); ++i) {
      // Copied so that the touch outlives the callbacks checkInput may run, even if they remove it
      // from the list.
      Ref<KtTouch> touch = touches->list[i];
      if (checkInput(*touch, touch, touch->justPressedPosition, camera)) return true;
      if (get_destroyed()) return false;
    }
  }
  return false;
}

bool KtTypedButtonBase::checkInput(const KtPointer& pointer, const Ref<IKtInput>& record,
                                   const Ref<KtPoint>& justPressedPosition,
                                   const Ref<KtCamera>& camera) {
  // Limits how far the pressing pointer may travel; infinity switches this off. With a limit of
  // 10, a move of 6 across and 8 down is exactly 10 and still counts, while anything longer is
  // treated as no overlap, so updateButton runs onOutHandler.
  if (!std::isinf(maxInputMovement) && record.get() == currentInput.get() && justPressedPosition) {
    pointer.getScreenPosition(nullptr, _pointerPoint);
    if (_pointerPoint->distanceTo(justPressedPosition) > maxInputMovement) return false;
  }
  // Reuses the scratch point, so the distance test above has to be finished with the screen
  // position by now.
  pointer.getWorldPosition(camera, _pointerPoint);
  if (!overlapsPoint(_pointerPoint, true, camera)) return false;
  // With pointerLights off, a pointer that merely hovers does not count as an overlap and cannot
  // highlight the button. The current input is exempt, so the button does not lose the pointer
  // that pressed it.
  if (KtG::game && !KtG::game->pointerLights && !record->get_pressed() &&
      !record->get_justPressed() && !record->get_justReleased() &&
      record.get() != currentInput.get())
    return false;
  updateStatus(record);
  return true;
}

void KtTypedButtonBase::updateStatus(const Ref<IKtInput>& record) {
  // A fresh press is taken whatever the status. Otherwise only a NORMAL button reacts, so a
  // pointer resting on it fires onOver once per entry instead of on each update; with
  // allowSwiping, a pointer already held down when it arrives counts as a press.
  if (record->get_justPressed()) {
    currentInput = record;
    onDownHandler();
  } else if (status == NORMAL) {
    if (allowSwiping && record->get_pressed())
      onDownHandler();
    else
      onOverHandler();
  }
}

void KtTypedButtonBase::updateLabelPosition() {
  if (!_spriteLabel || status < 0 || status >= static_cast<int32_t>(labelOffsets.size())) return;
  // Floors the position before adding the offset so the label follows a pixel-aligned face: x =
  // 10.7 with offset -1 gives 9, not 9.7.
  const double bx = pixelPerfectPosition ? std::floor(x) : x;
  const double by = pixelPerfectPosition ? std::floor(y) : y;
  _spriteLabel->set_x(bx + labelOffsets[status]->x);
  _spriteLabel->set_y(by + labelOffsets[status]->y);
}

void KtTypedButtonBase::updateLabelAlpha() {
  // Scales by the button's own alpha: 0.5 with a label alpha of 0.8 gives 0.4. A status without an
  // entry in labelAlphas leaves the label's alpha as it was.
  if (_spriteLabel && status >= 0 && static_cast<int32_t>(labelAlphas.size()) > status)
    _spriteLabel->set_alpha(alpha * labelAlphas[status]);
}

void KtTypedButtonBase::onUpEventListener(vellum::events::Event&) {
  if (get_destroyed()) return;
  // The event comes for releases anywhere on the stage. PRESSED stands in for an overlap test,
  // because updateButton resets the status once the pointer leaves.
  if (visible && exists && active && status == PRESSED) onUpHandler();
}

void KtTypedButtonBase::fire(const Ref<KtButtonEvent>& event) {
  // The callback may destroy the button and its events: hold the event and the callback.
  if (!event) return;
  Ref<KtButtonEvent> held = event;
  if (held->callback) {
    // A copy, because destroying the event clears its callback member while the function is still
    // running.
    Callable<void()> callback = held->callback;
    callback();
  }
  if (held->sound) held->sound->play(true, 0);
}

// State is settled before firing, so the callback sees a released button, and no member is touched
// afterwards in case the callback destroyed it.
void KtTypedButtonBase::onUpHandler() {
  set_status(NORMAL);
  if (input) input->release();
  currentInput = nullptr;
  fire(onUp);
}

void KtTypedButtonBase::onDownHandler() {
  set_status(PRESSED);
  if (input) input->press();
  fire(onDown);
}

void KtTypedButtonBase::onOverHandler() {
  set_status(HIGHLIGHT);
  fire(onOver);
}

// Keeps currentInput, unlike onUpHandler, so a pointer that slid off is still recognised in
// checkInput when it returns.
void KtTypedButtonBase::onOutHandler() {
  set_status(NORMAL);
  if (input) input->release();
  fire(onOut);
}

// Leaves the animation alone; update() notices the difference from lastStatus and plays it.
int32_t KtTypedButtonBase::set_status(int32_t value) {
  status = value;
  updateLabelAlpha();
  return status;
}

// Input is null after destroy, and these four queries then answer false.
bool KtTypedButtonBase::get_justReleased() const { return input && input->get_justReleased(); }
bool KtTypedButtonBase::get_released() const { return input && input->get_released(); }
bool KtTypedButtonBase::get_pressed() const { return input && input->get_pressed(); }
bool KtTypedButtonBase::get_justPressed() const { return input && input->get_justPressed(); }

void KtTypedButtonBase::setSpriteLabel(const Ref<KtSprite>& value) {
  // Returns the label's own point to the pool and shares the button's, so later scroll factor
  // changes affect both. The inequality test matters when the same label is set again: without it,
  // the shared point would go back to the pool while still in use.
  if (value && value->scrollFactor != scrollFactor) {
    KtDestroyUtil::put(value->scrollFactor);
    value->scrollFactor = scrollFactor;
  }
  _spriteLabel = value;
  labelChanged();
  updateLabelPosition();
}

}  // namespace kite::ui

VELLUM_DEFINE_CLASS(kite::ui::KtTypedButtonBase, "kite.ui.KtTypedButtonBase", kite::KtSprite) {
  using kite::ui::KtTypedButtonBase;
  // Writes to status by name go through set_status, so they refresh the label's alpha as well.
  c.field("allowSwiping", &KtTypedButtonBase::allowSwiping)
      .field("maxInputMovement", &KtTypedButtonBase::maxInputMovement)
      .property("status", &KtTypedButtonBase::status, &KtTypedButtonBase::set_status)
      .field("onUp", &KtTypedButtonBase::onUp)
      .field("onDown", &KtTypedButtonBase::onDown)
      .field("onOver", &KtTypedButtonBase::onOver)
      .field("onOut", &KtTypedButtonBase::onOut)
      .field("lastStatus", &KtTypedButtonBase::lastStatus)
      .accessor("justReleased", &KtTypedButtonBase::get_justReleased)
      .accessor("released", &KtTypedButtonBase::get_released)
      .accessor("pressed", &KtTypedButtonBase::get_pressed)
      .accessor("justPressed", &KtTypedButtonBase::get_justPressed);
}
