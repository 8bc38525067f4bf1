/*
 * Lets the player hire a new party member in town: pick a class tab, roll or type a name, roll or
 * choose colours, then pay in gold. Building runs layout, first tab, preview, either at once or
 * one step a call. The selected tab decides the class, and a change of tab refreshes name,
 * colours, price, roster and preview together. The colour rows hold the chosen swatches, which are
 * written into the skin of `charGraphics`; that skin is both drawn as the preview and copied into
 * the recruit. Hiring asks first and does its work when the popup's answer comes back as an event.
 * The row, name and drawing helpers take their layout, rows or region as arguments, so they don't
 * depend on this panel's fields.
 */
#include "vexil/ui/UI_Recruit.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "kite/KtG.h"
#include "kite/KtState.h"
#include "kite/addons/ui/KtUIColorSwatchSelecter.h"
#include "kite/addons/ui/KtUIInputText.h"
#include "kite/addons/ui/KtUIRegion.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/SwatchData.h"
#include "kite/editors/ColorFeature.h"
#include "kite/editors/ColorIndex.h"
#include "kite/editors/ColorPalette.h"
#include "kite/editors/EntityGraphics.h"
#include "kite/editors/EntitySkin.h"
#include "kite/editors/EntitySprite.h"
#include "vellum/core/Error.h"
#include "vellum/core/Random.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/Trace.h"
#include "vexil/app/IScreenMaker.h"
#include "vexil/app/Main.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/creatures/EntityGraphicsReader.h"
#include "vexil/creatures/Factory_Defender.h"
#include "vexil/data/CultureBucket.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/SquareScale.h"
#include "vexil/party/HeroName.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/PartyData.h"
#include "vexil/tutorials/TownEntry.h"
#include "vexil/ui/CursorRegion.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::addons::ui::KtUIButton;
using kite::addons::ui::KtUIColorSwatchSelecter;
using kite::addons::ui::KtUIInputText;
using kite::addons::ui::KtUIRegion;
using kite::addons::ui::KtUIText;
using kite::addons::ui::SwatchData;
using kite::editors::EntityGraphics;
using kite::editors::EntitySprite;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// Positions, levels and random indices here all become whole numbers through this one conversion,
// so they round alike.
int32_t whole(double v) { return Conventions::toInt(v); }

// Each warning once a run: the loops they end would otherwise repeat them every roll.
void sayOnce(const std::string& text) {
  static std::set<std::string> said;
  if (said.insert(text).second) vellum::core::Trace::trace(Dynamic(text));
}

// Throws when there is no hub, so callers use the reference unchecked. picturesFor reads
// OmniData::OMNI itself, because there a missing hub just means no pictures.
OmniData& omni() {
  if (!OmniData::OMNI) throw vellum::core::Error("recruit: there is no data hub");
  return *OmniData::OMNI;
}

Ref<PartyData> party() {
  Ref<PartyData> p = omni().party_data;
  if (!p) throw vellum::core::Error("recruit: there is no party");
  return p;
}

// The type is tested before the value is read as a string, since event data may hold something
// else or nothing.
bool isString(const Dynamic& value, const char* text) {
  return value.isString() && value.as<std::string>() == text;
}

// Missing or empty params give an empty string, which matches none of the button ids in getEvent.
std::string firstParam(const kite::addons::ui::IEventGetter::Params& params) {
  if (!params || params->empty()) return std::string();
  const Dynamic& first = (*params)[0];
  return first.isString() ? first.as<std::string>() : first.asString();
}

// Null both when the id is unknown and when the asset is not a text; needText turns that into an
// error, makeSwatchRows takes it as the end of the rows.
Ref<KtUIText> textAt(kite::addons::ui::KtUI& layout, const std::string& id) {
  return std::dynamic_pointer_cast<KtUIText>(layout.getAsset(id));
}

}  // namespace

// The base gets an empty element because the real layout is loaded later, in buildLayout. With
// `now` false nothing is built yet, and the owner has to call build or buildStep.
void UI_Recruit::init(IEventGetter* town_, const Ref<KtUI>& parent,
                      const std::shared_ptr<kite::addons::ui::ILexicon>& tongue, bool now) {
  KtUI::init(XmlElement(), town_, parent, tongue);
  _buildFor = town_;
  if (now) build();
}

// The tab step needs no call of its own here: buildPreview selects the first tab if that has not
// been done.
void UI_Recruit::build() {
  buildLayout();
  buildPreview();
}

// Spreads the building over three calls: layout, first tab, preview. Further calls end in
// buildPreview, which returns at once when built, so calling too often does no harm.
void UI_Recruit::buildStep() {
  if (!_layoutBuilt)
    buildLayout();
  else if (!_tabSelected)
    selectFirstTab();
  else
    buildPreview();
}

