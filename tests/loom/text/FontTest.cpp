#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <chrono>
#include <fstream>
#include <thread>

#include "TempFolder.h"
#include "loom/text/Font.h"
#include "loom/text/FontFace.h"
#include "loom/text/GlyphCache.h"
#include "vellum/core/Reflect.h"

using loom::text::Font;
using vellum::core::make;
using vellum::core::Ref;
using vellum::core::Reflect;

namespace {

const std::string DEJAVU = "/usr/share/fonts/truetype/dejavu/";

std::vector<uint8_t> readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A copy of a font with bytes of its own past its tables (FreeType reads the tables by offset),
// so no face of the same bytes that another test holds is taken for it.
void copyFont(const std::string& from, const std::string& to, const std::string& tail) {
  std::vector<uint8_t> bytes = readAll(from);
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  std::ofstream(to, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A font class that knows its file and stored name, as the game's font assets do.
class StoredNameFont : public Font {
 public:
  void init() {
    _fontPath = DEJAVU + "DejaVuSans-Bold.ttf";
    name = "Verdana Bold";
    Font::init(std::nullopt);
  }
};

// A font class that knows its name and a file given relative to the working directory.
class RelativeFileFont : public Font {
 public:
  void init(const std::string& file) {
    _fontPath = file;
    name = "Stored";
    Font::init(std::nullopt);
  }
};

}  // namespace

TEST(LoomFont, FromFileReadsTheFamilyNameAndPaths) {
  struct Case {
    const char* file;
    const char* family;
    bool bold;
    bool italic;
  };
  const Case cases[] = {
      {"DejaVuSans.ttf", "DejaVu Sans", false, false},
      {"DejaVuSans-Bold.ttf", "DejaVu Sans", true, false},
      {"DejaVuSans-Oblique.ttf", "DejaVu Sans", false, true},
      {"DejaVuSans-BoldOblique.ttf", "DejaVu Sans", true, true},
      {"DejaVuSansMono.ttf", "DejaVu Sans Mono", false, false},
      {"DejaVuSerif.ttf", "DejaVu Serif", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    auto font = Font::fromFile(DEJAVU + c.file);
    ASSERT_TRUE(font->src());
    EXPECT_EQ(font->name, c.family);
    EXPECT_EQ(font->familyName(), c.family);
    EXPECT_EQ(font->fontPath(), DEJAVU + c.file);
    EXPECT_EQ(font->fontPathWithoutDirectory(), c.file);
    EXPECT_EQ(font->src()->bold(), c.bold);
    EXPECT_EQ(font->src()->italic(), c.italic);
  }
}

TEST(LoomFont, UnreadableFilesLeaveNoGlyphSourceAndRaiseNothing) {
  const testfiles::TempFolder temp("loom-font");
  const auto dir = temp.path();
  const auto garbage = (dir / "garbage.ttf").string();
  { std::ofstream(garbage, std::ios::binary) << "not a font at all"; }
  const auto empty = (dir / "empty.ttf").string();
  { std::ofstream(empty, std::ios::binary); }

  for (const std::string& path :
       {std::string("/no/such/dir/missing.ttf"), garbage, empty, dir.string(), std::string()}) {
    SCOPED_TRACE(path);
    Ref<Font> font;
    ASSERT_NO_THROW(font = Font::fromFile(path));
    EXPECT_FALSE(font->src());
    EXPECT_FALSE(font->name);  // no data, so no family name either
    EXPECT_EQ(font->fontPath(), path);
  }
  EXPECT_EQ(Font::fromFile("/no/such/dir/missing.ttf")->fontPathWithoutDirectory(), "missing.ttf");
}

TEST(LoomFont, AStoredNameWinsOverTheFamilyInTheFile) {
  auto font = make<StoredNameFont>();
  ASSERT_TRUE(font->src());
  EXPECT_EQ(font->name, "Verdana Bold");
  EXPECT_EQ(font->fontPathWithoutDirectory(), "DejaVuSans-Bold.ttf");
  EXPECT_EQ(font->familyName(), "DejaVu Sans");
}

// A named font reads its file at its first glyph source: the file found from the folder it
// was made in, even when the working directory has changed since, and read once.
TEST(LoomFont, ANamedFontReadsItsFileWhenFirstUsed) {
  namespace fs = std::filesystem;
  const fs::path home = fs::current_path();
  const testfiles::TempFolder dir("loom-font-lazy");
  fs::create_directories(dir / "other");
  fs::copy_file(DEJAVU + "DejaVuSansMono.ttf", dir / "face.ttf");
  fs::current_path(dir);
  auto font = make<RelativeFileFont>("face.ttf");
  auto missing = make<RelativeFileFont>("none.ttf");
  fs::current_path(dir / "other");
  EXPECT_EQ(font->fontPath(), "face.ttf");
  EXPECT_EQ(font->fontPathWithoutDirectory(), "face.ttf");
  ASSERT_TRUE(font->src());
  EXPECT_EQ(font->familyName(), "DejaVu Sans Mono");
  EXPECT_EQ(font->name, "Stored");
  const auto first = font->src();
  fs::remove(dir / "face.ttf");
  EXPECT_EQ(font->src(), first) << "read once";
  EXPECT_FALSE(missing->src());
  // A face set by hand replaces the file not yet read.
  auto replaced = make<RelativeFileFont>("face.ttf");
  replaced->set_src(first);
  EXPECT_EQ(replaced->src(), first);
  fs::current_path(home);
}

// A deferred file keeps no path and is read at the font's first style or glyph source: the
// file as it is then, not as it was when deferred.
TEST(LoomFont, ADeferredFileIsReadWhenFirstAskedForAndLeavesNoPath) {
  namespace fs = std::filesystem;
  const testfiles::TempFolder dir("loom-font-defer");
  const fs::path file = dir / "face.ttf";
  fs::copy_file(DEJAVU + "DejaVuSansMono.ttf", file, fs::copy_options::overwrite_existing);
  auto font = make<Font>(std::string("Deferred"));
  font->deferFile(file.string());
  fs::copy_file(DEJAVU + "DejaVuSans-Bold.ttf", file, fs::copy_options::overwrite_existing);
  EXPECT_FALSE(font->fontPath());
  EXPECT_EQ(font->fontPathWithoutDirectory(), "");
  EXPECT_TRUE(font->style().bold) << "read now, not when deferred";
  EXPECT_EQ(font->style().family, "DejaVu Sans");
  ASSERT_TRUE(font->src());
  EXPECT_EQ(font->name, "Deferred");
  auto missing = make<Font>(std::string("Missing"));
  missing->deferFile((dir / "none.ttf").string());
  EXPECT_FALSE(missing->src());
}

TEST(LoomFont, ConstructorReplacesTheNameOnlyWhenGiven) {
  auto named = make<Font>(std::optional<std::string>("Mine"));
  EXPECT_EQ(named->name, "Mine");
  EXPECT_FALSE(named->src());  // no path, nothing loaded
  auto unnamed = make<Font>();
  EXPECT_FALSE(unnamed->name);
}

TEST(LoomFont, FromBytesTakesTheFamilyNameOnlyWhenUnnamed) {
  auto bytes = readAll(DEJAVU + "DejaVuSansMono.ttf");
  ASSERT_FALSE(bytes.empty());
  auto unnamed = Font::fromBytes(bytes);
  ASSERT_TRUE(unnamed->src());
  EXPECT_EQ(unnamed->name, "DejaVu Sans Mono");
  EXPECT_FALSE(unnamed->fontPath());  // read from bytes: found by name only
  EXPECT_EQ(Font::fromBytes(bytes, "Kite Pixel")->name, "Kite Pixel");
  EXPECT_EQ(Font::readFamilyName(bytes), "DejaVu Sans Mono");

  auto broken = Font::fromBytes({1, 2, 3, 4});
  EXPECT_FALSE(broken->src());
  EXPECT_FALSE(broken->name);
  EXPECT_EQ(Font::readFamilyName({}), "");
}

TEST(LoomFont, IsReachableByName) {
  auto obj = Reflect::createInstance("loom.text.Font");
  ASSERT_TRUE(Reflect::is<Font>(obj.get()));
  EXPECT_TRUE(Reflect::getField(*obj, "name").isNull());
  Reflect::setField(*obj, "name", "Georgia");
  EXPECT_EQ(static_cast<Font&>(*obj).name, "Georgia");
  EXPECT_TRUE(Reflect::getField(*obj, "__fontPath").isNull());

  auto loaded = Font::fromFile(DEJAVU + "DejaVuSans.ttf");
  EXPECT_EQ(Reflect::getField(*loaded, "__fontPathWithoutDirectory").asString(), "DejaVuSans.ttf");
}

// Fonts of one file (a registered font and the asset library's copy of it) share one face
// while any holds it; a face let go is read anew, and so is a file changed since.
TEST(LoomFont, FontsOfOneFileShareOneFaceWhileAnyHoldsIt) {
  namespace fs = std::filesystem;
  const testfiles::TempFolder dir("loom-font-shared");
  const std::string file = (dir / "face.ttf").string();
  copyFont(DEJAVU + "DejaVuSansMono.ttf", file, "one file");
  auto first = Font::fromFile(file);
  auto named = make<RelativeFileFont>(file);
  ASSERT_TRUE(first->src());
  EXPECT_EQ(named->src(), first->src()) << "read once for both";
  EXPECT_EQ(Font::fromFile((dir / "." / "face.ttf").string())->src(), first->src());

  const uint64_t shared = first->src()->id();
  first = nullptr;
  named = nullptr;
  auto again = Font::fromFile(file);
  ASSERT_TRUE(again->src());
  EXPECT_NE(again->src()->id(), shared) << "a face nobody holds is not kept";

  copyFont(DEJAVU + "DejaVuSerif.ttf", file, "one file");
  auto changed = Font::fromFile(file);
  ASSERT_TRUE(changed->src());
  EXPECT_EQ(changed->familyName(), "DejaVu Serif");
  EXPECT_EQ(again->familyName(), "DejaVu Sans Mono");
}

// Font data given again (a file copied under another name, the bytes of a living face) takes
// the living face, so a text in either finds the glyphs the other rendered; other bytes, and the
// same bytes once their face is gone, make a face of their own, whose glyphs are rendered anew.
TEST(LoomFont, FontsOfTheSameBytesShareOneFaceAndItsGlyphsWhileAnyHoldsIt) {
  const testfiles::TempFolder dir("loom-font-same-bytes");
  const std::string a = (dir / "a.ttf").string(), b = (dir / "b.ttf").string(),
                    other = (dir / "other.ttf").string();
  copyFont(DEJAVU + "DejaVuSans.ttf", a, "same bytes");
  copyFont(DEJAVU + "DejaVuSans.ttf", b, "same bytes");
  copyFont(DEJAVU + "DejaVuSans.ttf", other, "other bytes");
  auto first = Font::fromFile(a);
  auto copy = Font::fromFile(b);
  ASSERT_TRUE(first->src());
  EXPECT_EQ(copy->src(), first->src());
  EXPECT_EQ(loom::text::FontFace::fromBytes(readAll(a)), first->src());
  auto different = Font::fromFile(other);
  ASSERT_TRUE(different->src());
  EXPECT_NE(different->src(), first->src());

  loom::text::GlyphCache glyphs;
  const uint32_t w = first->src()->glyphIndex(U'W');
  const auto cover = [&](const Ref<Font>& font) {
    return glyphs.get(*font->src(), 20, w, false, false).coverage;
  };
  const std::vector<uint8_t> drawn = cover(first);
  EXPECT_EQ(cover(copy), drawn);
  EXPECT_EQ(glyphs.size(), 1u) << "one glyph for both files";
  EXPECT_EQ(cover(different), drawn);
  EXPECT_EQ(glyphs.size(), 2u);

  const uint64_t gone = first->src()->id();
  first = nullptr;
  copy = nullptr;
  copyFont(DEJAVU + "DejaVuSerif.ttf", b, "same bytes");
  auto again = Font::fromFile(a);
  auto changed = Font::fromFile(b);
  ASSERT_TRUE(again->src() && changed->src());
  EXPECT_NE(again->src()->id(), gone) << "a face nobody holds is not handed out again";
  EXPECT_NE(changed->src(), again->src());
  EXPECT_EQ(changed->familyName(), "DejaVu Serif");
  EXPECT_EQ(cover(again), drawn);
  EXPECT_EQ(glyphs.size(), 3u) << "the new face's glyph is its own";
}

TEST(LoomFont, AStyleReadOnAnyThreadIsTheStyleOfTheFace) {
  for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-BoldOblique.ttf", "DejaVuSerif.ttf"}) {
    const auto bytes = readAll(DEJAVU + file);
    std::optional<loom::text::FontFace::Style> style;
    std::thread([&] { style = loom::text::FontFace::readStyle(bytes); }).join();
    const auto face = loom::text::FontFace::fromBytes(bytes);
    ASSERT_TRUE(face && style) << file;
    EXPECT_EQ(style->family, face->familyName()) << file;
    EXPECT_EQ(style->bold, face->bold()) << file;
    EXPECT_EQ(style->italic, face->italic()) << file;
  }
  EXPECT_FALSE(loom::text::FontFace::readStyle({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'}));
  EXPECT_FALSE(loom::text::FontFace::readStyle({}));
}

// Once a frame is shown the worker reads the deferred files' styles; a search then takes its
// reading while the file is unchanged and reads a changed file again itself.
TEST(LoomFont, TheStylesOfDeferredFilesAreReadAheadAndTakenWhileTheFileIsUnchanged) {
  namespace fs = std::filesystem;
  const testfiles::TempFolder dir("loom-font-ahead");
  const fs::path kept = dir / "kept.ttf", changed = dir / "changed.ttf";
  fs::copy_file(DEJAVU + "DejaVuSans-Bold.ttf", kept);
  fs::copy_file(DEJAVU + "DejaVuSansMono.ttf", changed);
  auto keptFont = make<Font>(std::string("Kept"));
  keptFont->deferFile(kept.string());
  auto changedFont = make<Font>(std::string("Changed"));
  changedFont->deferFile(changed.string());
  Font::readStylesAhead();
  for (int i = 0; i < 2000 && !Font::stylesAheadIdle(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(Font::stylesAheadIdle());

  // The same size and time over other bytes: only the worker's reading still says bold.
  const auto time = fs::last_write_time(kept);
  const auto size = fs::file_size(kept);
  std::ofstream(kept, std::ios::binary | std::ios::trunc) << std::string(size, '\0');
  fs::last_write_time(kept, time);
  EXPECT_EQ(keptFont->style().family, "DejaVu Sans");
  EXPECT_TRUE(keptFont->style().bold);

  fs::copy_file(DEJAVU + "DejaVuSerif.ttf", changed, fs::copy_options::overwrite_existing);
  EXPECT_EQ(changedFont->style().family, "DejaVu Serif");
  EXPECT_FALSE(changedFont->style().bold);
}
