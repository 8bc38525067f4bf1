/*
 * Checks which asset ids the default library knows, how it reads their content, and when it takes
 * in a changed manifest. Most tests write a manifest into the fixture's working folder, ask
 * library() for a library and compare its answers with the table of built-ins plus the records.
 * Warnings are counted in the fixture's traces, which a test clears before provoking a second one.
 * The live reload tests move the fixture's clock, now, by hand and then call Timer::serviceAll, so
 * no test waits for real time. The registry tests go through loom::Assets, whose state is shared
 * by the whole process.
 */
#include "evig1/DefaultAssetLibrary.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "AssetFolder.h"
#include "evig1/FontAsset.h"
#include "loom/audio/AudioBuffer.h"
#include "loom/text/Font.h"
#include "vellum/core/Error.h"
#include "vellum/display/BitmapData.h"

namespace {

namespace fs = std::filesystem;
using Record = AssetManifest::Record;

using DefaultAssetLibraryTest = AssetFolder;

// Keeps the table's own order, because the first test compares it with list() element by element.
std::vector<std::string> builtInIds() {
  std::vector<std::string> ids;
  for (const auto& row : DefaultAssetLibrary::builtIns()) ids.emplace_back(row.id);
  return ids;
}

// Gives the message of the vellum error a call raises, or "no error" when the call returns
// normally. An exception of another type is not caught here and fails the test that made the call.
std::string invalidCastOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const vellum::core::Error& e) {
    return e.message();
  }
  return "no error";
}

// The built-ins come in a fixed order: 30 game fonts at 0 to 29, then two sounds, two fonts and
// the button image at 30 to 34, which makes 35. Later tests count on these positions.
TEST_F(DefaultAssetLibraryTest, WithoutAManifestExactlyTheBuiltInTableIsKnown) {
  auto lib = library();
  auto ids = lib->list();
  ASSERT_EQ(ids.size(), 35u);
  EXPECT_EQ(ids, builtInIds());
  EXPECT_EQ(ids.front(), "assets/fonts/jhenghei.ttf");
  EXPECT_EQ(ids[29], "assets/fonts/verdanaz.ttf");
  EXPECT_EQ(std::vector<std::string>(ids.begin() + 30, ids.end()),
            (std::vector<std::string>{"kite/sounds/beep.ogg", "kite/sounds/kite.ogg",
                                      "kite/fonts/kitepixel.ttf", "kite/fonts/kitesans.ttf",
                                      "kite/images/ui/button.png"}));
  // Each known id can be had as "BINARY", so this filter drops nothing and keeps the order.
  EXPECT_EQ(lib->list("BINARY"), ids);
  EXPECT_EQ(lib->typeOf("kite/images/ui/button.png"), "IMAGE");
  EXPECT_EQ(lib->getPath("assets/fonts/verdana.ttf"), "") << "a built-in id has no path";
  EXPECT_FALSE(lib->exists("assets/xml/options/pc.xml"));
  // isLocal and exists answer different questions: this id is unknown to the library, yet it
  // counts as local.
  EXPECT_TRUE(lib->isLocal("assets/xml/options/pc.xml", "TEXT"));
  EXPECT_FALSE(lib->timer()) << "no live reload without -livereload";
  EXPECT_TRUE(traces.empty());
}

// manifestProblem returns its text and traces nothing, so the caller decides how to show it. It
// tells three states apart: nothing by that name, something that is not a plain file, and a plain
// file, for which the text is empty.
TEST_F(DefaultAssetLibraryTest, AManifestThatIsNotThereOrNoFileIsNamedForTheStart) {
  const std::string folder = std::filesystem::current_path().string();
  EXPECT_EQ(library()->manifestProblem(),
            "manifest: there is none in " + folder + " (tools/make-content makes it)");
  std::filesystem::create_directory("manifest");
  EXPECT_EQ(library()->manifestProblem(), "manifest: in " + folder + " it is not a plain file");
  // The folder has to go first, since a file of the same name cannot be created while it stands.
  std::filesystem::remove("manifest");
  writeFile("manifest", "");
  EXPECT_EQ(library()->manifestProblem(), "") << "an empty manifest is a manifest";
  EXPECT_TRUE(traces.empty());
}

