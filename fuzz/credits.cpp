// The credits file over any text: its caps are checked as the screen checks them, then the
// credits are rolled on a running game's screen (fuzz/ScreenStage.h): baked, a few frames of
// the opening drawn, the roll carried to its end a screen at a time, then the fades run at
// their own times and far past them, drawn. It must end with the roll or a
// vellum::core::Error that names the file first, and keep every widget of the roll and of
// the fades at a number.
#include <cmath>
#include <optional>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "ScreenStage.h"
#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/KtSprite.h"
#include "kite/group/KtTypedSpriteGroup.h"
#include "vellum/core/Error.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/screens/State_Credits.h"

namespace {

using com::corvanta::vexil::State_Credits;

// Reads the fuzzed root and never leaves: there is no save screen to go back to.
class FuzzedCredits : public State_Credits {
 public:
  vellum::xml::XmlElement root;
  void onExit() override {}

 protected:
  std::optional<std::string> creditsText() override { return std::nullopt; }
  vellum::xml::XmlElement readCredits() override { return root; }
};

constexpr int OPENING_FRAMES = 3;
// The most screens of roll carried, and the fade times run after it.
constexpr int SCREENS_ROLLED = 64;
constexpr double FADE_TIMES[] = {0, 0.5, 1, 2, 4, 8, 30, 120, 1e6};

void checkShown(const vellum::core::Ref<kite::KtSprite>& sprite) {
  if (!std::isfinite(sprite->x) || !std::isfinite(sprite->y))
    fuzz::broken("a credit's widget at no number");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::ScreenStage::get();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& stage = fuzz::ScreenStage::get();
  const vellum::xml::XmlElement root = fuzz::xmlRoot(data, size);
  const std::string file = root.source() + ": ";
  if (root) {
    try {
      State_Credits::checkCaps(root);
    } catch (const vellum::core::Error& e) {
      if (e.message().rfind(file, 0) != 0) fuzz::broken("a refusal that names no file");
      return 0;
    }
  }
  auto s = vellum::core::make<FuzzedCredits>();
  s->root = root;
  if (!stage.open(s)) return 0;
  for (int frame = 0; frame < OPENING_FRAMES; ++frame)
    if (!stage.frame()) return 0;
  // A screen a frame, to the roll's end.
  for (int screen = 1; screen <= SCREENS_ROLLED && s->dorkscroll; ++screen) {
    s->dorkscroll->y = -screen * static_cast<double>(kite::KtG::height);
    if (!stage.frame()) return 0;
    for (const auto& m : *s->group->get_members()) checkShown(m);
    if (-s->dorkscroll->y > s->YY) break;
  }
  for (const double t : FADE_TIMES) {
    s->updateFades(t);
    for (size_t i = 0; s->group_fade && i < s->list_fade_params.size(); ++i)
      for (const auto& line : s->fadeLines(i)) checkShown(line);
    if (!stage.frame()) return 0;
  }
  stage.close();
  return 0;
}
