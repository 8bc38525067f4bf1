#include "vexil/progress/AchievementPopup.h"

#include <algorithm>
#include <exception>

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/addons/ui/BorderDef.h"
#include "kite/addons/ui/FontDef.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/U.h"
#include "kite/text/KtText.h"
#include "kite/tweens/KtEase.h"
#include "kite/tweens/KtTween.h"
#include "kite/tweens/KtTweenManager.h"
#include "kite/tweens/TweenOptions.h"
#include "kite/tweens/misc/NumTween.h"
#include "kite/tweens/motion/LinearMotion.h"
#include "vellum/core/Ascii.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/Trace.h"
#include "vellum/text/TextField.h"
#include "vellum/text/TextLayout.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/data/OmniData.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::KtG;
using kite::addons::ui::FontDef;
using kite::addons::ui::U;
using kite::tweens::KtTween;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

namespace {

std::string fieldText(const Ref<vellum::core::Object>& record, const char* name) {
  if (!record || !vellum::core::Reflect::hasField(*record, name)) return std::string();
  const Dynamic value = vellum::core::Reflect::getField(*record, name);
  return value.kind() == Dynamic::Kind::String ? value.toString() : std::string();
}

void warn(const std::string& text) { vellum::core::Trace::trace(Dynamic(text)); }

Ref<FontDef> defaultDef() {
  return FontDef::fromXML(vellum::xml::XmlElement::parse("<definition/>", "default").firstElement());
}

// Sizes are for a game 600 pixels tall; the font size keeps its fraction, so the letters keep
// their share of the plate.
Ref<FontDef> scaled(const Ref<FontDef>& def) {
  def->set_size(UU::pt600(def->get_size()));
  if (def->border) def->border->size = UU::pt600(def->border->size);
  return def;
}

int32_t scaledMetric(int32_t value) { return vellum::core::Num::toInt(value * UU::pt600(1), 0); }

// The banner holds the achievement's sentence; what follows a "*" is the note the options
// page sets below its list, and the mark is that page's.
std::string sentenceOf(const std::string& desc) {
  std::string text = desc.substr(0, desc.find('*'));
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.pop_back();
  return text;
}

// Smaller letters, down to two thirds of the style's, until the text's last line ends above
// the plate's bottom edge.
void fitInPlate(kite::text::KtText& text, double plateH) {
  const double point = UU::pt600(1);
  const double floor = std::max(6 * point, std::trunc(text.get_size() / point * 2 / 3) * point);
  auto bottom = [&] {
    return text.y + vellum::text::TextLayout::GUTTER + text.textField->get_textHeight();
  };
  text.calcFrame(true);
  while (text.textField && text.get_size() > floor && bottom() > plateH) {
    text.set_size(std::max(floor, text.get_size() - point));
    text.calcFrame(true);
  }
}

}  // namespace

void AchievementPopup::init(const Ref<vellum::core::Object>& record, const Completion& completion) {
  KtTypedSpriteGroup<kite::KtSprite>::init(0, 0, 0);
  if (!titleDef) loadDefs();
  if (!metricsScaled) {
    CONTENT_OFF_Y = scaledMetric(CONTENT_OFF_Y);
    CONTENT_MARGINS = scaledMetric(CONTENT_MARGINS);
    CONTENT_SPACING_X = scaledMetric(CONTENT_SPACING_X);
    CONTENT_SPACING_Y = scaledMetric(CONTENT_SPACING_Y);
    metricsScaled = true;
  }
  achievement = record;
  id = fieldText(record, "id");
  onComplete = completion;
  // Before any member: each takes the group's scroll factor, so the camera never moves them.
  scrollFactor->set(0, 0);

  background = make<kite::addons::ui::KtUISprite>(0, 0);
  const double factor = KtG::height / 1200.0;
  // The plate holds the icon within its margins and the texts beside it: one too small for
  // that gives way to the game's own.
  const double margin = CONTENT_MARGINS / factor;
  if (auto tall = U::pictureAtLeast(U::gfx(PLATE), 0, 2 * margin + 1))
    (void)U::pictureAtLeast(U::gfx(PLATE),
                            tall->height() - margin + (CONTENT_SPACING_X + 1) / factor, 0);
  if (auto plate = U::loadMonoScaledImage(U::gfx(PLATE), factor)) {
    background->loadGraphic(*plate);
  } else {
    // Without its art the banner still shows its texts on a dark plate of the usual size.
    if (_missingLogged.insert(PLATE).second) warn(std::string("achievement banner: no picture ") + PLATE);
    background->makeGraphic(vellum::core::Num::toInt(UU::pt600(250), 1),
                            vellum::core::Num::toInt(UU::pt600(60), 1), 0xE0202838u);
  }
  add(background);
  const double plateW = background->get_width(), plateH = background->get_height();

  icon = make<kite::KtSprite>(CONTENT_MARGINS, CONTENT_MARGINS);
  const double iconH = std::max(1.0, plateH - 2.0 * CONTENT_MARGINS);
  if (const std::string key = pictureKey(id, iconH); !key.empty()) {
    icon->loadGraphic(key);
  } else {
    const int32_t side = std::max(vellum::core::Num::toInt(iconH, 1), 1);
    icon->makeGraphic(side, side, 0);
  }
  add(icon);

  const double textX = icon->x + icon->get_width() + CONTENT_SPACING_X;
  const double fieldW = std::max(1.0, plateW - textX);
  title = make<kite::text::KtText>(textX, CONTENT_MARGINS + CONTENT_OFF_Y, fieldW,
                                   UU::sysTxt("$MISC_ACHIEVEMENT!"));
  add(title);
  titleDef->applyKt(title);

  subtitle = make<kite::text::KtText>(textX, title->y + title->get_height() + CONTENT_SPACING_Y,
                                      fieldW, UU::sysTxt(fieldText(record, "title")));
  add(subtitle);
  subtitleDef->applyKt(subtitle);

  description = make<kite::text::KtText>(
      textX, subtitle->y + subtitle->get_height() + CONTENT_SPACING_Y, fieldW,
      sentenceOf(UU::sysTxt(fieldText(record, "desc"))));
  add(description);
  bodyDef->applyKt(description);
  fitInPlate(*description, plateH);

  // At the right of what the main camera shows: a screen that fits the camera to its layout
  // narrows it, and the banner would stand cut off past its edge.
  const auto& camera = KtG::camera;
  set_x((camera && camera->width > 0 ? camera->width : KtG::width) - plateW);
  set_y(-plateH);
  kill();
}

