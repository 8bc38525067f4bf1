#pragma once

#include <functional>
#include <string>

#include "vexil/State_Party.h"

namespace displayDemo {

// The party scene: the least party screen over the sample data, a keeper, a berserker and an
// archer. The archer's gem counts a battle's experience and gains a level; the scene's script
// then selects the berserker, opens the equipment panel and equips an axe by a double click.
// Every UI event the screen gets goes to `onEvent` as "event <name> <sender> <data>
// <parameters>".
class PartySceneState : public com::corvanta::vexil::State_Party {
  VELLUM_CLASS(PartySceneState)
 public:
  static inline std::function<void(const std::string&)> onEvent;

  void create() override;
  void setup() override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
};

}  // namespace displayDemo
