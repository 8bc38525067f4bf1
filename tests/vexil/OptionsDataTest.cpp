#include "vexil/data/OptionsData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kite/math/KtPoint.h"
#include "kite/addons/ui/SceneLibrary.h"
#include "vellum/xml/XmlElement.h"
#include "CountingAllocatorCount.h"
#include "vexil/UserFoldersFixture.h"
#include "vexil/data/HotKeys.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::Dynamic;
using vellum::core::make;

vellum::core::Ref<OptionsData> sample() {
  auto crash = Dynamic::map();
  crash->set("replay", true);
  crash->set("text", "TRUE");
  crash->set("zero", 0);
  auto access = Dynamic::map();
  access->set("exp_mult", 1.5);
  access->set("exp_text", "2.25");
  access->set("word", "fast");
  auto tree = Dynamic::map();
  tree->set("crash", Dynamic(crash));
  tree->set("access", Dynamic(access));
  tree->set("flat", 7);
  return make<OptionsData>(Dynamic(tree));
}

TEST(OptionsDataTest, DottedKeysReachNestedValues) {
  auto o = sample();
  EXPECT_EQ(o->get("flat").asInt(), 7);
  EXPECT_EQ(o->getString("flat"), "7");
  EXPECT_TRUE(o->getBool("crash.replay"));
  EXPECT_TRUE(o->getBool("crash.text"));
  EXPECT_FALSE(o->getBool("crash.zero"));
  EXPECT_EQ(o->getFloat("access.exp_mult"), 1.5);
  EXPECT_EQ(o->getFloat("access.exp_text"), 2.25);
  EXPECT_EQ(o->getFloat("access.word"), 0);
}

// A value left unwritten (the device no one chose or pressed yet) is written bare until a set,
// and named from then on.
TEST(OptionsDataTest, AValueLeftUnwrittenIsWrittenBareUntilSet) {
  auto o = sample();
  o->leaveUnwrittenUntilSet("access.word");
  EXPECT_TRUE(o->isUnwritten("access.word"));
  EXPECT_NE(o->userValuesToXMLString().find("<word/>"), std::string::npos)
      << o->userValuesToXMLString();
  o->set("access.word", Dynamic("slow"));
  EXPECT_EQ(o->getString("access.word"), "slow");
  EXPECT_FALSE(o->isUnwritten("access.word"));
  EXPECT_NE(o->userValuesToXMLString().find("<word value=\"slow\"/>"), std::string::npos)
      << o->userValuesToXMLString();
  EXPECT_FALSE(o->isUnwritten("flat")) << "a value the file or the defaults gave";
}

TEST(OptionsDataTest, MissingKeysAndAnEmptyTreeAnswerEmpty) {
  auto o = sample();
  auto empty = make<OptionsData>(Dynamic(Dynamic::map()));
  for (const auto& opt : {o, empty}) {
    for (const char* key : {"nope", "crash.nope", "flat.deeper.more", "", "crash."}) {
      EXPECT_TRUE(opt->get(key).isNull()) << key;
      EXPECT_EQ(opt->getString(key), "") << key;
      EXPECT_FALSE(opt->getBool(key)) << key;
      EXPECT_EQ(opt->getFloat(key), 0) << key;
    }
  }
}


// A defaults file in the file form: typed values, metadata, nesting, a node with a value and
// children.
constexpr const char* DEFAULTS = R"(<options>
  <video>
    <fullscreen b="false"/>
    <screen><size pt="1280,720"/></screen>
    <mouse s="fancy" choices="fancy,system"/>
  </video>
  <audio><volume><music f="0.8" range="0,1" step="0.05"/></volume></audio>
  <num i="0x1F"/><bad_i i="abc"/><part_i i="12abc"/><bad_f f="abc"/>
  <both s="own"><inner s="child"/></both>
  <flag b="true"/><count i="3"/><word s="w"/><spot pt="1,2"/>
</options>)";

vellum::core::Ref<OptionsData> defaults() {
  return make<OptionsData>(vellum::xml::XmlElement::parse(DEFAULTS, "defaults.xml"), true);
}

