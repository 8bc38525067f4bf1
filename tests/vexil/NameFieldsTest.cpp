// Every field a hero's name is typed in (the new game's, Rename, the recruit's, the Redesign's):
// the letters the keyboard layout types, each in its own language's case, the same length limit,
// a letter no font draws refused, a name of blanks refused with its words and the field left as
// it shows, and the name read back after a save as it was shown, without blanks around it.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUIInputText.h"
#include "kite/input/mouse/KtMouse.h"
#include "vexil/RecruitFixture.h"
#include "vexil/app/Main.h"
#include "vexil/party/CharacterSave.h"
#include "vexil/party/HeroName.h"
#include "vexil/party/PartySaveData.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/progress/SaveDocument.h"
#include "vexil/screens/State_YouGot.h"
#include "vexil/ui/Popup_InputText.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/ui/ChosenNameField.h"
#include "vexil/ui/CursorRegion.h"
#include "vexil/ui/Popup_Redesign.h"
#include "vellum/xml/XmlElement.h"

namespace com::corvanta::vexil::testing {
namespace {

using kite::addons::ui::KtUIInputText;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;

// One name field, opened on a character named "Sir K": the field, and how its name is taken
// (the name stored, or none when refused).
struct OpenField {
  Ref<KtUIInputText> field;
  std::function<std::optional<std::string>()> confirm;
  // The keys' hand, the field's stop and another widget the hand reaches.
  Ref<kite::addons::ui::KtUICursor> hand;
  Ref<kite::addons::ui::IKtUIWidget> stop;
  Ref<kite::addons::ui::IKtUIWidget> other;
};

Ref<kite::addons::ui::IKtUIWidget> widgetOf(const Ref<kite::KtSprite>& sprite) {
  return std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(sprite);
}

class NameFieldsTest : public RecruitFixture {
 protected:
  void SetUp() override {
    RecruitFixture::SetUp();
    hub->gameProgress_normal = make<GameProgress>();
    hub->PLAY_PLUS = false;
    oldScreen = Main::last_screen;
    oldSlot = Main::activeSaveSlot;
    // No slot: the saves write nothing to a user folder.
    Main::activeSaveSlot = 0;
    Main::last_screen = Main::SCREEN_OVERWORLD;
    controls();
  }
  void TearDown() override {
    Main::last_screen = oldScreen;
    Main::activeSaveSlot = oldSlot;
    RecruitFixture::TearDown();
  }

  // Public, so that tables of cases can run them.
 public:
  // A fresh recording screen: a hire or a joining hero switches the last one out.
  void freshScreen() {
    pointer.screen = make<test::FieldScreen>();
    kite::KtG::switchState(pointer.screen);
    pointer.step();
  }

