/*
 * Runs the bar of enemy wave blocks: it fits the bar's buttons and texts, clones a block for each
 * wave from a prototype, moves the blocks by their waves' display_time and retires those whose
 * wave count has run out. init measures the layout into _template, buildTemplate turns that into
 * protoWaveBlock, and initBlocks and addWave copy the prototype. Building the prototype and the
 * blocks can be put off; code that needs them calls buildTemplate or buildBlocks first. Once
 * startWaves has run, each update walks list_blocks, and the counter setters only mark waveDirty,
 * so several changes share one rebuild of the texts.
 */
#include "vexil/hud/UI_EnemyWaveBar.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "kite/addons/ui/FontDef.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUIRegion.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/U.h"
#include "kite/math/KtPoint.h"
#include "kite/tweens/KtTween.h"
#include "kite/tweens/TweenOptions.h"
#include "lexicon/Replace.h"
#include "vellum/core/Error.h"
#include "vellum/text/TextField.h"
#include "vellum/text/TextFormat.h"
#include "vexil/battle/EnemyWave.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/OmniData.h"
#include "vexil/hud/UI_EnemyWaveBlock.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/GameClock.h"
#include "vexil/util/LexiconEx.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::addons::ui::KtUIButton;
using kite::addons::ui::KtUISprite;
using kite::addons::ui::KtUIText;
using kite::math::KtPoint;
using vellum::core::cast;
using vellum::core::make;
using vellum::core::Ref;

namespace {

int32_t trunc(double v) { return Conventions::toInt(v); }
// Halves go up for both signs: 2.5 gives 3 and -2.5 gives -2.
double nearest(double v) { return std::floor(v + 0.5); }

// With safe set, a missing text or missing locale data shows the key itself; otherwise the result
// is empty.
std::string uiText(const std::string& key, bool safe) {
  auto hub = OmniData::OMNI;
  if (!hub || !hub->LOCALE_DATA) return safe ? key : std::string();
  return hub->LOCALE_DATA->get(key, std::string("ui"), safe).value_or(safe ? key : std::string());
}

Ref<KtUIText> labelOf(const Ref<KtUIButton>& button) { return button ? button->label : nullptr; }

// Shrinks a button's label until all its lines fit the button's height and centres it on
// them: the label's box is one line high, so centring by the box put a second line ("more")
// below the button, where the map covered it.
void fitLines(KtUIButton& button, KtUIText& label) {
  if (!label.textField) return;
  const double room = button.get_height() - 2;
  // A point of the layout's unit a step, as at 600 rows, so the letters keep their share.
  while (label.get_size() > UU::pt600(6) && label.textField->get_textHeight() > room)
    label.set_size(label.get_size() - UU::pt600(1));
  button.setCenterLabelOffset((button.get_width() - label.get_fieldWidth()) * 0.5,
                              (button.get_height() - label.textField->get_textHeight()) * 0.5);
  // Placed now: the button is inactive and runs no update that would place its label.
  button.set_x(button.x);
  button.set_y(button.y);
}

}  // namespace

// ---- flags and counters

bool UI_EnemyWaveBar::set_isInfinite(bool value) {
  isInfinite = value;
  // Cash-out needs both flags. This setter and set_isBonus each combine their new value with the
  // stored other one, so they may be called in either order.
  set_allowCashOut(isBonus && value);
  if (wave_infinite) wave_infinite->set_visible(value);
  return value;
}

bool UI_EnemyWaveBar::set_isBonus(bool value) {
  isBonus = value;
  set_allowCashOut(value && isInfinite);
  return value;
}

bool UI_EnemyWaveBar::set_allowCashOut(bool value) {
  allowCashOut = value;
  if (btn_cash_out) btn_cash_out->set_visible(value);
  return value;
}

int32_t UI_EnemyWaveBar::set_wavesStarted(int32_t n) {
  wavesStarted = n;
  waveDirty = true;
  return n;
}

int32_t UI_EnemyWaveBar::set_wavesTotal(int32_t n) {
  wavesTotal = n;
  waveDirty = true;
  return n;
}

int32_t UI_EnemyWaveBar::set_wavesCount(int32_t n) {
  wavesCount = n;
  waveDirty = true;
  return n;
}

