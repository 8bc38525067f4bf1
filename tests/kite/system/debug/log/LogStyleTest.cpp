/*
 * Checks the shared standard log styles against a table, the defaults and arguments of the style
 * constructor, and the style used for redirected traces. The table and the default style go
 * through one helper, which also checks the values they have in common. The last test sends a
 * trace through the global trace function into a recording front end, so it has to undo the
 * redirection before it ends.
 */
#include "kite/system/debug/log/LogStyle.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "kite/system/frontEnds/LogFrontEnd.h"
#include "vellum/core/Trace.h"

namespace kite::system::debug::log {
namespace {

using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// Holds just the values that vary between styles. An empty sound means that the style has none,
// and the name serves only to label failures.
struct StyleRow {
  const char* name;
  Ref<LogStyle> style;
  const char* prefix;
  const char* color;
  std::optional<std::string> sound;
  bool openConsole;
};

void expectStyle(const LogStyle& s, const StyleRow& row) {
  SCOPED_TRACE(row.name);
  EXPECT_EQ(s.prefix, row.prefix);
  EXPECT_EQ(s.color, row.color);
  EXPECT_EQ(s.size, 12);
  EXPECT_FALSE(s.bold);
  EXPECT_FALSE(s.italic);
  EXPECT_FALSE(s.underlined);
  EXPECT_EQ(s.errorSound, row.sound);
  EXPECT_EQ(s.openConsole, row.openConsole);
  EXPECT_FALSE(s.callbackFunction);
}

TEST(LogStyleTest, TheFiveStandardStylesHoldTheirTable) {
  const std::string beep = "kite/sounds/beep";
  const StyleRow rows[] = {
      {"NORMAL", LogStyle::NORMAL, "", "FFFFFF", std::nullopt, false},
      {"WARNING", LogStyle::WARNING, "[WARNING] ", "D9F85C", beep, true},
      {"ERROR", LogStyle::ERROR, "[ERROR] ", "FF8888", beep, true},
      {"NOTICE", LogStyle::NOTICE, "[NOTICE] ", "5CF878", std::nullopt, false},
      {"CONSOLE", LogStyle::CONSOLE, "&#62; ", "5A96FA", std::nullopt, false},
  };
  for (const auto& row : rows) {
    // The style is dereferenced next, so a null has to end the test here.
    ASSERT_TRUE(row.style) << row.name << " exists from program start";
    expectStyle(*row.style, row);
  }
}

TEST(LogStyleTest, AStyleWithoutArgumentsEqualsNormalAndEachArgumentLandsInItsField) {
  expectStyle(*make<LogStyle>(), {"default", nullptr, "", "FFFFFF", std::nullopt, false});
  int called = 0;
  // Each argument differs from its default, for example size 20 against 12, so one that was
  // dropped would show.
  auto s = make<LogStyle>("p", "010203", 20, true, true, true, std::string("snd"), true,
                          LogStyle::Callback([&](const Dynamic&) { ++called; }));
  EXPECT_EQ(s->prefix, "p");
  EXPECT_EQ(s->color, "010203");
  EXPECT_EQ(s->size, 20);
  EXPECT_TRUE(s->bold && s->italic && s->underlined && s->openConsole);
  EXPECT_EQ(s->errorSound, "snd");
  s->callbackFunction(Dynamic("m"));
  // A count of 1 also shows that the constructor stored the callback without calling it.
  EXPECT_EQ(called, 1);
}

// Records the style each message is logged in.
class StyleRecordingLog : public kite::system::frontEnds::LogFrontEnd {
 public:
  // Keeps the reference itself, so that a test can compare identity; the text is only that of the
  // latest message.
  void advanced(const Dynamic& data, const Ref<LogStyle>& style, bool) override {
    seen = data.toString();
    styles.push_back(style);
  }
  std::string seen;
  std::vector<Ref<LogStyle>> styles;
};

TEST(LogStyleTest, RedirectedTracesAreLoggedInTheNormalStyle) {
  auto log = make<StyleRecordingLog>();
  log->set_redirectTraces(true);
  vellum::core::Trace::PosInfos pos;
  pos.customParams = {Dynamic(2)};
  vellum::core::Trace::trace("one", &pos);
  // The trace function is global. It is put back before the ASSERT below, whose early return would
  // otherwise leave later traces going to this log.
  log->set_redirectTraces(false);
  vellum::core::Trace::set(nullptr);
  ASSERT_EQ(log->styles.size(), 1u);
  EXPECT_EQ(log->styles[0], LogStyle::NORMAL);
  // The message and its extra parameter arrive together as one array.
  EXPECT_EQ(log->seen, Dynamic(Dynamic::array({Dynamic("one"), Dynamic(2)})).toString());
}

}  // namespace
}  // namespace kite::system::debug::log
