/*
 * Checks that a named store on disk keeps a whole record through restarts, failed writes, a killed
 * process and other writers of the same file. getLocal opens a store or returns the one already
 * known by that name, flush writes its record to a temporary file that is then renamed over the
 * store file, and clear removes the file. The static hook beforeCommit runs between the write and
 * the rename, which is where tests fail, kill or hold up a write. Dropping the registry stands for
 * a new run or a second program: the next getLocal reads the file again, while references already
 * held go on as separate stores.
 */
#include "vellum/net/SharedObject.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TempFolder.h"
#include "vellum/FileTestUtil.h"
#include "vellum/core/DurableFile.h"
#include "vellum/core/Error.h"
#include "vellum/core/Trace.h"

namespace {

using vellum::core::Dynamic;
using vellum::core::Error;
using vellum::core::Ref;
using vellum::net::SharedObject;
using vellum::net::SharedObjectFlushStatus;
namespace fs = std::filesystem;

// The unreadable copies kept beside a store file, oldest first.
std::vector<std::string> copiesOf(const fs::path& file) {
  // Several tests index this list and rely on its order.
  return vellum::core::DurableFile::keptAside(file.string());
}

using vellum::testing::readText;
using vellum::testing::writeText;

// Temporary files of the store "kite" in the folder.
int temporaries(const fs::path& folder) {
  int n = 0;
  // With the error code a folder that does not exist counts as empty instead of raising.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    // The dot after "sol" leaves the store file itself out of the count.
    if (name.starts_with("kite.sol.") && name.find(".tmp") != std::string::npos) ++n;
  }
  return n;
}

class SharedObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is a global setting, so the old one is kept for TearDown to put back.
    _oldFolder = SharedObject::get_storageDirectory();
    SharedObject::set_storageDirectory(folder.string());
    // A store already known under a name would be returned as it is and never look into the new
    // folder.
    SharedObject::resetRegistry();
  }
  void TearDown() override {
    // The hook and the trace function may refer to locals of the test that has just ended, so both
    // are cleared before another test can call them.
    SharedObject::beforeCommit = {};
    SharedObject::resetRegistry();
    SharedObject::set_storageDirectory(_oldFolder);
    vellum::core::Trace::set({});
  }
  // A later run: the same folder, no store known yet.
  static void restart() { SharedObject::resetRegistry(); }

  // Made on the first write only, as the program's.
  testfiles::TempFolder temp{"shared-object"};
  // Only named here, not created: a test can tell from its absence that nothing was written.
  const fs::path folder = temp / "stores";

 private:
  std::string _oldFolder;
};

TEST_F(SharedObjectTest, RecordSurvivesARestart) {
  auto so = SharedObject::getLocal("kite");
  EXPECT_EQ(so->data->size(), 0u);
  EXPECT_EQ(SharedObject::getLocal("kite"), so) << "one object per name within a run";
  // One value of each kind, as each must come back as the kind it was and not just as an equal
  // number.
  auto list = Dynamic::array({1, 2.5, "three", true, nullptr});
  auto inner = Dynamic::map();
  inner->set("x", -7);
  // Too large for 32 bits, so it must not pass through an int on the way.
  inner->set("big", 3.0e12);
  so->data->set("volume", 0.5);
  so->data->set("mute", false);
  so->data->set("list", list);
  so->data->set("inner", inner);
  so->data->set("whole", 2.0);
  EXPECT_EQ(so->flush(), SharedObjectFlushStatus::FLUSHED);
  EXPECT_TRUE(fs::exists(folder / "kite.sol"));
  EXPECT_EQ(temporaries(folder), 0);

  restart();
  auto again = SharedObject::getLocal("kite");
  // The old object is still held, so its address cannot be used again and a different pointer does
  // mean a new object.
  ASSERT_NE(again, so);
  const auto& d = *again->data;
  // The keys come back in the order in which they were set.
  EXPECT_EQ(d.keys(), (std::vector<std::string>{"volume", "mute", "list", "inner", "whole"}));
  EXPECT_EQ(d.get("volume").asFloat(), 0.5);
  EXPECT_EQ(d.get("mute").kind(), Dynamic::Kind::Bool);
  EXPECT_FALSE(d.get("mute").asBool());
  auto l = d.get("list").asArray();
  ASSERT_EQ(l->size(), 5u);
  EXPECT_EQ((*l)[0].kind(), Dynamic::Kind::Int);
  EXPECT_EQ((*l)[1].asFloat(), 2.5);
  EXPECT_EQ((*l)[2].asString(), "three");
  EXPECT_TRUE((*l)[3].asBool());
  EXPECT_TRUE((*l)[4].isNull());
  EXPECT_EQ(d.get("inner").asMap()->get("x").asInt(), -7);
  EXPECT_EQ(d.get("inner").asMap()->get("big").asFloat(), 3.0e12);
  EXPECT_EQ(d.get("whole").kind(), Dynamic::Kind::Float) << "a whole float stays a float";
}

