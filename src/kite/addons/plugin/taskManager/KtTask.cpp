#include "kite/addons/plugin/taskManager/KtTask.h"

#include <utility>

#include "vellum/core/Reflect.h"

namespace kite::addons::plugin::taskManager {

using vellum::core::Ref;

void KtTask::init(Function func_, bool ignoreCycle_, bool instant_, Ref<KtTask> next_) {
  func = std::move(func_);
  ignoreCycle = ignoreCycle_;
  instant = instant_;
  next = std::move(next_);
}

KtTask::~KtTask() {
  // Freeing the last reference to a long list would otherwise free it by recursion, one
  // stack frame per task; tasks still held elsewhere are left to their holders.
  Ref<KtTask> n = std::move(next);
  while (n && n.use_count() == 1) n = std::move(n->next);
}

void KtTask::destroy() {
  Ref<KtTask> n = std::move(next);
  next = nullptr;
  func = nullptr;
  while (n) {
    Ref<KtTask> after = std::move(n->next);
    n->next = nullptr;
    n->func = nullptr;
    n = std::move(after);
  }
}

}  // namespace kite::addons::plugin::taskManager

VELLUM_DEFINE_CLASS(kite::addons::plugin::taskManager::KtTask,
                    "kite.addons.plugin.taskManager.KtTask", vellum::core::Object) {
  using kite::addons::plugin::taskManager::KtTask;
  c.field("ignoreCycle", &KtTask::ignoreCycle).field("instant", &KtTask::instant).constructor();
}
