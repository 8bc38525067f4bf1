// The puppet show screen: the time line (strictly later, document order, several a frame, the
// end in the last line's frame), the line kinds with their defaults, the stage offset, the
// flashing option, the single end and its hand-over through Main, input ending a show, and a
// seeded run's frames.
#include "vexil/screens/State_PuppetShow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "GoldenImage.h"
#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/addons/transition/KtTransitionableState.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/input/gamepad/id/XInputID.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/math/KtRandom.h"
#include "vellum/core/Error.h"
#include "vellum/display/BitmapData.h"
#include "vellum/events/MouseEvent.h"
#include "vellum/ui/GameInput.h"
#include "vellum/ui/GameInputDevice.h"
#include "vexil/BattleScreenFixture.h"
#include "vexil/app/Main.h"
#include "vexil/creatures/Factory_Puppet.h"
#include "vexil/data/OmniData.h"
#include "vexil/effects/KtPixelWind.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/screens/State_Cutscene.h"
#include "vexil/screens/State_Transition.h"
#include "vexil/util/GameClock.h"
#include "vexil/util/SoundManager.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// Stands in for the game's sound manager and writes each request down as text instead of playing
// it, so a test can compare the calls and their order in one list. The overrides do not call the
// base class. Stopping looped effects is swallowed without a record, so it never appears in the
// list.
class RecordingSounds : public SoundManager {
 public:
  std::vector<std::string> calls;
  void prepareMusic(const std::string& id, bool looped) override {
    calls.push_back("music " + id + (looped ? " looped" : ""));
  }
  void playMusic(double) override { calls.push_back("play"); }
  void playSFX(const std::string& id, bool loop) override {
    calls.push_back("sfx " + id + (loop ? " loop" : ""));
  }
  void playRandomSFX(const std::string& id) override { calls.push_back("random " + id); }
  void killLoopingSFX() override {}
};

// Logs each line fired with the frame it fired in, and each hand-over; with `handOver` off
// the end is only recorded, so a time line runs without a game.
class RecordingShow : public State_PuppetShow {
 public:
  // Entries read as the frame number, a space and the line's n attribute, or "end" for the end, so
  // "2 b" means line b fired in the second step.
  std::vector<std::string> log;
  int32_t frame = 0;
  int32_t ends = 0;
  // When on, the real finishScene runs and switches the game's state. When off, finishScene only
  // sets the finished flag, which is enough for a time line stepped by hand.
  bool handOver = true;
  void doSomething(const vellum::xml::XmlElement& line) override {
    // Logged before the base class acts, so a line is on record even if handling it throws.
    log.push_back(std::to_string(frame) + " " + line.optionalAttribute("n").value_or("-"));
    State_PuppetShow::doSomething(line);
  }
  void finishScene() override {
    // Only the first call counts as an end. The base is still called on later ones when handOver
    // is on, so its own guard against a second end is exercised too.
    if (!finished) {
      ++ends;
      log.push_back(std::to_string(frame) + " end");
    }
    if (handOver) {
      State_PuppetShow::finishScene();
    } else {
      finished = true;
    }
  }
};

