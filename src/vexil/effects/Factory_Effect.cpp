/*
 * Turns an effect name into a scaled, running sprite from a pool, and a number kind into a new
 * floating number. get and getTargetEffect look the record up in the data hub; getSub then scales
 * the hub's shared graphic, revives or makes the sprite and starts its animation. HD art is scaled
 * with a fineness ratio measured from the ink on both styles' sheets. Ratios and palettes are kept
 * until cleanup or clean, which also empty the pools. init has to run before the first request, as
 * the hub pointer and the groups are used unchecked.
 */
#include "vexil/effects/Factory_Effect.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "kite/addons/ui/U.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/editors/EntitySkin.h"
#include "vellum/Assets.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/Trace.h"
#include "vellum/display/BitmapData.h"
#include "vellum/text/TextLayout.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/SquareScale.h"
#include "vexil/effects/Effect.h"
#include "vexil/effects/EffectParams.h"
#include "vexil/effects/NumberEffect.h"
#include "vexil/effects/NumberEffectParams.h"
#include "vexil/effects/TargetEffect.h"
#include "vexil/effects/TargetEffectParams.h"

namespace com::corvanta::vexil {

using kite::editors::EntityGraphics;
using kite::editors::EntitySkin;
using kite::editors::EntitySprite;
using kite::math::KtPoint;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// The rows of a frame that some frame of the sheet inks (opaque to at least half the sheet's
// most, as the eye takes a soft edge), from the first to the last; 0 for none.
int32_t inkedRows(const vellum::display::BitmapData& sheet, int32_t frameHeight) {
  if (frameHeight <= 0) return 0;
  // The highest alpha on the sheet sets the threshold, so a faint sheet is measured too: with a
  // most of 200, a pixel of alpha 100 counts as ink and one of 99 does not.
  uint32_t most = 0;
  for (int32_t y = 0; y < sheet.height(); ++y)
    for (int32_t x = 0; x < sheet.width(); ++x) most = std::max(most, sheet.getPixel32(x, y) >> 24);
  if (most == 0) return 0;
  int32_t first = frameHeight, last = -1;
  for (int32_t y = 0; y < sheet.height(); ++y)
    for (int32_t x = 0; x < sheet.width(); ++x)
      if (2 * (sheet.getPixel32(x, y) >> 24) >= most) {
        // The remainder lays all rows of frames over each other. With frames 20 high, ink in rows
        // 5 to 14 and 24 to 33 gives 5 to 14 and 4 to 13, so first is 4, last is 14 and the result
        // 11.
        first = std::min(first, y % frameHeight);
        last = std::max(last, y % frameHeight);
        break;
      }
  return last < first ? 0 : last - first + 1;
}

// The rows the digits' tiles of a glyph sheet ink (the figures every glyph set holds, which a
// number shows), as inkedRows measures a frame; 0 for none.
int32_t digitRows(const vellum::display::BitmapData& sheet, const std::string& glyphs,
                  int32_t tileW, int32_t tileH) {
  // A sheet at least one tile wide gives columns of 1 or more, which the division and remainder
  // below need.
  if (tileW <= 0 || tileH <= 0 || sheet.width() < tileW) return 0;
  const int32_t columns = sheet.width() / tileW;
  // Decoded first, because a glyph's index in characters, not in bytes, gives its tile.
  const std::u32string codes = vellum::text::TextLayout::decodeUtf8(glyphs);
  uint32_t most = 0;
  for (int32_t y = 0; y < sheet.height(); ++y)
    for (int32_t x = 0; x < sheet.width(); ++x) most = std::max(most, sheet.getPixel32(x, y) >> 24);
  if (most == 0) return 0;
  int32_t first = tileH, last = -1;
  for (size_t i = 0; i < codes.size(); ++i) {
    if (codes[i] < U'0' || codes[i] > U'9') continue;
    // Tiles run left to right, then down: with 10 columns of 16 by 20 tiles, glyph 23 lies in
    // column 3 of row 2, at left 48 and top 40.
    const int32_t left = static_cast<int32_t>(i % columns) * tileW;
    const int32_t top = static_cast<int32_t>(i / columns) * tileH;
    // A digit whose tile would reach below the sheet is left out of the measure.
    if (top + tileH > sheet.height()) continue;
    for (int32_t y = 0; y < tileH; ++y)
      for (int32_t x = 0; x < tileW; ++x)
        if (2 * (sheet.getPixel32(left + x, top + y) >> 24) >= most) {
          first = std::min(first, y);
          last = std::max(last, y);
          break;
        }
  }
  return last < first ? 0 : last - first + 1;
}

Ref<vellum::display::BitmapData> sheetOf(const std::string& id) {
  try {
    return vellum::Assets::getBitmapData(id);
  } catch (const vellum::core::Error&) {
    // A sheet that cannot be read has no ink to be measured by.
    return nullptr;
  }
}

Ref<vellum::display::BitmapData> sheetOf(const EntitySkin& skin) {
  try {
    return vellum::Assets::getBitmapData(
        kite::addons::ui::U::gfx(skin.asset_src.value_or(""), skin.path.value_or("")));
  } catch (const vellum::core::Error&) {
    // A sheet that cannot be read has no ink to be measured by.
    return nullptr;
  }
}

}  // namespace

