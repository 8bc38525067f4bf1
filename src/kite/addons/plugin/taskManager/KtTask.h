#pragma once

#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Callable.h"
#include "vellum/core/Object.h"

namespace kite::addons::plugin::taskManager {

// One entry of a task list: the work, two flags for the list's manager, and the next entry.
// No manager runs such lists in this program; the record stands on its own.
class KtTask : public vellum::core::Object, public kite::util::IKtDestroyable {
  VELLUM_CLASS(KtTask)
 public:
  using Function = vellum::core::Callable<void()>;

  void init(Function func = nullptr, bool ignoreCycle = false, bool instant = false,
            vellum::core::Ref<KtTask> next = nullptr);

  Function func;
  bool ignoreCycle = false;
  bool instant = false;
  vellum::core::Ref<KtTask> next;

  ~KtTask() override;

  // Releases this task and every later one of its list: each drops its function and its
  // next. The list is walked in a loop, not by recursion, so a long list cannot exhaust
  // the stack.
  void destroy() override;
};

}  // namespace kite::addons::plugin::taskManager