// Runs shows in two ways: offScreen steps the time line by hand with chosen frame lengths, while
// open puts the show on screen and lets the engine's frames drive it. Both read the show file that
// shows writes, and both report through the recording classes and the shared progress.
class State_PuppetShowTest : public test::BattleScreenFixture {
 protected:
  void SetUp() override {
    BattleScreenFixture::SetUp();
    sounds = make<RecordingSounds>();
    SoundManager::GAME = sounds;
    progress = make<GameProgress>();
    hub->gameProgress_normal = progress;
    hub->PLAY_PLUS = false;
    // The save slot and the fake cutscene switch are statics that outlive a test, so they are kept
    // here and put back in TearDown.
    slot = Main::activeSaveSlot;
    Main::activeSaveSlot = 0;  // no slot: saves write no user folder
    // The way a "finish" is routed depends on the screen the player came from, so every test
    // starts as if from the world map.
    Main::last_screen = Main::SCREEN_OVERWORLD;
    fake = Main::FAKE_CUTSCENES;
    Main::FAKE_CUTSCENES = false;
    flashing(true);
    // The data check's start-up makes no factories; the game's makes this one.
    if (!hub->factory_puppet) hub->factory_puppet = make<Factory_Puppet>(hub.get());
  }
  void TearDown() override {
    Main::activeSaveSlot = slot;
    Main::FAKE_CUTSCENES = fake;
    BattleScreenFixture::TearDown();
  }
  void flashing(bool on) { hub->options->set("access.flashing", Dynamic(on)); }
  // The show "s" of these lines in the show file.
  void shows(const std::string& lines, const std::string& name = "s") {
    // The wanted show sits between a show of another name and a second one of its own name.
    // Reading the wrong one, or both, would put "sfx no" or "sfx second" among the recorded calls.
    addText("assets/xml/scenes/puppet_shows.xml",
            "<shows><show name='other'><line id='sfx' value='no'/></show><show name='" + name +
                "'>" + lines + "</show><show name='" + name +
                "'><line id='sfx' value='second'/></show></shows>");
  }
  // A show read but not on screen: its time line runs by `advance` alone.
  Ref<RecordingShow> offScreen(const std::string& name = "s") {
    auto s = make<RecordingShow>(name);
    // Turned off before startShow, because a show without lines already ends inside that call.
    s->handOver = false;
    s->startShow();
    return s;
  }
  // Steps of these lengths, each numbered as a frame.
  static void run(RecordingShow& s, const std::vector<double>& steps) {
    for (double dt : steps) {
      // Counted up before the step, so the first step is frame 1 in the log.
      ++s.frame;
      s.advance(dt);
    }
  }
  Ref<RecordingShow> open(const std::string& name = "s", bool ending = false,
                          const std::string& code = "") {
    auto s = make<RecordingShow>(name, ending, code);
    kite::KtG::switchState(s);
    // One frame makes the switch and runs the show's first step, so lines at time 0 have already
    // fired when this returns.
    step();
    return s;
  }
  // Steps until the engine has left `from` (an out-transition may take a few frames).
  Ref<kite::KtState> leave(const Ref<kite::KtState>& from) {
    // The limit of 240 frames makes a show that never hands over fail its test instead of hanging
    // it. States are compared by object, so a new screen of the same type counts as having left.
    for (int32_t i = 0; i < 240 && kite::KtG::get_state() == from; ++i) step();
    return kite::KtG::get_state();
  }
  static int32_t count(const std::vector<std::string>& list, const std::string& name) {
    // The comparison adds 1 for a match and 0 otherwise, so duplicates are counted and a test can
    // demand exactly one entry.
    int32_t n = 0;
    for (const auto& x : list) n += x == name;
    return n;
  }
  Ref<RecordingSounds> sounds;
  Ref<GameProgress> progress;
  // Kept on the fixture because the pad is plugged in by one lambda and must be released and
  // removed after it has returned.
  Ref<vellum::ui::GameInputDevice> pad;
  int32_t slot = 0;
  bool fake = false;
};

// --- the time line ---

