#pragma once

#include <memory>
#include <string>

#include "kite/addons/ui/KtUIState.h"
#include "vellum/core/Error.h"

namespace com::corvanta::vexil {

// Shows an error the game caught: its number, where it happened and its message. The first
// error screen of a run fixes the text every later one shows; nothing leaves it. A layout of its
// own that cannot be read (or a document it includes) is told on stderr and a built-in look
// stands in, so the error is still shown.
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
  // True while an error screen builds: an error then is its own, told on stderr alone.
  static inline bool building = false;
  // Back to no error shown; the hub reset runs it.
  static void resetStatics();

  void create() override;
  bool isFinal() const override { return true; }
  void loadUIFromData(const vellum::xml::XmlElement& data) override;
  void onLayoutError(const std::string& message) override;
  virtual void updateErrorText(const std::shared_ptr<vellum::core::Error>& error,
                               const vellum::core::Dynamic& unknown);
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;

 private:
  void loadBuiltInLook();
};

}  // namespace com::corvanta::vexil