// An empty type or "BINARY" matches each known id. "SOUND" and "MUSIC" stand for each other, and a
// "BINARY" record also passes as "TEXT", though a built-in sound does not. Other types must match
// exactly, case included: a record typed "text" is found as "text" but not as "TEXT".
TEST_F(DefaultAssetLibraryTest, ExistsServesTypesByTheLibrarysRules) {
  writeManifest({{"data/blob", "data/blob.bin", "BINARY"},
                 {"data/notes", "data/notes.txt", "TEXT"},
                 {"data/lower", "data/lower.txt", "text"},
                 {"audio/theme", "theme.ogg", "MUSIC"}});
  auto lib = library();
  struct Case {
    const char* id;
    const char* type;
    bool known;
  };
  for (const Case& c : {
           Case{"kite/sounds/beep.ogg", "MUSIC", true},
           Case{"kite/sounds/beep.ogg", "SOUND", true},
           Case{"kite/sounds/beep.ogg", "BINARY", true},
           Case{"kite/sounds/beep.ogg", "", true},
           Case{"kite/sounds/beep.ogg", "TEXT", false},
           Case{"kite/images/ui/button.png", "FONT", false},
           Case{"kite/images/ui/button.png", "IMAGE", true},
           Case{"assets/fonts/verdana.ttf", "FONT", true},
           Case{"assets/fonts/verdana.ttf", "TEXT", false},
           Case{"data/blob", "TEXT", true},
           Case{"data/blob", "IMAGE", false},
           Case{"data/notes", "BINARY", true},
           Case{"data/notes", "IMAGE", false},
           Case{"data/lower", "text", true},
           Case{"data/lower", "BINARY", true},
           Case{"data/lower", "", true},
           Case{"data/lower", "TEXT", false},
           Case{"audio/theme", "SOUND", true},
           Case{"audio/theme", "music", false},
           Case{"nothing/here", "", false},
           Case{"nothing/here", "BINARY", false},
       }) {
    EXPECT_EQ(lib->exists(c.id, c.type), c.known) << c.id << " as \"" << c.type << "\"";
  }
}

// list(type) keeps the ids for which exists(id, type) holds, built-ins first and then the
// manifest's records in file order, without sorting or grouping them by type.
TEST_F(DefaultAssetLibraryTest, ListsFollowExistsInTheOrderIdsBecameKnown) {
  writeManifest({{"sfx/hit", "hit.ogg", "SOUND"},
                 {"assets/fonts/extra.ttf", "extra.ttf", "FONT"},
                 {"music/theme", "theme.ogg", "MUSIC"},
                 {"xml/a", "a.xml", "TEXT"}});
  auto lib = library();
  EXPECT_EQ(lib->list("SOUND"),
            (std::vector<std::string>{"kite/sounds/beep.ogg", "kite/sounds/kite.ogg", "sfx/hit",
                                      "music/theme"}));
  EXPECT_EQ(lib->list("MUSIC"), lib->list("SOUND"));
  auto fonts = lib->list("FONT");
  // 30 game fonts and two kite fonts are built in, and the manifest adds one: 33, with the added
  // one last at index 32.
  ASSERT_EQ(fonts.size(), 33u);
  EXPECT_EQ(fonts[30], "kite/fonts/kitepixel.ttf");
  EXPECT_EQ(fonts[31], "kite/fonts/kitesans.ttf");
  EXPECT_EQ(fonts[32], "assets/fonts/extra.ttf");
  auto all = lib->list();
  // 35 built-ins and four records make 39, so the manifest's ids start at index 35.
  ASSERT_EQ(all.size(), 39u);
  EXPECT_EQ(
      std::vector<std::string>(all.begin() + 35, all.end()),
      (std::vector<std::string>{"sfx/hit", "assets/fonts/extra.ttf", "music/theme", "xml/a"}));
  EXPECT_EQ(lib->list("TEXT"), (std::vector<std::string>{"xml/a"}));
  EXPECT_TRUE(lib->list("IMAGE") == (std::vector<std::string>{"kite/images/ui/button.png"}));
}

// The built-in wins over a record with the same id: its type stays, its path stays empty, and the
// id is not listed twice, so the count remains 35.
TEST_F(DefaultAssetLibraryTest, AManifestRecordOfABuiltInIdChangesNothing) {
  writeManifest({{"kite/sounds/beep.ogg", "elsewhere.ogg", "TEXT"},
                 {"assets/fonts/verdana.ttf", "v.ttf", "BINARY"}});
  auto lib = library();
  EXPECT_EQ(lib->typeOf("kite/sounds/beep.ogg"), "SOUND");
  EXPECT_EQ(lib->getPath("kite/sounds/beep.ogg"), "");
  EXPECT_EQ(lib->typeOf("assets/fonts/verdana.ttf"), "FONT");
  EXPECT_EQ(lib->list().size(), 35u);
}