// Until this call update leaves the blocks where they are and the counts unshown. With cash-out
// allowed, the next button changes at once from its caption to the number of started waves.
void UI_EnemyWaveBar::startWaves() {
  inactive = false;
  if (allowCashOut) onOutNext();
}

void UI_EnemyWaveBar::onOverNext() {
  if (!allowCashOut) return;
  isOverNext = true;
  if (auto label = labelOf(btn_next)) label->set_text(sendNextText);
}

void UI_EnemyWaveBar::onOutNext() {
  if (!allowCashOut) return;
  isOverNext = false;
  auto label = labelOf(btn_next);
  // The button's own caption is saved before the number first overwrites it; onOverNext puts it
  // back while the pointer is over the button.
  if (sendNextText.empty() && label) sendNextText = label->text;
  if (label) label->set_text(Conventions::print(wavesStarted));
}

void UI_EnemyWaveBar::showSendNext(bool enabled) {
  if (!btn_next) return;
  btn_next->set_active(enabled);
  btn_next->set_color(enabled ? 0xFFFFFFu : 0x808080u);
  if (auto label = labelOf(btn_next)) label->set_color(enabled ? 0xFFFFFFu : 0xC0C0C0u);
}

void UI_EnemyWaveBar::updateWaveText() {
  if (!waveTextDef && text_waves) waveTextDef = kite::addons::ui::FontDef::copyFromKtText(text_waves);
  std::string waves;
  // Finite battles read like "3/10" followed by the word for waves; infinite ones put the started
  // count into the text's <X>.
  if (isInfinite)
    waves = lexicon::Replace::flags(uiText("$MISC_WAVE_X", true), std::vector<std::string>{"<X>"},
                                    std::vector<std::string>{Conventions::print(wavesStarted)});
  else
    waves = Conventions::print(wavesStarted) + "/" + Conventions::print(wavesTotal) + " " +
            uiText("$MISC_WAVES", false);
  if (text_waves) text_waves->set_text(waves);
  // An infinite battle has no remaining count, so three spaces stand in for the number. The line
  // break of a horizontal bar is why the label has to be fitted as several lines.
  std::string more = isInfinite ? std::string("   ") : Conventions::print(get_wavesMore());
  more += isVertical ? " " : "\n";
  more += uiText("$UI_BATTLE_MORE", false);
  if (auto label = labelOf(btn_more)) {
    label->set_text(more);
    fitLines(*btn_more, *label);
  }
  // Refreshes the number on the next button, but not under the pointer, where the caption is
  // showing.
  if (!isOverNext) onOutNext();
}

// The rate is alpha lost per second: a time of 2 gives 0.5. A time of zero or less ends the fade
// at once, which also avoids the division.
void UI_EnemyWaveBar::startFade(double time) {
  isFading = true;
  if (time > 0) {
    fadeRate = 1 / time;
    return;
  }
  endFade();
}

void UI_EnemyWaveBar::endFade() {
  isFading = false;
  fadeRate = 0;
}

// ---- skins and measures

bool UI_EnemyWaveBar::replaceRegion(const std::string& name, const Sprite& sprite) {
  // The sprite takes the region's own slot among the members, so it is drawn at the same depth,
  // and the name index is pointed at it so that getAsset finds the sprite. When the region or the
  // group is missing nothing changes and the result is false.
  auto region = getAsset(name);
  if (!region || !group) return false;
  auto& members = *group->members;
  auto it = std::find(members.begin(), members.end(), region);
  if (it == members.end()) return false;
  *it = sprite;
  sprite->set_name(name);
  region->destroy();
  (*_asset_index)[name] = sprite;
  return true;
}

void UI_EnemyWaveBar::skinWaveBack() {
  auto region = cast<kite::addons::ui::KtUIRegion>(getAsset("wave_back"));
  if (!region) return;
  auto hub = OmniData::OMNI;
  const bool wide = hub && hub->isWideScreen();
  auto sprite = make<KtUISprite>(0.0, 0.0);
  sprite->loadGraphic(std::string(CHROME) + (wide ? "wide/" : "") + "enemy_panel.png");
  const double rw = region->get_width(), rh = region->get_height();
  // A graphic without a size is left unscaled, as the division would otherwise be by zero.
  if (sprite->frameWidth > 0 && sprite->frameHeight > 0)
    sprite->scale->set(rw / sprite->frameWidth, rh / sprite->frameHeight);
  sprite->updateHitbox();
  sprite->set_antialiasing(true);
  sprite->set_x(region->x);
  sprite->set_y(region->y);
  // bar stays null unless the swap succeeded, and initSizes does nothing without it.
  if (replaceRegion("wave_back", sprite)) bar = sprite;
}