TEST_F(SharedObjectTest, LocalPathIsASubFolderAndAnotherStore) {
  auto a = SharedObject::getLocal("s");
  // The same name with a path is another file, sub/s.sol, and so another object.
  auto b = SharedObject::getLocal("s", std::string("sub"));
  EXPECT_NE(a, b);
  EXPECT_EQ(SharedObject::getLocal("s", std::string()), a) << "null and empty path agree";
  b->data->set("k", 1);
  b->flush();
  EXPECT_TRUE(fs::exists(folder / "sub" / "s.sol"));
}

TEST_F(SharedObjectTest, RefusesNamesThatLeaveTheFolder) {
  // Separators of both kinds, a zero byte and two dots anywhere, even inside "x..y", are refused.
  // The length given for "a\0b" keeps the part after the zero byte.
  const std::string bad[] = {"", "a/b", "a\\b", "..", "x..y", std::string("a\0b", 3), "/etc", "."};
  for (const auto& name : bad) {
    SCOPED_TRACE(name);
    EXPECT_THROW(SharedObject::getLocal(name), Error);
    // The same texts are refused as a path. An empty path is allowed there and means no sub
    // folder, so "/" takes its place in the list.
    EXPECT_THROW(SharedObject::getLocal("ok", name.empty() ? std::string("/") : name), Error);
  }
  try {
    SharedObject::getLocal("../escape");
  } catch (const Error& e) {
    EXPECT_EQ(e.errorID(), 2134);
  }
  EXPECT_FALSE(fs::exists(folder.parent_path() / "escape.sol"));
}

TEST_F(SharedObjectTest, EmptyRecordWithoutAFileWritesNothing) {
  auto so = SharedObject::getLocal("empty");
  // There is nothing to store and no file to bring up to date, so flush reports success without
  // even making the folder.
  EXPECT_EQ(so->flush(), SharedObjectFlushStatus::FLUSHED);
  EXPECT_FALSE(fs::exists(folder));
}

TEST_F(SharedObjectTest, EmptiedRecordIsWritten) {
  auto so = SharedObject::getLocal("k");
  so->data->set("a", 1);
  so->flush();
  so->data->remove("a");
  // Here a file exists, so the empty record must be written: skipping it would bring "a" back at
  // the next start.
  so->flush();
  restart();
  EXPECT_EQ(SharedObject::getLocal("k")->data->size(), 0u);
}