TEST_F(State_PuppetShowTest, LinesFireInDocumentOrderOnceTheTimeIsStrictlyPast) {
  // The steps are frame lengths in seconds, and the log is what must have fired, and in which
  // frame, once they have all run.
  struct Case {
    const char* what;
    const char* lines;
    std::vector<double> steps;
    std::vector<std::string> log;
  };
  const double f = 1.0 / 60;
  // Only the next line in the document is ever waited for. With steps of 0.3 and 0.3, b at 0.1 is
  // overdue in frame 1 but stands behind a at 0.5; at 0.6 a fires and b follows in the same frame.
  // For the strict comparison, a clock of exactly 0.5 leaves a line at 0.5 waiting until 0.75. A
  // last line at 1 or 9 keeps a show from ending within its steps.
  const Case cases[] = {
      {"time 0 fires in the first step", "<line n='a'/><line n='b' time='1'/>", {f, f},
       {"1 a"}},
      {"a time equal to the clock waits", "<line n='a' time='0.5'/><line n='b' time='9'/>",
       {0.5, 0.25}, {"2 a"}},
      {"an earlier time after a later one fires right after it",
       "<line n='a' time='0.5'/><line n='b' time='0.1'/><line n='c' time='9'/>",
       {0.3, 0.3}, {"2 a", "2 b"}},
      {"one long frame fires all due lines and ends",
       "<line n='a' time='0.1'/><line n='b' time='0.2'/><line n='c' time='0.3'/>", {5},
       {"1 a", "1 b", "1 c", "1 end"}},
      {"equal times share a frame", "<line n='a' time='0.2'/><line n='b' time='0.2'/>"
                                    "<line n='c' time='1'/>",
       {0.1, 0.15, 0.1}, {"2 a", "2 b"}},
      {"the last line and the end share a frame", "<line n='a' time='0.1'/><line n='b' time='0.2'/>",
       {0.15, 0.1, 0.1}, {"1 a", "2 b", "2 end"}},
      {"other children are not lines", "<pause time='0'/><line n='a' time='0.1'/>", {0.2},
       {"1 a", "1 end"}},
      {"a time that is no number is 0", "<line n='a' time='0.1'/><line n='b' time='nan'/>"
                                        "<line n='c' time='0.2'/>",
       {f, 0.1, 0.1}, {"2 a", "2 b", "3 c", "3 end"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shows(c.lines);
    auto s = offScreen();
    run(*s, c.steps);
    EXPECT_EQ(s->log, c.log);
    // Nothing fires once the show has ended, and the clock reads past no entry.
    run(*s, {100, 100});
    // The first step of 100 seconds passes every time used above, so shows still open end here,
    // and those that had ended must not end again. The log is compared before this because the
    // late lines add to it.
    EXPECT_LE(s->ends, 1);
  }
}

TEST_F(State_PuppetShowTest, AMissingEmptyOrMisnamedShowEndsAtOnceWithoutTransitions) {
  // The file is null for the case without a show file, and the name then gives way to one the
  // sample file does not hold.
  struct Case {
    const char* what;
    const char* file;  // none: no show file at all
    const char* name;
  };
  const Case cases[] = {
      {"no such show", "<shows><show name='s'><line/></show></shows>", "t"},
      {"another letter case", "<shows><show name='s'><line/></show></shows>", "S"},
      {"a show without lines", "<shows><show name='s'><note/></show></shows>", "s"},
      {"no show file", nullptr, "s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.file) {
      addText("assets/xml/scenes/puppet_shows.xml", c.file);
    } else {
      library->entries.erase("assets/xml/scenes/puppet_shows.xml");
      // The source tree's sample file stands behind the entries: a name it lacks.
    }
    // Both flags are statics, so they are cleared for each case; a true afterwards can only come
    // from this show's start.
    kite::addons::transition::KtTransitionableState::skipNextTransIn = false;
    kite::addons::transition::KtTransitionableState::skipNextTransOut = false;
    auto s = make<RecordingShow>(c.file ? c.name : "no_such_show");
    s->handOver = false;
    s->startShow();
    EXPECT_TRUE(s->started);
    // The end comes from startShow itself, as no step has run.
    EXPECT_EQ(s->ends, 1);
    EXPECT_TRUE(kite::addons::transition::KtTransitionableState::skipNextTransIn);
    EXPECT_TRUE(kite::addons::transition::KtTransitionableState::skipNextTransOut);
  }
}

TEST_F(State_PuppetShowTest, TheShowFileIsCappedBeforeItsLinesAreKept) {
  std::string lines;
  // The loop includes MAX_LINES, so the show holds one line more than the cap allows.
  for (size_t i = 0; i <= State_PuppetShow::MAX_LINES; ++i) lines += "<line/>";
  shows(lines);
  auto s = make<RecordingShow>("s");
  // Caught by hand instead of with EXPECT_THROW because the message matters: it must name both the
  // file and the show.
  try {
    s->startShow();
    FAIL() << "a show over the cap was read";
  } catch (const vellum::core::Error& e) {
    EXPECT_NE(e.message().find("puppet_shows.xml"), std::string::npos) << e.message();
    EXPECT_NE(e.message().find("\"s\""), std::string::npos) << e.message();
  }
  // Nothing may be left behind by the refused show, not even the lines that were under the cap.
  EXPECT_TRUE(s->timeline.empty());
  EXPECT_THROW(State_PuppetShow::parseShows(std::string(State_PuppetShow::MAX_SHOW_BYTES + 1, ' '),
                                            "shows.xml"),
               vellum::core::Error);
}

// --- construction and the stage ---

TEST_F(State_PuppetShowTest, TheStageIsCentredOnTheScreen) {
  struct Case {
    int32_t width, height;
    double offset;
  };
  // The offsets fit a stage four thirds as wide as the screen is high. At 1280x720 the stage is
  // 960 wide and (1280 - 960) / 2 leaves 160; at 640x600 it is 800 wide, wider than the screen, so
  // the offset is -80.
  for (const Case& c : {Case{800, 600, 0}, Case{1280, 720, 160}, Case{1024, 768, 0},
                        Case{1366, 768, 171}, Case{640, 600, -80}})
    EXPECT_EQ(State_PuppetShow::offsetFor(c.width, c.height), c.offset)
        << c.width << "x" << c.height;
  // The engine's size is global, so it is kept here and restored at the end for the tests that
  // follow.
  const int32_t w = kite::KtG::width, h = kite::KtG::height;
  kite::KtG::width = 1280;
  kite::KtG::height = 720;
  shows("<line id='place_sprite' value='brannoc' x='100' y='50'/><line time='9'/>");
  auto s = offScreen();
  run(*s, {0.1});
  ASSERT_TRUE(s->sprites.count("brannoc"));
  // Places are scaled with the height and only x takes the offset: at 720 high the factor is 720 /
  // 600 = 1.2, so x 100 becomes 120 plus 160 and y 50 becomes 60.
  EXPECT_EQ(s->sprites["brannoc"]->x, 160 + 120);
  EXPECT_EQ(s->sprites["brannoc"]->y, 60);
  kite::KtG::width = w;
  kite::KtG::height = h;
}

TEST_F(State_PuppetShowTest, TheEndingFlagAndTheNameGiveTheKindHandedOn) {
  struct Case {
    const char* name;
    bool flag;
    bool ending, gameOver;
  };
  // The kind needs both the flag and a fitting name. Without the flag neither name counts, and
  // with it "end" and the capital in "Ending_a" still give no kind.
  for (const Case& c : {Case{"ending_a", true, true, false}, Case{"gameover_b", true, false, true},
                        Case{"ending_a", false, false, false}, Case{"gameover_b", false, false, false},
                        Case{"end", true, false, false}, Case{"Ending_a", true, false, false}}) {
    auto s = make<State_PuppetShow>(c.name, c.flag, "code");
    EXPECT_EQ(s->isEnding, c.ending) << c.name << " " << c.flag;
    EXPECT_EQ(s->isGameOver, c.gameOver) << c.name << " " << c.flag;
    EXPECT_EQ(s->special_code, "code");
  }
  GameClock::timeMult = 3;
  // Built and dropped without being shown, so the constructor alone must reset the speed and set
  // the last state.
  make<State_PuppetShow>("x");
  EXPECT_EQ(GameClock::timeMult, 1) << "a show runs at normal speed";
  EXPECT_EQ(Main::last_state, "puppetshow");
}

// --- the line kinds ---

TEST_F(State_PuppetShowTest, PuppetsArePlacedShownMovedAndAnimated) {
  // Each line has its own tenth of a second, and the waits below stop halfway between two of them,
  // so a check sees the effect of one line before the next fires. The unknown puppets and the
  // unknown kind "dance" must pass without stopping the show.
  shows(
      "<line id='place_sprite' value='brannoc' x='10' y='20' alpha='0.25'/>"
      "<line id='show_sprite' value='brannoc' time='0.1'/>"
      "<line id='place_sprite' value='brannoc' x='30' y='40' alpha='1' anim='idle' time='0.2'/>"
      "<line id='show_sprite' value='brannoc' show='TRUE' time='0.3'/>"
      "<line id='tween_sprite' value='brannoc' x='100' alpha='' duration='0.5' ease='in' time='0.4'/>"
      "<line id='place_sprite' value='nobody' x='1' anim='idle' time='0.5'/>"
      "<line id='show_sprite' value='nobody' show='true' time='0.5'/>"
      "<line id='explode_sprite' value='ghost' time='0.5'/>"
      "<line id='dance' value='brannoc' time='0.5'/>"
      "<line time='9'/>");
  auto s = open();
  ASSERT_EQ(kite::KtG::get_state(), s);
  auto b = s->sprites["brannoc"];
  ASSERT_TRUE(b);
  EXPECT_EQ(b->x, 10);
  EXPECT_EQ(b->y, 20);
  EXPECT_DOUBLE_EQ(b->alpha, 0.25);
  while (s->time_elapsed < 0.15) step();
  EXPECT_FALSE(b->visible) << "show_sprite without show hides";
  while (s->time_elapsed < 0.35) step();
  EXPECT_TRUE(b->visible);
  // At 800x600 the stage has no offset and a scale of 1, so places read as they are written.
  EXPECT_EQ(b->x, 30) << "a second place moves the puppet";
  EXPECT_DOUBLE_EQ(b->alpha, 0.25) << "and keeps its alpha";
  ASSERT_TRUE(b->animation->get_name());
  EXPECT_EQ(*b->animation->get_name(), "idle");
  while (s->time_elapsed < 1.2) step();
  // The tween starts at 0.4 and lasts 0.5, so it is over at about 0.9, well before this check at
  // 1.2.
  EXPECT_EQ(b->x, 100) << "the tween reached its target";
  EXPECT_DOUBLE_EQ(b->alpha, 0.25) << "an empty alpha is no target";
  EXPECT_FALSE(s->sprites.count("nobody"));
  EXPECT_FALSE(s->sprites.count("ghost"));
  EXPECT_FALSE(s->finished);
}

// Numbers no stage holds: the lines still run and the puppet stands at a whole place, NaN at
// the stage's origin.
TEST_F(State_PuppetShowTest, PlacesBeyondAnyScreenOrNotNumbersRunClean) {
  for (const char* v : {"1e30", "-1e30", "nan", "inf", "2147483648", "1e308"}) {
    // The same value goes into the place, the alpha, the target of a tween and, in the second
    // tween, also its duration, so each of them meets a number out of range.
    shows(std::string("<line id='place_sprite' value='brannoc' x='") + v + "' y='" + v +
          "' alpha='" + v + "'/><line id='show_sprite' value='brannoc' show='true' time='0.05'/>"
          "<line id='tween_sprite' value='brannoc' x='" + v + "' y='" + v + "' alpha='" + v +
          "' duration='0.1' time='0.1'/><line id='tween_sprite' value='brannoc' x='" + v +
          "' duration='" + v + "' time='0.3'/><line id='explode_sprite' value='brannoc' "
          "time='0.4'/><line time='0.6'/>");
    auto s = open();
    ASSERT_EQ(kite::KtG::get_state(), s) << v;
    auto b = s->sprites["brannoc"];
    ASSERT_TRUE(b) << v;
    if (std::string(v) == "nan") {
      EXPECT_EQ(b->x, s->offsetX) << "NaN stands at the stage's origin";
      EXPECT_EQ(b->y, 0);
    }
    // This also rules out NaN for every value, since NaN is not equal to itself.
    EXPECT_EQ(b->x, std::trunc(b->x)) << v;
    while (!s->finished && s->time_elapsed < 0.7) step();
    // The last line is at 0.6 and the wait stops at 0.7, so reaching the end means no line before
    // it broke the show.
    EXPECT_TRUE(s->finished) << v;
  }
}

// A tween of no duration is no tween: the puppet keeps a number for its place, so the next
// tween of it starts from there and reaches its own target.
TEST_F(State_PuppetShowTest, ATweenWhoseDurationIsNoNumberLeavesThePuppetWhereItWas) {
  for (const char* d : {"nan", "-nan", "soon"}) {
    SCOPED_TRACE(d);
    shows(std::string("<line id='place_sprite' value='brannoc' x='100' y='50'/>"
                      "<line id='tween_sprite' value='brannoc' x='300' y='200' alpha='0.5' "
                      "duration='") +
          d + "' time='0.05'/><line id='tween_sprite' value='brannoc' x='200' duration='0.1' "
              "time='0.2'/><line time='9'/>");
    auto s = open();
    auto b = s->sprites["brannoc"];
    ASSERT_TRUE(b);
    while (s->time_elapsed < 0.15) step();
    // Checked at 0.15, after the bad tween was due at 0.05 and before the good one at 0.2.
    EXPECT_EQ(b->x, 100);
    EXPECT_EQ(b->y, 50);
    while (s->time_elapsed < 0.5) step();
    // The second tween gives only x, so y must still be the 50 it was placed at and not the 200
    // the first tween named.
    EXPECT_EQ(b->x, 200);
    EXPECT_EQ(b->y, 50);
  }
}

TEST_F(State_PuppetShowTest, SoundsAndMusicGoToTheSoundManager) {
  // All four sounds are due at time 0 and fire in one step, so the list also shows their order.
  // Only random='1' picks the random call here, while 'yes' plays the plain effect; music is
  // prepared as looped and then played.
  shows(
      "<line id='sfx' value='clang'/><line id='sfx' value='boost' random='1'/>"
      "<line id='sfx' value='axe' random='yes'/><line id='music' value='title'/>"
      "<line time='9'/>");
  auto s = offScreen();
  run(*s, {0.1});
  EXPECT_EQ(sounds->calls, (std::vector<std::string>{"sfx clang", "random boost", "sfx axe",
                                                     "music title looped", "play"}));
}

TEST_F(State_PuppetShowTest, FlashAndShakeFollowTheOptionAndTheirDurations) {
  struct Case {
    const char* line;
    bool option;
    bool flashes, shakes;
  };
  // The rows set two defaults apart: a flash without a duration still flashes, but one with
  // duration 0 does not. A shake of duration 0 is still passed to the camera. With the option off,
  // neither happens.
  const Case cases[] = {
      {"<line id='flash' rgb='red' duration='0.5'/>", true, true, false},
      {"<line id='flash' duration='0'/>", true, false, false},
      {"<line id='flash'/>", true, true, false},
      {"<line id='flash' rgb='red'/>", false, false, false},
      {"<line id='shake' intensity='0.02' duration='0'/>", true, false, true},
      {"<line id='shake' intensity='0.02' duration='1'/>", true, false, true},
      {"<line id='shake' intensity='0.02' duration='1'/>", false, false, false},
  };
  // The camera's shake is seen through the calls it makes.
  class CountingCamera : public kite::KtCamera {
   public:
    int32_t shakes = 0;
    void shake(double intensity, double duration, const Callback& done, bool force,
               std::optional<kite::util::KtAxes> axes) override {
      // Counts the request and passes it on, so the camera behaves as it would without the count.
      ++shakes;
      KtCamera::shake(intensity, duration, done, force, axes);
    }
  };
  // The engine's camera is global, so the original is held here and put back after the last case.
  const auto savedCamera = kite::KtG::camera;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    flashing(c.option);
    shows(std::string(c.line) + "<line time='9'/>");
    // A new camera for each case starts its count at 0.
    auto camera = make<CountingCamera>(0, 0, 800, 600);
    kite::KtG::camera = camera;
    auto s = offScreen();
    // The flag is static and shared by the screens, so it is cleared before the step, to show that
    // this line raised it, and again afterwards, to leave nothing for the next case.
    VEXILState::_flashing = false;
    run(*s, {0.1});
    EXPECT_EQ(VEXILState::_flashing, c.flashes);
    EXPECT_EQ(camera->shakes, c.shakes ? 1 : 0);
    // Index 1 means the first line was used up and the one at time 9 is next, even where the
    // option suppressed the effect.
    EXPECT_EQ(s->curr_index, 1u) << "the time line goes on either way";
    VEXILState::_flashing = false;
  }
  kite::KtG::camera = savedCamera;
}

TEST_F(State_PuppetShowTest, ABadColourNamesTheShowAndTheLine) {
  shows("<line id='sfx' value='a'/><line id='flash' rgb='not a colour'/><line time='9'/>");
  auto s = offScreen();
  try {
    run(*s, {0.1});
    FAIL() << "the colour was read";
  } catch (const vellum::core::Error& e) {
    // Searching backwards from position 0 can only match at the start, so this tests that the
    // message begins with the parser's own words. The show and line are looked for separately.
    EXPECT_EQ(e.message().rfind("U.parseHex() unable to parse hex String not a colour", 0), 0u)
        << e.message();
    EXPECT_NE(e.message().find("puppet show \"s\", line 2"), std::string::npos) << e.message();
  }
}

TEST_F(State_PuppetShowTest, APuppetWithoutARecordSkipsItsLinesAndTheShowGoesOn) {
  shows(
      "<line id='place_sprite' value='nobody' anim='idle'/>"
      "<line id='place_sprite' value='nobody' x='5' time='0.1'/>"
      "<line id='tween_sprite' value='nobody' x='5' time='0.1'/>"
      "<line id='explode_sprite' value='nobody' time='0.1'/>"
      "<line id='sfx' value='after' time='0.1'/><line time='9'/>");
  auto s = offScreen();
  run(*s, {0.2});
  EXPECT_TRUE(s->sprites.empty());
  // The name is remembered as missing, and the later place, tween and explode lines for it are
  // passed over while the sound after them still plays.
  EXPECT_EQ(s->missing.count("nobody"), 1u);
  EXPECT_EQ(sounds->calls, std::vector<std::string>{"sfx after"});
  // No puppet sprite may have been left among the screen's members by the failed place line.
  for (const auto& m : *s->members) EXPECT_FALSE(cast<kite::editors::EntitySprite>(m));
}

TEST_F(State_PuppetShowTest, ExplodingAPuppetHidesItAndAddsAWindAboveIt) {
  shows("<line id='place_sprite' value='brannoc' x='300' y='300'/>"
        "<line id='explode_sprite' value='brannoc' time='0.1'/>"
        "<line id='show_sprite' value='brannoc' show='true' time='0.2'/><line time='9'/>");
  auto s = open();
  while (s->time_elapsed < 0.15) step();
  auto b = s->sprites["brannoc"];
  ASSERT_TRUE(b);
  EXPECT_FALSE(b->visible);
  // The puppet and the wind make two; this is asserted because the last member is read next.
  ASSERT_GE(s->members->size(), 2u);
  auto wind = cast<KtPixelWind>(s->members->back());
  ASSERT_TRUE(wind) << "the wind is added last";
  EXPECT_EQ(wind->x, b->x);
  ASSERT_TRUE(wind->bmp_src);
  // The wind's picture is as wide as the puppet appears on screen, its frame width times its
  // scale, cut to a whole number.
  EXPECT_EQ(wind->bmp_src->width(), static_cast<int32_t>(b->frameWidth * b->scale->x));
  EXPECT_FALSE(wind->_posList.empty());
  while (s->time_elapsed < 0.25) step();
  EXPECT_TRUE(b->visible) << "an exploded puppet may be shown again";
}

// --- the end ---

TEST_F(State_PuppetShowTest, TheShowEndsOnceWatchedSavedAndHandedToMain) {
  struct Case {
    // The name and the flag together choose the next screen. The same "ending_a" leads to its
    // cutscene with the flag and to the transition screen without it.
    const char* name;
    bool flag;
    const char* cutscene;  // the cutscene opened, or none for the transition screen
    bool ending;
  };
  const Case cases[] = {
      {"ending_a", true, "ending_a", true},
      {"gameover_b", true, "gameover_b", false},
      {"ending_a", false, nullptr, false},
      {"plain", true, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.flag ? " flagged" : ""));
    shows("<line id='sfx' value='x'/>", c.name);
    auto s = open(c.name, c.flag, "A,B");
    EXPECT_EQ(s->ends, 1) << "the last line ended it in the first step";
    // Two more attempts to end, one direct and one as a click, come before the switch is complete
    // and must change nothing.
    s->finishScene();
    s->onClick(nullptr);
    EXPECT_EQ(s->ends, 1);
    // The progress is not cleared between cases and "ending_a" is shown twice, so a count of 1
    // also proves that a show watched again is not listed again.
    EXPECT_EQ(count(progress->list_puppets, c.name), 1);
    auto next = leave(s);
    if (c.cutscene) {
      auto cutscene = cast<State_Cutscene>(next);
      ASSERT_TRUE(cutscene);
      EXPECT_EQ(cutscene->sceneId, std::optional<std::string>(c.cutscene));
      EXPECT_EQ(cutscene->isEnding, c.ending);
      EXPECT_EQ(count(progress->list_cutscenes_started, c.cutscene), 1);
    } else {
      EXPECT_TRUE(cast<State_Transition>(next));
    }
  }
}