void UI_EnemyWaveBar::skinNextBlock() {
  auto sprite = make<KtUISprite>(0.0, 0.0);
  sprite->loadGraphic(std::string(CHROME) + "next_block.png");
  // Kept even when the layout has no "wave_next_block" region, because initSizes goes on to
  // position block_next in every case. Its size comes from btn_next, so the button must have been
  // fitted before this call.
  block_next = sprite;
  if (btn_next && sprite->frameWidth > 0 && sprite->frameHeight > 0)
    sprite->scale->set(btn_next->get_width() / sprite->frameWidth,
                       btn_next->get_height() / sprite->frameHeight);
  sprite->updateHitbox();
  sprite->set_antialiasing(true);
  if (auto region = getAsset("wave_next_block")) {
    sprite->set_x(region->x);
    sprite->set_y(region->y);
  }
  replaceRegion("wave_next_block", sprite);
}

void UI_EnemyWaveBar::init() {
  // Read before the base call, so a repeated init reaches the base but does not skin and measure
  // the bar a second time.
  const bool first = !_inited;
  CustomUIGroup::init();
  if (!first) return;
  btn_next = cast<KtUIButton>(getAsset("wave_next"));
  btn_cash_out = cast<KtUIButton>(getAsset("cash_out"));
  btn_more = cast<KtUIButton>(getAsset("wave_more"));
  wave_infinite = cast<KtUISprite>(getAsset("wave_infinite"));
  if (btn_more) btn_more->set_active(false);
  skinWaveBack();
  // Judged by the skinned bar's proportions, so it must follow skinWaveBack and precede initSizes,
  // which lays out the two directions differently.
  isVertical = bar && bar->get_height() > bar->get_width();
  initSizes();
  // Applies flags that may have been set before the widgets were looked up.
  set_allowCashOut(allowCashOut);
  if (wave_infinite) wave_infinite->set_visible(isInfinite);
}

