#pragma once

#include <string>

#include "kite/KtObject.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUIRegion.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "vexil/ui/UI_SkillsMenu.h"

namespace com::corvanta::vexil::testing {

// The screen widget a skills menu's owner gives: 800 × 600, the tree's scale 1.
inline vellum::core::Ref<kite::KtObject> screen800x600() {
  auto s = vellum::core::make<kite::KtObject>();
  s->width = 800;
  s->height = 600;
  return s;
}

// The widgets a layout gives the skills menu, on an 800 × 600 screen: the panel, the texts,
// the description panel under a tree region of 600 × 280 at (100, 150), undo and equip.
inline void addSkillsMenuWidgets(UI_SkillsMenu& menu) {
  using namespace kite::addons::ui;
  using vellum::core::make;
  auto put = [&](auto w, const std::string& name) {
    w->name = name;
    menu.add(w);
  };
  auto text = [&](const std::string& name, double x, double y) {
    put(make<KtUIText>(x, y, 200.0, std::string("x")), name);
  };
  auto sprite = [&](const std::string& name, double x, double y, int w, int h) {
    auto s = make<KtUISprite>(x, y);
    s->makeGraphic(w, h, 0xFF202020);
    put(s, name);
  };
  sprite("skills_panel", 90, 60, 620, 420);
  text("txt_skill_lvl", 0, 0);
  text("txt_skill_points", 100, 70);
  text("txt_skill_status", 100, 100);
  sprite("bkg_skill_status", 0, 0, 1, 1);
  sprite("skill_desc_overlay_blue", 100, 470, 600, 120);
  sprite("skill_desc_overlay_red", 100, 470, 600, 120);
  sprite("skill_desc_panel", 100, 470, 600, 120);
  text("txt_skill_name", 110, 480);
  text("txt_skill_boost", 110, 495);
  text("txt_skill_desc_col1", 110, 515);
  text("txt_skill_desc_col2", 300, 515);
  text("txt_skill_desc_single_col", 110, 515);
  text("txt_skill_desc_footer", 110, 560);
  put(make<KtUIButton>(600.0, 440.0, std::string("Equip")), "btn_equip");
  put(make<KtUIButton>(500.0, 440.0, std::string("Undo")), "btn_skill_undo");
  put(make<KtUIRegion>(100.0, 150.0, 600.0, 280.0), "skill_tree_region");
}

}  // namespace com::corvanta::vexil::testing
