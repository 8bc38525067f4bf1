#pragma once

#include <string>
#include <vector>

#include "kite/addons/ui/IEventGetter.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"

namespace kite::addons::ui {

class KtUIGroup;
class KtUIState;
class KtUISubState;

// The tooltips of one UI state or sub-state: the layout registers a tooltip per widget while
// it loads, and the owner updates and destroys the manager. For now the registry, the box and
// the default style from the layout; hover timing comes with the tooltip widgets.
class KtUITooltipManager : public vellum::core::Object {
 public:
  struct Entry {
    IEventGetter::Sender widget;
    vellum::core::Dynamic data;
  };

  // Exactly one owner: a state (sub-state null) or a sub-state (state null).
  void init(const vellum::core::Ref<KtUIState>& state,
            const vellum::core::Ref<KtUISubState>& subState);

  // Seconds the pointer rests before a tooltip shows.
  double showDelay = 0.1;
  // The "style" of the layout's "default:tooltip" definition, once init found one.
  std::string defaultStyle;
  std::vector<Entry> entries;
  vellum::core::Ref<KtUIGroup> tooltip;

  virtual void add(const IEventGetter::Sender& widget, const vellum::core::Dynamic& data);
  // After the owner's layout loaded: takes the default style from its UI's "default:tooltip"
  // definition, when there is one.
  virtual void init();
  virtual void update(double elapsed);
  virtual void destroy();

  vellum::core::Ref<KtUIState> get_state() const { return _state.lock(); }
  vellum::core::Ref<KtUISubState> get_subState() const { return _subState.lock(); }
  bool get_destroyed() const { return _destroyed; }

 protected:
  vellum::core::WeakRef<KtUIState> _state;
  vellum::core::WeakRef<KtUISubState> _subState;
  double _hoverTime = 0;
  bool _destroyed = false;
};

}  // namespace kite::addons::ui