// These calls go straight to the library, with no exists check in front. A built-in holds one kind
// of content, and a getter for another kind raises an error instead of returning null, even for
// the bytes of a font or an image.
TEST_F(DefaultAssetLibraryTest, AGetterOfAnotherKindThanTheBuiltInsRaisesInvalidCast) {
  auto lib = library();
  // The calls are stored as lambdas so that each runs inside invalidCastOf; made directly, the
  // first one to raise would end the test before the other rows were tried.
  const std::vector<std::pair<const char*, std::function<void()>>> calls = {
      {"bytes of a font", [&] { lib->getBytes("kite/fonts/kitesans.ttf"); }},
      {"bytes of a game font", [&] { lib->getBytes("assets/fonts/verdana.ttf"); }},
      {"text of a font", [&] { lib->getText("kite/fonts/kitepixel.ttf"); }},
      {"bytes of the button", [&] { lib->getBytes("kite/images/ui/button.png"); }},
      {"audio of the button", [&] { lib->getAudioBuffer("kite/images/ui/button.png"); }},
      {"audio of a font", [&] { lib->getAudioBuffer("assets/fonts/georgia.ttf"); }},
      {"image of a font", [&] { lib->getImage("kite/fonts/kitesans.ttf"); }},
      {"image of a sound", [&] { lib->getImage("kite/sounds/kite.ogg"); }},
      {"font of a sound", [&] { lib->getFont("kite/sounds/beep.ogg"); }},
      {"font of the button", [&] { lib->getFont("kite/images/ui/button.png"); }},
  };
  for (const auto& [what, call] : calls) EXPECT_EQ(invalidCastOf(call), "Invalid Cast") << what;
  // A built-in sound does give its bytes, so getBytes raises for the fonts and the image but not
  // here.
  EXPECT_EQ(invalidCastOf([&] { lib->getBytes("kite/sounds/beep.ogg"); }), "no error");
  EXPECT_EQ(invalidCastOf([&] { lib->getFont("kite/fonts/kitesans.ttf"); }), "no error");
}

// The registry asks exists (and isLocal) first: only bytes reach a getter of another kind,
// because every known id exists as "BINARY".
TEST_F(DefaultAssetLibraryTest, ThroughTheRegistryOnlyBytesOfAnotherKindRaise) {
  auto lib = library();
  loom::Assets::registerLibrary("default", lib);
  EXPECT_EQ(invalidCastOf([] { loom::Assets::getBytes("assets/fonts/verdana.ttf"); }),
            "Invalid Cast");
  // exists says no for "TEXT" here, so the registry answers null and the getter that would raise
  // is not reached. The next three lines work the same way for their kinds.
  EXPECT_FALSE(loom::Assets::getText("assets/fonts/verdana.ttf"));
  EXPECT_FALSE(loom::Assets::getImage("kite/sounds/beep.ogg"));
  EXPECT_FALSE(loom::Assets::getFont("kite/images/ui/button.png"));
  EXPECT_FALSE(loom::Assets::getAudioBuffer("kite/fonts/kitesans.ttf"));
  EXPECT_TRUE(loom::Assets::getImage("kite/images/ui/button.png"));
  EXPECT_TRUE(loom::Assets::exists("kite/images/ui/button.png"));
  EXPECT_EQ(loom::Assets::getPath("kite/images/ui/button.png"), "");
}

