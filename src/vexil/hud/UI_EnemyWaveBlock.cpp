/*
 * Draws one wave of the enemy bar: a button-like back with the count and level texts, the enemy's
 * icon in the left part and small location sigils in the right third. init() takes ready-made
 * widgets and hands over to create(), which undoes earlier fades, lets setup() fill in the wave,
 * then moves the block into place and registers its tooltip. Measurements come from the back, so
 * layout follows its size and position. The bar gets further blocks through copy(), which clones
 * the widgets of an existing one and runs the same path. The stored info feeds the texts and
 * tooltip and is dropped by kill() and destroy().
 */
#include "vexil/hud/UI_EnemyWaveBlock.h"

#include <algorithm>
#include <cmath>

#include "kite/KtG.h"
#include "kite/addons/ui/Anchor.h"
#include "kite/addons/ui/FontDef.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUIState.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "kite/addons/ui/TooltipData.h"
#include "kite/addons/ui/TooltipStyle.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/editors/EntitySprite.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/text/KtText.h"
#include "kite/tweens/KtTween.h"
#include "kite/tweens/TweenOptions.h"
#include "kite/tweens/misc/NumTween.h"
#include "lexicon/Replace.h"
#include "vellum/text/TextField.h"
#include "vellum/text/TextFormat.h"
#include "vexil/battle/EnemyWave.h"
#include "vexil/creatures/EnemyParams.h"
#include "vexil/creatures/EnemyTexts.h"
#include "vexil/creatures/Factory_Enemy.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/OmniData.h"
#include "vexil/spells/CreatureStats.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/LexiconEx.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::addons::ui::KtUIButton;
using kite::text::KtText;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// Looked up afresh at each call, so it follows the state now running. It gives null when there is
// no state or the state is not a KtUIState, and callers must test for that.
Ref<kite::addons::ui::KtUITooltipManager> currentTooltips() {
  auto state = std::dynamic_pointer_cast<kite::addons::ui::KtUIState>(kite::KtG::get_state());
  return state ? state->tooltips : nullptr;
}

int32_t trunc(double v) { return Conventions::toInt(v); }

// Accepts null because a pattern block has no icon when setup() ends with this step.
void truncPosition(const Ref<kite::KtSprite>& s) {
  if (!s) return;
  s->set_x(trunc(s->x));
  s->set_y(trunc(s->y));
}

// A text like the source: same field width, text, font, size, colour, alignment and border.
Ref<KtText> copyText(const Ref<KtText>& src) {
  const auto format = src->textField ? src->textField->get_defaultTextFormat() : nullptr;
  // The text field's default format wins over get_size() when it carries a size; likewise the
  // colour falls back to white when the format has none.
  const int32_t size = format && format->size ? trunc(*format->size) : src->get_size();
  auto text = make<KtText>(0.0, 0.0, src->get_fieldWidth(), src->text, size, true);
  text->set_autoSize(false);
  text->setFormat(src->get_font(), size,
                  kite::util::KtColor(format && format->color ? *format->color : 0xFFFFFFFFu), true,
                  src->get_alignment(), src->borderStyle, src->borderColor);
  return text;
}

}  // namespace

void UI_EnemyWaveBlock::init(double X, double Y, const Button& back_, const Text& count,
                             const Text& level, const Ref<EnemyWave>& info_, bool pattern_) {
  // The group starts at the origin, so widget positions passed in count as offsets within the
  // block until create() moves the whole to X, Y.
  kite::group::KtSpriteGroup::init(0, 0, 0);
  pattern = pattern_;
  // Cleared before create(), which reads hasPassed to decide whether the tooltip starts enabled.
  counted = hasPassed = isSpawning = finished = fadingOut = false;
  back = back_;
  text_count = count;
  text_level = level;
  for (const Ref<kite::KtSprite>& s : {Ref<kite::KtSprite>(back), Ref<kite::KtSprite>(text_count),
                                      Ref<kite::KtSprite>(text_level)})
    if (s) add(s);
  // Both texts span the back's full width from x 0, so their own alignment places the letters
  // across the block. An x given by the caller is overwritten here; the y is kept.
  for (const auto& t : {text_count, text_level}) {
    if (!t) continue;
    t->set_x(0);
    if (back) t->set_width(back->get_width());
  }
  create(X, Y, info_);
}

