#pragma once

#include <memory>
#include <string>

#include "kite/addons/ui/KtUIState.h"
#include "vellum/core/Error.h"

namespace com::corvanta::vexil {

// Shows an error the game caught: its number, where it happened and its message. The first
// error screen of a run fixes the text every later one shows; nothing leaves it.
class StateError : public kite::addons::ui::KtUIState {
  VELLUM_CLASS(StateError)
 public:
  void init(std::shared_ptr<vellum::core::Error> error = nullptr, std::string context = "",
            vellum::core::Dynamic unknown = vellum::core::Dynamic());

  std::shared_ptr<vellum::core::Error> error;
  vellum::core::Dynamic unknown;
  std::string context;

  static inline bool loaded_once = false;
  static inline std::string single_text;
  // Back to no error shown; the hub reset runs it.
  static void resetStatics();

  void create() override;
  virtual void updateErrorText(const std::shared_ptr<vellum::core::Error>& error,
                               const vellum::core::Dynamic& unknown);
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
};

}  // namespace com::corvanta::vexil
