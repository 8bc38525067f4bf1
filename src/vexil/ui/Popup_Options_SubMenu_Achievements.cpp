/*
 * Fills a fixed set of rows with the achievements of the selected category and handles their
 * deletion. While the layout loads, it asks for rows through getRequest, which clones them from
 * template widgets; once loading finishes the templates are removed. Selecting a category, setting
 * up an option widget and deleting an achievement all end in showAchievements, which rereads the
 * checker's records and repaints everything. The category last shown is kept in currPage, so a
 * deletion can redraw the same one.
 */
#include "vexil/ui/Popup_Options_SubMenu_Achievements.h"

#include <algorithm>
#include <cmath>

#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIBar.h"
#include "kite/addons/ui/KtUIRadioGroup.h"
#include "kite/addons/ui/KtUIText.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/progress/AchievementChecker.h"
#include "vexil/ui/UI_Achievement.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::addons::ui::KtUIBar;
using kite::addons::ui::KtUIRadioGroup;
using kite::addons::ui::KtUIText;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// No group or no selection gives an empty string, which matches only records whose category is
// empty.
std::string selectedOf(const Ref<KtUIRadioGroup>& group) {
  return group ? group->get_selectedId().value_or(std::string()) : std::string();
}

// The text with every `mark` taken out; true when there was one.
bool strip(std::string& text, const std::string& mark) {
  bool found = false;
  // The search resumes where the mark was cut, so a mark formed by the cut with earlier letters
  // stays: taking "ab" out of "aabb" leaves "ab". The mark must not be empty, since an empty one
  // is found at the same place forever.
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
    text.erase(at, mark.size());
    found = true;
  }
  return found;
}

// The key's text, or the key itself when it has none.
std::string textOf(const std::string& key) { return UU::sysTxt(key, std::string(), true); }

}  // namespace

void Popup_Options_SubMenu_Achievements::init(const std::string& name,
                                              std::shared_ptr<OptionsArray> options,
                                              const Ref<kite::math::KtPoint>& offset) {
  // Cleared before the base runs, so a category shown during its init is not wiped.
  currPage.clear();
  Popup_Options_SubMenu::init(name, std::move(options), offset);
}

void Popup_Options_SubMenu_Achievements::getEvent(const std::string& name, const Sender& sender,
                                                  const Dynamic& data, const Params& params) {
  Popup_Options_SubMenu::getEvent(name, sender, data, params);
  // The base handler may have destroyed the page, so this is tested after it.
  if (destroyed || !_ui) return;
  if (name == "finish_load") {
    // From here on makeRow returns null, as its templates are gone. Rows must therefore be
    // requested before loading finishes.
    for (const char* id : TEMPLATES) _ui->removeAsset(id);
    // The group reports its first radio as selected before any is checked: check the one
    // whose category the rows show.
    if (auto group = cast<KtUIRadioGroup>(_ui->getAsset("radio_categories")))
      group->set_selectedId(group->get_selectedId());
  } else if (name == UI_Achievement::EVENT) {
    deleteAchievement(data);
  } else if (name == "click_radio_group") {
    auto group = std::dynamic_pointer_cast<KtUIRadioGroup>(
        static_cast<std::shared_ptr<kite::addons::ui::IKtUIWidget>>(sender));
    // A sender that is not a radio group casts to null and is ignored.
    if (group) showAchievements(selectedOf(group));
  }
}

Dynamic Popup_Options_SubMenu_Achievements::getRequest(const std::string& name,
                                                       const Sender& sender, const Dynamic& data,
                                                       const Params& params) {
  // A row that could not be built is answered with a null value; other requests go to the base.
  if (name == "ui_get:achievement") {
    auto row = makeRow();
    return row ? Dynamic(Ref<vellum::core::Object>(row)) : Dynamic();
  }
  return Popup_Options_SubMenu::getRequest(name, sender, data, params);
}

Ref<UI_Achievement> Popup_Options_SubMenu_Achievements::makeRow() {
  if (!_ui) return nullptr;
  auto title = cast<KtUIText>(_ui->getAsset("grab_title"));
  auto body = cast<KtUIText>(_ui->getAsset("grab_body"));
  auto bar = cast<KtUIBar>(_ui->getAsset("grab_bar"));
  auto barText = cast<KtUIText>(_ui->getAsset("grab_bar_text"));
  auto btnText = cast<KtUIText>(_ui->getAsset("grab_btn_text"));
  // A layout without its templates has no rows: the page shows the rest.
  if (!title || !body || !bar || !barText || !btnText) return nullptr;
  // Each row gets its own copies, so filling one does not change the others or the templates.
  auto t = cast<KtUIText>(title->clone());
  auto b = cast<KtUIText>(body->clone());
  auto r = cast<KtUIBar>(bar->clone());
  auto rt = cast<KtUIText>(barText->clone());
  auto bt = cast<KtUIText>(btnText->clone());
  if (!t || !b || !r || !rt || !bt) return nullptr;
  // The row's texts wrap at the bar's width.
  t->set_width(r->get_width());
  b->set_width(r->get_width());
  t->set_fieldWidth(r->get_width());
  b->set_fieldWidth(r->get_width());
  return make<UI_Achievement>(t, b, r, rt, bt);
}

