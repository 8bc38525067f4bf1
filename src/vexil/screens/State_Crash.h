#pragma once

#include "kite/addons/ui/KtUIState.h"
#include "vellum/core/Callable.h"

namespace com::corvanta::vexil {

class CrashReporterVEXIL;

// Shows an error that escaped every handler, with buttons to open the report folder ("show_dump")
// or quit ("exit"); "send" does nothing, as reports are never sent.
class State_Crash : public kite::addons::ui::KtUIState {
  VELLUM_CLASS(State_Crash)
 public:
  void init(const vellum::core::Ref<CrashReporterVEXIL>& crashDump = nullptr);

  vellum::core::Ref<CrashReporterVEXIL> crashDump;

  void create() override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
  // Fills "body" with the error message: carriage returns removed, tabs as one blank.
  virtual void initText();
  virtual void showDump();

  // How "exit" ends the process; tests put in one that records (null restores std::exit).
  static void setExiter(vellum::core::Callable<void(int)> exiter);
};

}  // namespace com::corvanta::vexil