void UI_Recruit::buildLayout() {
  if (_layoutBuilt) return;
  // Set before the work starts, so a second call returns even while the first is still loading.
  _layoutBuilt = true;
  load(KtUI::readLayout(LAYOUT_ID));

  // Class tabs: the town's classes in its order; the spare tabs are taken out of the panel
  // (parked off it, they stood outside the window while it showed; hidden, showing the panel
  // showed them again, empty).
  std::vector<std::string> classes;
  // Without a current town, or a class list in it, `classes` stays empty: every tab is then
  // removed below and no class can be selected.
  if (TownEntry::current && TownEntry::current->list_classes)
    classes = *TownEntry::current->list_classes;
  int32_t k = 1;
  for (const std::string& cls : classes) {
    Button btn = std::dynamic_pointer_cast<KtUIButton>(getAsset("recruit_tab" + std::to_string(k)));
    if (!btn) {
      sayOnce(std::string(LAYOUT_ID) + ": fewer class tabs than the town's " +
              std::to_string(classes.size()) + " classes; the rest are not offered");
      break;
    }
    if (auto label = btn->getLabel()) label->set_text(UU::FU(cls));
    // Only tabs that hold a class enter this list, in town order; getClassNameFromTab finds the
    // class by its button.
    tabBtns.push_back({cls, btn});
    ++k;
  }
  // `k` goes on from the first tab not used above. With three classes and five tabs, 4 and 5 are
  // removed and the loop ends at the missing 6. The tabs must be numbered without gaps, or those
  // after a gap would stay.
  for (;; ++k) {
    const std::string spare = "recruit_tab" + std::to_string(k);
    if (!getAsset(spare)) break;
    removeAsset(spare);
  }

  // Holders are read up to the first missing number, so a layout may have fewer than MAX_MEMBERS,
  // and refreshChars then draws only as many members as there are holders.
  for (int32_t i = 1; i <= MAX_MEMBERS; ++i) {
    auto region = std::dynamic_pointer_cast<KtUIRegion>(getAsset("char_holder" + std::to_string(i)));
    if (!region) break;
    charHolders.push_back(region);
  }

  // The labels come with the layout but the selecters are made in code, so they have to be added
  // to the panel here to be drawn and updated.
  swatchHolders = makeSwatchRows(*this, 25);
  for (const SwatchHolder& row : swatchHolders) add(row.swatch);
  newCharHolder = std::dynamic_pointer_cast<KtUIRegion>(getAsset("new_char_holder"));
  if (!newCharHolder)
    throw vellum::core::Error(std::string(LAYOUT_ID) + ": the layout has no region \"new_char_holder\"");
  // Needs `newCharHolder`, on whose height the block of rows is centred, so it comes after that
  // region is found.
  placeRows(swatchHolders,
            rowBlockStart(swatchHolders, static_cast<int32_t>(swatchHolders.size()), newCharHolder));

  txtClassName = needText("recruit_txt_class_name");
  txtClassDesc = needText("recruit_txt_class_desc");
  txtScrap = needText("txt_scrap_value");
  txtCost = needText("txt_cost_value");
  hireBtn = needButton("recruit_hire_btn");
  cantHireBtn = needButton("recruit_cant_hire_btn");
  cantHireBtn->active = false;

  inputName = std::dynamic_pointer_cast<KtUIInputText>(getAsset("recruit_input_name"));
  if (!inputName)
    throw vellum::core::Error(std::string(LAYOUT_ID) +
                              ": the layout has no text field \"recruit_input_name\"");
  HeroName::fit(*inputName);
  _nameKeys.attach(*this, inputName, "recruit_name_pick");
  namePick = _nameKeys.pick();

  // The holder is blanked because the preview is a sprite of its own over it, not a stamp on it.
  // The sprite starts at the holder's corner; drawPreview centres it once there are graphics.
  UU::clearSprite(newCharHolder, true);
  newCharIcon = make<EntitySprite>(0.0, 0.0);
  add(newCharIcon);
  newCharIcon->set_x(whole(newCharHolder->x));
  newCharIcon->set_y(whole(newCharHolder->y));
}

void UI_Recruit::selectFirstTab() {
  if (_tabSelected) return;
  // Raised before selecting, since buildStep and buildPreview both look at it to tell whether this
  // step is done.
  _tabSelected = true;
  // The first tab, whichever class it holds; a town without classes selects none.
  selectRecruitTab(std::dynamic_pointer_cast<KtUIButton>(getAsset("recruit_tab1")));
}

void UI_Recruit::buildPreview() {
  if (_built) return;
  // Does nothing after a stepwise build, where the tab was selected by the step before.
  selectFirstTab();
  _built = true;
  // The receiver given to init becomes `town` only in this last step; onHire copes with a `town`
  // that is null or not a state.
  town = _buildFor;
  refreshClassData();
}

