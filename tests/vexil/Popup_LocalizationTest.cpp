// The language chooser: the rows it draws for the locale index, the preview in the chosen
// language, and what a confirmation loads, stores and reports.
#include "vexil/ui/Popup_Localization.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kite/KtG.h"
#include "kite/KtState.h"
#include "kite/addons/ui/FontDef.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUIRadioGroup.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "kite/addons/ui/TooltipData.h"
#include "GoldenImage.h"
#include "kite/input/mouse/KtMouse.h"
#include "vellum/display/BitmapData.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/StartUpFixture.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/screens/State_Title.h"
#include "vexil/util/LexiconEx.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using kite::addons::ui::KtUIRadioGroup;
using kite::addons::ui::KtUIText;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// These tests open the language chooser as a substate, drive it by sending it events, and compare
// its named layout assets, the loaded lexicon and the saved "locale.xml" with what is expected.
// The fixture starts each test at the title, and its helpers find a row's parts by number. Tests
// that need other locales edit the shared index before open(), since the rows are drawn from it. A
// click only previews a language, while pressing "affirm" loads and saves it. Further down, one
// test meets the chooser at first start, and two check name splitting and font replacement without
// opening a dialog.
class Popup_LocalizationTest : public testing::StartUpFixture {
 protected:
  void SetUp() override {
    StartUpFixture::SetUp();
    ASSERT_GE(startAtTitle(), 0);
  }
  LexiconEx& lex() { return *OmniData::OMNI->LOCALE_DATA; }
  // A locale entry of the index, as the index file would give it.
  void addLocale(const std::string& id, const std::string& attributes,
                 const std::string& label = "") {
    // The arguments go into the XML as they are, so attributes must come with their quotes and the
    // label may be child markup. For example, id aa-AA with sort="9" gives <locale id="aa-AA"
    // sort="9"></locale>. An entry already under that id is replaced.
    const std::string xml = "<locale id=\"" + id + "\" " + attributes + ">" + label + "</locale>";
    (*lex().indexLocales)[id] = vellum::xml::XmlElement::parse(xml, "test").element("locale");
  }
  // Waits at most 60 frames for the body text, which marks the rows as drawn. Running out of
  // frames is not reported here, so a failure shows up later, when a test reads the missing
  // assets.
  Ref<Popup_Localization> open(Popup_Localization::Callback callback = nullptr) {
    auto chooser = make<Popup_Localization>(std::move(callback));
    KtG::get_state()->openSubState(chooser);
    // The dialog draws its rows once its layout is ready.
    for (int i = 0; i < 60 && !chooser->_text_body; ++i) step();
    step();
    return chooser;
  }
  // The cast gives null when the asset is of another type, so callers that may meet such an asset
  // have to check before reading its text.
  Ref<KtUIText> text(const Ref<Popup_Localization>& c, const std::string& name) {
    return cast<KtUIText>(c->_ui->getAsset(name, true));
  }
  Ref<KtUIRadioGroup> radios(const Ref<Popup_Localization>& c) {
    return cast<KtUIRadioGroup>(c->_ui->getAsset("radios", true));
  }
  // The "?" tells a missing label from an empty one, which an expected "" would otherwise confuse.
  std::string label(const Ref<Popup_Localization>& c, int row) {
    auto l = radios(c)->getRadios()[row]->getLabel();
    return l ? l->text : "?";
  }
  std::string second(const Ref<Popup_Localization>& c, int row) {
    auto t = text(c, "label_bilingual_" + std::to_string(row));
    return t ? t->text : "?";
  }
  std::string affirm(const Ref<Popup_Localization>& c) {
    return cast<kite::addons::ui::KtUIButton>(c->_btn_affirm)->getLabel()->text;
  }
  // Sends the row straight to the dialog as a string, past the radio group. That lets tests try
  // rows without a radio, such as "11" or "x".
  static void click(const Ref<Popup_Localization>& c, const std::string& row) {
    c->getEvent(KtUIRadioGroup::CLICK_EVENT, nullptr, Dynamic(row));
  }
  // The button's name travels as the first element of the parameter array, and the data argument
  // stays empty.
  static void press(const Ref<Popup_Localization>& c, const std::string& button) {
    c->getEvent("click_button", nullptr, Dynamic(),
                Dynamic::array({Dynamic(button)}));
  }
  // The expected label of a row starts with 14 spaces before the name. A row that also has a
  // second name gets four more spaces at the end, which the tests add themselves.
  static std::string pad(const std::string& name) { return std::string(14, ' ') + name; }
};

