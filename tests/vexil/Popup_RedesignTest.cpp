/*
 * Exercises the redesign dialog of one party character: what it shows on opening, what each button
 * changes and when the character itself is written. A test builds a ranger, opens the dialog over
 * the fixture's screen, then sends button codes straight to getEvent, so no pointer has to hit a
 * widget. Results are read from the dialog's widgets, from the Character and from the events the
 * screen noted in seen. Random rolls depend on the values given to pin(), which must therefore be
 * set before the click that rolls.
 */
#include "vexil/ui/Popup_Redesign.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/addons/ui/KtUIColorSwatch.h"
#include "kite/addons/ui/KtUIColorSwatchSelecter.h"
#include "kite/addons/ui/KtUIInputText.h"
#include "kite/addons/ui/KtUIRegion.h"
#include "kite/editors/EntityGraphics.h"
#include "kite/editors/EntitySkin.h"
#include "kite/editors/EntitySprite.h"
#include "kite/input/actions/KtActionDigital.h"
#include "GoldenImage.h"
#include "vellum/core/Error.h"
#include "vellum/display/BitmapData.h"
#include "vexil/RecruitFixture.h"
#include "vexil/app/VEXILStateModule.h"
#include "vexil/ui/CursorRegion.h"

namespace com::corvanta::vexil::testing {
namespace {

using vellum::core::Dynamic;
using vellum::core::make;

class Popup_RedesignTest : public RecruitFixture {
 protected:
  // A ranger with cloak colour 0xC02828 (crimson's midtone, nearest to crimson) and paint
  // 0xF0C060 (ochre's hilight).
  Ref<Character> ranger(const std::string& name = "Bramble") {
    auto colors = std::make_shared<std::vector<kite::util::KtColor>>();
    colors->push_back(kite::util::KtColor(0xFFC02828u));
    colors->push_back(kite::util::KtColor(0xFFF0C060u));
    // The third colour gets no live swatch row in the dialog, so it shows whether colours without
    // a row pass through unchanged.
    colors->push_back(kite::util::KtColor(0xFF101010u));
    auto c = make<Character>("ranger", "ran0", name, 0.0, 3, colors);
    // Being in the party makes the character's own name count as taken when names are rolled.
    hub->party_data->addCharacter(c);
    return c;
  }
  Ref<Popup_Redesign> open(const Ref<Character>& c) {
    auto controls = Dynamic::map();
    controls->set("device", std::string("keyboard"));
    auto tree = Dynamic::map();
    tree->set("controls", controls);
    hub->options = make<OptionsData>(Dynamic(tree));
    auto p = make<Popup_Redesign>(c);
    pointer.screen->openSubState(p);
    // The step comes before returning because callers read the dialog's widgets at once.
    pointer.step();
    return p;
  }
  static Ref<vellum::core::DynamicArray> params(const char* v) {
    return Dynamic::array({std::string(v)});
  }
  // The button code travels as the only element of params; sender and data stay empty.
  void click(const Ref<Popup_Redesign>& p, const char* what) {
    p->getEvent("click_button", nullptr, Dynamic(), params(what));
  }
  // Keeps only confirm events, so other traffic does not matter, while a confirm sent twice gives
  // two entries and fails a comparison with one.
  std::vector<std::string> answers() const {
    std::vector<std::string> out;
    for (const auto& s : pointer.screen->seen)
      if (s.name == Popup_Redesign::CONFIRM_EVENT) out.push_back(s.name);
    return out;
  }
  static std::vector<uint32_t> colours(const Ref<Character>& c) {
    std::vector<uint32_t> out;
    const auto list = c->get_colors();  // a new list: kept alive for the loop
    // The mask drops the alpha byte, so a stored 0xFFC02828 compares as 0xC02828.
    for (auto k : *list) out.push_back(static_cast<uint32_t>(k) & 0xFFFFFFu);
    return out;
  }
};

TEST_F(Popup_RedesignTest, OpensOnTheCharactersNameAndNearestSwatches) {
  pin({});
  auto c = ranger();
  auto p = open(c);
  EXPECT_EQ(p->inputName->text, "Bramble");
  // Seven is the length of "Bramble": the caret starts behind the last letter.
  EXPECT_EQ(p->inputName->caretIndex, 7);
  EXPECT_EQ(p->txtClassName->text, "RANGED");
  for (const char* hidden : {"txt_scrap_value", "txt_cost", "recruit_hire_btn", "recruit_tab1"})
    EXPECT_FALSE(p->_ui->getAsset(hidden)->visible) << hidden;
  const auto& rows = p->swatchHolders;
  // Stops the test on a wrong count, as the lines below index the rows. Four holders exist though
  // the ranger uses two.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_TRUE(rows[0].swatch->alive);
  EXPECT_TRUE(rows[1].swatch->alive);
  EXPECT_FALSE(rows[2].swatch->alive);
  // The feature's tones beyond the first are -1: they count as colour 0 in the search.
  EXPECT_EQ(rows[0].swatch->get_selectedSwatch()->colors->name, "crimson");
  EXPECT_EQ(rows[1].swatch->get_selectedSwatch()->colors->name, "ochre");
  // The large icon shows the stored colours with the rows' swatches over them.
  auto skin = p->charGraphics->get_skin();
  // The icon already previews the swatch: 0xF05A5A is crimson's hilight, not the stored 0xC02828.
  // Index 2 has no row and shows its stored colour.
  EXPECT_EQ((*skin->list_colors)[0] & 0xFFFFFF, 0xF05A5Au);
  EXPECT_EQ((*skin->list_colors)[2] & 0xFFFFFF, 0x101010u);
}

TEST_F(Popup_RedesignTest, ConfirmWritesTheLiveRowsAndTellsTheOpener) {
  pin({});
  auto c = ranger();
  auto p = open(c);
  // Confirming without touching anything still changes the cloak, since the row's hilight is
  // written: 0xC02828 becomes 0xF05A5A. The paint was ochre's hilight already and stays.
  click(p, "btn_confirm");
  EXPECT_EQ(c->get_name(), "Bramble");
  // Crimson's and ochre's hilights; "hood" has no row and keeps its stored colour.
  EXPECT_EQ(colours(c), (std::vector<uint32_t>{0xF05A5A, 0xF0C060, 0x101010}));
  EXPECT_EQ(answers(), std::vector<std::string>{"confirm_redesign"});
}

TEST_F(Popup_RedesignTest, CancelAndCloseChangeNothingAfterRollsAndPicks) {
  for (const char* way : {"btn_cancel", "close_recruit"}) {
    SCOPED_TRACE(way);
    // A new party for each pass, so the ranger of the first pass does not linger beside the
    // second.
    hub->party_data = make<PartyData>();
    auto c = ranger();
    const auto before = colours(c);
    pin({});
    auto p = open(c);
    pin({0.0, 0.5, 0.9, 0.9});
    click(p, "recruit_rand_name");
    click(p, "recruit_rand_char");
    p->getEvent(kite::addons::ui::KtUIColorSwatchSelecter::CLICK_EVENT, nullptr, Dynamic());
    click(p, way);
    pointer.step();
    EXPECT_EQ(c->get_name(), "Bramble");
    EXPECT_EQ(colours(c), before);
    EXPECT_TRUE(answers().empty());
    // Without this, a confirm noted in the first pass would be counted again in the second.
    pointer.screen->seen.clear();
  }
}

// The name has the keys while the hand stands on its stop and lets them go when the hand stands
// elsewhere, the module told each frame that the letters are the field's.
TEST_F(Popup_RedesignTest, TheNameHasTheKeysWhileTheHandStandsOnIt) {
  auto c = ranger();
  pin({});
  auto p = open(c);
  ASSERT_TRUE(p->cursor);
  ASSERT_TRUE(p->nameKeys().pick());
  EXPECT_FALSE(p->nameKeys().typing()) << "the opened dialog's hand is hidden";
  auto confirm = std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(
      p->_ui->getAsset("btn_confirm_redesign", true));
  // Gaining, losing and regaining the keys are all covered, so a state that only latches one way
  // fails.
  for (bool onName : {true, false, true}) {
    SCOPED_TRACE(onName);
    if (onName)
      ASSERT_TRUE(p->cursor->jumpTo(p->nameKeys().pick()));
    else
      ASSERT_TRUE(confirm && p->cursor->jumpTo(confirm));
    // A hidden hand does not give the field the keys, as the check after opening shows, so it must
    // be visible before the step.
    p->cursor->set_visible(true);
    pointer.step();
    EXPECT_EQ(p->nameKeys().typing(), onName);
    EXPECT_EQ(p->module->fieldTypes, onName) << "the module told the letters are the field's";
  }
  click(p, "cancel");
  // Bounded, so a dialog that never closes fails the check below instead of hanging the run.
  for (int i = 0; i < 30 && pointer.screen->subState == p; ++i) pointer.step();
  EXPECT_NE(pointer.screen->subState, p) << "the cancel closed the dialog";
  EXPECT_EQ(c->get_name(), "Bramble");
}

TEST_F(Popup_RedesignTest, RolledNamesNeverRepeatTheCurrentOneAndABlankNameIsRefused) {
  auto c = ranger("Isla");
  pin({});
  auto p = open(c);
  pin({0.0, 0.0, 0.0, 0.5});  // highland; Isla (its own, taken), Isla, then Morven
  click(p, "recruit_rand_name");
  EXPECT_EQ(p->inputName->text, "Morven") << "shown as the saved party reads it back";
  // A name that shows nothing is refused: the dialog stays, the name as it was.
  for (const char* blank : {"", "   "}) {
    // A test for zero length alone would let the three spaces through, so both are tried.
    p->inputName->set_text(blank);
    click(p, "btn_confirm");
    pointer.step();
    EXPECT_EQ(c->get_name(), "Isla") << "'" << blank << "'";
    EXPECT_EQ(pointer.screen->subState, p);
  }
}

TEST_F(Popup_RedesignTest, RolledColoursRedrawTheIconAndReachTheCharacterOnlyOnConfirm) {
  auto c = ranger();
  pin({});
  auto p = open(c);
  pin({0.7, 0.9});  // slate cloak, ash paint
  click(p, "recruit_rand_char");
  auto skin = p->charGraphics->get_skin();
  EXPECT_EQ((*skin->list_colors)[0] & 0xFFFFFF, 0xA0A8B8u);
  EXPECT_EQ((*skin->list_colors)[1] & 0xFFFFFF, 0xE0E0E0u);
  // Until confirm, the roll lives in the dialog only: the icon shows slate's 0xA0A8B8 while the
  // character keeps 0xC02828.
  EXPECT_EQ(colours(c)[0], 0xC02828u);
  click(p, "btn_confirm");
  EXPECT_EQ(colours(c), (std::vector<uint32_t>{0xA0A8B8, 0xE0E0E0, 0x101010}));
}

TEST_F(Popup_RedesignTest, AClassWithoutDefinitionIsRefused) {
  auto c = ranger();
  // Classes come off the back, so this relies on the ranger standing third from the end of the
  // fixture's list.
  hub->list_classes->pop_back();  // oddling
  hub->list_classes->pop_back();  // dragon
  hub->list_classes->pop_back();  // ranger
  auto p = make<Popup_Redesign>(c);
  try {
    // Called directly rather than through openSubState, so that the error is thrown inside this
    // try block.
    p->create();
    ADD_FAILURE() << "no error";
  } catch (const vellum::core::Error& e) {
    EXPECT_STREQ(e.what(), "town recruit error : could not find class ranger");
  }
  // No screen ever took this dialog over, so the test has to destroy it.
  p->destroy();
}

TEST_F(Popup_RedesignTest, PictureOfTheDialogOverARanger) {
  hire("ranger", "ran1", "Sedge");
  auto c = ranger();
  pin({});
  auto p = open(c);
  // Hidden before the last steps so that the pointer is not part of the compared picture.
  kite::KtG::mouse->set_visible(false);
  pointer.step();
  pointer.step();
  // Opaque black underneath: whatever the game leaves unpainted compares as black.
  auto shot = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
  shot->draw(*pointer.theGame());
  EXPECT_TRUE(matchesGolden(*shot, "tests/data/popup_redesign.png"));
}

}  // namespace
}  // namespace com::corvanta::vexil::testing
