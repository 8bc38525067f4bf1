#include "CursorScene.h"

#include <cstdio>

#include "kite/addons/ui/ICursorPointable.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUISprite.h"
#include "loom/Assets.h"
#include "vellum/core/Reflect.h"

namespace displayDemo {

namespace {

using kite::addons::ui::KtUICursor;

// A box the cursor can point at.
class Box : public kite::addons::ui::KtUISprite, public kite::addons::ui::ICursorPointable {
 public:
  void init(double x, double y, uint32_t color) {
    KtUISprite::init(x, y);
    makeGraphic(120, 32, color);
  }
};

}  // namespace

void CursorState::init() {
  KtUIState::init();
  _makeCursor = true;
}

void CursorState::create() {
  set_bgColor(0xFF20242C);
  // The program's library (the manifest's files, the finger among them).
  loom::Assets::initialize();
  KtUIState::create();
  const uint32_t colors[] = {0xFF3A6EA5, 0xFF5E9C4C, 0xFFB0603A};
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 3; ++column) {
      auto box = vellum::core::make<Box>(80 + column * 160, 120 + row * 80, colors[column]);
      box->name = "b" + std::to_string(row) + std::to_string(column);
      _ui->add(box);
    }
  // The layout was empty when the state filled its cursor: fill it again with the boxes.
  cursor->addWidgetsFromUI(_ui);
  cursor->findVisibleLocation(0);
}

vellum::core::Ref<KtUICursor> CursorState::createCursor() {
  return vellum::core::make<KtUICursor>(
      KtUICursor::Callback::bind(self<KtUIState>(), &KtUIState::onCursorEvent),
      KtUICursor::INPUT_KEYS, KtUICursor::KEYS_TAB | KtUICursor::KEYS_ARROWS);
}

void CursorState::getEvent(const std::string& name, const Sender& sender,
                           const vellum::core::Dynamic&, const Params&) {
  if (name.rfind("cursor_", 0) != 0) return;  // the layout's own events
  auto* widget = dynamic_cast<kite::addons::ui::KtUISprite*>(sender.get());
  std::printf("cursor %s %s\n", name.c_str(), widget ? widget->name.value_or("?").c_str() : "null");
  std::fflush(stdout);
}

}  // namespace displayDemo

VELLUM_DEFINE_CLASS(displayDemo::CursorState, "displayDemo.CursorState",
                    kite::addons::ui::KtUIState) {
  c.constructor();
}