// The size is the back's alone: an icon or sigil reaching past it changes nothing, and without a
// back both sizes are 0.
double UI_EnemyWaveBlock::get_width() { return back ? back->get_width() : 0; }
double UI_EnemyWaveBlock::get_height() { return back ? back->get_height() : 0; }

// The tooltip follows this flag, so a block shows none until its wave is marked as passed.
bool UI_EnemyWaveBlock::set_hasPassed(bool value) {
  hasPassed = value;
  enableTooltip(value);
  return value;
}

bool UI_EnemyWaveBlock::set_isSpawning(bool value) { return isSpawning = value; }

// Fades from the current alpha to 0 and then calls onComplete. With no time to run, the callback
// is called before this method returns and receives a null tween, so it must not rely on having
// one.
void UI_EnemyWaveBlock::fadeOut(double time, const FadeDone& onComplete) {
  fadingOut = true;
  // A tween of no time never runs; the fade then ends at once.
  if (!(time > 0)) {
    fadeTween = nullptr;
    set_alpha(0);
    if (onComplete) onComplete(nullptr);
    return;
  }
  auto options = make<kite::tweens::TweenOptions>();
  options->onComplete = onComplete;
  // The block holds the tween and the tween holds this lambda; a strong reference here would close
  // a circle and keep the block alive.
  std::weak_ptr<UI_EnemyWaveBlock> weak = self<UI_EnemyWaveBlock>();
  fadeTween = kite::tweens::KtTween::num(alpha, 0, time, options, [weak](double v) {
    if (auto block = weak.lock()) block->set_alpha(v);
  });
}

// Also serves to bring back a block that was faded or killed: alpha, visibility and the alive flag
// are restored on the group, and alpha and visibility on its members.
void UI_EnemyWaveBlock::create(double X, double Y, const Ref<EnemyWave>& info_) {
  set_alpha(1);
  if (_sprites)
    for (const auto& m : *_sprites)
      if (m) {
        m->set_alpha(1);
        m->set_visible(true);
      }
  set_visible(true);
  set_alive(true);
  // Must come before the tooltip code, which reads info, and before setPosition(), as setup()
  // ignores the position it is given.
  setup(X, Y, info_);
  setPosition(X, Y);

  Ref<kite::addons::ui::Anchor> anchor;
  // A block at X = 120, Y = 0 gets the first anchor and one at X = 0, Y = 90 the second. At (0,
  // 0), or with both set, the anchor stays null.
  if (Y == 0 && X != 0)
    anchor = make<kite::addons::ui::Anchor>(0, 0, "center", "bottom", "center", "top");
  else if (X == 0 && Y != 0)
    anchor = make<kite::addons::ui::Anchor>(0, 0, "right", "center", "left", "center");
  // Tooltip padding is 5 pixels for a height of 600 and grows with it: 10 at 1200.
  const int32_t p = trunc(5.0 * kite::KtG::height / 600);

  auto hub = OmniData::OMNI;
  Ref<EnemyParams> params;
  if (hub && hub->factory_enemy && info)
    params = hub->factory_enemy->getEnemyParams(info->type, false, info->difficulty == "casual");
  // A type the factory does not know is described as the "error" enemy.
  if (!params && hub && hub->factory_enemy)
    params = hub->factory_enemy->getEnemyParams("error", false, false);
  const int32_t level = info ? info->level : 1;
  const std::string difficulty = info ? info->difficulty : std::string();
  const std::string body = EnemyTexts::getEnemyDescShort(params.get(), level, level, difficulty);
  const std::string title =
      params ? UU::sysTxt(params->flavor_name.value_or(std::string()), "u", true) : std::string();

  auto titleFormat = make<kite::addons::ui::FontDef>(std::string(), std::string());
  titleFormat->border = nullptr;
  // The tooltip is as wide as the block, or 1.4 times that when the enemy has two or more
  // immunities: 140 for a block of 100. Title and body lose the padding on both sides, leaving 120
  // with a padding of 10.
  int32_t W = trunc(get_width());
  if (params && params->stats && params->stats->immune && params->stats->immune->size() >= 2)
    W = trunc(1.4 * get_width());
  auto style = make<kite::addons::ui::TooltipStyle>();
  style->titleFormat = titleFormat;
  style->titleWidth = W - 2 * p;
  style->bodyWidth = W - 2 * p;
  style->leftPadding = style->rightPadding = style->topPadding = style->bottomPadding = p;
  auto data = make<kite::addons::ui::TooltipData>();
  data->title = title;
  data->body = body;
  data->anchor = anchor;
  data->delay = 0;
  data->moving = true;
  data->style = style;
  if (auto tips = currentTooltips()) tips->add(self<UI_EnemyWaveBlock>(), data);
  enableTooltip(hasPassed);
}

