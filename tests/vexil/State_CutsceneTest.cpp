// The cutscene screen: script commands and their typed reading, the scales, the special ids,
// the command flow with its buttons and the scene's single end, the placeholder, the picture
// lookup, the frame update, the portrait, line, scenery, sound and music commands, and stepping
// back through a scene.
#include "vexil/screens/State_Cutscene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "GoldenImage.h"
#include "kite/KtG.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/IKtUIWidget.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/input/gamepad/id/XInputID.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/input/mouse/KtMouse.h"
#include "vellum/ui/GameInput.h"
#include "vellum/ui/GameInputDevice.h"
#include "kite/text/KtText.h"
#include "loom/text/GlyphCache.h"
#include "vellum/core/Trace.h"
#include "vellum/display/BitmapData.h"
#include "vellum/text/TextField.h"
#include "vellum/events/MouseEvent.h"
#include "vexil/BattleScreenFixture.h"
#include "vexil/DecodeAheadLibrary.h"
#include "vexil/app/StateError.h"
#include "vexil/data/OmniData.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/screens/Command.h"
#include "vexil/screens/State_Credits.h"
#include "vexil/screens/State_Cutscene_Placeholder.h"
#include "vexil/app/VEXILState.h"
#include "kite/KtCamera.h"
#include "kite/math/KtPoint.h"
#include "vexil/screens/State_Town.h"
#include "vexil/screens/State_Transition.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/LexiconEx.h"
#include "vexil/util/SoundManager.h"
#include "vexil/util/StillSprite.h"
#include "vexil/util/UU.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "vellum/Assets.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;
using WaitTarget = enums::WaitTarget;

// What the scene asks of the sound manager, in order.
class RecordingSounds : public SoundManager {
 public:
  // Calls are kept as plain words in the order they arrive, so a whole exchange can be compared as
  // one list. Starting looped music "town_theme" gives {"music town_theme looped", "play"}, and a
  // sound "bell" adds "sfx bell".
  std::vector<std::string> calls;
  std::string current;
  void prepareMusic(const std::string& id, bool looped) override {
    // The suffix is added only when the looped flag is set, so a test that expects "music
    // town_theme looped" checks the flag as well as the id. The id becomes the current one here,
    // at preparation, and not in playMusic.
    calls.push_back("music " + id + (looped ? " looped" : ""));
    current = id;
  }
  void playMusic(double) override { calls.push_back("play"); }
  // Stopping also empties the current id, so getCurrMusic reports a piece only between its
  // preparation and the next stop. Without the clear, a scene that asks what is playing after a
  // stop would be told the old piece.
  void stopMusic() override {
    calls.push_back("stop");
    current.clear();
  }
  std::string getCurrMusic() override { return current; }
  void playSFX(const std::string& id, bool) override { calls.push_back("sfx " + id); }
  void killLoopingSFX() override {}
};

// The cutscene screen whose line waits for the player as a speech line does, whose enter
// without "instant" may wait as a slide does, and which records each command and hand-over.
class ScriptedCutscene : public State_Cutscene {
 public:
  // Two kinds of entry share this log: "command <index> <name>" for each command executed and
  // "line <character>" for each line reached. A line therefore leaves two entries, "command 2
  // line" and then "line Wren". Tests compare the whole list, or the part after a remembered size,
  // to see which commands ran and in what order.
  std::vector<std::string> log;
  int32_t handOvers = 0;
  // Portraits slide in (and wait) only when asked; with `drawn` the screen's own entrance and
  // line run (after the line is logged).
  static inline bool slides = false;
  // Both switches are static because the opening commands already run inside open(), before a test
  // holds the scene and could set a member. A test sets them first and opens afterwards. Being
  // static they outlast the scene, so the fixture puts both back to false before and after each
  // test.
  static inline bool drawn = false;
  void execCommand(const Ref<Command>& command) override {
    // The entry is written before the command runs, with the index it has at that moment. Undo
    // commands pass through here too, so a step back is logged with the index the scene has
    // already moved down to, as in "command 0 clear_line".
    log.push_back("command " + std::to_string(commandNum) + " " + command->name);
    State_Cutscene::execCommand(command);
  }
  void lineCommand(const std::optional<std::string>& character,
                   const std::optional<std::string>& text, const std::optional<std::string>& side,
                   bool symbols, int32_t arrowOff, bool arrowAlt, double balloonOff,
                   const std::string& bubbleColor, bool hideArrow,
                   const std::string& arrowSide) override {
    // The value -1 stands for "no line reached yet", and only the first line replaces it. It has
    // to be set here because the screen's own lineCommand is not run unless `drawn` is set, while
    // the rules of the back button compare the command index with this field in either mode.
    if (firstLine == -1) firstLine = commandNum;
    log.push_back("line " + character.value_or("-"));
    if (drawn)
      State_Cutscene::lineCommand(character, text, side, symbols, arrowOff, arrowAlt, balloonOff,
                                  bubbleColor, hideArrow, arrowSide);
    else
      waitForClick();
  }
  void enterCommand(const std::optional<std::string>& image,
                    const std::optional<std::string>& side, bool instant, bool fade,
                    const std::string& blend, const std::string& light, double midY,
                    double midX) override {
    // With `drawn` the screen's own entrance does everything, including its wait, and the
    // simplified slide below is passed over. That is why `slides` has no effect in a test that
    // sets `drawn`.
    if (drawn) {
      State_Cutscene::enterCommand(image, side, instant, fade, blend, light, midY, midX);
      return;
    }
    // Only the exact side "right" gives RIGHT_ENTER; a left, middle or missing side waits as
    // LEFT_ENTER. No sprite moves here, so the wait is not tied to a real slide. When neither
    // switch asks for a wait, waitTarget stays as it is and the scene runs on to the next command
    // at once.
    if (slides && !instant) waitTarget = side == std::optional<std::string>("right") ? WaitTarget::RIGHT_ENTER
                                                                          : WaitTarget::LEFT_ENTER;
  }
  void finishScene() override {
    // Counting comes before the hand-over itself, so each call is seen, whatever the screen then
    // does with it. The value expected after an ended scene is 1, even after further presses and
    // completions.
    ++handOvers;
    State_Cutscene::finishScene();
  }
  // The screens the game was asked to switch to from this one.
  std::vector<Ref<kite::KtState>> askedFor;
  // The request is noted before the screen's own switch handles it, and that result is passed on
  // unchanged. Tests read the next screen from this list because the game's current state may
  // already be another one by the time they look.
  bool switchTo(const Ref<kite::KtState>& next) override {
    askedFor.push_back(next);
    return State_Cutscene::switchTo(next);
  }
};

// Builds a command for the tests of typed reading. They look values up by attribute key, so the
// fixed name "line" plays no part in the results.
Ref<Command> command(const Command::Properties& properties) {
  return make<Command>("line", properties);
}

class State_CutsceneTest : public test::BattleScreenFixture {
 protected:
  // The base fixture comes first because it provides the hub used below. The recording sound
  // manager and the fresh progress must be in place before any scene opens, since a scene starts
  // its music and records itself while it runs. The save slot and the placeholder switch are
  // remembered so that TearDown can restore them.
  void SetUp() override {
    BattleScreenFixture::SetUp();
    sounds = make<RecordingSounds>();
    SoundManager::GAME = sounds;
    progress = make<GameProgress>();
    hub->gameProgress_normal = progress;
    hub->PLAY_PLUS = false;
    slot = Main::activeSaveSlot;
    // No slot: the scene's saves write no user folder.
    Main::activeSaveSlot = 0;
    Main::last_screen = Main::SCREEN_OVERWORLD;
    fake = Main::FAKE_CUTSCENES;
    ScriptedCutscene::slides = ScriptedCutscene::drawn = false;
  }
  // The static switches and the two remembered globals go back before the base fixture takes the
  // game down. They live outside the fixture object, so a value left behind would reach the next
  // test in the same process.
  void TearDown() override {
    ScriptedCutscene::slides = ScriptedCutscene::drawn = false;
    Main::activeSaveSlot = slot;
    Main::FAKE_CUTSCENES = fake;
    BattleScreenFixture::TearDown();
  }
  // The scene "s" of these commands (and attributes) in the script file.
  void script(const std::string& commands, const std::string& sceneAttributes = "music='none'") {
    // The scene "other" stands first, so a lookup that took the first scene instead of the named
    // one would fail. The attributes replace the default as a whole: a test that passes its own
    // must name music again, because a scene without that attribute is refused. Values are pasted
    // into single-quoted XML, so they must not contain a single quote.
    addText(State_Cutscene::SCRIPTS_PATH,
            "<scenes><scene name='other' music='none'/><scene name='s' " + sceneAttributes + ">" +
                commands + "</scene></scenes>");
  }
  // One step after the switch is enough for the scene to be set up and to run its commands as far
  // as the first one that waits. The reference returned keeps the scene readable after the game
  // has moved on to another screen, which the tests of the scene's end rely on.
  Ref<ScriptedCutscene> open(const std::string& id = "s", bool special = false,
                             const std::string& code = "") {
    auto s = make<ScriptedCutscene>(std::optional<std::string>(id), special, code);
    kite::KtG::switchState(s);
    step();
    return s;
  }
  // The event only marks the press; the update inside the following step completes the waiting
  // line and runs on to the next command that waits. When this returns, commandNum already stands
  // at the new stop.
  void next(const Ref<ScriptedCutscene>& s) {
    s->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"next"}));
    step();
  }
  // The entries are counted instead of searched, so a scene recorded twice in one list would give
  // 2 and not pass as merely present.
  int32_t watched(const std::string& id) {
    int32_t n = 0;
    for (const auto& c : progress->list_cutscenes) n += c == id;
    return n;
  }
  Ref<RecordingSounds> sounds;
  Ref<GameProgress> progress;
  int32_t slot = 0;
  bool fake = false;
};

// --- commands ---

// Plays the town scene, answering its lines, until the Ferryman's line waits, and checks that
// he stands centred, his head (the middle 140 of his 300 design px) clear of both side
// portraits, which are drawn over him.
void playTownSceneToLine(State_Cutscene& s, int32_t line, const std::function<void()>& step) {
  // A press is sent only while the scene waits for the player; in the other frames the step lets
  // slides and fades run. The frame limit turns a scene that never gets there into a failed check
  // instead of an endless loop. The step is passed in as a function because it belongs to the
  // fixture, which a free function cannot reach.
  for (int32_t frames = 0; frames < 900 && s.commandNum < line; ++frames) {
    if (s.waitTarget == WaitTarget::USER_CLICK)
      s.getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"next"}));
    step();
  }
  // commandNum already equals `line` when that command starts, which can be before its wait for
  // the player is set. These extra frames let it settle, and the two checks below tell a scene
  // that never arrived from one that arrived but does not wait.
  for (int32_t frames = 0; frames < 120 && s.waitTarget != WaitTarget::USER_CLICK; ++frames) step();
  ASSERT_EQ(s.commandNum, line);
  ASSERT_EQ(s.waitTarget, WaitTarget::USER_CLICK);
}

void expectTheFerrymanCentredAndInSight(State_Cutscene& s, const std::function<void()>& step) {
  playTownSceneToLine(s, 7, step);
  auto& mid = *s.midSprite;
  ASSERT_TRUE(mid.visible);
  EXPECT_NEAR(mid.x + mid.get_width() / 2, s.SCREEN_WIDTH / 2.0, 1) << "the middle is centred";
  // k scales the 300-unit design to the width actually drawn. For a portrait 300 wide centred on
  // an 800 screen, k is 1 and x is 250, so the head spans 330 to 470: the left portrait must end
  // by 330 and the right one must not start before 470.
  const double k = mid.get_width() / 300;
  EXPECT_GE(mid.x + 80 * k, s.leftSprite->x + s.leftSprite->get_width()) << "clear of Wren";
  EXPECT_LE(mid.x + 220 * k, s.rightSprite->x) << "clear of Brannoc";
}

// At the town scene's night line both side portraits carry a light, laid over them by
// multiplying; a light pixel where its portrait has none would darken the scene round the
// portrait in a rectangle.
void expectLightsOnlyOverTheirPortraits(State_Cutscene& s, const std::function<void()>& step) {
  playTownSceneToLine(s, 14, step);
  // Both sides go through the same checks, each portrait paired with the light laid over it. The
  // pictures must have equal sizes because they are then compared pixel by pixel at the same
  // coordinates, without any offset or scaling.
  for (const auto& [portrait, light] : {std::pair(s.leftSprite, s.leftSpriteLight),
                                        std::pair(s.rightSprite, s.rightSpriteLight)}) {
    ASSERT_TRUE(light->visible) << "lamp on Wren, fire on Brannoc";
    const auto figure = portrait->get_pixels();
    const auto glow = light->get_pixels();
    ASSERT_TRUE(figure && glow);
    ASSERT_EQ(glow->width(), figure->width());
    ASSERT_EQ(glow->height(), figure->height());
    int32_t lit = 0, astray = 0;
    for (int32_t y = 0; y < glow->height(); ++y)
      for (int32_t x = 0; x < glow->width(); ++x) {
        const uint32_t a = glow->getPixel32(x, y) >> 24;
        lit += a > 0;
        // The top byte of a pixel is its alpha. A light pixel counts as astray when it is more
        // opaque than the portrait pixel below it: alpha 40 over 0 counts, 40 over 30 at a soft
        // edge counts too, and 40 over 255 does not.
        astray += a > (figure->getPixel32(x, y) >> 24);
      }
    // An entirely empty light would have no astray pixel either, so the check for zero below means
    // something only together with this one.
    EXPECT_GT(lit, 0);
    EXPECT_EQ(astray, 0) << "light pixels beyond the portrait's own";
  }
}

// Every pixel of the bubble under the speaker's name, its lines' whole box, is the bubble's
// fill (its middle pixel): the name sits inside the rim, clear of the rounded corners.
void expectNameClearOfTheRim(State_Cutscene& s) {
  ASSERT_TRUE(s.speech_bubble && s.textBox && s.textBox->textField);
  const auto bubble = s.speech_bubble->get_pixels();
  ASSERT_TRUE(bubble);
  // The fill is read from the bubble's own middle instead of being a fixed colour, so the helper
  // works for whichever bubble colour is shown.
  const uint32_t fill = bubble->getPixel32(bubble->width() / 2, bubble->height() / 2);
  // Subtracting the bubble's place turns the text box's place into coordinates of the bubble's
  // picture. One picture pixel is taken for one screen pixel here, as the loop below reads the
  // picture at those offsets directly.
  const int32_t left = Conventions::toInt(s.textBox->x - s.speech_bubble->x);
  const int32_t top = Conventions::toInt(s.textBox->y - s.speech_bubble->y);
  const int32_t w = Conventions::toInt(s.textBox->textField->get_textWidth());
  const int32_t h = Conventions::toInt(s.textBox->textField->get_textHeight());
  // With no text width the loop would visit nothing and the count would stay at zero, so an empty
  // name must fail here instead of passing as clear of the rim.
  ASSERT_GT(w, 0);
  int32_t off = 0;
  for (int32_t y = top; y < top + h; ++y)
    for (int32_t x = left; x < left + w; ++x) off += bubble->getPixel32(x, y) != fill;
  EXPECT_EQ(off, 0) << "pixels of rim or corner under the name at " << left << "," << top
                    << " " << w << "x" << h;
}

// Three parts of the reading are crossed here: the type asked for, the "if_" form and the "?"
// form. The "if_" form tests the game area, so "if_4x3_5" gives 5 on 800 x 600 and "if_16x9_5",
// having no second value, gives null. The "?" form asks the cutscene passed in: "16x9?a:b:c" gives
// "a" for the wide one and "b" for the standard one, and the third part is dropped.
TEST_F(State_CutsceneTest, TypedReadingFollowsTheTypeTheConditionAndTheAspect) {
  auto wide = make<State_Cutscene>(std::optional<std::string>("x"));
  wide->USING_WIDE_SCREEN = true;
  auto standard = make<State_Cutscene>(std::optional<std::string>("x"));
  struct Case {
    const char* text;
    const char* type;
    const State_Cutscene* cutscene;
    // Null and a false or zero value are different results. An empty text, an unknown type such as
    // "text" or an int that does not parse gives null, whereas "yes" read as bool gives false.
    Dynamic expected;  // null for no value
  };
  // The game area here is 800 × 600 (4:3) with original sprite art.
  const Case cases[] = {
      {"", "string", nullptr, Dynamic()},
      {"", "int", nullptr, Dynamic()},
      {"", "float", nullptr, Dynamic()},
      {"", "bool", nullptr, Dynamic()},
      {"if_hd_1_0", "string", nullptr, Dynamic("if_hd_1_0")},
      {"if_hd_1_0", "int", nullptr, Dynamic(0)},
      {"if_orig_1_0", "int", nullptr, Dynamic(1)},
      {"if_4x3_5", "int", nullptr, Dynamic(5)},
      {"if_16x9_5", "int", nullptr, Dynamic()},
      {"if_odd_1_0", "bool", nullptr, Dynamic(false)},
      {"16x9?wide:std", "string", wide.get(), Dynamic("wide")},
      {"16x9?wide:std", "string", standard.get(), Dynamic("std")},
      {"16x9?a:b:c", "string", wide.get(), Dynamic("a")},
      {"16x9?a:b:c", "string", standard.get(), Dynamic("b")},
      {"4x3?7", "int", standard.get(), Dynamic(7)},
      {"4x3?7", "int", wide.get(), Dynamic()},
      {"orig?x", "string", standard.get(), Dynamic()},
      {"TRUE", "bool", nullptr, Dynamic(true)},
      {"1", "bool", nullptr, Dynamic(true)},
      {"yes", "bool", nullptr, Dynamic(false)},
      {"42", "int", nullptr, Dynamic(42)},
      {"-3", "int", nullptr, Dynamic(-3)},
      {"0x10", "int", nullptr, Dynamic(16)},
      {"0XFF000000", "int", nullptr, Dynamic(static_cast<int32_t>(0xFF000000u))},
      {"0x80000000", "int", nullptr, Dynamic(INT32_MIN)},
      {"abc", "int", nullptr, Dynamic()},
      {"2.5", "float", nullptr, Dynamic(2.5)},
      {"12", "text", nullptr, Dynamic()},
  };
  for (const Case& c : cases) {
    auto cmd = command({{"a", c.text}});
    const Dynamic got = cmd->get("a", c.type, c.cutscene);
    SCOPED_TRACE(std::string(c.text) + " as " + c.type);
    // Presence is compared first, and only values that exist are compared by their printed form.
    // Hexadecimal text covers the full 32 bits and wraps into the signed range, so "0x80000000" is
    // expected to be INT32_MIN and not null.
    ASSERT_EQ(got.isNull(), c.expected.isNull());
    if (!c.expected.isNull()) {
      EXPECT_EQ(got.toString(), c.expected.toString());
    }
  }
  EXPECT_TRUE(command({})->get("missing", "int").isNull());
  // NaN needs a check of its own because it compares unequal even to itself, so it cannot stand in
  // the table. Note the difference between the types: "soon" as a float exists and is NaN, while
  // "abc" as an int is null.
  const Dynamic nan = command({{"a", "soon"}})->get("a", "float");
  ASSERT_FALSE(nan.isNull());
  EXPECT_TRUE(std::isnan(nan.as<double>())) << "a float that is no number is NaN";
  EXPECT_TRUE(command({{"a", "if_16x9_1_0"}})->get("a", "int").as<int32_t>() == 0);
}

// The area's width and height are globals that other tests read, so they are saved first and put
// back at the end. Only EXPECT checks stand in between, so a failed one still reaches the lines
// that restore them.
TEST_F(State_CutsceneTest, TheConditionsFollowTheGameAreaNotTheLayout) {
  const int32_t w = kite::KtG::width, h = kite::KtG::height;
  kite::KtG::width = 1280;
  kite::KtG::height = 720;
  // A standard layout on a wide game area: the conditional form tests the area.
  auto standard = make<State_Cutscene>(std::optional<std::string>("x"));
  EXPECT_EQ(command({{"a", "if_4x3_5"}})->get("a", "int", standard.get()).isNull(), true);
  EXPECT_EQ(command({{"a", "if_16x9_5_6"}})->get("a", "int", standard.get()).as<int32_t>(), 5);
  EXPECT_EQ(State_Cutscene::testAssetCondition(std::string("4x3?tree")), std::nullopt);
  // Conditions are peeled off from the front, one per "?". On this wide area with original art
  // "16x9?orig?tree" passes "16x9", then "orig", and leaves "tree". One condition that fails is
  // enough to give no name at all, as "4x3?tree" does just above.
  EXPECT_EQ(State_Cutscene::testAssetCondition(std::string("16x9?orig?tree")), "tree");
  kite::KtG::width = w;
  kite::KtG::height = h;
}