void UI_EnemyWaveBar::initSizes() {
  _pt = make<KtPoint>(0.0, 0.0);
  auto block = cast<KtUIButton>(getAsset("wave_block"));
  // Leaving here means no _template, hence no prototype, and copyBlock returns null for each wave.
  if (!bar || !btn_next || !btn_more || !block) return;
  auto pt = [](double n) { return UU::pt600(n); };
  const double px = bar->x, py = bar->y, pw = bar->get_width(), ph = bar->get_height();
  // The next button's height as asked, before the button cut it to whole pixels: the waves'
  // line is its share of it, as in the design, not of a pixel less.
  double nextHeight = btn_next->get_height();
  // The width is scaled by the bar's full height even where the new height is only a share of it:
  // a 60 by 30 next button on a bar 90 high becomes 180 wide and 45 plus the extra high. A button
  // that already has the bar's height is left alone.
  auto fitH = [&](const Button& b, double h, double extra) {
    if (b->get_height() == ph) return;
    if (b == btn_next) nextHeight = h + extra;
    b->resize(b->get_width() / b->get_height() * ph, h + extra);
  };
  // The same for a vertical bar: a 50 by 25 button on a bar 100 wide becomes 100 by 50 plus the
  // extra.
  auto fitW = [&](const Button& b, double extra) {
    if (b->get_width() == pw) return;
    const double h = b->get_height() / b->get_width() * pw + extra;
    if (b == btn_next) nextHeight = h;
    b->resize(pw, h);
  };
  if (!isVertical) {
    // The next button reaches 2 points below the bar's half, in the layout's unit as the rest.
    fitH(btn_next, 0.5 * ph, pt(2));
    fitH(btn_more, ph, 0);
    fitH(block, ph, 0);
    // Must come after btn_next has its final size, which the sprite copies.
    skinNextBlock();
    block->resize(btn_next->get_width(), block->get_height());
    btn_next->set_x(px);
    // This point is given back by the shared shift after the branches, so the button ends level
    // with the bar's top.
    btn_next->set_y(py - pt(1));
    block_next->set_x(px);
    block_next->set_y(py + ph - block_next->get_height());
    btn_more->set_x(px + pw - btn_more->get_width());
    btn_more->set_y(py);
    block->set_x(btn_next->x + btn_next->get_width());
    block->set_y(py);
  } else {
    fitW(btn_next, pt(2));
    fitW(btn_more, 0);
    fitW(block, 0);
    skinNextBlock();
    btn_next->set_x(px);
    btn_next->set_y(py);
    block_next->set_x(px);
    block_next->set_y(btn_next->y + btn_next->get_height());
    // With cash-out this cancels the shift that follows and the button ends at the bar's top;
    // without it the button ends one point lower. block_next has been placed already and does not
    // move along.
    if (allowCashOut) btn_next->set_y(btn_next->y - pt(1));
    btn_more->set_x(px);
    btn_more->set_y(py + ph - btn_more->get_height() + pt(2));
    block->set_x(px);
    block->set_y(block_next->y + block_next->get_height());
  }
  btn_next->set_y(btn_next->y + pt(1));
  if (btn_cash_out) {
    btn_cash_out->resize(btn_next->get_width(), btn_next->get_height());
    btn_cash_out->set_x(btn_next->x);
    // Directly under the next button on a vertical bar, and overlapping it by 3 points on a
    // horizontal one.
    btn_cash_out->set_y(btn_next->y + btn_next->get_height() - (isVertical ? 0 : pt(3)));
  }

  text_waves = cast<KtUIText>(getAsset("wave_text"));
  if (text_waves) {
    const double bw = block_next->get_width(), bh = block_next->get_height();
    // resize gets the uncut height; the box is then set to its share of block_next, in which the
    // text is centred vertically.
    text_waves->resize(bw, nextHeight * 0.8);
    text_waves->set_height(bh * 0.8);
    text_waves->set_fieldWidth(bw);
    text_waves->set_width(bw);
    text_waves->set_x(block_next->x + (bw - text_waves->get_width()));
    text_waves->set_y(block_next->y + (bh - text_waves->get_height()) * 0.5);
    UU::roundThing(text_waves);
  }
  // One letter size for all the button labels, taken from the wave text after its fitting, or 8
  // layout points without one.
  const double S = text_waves ? text_waves->get_size() : UU::pt600(8);
  auto fitLabel = [&](const Button& b, bool height) {
    auto label = labelOf(b);
    if (!label) return;
    label->set_size(S);
    label->set_fieldWidth(b->get_width());
    label->set_width(b->get_width());
    if (height) label->set_height(b->get_height());
    label->set_text(label->text);
  };
  fitLabel(btn_next, true);
  btn_next->autoCenterLabel();
  if (btn_cash_out) fitLabel(btn_cash_out, true);
  fitLabel(btn_more, false);
  if (auto label = labelOf(btn_more)) {
    label->set_text(isVertical ? "X MORE" : "X\nMORE");
    fitLines(*btn_more, *label);
  } else {
    btn_more->autoCenterLabel();
  }
  if (btn_cash_out) btn_cash_out->autoCenterLabel();

  auto count = cast<KtUIText>(getAsset("wave_text_count"));
  auto level = cast<KtUIText>(getAsset("wave_text_level"));
  const double W = block->get_width(), H = block->get_height();
  const double x0 = block->x, y0 = block->y;
  if (count && level) {
    // The letters fit the block's shares before they are cut to whole pixels: a scaled
    // block's lines lost a pixel twice and took letters a size smaller than the design's.
    // The boxes stand at whole pixels.
    count->resize(trunc(W), H * 0.6);
    level->resize(trunc(W), H * 0.4);
    count->set_height(trunc(H * 0.6));
    level->set_height(trunc(H * 0.4));
    for (const auto& t : {count, level}) {
      t->set_autoSize(false);
      t->set_alignment(kite::text::KtTextAlign::CENTER);
    }
    // The two lines overlap by this much. With H = 80 the heights are 48 and 32 and the pad is 6,
    // so count starts at 3 and level at 45, leaving 3 free above and below.
    const int32_t pad = trunc(H * 0.075);
    count->set_x((W - count->get_width()) * 0.5);
    level->set_x((W - level->get_width()) * 0.5);
    count->set_y((H - (count->get_height() + level->get_height() - pad)) * 0.5);
    level->set_y(count->y + count->get_height() - pad);
  }
  // The labels were placed relative to the block's corner, so the block goes to the origin; its
  // place in the bar is kept in x0 and y0 for the prototype.
  block->set_x(0);
  block->set_y(0);
  // The parts leave the bar, since they only serve as material for the prototype; _template holds
  // them from here on.
  for (const Ref<kite::KtSprite>& s : {Ref<kite::KtSprite>(count), Ref<kite::KtSprite>(level),
                                      Ref<kite::KtSprite>(block)})
    if (s) removeAsset(s, true);
  _template = std::make_unique<Template>(
      Template{block, count, level, x0, y0, H, trunc(btn_more->x), trunc(btn_more->y)});
  // When put off, the prototype is built by the first method that needs it.
  if (!templateLater) buildTemplate();
}

