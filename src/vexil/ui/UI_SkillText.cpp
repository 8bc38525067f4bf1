/*
 * Lays out one skill line: the skill's name beside a small orb with the level number over it, plus
 * a tooltip. init takes the two text fields from the caller, cuts the orb frames to suit the font
 * size and then applies level and skill. Setting the level marks the layout as stale, and the next
 * update realigns the parts once, however many changes came before it. When the orb sheet is
 * missing the line still works, with _icon left null, so code that touches the orb checks for it.
 */
#include "vexil/ui/UI_SkillText.h"

#include <cmath>
#include <string>

#include "kite/KtG.h"
#include "kite/addons/ui/Anchor.h"
#include "kite/addons/ui/KtUIState.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/KtUITooltip.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "kite/addons/ui/TooltipData.h"
#include "kite/addons/ui/U.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/system/KtGraphicAsset.h"
#include "vellum/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/core/Trace.h"
#include "vellum/text/TextField.h"
#include "vellum/text/TextFormat.h"
#include "vexil/creatures/GameTexts.h"
#include "vexil/party/Character.h"
#include "vexil/party/Skill.h"
#include "vexil/spells/DefenderStats.h"
#include "vexil/util/StructStringStringPair.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::addons::ui::KtUIText;
using kite::addons::ui::U;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// The orb sheet, or none when it is missing (said once for the process).
Ref<vellum::display::BitmapData> orbSheet(const std::string& path) {
  // A sheet narrower than its number of frames is refused as well, since a frame would then be
  // less than a pixel wide. A vellum Error during loading counts as a missing sheet.
  try {
    if (vellum::Assets::exists(path, "IMAGE")) {
      auto bitmap = vellum::Assets::getBitmapData(path);
      if (bitmap && bitmap->width() >= UI_SkillText::ORB_FRAMES && bitmap->height() > 0)
        return bitmap;
    }
  } catch (const vellum::core::Error&) {
  }
  // The flag is shared by all skill lines, so a list full of them gives a single message.
  static bool said = false;
  if (!said) {
    said = true;
    vellum::core::Trace::trace(
        vellum::core::Dynamic("UI_SkillText: no orb sheet " + path + ", skill lines show none"));
  }
  return nullptr;
}

// Cuts towards zero, so 2.7 gives 2 and -2.7 gives -2.
int32_t whole(double v) { return static_cast<int32_t>(std::trunc(v)); }

}  // namespace

// Both text fields must be non-null, as they are used unchecked. The skill may be null, which
// leaves the name as the caller set it, and a null character only means no tooltip.
void UI_SkillText::init(double x_, double y_, const Ref<KtUIText>& text, const Ref<KtUIText>& numText,
                        const Ref<Skill>& skill, const Ref<Character>& character, int32_t level_) {
  _baseFrameIndex = 0;
  _alignDirty = false;
  level = -1;
  KtUIGroup::init();
  _text = text;
  _numText = numText;
  _numText->set_text("0");
  const auto& dtf = _text->_defaultFormat;
  const int32_t fontSize = dtf && dtf->size ? whole(*dtf->size) : 0;
  int32_t orbHeight = whole(fontSize + UU::pt600(8) - UU::pt600(3));
  // An odd height loses a pixel, 25 becoming 24, so that half of it is a whole number.
  if (orbHeight % 2 != 0) orbHeight -= 1;
  const std::string path = U::gfx(ORBS);
  if (auto sheet = orbSheet(path); sheet && orbHeight > 0) {
    // The sheet is one row of eight frames. A 512 by 64 sheet with an orb height of 24 has frames
    // 64 wide, a scale of 0.375 and finished frames of 24 by 24.
    const int32_t sourceWidth = whole(sheet->width() * 0.125);
    const double scale = static_cast<double>(orbHeight) / sheet->height();
    const int32_t scaledWidth = whole(sourceWidth * scale);
    const int32_t scaledHeight = whole(sheet->height() * scale);
    const std::string key =
        UU::scaleAndPadTileset(U::gfx("_hd/ui/doodads/orbs"), 0, sourceWidth, sheet->height(),
                               scaledWidth, scale, scaledHeight, true, true);
    _icon = make<kite::KtSprite>(0.0, 0.0);
    _icon->loadGraphic(kite::system::KtGraphicAsset(key), true, scaledWidth, scaledHeight);
    // The number's field is widened to at least the orb's width, on the text field and its wrapper
    // alike.
    if (_icon->get_width() > _numText->get_width()) {
      const int32_t w = whole(_icon->get_width());
      if (_numText->textField) _numText->textField->set_width(w);
      _numText->set_fieldWidth(w);
    }
  }
  // The number is added after the orb so that it is drawn over it.
  add(_text);
  if (_icon) add(_icon);
  add(_numText);
  // Runs before setSkill, which is handed the level member that this call fills in.
  set_level(level_);
  if (skill) setSkill(skill, character, level);
  set_x(whole(x_));
  set_y(whole(y_));
}

