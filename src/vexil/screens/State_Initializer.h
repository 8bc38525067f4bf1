#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kite/addons/ui/KtUIState.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/util/KtAsyncLoop.h"
#include "vellum/core/Callable.h"
#include "vellum/core/Dynamic.h"

namespace com::corvanta::vexil {

// A screen that works through a list of tasks, one call a frame, so the window stays alive and
// the layout's text "info" can show the progress between tasks. A task answers true when it is
// done; one that answers false is called again the next frame. Subclasses fill the tasks and
// the layout id before this class's create; `_onFinish` runs once every task has reported done,
// and on every later frame while the screen stays current.
class State_Initializer : public kite::addons::ui::KtUIState {
  VELLUM_CLASS(State_Initializer)
 public:
  using Task = vellum::core::Callable<bool(const vellum::core::Dynamic&)>;

  void init(const vellum::core::Ref<kite::addons::transition::TransitionData>& transIn = nullptr,
            const vellum::core::Ref<kite::addons::transition::TransitionData>& transOut = nullptr);

  // None when the layout has no text "info".
  vellum::core::Ref<kite::addons::ui::KtUIText> _info;
  std::vector<Task> _task_functions;
  // The task at position i gets element i, or none when the list is absent or shorter.
  std::shared_ptr<std::vector<vellum::core::Dynamic>> _task_params;
  int32_t _task_progress = 0;
  vellum::core::Ref<kite::addons::util::KtAsyncLoop> _loop;

  void create() override;
  // A layout that cannot be read is told on the error screen, as on every other screen.
  void onLayoutError(const std::string& message) override;
  // A dialog that cannot be built (the language chooser at a first start) is told on the error
  // screen, as over every other screen. Where no error screen can show, the terminal says so,
  // and a chooser goes on with the start in the language in force, the default.
  void resetSubState() override;
  void update(double elapsed) override;
  // Calls the current task.
  virtual void _next();
  virtual void _onTaskComplete();
  // Empty here.
  virtual void _onFinish();
  // Every task has reported done.
  bool tasksDone() const { return _task_progress >= static_cast<int32_t>(_task_functions.size()); }
};

}  // namespace com::corvanta::vexil
