/*
 * Lists the cutscenes the current game progress has watched, one tab an act, and opens the one
 * clicked. create prepares the layout and builds the first tab; another tab is built when it is
 * clicked, through getEvent and makeButtons. makeButtons gathers the watched scenes from the
 * scripts and hands them to buildList, which turns each into a row by makeButtonGroup and puts the
 * rows in a scrolling list. The flags in _btns_that_exist keep a tab from being filled twice.
 */
#include "vexil/ui/Popup_Movies.h"

#include "kite/KtG.h"
#include "kite/addons/ui/BorderDef.h"
#include "kite/addons/ui/ButtonLabelStyle.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/addons/ui/KtUIList.h"
#include "kite/addons/ui/KtUITabMenu.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/U.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/math/KtPoint.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/text/KtText.h"
#include "vellum/core/Error.h"
#include "vellum/core/Trace.h"
#include "vexil/app/GameInput.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/util/LexiconEx.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::addons::ui::ButtonLabelStyle;
using kite::addons::ui::KtUIButton;
using kite::addons::ui::KtUIGroup;
using kite::addons::ui::KtUIList;
using kite::addons::ui::KtUITabMenu;
using kite::addons::ui::KtUIText;
using kite::addons::ui::U;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// Drops the fraction toward zero, so 28.8 gives 28 and -3.7 gives -3; used to keep positions and
// sizes on whole pixels.
int32_t trunc(double v) { return static_cast<int32_t>(v); }

// The scene's label and number: "$UI_MOVIE_SCENE" and the whole text, or for "p_2" the label
// of "$UI_MOVIE_P" and "2".
std::pair<std::string, std::string> labelAndNumber(const std::string& scene) {
  // Only the text between the first and second underscore is the number: "p_2_a" has cut 1 and end
  // 3, which gives "2". The tail "a" is dropped, so parts of one scene get equal labels and
  // numbers.
  const size_t cut = scene.find('_');
  if (cut == std::string::npos) return {UU::sysTxt("$UI_MOVIE_SCENE", "fu", true), scene};
  const size_t end = scene.find('_', cut + 1);
  return {UU::sysTxt("$UI_MOVIE_" + UU::upperText(scene.substr(0, cut)), "fu", true),
          scene.substr(cut + 1, end == std::string::npos ? std::string::npos : end - cut - 1)};
}

}  // namespace

void Popup_Movies::init() { VEXILPopUp::init(); }

void Popup_Movies::create() {
  // Set ahead of the base create, since the assets looked up below come from this layout.
  _xml_id = std::string(LAYOUT);
  VEXILPopUp::create();
  // Tabs over a grid of movies: each arrow goes where it points.
  if (cursor) cursor->byDirection = true;
  if (!_ui) return;
  auto black = _ui->getAsset("black");
  auto tabs = cast<KtUITabMenu>(_ui->getAsset("tab_menu"));
  if (!black || !tabs || !_ui->getAsset("butt_example"))
    throw vellum::core::Error(std::string(LAYOUT) +
                              ": the popup needs \"black\", \"tab_menu\" and \"butt_example\"");
  coverTheView(*black);
  forceScrollFactor(0, 0);
  _text_title = cast<kite::text::KtText>(_ui->getAsset("text_title"));
  // The page buttons' label style only: hidden before any list takes it, so a dialog with no
  // scene watched does not show it in the corner.
  if (auto templ = _ui->getAsset("btn_txt")) templ->set_visible(false);
  // The tabs lose 16 units of a 600 high screen, scaled: at a height of 1080 that is 28.8, cut to
  // 28.
  const int32_t shorter = trunc(kite::KtG::height / 600.0 * 16);
  // The number of tabs is the layout's choice; the first index without a tab ends the loop.
  for (int32_t i = 0;; ++i) {
    auto tab = cast<KtUIButton>(tabs->getTab(std::nullopt, i));
    if (!tab) break;
    // Resized, not only set: the face is drawn again at the new height.
    tab->resize(tab->get_width(), tab->get_height() - shorter);
    tab->set_x(trunc(tab->x));
    tab->set_y(trunc(tab->y));
  }
  // Cleared before the first build, as a flag left set would make makeButtons return at once and
  // leave the tab empty.
  _btns_that_exist.clear();
  makeButtons(0);
}