// Each property is printed as key, colon, value and one space, so the space before the closing
// bracket belongs to the last property. The name is left out, which is why "exit" without
// properties prints as "Command[]".
TEST(Command, PrintsEachPropertyAndNotItsName) {
  EXPECT_EQ(make<Command>("exit")->toString(), "Command[]");
  EXPECT_EQ(make<Command>("enter", Command::Properties{{"side", "left"}, {"x", "10"}})->toString(),
            "Command[side:left x:10 ]");
  EXPECT_TRUE(make<Command>("exit")->properties.empty());
}

TEST_F(State_CutsceneTest, AssetConditionsOnAStandardAreaWithOriginalArt) {
  struct Case {
    std::optional<std::string> name, expected;
  };
  // The area is 800 x 600 with original art, so "4x3" and "orig" pass while "16x9" and "hd" fail.
  // A condition may be repeated, a name without any condition comes back as it is, and no name in
  // gives no name out.
  for (const Case& c : {Case{"16x9?hd?tree", std::nullopt}, Case{"4x3?tree", "tree"},
                        Case{"4x3?4x3?tree", "tree"}, Case{"orig?x", "x"},
                        Case{"hd?x", std::nullopt}, Case{"plain", "plain"},
                        Case{std::nullopt, std::nullopt}, Case{"16x9?x", std::nullopt}})
    EXPECT_EQ(State_Cutscene::testAssetCondition(c.name), c.expected) << c.name.value_or("none");
}

// --- scales and ids ---

TEST(State_CutsceneScales, TheAspectPicksTheScalesAndTheBackgroundPlace) {
  struct Case {
    int32_t width, height;
    bool wide;
    double scaleX, scaleY;
    int32_t bkgX;
  };
  for (const Case& c : {Case{1280, 720, true, 1.6, 1.2, 0}, Case{1024, 768, false, 1.28, 1.28, 0},
                        Case{1280, 800, true, 1.6, 800 / 600.0, -71},
                        // Exactly halfway (14:9) is standard; (3 × 1400 − 4 × 900) / 6 = 100.
                        Case{1400, 900, false, 1.75, 1.5, 100},
                        Case{800, 600, false, 1, 1, 0}}) {
    // Take 1280 x 800: its ratio of 1.6 lies above 14:9, so it counts as wide. A 16:9 picture 800
    // high is about 1422 wide, and (1280 - 1422) / 2 gives a place of -71, cropping both edges.
    // The scales stay plain ratios to 800 x 600, here 1.6 and 800 / 600.
    const auto s = State_Cutscene::scalesFor(c.width, c.height);
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_EQ(s.wide, c.wide);
    EXPECT_DOUBLE_EQ(s.scaleX, c.scaleX);
    EXPECT_DOUBLE_EQ(s.scaleY, c.scaleY);
    EXPECT_EQ(s.bkgX, c.bkgX);
  }
}

TEST(State_CutsceneIds, SpecialIdsGiveTheirCodesOnlyWithTheFlag) {
  struct Case {
    const char* id;
    bool special;
    const char* scene;
    bool ending, gameOver;
    const char* a;
    const char* b;
  };
  for (const Case& c : {Case{"ending_A,B", true, "ending_A", true, false, "A", "B"},
                        Case{"ending_A,B", false, "ending_A,B", false, false, "", ""},
                        Case{"gameover_C", true, "gameover_C", false, true, "C", ""},
                        Case{"gameover_C,D,E", true, "ending_C", false, true, "C", "D"},
                        Case{"town_talk", true, "town_talk", false, false, "", ""},
                        Case{"ending", true, "ending", true, false, "", ""},
                        Case{"endingX", true, "endingX", true, false, "", ""},
                        Case{"gameover", true, "gameover", false, true, "", ""}}) {
    // Only the flag turns an id into an ending or a game over; without it "ending_A,B" is an
    // ordinary scene name, comma included, and the special code is dropped. With it the part after
    // the comma leaves the scene name. A game over with several codes plays the ending's scene
    // instead: "gameover_C,D,E" gives scene "ending_C" with codes C and D, and E is not kept.
    auto s = make<State_Cutscene>(std::optional<std::string>(c.id), c.special, "code");
    SCOPED_TRACE(c.id);
    EXPECT_EQ(s->sceneId, c.scene);
    EXPECT_EQ(s->isEnding, c.ending);
    EXPECT_EQ(s->isGameOver, c.gameOver);
    EXPECT_EQ(s->ending_str, c.a);
    EXPECT_EQ(s->ending_str2, c.b);
    EXPECT_EQ(s->specialCode, c.special ? "code" : "");
  }
}

// --- the flow ---

TEST_F(State_CutsceneTest, CommandsThatNeedNoWaitRunAtOnceUpToTheFirstThatWaits) {
  script("<enter image='wren' side='left' instant='true'/><sfx id='bell'/>"
         "<line character='Wren' text='Hello.'/><sfx id='late'/>",
         "music='town_theme'");
  auto s = open();
  // Here `drawn` is off, so the entrance waits for nothing and completes like the sound. Three
  // commands therefore start in one step, and the second sound is absent because the line before
  // it holds the scene. commandNum names the command that waits, not the one after it.
  EXPECT_EQ(s->log, (std::vector<std::string>{"command 0 enter", "command 1 sfx", "command 2 line",
                                              "line Wren"}));
  EXPECT_EQ(s->waitTarget, WaitTarget::USER_CLICK);
  EXPECT_EQ(s->commandNum, 2);
  // The scene's own music is prepared and started before its first command, so its two calls come
  // ahead of the bell.
  EXPECT_EQ(sounds->calls, (std::vector<std::string>{"music town_theme looped", "play", "sfx bell"}));
  step(3);
  EXPECT_EQ(s->commandNum, 2) << "a wait for the player holds without a click";
}

TEST_F(State_CutsceneTest, ASceneEndingOnACommandThatDoesNotWaitEndsOnceInThatFrame) {
  script("<line character='Wren'/><sfx id='bell'/>");
  auto s = open();
  ASSERT_EQ(s->commandNum, 0);
  EXPECT_EQ(sounds->calls, (std::vector<std::string>{"stop"})) << "music='none' stops it";
  // The event alone changes nothing but the pending press. The single direct update after it must
  // complete the line, run the sound, pass the last command and end the scene, all in that one
  // call.
  s->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"next"}));
  EXPECT_EQ(s->handOvers, 0) << "the press completes the wait in the next update";
  s->update(1.0 / 60);
  EXPECT_EQ(s->handOvers, 1);
  EXPECT_EQ(watched("s"), 1);
  EXPECT_EQ(sounds->calls.back(), "sfx bell");
  // A skip and a further completion after the end stand for input that arrives late. Neither may
  // hand over again or record the scene a second time.
  s->onSkip();
  s->commandComplete();
  step(2);
  EXPECT_EQ(s->handOvers, 1) << "the scene ends once";
  EXPECT_EQ(watched("s"), 1);
  ASSERT_EQ(s->askedFor.size(), 1u);
  EXPECT_TRUE(cast<State_Transition>(s->askedFor[0])) << "from the map, back to the hub";
}

TEST_F(State_CutsceneTest, EmptyAndLongScenesEndOnce) {
  script("");
  auto empty = open();
  EXPECT_EQ(empty->handOvers, 1) << "no commands: the scene ends at once";
  EXPECT_EQ(watched("s"), 1);

  std::string many;
  // A name the screen does not know completes without waiting, so these commands all run in one
  // go. If each completion called the next command from inside itself, the calls would nest twelve
  // thousand deep and could exhaust the stack. The number stays below MAX_COMMANDS, so the script
  // is still accepted.
  for (int i = 0; i < 12000; ++i) many += "<unknown_thing/>";
  script(many);
  auto long_ = open();
  EXPECT_EQ(long_->handOvers, 1) << "twelve thousand commands that complete at once, no recursion";
  EXPECT_EQ(long_->log.size(), 12000u);
}

// A scene that cannot be found is said on standard error (the trace) and on the error screen,
// naming the file and the id, and never played as an empty screen.
TEST_F(State_CutsceneTest, AMissingSceneIsReportedNamingTheFileAndTheId) {
  const std::string file = State_Cutscene::SCRIPTS_PATH;
  struct Case {
    const char* scripts;
    std::optional<std::string> id;
    std::string said;
  };
  const Case cases[] = {
      {"", "s", file + ": the file has no root element, so it has no scene \"s\""},
      {"<!-- only a comment -->", "s", file + ": the file has no root element"},
      {"<scripts/>", "s", file + ": there is no scene \"s\""},
      {"<scenes><scene name='s' music='none'><line/></scene></scenes>", "nowhere",
       file + ": there is no scene \"nowhere\""},
      {"<scenes><scene name='s' music='none'><line/></scene></scenes>", std::nullopt,
       file + ": no scene id was given"},
  };
  // The error screen keeps static state and the traces pile up in one list, so both are emptied
  // before each case; otherwise the message of an earlier case could satisfy a later one.
  for (const Case& c : cases) {
    StateError::resetStatics();
    traces.clear();
    addText(file, c.scripts);
    auto s = make<ScriptedCutscene>(c.id);
    kite::KtG::switchState(s);
    step(3);
    EXPECT_TRUE(s->log.empty()) << c.scripts;
    // `commands` is an optional: having no value means that no list was ever built, which is
    // different from a scene found with an empty list. The empty scene ends and hands over, while
    // a missing one does neither.
    EXPECT_FALSE(s->commands.has_value()) << c.scripts;
    EXPECT_EQ(s->handOvers, 0) << "no scene, no hand-over: " << c.scripts;
    auto shown = vellum::core::cast<StateError>(kite::KtG::get_state());
    ASSERT_TRUE(shown) << "the error screen: " << c.scripts;
    ASSERT_TRUE(shown->error);
    // rfind with position 0 can match only at the very start, so this tests for a prefix. The rest
    // of the message stays free to carry more detail, such as the ending of the message for a file
    // that holds only a comment.
    EXPECT_EQ(shown->error->message().rfind(c.said, 0), 0u) << shown->error->message();
    const bool traced = std::any_of(traces.begin(), traces.end(), [&](const std::string& t) {
      return t.rfind("Error: " + c.said, 0) == 0;
    });
    EXPECT_TRUE(traced) << c.scripts;
  }
  StateError::resetStatics();
}

// Every error the script file raises begins with the file and names the scene or element, and
// is told on the error screen: the run goes on.
TEST_F(State_CutsceneTest, ScriptErrorsBeginWithTheFileAndNameTheScene) {
  const std::string file = State_Cutscene::SCRIPTS_PATH;
  std::string scenes;
  // The loop runs to the limit inclusively and so makes one scene too many, 4097 for a limit of
  // 4096. The command loop below does the same, with 16385 for a limit of 16384. Just one over is
  // what shows where the limit lies.
  for (size_t i = 0; i <= State_Cutscene::MAX_SCENES; ++i) scenes += "<scene name='x' music=''/>";
  std::string commands;
  for (size_t i = 0; i <= State_Cutscene::MAX_COMMANDS; ++i) commands += "<a/>";
  struct Case {
    std::string scripts;
    std::string said;
  };
  const Case cases[] = {
      {"<scenes><scene music='none'/><scene name='s' music='none'/></scenes>",
       file + ": scene 1 is missing attribute name"},
      {"<scenes><scene name='s'><line/></scene></scenes>",
       file + ": scene \"s\": scene is missing attribute music"},
      {"<scenes><scene name='s' music='none' midground='../x'/></scenes>",
       file + ": scene \"s\": the image name \"../x\" leaves its folder"},
      {"<scenes>" + scenes + "</scenes>", file + ": more than 4096 scenes"},
      {"<scenes><scene name='s' music='none'>" + commands + "</scene></scenes>",
       file + ": scene \"s\": more than 16384 commands"},
      {"<scenes><scene name='s'", file},
  };
  // All cases ask for the scene "s", yet the first fails on a nameless scene beside it: the scenes
  // are counted from 1 in the message, and one bad entry is enough to refuse the file. For the
  // file cut off in the middle only the file name at the start of the message is checked.
  for (const Case& c : cases) {
    addText(file, c.scripts);
    auto s = make<ScriptedCutscene>(std::optional<std::string>("s"));
    kite::KtG::switchState(s);
    step();
    step();
    auto shown = vellum::core::cast<StateError>(kite::KtG::get_state());
    ASSERT_TRUE(shown && shown->error) << c.said << ": the error screen";
    EXPECT_EQ(shown->error->message().rfind(c.said, 0), 0u) << shown->error->message();
    EXPECT_TRUE(s->log.empty()) << c.said << ": nothing of the scene ran";
    EXPECT_FALSE(s->commands.has_value()) << c.said << ": no command was built";
    StateError::resetStatics();
  }
}

TEST_F(State_CutsceneTest, ACommandForAnotherLocaleIsDroppedAndTheLaterOnesMoveUp) {
  // The current locale is put into the script so that one sound is meant for exactly this run and
  // the other for a locale that is not in use. Commands are dropped while the list is built, so
  // the kept sound has index 0 and the line index 1, and later commands are numbered without gaps.
  const std::string here = hub->LOCALE_DATA ? hub->LOCALE_DATA->locale : std::string();
  script("<sfx id='a' if_loc='zz-ZZ'/><sfx id='b' if_loc='" + here + "'/><line character='x'/>");
  auto s = open();
  ASSERT_TRUE(s->commands);
  ASSERT_EQ(s->commands->size(), 2u);
  EXPECT_EQ((*s->commands)[0]->get("id").as<std::string>(), "b");
  EXPECT_EQ(s->log.front(), "command 0 sfx");
  EXPECT_EQ(sounds->calls, (std::vector<std::string>{"stop", "sfx b"}));
}

TEST_F(State_CutsceneTest, TheBackButtonFollowsItsTwoRules) {
  script("<wait_for_click/><wait_for_click/><line character='a'/><line character='b'/>");
  auto s = open();
  ASSERT_TRUE(s->btn_back);
  struct Stop {
    int32_t command;
    bool shown;
  };
  // At the first command hidden; before the first line (firstLine -1) shown; at the first
  // line hidden; after it shown.
  const Stop stops[] = {{0, false}, {1, true}, {2, false}, {3, true}};
  // In this table the line at index 2 is the first one, so firstLine is still -1 at stops 0 and 1
  // and becomes 2 at the third. Visibility and activity are checked together, because a hidden
  // button that stayed active could still take a press.
  for (const Stop& stop : stops) {
    ASSERT_EQ(s->commandNum, stop.command);
    EXPECT_EQ(s->btn_back->visible, stop.shown) << stop.command;
    EXPECT_EQ(s->btn_back->active, stop.shown) << stop.command;
    // No press follows the last stop, since completing the fourth command would end the scene.
    if (stop.command < 3) next(s);
  }
  // waitForClick's own rule differs while the command is positive but not past the first line.
  s->commandNum = 2;
  // The flow hid the button at this same index, 2 being the first line, but waitForClick called on
  // its own shows it: it looks at whether the index is positive. At index 0, with the first line
  // there too, both rules agree on hiding it.
  s->waitForClick();
  EXPECT_TRUE(s->btn_back->visible);
  s->commandNum = 0;
  s->firstLine = 0;
  s->waitForClick();
  EXPECT_FALSE(s->btn_back->visible);
}

TEST_F(State_CutsceneTest, BackActsOnlyPastTheFirstLineAndOnlyOnce) {
  script("<line character='a'/><line character='b'/>");
  auto s = open();
  s->onBack();
  EXPECT_FALSE(s->back_click) << "at the first line back does nothing";
  EXPECT_EQ(s->log.size(), 2u);
  next(s);
  ASSERT_EQ(s->commandNum, 1);
  const size_t before = s->log.size();
  // Unlike "next", which waits for the following update, "back" acts inside the event call. No
  // step is needed before the checks, and back_click is already false again when the call returns.
  s->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"back"}));
  EXPECT_FALSE(s->back_click) << "the step back ran and put the flag back";
  EXPECT_EQ(s->waitTarget, WaitTarget::USER_CLICK);
  EXPECT_GT(s->log.size(), before);
  EXPECT_EQ(s->handOvers, 0);
}

TEST_F(State_CutsceneTest, SkipDuringASlideEndsTheSceneMarkedWatched) {
  script("<enter image='wren' side='left'/><line character='a'/>");
  ScriptedCutscene::slides = true;
  auto s = open();
  ScriptedCutscene::slides = false;
  // The switch for slides is on only while the scene opens, because the entrance runs there. The
  // skip that follows also acts inside its event call, so the scene has ended before any further
  // update and the line after the entrance never runs.
  ASSERT_EQ(s->waitTarget, WaitTarget::LEFT_ENTER);
  s->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"skip"}));
  EXPECT_EQ(s->handOvers, 1);
  EXPECT_EQ(watched("s"), 1);
  // A next pressed during the slide stays pending and is ignored by the ended scene.
  s->onNext();
  s->update(1.0 / 60);
  EXPECT_EQ(s->handOvers, 1);
}

TEST_F(State_CutsceneTest, OtherEventsAndClicksWithoutParametersAreIgnored) {
  script("<line character='a'/><line character='b'/>");
  auto s = open();
  // Three near misses of a valid press: the right event without parameters, the right parameter
  // under another event, and the right event with a name no button carries. None may set the
  // pending flag, and the two steps that follow show that nothing was queued elsewhere.
  s->getEvent("click_button", nullptr, Dynamic(), nullptr);
  s->getEvent("mouse_over", nullptr, Dynamic(), Dynamic::array({"next"}));
  s->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"forward"}));
  EXPECT_FALSE(s->next_click);
  step(2);
  EXPECT_EQ(s->commandNum, 0);
}

TEST_F(State_CutsceneTest, ImageNamesThatLeaveTheirFolderAreRefusedNamingTheScene) {
  // The three forms are a climb out of the folder, an absolute path, and a climb hidden behind a
  // folder name. The name sits in the scene's background attribute, so it must be refused before
  // the first command runs.
  for (const char* name : {"../secret", "/etc/passwd", "a/../../b"}) {
    script("<line/>", std::string("music='none' background='") + name + "'");
    auto s = make<ScriptedCutscene>(std::optional<std::string>("s"));
    s->_xml_id = State_Cutscene::LAYOUT_ID;
    // The refusal may leave the switch or the step as an exception, and its message must then name
    // the scene. With or without one, the empty log below is what shows that the scene did not
    // start.
    try {
      kite::KtG::switchState(s);
      step();
    } catch (const vellum::core::Error& e) {
      EXPECT_NE(std::string(e.message()).find("scene \"s\""), std::string::npos) << e.message();
    }
    EXPECT_TRUE(s->log.empty()) << name << ": nothing of the scene ran";
  }
}

// --- where the scene goes ---

TEST_F(State_CutsceneTest, TheEndHandsOverTheKindAndItsCodes) {
  addText(State_Cutscene::SCRIPTS_PATH,
          "<scenes><scene name='ending_A' music='none'/><scene name='gameover_C' music='none'/>"
          "<scene name='s' music='none'/></scenes>");
  Main::last_screen = Main::SCREEN_TOWN;
  Main::last_town = "harrow";
  struct Case {
    const char* id;
    const char* kind;  // of the next screen
  };
  // An ending goes to the credits, a game over to a fresh transition screen, any other scene
  // where the game returns: the town here.
  for (const Case& c : {Case{"ending_A,B", "credits"}, Case{"gameover_C", "transition"},
                        Case{"s", "town"}}) {
    // The hub screen of an earlier case marks the map as the screen to return to.
    Main::last_screen = Main::SCREEN_TOWN;
    auto s = open(c.id, true);
    step(2);
    SCOPED_TRACE(c.id);
    ASSERT_EQ(s->askedFor.size(), 1u);
    // The first request is examined rather than the game's current state, which further steps may
    // already have replaced. Each cast below is compared with the expected kind in both
    // directions, so a screen of the wrong type fails two of the three checks.
    const auto now = s->askedFor[0];
    EXPECT_EQ(s->handOvers, 1);
    EXPECT_EQ(std::string(c.kind) == "town", cast<State_Town>(now) != nullptr);
    EXPECT_EQ(std::string(c.kind) == "transition", cast<State_Transition>(now) != nullptr);
    EXPECT_EQ(std::string(c.kind) == "credits", cast<State_Credits>(now) != nullptr);
  }
  EXPECT_EQ(watched("ending_A"), 1);
  EXPECT_EQ(watched("gameover_C"), 1);
  Main::last_screen = Main::SCREEN_OVERWORLD;
}

