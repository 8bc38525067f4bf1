/*
 * Composes the mouse cursor used while a spell is being aimed: the spell's picture, at most one
 * state mark over it, and the arrow on top. The state setters only mark the picture as out of
 * date, and update redraws it on the next frame; choosing a spell redraws at once. redraw leaves
 * its result in _customCursor, and show loads that into the mouse, so a redraw while shown ends by
 * calling show again. init has to run first, since it makes the sprites, texts and click signal
 * the other methods use.
 */
#include "vexil/spells/SpellIcon.h"

#include "kite/KtG.h"
#include "kite/addons/ui/FontDef.h"
#include "kite/addons/ui/U.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/input/mouse/KtMouse.h"
#include "loom/AssetLibrary.h"
#include "vellum/Assets.h"
#include "vellum/display/Bitmap.h"
#include "vellum/display/DisplayObjectContainer.h"
#include "vexil/data/OmniData.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/IGameHost.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::addons::ui::U;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

// Without a hub the original style is used. The prefix selects the image folder and also decides
// the scale and the smoothing, so those three change together.
std::string SpellIcon::stylePrefix() {
  return OmniData::OMNI && OmniData::OMNI->isSpriteModeHD() ? "_hd/" : "_orig/";
}

// The HD images scale by a fraction, 0.75 at a height of 900. The others scale by whole steps: a
// height of 1080 gives 2.16 and so 2.
double SpellIcon::styleFactor() {
  if (stylePrefix() == "_hd/") return kite::KtG::height / 1200.0;
  // Under 500 pixels the whole factor would be 0, which no loader takes.
  const int32_t whole = Conventions::toInt(kite::KtG::height / 500.0);
  return whole < 1 ? 1 : whole;
}

// The side of the square cursor picture grows with the height: 32 at 600, 64 at 1200.
int32_t SpellIcon::cursorSide() { return Conventions::toInt(kite::KtG::height / 600.0 * 32); }

// An id that checkId rejects by throwing is treated like a missing image, and both lead to the
// picture "x". That fallback path is returned without being checked itself.
std::string SpellIcon::imagePath(const std::string& prefix, const std::string& name) {
  const std::string path = U::gfx(prefix + "spells/" + name);
  try {
    loom::AssetLibrary::checkId(path);
    if (vellum::Assets::exists(path)) return path;
  } catch (const std::exception&) {
  }
  return U::gfx(prefix + "spells/x");
}

void SpellIcon::init(const Ref<kite::addons::ui::FontDef>& font) {
  _dirtyState = false;
  _shown = false;
  KtTypedSpriteGroup::init(0, 0, 0);
  _icon = make<kite::KtSprite>(0.0, 0.0);
  _illegal = make<kite::KtSprite>(0.0, 0.0);
  onClick = make<Click>();
  // Comes after _icon is made, which it loads into, and before makeText, which measures the icon's
  // width. It also redraws while both texts are still null, which is why redraw tests them.
  set_spell("x");
  _wait = makeText(font, "$MISC_WAIT");
  _needPSI = makeText(font, "$MISC_NEED_PSI");
  if (auto key = getSpellAsset("illegal"); !key.empty()) _illegal->loadGraphic(key);
  for (const Ref<kite::KtSprite>& member :
       {_icon, Ref<kite::KtSprite>(_needPSI), Ref<kite::KtSprite>(_wait), _illegal})
    add(member);
  set_illegal(false);
  set_needPSI(false);
  set_wait(false);
  // One more picture once the first frames have run; the timer holds the icon weakly, so a
  // destroyed icon is not drawn again.
  std::weak_ptr<SpellIcon> weak = self<SpellIcon>();
  _timer = make<kite::util::KtTimer>();
  _timer->start(0.1, [weak](const Ref<kite::util::KtTimer>&) {
    // destroy sets _icon to null, so this also covers an icon that was destroyed but is still held
    // elsewhere.
    if (auto icon = weak.lock(); icon && icon->_icon) icon->redraw();
  });
}

Ref<kite::text::KtText> SpellIcon::makeText(const Ref<kite::addons::ui::FontDef>& font,
                                           const std::string& key) {
  // Texts are one and a half times as wide as the icon, so the icon must already have its graphic.
  const double width = Conventions::toInt(_icon->get_width() * 1.5);
  auto text = make<kite::text::KtText>(0.0, 0.0, width, std::string());
  if (font) font->apply(nullptr, text);
  text->set_text(UU::sysTxt(key, "u"));
  text->calcFrame();
  return text;
}

void SpellIcon::destroy() {
  if (_timer) {
    _timer->cancel();
    _timer = nullptr;
  }
  KtTypedSpriteGroup::destroy();
  _icon = _illegal = nullptr;
  _needPSI = _wait = nullptr;
  if (auto& mouse = kite::KtG::mouse) {
    auto* box = mouse->cursorContainer();
    // Removes the cursor only when it really is a child of this container, then lets go of it
    // before the host is asked to refresh the mouse.
    if (box && mouse->_cursor && box->contains(mouse->_cursor)) box->removeChild(mouse->_cursor);
    mouse->_cursor = nullptr;
  }
  // The cursor the options choose: a player who picked the system cursor keeps it.
  IGameHost::get().refreshMouse(false);
}

void SpellIcon::update(double elapsed) {
  KtTypedSpriteGroup::update(elapsed);
  // Several state changes between two frames cost a single redraw here.
  if (_dirtyState) {
    _dirtyState = false;
    redraw();
  }
  // Presses are passed on whatever _shown and the state flags say, so listeners have to check for
  // themselves whether the spell can be cast.
  if (kite::KtG::mouse && kite::KtG::mouse->get_justPressed())
    onClick->dispatch2(static_cast<int32_t>(kite::KtG::mouse->x),
                       static_cast<int32_t>(kite::KtG::mouse->y));
}

