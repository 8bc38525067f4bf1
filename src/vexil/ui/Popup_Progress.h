#pragma once

#include <optional>
#include <string>

#include "vexil/app/Popup_Confirmation.h"

namespace com::corvanta::vexil {

// A dialog shown while some work runs: the caller rewrites its title and body at any time and
// keeps a progress number in it; its one button cancels.
class Popup_Progress : public Popup_Confirmation {
  VELLUM_CLASS(Popup_Progress)
 public:
  void init(const std::string& title = "", const std::string& body = "",
            const std::optional<std::string>& eventCode = std::nullopt,
            const std::optional<Button>& cancel = std::nullopt);

  std::string title;
  std::string body;
  double progress = 0;

  // Shown at once, without locale lookup, once the text widgets are found (after the first
  // tenth of a second); before that only stored.
  virtual std::string set_title(const std::string& value);
  virtual std::string set_body(const std::string& value);
  // Stored for the caller; nothing shows it.
  virtual double set_progress(double value);

  // Answers only "cancel".
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
};

}  // namespace com::corvanta::vexil
