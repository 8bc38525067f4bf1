/*
 * Builds a skill orb from layered sprites and keeps its look in step with the skill's state. init
 * makes the sprites that the setters move and reframe; before it has run, the setters only store
 * their value. The lock and kind flags go through updateOrb, which picks frames from sheets
 * already loaded, while the icon name goes through updateIcon, which loads a picture file; the
 * lock affects both. Positions are worked out from the orb sprite, directly or through the point
 * box.
 */
#include "vexil/ui/UI_SkillOrb.h"

#include <algorithm>
#include <cmath>

#include "kite/KtG.h"
#include "kite/addons/ui/FontDef.h"
#include "kite/addons/ui/U.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/system/KtGraphicAsset.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "loom/AssetLibrary.h"
#include "vellum/Assets.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::addons::ui::KtUISprite;
using kite::addons::ui::KtUIText;
using kite::addons::ui::U;
using vellum::core::make;
using vellum::core::Ref;

// The fraction is dropped, not rounded: at a height of 720 a side of 86 gives 51.6 and so 51.
int32_t UI_SkillOrb::side(double side1200) {
  return static_cast<int32_t>(std::trunc(side1200 * kite::KtG::height / 1200.0));
}

// With two columns, an unlocked offensive skill that is no technique gets 1 + 2 * 2 = 5, and its
// locked look is the frame before it, 4.
int32_t UI_SkillOrb::orbFrame(bool locked, bool technique, bool offense, int32_t cols) {
  const int32_t row = technique ? (offense ? 0 : 1) : (offense ? 2 : 3);
  return (locked ? 0 : 1) + cols * row;
}

std::string UI_SkillOrb::iconName(const std::string& name) {
  std::string out = name;
  for (char& c : out)
    if (c == ' ') c = '_';
  return UU::lowerText(out);
}

// Locked spells all share one picture whatever their name, whereas any other skill keeps its own
// picture and gains the "_white" ending once unlocked.
std::string UI_SkillOrb::iconPicture(const std::string& skillIcon, bool isSpell, bool isLocked) {
  if (isSpell) return isLocked ? "_hd/spells/x" : "_hd/spells/" + skillIcon;
  return "_hd/ui/icons/" + skillIcon + (isLocked ? "" : "_white");
}

Ref<KtUISprite> UI_SkillOrb::sheetSprite(const std::string& id, int32_t source, int32_t side_) {
  auto sprite = make<KtUISprite>(0.0, 0.0);
  const std::string key =
      U::scaleAndStoreTileset(U::gfx(id), kite::KtG::height / 1200.0, source, source);
  // The key is looked up in the bitmap cache before loading, so a sheet that could not be stored
  // takes the blank branch. The max keeps that square at least one pixel wide on a tiny screen.
  if (side_ > 0 && kite::KtG::bitmap->checkCache(key))
    sprite->loadGraphic(kite::system::KtGraphicAsset(key), true, side_, side_);
  else
    // Missing art: a see-through square keeps the orb's size and layout.
    sprite->makeGraphic(std::max(side_, 1), std::max(side_, 1), 0x00000000);
  return sprite;
}

// A frame past the end of the sheet is ignored and the current one stays, which also covers the
// one-frame square that stands in for missing art. Negative frames are not checked here.
void UI_SkillOrb::setFrame(kite::KtSprite& sprite, int32_t frame) {
  if (sprite.animation && frame < sprite.numFrames) sprite.animation->set_frameIndex(frame);
}

void UI_SkillOrb::init(const Ref<kite::addons::ui::FontDef>& font) {
  KtTypedSpriteGroup::init(0, 0, 0);
  skillIcon = "";
  COLS = 2;
  btn = sheetSprite(ORB_SHEET, 86, side(ORB_SIDE));
  textBack = sheetSprite(BOX_SHEET, 36, side(BOX_SIDE));
  icon = make<KtUISprite>(0.0, 0.0);
  icon->set_visible(false);
  // The order of the add calls is the drawing order: orb, outline, icon, point box, then the
  // number on top.
  add(btn);
  selecter = sheetSprite(OUTLINE_SHEET, 90, side(OUTLINE_SIDE));
  selecter->set_visible(false);
  add(selecter);
  add(icon);
  add(textBack);
  // A quarter of the point box hangs below the orb.
  textBack->set_x(std::trunc(btn->x + (btn->get_width() - textBack->get_width()) * 0.5));
  textBack->set_y(std::trunc(btn->y + btn->get_height() - 0.75 * textBack->get_height()));
  text = make<KtUIText>(0.0, 0.0, 0.0, std::string());
  // The width has to be set before the centring below, which reads it back.
  text->set_fieldWidth(textBack->get_width());
  text->set_x(textBack->x + (textBack->get_width() - text->get_width()) * 0.5);
  text->set_y(textBack->y + (textBack->get_height() - text->get_height()) * 0.5);
  if (font) font->apply(nullptr, text);
  add(text);
  // Comes last because set_level places the number from both text and textBack.
  set_level(1);
}