TEST(OptionsDataTest, ReadsTheDefaultsFileForm) {
  auto o = defaults();
  EXPECT_EQ(o->name, "options");
  EXPECT_FALSE(o->getBool("video.fullscreen"));
  auto size = o->getPoint("video.screen.size");
  ASSERT_TRUE(size);
  EXPECT_EQ(size->x, 1280);
  EXPECT_EQ(size->y, 720);
  EXPECT_EQ(o->getString("video.mouse"), "fancy");
  EXPECT_EQ(o->get("video.mouse.choices").asArray()->size(), 2u);
  EXPECT_DOUBLE_EQ(o->getFloat("audio.volume.music"), 0.8);
  auto range = o->getPoint("audio.volume.music.range");
  ASSERT_TRUE(range);
  EXPECT_EQ(range->y, 1);
  EXPECT_DOUBLE_EQ(o->getFloat("audio.volume.music.other"), 0.8);
  EXPECT_EQ(o->getInt("num"), 31);
  EXPECT_EQ(o->getInt("part_i"), 12);
  EXPECT_TRUE(o->get("bad_i").isNull());
  EXPECT_EQ(o->getInt("bad_i"), 0);
  EXPECT_TRUE(std::isnan(o->getFloat("bad_f")));
  // A branch has no value; a node with a value answers for itself, not its child.
  EXPECT_TRUE(o->get("video").isNull());
  EXPECT_EQ(o->getString("both.inner"), "own");
}

TEST(OptionsDataTest, BoolifyAndPointifyReadTheirTexts) {
  for (const char* t : {"TRUE", "1", "true"}) EXPECT_TRUE(OptionsData::boolify(t)) << t;
  for (const char* t : {"yes", " true", "", "0"}) EXPECT_FALSE(OptionsData::boolify(t)) << t;
  for (const char* t : {"(800, 600)", "800x600", "800,600"}) {
    auto p = OptionsData::pointify(t);
    ASSERT_TRUE(p) << t;
    EXPECT_EQ(p->x, 800);
    EXPECT_EQ(p->y, 600);
  }
  for (const char* t : {"800X600", "1,2,3", ""}) EXPECT_FALSE(OptionsData::pointify(t)) << t;
  auto odd = OptionsData::pointify("x=5, y=6");
  ASSERT_TRUE(odd);
  EXPECT_TRUE(std::isnan(odd->x));
  EXPECT_TRUE(std::isnan(odd->y));
}

TEST(OptionsDataTest, SetConvertsByTheOptionsType) {
  auto o = defaults();
  struct Case {
    const char* key;
    Dynamic in;
    const char* expected;  // text form after the set, or null when refused
  };
  auto arr = Dynamic::array({5});
  const Case cases[] = {
      {"flag", "yes", "false"},  {"flag", 1, "true"},        {"flag", 0.0, "false"},
      {"count", 2.9, "2"},       {"count", -2.9, "-2"},       {"count", "7", "7"},
      {"word", Dynamic(), "null"}, {"word", 1.5, "1.5"},      {"spot", Dynamic(arr), "5,0"},
      {"spot", "800,600", "800,600"}, {"count", true, nullptr}, {"spot", 3, nullptr},
  };
  for (const auto& c : cases) {
    std::string before = o->getString(c.key);
    o->set(c.key, c.in);
    EXPECT_EQ(o->getString(c.key), c.expected ? c.expected : before) << c.key;
  }
  auto mine = make<kite::math::KtPoint>(3, 4);
  o->set("spot", Dynamic(mine));
  EXPECT_EQ(o->getPoint("spot"), mine);
  EXPECT_TRUE(o->set("nowhere.at.all", 1).isNull());
  EXPECT_TRUE(o->set("video", 1).isNull());
}

TEST(OptionsDataTest, WritesTheUserFileAndReadsItBack) {
  auto o = defaults();
  o->set("audio.volume.music", 1.0 / 3);
  o->set("video.screen.size", "800,600");
  o->set("word", "a\"<b>&'c");
  std::string text = o->userValuesToXMLString();
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<options>\n\t<", 0), 0u);
  EXPECT_NE(text.find("\t\t<fullscreen value=\"false\"/>\n"), std::string::npos);
  EXPECT_NE(text.find("value=\"0.333333333333333\""), std::string::npos);
  EXPECT_NE(text.find("value=\"800,600\""), std::string::npos);
  EXPECT_NE(text.find("a&quot;&lt;b&gt;&amp;&#039;c"), std::string::npos);
  EXPECT_EQ(text.find("range"), std::string::npos);
  EXPECT_EQ(text.find("choices"), std::string::npos);

  auto back = defaults();
  ASSERT_TRUE(back->loadUserText(text, "options.xml"));
  EXPECT_EQ(back->userValuesToXMLString(), text);
  EXPECT_EQ(back->getString("word"), "a\"<b>&'c");
  EXPECT_DOUBLE_EQ(back->getPoint("audio.volume.music.range")->y, 1);
}