// Covers what each getter does with a manifest path: a present file is read at the time of the
// call, a missing file or a link that leads outside gives null, and a font is returned even when
// its file is absent.
TEST_F(DefaultAssetLibraryTest, ManifestFilesAreReadWhenAskedForFromInsideTheWorkingDirectory) {
  writeFile("data/notes.txt", "caf\xC3\xA9\n");
  // PNG keeps pixels exactly, so the fill colour can be compared after encoding and reading back.
  // The size of 3 by 2 makes (2, 1) the last pixel, which shows that the whole picture was read.
  auto bitmap = vellum::core::make<vellum::display::BitmapData>(3, 2, true, 0xFF336699u);
  auto png = bitmap->encode(bitmap->rect());
  writeFile("pics/dot.png", std::string(png.begin(), png.end()));
  // These bytes are no playable sound. The test expects them back unchanged in the audio buffer's
  // data, so getAudioBuffer has to hand over the file's content without decoding it.
  writeFile("audio/hit.ogg", "OggS-not-really");
  // The outside folder is a sibling of the working directory and takes its name from it, so it is
  // truly outside while its path still begins with the same characters. A check that compared bare
  // text prefixes would let it through.
  fs::create_directories(dir.parent_path() / (dir.filename().string() + "-outside"));
  const fs::path outside =
      dir.parent_path() / (dir.filename().string() + "-outside") / "secret.txt";
  writeFile(outside, "outside");
  fs::create_symlink(outside, "link.txt");
  writeManifest({{"notes", "data/notes.txt", "TEXT"},
                 {"dot", "pics/dot.png", "IMAGE"},
                 {"hit", "audio/hit.ogg", "SOUND"},
                 {"gone", "data/missing.txt", "TEXT"},
                 {"leak", "link.txt", "TEXT"},
                 {"nofont", "data/missing.ttf", "FONT"}});
  writeFile("data/notes.txt", "caf\xC3\xA9\n");
  auto lib = library();

  EXPECT_EQ(lib->getPath("notes"), "data/notes.txt") << "the path as written";
  EXPECT_EQ(lib->getText("notes"), "caf\xC3\xA9\n");
  writeFile("data/notes.txt", "changed");
  EXPECT_EQ(lib->getText("notes"), "changed") << "read at every request";
  auto image = lib->getImage("dot");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width(), 3);
  EXPECT_EQ(image->getPixel32(2, 1), 0xFF336699u);
  auto audio = lib->getAudioBuffer("hit");
  ASSERT_TRUE(audio);
  EXPECT_EQ(std::string(audio->data().begin(), audio->data().end()), "OggS-not-really");
  EXPECT_FALSE(lib->getBytes("gone"));
  EXPECT_FALSE(lib->getText("gone"));
  EXPECT_FALSE(lib->getImage("gone"));
  EXPECT_FALSE(lib->getBytes("leak")) << "a link leaving the working directory is not followed";
  // Unlike the other getters, getFont gives an object for a missing file: its src is null, while
  // fontPath keeps the path from the manifest.
  auto font = lib->getFont("nofont");
  ASSERT_TRUE(font);
  EXPECT_FALSE(font->src());
  EXPECT_EQ(font->fontPath(), "data/missing.ttf");
  fs::remove_all(outside.parent_path());
}

// The check of each read walks a plain path part by part; a linked folder on the way is
// judged by where it really leads.
TEST_F(DefaultAssetLibraryTest, AFolderLinkIsFollowedOnlyWhereItStaysInsideTheWorkingDirectory) {
  const fs::path outside = dir.parent_path() / (dir.filename().string() + "-away");
  writeFile(outside / "far.txt", "far");
  writeFile("real/near.txt", "near");
  // The target is written as an absolute path that leads back inside, so being absolute is no
  // reason to refuse a link; where it ends up decides.
  fs::create_directory_symlink(fs::absolute("real"), "inward");
  fs::create_directory_symlink(outside, "outward");
  writeManifest({{"near", "inward/near.txt", "TEXT"},
                 {"far", "outward/far.txt", "TEXT"},
                 {"plain", "real/near.txt", "TEXT"},
                 {"dotted", "real/./near.txt", "TEXT"}});
  auto lib = library();
  EXPECT_EQ(lib->getText("near"), "near");
  EXPECT_EQ(lib->getText("plain"), "near");
  EXPECT_EQ(lib->getText("dotted"), "near");
  EXPECT_FALSE(lib->getText("far")) << "a folder link leaving the working directory";
  // The same id was read with success just above, so a remembered check or a remembered text would
  // show up here as a non-null answer.
  fs::remove("real/near.txt");
  EXPECT_FALSE(lib->getText("plain")) << "asked again at every read";
  fs::remove_all(outside);
}