TEST_F(State_PuppetShowTest, MainStartsAShowAndRoutesItsEnd) {
  // The second line at time 9 keeps the show open, so the routing below is done by the direct
  // calls and not by the show's own end.
  shows("<line id='sfx' value='x'/><line time='9'/>");
  Main::showPuppetShow("s", true, "code");
  step();
  auto s = cast<State_PuppetShow>(kite::KtG::get_state());
  ASSERT_TRUE(s);
  EXPECT_EQ(count(progress->list_puppets_started, "s"), 1);
  EXPECT_EQ(s->currScene, "s");
  struct Case {
    const char* word;
    bool cutscene;
  };
  // "finish" ends the story step, which from the world map plays the step's final cutscene.
  for (const Case& c : {Case{"ending", true}, Case{"gameover", true}, Case{"finish", true},
                        Case{"other", false}, Case{"", false}}) {
    SCOPED_TRACE(c.word);
    // Each case starts from the screen the previous one led to, the first from the show itself.
    auto before = kite::KtG::get_state();
    Main::endPuppetShow(c.word, "ending_x", "k");
    auto cutscene = cast<State_Cutscene>(leave(before));
    EXPECT_EQ(static_cast<bool>(cutscene), c.cutscene);
    if (cutscene) {
      EXPECT_EQ(cutscene->sceneId, std::optional<std::string>("ending_x"));
      EXPECT_TRUE(cutscene->isEnding) << "the special flag is passed";
    } else {
      EXPECT_TRUE(cast<State_Transition>(kite::KtG::get_state()));
    }
  }
}