TEST_F(SharedObjectTest, KillDuringAWriteKeepsThePreviousRecord) {
  auto so = SharedObject::getLocal("kite");
  so->data->set("volume", 0.25);
  ASSERT_EQ(so->flush(), SharedObjectFlushStatus::FLUSHED);

  // The child has its own copy of the store and of the static hook, so what it sets below does not
  // touch the parent.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The new contents are complete on disk but not yet in place when the process dies.
    SharedObject::beforeCommit = [](const std::string&) { ::raise(SIGKILL); };
    // Must never be seen by the parent: the child dies before the rename that would put it in
    // place.
    so->data->set("volume", 0.75);
    so->flush();
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Shows that the child died in the hook; a normal exit would mean that the write went through.
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
  EXPECT_EQ(temporaries(folder), 1) << "the child died between write and rename";

  restart();
  auto again = SharedObject::getLocal("kite");
  // The rename never happened, so the store file still holds 0.25.
  EXPECT_EQ(again->data->get("volume").asFloat(), 0.25);
  EXPECT_EQ(temporaries(folder), 0) << "what the killed write left is swept at the next open";
  // The store must also be writable again after the sweep.
  again->data->set("volume", 1.0);
  EXPECT_EQ(again->flush(), SharedObjectFlushStatus::FLUSHED);
  restart();
  EXPECT_EQ(SharedObject::getLocal("kite")->data->get("volume").asFloat(), 1.0);
}

// A temporary file may be another live process's write in progress: opening the store (in
// this process, as in a second program) leaves it, and that write still lands.
TEST_F(SharedObjectTest, OpeningTheStoreLeavesALiveWriteAlone) {
  auto so = SharedObject::getLocal("kite");
  so->data->set("by", "first");
  ASSERT_EQ(so->flush(), SharedObjectFlushStatus::FLUSHED);
  // Two pipes put the processes in step: the child reports on ready, then waits on go.
  int ready[2], go[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(go), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Runs when the temporary file is complete. The child tells the parent so and stays there,
    // with its write open, until the parent answers.
    SharedObject::beforeCommit = [&](const std::string&) {
      char c = 1;
      (void)!::write(ready[1], &c, 1);
      (void)!::read(go[0], &c, 1);
    };
    so->data->set("by", "child");
    ::_exit(so->flush() == SharedObjectFlushStatus::FLUSHED ? 0 : 1);
  }
  char c = 0;
  // Blocks until the child is inside the hook, so the count that follows cannot come too early.
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  EXPECT_EQ(temporaries(folder), 1);
  restart();
  // The rename has not happened, so a reader still gets the old record, whole.
  EXPECT_EQ(SharedObject::getLocal("kite")->data->get("by").asString(), "first");
  EXPECT_EQ(temporaries(folder), 1) << "the child's write in progress is not swept";
  // Lets the child go on to its rename.
  ASSERT_EQ(::write(go[1], &c, 1), 1);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The child exits with 0 only if its flush succeeded, which it could not have done with its
  // temporary file swept away.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);
  restart();
  EXPECT_EQ(SharedObject::getLocal("kite")->data->get("by").asString(), "child");
  EXPECT_EQ(temporaries(folder), 0);
}

TEST_F(SharedObjectTest, FailedWriteRaisesAndKeepsThePreviousRecord) {
  auto so = SharedObject::getLocal("kite");
  so->data->set("n", 1);
  so->flush();
  const std::string before = readText(folder / "kite.sol");
  // Fails after the new contents are written and before the rename, the last point where the old
  // record can still be kept.
  SharedObject::beforeCommit = [](const std::string&) { throw Error("disk gone"); };
  so->data->set("n", 2);
  EXPECT_THROW(so->flush(), Error);
  EXPECT_EQ(readText(folder / "kite.sol"), before);
  // A write that fails in a living process removes its own temporary file; it does not leave that
  // to the next open.
  EXPECT_EQ(temporaries(folder), 0);
}