// Returns one text a scene, in the same order, so that buildList can pair them by index. Only
// neighbours are compared: "p_1", "p_2_a", "p_2_b" give a text for 1, a text for 2 and an empty
// one, while a scene repeated after a different one shows its number again.
std::vector<std::string> Popup_Movies::numberTexts(const std::vector<Scene>& scenes) {
  std::vector<std::string> out;
  std::string mark;
  for (const Scene& s : scenes) {
    const auto [label, number] = labelAndNumber(s.scene);
    // A scene in several parts shows its number once.
    out.push_back(!mark.empty() && mark == label + number ? std::string()
                                                          : label + " " + number + ":");
    mark = label + number;
  }
  return out;
}

// Builds the list of one tab, counted from 0, or of all acts for -1. Acts in the scripts count
// from 1, so tab 0 takes act 1.
void Popup_Movies::makeButtons(int32_t tab) {
  if (_btns_that_exist[tab]) return;
  // A hidden template: makeButtonGroup reads its size, font and colours, so it must be fetched
  // before any row is made.
  _btn_example = cast<KtUIButton>(_ui->getAsset("butt_example"));
  if (_btn_example) {
    _btn_example->set_active(false);
    _btn_example->set_visible(false);
  }
  std::vector<std::vector<Scene>> acts;
  auto progress = OmniData::OMNI ? OmniData::OMNI->get_currGameProgress() : nullptr;
  const auto root = U::xml(SCRIPTS_ID);
  if (root && progress)
    for (const auto& node : root.elements("scene")) {
      const std::string name = U::xml_str(node, "name", true);
      if (!progress->isCutsceneWatched(name)) continue;
      const int32_t act = U::xml_i(node, "act");
      // Acts below 1 are dropped here because act - 1 is used as an index further down.
      if (act < 1 || (tab != -1 && act - 1 != tab)) continue;
      const std::string key = U::xml_str(node, "title", true);
      std::string title = key;
      // Without a table of that context the lookup answers the flag upper-cased: a title
      // without its text shows as written in the scripts, lower-cased.
      if (OmniData::OMNI->LOCALE_DATA)
        if (auto text = OmniData::OMNI->LOCALE_DATA->get(key, std::string("cutscene"), true);
            text && *text != UU::upperText(key))
          title = *text;
      // Grows to the highest act met, leaving empty entries between: a first scene of act 3 makes
      // three entries, of which two are empty and skipped below.
      if (acts.size() < static_cast<size_t>(act)) acts.resize(act);
      acts[act - 1].push_back({name, title, U::xml_str(node, "scene", true)});
      // Set only when a watched scene was found. A tab with none keeps its flag unset and the
      // scripts are read again on its next click.
      _btns_that_exist[act - 1] = true;
    }
  auto tabs = cast<KtUITabMenu>(_ui->getAsset("tab_menu"));
  // This local counter hides the popup's cursor member. It moves on only for acts that have
  // scenes: for a single tab just that act is filled, so it lands on the tab asked for; for -1 the
  // filled acts take the tabs from 0 without gaps.
  int32_t cursor = tab < 0 ? 0 : tab;
  for (const auto& scenes : acts) {
    if (scenes.empty()) continue;
    auto content = tabs ? tabs->getTabGroup(std::nullopt, cursor) : nullptr;
    if (!content) {
      // The layout has fewer tabs than the scripts have acts.
      vellum::core::Trace::trace(Dynamic("Popup_Movies: no tab " + std::to_string(cursor) +
                                         " for " + std::to_string(scenes.size()) +
                                         " watched scenes; they are not listed"));
    } else {
      buildList(scenes, content, cursor);
    }
    ++cursor;
  }
}