// A manifest is applied as a whole or not at all: an error in a later record also discards the
// good ones before it, and the library carries on with the built-ins.
TEST_F(DefaultAssetLibraryTest, AManifestThatDoesNotReadChangesNothingAndWarnsOnce) {
  // The second record's type is missing: the first record must not be applied either.
  std::string good = AssetManifest::write({{"xml/a", "a.xml", "TEXT"}});
  // Drops the closing "h" of the good text and appends a second record with an id and a path but
  // no type, then closes the list again. R0 and R2 refer back to the strings "id" and "path"
  // written earlier. The new record therefore starts at offset good.size() - 1, which is the byte
  // the warning must name.
  std::string text = good.substr(0, good.size() - 1) + "oR0y7:xml%2FbR2y5:b.xmlgh";
  writeFile("manifest", text);
  auto lib = library();
  EXPECT_EQ(lib->list().size(), 35u);
  EXPECT_FALSE(lib->exists("xml/a"));
  EXPECT_EQ(lib->getPath("xml/a"), "");
  ASSERT_EQ(traces.size(), 1u);
  EXPECT_NE(traces[0].find("manifest, byte " + std::to_string(good.size() - 1)), std::string::npos)
      << traces[0];

  traces.clear();
  writeFile("manifest", "");
  EXPECT_EQ(library()->list().size(), 35u);
  EXPECT_TRUE(traces.empty()) << "an empty manifest is not reported";
}

TEST_F(DefaultAssetLibraryTest, AManifestOverItsCapOrHoldingTooMuchWarnsOnceAndIsNotUsed) {
  // Refused by its size before anything is read: a sparse file takes no disk.
  {
    std::ofstream("manifest").put('a');
  }
  // One byte past the cap is the smallest size that must be refused. The temporary stream above
  // has already closed the file, so the resize acts on its finished content.
  fs::resize_file("manifest", AssetManifest::MAX_BYTES + 1);
  auto lib = library();
  EXPECT_EQ(lib->list().size(), 35u);
  ASSERT_EQ(traces.size(), 1u);
  EXPECT_NE(traces[0].find("manifest: " + std::to_string(AssetManifest::MAX_BYTES + 1) +
                           " bytes is over the limit"),
            std::string::npos)
      << traces[0];

  // Strings repeated by reference past what the records may hold: the same one warning.
  traces.clear();
  // The long string is stored once and then referred to as R1, for both the id and the path. Each
  // of the 500 short records thus stands for 80,000 characters, about 40 million in all, from a
  // file of some 47,000 bytes. The size cap alone would not stop this, so the expanded size is
  // limited as well.
  std::string text = "aoy2:idy40000:" + std::string(40000, 'x') + "y4:pathR1y4:typey4:TEXTg";
  for (int i = 0; i < 500; ++i) text += "oR0R1R2R1R3R4g";
  writeFile("manifest", text + "h");
  EXPECT_EQ(library()->list().size(), 35u);
  ASSERT_EQ(traces.size(), 1u);
  EXPECT_NE(traces[0].find("times the file's size"), std::string::npos) << traces[0];
}

// Sets the modification time to a moment relative to one fixed base, so that two calls with
// the same offset give the same time.
void touch(const std::string& file, int seconds) {
  // Set at the first call and kept for the rest of the process. A file written after that and not
  // touched has a time near or past the base, hence newer than one given a negative offset.
  static const auto base = fs::file_time_type::clock::now();
  auto time = base + std::chrono::seconds(seconds);
  fs::last_write_time(file, time);
}

// A reload needs a modification time greater than the last one seen, and it adds records without
// removing any. The timer looks every 2000 ms, so a change is picked up at the next tick, not at
// once.
TEST_F(DefaultAssetLibraryTest, LiveReloadReadsAGrownModificationTimeEvery2000Ms) {
  writeManifest({{"xml/a", "a.xml", "TEXT"}});
  touch("manifest", -100);
  auto lib = library({"-nosplash", "-livereload"});
  ASSERT_TRUE(lib->timer());
  EXPECT_EQ(lib->timer()->interval(), 2000);
  EXPECT_EQ(lib->lastModified(),
            DefaultAssetLibrary::modificationTime((dir / "manifest").string()));
  int changes = 0;
  lib->onChange.add(vellum::core::Callable<void()>([&] { ++changes; }));
  // Moves the clock in steps of 100 ms and services the timers after each, so a tick falls at its
  // own moment and a long advance passes through several ticks rather than one.
  auto advance = [&](int64_t ms) {
    for (int64_t t = 0; t < ms; t += 100) {
      now += 100;
      loom::app::Timer::serviceAll();
    }
  };

  // A record deleted from the file stays known; the new one is known within 2000 ms.
  writeManifest({{"xml/b", "b.xml", "TEXT"}});
  // Writing the file gives it the current time, so the time is set after the write. -50 is newer
  // than the -100 the library started from, which makes this a change to pick up.
  touch("manifest", -50);
  advance(1900);
  EXPECT_FALSE(lib->exists("xml/b"));
  advance(100);
  EXPECT_TRUE(lib->exists("xml/b"));
  EXPECT_TRUE(lib->exists("xml/a"));
  EXPECT_EQ(changes, 1);

  // Rewritten without a newer time, or with an older one: not read again.
  writeManifest({{"xml/c", "c.xml", "TEXT"}});
  // The content is new but the time equals the one already read, so two ticks pass without a
  // reload. The older time of -80 below is passed over in the same way.
  touch("manifest", -50);
  advance(4000);
  touch("manifest", -80);
  advance(4000);
  EXPECT_FALSE(lib->exists("xml/c"));
  EXPECT_EQ(changes, 1);

  // A vanished manifest reads as time 0 and is not reloaded; it comes back newer.
  fs::remove("manifest");
  advance(4000);
  EXPECT_EQ(changes, 1);
  // Left untouched, the file carries its time of writing, which is later than the -50 last read.
  // The clock has advanced 14,000 ms by now, a whole number of periods, so the next 2000 ms hold
  // exactly one tick.
  writeManifest({{"xml/d", "d.xml", "TEXT"}});
  advance(2000);
  EXPECT_TRUE(lib->exists("xml/d"));
  EXPECT_EQ(changes, 2);
  // 35 built-ins and three records make 38. The record c was overwritten while its file's time had
  // not grown, so it was not read.
  EXPECT_EQ(lib->list().size(), 38u) << "a, b and d, never c";
}

