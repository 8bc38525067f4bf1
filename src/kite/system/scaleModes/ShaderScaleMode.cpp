#include "kite/system/scaleModes/ShaderScaleMode.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/math/KtPoint.h"
#include "kite/system/frontEnds/SignalFrontEnd.h"
#include "kite/system/scaleModes/shaders/Bilinear.h"
#include "kite/system/scaleModes/shaders/Nearest.h"
#include "kite/system/scaleModes/shaders/ScaleShaderFilter.h"
#include "kite/system/ui/KtFocusLostScreen.h"
#include "kite/util/KtSignal0.h"
#include "vellum/core/Callable.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/Shader.h"
#include "vellum/display/Stage.h"

namespace kite::system::scaleModes {

using kite::math::KtPoint;
using shaders::ScaleShaderFilter;
using vellum::core::Dynamic;
using vellum::core::Error;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// A built-in shader by number; a number with a fraction, text, a flag or nothing is no
// selector at all.
Ref<vellum::display::Shader> builtInShader(const Dynamic& selector) {
  double number = 0;
  if (selector.kind() == Dynamic::Kind::Int)
    number = selector.asInt();
  else if (selector.kind() == Dynamic::Kind::Float && std::isfinite(selector.asFloat()) &&
           std::floor(selector.asFloat()) == selector.asFloat())
    number = selector.asFloat();
  else
    throw Error("Invalid Cast");
  if (number == 0) return make<shaders::Nearest>();
  if (number == 1) return make<shaders::Bilinear>();
  throw Error("ShaderScaleMode: no built-in shader " + vellum::core::Num::toText(number));
}

}  // namespace

void ShaderScaleMode::init(const Dynamic& shader, double x, double y) {
  BaseScaleMode::init();
  Ref<vellum::display::Shader> chosen;
  if (shader.kind() == Dynamic::Kind::Object)
    chosen = shader.as<Ref<vellum::display::Shader>>();
  else
    chosen = builtInShader(shader);
  filter = make<ScaleShaderFilter>(chosen);
  setScale(x, y);
  setStrength(1);
  filters = std::make_shared<vellum::filters::FilterList>();
  KtG::game->filtersEnabled = true;
  updateOffsetY();
}

void ShaderScaleMode::updateGameSize(int32_t, int32_t) {
  gameSize->set(KtG::width, KtG::height);
}

void ShaderScaleMode::updateScaleOffset() {
  scale->set(1, 1);
}

void ShaderScaleMode::updateOffsetX() {
  pointerOffset->set_x(0);
  offset->set_x(0);
}

void ShaderScaleMode::updateOffsetY() {
  const auto& game = KtG::game;
  // A game magnified to less than the window's height (one laid out narrower than 4:3 as a
  // box as wide as the window) stands centred down it between bands, cut to its own rows: the
  // pass's picture then starts at the game's top row whatever is placed above it (the cursor
  // over the top band).
  double band = 0;
  if (const auto* stage = KtG::get_stage())
    band = std::max(0.0, std::round((stage->get_stageHeight() - KtG::height * scaleY) * 0.5));
  if (band > 0) {
    game->set_scrollRect(vellum::geom::Rectangle(0, 0, KtG::width, KtG::height));
    _boxed = true;
    pointerOffset->set_y(0);
    offset->set_y(band);
    return;
  }
  if (_boxed) game->set_scrollRect(std::nullopt);
  _boxed = false;
  // The magnified picture begins at the highest child, so the game moves up to keep its
  // own top at the window's top. The cursor's layer follows the pointer and the focus overlay
  // the window's corner (both above the game after it stood between bands): neither places it.
  double m = 0;
  const vellum::display::DisplayObject* cursor =
      KtG::mouse ? KtG::mouse->cursorContainer() : nullptr;
  const int32_t count = game->get_numChildren();
  for (int32_t i = 0; i < count; ++i) {
    const auto child = game->getChildAt(i);
    const vellum::display::DisplayObject* overlay = game->_focusLostScreen.get();
    if (!child || child.get() == cursor || child.get() == overlay) continue;
    if (child->get_y() < 0 && child->get_y() < m) m = child->get_y();
  }
  pointerOffset->set_y((scaleY - 1) * m / scaleY);
  offset->set_y(m * (scaleY - 1));
}

void ShaderScaleMode::postDraw() {
  const auto* stage = KtG::get_stage();
  if (!stage) throw vellum::core::NullReferenceError();
  filter->resolution = std::make_shared<std::vector<double>>(
      std::vector<double>{stage->get_width(), stage->get_height()});
  filter->postDraw();
}

void ShaderScaleMode::setScale(double x, double y) {
  scaleX = x;
  scaleY = y;
  filter->scaleX = x;
  filter->scaleY = y;
  pointerMultiplier = KtPoint::get(1 / x, 1 / y);
  updateOffsetX();
  updateOffsetY();
}

void ShaderScaleMode::setStrength(double value) {
  strength = value;
  filter->strength = value;
}

void ShaderScaleMode::activate() {
  filters->push_back(filter);
  KtG::game->setFilters(filters);
  KtG::signals->postDraw->add(
      vellum::core::Callable<void()>::bind(this, &ShaderScaleMode::postDraw));
}

void ShaderScaleMode::deactivate() {
  if (_boxed && KtG::game) KtG::game->set_scrollRect(std::nullopt);
  _boxed = false;
  auto it = std::find(filters->begin(), filters->end(), filter);
  if (it != filters->end()) filters->erase(it);
  KtG::game->setFilters(std::make_shared<vellum::filters::FilterList>());
  KtG::signals->postDraw->remove(
      vellum::core::Callable<void()>::bind(this, &ShaderScaleMode::postDraw));
}

}  // namespace kite::system::scaleModes

VELLUM_DEFINE_CLASS(kite::system::scaleModes::ShaderScaleMode,
                    "kite.system.scaleModes.ShaderScaleMode",
                    kite::system::scaleModes::BaseScaleMode) {
  using kite::system::scaleModes::ShaderScaleMode;
  c.field("scaleX", &ShaderScaleMode::scaleX)
      .field("scaleY", &ShaderScaleMode::scaleY)
      .field("strength", &ShaderScaleMode::strength)
      .field("filter", &ShaderScaleMode::filter)
      .method("activate", &ShaderScaleMode::activate)
      .method("deactivate", &ShaderScaleMode::deactivate)
      .method("postDraw", &ShaderScaleMode::postDraw)
      .method("setScale", &ShaderScaleMode::setScale)
      .method("setStrength", &ShaderScaleMode::setStrength)
      .constructor([](const vellum::core::DynamicArray& a) {
        return make<ShaderScaleMode>(a.empty() ? Dynamic() : a[0],
                                     a.size() > 1 ? a[1].asFloat() : 1.0,
                                     a.size() > 2 ? a[2].asFloat() : 1.0);
      });
}
