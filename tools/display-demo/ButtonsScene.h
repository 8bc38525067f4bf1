#pragma once

// The buttons scene of the display demo, also run by the engine's tests (picture, idle frames):
// three text buttons, a click area over a drawn panel, a bar for each of the eight fill
// directions and three UI bars (solid, gradient, image), all filling over time. Every click
// is handed to `ButtonsState::onClick` as "<name>".

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/KtSprite.h"
#include "kite/KtState.h"
#include "kite/addons/ui/KtClickArea.h"
#include "kite/addons/ui/KtUIBar.h"
#include "kite/addons/ui/KtUIBarStyle.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/ui/KtBar.h"
#include "kite/ui/KtButton.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vellum/geom/Rectangle.h"

namespace displayDemo {

class ButtonsState : public kite::KtState {
  VELLUM_CLASS(ButtonsState)
 public:
  // Where clicks go; the demo prints them.
  static inline std::function<void(const std::string&)> onClick;
  // Seconds of fill per sweep; a test may stop the bars to look at one moment.
  static inline bool animate = true;

  std::vector<vellum::core::Ref<kite::ui::KtBar>> bars;
  double time = 0;

  void create() override {
    set_bgColor(0xFF20242C);
    const char* names[] = {"Play", "Options", "Quit"};
    for (int i = 0; i < 3; ++i) {
      const std::string name = names[i];
      auto b = vellum::core::make<kite::ui::KtButton>(
          20 + i * 100, 20, name, vellum::core::Callable<void()>([name] { report(name); }));
      add(b);
    }
    // A drawn panel with an invisible area over it.
    auto panel = vellum::core::make<kite::KtSprite>(20, 60);
    panel->makeGraphic(120, 40, 0xFF3A6EA5);
    add(panel);
    add(vellum::core::make<kite::addons::ui::KtClickArea>(
        20, 60, 120, 40, vellum::core::Callable<void()>([] { report("area"); })));

    using D = kite::ui::KtBarFillDirection;
    const D horizontal[] = {D::LEFT_TO_RIGHT, D::RIGHT_TO_LEFT, D::HORIZONTAL_INSIDE_OUT,
                            D::HORIZONTAL_OUTSIDE_IN};
    const D vertical[] = {D::TOP_TO_BOTTOM, D::BOTTOM_TO_TOP, D::VERTICAL_INSIDE_OUT,
                          D::VERTICAL_OUTSIDE_IN};
    for (int i = 0; i < 4; ++i) {
      bars.push_back(vellum::core::make<kite::ui::KtBar>(160, 64 + i * 16, horizontal[i], 100, 10));
      bars.push_back(
          vellum::core::make<kite::ui::KtBar>(280 + i * 16, 60, vertical[i], 10, 60, nullptr, "",
                                              0, 100, true));
    }
    using kite::addons::ui::KtUIBar;
    using kite::addons::ui::KtUIBarStyle;
    auto solid = vellum::core::make<KtUIBarStyle>();
    solid->filledColor = 0xFFE0A030;
    solid->emptyColor = 0xFF402810;
    solid->borderColor = 0xFFF0F0F0;
    auto gradient = vellum::core::make<KtUIBarStyle>();
    gradient->filledColors = std::vector<uint32_t>{0xFF30C060, 0xFFE0F040};
    gradient->emptyColors = std::vector<uint32_t>{0xFF102018, 0xFF203028};
    gradient->gradRotation = 0;
    auto image = vellum::core::make<KtUIBarStyle>();
    image->filledImgSrc = stripes();
    image->emptyColor = 0xFF303040;
    const vellum::core::Ref<KtUIBarStyle> styles[] = {solid, gradient, image};
    for (int i = 0; i < 3; ++i) {
      auto bar = vellum::core::make<KtUIBar>(20, 130 + i * 20);
      bar->set_style(styles[i]);
      bar->resize(220, 12);
      bars.push_back(bar);
    }
    for (size_t i = 0; i < bars.size(); ++i) {
      bars[i]->set_value(static_cast<double>(i * 13 % 100));
      add(bars[i]);
    }
  }

  void update(double elapsed) override {
    kite::KtState::update(elapsed);
    if (!animate) return;
    time += elapsed;
    for (size_t i = 0; i < bars.size(); ++i) {
      const double phase = time * 25 + static_cast<double>(i) * 13;
      bars[i]->set_value(phase - 100 * static_cast<double>(static_cast<int64_t>(phase / 100)));
    }
  }

  void destroy() override {
    bars.clear();
    kite::KtState::destroy();
  }

 private:
  static void report(const std::string& name) {
    if (onClick) onClick(name);
  }
  // A striped picture for the image bar, kept in the bitmap cache under its own id.
  static std::string stripes() {
    const std::string id = "displayDemo/bar-stripes";
    if (!kite::KtG::bitmap->checkCache(id)) {
      auto b = vellum::core::make<vellum::display::BitmapData>(220, 12, true, 0xFF5060D0u);
      for (int x = 0; x < 220; x += 8)
        b->fillRect(vellum::geom::Rectangle(x, 0, 4, 12), 0xFF90A0FFu);
      kite::KtG::bitmap->add(b, false, id);
    }
    return id;
  }
};

}  // namespace displayDemo

// One source file of a program defines BUTTONS_SCENE_DEFINE before including this header: it
// registers the state's class.
#ifdef BUTTONS_SCENE_DEFINE
VELLUM_DEFINE_CLASS(displayDemo::ButtonsState, "displayDemo.ButtonsState", kite::KtState) {
  c.constructor();
}
#endif
