/*
 * Drives a button made of two looks and up to two labels, kept as members of a sprite group. Each
 * update recomputes _status from the mouse and the normal look's box, then swaps visibility and
 * fires the enter or leave callback when the status has changed. A click takes another path: the
 * stage's release event reaches onMouseUp, which reads the _status that update left behind. Both
 * colour setters paint through rebuildLook and the bitmap cache, and the part setters share
 * replacePart. init has to run first, since it makes the parts and takes _hitRect.
 */
#include "kite/addons/ui/KtButtonPlus.h"

#include <algorithm>

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/addons/display/KtExtendedSprite.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/input/mouse/KtMouseButton.h"
#include "kite/math/KtMath.h"
#include "kite/math/KtRect.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/text/KtText.h"
#include "kite/util/KtDestroyUtil.h"
#include "kite/util/KtGradient.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/Stage.h"
#include "vellum/events/Event.h"
#include "vellum/events/MouseEvent.h"

namespace kite::addons::ui {

namespace {

using kite::addons::display::KtExtendedSprite;
using kite::util::KtDestroyUtil;
using vellum::core::Callable;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;
using Listener = Callable<void(vellum::events::Event&)>;

// A callback may destroy the button: it runs from a copy.
void call(const Callable<void()>& callback) {
  if (!callback) return;
  Callable<void()> held = callback;
  held();
}

}  // namespace

void KtButtonPlus::init(double x_, double y_, Callable<void()> callback,
                        std::optional<std::string> label, int32_t width, int32_t height) {
  _hitRect = kite::math::KtRect::get();
  KtTypedSpriteGroup<KtSprite>::init(x_, y_);
  onClickCallback = std::move(callback);
  set_buttonNormal(make<KtExtendedSprite>(0.0, 0.0));
  // rebuildLook reads the width and height from the look itself, so the size has to be set before
  // the colours are.
  buttonNormal->setSize(width, height);
  updateInactiveButtonColors(offColor);
  buttonNormal->set_solid(false);
  set_buttonHighlight(make<KtExtendedSprite>(0.0, 0.0));
  buttonHighlight->setSize(width, height);
  updateActiveButtonColors(onColor);
  buttonHighlight->set_solid(false);
  buttonHighlight->set_visible(false);
  // With no old part in the field, replacePart puts nothing in the group, so the parts made here
  // are added by hand.
  add(buttonNormal);
  add(buttonHighlight);
  // Without a label both text fields stay null, which is why updateButton tests textNormal before
  // it switches them.
  if (!label) return;
  auto makeText = [&] {
    auto t = make<kite::text::KtText>(0.0, 3.0, static_cast<double>(width), *label);
    t->setFormat(std::nullopt, 8, kite::util::KtColor(0xFFFFFFu), true,
                 kite::text::KtTextAlign::CENTER);
    return t;
  };
  set_textNormal(makeText());
  set_textHighlight(makeText());
  textHighlight->set_visible(false);
  add(textNormal);
  add(textHighlight);
}

void KtButtonPlus::destroy() {
  if (_initialized) {
    if (vellum::display::Stage* stage = KtG::get_stage())
      stage->removeEventListener(vellum::events::MouseEvent::MOUSE_UP,
                                 Listener::bind(this, &KtButtonPlus::onMouseUp));
    _initialized = false;
  }
  buttonNormal = KtDestroyUtil::destroy(buttonNormal);
  buttonHighlight = KtDestroyUtil::destroy(buttonHighlight);
  textNormal = KtDestroyUtil::destroy(textNormal);
  textHighlight = KtDestroyUtil::destroy(textHighlight);
  _hitRect = KtDestroyUtil::put(_hitRect);
  onClickCallback = nullptr;
  enterCallback = nullptr;
  leaveCallback = nullptr;
  KtTypedSpriteGroup<KtSprite>::destroy();
}

void KtButtonPlus::update(double elapsed) {
  // The stage may not exist yet, so each update tries again until one is found; _initialized keeps
  // the listener from being added twice.
  if (!_initialized && !get_destroyed()) {
    if (vellum::display::Stage* stage = KtG::get_stage()) {
      // Bound weakly: a button dropped without destroy is still freed.
      stage->addEventListener(vellum::events::MouseEvent::MOUSE_UP,
                              Listener::bind(this, &KtButtonPlus::onMouseUp));
      _initialized = true;
    }
  }
  KtTypedSpriteGroup<KtSprite>::update(elapsed);
  if (!get_destroyed()) updateButton();
}

void KtButtonPlus::updateButton() {
  if (!buttonNormal || !_hitRect) return;
  const int32_t previous = _status;
  bool offAll = true;
  const Ref<KtCameraList> cameras = buttonNormal->get_cameras();
  if (cameras) {
    const auto left = kite::input::mouse::KtMouseButton::getByID(
        kite::input::mouse::KtMouseButton::LEFT);
    // The camera takes no part in the test, which repeats once per camera.
    for (size_t i = 0; i < cameras->size(); ++i) {
      KtExtendedSprite& look = *buttonNormal;
      _hitRect->set(look.x, look.y, look.get_width(), look.get_height());
      if (!kite::math::KtMath::mouseInKtRect(true, _hitRect)) continue;
      offAll = false;
      // A press wins over a highlight: from 1 a press gives 2, and the next line, which lifts only
      // 0, leaves the 2 alone while the mouse stays.
      if (left && left->get_justPressed()) _status = PRESSED;
      if (_status == NORMAL) _status = HIGHLIGHT;
    }
  }
  // Leaving drops PRESSED as well, so a press dragged off the button no longer clicks on release.
  // Having no cameras counts as leaving.
  if (offAll) _status = NORMAL;
  // A step without a change stops here, so the callbacks run once per transition and not once per
  // step.
  if (_status == previous) return;
  auto show = [](const auto& part, bool on) {
    if (part) part->set_visible(on);
  };
  if (_status == NORMAL) {
    show(buttonHighlight, false);
    show(buttonNormal, true);
    if (textNormal) {
      show(textHighlight, false);
      show(textNormal, true);
    }
    // Called after the looks are switched and with nothing following, because the callback may
    // destroy the button.
    call(leaveCallback);
  } else if (_status == HIGHLIGHT) {
    show(buttonNormal, false);
    show(buttonHighlight, true);
    if (textNormal) {
      show(textNormal, false);
      show(textHighlight, true);
    }
    call(enterCallback);
  }
}

void KtButtonPlus::onMouseUp(vellum::events::Event&) {
  if (get_destroyed()) return;
  // A button hidden or made inactive while pressed may still hold PRESSED, so the flags are tested
  // here as well.
  if (exists && visible && active && _status == PRESSED) call(onClickCallback);
}

void KtButtonPlus::updateInactiveButtonColors(const std::vector<uint32_t>& colors) {
  offColor = colors;
  rebuildLook(buttonNormal, offColor);
}

void KtButtonPlus::updateActiveButtonColors(const std::vector<uint32_t>& colors) {
  onColor = colors;
  rebuildLook(buttonHighlight, onColor);
}

// Each colour is written as its low 24 bits, then its alpha, in decimal: 0xFF008000 and 0xFF00FF00
// give "[32768_255, 65280_255, ]", with the separator kept after the last one.
std::string KtButtonPlus::lookKey(double width, double height,
                                  const std::vector<uint32_t>& colors) {
  std::string key = "Gradient: " + Num::toText(width) + " x " + Num::toText(height) + ", colors: [";
  for (uint32_t c : colors)
    key += std::to_string(c & 0xFFFFFFu) + "_" + std::to_string(c >> 24) + ", ";
  return key + "]";
}

// Paints a bitmap for this size and these colours if the cache lacks one, then hands the cached
// one to the look. A null look is skipped, so a colour setter then just stores its colours.
void KtButtonPlus::rebuildLook(const Look& look, const std::vector<uint32_t>& colors) {
  if (!look) return;
  const double w = look->get_width(), h = look->get_height();
  const std::string key = lookKey(w, h, colors);
  if (!KtG::bitmap->get(key)) {
    const int32_t iw = std::max(1, Num::toInt(w)), ih = std::max(1, Num::toInt(h));
    auto graphic = KtG::bitmap->create(iw, ih, 0u, false, key);
    // The whole bitmap is filled with the border colour and the gradient is laid over it from (1,
    // 1): a 100 x 20 look gets a 98 x 18 gradient, which leaves one pixel of border on each side.
    graphic->bitmap->fillRect(vellum::geom::Rectangle(0, 0, w, h), borderColor);
    // A look too small for a frame around it is all border.
    const int32_t gw = Num::toInt(w - 2), gh = Num::toInt(h - 2);
    if (gw > 0 && gh > 0 && !colors.empty())
      kite::util::KtGradient::overlayGradientOnBitmapData(graphic->bitmap, gw, gh, colors, 1, 1);
  }
  look->set_pixels(KtG::bitmap->get(key)->bitmap);
}

void KtButtonPlus::loadButtonGraphic(const Ref<KtSprite>& normal, const Ref<KtSprite>& highlight) {
  buttonNormal->set_pixels(normal->get_pixels());
  buttonHighlight->set_pixels(highlight->get_pixels());
  if (_status == HIGHLIGHT)
    buttonNormal->set_visible(false);
  else
    buttonHighlight->set_visible(false);
}

std::string KtButtonPlus::set_text(const std::string& value) {
  if (textNormal && textNormal->text != value) {
    textNormal->set_text(value);
    if (textHighlight) textHighlight->set_text(value);
  }
  return value;
}

// ownStatus is the status in which the part is shown. When the current one differs, the new part
// is hidden and its partner shown: a new highlight set while the status is NORMAL comes in hidden.
template <typename T>
Ref<T> KtButtonPlus::replacePart(Ref<T>& field, const Ref<T>& partner, const Ref<T>& value,
                                 int32_t ownStatus, bool replaceFirst) {
  if (!value) {
    field = nullptr;
    return value;
  }
  // The part it holds already stays: destroying it to put it back would leave a dead part.
  if (value == field) return value;
  // The two fields may hold the same part, which must outlive its removal from one of them.
  if (field && field != partner) field->destroy();
  auto visibility = [&] {
    if (_status == ownStatus) return;
    value->set_visible(false);
    if (partner) partner->set_visible(true);
  };
  if (!replaceFirst) visibility();
  if (field && group) group->replace(field, value);
  if (replaceFirst) visibility();
  field = value;
  return value;
}

KtButtonPlus::Look KtButtonPlus::set_buttonNormal(const Look& value) {
  return replacePart(buttonNormal, buttonHighlight, value, NORMAL, true);
}

KtButtonPlus::Look KtButtonPlus::set_buttonHighlight(const Look& value) {
  return replacePart(buttonHighlight, buttonNormal, value, HIGHLIGHT, false);
}

KtButtonPlus::Label KtButtonPlus::set_textNormal(const Label& value) {
  return replacePart(textNormal, textHighlight, value, NORMAL, false);
}

KtButtonPlus::Label KtButtonPlus::set_textHighlight(const Label& value) {
  return replacePart(textHighlight, textNormal, value, HIGHLIGHT, false);
}

}  // namespace kite::addons::ui

// Both members are plain fields, so writing _status by name switches no look by itself.
VELLUM_DEFINE_CLASS(kite::addons::ui::KtButtonPlus, "kite.addons.ui.KtButtonPlus",
                    kite::group::KtTypedSpriteGroupBase) {
  using kite::addons::ui::KtButtonPlus;
  c.field("borderColor", &KtButtonPlus::borderColor).field("_status", &KtButtonPlus::_status);
}
