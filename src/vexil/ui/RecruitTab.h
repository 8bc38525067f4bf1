#pragma once

#include <string>

#include "kite/addons/ui/KtUIButton.h"

namespace com::corvanta::vexil {

// One class tab of the recruiting panel: the class id and its tab button.
struct RecruitTab {
  std::string cls;
  vellum::core::Ref<kite::addons::ui::KtUIButton> btn;
};

}  // namespace com::corvanta::vexil