TEST(OptionsDataTest, UserFilesLayOnlyKnownValuesAndNothingHalfRead) {
  auto o = defaults();
  EXPECT_TRUE(o->loadUserText(
      "<x><video><fullscreen value=\"true\"/><extra value=\"1\"><deep value=\"2\"/></extra>"
      "</video><unknown value=\"3\"/></x>",
      "options.xml"));
  EXPECT_TRUE(o->getBool("video.fullscreen"));
  EXPECT_EQ(o->getString("video.mouse"), "fancy");
  EXPECT_TRUE(o->get("unknown").isNull());
  EXPECT_FALSE(o->loadUserValues(vellum::xml::XmlElement::parse("", "empty.xml")));

  // A value too long is that option's refusal alone: its default stays, told naming the file
  // and the element, and the file's other values count (it sent every option back before).
  const std::string word = o->getString("word");
  std::string big(OptionsData::MAX_VALUE_BYTES + 1, 'a');
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(o->loadUserText("<x><flag value=\"false\"/><word value=\"" + big + "\"/></x>",
                              "opts.xml"));
  const std::string told = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(told.find("opts.xml: element x.word: a value of 4097 bytes, more than 4096; its "
                      "default is used"),
            std::string::npos)
      << told;
  EXPECT_FALSE(o->getBool("flag"));
  EXPECT_EQ(o->getString("word"), word);
  EXPECT_EQ(o->refusedOnLoad, std::vector<std::string>{"x.word"});
  EXPECT_THROW(o->loadUserText("<x><flag", "broken.xml"), vellum::core::Error);
  EXPECT_THROW(o->loadUserText(std::string(OptionsData::MAX_USER_FILE_BYTES + 1, ' '), "big.xml"),
               vellum::core::Error);
}

// The shipped options (their ranges and defaults) under a user file.
vellum::core::Ref<OptionsData> shipped() {
  kite::testing::SceneLibrary library;
  kite::testing::SceneLibrary::use(library.open());
  auto o = make<OptionsData>();
  library.close();
  return o;
}

// A number option's value that is no number, or out of its range, keeps the default with one
// line naming the file and element; the file's other values still count and NaN is never held.
TEST(OptionsDataTest, ValuesThatAreNoNumberOrOutOfRangeKeepTheirDefault) {
  struct Case {
    const char* key;
    const char* element;
    const char* text;
    const char* why;
  } cases[] = {
      {"audio.volume.music", "music", "abc", "is no number"},
      {"audio.volume.music", "music", "0.5abc", "is no number"},
      {"audio.volume.music", "music", "nan", "is no number"},
      {"audio.volume.music", "music", "", "is no number"},
      {"audio.volume.music", "music", "1.5", "out of its range 0 to 1"},
      {"audio.volume.music", "music", "-0.1", "out of its range 0 to 1"},
      {"audio.volume.music", "music", "1e999", "out of range"},
      {"access.exp_mult", "exp_mult", "abc", "is no number"},
      {"access.exp_mult", "exp_mult", "0.5", "out of its range 1 to 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.text);
    auto o = shipped();
    const double before = o->getFloat(c.key);
    const std::string parent = std::string(c.key).substr(0, std::string(c.key).rfind('.'));
    std::string xml = std::string("<") + c.element + " value=\"" + c.text + "\"/>";
    for (size_t at = parent.size(); at != std::string::npos;) {
      const size_t dot = parent.rfind('.', at - 1);
      const std::string part = parent.substr(dot == std::string::npos ? 0 : dot + 1,
                                             at - (dot == std::string::npos ? 0 : dot + 1));
      xml = "<" + part + ">" + xml + "</" + part + ">";
      at = dot;
    }
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(o->loadUserText(
        "<options><video><fullscreen value=\"true\"/></video>" + xml + "</options>", "opts.xml"));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(o->getFloat(c.key), before) << "the default stays";
    EXPECT_TRUE(o->getBool("video.fullscreen")) << "the rest of the file counts";
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("opts.xml: element options." + std::string(c.key)), std::string::npos)
        << err;
    EXPECT_NE(err.find(c.why), std::string::npos) << err;
    EXPECT_EQ(o->refusedOnLoad, std::vector<std::string>{"options." + std::string(c.key)});
    EXPECT_EQ(o->userValuesToXMLString().find("nan"), std::string::npos);
    ASSERT_TRUE(o->loadUserText("<options/>", "opts.xml"));
    EXPECT_TRUE(o->refusedOnLoad.empty()) << "a later read forgets what an earlier one refused";
  }
  // Good numbers pass without a word, the range's ends included.
  auto o = shipped();
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(o->loadUserText("<options><audio><volume><music value=\" 1 \"/><sfx value=\"0\"/>"
                              "</volume></audio><access><exp_mult value=\"2.5\"/></access></options>",
                              "opts.xml"));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(o->refusedOnLoad.empty());
  EXPECT_DOUBLE_EQ(o->getFloat("audio.volume.music"), 1);
  EXPECT_DOUBLE_EQ(o->getFloat("audio.volume.sfx"), 0);
  EXPECT_DOUBLE_EQ(o->getFloat("access.exp_mult"), 2.5);
  // Nor does a setting made in the game hold NaN.
  EXPECT_TRUE(o->set("audio.volume.music", std::string("abc")).isNull());
  EXPECT_TRUE(o->set("audio.volume.music", std::nan("")).isNull());
  EXPECT_DOUBLE_EQ(o->getFloat("audio.volume.music"), 1);
}