TEST_F(State_PuppetShowTest, AClickAKeyOrAPadPressEndsTheShow) {
  using kite::input::gamepad::id::XInputID;
  // Each entry only presses; the releases come together at the end of the loop.
  const std::vector<std::pair<const char*, std::function<void()>>> inputs = {
      {"mouse", [this] {
         stage->dispatchEvent(*make<vellum::events::MouseEvent>(
             vellum::events::MouseEvent::MOUSE_DOWN, true, false));
       }},
      {"key", [this] { key("keyDown", kite::input::keyboard::KtKey::SPACE); }},
      {"pad", [this] {
         pad = make<vellum::ui::GameInputDevice>("Pad", "Pad");
         pad->addStandardControls();
         vellum::ui::GameInput::addDevice(pad);
         // The new pad gets a frame to be noticed before its button goes down, so the press
         // arrives as a change on a known pad.
         step();
         pad->setControlValue(XInputID::A, 1);
       }},
  };
  for (const auto& [what, press] : inputs) {
    SCOPED_TRACE(what);
    // The last line is a minute away, so an end within these few frames can only come from the
    // input.
    shows("<line id='sfx' value='x'/><line time='60'/>");
    auto s = open();
    // Three quiet frames show that nothing held over from the previous input ends the new show.
    step(3);
    EXPECT_EQ(s->ends, 0);
    press();
    step(2);
    EXPECT_EQ(s->ends, 1);
    EXPECT_EQ(count(progress->list_puppets, "s"), 1);
    // Mouse and key are released whichever input was used, and the pad only if one was plugged in,
    // so the next round starts with nothing pressed.
    stage->dispatchEvent(
        *make<vellum::events::MouseEvent>(vellum::events::MouseEvent::MOUSE_UP, true, false));
    key("keyUp", kite::input::keyboard::KtKey::SPACE);
    if (pad) {
      pad->setControlValue(XInputID::A, 0);
      vellum::ui::GameInput::removeDevice(pad);
      pad = nullptr;
    }
    // Every round plays the show "s", so an entry left here would satisfy the next round's count
    // without that show having been recorded.
    progress->list_puppets.clear();
    step(2);
  }
}