double Factory_Effect::finenessOf(const Ref<EntitySkin>& original, const Ref<EntitySkin>& fine) {
  if (!original || !fine || original->height <= 0 || fine->height <= 0) return 1;
  const double o = original->height * original->scaleY, f = fine->height * fine->scaleY;
  // Written as a negated comparison so that a NaN height is turned away along with zero and
  // negative ones.
  if (!(o > 0) || !(f > 0)) return 1;
  const auto key = std::make_pair(kite::addons::ui::U::gfx(original->asset_src.value_or(""),
                                                           original->path.value_or("")),
                                  kite::addons::ui::U::gfx(fine->asset_src.value_or(""),
                                                           fine->path.value_or("")));
  // The key holds only the two sheet names, so a ratio once measured is reused without reading
  // either sheet again until the map is cleared.
  if (auto at = _fineness.find(key); at != _fineness.end()) return at->second;
  // By what the frames ink, where both do: HD art may fill its frame more or less than its
  // twin fills its own (a plate to the frame's edge, a larger sparkle), and it is the sign
  // that stands at the twin's size; by the frames' heights otherwise.
  double ratio = f / o;
  const auto originalSheet = sheetOf(*original), fineSheet = sheetOf(*fine);
  const int32_t oi = originalSheet ? inkedRows(*originalSheet, original->height) : 0;
  const int32_t fi = fineSheet ? inkedRows(*fineSheet, fine->height) : 0;
  // Say a 20 high frame inks 10 rows and its 40 high twin inks 30, both at scaleY 1: the frames'
  // heights give 2, the ink gives 3, and 3 is kept.
  if (oi > 0 && fi > 0) ratio = (fi * fine->scaleY) / (oi * original->scaleY);
  _fineness.emplace(key, ratio);
  return ratio;
}

double Factory_Effect::numberFineness(const Ref<NumberEffectParams>& original,
                                      const Ref<NumberEffectParams>& fine) {
  if (!original || !fine || !original->tile || !fine->tile || !(original->tile->y > 0) ||
      !(fine->tile->y > 0))
    return 1;
  const std::string o = kite::addons::ui::U::gfx(original->asset);
  const std::string f = kite::addons::ui::U::gfx(fine->asset);
  // Apart from the effects' sheets, which are measured by their frames.
  const auto key = std::make_pair(o + "#digits", f + "#digits");
  if (auto at = _fineness.find(key); at != _fineness.end()) return at->second;
  double ratio = fine->tile->y / original->tile->y;
  const auto originalSheet = sheetOf(o), fineSheet = sheetOf(f);
  const auto rows = [](const Ref<vellum::display::BitmapData>& sheet,
                       const NumberEffectParams& p) {
    if (!sheet) return 0;
    return digitRows(*sheet, NumberEffect::glyphSet(p.chars), vellum::core::Num::toInt(p.tile->x),
                     vellum::core::Num::toInt(p.tile->y));
  };
  const int32_t oi = rows(originalSheet, *original), fi = rows(fineSheet, *fine);
  // With 14 inked rows against 7 the ratio is 2, where tiles 28 and 12 high would give about 2.33.
  // The cast keeps the division from dropping its fraction.
  if (oi > 0 && fi > 0) ratio = double(fi) / oi;
  _fineness.emplace(key, ratio);
  return ratio;
}

