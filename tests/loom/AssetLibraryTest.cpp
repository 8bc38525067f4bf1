/*
 * Checks how asset ids become bytes, texts and pictures, and how the registry stands between
 * callers and libraries. An id is served from a library's in-memory entries or, when it begins
 * with assets/, from a file below one of its roots. loom::Assets picks the library by the prefix
 * before the colon, or default without one, and asks it whether it has the asset before calling a
 * getter; vellum::Assets goes through the same registry. Since that registry is static, libraries
 * registered by one test must be removed before the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempFolder.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "loom/audio/AudioBuffer.h"
#include "loom/text/Font.h"
#include "vellum/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/display/BitmapData.h"
#include "vellum/events/Event.h"

namespace {

namespace fs = std::filesystem;
using loom::AssetLibrary;
using vellum::core::make;

// A scratch tree: <tmp>/root/assets/... and a file outside the root.
class AssetLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The assets/ of an id stands for the root itself, so assets/xml/paths.xml is
    // root/xml/paths.xml here.
    fs::create_directories(base / "root" / "xml");
    write(base / "root" / "xml" / "paths.xml", "<paths/>");
    write(base / "secret.txt", "outside");
    lib = make<AssetLibrary>();
    lib->roots.push_back((base / "root").string());
  }
  // The registry outlives a test, so libraries registered here would otherwise still answer in the
  // next.
  void TearDown() override { loom::Assets::reset(); }
  // The stream is a temporary, closed at the end of the statement, so the file is complete when
  // write returns.
  static void write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

  testfiles::TempFolder temp{"ev-assets"};
  // Initialised from temp, so it must stay declared below it.
  const fs::path base = temp.path();
  vellum::core::Ref<AssetLibrary> lib;
};

TEST_F(AssetLibraryTest, FilesResolveBelowTheRootsOnly) {
  EXPECT_TRUE(lib->exists("assets/xml/paths.xml"));
  EXPECT_TRUE(lib->exists("assets/xml/paths.xml", "TEXT"));
  EXPECT_FALSE(lib->exists("assets/xml/paths.xml", "IMAGE"));
  EXPECT_EQ(lib->getText("assets/xml/paths.xml"), "<paths/>");
  EXPECT_FALSE(lib->exists("assets/xml/none.xml"));
  EXPECT_FALSE(lib->exists("xml/paths.xml")) << "file ids begin with assets/";
  EXPECT_FALSE(lib->getBytes("assets/missing.bin").has_value());
}

// Counts the texts it reads, so a test can see a refusal come before any reading.
class CountingLibrary : public AssetLibrary {
 public:
  std::optional<std::string> getText(const std::string& id) override {
    ++reads;
    // The qualified call reaches the base reader; without it the override would call itself.
    return AssetLibrary::getText(id);
  }
  int reads = 0;
};

TEST_F(AssetLibraryTest, ACappedTextIsRefusedByItsSizeBeforeItIsRead) {
  auto counting = make<CountingLibrary>();
  counting->roots = lib->roots;
  // Sparse: 200 MB of size, no disk and, refused by size, no memory.
  const fs::path big = base / "root" / "xml" / "big.xml";
  write(big, "<");
  // resize_file needs an existing file, hence the write above. 200 << 20 is 209715200 bytes, the
  // figure in the message, against a limit of 1 << 20, or 1048576.
  fs::resize_file(big, 200u << 20);
  counting->entries["small"] = {"TEXT", {'a', 'b', 'c'}, ""};
  EXPECT_EQ(counting->getSize("assets/xml/big.xml"), uint64_t{200} << 20);
  EXPECT_EQ(counting->getSize("small"), 3u);
  EXPECT_EQ(counting->getSize("assets/xml/none.xml"), std::nullopt);
  loom::Assets::registerLibrary("default", counting);
  try {
    loom::Assets::getText("assets/xml/big.xml", 1u << 20);
    ADD_FAILURE() << "read";
  } catch (const vellum::core::Error& e) {
    EXPECT_EQ(e.message(), "assets/xml/big.xml: 209715200 bytes is over the limit of 1048576");
  }
  EXPECT_EQ(counting->reads, 0);
  // The limit is inclusive: three bytes fail at 2 and pass at 3, and the eight of <paths/> pass at
  // 8. An absent file gives no value, even with a limit.
  EXPECT_THROW(vellum::Assets::getText("small", 2), vellum::core::Error);
  EXPECT_EQ(vellum::Assets::getText("small", 3), "abc");
  EXPECT_EQ(loom::Assets::getText("assets/xml/paths.xml", 8), "<paths/>");
  EXPECT_EQ(loom::Assets::getText("assets/xml/none.xml", 7), std::nullopt);
}

TEST_F(AssetLibraryTest, IdsThatCouldLeaveTheAssetFoldersAreRefused) {
  // assets/../secret.txt would name the real file beside the root, so it has to be refused and not
  // just reported absent. The last id needs its length spelled out: built from the literal alone
  // it would end at the zero byte and name the existing paths.xml, which is not refused.
  const std::string refused[] = {"/etc/passwd",
                                 "assets/../secret.txt",
                                 "assets/xml/../../../secret.txt",
                                 "..",
                                 "assets\\..\\secret.txt",
                                 "C:/Windows/win.ini",
                                 std::string("assets/xml/paths.xml\0.png", 26)};
  for (const auto& id : refused) {
    EXPECT_THROW(lib->exists(id), vellum::core::Error) << id;
    EXPECT_THROW(lib->getBytes(id), vellum::core::Error) << id;
  }
  try {
    lib->getText("assets/../secret.txt");
    FAIL();
  } catch (const vellum::core::Error& e) {
    EXPECT_NE(e.message().find("\"..\" segment"), std::string::npos) << e.message();
    EXPECT_NE(e.message().find("assets/../secret.txt"), std::string::npos);
  }
  // Dots inside names are fine.
  EXPECT_NO_THROW(lib->exists("assets/x..y/a.b.png"));
}

TEST_F(AssetLibraryTest, LinkOutOfTheRootIsNotFound) {
  std::error_code ec;
  // The error_code overload does not throw, so a system that forbids links skips the test instead
  // of failing it.
  fs::create_symlink(base / "secret.txt", base / "root" / "link.txt", ec);
  if (ec) GTEST_SKIP() << "no symbolic links here";
  // The id itself is well formed, but the link's target lies outside the root, so it counts as
  // absent and raises no error.
  EXPECT_FALSE(lib->exists("assets/link.txt"));
  EXPECT_FALSE(lib->getText("assets/link.txt").has_value());
}

// The parts below a root are each asked for themselves: a link among them takes the long way,
// which finds only what really lies inside.
TEST_F(AssetLibraryTest, LinksBelowTheRootAreFollowedOnlyToWhatLiesInside) {
  std::error_code ec;
  fs::create_directories(base / "outside");
  write(base / "outside" / "a.txt", "out");
  fs::create_directory_symlink(base / "outside", base / "root" / "away", ec);
  if (ec) GTEST_SKIP() << "no symbolic links here";
  fs::create_directory_symlink(base / "root" / "xml", base / "root" / "again", ec);
  ASSERT_FALSE(ec);
  EXPECT_FALSE(lib->exists("assets/away/a.txt")) << "a linked folder leading out";
  // The expected side is made canonical too, because the temporary folder may itself lie behind a
  // link.
  EXPECT_EQ(lib->getPath("assets/again/paths.xml"),
            fs::canonical(base / "root" / "xml" / "paths.xml").string())
      << "a link that stays inside gives the real path";
  EXPECT_EQ(lib->getPath("assets/xml/paths.xml"),
            fs::canonical(base / "root" / "xml" / "paths.xml").string());
  for (const char* id : {"assets/xml//paths.xml", "assets/./xml/paths.xml"})
    EXPECT_EQ(lib->getText(id), "<paths/>") << id << ": an unclean path resolves as before";
  EXPECT_FALSE(lib->exists("assets/xml/paths.xml/")) << "a file is no folder";
  EXPECT_FALSE(lib->exists("assets/xml")) << "nor a folder a file";
}

// Files are asked for at every lookup; only the roots' real places are remembered, until the
// registry hears of a change.
TEST_F(AssetLibraryTest, FilesAreLookedUpAfreshAndRootsAgainAfterARegistration) {
  EXPECT_FALSE(lib->exists("assets/late.txt"));
  write(base / "root" / "late.txt", "late");
  EXPECT_TRUE(lib->exists("assets/late.txt")) << "a file added later is found";
  fs::remove(base / "root" / "late.txt");
  EXPECT_FALSE(lib->exists("assets/late.txt")) << "and a removed one is gone";

  std::error_code ec;
  fs::create_directories(base / "one");
  fs::create_directories(base / "two");
  write(base / "one" / "which.txt", "one");
  write(base / "two" / "which.txt", "two");
  fs::create_directory_symlink(base / "one", base / "linked", ec);
  if (ec) GTEST_SKIP() << "no symbolic links here";
  auto linked = make<AssetLibrary>();
  linked->roots.push_back((base / "linked").string());
  loom::Assets::registerLibrary("linked", linked);
  EXPECT_EQ(loom::Assets::getText("linked:assets/which.txt"), "one");
  // remove deletes the link, not the folder it points to. The root's path stays the same text
  // while its real place changes from one to two; the registration below makes the library resolve
  // it again.
  fs::remove(base / "linked");
  fs::create_directory_symlink(base / "two", base / "linked", ec);
  ASSERT_FALSE(ec);
  loom::Assets::registerLibrary("linked", linked);
  EXPECT_EQ(loom::Assets::getText("linked:assets/which.txt"), "two");
}

TEST_F(AssetLibraryTest, PicturesDecodeAndBrokenOnesCountAsMissing) {
  auto picture = make<vellum::display::BitmapData>(3, 2, true, 0xFF102030u);
  auto png = picture->encode(picture->rect());
  fs::create_directories(base / "root" / "images");
  // Binary mode keeps the PNG bytes as they are where text mode would translate line ends.
  std::ofstream(base / "root" / "images" / "a.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  write(base / "root" / "images" / "broken.png", "not a picture");
  auto decoded = lib->getImage("assets/images/a.png");
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(decoded->width(), 3);
  EXPECT_EQ(decoded->getPixel32(2, 1), 0xFF102030u);
  EXPECT_EQ(lib->getImage("assets/images/broken.png"), nullptr);
  loom::Assets::registerLibrary("default", lib);
  auto fresh = vellum::Assets::getBitmapData("assets/images/a.png", false);
  ASSERT_NE(fresh, nullptr);
  // fresh is still held, so a new picture cannot reuse its address and the comparison means
  // something. With false the calls give separate pictures; without it they share one.
  EXPECT_NE(vellum::Assets::getBitmapData("assets/images/a.png", false), fresh);
  auto shared = vellum::Assets::getBitmapData("assets/images/a.png");
  EXPECT_EQ(vellum::Assets::getBitmapData("assets/images/a.png"), shared);
}

TEST_F(AssetLibraryTest, TypeRulesOfTheEntries) {
  lib->entries["kite/sounds/kite.ogg"] = {"SOUND", {1, 2}, {}};
  lib->entries["data.bin"] = {"BINARY", {65}, {}};
  // The type asked for need not equal the entry's: SOUND answers to MUSIC and BINARY, and BINARY
  // to TEXT, but SOUND does not answer to TEXT.
  EXPECT_TRUE(lib->exists("kite/sounds/kite.ogg", "MUSIC"));
  EXPECT_TRUE(lib->exists("kite/sounds/kite.ogg", "BINARY"));
  EXPECT_FALSE(lib->exists("kite/sounds/kite.ogg", "TEXT"));
  EXPECT_TRUE(lib->exists("data.bin", "TEXT"));
  EXPECT_EQ(lib->getText("data.bin"), "A");
  EXPECT_EQ(lib->list("SOUND"), std::vector<std::string>{"kite/sounds/kite.ogg"});
}

TEST_F(AssetLibraryTest, RegistryPrefixesAndChangeEvent) {
  loom::Assets::registerLibrary("default", lib);
  auto other = make<AssetLibrary>();
  other->entries["x"] = {"TEXT", {'o', 'k'}, {}};
  loom::Assets::registerLibrary("mod", other);
  EXPECT_EQ(loom::Assets::getText("mod:x"), "ok");
  EXPECT_FALSE(loom::Assets::exists("x"));
  EXPECT_TRUE(vellum::Assets::exists("assets/xml/paths.xml"));
  int changes = 0;
  // Attached after both registrations, so those do not count. It refers to the local changes and
  // is kept by name, because the removal at the end needs the same listener and must come before
  // changes goes out of scope.
  vellum::events::Listener listener([&](vellum::events::Event&) { ++changes; });
  vellum::Assets::addEventListener(vellum::events::Event::CHANGE, listener);
  other->onChange.dispatch();
  EXPECT_EQ(changes, 1);
  loom::Assets::unregisterLibrary("mod");
  other->onChange.dispatch();
  EXPECT_EQ(changes, 1) << "a library that left the registry is no longer heard";
  vellum::Assets::removeEventListener(vellum::events::Event::CHANGE, listener);
}

}  // namespace

namespace {

// Records every call the registry makes, and answers isLocal as told.
class ProtocolLibrary : public AssetLibrary {
 public:
  std::vector<std::string> calls;
  bool local = true;
  bool exists(const std::string& id, const std::string& type) override {
    // An empty type is logged as null, so an untyped question stands out from a typed one in the
    // lists below.
    calls.push_back("exists " + id + " " + (type.empty() ? "null" : type));
    return AssetLibrary::exists(id, type);
  }
  bool isLocal(const std::string& id, const std::string& type) override {
    calls.push_back("isLocal " + id + " " + type);
    // Answered from the flag and not by the base class, so a test can have an asset that exists
    // but is not at hand.
    return local;
  }
  std::optional<std::vector<uint8_t>> getBytes(const std::string& id) override {
    calls.push_back("getBytes " + id);
    return AssetLibrary::getBytes(id);
  }
  std::string getPath(const std::string& id) override {
    calls.push_back("getPath " + id);
    return AssetLibrary::getPath(id);
  }
};

TEST(AssetRegistry, AsksExistsThenIsLocalWithTheKindsTypeBeforeAnyGetter) {
  auto lib = make<ProtocolLibrary>();
  lib->entries["a.ogg"] = {"SOUND", {'O', 'g', 'g', 'S'}, ""};
  loom::Assets::registerLibrary("protocol", lib);
  EXPECT_TRUE(loom::Assets::getBytes("protocol:a.ogg"));
  // getAudioBuffer is not overridden here; the getBytes it leaves in the log shows that the base
  // class fetches the sound through that virtual call.
  EXPECT_TRUE(loom::Assets::getAudioBuffer("protocol:a.ogg"));
  // The entry is a SOUND, so exists says no to TEXT and FONT, and neither isLocal nor a getter
  // follows.
  EXPECT_FALSE(loom::Assets::getText("protocol:a.ogg"));
  EXPECT_FALSE(loom::Assets::getFont("protocol:a.ogg"));
  // getPath asks exists without a type and skips isLocal, so the empty answer comes from the
  // library's own getPath. The registry's exists, called without a type, asks for BINARY instead.
  EXPECT_EQ(loom::Assets::getPath("protocol:a.ogg"), "");
  EXPECT_TRUE(loom::Assets::exists("protocol:a.ogg"));
  EXPECT_EQ(lib->calls,
            (std::vector<std::string>{
                "exists a.ogg BINARY", "isLocal a.ogg BINARY", "getBytes a.ogg",
                "exists a.ogg SOUND", "isLocal a.ogg SOUND", "getBytes a.ogg", "exists a.ogg TEXT",
                "exists a.ogg FONT", "exists a.ogg null", "getPath a.ogg", "exists a.ogg BINARY"}));
  lib->calls.clear();
  lib->local = false;
  EXPECT_FALSE(loom::Assets::getBytes("protocol:a.ogg")) << "not at hand: none, without a getter";
  EXPECT_EQ(lib->calls, (std::vector<std::string>{"exists a.ogg BINARY", "isLocal a.ogg BINARY"}));
  // No fixture resets the registry for this test, so it takes its own library out.
  loom::Assets::unregisterLibrary("protocol");
}

}  // namespace
