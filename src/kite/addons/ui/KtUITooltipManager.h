#pragma once

#include <cstdint>
#include <vector>

#include "vellum/core/Object.h"

namespace kite {
class KtObject;
}

namespace kite::addons::ui {

class Anchor;
class KtUIState;
class KtUISubState;
class KtUITooltip;
class TooltipData;
class TooltipStyle;

// The tooltips of one UI state or sub-state: the layout registers a tooltip per widget while
// it loads, and the owner updates and destroys the manager. For now the registrations, the
// one box and the default style and anchor; hover and showing come with the manager proper.
class KtUITooltipManager : public vellum::core::Object {
 public:
  // One registration. A button is registered itself (`btn`); a plain object in `obj`.
  struct Entry {
    vellum::core::Ref<kite::KtObject> obj;
    vellum::core::Ref<kite::KtObject> btn;
    // The caller's record itself.
    vellum::core::Ref<TooltipData> data;
    double count = 0;
    bool enabled = true;
    bool sticky = false;
  };

  // Exactly one owner: a state (sub-state null) or a sub-state (state null).
  void init(const vellum::core::Ref<KtUIState>& state,
            const vellum::core::Ref<KtUISubState>& subState);

  // Seconds the pointer rests before a tooltip shows.
  double delay = 0.1;
  // The anchor of a record without one: the box's own at first.
  vellum::core::Ref<Anchor> defaultAnchor;
  // Completes every record's style at its first showing: the box's repaired style at first,
  // the layout's "default:tooltip" once init found one.
  vellum::core::Ref<TooltipStyle> defaultStyle;
  std::vector<Entry> list;
  vellum::core::Ref<KtUITooltip> tooltip;

  // Registers the thing with the record, or gives its registration the new record. A record
  // without `delay` or `moving` gets -1 and false.
  virtual void add(const vellum::core::Ref<kite::KtObject>& thing,
                   const vellum::core::Ref<TooltipData>& data);
  // After the owner's layout loaded: the default style from its "default:tooltip" definition,
  // when there is one.
  virtual void init();
  virtual void update(double elapsed);
  virtual void destroy();
  // The entry of the button, or of the plain object; -1 for none.
  virtual int32_t findBtn(const vellum::core::Ref<kite::KtObject>& button);
  virtual int32_t findObj(const vellum::core::Ref<kite::KtObject>& object);

  vellum::core::Ref<KtUIState> get_state() const { return _state.lock(); }
  vellum::core::Ref<KtUISubState> get_subState() const { return _subState.lock(); }
  bool get_destroyed() const { return _destroyed; }

 protected:
  vellum::core::WeakRef<KtUIState> _state;
  vellum::core::WeakRef<KtUISubState> _subState;
  bool _destroyed = false;
};

}  // namespace kite::addons::ui
