#pragma once

#include <string>
#include <vector>

#include "kite/addons/ui/IKtUIWidget.h"
#include "kite/addons/ui/KtUIState.h"
#include "vellum/core/Dynamic.h"

namespace kite::addons::ui::testing {

// A UI state that records every UI event it gets as the line "<name> <data>", and the sender
// and parameter list of the last one.
class MenuEventState : public KtUIState {
 public:
  std::vector<std::string> got;
  Sender lastSender;
  Params lastParams;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params) override {
    if (name == "finish_load") return;  // its own layout's report
    got.push_back(name + " " + (data.isNull() ? std::string("null") : data.as<std::string>()));
    lastSender = sender;
    lastParams = params;
  }
};

}  // namespace kite::addons::ui::testing