// Without a wave the block shows the "error" enemy, a count of 0 and level 1.
void UI_EnemyWaveBlock::setup(double, double, const Ref<EnemyWave>& info_) {
  fadingOut = false;
  const std::string type = info_ ? info_->type : std::string("error");
  const std::string key = "wave_trim_" + type;
  auto& cache = *kite::KtG::bitmap;
  // The bar's template is never shown and its copies make their own icons: scaling the
  // wave's art for it would be wasted.
  if (!pattern) {
    // The trimmed picture is cached by enemy type, so the factory draws it for the first block of
    // a type and later ones load it by key.
    if (!cache.checkCache(key)) {
      auto hub = OmniData::OMNI;
      // Fitted to the design's block, it grows by the window's unit, as the bar around it
      // does: fitted to the scaled block it took the whole step above (2 at 1,050 rows, where
      // the bar grows 1.75) and stood on its count. The factory draws HD art at the original's
      // size.
      const double unit = UU::pt600(1);
      // A block 70 high with a unit of 1.75 is 40 design units, so the icon is fitted to 39. A
      // unit that is not positive would break the division, hence the plain height.
      const double fit = !(unit > 0) ? get_height() - 1 : get_height() / unit - 1;
      Ref<kite::editors::EntitySprite> temp =
          hub && hub->factory_enemy
              ? hub->factory_enemy->getIcon(type, -1, fit, true, true, info_ ? info_->level : 1)
              : nullptr;
      Ref<vellum::display::BitmapData> trimmed;
      if (temp) {
        temp->calcFrame(true);
        trimmed = UU::trimTransparency(temp->framePixels);
        temp->destroy();
      }
      // An enemy with no visible art gets one transparent pixel, so the key exists for the load
      // below.
      if (!trimmed || trimmed->width() < 1 || trimmed->height() < 1)
        trimmed = make<vellum::display::BitmapData>(1, 1, true, 0u);
      cache.add(trimmed, false, key);
    }
    if (!icon)
      icon = make<kite::KtSprite>(0.0, 0.0, key);
    else
      icon->loadGraphic(key);

    const double bx = back ? back->x : 0, by = back ? back->y : 0;
    const double bw = get_width(), bh = get_height();
    // The margins are the design's, scaled.
    const double unit = UU::pt600(1);
    // Pixel art drawn by whole steps can come out wider than its design (a step up at 768 rows)
    // and run under the count centred across the block: it ends where the count's letters
    // start, standing up to a unit nearer the block's edge and, when that is not room enough,
    // drawn smaller. The letters' place, not the box's share of the block: the box's gutter
    // stays 2 pixels at every size, and 2 units into it the art covered the "x".
    std::optional<double> letters;
    if (text_count && text_count->textField) {
      // The count is written before measuring, since the letters' start depends on it. It comes
      // from info_ because info still holds the previous wave.
      text_count->set_text("x" + Conventions::print(info_ ? info_->count : 0));
      const auto& field = *text_count->textField;
      if (field.get_numLines() > 0)
        letters = std::trunc(text_count->x + field.getLineMetrics(0).x - text_count->offset->x);
      // With letters starting at 50, bx 0 and a unit of 1, the room is 49; an icon 70 wide is
      // scaled by 0.7 in both directions. Room below 1 leaves the icon at its size.
      const double room = letters ? *letters - (bx + unit) : 0;
      if (icon->get_width() > room && room >= 1) {
        const double k = room / icon->get_width();
        icon->scale->set(icon->scale->x * k, icon->scale->y * k);
        icon->updateHitbox();
        icon->antialiasing = true;
      }
    }
    const double iw = icon->get_width(), ih = icon->get_height();
    double ix = bx + 2 * unit, iy = by + (bh - ih) - unit;
    // A narrow icon is centred in the left third: in a block 90 wide, one of 20 starts 5 pixels
    // in. A wider one keeps the two-unit margin.
    if (iw < bw / 3) ix = bx + (bw / 3 - iw) * 0.5;
    if (ih < bh * 0.75) iy = by + (bh - ih) * 0.5;
    // Moves the icon left until it ends at the letters, but never past the back's left edge.
    if (letters) ix = std::max(bx, std::min(ix, *letters - iw));
    icon->set_x(ix);
    icon->set_y(iy);
    add(icon);
  }

  setupSigils(info_ && info_->start_loc_str ? *info_->start_loc_str : std::vector<std::string>());

  auto hub = OmniData::OMNI;
  // The key itself is the fallback caption when there is no locale data or no entry for it.
  std::string levelText = "$MISC_LEVEL_SHORT";
  if (hub && hub->LOCALE_DATA)
    levelText = hub->LOCALE_DATA->get(levelText, std::string("ui"), true).value_or(levelText);
  if (text_level)
    text_level->set_text(levelText + " " + Conventions::print(info_ ? info_->level : 1));
  // Set before updateText(), which reads info rather than the argument.
  info = info_;
  updateText();
  truncPosition(icon);
  truncPosition(text_level);
  truncPosition(text_count);
}

