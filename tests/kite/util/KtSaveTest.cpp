/*
 * Exercises a save object that binds by name to a record of a file-backed store, judging each step
 * by its return value, its callback and the files on disk. The fixture points the store at a
 * temporary folder and clears its registry; a test then binds, sets values through the data map
 * and flushes. To prove that values reached the disk, a second save is bound after another
 * registry reset. The storage folder, the registry and the commit hook are static state, so the
 * teardown has to put them back for later tests.
 */
#include "kite/util/KtSave.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "vellum/core/Error.h"
#include "vellum/core/Trace.h"
#include "vellum/net/SharedObject.h"

namespace {

using kite::util::KtSave;
using kite::util::KtSaveStatus;
using vellum::core::make;
using vellum::core::Ref;
using vellum::net::SharedObject;
namespace fs = std::filesystem;

class KtSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _oldFolder = SharedObject::get_storageDirectory();
    folder = temp / "stores";  // made on the first write only
    SharedObject::set_storageDirectory(folder.string());
    // Records cached by an earlier test would otherwise answer a bind to the same name.
    SharedObject::resetRegistry();
    save = make<KtSave>();
  }
  void TearDown() override {
    // The hook is static, so one left behind by a test that stopped at a failed assertion would
    // throw in a later test's writes.
    SharedObject::beforeCommit = {};
    SharedObject::resetRegistry();
    SharedObject::set_storageDirectory(_oldFolder);
    fs::remove_all(folder);
  }
  // A later run of the program with the same storage folder.
  static Ref<KtSave> restarted(const std::string& name) {
    // Without this reset the bind would get the record still held in memory, and the checks would
    // pass without a file being read.
    SharedObject::resetRegistry();
    auto s = make<KtSave>();
    // A fatal ASSERT needs a function that returns void, so this one can only record the failure
    // and go on.
    EXPECT_TRUE(s->bind(name));
    return s;
  }
  // A callback that records what it is told.
  KtSave::Callback recorder() {
    // The callback holds a plain pointer to the fixture and must not be kept beyond the test.
    return [this](bool ok) { calls.push_back(ok); };
  }

  testfiles::TempFolder temp{"kt-save"};
  fs::path folder;
  Ref<KtSave> save;
  std::vector<bool> calls;

 private:
  std::string _oldFolder;
};

TEST_F(KtSaveTest, UnboundSaveDoesNothing) {
  EXPECT_FALSE(save->checkBinding());
  EXPECT_FALSE(save->flush(recorder()));
  EXPECT_FALSE(save->erase());
  // An unbound flush returns false without a call, whereas a failed write calls back with false.
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(save->data, nullptr);
}

TEST_F(KtSaveTest, RoundTripAcrossARestart) {
  ASSERT_TRUE(save->bind("kite"));
  EXPECT_EQ(save->name, "kite");
  EXPECT_EQ(save->data->size(), 0u);
  EXPECT_EQ(save->data, SharedObject::getLocal("kite")->data) << "the store's own record";
  EXPECT_TRUE(save->flush(recorder())) << "an empty new record needs no write";
  save->data->set("volume", 0.3);
  save->data->set("mute", true);
  EXPECT_TRUE(save->flush(recorder()));
  EXPECT_EQ(calls, (std::vector<bool>{true, true}));

  auto later = restarted("kite");
  // Exact equality is meant: the double has to survive the file unrounded.
  EXPECT_EQ(later->data->get("volume").asFloat(), 0.3);
  EXPECT_TRUE(later->data->get("mute").asBool());
}

TEST_F(KtSaveTest, KillDuringAWriteLeavesTheOldValues) {
  ASSERT_TRUE(save->bind("kite"));
  save->data->set("volume", 0.3);
  ASSERT_TRUE(save->flush());
  // The write fails after the new contents are on disk and before they take the file's place.
  SharedObject::beforeCommit = [](const std::string&) { throw vellum::core::Error("killed"); };
  save->data->set("volume", 0.9);
  EXPECT_FALSE(save->flush(recorder()));
  EXPECT_EQ(calls, std::vector<bool>{false});
  EXPECT_TRUE(save->checkBinding()) << "a failed flush keeps the binding";
  // Lifted before the simulated restart, which must then find 0.3 and not the 0.9 that was never
  // committed.
  SharedObject::beforeCommit = {};
  EXPECT_EQ(restarted("kite")->data->get("volume").asFloat(), 0.3);
}

