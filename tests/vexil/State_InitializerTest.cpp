// The task-list screen: one task call a frame from the second frame on, the progress text, a
// task that asks for another frame, the parameters, and the finish hook on every later frame.
#include "vexil/screens/State_Initializer.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "kite/addons/ui/UITestUtil.h"
#include "vellum/core/Error.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// Stands in for a real task screen and records what the runner does. The override of _onFinish
// only counts and does not call the base version, so a test can keep stepping the same screen and
// see how often the hook comes.
class Tasks : public State_Initializer {
 public:
  std::vector<std::string> log;
  // Calls so far by task index. It is filled only when a test passes an answer function; a missing
  // index starts at 0.
  std::map<int, int> calls;
  int finishes = 0;
  void _onFinish() override { ++finishes; }
};

class State_InitializerTest : public kite::addons::ui::testing::UIFixture {
 protected:
  void SetUp() override {
    UIFixture::SetUp();
    addText("assets/xml/ui/tasks.xml",
            "<layout><text name='info' x='0' y='0' width='200' text='x'/></layout>");
  }
  // A screen of `count` tasks; task i answers what `answer(i, call)` says.
  Ref<Tasks> screen(int count, std::function<bool(int, int)> answer = nullptr) {
    // The tasks are pushed before open(), because the runner is already started when open()
    // returns. They capture a plain pointer: the screen owns its task list, so a captured Ref
    // would make the screen hold itself.
    auto s = make<Tasks>();
    s->_xml_id = std::string("ui/tasks");
    for (int i = 0; i < count; ++i)
      s->_task_functions.push_back(
          State_Initializer::Task([s = s.get(), i, answer](const Dynamic& p) {
            // An entry is the index alone when the parameter is null, otherwise the index, a colon
            // and the parameter.
            s->log.push_back(std::to_string(i) + (p.isNull() ? "" : ":" + p.toString()));
            // The post-increment hands over the number of earlier calls, so a task's first call is
            // call 0. Without an answer function each task is done at its first call.
            return answer ? answer(i, s->calls[i]++) : true;
          }));
    open(s);
    return s;
  }
  // "?" stands for a missing info widget, so it can't be mistaken for a text that was cleared to
  // "".
  std::string info(const Ref<Tasks>& s) { return s->_info ? s->_info->text : "?"; }
};

TEST_F(State_InitializerTest, FourteenTasksRunOnFramesTwoToFifteenAndCountInTheInfoText) {
  auto s = screen(14);
  // Frame 1 was the switch's update: it started the runner.
  EXPECT_TRUE(s->log.empty());
  EXPECT_EQ(info(s), "") << "the layout's text is cleared";
  std::vector<std::string> texts;
  // Frame 1 runs no task, so after frame n the log holds n - 1 entries: 1 after frame 2, 14 after
  // frame 15.
  for (int frame = 2; frame <= 15; ++frame) {
    step();
    EXPECT_EQ(s->log.size(), static_cast<size_t>(frame - 1)) << "frame " << frame;
    texts.push_back(info(s));
  }
  EXPECT_EQ(texts.front(), "1 / 14 tasks complete");
  EXPECT_EQ(texts[2], "3 / 14 tasks complete");
  EXPECT_EQ(texts.back(), "14 / 14 tasks complete");
  EXPECT_EQ(s->finishes, 1) << "in the frame of the last task";
  step();
  step();
  EXPECT_EQ(s->finishes, 3) << "and on every frame while the screen stays";
  EXPECT_EQ(s->log.size(), 14u);
  EXPECT_FALSE(s->_loop->exists) << "killed";
  EXPECT_TRUE(s->_loop->get_destroyed());
}

TEST_F(State_InitializerTest, AnEmptyListFinishesInTheSecondFrameWithoutProgressText) {
  auto s = screen(0);
  EXPECT_EQ(s->finishes, 0);
  // With nothing to call, the runner goes straight to the finish hook and writes no "0 / 0" text.
  step();
  EXPECT_EQ(s->finishes, 1);
  EXPECT_EQ(info(s), "");
}

TEST_F(State_InitializerTest, ATaskNotDoneYetRunsAgainNextFrameAndEveryTaskStillRuns) {
  // The second task asks for two more frames.
  auto s = screen(4, [](int i, int call) { return i != 1 || call >= 2; });
  // Six steps are enough, one for each expected log entry. The loop stops at the first finish,
  // which keeps the count below at 1, and the bound of 10 ends it if the finish never comes.
  for (int i = 0; i < 10 && s->finishes == 0; ++i) step();
  EXPECT_EQ(s->log, (std::vector<std::string>{"0", "1", "1", "1", "2", "3"}));
  // Progress counts finished tasks, not calls: six calls were made, but the two unfinished ones of
  // task 1 did not raise it.
  EXPECT_EQ(s->_task_progress, 4);
  EXPECT_EQ(s->finishes, 1);
  EXPECT_EQ(info(s), "4 / 4 tasks complete");
}

TEST_F(State_InitializerTest, EachTaskGetsItsParameterOrNoneBeyondTheList) {
  auto s = make<Tasks>();
  s->_xml_id = std::string("ui/tasks");
  // Two parameters for three tasks: tasks 0 and 1 take the entry at their own index, and task 2
  // gets null, logged as "none".
  s->_task_params = std::make_shared<std::vector<Dynamic>>(
      std::vector<Dynamic>{Dynamic(std::string("a")), Dynamic(7)});
  for (int i = 0; i < 3; ++i)
    s->_task_functions.push_back(State_Initializer::Task([s = s.get()](const Dynamic& p) {
      s->log.push_back(p.isNull() ? "none" : p.toString());
      return true;
    }));
  open(s);
  for (int i = 0; i < 4; ++i) step();
  EXPECT_EQ(s->log, (std::vector<std::string>{"a", "7", "none"}));
}

TEST_F(State_InitializerTest, AnErrorOfATaskLeavesTheProgressAndLeavesTheFrame) {
  auto s = screen(3, [](int i, int) -> bool {
    if (i == 1) throw vellum::core::Error("task two broke");
    return true;
  });
  // This step completes task 0 and brings the progress to 1. The next one throws inside task 1,
  // before that task can be counted, so the progress stays at 1 and the finish hook is not
  // reached.
  step();
  EXPECT_THROW(step(), vellum::core::Error);
  EXPECT_EQ(s->_task_progress, 1);
  EXPECT_EQ(s->finishes, 0);
}

}  // namespace
}  // namespace com::corvanta::vexil