// The original sheet's size is the design's: it grows with the window's unit as the block does.
double UI_EnemyWaveBlock::sigilSize(double bw) {
  return std::max(UU::pt600(ORIG_SIGIL), bw / 3 / 3);
}

// Returns the centres, not the corners, of up to MAX_SIGILS sigils, grouped around the middle of
// the block's right third. With bx 0 and bw 90 that middle is x = 75. No sigils give an empty
// list.
std::vector<std::pair<double, double>> UI_EnemyWaveBlock::sigilCentres(size_t n, double bx,
                                                                      double by, double bw,
                                                                      double bh) {
  const double T = bw / 3;
  const double cx = bx + 2 * T + 0.5 * T, cy = by + 0.5 * bh;
  const double s = sigilSize(bw), h = 0.5 * s;
  // Half the gap between neighbours: 1 pixel until the block is 400 high, where it becomes 10.
  const double g = bh / 20 < 20 ? 1 : (bh / 20) * 0.5;
  const double t = g + h;
  switch (std::min(n, MAX_SIGILS)) {
    case 1:
      return {{cx, cy}};
    case 2:
      return {{cx - t, cy}, {cx + t, cy}};
    case 3: {
      // Two sigils stand below one. For s = 20 and g = 1 the rows lie about 9.66 above and below
      // the middle, closer than the 11 used sideways.
      const double v = (std::sqrt(3.0) / 4) * s + g;
      return {{cx, cy - v}, {cx - t, cy + v}, {cx + t, cy + v}};
    }
    case 4:
      return {{cx - t, cy - t}, {cx + t, cy - t}, {cx - t, cy + t}, {cx + t, cy + t}};
    case 5: {
      const double f = 0.025 * bh;
      return {{cx - t, cy - 3 * f - t}, {cx + t, cy - 3 * f - t}, {cx - t, cy + t + 4 * f},
              {cx + t, cy + t + 4 * f}, {cx, cy - f}};
    }
    default:
      return {};
  }
}

void UI_EnemyWaveBlock::setupSigils(const std::vector<std::string>& locations) {
  sigils.clear();
  if (locations.empty()) return;
  const double bx = back ? back->x : 0, by = back ? back->y : 0;
  const double bw = get_width(), bh = get_height();
  const double s = sigilSize(bw), h = 0.5 * s;
  const int32_t si = trunc(s);
  // Sigils no larger than the small sheet's tile use that sheet unscaled; larger ones are scaled
  // from the HD sheet to si pixels.
  const bool orig = s <= ORIG_SIGIL;
  std::string sheet = std::string("assets/gfx/") + (orig ? "_orig/" : "_hd/") + "ui/doodads/sigils.png";
  if (!orig) {
    auto hub = OmniData::OMNI;
    int32_t m = hub && hub->GRAPHICS ? hub->GRAPHICS->getHeight("ui_sigil_hd") : 0;
    // Without a style height the sheet's own height is the tile size.
    if (m <= 0) {
      auto g = kite::KtG::bitmap->add(sheet, false);
      m = g ? g->height : si;
    }
    // From here sheet names the rescaled set, whose tiles must match the si by si frames loaded
    // below.
    if (m > 0) sheet = UU::scaleAndPadTileset(sheet, 0, m, m, si, s / m, si, true);
  }
  const auto centres = sigilCentres(locations.size(), bx, by, bw, bh);
  // Runs over the centres, as there can be fewer of them than locations; the surplus locations are
  // not drawn.
  for (size_t i = 0; i < centres.size(); ++i) {
    const std::string& loc = locations[i];
    int32_t frame = 0;
    // The letters a to e pick frames 0 to 4, so "c" gives 2. Any other string falls back to frame
    // 0, the same as "a".
    if (loc.size() == 1 && loc[0] >= 'a' && loc[0] <= 'e') frame = loc[0] - 'a';
    auto sigil = make<kite::KtSprite>(static_cast<double>(trunc(centres[i].first - h)),
                                      static_cast<double>(trunc(centres[i].second - h)));
    sigil->loadGraphic(sheet, true, si, si);
    if (sigil->animation) sigil->animation->set_frameIndex(frame);
    add(sigil);
    sigils.push_back(sigil);
  }
}

