/*
 * Gives the progress code one way to reach the running game: get() hands out the installed host,
 * or a do-nothing fallback until install() has run, so callers need no null check.
 */
#include "vexil/progress/IStoryHost.h"

#include "vexil/party/Character.h"

namespace com::corvanta::vexil {

namespace {

class NoStory final : public IStoryHost {
 public:
  int32_t activeSaveSlot() override { return -1; }
  std::string slotFile(const std::string& slotText) override { return slotText; }
  vellum::xml::XmlElement readSaveFile(int32_t, const std::string&) override { return {}; }
  void saveGame() override {}
  void saveAchievements() override {}
  void showAchievementPopup(const vellum::core::Ref<vellum::core::Object>&) override {}
  void showYouGot(const vellum::core::Ref<Character>&, std::optional<int32_t>,
                  const std::string&) override {}
  void showCutscene(const std::string&) override {}
  void openCutscene(const std::string&) override {}
  void showPuppetShow(const std::string&) override {}
  bool showBattleWon(const std::string&, std::string& why) override {
    // The refusal carries its reason, so a caller that reports `why` has a text to show.
    why = "has no game to show it in";
    return false;
  }
  vellum::core::Ref<Character> buildHero(const vellum::core::Ref<HeroEntry>&) override {
    return nullptr;
  }
  int32_t getPearlIndex(const std::string&) override { return -1; }
  PearlVector pearlVector() override { return nullptr; }
};

NoStory noStory;
// Constant initialisation sets the null before any dynamic initialiser runs, so an install() made
// that early is not overwritten.
constinit IStoryHost* installed = nullptr;

}  // namespace

IStoryHost& IStoryHost::get() {
  return installed ? *installed : noStory;
}

void IStoryHost::install(IStoryHost& host) {
  installed = &host;
}

}  // namespace com::corvanta::vexil
