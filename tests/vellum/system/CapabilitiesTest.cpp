/*
 * Checks what Capabilities reports about screen, system and language when there is no display. The
 * tests touch process-wide state: the first resets Lib before and after creating its application,
 * and the last saves the locale variables and restores them.
 */
#include "vellum/system/Capabilities.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "loom/system/System.h"
#include "vellum/Lib.h"
#include "vellum/display/Application.h"

using vellum::system::Capabilities;

TEST(Capabilities, NoDisplayMeansResolutionZero) {
  vellum::Lib::reset();
  EXPECT_EQ(Capabilities::get_screenResolutionX(), 0);
  EXPECT_EQ(Capabilities::get_screenResolutionY(), 0);

  auto app = vellum::core::make<vellum::display::Application>();
  loom::app::Config config;
  config.company = "Corvanta";
  config.file = "EmberVigil";
  config.windows.emplace_back();
  app->create(config);
  ASSERT_TRUE(app->headless());
  EXPECT_EQ(Capabilities::get_screenResolutionX(), 0);
  EXPECT_EQ(Capabilities::get_screenResolutionY(), 0);
  // A headless application still reports a DPI and a pixel aspect ratio; only the resolution stays
  // 0.
  EXPECT_EQ(Capabilities::get_screenDPI(), 72);
  EXPECT_EQ(Capabilities::get_pixelAspectRatio(), 1);

  // The running application names its storage folder.
  std::string storage = loom::system::System::get_applicationStorageDirectory();
  EXPECT_NE(storage.find("/Corvanta/EmberVigil"), std::string::npos) << storage;
  vellum::Lib::reset();
}

TEST(Capabilities, OsNameBeginsWithTheSystem) {
  std::string os = Capabilities::get_os();
  // Without a space, find gives npos and substr keeps the whole string, so a bare system name
  // passes too.
  EXPECT_EQ(os.substr(0, os.find(' ')), "Linux");
}

TEST(Capabilities, LanguageFromTheLocale) {
  const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  // An empty optional marks a variable that was unset, which the last loop must unset again rather
  // than set to "".
  std::optional<std::string> saved[3];
  for (int i = 0; i < 3; ++i)
    if (const char* v = std::getenv(vars[i])) saved[i] = v;
  // Cleared first, because a stronger variable inherited from the shell would hide the LANG cases.
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  const std::pair<const char*, const char*> cases[] = {
      {"de_DE.UTF-8", "de"}, {"fr_CA@euro", "fr"}, {"zh_TW.UTF-8", "zh-TW"}, {"zh_CN", "zh-CN"},
      {"C.UTF-8", "en"},     {"", "en"},           {"pt_BR.UTF-8", "pt"}};
  for (const auto& [locale, code] : cases) {
    setenv("LANG", locale, 1);
    EXPECT_EQ(Capabilities::get_language(), code) << locale;
  }
  setenv("LANG", "en_US.UTF-8", 1);
  setenv("LC_ALL", "es_ES.UTF-8", 1);  // the strongest setting wins
  EXPECT_EQ(Capabilities::get_language(), "es");
  for (int i = 0; i < 3; ++i) {
    if (saved[i])
      setenv(vars[i], saved[i]->c_str(), 1);
    else
      unsetenv(vars[i]);
  }
}
