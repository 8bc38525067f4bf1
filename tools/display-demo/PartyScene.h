#pragma once

#include <functional>
#include <string>

#include "vexil/screens/State_Party.h"

namespace displayDemo {

// The party scene: the party screen over the sample data, a keeper, a berserker and an archer,
// opened after a won battle. The rewards panel shows the battle's experience and gold while
// the gems count it; the scene's script then selects the berserker, spends a skill point,
// equips an axe by a double click and continues, confirming the spent point. Every UI event
// the screen gets goes to `onEvent` as "event <name> <sender> <data> <parameters>", and
// "leave" when the screen hands its outcome on.
class PartySceneState : public com::corvanta::vexil::State_Party {
  VELLUM_CLASS(PartySceneState)
 public:
  static inline std::function<void(const std::string&)> onEvent;

  void create() override;
  void setup() override;
  void leavePartyScreen() override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
};

}  // namespace displayDemo