  OpenField newGame() {
    auto hero = make<Character>("knight", "k" + std::to_string(++made), "Sir K", 0.0, 1, nullptr,
                                false);
    auto screen = make<State_YouGot>(hero, std::nullopt, "");
    kite::KtG::switchState(screen);
    pointer.step();
    pointer.step();
    auto field = cast<KtUIInputText>(screen->_ui->getAsset("text_input"));
    return {field,
            [screen, hero]() -> std::optional<std::string> {
              if (!screen->onContinueChar()) return std::nullopt;
              return hero->get_name();
            },
            screen->cursor, widgetOf(screen->_ui->getAsset("text_input_pick")),
            widgetOf(screen->_ui->getAsset("btn_continue"))};
  }
  OpenField rename() {
    freshScreen();
    auto dialog = make<Popup_InputText>(Dynamic(std::string("Sir K")), "Rename",
                                        std::string("confirm_rename"), std::nullopt, true);
    pointer.screen->openSubState(dialog);
    for (int i = 0; i < 10 && !dialog->input; ++i) pointer.step();
    auto screen = pointer.screen;
    return {dialog->input,
            [this, dialog, screen]() -> std::optional<std::string> {
              screen->seen.clear();
              dialog->getEvent("click_button", nullptr, Dynamic(),
                               Dynamic::array({std::string("affirm")}));
              pointer.step();
              for (const auto& s : screen->seen)
                if (s.name == "confirm_rename") return s.data.asString();
              return std::nullopt;
            },
            dialog->cursor, widgetOf(dialog->_ui->getAsset("input_name_pick")),
            widgetOf(dialog->_btn_affirm)};
  }
  OpenField recruit() {
    freshScreen();
    // A party of its own: the class takes six members at most.
    hub->party_data = make<PartyData>();
    hub->party_data->gold = 1000;
    pin({});
    auto p = panel();
    p->selectClass("knight");
    return {p->inputName, [this, p]() -> std::optional<std::string> {
              const int32_t before = hub->party_data->countCharacters("knight");
              // Hire asks first; a refused name asks nothing.
              p->onHire();
              pointer.step();
              if (refusal()) return std::nullopt;
              p->onConfirmHire();
              pointer.step();
              if (hub->party_data->countCharacters("knight") == before) return std::nullopt;
              return hub->party_data->getCharactersFromClass("knight")->back()->get_name();
            },
            nullptr, nullptr, nullptr};
  }
  // The recruit panel opened in a town, whose hand it stands in.
  OpenField recruitInTown() {
    auto t = openTown("keyboard");
    t->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({std::string("recruit")}));
    for (int i = 0; i < 5; ++i) pointer.step();
    OpenField open;
    if (!t->recruit) return open;
    open.field = t->recruit->inputName;
    open.hand = t->cursor;
    open.stop = widgetOf(t->recruit->namePick);
    open.other = widgetOf(t->recruit->getAsset("recruit_rand_name_btn"));
    return open;
  }
  OpenField redesign() {
    freshScreen();
    auto c = make<Character>("ranger", "ran" + std::to_string(++made), "Sir K", 0.0, 3, nullptr);
    hub->party_data->addCharacter(c);
    pin({});
    auto p = make<Popup_Redesign>(c);
    pointer.screen->openSubState(p);
    // Opened, its finger shown for the keys.
    for (int i = 0; i < 5; ++i) pointer.step();
    return {p->inputName,
            [this, p, c]() -> std::optional<std::string> {
              p->getEvent("click_button", nullptr, Dynamic(),
                          Dynamic::array({std::string("btn_confirm")}));
              pointer.step();
              if (pointer.screen->subState == p) return std::nullopt;
              return c->get_name();
            },
            p->cursor, widgetOf(p->nameKeys().pick()),
            widgetOf(p->_ui->getAsset("btn_confirm_redesign", true))};
  }


 protected:
  // The dialog on top of the running screen's, when it is the naming fields' refusal.
  static Ref<Popup_Confirmation> refusal() {
    Ref<kite::KtState> top = kite::KtG::get_state();
    while (top && top->subState) top = top->subState;
    auto dialog = cast<Popup_Confirmation>(top);
    return dialog && dialog->_event_code == ChosenNameField::REFUSED_EVENT ? dialog : nullptr;
  }
  // The name written into a save and read back by the party's reader.
  static std::string readBack(const std::string& name, const std::string& cls) {
    auto c = make<Character>(cls, "rb", name, 0.0, 1, nullptr, false);
    auto klass = PartyData::requireCharacterClass(cls);
    const std::string text = SaveDocument::getXML_character(make<CharacterSave>(c), klass).print();
    const auto element = vellum::xml::XmlElement::parse(text, "the test's save").firstElement();
    return make<PartySaveData>()->getCharFromXML(klass, element)->get_name();
  }

