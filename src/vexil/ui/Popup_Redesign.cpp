/*
 * Edits one party member's name and colours on screen and writes them back only on confirm.
 * create() finds the layout's widgets, then refreshClassData() fills the texts, name field, colour
 * rows, roster icons and preview from the member. The colour rows hold the pending choice: a
 * swatch click and the confirm each take a fresh graphic of the member and apply the rows to it.
 * init() has to supply the member before create() runs.
 */
#include "vexil/ui/Popup_Redesign.h"

#include "kite/KtG.h"
#include "kite/KtState.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUIInputText.h"
#include "kite/addons/ui/KtUIRegion.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/editors/EntityGraphics.h"
#include "kite/editors/EntitySkin.h"
#include "kite/editors/EntitySprite.h"
#include "kite/math/KtPoint.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vexil/app/GameInput.h"
#include "vexil/app/VEXILStateModule.h"
#include "vexil/creatures/Factory_Defender.h"
#include "vexil/data/OmniData.h"
#include "vexil/party/HeroName.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/PartyData.h"
#include "vexil/ui/CursorRegion.h"
#include "vexil/ui/UI_Recruit.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::addons::ui::KtUIInputText;
using kite::addons::ui::KtUIRegion;
using kite::addons::ui::KtUIText;
using kite::editors::EntityGraphics;
using kite::editors::EntitySprite;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// The member is held by reference and not copied, so what onConfirm() writes lands in the caller's
// own object.
void Popup_Redesign::init(const Ref<Character>& character) {
  VEXILPopUp::init();
  char_ = character;
  _xml_id = std::string(LAYOUT_ID);
  soundOpen = "stone_chunk_1";
  soundClose = "stone_chunk_1";
}

// Lookup for widgets the dialog can't do without: a missing one, or a missing layout, throws with
// the id in the message. Optional widgets are asked of _ui directly instead, where null is simply
// skipped.
Ref<kite::KtSprite> Popup_Redesign::widget(const std::string& id) {
  Ref<kite::KtSprite> w = _ui ? _ui->getAsset(id) : nullptr;
  if (!w) throw vellum::core::Error(std::string(LAYOUT_ID) + ": the layout has no \"" + id + "\"");
  return w;
}

// Null while there is no data hub or no factory, which onConfirm() checks before it reads colours.
// The conditional yields a temporary reference, and binding it to a const reference keeps it alive
// to the end of the method.
Ref<EntityGraphics> Popup_Redesign::freshGraphics() {
  const auto& factory = OmniData::OMNI ? OmniData::OMNI->factory_defender : nullptr;
  return factory ? factory->getIconGraphic(char_, nullptr, "icon", true) : nullptr;
}

