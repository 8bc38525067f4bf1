/*
 * Exercises URLLoader's deferred delivery: loads are queued, and a static dispatch pass later
 * fires their events. The start helper attaches listeners that append to a log owned by the test,
 * so the entries show both the outcome and the order of delivery. Since the queue is shared
 * between loaders, the fixture drains it around each test.
 */
#include "vellum/net/URLLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempFolder.h"
#include "vellum/events/Event.h"
#include "vellum/events/IOErrorEvent.h"
#include "vellum/net/URLRequest.h"

namespace vellum::net {
namespace {

namespace fs = std::filesystem;
using core::make;

class URLLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    URLLoader::dispatchPending();
    // The temporary stream closes at the end of this statement, so the text is written out before
    // a test loads it.
    std::ofstream(dir / "a.txt") << "alpha";
  }
  void TearDown() override { URLLoader::dispatchPending(); }
  // Loads the address and reports "complete:<data>" or "ioError" once the loop dispatches.
  core::Ref<URLLoader> start(const std::string& url, std::vector<std::string>& log) {
    auto loader = make<URLLoader>();
    // Both listeners refer to things they do not own. The log must outlive the dispatch, so a test
    // has to dispatch its loads before its body returns; TearDown would be too late.
    URLLoader* raw = loader.get();
    loader->addEventListener(events::Event::COMPLETE, events::Listener([&log, raw](events::Event&) {
                               log.push_back("complete:" + raw->data);
                             }));
    loader->addEventListener(events::IOErrorEvent::IO_ERROR,
                             events::Listener([&log](events::Event& e) {
                               EXPECT_NE(e.targetAs<URLLoader>(), nullptr);
                               log.push_back("ioError");
                             }));
    loader->load(make<URLRequest>(url));
    return loader;
  }
  testfiles::TempFolder temp{"urlloader"};
  // Members initialise in declaration order, so this must stay below temp.
  const fs::path dir = temp.path();
};

TEST_F(URLLoaderTest, ResultsArriveFromTheLoopNotFromLoad) {
  std::vector<std::string> log;
  auto loader = start((dir / "a.txt").string(), log);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(loader->data, "");
  EXPECT_EQ(URLLoader::pendingCount(), 1u);
  URLLoader::dispatchPending();
  EXPECT_EQ(log, (std::vector<std::string>{"complete:alpha"}));
  // A second pass must not deliver the same result again.
  URLLoader::dispatchPending();
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(URLLoaderTest, OnlyLocalFilesAreRead) {
  std::vector<std::string> log;
  std::vector<core::Ref<URLLoader>> keep;
  // The last entry is the existing file's path plus a NUL byte; cut at the NUL, as a C string
  // would be, it would name a.txt and complete.
  for (const std::string& url :
       {"file://" + (dir / "a.txt").string(), (dir / "missing.txt").string(), dir.string(),
        std::string("http://example.com/a.txt"), std::string("data:text/plain,hi"), std::string(""),
        (dir / "a.txt").string() + std::string(1, '\0')})
    keep.push_back(start(url, log));
  URLLoader::dispatchPending();
  EXPECT_EQ(log, (std::vector<std::string>{"complete:alpha", "ioError", "ioError", "ioError",
                                           "ioError", "ioError", "ioError"}));
}

TEST_F(URLLoaderTest, ALoadStartedByAListenerWaitsForTheNextPass) {
  std::vector<std::string> log;
  auto first = make<URLLoader>();
  // Declared outside the listener so that the loader is still held when the second pass runs.
  core::Ref<URLLoader> second;
  first->addEventListener(events::Event::COMPLETE, events::Listener([&](events::Event&) {
                            second = start((dir / "a.txt").string(), log);
                          }));
  first->load(make<URLRequest>((dir / "a.txt").string()));
  URLLoader::dispatchPending();
  // The first loader's listener logs nothing itself, so an entry here could come just from the
  // nested load.
  EXPECT_TRUE(log.empty());
  URLLoader::dispatchPending();
  EXPECT_EQ(log.size(), 1u);
}

}  // namespace
}  // namespace vellum::net
