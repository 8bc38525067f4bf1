#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "UITestUtil.h"
#include "kite/KtG.h"
#include "kite/addons/ui/ICursorPointable.h"
#include "kite/addons/ui/KtUIAssets.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/input/gamepad/KtGamepad.h"
#include "kite/input/gamepad/KtGamepadManager.h"
#include "vellum/display/BitmapData.h"
#include "vellum/ui/GameInput.h"
#include "vellum/ui/GameInputDevice.h"

namespace kite::addons::ui::testing {

// A widget the cursor can point at: a plain box of a colour.
class PointableBox : public KtUISprite, public ICursorPointable {
 public:
  void init(double x, double y, int32_t width, int32_t height, uint32_t color = 0xFF4060A0u) {
    KtUISprite::init(x, y);
    makeGraphic(width, height, color);
  }
};

// A running 800 × 600 game whose library holds the two finger images (16 × 12 and 32 × 24),
// with keys pressed through the stage, pads plugged as scripted devices and every cursor
// event recorded as "<event> <widget name>".
class CursorFixture : public UIFixture {
 protected:
  void SetUp() override {
    UIFixture::SetUp();
    addImage(KtUIAssets::IMG_FINGER_SMALL, 16, 12);
    addImage(KtUIAssets::IMG_FINGER_BIG, 32, 24);
  }
  void TearDown() override {
    vellum::ui::GameInput::removeAllDevices();
    UIFixture::TearDown();
  }

  void addImage(const std::string& id, int32_t w, int32_t h) {
    auto b = vellum::core::make<vellum::display::BitmapData>(w, h, true, 0xFFE0C080u);
    _library->entries[id] = {"IMAGE", b->encode(b->rect()), ""};
  }

  vellum::core::Ref<KtUICursor> makeCursor(
      int32_t keys = KtUICursor::KEYS_TAB,
      const kite::system::KtGraphicAsset& image = kite::system::KtGraphicAsset()) {
    auto cursor = vellum::core::make<KtUICursor>(
        KtUICursor::Callback([this](const std::string& event, const KtUICursor::Widget& w) {
          std::string name = "null";
          if (auto* s = dynamic_cast<KtUISprite*>(w.get())) name = s->name.value_or("?");
          events.push_back(event + " " + name);
        }),
        KtUICursor::INPUT_KEYS, keys, image);
    return cursor;
  }

  vellum::core::Ref<PointableBox> box(const std::string& name, double x, double y, int32_t w = 40,
                                      int32_t h = 20) {
    auto b = vellum::core::make<PointableBox>(x, y, w, h);
    b->name = name;
    return b;
  }

  // Key events reach the keyboard between steps; the next step sees them.
  void down(int32_t code) { key("keyDown", code); }
  void up(int32_t code) { key("keyUp", code); }
  void tap(int32_t code) {
    down(code);
    step();
    up(code);
  }

  std::pair<vellum::core::Ref<vellum::ui::GameInputDevice>,
            vellum::core::Ref<kite::input::gamepad::KtGamepad>>
  plug(const std::string& name = "Pad") {
    auto d = vellum::core::make<vellum::ui::GameInputDevice>(name, name);
    d->addStandardControls();
    vellum::ui::GameInput::addDevice(d);
    for (const auto& pad : KtG::gamepads->_activeGamepads)
      if (pad && pad->device() == d) return {d, pad};
    ADD_FAILURE() << "no pad for " << name;
    return {d, nullptr};
  }

  std::vector<std::string> events;
};

}  // namespace kite::addons::ui::testing