TEST_F(State_CutsceneTest, ShowCutsceneMarksStartedSavesAndPicksTheScreen) {
  script("<line/>");
  for (bool fakeScenes : {false, true}) {
    Main::FAKE_CUTSCENES = fakeScenes;
    // The list is emptied for each round so that the single entry afterwards must come from this
    // call. That entry is checked before the step, so the mark is made when the scene is asked for
    // and not when it opens. It also appears when the placeholder is shown instead.
    progress->list_cutscenes_started.clear();
    Main::showCutscene("s");
    EXPECT_EQ(progress->list_cutscenes_started, (std::vector<std::string>{"s"}));
    step();
    const auto now = kite::KtG::get_state();
    EXPECT_EQ(cast<State_Cutscene_Placeholder>(now) != nullptr, fakeScenes);
    EXPECT_EQ(cast<State_Cutscene>(now) != nullptr, !fakeScenes);
  }
}

TEST_F(State_CutsceneTest, ThePlaceholderNamesTheSceneAndAPressGoesOnWatched) {
  EXPECT_EQ(State_Cutscene_Placeholder::textFor("A"), "Cutscene = (A)\n\nClick to Continue.");
  EXPECT_EQ(State_Cutscene_Placeholder::textFor(""), "Cutscene = ()\n\nClick to Continue.");
  auto p = make<State_Cutscene_Placeholder>("town_talk");
  kite::KtG::switchState(p);
  step(2);
  EXPECT_EQ(kite::KtG::get_state(), p);
  EXPECT_EQ(watched("town_talk"), 0);
  // The press goes to the stage and not to a button, as the placeholder takes a press anywhere.
  // One step later the scene is recorded, and only after one more has the game left for the next
  // screen, which is the order the message below speaks of.
  stage->dispatchEvent(
      *make<vellum::events::MouseEvent>(vellum::events::MouseEvent::MOUSE_DOWN, true, false));
  step();
  EXPECT_EQ(watched("town_talk"), 1) << "recorded before the switch";
  step();
  EXPECT_TRUE(cast<State_Transition>(kite::KtG::get_state()));
}

// --- the sample scene ---

// The town scene opened, in each art style, after the pictures it names were decoded ahead
// from a cold cache: its opening decodes none of the scene's pictures itself (the layout's own
// are not its to name), and the list is `want` in playing order.
void expectTheTownSceneOpensOnItsPicturesAhead(
    const Ref<OmniData>& hub, const std::function<void()>& step,
    const std::function<std::vector<std::string>(bool hd)>& want) {
  for (const bool hd : {true, false}) {
    SCOPED_TRACE(hd ? "hd" : "original");
    hub->options->set("video.graphics.cutscenes", Dynamic(hd ? "hd" : "original"));
    // A blank state replaces the previous round's screen before the caches are emptied, so that
    // screen does not keep or reload its pictures. Both caches have to go, the decoded assets and
    // the graphics built from them, or the opening would find its pictures without the list having
    // named them.
    kite::KtG::switchState(make<kite::KtState>());
    step();
    vellum::Assets::cache.clear();
    kite::KtG::bitmap->clearCache();
    // The scene is built but not yet switched to, so picturesAhead must work out its list from the
    // script and the settings alone, before any set-up has taken place.
    auto s = make<State_Cutscene>(std::optional<std::string>("harrow_town"));
    const std::vector<std::string> ahead = s->picturesAhead();
    EXPECT_EQ(ahead, want(hd));
    const testing::DecodeAheadLibrary files;
    vellum::Assets::decodeAhead(ahead);
    // The decodes are settled before the watch begins. If they were still running, a picture could
    // be decoded during the opening although the list had named it.
    vellum::Assets::settleDecodesAhead();
    std::vector<std::string> decoded;
    vellum::Assets::watchDecodes(&decoded);
    kite::KtG::switchState(s);
    step();
    // The watcher writes into a local vector, so it is taken off before the vector goes out of
    // scope and also before the ASSERT below, which could leave the function early.
    vellum::Assets::watchDecodes(nullptr);
    ASSERT_EQ(s->waitTarget, WaitTarget::LEFT_ENTER) << "the opening ran up to Wren's entrance";
    for (const auto& id : decoded)
      EXPECT_EQ(id.find("cutscene"), std::string::npos) << id << " was decoded at the opening";
  }
}

TEST_F(State_CutsceneTest, TheSampleTownScenePlaysToItsEndAndBySkip) {
  for (bool skip : {false, true}) {
    auto s = open("harrow_town");
    ASSERT_TRUE(s->commands);
    EXPECT_EQ(s->commands->size(), 20u) << "one line is for another locale";
    int32_t clicks = 0;
    // Clicks answer the lines; the frames between play the last exit's slide.
    for (int32_t frames = 0; s->handOvers == 0 && frames < 400; ++frames) {
      if (skip && clicks == 2) {
        s->onSkip();
        break;
      }
      if (s->waitTarget != WaitTarget::USER_CLICK) {
        step();
        continue;
      }
      next(s);
      ++clicks;
    }
    EXPECT_EQ(s->handOvers, 1);
    EXPECT_EQ(clicks, skip ? 2 : 8) << "seven lines and the narration wait for the player";
  }
  // Two scenes have ended here, one played through and one skipped, yet the id is listed once:
  // watching a scene again in the same progress adds no second entry.
  EXPECT_EQ(watched("harrow_town"), 1);
  EXPECT_EQ(sounds->calls.front(), "music town_theme looped");
}

// The bubble, the square, Wren with her lamp and Brannoc, who enters before the first line.
std::vector<std::string> townScenePictures(bool hd, bool wide) {
  // Only the portraits and their lights depend on the art style. The bubble parts, the backdrop
  // and the foreground come from the "_hd" folder in either style. The lists are compared element
  // by element, so the order here is part of the expectation: interface first, then scenery, then
  // portraits as they enter.
  const std::string chars = std::string("assets/gfx/") + (hd ? "_hd" : "_orig") + "/cutscenes/char/";
  std::vector<std::string> ids = {"assets/gfx/_hd/ui/cutscene/speech_bubble.png",
                                  "assets/gfx/_hd/ui/cutscene/speech_arrow.png",
                                  "assets/gfx/_hd/ui/cutscene/speech_arrow_2.png",
                                  std::string("assets/gfx/_hd/cutscenes/bkg/") +
                                      (wide ? "wide/" : "") + "harrow_square.png"};
  if (wide) ids.push_back("assets/gfx/_hd/cutscenes/bkg/fore/lamp_post.png");
  for (const char* name : {"wren.png", "light/lamp_wren.png", "brannoc.png"})
    ids.push_back(chars + name);
  return ids;
}

TEST_F(State_CutsceneTest, TheTownScenesOpeningTakesThePicturesItNamedAhead) {
  expectTheTownSceneOpensOnItsPicturesAhead(
      hub, [this] { step(); }, [](bool hd) { return townScenePictures(hd, false); });
}

TEST_F(State_CutsceneTest, TheTownScenesFerrymanStandsCentredBetweenTheTwo) {
  auto s = make<State_Cutscene>(std::optional<std::string>("harrow_town"));
  kite::KtG::switchState(s);
  expectTheFerrymanCentredAndInSight(*s, [this] { step(); });
}

TEST_F(State_CutsceneTest, TheTownScenesNightLightsLieOnlyOnThePortraits) {
  auto s = make<State_Cutscene>(std::optional<std::string>("harrow_town"));
  kite::KtG::switchState(s);
  expectLightsOnlyOverTheirPortraits(*s, [this] { step(); });
}

TEST_F(State_CutsceneTest, TheFirstLineOfTheTownSceneIsDrawnAsItsPicture) {
  auto s = make<State_Cutscene>(std::optional<std::string>("harrow_town"));
  kite::KtG::switchState(s);
  step(2);
  EXPECT_EQ(s->waitTarget, WaitTarget::LEFT_ENTER) << "Wren slides in from the left";
  // Wren's slide takes a number of frames that depends on her width, so the loop runs until the
  // index moves instead of counting frames. Brannoc's entrance is instant and completes within the
  // same run, which brings the scene straight to the line at index 3.
  for (int32_t i = 0; i < 120 && s->commandNum < 3; ++i) step();
  ASSERT_EQ(s->commandNum, 3) << "the offset is set, the portraits enter, the first line waits";
  EXPECT_EQ(s->leftSprite->x, 0);
  // The right portrait rests with its far edge at the screen's edge plus the side's offset. With
  // an offset of -20 on an 800 screen that edge lies at 780, and x is 780 less the portrait's
  // width.
  EXPECT_EQ(s->rightSprite->x, 800 - 20 - s->rightSprite->get_width())
      << "Brannoc enters at once, 20 in from his offset";
  EXPECT_TRUE(s->rightSprite->flipX);
  EXPECT_TRUE(s->leftSpriteLight->visible) << "the lamp lies over Wren";
  EXPECT_NEAR(s->leftSpriteLight_maxAlpha, 0.6, 1e-9);
  EXPECT_EQ(s->firstLine, 3);
  ASSERT_TRUE(s->textBox && s->textBox2);
  EXPECT_EQ(s->textBox->text, "Wren");
  // The spoken words start with a line feed, so the first row of their box is empty; the name is
  // held by the separate textBox. Later tests that read spoken words expect the same leading line
  // feed.
  EXPECT_EQ(s->textBox2->text, "\nThe ford is quiet tonight. Too quiet for a market day.");
  EXPECT_EQ(s->speech_align, "left");
  EXPECT_EQ(s->speech_bubble->x, s->SPEECH_BUBBLE_X) << "a short left portrait";
  EXPECT_EQ(s->speech_arrow->x - s->speech_bubble->x, 20) << "near the bubble's left end";
  EXPECT_EQ(s->speech_arrow->scale->x, -1);
  EXPECT_TRUE(s->backgroundSprite->visible);
  EXPECT_FALSE(s->foregroundLSprite->visible) << "the lamp post is for wide game areas";
  expectNameClearOfTheRim(*s);
  // The bubble's picture is redrawn at the update after the line asked for it.
  step();
  // The mouse cursor is drawn with the game, so it is hidden before a picture is taken; otherwise
  // its place would become part of the comparison. The target starts as opaque black, which gives
  // any spot the game leaves undrawn a fixed colour.
  kite::KtG::mouse->set_visible(false);
  auto picture = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
  picture->draw(*game);
  EXPECT_TRUE(matchesGolden(*picture, "tests/data/cutscene_first.png"));
}

// While Wren slides in, the first line's name and words are laid out ahead: the frame the line
// shows in renders no glyph of its own, and the texts are those of the line.
TEST_F(State_CutsceneTest, TheTownScenesFirstLineFindsItsGlyphsRenderedAhead) {
  auto& glyphs = loom::text::GlyphCache::shared();
  // The glyph cache is shared by the whole process. Emptying it first makes the later sizes count
  // only what this scene renders, not glyphs left by earlier tests that showed the same letters.
  glyphs.clear();
  auto s = make<State_Cutscene>(std::optional<std::string>("harrow_town"));
  kite::KtG::switchState(s);
  step();
  ASSERT_EQ(s->waitTarget, WaitTarget::LEFT_ENTER);
  const size_t opened = glyphs.size();  // the buttons' labels
  size_t before = 0;
  for (int32_t i = 0; i < 120 && s->commandNum < 3; ++i) {
    // The size is taken before each step, so when the loop ends `before` holds the count just
    // ahead of the frame in which the line appeared. Being greater than `opened` shows that the
    // slide frames did the work, and being equal to the final size shows that the line's own frame
    // added nothing.
    before = glyphs.size();
    step();
  }
  ASSERT_EQ(s->commandNum, 3);
  EXPECT_GT(before, opened) << "the line's glyphs, rendered during the slide";
  EXPECT_EQ(glyphs.size(), before) << "glyphs rendered in the frame the line shows in";
  EXPECT_EQ(s->textBox->text, "Wren");
  EXPECT_EQ(s->textBox2->text, "\nThe ford is quiet tonight. Too quiet for a market day.");
}

TEST_F(State_CutsceneTest, AMouseClickOnNextMovesOn) {
  script("<line character='a'/><line character='b'/>");
  auto s = open();
  ASSERT_TRUE(s->btn_next && s->btn_next->visible);
  kite::KtG::mouse->set_visible(false);
  // The pointer is put on the middle of the button, and the move, the press and the release each
  // get a step of their own. Sent all within one frame, they could not be seen as separate changes
  // by code that looks at the input once per update.
  stage->setPointerPosition(s->btn_next->x + s->btn_next->get_width() / 2,
                            s->btn_next->y + s->btn_next->get_height() / 2);
  step();
  stage->dispatchEvent(
      *make<vellum::events::MouseEvent>(vellum::events::MouseEvent::MOUSE_DOWN, true, false));
  step();
  stage->dispatchEvent(
      *make<vellum::events::MouseEvent>(vellum::events::MouseEvent::MOUSE_UP, true, false));
  step(2);
  EXPECT_EQ(s->commandNum, 1);
}

// Each input path pressing "btn_next" during a line moves on to the next line, and only there.
TEST_F(State_CutsceneTest, MouseKeyboardCursorAndPadPressingNextMoveToTheNextLine) {
  enum class Path { MOUSE, KEYBOARD_CURSOR, PAD };
  for (Path path : {Path::MOUSE, Path::KEYBOARD_CURSOR, Path::PAD}) {
    SCOPED_TRACE(static_cast<int>(path));
    // Three lines leave room to notice a press that counts twice: it would land on index 2 instead
    // of 1, whereas with two lines it would end the scene. The device for the pad round is added
    // before the scene opens, so it is there when the screen's cursor is set up.
    script("<line character='a'/><line character='b'/><line character='c'/>");
    Ref<vellum::ui::GameInputDevice> device;
    if (path == Path::PAD) {
      device = make<vellum::ui::GameInputDevice>("Pad", "Pad");
      device->addStandardControls();
      vellum::ui::GameInput::addDevice(device);
    }
    auto s = open();
    ASSERT_EQ(s->waitTarget, WaitTarget::USER_CLICK) << "the first line waits";
    ASSERT_TRUE(s->btn_next && s->btn_next->visible && s->cursor);
    const auto widget = cast<kite::addons::ui::IKtUIWidget>(s->btn_next);
    switch (path) {
      case Path::MOUSE:
        kite::KtG::mouse->set_visible(false);
        stage->setPointerPosition(s->btn_next->x + s->btn_next->get_width() / 2,
                                  s->btn_next->y + s->btn_next->get_height() / 2);
        step();
        stage->dispatchEvent(*make<vellum::events::MouseEvent>(
            vellum::events::MouseEvent::MOUSE_DOWN, true, false));
        step();
        stage->dispatchEvent(*make<vellum::events::MouseEvent>(
            vellum::events::MouseEvent::MOUSE_UP, true, false));
        step(2);
        break;
      case Path::KEYBOARD_CURSOR:
        s->cursor->setDefaultKeys(kite::addons::ui::KtUICursor::KEYS_TAB);
        step();
        // The cursor is moved onto the button directly, so the test does not depend on how many
        // moves of the Tab key separate the widgets. The key is then held for two frames and
        // released for two, a press that must count only once.
        ASSERT_TRUE(s->cursor->jumpTo(widget));
        key("keyDown", kite::input::keyboard::KtKey::ENTER);
        step(2);
        key("keyUp", kite::input::keyboard::KtKey::ENTER);
        step(2);
        break;
      case Path::PAD: {
        step();
        ASSERT_TRUE(s->cursor->get_gamepad());
        s->cursor->setDefaultKeys(kite::addons::ui::KtUICursor::GAMEPAD_DPAD);
        ASSERT_TRUE(s->cursor->jumpTo(widget));
        using kite::input::gamepad::id::XInputID;
        device->setControlValue(XInputID::A, 1);
        step(2);
        device->setControlValue(XInputID::A, 0);
        step(2);
        // Devices are registered globally, so the pad is removed again; left in place, it would be
        // present in later tests as well.
        vellum::ui::GameInput::removeDevice(device);
        break;
      }
    }
    EXPECT_EQ(s->commandNum, 1) << "one press, one line on";
    EXPECT_EQ(s->log.back(), "line b");
    EXPECT_EQ(s->waitTarget, WaitTarget::USER_CLICK) << "the second line waits in turn";
    EXPECT_EQ(s->handOvers, 0);
  }
}

// Reaches the skip button by the cursor and Enter instead of by a direct event. The first of two
// lines is still waiting, so one hand-over and one watched entry can come only from the skip and
// not from the scene running out.
TEST_F(State_CutsceneTest, TheKeyboardCursorPressingSkipEndsTheScene) {
  script("<line character='a'/><line character='b'/>");
  auto s = open();
  ASSERT_TRUE(s->cursor && s->btn_skip);
  s->cursor->setDefaultKeys(kite::addons::ui::KtUICursor::KEYS_TAB);
  step();
  ASSERT_TRUE(s->cursor->jumpTo(cast<kite::addons::ui::IKtUIWidget>(s->btn_skip)));
  key("keyDown", kite::input::keyboard::KtKey::ENTER);
  step(2);
  key("keyUp", kite::input::keyboard::KtKey::ENTER);
  step(2);
  EXPECT_EQ(s->handOvers, 1);
  EXPECT_EQ(watched("s"), 1);
}

TEST_F(State_CutsceneTest, TwoPlaysWithTheSameClicksDrawTheSameFrames) {
  script("<line character='a'/><sfx id='x'/><line character='b'/><line character='c'/>",
         "music='town_theme'");
  auto play = [&] {
    std::vector<uint64_t> digests;
    auto s = open();
    kite::KtG::mouse->set_visible(false);
    for (int32_t frame = 0; frame < 12; ++frame) {
      // A press comes at frames 3, 7 and 11, just before that frame's update. The first runs past
      // the sound to the line at index 2, the second reaches index 3 and the third passes the last
      // command, which leaves commandNum at 4.
      if (frame % 4 == 3) s->onNext();
      // The update is called directly and not through the engine's step, so the engine's elapsed
      // time has to be set by hand. Code that reads the global and code that uses the argument
      // then see the same sixtieth of a second.
      kite::KtG::elapsed = 1.0 / 60;
      s->update(1.0 / 60);
      auto picture = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
      picture->draw(*game);
      uint64_t h = 1469598103934665603ull;
      // Folds every second pixel of every second row into one number. The multiplication after
      // each pixel makes the result depend on the order of the pixels, so the same colours in
      // other places give another digest. Only digests within this run are compared, so the value
      // itself carries no meaning.
      for (int32_t y = 0; y < 600; y += 2)
        for (int32_t x = 0; x < 800; x += 2) h = (h ^ picture->getPixel32(x, y)) * 1099511628211ull;
      digests.push_back(h);
    }
    digests.push_back(static_cast<uint64_t>(s->commandNum));
    return digests;
  };
  const auto first = play();
  const auto second = play();
  EXPECT_EQ(first, second);
  EXPECT_EQ(first.back(), 4u) << "three clicks end the scene of three lines";
}

// --- image lookup ---