void UI_EnemyWaveBar::buildTemplate() {
  if (!_template) return;
  // Taken out and cleared first, so the work is done once and later calls return at once.
  const Template t = std::move(*_template);
  _template = nullptr;
  const Button& block = t.block;
  const double H = t.H;
  auto hub = OmniData::OMNI;
  const int32_t styleH = hub && hub->GRAPHICS ? hub->GRAPHICS->getHeight("wave_block") : 0;
  // The original art is used when it is at least as tall as the block: for H = 60 a style height
  // of 64 selects "_orig/", and 48 selects "_hd/". Without graphics data the height counts as 0.
  const std::string style = styleH >= H ? "_orig/" : "_hd/";
  auto scaled = [&](const std::string& file) {
    const std::string path = "assets/gfx/" + style + "ui/chrome/" + file;
    // If scaling yields nothing, the unscaled file's path is used.
    return kite::addons::ui::U::loadImageScaleToHeight(path, H).value_or(path);
  };
  const std::string normal = scaled("enemy_block.png"), over = scaled("enemy_block_over.png");
  block->loadGraphicsMultiple({normal, over, over});
  const std::string goldOver = scaled("enemy_block_gold_over.png");
  // Kept for later: walkBlocks puts the gold graphics on a block when its wave begins to spawn.
  block_gold_assets = std::array<std::string, 3>{scaled("enemy_block_gold.png"), goldOver, goldOver};

  if (!t.count || !t.level) return;
  // The placeholder is of the type "normal" when the data knows one, else of the fallback
  // enemy "error": a wave raises for an unknown type.
  Ref<EnemyWave> placeholder;
  for (const char* type : {"normal", "error"}) {
    try {
      placeholder = make<EnemyWave>(type, 5, 10, 1.0, std::vector<std::string>{"a", "b", "c"},
                                    0.0, 1.0, 1.0, "", "", difficulty);
      break;
    } catch (const vellum::core::Error&) {
      placeholder = nullptr;
    }
  }
  protoWaveBlock = make<UI_EnemyWaveBlock>(t.x0, t.y0, block, t.count, t.level, placeholder, true);
  // The origin of all wave positions is read back from the finished prototype, so getWavePosition
  // is meaningful only after this. The margins are the corner of the "more" button, which
  // walkBlocks uses as the line a block has to cross.
  START_X = trunc(protoWaveBlock->x);
  START_Y = trunc(protoWaveBlock->y);
  MARGIN_X = t.marginX;
  MARGIN_Y = t.marginY;
}

// ---- blocks

Ref<KtPoint> UI_EnemyWaveBar::getWavePosition(bool vertical, const EnemyWave& wave,
                                              Ref<KtPoint> pt) {
  // A block stands at the start plus one offset plus its time in pixels: START_X 100, START_W 20,
  // a display_time of 3 and 10 pixels per unit give x = 150. The other axis stays fixed. A point
  // passed in is reused, so the walk over the blocks needs no new one each time.
  if (!pt) pt = make<KtPoint>(0.0, 0.0);
  if (!vertical) {
    pt->x = nearest(START_X + START_W + wave.display_time * PIX_X_PER_TIME);
    pt->y = START_Y;
  } else {
    pt->x = START_X;
    pt->y = nearest(START_Y + START_H + wave.display_time * PIX_Y_PER_TIME);
  }
  return pt;
}

