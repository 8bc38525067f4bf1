/*
 * Gives the shared button base a text label. Construction runs the base first, then adjusts the
 * label offsets, then builds the label from them, and later text changes either build a missing
 * label or rewrite the existing one.
 */
#include "kite/ui/KtButton.h"

#include "kite/math/KtPoint.h"
#include "kite/text/KtTextAlign.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"

namespace kite::ui {

using kite::text::KtText;
using vellum::core::make;

namespace {
constexpr double LABEL_WIDTH = 80;
constexpr int32_t LABEL_SIZE = 8;
constexpr uint32_t LABEL_COLOR = 0x333333;
}  // namespace

void KtButton::init(double x_, double y_, std::optional<std::string> text,
                    vellum::core::Callable<void()> onClick) {
  KtTypedButtonBase::init(x_, y_, std::move(onClick));
  // Must follow the base init, which creates the points, and precede initLabel, which reads them:
  // (0,0), (0,0), (0,1) become (-1,3), (-1,3), (-1,4).
  for (auto& p : labelOffsets) p->set(p->x - 1, p->y + 3);
  initLabel(text);
}

void KtButton::initLabel(const std::optional<std::string>& text) {
  if (!text) return;
  auto l = make<KtText>(x + labelOffsets[NORMAL]->x, y + labelOffsets[NORMAL]->y, LABEL_WIDTH,
                        *text);
  set_label(l);
  l->setFormat(std::nullopt, LABEL_SIZE, kite::util::KtColor(LABEL_COLOR), true,
               kite::text::KtTextAlign::CENTER);
  // set_label only positions the label, so the alpha of the current status is applied here.
  if (status >= 0 && status < static_cast<int32_t>(labelAlphas.size()))
    l->set_alpha(labelAlphas[status]);
  l->drawFrame(true);
}

std::optional<std::string> KtButton::get_text() {
  if (!label) return std::nullopt;
  return label->text;
}

// Null on an existing label blanks its text and keeps the label; the argument is returned
// unchanged.
std::optional<std::string> KtButton::set_text(std::optional<std::string> value) {
  if (!label)
    initLabel(value);
  else
    label->set_text(value.value_or(""));
  return value;
}

void KtButton::resetHelpers() {
  KtSprite::resetHelpers();
  if (!label) return;
  const int32_t w = vellum::core::Num::toInt(width);
  label->frameWidth = w;
  label->set_fieldWidth(w);
  label->set_size(label->get_size());
}

}  // namespace kite::ui

VELLUM_DEFINE_CLASS(kite::ui::KtButton, "kite.ui.KtButton", kite::ui::KtTypedButtonBase) {
  using kite::ui::KtButton;
  c.accessor("text", &KtButton::get_text, &KtButton::set_text).constructor();
}
