#pragma once

#include <optional>
#include <string>
#include <utility>

#include "kite/KtBasic.h"
#include "kite/addons/ui/IEventGetter.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Ref.h"

namespace kite::addons::ui {
class KtUI;
class KtUICursor;
}  // namespace kite::addons::ui
namespace kite::input::actions {
class KtActionAnalog;
class KtActionDigital;
}  // namespace kite::input::actions
namespace kite::input::gamepad {
class KtGamepad;
}

namespace com::corvanta::vexil {

class HintBucket;

// What the screen companion module drives on its owner, a game screen or a game dialog: the
// owner's operations, and the seven owner fields the module reads and writes, as accessors
// both owners implement over their own fields. It repeats the UI state's operations rather
// than deriving from IKtUIState: the owners are UI states already, and a second base of that
// interface would make their casts to it ambiguous.
class IVEXILState {
 public:
  using Basic = vellum::core::Ref<kite::KtBasic>;
  using Sender = kite::addons::ui::IEventGetter::Sender;
  using Params = kite::addons::ui::IEventGetter::Params;

  virtual ~IVEXILState() = default;
  virtual void getEvent(const std::string& name, const Sender& sender,
                        const vellum::core::Dynamic& data, const Params& params = nullptr) = 0;
  virtual vellum::core::Dynamic getRequest(const std::string& name, const Sender& sender,
                                           const vellum::core::Dynamic& data,
                                           const Params& params = nullptr) = 0;
  virtual void forceFocus(bool on, const Sender& widget) = 0;
  virtual vellum::core::Ref<kite::addons::ui::KtUICursor> get_cursor() = 0;

  virtual void vexilUpdate(double elapsed) = 0;
  virtual void onActionAnalog(kite::input::actions::KtActionAnalog& action) = 0;
  virtual void onActionDigital(kite::input::actions::KtActionDigital& action) = 0;
  virtual void setupActions() = 0;
  virtual Basic add(const Basic& object) = 0;
  virtual Basic remove(const Basic& object, bool splice = false) = 0;
  virtual void onCursorEvent(const std::string& code, const Sender& widget) = 0;

  virtual bool get__makeCursor() = 0;
  virtual bool set__makeCursor(bool value) = 0;
  virtual bool get_usingGamepad() = 0;
  virtual bool set_usingGamepad(bool value) = 0;
  virtual vellum::core::Ref<kite::input::gamepad::KtGamepad> get_gamepad() = 0;
  virtual vellum::core::Ref<kite::input::gamepad::KtGamepad> set_gamepad(
      const vellum::core::Ref<kite::input::gamepad::KtGamepad>& value) = 0;
  virtual vellum::core::Ref<kite::addons::ui::KtUI> get__ui() = 0;
  virtual std::string get_actionSet() = 0;
  virtual vellum::core::Ref<HintBucket> get_hintBucket() = 0;
  virtual vellum::core::Ref<HintBucket> set_hintBucket(const vellum::core::Ref<HintBucket>& v) = 0;
  // The pointer stands on a place of the screen's own that takes a press but that no finger
  // list holds (a battle square): Return there presses it and leaves the finger hidden, so
  // the next Return presses at the pointer again rather than at the finger's first widget.
  virtual bool pointerAims() { return false; }
  // While the finger shows, the pointer goes with it onto its widget (the button lit is the
  // one the next press presses). A screen whose pointer is an aim of its own keeps it where it
  // was steered.
  virtual bool pointerGoesWithFinger() { return true; }
  // The widget the keys' and the pad's hand opens on, none for the first as they are drawn: a
  // question that loses something names its choice that keeps.
  virtual kite::KtBasic* fingerOpensOn() { return nullptr; }
  // The top right corner an achievement banner rests at, in the main camera's pixels; none is
  // the camera's own corner. A screen whose panels stand there keeps the banner off them.
  virtual std::optional<std::pair<double, double>> bannerCorner() { return std::nullopt; }
};

}  // namespace com::corvanta::vexil
