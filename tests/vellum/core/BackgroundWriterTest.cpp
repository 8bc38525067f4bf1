// Writes behind the frame: they run one at a time in the order queued, each ticket tells once
// whether its write went, and a wait covers the file asked for.
#include "vellum/core/BackgroundWriter.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using vellum::core::BackgroundWriter;

// The writes in the order they ran; the first holds the writer until `release`.
class BackgroundWriterTest : public ::testing::Test {
 protected:
  void TearDown() override { BackgroundWriter::flush(); }

  // Queues a write that records `name` and answers `ok`.
  uint64_t put(const std::string& key, const std::string& name, bool ok = true) {
    return BackgroundWriter::put(key, [this, name, ok] {
      std::lock_guard<std::mutex> lock(_mutex);
      _ran.push_back(name);
      return ok;
    });
  }
  // Holds the writer busy until release(), so what is queued meanwhile waits.
  void hold() {
    auto gate = _gate.get_future().share();
    BackgroundWriter::put("gate", [gate] {
      gate.wait();
      return true;
    });
  }
  void release() { _gate.set_value(); }
  std::vector<std::string> ran() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _ran;
  }

 private:
  std::promise<void> _gate;
  std::mutex _mutex;
  std::vector<std::string> _ran;
};

TEST_F(BackgroundWriterTest, WritesRunInTheOrderQueued) {
  hold();
  const uint64_t slot1 = put("slot", "slot v1");
  const uint64_t options = put("options", "options v1");
  const uint64_t slot2 = put("slot", "slot v2");
  EXPECT_TRUE(BackgroundWriter::pending("slot"));
  EXPECT_FALSE(BackgroundWriter::result(slot2)) << "not written yet";
  release();
  BackgroundWriter::flush();
  // The earlier slot document is never written after the later one.
  EXPECT_EQ(ran(), (std::vector<std::string>{"slot v1", "options v1", "slot v2"}));
  EXPECT_FALSE(BackgroundWriter::pending("slot"));
  for (uint64_t ticket : {slot1, options, slot2}) {
    EXPECT_EQ(BackgroundWriter::result(ticket), std::optional<bool>(true)) << ticket;
    EXPECT_FALSE(BackgroundWriter::result(ticket)) << "a result is taken once";
  }
}

TEST_F(BackgroundWriterTest, AWriteOfAFileUnderWayIsFollowedAndWaitedFor) {
  std::promise<void> started, go;
  auto wait = go.get_future().share();
  BackgroundWriter::put("slot", [&started, wait] {
    started.set_value();
    wait.wait();
    return true;
  });
  started.get_future().wait();
  put("slot", "slot v2");
  EXPECT_TRUE(BackgroundWriter::pending("slot"));
  go.set_value();
  BackgroundWriter::waitFor("slot");
  EXPECT_EQ(ran(), (std::vector<std::string>{"slot v2"}));
}

TEST_F(BackgroundWriterTest, FailedAndThrowingWritesReportFailure) {
  const uint64_t failed = put("a", "a", false);
  const uint64_t thrown = BackgroundWriter::put("b", [] () -> bool {
    throw std::runtime_error("disk gone");
  });
  const uint64_t none = BackgroundWriter::put("c", BackgroundWriter::Job());
  const uint64_t after = put("a", "a again");
  BackgroundWriter::flush();
  EXPECT_EQ(BackgroundWriter::result(failed), std::optional<bool>(false));
  EXPECT_EQ(BackgroundWriter::result(thrown), std::optional<bool>(false));
  EXPECT_EQ(BackgroundWriter::result(none), std::optional<bool>(false));
  EXPECT_EQ(BackgroundWriter::result(after), std::optional<bool>(true)) << "the writer goes on";
  EXPECT_FALSE(BackgroundWriter::result(0)) << "an unknown ticket";
}

TEST_F(BackgroundWriterTest, WaitingForAFileCoversItsWritesAndAWriteMayWaitOnItself) {
  hold();
  put("other", "other");
  // A write that goes through a helper which waits for its own file must not hang the writer.
  BackgroundWriter::put("self", [this] {
    BackgroundWriter::waitFor("self");
    BackgroundWriter::flush();
    return put("after", "after") > 0;
  });
  release();
  BackgroundWriter::waitFor("self");
  EXPECT_FALSE(BackgroundWriter::pending("self"));
  EXPECT_EQ(ran().front(), "other") << "queued before it";
  BackgroundWriter::flush();
  EXPECT_EQ(ran(), (std::vector<std::string>{"other", "after"}));
}

}  // namespace