// Gives -1 when there is no orb to ask.
int32_t UI_SkillText::frameShown() const {
  return _icon && _icon->animation ? _icon->animation->frameIndex : -1;
}

// Frames outside the sheet are ignored and the current one stays. set_level relies on this: with
// the base frame still 0, a negative level asks for frame -1.
void UI_SkillText::showFrame(int32_t frame) {
  if (_icon && _icon->animation && frame >= 0 && frame < _icon->numFrames)
    _icon->animation->set_frameIndex(frame);
}

// A level below zero selects the frame just before the base one, and zero or more selects the base
// frame.
int32_t UI_SkillText::set_level(int32_t n) {
  _alignDirty = true;
  level = n;
  _numText->set_text(std::to_string(n));
  showFrame(n >= 0 ? _baseFrameIndex : _baseFrameIndex - 1);
  return level;
}

// The skill must not be null. The base frame is 1, 3, 5 or 7: a passive defence skill gets 4 + 2 +
// 1 = 7, and a later set_level below zero turns it to 6.
Ref<Skill> UI_SkillText::setSkill(const Ref<Skill>& skill, const Ref<Character>& character,
                                  int32_t level_) {
  set_level(level_);
  int32_t kind = skill->skillClass.value_or("") == "passive" ? 4 : 0;
  if (skill->posture.value_or("") == "defense") kind += 2;
  _baseFrameIndex = kind + 1;
  showFrame(_baseFrameIndex);
  const std::string name = UU::sysTxt(skill->locFlag.value_or(""), "fu");
  _text->set_text(name);
  // Cut by whole characters, never inside one.
  std::string kept = name;
  auto width = [&] { return _text->textField ? _text->textField->get_textWidth() : 0.0; };
  // The measured width includes the dots once they are added. The loop also ends when no letters
  // are left, even if the dots alone are too wide, and without a text field nothing is cut.
  while (width() > _text->get_width() && !kept.empty()) {
    do kept.pop_back();
    while (!kept.empty() && (static_cast<unsigned char>(kept.back()) & 0xC0) == 0x80);
    // The loop above strips UTF-8 continuation bytes and stops at the lead byte, which has to go
    // too. For the three bytes E2 82 AC it removes AC and 82, and this line removes E2.
    if (!kept.empty() && static_cast<unsigned char>(kept.back()) >= 0xC0) kept.pop_back();
    _text->set_text(kept + "...");
  }
  updateTooltip(skill, character, level_);
  return skill;
}

// Does nothing unless the current state is a KtUIState with a tooltip manager and both skill and
// character are given. The title is the full name, even where the line shows it shortened.
void UI_SkillText::updateTooltip(const Ref<Skill>& skill, const Ref<Character>& character,
                                 int32_t level_) {
  auto state = std::dynamic_pointer_cast<kite::addons::ui::KtUIState>(kite::KtG::get_state());
  if (!state || !state->tooltips || !skill || !character) return;
  Ref<DefenderStats> stats = character->getStats(true, true, -1, true);
  const std::string title = UU::sysTxt(skill->locFlag.value_or(""), "fu");
  // The tooltip's own body text, when there is one, is passed along to the string builder;
  // otherwise it receives null.
  Ref<kite::text::KtText> measure;
  if (state->tooltips->tooltip) measure = state->tooltips->tooltip->_bodyText;
  auto pair = GameTexts::getSkillTooltipStrings(character, skill, level_, false, 1, stats, measure);
  auto data = make<kite::addons::ui::TooltipData>();
  data->title = title;
  data->body = (pair ? pair->a.value_or("") : std::string()) + "\n\n" +
               (pair ? pair->b.value_or("") : std::string());
  data->anchor = make<kite::addons::ui::Anchor>(0, 0, "left", "center", "right", "center");
  state->tooltips->add(self<UI_SkillText>(), data);
}