  std::string oldScreen;
  int32_t oldSlot = 0;
  int made = 0;
};

TEST_F(NameFieldsTest, EveryFieldShowsTheTypedNameAsItIsReadBackAfterASave) {
  struct Field {
    const char* name;
    OpenField (NameFieldsTest::*open)();
    const char* cls;
  };
  const Field fields[] = {{"new game", &NameFieldsTest::newGame, "knight"},
                          {"rename", &NameFieldsTest::rename, "knight"},
                          {"recruit", &NameFieldsTest::recruit, "knight"},
                          {"redesign", &NameFieldsTest::redesign, "ranger"}};
  struct Letters {
    const char* typed;
    const char* shown;
    bool taken;
    // As stored, saved and read back, when not as shown.
    const char* kept = nullptr;
  };
  const Letters names[] = {
      {"rED fOX", "Red Fox", true},
      {"zo\u00e9", "Zo\u00e9", true},
      {"stra\u00dfe", "Stra\u00dfe", true},
      {"gy\u0151z\u0151", "Gy\u0151z\u0151", true},
      // Every letter in its own case, first and in capitals; nine letters whatever their bytes.
      {"\u00f6d\u00f6n K\u00e9R\u0151fal", "\u00d6d\u00f6n K\u00e9r\u0151", true},
      {"ZO\u00c9", "Zo\u00e9", true},
      {"\u00e9LAN", "\u00c9lan", true},
      {"\u0150RS", "\u0150rs", true},
      {"\u00dfa", "\u00dfa", true},
      // Blanks before and after show as nothing and are not kept.
      {"  ada", "  Ada", true, "Ada"},
      {"ada  ", "Ada  ", true, "Ada"},
      // The letter no font draws is refused at its key, the rest typed.
      {"ab\u4e2dc", "Abc", true},
      {"   ", "   ", false},
      {"", "", false},
      // Nine characters in every field: the tenth and after are refused.
      {"abcdefghijkl", "Abcdefghi", true},
  };
  for (const Field& f : fields) {
    for (const Letters& l : names) {
      SCOPED_TRACE(std::string(f.name) + ": " + l.typed);
      OpenField open = (this->*f.open)();
      ASSERT_TRUE(open.field);
      EXPECT_EQ(open.field->maxLength, HeroName::FIELD_LENGTH);
      // As a click into the field does: the pointer's move hid the keys' hand.
      if (open.hand) open.hand->set_visible(false);
      open.field->set_hasFocus(true);
      open.field->set_text("");
      open.field->set_caretIndex(0);
      pointer.typeText(l.typed);
      EXPECT_EQ(open.field->text, l.shown) << "shown while typed";
      const std::optional<std::string> stored = open.confirm();
      EXPECT_EQ(stored.has_value(), l.taken);
      if (!stored) {
        // Left as it shows, and told why.
        EXPECT_EQ(open.field->text, "");
        for (int i = 0; i < 10 && !refusal(); ++i) pointer.step();
        auto told = refusal();
        ASSERT_TRUE(told) << "the refusal's words";
        for (int i = 0; i < 10 && !told->_text_body; ++i) pointer.step();
        ASSERT_TRUE(told->_text_body);
        EXPECT_EQ(told->_text_body->text, "Please enter a name!");
        continue;
      }
      const std::string kept = l.kept ? l.kept : l.shown;
      EXPECT_EQ(*stored, kept) << "stored as shown";
      EXPECT_EQ(readBack(*stored, f.cls), kept) << "read back as shown";
    }
  }
}

// Every name field is a stop of the hand: shown there, the field has the keys, and the letters
// typed move neither the hand nor the pointer; shown elsewhere, the field lets them go (but the
// Rename dialog's, which keeps them while it is open), and has them again once back.
TEST_F(NameFieldsTest, EveryFieldIsAStopOfTheHandAndHasTheKeysWhileTheHandStandsThere) {
  struct Field {
    const char* name;
    OpenField (NameFieldsTest::*open)();
    bool keepsKeys;
  };
  for (const Field& f : {Field{"new game", &NameFieldsTest::newGame, false},
                         Field{"rename", &NameFieldsTest::rename, true},
                         Field{"recruit", &NameFieldsTest::recruitInTown, false},
                         Field{"redesign", &NameFieldsTest::redesign, false}}) {
    SCOPED_TRACE(f.name);
    OpenField open = (this->*f.open)();
    ASSERT_TRUE(open.field);
    ASSERT_TRUE(open.hand);
    ASSERT_TRUE(open.stop);
    ASSERT_TRUE(open.other);
    open.field->set_text("");
    for (bool onStop : {true, false, true}) {
      SCOPED_TRACE(onStop ? "on the stop" : "elsewhere");
      ASSERT_TRUE(open.hand->jumpTo(onStop ? open.stop : open.other)) << "a stop of the hand";
      open.hand->set_visible(true);
      pointer.step();
      EXPECT_EQ(open.field->hasFocus, onStop || f.keepsKeys);
      const double x = kite::KtG::mouse->x, y = kite::KtG::mouse->y;
      const std::string before = open.field->text;
      pointer.typeText("ad");
      EXPECT_EQ(open.field->text, onStop || f.keepsKeys ? HeroName::shown(before + "ad") : before);
      EXPECT_EQ(open.hand->getCurrentWidget(), onStop ? open.stop : open.other)
          << "the hand stays";
      EXPECT_EQ(kite::KtG::mouse->x, x) << "the letters moved no pointer";
      EXPECT_EQ(kite::KtG::mouse->y, y);
    }
  }
}

}  // namespace
}  // namespace com::corvanta::vexil::testing