// Needs at least one scene, because the row height is taken from the first row; makeButtons skips
// empty acts before calling.
void Popup_Movies::buildList(const std::vector<Scene>& scenes, const Ref<KtUIGroup>& content,
                             int32_t tab) {
  auto region = _ui->getAsset("reg_menu");
  auto templ = cast<KtUIText>(_ui->getAsset("btn_txt"));
  if (!region || !templ)
    throw vellum::core::Error(std::string(LAYOUT) + ": the list needs \"reg_menu\" and \"btn_txt\"");
  const auto numbers = numberTexts(scenes);
  std::vector<std::shared_ptr<kite::addons::ui::IKtUIWidget>> rows;
  for (size_t i = 0; i < scenes.size(); ++i)
    rows.push_back(makeButtonGroup(numbers[i], scenes[i].title, scenes[i].name));
  // The region is placed in the popup's layout but the list goes into the tab's group, so the
  // position is turned into an offset from that group.
  const double x = trunc(region->x - content->x), y = trunc(region->y - content->y);
  const double rowHeight = cast<KtUIGroup>(rows.front())->get_height();
  // Whole rows only: a region 400 high with rows of 30 shows 13 and the list becomes 390 high, so
  // no row is cut at the bottom. A row height of zero counts as one visible row instead of
  // dividing by zero.
  const int32_t visible = rowHeight > 0 ? trunc(region->get_height() / rowHeight) : 1;
  const double height = visible * rowHeight;

  templ->set_visible(false);
  auto [prev, next] = UU::scrollButtons(templ);
  auto list = make<KtUIList>(x, y, rows, region->get_width(), height,
                             UU::sysTxt("$MISC_X_MORE"), KtUIList::STACK_VERTICAL, 0.0,
                             make<kite::math::KtPoint>(0, trunc(UU::pt600(-5))), nullptr, prev,
                             next);
  content->add(list);
  lists[tab] = list;
  // Built after the layout's widgets were given to the keys' hand: its rows are told to it.
  if (cursor) cursor->addWidget(list);
  content->set_x(trunc(content->x));
  content->set_y(trunc(content->y));
  for (const auto& b : {prev, next}) {
    b->set_x(trunc(b->x));
    b->set_y(trunc(b->y));
  }
  const double offX = trunc(trunc(UU::pt600(26)) + UU::pt600(5));
  const double shift = trunc(UU::pt600(3));
  // Both page buttons start from the offset of prev; its label is then moved down and that of next
  // up by the same shift.
  auto centred = prev->getCenterLabelOffset();
  prev->setCenterLabelOffset(offX, centred->y + shift);
  next->setCenterLabelOffset(offX, centred->y - shift);
}

