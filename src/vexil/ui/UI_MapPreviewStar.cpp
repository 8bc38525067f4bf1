/*
 * Builds and redraws one difficulty star: a button with a label, an outline and a status text.
 * init makes the three sprites, and refresh picks the pictures from the status and difficulty and
 * scales them by starScale, so a change of status runs through refresh again. The status and
 * target height must be set before refresh reads them. Positions are taken after the graphics are
 * loaded, since they depend on the scaled sizes. A click on the button goes through onClick to
 * clickSignal until destroy drops it.
 */
#include "vexil/ui/UI_MapPreviewStar.h"

#include <cmath>

#include "kite/addons/ui/ButtonLabelStyle.h"
#include "kite/KtG.h"
#include "kite/addons/ui/U.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "vellum/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/display/BitmapData.h"
#include "vexil/enums/Difficulty.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::addons::ui::KtUIButton;
using kite::addons::ui::KtUIText;
using kite::addons::ui::U;
using vellum::core::Error;
using vellum::core::make;
using vellum::core::Ref;

namespace {

std::string starPath(const std::string& name) { return U::gfx(name, "_hd", "ui", "buttons"); }

// The image, for its size; a missing image is an error naming the file. Only read, so the
// asset cache's shared picture serves: the star's scales made next take the same decode,
// where a copy of its own decoded each star's pictures again for every size asked.
Ref<vellum::display::BitmapData> image(const std::string& path) {
  // The asset library is asked just when the bitmap cache has no graphic under this path; a cached
  // graphic without a bitmap ends in the error.
  const auto graphic = kite::KtG::bitmap->get(path);
  auto bmp = graphic ? graphic->bitmap : vellum::Assets::getBitmapData(path);
  if (!bmp) throw Error(path + ": the map preview's star image is missing");
  return bmp;
}

}  // namespace

void UI_MapPreviewStar::init(enums::PearlStatus status_, const std::string& difficulty_,
                             const LabelStyle& labelStyle, const LabelStyle& statusStyle,
                             double labelWidthFactor, double targetWidth, double targetHeight) {
  _targetWidth = 0;
  _targetHeight = 0;
  KtTypedSpriteGroup::init(0, 0, 0);
  difficulty = difficulty_;
  // Neither sprite exists yet on a first init, so the refresh inside set_status returns at once;
  // the pictures are loaded by the explicit refresh below, when the target height is known.
  set_status(status_);
  _targetWidth = targetWidth;
  _targetHeight = targetHeight;

  const std::string label =
      UU::sysTxt("$MISC_" + enums::Difficulty::toUpperCase(difficulty), "fu");
  _star = make<KtUIButton>(0, 0, label, [this] { onClick(); });
  _starOutline = make<kite::KtSprite>(0, 0);
  if (labelStyle && _star->label) labelStyle->apply(_star->label);
  refresh();

  const Ref<KtUIText> diff = getDiffLabel();
  if (diff) {
    // The field is widened first and the label then takes the field's width, so both agree: a
    // width of 80 with a factor of 1.5 gives 120.
    diff->set_fieldWidth(diff->get_width() * labelWidthFactor);
    diff->set_width(diff->get_fieldWidth());
  }
  _star->autoCenterLabel();
  // Half the star's height plus 8 pixels moves the label down from its centred place; a star 60
  // tall gives 38. set_labelOffset uses the same sum, so the two must change together.
  _star->setAllLabelOffsets(0, _star->get_height() * 0.5 + 8);
  add(_star);
  add(_starOutline);
  // Centres the outline on the star, in whole pixels. An outline wider than the star gets a
  // negative shift: 60 against 71 gives -5.5, which at x 0 truncates to -5.
  _starOutline->set_x(std::trunc(_star->x +
                                 (_star->get_width() - _starOutline->get_width()) * 0.5));
  _starOutline->set_y(std::trunc(_star->y +
                                 (_star->get_height() - _starOutline->get_height()) * 0.5));

  // A status other than Passed or Perfect leaves the text empty, but the sprite is still made, so
  // the group has its three members in any case.
  std::string text;
  if (status == enums::PearlStatus::Passed) text = UU::sysTxt("$MISC_COMPLETE!", "u");
  if (status == enums::PearlStatus::Perfect) text = UU::sysTxt("$MISC_PERFECT!", "u");
  _statusText = make<KtUIText>(0, 0, diff ? diff->get_width() : _star->get_width(), text);
  if (statusStyle) statusStyle->apply(_statusText);
  if (diff) {
    _statusText->set_x(std::trunc(_star->x + diff->x));
    _statusText->set_y(std::trunc(_star->y + diff->y + diff->get_height() + 4));
  }
  add(_statusText);
  _starOutline->set_visible(false);
  clickSignal = make<Signal>();
}

bool UI_MapPreviewStar::set_selected(bool value) {
  selected = value;
  if (_starOutline) _starOutline->set_visible(value);
  return selected;
}