// A text option with choices takes one of them, in any case, as the choice is spelled; any other
// text keeps the default with one line naming the file, the element and the choices. A yes or
// no takes "true", "false", "1" or "0" in any case; any other word (which the game would read
// as no) keeps the default likewise.
TEST(OptionsDataTest, ATextOutsideItsChoicesOrAYesOrNoThatIsNeitherKeepsTheDefaultAndIsTold) {
  struct Case {
    const char* xml;
    const char* key;
    const char* held;
    const char* told;
  } cases[] = {
      {"<controls><device value=\"gamepad\"/></controls>", "controls.device", "gamepad", ""},
      {"<controls><device value=\"GamePad\"/></controls>", "controls.device", "gamepad", ""},
      {"<controls><device value=\"joystick\"/></controls>", "controls.device", "keyboard",
       "opts.xml: element options.controls.device: \"joystick\" is none of keyboard, gamepad; "
       "its default is used\n"},
      {"<controls><device value=\"\"/></controls>", "controls.device", "keyboard",
       "opts.xml: element options.controls.device: \"\" is none of keyboard, gamepad; its "
       "default is used\n"},
      {"<video><mouse value=\"system\"/></video>", "video.mouse", "system", ""},
      {"<video><mouse value=\"fancy \"/></video>", "video.mouse", "fancy",
       "opts.xml: element options.video.mouse: \"fancy \" is none of fancy, system; its default "
       "is used\n"},
      {"<audio><mute><music value=\"maybe\"/></mute></audio>", "audio.mute.music", "false",
       "opts.xml: element options.audio.mute.music: \"maybe\" is neither true nor false; its "
       "default is used\n"},
      // The pointer keys' speed is one of its words; "1", which the game once wrote for the
      // default, is read as the default with no word.
      {"<controls><keyboard><virtual_mouse><speed value=\"quick\"/></virtual_mouse></keyboard>"
       "</controls>",
       "controls.keyboard.virtual_mouse.speed", "normal",
       "opts.xml: element options.controls.keyboard.virtual_mouse.speed: \"quick\" is none of "
       "slowest, slow, normal, fast; its default is used\n"},
      {"<controls><gamepad><virtual_mouse><speed value=\"1\"/></virtual_mouse></gamepad>"
       "</controls>",
       "controls.gamepad.virtual_mouse.speed", "normal", ""},
      {"<controls><keyboard><virtual_mouse><acceleration value=\"Fast\"/></virtual_mouse>"
       "</keyboard></controls>",
       "controls.keyboard.virtual_mouse.acceleration", "fast", ""},
      // The goodies' pages are web addresses: the game opens no other.
      {"<goodies><url_social value=\"https://example.org/ev\"/></goodies>", "goodies.url_social",
       "https://example.org/ev", ""},
      {"<goodies><url_next value=\"file:///etc/passwd\"/></goodies>", "goodies.url_next", "",
       "opts.xml: element options.goodies.url_next: \"file:///etc/passwd\" is no web address "
       "(http:// or https://); its default is used\n"},
      {"<video><fullscreen value=\"perhaps\"/></video>", "video.fullscreen", "true",
       "opts.xml: element options.video.fullscreen: \"perhaps\" is neither true nor false; its "
       "default is used\n"},
      {"<audio><mute><music value=\"\"/></mute></audio>", "audio.mute.music", "false",
       "opts.xml: element options.audio.mute.music: \"\" is neither true nor false; its "
       "default is used\n"},
      {"<audio><mute><music value=\"TRUE\"/><sfx value=\"1\"/></mute></audio>",
       "audio.mute.music", "true", ""},
      {"<audio><mute><music value=\"0\"/></mute></audio>", "audio.mute.music", "false", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    auto o = shipped();
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(o->loadUserText(
        std::string("<options><video><fullscreen value=\"true\"/></video>") + c.xml + "</options>",
        "opts.xml"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.told);
    EXPECT_EQ(o->getString(c.key), c.held);
    EXPECT_TRUE(o->getBool("video.fullscreen")) << "the rest of the file counts";
  }
}

// Key bindings the game cannot use are said, one line each, naming the file and the option.
TEST(OptionsDataTest, BadKeyBindingsAreWarnedNamingTheFileAndTheOption) {
  // Every keyboard binding of the shipped options on one key.
  std::string allOnQ;
  const auto keyboard = shipped()->child("controls")->child("keyboard");
  std::function<void(const OptionsData&, const std::string&)> walk =
      [&](const OptionsData& node, const std::string& name) {
        if (node.children)
          for (const auto& [key, c] : *node.children) {
            const std::string full = name.empty() ? key : name + "." + key;
            if (!c->children && !HotKeys::optionNameToHotKey(full).verb.empty())
              allOnQ += "<" + key + " value=\"Q\"/>";
            else if (c->children) {
              allOnQ += "<" + key + ">";
              walk(*c, full);
              allOnQ += "</" + key + ">";
            }
          }
      };
  walk(*keyboard, "");
  struct Case {
    std::string controls;
    std::vector<std::string> said;
  };
  const std::string pad = "opts.xml: element options.controls.gamepad.";
  const Case cases[] = {
      {"<keyboard><spell><i0 value=\"NOKEY\"/></spell></keyboard>",
       {"opts.xml: element options.controls.keyboard.spell.i0: \"NOKEY\" is no key name; its "
        "default is used"}},
      {"<device value=\"gamepad\"/><gamepad><boost value=\"Q_BUTTON\"/>"
       "<click value=\"Q_BUTTON\"/><accept value=\"ZZ\"/><cycle><plus value=\"NOPE\"/>"
       "</cycle></gamepad>",
       {pad + "boost: \"Q_BUTTON\" is no button or stick of a pad; its default is used",
        pad + "click: \"Q_BUTTON\" is no button or stick of a pad; its default is used",
        pad + "accept: \"ZZ\" is no button or stick of a pad; its default is used",
        pad + "cycle.plus: \"NOPE\" is no button or stick of a pad; its default is used"}},
      {"<keyboard><menu value=\"\"/></keyboard><gamepad><click value=\"\"/></gamepad>",
       {"opts.xml: element options.controls.keyboard.menu: the key name is empty",
        "opts.xml: element options.controls.gamepad.click: the key name is empty"}},
      {"<keyboard>" + allOnQ + "</keyboard>",
       {"opts.xml: element options.controls.keyboard: every action is bound to the one key \"Q\""}},
      // Good names in any case, and a gamepad's button and stick names.
      {"<keyboard><spell><i0 value=\"o\"/><i1 value=\"P\"/></spell><preset value=\"custom\"/>"
       "</keyboard><gamepad><click value=\"x\"/><boost value=\"right_analog_stick_x_plus\"/>"
       "<virtual_mouse><up value=\"RIGHT_ANALOG_STICK_Y_MINUS\"/></virtual_mouse></gamepad>",
       {}},
      // A key of another action, in any case: the binding at its default keeps it, and the
      // first of two the file gives; a pair the defaults share (click and accept on Return)
      // and two keys swapped are no such thing.
      {"<keyboard><boost value=\"ESCAPE\"/><spell><i0 value=\"o\"/><i1 value=\"O\"/></spell>"
       "<class><i0 value=\"e\"/></class></keyboard><gamepad><boost value=\"right_shoulder\"/>"
       "</gamepad>",
       {"opts.xml: element options.controls.keyboard.boost: \"ESCAPE\" is the key of "
        "options.controls.keyboard.menu too; its default is used",
        "opts.xml: element options.controls.keyboard.class.i0: \"e\" is the key of "
        "options.controls.keyboard.class.i1 too; its default is used",
        "opts.xml: element options.controls.keyboard.spell.i1: \"O\" is the key of "
        "options.controls.keyboard.spell.i0 too; its default is used",
        pad + "boost: \"right_shoulder\" is the key of options.controls.gamepad.cycle.plus too; "
              "its default is used"}},
      {"<keyboard><click value=\"enter\"/><menu value=\"G\"/><boost value=\"ESCAPE\"/>"
       "</keyboard>",
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.controls);
    auto o = shipped();
    const auto defaults = shipped();
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(o->loadUserText("<options><controls>" + c.controls + "</controls></options>",
                                "opts.xml"));
    const std::string err = ::testing::internal::GetCapturedStderr();
    std::string want;
    std::vector<std::string> refused;
    for (const auto& line : c.said) {
      want += line + "\n";
      // A name the device lacks is refused, its default kept and the title told of it.
      if (line.find("; its default is used") == std::string::npos) continue;
      const size_t from = line.find("element ") + 8;
      const std::string element = line.substr(from, line.find(':', from) - from);
      refused.push_back(element);
      const std::string key = element.substr(std::string("options.").size());
      EXPECT_EQ(o->getString(key), defaults->getString(key)) << key;
    }
    EXPECT_EQ(err, want);
    EXPECT_EQ(o->refusedOnLoad, refused);
  }
  auto o = shipped();
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(o->loadUserText("<options><controls><gamepad><boost value=\"right_trigger\"/>"
                              "</gamepad></controls></options>",
                              "opts.xml"));
  (void)::testing::internal::GetCapturedStderr();
  EXPECT_EQ(o->getString("controls.gamepad.boost"), "right_trigger") << "held as written";
}

// One value written into the player's own text: every other byte stays, comments, quotes and
// words the game refused included; the element the reading takes is the one changed, and one
// the text lacks is added inside the deepest element it has.
TEST(OptionsDataTest, AValueWrittenIntoThePlayersTextLeavesEveryOtherByteAsItWas) {
  struct Case {
    const char* what;
    std::string text;
    const char* key;
    const char* value;
    std::optional<std::string> written;
  };
  const std::string mine =
      "<?xml version=\"1.0\"?>\n<!-- mine -->\n<data>\n  <audio><mute><music value=\"maybe\"/>"
      "</mute></audio>\n  <video><screen><size  value = '1,1' /></screen></video>\n</data>\n";
  std::string mended = mine;
  mended.replace(mended.find("1,1"), 3, "800,600");
  std::string utf16 = "\xFF\xFE";
  for (char c : std::string("<o><video><fullscreen value=\"false\"/></video></o>"))
    utf16 += std::string{c, '\0'};
  const Case cases[] = {
      {"replaced", mine, "video.screen.size", "800,600", mended},
      {"the last of two, which the reading lays",
       "<o><video><screen><size value=\"1,1\"/></screen><screen><size value=\"2,2\"/></screen>"
       "</video></o>",
       "video.screen.size", "800,600",
       "<o><video><screen><size value=\"1,1\"/></screen><screen><size value=\"800,600\"/>"
       "</screen></video></o>"},
      {"an attribute added", "<o><video><fullscreen x=\"1\"/></video></o>", "video.fullscreen",
       "true", "<o><video><fullscreen x=\"1\" value=\"true\"/></video></o>"},
      {"elements added", "<o><video>\n</video></o>", "video.screen.size", "800,600",
       "<o><video><screen><size value=\"800,600\"/></screen>\n</video></o>"},
      {"elements added in an empty one", "<o><video/></o>", "video.screen.size", "800,600",
       "<o><video><screen><size value=\"800,600\"/></screen></video></o>"},
      {"under the root alone", "<o a='>'/>", "video.fullscreen", "true",
       "<o a='>'><video><fullscreen value=\"true\"/></video></o>"},
      {"escaped", "<o><word value=\"a\"/></o>", "word", "a\"<b", "<o><word value=\"a&quot;&lt;b\"/></o>"},
      {"no XML", "<o><video", "video.fullscreen", "true", std::nullopt},
      {"no root", "<!-- none -->", "video.fullscreen", "true", std::nullopt},
      {"UTF-16", utf16, "video.fullscreen", "true", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(OptionsData::withValue(c.text, "opts.xml", c.key, c.value), c.written);
  }
  // Read back, the value is the one written.
  auto o = shipped();
  ASSERT_TRUE(o->loadUserText(*OptionsData::withValue(mine, "opts.xml", "video.screen.size", "1024,576"),
                              "opts.xml"));
  EXPECT_EQ(o->getString("video.screen.size"), "1024,576");
}

// A value held for the run is in force while the file goes on being written with the one the
// key had, until the key is set to another.
TEST(OptionsDataTest, AValueHeldForTheRunIsInForceAndTheFileKeepsTheOneBefore) {
  auto o = shipped();
  ASSERT_TRUE(o->loadUserText(
      "<options><video><screen><size value=\" 1920, 1080\"/></screen></video></options>",
      "opts.xml"));
  const std::string before = o->userValuesToXMLString();
  o->holdForRun("video.screen.size", std::string("800,600"));
  o->holdForRun("video.screen.size", std::string("1024,576"));
  EXPECT_EQ(o->getString("video.screen.size"), "1024,576");
  EXPECT_TRUE(o->isHeld("video.screen.size"));
  EXPECT_EQ(o->userValuesToXMLString(), before) << "held twice, the first value is written";
  EXPECT_EQ(o->getString("video.screen.size"), "1024,576") << "and the held one in force after";
  const auto size = o->child("video")->child("screen")->child("size");
  EXPECT_EQ(size->readAs, std::optional<std::string>(" 1920, 1080")) << "as written";
  o->set("video.screen.size", std::string("1280,720"));
  EXPECT_FALSE(o->isHeld("video.screen.size"));
  EXPECT_EQ(size->readAs, std::nullopt);
  EXPECT_NE(o->userValuesToXMLString().find("<size value=\"1280,720\"/>"), std::string::npos);
  // Set back to the value held, as a page's cancel does: held again.
  o->set("video.screen.size", std::string("1024,576"));
  EXPECT_TRUE(o->isHeld("video.screen.size"));
  EXPECT_EQ(o->userValuesToXMLString(), before);
}

TEST(OptionsDataTest, ADocumentOfAnotherRootWithNoSettingIsNoOptionsFile) {
  auto o = shipped();
  EXPECT_FALSE(o->loadUserText("<html><body value=\"1\"/></html>", "opts.xml"));
  EXPECT_FALSE(o->loadUserText("<data/>", "opts.xml"));
  EXPECT_TRUE(o->loadUserText("<options/>", "opts.xml")) << "its own root, empty, is a file";
  EXPECT_TRUE(o->loadUserText("<data><video><fullscreen value=\"true\"/></video></data>",
                              "opts.xml"));
  EXPECT_TRUE(o->getBool("video.fullscreen"));
  // One whose settings are all refused is one too: told, and kept as it is.
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(o->loadUserText("<data><video><fullscreen value=\"perhaps\"/></video></data>",
                              "opts.xml"));
  (void)::testing::internal::GetCapturedStderr();
  EXPECT_EQ(o->refusedOnLoad, std::vector<std::string>{"data.video.fullscreen"});
}

TEST(OptionsDataTest, TheDefaultOptionsFileHoldsTheKeysTheGameReads) {
  kite::testing::SceneLibrary library;
  kite::testing::SceneLibrary::use(library.open());
  auto o = make<OptionsData>();
  auto missing = make<OptionsData>(Dynamic("assets/xml/options/none.xml"), true);
  library.close();
  EXPECT_EQ(o->getDefaultOptionsFile(), "assets/xml/options/pc.xml");
  EXPECT_TRUE(o->getPoint("video.screen.size"));
  EXPECT_TRUE(o->getBool("achievements.popup"));
  EXPECT_TRUE(o->getBool("logging.crash.active"));
  EXPECT_EQ(o->getString("controls.device"), "keyboard");
  EXPECT_FALSE(o->isNew);
  EXPECT_TRUE(missing->get("video.fullscreen").isNull());
}

// Options are read in frames (the sprite style at every spawn): a dotted key is walked in
// place, however long its parts, and a short value comes back without a heap copy.
TEST(OptionsDataTest, ReadingANestedOptionAllocatesNothing) {
  auto o = make<OptionsData>(
      vellum::xml::XmlElement::parse("<o><video><graphics><sprites s='hd'/></graphics></video>"
                                     "<a_branch_past_the_short_length><a_leaf_past_the_short_length"
                                     " f='2.5'/></a_branch_past_the_short_length></o>",
                                     "t.xml"),
      true);
  const std::string sprites = "video.graphics.sprites";
  const std::string leaf = "a_branch_past_the_short_length.a_leaf_past_the_short_length";
  std::string style;
  double value = 0;
  EXPECT_EQ(countingAllocator::countOver(10,
                                         [&] {
                                           style = o->getString(sprites);
                                           value = o->getFloat(leaf);
                                         }),
            0u);
  EXPECT_EQ(style, "hd");
  EXPECT_DOUBLE_EQ(value, 2.5);
  EXPECT_TRUE(o->get("video.none.sprites").isNull());
  EXPECT_TRUE(o->get("video.graphics").isNull()) << "a branch holds no value";
}

TEST(OptionsDataTest, ArtStylesReadFromTheirTextInAnyCase) {
  using enums::GraphicStyle;
  struct Case {
    const char* text;
    GraphicStyle style;
  };
  for (const Case& c : {Case{"hd", GraphicStyle::HD}, Case{"HD", GraphicStyle::HD},
                        Case{"original", GraphicStyle::Original},
                        Case{"Orig", GraphicStyle::Original}, Case{"pixel", GraphicStyle::Unknown},
                        Case{"", GraphicStyle::Unknown}, Case{" hd", GraphicStyle::Unknown}}) {
    auto o = make<OptionsData>(
        vellum::xml::XmlElement::parse(std::string("<o><video><graphics><sprites s='") + c.text +
                                           "'/></graphics></video></o>",
                                       "t.xml"),
        true);
    EXPECT_EQ(o->getGfxStyle("video.graphics.sprites"), c.style) << c.text;
  }
  auto o = sample();
  EXPECT_EQ(o->getGfxStyle("flat"), GraphicStyle::Unknown) << "7 is a text that is no style";
  EXPECT_EQ(o->getGfxStyle("video.graphics.sprites"), std::nullopt);
  EXPECT_EQ(o->getGfxStyle("crash"), std::nullopt) << "a branch holds no value";
  EXPECT_EQ(make<OptionsData>(Dynamic(Dynamic::map()))->getGfxStyle("x"), std::nullopt);
}


// A defaults file read from the asset library, as the game reads "assets/xml/options/pc.xml":
// here a mod's own file, which the library names by its place in the mod.
class OptionsDefaultsFileTest : public testing::UserFoldersFixture {
 protected:
  // The tree of a defaults file of that text, and what it told on stderr.
  std::pair<vellum::core::Ref<OptionsData>, std::string> read(const std::string& text) {
    file = root / "mods/mine/xml/options/pc.xml";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
    library->entries[ID] = {"TEXT", {}, file.string()};
    ::testing::internal::CaptureStderr();
    auto tree = make<OptionsData>(Dynamic(std::string(ID)), true);
    return {tree, ::testing::internal::GetCapturedStderr()};
  }
  static constexpr const char* ID = "assets/xml/options/pc.xml";
  std::filesystem::path file;
};

// Each value the game would not use is told by the file and element, and the nearest value the
// option takes is held: a number into its range (its low end for none), a text its first choice.
TEST_F(OptionsDefaultsFileTest, ValuesTheGameWouldNotUseAreToldAndTheNearestIsHeld) {
  struct Case {
    const char* element;
    const char* key;
    const char* held;
    const char* why;  // "" when the value is taken without a word
  } cases[] = {
      {R"(<music f="0.8" range="0,1"/>)", "music", "0.8", ""},
      {R"(<music f="loud" range="0,1"/>)", "music", "0", "\"loud\" is no number; 0 is used"},
      {R"(<music f="0.5abc" range="0,1"/>)", "music", "0.5",
       "\"0.5abc\" is no number; 0.5 is used"},
      {R"(<music f="7" range="0,1"/>)", "music", "1", "\"7\" is out of its range 0 to 1; 1 is used"},
      {R"(<exp f="0.5" range="1,3"/>)", "exp", "1", "\"0.5\" is out of its range 1 to 3; 1 is used"},
      {R"(<exp f="abc" range="1,3"/>)", "exp", "1", "\"abc\" is no number; 1 is used"},
      {R"(<exp f="1e999"/>)", "exp", "0", "\"1e999\" is out of range; 0 is used"},
      {R"(<exp f="1e999" range="1,3"/>)", "exp", "3", "\"1e999\" is out of range; 3 is used"},
      {R"(<count i="9" range="2,5"/>)", "count", "5", "\"9\" is out of its range 2 to 5; 5 is used"},
      {R"(<count i="x" range="2,5"/>)", "count", "2", "\"x\" is no number; 2 is used"},
      {R"(<mouse s="weird" choices="fancy,system"/>)", "mouse", "fancy",
       "\"weird\" is none of fancy, system; fancy is used"},
      {R"(<mouse s="System" choices="fancy,system"/>)", "mouse", "system", ""},
      {R"(<word s="anything"/>)", "word", "anything", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    auto [tree, err] = read(std::string("<options><video><fullscreen b=\"true\"/></video><audio>") +
                            c.element + "</audio></options>");
    EXPECT_EQ(tree->getString(std::string("audio.") + c.key), c.held);
    EXPECT_TRUE(tree->getBool("video.fullscreen")) << "the rest of the file counts";
    EXPECT_EQ(err, *c.why ? file.string() + ": element options.audio." + c.key + ": " + c.why + "\n"
                          : std::string());
    EXPECT_EQ(tree->defaultsProblem, "");
  }
}

TEST_F(OptionsDefaultsFileTest, AFileThatDoesNotReadIsNamedAndLeavesTheTreeEmpty) {
  auto [tree, err] = read("<options><video><fullscreen b=\"true\"/></video><audio>");
  EXPECT_EQ(tree->defaultsProblem.rfind(file.string() + ": ", 0), 0u) << tree->defaultsProblem;
  EXPECT_FALSE(tree->children);
  EXPECT_FALSE(tree->getBool("video.fullscreen"));
  for (const char* text : {"", "<!-- nothing -->"}) {
    auto [empty, told] = read(text);
    EXPECT_EQ(empty->defaultsProblem, file.string() + ": no settings in it") << text;
  }
  // A missing file is no problem of its own: the tree is empty, as before.
  library->entries.clear();
  auto none = make<OptionsData>(Dynamic(std::string("assets/xml/options/none.xml")), true);
  EXPECT_EQ(none->defaultsProblem, "");
}

}  // namespace
}  // namespace com::corvanta::vexil