class CutsceneLookupTest : public State_CutsceneTest {
 protected:
  // Puts a plain one-coloured picture into the asset library in encoded form, so that loading it
  // goes through the usual decoding. Lookup tests need only the name and take the small default,
  // while tests that measure or read pixels pass a size and a colour.
  void image(const std::string& id, int32_t w = 4, int32_t h = 4, uint32_t colour = 0xFF808080u) {
    auto b = make<vellum::display::BitmapData>(w, h, true, colour);
    library->entries[id] = {"IMAGE", b->encode(b->rect()), ""};
  }
  // A screen not yet set up, with the folders and tables of that style.
  Ref<State_Cutscene> lookup(bool hd, bool wide = false) {
    // The option is set before the scene is built, and the folders, aliases and mouth table that
    // the lookup depends on are then filled in by hand, because this scene is never switched to.
    // The wide flag is set directly, so a wide lookup can be tried on the 800 x 600 area.
    hub->options->set("video.graphics.cutscenes", Dynamic(hd ? "hd" : "original"));
    auto s = make<State_Cutscene>(std::optional<std::string>("s"));
    s->initDirs();
    s->aliases = make<CutsceneAliases>(hd);
    s->mouthIndex = make<MouthIndex>(hd);
    s->USING_WIDE_SCREEN = wide;
    return s;
  }
  // Turns an asset into a word that can be compared: its id if it has one, else "graphic" for a
  // picture built in memory, else "none". The order matters, since only an asset without an id is
  // reported by its graphic.
  static std::string id(const kite::system::KtGraphicAsset& a) {
    return a.assetId() ? *a.assetId() : a.graphic() ? "graphic" : "none";
  }
  const std::string hdChars = "assets/gfx/_hd/cutscenes/char/";
  const std::string origChars = "assets/gfx/_orig/cutscenes/char/";
  const std::string bkg = "assets/gfx/_hd/cutscenes/bkg/";
};

TEST_F(CutsceneLookupTest, EachRuleFindsItsPicture) {
  addText("assets/xml/scenes/aliases.xml",
          "<aliases><alias ids='old' src='ann'/><alias ids='lit' light='glow'/></aliases>");
  image(hdChars + "ann.png");
  image(hdChars + "ann_hd.png");
  image(hdChars + "bob.png");
  image(origChars + "ann.png");
  image(origChars + "ann_hd.png");
  image(bkg + "wide/sky.png");
  image(bkg + "sky.png");
  image(bkg + "fore/a_b_talk.png");
  image(hdChars + "light/a_b_talk.png");
  struct Case {
    bool hd, wide;
    std::string folder, name, want;
  };
  const std::vector<Case> cases = {
      {true, false, "chars", "ann", hdChars + "ann_hd.png"},
      {true, false, "chars", "bob", hdChars + "bob.png"},
      {false, false, "chars", "ann", origChars + "ann.png"},
      {false, false, "chars", "nobody", origChars + "image_not_found.png"},
      {false, false, "chars", "old", origChars + "ann.png"},
      {true, true, "bkg", "sky", bkg + "wide/sky.png"},
      {true, false, "bkg", "sky", bkg + "sky.png"},
      {true, true, "bkg", "none", bkg + "wide/image_not_found.png"},
      {true, false, "fore", "a_talk_b", bkg + "fore/a_b_talk.png"},
      {false, false, "fore", "a_talk_b", bkg + "fore/a_b_talk.png"},
      {true, false, "light", "a_talk_b", hdChars + "light/a_b_talk.png"},
  };
  // The pictures above are chosen so that rules compete. With HD art "ann" takes "ann_hd.png"
  // although "ann.png" exists, while with original art the "_hd" file is passed over even in its
  // own folder. In the foreground and light folders "a_talk_b" finds "a_b_talk.png", the "_talk"
  // being moved to the end.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder + " " + c.name + (c.hd ? " hd" : " original") + (c.wide ? " wide" : ""));
    auto s = lookup(c.hd, c.wide);
    const std::string folder = c.folder == "chars"  ? s->DIR_CHARS
                               : c.folder == "bkg"  ? s->DIR_BACKGROUNDS
                               : c.folder == "fore" ? s->DIR_FOREGROUNDS
                                                    : s->DIR_CHARS_LIGHT;
    EXPECT_EQ(id(s->getCutsceneImage(folder, c.name)), c.want);
  }
  auto s = lookup(false);
  EXPECT_EQ(id(s->getCutsceneImage(s->DIR_CHARS, "nobody", "png", false)), "none");
  EXPECT_EQ(s->imgAlias("old_talk"), "ann_talk");
  // "_talk" is taken out wherever it stands, the remainder is looked up, and "_talk" is put back
  // at the end. So "o_talkld" becomes "old", the alias gives "ann", and the result is "ann_talk".
  // A name without an alias comes back as it was.
  EXPECT_EQ(s->imgAlias("o_talkld"), "ann_talk");
  EXPECT_EQ(s->imgAlias("new_talk"), "new_talk");
  EXPECT_EQ(s->lightAlias("lit_talk"), "glow_talk");
  EXPECT_EQ(s->lightAlias("old"), "old");
  EXPECT_THROW(s->getCutsceneImage(s->DIR_CHARS, "../../x"), vellum::core::Error);
}

TEST_F(CutsceneLookupTest, ATalkingPortraitIsItsBuiltFrameAndExistenceIsTheFileAlone) {
  // The mouth file places the 2 x 2 red mouth at (1,1) of the 6 x 6 grey portrait, covering (1,1)
  // to (2,2). Pixel (1,1) must therefore be red and (3,3) still grey. The request goes through the
  // alias "old", so alias and mouth are resolved together.
  addText(hdChars + "mouth.txt", "ann:1,1\n");
  image(hdChars + "ann.png", 6, 6, 0xFF808080u);
  image(hdChars + "ann_mouth.png", 2, 2, 0xFFFF0000u);
  addText("assets/xml/scenes/aliases.xml", "<aliases><alias ids='old' src='ann'/></aliases>");
  auto s = lookup(true);
  const auto talk = s->getCutsceneImage(s->DIR_CHARS, "old_talk");
  ASSERT_TRUE(talk.graphic()) << id(talk);
  EXPECT_EQ(talk.graphic()->bitmap->getPixel32(1, 1), 0xFFFF0000u);
  EXPECT_EQ(talk.graphic()->bitmap->getPixel32(3, 3), 0xFF808080u);
  EXPECT_TRUE(kite::KtG::bitmap->checkCache(hdChars + "ann_talk.png"));
  EXPECT_TRUE(s->existsCSImage(s->DIR_CHARS, "ann"));
  EXPECT_FALSE(s->existsCSImage(s->DIR_CHARS, "old")) << "an alias target under another name";
  // The built frame is in the graphics cache under "ann_talk.png", but no such file exists.
  // existsCSImage answers for files only and also does not follow aliases, so it says no to both
  // names.
  EXPECT_FALSE(s->existsCSImage(s->DIR_CHARS, "ann_talk")) << "only in the cache";

  // Re-keying moves the cache entry, not the graphic's own key.
  auto sprite = make<kite::KtSprite>(0, 0);
  sprite->loadGraphic(talk);
  const auto own = talk.graphic()->key;
  // The alias is followed here as well: asking for "old" re-keys the sprite's cache entry to
  // "ann.png", and the former entry "ann_talk.png" is gone. The graphic object stays the same one,
  // which the identity check after this shows.
  s->fixStoredKey(sprite, s->DIR_CHARS, "old");
  EXPECT_EQ(kite::KtG::bitmap->get(hdChars + "ann.png"), talk.graphic());
  EXPECT_FALSE(kite::KtG::bitmap->checkCache(hdChars + "ann_talk.png"));
  EXPECT_EQ(talk.graphic()->key, own);
  // Three calls that must change nothing: the text "null" as the old key, no new key, and an old
  // key the cache does not hold. The last two checks show that no entry "x" arose and that the
  // existing entry is still in place.
  s->changeKey(std::string("null"), std::string("x"));
  s->changeKey(hdChars + "ann.png", std::nullopt);
  s->changeKey(std::string("nothing"), std::string("x"));
  EXPECT_FALSE(kite::KtG::bitmap->checkCache("x"));
  EXPECT_EQ(kite::KtG::bitmap->get(hdChars + "ann.png"), talk.graphic());
}

TEST_F(CutsceneLookupTest, BackgroundsArePlainImagesElseStitchedElseThePlaceholder) {
  image(bkg + "p.png");
  image(bkg + "j.jpg");
  image(bkg + "wide/p.png");
  image(bkg + "base.png", 8, 6, 0xFF0000FFu);
  image(bkg + "dot.png", 2, 2, 0xFFFF0000u);
  // A trailing line feed gives an empty last entry, which is skipped.
  addText(bkg + "s.stitch.txt", "base.png\ndot.png:1,1\n");
  addText(bkg + "s_hd.stitch.txt", "base.png\ndot.png:5,3\n");
  addText(bkg + "nobase.stitch.txt", "missing.png\nbase.png\ndot.png\n");
  struct Case {
    bool hd, wide;
    std::string name, want;
  };
  const std::vector<Case> cases = {
      {false, false, "p", bkg + "p.png"},
      {false, true, "p", bkg + "wide/p.png"},
      {false, false, "j", bkg + "j.jpg"},
      {false, false, "s", bkg + "s.stitch.txt"},
      {true, false, "s", bkg + "s_hd.stitch.txt"},
      {false, false, "s.stitch", bkg + "s.stitch.txt"},
      {false, false, "nothing", bkg + "image_not_found.png"},
      {false, true, "nothing", bkg + "wide/image_not_found.png"},
      {false, false, "nobase", bkg + "image_not_found.png"},
  };
  // The style is switched between cases through the option alone, as getBkgImage is static and
  // takes only the name and the aspect. The name may also be given with ".stitch" already attached
  // and finds the same file.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + (c.hd ? " hd" : " original") + (c.wide ? " wide" : ""));
    hub->options->set("video.graphics.cutscenes", Dynamic(c.hd ? "hd" : "original"));
    EXPECT_EQ(id(UU::getBkgImage(c.name, c.wide)), c.want);
  }
  auto plain = kite::KtG::bitmap->get(bkg + "s.stitch.txt");
  auto hd = kite::KtG::bitmap->get(bkg + "s_hd.stitch.txt");
  ASSERT_TRUE(plain && hd);
  EXPECT_EQ(plain->bitmap->getPixel32(1, 1), 0xFFFF0000u);
  EXPECT_EQ(hd->bitmap->getPixel32(5, 3), 0xFFFF0000u);
  EXPECT_EQ(hd->bitmap->getPixel32(1, 1), 0xFF0000FFu);
  EXPECT_FALSE(kite::KtG::bitmap->checkCache(bkg + "nobase.stitch.txt"));
}

TEST_F(CutsceneLookupTest, TheSampleScenesPicturesAreFoundInBothStylesAndAspects) {
  for (const bool hd : {true, false})
    for (const bool wide : {true, false}) {
      SCOPED_TRACE(std::string(hd ? "hd" : "original") + (wide ? " wide" : ""));
      auto s = lookup(hd, wide);
      for (const char* name : {"harrow_square", "ford_night"}) {
        const std::string got = id(UU::getBkgImage(name, wide));
        EXPECT_EQ(got.find("image_not_found"), std::string::npos) << name << " " << got;
        EXPECT_TRUE(State_Cutscene::loadSource(make<kite::KtSprite>(0, 0), UU::getBkgImage(name, wide)));
      }
      for (const char* name : {"wren", "brannoc", "wren_talk", "wren_cloak_talk", "brannoc_talk"}) {
        const auto got = s->getCutsceneImage(s->DIR_CHARS, name);
        EXPECT_EQ(id(got).find("image_not_found"), std::string::npos) << name;
      }
      for (const char* name : {"lamp_wren", "fire_brannoc"})
        EXPECT_TRUE(s->existsCSImage(s->DIR_CHARS_LIGHT, name)) << name;
      EXPECT_EQ(id(s->getCutsceneImage(s->DIR_FOREGROUNDS, "lamp_post")), s->DIR_FOREGROUNDS + "lamp_post.png");
    }
}

// --- the frame update ---

class CutsceneFrameTest : public State_CutsceneTest {
 protected:
  Ref<ScriptedCutscene> scene() {
    // Four waiting commands give the test room for three completions: each one moves commandNum up
    // by one and stops at the next wait. Clearing the wait after opening lets a test set the kind
    // of wait it wants to see completed.
    script("<wait_for_click/><wait_for_click/><wait_for_click/><wait_for_click/>");
    auto s = open();
    s->waitTarget = WaitTarget::NONE;
    return s;
  }
  static void tick(const Ref<ScriptedCutscene>& s, double dt = 1.0 / 60) {
    // Only the scene's update runs, with a time step the test chooses; the engine's other parts
    // stand still. That allows steps such as a quarter of a second, whose results can be worked
    // out exactly.
    kite::KtG::elapsed = dt;
    s->update(dt);
  }
};

TEST_F(CutsceneFrameTest, AnEntranceThatOvershootsIsSnappedOntoItsRestingPlace) {
  struct Case {
    WaitTarget target;
    const char* midSide;
    double start, speed;
  };
  const Case cases[] = {
      {WaitTarget::LEFT_ENTER, "", -5, 800},
      {WaitTarget::RIGHT_ENTER, "", 710, -800},
      {WaitTarget::MID_ENTER, "left", 295, 800},
      {WaitTarget::MID_ENTER, "right", 305, -800},
      {WaitTarget::MID_ENTER, "up", 305, -800},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.target)) + c.midSide);
    // A speed of 800 covers about 13.3 pixels in a sixtieth of a second. From -5 that reaches 8.3,
    // past the resting place 0, and must be set back to it. The right side rests at 800 - 100 - 10
    // = 690, so from 710 the first step reaches 696.7 and only the second passes it.
    auto s = scene();
    const int32_t before = s->commandNum;
    Ref<kite::KtSprite> sprite = c.target == WaitTarget::LEFT_ENTER    ? s->leftSprite
                                 : c.target == WaitTarget::RIGHT_ENTER ? s->rightSprite
                                                                       : s->midSprite;
    sprite->makeGraphic(100, 200);
    s->offset_right.x = -10;
    s->midTargetX = 300;
    // The side decides the direction in which the middle portrait must pass its target. From the
    // left it moves to the right; the cases "right" and "up" both start beyond the target and move
    // to the left.
    s->midTargetSide = c.midSide;
    sprite->x = c.start;
    sprite->velocity->set(c.speed, 0);
    s->waitTarget = c.target;
    tick(s);
    const double rest = c.target == WaitTarget::LEFT_ENTER    ? 0
                        : c.target == WaitTarget::RIGHT_ENTER ? 800 - 100 - 10
                                                              : 300;
    if (c.target == WaitTarget::RIGHT_ENTER) {
      // 710 less one step is still 6.7 px short: one more step.
      EXPECT_EQ(s->commandNum, before);
      tick(s);
    }
    EXPECT_EQ(sprite->x, rest);
    // The speed has to be cleared along with the snap, or the portrait would go on drifting from
    // its resting place in the frames that follow.
    EXPECT_EQ(sprite->velocity->x, 0);
    EXPECT_EQ(s->commandNum, before + 1);
  }
}

TEST_F(CutsceneFrameTest, FadesFinishTheStepAfterTheyReachTheirEnd) {
  auto s = scene();
  const int32_t before = s->commandNum;
  s->leftSprite->makeGraphic(100, 200);
  s->leftSprite->set_alpha(0.5);
  s->leftFadeVelocity = 2;
  s->leftEntering = true;
  s->waitTarget = WaitTarget::LEFT_ENTER_FADE;
  // From alpha 0.5 a fade speed of 2 over a quarter second gives exactly 1. The end is noticed by
  // the next update and not by the one that reaches it, so commandNum stays unchanged here and
  // moves only after the second step.
  tick(s, 0.25);
  EXPECT_EQ(s->leftSprite->alpha, 1);
  EXPECT_EQ(s->commandNum, before) << "alpha reached 1 in this step";
  tick(s, 0.25);
  EXPECT_EQ(s->commandNum, before + 1);
  EXPECT_EQ(s->leftFadeVelocity, 0);
  EXPECT_FALSE(s->leftEntering);

  // The fade-out ends with the side reset: alpha 1, still, at (-10, -10), 1 by 1, light hidden.
  s->leftSpriteLight->set_visible(true);
  s->leftFadeVelocity = -4;
  s->waitTarget = WaitTarget::LEFT_EXIT_FADE;
  tick(s, 0.25);
  EXPECT_EQ(s->leftSprite->alpha, 0);
  EXPECT_EQ(s->commandNum, before + 1);
  tick(s, 0.25);
  EXPECT_EQ(s->commandNum, before + 2);
  EXPECT_EQ(s->leftSprite->alpha, 1);
  EXPECT_EQ(s->leftFadeVelocity, 0);
  EXPECT_EQ(s->leftSprite->x, -10);
  EXPECT_EQ(s->leftSprite->y, -10);
  EXPECT_EQ(s->leftSprite->get_pixels()->width(), 1);
  EXPECT_EQ(s->leftSprite->get_pixels()->height(), 1);
  EXPECT_FALSE(s->leftSpriteLight->visible);

  // The background overlay fades in by engine time and hands its picture over.
  s->backgroundOver->makeGraphic(7, 5, 0xFF00FF00u);
  s->backgroundOver->set_visible(true);
  s->backgroundOver->set_alpha(0.5);
  s->waitTarget = WaitTarget::BACKGROUND_FADE;
  tick(s, 0.5);
  EXPECT_EQ(s->commandNum, before + 2);
  tick(s, 0.5);
  EXPECT_EQ(s->commandNum, before + 3);
  EXPECT_FALSE(s->backgroundOver->visible);
  EXPECT_TRUE(s->backgroundSprite->visible);
  EXPECT_EQ(s->backgroundSprite->get_pixels()->width(), 7);
}

TEST_F(CutsceneFrameTest, BothSidesLeavingResetEachSideOnceAndEndWithTheSecond) {
  auto s = scene();
  const int32_t before = s->commandNum;
  for (const auto& p : {s->leftSprite, s->rightSprite}) p->makeGraphic(100, 200);
  s->leftSprite->x = 0;
  s->leftSprite->velocity->set(-600, 0);
  s->rightSprite->x = 795;
  s->rightSprite->velocity->set(600, 0);
  s->waitTarget = WaitTarget::BOTH_EXIT;
  // The right portrait moves from 795 to 805, beyond the 800 screen, and is reset in this very
  // step. The left one moves 10 pixels a step and is 100 wide, so it needs about ten steps to
  // leave; after six it is at -60 and the command still waits.
  tick(s);
  EXPECT_EQ(s->rightSprite->x, -10) << "out and reset";
  EXPECT_EQ(s->rightSprite->velocity->x, 0);
  // Moved by hand after its reset: still out, not reset again.
  s->rightSprite->x = 400;
  for (int32_t i = 0; i < 5; ++i) tick(s);
  EXPECT_EQ(s->commandNum, before);
  EXPECT_EQ(s->rightSprite->x, 400);
  for (int32_t i = 0; i < 10 && s->commandNum == before; ++i) tick(s);
  EXPECT_EQ(s->commandNum, before + 1);
  EXPECT_EQ(s->leftSprite->x, -10);
  EXPECT_EQ(s->rightSprite->x, 400);

  // Fading together: both out in the same step, which completes.
  for (const auto& p : {s->leftSprite, s->rightSprite}) {
    p->makeGraphic(100, 200);
    p->set_alpha(1);
  }
  // Both alphas fall from 1 to 0 in the first half second, and the following update finishes both
  // sides in one completion. commandNum rises by one and not by two, as the pair belongs to a
  // single command.
  s->leftFadeVelocity = s->rightFadeVelocity = -2;
  s->waitTarget = WaitTarget::BOTH_EXIT_FADE;
  tick(s, 0.5);
  EXPECT_EQ(s->commandNum, before + 1);
  tick(s, 0.5);
  EXPECT_EQ(s->commandNum, before + 2);
  EXPECT_EQ(s->leftFadeVelocity, 0);
  EXPECT_EQ(s->rightFadeVelocity, 0);
  EXPECT_EQ(s->leftSprite->alpha, 1);
  EXPECT_EQ(s->rightSprite->alpha, 1);
}