void Factory_Effect::init(OmniData* omni) {
  ptr_omni = omni;
  cleanup(true);
  Factory_Basic::init();
}

void Factory_Effect::cleanup(bool recreate) {
  for (Ref<Group>* g : {&_group, &_groupNumber, &_target_group}) {
    if (*g) (*g)->destroy();
    *g = nullptr;
  }
  _palettes.clear();
  _fineness.clear();
  // Without recreate the three groups stay null, as after destroy. getSub reads group->members
  // unchecked, so init, cleanup(true) or clean has to come before the next effect.
  if (!recreate) return;
  _group = make<Group>();
  _groupNumber = make<Group>();
  _target_group = make<Group>();
}

void Factory_Effect::clean() {
  Factory_Basic::clean();
  _palettes.clear();
  _fineness.clear();
  // An empty group is just replaced below; destroy is called for those that hold members.
  for (const Ref<Group>* g : {&_group, &_target_group, &_groupNumber})
    if (*g && (*g)->length > 0) (*g)->destroy();
  _target_group = make<Group>();
  _group = make<Group>();
  _groupNumber = make<Group>();
}

void Factory_Effect::clearPointers() {
  Factory_Basic::clearPointers();
  // The lookups and the art style test read through this pointer, so no effect can be requested
  // again until init sets it.
  ptr_omni = nullptr;
}

void Factory_Effect::destroy() { cleanup(false); }

Ref<Effect> Factory_Effect::getForBattle(const std::string& name, double squareHeight,
                                         double scale) {
  // get's defaults apply, no size and a whole scale: a product of 2.6 becomes 2 and one of 0.4
  // becomes 1 before the art style is looked at.
  return get(name, scale * SquareScale::originalSquareScale(squareHeight));
}

Ref<Effect> Factory_Effect::get(const std::string& name, double scale, double size, bool whole) {
  // Called by getSub only when the pool has no dead sprite of the name. _group is filled through
  // this function alone, which is what lets the result be cast to Effect below.
  Create create = [](const Ref<EffectParams>& params,
                     const Ref<EntityGraphics>& graphics) -> Ref<EntitySprite> {
    auto effect = make<Effect>(graphics);
    effect->name = params->name;
    effect->set_visible(true);
    effect->set_alive(true);
    return effect;
  };
  Ref<EffectParams> params = getEffectParams(name);
  // An unknown name is the null-object error, as for every record the factory needs.
  (void)*params;
  return std::static_pointer_cast<Effect>(getSub(params, scale, _group, create, size, whole));
}

