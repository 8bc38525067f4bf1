#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"
#include "vexil/enums/GameState.h"

namespace kite {
class KtState;
class KtSubState;
}  // namespace kite
namespace kite::math {
class KtPoint;
}
namespace vellum::core {
class ClassInfo;
}

namespace com::corvanta::vexil {

class Character;
class CrashReporterVEXIL;
class OptionsData;
class RewardParameters;

// Makes the game's screens for the main object and the widgets that open one, each with the
// arguments its screen takes, and answers the two questions the state bases ask of a screen.
// The screens install the one implementation at static initialisation; there is none before.
class IScreenMaker {
 public:
  using Screen = vellum::core::Ref<kite::KtState>;
  using OptionsArray = std::vector<vellum::core::Ref<OptionsData>>;

  virtual ~IScreenMaker() = default;

  // The class of the game's first screen.
  virtual const vellum::core::ClassInfo* firstStateClass() = 0;
  virtual Screen title() = 0;
  virtual Screen saveMenu() = 0;
  virtual Screen overworld() = 0;
  // The hub, showing the rewards of a battle when given.
  virtual Screen transition(const vellum::core::Ref<RewardParameters>& rewards) = 0;
  virtual Screen youGot(const vellum::core::Ref<Character>& hero, std::optional<int32_t> number,
                        const std::string& thing) = 0;
  virtual Screen town(const std::string& townId, const std::string& type,
                      const std::string& value) = 0;
  virtual Screen party(enums::GameState returnState,
                       const vellum::core::Ref<RewardParameters>& rewards, const std::string& mode,
                       const std::string& value,
                       const vellum::core::Ref<vellum::core::DynamicArray>& list) = 0;
  virtual Screen puppetShow(const std::string& name, bool special, const std::string& code) = 0;
  virtual Screen cutscene(const std::string& name, bool ending, const std::string& endingText) = 0;
  virtual Screen cutscenePlaceholder(const std::string& name) = 0;
  // A fresh options popup; a replay left from a window-size change belongs to the popup that
  // held it, so it is dropped.
  virtual vellum::core::Ref<kite::KtSubState> options(
      const std::shared_ptr<OptionsArray>& trees, enums::GameState from,
      const vellum::core::Ref<kite::math::KtPoint>& position) = 0;
  virtual Screen crash(const vellum::core::Ref<CrashReporterVEXIL>& report) = 0;

  // True when the screen is the options popup.
  virtual bool isOptions(const vellum::core::Object* screen) = 0;
  // Where a popup over the screen goes: the battle's offset, null over any other screen.
  virtual vellum::core::Ref<kite::math::KtPoint> popupOffset(vellum::core::Object* screen) = 0;

  // Throws when no implementation is installed.
  static IScreenMaker& get();
  // Not owned: the implementation lives as long as the program.
  static void install(IScreenMaker& maker);
};

}  // namespace com::corvanta::vexil