// For parts the panel cannot work without: the error names the layout and the id while building,
// instead of a null pointer failing later.
UI_Recruit::Text UI_Recruit::needText(const std::string& id) {
  Text t = textAt(*this, id);
  if (!t) throw vellum::core::Error(std::string(LAYOUT_ID) + ": the layout has no text \"" + id + "\"");
  return t;
}

UI_Recruit::Button UI_Recruit::needButton(const std::string& id) {
  Button b = std::dynamic_pointer_cast<KtUIButton>(getAsset(id));
  if (!b)
    throw vellum::core::Error(std::string(LAYOUT_ID) + ": the layout has no button \"" + id + "\"");
  return b;
}

std::string UI_Recruit::selectedClass() { return getClassNameFromTab(selectedTab); }

// Redraws the preview with the colours now chosen. It takes new graphics for a blank character of
// the class and writes the rows' selected swatches into them, so nothing is rolled, unlike in
// setRandomAppearence.
void UI_Recruit::forceUpdateCharacter() {
  Ref<Character> c = getCurrentChar();
  if (!c) return;
  charGraphics = omni().factory_defender
                     ? omni().factory_defender->getIconGraphic(c, nullptr, "icon", true)
                     : nullptr;
  applyRows(swatchHolders, charGraphics);
  refreshCharIcon();
}

void UI_Recruit::selectClass(const std::string& cls) {
  // A copy: selecting refreshes, and nothing here may change the list, but a tab's button is
  // compared after the call.
  const std::vector<RecruitTab> tabs = tabBtns;
  for (const RecruitTab& tab : tabs)
    if (tab.cls == cls) selectRecruitTab(tab.btn);
}

void UI_Recruit::selectRecruitTabNumber(int32_t) {
  if (tabBtns.empty()) return;
  selectRecruitTab(tabBtns.front().btn);
}

// Keeps exactly one tab toggled. A null button untoggles them all and leaves no class selected,
// which is how a town without classes ends up.
void UI_Recruit::selectRecruitTab(const Button& button) {
  if (button) button->set_toggled(true);
  // Must be set before refreshClassData, which finds the class through it.
  selectedTab = button;
  for (const RecruitTab& tab : tabBtns) {
    if (tab.btn == button || !tab.btn) continue;
    tab.btn->set_toggled(false);
    tab.btn->updateStatusAnimation();
  }
  refreshClassData();
}

// Leaves the panel as it was when no tab is selected or the class is unknown.
void UI_Recruit::refreshClassData() {
  const std::string cls = selectedClass();
  if (cls.empty()) return;
  Ref<CharacterClass> c = PartyData::getCharacterClass(cls);
  if (!c) return;
  txtClassName->set_text(UU::upperText(c->range_type));
  txtClassDesc->set_text(UU::sysTxt(c->blurb, std::string(), true));
  // A name the player typed stays through a change of class; one drawn is drawn again.
  if (inputName->text.empty() || inputName->text == HeroName::shown(_drawnName)) setRandomName();
  setRandomAppearence();
  // The order matters: refreshCost shows the hire button whenever the gold suffices, and
  // refreshChars may then replace it with the "class full" one. The other way round, a full class
  // would look open for hire.
  refreshCost();
  refreshChars();
  forceUpdateCharacter();
}

void UI_Recruit::refreshCost() {
  Ref<PartyData> p = party();
  const int32_t money = p->gold;
  const int32_t price = p->getRecruitCost();
  txtScrap->set_text(std::to_string(money));
  txtCost->set_text(std::to_string(price));
  // Having exactly the price is enough: with a price of 50, 50 gold shows the hire button and 49
  // the refusal.
  if (money < price)
    showCantHireBtn(UU::sysTxt("$MISC_CANT_AFFORD"));
  else
    showHireBtn();
}

// Only asks; no gold moves here. A yes comes back through getEvent to onConfirmHire, which reads
// class, name and price again rather than relying on what the popup showed.
void UI_Recruit::onHire() {
  const std::string cls = selectedClass();
  if (cls.empty()) return;  // a town without classes has nobody to hire
  // The popup needs a state to open in: the town when it is one, otherwise the game's current
  // state.
  auto* state = dynamic_cast<kite::KtState*>(town);
  if (!state) state = kite::KtG::get_state().get();
  // A name that would show nothing is refused as the new game's empty one is.
  if (_nameKeys.refuses(state)) return;
  const int32_t price = party()->getRecruitCost();
  std::string body = UU::sysTxt("$MISC_HIRE_Q");
  body = UU::uReplace(body, "<NAME>", hiredName(), false);
  body = UU::uReplace(body, "<CLASS>", UU::FU(cls), false);
  body = UU::uReplace(body, "<SCRAP>", std::to_string(price), false);
  // The yes button carries EVT_CONFIRM_HIRE, which getEvent looks for in the event's data.
  auto dialog = make<Popup_Confirmation>(
      UU::sysTxt("$MISC_CONFIRM_RECRUIT"), body, std::string("confirm_popup"),
      Popup_Confirmation::Button{UU::sysTxt("$MISC_YES"), EVT_CONFIRM_HIRE},
      Popup_Confirmation::Button{UU::sysTxt("$MISC_NO"), std::string()});
  // Its yes spends scrap.
  dialog->keepsOnCancel();
  if (state) state->openSubState(dialog);
}