// The group is given a whole pixel position, so 12.8 becomes 12.
double UI_SkillText::set_x(double value) {
  const double v = std::trunc(value);
  _alignDirty = v != x;
  return KtUIGroup::set_x(v);
}

double UI_SkillText::set_y(double value) {
  const double v = std::trunc(value);
  _alignDirty = v != y;
  return KtUIGroup::set_y(v);
}

// Aligning comes before the group's update, so the children are updated at their new places.
void UI_SkillText::update(double elapsed) {
  if (_alignDirty) {
    _alignDirty = false;
    align();
  }
  KtUIGroup::update(elapsed);
}

// The orb is centred in a slot at least 16 wide and the name starts at the orb's right edge. With
// v at 100 and an orb 12 wide, the orb goes to 102 and the name to 114.
void UI_SkillText::setXPos(double v) {
  if (!_icon) {
    _text->set_x(whole(v));
    return;
  }
  const double slot = std::max(16.0, _icon->get_width());
  // Taken before the orb moves, so the number can keep its distance from it.
  const double offset = _numText->x - _icon->x;
  _icon->set_x(whole((slot - _icon->get_width()) * 0.5 + v));
  _text->set_x(whole(_icon->x + _icon->get_width()));
  _numText->set_x(whole(offset + _icon->x));
}

// The name sets the line and the orb is centred on it: a name 20 high at 50 puts an orb 24 high at
// 48.
void UI_SkillText::setYPos(double v) {
  _text->set_y(v);
  if (!_icon) return;
  const double offset = _numText->y - _icon->y;
  _icon->set_y(whole((_text->get_height() - _icon->get_height()) * 0.5 + v));
  _numText->set_y(whole(offset + _icon->y));
}

void UI_SkillText::align() {
  if (!_numText || !_icon || !_numText->graphic || !_numText->graphic->bitmap) return;
  // Automatic sizing goes off first so that the square field set below, as wide as it is high,
  // keeps its width when the text is set again.
  _numText->set_autoSize(false);
  if (_numText->textField) _numText->textField->set_autoSize(vellum::text::TextFieldAutoSize::NONE);
  const double side = _numText->get_height();
  if (_numText->textField) _numText->textField->set_width(side);
  _numText->set_fieldWidth(side);
  const std::string shown = _numText->text;
  _numText->set_text(" ");
  _numText->set_text(shown);
  _numText->calcFrame();
  _icon->calcFrame();
  setXPos(x);
  setYPos(y);
  // Replaces the place that setXPos and setYPos gave the number, and must follow them because it
  // reads the orb's final position. The field ends at the orb's right edge: an orb at 100 and 24
  // wide puts a field 18 wide at 106.
  _numText->set_x(whole(_icon->x + _icon->get_width() - _numText->get_width()));
  _numText->set_y(whole(_icon->y + (_icon->get_height() - _numText->get_height()) * 0.5));
}

// Each part gets the value itself, replacing its own alpha and not multiplying it.
double UI_SkillText::set_alpha(double value) {
  alpha = value;
  if (_icon) _icon->set_alpha(value);
  if (_numText) _numText->set_alpha(value);
  if (_text) _text->set_alpha(value);
  return value;
}

bool UI_SkillText::set_visible(bool value) { return KtUIGroup::set_visible(value); }

// set_level and setSkill use the text fields unchecked, so neither may be called after this.
void UI_SkillText::destroy() {
  _numText = nullptr;
  _text = nullptr;
  _icon = nullptr;
  KtUIGroup::destroy();
}

}  // namespace com::corvanta::vexil
