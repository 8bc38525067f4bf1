/*
 * Lets code that knows only IScreenMaker obtain the concrete screens without including their
 * headers. The class holds no state of its own, so calls need no particular order, and each call
 * to a making method gives a new screen.
 */
#pragma once

#include "vexil/app/IScreenMaker.h"

namespace com::corvanta::vexil {

// The screens as the main object and the widgets make them; installed at static
// initialisation.
class ScreenMaker final : public IScreenMaker {
 public:
  const vellum::core::ClassInfo* firstStateClass() override;
  Screen title() override;
  Screen saveMenu() override;
  Screen overworld() override;
  Screen transition(const vellum::core::Ref<RewardParameters>& rewards) override;
  Screen youGot(const vellum::core::Ref<Character>& hero, std::optional<int32_t> number,
                const std::string& thing) override;
  Screen town(const std::string& townId, const std::string& type,
              const std::string& value) override;
  Screen party(enums::GameState returnState, const vellum::core::Ref<RewardParameters>& rewards,
               const std::string& mode, const std::string& value,
               const vellum::core::Ref<vellum::core::DynamicArray>& list) override;
  Screen puppetShow(const std::string& name, bool special, const std::string& code) override;
  Screen cutscene(const std::string& name, bool ending, const std::string& endingText) override;
  Screen cutscenePlaceholder(const std::string& name) override;
  // Returns a sub-state, unlike the methods above that return a Screen: options open over a screen
  // instead of replacing it.
  vellum::core::Ref<kite::KtSubState> options(
      const std::shared_ptr<OptionsArray>& trees, enums::GameState from,
      const vellum::core::Ref<kite::math::KtPoint>& position) override;
  Screen crash(const vellum::core::Ref<CrashReporterVEXIL>& report) override;
  bool isOptions(const vellum::core::Object* screen) override;
  // Null for a screen other than a battle.
  vellum::core::Ref<kite::math::KtPoint> popupOffset(vellum::core::Object* screen) override;
};

}  // namespace com::corvanta::vexil