// --- the sample show ---

TEST_F(State_PuppetShowTest, TheSampleShowPlaysEveryKindToItsEnd) {
  // This show comes from the sample file in the source tree, as the test writes no show file of
  // its own.
  auto s = open("harrow_duel");
  std::vector<std::string> ids;
  for (const auto& line : s->actions) ids.push_back(line.optionalAttribute("id").value_or(""));
  // Checks the sample itself first, so that playing it to the end really does run every kind
  // listed here.
  for (const char* kind : {"place_sprite", "show_sprite", "tween_sprite", "animate_sprite",
                           "explode_sprite", "flash", "shake", "sfx", "music"})
    EXPECT_GE(count(ids, kind), 1) << kind;
  EXPECT_TRUE(s->sprites.count("brannoc") && s->sprites.count("brannoc_dusk"));
  int32_t frames = 0;
  // The limit of 600 frames, ten seconds at 60 a second, stops a show that never ends.
  while (s->ends == 0 && frames < 600) {
    step();
    ++frames;
  }
  EXPECT_EQ(s->ends, 1);
  EXPECT_EQ(s->curr_index, s->actions.size());
  // The show must last as long as its last line's time. The tolerance of 0.1 s, or six frames,
  // covers the frame already run by open, which is not counted here.
  EXPECT_NEAR(frames / 60.0, s->timeline.back(), 0.1);
  EXPECT_EQ(count(progress->list_puppets, "harrow_duel"), 1);
}

