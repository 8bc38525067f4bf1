#pragma once

#include <cstdint>
#include <string>

#include "kite/KtSprite.h"
#include "kite/group/KtTypedSpriteGroup.h"
#include "kite/text/KtText.h"
#include "kite/util/KtSignal2.h"
#include "kite/util/KtTimer.h"
#include "vellum/display/BitmapData.h"

namespace kite::addons::ui {
class FontDef;
}

namespace com::corvanta::vexil {

// The spell cursor: while a spell is aimed the mouse's drawn cursor is a picture composed of
// the spell's icon, an overlay for the aiming state (no place for the spell, purse short of
// psi, spell not ready; the first that holds) and the cursor arrow over it. The group holds
// the sources and is never drawn. State changes are redrawn once in the next update.
class SpellIcon : public kite::group::KtTypedSpriteGroup<kite::KtSprite> {
 public:
  using Click = kite::util::KtSignal2<int32_t, int32_t>;

  void init(const vellum::core::Ref<kite::addons::ui::FontDef>& font = nullptr);

  std::string spell;
  bool illegal = false;
  bool needPSI = false;
  bool wait = false;
  // Dispatched with the mouse's world x and y on each press of the left button.
  vellum::core::Ref<Click> onClick;
  vellum::core::Ref<vellum::display::BitmapData> _customCursor;
  bool _shown = false;
  bool _dirtyState = false;
  vellum::core::Ref<kite::KtSprite> _icon;
  vellum::core::Ref<kite::KtSprite> _illegal;
  vellum::core::Ref<kite::text::KtText> _needPSI;
  vellum::core::Ref<kite::text::KtText> _wait;
  // Composed pictures so far (for tests and the benchmark).
  int32_t _redraws = 0;

  void destroy() override;
  void update(double elapsed) override;
  // Hides the group whatever the argument; shown, the composed picture is the mouse's cursor.
  virtual void show(bool shown);
  virtual void redraw();
  virtual void clearNativeCursor() {}
  virtual bool set_illegal(bool value);
  virtual bool set_needPSI(bool value);
  virtual bool set_wait(bool value);
  virtual std::string set_spell(const std::string& id);
  // The cursor arrow of the art style, scaled as the style scales.
  virtual vellum::core::Ref<vellum::display::BitmapData> getCursorBmp();
  // The bitmap-cache key of the image "spells/<name>" of the art style, scaled; the "x" image
  // stands in for a missing one.
  virtual std::string getSpellAsset(const std::string& name);

  // "_hd/" or "_orig/".
  static std::string stylePrefix();
  // The style's image factor: the game height ÷ 1200 for "_hd/"; the whole trunc(height ÷
  // 500), at least 1, for "_orig/".
  static double styleFactor();
  // The side of the cursor square: trunc(height ÷ 600 × 32).
  static int32_t cursorSide();
  // The image path of prefix + "spells/" + name, or of prefix + "spells/x" when no such asset
  // exists or the asset library refuses the id the name makes.
  static std::string imagePath(const std::string& prefix, const std::string& name);

 private:
  vellum::core::Ref<kite::util::KtTimer> _timer;
  vellum::core::Ref<kite::text::KtText> makeText(
      const vellum::core::Ref<kite::addons::ui::FontDef>& font, const std::string& key);
};

}  // namespace com::corvanta::vexil
