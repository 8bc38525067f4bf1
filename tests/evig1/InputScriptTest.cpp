// The display demo's input scripts: what each input line reads as, the lines refused (named by
// file and line, the whole script refused with them), the caps, and the SDL events and pad
// values a script plays at its frames.
#include "../../tools/display-demo/InputScript.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "vellum/ui/GameInput.h"

namespace {

using displayDemo::InputScript;
using Kind = InputScript::Kind;

// Parses under the made-up file name s.txt, which is why the errors expected below begin with
// "s.txt:" and a line number. A refused script comes back as an empty optional, with the reasons
// left in errors.
std::optional<InputScript> read(const std::string& text, std::vector<std::string>& errors) {
  return InputScript::parse(text, "s.txt", errors);
}

// One script covers each kind of input, and the steps are then checked by their index. The held
// modifiers and the pointer's place carry over from line to line, so reordering the lines changes
// what later steps should read as.
TEST(InputScriptTest, EachInputReadsAsItsStep) {
  std::vector<std::string> errors;
  const auto script = read(
      "# a comment, then a blank line\n"
      "\n"
      "10 key_down Left Shift\n"
      "11 key_down Tab\n"
      "12 key_up Tab\n"
      "13 key_up Left Shift\r\n"
      "14 text Hi there!\n"
      "20 mouse_move 40 -30\n"
      "22   mouse_down\n"
      "24 mouse_up 7 8\n"
      "30 pad_button A 1\n"
      "30 pad_axis LEFTY -0.25\n"
      "31 pad_axis TRIGGERRIGHT 1\n",
      errors);
  ASSERT_TRUE(script) << ::testing::PrintToString(errors);
  const auto& s = script->steps();
  // Thirteen lines less the comment and the blank one leave 11 steps. A wrong count ends the test
  // here, before the indexing below could run past the end.
  ASSERT_EQ(s.size(), 11u);
  EXPECT_EQ(s[0].kind, Kind::KEY_DOWN);
  EXPECT_EQ(s[0].key, SDLK_LSHIFT);
  EXPECT_EQ(s[1].key, SDLK_TAB);
  EXPECT_EQ(s[1].mod, KMOD_LSHIFT) << "the held Shift rides along";
  EXPECT_EQ(s[2].kind, Kind::KEY_UP);
  // Releasing Shift already reads as no modifier on its own step. Its line ends in \r\n, so this
  // step also shows that the carriage return is not taken as part of the key's name.
  EXPECT_EQ(s[3].mod, KMOD_NONE) << "released";
  EXPECT_EQ(s[4].kind, Kind::TEXT);
  EXPECT_EQ(s[4].text, "Hi there!") << "the rest of the line, spaces and all";
  EXPECT_EQ(s[5].kind, Kind::MOUSE_MOVE);
  EXPECT_EQ(s[5].x, 40);
  EXPECT_EQ(s[5].y, -30);
  EXPECT_EQ(s[6].kind, Kind::MOUSE_DOWN);
  // Extra spaces between the frame and the input's name do not matter.
  EXPECT_EQ(s[6].frame, 22);
  EXPECT_EQ(s[6].x, 40) << "where the pointer last moved to";
  EXPECT_EQ(s[6].y, -30);
  EXPECT_EQ(s[7].x, 7);
  EXPECT_EQ(s[7].y, 8);
  EXPECT_EQ(s[8].kind, Kind::PAD_BUTTON);
  // Axes and buttons share one numbering: LEFTY is 1 and TRIGGERRIGHT 5 among the axes, and the
  // buttons follow with A at 6 and B at 7.
  EXPECT_EQ(s[8].control, 6) << "the standard layout's A";
  EXPECT_EQ(s[8].value, 1);
  EXPECT_EQ(s[9].kind, Kind::PAD_AXIS);
  EXPECT_EQ(s[9].control, 1);
  // A quarter is exact in binary, so comparing the parsed number with == holds; a value such as
  // 0.1 could differ by its type's precision.
  EXPECT_EQ(s[9].value, -0.25);
  EXPECT_EQ(s[10].control, 5);
  EXPECT_TRUE(script->usesPad());
  EXPECT_TRUE(errors.empty());
}

TEST(InputScriptTest, BadLinesAreNamedAndRefuseTheWholeScript) {
  struct Case {
    const char* line;
    const char* error;
  };
  // Each error is a part of the message to look for, not the whole of it. Several cases sit just
  // past a limit: frame 1000001, X at 16385, and 34 characters of text where 31 are allowed. A
  // trigger's range starts at 0, so it refuses -0.5, while a stick's axis goes down to -1.
  const Case cases[] = {
      {"x key_down Tab", "the frame must be a whole number from 0 to 1000000"},
      {"1000001 mouse_up", "the frame must be a whole number from 0 to 1000000"},
      {"-1 mouse_up", "the frame must be a whole number from 0 to 1000000"},
      {"1 jump", "unknown input \"jump\""},
      {"1 key_down", "key_down and key_up take a key name"},
      {"1 key_down NoSuchKey", "no key is called \"NoSuchKey\""},
      {"1 text", "text takes the characters to type"},
      {"1 text caf\xc3\xa9", "text types printable ASCII only"},
      {"1 text 0123456789012345678901234567890123", "text types at most 31 characters"},
      {"1 mouse_move 1", "X and Y are whole numbers from -16384 to 16384"},
      {"1 mouse_move", "mouse_move takes X and Y"},
      {"1 mouse_move 1 2 3", "a mouse input takes at most X and Y"},
      {"1 mouse_move 1.5 2", "X and Y are whole numbers"},
      {"1 mouse_down 16385 0", "X and Y are whole numbers"},
      {"1 pad_button Z 1", "the virtual pad has no button \"Z\""},
      {"1 pad_button A 2", "a pad button is 0 or 1"},
      {"1 pad_button A", "pad_button takes a button and 0 or 1"},
      {"1 pad_axis LEFTX 1.5", "the axis's value is a number from -1 to 1"},
      {"1 pad_axis TRIGGERLEFT -0.5", "the axis's value is a number from 0 to 1"},
      {"1 pad_axis LEFTX 0.5x", "the axis's value is a number from -1 to 1"},
      {"1 pad_axis A 1", "the virtual pad has no axis \"A\""},
      {"1 text a\x01", "holds a control character"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> errors;
    const auto script = read("0 mouse_move 1 1\n" + std::string(c.line) + "\n2 mouse_up\n", errors);
    EXPECT_FALSE(script) << c.line;
    // Stops the test at a wrong count, since errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u) << c.line;
    EXPECT_TRUE(errors[0].starts_with("s.txt:2: ")) << errors[0];
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
  }
  std::vector<std::string> errors;
  // Frames may repeat, as the two inputs at frame 30 do in the first test, but may not go back.
  EXPECT_FALSE(read("5 mouse_up\n4 mouse_up\n", errors));
  EXPECT_EQ(errors, std::vector<std::string>{"s.txt:2: frame 4 comes after frame 5"});
}

TEST(InputScriptTest, TheCapsOfLinesAndErrorsHold) {
  std::vector<std::string> errors;
  // The seven bytes of "1 text " and MAX_LINE_BYTES more make the line too long by seven. The text
  // is also over its own cap of 31 characters, yet the length of the line is the one error
  // reported.
  const std::string longLine = "1 text " + std::string(InputScript::MAX_LINE_BYTES, 'a');
  EXPECT_FALSE(read("# fine\n" + longLine + "\n", errors));
  EXPECT_EQ(errors, std::vector<std::string>{"s.txt:2: longer than 200 bytes"});

  std::string many;
  // The <= adds one line more than the cap, 10001 in all, and the error names that first line too
  // many.
  for (size_t i = 0; i <= InputScript::MAX_LINES; ++i) many += "1 mouse_up\n";
  errors.clear();
  EXPECT_FALSE(read(many, errors));
  EXPECT_EQ(errors, std::vector<std::string>{"s.txt:10001: more than 10000 lines"});
  // Takes the last line off again, leaving exactly MAX_LINES.
  many.resize(many.size() - std::string("1 mouse_up\n").size());
  errors.clear();
  EXPECT_TRUE(read(many, errors)) << "exactly the cap";

  std::string bad;
  for (int i = 0; i < 30; ++i) bad += "1 jump\n";
  errors.clear();
  EXPECT_FALSE(read(bad, errors));
  // Thirty bad lines give MAX_ERRORS named ones and a closing line that counts the rest: 20 named
  // and 10 more make 21 entries.
  ASSERT_EQ(errors.size(), InputScript::MAX_ERRORS + 1);
  EXPECT_EQ(errors.back(), "s.txt: 10 more bad lines");

  errors.clear();
  EXPECT_FALSE(InputScript::load("no/such/script.txt", errors));
  EXPECT_EQ(errors, std::vector<std::string>{"no/such/script.txt: cannot be read"});
}

// The paths are relative, so the test has to run from the folder that holds tools/. It checks that
// the scripts parse and plays none of them.
TEST(InputScriptTest, TheScriptFilesOfTheDemoRead) {
  for (const char* name : {"buttons", "controls", "cursor", "layout_text", "screen", "stepper_swatches",
                           "text_input", "ui_buttons"}) {
    std::vector<std::string> errors;
    EXPECT_TRUE(InputScript::load(std::string("tools/display-demo/scripts/") + name + ".txt",
                                  errors))
        << name << ": " << ::testing::PrintToString(errors);
  }
}

// Plays the script's frames 0 to `frames` and returns the SDL events it pushed, in order.
std::vector<SDL_Event> played(InputScript& script, int64_t frames) {
  // Playing pushes onto SDL's queue, which is read once the last frame is played.
  for (int64_t frame = 0; frame <= frames; ++frame) script.play(frame);
  std::vector<SDL_Event> events;
  SDL_Event e;
  // Empties the queue, dropping events of other types, so a later call starts with nothing left
  // over from this one.
  while (SDL_PollEvent(&e))
    if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT ||
        e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP)
      events.push_back(e);
  return events;
}

// Starts SDL's event subsystem around each test, as the scripts' events pass through its queue.
// SDL counts the starts, so each needs its matching quit.
class InputScriptPlayTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0); }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }
};