Ref<EntitySprite> Factory_Effect::getSub(const Ref<EffectParams>& params, double scale,
                                         const Ref<Group>& group, const Create& create,
                                         double size, bool whole) {
  // This is the hub's own object, not a copy. Skin name, scale, smoothing and colours stay on it
  // after the call, so each call sets them all again before a sprite is made or recycled from it.
  // The params have to name a graphic the hub holds.
  Ref<EntityGraphics> graphics = getEffectGraphics(params->graphic.value_or(""));
  // The original style's factor for its own art decides both styles' drawn size: HD art is
  // drawn at it from its finer pixels.
  graphics->skinName = "original";
  Ref<EntitySkin> original = graphics->get_skin();
  double s = scale;
  if (size >= 1 && original && original->height > 0) {
    // A size of 50 for a frame 20 high gives 2.5, which whole cuts to 2, so the frame is drawn 40
    // high.
    s = size / original->height;
  } else if (s < 1) {
    s = 1;
  }
  if (whole) s = std::trunc(s);
  if (ptr_omni->isSpriteModeHD()) {
    graphics->skinName = "hd";
    Ref<EntitySkin> skin = graphics->get_skin();
    s = SquareScale::figureScale(s, finenessOf(original, skin));
    // A sheet narrower than a frame holds none to snap to: it gives way to the game's own
    // (told once) before the scale is taken from it, as the sprite's frames are then cut.
    const std::string sheet =
        kite::addons::ui::U::gfx(skin->asset_src.value_or(""), skin->path.value_or(""));
    Ref<vellum::display::BitmapData> image =
        skin->width > 0 && skin->height > 0 && vellum::Assets::exists(sheet, "IMAGE")
            ? kite::addons::ui::U::pictureAtLeast(sheet, skin->width, skin->height)
            : vellum::Assets::getBitmapData(sheet);
    // A sheet at least as wide as a frame makes frames 1 or more; with 0 the scale would come out
    // as 0.
    if (image && skin->width > 0 && image->width() >= skin->width) {
      // Snapped so that every scaled frame is a whole number of pixels across.
      const double w = image->width();
      const double frames = std::trunc(w / skin->width);
      const double pixels = std::trunc(s * skin->width);
      // For a sheet 400 wide with frames of 100 and a scale of 0.337, frames is 4 and pixels 33,
      // so the scale becomes 132 / 400 = 0.33. Dividing by the sheet's full width makes the whole
      // scaled sheet exactly frames * pixels wide.
      s = pixels * frames / w;
    }
    graphics->scaleX = graphics->scaleY = s;
    graphics->scaleSmooth = true;
  } else {
    graphics->scaleX = graphics->scaleY = s;
    graphics->scaleSmooth = false;
  }
  // Asked for again because skinName may have changed since original was read.
  Ref<EntitySkin> skin = graphics->get_skin();
  skin->list_colors = params->colors;
  // The reference points into _palettes, so the colours are copied into the skin's list below
  // instead of being kept by reference.
  const std::vector<uint32_t>& palette = keptPalette(*graphics, skin);
  // Set in place when nothing else holds the list; a new one as before otherwise.
  if (skin->list_original_pixel_colors && skin->list_original_pixel_colors.use_count() == 1)
    skin->list_original_pixel_colors->assign(palette.begin(), palette.end());
  else
    skin->list_original_pixel_colors = std::make_shared<EntitySkin::Colors>(palette);

  const std::string name = params->name.value_or("");
  Ref<EntitySprite> sprite;
  // Each pass either stops at a usable sprite or removes the destroyed one it found. Without the
  // removal the search would return the same sprite forever.
  for (Ref<EntitySprite> d = getFirstDeadOfName(name, *group->members); d;
       d = getFirstDeadOfName(name, *group->members)) {
    if (!d->destroyed) {
      // A target effect also needs its new target, speed and delay, so it is recycled with the
      // params. The cast of params holds because _target_group is only used with those built by
      // getTargetParams.
      if (auto target = std::dynamic_pointer_cast<TargetEffect>(d))
        target->recycle(std::static_pointer_cast<TargetEffectParams>(params), graphics);
      else
        std::static_pointer_cast<Effect>(d)->recycle(graphics);
      sprite = d;
      break;
    }
    group->remove(d, true);
  }
  if (!sprite) {
    sprite = create(params, graphics);
    group->add(sprite);
  }
  sprite->set_blend(skin->blend);
  // The name is what getFirstDeadOfName matches, so it has to be set for the sprite to be found
  // again once it is dead.
  sprite->name = params->name;
  // "default" wins in whatever order the animations come: met first, it ends the loop; met later,
  // it replaces the one named like the effect.
  for (const auto& [anim, data] : *graphics->animations) {
    (void)data;
    if (anim == name) sprite->animation->play(anim, true);
    if (anim == "default") {
      sprite->animation->play("default", true);
      break;
    }
  }
  return sprite;
}

const std::vector<uint32_t>& Factory_Effect::keptPalette(EntityGraphics& graphics,
                                                         const Ref<EntitySkin>& skin) {
  static const std::string none;
  const std::string& path = skin->path ? *skin->path : none;
  const std::string& image = skin->asset_src ? *skin->asset_src : none;
  auto it = _palettes.find(skin.get());
  if (it != _palettes.end()) {
    const KeptPalette& kept = it->second;
    // The map is keyed by address, and a new skin may get the address of one already freed. The
    // weak pointer tells the two apart; the three strings catch a skin whose image or folder was
    // changed in place.
    if (kept.skin.lock() == skin && kept.path == path && kept.image == image &&
        kept.remote == graphics.remotePath)
      return kept.colors;
  } else {
    it = _palettes.emplace(skin.get(), KeptPalette()).first;
  }
  KeptPalette& kept = it->second;
  kept.skin = skin;
  kept.path = path;
  kept.image = image;
  kept.remote = graphics.remotePath;
  // The palette read is that of the skin the graphics has selected now, so the caller has to pass
  // that same skin. A stale entry is overwritten here, which changes the list behind references
  // returned earlier.
  kept.colors = graphics.peekPixelPalette();
  return kept.colors;
}

