#pragma once

#include <cstdint>
#include <vector>

#include "kite/addons/ui/KtUITooltipEntry.h"
#include "vellum/core/Object.h"

namespace kite {
class KtObject;
}
namespace kite::math {
class KtPoint;
}

namespace kite::addons::ui {

class Anchor;
class KtUIState;
class KtUISubState;
class KtUITooltip;
class TooltipData;
class TooltipFixedPosition;
class TooltipStyle;

// The tooltips of one UI state or sub-state: things register with a record, and a tooltip
// shows in the one box once the pointer has rested on its thing's button past the delay.
// Hover comes from buttons only: a plain object gets a blank hover button in the owner.
class KtUITooltipManager : public vellum::core::Object {
 public:
  using Entry = KtUITooltipEntry;

  // Exactly one owner: a state (sub-state null) or a sub-state (state null).
  void init(const vellum::core::Ref<KtUIState>& state,
            const vellum::core::Ref<KtUISubState>& subState);

  bool autoFlipAnchor = true;
  // The anchor of a record without one: the box's own at first.
  vellum::core::Ref<Anchor> defaultAnchor;
  // Write through set_fixedPosition.
  vellum::core::Ref<TooltipFixedPosition> fixedPosition;
  // Completes every record's style at its first showing: the box's repaired style at first,
  // the layout's "default:tooltip" once init found one.
  vellum::core::Ref<TooltipStyle> defaultStyle;
  // Seconds the pointer rests before a tooltip shows.
  double delay = 0.1;
  // Write through set_showTooltipArrow.
  bool showTooltipArrow = false;
  std::vector<Entry> list;
  vellum::core::Ref<KtUITooltip> tooltip;
  // The entry whose tooltip shows; -1 for none.
  int32_t current = -1;
  vellum::core::Ref<kite::math::KtPoint> lastPosition;

  // After the owner's layout loaded: the default style from its "default:tooltip" definition,
  // when there is one.
  virtual void init();
  virtual void destroy();
  virtual void clear();
  virtual void hideCurrent();
  virtual bool isVisible();
  virtual bool doesCurrentTooltipBelongTo(const vellum::core::Ref<kite::KtObject>& thing,
                                          bool recursive = true);
  virtual void stickyTooltipFor(const vellum::core::Ref<kite::KtObject>& thing,
                                bool sticky = true);
  // Shows in full, whatever the hover and the delay; or hides the thing's tooltip.
  virtual void showTooltipFor(const vellum::core::Ref<kite::KtObject>& thing, bool show = true);
  virtual bool enableTooltipFor(const vellum::core::Ref<kite::KtObject>& thing, bool enabled);
  // Registers the thing with the record, or gives its registration the new record. A record
  // without `delay` or `moving` gets -1 and false. A null thing or record registers nothing.
  virtual void add(const vellum::core::Ref<kite::KtObject>& thing,
                   const vellum::core::Ref<TooltipData>& data);
  // Also takes away the hover button made for a plain object.
  virtual void remove(const vellum::core::Ref<kite::KtObject>& thing);
  virtual void update(double elapsed);
  // The keys' cursor stands on the widget (null: on none), its finger shown (null: hidden):
  // the tooltip of the widget, or else of the smallest shown registered thing under the
  // widget's centre, shows by its thing at once, stays while the cursor does, follows the
  // thing and goes when the cursor leaves; a box that would lie over the finger takes the other
  // side. While the finger shows, the pointer raises no tooltip (one it raised goes): what shows
  // is what the finger points at. Called once a step before update.
  virtual void followCursor(const vellum::core::Ref<kite::KtObject>& widget,
                            kite::KtObject* finger = nullptr);
  virtual void hide(int32_t index);
  virtual int32_t findThing(const vellum::core::Ref<kite::KtObject>& thing);
  // The entry of the button, or of the plain object; -1 for none.
  virtual int32_t findBtn(const vellum::core::Ref<kite::KtObject>& button);
  virtual int32_t findObj(const vellum::core::Ref<kite::KtObject>& object);
  virtual vellum::core::Ref<TooltipFixedPosition> set_fixedPosition(
      const vellum::core::Ref<TooltipFixedPosition>& value);
  virtual bool set_showTooltipArrow(bool value);
  // Fills and places the box for the entry; for the showing entry it only follows the button.
  virtual void show(int32_t index);
  // Whether the box sticks out of the game screen; then `anchor` (the box's when none) is
  // replaced by its flipped copy.
  virtual bool checkAutoFlip(const vellum::core::Ref<KtUITooltip>& box,
                             vellum::core::Ref<Anchor>& anchor);

  vellum::core::Ref<KtUIState> get_state() const { return _state.lock(); }
  vellum::core::Ref<KtUISubState> get_subState() const { return _subState.lock(); }
  bool get_destroyed() const { return _destroyed; }

 protected:
  vellum::core::WeakRef<KtUIState> _state;
  vellum::core::WeakRef<KtUISubState> _subState;
  bool _destroyed = false;

 private:
  void addToOwner(const vellum::core::Ref<kite::KtObject>& thing);
  void removeFromOwner(const vellum::core::Ref<kite::KtObject>& thing);
  // Hides, takes out and destroys the entry; `current` keeps naming the showing entry.
  void removeAt(size_t index);
  // Destroys the entry and the hover button made for it.
  void dropEntry(Entry& entry);
  // The entry shown for the widget the cursor is on; -1 for none.
  int32_t findForCursor(const vellum::core::Ref<kite::KtObject>& widget);
  // The showing box of the entry moved off the finger: mirrored across, then up or down, then
  // both, the first that leaves the finger clear inside the screen (else as it was).
  void clearOfFinger(int32_t index, kite::KtObject& finger);
  // The registered thing whose tooltip shows for the cursor.
  vellum::core::WeakRef<kite::KtObject> _cursorThing;
  bool _fingerShown = false;
};

}  // namespace kite::addons::ui