// Only the orb counts as the widget's size, so the wider outline and the point box hanging below
// do not disturb a layout that measures it.
double UI_SkillOrb::get_width() { return btn ? btn->get_width() : KtTypedSpriteGroup::get_width(); }

double UI_SkillOrb::get_height() {
  return btn ? btn->get_height() : KtTypedSpriteGroup::get_height();
}

bool UI_SkillOrb::set_selected(bool value) {
  selected = value;
  if (!selecter) return selected;
  selecter->set_visible(value);
  if (value) {
    // The outline is larger than the orb, so the offset is negative: sides of 86 and 90 put it 2
    // pixels up and to the left.
    selecter->set_x(std::trunc(btn->x + (btn->get_width() - selecter->get_width()) * 0.5));
    selecter->set_y(std::trunc(btn->y + (btn->get_height() - selecter->get_height()) * 0.5));
    setFrame(*selecter, isTechnique ? 0 : 1);
  }
  return selected;
}

// Stores and returns the normalised name, not the argument. isSpell is a plain field that redraws
// nothing, so it should be set before this call for the right folder to be used.
std::string UI_SkillOrb::set_skillIcon(const std::string& value) {
  skillIcon = iconName(value);
  updateIcon();
  return skillIcon;
}

// Every early return leaves the icon as it was, with its former picture, visibility and iconPath;
// iconPath changes only after a picture has loaded.
void UI_SkillOrb::updateIcon() {
  if (skillIcon.empty() || !btn || !icon) return;
  const std::string id = iconPicture(skillIcon, isSpell, isLocked);
  std::string path;
  try {
    // The name comes from data: an id that could leave the asset folders shows nothing.
    path = U::gfx(id);
    loom::AssetLibrary::checkId(path);
  } catch (const std::exception&) {
    return;
  }
  // Only its height is read: the asset cache's shared picture serves, so the scale below takes
  // it from there rather than decoding the file a second time.
  auto bitmap = kite::KtG::bitmap->checkCache(path) ? U::getBmp(path)
                                                    : vellum::Assets::getBitmapData(path);
  if (!bitmap || bitmap->height() <= 0) return;
  // The orb's sheet was judged whole (scaleTileBmp); its frame may still be drawn small.
  const double scale = std::max(1.0, btn->get_height() - UU::pt600(12)) / bitmap->height();
  auto key = U::loadMonoScaledImage(path, scale);
  if (!key) return;
  icon->loadGraphic(kite::system::KtGraphicAsset(*key));
  icon->set_visible(true);
  iconPath = path;
  icon->set_x(btn->x + (btn->get_width() - icon->get_width()) * 0.5);
  icon->set_y(btn->y + (btn->get_height() - icon->get_height()) * 0.5);
}

// Zero and negative levels are stored but show an empty box.
int32_t UI_SkillOrb::set_level(int32_t value) {
  level = value;
  if (!text || !textBack) return level;
  if (value <= 0) {
    text->set_text("");
    return level;
  }
  text->set_text(std::to_string(value));
  // The text is drawn now, because the pixels measured next must already show the new number.
  text->calcFrame(true);
  double leftGap = 0, rightGap = 0;
  if (auto pixels = text->get_pixels()) {
    // Finds the box around all pixels whose alpha is not zero. If there are none, both gaps stay 0
    // and the text box itself is centred.
    auto ink = pixels->getColorBoundsRect(0xFF000000u, 0x00000000u, false);
    if (ink.width > 0) {
      leftGap = ink.x;
      rightGap = text->get_width() - ink.right();
    }
  }
  text->set_x(std::trunc(textBack->x + (textBack->get_width() - text->get_width()) * 0.5));
  text->set_y(std::trunc(textBack->y + (textBack->get_height() - text->get_height()) * 0.5));
  // Centre the ink, not the text box: a lone "1" has uneven side gaps.
  text->set_x(text->x - std::trunc((leftGap - rightGap) * 0.5));
  return level;
}

bool UI_SkillOrb::set_isLocked(bool value) {
  isLocked = value;
  updateOrb();
  updateIcon();
  return isLocked;
}

bool UI_SkillOrb::set_isTechnique(bool value) {
  isTechnique = value;
  updateOrb();
  updateIcon();
  return isTechnique;
}

// The icon's picture does not depend on this flag, so only the orb is redrawn.
bool UI_SkillOrb::set_isOffense(bool value) {
  isOffense = value;
  updateOrb();
  return isOffense;
}

// A locked orb hides its number and turns the box to its second frame; the level itself is kept
// and shows again on unlocking.
void UI_SkillOrb::updateOrb() {
  if (!text || !btn) return;
  text->set_visible(!isLocked);
  if (textBack) setFrame(*textBack, isLocked ? 1 : 0);
  setFrame(*btn, orbFrame(isLocked, isTechnique, isOffense, COLS));
}

}  // namespace com::corvanta::vexil
