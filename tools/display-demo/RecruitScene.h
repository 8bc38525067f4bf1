#pragma once

#include <functional>
#include <string>

#include "vexil/screens/State_Town.h"

namespace displayDemo {

// The recruit scene: the least town screen over the sample data, offering berserkers and
// archers, with the recruiting panel open (random draws pinned, so every run rolls the same).
// Its script (scripts/recruit.txt) rolls a name, clicks a swatch, hires and confirms. Every UI
// event the screen gets goes to `onEvent` as "event <name> <sender> <data> <parameters>", and
// "hired <name> <class>" when the reward screen takes over.
class RecruitSceneState : public com::corvanta::vexil::State_Town {
  VELLUM_CLASS(RecruitSceneState)
 public:
  static inline std::function<void(const std::string&)> onEvent;

  void init();
  void create() override;
  void destroy() override;
  bool switchTo(const vellum::core::Ref<kite::KtState>& nextState) override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;

 private:
  vellum::core::Ref<vellum::core::Object> _init;
};

}  // namespace displayDemo
