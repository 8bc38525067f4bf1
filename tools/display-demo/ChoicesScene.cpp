/*
 * Builds a screen of check boxes, radios, a paged list and buttons, then plays a fixed series of
 * mouse clicks on it. The state's create lays the widgets out and, as its last step, works out the
 * click points from where they stand, storing them in the file-wide `clicks`. choicesInput reads
 * that table by frame number, so it pushes no clicks until create has run. Both the pushed input
 * and the UI events that come back are reported through the static `onEvent`, which may be left
 * empty.
 */
#include "ChoicesScene.h"

#include "ScriptedMouse.h"

#include "kite/KtG.h"
#include "kite/addons/ui/KtButtonPlus.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/KtUICheckBox.h"
#include "kite/addons/ui/KtUIList.h"
#include "kite/addons/ui/KtUIRadioGroup.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "loom/Assets.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"

namespace displayDemo {

namespace {

using kite::addons::ui::KtUICheckBox;
using kite::addons::ui::KtUIRadioGroup;
using vellum::core::make;
using vellum::core::Ref;

// One scripted click: the pointer moves to x, y at `frame`, the button goes down four frames later
// and up eight frames later. `what` is the word reported with the press.
struct Click {
  int64_t frame;
  const char* what;
  int x, y;
};
// Filled by the scene once its widgets stand.
std::vector<Click> clicks;

// A 16 × 16 ring (and, for the dot, a filled disc) drawn in code.
Ref<vellum::display::BitmapData> round(bool dot) {
  auto b = make<vellum::display::BitmapData>(16, 16, true, 0u);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const double dx = x + 0.5 - 8, dy = y + 0.5 - 8, r = dx * dx + dy * dy;
      if (dot ? r < 16 : (r < 56 && r > 30)) b->setPixel32(x, y, dot ? 0xFF60E070u : 0xFFD0D8E0u);
      if (!dot && r <= 30) b->setPixel32(x, y, 0xFF30363Eu);
    }
  return b;
}

// Registers the picture under `id` only when the cache has no such entry; with the id already
// taken, `b` goes unused and the earlier picture stands.
std::string cached(const std::string& id, const Ref<vellum::display::BitmapData>& b) {
  if (!kite::KtG::bitmap->checkCache(id)) kite::graphics::KtGraphic::fromBitmapData(b, false, id);
  return id;
}

}  // namespace

void ChoicesState::create() {
  KtUIState::create();
  set_bgColor(0xFF283038);
  loom::Assets::initialize();
  auto sound = make<KtUICheckBox>(16.0, 16.0, KtUICheckBox::Graphic(), KtUICheckBox::Graphic(),
                                  std::string("Sound"), 80);
  add(sound);
  auto music = make<KtUICheckBox>(16.0, 38.0, KtUICheckBox::Graphic(), KtUICheckBox::Graphic(),
                                  std::string("Music"), 80);
  // Music starts checked and Sound does not, so the first picture shows a box in both states.
  music->set_checked(true);
  add(music);
  // Five radios in a box of three lines: the next button says how many more.
  auto radios = make<KtUIRadioGroup>(
      16.0, 80.0,
      KtUIRadioGroup::Texts{"easy", "normal", "hard", "brutal", "nightmare"},
      KtUIRadioGroup::Texts{"Easy", "Normal", "Hard", "Brutal", "Nightmare"}, nullptr, 20.0, 100,
      20, 80);
  radios->loadGraphics(kite::system::KtGraphicAsset(cached("displayDemo/radio", round(false))),
                       kite::system::KtGraphicAsset(cached("displayDemo/radio-dot", round(true))));
  radios->fixedSize = true;
  radios->set_width(120);
  radios->setLineScroll(0, 3);
  // Easy is chosen at the start, so the scripted clicks on the radios at index 1 and 2 each pick a
  // different one.
  radios->set_selectedIndex(0);
  add(radios);
  // A list of six buttons, three to a page, with its arrows.
  std::vector<std::shared_ptr<kite::addons::ui::IKtUIWidget>> items;
  for (int i = 1; i <= 6; ++i) {
    auto item = make<kite::addons::ui::KtUIButton>(0.0, 0.0, "Item " + std::to_string(i));
    item->resize(90, 18);
    items.push_back(item);
  }
  // Three items of 18 pixels with two gaps of 4 take 62 of the 64 pixels of height; a fourth would
  // need 84, so it falls to the next page.
  auto list = make<kite::addons::ui::KtUIList>(200.0, 40.0, items, 90.0, 64.0, std::nullopt,
                                               kite::addons::ui::KtUIList::STACK_VERTICAL, 4.0);
  add(list);
  // Two gradient buttons, one with the highlight colours of its own.
  add(make<kite::addons::ui::KtButtonPlus>(200.0, 170.0, nullptr, std::string("Go"), 90, 18));
  auto stop = make<kite::addons::ui::KtButtonPlus>(200.0, 194.0, nullptr, std::string("Stop"), 90,
                                                   18);
  stop->updateInactiveButtonColors({0xFF202060u, 0xFF4060E0u});
  add(stop);

  // The arrows' counts in a light grey, readable on the dark ground.
  for (const auto& l : {list, radios->_list})
    for (const auto& b : {l->prevButton, l->nextButton})
      if (auto labelled = std::dynamic_pointer_cast<kite::addons::ui::KtUIButton>(b))
        labelled->label->set_color(0xC0C8D0u);
  const auto& r = radios->getRadios();
  auto next = std::dynamic_pointer_cast<kite::KtSprite>(list->nextButton);
  // Taken from the widgets' final places, so this has to follow the layout above. Assigning
  // replaces the table, so creating the scene again leaves no old clicks behind. The third click
  // aims 30 pixels in, to the right of the 16-pixel radio picture.
  clicks = {
      {10, "check", int(sound->x) + 8, int(sound->y) + 8},
      {30, "radio", int(r[1]->x) + 8, int(r[1]->y) + 8},
      {50, "radio", int(r[2]->x) + 30, int(r[2]->y) + 8},
      {70, "page", int(next->x) + 8, int(next->y) + 8},
  };
}

void ChoicesState::getEvent(const std::string& name, const Sender&,
                            const vellum::core::Dynamic& data, const Params&) {
  // Kept out of the report, which holds only the other events.
  if (name == "finish_load") return;
  if (onEvent) onEvent("event " + name + " " + data.toString());
}

// Needs a call for each frame in turn, since the steps are matched by equality and a skipped frame
// loses its step. The click at 10 moves at 10, presses at 14 and releases at 18, well before the
// next one starts at 30.
void choicesInput(int64_t frame) {
  for (const Click& c : clicks) {
    if (frame == c.frame) pushMouse(SDL_MOUSEMOTION, c.x, c.y);
    if (frame == c.frame + 4) {
      // Reported before the press is pushed, so this line comes ahead of the events the press
      // causes.
      if (ChoicesState::onEvent) ChoicesState::onEvent(std::string("input ") + c.what);
      pushMouse(SDL_MOUSEBUTTONDOWN, c.x, c.y);
    }
    if (frame == c.frame + 8) pushMouse(SDL_MOUSEBUTTONUP, c.x, c.y);
  }
  // At rest clear of everything once the clicks are done.
  if (frame == 90) pushMouse(SDL_MOUSEMOTION, 300, 150);
}

}  // namespace displayDemo

VELLUM_DEFINE_CLASS(displayDemo::ChoicesState, "displayDemo.ChoicesState",
                    kite::addons::ui::KtUIState) {
  c.constructor();
}