TEST_F(SharedObjectTest, UnwritableFolderRaisesNamingTheFile) {
  fs::create_directories(folder);
  writeText(folder / "blocker", "x");
  // A regular file stands where the folder should be, so nothing can be created below it, whatever
  // rights the user has.
  SharedObject::set_storageDirectory((folder / "blocker").string());
  // Opening does not raise; the error belongs to the flush, when there is something to lose.
  auto so = SharedObject::getLocal("kite");
  so->data->set("n", 1);
  try {
    so->flush();
    ADD_FAILURE() << "flush into a file as folder succeeded";
  } catch (const Error& e) {
    EXPECT_NE(e.message().find("kite.sol"), std::string::npos) << e.message();
  }
}

TEST_F(SharedObjectTest, UnreadableFileIsKeptAsideBeforeANewOneIsWritten) {
  std::string message;
  vellum::core::Trace::set(
      [&](const Dynamic& v, const vellum::core::Trace::PosInfos*) { message += v.asString(); });
  // A text cut short, a valid text whose top level is an array and not a map, and bytes that are
  // no text of this format at all.
  const char* broken[] = {"{\"volume\": 0.5", "[1, 2]", "\x01\x02garbage"};
  for (const char* text : broken) {
    SCOPED_TRACE(text);
    message.clear();
    // Forget the store first, then replace the files, so that the getLocal below has to read the
    // broken text.
    restart();
    fs::remove_all(folder);
    fs::create_directories(folder);
    writeText(folder / "kite.sol", text);
    auto so = SharedObject::getLocal("kite");
    EXPECT_EQ(so->data->size(), 0u);
    // The unreadable file stays where it is as long as the new record is empty: opening and
    // flushing alone must not move it.
    EXPECT_EQ(so->flush(), SharedObjectFlushStatus::FLUSHED) << "nothing to write yet";
    EXPECT_EQ(readText(folder / "kite.sol"), text) << "an empty record does not replace it";
    // The first real content forces a write, and only now is the old file set aside.
    so->data->set("volume", 1);
    EXPECT_EQ(so->flush(), SharedObjectFlushStatus::FLUSHED);
    const auto copies = copiesOf(folder / "kite.sol");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(readText(copies[0]), text);
    // The trace names the copy, so that a user can find the old data.
    EXPECT_NE(message.find(copies[0]), std::string::npos) << message;
    restart();
    EXPECT_EQ(SharedObject::getLocal("kite")->data->get("volume").asInt(), 1);
  }
}

TEST_F(SharedObjectTest, LaterUnreadableFilesNeverReplaceAnEarlierBadCopy) {
  std::string message;
  vellum::core::Trace::set(
      [&](const Dynamic& v, const vellum::core::Trace::PosInfos*) { message += v.asString(); });
  fs::create_directories(folder);
  const char* broken[] = {"first {", "second [", "third \x01"};
  for (int i = 0; i < 3; ++i) {
    restart();
    // Overwrites the good record of the round before, so each round begins with an unreadable
    // file.
    writeText(folder / "kite.sol", broken[i]);
    auto so = SharedObject::getLocal("kite");
    if (i == 2) {
      so->clear();  // setting aside through clear follows the same rule
    } else {
      so->data->set("n", i);
      ASSERT_EQ(so->flush(), SharedObjectFlushStatus::FLUSHED);
    }
    const auto copies = copiesOf(folder / "kite.sol");
    // One more copy per round: 1, 2, then 3. A fixed name for the copy would keep the count at 1
    // and lose the earlier ones.
    ASSERT_EQ(copies.size(), static_cast<size_t>(i + 1));
    EXPECT_NE(message.find(copies.back()), std::string::npos) << message;
  }
  const auto copies = copiesOf(folder / "kite.sol");
  // The copies are listed oldest first, so copy i has to hold the text of round i.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(readText(copies[i]), broken[i]);
}