void UI_EnemyWaveBlock::updateText() {
  if (text_count) text_count->set_text("x" + Conventions::print(info ? info->count : 0));
}

// Null graphics leave the back's pictures as they are, but the texts still switch between white
// with a black outline and plain black.
void UI_EnemyWaveBlock::setGold(bool gold, const Graphics& graphics) {
  if (graphics && back) {
    kite::addons::ui::IKtUIButton::Assets assets(graphics->begin(), graphics->end());
    back->loadGraphicsMultiple(assets);
  }
  for (const auto& t : {text_count, text_level}) {
    if (!t) continue;
    if (gold) {
      t->set_color(0xFFFFFFFFu);
      t->setBorderStyle(kite::text::KtTextBorderStyle::OUTLINE, kite::util::KtColor(0xFF000000u),
                        1, 1);
    } else {
      t->set_color(0xFF000000u);
      t->set_borderStyle(kite::text::KtTextBorderStyle::NONE);
    }
  }
}

void UI_EnemyWaveBlock::enableTooltip(bool enabled) {
  if (auto tips = currentTooltips()) tips->enableTooltipFor(self<UI_EnemyWaveBlock>(), enabled);
}

// Only the level, count, back and icon are placed; a part missing on either block is skipped, and
// sigils stay where they are.
void UI_EnemyWaveBlock::setMembersTo(const Ref<UI_EnemyWaveBlock>& other) {
  if (!other) return;
  auto place = [this](const Ref<kite::KtSprite>& mine, const Ref<kite::KtSprite>& theirs) {
    if (!mine || !theirs) return;
    mine->set_x(theirs->x - x);
    mine->set_y(theirs->y - y);
  };
  place(text_level, other->text_level);
  place(text_count, other->text_count);
  place(back, other->back);
  place(icon, other->icon);
}

// Needs the back and both texts, and returns null otherwise, so callers must check the result.
Ref<UI_EnemyWaveBlock> UI_EnemyWaveBlock::copy(const Ref<EnemyWave>& info_) {
  if (!back || !text_count || !text_level) return nullptr;
  std::string caption = back->label ? back->label->text : std::string();
  // Made without the stock graphic: the prototype's replaces it at once, so a block would
  // paint a 9-slice button for nothing.
  auto newBack = make<KtUIButton>(0.0, 0.0, caption, nullptr, false);
  newBack->copyGraphic(back);
  newBack->copyStyle(back);
  // Members carry screen positions, so the block's own place is taken off: with the block at 300
  // and its back at 304 the copy gets 4, and create() adds the 300 again.
  newBack->set_x(back->x - x);
  newBack->set_y(back->y - y);
  auto count = copyText(text_count);
  auto level = copyText(text_level);
  level->set_width(text_level->get_width());
  count->set_width(text_count->get_width());
  count->set_x(text_count->x - x);
  count->set_y(text_count->y - y);
  level->set_x(text_level->x - x);
  level->set_y(text_level->y - y);
  return make<UI_EnemyWaveBlock>(x, y, newBack, count, level, info_);
}

// Lets go of the wave but keeps the widgets, so create() can put the block to use again.
void UI_EnemyWaveBlock::kill() {
  kite::group::KtSpriteGroup::kill();
  set_visible(false);
  info = nullptr;
}

void UI_EnemyWaveBlock::destroy() {
  // Takes back the entry made in create() before the group and its widgets are torn down.
  if (auto tips = currentTooltips()) tips->remove(self<UI_EnemyWaveBlock>());
  kite::group::KtSpriteGroup::destroy();
  info = nullptr;
  back = nullptr;
  fadeTween = nullptr;
  text_count = nullptr;
  text_level = nullptr;
  icon = nullptr;
  sigils.clear();
}

}  // namespace com::corvanta::vexil
