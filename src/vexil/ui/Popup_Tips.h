#pragma once

#include <cstdint>
#include <string>

#include "kite/addons/ui/KtUIText.h"
#include "vexil/app/VEXILPopUp.h"

namespace com::corvanta::vexil {

// The tips dialog (layout "ui/popup_tips"): the data hub's tips one at a time, a title and a
// body centred on "region_body", stepped through with "next" and "prev" (both wrap round) and
// left with "close" or the menu's cancel, which tell the parent "close_tips". The tip shown is
// remembered for the whole run, so the dialog opens again where it was left.
class Popup_Tips : public VEXILPopUp {
  VELLUM_CLASS(Popup_Tips)
 public:
  static constexpr const char* LAYOUT = "ui/popup_tips";

  void init();

  // The position in the hub's tip list, shared by every dialog of the run.
  static int32_t _index;

  vellum::core::Ref<kite::addons::ui::KtUIText> _text_title;
  vellum::core::Ref<kite::addons::ui::KtUIText> _text_body;

  virtual void next();
  virtual void prev();
  // An index outside the list changes nothing.
  virtual void refresh();

  void create() override;
  void destroy() override;
  // The dialog's own buttons; the menu's cancel, which arrives as "cancel", is Close.
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;

 private:
  int32_t count();
};

}  // namespace com::corvanta::vexil