// Destroyed members are returned as well, for getSub to remove; members without a name are passed
// over.
Ref<EntitySprite> Factory_Effect::getFirstDeadOfName(const std::string& name,
                                                     const Group::Members& members) {
  for (const Ref<EntitySprite>& m : members)
    if (!m->alive && m->name && *m->name == name) return m;
  return nullptr;
}

Ref<NumberEffect> Factory_Effect::getNumberEffect(int32_t type, const std::string& text,
                                                  double squareHeight, const Ref<KtPoint>& point,
                                                  bool flag, const NumberEnd& onKill) {
  const bool hd = ptr_omni->isSpriteModeHD();
  Ref<NumberEffectParams> p = getNumberEffectParams(type, hd);
  // The set is keyed by kind and art style together and is not emptied by cleanup or clean, so the
  // message is not repeated when the pools are renewed.
  if (!p) {
    // The data lacks a record for this kind in this art style: no number, said once.
    if (_missingNumbersSaid.insert({type, hd}).second)
      vellum::core::Trace::trace(vellum::core::Dynamic(
          "Factory_Effect: no number effect of type " + std::to_string(type) +
          (hd ? " for hd" : " for the original art style")));
    return nullptr;
  }
  return make<NumberEffect>(p, text, squareHeight, point, flag, false, 0.0, onKill);
}

Ref<TargetEffect> Factory_Effect::getTargetEffect(const std::string& name, double squareHeight,
                                                  const Ref<KtPoint>& target,
                                                  const Ref<KtPoint>& loc, double speed,
                                                  std::optional<double> delay, bool startVisible) {
  // These params are made anew for the call, so setting the target, speed and delay leaves the
  // hub's record untouched. The name has to have a record, since p is used unchecked.
  Ref<TargetEffectParams> p = getTargetParams(name);
  p->target = target;
  p->loc = loc;
  p->speed = speed;
  p->delay = delay.value_or(0);
  p->startVisible = startVisible;
  const double s = SquareScale::originalSquareScale(squareHeight);
  Create create = [](const Ref<EffectParams>& params,
                     const Ref<EntityGraphics>& graphics) -> Ref<EntitySprite> {
    return make<TargetEffect>(std::static_pointer_cast<TargetEffectParams>(params), graphics);
  };
  return std::static_pointer_cast<TargetEffect>(getSub(p, s, _target_group, create));
}

Ref<TargetEffectParams> Factory_Effect::getTargetParams(const std::string& name) {
  Ref<EffectParams> record = getEffectParams(name);
  if (!record) return nullptr;
  auto p = make<TargetEffectParams>(name);
  p->graphic = record->graphic;
  return p;
}

// Returns the first match, so of two graphics with one name the later is never used; a hub without
// the list gives the same null as an unknown name. getEffectParams works alike.
Ref<EntityGraphics> Factory_Effect::getEffectGraphics(const std::string& name) {
  if (!ptr_omni->list_effect_graphics) return nullptr;
  for (const Ref<EntityGraphics>& g : *ptr_omni->list_effect_graphics)
    if (g->name == name) return g;
  return nullptr;
}

Ref<EffectParams> Factory_Effect::getEffectParams(const std::string& name) {
  if (!ptr_omni->list_effects) return nullptr;
  for (const Ref<EffectParams>& e : *ptr_omni->list_effects)
    if (e->name && *e->name == name) return e;
  return nullptr;
}

// Kind and art style both have to match: a kind recorded for one style only gives null in the
// other, and getNumberEffect then makes no number.
Ref<NumberEffectParams> Factory_Effect::getNumberEffectParams(int32_t type, bool hd) {
  if (!ptr_omni->list_number_effects) return nullptr;
  for (const Ref<NumberEffectParams>& n : *ptr_omni->list_number_effects)
    if (n && n->type == type && n->isHD == hd) return n;
  return nullptr;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Factory_Effect, "com.corvanta.vexil.Factory_Effect",
                    com::corvanta::vexil::Factory_Basic) {
  c.constructor();
}