TEST_F(State_PuppetShowTest, OneSeedGivesTheSameFramesAndTheDissolveIsItsPicture) {
  auto runOnce = [this](bool keepPicture) {
    // Seeded before the show is made, so all the random numbers it draws repeat from run to run.
    kite::KtG::random->set_initialSeed(4242);
    auto s = open("harrow_duel");
    // The mouse pointer is drawn with the game and would otherwise be part of the pictures.
    kite::KtG::mouse->set_visible(false);
    std::vector<uint64_t> out;
    auto picture = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
    for (int32_t i = 0; i < 100; ++i) {
      step();
      // Only steps 10, 20 and so on to 100 are drawn, which gives ten hashes a run.
      if (i % 10 != 9) continue;
      // Wiped first, because drawing goes over what the picture already holds.
      picture->fillRect(vellum::geom::Rectangle(0, 0, 800, 600), 0xFF000000u);
      picture->draw(*game);
      uint64_t h = 1469598103934665603ull;
      // Every third pixel both ways is enough to notice a change: 267 by 200 samples a picture.
      // The xor before the multiplication makes the result depend on the order of the pixels as
      // well as their colours.
      for (int32_t y = 0; y < 600; y += 3)
        for (int32_t x = 0; x < 800; x += 3) h = (h ^ picture->getPixel32(x, y)) * 1099511628211ull;
      out.push_back(h);
    }
    if (keepPicture) {
      // The picture still holds the last drawing, that of step 100, and that is the one compared
      // with the stored image.
      EXPECT_TRUE(matchesGolden(*picture, "tests/data/puppet_show.png"));
    }
    return out;
  };
  const auto first = runOnce(true);
  // The second run checks only the hashes; the stored picture was already compared in the first.
  const auto second = runOnce(false);
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace com::corvanta::vexil