// Checks everything first and pays last. A hidden hire button, too little gold or a full class
// throw, as the panel should not have offered the hire; an unusable or taken name, or no class,
// just returns with nothing spent.
void UI_Recruit::onConfirmHire() {
  Ref<PartyData> p = party();
  const int32_t money = p->gold;
  const int32_t price = p->getRecruitCost();
  const std::string name = hiredName();
  const std::string cls = selectedClass();
  Ref<CharacterClass> c = PartyData::getCharacterClass(cls);
  const int32_t count = p->countCharacters(cls);
  // The first three letters of the class and the number of members before this one: an "archer"
  // hired when there are two gets "arc2". A class name shorter than three letters is used whole.
  const std::string handle = cls.substr(0, 3) + std::to_string(count);

  if (!hireBtn->visible)
    throw vellum::core::Error("hire transaction called when it should not be available");
  if (money < price) throw vellum::core::Error("Cannot recruit member without enough gold");
  if (count >= MAX_MEMBERS)
    throw vellum::core::Error("Cannot recruit member without free slots for this character.");
  if (!c) return;  // no class selected: nobody to hire
  if (!HeroName::showable(name)) return;
  if (p->checkNameCollision(name, cls)) return;

  // No check follows this line, so gold is taken only for a recruit who is then made and added.
  p->spendGold(price);
  int32_t level = 1;
  // A recruit starts at three quarters of the level of the class's hero, at least 1: a level 8
  // hero gives 6, a level 1 hero gives 0.75, raised to 1. Without a hero of that class he starts
  // at 1.
  if (Ref<Character> hero = p->getHero(c->id); hero && hero->get_isHero())
    level = whole(std::max(1.0, 0.75 * hero->get_level()));
  // The colours come from the previewed skin, so the recruit looks as the player saw him.
  auto recruit = make<Character>(cls, handle, name, 0.0, level, skinColors(charGraphics), false,
                                 c->default_sex.value_or("male"));
  p->addCharacter(recruit);
  p->heroMode = false;
  Main::last_screen = Main::SCREEN_TOWN_RECRUIT;
  // Paid as it is made: the slot holds the recruit and his price before the screen tells it.
  Main::saveGame();
  kite::KtG::switchState(IScreenMaker::get().youGot(recruit, price, std::string()));
}

void UI_Recruit::refreshChars() {
  PartyData::RosterRef list = party()->getCharactersFromClass(selectedClass());
  // A class nobody joined yet has no roster: its holders are emptied all the same, or the
  // class shown before keeps its members there.
  for (size_t i = 0; i < charHolders.size(); ++i) {
    // The holder is emptied before the test below, so a slot past the end of the roster shows
    // nothing.
    const Region& region = charHolders[i];
    UU::clearSprite(region, true);
    if (!list || i >= list->size() || !omni().factory_defender) continue;
    Ref<KtSprite> icon = omni().factory_defender->getIcon((*list)[i], nullptr, false, true, false,
                                                          region->height);
    region->set_x(whole(region->x));
    region->set_y(whole(region->y));
    if (icon) UU::stampCentered(region, icon);
  }
  // Runs after the price check in refreshClassData and so has the last word on which button shows.
  if (list && list->size() == static_cast<size_t>(MAX_MEMBERS))
    showCantHireBtn(UU::sysTxt("$UI_RECRUIT_CLASS_FULL"));
}

// Without a reason, the label keeps the text it had. This and showHireBtn swap the same two
// buttons, so one is alive while the other is not.
void UI_Recruit::showCantHireBtn(const std::optional<std::string>& reason) {
  if (reason && !reason->empty())
    if (auto label = cantHireBtn->getLabel()) label->set_text(*reason);
  hireBtn->kill();
  cantHireBtn->revive();
}

void UI_Recruit::showHireBtn() {
  hireBtn->revive();
  cantHireBtn->kill();
}

void UI_Recruit::setRandomName() {
  const std::string cls = selectedClass();
  if (cls.empty()) return;
  // The name is kept as drawn so that refreshClassData can later tell a drawn name, which may be
  // replaced, from one the player typed.
  _drawnName = drawName(cls);
  setName(_drawnName);
}

void UI_Recruit::setName(const std::string& name) {
  inputName->set_text(HeroName::shown(name));
  // Puts the caret behind the name; it is counted in characters, as bytes would overshoot with
  // accented letters.
  inputName->set_caretIndex(codePoints(name));
}

