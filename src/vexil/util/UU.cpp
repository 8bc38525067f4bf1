// The rest of UU: sprites and colours, panels, blurs, the art's and the squares' scales, music.
#include "vexil/util/UU.h"

#include <algorithm>
#include <cmath>

#include "kite/KtG.h"
#include "kite/KtSprite.h"
#include "kite/addons/ui/Anchor.h"
#include "kite/addons/ui/KtUI9SliceSprite.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/TooltipData.h"
#include "kite/addons/ui/TooltipStyle.h"
#include "kite/addons/ui/U.h"
#include "kite/util/KtColorTransformUtil.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/display/Bitmap.h"
#include "vellum/display/BitmapData.h"
#include "vellum/filters/BlurFilter.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/ScreenRatio.h"
#include "vexil/util/SoundManager.h"

namespace com::corvanta::vexil {

using vellum::core::Error;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;

// Only with `unique` is the bitmap sure to be the sprite's own, so keep it true for a sprite that
// is stamped on afterwards.
void UU::clearSprite(const Ref<kite::KtSprite>& sprite, bool unique) {
  sprite->makeGraphic(Conventions::toInt(sprite->width), Conventions::toInt(sprite->height),
                      0x00000000u, unique);
}

// A source 31 wide on a target 100 wide lands at 34 (34.5 truncated), leaving the spare pixel on
// the right. A source larger than the target gets a negative position and overhangs on both sides.
void UU::stampCentered(const Ref<kite::KtSprite>& target, const Ref<kite::KtSprite>& source) {
  target->stamp(source, Conventions::toInt((target->width - source->width) * 0.5),
                Conventions::toInt((target->height - source->height) * 0.5));
}

namespace {

// A channel value truncated through the game's conversion. Clamped first, so a huge product or
// amount cannot wrap around 32 bits into an unrelated channel value; NaN still gives 0.
int32_t channel(double v) {
  // The bounds lie well outside -255 to 255, so clamping changes no final colour: a product of 900
  // arrives as 512, still too large for a channel, and an added 512 saturates from any start. NaN
  // fails both comparisons of the clamp and passes through to the conversion.
  return Conventions::toInt(std::clamp(v, -512.0, 512.0));
}

}  // namespace

// Works on its own copy of the colour. Red 101 times 0.5 gives 50; red 200 times 1.5 gives 300,
// which the setter limits to 255. An empty factor list gives black with the old alpha.
kite::util::KtColor UU::colorMult(kite::util::KtColor color, const std::vector<double>& factors) {
  auto factor = [&](size_t i) { return i < factors.size() ? factors[i] : 0.0; };
  color.set_red(channel(color.get_red() * factor(0)));
  color.set_green(channel(color.get_green() * factor(1)));
  color.set_blue(channel(color.get_blue() * factor(2)));
  return color;
}

// Each amount is truncated before the addition, not the sum after it: 10 plus -0.9 stays 10,
// because -0.9 becomes 0 first.
kite::util::KtColor UU::colorAdd(kite::util::KtColor color, const std::vector<double>& amounts) {
  auto amount = [&](size_t i) { return i < amounts.size() ? channel(amounts[i]) : 0; };
  color.set_red(color.get_red() + amount(0));
  color.set_green(color.get_green() + amount(1));
  color.set_blue(color.get_blue() + amount(2));
  return color;
}

namespace {

// The image scaled by game height / 1200 as a panel; its square grid is the fractions of the
// scaled width.
Ref<kite::addons::ui::KtUI9SliceSprite> whiteRect(const std::string& id, double lower,
                                                  double upper, double width, double height) {
  using kite::addons::ui::KtUI9SliceSprite;
  using kite::addons::ui::U;
  const std::string path = U::gfx(id);
  const double scale = kite::KtG::height / 1200.0;
  // Without a scaled copy the key falls back to the path itself, so the panel then shows the
  // picture at its stored size.
  const std::string key = U::loadMonoScaledImage(path, scale).value_or(path);
  auto source = U::getBmp(path);
  // The cuts are measured from the unscaled picture's width times the scale. At a game height of
  // 900 a picture 64 wide gives w = 48, and fractions 0.25 and 0.75 cut at 12 and 36. The same
  // cuts serve both axes, so the picture has to be as tall as it is wide. A missing picture gives
  // cuts of 0.
  const int32_t w = Conventions::toInt((source ? source->width() : 0) * scale);
  const int32_t a = Conventions::toInt(lower * w), b = Conventions::toInt(upper * w);
  return make<KtUI9SliceSprite>(0.0, 0.0, kite::system::KtGraphicAsset(key),
                                vellum::geom::Rectangle(0, 0, width, height),
                                std::vector<int32_t>{a, a, b, b}, KtUI9SliceSprite::TILE_BOTH,
                                true);
}

}  // namespace

Ref<kite::addons::ui::KtUI9SliceSprite> UU::getWhiteRect(double width, double height) {
  return whiteRect("_hd/ui/doodads/white_rectangle", 0.25, 0.75, width, height);
}

// Only the middle fifth is tiled here, against the middle half in getWhiteRect, so the wider fixed
// borders keep the fading rim from being repeated.
Ref<kite::addons::ui::KtUI9SliceSprite> UU::getWhiteRectSoft(double width, double height) {
  return whiteRect("_hd/ui/doodads/white_rectangle_soft", 0.4, 0.6, width, height);
}

void UU::setButtonEnabled(const Ref<kite::addons::ui::KtUIButton>& button, bool enabled) {
  button->active = enabled;
  // The multiplier depends on the flag alone, so disabling twice leaves 0.5 and does not darken
  // further.
  const double m = enabled ? 1 : 0.5;
  button->setColorTransform(m, m, m, 1, 0, 0, 0, 0);
  const Ref<kite::addons::ui::KtUIText>& label = button->label;
  if (!label) return;
  // A text's colour setter is its font colour: the multipliers go straight into its transform,
  // so the label darkens and later comes back in its own colour.
  kite::util::KtColorTransformUtil::setMultipliers(label->colorTransform, m, m, m,
                                                   label->colorTransform.alphaMultiplier);
  // Because the multipliers bypassed the label's setters, its state is brought up to date by hand:
  // the transform is used only while the label is dimmed or partly transparent, and `dirty` marks
  // the label as changed.
  label->useColorTransform = label->alpha != 1 || m != 1;
  label->dirty = true;
}

std::pair<Ref<kite::addons::ui::KtUIButton>, Ref<kite::addons::ui::KtUIButton>> UU::scrollButtons(
    const Ref<kite::addons::ui::KtUIText>& label) {
  using kite::addons::ui::KtUIButton;
  using kite::addons::ui::KtUIText;
  using kite::addons::ui::U;
  const double factor = static_cast<double>(kite::KtG::height) / 1200.0;
  auto image = [&](const char* id) {
    // A picture that cannot be loaded gives an empty key, not the unscaled path as in whiteRect.
    return U::loadMonoScaledImage(U::gfx(id), factor).value_or(std::string());
  };
  const std::string up = image("_hd/ui/buttons/btn_scroll_up"),
                    upOver = image("_hd/ui/buttons/btn_scroll_up_over"),
                    down = image("_hd/ui/buttons/btn_scroll_down"),
                    downOver = image("_hd/ui/buttons/btn_scroll_down_over");
  auto prev = make<KtUIButton>(0, 0, std::string("X more..."), nullptr, false);
  auto next = make<KtUIButton>(0, 0, std::string("X more..."), nullptr, false);
  // The third state repeats the plain picture, so there is no separate pressed image.
  prev->loadGraphicsMultiple({up, upOver, up});
  next->loadGraphicsMultiple({down, downOver, down});
  // Cut to whole pixels: at a game height of 900 the 100 becomes 150.
  const double width = static_cast<double>(static_cast<int32_t>(pt600(100)));
  for (const auto& b : {prev, next}) {
    // Each button needs a label of its own, hence one clone apiece; the caller's `label` is left
    // alone and must not be null.
    b->set_label(std::dynamic_pointer_cast<KtUIText>(label->clone()));
    b->autoCenterLabel();
    b->label->set_width(width);
  }
  return {prev, next};
}

vellum::core::Ref<kite::addons::ui::TooltipData> UU::sideTooltip(const std::string& titleKey,
                                                                 const std::string& bodyKey) {
  using vellum::core::make;
  auto data = make<kite::addons::ui::TooltipData>();
  data->title = sysTxt(titleKey);
  data->body = sysTxt(bodyKey);
  // The first pair names the point on the widget, the second the point of the tooltip laid against
  // it: left edge to right edge, with the vertical centres level.
  data->anchor = make<kite::addons::ui::Anchor>(0, 0, "right", "center", "left", "center");
  auto style = make<kite::addons::ui::TooltipStyle>();
  // Lengths are truncated to whole pixels: at a game height of 720 the widths become 300 and the
  // padding 2 (from 2.4).
  style->titleWidth = std::trunc(pt600(250));
  style->bodyWidth = std::trunc(pt600(250));
  style->bottomPadding = std::trunc(pt600(2));
  data->style = style;
  return data;
}

Ref<vellum::display::BitmapData> UU::blurImage(const Ref<vellum::display::BitmapData>& bitmap,
                                               double amount) {
  // The filter works on a display object, not on the pixels directly, so the bitmap is wrapped in
  // one and drawn into a new canvas; the source's pixels stay as they were. The canvas has the
  // source's size, so blur spreading past the edges is cut off. A null bitmap is not accepted.
  auto picture = make<vellum::display::Bitmap>(bitmap);
  auto filters = std::make_shared<vellum::filters::FilterList>();
  filters->push_back(make<vellum::filters::BlurFilter>(amount, amount, 2));
  picture->set_filters(filters);
  auto out =
      make<vellum::display::BitmapData>(bitmap->width(), bitmap->height(), true, 0x00000000u);
  out->draw(*picture, nullptr, nullptr, vellum::display::BlendMode::Normal, nullptr, true);
  return out;
}

std::string UU::scaleAndStoreTileset(const std::string& id, double factor, int32_t tileWidth,
                                     int32_t tileHeight, int32_t scaledTileWidth,
                                     int32_t scaledTileHeight, bool smooth) {
  return kite::addons::ui::U::scaleAndStoreTileset(id, factor, tileWidth, tileHeight,
                                                   scaledTileWidth, scaledTileHeight, smooth);
}

std::string UU::getScaleKey(const std::string& source, double scale) {
  // Adding 0.5 before the floor rounds to the nearest thousandth. Scales 0.6666 and 0.6671 both
  // become 0.667 and so share one key: scales this close count as the same image.
  return source + "_x" + Num::toText(std::floor(scale * 1000 + 0.5) / 1000);
}

// ---- sound

void UU::playTitleMusic() {
  // Does nothing without a sound manager, and leaves a title track that is already current alone,
  // so it does not start over. The track must be prepared first, since the play call takes no
  // name.
  auto& mgr = SoundManager::GAME;
  if (!mgr || mgr->getCurrMusic() == "title") return;
  mgr->prepareIntroAndLoop("title");
  mgr->playIntroWithLoop();
}

// ---- art scale and battle square size

enums::ScreenRatio UU::testScreenRatio(double tolerance) {
  // Dividing as doubles matters: in integers 1920 / 1080 would be 1. A height of 0 gives infinity
  // or NaN, which passes neither test below and ends as Unknown.
  double r = double(kite::KtG::width) / double(kite::KtG::height);
  // The two ratios lie about 0.444 apart, so the order matters only for tolerances above about
  // 0.222. At the default, 1280 x 800 (1.6) is 0.178 and 0.267 away and matches neither.
  if (tolerance > std::fabs(r - 16.0 / 9.0)) return enums::ScreenRatio::SixteenByNine;
  if (tolerance > std::fabs(r - 4.0 / 3.0)) return enums::ScreenRatio::FourByThree;
  return enums::ScreenRatio::Unknown;
}

int64_t UU::pow2upTo(int64_t n) {
  if (n < 2) return 1;
  // Comparing with n / 2 instead of doubling first keeps v from overflowing for n near the 64-bit
  // limit. For n = 7 the half is 3, so v goes 1, 2, 4 and stops; for n = 8 the half is 4 and v
  // reaches 8.
  int64_t v = 1;
  while (v <= n / 2) v *= 2;
  return v;
}

}  // namespace com::corvanta::vexil