void Popup_Options_SubMenu_Achievements::initWidgetFromData(const Ref<kite::KtSprite>& widget,
                                                            const std::string& key,
                                                            const Dynamic& value) {
  Popup_Options_SubMenu::initWidgetFromData(widget, key, value);
  // Runs after each option widget the base sets up, possibly before every row exists;
  // showAchievements skips rows it cannot find.
  if (_ui) showAchievements(selectedOf(cast<KtUIRadioGroup>(_ui->getAsset("radio_categories"))));
}

double Popup_Options_SubMenu_Achievements::progressOf(double value, double max) {
  // Written as !(max > 0) so that a NaN maximum is caught along with zero and negative ones. A NaN
  // value needs its own test because clamp would pass it through. For the rest, 3 of 12 gives
  // 0.25, 15 of 10 gives 1 and -2 of 10 gives 0.
  if (!(max > 0) || std::isnan(value)) return 0;
  return std::clamp(value / max, 0.0, 1.0);
}

void Popup_Options_SubMenu_Achievements::showAchievements(const std::string& category) {
  currPage = category;
  if (!_ui) return;
  std::vector<AchievementChecker::Record> all, shown;
  if (OmniData::OMNI && OmniData::OMNI->achievementChecker)
    all = OmniData::OMNI->achievementChecker->getAchievements_unsafe();
  size_t achievedCount = 0;
  for (const auto& record : all) {
    if (!record) continue;
    if (record->diff == category) shown.push_back(record);
    // Counted before any category limit applies, so the completion text covers them all, while
    // only matching records go into the rows.
    if (record->achieved) ++achievedCount;
  }
  auto footnote = cast<KtUIText>(_ui->getAsset("footnote"));
  // Emptied first, so a category without a starred description does not keep the previous one's
  // note.
  if (footnote) footnote->set_text(std::string());
  for (int i = 0; i < ROWS; ++i) {
    auto row = cast<UI_Achievement>(_ui->getAsset("achievement_" + std::to_string(i)));
    if (!row) continue;
    // With three matching records, rows 3 to 7 are hidden. Matches beyond ROWS are not displayed,
    // though they still count towards completion.
    if (static_cast<size_t>(i) >= shown.size()) {
      row->set_visible(false);
      continue;
    }
    const auto& record = shown[static_cast<size_t>(i)];
    std::string desc = textOf(record->desc);
    // A star splits the description from its footnote: "Win a fight*On hard*" shows "Win a fight*"
    // in the row and "*On hard" below. Without a second star the note runs to the end of the text;
    // anything after a second star is dropped. The rows share one footnote, so a later starred row
    // replaces the text and position set by an earlier one.
    if (const size_t star = desc.find('*'); star != std::string::npos) {
      const size_t next = desc.find('*', star + 1);
      const std::string after =
          desc.substr(star + 1, next == std::string::npos ? std::string::npos : next - star - 1);
      desc = desc.substr(0, star) + "*";
      if (footnote) footnote->set_text("*" + after);
    }
    row->set_visible(true);
    row->setAchievement(record->id, textOf(record->title), desc, record->achieved,
                        progressOf(record->value, record->max));
    // Placed once the row shows its texts, which set its height.
    if (footnote && desc.ends_with('*'))
      footnote->set_y(row->y + row->get_height() - footnote->get_height());
  }
  if (auto completion = cast<KtUIText>(_ui->getAsset("value_completion")))
    completion->set_text(std::to_string(achievedCount) + "/" + std::to_string(all.size()));
}

void Popup_Options_SubMenu_Achievements::deleteAchievement(const Dynamic& code) {
  // Only a string can name an achievement; any other answer changes nothing.
  if (code.kind() != Dynamic::Kind::String) return;
  std::string id = code.toString();
  if (id == "cancel") return;
  bool outside = false, local = true;
  // The first prefix found decides, and this branch is empty because the call itself removes the
  // prefix and the defaults already mean local only. "both:first_win" becomes "first_win" with
  // both flags set, while "api:" clears the local one. An id without a prefix is treated as local.
  if (strip(id, "local:")) {
  } else if (strip(id, "api:")) {
    outside = true;
    local = false;
  } else if (strip(id, "both:")) {
    outside = true;
  }
  if (OmniData::OMNI && OmniData::OMNI->achievementChecker)
    OmniData::OMNI->achievementChecker->clearAchievement(id, outside, local, true);
  // Saving follows the clearing so that it sees the new state, and the redraw then updates the row
  // and the count.
  Main::saveAchievements(false);
  showAchievements(currPage);
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Popup_Options_SubMenu_Achievements,
                    "com.corvanta.vexil.Popup_Options_SubMenu_Achievements",
                    com::corvanta::vexil::Popup_Options_SubMenu) {
  c.constructor();
}