TEST_F(InputScriptPlayTest, TextIsTypedKeyByKeyAndTheMouseClicksWhereItMoved) {
  std::vector<std::string> errors;
  auto script = read("3 text a!\n5 mouse_move 40 30\n5 mouse_down\n7 key_down Backspace\n",
                     errors);
  ASSERT_TRUE(script);
  const std::vector<SDL_Event> e = played(*script, 10);
  // Each typed character makes three events, key down, text and key up, so "a!" gives six; the
  // move, the press and Backspace make nine. Shift for the "!" is a modifier on the key and has no
  // event of its own.
  ASSERT_EQ(e.size(), 9u);
  EXPECT_EQ(e[0].type, SDL_KEYDOWN);
  EXPECT_EQ(e[0].key.keysym.sym, SDLK_a);
  EXPECT_EQ(e[0].key.keysym.mod, KMOD_NONE);
  EXPECT_EQ(e[1].type, SDL_TEXTINPUT);
  EXPECT_STREQ(e[1].text.text, "a");
  EXPECT_EQ(e[2].type, SDL_KEYUP);
  EXPECT_EQ(e[3].key.keysym.sym, SDLK_1) << "\"!\" is Shift and 1";
  EXPECT_EQ(e[3].key.keysym.mod, KMOD_LSHIFT);
  EXPECT_STREQ(e[4].text.text, "!");
  EXPECT_EQ(e[6].type, SDL_MOUSEMOTION);
  EXPECT_EQ(e[6].motion.x, 40);
  EXPECT_EQ(e[7].type, SDL_MOUSEBUTTONDOWN);
  EXPECT_EQ(e[7].button.button, SDL_BUTTON_LEFT);
  EXPECT_EQ(e[7].button.x, 40);
  EXPECT_EQ(e[7].button.y, 30);
  EXPECT_EQ(e[8].key.keysym.sym, SDLK_BACKSPACE);
  // Goes through frames 0 to 10 a second time as well, so a script does not start over when the
  // frame number does.
  EXPECT_TRUE(played(*script, 20).empty()) << "each input is played once";

  auto late = read("0 key_down Tab\n2 key_up Tab\n", errors);
  ASSERT_TRUE(late);
  late->play(1);
  late->play(5);
  // play(1) sends the Tab press of frame 0 and play(5) the release of frame 2. Playing frame 0
  // here adds nothing and serves to collect the two.
  const std::vector<SDL_Event> both = played(*late, 0);
  ASSERT_EQ(both.size(), 2u) << "inputs of frames not played come with the next one played";
  EXPECT_EQ(both[0].type, SDL_KEYDOWN);
  EXPECT_EQ(both[1].type, SDL_KEYUP);
}