TEST_F(Popup_LocalizationTest, TheSampleIndexGivesThreeRowsInOrderAndHidesTheOthers) {
  auto chooser = open();
  EXPECT_EQ(chooser->locales, (std::vector<std::string>{"en-US", "fr-FR", "eo"}))
      << "numbered by their sort, the unnumbered after them";
  EXPECT_EQ(chooser->chosenLocale, "en-US");
  auto group = radios(chooser);
  // The layout holds eleven radios however many locales there are. The rows past the last locale
  // are hidden, not removed.
  ASSERT_EQ(group->getRadios().size(), 11u);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(group->getId(i), std::to_string(i)) << i;
  EXPECT_EQ(group->get_selectedIndex(), 0);
  EXPECT_EQ(text(chooser, "language")->text, "Language");
  EXPECT_EQ(text(chooser, "region")->text, "Region");
  EXPECT_EQ(text(chooser, "status")->text, "Status");
  EXPECT_EQ(affirm(chooser), "Okay");
  // The chosen locale's row names it once, natively; the others in English and their own.
  EXPECT_EQ(label(chooser, 0), pad("English"));
  // Empty rather than "?": the second text exists in the chosen row but holds nothing.
  EXPECT_EQ(second(chooser, 0), "");
  EXPECT_EQ(label(chooser, 1), pad("French") + "    ");
  EXPECT_EQ(second(chooser, 1), "      (Français)");
  EXPECT_EQ(label(chooser, 2), pad("Esperanto")) << "the same name twice is shown once";
  EXPECT_EQ(text(chooser, "region_1")->text, "France");
  EXPECT_EQ(text(chooser, "status_1")->text, "Complète") << "in the row's own language";
  for (int i = 0; i < 11; ++i) {
    const bool shown = i < 3;
    SCOPED_TRACE(i);
    const std::string n = std::to_string(i);
    EXPECT_EQ(group->getRadios()[i]->visible, shown);
    EXPECT_EQ(text(chooser, "region_" + n)->visible, shown);
    EXPECT_EQ(text(chooser, "status_" + n)->visible, shown);
    // The asset exists in all eleven rows, but it is a sprite only where a locale is shown, so the
    // cast tells the two apart.
    auto flag = chooser->_ui->getAsset("flag_" + n, true);
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(cast<kite::addons::ui::KtUISprite>(flag) != nullptr, shown) << "flags in shown rows";
    if (shown) {
      EXPECT_EQ(group->getRadios()[i]->y, text(chooser, "region_" + n)->y);
    }
  }
  EXPECT_GT(chooser->_ui->getAsset("flag_1", true)->get_width(), 0);
}