// Rolls new colours: the null `stored` makes fillColorRows pick a random swatch in each row and
// write it into the skin. The number of rows used then decides whether the Colours button shows.
void UI_Recruit::setRandomAppearence() {
  Ref<Character> c = getCurrentChar();
  if (!c || !omni().factory_defender) return;
  charGraphics = omni().factory_defender->getIconGraphic(c, nullptr, "icon", true);
  const size_t rows = fillColorRows(swatchHolders, charGraphics, newCharHolder, nullptr);
  // Art in its own colours (the archer's) has nothing for Colours to roll: it shows none.
  if (const Ref<KtSprite> colours = getAsset("recruit_rand_char_btn", true))
    colours->set_visible(rows > 0);
  refreshCharIcon();
}

void UI_Recruit::refreshCharIcon() { drawPreview(charGraphics, newCharIcon, newCharHolder, true); }

// Tabs are matched by button pointer. A null or unknown button gives an empty name, which the
// callers take as "no class selected".
std::string UI_Recruit::getClassNameFromTab(const Button& button) {
  for (const RecruitTab& tab : tabBtns)
    if (tab.btn && tab.btn == button) return tab.cls;
  return std::string();
}

Ref<Character> UI_Recruit::getCurrentChar() { return previewOf(selectedClass()); }

// A throwaway character for drawing: no handle, name or colours, level 0, and never added to the
// party. The sex is the class's default, or male when it has none. An empty or unknown class gives
// null.
Ref<Character> UI_Recruit::previewOf(const std::string& cls) {
  Ref<CharacterClass> c = cls.empty() ? nullptr : PartyData::getCharacterClass(cls);
  if (!c) return nullptr;
  return make<Character>(cls, std::string(), std::string(), 0.0, 0, nullptr, false,
                         c->default_sex.value_or("male"));
}

// Lists the pictures this panel will draw for a town, each id once and in the order first met, for
// the class previews and the members in the holders. Without a hub, factory or class list the
// result is empty, not an error.
std::vector<std::string> UI_Recruit::picturesFor(const TownEntry& town) {
  std::vector<std::string> ids;
  const Ref<OmniData> hub = OmniData::OMNI;
  if (!hub || !hub->factory_defender || !town.list_classes) return ids;
  Factory_Defender& factory = *hub->factory_defender;
  auto add = [&ids](const std::vector<std::string>& more) {
    for (const std::string& id : more)
      if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  };
  for (const std::string& cls : *town.list_classes) {
    // As setRandomAppearence and refreshChars draw them.
    if (Ref<Character> preview = previewOf(cls))
      add(factory.getIconPictures(preview, nullptr, "icon", true));
    PartyData::RosterRef members =
        hub->party_data ? hub->party_data->getCharactersFromClass(cls) : nullptr;
    if (!members) continue;
    // Stops at MAX_MEMBERS because there are no holders beyond that, so later members are not
    // drawn.
    for (size_t i = 0; i < members->size() && i < static_cast<size_t>(MAX_MEMBERS); ++i)
      if ((*members)[i]) add(factory.getIconPictures((*members)[i], nullptr, "icon", false));
  }
  return ids;
}

void UI_Recruit::destroy() {
  _buildFor = nullptr;
  // The name keys let go of the field before the base class destroys the layout that holds it.
  _nameKeys.detach();
  namePick = nullptr;
  _layoutBuilt = _built = true;  // nothing to build once gone
  KtUI::destroy();
}

void UI_Recruit::update(double elapsed) {
  KtUI::update(elapsed);
  // Between the steps of a stepwise build the panel may already be updated; the roll below has to
  // wait until the class and its rows are there.
  if (!_built) return;
  // Rolls the appearance once, on the first update after the preview is built.
  if (!init_) {
    setRandomAppearence();
    init_ = true;
  }
}

bool UI_Recruit::typing() const { return _nameKeys.typing(); }

void UI_Recruit::followHand(kite::addons::ui::KtUICursor* hand) { _nameKeys.follow(hand); }

void UI_Recruit::stopTyping() { _nameKeys.letGo(); }

bool UI_Recruit::arrowLeaves() const { return _nameKeys.arrowLeaves(); }