// Two programs both found the store unreadable; the first set it aside and wrote a good record.
// The second must not take that record for the unreadable file.
TEST_F(SharedObjectTest, OnlyAFileStillUnreadableIsSetAside) {
  std::string message;
  vellum::core::Trace::set(
      [&](const Dynamic& v, const vellum::core::Trace::PosInfos*) { message += v.asString() + "\n"; });
  fs::create_directories(folder);
  writeText(folder / "kite.sol", "{ broken");
  auto first = SharedObject::getLocal("kite");
  // Makes the next getLocal open the file a second time, while first lives on as the other
  // program's store.
  restart();
  auto second = SharedObject::getLocal("kite");
  first->data->set("by", "first");
  // first sets the broken file aside and puts a good record in its place; second still remembers
  // the file as unreadable.
  ASSERT_EQ(first->flush(), SharedObjectFlushStatus::FLUSHED);
  ASSERT_EQ(copiesOf(folder / "kite.sol").size(), 1u);
  EXPECT_EQ(readText(copiesOf(folder / "kite.sol")[0]), "{ broken");
  const std::string written = readText(folder / "kite.sol");
  second->data->set("by", "second");
  // second has to look at the file again before it sets anything aside. Going by what it found at
  // opening, it would keep the good record as a broken copy.
  ASSERT_EQ(second->flush(), SharedObjectFlushStatus::FLUSHED);
  EXPECT_EQ(copiesOf(folder / "kite.sol").size(), 1u) << "the good record is not set aside";
  size_t reports = 0;
  // Counts the reports in all that was traced; stepping one past each match keeps find from
  // returning the same one.
  for (size_t at = 0; (at = message.find("could not be read", at)) != std::string::npos; ++at)
    ++reports;
  EXPECT_EQ(reports, 1u) << message;
  restart();
  // second wrote over the record of first: the last writer wins and the two are not merged.
  EXPECT_EQ(SharedObject::getLocal("kite")->data->get("by").asString(), "second");
  EXPECT_NE(written, readText(folder / "kite.sol"));
  // clear follows the same rule: a good record is removed, not kept as unreadable.
  writeText(folder / "kite.sol", "{ broken again");
  restart();
  auto third = SharedObject::getLocal("kite");
  // The file becomes readable after third found it broken, as if another program had repaired it
  // in between.
  writeText(folder / "kite.sol", written);
  third->clear();
  // Still the one copy from before, so clear has removed the file without keeping it.
  EXPECT_EQ(copiesOf(folder / "kite.sol").size(), 1u);
  EXPECT_FALSE(fs::exists(folder / "kite.sol"));
}

TEST_F(SharedObjectTest, TheNewFileIsAnnouncedOnlyOnceWritten) {
  std::string message;
  vellum::core::Trace::set(
      [&](const Dynamic& v, const vellum::core::Trace::PosInfos*) { message += v.asString(); });
  fs::create_directories(folder);
  writeText(folder / "kite.sol", "{ broken");
  auto so = SharedObject::getLocal("kite");
  so->data->set("n", 1);
  // The old file has already been set aside when this raises, which leaves a copy but no new store
  // file.
  SharedObject::beforeCommit = [](const std::string&) { throw Error("disk gone"); };
  try {
    so->flush();
    ADD_FAILURE() << "the failed write was reported as written";
  } catch (const Error& e) {
    // The error has to carry both the cause and the place of the copy, since the trace stays
    // silent about a write that failed.
    EXPECT_NE(e.message().find("disk gone"), std::string::npos) << e.message();
    ASSERT_EQ(copiesOf(folder / "kite.sol").size(), 1u);
    EXPECT_NE(e.message().find(copiesOf(folder / "kite.sol")[0]), std::string::npos)
        << "where the old file went";
  }
  EXPECT_EQ(message, "") << "no new file was written";
  EXPECT_EQ(readText(copiesOf(folder / "kite.sol")[0]), "{ broken");
  SharedObject::beforeCommit = {};
  // By now there is no unreadable file left to move, so this write succeeds without a second
  // report.
  ASSERT_EQ(so->flush(), SharedObjectFlushStatus::FLUSHED);
  EXPECT_EQ(message, "") << "set aside by the failed write, announced with it";
}