Ref<kite::math::KtRect> UI_MapPreviewStar::get_rect() {
  if (!_star) return kite::math::KtRect::get();
  return kite::math::KtRect::get(_star->x, _star->y, _star->get_width(),
                                 _star->get_height());
}

Ref<KtUIText> UI_MapPreviewStar::getDiffLabel() { return _star ? _star->label : nullptr; }

// The status is stored before refresh, which reads it for the colour.
enums::PearlStatus UI_MapPreviewStar::set_status(enums::PearlStatus value) {
  status = value;
  refresh();
  return status;
}

Ref<kite::math::KtPoint> UI_MapPreviewStar::set_labelOffset(kite::math::KtPoint& point) {
  point.set(std::trunc(point.x), std::trunc(point.y));
  const double x = point.x, y = point.y;
  // An offset point already held is reused, so a pooled point is taken just the first time. The
  // values are kept even when there is no star to move.
  if (labelOffset)
    labelOffset->set(x, y);
  else
    labelOffset = kite::math::KtPoint::get(x, y);
  if (!_star) return labelOffset;
  _star->autoCenterLabel();
  _star->setAllLabelOffsets(std::trunc(labelOffset->x),
                            std::trunc(labelOffset->y + _star->get_height() * 0.5 + 8));
  // Updated with no elapsed time before the label's position is read below, because the status
  // text is placed from it.
  _star->update(0);
  const Ref<KtUIText> diff = getDiffLabel();
  if (diff && _statusText) {
    _statusText->set_x(std::trunc(diff->x));
    _statusText->set_y(std::trunc(diff->y + diff->get_height() + 4));
  }
  return labelOffset;
}

std::string UI_MapPreviewStar::getStatusColor(enums::PearlStatus value) const {
  switch (value) {
    case enums::PearlStatus::Passed: return "blue";
    case enums::PearlStatus::Perfect: return "gold";
    default: return "grey";
  }
}

// The sheet holds three frames one above the other, hence the division by 3. The small star's
// scale is divided by the ratio of the sheet heights, which brings it to the full-size star's.
// With a target of 50, a small sheet of 180 and a full one of 300, 50 / 60 = 0.833, divided by
// 1.667, gives 0.5, the same as 50 / 100.
double UI_MapPreviewStar::starScale() const {
  const bool small = difficulty == enums::Difficulty::CASUAL;
  const std::string colour = getStatusColor(status);
  const double height = image(starPath("button_star_" + std::string(small ? "small_" : "") + colour))
                            ->height();
  double scale = _targetHeight / (height / 3);
  if (small) scale /= image(starPath("button_star_" + colour))->height() / height;
  // No target height (or an image without height): the star's own size.
  if (scale == 0 || !std::isfinite(scale)) scale = 1;
  return scale;
}

void UI_MapPreviewStar::refresh() {
  if (!_star && !_starOutline) return;
  const bool small = difficulty == enums::Difficulty::CASUAL;
  const std::string path =
      starPath("button_star_" + std::string(small ? "small_" : "") + getStatusColor(status));
  const auto bmp = image(path);
  const double scale = starScale();
  if (_star) {
    // Truncated twice, so that three frames never exceed the scaled sheet: a height of 100 at
    // scale 0.5 gives 50, then 16. The source frames are squares as wide as the sheet.
    const int32_t side = static_cast<int32_t>(std::trunc(std::trunc(bmp->height() * scale) / 3));
    const std::string key =
        U::scaleAndStoreTileset(path, scale, bmp->width(), bmp->width(), side, side, true);
    _star->loadGraphicsUpOverDown(key);
  }
  if (_starOutline) {
    const std::string outline = starPath(small ? "star_small_outline" : "star_outline");
    // Called for its error alone: a missing outline is reported by name before any scaling is
    // tried.
    image(outline);
    const auto key = U::loadMonoScaledImage(outline, scale);
    if (!key) throw Error(outline + ": the map preview's star outline is missing");
    _starOutline->loadGraphic(*key);
  }
}

// The names must match those refresh builds, six stars and two outlines; a colour added to
// getStatusColor belongs here too, or its picture is not decoded ahead.
std::vector<std::string> UI_MapPreviewStar::pictures() {
  std::vector<std::string> ids;
  for (const char* size : {"", "small_"})
    for (const char* colour : {"grey", "blue", "gold"})
      ids.push_back(starPath("button_star_" + std::string(size) + colour));
  ids.push_back(starPath("star_outline"));
  ids.push_back(starPath("star_small_outline"));
  return ids;
}

void UI_MapPreviewStar::onClick() {
  if (clickSignal) clickSignal->dispatch(difficulty);
}

void UI_MapPreviewStar::destroy() {
  _starOutline = nullptr;
  _star = nullptr;
  _statusText = nullptr;
  if (clickSignal) clickSignal->destroy();
  clickSignal = nullptr;
  // put hands the point back to its pool, so the reference is dropped right after and must not be
  // used again.
  if (labelOffset) labelOffset->put();
  labelOffset = nullptr;
  KtTypedSpriteGroup::destroy();
}

}  // namespace com::corvanta::vexil