void UI_Recruit::getEvent(const std::string& name, const Sender& sender, const Dynamic& data,
                          const Params& params) {
  // Button clicks carry the button's id as the first param. The popup's answer is known by its
  // data instead, whatever the event's name, so it is tested last.
  if (name == "click_button") {
    const std::string p = firstParam(params);
    // True when the id begins with "recruit_tab", which covers the tab of any number.
    if (p.rfind("recruit_tab", 0) == 0) {
      selectRecruitTab(std::dynamic_pointer_cast<KtUIButton>(
          std::dynamic_pointer_cast<KtSprite>(sender)));
      refreshClassData();
    } else if (p == "recruit_rand_char") {
      setRandomAppearence();
    } else if (p == "recruit_rand_name") {
      setRandomName();
    } else if (p == "recruit_hire_btn") {
      onHire();
    }
  } else if (name == KtUIColorSwatchSelecter::CLICK_EVENT) {
    // The clicked swatch is already its row's selection, so redrawing from the rows shows it and
    // keeps the other rows' colours.
    forceUpdateCharacter();
  } else if (isString(data, EVT_CONFIRM_HIRE)) {
    onConfirmHire();
  }
}

// ---- shared with the redesign popup

Ref<CultureBucket> UI_Recruit::getCulture(const std::optional<std::string>& id) {
  const auto& cultures = omni().list_cultures;
  if (id) {
    if (cultures)
      for (const auto& culture : *cultures)
        if (culture && culture->id == *id) return culture;
    throw vellum::core::Error("culture " + *id + "not found.");
  }
  if (!cultures || cultures->empty()) return nullptr;
  // The clamp keeps the index inside the list whatever the conversion yields. With four cultures,
  // a draw of 0.5 gives 2.0, the third one.
  const auto at = static_cast<size_t>(
      std::clamp(whole(vellum::core::Random::fraction() * static_cast<double>(cultures->size())), 0,
                 static_cast<int32_t>(cultures->size()) - 1));
  return (*cultures)[at];
}

// Draws a name not yet taken for the class: first the culture, then the list for the class's sex,
// then a name. Dragons use the "dragon" culture and every other class avoids it while another
// exists. Returns an empty string when no culture or no free name is left.
std::string UI_Recruit::drawName(const std::string& cls) {
  Ref<CharacterClass> c = PartyData::getCharacterClass(cls);
  Ref<CultureBucket> culture;
  if (cls == "dragon") {
    culture = getCulture(std::string("dragon"));
  } else {
    const auto& cultures = omni().list_cultures;
    const bool otherThanDragon =
        cultures && std::any_of(cultures->begin(), cultures->end(),
                                [](const auto& k) { return k && k->id != "dragon"; });
    // Asked before drawing, because with nothing but "dragon" in the list the draws below could
    // not succeed.
    if (!otherThanDragon) {
      culture = getCulture();
      if (culture)
        sayOnce("recruit: no culture but \"dragon\" to name a " + cls + "; it takes that one");
    } else {
      // A culture other than "dragon" exists, so each draw has a chance; the bound is against a
      // pinned source that never reaches it.
      for (int32_t i = 0; i < MAX_NAME_DRAWS && (!culture || culture->id == "dragon"); ++i)
        culture = getCulture();
      // Reached when every draw gave "dragon" or a null entry; the first other culture is taken,
      // and `otherThanDragon` has shown that there is one.
      if (!culture || culture->id == "dragon")
        for (const auto& k : *cultures)
          if (k && k->id != "dragon") {
            culture = k;
            break;
          }
    }
  }
  if (!culture) {
    sayOnce("recruit: there are no cultures to draw names from");
    return std::string();
  }
  // The class has to say "male" or "female": any other value, none at all, or an unknown class
  // ends in the error below.
  const std::string sex = c && c->default_sex ? *c->default_sex : std::string();
  std::shared_ptr<CultureBucket::Names> names;
  if (sex == "male")
    names = culture->list_names_male;
  else if (sex == "female")
    names = culture->list_names_female;
  else
    throw vellum::core::Error(" Unknown class gender.");

  Ref<PartyData> p = party();
  if (names && !names->empty()) {
    const double n = static_cast<double>(names->size());
    // A few random tries come first and usually do. When they all hit taken names, the list is
    // walked in order, so a free name is found if the list holds one.
    for (int32_t i = 0; i < MAX_NAME_DRAWS; ++i) {
      const auto at = static_cast<size_t>(std::clamp(
          whole(vellum::core::Random::fraction() * n), 0, static_cast<int32_t>(names->size()) - 1));
      const std::string& name = (*names)[at];
      if (!p->checkNameCollision(name, cls)) return Conventions::upper(name);
    }
    for (const std::string& name : *names)
      if (!p->checkNameCollision(name, cls)) return Conventions::upper(name);
  }
  sayOnce("recruit: no free name for a " + cls + " in the culture " + culture->id);
  return std::string();
}