TEST_F(CutsceneFrameTest, TheMiddleIsHeldAtItsHeightAndLightsFollowCappedButNotUnderNone) {
  auto s = scene();
  s->midSprite->makeGraphic(100, 200);
  s->midSprite->x = 700;
  s->midSprite->y = 123;
  s->midSprite->velocity->set(-60, 0);
  s->midTargetX = 300;
  s->midTargetSide = "right";
  // A raw height of -1 means that none was given, and the sprite then keeps the y of its entrance,
  // here 123. With a height of 300 the update sets y in each frame while the entrance runs, so a
  // value written by hand during it does not last.
  s->midYRaw = -1;
  s->waitTarget = WaitTarget::MID_ENTER;
  tick(s);
  EXPECT_EQ(s->midSprite->y, 123) << "no height: the entrance's y stays";
  s->midYRaw = 300;
  tick(s);
  EXPECT_EQ(s->midSprite->y, 300);
  s->waitTarget = WaitTarget::NONE;
  s->midSprite->velocity->set(0, 0);

  s->leftSprite->makeGraphic(100, 200);
  s->leftSprite->x = 40;
  s->leftSprite->set_alpha(1);
  s->leftSpriteLight->makeGraphic(100, 200);
  s->leftSpriteLight->set_visible(true);
  s->leftSpriteLight_maxAlpha = 0.6;
  // The light does not follow its portrait while nothing is awaited. Under a wait for the player
  // it takes the portrait's x, and its alpha is held to its own maximum, 0.6 for a portrait at
  // alpha 1. The portrait's own alpha is not touched.
  tick(s);
  EXPECT_NE(s->leftSpriteLight->x, 40) << "nothing follows under NONE";
  s->waitTarget = WaitTarget::USER_CLICK;
  tick(s);
  EXPECT_EQ(s->leftSpriteLight->x, 40);
  EXPECT_NEAR(s->leftSpriteLight->alpha, 0.6, 1e-9);
  EXPECT_EQ(s->leftSprite->alpha, 1);
}

// --- pictures ---

// The same game on a stage of another size: the first game is taken off and another started.
template <int32_t W, int32_t H>
class SizedCutsceneTest : public CutsceneLookupTest {
 protected:
  // The order matters. The base fixture starts a game at its own size, a blank state takes over
  // from its first screen, that game leaves the stage, and only then is the stage resized and a
  // new game started on it. A game started before the resize would begin with the old area.
  void SetUp() override {
    CutsceneLookupTest::SetUp();
    kite::KtG::switchState(make<kite::KtState>());
    frame(17);
    game->get_parent()->removeChild(game);
    stage->setStageSize(W, H);
    start();
    frame(0);
  }
};

// On a 1280 × 720 stage.
class WideCutsceneTest : public SizedCutsceneTest<1280, 720> {};

TEST_F(WideCutsceneTest, TheTownScenesOpeningTakesThePicturesItNamedAhead) {
  expectTheTownSceneOpensOnItsPicturesAhead(
      hub, [this] { step(); }, [](bool hd) { return townScenePictures(hd, true); });
}

TEST_F(WideCutsceneTest, TheSampleBackgroundATalkingPortraitAndTheBubbleGroup) {
  hub->options->set("video.graphics.cutscenes", Dynamic("hd"));
  auto s = make<State_Cutscene>(std::optional<std::string>("harrow_town"));
  kite::KtG::switchState(s);
  for (int32_t i = 0; i < 120 && s->commandNum < 3; ++i) step();
  ASSERT_EQ(s->commandNum, 3) << "the first line";
  ASSERT_EQ(kite::KtG::width, 1280);
  ASSERT_TRUE(s->USING_WIDE_SCREEN);
  ASSERT_TRUE(s->backgroundSprite->visible);
  expectNameClearOfTheRim(*s);
  EXPECT_TRUE(s->foregroundLSprite->visible) << "the lamp post is for wide game areas";
  const auto talk = s->getCutsceneImage(s->DIR_CHARS, "wren_talk");
  ASSERT_TRUE(talk.graphic()) << "the frame is built from the mouth file";
  // From here the portrait and its light are placed by hand through the same static loader the
  // screen offers. The picture is loaded before it is scaled, and y is worked out last, because
  // the height is known only after scaling. The portrait stands on the lower edge of the 720 area.
  ASSERT_TRUE(State_Cutscene::loadSource(s->leftSprite, talk));
  s->scalifySprite(s->leftSprite, s->CHAR_SCALE_VALUE);
  s->leftSprite->x = 0;
  s->leftSprite->y = 720 - s->leftSprite->get_height();
  ASSERT_TRUE(State_Cutscene::loadSource(s->leftSpriteLight, s->getCutsceneImage(s->DIR_CHARS_LIGHT, "lamp_wren")));
  s->scalifySprite(s->leftSpriteLight, s->CHAR_SCALE_VALUE);
  s->leftSpriteLight->set_visible(true);
  s->leftSpriteLight_maxAlpha = 0.6;
  s->speech_arrow->set_visible(true);
  // The bubble's parts are drawn into one composite, so showing the arrow afterwards needs a
  // refresh before it appears in it. The composite is then shown at alpha 0.9 as a whole.
  s->group_speech_bubble->refresh();
  step(2);
  EXPECT_NEAR(s->leftSpriteLight->alpha, 0.6, 1e-9);
  EXPECT_EQ(s->leftSpriteLight->x, s->leftSprite->x);
  EXPECT_NEAR(s->group_speech_bubble->_composite->alpha, 0.9, 1e-9);
  // The light is laid over its portrait by the portrait commands; here it only follows.
  s->leftSpriteLight->set_visible(false);
  step();
  kite::KtG::mouse->set_visible(false);
  auto picture = make<vellum::display::BitmapData>(1280, 720, false, 0xFF000000u);
  picture->draw(*game);
  EXPECT_TRUE(matchesGolden(*picture, "tests/data/cutscene_wide.png"));
}

// The town scene's first line, Wren's from the left, whose portrait is short: the mirrored
// arrow stands near the bubble's left end, as far in as at 800x600 (20 pixels) scaled by the
// height, not in the bubble's middle where the room a wider window leaves would put it.
TEST_F(WideCutsceneTest, AShortLeftPortraitsArrowStandsByTheBubblesLeftEnd) {
  auto s = make<State_Cutscene>(std::optional<std::string>("harrow_town"));
  kite::KtG::switchState(s);
  for (int32_t i = 0; i < 120 && s->commandNum < 3; ++i) step();
  ASSERT_EQ(s->commandNum, 3) << "the first line";
  ASSERT_EQ(s->speech_align, "left");
  ASSERT_EQ(s->speech_bubble->x, s->SPEECH_BUBBLE_X) << "a short left portrait";
  // The inset of 20 pixels grows with the height, by 720 / 600 = 1.2, to 24. The tolerance of 2
  // leaves room for rounding to whole pixels.
  EXPECT_NEAR(s->speech_arrow->x - s->speech_bubble->x, 20 * 720 / 600.0, 2);
}

// The scene's scaled pictures keep their sampled rows while a line waits: after still frames,
// a new portrait, light, place or line is drawn as it is now, the same picture as one drawn
// with nothing kept, never the rows of the still frames.
TEST_F(WideCutsceneTest, AChangeAfterStillFramesIsDrawnAsItIsNow) {
  hub->options->set("video.graphics.cutscenes", Dynamic("hd"));
  auto s = make<State_Cutscene>(std::optional<std::string>("harrow_town"));
  kite::KtG::switchState(s);
  for (int32_t i = 0; i < 120 && s->commandNum < 3; ++i) step();
  ASSERT_EQ(s->commandNum, 3) << "the first line";
  kite::KtG::mouse->set_visible(false);
  const Ref<kite::KtSprite> layers[] = {s->backgroundSprite, s->backgroundOver, s->midSprite,
                                        s->midSpriteLight,   s->midgroundSprite, s->leftSprite,
                                        s->leftSpriteLight,  s->rightSprite,     s->rightSpriteLight,
                                        s->foregroundLSprite, s->foregroundRSprite};
  for (const auto& layer : layers) ASSERT_TRUE(cast<StillSprite>(layer));
  // Turns the keeping of sampled rows on or off for all eleven layers at once. The cast is checked
  // for each layer just above, so it cannot give null in here.
  const auto keep = [&](bool on) {
    for (const auto& layer : layers) cast<StillSprite>(layer)->keeping = on;
  };
  const auto shot = [&] {
    auto picture = make<vellum::display::BitmapData>(1280, 720, false, 0xFF000000u);
    picture->draw(*game);
    return picture;
  };
  const auto same = [](const vellum::display::BitmapData& a, const vellum::display::BitmapData& b) {
    return std::equal(a.data(), a.data() + 1280 * 720, b.data());
  };
  const auto portrait = [&](const char* image, const char* light) {
    ASSERT_TRUE(State_Cutscene::loadSource(s->leftSprite, s->getCutsceneImage(s->DIR_CHARS, image)));
    s->scalifySprite(s->leftSprite, s->CHAR_SCALE_VALUE);
    s->leftSprite->x = 0;
    s->leftSprite->y = 720 - s->leftSprite->get_height();
    ASSERT_TRUE(State_Cutscene::loadSource(s->leftSpriteLight,
                                           s->getCutsceneImage(s->DIR_CHARS_LIGHT, light)));
    s->scalifySprite(s->leftSpriteLight, s->CHAR_SCALE_VALUE);
    s->leftSpriteLight->set_visible(true);
    s->leftSpriteLight_maxAlpha = 0.6;
  };
  struct Change {
    const char* name;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"another portrait", [&] { portrait("brannoc", "lamp_wren"); }},
      {"another light", [&] { portrait("wren_talk", "fire_brannoc"); }},
      {"the portrait a pixel to the right", [&] { s->leftSprite->x += 1; }},
      {"a new line", [&] {
         s->lineCommand(std::string("brannoc"), std::string("Mind the ferry."), std::string("left"),
                        false, 0, false, 0, "white", false, "");
       }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    // Each round starts again from the same portrait and light, and three steps follow so that
    // there are rows to keep. Without them the change would be drawn afresh anyway and the test
    // would show nothing.
    portrait("wren_talk", "lamp_wren");
    step(3);
    const auto still = shot();
    c.apply();
    step();
    const auto now = shot();
    // The reference is the same scene drawn with keeping off: any difference between the two
    // pictures would come from rows that were kept too long. Keeping is turned on again for the
    // next round.
    keep(false);
    step();
    const auto unkept = shot();
    keep(true);
    // This guards the comparison that follows. If the change made no visible difference, a picture
    // drawn from stale rows would still equal the reference.
    EXPECT_FALSE(same(*now, *still)) << "the change shows";
    EXPECT_TRUE(same(*now, *unkept));
  }
}

TEST_F(WideCutsceneTest, TheTownScenesFerrymanStandsCentredBetweenTheTwo) {
  auto s = make<State_Cutscene>(std::optional<std::string>("harrow_town"));
  kite::KtG::switchState(s);
  expectTheFerrymanCentredAndInSight(*s, [this] { step(); });
}

TEST_F(WideCutsceneTest, TheTownScenesNightLightsLieOnlyOnThePortraits) {
  hub->options->set("video.graphics.cutscenes", Dynamic("hd"));
  auto s = make<State_Cutscene>(std::optional<std::string>("harrow_town"));
  kite::KtG::switchState(s);
  expectLightsOnlyOverTheirPortraits(*s, [this] { step(); });
}

// A window wider than 16:9 (2560 x 1080, 21:9): the scene's art is drawn for 16:9 at the
// widest, so its stage is the 16:9 middle of the window, as the backdrops are; the portraits,
// the bubble and the ferryman stand on it, not on the black bands beside it (the left figure
// stood at 5-535 and the bubble at 38-1393 by the window's edges), and so does the band under
// the buttons. The name stands the 600-row bubble's inset inside it, scaled.
class UltraWideCutsceneTest : public SizedCutsceneTest<2560, 1080> {};

TEST_F(UltraWideCutsceneTest, TheSceneStandsOnTheSixteenByNineStage) {
  auto s = make<State_Cutscene>(std::optional<std::string>("harrow_town"));
  kite::KtG::switchState(s);
  playTownSceneToLine(*s, 7, [this] { step(); });
  ASSERT_EQ(kite::KtG::width, 2560);
  // The stage takes its width from the height, 1080 x 16 / 9 = 1920, and the remaining 640 are
  // split into two bands, which puts the camera at 320. Sprite positions count from the stage's
  // edge, so 0 to 1920 is the range that lies on it.
  EXPECT_EQ(s->SCREEN_WIDTH, 1920);
  ASSERT_TRUE(kite::KtG::camera);
  EXPECT_EQ(kite::KtG::camera->x, 320) << "the stage centred";
  EXPECT_EQ(kite::KtG::camera->width, 1920);
  for (const auto& [what, sprite] : {std::pair("Wren", s->leftSprite),
                                     std::pair("the ferryman", s->midSprite),
                                     std::pair("Brannoc", s->rightSprite),
                                     std::pair("the bubble", s->speech_bubble)}) {
    ASSERT_TRUE(sprite->visible) << what;
    EXPECT_GE(sprite->x, 0) << what << " on the left band";
    EXPECT_LE(sprite->x + sprite->get_width(), 1920) << what << " on the right band";
  }
  EXPECT_NEAR(s->backgroundSprite->x, 0, 1) << "the backdrop fills the stage";
  ASSERT_TRUE(s->ui_chrome);
  EXPECT_EQ(s->ui_chrome->x, 0);
  EXPECT_EQ(s->ui_chrome->get_width(), 1920) << "the band spans the stage";
  // Distances grow with 1080 / 600 = 1.8, so the 7 pixels become 12.6, and the fraction is cut off
  // to give 12.
  EXPECT_EQ(s->textBox->x - s->speech_bubble->x, std::trunc(7 * 1.8)) << "the name's inset";
  // The buttons stand where the window puts them: Skip in its middle.
  ASSERT_TRUE(s->btn_skip);
  // The button's x counts from the stage, so the camera's x is added to get its place in the
  // window. The expected middle is 1280 less 4 scaled pixels, 1272.8.
  EXPECT_NEAR(kite::KtG::camera->x + s->btn_skip->x + s->btn_skip->get_width() / 2, 1280 - 4 * 1.8,
              1);
}

TEST_F(WideCutsceneTest, ANarrationCardOverItsImageIsDrawnAsItsPicture) {
  script("<narration text='Dawn at the ford.' sub_text='The ferry crossed with two fares.' "
         "sub_sub_text='*And no turnips.' image='harrow_square'/>");
  auto s = open();
  ASSERT_EQ(s->waitTarget, WaitTarget::USER_CLICK);
  ASSERT_TRUE(s->USING_WIDE_SCREEN);
  // The three texts have boxes of their own, and all three must show before the picture is taken.
  // The narration is the screen's own even without `drawn`, because the scripted scene replaces
  // only lines and entrances.
  ASSERT_TRUE(s->narrBox->visible && s->narrBoxSub->visible && s->narrBoxSubSub->visible);
  step(2);
  kite::KtG::mouse->set_visible(false);
  auto picture = make<vellum::display::BitmapData>(1280, 720, false, 0xFF000000u);
  picture->draw(*game);
  EXPECT_TRUE(matchesGolden(*picture, "tests/data/cutscene_narration.png"));
}

// --- portrait commands ---

class PortraitCommandTest : public CutsceneLookupTest {
 protected:
  Ref<ScriptedCutscene> scene(bool hd = false) {
    // The art style must be chosen before the scene opens, as its folders and tables are set up
    // then. The four waits serve the same purpose as in the frame tests: commands called directly
    // can complete without running off the end of the script.
    hub->options->set("video.graphics.cutscenes", Dynamic(hd ? "hd" : "original"));
    script("<wait_for_click/><wait_for_click/><wait_for_click/><wait_for_click/>");
    auto s = open();
    s->waitTarget = WaitTarget::NONE;
    return s;
  }
  static void enter(const Ref<ScriptedCutscene>& s, const std::string& side, bool instant = false,
                    bool fade = false, const std::string& image = "", double midY = -1,
                    double midX = -1, const std::string& light = "") {
    // Naming the base class calls the screen's own entrance and passes over the simplified one of
    // the scripted scene. The value -1 for a middle place means that none was given.
    s->State_Cutscene::enterCommand(image, side, instant, fade, "", light, midY, midX);
  }
  static double stand(const Ref<ScriptedCutscene>& s, double height) {
    // The y at which a portrait of this height stands with its feet on the upper edge of the band
    // under the buttons.
    return s->ui_chrome->y - height;
  }
};

TEST_F(PortraitCommandTest, EntrancesStartWhereTheirKindSaysAndRestOnTheirPlace) {
  auto s = scene();
  enter(s, "left");
  EXPECT_EQ(s->leftSprite->get_pixels()->width(), 300) << "no image: the white stand-in";
  EXPECT_EQ(s->leftSprite->get_pixels()->getPixel32(10, 10), 0xFFFFFFFFu);
  EXPECT_FALSE(s->leftSprite->flipX);
  // A slide starts just outside the screen, one portrait width to the left of it. At a speed of
  // 800 the 300 pixels take 0.375 seconds, about 23 frames, well within the loop's limit of 90.
  EXPECT_EQ(s->leftSprite->x, -300);
  EXPECT_EQ(s->leftSprite->y, stand(s, 400));
  EXPECT_EQ(s->leftSprite->velocity->x, 800);
  EXPECT_EQ(s->waitTarget, WaitTarget::LEFT_ENTER);
  EXPECT_TRUE(s->leftEntering);
  for (int32_t i = 0; i < 90 && s->waitTarget == WaitTarget::LEFT_ENTER; ++i) {
    kite::KtG::elapsed = 1.0 / 60;
    s->update(1.0 / 60);
  }
  EXPECT_EQ(s->leftSprite->x, 0);
  EXPECT_EQ(s->waitTarget, WaitTarget::USER_CLICK) << "completed; the next command waits";

  s->waitTarget = WaitTarget::NONE;
  enter(s, "right", true, true);
  EXPECT_EQ(s->waitTarget, WaitTarget::NONE) << "instant wins over fade";
  EXPECT_EQ(s->rightSprite->x, 500);
  EXPECT_TRUE(s->rightSprite->flipX);
  EXPECT_EQ(s->rightSprite->alpha, 1);

  struct Mid {
    const char* side;
    bool instant;
    double midY, midX;
    double x, velocity, y;
    const char* target;
  };
  const Mid mids[] = {
      {"mid", true, 300, 400, 400, 0, 300, ""},
      {"mid", false, 300, 400, 800 + 300, -800, 300, ""},
      {"mid_", false, 300, 400, -300, 800, 300, "left"},
      {"mid_right", true, -1, 100, 100, 0, -1, "right"},
  };
  // An instant entrance stands on its target at once with no speed. A sliding "mid" starts from
  // the right at 800 + 300 = 1100, while "mid_", with nothing after the underscore, is treated as
  // coming from the left and starts at -300. Without a height the middle stands 25 pixels higher
  // than a side portrait would.
  for (const auto& m : mids) {
    SCOPED_TRACE(m.side);
    s->waitTarget = WaitTarget::NONE;
    // The speed is cleared by hand so that the zero expected for an instant entrance comes from a
    // known start and not from the slide of the case before it.
    s->midSprite->velocity->set(0, 0);
    enter(s, m.side, m.instant, false, "", m.midY, m.midX);
    EXPECT_EQ(s->midSprite->x, m.x);
    EXPECT_EQ(s->midSprite->velocity->x, m.velocity);
    EXPECT_EQ(s->midTargetX, m.midX);
    EXPECT_EQ(s->midTargetSide, m.target);
    EXPECT_EQ(s->midYRaw, m.midY);
    EXPECT_EQ(s->midSprite->y, m.midY == -1 ? stand(s, 400) - 25 : m.y);
    EXPECT_EQ(s->waitTarget, m.instant ? WaitTarget::NONE : WaitTarget::MID_ENTER);
  }
}

TEST_F(WideCutsceneTest, TheMiddleRestsOnTheCentred4By3Picture) {
  script("<wait_for_click/><wait_for_click/>");
  auto s = open();
  s->State_Cutscene::enterCommand(std::string(), std::string("mid"), true, false, "", "", 300, 400);
  EXPECT_EQ(s->getFourByThreeWidth(), 960);
  EXPECT_EQ(s->getWidescreenWidthExtra(), 320);
  // Middle places are given for an 800-wide picture. That picture is 960 wide here and has 160
  // pixels on either side, so 400 becomes 400 x 1.2 + 160 = 640, and the height 300 becomes 360.
  // The left offset of 10 is stretched by the full 1.6 to 16 and moves only the target of the left
  // side.
  EXPECT_EQ(s->midSprite->x, 640);
  EXPECT_EQ(s->midSprite->y, 360);
  s->setOffsetCommand(std::string("left"), 10, 0);
  EXPECT_EQ(s->getMidTargetX(std::string("left"), 400), 656);
  EXPECT_EQ(s->getMidTargetX(std::string("up"), 400), 640);
}