UI_EnemyWaveBar::Block UI_EnemyWaveBar::copyBlock(const Ref<EnemyWave>& wave,
                                                  const Ref<KtPoint>& pt) {
  buildTemplate();
  if (!protoWaveBlock) return nullptr;
  auto block = protoWaveBlock->copy(wave);
  // Without a point the caller places the block itself, as makeBlocks does.
  if (block && pt) block->setPosition(pt->x, pt->y);
  return block;
}

void UI_EnemyWaveBar::initBlocks(const std::shared_ptr<Waves>& list) {
  // Blocks left to build stand as they would have, beside the new ones.
  buildBlocks();
  list_blocks = std::make_shared<std::vector<Block>>();
  // The total is set from the list at once, even if its blocks are built later.
  set_wavesTotal(list ? static_cast<int32_t>(list->size()) : 0);
  _wavesToBuild = nullptr;
  if (!list || list->empty()) return;
  // The list is shared, not copied, so a delayed build uses the waves it holds at that time.
  _wavesToBuild = list;
  if (!blocksLater) makeBlocks();
}

void UI_EnemyWaveBar::buildBlocks() {
  // Does nothing once the pending list has been used, so callers may call it freely before
  // touching the blocks.
  if (!_wavesToBuild) return;
  makeBlocks();
  if (inactive) return;
  // Placed as the updates since the bar started would have placed them (the screen does not
  // update under the opening's cover), their count shown with them.
  walkBlocks();
  if (waveDirty) {
    waveDirty = false;
    updateWaveText();
  }
}

void UI_EnemyWaveBar::makeBlocks() {
  const std::shared_ptr<Waves> list = std::move(_wavesToBuild);
  _wavesToBuild = nullptr;
  buildTemplate();
  // Finds the smallest positive wait. If no wave has one, the value stays infinite and
  // shortestWait keeps what it had.
  double wait = std::numeric_limits<double>::infinity();
  double x = 0, y = 0;
  Block previous;
  for (const auto& wave : *list) {
    if (!wave) continue;
    // A first layout edge to edge from the prototype's place; later walks replace it with
    // positions by time.
    if (!previous) {
      x = protoWaveBlock ? protoWaveBlock->x : START_X;
      y = protoWaveBlock ? protoWaveBlock->y : START_Y;
    } else if (!isVertical) {
      x += previous->get_width();
    } else {
      y += previous->get_height();
    }
    if (wave->wait > 0 && wave->wait < wait) wait = wave->wait;
    auto block = copyBlock(wave, nullptr);
    if (!block) continue;
    block->setPosition(x, y);
    add(block);
    list_blocks->push_back(block);
    previous = block;
  }
  if (std::isfinite(wait)) shortestWait = wait;
  if (!list_blocks->empty()) {
    // The closest pair of waves should just touch: a block 80 wide and a shortest wait of 4 give
    // 20 pixels per unit of time, so waves 4 apart stand 80 pixels apart.
    PIX_X_PER_TIME = list_blocks->front()->get_width() / shortestWait;
    PIX_Y_PER_TIME = list_blocks->front()->get_height() / shortestWait;
  }
  buttonsOnTop();
}

void UI_EnemyWaveBar::addWave(const Ref<EnemyWave>& wave) {
  if (!wave) return;
  // Pending blocks come first so that they precede the new one in the list, and because building
  // them sets the pixels per time used for its position.
  buildBlocks();
  buildTemplate();
  _pt = getWavePosition(isVertical, *wave, _pt);
  auto block = copyBlock(wave, _pt);
  if (!block) return;
  add(block);
  if (!list_blocks) list_blocks = std::make_shared<std::vector<Block>>();
  list_blocks->push_back(block);
  buttonsOnTop();
}

// Removing and adding again moves each widget to the end of the group, so it is drawn over the
// blocks. That is why it follows each addition of blocks.
void UI_EnemyWaveBar::buttonsOnTop() {
  for (const Ref<kite::KtSprite>& s :
       {Ref<kite::KtSprite>(btn_next), Ref<kite::KtSprite>(btn_cash_out),
        Ref<kite::KtSprite>(btn_more), Ref<kite::KtSprite>(wave_infinite)}) {
    if (!s || !group) continue;
    group->remove(s, true);
    group->add(s);
  }
}