// Pairs each label "swatch_holder1", "swatch_holder2" and so on with a new selecter `gap` to its
// right: a label at 10, 80 wide, with a gap of 25 puts it at 115. The selecters are not added to
// the layout; the caller has to do that.
UI_Recruit::Rows UI_Recruit::makeSwatchRows(KtUI& layout, double gap) {
  Rows rows;
  const int32_t spacing = whole(UU::pt600(2));
  const int32_t size = whole(UU::pt600(16));
  for (int32_t k = 1;; ++k) {
    Ref<KtUIText> label = textAt(layout, "swatch_holder" + std::to_string(k));
    if (!label) break;
    auto dummy = std::make_shared<KtUIColorSwatchSelecter::SwatchList>();
    dummy->push_back(make<SwatchData>(std::string("dummy"),
                                      std::make_shared<SwatchData::Colors>()));
    const KtUIColorSwatchSelecter::Graphic graphic{{}, size, size};
    auto selecter = make<KtUIColorSwatchSelecter>(
        label->x + label->get_width() + gap, label->y, nullptr, std::nullopt, *dummy,
        std::nullopt, static_cast<double>(spacing), static_cast<double>(spacing), -1.0, graphic,
        graphic);
    rows.push_back({label, selecter});
  }
  return rows;
}

// The top at which the first `m` rows stand centred in the region, measured from where the rows
// are now. A block 60 high in a region at 20, 100 high, starts at 40. With no rows it is the
// region's middle, 70.
int32_t UI_Recruit::rowBlockStart(const Rows& rows, int32_t m, const Region& region) {
  m = std::min(m, static_cast<int32_t>(rows.size()));
  double block = 0;
  if (m > 0) {
    const auto& first = rows.front().swatch;
    const auto& last = rows[static_cast<size_t>(m - 1)].swatch;
    block = last->y + last->get_height() - first->y;
  }
  return whole((region->height - block) * 0.5 + region->y);
}

// Stacks the rows without space between them: from 40, with selecters 16 high, they stand at 40,
// 56 and 72.
void UI_Recruit::placeRows(const Rows& rows, int32_t y0) {
  for (const SwatchHolder& row : rows) {
    row.swatch->set_y(y0);
    row.text->set_y(y0);
    y0 += whole(row.swatch->get_height());
  }
}

// Gives each coloured feature of the skin a row with its palette, and returns how many rows are in
// use. With `stored` null each row gets a random swatch and the skin is recoloured; otherwise the
// swatch matching the stored colours is selected.
size_t UI_Recruit::fillColorRows(const Rows& rows, const Ref<EntityGraphics>& graphics,
                                 const Region& region, const Character::Colors* stored) {
  Ref<kite::editors::EntitySkin> skin = graphics ? graphics->get_skin() : nullptr;
  std::vector<Ref<kite::editors::ColorFeature>> features;
  if (skin && skin->list_color_features) features = *skin->list_color_features;
  const auto named = std::count_if(features.begin(), features.end(),
                                   [](const auto& f) { return f && !f->name.empty(); });
  // The block is centred as for every named feature, a row or not.
  int32_t y0 = rowBlockStart(rows, static_cast<int32_t>(named), region);
  size_t r = 0;
  Ref<kite::editors::ColorIndex> index = omni().color_index;
  for (const auto& f : features) {
    if (!f) continue;
    Ref<kite::editors::ColorPalette> p = index ? index->getPalette(f->palette_name) : nullptr;
    // A feature without a known palette takes no row: `r` and `y0` stay, so the next feature
    // closes the gap.
    if (!p) continue;
    if (r >= rows.size()) {
      sayOnce("recruit: more coloured features than colour rows; \"" + f->name + "\" gets none");
      continue;
    }
    const SwatchHolder& row = rows[r];
    row.text->revive();
    row.swatch->revive();
    // The row remembers its feature by name, and applyRows uses that name to recolour the right
    // part of the skin.
    row.swatch->name = f->name;
    row.text->set_text(UU::sysTxt("$COLOR_" + Conventions::upper(f->name), "fu"));
    row.swatch->changeColors(p->list_colors ? *p->list_colors
                                            : KtUIColorSwatchSelecter::SwatchList());
    row.text->set_y(y0);
    row.swatch->set_y(y0);
    const int32_t h = whole(row.swatch->get_height());
    const int32_t count = row.swatch->get_numSwatches();
    if (!stored) {
      // An empty palette still takes up its row but selects nothing, and the skin keeps its own
      // colour there.
      if (count > 0) {
        row.swatch->selectByIndex(whole(vellum::core::Random::fraction() * count));
        if (auto chosen = row.swatch->get_selectedSwatch(); chosen && skin)
          skin->changeColorFeature(f->name, chosen->colors);
      } else {
        sayOnce("recruit: the palette \"" + f->palette_name + "\" has no swatches");
      }
    } else if (count > 0) {
      // The feature holds positions in the stored colour list, not colours. With positions 3 and 4
      // and a list of four, 3 gives the stored colour and 4, past the end, gives 0.
      auto wanted = std::make_shared<SwatchData::Colors>();
      for (int32_t i : *f->colors) {
        uint32_t colour = 0;
        if (i >= 0 && *stored && static_cast<size_t>(i) < (*stored)->size())
          colour = static_cast<uint32_t>((**stored)[static_cast<size_t>(i)]);
        wanted->push_back(colour);
      }
      row.swatch->selectByColors(make<SwatchData>(f->name, wanted), true, true);
    }
    ++r;
    y0 += h;
  }
  // Rows left from a class with more features are killed, label and selecter both. applyRows skips
  // dead rows, so their old choices don't reach the new skin.
  for (size_t i = r; i < rows.size(); ++i) {
    rows[i].text->kill();
    rows[i].swatch->kill();
  }
  return r;
}