TEST_F(PortraitCommandTest, AnOffsetPlacesEveryLaterKindOfEntrance) {
  auto s = scene();
  s->setOffsetCommand(std::string("right"), 20, 5);
  EXPECT_EQ(s->offset_right.x, 20);
  EXPECT_EQ(s->offset_right.y, 5);
  // "middle" is not a side that has an offset, so the call is ignored and the left side's offset
  // stays at zero.
  s->setOffsetCommand(std::string("middle"), 99, 99);
  EXPECT_EQ(s->offset_left.x, 0);
  for (const auto& [instant, fade] : {std::pair{true, false}, {false, true}, {false, false}}) {
    SCOPED_TRACE(std::to_string(instant) + std::to_string(fade));
    s->waitTarget = WaitTarget::NONE;
    enter(s, "right", instant, fade);
    // The same loop serves all three kinds. An instant entrance leaves it immediately, while a
    // fade or a slide runs until its completion reaches the next waiting command. All must end at
    // 800 - 300 + 20 = 520.
    for (int32_t i = 0; i < 90 && s->waitTarget != WaitTarget::NONE &&
                        s->waitTarget != WaitTarget::USER_CLICK;
         ++i) {
      kite::KtG::elapsed = 1.0 / 60;
      s->update(1.0 / 60);
    }
    EXPECT_EQ(s->rightSprite->x, 800 - 300 + 20);
  }
}

TEST_F(PortraitCommandTest, ExitsLeaveByTheirSideAndBothClearsTheBubble) {
  auto s = scene();
  enter(s, "left", true);
  enter(s, "right", true);
  s->group_speech_bubble->set_visible(true);
  s->speech_bubble->set_visible(true);
  s->textBox->set_text("Wren");
  s->State_Cutscene::exitCommand(std::string("left"), false, false, "", -1, -1);
  EXPECT_TRUE(s->group_speech_bubble->visible) << "no line yet: the bubble stays";
  EXPECT_EQ(s->waitTarget, WaitTarget::LEFT_EXIT);
  // The slide started just above is stopped by hand so that it does not mix with the instant exit
  // of both sides.
  s->leftSprite->velocity->set(0, 0);
  s->waitTarget = WaitTarget::NONE;
  // Whether the bubble is cleared depends on the side of the last line: with no line spoken yet it
  // stays, and with the speaker on the left an exit of both sides clears the names, the words and
  // the bubble.
  s->speech_align = "left";
  s->State_Cutscene::exitCommand(std::string("both"), true, false, "", -1, -1);
  EXPECT_EQ(s->waitTarget, WaitTarget::NONE);
  // An instant exit leaves the portrait one width outside its edge and does not reset it, unlike a
  // slide or fade out, which ends with the sprite at -10 as a single pixel.
  EXPECT_EQ(s->leftSprite->x, -300);
  EXPECT_EQ(s->rightSprite->x, 800 + 300);
  EXPECT_EQ(s->textBox->text, "");
  EXPECT_EQ(s->textBox2->text, "");
  EXPECT_FALSE(s->group_speech_bubble->visible);
  EXPECT_FALSE(s->speech_bubble->visible);

  enter(s, "mid", true, false, "", 300, 400);
  s->State_Cutscene::exitCommand(std::string("mid_left"), false, false, "", -1, -1);
  EXPECT_EQ(s->midTargetSide, "left");
  EXPECT_EQ(s->midSprite->y, 300);
  // Leaving to the left starts from where the portrait stands and keeps its height of 300. The
  // exit was given no height, so the raw value is now -1 and no longer the entrance's.
  EXPECT_EQ(s->midSprite->velocity->x, -800);
  EXPECT_EQ(s->waitTarget, WaitTarget::MID_EXIT);
  EXPECT_EQ(s->midYRaw, -1);
}

TEST_F(PortraitCommandTest, SwapsKeepTheirEdgeAndLightsMultiplyUnderTheirCap) {
  image(origChars + "narrow.png", 200, 300);
  image(origChars + "broad.png", 260, 300);
  image(origChars + "light/L_N.png", 20, 20, 0xFF8080FFu);
  image(origChars + "N.png", 20, 20);
  auto s = scene();
  enter(s, "right", true, false, "narrow");
  s->rightSprite->x = 500;
  // A right portrait keeps its right edge when the new picture has another width: 500 + 200 = 700,
  // and 700 - 260 = 440. A left portrait keeps its x instead, 30 before and after, and both are
  // stood on the band again by their new height.
  s->State_Cutscene::swapCommand(std::string("broad"), std::string("right"), "", -1, -1, "normal");
  EXPECT_EQ(s->rightSprite->get_width(), 260);
  EXPECT_EQ(s->rightSprite->x, 440);
  enter(s, "left", true, false, "narrow");
  s->leftSprite->x = 30;
  s->State_Cutscene::swapCommand(std::string("broad"), std::string("left"), "", -1, -1, "normal");
  EXPECT_EQ(s->leftSprite->x, 30);
  EXPECT_EQ(s->leftSprite->y, stand(s, 300));

  // The light's picture is named by the light id and the portrait joined with an underscore, with
  // "_talk" left out: "L" for "N_talk" is "L_N.png". The number after the comma is the light's
  // highest alpha, and an empty one, as in "L,", means 1.
  enter(s, "left", true, false, "N_talk", -1, -1, "L,0.4");
  EXPECT_TRUE(s->leftSpriteLight->visible);
  EXPECT_EQ(s->leftSpriteLight->blend, vellum::display::BlendMode::Multiply);
  EXPECT_EQ(s->leftSpriteLight->get_pixels()->getPixel32(1, 1), 0xFF8080FFu);
  EXPECT_NEAR(s->leftSpriteLight_maxAlpha, 0.4, 1e-12);
  EXPECT_EQ(s->leftSpriteLightId, "L,0.4");
  enter(s, "left", true, false, "N", -1, -1, "L,");
  EXPECT_EQ(s->leftSpriteLight_maxAlpha, 1);
  enter(s, "left", true, false, "N");
  EXPECT_FALSE(s->leftSpriteLight->visible) << "no light: the overlay is hidden";
  // Hiding the light does not clear its id. So an id alone does not show that a light is visible,
  // and code that restores a portrait has to look at the overlay's visibility too.
  EXPECT_EQ(s->leftSpriteLightId, "L,") << "the id stays";
}

TEST_F(PortraitCommandTest, ScalifyFitsAHeightOrAScaleInWholePixels) {
  auto s = scene();
  struct Case {
    int32_t w, h;
    double scale, height;
    double outW, outH;
  };
  // A height wins the scale from the picture: 600 out of 1500 is 0.4, which makes the width 400. A
  // scale of 0.5 on 333 gives 166.5, cut to 166. With both values at -1 the sprite keeps its size.
  const Case cases[] = {{1000, 1500, -1, 600, 400, 600}, {333, 333, 0.5, -1, 166, 166}, {50, 40, -1, -1, 50, 40}};
  for (const auto& c : cases) {
    auto sprite = make<kite::KtSprite>(0, 0);
    sprite->makeGraphic(c.w, c.h, 0xFFFFFFFFu, true);
    s->scalifySprite(sprite, c.scale, c.height);
    EXPECT_EQ(sprite->get_width(), c.outW);
    EXPECT_EQ(sprite->get_height(), c.outH);
  }
  auto bare = make<kite::KtSprite>(3, 4);
  s->scalifySprite(bare, 2);
  EXPECT_EQ(bare->scale->x, 1) << "no graphic: unchanged";
}

// --- speech lines and narration ---

TEST_F(PortraitCommandTest, LinesTakeTheirColourFontMarkersAndSide) {
  auto s = scene();
  // Each call clears the wait and then runs the screen's own line directly, so many lines can be
  // tried in one scene. The arrow's offset, the balloon's offset and the arrow's side stay
  // neutral.
  const auto line = [&](const std::string& text, const std::string& side, const std::string& colour,
                        bool symbols = false, bool alt = false, bool hide = false,
                        const std::string& who = "Wren") {
    s->waitTarget = WaitTarget::NONE;
    s->State_Cutscene::lineCommand(who, text, side, symbols, 0, alt, 0, colour, hide, "");
  };
  line("One", "left", "");
  // The graphic is kept to compare by identity: a second line of the same colour must leave this
  // very object in place, and a black one must replace it.
  const auto white = s->speech_bubble->get_graphic();
  EXPECT_EQ(s->textBox2->color & 0xFFFFFFu, 0u) << "black text on the white bubble";
  line("Two", "left", "");
  EXPECT_EQ(s->speech_bubble->get_graphic(), white) << "the same colour loads nothing";
  line("Three", "right", "black");
  EXPECT_NE(s->speech_bubble->get_graphic(), white);
  EXPECT_EQ(s->textBox->color & 0xFFFFFFu, 0xFFFFFFu);
  EXPECT_EQ(s->textBox2->color & 0xFFFFFFu, 0xFFFFFFu);
  EXPECT_EQ(s->speech_align, "right");
  EXPECT_EQ(s->speech_arrow->scale->x, 1);
  EXPECT_EQ(s->waitTarget, WaitTarget::USER_CLICK);
  // A short portrait on the left: the bubble at its margin, the mirrored arrow on the far side.
  line("Four", "left", "black");
  EXPECT_EQ(s->speech_bubble->x, s->SPEECH_BUBBLE_X);
  EXPECT_EQ(s->speech_arrow->x, 800 - s->SPEECH_BUBBLE_X - s->speech_bubble->get_width());
  EXPECT_EQ(s->speech_arrow->scale->x, -1);

  struct Marked {
    const char* text;
    bool italic;
    const char* shown;
  };
  // An underscore at the start turns the text italic and is removed; an asterisk after it is
  // ordinary text. "$N" inside the text becomes a line feed.
  const Marked marks[] = {{"_said", true, "said"}, {"_*said", true, "*said"}, {"plain", false, "plain"},
                          {"a$Nb", false, "a\nb"}};
  for (const auto& m : marks) {
    SCOPED_TRACE(m.text);
    line(m.text, "center", "black");
    EXPECT_EQ(s->textBox2->get_italic(), m.italic);
    EXPECT_EQ(s->textBox2->text, std::string("\n") + m.shown);
  }
  line("x", "center", "black", false, false, false, "$MCG");
  EXPECT_EQ(s->textBox->text, "Wren") << "the protected hero's name";
  // The symbol face in the first pass, the plain one in the second (as the fonts table maps
  // each family).
  const auto faceOf = [](const char* family) {
    // The probe text is given the family by name and asked which font results, so the test
    // compares what the fonts table yields and does not repeat the table here.
    auto probe = make<kite::text::KtText>(0, 0, 10, std::string());
    probe->setFormat(kite::addons::ui::KtUI::font(family), 12);
    return probe->get_font();
  };
  hub->PLAY_PLUS = false;
  line("x", "none", "black", true);
  EXPECT_EQ(s->textBox2->get_font(), faceOf("glagolitsa"));
  // The same request for symbols now gives the plain face. The flag stays set at the end of the
  // test; the fixture's SetUp puts it back to false before the next one.
  hub->PLAY_PLUS = true;
  line("x", "none", "black", true);
  EXPECT_EQ(s->textBox2->get_font(), faceOf("verdana")) << "symbols only in the first pass";
  EXPECT_EQ(s->speech_align, "center");
  line("x", "left", "black", false, true, true);
  EXPECT_FALSE(s->speech_arrow->visible);
  EXPECT_FALSE(s->speech_arrow2->visible) << "arrow_alt with hide_arrow shows no arrow";
  line("x", "left", "black", false, true, false);
  EXPECT_FALSE(s->speech_arrow->visible);
  EXPECT_TRUE(s->speech_arrow2->visible);
  // The other arrow takes the first one's x even though that one is hidden, so the place is worked
  // out in either case and only the visibility differs.
  EXPECT_EQ(s->speech_arrow2->x, s->speech_arrow->x);
}

// Offsets past the screen (a slip of digits) carry the bubble at most a screen away: the
// line plays, its picture is made, and the next click goes on.
TEST_F(State_CutsceneTest, ALineWithAnOffsetFarPastTheScreenPlays) {
  ScriptedCutscene::drawn = true;
  for (const char* attributes :
       {"arrow_off='20000'", "arrow_off='-20000'", "arrow_off='2000000000'",
        "balloon_off='20000'", "balloon_off='1e30'", "balloon_off='nan'",
        "arrow_off='20000' balloon_off='-20000'"}) {
    for (const char* side : {"left", "right", "center"}) {
      const std::string what = std::string(attributes) + " " + side;
      script(std::string("<line character='Wren' text='far' side='") + side + "' " + attributes +
             "/><line character='Wren' text='near' side='left'/>");
      ::testing::internal::CaptureStderr();
      auto s = open();
      step();
      // The captured output covers the opening and one frame, and it must be empty. A line whose
      // picture could not be made would be reported there while the scene played on, so watching
      // the state alone would not notice it.
      const std::string said = ::testing::internal::GetCapturedStderr();
      ASSERT_EQ(kite::KtG::get_state(), s) << what;
      EXPECT_EQ(said, "") << what;
      // NaN fails this comparison, as it does any other, so the bound also shows that "nan" was
      // turned into a number. The check for a whole number below it catches fractions as well.
      EXPECT_LE(std::abs(s->ARROW_OFF), 800) << what;
      EXPECT_LE(std::abs(s->BUBBLE_OFF), 800) << what;
      EXPECT_EQ(s->BUBBLE_OFF, std::trunc(s->BUBBLE_OFF)) << what;
      auto picture = s->group_speech_bubble->_composite->get_pixels();
      ASSERT_TRUE(picture) << what;
      EXPECT_GT(picture->width(), 1) << what;
      // The bubble may lie up to a screen to either side, so its composite needs at most three
      // screen widths. The lower check rules out the one-pixel picture of a group that was never
      // drawn.
      EXPECT_LE(picture->width(), 3 * 800) << what;
      next(s);
      EXPECT_EQ(s->textBox2->text, "\nnear") << what;
    }
  }
}

// Offsets and middle places far past the screen, or no number at all: each portrait rests
// within a screen of it, so its slides in and out end and the scene plays on to its last line.
TEST_F(State_CutsceneTest, PortraitsPlacedFarPastTheScreenOrAtNoNumberStillComeAndGo) {
  ScriptedCutscene::drawn = true;
  for (const char* v : {"1e30", "-1e30", "nan", "20000", "-20000"}) {
    SCOPED_TRACE(v);
    const std::string at = std::string("'") + v + "'";
    // The script takes each portrait through its whole life with the same extreme value: an offset
    // and an entrance for both sides, the middle's entrance, swap and exit. Reaching the words
    // "gone" shows that no slide was left waiting for a place it cannot reach.
    script("<set_offset side='left' x=" + at + " y=" + at + "/><enter side='left'/>"
           "<set_offset side='right' x=" + at + " y=" + at + "/><enter side='right'/>"
           "<enter side='mid_left' midX=" + at + " midY=" + at + "/>"
           "<line character='Wren' text='here' side='left'/>"
           "<swap side='mid_right' midX=" + at + " midY=" + at + "/>"
           "<exit side='both'/><exit side='mid_left' midY=" + at + "/>"
           "<line character='Wren' text='gone' side='left'/>");
    auto s = open();
    bool here = false;
    for (int32_t i = 0; i < 600 && s->textBox2->text != "\ngone"; ++i) {
      if (s->textBox2->text == "\nhere" && !here) {
        // The positions are looked at once, at the first line, when all three portraits are at
        // rest. Three screen sizes are allowed, one for the screen itself and one in either
        // direction; NaN would fail these bounds too.
        here = true;
        for (const auto& p : {s->leftSprite, s->rightSprite, s->midSprite}) {
          EXPECT_LE(std::abs(p->x), 3 * 800) << p->x;
          EXPECT_LE(std::abs(p->y), 3 * 600) << p->y;
        }
      }
      if (s->waitTarget == WaitTarget::USER_CLICK)
        next(s);
      else
        step();
    }
    EXPECT_TRUE(here);
    EXPECT_EQ(s->textBox2->text, "\ngone");
    EXPECT_FALSE(std::isnan(s->midSprite->y));
  }
}

// A line or narration text taller than a bitmap may be: the scene goes on, the box is empty,
// and one line names the scene and the command.
TEST_F(State_CutsceneTest, ATextTooTallForABitmapIsLeftOutNamingTheCommand) {
  ScriptedCutscene::drawn = true;
  std::string rows;
  // "$N" is the script's line feed, so this makes three thousand rows. They lie within one
  // command, so the limit on the number of commands is not touched.
  for (int i = 0; i < 3000; ++i) rows += "row$N";
  script("<line character='Wren' text='" + rows + "' side='left'/><narration text='" + rows +
         "'/><line character='Wren' text='near' side='left'/>");
  ::testing::internal::CaptureStderr();
  auto s = open();
  step();
  EXPECT_EQ(s->textBox2->text, "");
  next(s);
  EXPECT_EQ(s->narrBox->text, "");
  next(s);
  const std::string said = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(kite::KtG::get_state(), s);
  EXPECT_EQ(s->textBox2->text, "\nnear");
  // The message numbers commands from 1, so the line at index 0 is reported as command 1 and the
  // narration at index 1 as command 2. The count of line feeds below shows that there were exactly
  // two messages.
  EXPECT_NE(said.find(std::string(State_Cutscene::SCRIPTS_PATH) +
                      ": scene \"s\", command 1 (line): Invalid BitmapData size"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find(std::string(State_Cutscene::SCRIPTS_PATH) +
                      ": scene \"s\", command 2 (narration): Invalid BitmapData size"),
            std::string::npos)
      << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
}

TEST_F(PortraitCommandTest, AModeTheRendererLacksDrawsAsNormalTracedOnceAMode) {
  auto s = scene();
  std::vector<std::string> traces;
  // The handler writes into the local list, so it must be taken off again before that list is
  // gone, which the call with an empty handler further down does.
  vellum::core::Trace::set([&](const Dynamic& v, const vellum::core::Trace::PosInfos*) {
    traces.push_back(v.toString());
  });
  using vellum::display::BlendMode;
  struct Case {
    const char* name;
    BlendMode drawn;
    size_t tracesAfter;
  };
  const Case cases[] = {{"", BlendMode::Normal, 0},         {"bogus", BlendMode::Normal, 0},
                        {"MULTIPLY", BlendMode::Multiply, 0}, {"screen", BlendMode::Screen, 0},
                        {"erase", BlendMode::Normal, 1},    {"erase", BlendMode::Normal, 1},
                        {"alpha", BlendMode::Normal, 2},    {"shader", BlendMode::Normal, 3},
                        {"add", BlendMode::Add, 3}};
  // The expected trace count is a running total. "erase" appears twice and raises it once. A name
  // that is no blend mode at all, such as "bogus", draws as normal without a trace, and capital
  // letters make no difference.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    s->waitTarget = WaitTarget::NONE;
    s->State_Cutscene::enterCommand(std::string("wren"), std::string("left"), true, false, c.name,
                                    "", -1, -1);
    ASSERT_TRUE(s->leftSprite->blend);
    EXPECT_EQ(*s->leftSprite->blend, c.drawn);
    EXPECT_EQ(traces.size(), c.tracesAfter);
  }
  // Exits and swaps take the same rule.
  s->State_Cutscene::swapCommand(std::string("brannoc"), std::string("left"), "", -1, -1, "invert");
  EXPECT_EQ(*s->leftSprite->blend, BlendMode::Invert);
  // An exit with "layer" brings the fourth trace, while the swap before it brings none because
  // "invert" can be drawn. The list therefore ends at four, with "layer" as its last entry.
  s->State_Cutscene::exitCommand(std::string("left"), true, false, "layer", -1, -1);
  EXPECT_EQ(*s->leftSprite->blend, BlendMode::Normal);
  vellum::core::Trace::set({});
  ASSERT_EQ(traces.size(), 4u);
  EXPECT_NE(traces[0].find("erase"), std::string::npos);
  EXPECT_EQ(traces[0].rfind(std::string(State_Cutscene::SCRIPTS_PATH) + ": scene \"s\": ", 0), 0u)
      << "the trace names the file and the scene: " << traces[0];
  EXPECT_NE(traces[3].find("layer"), std::string::npos);
}