TEST_F(Popup_LocalizationTest, ARowClickPreviewsTheDialogInThatLanguageAndSavesNothing) {
  // Read before the dialog opens, so that a write at opening or during the preview would show as a
  // difference.
  const std::string before = read(saves() + "locale.xml");
  auto chooser = open();
  click(chooser, "1");
  EXPECT_EQ(chooser->chosenLocale, "fr-FR");
  EXPECT_EQ(radios(chooser)->get_selectedIndex(), 1);
  EXPECT_EQ(text(chooser, "language")->text, "Langue");
  EXPECT_EQ(text(chooser, "region")->text, "Région");
  EXPECT_EQ(text(chooser, "status")->text, "État");
  EXPECT_EQ(affirm(chooser), "Valider");
  // The naming turns round with the choice: English now has two names, and French, as the chosen
  // row, has one.
  EXPECT_EQ(label(chooser, 0), pad("Anglais") + "    ");
  EXPECT_EQ(second(chooser, 0), "      (English)");
  EXPECT_EQ(label(chooser, 1), pad("Français"));
  EXPECT_EQ(text(chooser, "region_0")->text, "États-Unis");
  EXPECT_EQ(lex().locale, "en-US") << "nothing loaded before the confirmation";
  EXPECT_EQ(read(saves() + "locale.xml"), before);

  // Tooltips: the chosen row's in its language alone, another row's in both.
  auto tip = [&](int row) {
    // A tooltip is looked up by the radio it belongs to. The failed expectation does not leave the
    // lambda, so the negative index is checked again before the list is read.
    auto& tooltips = chooser->tooltips;
    const int32_t at = tooltips->findThing(radios(chooser)->getRadios()[row]);
    EXPECT_GE(at, 0);
    return at >= 0 ? tooltips->list[at].data : nullptr;
  };
  auto own = tip(1);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->title.value_or(""), "Traduction bénévole");
  EXPECT_EQ(own->body.value_or(""), "Faite par des joueurs, merci :\nCamille, Lucien");
  auto other = tip(0);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->title.value_or(""),
            "Traduction officielle (Official translation)\nFaite par l'équipe du jeu.\n"
            "The Ember Vigil team");
  EXPECT_EQ(other->body.value_or(""), chooser->getSpacer() +
                                          "Made by the game's team.\nThe Ember Vigil team");
  EXPECT_EQ(chooser->getSpacer().size(), 22u);
  auto beta = tip(2);
  // Only the start of the title is compared, so whatever follows the two status names is left
  // open.
  ASSERT_NE(beta, nullptr);
  EXPECT_EQ(beta->title.value_or("").rfind("Traduction bénévole, Bêta (Volontula traduko, Beta)", 0),
            0u)
      << beta->title.value_or("");

  // Out of range, not a number, and a cancel: nothing changes and the dialog stays.
  for (const char* row : {"3", "11", "x", "-1"}) {
    // With three locales the valid rows are 0 to 2, so "3", "11" and "-1" leave French chosen. The
    // "x" moves the choice to en-US, the first row, and French is then clicked again so that the
    // next value starts from the same state.
    click(chooser, row);
    EXPECT_EQ(chooser->chosenLocale, row == std::string("x") ? "en-US" : "fr-FR") << row;
    if (chooser->chosenLocale != "fr-FR") click(chooser, "1");
  }
  press(chooser, "cancel");
  step();
  EXPECT_EQ(KtG::get_state()->subState, chooser);
}

