#pragma once

#include <optional>
#include <string>

#include "vexil/app/Popup_Confirmation.h"

namespace com::corvanta::vexil {

// A confirmation dialog that answers "timeout" by itself when no button is pressed in time.
// Its body shows the seconds left in place of "<SECONDS>"; the count starts when the dialog is
// made, not when it shows.
class Popup_Countdown : public Popup_Confirmation {
  VELLUM_CLASS(Popup_Countdown)
 public:
  // A count below one second counts as one (none would give a timer without end).
  void init(const std::string& title = "", const std::string& body = "",
            const std::optional<std::string>& eventCode = std::nullopt,
            std::optional<int32_t> seconds = std::nullopt,
            const std::optional<Button>& affirm = std::nullopt,
            const std::optional<Button>& cancel = std::nullopt,
            const std::optional<Button>& alt = std::nullopt,
            std::optional<double> bkgAlpha = std::nullopt);

  std::string bodyStr;
  // The one-second timer of the count; cancelled by destroy.
  vellum::core::Ref<kite::util::KtTimer> timer;

  virtual void onTick(const vellum::core::Ref<kite::util::KtTimer>& timer);
  // The body with the count in it, shown when the body widget is there.
  virtual std::string updateBody(int32_t secondsLeft);

  void postCreate() override;
  void destroy() override;
};

}  // namespace com::corvanta::vexil