// A refused name also drops the binding that was there: "first" is lost at the first bad name, and
// the later ones start from an unbound save.
TEST_F(KtSaveTest, RefusedNamesLeaveItUnbound) {
  ASSERT_TRUE(save->bind("first"));
  for (const std::string name : {"", "../up", "a/b", "a\\b", "/abs"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(save->bind(name));
    EXPECT_FALSE(save->checkBinding());
    EXPECT_TRUE(save->name.empty());
    EXPECT_EQ(save->data, nullptr);
  }
  // This is where "../up" would have landed had it been joined to the storage folder as a path.
  EXPECT_FALSE(fs::exists(folder.parent_path() / "up.sol"));
}

TEST_F(KtSaveTest, SecondBindDropsTheFirstWithoutWriting) {
  ASSERT_TRUE(save->bind("one"));
  save->data->set("x", 1);
  ASSERT_TRUE(save->bind("two"));
  EXPECT_EQ(save->name, "two");
  EXPECT_EQ(save->data, SharedObject::getLocal("two")->data);
  EXPECT_FALSE(fs::exists(folder / "one.sol"));
}

TEST_F(KtSaveTest, CloseReportsThenUnbinds) {
  ASSERT_TRUE(save->bind("kite"));
  save->data->set("x", 1);
  bool boundInCallback = false;
  EXPECT_TRUE(save->close([&](bool ok) {
    calls.push_back(ok);
    boundInCallback = save->checkBinding();
  }));
  EXPECT_EQ(calls, std::vector<bool>{true});
  EXPECT_TRUE(boundInCallback) << "the callback runs before the save unbinds";
  EXPECT_FALSE(save->checkBinding());
  EXPECT_EQ(save->data, nullptr);
  EXPECT_TRUE(save->name.empty());
  // Reading the value back shows that close wrote it before letting go.
  EXPECT_EQ(restarted("kite")->data->get("x").asInt(), 1);
}

TEST_F(KtSaveTest, CloseOnAnUnboundSaveIsForgottenByTheNextBind) {
  EXPECT_FALSE(save->close(recorder()));
  EXPECT_TRUE(calls.empty());
  ASSERT_TRUE(save->bind("kite"));
  EXPECT_TRUE(save->flush());
  // Had the earlier close been remembered, this flush would have completed it and unbound the
  // save.
  EXPECT_TRUE(save->checkBinding());
}

TEST_F(KtSaveTest, ValuesSetAfterEraseAreWritten) {
  ASSERT_TRUE(save->bind("kite"));
  save->data->set("old", 1);
  ASSERT_TRUE(save->flush());
  EXPECT_TRUE(save->erase());
  EXPECT_EQ(save->data->size(), 0u);
  EXPECT_FALSE(fs::exists(folder / "kite.sol"));
  save->data->set("new", 2);
  EXPECT_TRUE(save->flush());
  auto later = restarted("kite");
  EXPECT_FALSE(later->data->exists("old"));
  EXPECT_EQ(later->data->get("new").asInt(), 2);
}

TEST_F(KtSaveTest, FailingWritesAreReportedAsErrors) {
  fs::create_directories(folder);
  // The temporary stream closes at the end of the statement. A plain file in the folder's place
  // makes the write fail, while the bind still succeeds.
  std::ofstream(folder / "file") << "not a folder";
  SharedObject::set_storageDirectory((folder / "file").string());
  ASSERT_TRUE(save->bind("kite"));
  save->data->set("x", 1);
  std::string message;
  vellum::core::Trace::set(
      [&](const vellum::core::Dynamic& v, const vellum::core::Trace::PosInfos*) {
        message += v.asString() + "\n";
      });
  // Flushed twice because the first failure must not mark the record as written, which would let
  // the second report success.
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(save->flush(recorder()));
  // The handler refers to the local message, so it has to go before that string does.
  vellum::core::Trace::set({});
  EXPECT_EQ(calls, (std::vector<bool>{false, false}));
  // Why, not only that: the store's own text, naming the file.
  EXPECT_NE(message.find("KtSave.flush"), std::string::npos) << message;
  EXPECT_NE(message.find("Cannot write"), std::string::npos) << message;
  EXPECT_NE(message.find("kite.sol"), std::string::npos) << message;
  EXPECT_FALSE(save->onDone(KtSaveStatus::PENDING));
  EXPECT_TRUE(save->onDone(KtSaveStatus::SUCCESS));
}

TEST_F(KtSaveTest, DestroyUnbindsWithoutWritingAndTwiceIsHarmless) {
  ASSERT_TRUE(save->bind("kite"));
  save->data->set("x", 1);
  save->destroy();
  save->destroy();
  EXPECT_FALSE(save->checkBinding());
  EXPECT_EQ(save->data, nullptr);
  EXPECT_FALSE(fs::exists(folder / "kite.sol"));
}

TEST(KtSaveStatusTest, Names) {
  using vellum::core::Enum;
  EXPECT_EQ(Enum<KtSaveStatus>::fromString("PENDING"), KtSaveStatus::PENDING);
  // The number is the position in the declaration, so reordering the values would show here.
  EXPECT_EQ(Enum<KtSaveStatus>::toInt(KtSaveStatus::ERROR), 2);
  EXPECT_EQ(kite::util::toString(KtSaveStatus::SUCCESS), "KtSaveStatus.SUCCESS");
}

}  // namespace