void UI_EnemyWaveBar::update(double elapsed) {
  CustomUIGroup::update(elapsed);
  if (inactive) return;
  walkBlocks();
  CustomUIGroup::update(elapsed);
  if (waveDirty) {
    waveDirty = false;
    updateWaveText();
  }
}

void UI_EnemyWaveBar::walkBlocks() {
  bool fadeDone = false;
  _compactAfterWalk = false;
  if (list_blocks && !list_blocks->empty()) {
    _walking = true;
    // The list is not compacted during the walk, so an index keeps meaning the same block.
    // onFadeBlock may turn entries to null meanwhile, and the copied reference keeps the current
    // block alive through such a change.
    const size_t n = list_blocks->size();
    for (size_t i = 0; i < n; ++i) {
      if (i >= list_blocks->size()) continue;
      const Block block = (*list_blocks)[i];
      if (!block || !block->info) continue;
      EnemyWave& wave = *block->info;
      if (wave.needsUpdate) block->updateText();
      if (isFading) {
        // At a rate of 0.5 a step of 0.1 seconds takes 0.05 off the alpha.
        double a = block->alpha - fadeRate * GameClock::elapsed;
        if (a <= 0) {
          a = 0;
          // Only noted here; the fade is ended after the loop, so that the remaining blocks of
          // this step still use the same rate.
          fadeDone = true;
        }
        block->set_alpha(a);
        // A fade counts each block still uncounted as started. The counted flag is shared with the
        // activation case below, so no block is counted twice.
        if (!block->counted) {
          set_wavesStarted(wavesStarted + 1);
          block->counted = true;
          block->enableTooltip(false);
        }
        // While the bar fades, blocks are neither moved nor retired.
        continue;
      }
      _pt = getWavePosition(isVertical, wave, _pt);
      block->setPosition(_pt->x, _pt->y);
      if (!block->hasPassed) {
        // A block has passed once a quarter of its length lies before the margin: with MARGIN_X
        // 400 and a width of 80 that happens below x = 380.
        const double edge = isVertical ? block->y + 0.25 * block->get_height()
                                       : block->x + 0.25 * block->get_width();
        // Through the setter only when it turns: a block not in view has its tooltip off
        // already, and a steady frame allocates nothing.
        if ((isVertical ? MARGIN_Y : MARGIN_X) > edge) {
          block->set_hasPassed(true);
          set_wavesCount(wavesCount + 1);
        }
      }
      if (wave.activated) {
        // Runs once, on the step where spawning is first seen: the block turns gold and snaps to
        // the position of display_time 0. From the next step it follows display_time again.
        if (wave.spawning && !block->isSpawning) {
          block->set_isSpawning(true);
          if (block_gold_assets)
            block->setGold(true, std::vector<std::string>(block_gold_assets->begin(),
                                                          block_gold_assets->end()));
          else
            block->setGold(true);
          if (!isVertical)
            block->setPosition(START_X + START_W, block->y);
          else
            block->setPosition(block->x, START_Y + START_H);
        }
        if (!block->counted) {
          set_wavesStarted(wavesStarted + 1);
          block->counted = true;
        }
      }
      // fadingOut keeps a block that is already leaving from being retired again at each step.
      if (!block->fadingOut && wave.count < 1) {
        removeWaveBlock(block, i);
        _compactAfterWalk = true;
      }
    }
    _walking = false;
  }
  if (fadeDone) endFade();
  // Null entries are erased only now, since erasing inside the loop would shift the indexes.
  if (_compactAfterWalk) clearNullBlocks();
  _compactAfterWalk = false;
}

void UI_EnemyWaveBar::removeWaveBlock(const Block& block, size_t index) {
  if (!block) return;
  // Marked before the fade starts, because onFadeBlock recognises blocks to drop by this flag and
  // may run before fadeOut returns.
  if (list_blocks && index < list_blocks->size() && (*list_blocks)[index])
    (*list_blocks)[index]->finished = true;
  // A weak reference, so that a running fade neither keeps the bar alive nor calls into one that
  // is gone.
  std::weak_ptr<UI_EnemyWaveBar> weak = self<UI_EnemyWaveBar>();
  block->fadeOut(fadeRate * GameClock::timeMult, [weak](const Ref<kite::tweens::KtTween>& tween) {
    if (auto bar = weak.lock()) bar->onFadeBlock(tween);
  });
}