void Popup_Redesign::create() {
  // Checked before the base builds anything, so a dialog without a member fails with no widgets
  // made.
  if (!char_) throw vellum::core::Error("redesign: there is no character to redesign");
  VEXILPopUp::create();

  // This lookup also proves that _ui is set, since widget() throws without it; the lines below use
  // _ui unchecked.
  coverTheView(*widget("black"));

  // Tabs are numbered from 1 without gaps and the first missing number ends the loop: with tabs 1
  // to 3 it hides three and stops at 4.
  for (int32_t k = 1;; ++k) {
    Ref<kite::KtSprite> tab = _ui->getAsset("recruit_tab" + std::to_string(k));
    if (!tab) break;
    tab->set_visible(false);
  }
  // Stops at the first holder that is missing or no region, so charHolders has no nulls and index
  // i is always "char_holder" i + 1.
  for (int32_t k = 1; k <= UI_Recruit::MAX_MEMBERS; ++k) {
    auto region = std::dynamic_pointer_cast<KtUIRegion>(_ui->getAsset("char_holder" + std::to_string(k)));
    if (!region) break;
    charHolders.push_back(region);
  }
  swatchHolders = UI_Recruit::makeSwatchRows(*_ui, UU::pt600(25));
  for (const SwatchHolder& row : swatchHolders) add(row.swatch);

  newCharHolder = std::dynamic_pointer_cast<KtUIRegion>(widget("new_char_holder"));
  if (!newCharHolder)
    throw vellum::core::Error(std::string(LAYOUT_ID) + ": \"new_char_holder\" is no region");
  // The rows' start is worked out from newCharHolder, so the region has to be found and checked
  // first.
  UI_Recruit::placeRows(swatchHolders,
                        UI_Recruit::rowBlockStart(swatchHolders,
                                                  static_cast<int32_t>(swatchHolders.size()),
                                                  newCharHolder));

  txtClassName = std::dynamic_pointer_cast<KtUIText>(widget("recruit_txt_class_name"));
  txtClassDesc = std::dynamic_pointer_cast<KtUIText>(widget("recruit_txt_class_desc"));
  // The money and hire widgets are optional: one that the layout leaves out is passed over.
  for (const char* id : {"txt_scrap_value", "txt_scrap", "txt_cost_value", "txt_cost",
                         "recruit_hire_btn", "recruit_cant_hire_btn"})
    if (Ref<kite::KtSprite> w = _ui->getAsset(id)) w->set_visible(false);
  inputName = std::dynamic_pointer_cast<KtUIInputText>(widget("recruit_input_name"));
  if (!txtClassName || !txtClassDesc || !inputName)
    throw vellum::core::Error(std::string(LAYOUT_ID) + ": a class text or the name field has the wrong kind");
  HeroName::fit(*inputName);
  // The layout's widgets reached the hand before the region was laid over the name.
  _nameKeys.attach(*_ui, inputName, "redesign_name_pick", cursor.get());

  UU::clearSprite(newCharHolder, true);
  // The preview is a sprite of its own laid over the emptied region. It must exist before
  // refreshClassData(), which ends by drawing into it.
  newCharIcon = make<EntitySprite>(0.0, 0.0);
  add(newCharIcon);
  newCharIcon->set_x(newCharHolder->x);
  newCharIcon->set_y(newCharHolder->y);

  // Needs every widget above, as it writes to the texts and the name field without null checks. It
  // also comes before the hand's list, which takes each row by its alive flag after the rows are
  // filled.
  refreshClassData();
  if (cursor) {
    // The colour rows stand beside the layout's widgets, not in it: the hand reaches their
    // boxes only when they are listed too (the rows the class colours, as they stand now).
    for (const SwatchHolder& row : swatchHolders)
      if (row.swatch->alive) cursor->addWidget(row.swatch);
    // The dialog's widgets stand in blocks, not rows: each arrow goes where it points.
    cursor->byDirection = true;
  }
}

// Reloads the whole dialog from the member, dropping unsaved edits of name and colours. An unknown
// class throws before any widget is changed.
void Popup_Redesign::refreshClassData() {
  Ref<CharacterClass> c = PartyData::getCharacterClass(char_->get_charClass());
  if (!c)
    throw vellum::core::Error("town recruit error : could not find class " + char_->get_charClass());
  txtClassName->set_text(UU::upperText(c->range_type));
  txtClassDesc->set_text(UU::sysTxt(c->blurb, std::string(), true));
  setName(char_->get_name());
  // Fills the rows from the stored colours; updateCharacterIcon() below then reads those rows back
  // onto a new graphic, so this has to come first.
  setAppearence(false);
  refreshChars();
  updateCharacterIcon();
}

void Popup_Redesign::setAppearence(bool random) {
  charGraphics = freshGraphics();
  // A local copy whose address is handed on below, so the pointer is good only during that call. A
  // null pointer in its place asks for random colours.
  const Character::Colors stored = char_->get_colors();
  const size_t rows = UI_Recruit::fillColorRows(swatchHolders, charGraphics, newCharHolder,
                                                random ? nullptr : &stored);
  // Art in its own colours (the archer's) has nothing for Colours to roll: it shows none.
  if (const Ref<kite::KtSprite> colours = _ui ? _ui->getAsset("recruit_rand_char_btn", true) : nullptr)
    colours->set_visible(rows > 0);
  refreshCharIcon();
}

