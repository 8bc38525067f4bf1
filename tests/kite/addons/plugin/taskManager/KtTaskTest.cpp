/*
 * Checks how a singly linked list of tasks is taken apart. Each task owns the next through a
 * shared reference, so destroy on the head must clear the function and link of every later task,
 * and the destructor must also unlink a list that was simply dropped. Both have to work in a loop
 * to cope with long lists.
 */
#include "kite/addons/plugin/taskManager/KtTask.h"

#include <gtest/gtest.h>

#include <vector>

namespace kite::addons::plugin::taskManager {
namespace {

using vellum::core::make;
using vellum::core::Ref;

KtTask::Function work() {
  return KtTask::Function([] {});
}

TEST(KtTaskTest, TheConstructorStoresItsFourValuesWithTheirDefaults) {
  auto plain = make<KtTask>(work());
  EXPECT_TRUE(plain->func);
  EXPECT_FALSE(plain->ignoreCycle);
  EXPECT_FALSE(plain->instant);
  EXPECT_EQ(plain->next, nullptr);
  auto full = make<KtTask>(work(), true, true, plain);
  EXPECT_TRUE(full->ignoreCycle);
  EXPECT_TRUE(full->instant);
  EXPECT_EQ(full->next, plain);
}

TEST(KtTaskTest, DestroyWithoutNextDropsOnlyTheFunctionAndASecondTimeDoesNothing) {
  auto t = make<KtTask>(work(), true, true);
  t->destroy();
  EXPECT_FALSE(t->func);
  EXPECT_TRUE(t->ignoreCycle);
  EXPECT_TRUE(t->instant);
  t->destroy();
  EXPECT_FALSE(t->func);
  EXPECT_EQ(t->next, nullptr);
}

TEST(KtTaskTest, DestroyReleasesEveryLaterTaskOfTheList) {
  // Holding every task keeps it alive past destroy, so that its cleared function and link can
  // still be read.
  std::vector<Ref<KtTask>> held;
  Ref<KtTask> head;
  for (int i = 0; i < 4; ++i) {
    head = make<KtTask>(work(), false, false, head);
    held.push_back(head);
  }
  head->destroy();
  for (const auto& t : held) {
    EXPECT_FALSE(t->func);
    EXPECT_EQ(t->next, nullptr);
  }
}

// A recursive walk would use one stack frame per task; 100 000 of them overflow the stack
// of a sanitizer build.
TEST(KtTaskTest, AListOfAHundredThousandTasksIsDestroyedAndFreedWithoutRecursion) {
  Ref<KtTask> head;
  for (int i = 0; i < 100000; ++i) head = make<KtTask>(work(), false, false, head);
  // A weak reference watches the second task without keeping it alive.
  std::weak_ptr<KtTask> second = head->next;
  head->destroy();
  EXPECT_EQ(head->next, nullptr);
  EXPECT_TRUE(second.expired()) << "the list behind the head is freed";

  Ref<KtTask> dropped;
  for (int i = 0; i < 100000; ++i) dropped = make<KtTask>(work(), false, false, dropped);
  // Ends up on the task made first, at the far end, whose release shows that the freeing went
  // through the whole list.
  std::weak_ptr<KtTask> tail = dropped;
  while (tail.lock()->next) tail = tail.lock()->next;
  dropped.reset();  // freed without destroy: the destructor unlinks the list
  EXPECT_TRUE(tail.expired());
}

}  // namespace
}  // namespace kite::addons::plugin::taskManager
