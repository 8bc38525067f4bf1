/*
 * Shows the data hub's tips one at a time and steps through them in a ring. create() finds the two
 * text fields and calls refresh(), which draws the tip at the static _index; next() and prev()
 * move that index and refresh again. getEvent() maps button names to these steps or to closing.
 */
#include "vexil/ui/Popup_Tips.h"

#include "kite/KtG.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUICursor.h"
#include "vellum/core/Reflect.h"
#include "vexil/app/GameInput.h"
#include "vexil/data/OmniData.h"
#include "vexil/progress/AchievementChecker.h"
#include "vexil/tutorials/HintBucket.h"
#include "vexil/util/LexiconEx.h"
#include "vexil/util/StructStringStringPair.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::addons::ui::KtUIText;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::Ref;

int32_t Popup_Tips::_index = 0;

namespace {
// A new run in the same process starts at the first tip again.
const bool indexReset = kite::KtG::addStartReset([] { Popup_Tips::_index = 0; });
}  // namespace

void Popup_Tips::init() {
  VEXILPopUp::init();
}

// A missing hub or list counts as zero tips, which callers treat like an empty list.
int32_t Popup_Tips::count() {
  OmniData* hub = OmniData::OMNI.get();
  return hub && hub->list_tips ? static_cast<int32_t>(hub->list_tips->size()) : 0;
}

void Popup_Tips::create() {
  // Has to be set before the base's create(), after which the layout's widgets are looked up.
  _xml_id = std::string(LAYOUT);
  VEXILPopUp::create();
  if (cursor) cursor->byDirection = true;
  if (OmniData* hub = OmniData::OMNI.get(); hub && hub->achievementChecker)
    hub->achievementChecker->unlockAchievement("MENU_TIPS");
  forceScrollFactor(0, 0);
  if (_ui) {
    if (Ref<kite::KtSprite> black = _ui->getAsset("black", true)) coverTheView(*black);
    _text_title = cast<KtUIText>(_ui->getAsset("text_title"));
    _text_body = cast<KtUIText>(_ui->getAsset("text_body"));
  }
  refresh();
  if (hintBucket) hintBucket->checkHint("tips", "*");
}

void Popup_Tips::refresh() {
  OmniData* hub = OmniData::OMNI.get();
  // This guards the hub as well: count() is 0 without hub or list, so an index that passes proves
  // both exist.
  if (_index < 0 || _index >= count()) return;
  const Ref<StructStringStringPair>& tip = (*hub->list_tips)[static_cast<size_t>(_index)];
  // Tips hold locale keys. A key the locale lacks, or a missing locale, shows the key itself.
  auto text = [hub](const std::string& key) {
    return hub->LOCALE_DATA ? hub->LOCALE_DATA->get(key, std::string("ui"), true).value_or(key)
                            : key;
  };
  if (_text_title)
    _text_title->set_text(text(tip ? tip->a.value_or(std::string()) : std::string()));
  if (!_text_body) return;
  _text_body->set_text(text(tip ? tip->b.value_or(std::string()) : std::string()));
  // Centred only after the text is set, since the height depends on it: a region at y 100 and 200
  // high with text 80 high gives 100 + 60 = 160.
  if (Ref<kite::KtSprite> region = _ui ? _ui->getAsset("region_body", true) : nullptr)
    _text_body->y = region->y + (region->get_height() - _text_body->get_height()) * 0.5;
  UU::roundThing(_text_body);
}

// With 5 tips, index 4 goes on to 0, and prev() takes 0 back to 4. With no tips next() leaves 0
// and prev() leaves -1, and refresh() ignores both.
void Popup_Tips::next() {
  const int32_t i = _index;
  _index = i >= count() - 1 ? 0 : i + 1;
  refresh();
}

void Popup_Tips::prev() {
  const int32_t i = _index;
  _index = i <= 0 ? count() - 1 : i - 1;
  refresh();
}

void Popup_Tips::getEvent(const std::string& name, const Sender&, const Dynamic&,
                          const Params& params) {
  GameInput::checkClickSound(name, params.get());
  // Events that arrive after destroy() are dropped here.
  if (destroyed || name != "click_button" || !params || params->empty()) return;
  const std::string button = (*params)[0].toString();
  // The menu's cancel (the pad's, or the keyboard's bound Back) closes it as Close does.
  if (button == "close" || button == "cancel") {
    // The parent hears of it before close(), while the dialog still stands.
    if (auto* parent = castParent()) parent->getEvent("close_tips", nullptr, Dynamic(), nullptr);
    close();
  } else if (button == "next") {
    next();
  } else if (button == "prev") {
    prev();
  }
}

void Popup_Tips::destroy() {
  _text_title = nullptr;
  _text_body = nullptr;
  VEXILPopUp::destroy();
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Popup_Tips, "com.corvanta.vexil.Popup_Tips",
                    com::corvanta::vexil::VEXILPopUp) {
  c.constructor();
}