// Shows the party's heroes of the member's class, one to a holder. Without a party or list it
// returns before clearing, so the holders keep what they had.
void Popup_Redesign::refreshChars() {
  Ref<PartyData> party = OmniData::OMNI ? OmniData::OMNI->party_data : nullptr;
  PartyData::RosterRef list = party ? party->getCharactersFromClass(char_->get_charClass()) : nullptr;
  if (!list) return;
  // The hub needs no check here: a list can only have come from it.
  const auto& factory = OmniData::OMNI->factory_defender;
  for (size_t i = 0; i < charHolders.size(); ++i) {
    UU::clearSprite(charHolders[i], true);
    // Holders past the end of the list are emptied and left so: with 5 holders and 3 heroes,
    // indexes 3 and 4 stay blank.
    if (i >= list->size() || !factory) continue;
    Ref<kite::KtSprite> icon =
        factory->getIcon((*list)[i], nullptr, false, true, false, charHolders[i]->height);
    if (icon) UU::stampCentered(charHolders[i], icon);
  }
}

// Starts from a new graphic each time, so the preview follows from the stored colours and the rows
// as they stand, not from earlier picks.
void Popup_Redesign::updateCharacterIcon() {
  charGraphics = freshGraphics();
  UI_Recruit::applyRows(swatchHolders, charGraphics);
  refreshCharIcon();
}

void Popup_Redesign::refreshCharIcon() {
  UI_Recruit::drawPreview(charGraphics, newCharIcon, newCharHolder, false);
}

void Popup_Redesign::setRandomName() { setName(UI_Recruit::drawName(char_->get_charClass())); }

void Popup_Redesign::setName(const std::string& name) {
  inputName->set_text(HeroName::shown(name));
  // Puts the caret behind the last character, counted in code points and not in bytes: "Zoë" is 4
  // bytes in UTF-8 but 3 code points.
  inputName->set_caretIndex(UI_Recruit::codePoints(name));
}

void Popup_Redesign::onConfirm() {
  // Refused as the new game's empty name is: the dialog stays for another.
  if (_nameKeys.refuses(this)) return;
  char_->set_name(HeroName::kept(inputName->text));
  // Built again from the rows rather than taken from the preview, so the colours saved are those
  // the rows show at this moment.
  charGraphics = freshGraphics();
  UI_Recruit::applyRows(swatchHolders, charGraphics);
  // Colour indexes no live row covers keep their stored values: the skin started from them.
  if (charGraphics && charGraphics->get_skin()) char_->set_colors(UI_Recruit::skinColors(charGraphics));
  // The opener is told after the member is written and before the dialog closes, so its handler
  // already finds the new name and colours. A parent that takes no events is passed over.
  if (Ref<kite::KtState> parent = get_parentState())
    if (auto* receiver = dynamic_cast<IEventGetter*>(parent.get()))
      receiver->getEvent(CONFIRM_EVENT, self<Popup_Redesign>(), Dynamic(), nullptr);
  close();
}

void Popup_Redesign::update(double elapsed) {
  // Read by the module before the keys: while the name has them, letters only type.
  _nameKeys.follow(cursor.get());
  // follow() has run just above, so both answers belong to this frame; the flag is set again every
  // frame and drops once either condition fails.
  if (module) module->fieldTypes = _nameKeys.typing() && !_nameKeys.arrowLeaves();
  VEXILPopUp::update(elapsed);
}

void Popup_Redesign::destroy() {
  // Undoes the attach() made in create() while the layout and cursor it was given have not yet
  // gone through the base's teardown.
  _nameKeys.detach();
  VEXILPopUp::destroy();
}

void Popup_Redesign::getEvent(const std::string& name, const Sender&, const Dynamic&,
                              const Params& params) {
  GameInput::checkClickSound(name, params.get());
  // Handled ahead of the parameter check below, because a swatch click needs no button name.
  if (name == kite::addons::ui::KtUIColorSwatchSelecter::CLICK_EVENT) {
    updateCharacterIcon();
    return;
  }
  if (name != "click_button" || !params || params->empty()) return;
  const Dynamic& first = (*params)[0];
  const std::string p = first.isString() ? first.as<std::string>() : first.asString();
  // Both random buttons change only what the dialog shows; the member is untouched until
  // "btn_confirm". Names not listed do nothing.
  if (p == "recruit_rand_char")
    setAppearence(true);
  else if (p == "recruit_rand_name")
    setRandomName();
  else if (p == "close_recruit" || p == "btn_cancel" || p == "cancel")
    close();
  else if (p == "btn_confirm")
    onConfirm();
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Popup_Redesign, "com.corvanta.vexil.Popup_Redesign",
                    com::corvanta::vexil::VEXILPopUp) {}