TEST_F(PortraitCommandTest, TwoLitPortraitsAndABlackLineAreDrawnAsTheirPicture) {
  auto s = scene();
  enter(s, "left", true, false, "wren", -1, -1, "lamp,0.7");
  enter(s, "right", true, false, "brannoc", -1, -1, "fire");
  s->waitTarget = WaitTarget::NONE;
  s->State_Cutscene::lineCommand(std::string("Brannoc"), std::string("_Dawn it is.$NNot a turnip in sight."),
                                 std::string("right"), false, 0, false, 0, "black", false, "");
  ASSERT_EQ(s->waitTarget, WaitTarget::USER_CLICK);
  step(2);
  ASSERT_TRUE(s->leftSpriteLight->visible && s->rightSpriteLight->visible);
  kite::KtG::mouse->set_visible(false);
  auto picture = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
  picture->draw(*game);
  EXPECT_TRUE(matchesGolden(*picture, "tests/data/cutscene_line.png"));
}

TEST_F(PortraitCommandTest, NarrationsCoverThePortraitsAndWaitUnlessTold) {
  auto s = scene();
  enter(s, "left", true);
  s->waitTarget = WaitTarget::NONE;
  s->State_Cutscene::narrationCommand(std::string("Night"), 0, 0xFF102030u, std::nullopt, true,
                                      "", "*keeper", false);
  EXPECT_EQ(s->waitTarget, WaitTarget::NONE) << "dontWait";
  EXPECT_TRUE(s->narrBox->visible);
  EXPECT_EQ(s->narrBox->text, "Night");
  EXPECT_FALSE(s->narrBoxSub->visible);
  EXPECT_TRUE(s->narrBoxSubSub->visible);
  EXPECT_EQ(s->narrBoxSubSub->text.find('*'), std::string::npos);
  // The narration does not hide the portrait but puts it one width outside the screen. Its sprite
  // stays loaded, as if it had left by its own side.
  EXPECT_EQ(s->leftSprite->x, -s->leftSprite->get_width());
  EXPECT_FALSE(s->backgroundSprite->visible) << "no image: the colour fills the screen";
  EXPECT_EQ(kite::KtG::camera->bgColor, 0xFF102030u);
  // The second narration names an image, which takes the place of the plain colour. With its last
  // argument true the picture is fitted to the screen, here 600 high, and without the "don't wait"
  // flag the scene waits for the player.
  s->State_Cutscene::narrationCommand(std::string("Dawn"), 0, 0xFF000000u, std::string("harrow_square"),
                                      false, "sub", "", true);
  EXPECT_EQ(s->waitTarget, WaitTarget::USER_CLICK);
  EXPECT_TRUE(s->backgroundSprite->visible);
  EXPECT_EQ(s->backgroundSprite->get_height(), 600);
  EXPECT_TRUE(s->narrBoxSub->visible);
}


// --- background, sound and music ---

// The screen's own portraits and lines over a script, with pictures of known sizes.
class CutsceneUndoTest : public PortraitCommandTest {
 protected:
  void SetUp() override {
    PortraitCommandTest::SetUp();
    // The two portraits differ in width and colour, so a test can tell from one measurement or one
    // pixel which is shown. Only "narrow" has a light picture, named after the light "L" and the
    // portrait.
    image(origChars + "narrow.png", 200, 300, 0xFF3070A0u);
    image(origChars + "broad.png", 260, 300, 0xFFA07030u);
    image(origChars + "light/L_narrow.png", 20, 20, 0xFF8080FFu);
  }
  Ref<ScriptedCutscene> play(const std::string& commands,
                             const std::string& sceneAttributes = "music='none'") {
    // The option, the `drawn` switch and the script must all be in place before the scene opens,
    // because its first commands run during the opening.
    hub->options->set("video.graphics.cutscenes", Dynamic("original"));
    ScriptedCutscene::drawn = true;
    script(commands, sceneAttributes);
    return open();
  }
  // Frames until the scene waits for the player again; how many it took.
  int32_t settle(const Ref<ScriptedCutscene>& s) {
    int32_t frames = 0;
    // The loop also stops when the scene has ended, as an ended scene never waits for the player
    // again. If the scene already waits, nothing is stepped and the result is 0.
    while (s->waitTarget != WaitTarget::USER_CLICK && s->handOvers == 0 && frames < 600) {
      step();
      ++frames;
    }
    return frames;
  }
  void forward(const Ref<ScriptedCutscene>& s) {
    next(s);
    settle(s);
  }
  static void back(const Ref<ScriptedCutscene>& s) {
    s->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"back"}));
  }
  static void tick(const Ref<ScriptedCutscene>& s, double dt = 1.0 / 60) {
    kite::KtG::elapsed = dt;
    s->update(dt);
  }
  // The picture of the next frame (the camera fills its colour as it draws).
  uint32_t pixelAt(int32_t x, int32_t y) {
    kite::KtG::mouse->set_visible(false);
    // A changed camera colour shows only after the camera has filled its picture again, so a whole
    // step comes before the drawing. The scene is stepped with it, so a test that must not move on
    // has to leave it in a wait or without one.
    step();
    auto picture = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
    picture->draw(*game);
    return picture->getPixel32(x, y);
  }
  static void background(const Ref<ScriptedCutscene>& s, const std::optional<std::string>& image,
                         bool fade = false, int32_t color = 0, int32_t bkg = 0) {
    s->waitTarget = WaitTarget::NONE;
    s->State_Cutscene::backgroundCommand(image, color, bkg, 0, false, fade, std::nullopt,
                                         std::nullopt, "");
  }
};

TEST_F(CutsceneUndoTest, ABackgroundRestatesTheWholeSceneryAndAColourIdIsOpaque) {
  auto s = scene();
  s->narrBox->set_visible(true);
  // A colour without alpha is made opaque: 0x123456 is stored as 0xFF123456. The middle layer is
  // centred with the fraction cut off, the left layer stands at 0, and the right one ends at the
  // screen's edge.
  s->State_Cutscene::backgroundCommand(std::string("harrow_square"), 0, 0x123456, 0, false, false,
                                       std::string("lamp_post"), std::string("lamp_post"),
                                       "lamp_post");
  EXPECT_FALSE(s->narrBox->visible);
  EXPECT_EQ(kite::KtG::camera->bgColor, 0xFF123456u);
  ASSERT_TRUE(s->foregroundLSprite->visible && s->foregroundRSprite->visible &&
              s->midgroundSprite->visible);
  EXPECT_EQ(s->foregroundLSprite->x, 0);
  EXPECT_EQ(s->foregroundRSprite->x, 800 - s->foregroundRSprite->get_width());
  EXPECT_EQ(s->midgroundSprite->x, std::trunc((800 - s->midgroundSprite->get_width()) / 2));
  EXPECT_EQ(s->midgroundSprite->y, 600 - s->midgroundSprite->get_height());
  // Only an image: every layer shown before goes, and the camera is opaque black.
  background(s, std::string("harrow_square"));
  EXPECT_FALSE(s->foregroundLSprite->visible);
  EXPECT_FALSE(s->foregroundRSprite->visible);
  EXPECT_FALSE(s->midgroundSprite->visible);
  EXPECT_EQ(kite::KtG::camera->bgColor, 0xFF000000u);
  EXPECT_TRUE(s->backgroundSprite->visible);
  EXPECT_EQ(s->backgroundSprite->get_height(), 600);
  EXPECT_EQ(s->waitTarget, WaitTarget::NONE);

  struct Case {
    const char* id;
    uint32_t shown;
  };
  // The number after "color" and one separator replaces `bkg` (here 0x445566).
  const Case cases[] = {{"color_0x1A2B3C", 0xFF1A2B3Cu}, {"color_255", 0xFF0000FFu},
                        {"color-0x80102030", 0xFF102030u}, {"color_zz", 0xFF000000u},
                        {"color", 0xFF000000u}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // A picture is shown first in each case, so that the colour has something to hide. Otherwise
    // the background of the case before would already be invisible.
    background(s, std::string("harrow_square"));
    background(s, std::string(c.id), false, 0, 0x445566);
    EXPECT_FALSE(s->backgroundSprite->visible);
    EXPECT_EQ(kite::KtG::camera->bgColor, c.shown);
    EXPECT_EQ(s->waitTarget, WaitTarget::NONE);
  }
  // The colour fills the open screen (the chrome covers only the foot).
  background(s, std::string("color_0x1A2B3C"));
  EXPECT_EQ(pixelAt(400, 200), 0xFF1A2B3Cu);
  EXPECT_EQ(pixelAt(5, 5), 0xFF1A2B3Cu);
}

TEST_F(CutsceneUndoTest, AFadeKeepsTheOldBackgroundUntilItEndsAlsoFromAHiddenOne) {
  auto s = scene();
  background(s, std::string("harrow_square"));
  // The picture object itself is remembered, so the loop can check by identity that nothing
  // replaces it while the fade runs.
  const auto old = s->backgroundSprite->get_pixels();
  // Neither image nor colour: a clear overlay fades in, then the camera colour shows.
  background(s, std::nullopt, true, 0, 0x203040);
  EXPECT_EQ(s->waitTarget, WaitTarget::BACKGROUND_FADE);
  EXPECT_TRUE(s->backgroundOver->visible);
  EXPECT_EQ(s->backgroundOver->alpha, 0);
  EXPECT_EQ(s->backgroundOver->get_pixels()->getPixel32(5, 5), 0u);
  EXPECT_EQ(kite::KtG::camera->bgColor, 0xFF203040u);
  const int32_t before = s->commandNum;
  int32_t frames = 0;
  for (; s->waitTarget == WaitTarget::BACKGROUND_FADE && frames < 120; ++frames) {
    EXPECT_EQ(s->backgroundSprite->get_pixels(), old) << "the old picture stays under the fade";
    tick(s);
  }
  EXPECT_GE(frames, 60) << "one second of engine time";
  EXPECT_EQ(s->commandNum, before + 1);
  EXPECT_TRUE(s->backgroundSprite->visible);
  // The background now holds the overlay's clear picture and counts as visible although nothing of
  // it can be seen. This is why the pixel read from the finished frame below has the camera's
  // colour.
  EXPECT_EQ(s->backgroundSprite->get_pixels()->getPixel32(5, 5) >> 24, 0u);
  EXPECT_FALSE(s->backgroundOver->visible);
  s->waitTarget = WaitTarget::NONE;
  EXPECT_EQ(pixelAt(400, 200), 0xFF203040u) << "the camera colour shows through";

  // From a hidden background (a narration without image) the picture arrives at its size.
  s->State_Cutscene::narrationCommand(std::string("Night"), 0, 0xFF000000u, std::nullopt, true, "",
                                      "", false);
  ASSERT_FALSE(s->backgroundSprite->visible);
  background(s, std::string("ford_night"), true);
  // Thirty steps of a sixtieth make half a second of a fade that takes one, so the overlay stands
  // near alpha 0.5. Settling then lets the rest run.
  for (int32_t i = 0; i < 30; ++i) tick(s);
  EXPECT_FALSE(s->backgroundSprite->visible) << "half way the old, hidden background stays";
  EXPECT_NEAR(s->backgroundOver->alpha, 0.5, 0.02);
  settle(s);
  EXPECT_TRUE(s->backgroundSprite->visible);
  EXPECT_EQ(s->backgroundSprite->get_height(), 600);
  // The overlay's scale is handed over along with its picture. A sprite that was hidden and never
  // scaled for this picture would otherwise show it at its raw size.
  EXPECT_EQ(s->backgroundSprite->get_width(), s->backgroundOver->get_width());
  EXPECT_EQ(State_Cutscene::undoImageOf(s->backgroundSprite), std::optional<std::string>("ford_night"));
}

TEST_F(CutsceneUndoTest, AFlashAndAShakeBothRunAndNeitherWaits) {
  // The flash is kept in static members shared by all screens, so it is cleared first; a flash
  // left over from another test would satisfy the check.
  VEXILState::_flashing = false;
  auto s = play("<background image='harrow_square' flash='0xFF8800' shake='true'/>"
                "<line character='a'/>");
  EXPECT_EQ(s->commandNum, 1) << "the line waits at once";
  EXPECT_TRUE(VEXILState::_flashing);
  ASSERT_TRUE(VEXILState::_flashFx);
  EXPECT_EQ(VEXILState::_flashFx->get_pixels()->getPixel32(0, 0), 0xFFFF8800u);
  EXPECT_EQ(kite::KtG::camera->_fxShakeIntensity, 0.025);
  // The shake is asked for half a second and the remaining time falls with each frame. After the
  // opening step a little has gone, so the value lies between 0.4 and 0.5 and not on a fixed
  // number.
  EXPECT_LE(kite::KtG::camera->_fxShakeDuration, 0.5);
  EXPECT_GT(kite::KtG::camera->_fxShakeDuration, 0.4);
  // Without a flash colour nothing flashes.
  VEXILState::_flashing = false;
  background(s, std::string("harrow_square"));
  EXPECT_FALSE(VEXILState::_flashing);
}