TEST_F(DefaultAssetLibraryTest, WithoutLiveReloadAChangedManifestIsNeverReadAgain) {
  writeManifest({{"xml/a", "a.xml", "TEXT"}});
  // Both arguments come close to the option, one with extra letters and one without the dash, and
  // neither may switch live reload on: it takes the exact word.
  auto lib = library({"-livereloaded", "livereload"});
  EXPECT_FALSE(lib->timer());
  writeManifest({{"xml/b", "b.xml", "TEXT"}});
  touch("manifest", 10);
  for (int i = 0; i < 10; ++i) {
    now += 2000;
    loom::app::Timer::serviceAll();
  }
  EXPECT_FALSE(lib->exists("xml/b"));
  // The manifest's time is not recorded without live reload, so it stays 0 even though the file
  // was there and was read.
  EXPECT_EQ(lib->lastModified(), 0);
}

TEST_F(DefaultAssetLibraryTest, TheRegistryEmptiesItsCachesAndAnnouncesALiveReload) {
  writeManifest({});
  touch("manifest", -100);
  auto lib = library({"-livereload"});
  loom::Assets::registerLibrary("default", lib);
  int changes = 0;
  vellum::events::Listener listener([&](vellum::events::Event&) { ++changes; });
  vellum::Assets::addEventListener("change", listener);
  // Fills the registry's bitmap cache before the reload. The last check asks for the same id again
  // and expects a different object, which it would not get if the cache had survived the change.
  auto before = vellum::Assets::getBitmapData("kite/images/ui/button.png");
  writeManifest({{"xml/b", "b.xml", "TEXT"}});
  now += 2000;
  loom::app::Timer::serviceAll();
  // The listener refers to the local variable changes, while the registry outlives the test, so it
  // has to be removed before the function returns.
  vellum::Assets::removeEventListener("change", listener);
  EXPECT_EQ(changes, 1);
  EXPECT_NE(vellum::Assets::getBitmapData("kite/images/ui/button.png"), before);
}

}  // namespace

namespace {

// In the working directory the tests run in, as the program's start does.
TEST(AssetRegistryStart, MakesTheOneBuiltInLibraryOfTheProcess) {
  auto before = loom::Assets::getLibrary("default");
  // Clears whatever library is registered, so that initialize has to supply the built-in one
  // itself. The later reset and initialize must bring back the same object, not a second library.
  loom::Assets::reset();
  loom::Assets::initialize();
  auto first = loom::Assets::getLibrary("default");
  loom::Assets::initialize();
  loom::Assets::reset();
  loom::Assets::initialize();
  auto again = loom::Assets::getLibrary("default");
  // Puts the earlier library back before the checks, because a failing ASSERT_TRUE returns at once
  // and would leave the shared registry changed for the tests that follow.
  loom::Assets::registerLibrary("default", before);
  ASSERT_TRUE(vellum::core::cast<DefaultAssetLibrary>(first));
  EXPECT_EQ(again, first);
}

}  // namespace
