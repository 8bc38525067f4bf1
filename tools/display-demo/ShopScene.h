#pragma once

#include <functional>
#include <string>

#include "vexil/screens/State_Town.h"

namespace displayDemo {

// The shop scene: the least town screen over the sample data with a town made in code (axes
// and rings to buy, helms to upgrade) and a keeper and a berserker with 200 scrap, three herbs
// and a helm. Its script buys an axe, sells it again and upgrades the helm. Every UI event the
// town gets goes to `onEvent` as "event <name> <sender> <data> <parameters>".
class ShopSceneState : public com::corvanta::vexil::State_Town {
  VELLUM_CLASS(ShopSceneState)
 public:
  static inline std::function<void(const std::string&)> onEvent;

  void init();
  void create() override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
};

}  // namespace displayDemo