// In each language the rows' names keep clear of the region column by their drawn letters: a
// row's name in its own language ends before its region and after the row's first name. By the
// boxes both fit, the padding counted, while in French "(Esperanto)" ran into "Monde".
TEST_F(Popup_LocalizationTest, EachRowsSecondNameEndsBeforeItsRegionByItsLetters) {
  // Across, where the text's letters paint: none when it paints nothing.
  auto ink = [](KtUIText& t) -> std::optional<std::pair<double, double>> {
    const auto pixels = t.get_pixels();
    if (!pixels) return std::nullopt;
    // Both ends start outside the picture, so the first painted pixel sets them both. If x1 is
    // still -1 after the scan, nothing was painted.
    int32_t x0 = pixels->width(), x1 = -1;
    // The top byte of a pixel is its alpha. Pixels at 0x40 or below are skipped, so the faint
    // edges of smoothed letters do not count.
    for (int32_t y = 0; y < pixels->height(); ++y)
      for (int32_t x = 0; x < pixels->width(); ++x)
        if ((pixels->getPixel32(x, y) >> 24) > 0x40) x0 = std::min(x0, x), x1 = std::max(x1, x);
    if (x1 < 0) return std::nullopt;
    // The end is one past the last painted column. With the text at x 100 and paint in columns 3
    // to 10, the pair is 103 and 111.
    return std::pair<double, double>{t.x + x0, t.x + x1 + 1};
  };
  auto chooser = open();
  for (const char* row : {"0", "1", "2"}) {
    click(chooser, row);
    SCOPED_TRACE(chooser->chosenLocale);
    int seconds = 0;
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      auto second = text(chooser, "label_bilingual_" + std::to_string(i));
      // The chosen row and a row whose two names are the same have no second name to measure.
      if (!second || second->text.empty()) continue;
      ++seconds;
      auto region = text(chooser, "region_" + std::to_string(i));
      auto first = radios(chooser)->getRadios()[i]->getLabel();
      ASSERT_TRUE(region && first);
      const auto mine = ink(*second), theirs = ink(*region), before = ink(*first);
      ASSERT_TRUE(mine && theirs && before);
      // At least four clear pixels are required: a second name that ends at 300 needs its region's
      // letters to begin at 304 or later.
      EXPECT_LE(mine->second + 4, theirs->first)
          << "\"" << second->text << "\" ends at " << mine->second << ", \"" << region->text
          << "\" begins at " << theirs->first;
      EXPECT_GE(mine->first, before->second + 4) << "onto the first name";
    }
    // Without this count the test would pass with nothing measured if every second name were
    // empty.
    EXPECT_GE(seconds, 1) << "a row of another language names it twice";
  }
}

TEST_F(Popup_LocalizationTest, ConfirmingLoadsStoresAndSavesTheLocaleThenReportsARefresh) {
  struct Case {
    const char* row;
    const char* locale;
  };
  // The cases build on each other, because each confirmation changes the running locale that the
  // next dialog opens with. A null row confirms without a click. Esperanto comes last, and the
  // lexicon checks after the loop depend on that.
  for (const Case& c : {Case{nullptr, "en-US"}, Case{"1", "fr-FR"}, Case{"2", "eo"}}) {
    SCOPED_TRACE(c.locale);
    std::vector<std::string> calls;
    auto chooser = open(Popup_Localization::Callback(
        [&calls](const std::string& event) { calls.push_back(event); }));
    if (c.row) click(chooser, c.row);
    press(chooser, "affirm");
    for (int i = 0; i < 3; ++i) step();
    // Comparing the whole list also catches a second report. Confirming the locale that is already
    // running reports a refresh too, as the first case shows.
    EXPECT_EQ(calls, std::vector<std::string>{"refresh_locale"});
    EXPECT_EQ(KtG::get_state()->subState, nullptr) << "closed";
    EXPECT_EQ(lex().locale, c.locale);
    EXPECT_EQ(OmniData::OMNI->locale->getString("locale"), c.locale);
    EXPECT_NE(read(saves() + "locale.xml").find(std::string("\"") + c.locale + "\""),
              std::string::npos)
        << read(saves() + "locale.xml");
  }
  EXPECT_EQ(lex().get(std::string("$POPUP_YES"), std::string("ui"), true).value_or(""), "Jes");
  EXPECT_EQ(lex().get(std::string("$MISC_OKAY"), std::string("ui"), true).value_or(""),
            "Bone");
}

TEST_F(Popup_LocalizationTest, ALocaleWithoutFilesKeepsTheRunningOneAndSaysSo) {
  // The index lists this locale, but no language files are there to load. Its sort number puts it
  // in row 2, ahead of the unnumbered eo.
  addLocale("de-DE", "sort=\"3\"",
            "<label id=\"en-US\" language=\"German\" region=\"Germany\"/>");
  const std::string before = read(saves() + "locale.xml");
  std::vector<std::string> calls;
  auto chooser = open(Popup_Localization::Callback(
      [&calls](const std::string& event) { calls.push_back(event); }));
  ASSERT_EQ(chooser->locales[2], "de-DE");
  click(chooser, "2");
  press(chooser, "affirm");
  step();
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(KtG::get_state()->subState, chooser) << "still open";
  EXPECT_EQ(lex().locale, "en-US");
  // The failed load also puts the choice back from de-DE to the running locale.
  EXPECT_EQ(chooser->chosenLocale, "en-US");
  EXPECT_EQ(lex().get(std::string("$POPUP_YES"), std::string("ui"), true).value_or(""), "Yes");
  EXPECT_EQ(OmniData::OMNI->locale->getString("locale"), "en-US");
  EXPECT_EQ(read(saves() + "locale.xml"), before);
  EXPECT_NE(chooser->_text_body->text.find("de-DE"), std::string::npos);
  EXPECT_TRUE(chooser->_text_body->visible);
}

