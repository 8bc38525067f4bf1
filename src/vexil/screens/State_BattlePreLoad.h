#pragma once

#include <cstdint>

#include "vellum/core/Callable.h"
#include "vellum/core/Dynamic.h"
#include "vexil/screens/State_Battle.h"

namespace com::corvanta::vexil {

// The battle layout laid out once without a battle, to measure the battlefield area: the
// square size and the squares across and down go to the callback, once, during create, as a
// record {squareHeight, widthInSquares, heightInSquares}. Nothing of the battle is set up.
class State_BattlePreLoad : public State_Battle {
  VELLUM_CLASS(State_BattlePreLoad)
 public:
  using Callback = vellum::core::Callable<void(vellum::core::Dynamic)>;

  void init(Callback callback = nullptr);

  // Milliseconds create took, the callback's own work included; 0 until create ends.
  int32_t constructTime = 0;
  Callback _callback;

  void create() override;
  bool passesOn() const override { return true; }
  void postCreate() override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
  void battleUpdate() override {}
  vellum::core::Ref<kite::addons::ui::KtUI> createUI(
      const vellum::xml::XmlElement& data = vellum::xml::XmlElement(),
      kite::addons::ui::IEventGetter* receiver = nullptr,
      const vellum::core::Ref<kite::addons::ui::KtUI>& superIndex = nullptr,
      const std::shared_ptr<kite::addons::ui::ILexicon>& tongue = nullptr,
      const std::string& liquidMode = std::string()) override;
  // Only the marked battlefield is required.
  std::string findMissingAsset() override;
};

}  // namespace com::corvanta::vexil