// Two stores of one file (two programs, or a program and a tool) each write through their own
// temporary file: one writing between the other's write and rename cannot empty the store.
TEST_F(SharedObjectTest, WritesOfTwoStoresOfOneFileInterleave) {
  auto first = SharedObject::getLocal("kite");
  // The registry would hand out the same object again; dropping it gives two stores of one file.
  restart();
  auto second = SharedObject::getLocal("kite");
  ASSERT_NE(first, second);
  first->data->set("by", "first");
  second->data->set("by", "second");
  bool nested = false;
  SharedObject::beforeCommit = [&](const std::string&) {
    // The hook is shared by all stores, so the flush of second below runs it too. Without this
    // guard it would call itself without end.
    if (nested) return;
    nested = true;
    // Takes place after first has written and before it renames: second writes and renames, then
    // first renames over it.
    EXPECT_EQ(second->flush(), SharedObjectFlushStatus::FLUSHED);
  };
  EXPECT_EQ(first->flush(), SharedObjectFlushStatus::FLUSHED);
  EXPECT_TRUE(nested);
  restart();
  EXPECT_EQ(SharedObject::getLocal("kite")->data->get("by").asString(), "first")
      << "the last rename wins, whole";
  EXPECT_EQ(temporaries(folder), 0);
}

TEST_F(SharedObjectTest, TwoProcessesWritingAtOnceLeaveAWholeRecord) {
  constexpr int WRITES = 60;
  auto so = SharedObject::getLocal("kite");
  const std::string filler(2000, 'x');  // long enough that writes overlap
  so->data->set("filler", filler);
  // Forked with the record ready, so both processes start from the same contents and differ only
  // in "by" and "i".
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  const char* who = child == 0 ? "child" : "parent";
  int failures = 0;
  for (int i = 0; i < WRITES; ++i) {
    so->data->set("by", who);
    so->data->set("i", i);
    try {
      if (so->flush() != SharedObjectFlushStatus::FLUSHED) ++failures;
    } catch (const Error&) {
      // Counted and not asserted, because the child cannot report a failure to the test except by
      // its exit code.
      ++failures;
    }
  }
  // Ends the child at once, without destructors or exit handlers; otherwise it would run on as a
  // second test program and remove the folder that the parent still uses.
  if (child == 0) ::_exit(failures == 0 ? 0 : 1);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a write of the other process failed";
  EXPECT_EQ(failures, 0);
  restart();
  const auto& d = *SharedObject::getLocal("kite")->data;
  // A record mixed from two writes would fail to parse or have a filler of the wrong length.
  EXPECT_EQ(d.get("filler").asString(), filler);
  // Whichever process renames last, it does so with its own last write, so "i" is 59 in either
  // case.
  EXPECT_EQ(d.get("i").asInt(), WRITES - 1);
  EXPECT_EQ(temporaries(folder), 0);
}

TEST_F(SharedObjectTest, ClearRemovesTheFileAndGivesANewRecord) {
  auto so = SharedObject::getLocal("kite");
  so->data->set("a", 1);
  so->flush();
  // Holding the old record keeps its address taken, so the comparison after clear cannot pass by
  // chance.
  auto old = so->data;
  so->clear();
  EXPECT_NE(so->data, old);
  // The store stays usable after clear, with an empty record in place of the old one.
  EXPECT_EQ(so->data->size(), 0u);
  EXPECT_FALSE(fs::exists(folder / "kite.sol"));
  restart();
  EXPECT_EQ(SharedObject::getLocal("kite")->data->size(), 0u);
}