TEST_F(CutsceneUndoTest, MusicStopsForTheThreeSilentIdsAndLoopsAnyOther) {
  auto s = scene();
  struct Case {
    std::optional<std::string> id;
    std::vector<std::string> calls;
  };
  const std::vector<std::string> stop = {"stop"};
  // Three texts and a missing id all mean silence and lead to a single stop, with nothing
  // prepared. Any other id is prepared as a loop and then played. Music never waits, whichever way
  // it goes.
  const Case cases[] = {{std::string("silence"), stop},
                        {std::string("none"), stop},
                        {std::string(), stop},
                        {std::nullopt, stop},
                        {std::string("river_night"), {"music river_night looped", "play"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id.value_or("(none)"));
    sounds->calls.clear();
    s->State_Cutscene::musicCommand(c.id);
    EXPECT_EQ(sounds->calls, c.calls);
    EXPECT_EQ(s->waitTarget, WaitTarget::NONE);
  }
}

TEST_F(CutsceneUndoTest, ASceneEndingOnSoundOrMusicEndsOnce) {
  for (const char* last : {"<sfx id='bell'/>", "<music id='river_night'/>", "<music id='none'/>"}) {
    SCOPED_TRACE(last);
    auto s = play(std::string("<line character='a'/>") + last);
    // One press completes the line and starts the last command, which does not wait, so the scene
    // ends in the same update. The later completion call must find it ended and change nothing.
    next(s);
    step(3);
    EXPECT_EQ(s->handOvers, 1);
    s->commandComplete();
    EXPECT_EQ(s->handOvers, 1);
  }
  EXPECT_EQ(sounds->calls.back(), "stop");
}

// --- stepping back ---

TEST_F(CutsceneUndoTest, OnePressClearsTheLineAndShowsTheOneBeforeAgain) {
  auto s = play("<line character='a' text='A'/><line character='b' text='B'/>");
  back(s);
  EXPECT_EQ(s->commandNum, 0) << "at the first line a press does nothing";
  // The stack holds one entry per command begun, the waiting one included, so its size is
  // commandNum + 1 at a stop: 1 at the first line and 2 at the second.
  EXPECT_EQ(s->undoStack.size(), 1u);
  next(s);
  ASSERT_EQ(s->commandNum, 1);
  ASSERT_EQ(s->undoStack.size(), 2u);
  const size_t before = s->log.size();
  back(s);
  EXPECT_EQ(s->commandNum, 0);
  EXPECT_EQ(s->undoStack.size(), 1u);
  // The index has already gone down to 0 when the undoing command runs, which is why the log shows
  // "command 0 clear_line". After that the earlier line is executed again in full instead of being
  // restored from saved text.
  EXPECT_EQ(std::vector<std::string>(s->log.begin() + static_cast<long>(before), s->log.end()),
            (std::vector<std::string>{"command 0 clear_line", "command 0 line", "line a"}));
  EXPECT_EQ(s->waitTarget, WaitTarget::USER_CLICK);
  EXPECT_FALSE(s->back_click);
  EXPECT_FALSE(s->isUndoing);
  EXPECT_EQ(s->textBox->text, "a");
  EXPECT_EQ(s->textBox2->text, "\nA");
  EXPECT_FALSE(s->btn_back->visible) << "nothing before the first line";
  // Forward again the stack keeps one entry a command.
  next(s);
  EXPECT_EQ(s->commandNum, 1);
  EXPECT_EQ(s->undoStack.size(), 2u);
  EXPECT_EQ(s->textBox->text, "b");
}

TEST_F(CutsceneUndoTest, APressStepsOverCommandsWithNothingToPutBack) {
  auto s = play("<background image='harrow_square'/><line character='a'/><sfx id='bell'/>"
                "<line character='b'/>");
  next(s);
  ASSERT_EQ(s->commandNum, 3);
  const size_t before = s->log.size();
  back(s);
  EXPECT_EQ(s->commandNum, 1);
  EXPECT_EQ(s->undoStack.size(), 2u);
  // The stack held four entries. The line's own inverse runs with the index at 2, the sound's
  // empty entry is passed over without running anything, and the scene stops at the earlier line,
  // index 1, with two entries left.
  EXPECT_EQ(std::vector<std::string>(s->log.begin() + static_cast<long>(before), s->log.end()),
            (std::vector<std::string>{"command 2 clear_line", "command 1 line", "line a"}))
      << "the sound is stepped over, not played";
  EXPECT_EQ(std::count(sounds->calls.begin(), sounds->calls.end(), "sfx bell"), 1);
  // Index 1 is the first line, so this second press is ignored and the background command below it
  // on the stack is never undone by the player.
  back(s);
  EXPECT_EQ(s->commandNum, 1) << "the first line: the background before it stays";
}

TEST_F(CutsceneUndoTest, ASlidingOrFadingEntranceIsUndoneByTheSameKindOfExit) {
  struct Case {
    const char* attributes;
    WaitTarget undoing;
  };
  const Case cases[] = {{"", WaitTarget::LEFT_EXIT}, {" fade='true'", WaitTarget::LEFT_EXIT_FADE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    auto s = play(std::string("<line character='a'/><line character='b'/><enter image='narrow' "
                              "side='left'") + c.attributes + "/><line character='c'/>");
    forward(s);
    forward(s);
    ASSERT_EQ(s->commandNum, 3);
    ASSERT_EQ(s->leftSprite->x, 0);
    // The entrance stands between the second and the third line, so one step back has to take the
    // portrait away first. The index already shows the line to return to while the exit runs, and
    // the earlier line is shown only when the exit has completed.
    back(s);
    EXPECT_EQ(s->waitTarget, c.undoing);
    EXPECT_TRUE(s->isUndoing);
    EXPECT_EQ(s->commandNum, 1);
    EXPECT_EQ(s->undoStack.size(), 2u);
    EXPECT_TRUE(s->btn_back->visible);
    // A press during the step does nothing.
    const size_t logged = s->log.size();
    back(s);
    EXPECT_EQ(s->log.size(), logged);
    EXPECT_EQ(s->commandNum, 1);
    EXPECT_EQ(s->undoStack.size(), 2u);
    // At a speed of 800 the 200 pixels take a quarter of a second, about 15 frames. A result of 0
    // would mean that the portrait vanished without moving or fading.
    EXPECT_GT(settle(s), 5) << "the portrait leaves before the step ends";
    EXPECT_EQ(s->leftSprite->x, -10) << "gone and reset";
    EXPECT_EQ(s->leftSprite->get_width(), 1);
    EXPECT_EQ(s->leftSprite->alpha, 1);
    EXPECT_EQ(s->commandNum, 1);
    EXPECT_EQ(s->log.back(), "line b");
    EXPECT_FALSE(s->isUndoing);
    EXPECT_FALSE(s->back_click);
  }
}

TEST_F(CutsceneUndoTest, ARightSwapComesBackWithItsEdgeAndOnlyTheLightItShowed) {
  for (bool lit : {true, false}) {
    SCOPED_TRACE(lit);
    auto s = play(std::string("<enter image='narrow' side='right' instant='true'") +
                  (lit ? " light='L'" : "") +
                  "/><line character='a'/><swap image='broad' side='right'/><line character='b'/>");
    // An older light id stays on the side even when the portrait shows none.
    if (!lit) s->rightSpriteLightId = "L";
    ASSERT_EQ(s->rightSpriteLight->visible, lit);
    // The right edge is remembered instead of x, since the two pictures differ in width by 60
    // pixels. Only the edge stays the same through the swap and back again.
    const double edge = s->rightSprite->x + s->rightSprite->get_width();
    next(s);
    ASSERT_EQ(s->rightSprite->get_width(), 260);
    ASSERT_EQ(s->rightSprite->x + s->rightSprite->get_width(), edge);
    back(s);
    EXPECT_EQ(s->commandNum, 1);
    EXPECT_EQ(s->rightSprite->get_width(), 200);
    EXPECT_EQ(s->rightSprite->x + s->rightSprite->get_width(), edge);
    EXPECT_EQ(s->rightSprite->get_pixels()->getPixel32(100, 100), 0xFF3070A0u);
    EXPECT_EQ(s->rightSpriteLight->visible, lit);
  }
}

TEST_F(CutsceneUndoTest, MusicAndBackgroundComeBackAsTheyWereBeforeTheirCommand) {
  auto s = play("<line character='a'/><music id='river_night'/>"
                "<background image='ford_night' bkg='0x203040'/><line character='b'/>",
                "music='town_theme' background='harrow_square' midground='lamp_post' "
                "foreground_right='lamp_post'");
  // The camera's colour and the narration's colour are set by hand to values the script does not
  // contain, so finding them in the inverse shows that they were read from the scene as it stood
  // and not from the script.
  kite::KtG::camera->bgColor = 0xFF405060u;
  s->narrBox->set_color(0x102030);
  next(s);
  ASSERT_EQ(s->commandNum, 3);
  ASSERT_EQ(s->undoStack.size(), 4u);
  ASSERT_EQ(s->undoStack[2].size(), 1u);
  const Ref<Command> inverse = s->undoStack[2][0];
  EXPECT_EQ(inverse->name, "background");
  // The inverse is an ordinary background command that restates what was on screen before. A layer
  // that was not shown has no entry at all, as with the missing "foreground_left", and both
  // colours are written as eight hexadecimal digits.
  EXPECT_EQ(inverse->properties, (Command::Properties{{"image", "harrow_square"},
                                                      {"midground", "lamp_post"},
                                                      {"foreground_right", "lamp_post"},
                                                      {"color", "0x00102030"},
                                                      {"bkg", "0xFF405060"}}));
  EXPECT_EQ(s->undoStack[1][0]->properties, (Command::Properties{{"id", "town_theme"}}));
  EXPECT_FALSE(s->midgroundSprite->visible);
  EXPECT_EQ(kite::KtG::camera->bgColor, 0xFF203040u);
  sounds->calls.clear();
  // One press undoes the line, the background and the music, newest first, because the only line
  // before them is at index 0. The recorded calls show that the earlier music is started again and
  // that the silent period in between is not replayed.
  back(s);
  EXPECT_EQ(s->commandNum, 0);
  EXPECT_EQ(sounds->calls, (std::vector<std::string>{"music town_theme looped", "play"}));
  EXPECT_EQ(State_Cutscene::undoImageOf(s->backgroundSprite),
            std::optional<std::string>("harrow_square"));
  EXPECT_TRUE(s->backgroundSprite->visible);
  EXPECT_TRUE(s->midgroundSprite->visible);
  EXPECT_TRUE(s->foregroundRSprite->visible);
  EXPECT_FALSE(s->foregroundLSprite->visible);
  EXPECT_EQ(kite::KtG::camera->bgColor, 0xFF405060u);
  EXPECT_EQ(s->textBox->text, "a");
}

TEST_F(CutsceneUndoTest, AMiddleExitWithoutPlaceComesBackAtTheDefaultPlace) {
  auto s = play("<enter image='narrow' side='mid_right' instant='true' midX='100' midY='50'/>"
                "<line character='a'/><exit side='mid_right' instant='true'/><line character='b'/>");
  ASSERT_EQ(s->midSprite->y, 50);
  next(s);
  ASSERT_EQ(s->midSprite->x, 800 + 200);
  back(s);
  EXPECT_EQ(s->commandNum, 1);
  // The exit named no place, so its inverse has none to give back. The portrait returns to the
  // place used when none is given and 25 pixels above the usual standing height, and not to the
  // 100 and 50 of its first entrance.
  EXPECT_EQ(s->midSprite->x, s->getMidTargetX(std::string("right"), -1));
  EXPECT_EQ(s->midSprite->y, s->ui_chrome->y - 300 - 25);
  EXPECT_EQ(s->midSprite->get_width(), 200);
}

TEST_F(CutsceneUndoTest, BothSidesLeavingComeBackInOneStepAndTheStackKeepsInStep) {
  auto s = play("<line character='a'/><enter image='narrow' side='left' instant='true' light='L'/>"
                "<enter image='broad' side='right' instant='true'/><line character='b'/>"
                "<exit side='both' instant='true'/><line character='c'/>");
  next(s);
  ASSERT_EQ(s->commandNum, 3);
  const double leftX = s->leftSprite->x, rightX = s->rightSprite->x;
  next(s);
  ASSERT_EQ(s->commandNum, 5);
  ASSERT_EQ(s->undoStack.size(), 6u);
  // One command must leave one entry, however many steps undo it, or the stack would fall out of
  // step with commandNum. The entry for both sides therefore holds two entrances, the right one
  // first.
  ASSERT_EQ(s->undoStack[4].size(), 2u) << "one entry for the one command";
  EXPECT_EQ(s->undoStack[4][0]->get("side").as<std::string>(), "right");
  EXPECT_EQ(s->undoStack[4][1]->get("side").as<std::string>(), "left");
  EXPECT_LT(s->leftSprite->x, 0);
  back(s);
  EXPECT_EQ(s->commandNum, 3);
  EXPECT_EQ(s->undoStack.size(), 4u);
  EXPECT_EQ(s->leftSprite->x, leftX);
  EXPECT_EQ(s->rightSprite->x, rightX);
  EXPECT_EQ(s->leftSprite->get_width(), 200);
  EXPECT_EQ(s->rightSprite->get_width(), 260);
  EXPECT_TRUE(s->leftSpriteLight->visible);
  EXPECT_FALSE(s->rightSpriteLight->visible);
  EXPECT_EQ(s->log.back(), "line b");
  // The step after it takes the entrances' own entries.
  back(s);
  EXPECT_EQ(s->commandNum, 0);
  EXPECT_EQ(s->undoStack.size(), 1u);
  EXPECT_EQ(s->log.back(), "line a");
  // The entrances were instant, so their undoing is an instant exit: the portraits wait one width
  // outside their edges and are not reset to a single pixel.
  EXPECT_EQ(s->leftSprite->x, -s->leftSprite->get_width());
  EXPECT_EQ(s->rightSprite->x, 800 + s->rightSprite->get_width());
}

TEST_F(CutsceneUndoTest, EntriesPutBackWhatTheirCommandsFind) {
  auto s = scene();
  // The entries are built from what the scene shows at the time, so the middle's raw place and its
  // visible light are set here. The "swap" case must then bring back "glow,0.5", 120 and -1,
  // although its own command names none of them.
  s->midXRaw = 120;
  s->midYRaw = -1;
  s->midSpriteLightId = "glow,0.5";
  s->midSpriteLight->set_visible(true);
  struct Case {
    const char* name;
    Command::Properties properties;
    const char* inverse;  // "" for an empty entry
    Command::Properties expected;
  };
  const Case cases[] = {
      {"wait_for_click", {}, "", {}},
      {"clear_line", {}, "", {}},
      {"sfx", {{"id", "bell"}}, "", {}},
      {"unknown_thing", {}, "", {}},
      {"set_offset", {{"side", "mid"}}, "", {}},
      {"line", {{"character", "a"}}, "clear_line", {}},
      {"narration", {}, "narration", {{"dontWait", "true"}}},
      {"enter", {{"side", "left"}, {"fade", "true"}, {"image", "x"}}, "exit",
       {{"side", "left"}, {"fade", "true"}}},
      {"exit", {{"side", "up"}, {"instant", "true"}}, "enter",
       {{"side", "up"}, {"image", ""}, {"light", ""}, {"blend", "normal"}, {"instant", "true"}}},
      {"exit", {{"side", "left"}, {"midX", "7"}}, "enter",
       {{"side", "left"}, {"blend", "add"}, {"light", ""}, {"midX", "7"}}},
      {"swap", {{"side", "mid_left"}, {"blend", "screen"}}, "swap",
       {{"side", "mid_left"}, {"light", "glow,0.5"}, {"midX", "120"}, {"midY", "-1"},
        {"blend", "screen"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the entry is made and the command itself is not run. commandNum does not move between
    // the cases, so each new entry takes the place of the one before it, which the size check
    // after the loop confirms.
    s->createUndo(make<Command>(c.name, c.properties));
    ASSERT_FALSE(s->undoStack.empty());
    const auto& entry = s->undoStack.back();
    if (!*c.inverse) {
      EXPECT_TRUE(entry.empty());
      continue;
    }
    ASSERT_EQ(entry.size(), 1u);
    EXPECT_EQ(entry[0]->name, c.inverse);
    EXPECT_EQ(entry[0]->properties, c.expected);
  }
  EXPECT_EQ(s->undoStack.size(), static_cast<size_t>(s->commandNum) + 1)
      << "one entry a command: the stack cannot outgrow the script";
  // A stitched background is known by its name without the ".stitch" ending, which is the form a
  // background command takes. A picture made in memory has no name to go back to.
  EXPECT_EQ(State_Cutscene::getUndoImage(std::string("ford_night.stitch")),
            std::optional<std::string>("ford_night"));
  EXPECT_EQ(State_Cutscene::getUndoImage(std::string("plain")), std::optional<std::string>("plain"));
  EXPECT_EQ(State_Cutscene::getUndoImage(std::nullopt), std::nullopt);
  EXPECT_EQ(State_Cutscene::undoImageOf(s->leftSprite), std::nullopt) << "a made 1 by 1 picture";
}

TEST_F(CutsceneUndoTest, FewerThanTwoEntriesWaitWhereTheSceneStands) {
  auto s = play("<wait_for_click/><line character='a'/>");
  s->firstLine = -1;
  // With an empty stack there is nothing to step over. undo must then put the scene back into
  // waiting for the player and clear the flag, or the scene would have no wait to complete and
  // later presses on "back" would be taken for repeated ones.
  s->undoStack.clear();
  s->back_click = true;
  s->undo();
  EXPECT_EQ(s->commandNum, 0);
  EXPECT_EQ(s->waitTarget, WaitTarget::USER_CLICK);
  EXPECT_FALSE(s->back_click);
}

TEST_F(WideCutsceneTest, AnOffsetComesBackExactlyOnAWideScreen) {
  script("<set_offset side='left' x='-37.3' y='11.1'/><line character='a'/>"
         "<set_offset side='left' x='5' y='0'/><line character='b'/>");
  auto s = open();
  ASSERT_EQ(s->SCALE_X, 1.6);
  ASSERT_EQ(s->SCALE_Y, 1.2);
  const double x = s->offset_left.x, y = s->offset_left.y;
  next(s);
  ASSERT_NE(s->offset_left.x, x);
  s->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"back"}));
  EXPECT_EQ(s->commandNum, 1);
  EXPECT_EQ(s->offset_left.x, x);
  EXPECT_EQ(s->offset_left.y, y);
  // Every offset a script can give comes back to the bit.
  int32_t off = 0;
  for (int32_t tenth = -4000; tenth <= 4000; ++tenth) {
    s->setOffsetCommand(std::string("right"), tenth / 10.0, tenth / 7.0);
    // The offset is copied as a value before it is overwritten. It is the scaled offset, while the
    // inverse carries script values that are scaled again when it runs, so going down and up
    // through 1.6 and 1.2 must lose nothing.
    const vellum::geom::Point was = s->offset_right;
    s->createUndo(make<Command>("set_offset", Command::Properties{{"side", "right"}}));
    s->setOffsetCommand(std::string("right"), 0, 0);
    s->execCommand(s->undoStack.back()[0]);
    // The comparison is exact on purpose, without a tolerance. Repeated steps back and forth would
    // otherwise let a small error build up. The loop covers 8001 pairs, with x in tenths from -400
    // to 400 and y in sevenths.
    off += s->offset_right.x != was.x || s->offset_right.y != was.y;
  }
  EXPECT_EQ(off, 0);
}

// --- input paths ---

TEST_F(CutsceneUndoTest, AMouseClickOrTheKeyboardCursorOnBackStepsBackOneLine) {
  for (bool mouse : {true, false}) {
    SCOPED_TRACE(mouse);
    auto s = play("<line character='a'/><line character='b'/><line character='c'/>");
    // Two presses forward leave two lines to go back to. A press that counted twice would land on
    // index 0 and be caught by the check for index 1.
    next(s);
    next(s);
    ASSERT_EQ(s->commandNum, 2);
    ASSERT_TRUE(s->btn_back->visible && s->cursor);
    if (mouse) {
      kite::KtG::mouse->set_visible(false);
      stage->setPointerPosition(s->btn_back->x + s->btn_back->get_width() / 2,
                                s->btn_back->y + s->btn_back->get_height() / 2);
      step();
      stage->dispatchEvent(
          *make<vellum::events::MouseEvent>(vellum::events::MouseEvent::MOUSE_DOWN, true, false));
      step();
      stage->dispatchEvent(
          *make<vellum::events::MouseEvent>(vellum::events::MouseEvent::MOUSE_UP, true, false));
      step(2);
    } else {
      s->cursor->setDefaultKeys(kite::addons::ui::KtUICursor::KEYS_TAB);
      step();
      ASSERT_TRUE(s->cursor->jumpTo(cast<kite::addons::ui::IKtUIWidget>(s->btn_back)));
      key("keyDown", kite::input::keyboard::KtKey::ENTER);
      step(2);
      key("keyUp", kite::input::keyboard::KtKey::ENTER);
      step(2);
    }
    EXPECT_EQ(s->commandNum, 1) << "one press, one line back";
    EXPECT_EQ(s->log.back(), "line b");
    EXPECT_EQ(s->undoStack.size(), 2u);
    EXPECT_EQ(s->waitTarget, WaitTarget::USER_CLICK);
  }
}

TEST_F(CutsceneUndoTest, AGamepadPressOnBackWhileAStepRunsDoesNothing) {
  auto s = play("<line character='a'/><line character='b'/><enter image='narrow' side='left'/>"
                "<line character='c'/>");
  forward(s);
  forward(s);
  ASSERT_EQ(s->commandNum, 3);
  auto device = make<vellum::ui::GameInputDevice>("Pad", "Pad");
  device->addStandardControls();
  vellum::ui::GameInput::addDevice(device);
  step();
  ASSERT_TRUE(s->cursor && s->cursor->get_gamepad());
  s->cursor->setDefaultKeys(kite::addons::ui::KtUICursor::GAMEPAD_DPAD);
  ASSERT_TRUE(s->cursor->jumpTo(cast<kite::addons::ui::IKtUIWidget>(s->btn_back)));
  // The step back is started directly, so the slide out is already running when the pad is
  // pressed. The cursor was put on the button beforehand, which means the later press does reach
  // it and is ignored because of the running step.
  back(s);
  ASSERT_EQ(s->waitTarget, WaitTarget::LEFT_EXIT);
  using kite::input::gamepad::id::XInputID;
  device->setControlValue(XInputID::A, 1);
  step(2);
  device->setControlValue(XInputID::A, 0);
  step(2);
  EXPECT_EQ(s->waitTarget, WaitTarget::LEFT_EXIT) << "the slide out still runs";
  settle(s);
  EXPECT_EQ(s->commandNum, 1) << "the press during the step took no second step";
  EXPECT_EQ(s->undoStack.size(), 2u);
  EXPECT_EQ(s->log.back(), "line b");
  // The same pad press once the step has ended steps back.
  ASSERT_TRUE(s->cursor->jumpTo(cast<kite::addons::ui::IKtUIWidget>(s->btn_back)));
  device->setControlValue(XInputID::A, 1);
  step(2);
  device->setControlValue(XInputID::A, 0);
  step(2);
  vellum::ui::GameInput::removeDevice(device);
  EXPECT_EQ(s->commandNum, 0);
}

// --- determinism, pictures and the sample ---

TEST_F(CutsceneUndoTest, AShakingSceneDrawsTheSameFramesTwice) {
  auto play_ = [&] {
    std::vector<uint64_t> digests;
    // The shake draws from the engine's seeded generator.
    kite::KtG::random->set_initialSeed(4711);
    auto s = play("<line character='a'/><background image='harrow_square' shake='true'/>"
                  "<line character='b'/>");
    kite::KtG::mouse->set_visible(false);
    bool moved = false;
    for (int32_t frame = 0; frame < 24; ++frame) {
      if (frame == 2) s->onNext();
      step();
      // Notes whether the camera was displaced at least once. Two plays without any shake would
      // also give equal frames, so equality alone would not show that a shake can be repeated.
      moved = moved || kite::KtG::camera->_fxShakeOffset->x != 0;
      auto picture = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
      picture->draw(*game);
      uint64_t h = 1469598103934665603ull;
      for (int32_t y = 0; y < 600; y += 3)
        for (int32_t x = 0; x < 800; x += 3) h = (h ^ picture->getPixel32(x, y)) * 1099511628211ull;
      digests.push_back(h);
    }
    EXPECT_TRUE(moved) << "the camera shook";
    return digests;
  };
  const auto first = play_();
  const auto second = play_();
  EXPECT_EQ(first, second);
}

TEST_F(CutsceneUndoTest, ABackgroundFadeHalfDoneOverAPortraitIsDrawnAsItsPicture) {
  auto s = play("<background image='harrow_square'/><enter image='wren' side='left' instant='true'/>"
                "<background image='ford_night' fade='true'/><line character='a'/>");
  ASSERT_EQ(s->waitTarget, WaitTarget::BACKGROUND_FADE);
  kite::KtG::mouse->set_visible(false);
  // Whole frames, so the camera draws the overlay as it stands.
  for (int32_t i = 0; i < 30 && s->backgroundOver->alpha < 0.5; ++i) step();
  ASSERT_NEAR(s->backgroundOver->alpha, 0.5, 0.02);
  auto picture = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
  picture->draw(*game);
  EXPECT_TRUE(matchesGolden(*picture, "tests/data/cutscene_fade.png"));
}

TEST_F(CutsceneUndoTest, TheSampleTownScenePlaysForwardAndBackToItsFirstLine) {
  hub->options->set("video.graphics.cutscenes", Dynamic("original"));
  ScriptedCutscene::drawn = true;
  auto s = open("harrow_town");
  ASSERT_TRUE(s->commands);
  const int32_t last = static_cast<int32_t>(s->commands->size()) - 1;
  // The real entrances run in this test, so Wren's slide has to finish before the first press. A
  // press sent earlier would stay pending and be spent as soon as the line appears.
  settle(s);
  int32_t clicks = 0;
  while (s->commandNum < last && clicks < 20) {
    forward(s);
    ++clicks;
  }
  ASSERT_EQ(s->commandNum, last) << "at the closing narration";
  EXPECT_EQ((*s->commands)[static_cast<size_t>(last)]->name, "narration");
  ASSERT_EQ(s->handOvers, 0);
  int32_t presses = 0;
  std::vector<int32_t> stops;
  while (s->commandNum > s->firstLine && presses < 20) {
    back(s);
    settle(s);
    ++presses;
    stops.push_back(s->commandNum);
    // This holds at every stop on the way back, not only at the end: one entry for each command up
    // to and including the one that waits. A step that took one entry too many or too few would
    // show at the first line where it happens.
    EXPECT_EQ(s->undoStack.size(), static_cast<size_t>(s->commandNum) + 1);
    EXPECT_FALSE(s->isUndoing);
  }
  EXPECT_EQ(presses, clicks) << "one press for each click forward";
  EXPECT_EQ(s->commandNum, s->firstLine);
  EXPECT_EQ(s->textBox->text, "Wren");
  EXPECT_EQ(s->leftSprite->x, 0) << "Wren stands again";
  EXPECT_TRUE(s->backgroundSprite->visible);
  EXPECT_EQ(State_Cutscene::undoImageOf(s->backgroundSprite),
            std::optional<std::string>("harrow_square"));
  EXPECT_EQ(sounds->current, "town_theme");
  // And forward once more to the end.
  for (int32_t i = 0; s->handOvers == 0 && i < 30; ++i) forward(s);
  EXPECT_EQ(s->handOvers, 1);
}

}  // namespace
}  // namespace com::corvanta::vexil