void UI_EnemyWaveBar::onFadeBlock(const Ref<kite::tweens::KtTween>&) {
  if (!list_blocks) return;
  // The callback passes a tween, not a block, so the whole list is searched for finished ones.
  // Their entries become null instead of being erased, which keeps the indexes valid if a walk is
  // in progress.
  for (auto& block : *list_blocks) {
    if (!block || !block->finished) continue;
    if (group) group->remove(block, true);
    block->destroy();
    block = nullptr;
  }
  // A fade that ends inside the step's walk leaves the holes to the walk's own compaction.
  if (_walking)
    _compactAfterWalk = true;
  else
    clearNullBlocks();
}

void UI_EnemyWaveBar::clearNullBlocks() {
  if (!list_blocks) return;
  list_blocks->erase(std::remove(list_blocks->begin(), list_blocks->end(), nullptr),
                     list_blocks->end());
  // With the last block gone there is no wave left to send, so the next button is greyed and made
  // inactive.
  if (list_blocks->empty()) showSendNext(false);
}

// ---- focus rectangles

UI_EnemyWaveBar::Rect UI_EnemyWaveBar::getWaveBlockRect(int32_t index, const std::string& type) {
  buildBlocks();
  if (!list_blocks) return std::nullopt;
  Block found;
  // An index within the list takes precedence; otherwise the first block whose main type or list
  // of types matches is used. An index out of range with no type gives no rectangle.
  if (index != -1 && index >= 0 && static_cast<size_t>(index) < list_blocks->size()) {
    found = (*list_blocks)[static_cast<size_t>(index)];
  } else if (!type.empty()) {
    for (const auto& b : *list_blocks) {
      if (!b || !b->info) continue;
      const auto& types = b->info->types;
      if (b->info->type == type ||
          (types && std::find(types->begin(), types->end(), type) != types->end())) {
        found = b;
        break;
      }
    }
  }
  if (!found) return std::nullopt;
  return vellum::geom::Rectangle(found->x, found->y, found->get_width(), found->get_height());
}

UI_EnemyWaveBar::Rect UI_EnemyWaveBar::getWaveBlockRectFocusIcon(int32_t index,
                                                                 const std::string& type) {
  auto r = getWaveBlockRect(index, type);
  // The left third of the block: a width of 90 becomes 30.
  if (r) r->width = trunc(r->width / 3);
  return r;
}

UI_EnemyWaveBar::Rect UI_EnemyWaveBar::getWaveBlockRectFocusSigil(int32_t index,
                                                                  const std::string& type) {
  Rect r;
  // With index -1, type is compared with the waves' start_loc_str entries, not with enemy types as
  // in getWaveBlockRect. Any other index is looked up by itself, with the type left out.
  if (index == -1) {
    buildBlocks();
    if (!list_blocks) return std::nullopt;
    for (const auto& b : *list_blocks) {
      if (!b || !b->info || !b->info->start_loc_str) continue;
      const auto& locs = *b->info->start_loc_str;
      if (std::find(locs.begin(), locs.end(), type) != locs.end()) {
        r = vellum::geom::Rectangle(b->x, b->y, b->get_width(), b->get_height());
        break;
      }
    }
  } else {
    r = getWaveBlockRect(index, "");
  }
  if (!r) return r;
  r->width = trunc(r->width / 3);
  // The right third: for x = 100 and a width of 100 the width becomes 33 and x becomes 166.
  r->x = trunc(r->x + 2 * r->width);
  return r;
}

void UI_EnemyWaveBar::destroy() {
  // Pending work is dropped first, so nothing is built from here on. The blocks and the prototype
  // are destroyed before the base, and the references to the bar's widgets are released after it.
  _wavesToBuild = nullptr;
  _template = nullptr;
  if (list_blocks) {
    for (auto& b : *list_blocks)
      if (b) b->destroy();
    list_blocks->clear();
  }
  if (protoWaveBlock) protoWaveBlock->destroy();
  protoWaveBlock = nullptr;
  CustomUIGroup::destroy();
  bar = block_next = wave_infinite = nullptr;
  btn_next = btn_cash_out = btn_more = nullptr;
  text_waves = nullptr;
  waveTextDef = nullptr;
  list_blocks = nullptr;
}

}  // namespace com::corvanta::vexil