TEST_F(SharedObjectTest, ValuesThatCannotBeStoredFailTheFlush) {
  auto so = SharedObject::getLocal("kite");
  auto self = Dynamic::map();
  // The map contains itself, so a writer that simply followed it would never come to an end; flush
  // has to raise instead.
  self->set("me", self);
  so->data->set("loop", self);
  EXPECT_THROW(so->flush(), Error);
  self->remove("me");  // breaks the cycle so the record can be freed
  // Takes the first bad value out, so that the next failure is due to the object alone.
  so->data->set("loop", nullptr);
  // A plain object is neither a map nor an array and has no stored form.
  so->data->set("object", Ref<vellum::core::Object>(std::make_shared<vellum::core::Object>()));
  EXPECT_THROW(so->flush(), Error);
  // Both flushes failed before a store file came to be.
  EXPECT_FALSE(fs::exists(folder / "kite.sol"));
}

TEST_F(SharedObjectTest, FlushAllWritesEveryStoreAskedFor) {
  // The reference is dropped at the end of the statement; the registry keeps the store and its
  // unsaved record for flushAll.
  SharedObject::getLocal("a")->data->set("v", 1);
  SharedObject::getLocal("b")->data->set("v", 2);
  SharedObject::flushAll();
  restart();
  EXPECT_EQ(SharedObject::getLocal("a")->data->get("v").asInt(), 1);
  EXPECT_EQ(SharedObject::getLocal("b")->data->get("v").asInt(), 2);
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// GCC announces its sanitizers with macros, while Clang answers through __has_feature. That test
// stands in an #if of its own because a preprocessor without __has_feature could not parse the
// expression.
#define EV_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define EV_SANITIZED 1
#endif
#endif

// Reading a large store takes the text and the record, not copies of the text and a document
// beside them (a 58 MB store once took 2.24 GB).
TEST_F(SharedObjectTest, ReadingALargeStoreTakesASmallMultipleOfTheFile) {
#ifdef EV_SANITIZED
  GTEST_SKIP() << "the sanitizer's own memory hides the reader's";
#endif
  fs::create_directories(folder);
  size_t size = 0;
  {
    // The text lives in its own block, so it is freed before the fork and is not part of what the
    // child starts with.
    std::string text = "{\"items\":[";
    // Entries are added until the text reaches 16 MB; many short strings cost more memory per byte
    // of file than a few long ones.
    for (int i = 0; text.size() < (size_t{16} << 20); ++i)
      text += (i ? ",\"entry number " : "\"entry number ") + std::to_string(i) + "\"";
    text += "]}";
    size = text.size();
    writeText(folder / "big.sol", text);
  }
  int result[2];
  ASSERT_EQ(::pipe(result), 0);
  // Peak memory never goes down within a process, so a high peak from an earlier test could hide
  // the growth. The store is read in a child instead, which sends its figure back through the
  // pipe.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    rusage before{}, after{};
    ::getrusage(RUSAGE_SELF, &before);
    auto so = SharedObject::getLocal("big");
    ::getrusage(RUSAGE_SELF, &after);
    // The growth of the peak across getLocal, or -1 if no items were read, so that a reader that
    // gave up early cannot pass as a thrifty one.
    long grown = so->data->get("items").asArray()->empty() ? -1 : after.ru_maxrss - before.ru_maxrss;
    (void)!::write(result[1], &grown, sizeof grown);
    ::_exit(0);
  }
  long grownKb = 0;
  ASSERT_EQ(::read(result[0], &grownKb, sizeof grownKb), static_cast<ssize_t>(sizeof grownKb));
  ::waitpid(child, nullptr, 0);
  ::close(result[0]);
  ::close(result[1]);
  // Catches the -1 and also a growth of 0, with which the ratio below would mean nothing.
  ASSERT_GT(grownKb, 0) << "the store was read";
  // The peak is counted in kilobytes, the file in bytes. A growth of 65536 KB for a 16 MB file
  // gives 4; the limit of 8 would be reached at 128 MB.
  const double ratio = static_cast<double>(grownKb) * 1024.0 / static_cast<double>(size);
  EXPECT_LT(ratio, 8.0) << "peak " << grownKb / 1024 << " MB for " << (size >> 20) << " MB";
}

}  // namespace
