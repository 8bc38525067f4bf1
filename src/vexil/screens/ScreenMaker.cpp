/*
 * Builds the concrete screens behind the IScreenMaker interface and installs the one maker object
 * during static initialisation. Most methods pass their arguments straight to a screen's
 * constructor and return the new object; switching to it is left to the caller. The rest answer
 * questions about a screen the caller already holds, or name the class to start with.
 */
#include "vexil/screens/ScreenMaker.h"

#include "kite/math/KtPoint.h"
#include "vellum/core/Reflect.h"
#include "vexil/screens/State_Battle.h"
#include "vexil/screens/State_Crash.h"
#include "vexil/screens/State_Cutscene.h"
#include "vexil/screens/State_Cutscene_Placeholder.h"
#include "vexil/screens/State_Init.h"
#include "vexil/screens/State_Options.h"
#include "vexil/screens/State_Overworld.h"
#include "vexil/screens/State_Party.h"
#include "vexil/screens/State_PuppetShow.h"
#include "vexil/screens/State_SaveMenu.h"
#include "vexil/screens/State_Title.h"
#include "vexil/screens/State_Town.h"
#include "vexil/screens/State_Transition.h"
#include "vexil/screens/State_YouGot.h"

namespace com::corvanta::vexil {

using vellum::core::make;
using vellum::core::Ref;

// Hands out the class description, not an object, so State_Init is not constructed here.
const vellum::core::ClassInfo* ScreenMaker::firstStateClass() {
  return &State_Init::staticClass();
}

IScreenMaker::Screen ScreenMaker::title() {
  return make<State_Title>();
}

IScreenMaker::Screen ScreenMaker::saveMenu() {
  return make<State_SaveMenu>();
}

IScreenMaker::Screen ScreenMaker::overworld() {
  return make<State_Overworld>();
}

IScreenMaker::Screen ScreenMaker::transition(const Ref<RewardParameters>& rewards) {
  return make<State_Transition>(nullptr, rewards);
}

IScreenMaker::Screen ScreenMaker::youGot(const Ref<Character>& hero, std::optional<int32_t> number,
                                         const std::string& thing) {
  return make<State_YouGot>(hero, number, thing);
}

IScreenMaker::Screen ScreenMaker::town(const std::string& townId, const std::string& type,
                                       const std::string& value) {
  return make<State_Town>(townId, type, value);
}

IScreenMaker::Screen ScreenMaker::party(enums::GameState returnState,
                                        const Ref<RewardParameters>& rewards,
                                        const std::string& mode, const std::string& value,
                                        const Ref<vellum::core::DynamicArray>& list) {
  return make<State_Party>(returnState, rewards, mode, value, list);
}

IScreenMaker::Screen ScreenMaker::puppetShow(const std::string& name, bool special,
                                             const std::string& code) {
  return make<State_PuppetShow>(name, special, code);
}

IScreenMaker::Screen ScreenMaker::cutscene(const std::string& name, bool ending,
                                           const std::string& endingText) {
  return make<State_Cutscene>(name, ending, endingText);
}

IScreenMaker::Screen ScreenMaker::cutscenePlaceholder(const std::string& name) {
  return make<State_Cutscene_Placeholder>(name);
}

Ref<kite::KtSubState> ScreenMaker::options(const std::shared_ptr<OptionsArray>& trees,
                                           enums::GameState from,
                                           const Ref<kite::math::KtPoint>& position) {
  // This setting is static and outlives any one options screen. It is cleared before the new
  // screen is made, so a value left by an earlier one cannot affect it.
  State_Options::reloadOptionParams = nullptr;
  return make<State_Options>(trees, from, position);
}

IScreenMaker::Screen ScreenMaker::crash(const Ref<CrashReporterVEXIL>& report) {
  return make<State_Crash>(report);
}

bool ScreenMaker::isOptions(const vellum::core::Object* screen) {
  return vellum::core::Reflect::is<State_Options>(screen);
}

// Only a battle screen supplies an offset. A null pointer or any other screen fails the cast and
// gives null, so callers must be ready for that.
Ref<kite::math::KtPoint> ScreenMaker::popupOffset(vellum::core::Object* screen) {
  if (auto* battle = dynamic_cast<State_Battle*>(screen)) return battle->getPopupOffset();
  return nullptr;
}

namespace {
ScreenMaker screenMaker;
// The comma expression runs install() for its effect and yields true just to initialise the
// constant. The order of these two lines matters: objects in one source file are initialised from
// top to bottom, so the maker exists before it is installed. Being static, it also stays valid
// until the program exits.
const bool screenMakerInstalled = (IScreenMaker::install(screenMaker), true);
}  // namespace

}  // namespace com::corvanta::vexil