TEST_F(InputScriptPlayTest, PadInputsSetTheVirtualPadPluggedForTheScript) {
  std::vector<std::string> errors;
  auto script = read("2 pad_button B 1\n4 pad_axis RIGHTX 0.5\n6 pad_button B 0\n", errors);
  ASSERT_TRUE(script);
  // Counts from what is already there, as the machine may have pads of its own.
  const size_t before = vellum::ui::GameInput::devices().size();
  script->plugPad();
  ASSERT_EQ(vellum::ui::GameInput::devices().size(), before + 1);
  // Takes the newest device, which relies on the list adding the plugged pad at its end.
  const auto pad = vellum::ui::GameInput::devices().back();
  // Inputs act on the pad as their frames are played: B goes down at frame 2 and the axis moves at
  // 4, while B's release at 6 is still to come.
  for (int64_t frame = 0; frame <= 4; ++frame) script->play(frame);
  EXPECT_EQ(pad->sampleControl(7), 1) << "B held";
  EXPECT_EQ(pad->sampleControl(2), 0.5);
  script->play(6);
  EXPECT_EQ(pad->sampleControl(7), 0);
  // The device list is shared by the whole process, so a pad left plugged in would show up in
  // later tests.
  script->unplugPad();
  EXPECT_EQ(vellum::ui::GameInput::devices().size(), before);

  auto keys = read("1 key_down Tab\n", errors);
  keys->plugPad();
  EXPECT_EQ(vellum::ui::GameInput::devices().size(), before) << "no pad without pad inputs";
}

}  // namespace