void SpellIcon::show(bool shown) {
  // The group itself stays hidden even when shown is true, because the player sees the composed
  // picture through the mouse cursor.
  set_visible(false);
  _shown = shown;
  if (!shown) {
    IGameHost::get().refreshMouse(false);
    return;
  }
  // The host refreshes first and the spell picture is loaded after it, so that the picture is what
  // remains. With no picture yet, the host's cursor is left in place.
  IGameHost::get().refreshMouse(true);
  auto& mouse = kite::KtG::mouse;
  if (!mouse || !_customCursor) return;
  if (auto* box = mouse->cursorContainer(); box && box->get_numChildren() > 0) box->removeChildAt(0);
  mouse->unload();
  mouse->load(vellum::core::Dynamic(_customCursor), 1, 0, 0);
}

namespace {

// Copies the source whole at (x, y) of the destination; what falls outside is cut.
void copyAt(BitmapData& to, const BitmapData& from, int32_t x, int32_t y, bool mergeAlpha) {
  to.copyPixels(from, from.rect(), vellum::geom::Point(x, y), mergeAlpha);
}

// The rendered pixels of a text, centred on the bitmap.
void centreText(BitmapData& on, kite::text::KtText& text) {
  // Renders the text first so that framePixels matches its present content. A text wider than the
  // bitmap gets a negative offset: 72 on 48 starts at -12 and loses 12 pixels on either side.
  text.calcFrame();
  auto pixels = text.framePixels;
  if (!pixels) return;
  copyAt(on, *pixels, Conventions::toInt((on.width() - pixels->width()) * 0.5),
         Conventions::toInt((on.height() - pixels->height()) * 0.5), true);
}

}  // namespace

void SpellIcon::redraw() {
  // Cleared here as well as in update, so a direct call from set_spell or the timer also settles a
  // pending change.
  _dirtyState = false;
  if (!_icon) return;
  ++_redraws;
  auto source = U::getBmp(_icon->graphic);
  // Draws on a clone, since marks drawn on the icon's own graphic would still be there at the next
  // redraw. Without a graphic, a transparent single pixel takes its place.
  auto copy = source ? source->clone() : make<BitmapData>(1, 1, true, 0u);
  // Only one mark is drawn: illegal goes before needPSI, and needPSI before wait.
  if (illegal) {
    if (auto overlay = _illegal ? U::getBmp(_illegal->graphic) : nullptr)
      copyAt(*copy, *overlay, 0, 0, true);
  } else if (needPSI) {
    if (_needPSI) centreText(*copy, *_needPSI);
  } else if (wait) {
    if (_wait) centreText(*copy, *_wait);
  }
  auto cropped = UU::trimTransparency(copy);
  const int32_t side = cursorSide();
  auto picture = make<BitmapData>(side, side, true, 0u);
  // The trimmed icon sits in the lower right corner, which leaves the upper left to the arrow.
  // With a side of 64, a 40 by 50 icon goes to (24, 14); one 80 wide goes to x = -16 and loses its
  // left 16 columns.
  if (cropped && cropped->width() > 0 && cropped->height() > 0)
    copyAt(*picture, *cropped, side - cropped->width(), side - cropped->height(), false);
  if (auto arrow = getCursorBmp()) copyAt(*picture, *arrow, 0, 0, true);
  // The working bitmaps are released here, while picture lives on as _customCursor.
  copy->dispose();
  if (cropped) cropped->dispose();
  _customCursor = picture;
  // Runs after _customCursor is replaced, because show loads whatever that field holds.
  if (_shown) show(true);
}

std::string SpellIcon::set_spell(const std::string& id) {
  spell = id;
  // When no image could be loaded the icon keeps its previous graphic, although spell already
  // holds the new id.
  if (auto key = getSpellAsset(id); !key.empty() && _icon) _icon->loadGraphic(key);
  redraw();
  return spell;
}

namespace {
bool setState(bool& field, bool value, bool& dirty) {
  // Setting the same value again causes no redraw. The mark is never cleared here, so switching a
  // state on and back off before the next frame still redraws once.
  if (field != value) dirty = true;
  return field = value;
}
}  // namespace

bool SpellIcon::set_illegal(bool value) { return setState(illegal, value, _dirtyState); }
bool SpellIcon::set_needPSI(bool value) { return setState(needPSI, value, _dirtyState); }
bool SpellIcon::set_wait(bool value) { return setState(wait, value, _dirtyState); }

// An image that cannot be loaded gives the empty text, which callers test before loading a
// graphic. Only the HD style, with its fractional factor, is smoothed.
std::string SpellIcon::getSpellAsset(const std::string& name) {
  const std::string prefix = stylePrefix();
  return U::loadMonoScaledImage(imagePath(prefix, name), styleFactor(),
                                {.smooth = prefix == "_hd/"})
      .value_or(std::string());
}

// Unlike the spell images, the arrow has no fallback picture: when it does not load the result is
// null and redraw leaves it out.
Ref<BitmapData> SpellIcon::getCursorBmp() {
  const std::string prefix = stylePrefix();
  auto key = U::loadMonoScaledImage(U::gfx(prefix + "spells/cursor"), styleFactor(),
                                    {.smooth = prefix == "_hd/"});
  return key ? U::getBmp(*key) : nullptr;
}

}  // namespace com::corvanta::vexil
