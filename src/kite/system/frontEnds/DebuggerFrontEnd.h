#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kite/system/debug/KtDebuggerLayout.h"
#include "kite/util/KtSignal0.h"
#include "vellum/core/Callable.h"
#include "vellum/core/Object.h"

namespace vellum::display {
class BitmapData;
}
namespace kite::util {
enum class KtHorizontalAlign : int32_t;
}
namespace kite::system::debug::watch {
class TrackerProfile;
}
namespace kite::system::ui {
class KtSystemButton;
}

namespace kite::system::frontEnds {

// The debugger's settings. No debugger stands behind it: the layout, button and tracking
// operations do nothing; only `precision` and `toggleKeys` are read elsewhere.
class DebuggerFrontEnd : public vellum::core::Object {
 public:
  void init();

  // Decimals kept when the engine's debug texts print numbers.
  int32_t precision = 3;
  // Key codes that never cancel a running replay: grave accent, backslash.
  std::vector<int32_t> toggleKeys;
  bool drawDebug = false;
  // Never dispatched.
  vellum::core::Ref<kite::util::KtSignal0> drawDebugChanged;
  bool visible = false;

  void setLayout(kite::system::debug::KtDebuggerLayout layout);
  void resetLayout();
  // Returns no button.
  vellum::core::Ref<kite::system::ui::KtSystemButton> addButton(
      kite::util::KtHorizontalAlign alignment,
      const vellum::core::Ref<vellum::display::BitmapData>& icon,
      const vellum::core::Callable<void()>& handler, bool toggleMode = false,
      bool updateLayout = false);
  // Returns no window.
  vellum::core::Ref<vellum::core::Object> track(const vellum::core::Ref<vellum::core::Object>& obj,
                                                const std::string& windowTitle = "");
  void addTrackerProfile(
      const vellum::core::Ref<kite::system::debug::watch::TrackerProfile>& profile);
  void removeButton(const vellum::core::Ref<kite::system::ui::KtSystemButton>& button,
                    bool updateLayout = true);
  bool set_drawDebug(bool value);
  bool set_visible(bool value);
};

}  // namespace kite::system::frontEnds