TEST_F(Popup_LocalizationTest, AnUnlistedLoadedLocaleIsNotSelectedAndConfirmingChangesNothing) {
  // Only the index entry goes. The lexicon keeps en-US loaded, so the dialog opens with a running
  // locale that has no row.
  lex().indexLocales->erase("en-US");
  const std::string before = read(saves() + "locale.xml");
  std::vector<std::string> calls;
  auto chooser = open(Popup_Localization::Callback(
      [&calls](const std::string& event) { calls.push_back(event); }));
  EXPECT_EQ(chooser->locales, (std::vector<std::string>{"fr-FR", "eo"}));
  for (int i = 0; i < 2; ++i)
    EXPECT_FALSE(radios(chooser)->getRadios()[i]->checked) << i;
  press(chooser, "affirm");
  step();
  // With no row chosen the dialog still closes, but it reports "confirm_locale" instead of
  // "refresh_locale", and nothing is loaded or saved.
  EXPECT_EQ(calls, std::vector<std::string>{"confirm_locale"});
  EXPECT_EQ(KtG::get_state()->subState, nullptr);
  EXPECT_EQ(lex().locale, "en-US");
  EXPECT_EQ(read(saves() + "locale.xml"), before);
}

TEST_F(Popup_LocalizationTest, TwelveLocalesShowTheFirstElevenSortedAndUnnumberedOnesLastById) {
  // Numbered out of order, one with a bad number and two without: the bad and missing ones by
  // id after every numbered one, whatever the map's order.
  const char* numbered[][2] = {{"aa-AA", "9"}, {"bb-BB", "4"}, {"cc-CC", "7"}, {"dd-DD", "0"},
                               {"ee-EE", "12"}, {"ff-FF", "3"}};
  // The values are compared as numbers: 12 comes after 9, where a comparison as text would put it
  // before 3. With the three sample locales and the three added below, the index holds twelve.
  for (const auto& n : numbered) addLocale(n[0], std::string("sort=\"") + n[1] + "\"");
  addLocale("zz-ZZ", "");
  addLocale("ab-AB", "sort=\"many\"");
  addLocale("mm-MM", "");
  auto chooser = open();
  EXPECT_EQ(chooser->locales,
            (std::vector<std::string>{"dd-DD", "en-US", "fr-FR", "ff-FF", "bb-BB", "cc-CC",
                                      "aa-AA", "ee-EE", "ab-AB", "eo", "mm-MM", "zz-ZZ"}));
  auto group = radios(chooser);
  for (int i = 0; i < 11; ++i) EXPECT_TRUE(group->getRadios()[i]->visible) << i;
  // The sort number 0 puts dd-DD first, so the running en-US moves to row 1 and the selection
  // follows it.
  EXPECT_EQ(group->get_selectedIndex(), 1);
  // Index 11 is valid in the list of twelve locales but has no radio, so the click is refused by
  // the number of rows.
  click(chooser, "11");
  EXPECT_EQ(chooser->chosenLocale, "en-US") << "the twelfth has no row";
  // A locale without a flag: its place is an empty, hidden picture.
  auto flag = cast<kite::addons::ui::KtUISprite>(chooser->_ui->getAsset("flag_0", true));
  ASSERT_NE(flag, nullptr);
  EXPECT_FALSE(flag->visible);
  EXPECT_TRUE(chooser->_ui->getAsset("flag_1", true)->visible);
  EXPECT_EQ(label(chooser, 0), pad("")) << "no names in the index: an empty name";
}