void UI_Recruit::applyRows(const Rows& rows, const Ref<EntityGraphics>& graphics) {
  Ref<kite::editors::EntitySkin> skin = graphics ? graphics->get_skin() : nullptr;
  if (!skin) return;
  for (const SwatchHolder& row : rows) {
    // Skips rows not in use and rows that no feature has named yet.
    if (!row.swatch->alive || !row.swatch->name) continue;
    if (auto chosen = row.swatch->get_selectedSwatch())
      skin->changeColorFeature(*row.swatch->name, chosen->colors);
  }
}

// The largest whole multiple of the skin that fits the region, counted in design rows and at least
// 1, times `unit`. With unit 1.8 and a skin of 20, a region of 90 is 50 rows, holds 2.5 skins and
// gives 2 x 1.8 = 3.6; a region of 18 holds half a skin and still gives 1.8.
double UI_Recruit::previewScale(double regionHeight, double skinHeight, double unit) {
  if (!(skinHeight > 0)) return 1;  // a skin without height has nothing to scale
  // Written with a negation so that NaN, which fails every comparison, also falls back to 1;
  // infinity is caught by the second test.
  if (!(unit >= 1) || !std::isfinite(unit)) unit = 1;
  // A hair over: a region of exactly two skins at 1.8 rows a design row is two, not 1.999...
  return std::max(1.0, std::trunc(regionHeight / unit / skinHeight + 1e-9)) * unit;
}

void UI_Recruit::drawPreview(const Ref<EntityGraphics>& graphics, const Ref<EntitySprite>& icon,
                             const Region& region, bool wholePixels) {
  if (!graphics || !icon || !region) return;
  Ref<kite::editors::EntitySkin> skin = graphics->get_skin();
  if (!skin) return;
  // The original style's factor for its own art, then the art in use drawn at that size.
  const double fine = EntityGraphicsReader::fineness(*graphics);
  // The height is divided by the fineness first: a skin 40 high with a fineness of 2 is measured
  // as 20, so finer art doesn't come out at a smaller step.
  const double scale = SquareScale::figureScale(
      previewScale(region->height, skin->height / fine, UU::pt600(1)), fine);
  // Changes the graphics object itself, the same factor both ways to keep proportions, and before
  // the icon loads it.
  graphics->scaleX = scale;
  graphics->scaleY = scale;
  // The preview never plays an animation: only its first frame is scaled.
  icon->stillFrame = true;
  icon->loadEntityGraphics(graphics);
  // An entity sprite draws its frame at its place less its offset (the skin's feet offset,
  // scaled); the offset is added back so that the frame itself is centred on the region.
  const double x = region->x + (region->width - icon->width) * 0.5 + icon->offset->x;
  // For a region at 100, 60 high, with an icon 40 high and an offset of 5: 100 + 10 + 5 = 115. The
  // icon's size and offset are read after loading, as loading sets them.
  const double y = region->y + (region->height - icon->height) * 0.5 + icon->offset->y;
  icon->set_x(wholePixels ? whole(x) : x);
  icon->set_y(wholePixels ? whole(y) : y);
}

// Copies the skin's colours into a new list. Missing graphics, skin or colours give an empty list,
// never null.
Character::Colors UI_Recruit::skinColors(const Ref<EntityGraphics>& graphics) {
  auto colors = std::make_shared<std::vector<kite::util::KtColor>>();
  if (graphics)
    if (auto skin = graphics->get_skin(); skin && skin->list_colors)
      for (uint32_t colour : *skin->list_colors) colors->push_back(kite::util::KtColor(colour));
  return colors;
}

// Both the question in onHire and the recruit in onConfirmHire take the name from here, so the
// player gets the name that was asked about.
std::string UI_Recruit::hiredName() const { return HeroName::kept(inputName->text); }

// Counts UTF-8 characters by skipping continuation bytes, whose top two bits are 10. "é" is the
// bytes C3 A9: C3 counts, A9 does not, so it is one.
int32_t UI_Recruit::codePoints(const std::string& text) {
  int32_t n = 0;
  for (unsigned char ch : text)
    if ((ch & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::UI_Recruit, "com.corvanta.vexil.UI_Recruit",
                    kite::addons::ui::KtUI) {}