// Makes a row of a right-aligned number column and a title button. The button starts after the
// column even when the number is empty, so the titles of a scene's later parts stay in line with
// the first.
Ref<KtUIGroup> Popup_Movies::makeButtonGroup(const std::string& number, const std::string& title,
                                             const std::string& id) {
  auto row = make<KtUIGroup>();
  const double numberWidth = UU::pt600(NUMBER_WIDTH), gap = UU::pt600(NUMBER_GAP);
  // The callback holds its own copy of the id but a bare pointer to the popup, so a row must not
  // be clicked after the popup is gone.
  auto btn = make<KtUIButton>(numberWidth + gap, 0, title,
                              vellum::core::Callable<void()>([this, id] { onClick(id); }), false);
  const int32_t w = _btn_example ? trunc(_btn_example->get_width()) : 1;
  const int32_t h = _btn_example ? trunc(_btn_example->get_height()) : 1;
  // A fully transparent image three button heights tall, one frame each for up, over and down, so
  // only the label shows. The lower bound of 1 keeps the bitmap from having an empty side.
  auto clear = kite::KtG::bitmap->create(std::max(1, w), std::max(1, 3 * h), 0u);
  btn->loadGraphicsUpOverDown(KtUIButton::Asset(clear->bitmap));
  auto outline = make<kite::addons::ui::BorderDef>(kite::text::KtTextBorderStyle::OUTLINE,
                                                   kite::util::KtColor(0xFF71552Eu));
  // With no face drawn, the label alone shows the state: black at rest, white with an outline when
  // hovered or pressed.
  btn->up_style = make<ButtonLabelStyle>(nullptr, std::nullopt, 0x000000u, nullptr);
  btn->over_style = make<ButtonLabelStyle>(nullptr, std::nullopt, 0xFFFFFFu, outline);
  btn->down_style = make<ButtonLabelStyle>(nullptr, std::nullopt, 0xFFFFFFu, outline);
  auto example = _btn_example ? _btn_example->label : nullptr;
  const std::string font = example ? kite::addons::ui::KtUI::font(example->get_font()) : "";
  const int32_t size = example ? example->get_size() : 12;
  const auto borderStyle = example ? example->borderStyle : kite::text::KtTextBorderStyle::NONE;
  const auto borderColor = example ? example->borderColor : kite::util::KtColor(0u);
  btn->setLabelFormat(font.empty() ? std::nullopt : std::optional<std::string>(font),
                      kite::addons::ui::KtUI::fontSize(font, size), kite::util::KtColor(0u),
                      kite::text::KtTextAlign::LEFT, borderStyle, borderColor);
  if (!number.empty()) {
    auto text = make<KtUIText>(0, 0, numberWidth, number);
    text->setFormat(font.empty() ? std::nullopt : std::optional<std::string>(font), size,
                    kite::util::KtColor(0u), true, kite::text::KtTextAlign::RIGHT, borderStyle,
                    borderColor);
    row->add(text);
  }
  if (_btn_example) {
    btn->over_color = _btn_example->over_color;
    btn->up_color = _btn_example->up_color;
    btn->down_color = _btn_example->down_color;
  }
  btn->setCenterLabelOffset(0, 0);
  btn->setAllLabelOffsets(0, 0);
  row->add(btn);
  return row;
}

// The id is the script's "name", the same one makeButtons checked against the progress.
void Popup_Movies::onClick(const std::string& id) { Main::openCutscene(id); }

void Popup_Movies::getEvent(const std::string& name, const Sender&, const Dynamic&,
                            const Params& params) {
  GameInput::checkClickSound(name, params.get());
  // The sound above still plays for a destroyed popup, but nothing after this touches its widgets.
  if (destroyed) return;
  if (name == "click_button") {
    // A button without a text as its first parameter is ignored; this also guards the index below.
    if (!params || params->empty() || !(*params)[0].isString()) return;
    const std::string p = (*params)[0].asString();
    // The pad's cancel and exit arrive as "cancel" and close the list as its button does.
    if (p == "close" || p == "cancel") {
      // The parent hears of the closing before close() runs, while this popup is still open.
      // Without a parent the popup just closes.
      if (auto* parent = castParent()) parent->getEvent("close_movies", nullptr, Dynamic(), nullptr);
      close();
    }
  } else if (name == "tab_menu_click") {
    auto tabs = cast<KtUITabMenu>(_ui ? _ui->getAsset("tab_menu") : nullptr);
    // Asked on each tab click; a tab already filled returns at once from makeButtons.
    if (tabs) makeButtons(tabs->get_selected_tab());
  }
}

// Lets go of the widgets held here before the base class tears down the popup.
void Popup_Movies::destroy() {
  _text_title = nullptr;
  _btn_example = nullptr;
  lists.clear();
  VEXILPopUp::destroy();
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Popup_Movies, "com.corvanta.vexil.Popup_Movies",
                    com::corvanta::vexil::VEXILPopUp) {
  c.constructor();
}