// The first start's chooser, over the loading screen as a player meets it: a click on the second
// row's radio chooses that locale and previews the dialog in it.
class Popup_LocalizationFirstStartTest : public testing::StartUpFixture {};

TEST_F(Popup_LocalizationFirstStartTest, AClickOnTheSecondRowsRadioChoosesItsLocale) {
  // Starts the game itself instead of going to the title. The window has the size of the picture
  // compared at the end.
  run({"-window", "800x600"});
  Ref<Popup_Localization> chooser;
  // The chooser appears by itself during start-up, so the loop polls for up to 600 frames. The
  // cast stays null while there is no substate or another one is open.
  for (int i = 0; i < 600 && !chooser; ++i) {
    step();
    if (KtG::get_state()) chooser = cast<Popup_Localization>(KtG::get_state()->subState);
  }
  ASSERT_NE(chooser, nullptr);
  // Gives the dialog time to lay itself out before its radios are read.
  for (int i = 0; i < 60; ++i) step();
  ASSERT_NE(chooser->_ui, nullptr);
  auto group = cast<KtUIRadioGroup>(chooser->_ui->getAsset("radios", true));
  auto row = group->getRadios()[1];
  // The radio's own click: the group reports it to the dialog as a row choice.
  group->_onCheckBoxEvent(row);
  step();
  EXPECT_EQ(chooser->chosenLocale, "fr-FR");
  EXPECT_EQ(group->get_selectedIndex(), 1);
  // The dialog previewed in French.
  KtG::mouse->set_visible(false);
  // Lets the French preview and the hidden pointer reach the screen before it is drawn into the
  // picture.
  for (int i = 0; i < 20; ++i) step();
  auto shot = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
  shot->draw(*game);
  EXPECT_TRUE(matchesGolden(*shot, "tests/data/locale_chooser_french.png"));
}

TEST(Popup_LocalizationNameTest, ANameSplitsAtItsFirstParenthesisUpToTheNext) {
  struct Case {
    const char* name;
    const char* first;
    const char* second;
  };
  // The second part keeps its closing parenthesis, and a further parenthesis is dropped: the third
  // case loses its last name altogether. A parenthesis that opens the name does not split it.
  const Case cases[] = {
      {"French (Français)", "French", "Français)"},
      {"English", "English", ""},
      {"Chinese (Simplified) (中文)", "Chinese", "Simplified)"},
      {"A (", "A", ""},
      {"(x)", "(x)", ""},
  };
  for (const Case& c : cases) {
    const auto [first, second] = Popup_Localization::splitName(c.name);
    EXPECT_EQ(first, c.first) << c.name;
    EXPECT_EQ(second, c.second) << c.name;
  }
}

TEST(Popup_LocalizationFontTest, ABoldFileBecomesItsRegularFileOnlyWhenTheFormatIsBold) {
  struct Case {
    const char* file;
    bool bold;
    const char* after;
  };
  const Case cases[] = {{"fonts/verab.ttf", true, "fonts/vera.ttf"},
                        {"fonts/verab.ttf", false, "fonts/verab.ttf"},
                        {"fonts/vera.ttf", true, "fonts/vera.ttf"}};
  // The dialog is made but not opened, as the font replacement needs no layout.
  auto chooser = make<Popup_Localization>();
  for (const Case& c : cases) {
    auto font = make<kite::addons::ui::FontDef>(std::string("verab"));
    font->file = c.file;
    font->name = c.file;
    font->format->bold = c.bold;
    // The same object comes back, changed in place, which is why each case makes a new font. The
    // file and the name change together.
    EXPECT_EQ(chooser->regularizeFont(font), font);
    EXPECT_EQ(font->file, c.after) << c.file << c.bold;
    EXPECT_EQ(font->name, c.after);
  }
}

}  // namespace
}  // namespace com::corvanta::vexil