void AchievementPopup::restAt(double right, double top) {
  const double w = background ? background->get_width() : 0;
  // Made killed, the group moves its members only while it exists: they move here.
  const double dx = right - w - x;
  transformChildren(&KtTypedSpriteGroupBase::xTransform, dx);
  x += dx;
  restY = top;
}

std::string AchievementPopup::pictureKey(const std::string& achievementId, double height) {
  const bool hd = OmniData::OMNI && OmniData::OMNI->isCutsceneModeHD();
  const std::string path = U::gfx(achievementId, hd ? "_hd" : "_orig", "ui", "achievements");
  if (!achievementId.empty())
    if (auto key = U::loadImageScaleToHeight(path, height)) return *key;
  if (_missingLogged.insert(path).second) warn("achievement banner: no picture " + path);
  if (auto blank = U::loadImageScaleToHeight(U::gfx(BLANK), height)) return *blank;
  return std::string();
}

void AchievementPopup::loadDefs() {
  const vellum::xml::XmlElement root = U::xml(LAYOUT);
  Ref<FontDef> found[3];
  static const char* const names[] = {"title", "subtitle", "body"};
  if (root) {
    for (const vellum::xml::XmlElement& element : root.elements("definition")) {
      const std::string name = vellum::core::Ascii::lower(U::xml_name(element));
      for (int i = 0; i < 3; ++i)
        if (name == names[i]) found[i] = scaled(FontDef::fromXML(element));
    }
  }
  for (int i = 0; i < 3; ++i) {
    if (found[i]) continue;
    warn(std::string("achievement banner: ") + LAYOUT + " has no definition \"" + names[i] + "\"");
    found[i] = scaled(defaultDef());
  }
  titleDef = found[0];
  subtitleDef = found[1];
  bodyDef = found[2];
}

void AchievementPopup::processNext() {
  if (ActivePopup || Queue.empty()) return;
  Ref<AchievementPopup> next = Queue.front();
  Queue.erase(Queue.begin());
  ActivePopup = next;
  next->revive();
  next->startAnimation();
}

void AchievementPopup::resetStatics() {
  Queue.clear();
  ActivePopup = nullptr;
  titleDef = subtitleDef = bodyDef = nullptr;
  metricsScaled = false;
  SLIDE_SPEED = 1;
  DISPLAY_TIME = 2.5;
  CONTENT_OFF_Y = -5;
  CONTENT_MARGINS = 10;
  CONTENT_SPACING_X = 5;
  CONTENT_SPACING_Y = 1;
  _missingLogged.clear();
}

void AchievementPopup::startAnimation() {
  cancelTweens();
  const double x0 = x, y0 = y;
  const double slide = 1.0 / SLIDE_SPEED;
  auto self = this->self<AchievementPopup>();
  auto inOptions = make<kite::tweens::TweenOptions>();
  inOptions->ease = &kite::tweens::KtEase::quadOut;
  auto outOptions = make<kite::tweens::TweenOptions>();
  outOptions->ease = &kite::tweens::KtEase::quadOut;
  outOptions->onComplete = kite::tweens::TweenOptions::Callback(
      [this](const Ref<KtTween>&) { finishAnimation(); });
  Ref<KtTween> slideIn = KtTween::linearMotion(self, x0, y0, x0, restY, slide, true, inOptions);
  Ref<KtTween> slideOut = KtTween::linearMotion(self, x0, restY, x0, y0, slide, true, outOptions);
  // The rest is a tween of its own, so that destroy can stop it with the slides.
  Ref<KtTween> rest = KtTween::num(0, 0, DISPLAY_TIME);
  slideIn->then(rest)->then(slideOut);
  _tweens = {slideIn, rest, slideOut};
}

void AchievementPopup::finishAnimation() {
  _tweens.clear();
  if (!get_destroyed()) {
    try {
      kill();
    } catch (const std::exception&) {
      // The banner ends whatever its members say.
    }
  }
  // The callback may destroy the banner; hold it and the callback for the call.
  Completion done = onComplete;
  if (done) done(self<AchievementPopup>());
}

void AchievementPopup::animate(double value) {
  if (!get_destroyed()) set_y(value);
}

void AchievementPopup::cancelTweens() {
  auto tweens = std::move(_tweens);
  _tweens.clear();
  for (const Ref<KtTween>& tween : tweens) {
    if (KtTween::manager) KtTween::manager->remove(tween);
    else tween->destroy();
  }
}

void AchievementPopup::destroy() {
  onComplete = nullptr;
  cancelTweens();
  if (!get_destroyed()) KtTypedSpriteGroup<kite::KtSprite>::destroy();
  background = nullptr;
  icon = nullptr;
  title = subtitle = description = nullptr;
  achievement = nullptr;
}

namespace {
const bool staticsReset = kite::KtG::addStartReset(&AchievementPopup::resetStatics);
}  // namespace

}  // namespace com::corvanta::vexil
