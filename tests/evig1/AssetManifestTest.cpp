/*
 * Pins down the text form of the asset manifest by round trips through write and read, and by
 * feeding the reader malformed or oversized text. Strings are numbered from 0 across the whole
 * text in order of appearance, and a later R token names one by that number, so the hand-written
 * inputs depend on counting the y tokens before it. The name given to read serves as the label at
 * the start of its error messages.
 */
#include "evig1/AssetManifest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "vellum/core/Error.h"

namespace {

using Record = AssetManifest::Record;

TEST(AssetManifest, WritesStringsOnceAndReferencesThemAfter) {
  const std::vector<Record> records = {{"assets/a.xml", "assets/a.xml", "TEXT"},
                                       {"b c", "dir/b%c.ogg", "MUSIC"}};
  const std::string text = AssetManifest::write(records);
  // The first record numbers id 0, assets/a.xml 1, path 2, type 3 and TEXT 4. Its path therefore
  // becomes R1, and the second record reuses the field names as R0, R2 and R3. Lengths count
  // encoded characters: "b c" becomes b%20c, hence y5.
  EXPECT_EQ(text,
            "aoy2:idy14:assets%2Fa.xmly4:pathR1y4:typey4:TEXTg"
            "oR0y5:b%20cR2y15:dir%2Fb%25c.oggR3y5:MUSICgh");
  EXPECT_EQ(AssetManifest::read(text, "manifest"), records);
  EXPECT_EQ(AssetManifest::write({}), "ah");
  EXPECT_TRUE(AssetManifest::read("ah", "manifest").empty());
}

TEST(AssetManifest, ReadsUnicodeUnknownFieldsAndTrailingWhitespace) {
  // "é" is two UTF-8 bytes, six encoded ones; the length counts the encoded form.
  const std::string text =
      "aoy4:typey4:TEXTy4:notey1:xy2:idy9:t%C3%A9xty4:pathy2:p1y5:extran"
      "gu0h\n";
  // The fields come in another order than the writer's, and note and extra are skipped even when
  // the value is null. The u0 is a run of zero nulls, so it adds no element, while the u3 of the
  // refusal cases does.
  auto records = AssetManifest::read(text, "manifest");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0], (Record{"t\xC3\xA9xt", "p1", "TEXT"}));
}

TEST(AssetManifest, RefusesWhatItCannotReadWithTheFileAndByteOffset) {
  struct Case {
    const char* what;
    std::string text;
    // Where the error must point: a faulty token is reported at its own start, a bad record at its
    // opening o, and truncated text at its end. With the 36-byte rec after the a, the end is byte
    // 37.
    size_t offset;
  };
  const std::string rec = "oy2:idy1:ay4:pathy1:by4:typey4:TEXTg";
  const std::vector<Case> cases = {
      {"no array", "o", 0},
      {"text ends in the array", "a" + rec, 1 + rec.size()},
      {"a null element", "a" + rec + "nh", 1 + rec.size()},
      {"several null elements", "au3h", 1},
      {"an integer element", "ai5h", 1},
      {"a record without type", "aoy2:idy1:ay4:pathy1:bgh", 1},
      {"a record without path", "aoy2:idy1:ay4:typey4:TEXTgh", 1},
      {"a null type", "aoy2:idy1:ay4:pathy1:by4:typengh", 1},
      {"a null field name", "aonngh", 2},
      {"a reference ahead of its string", "aoR0y1:agh", 2},
      {"a length beyond the text", "aoy99:idgh", 2},
      {"a length of many digits", "aoy99999999999:idgh", 2},
      {"a length without digits", "aoy:idgh", 2},
      {"no colon", "aoy2idgh", 4},
      {"a bad escape", "aoy3:%2Xy1:agh", 2},
      {"an absolute path", "aoy2:idy1:ay4:pathy6:%2Fetcy4:typey4:TEXTgh", 1},
      {"a \"..\" segment", "aoy2:idy1:ay4:pathy10:a%2F..%2Fby4:typey4:TEXTgh", 1},
      {"a NUL in a path", "aoy2:idy1:ay4:pathy5:a%00by4:typey4:TEXTgh", 1},
      {"text after the array", "a" + rec + "hx", 2 + rec.size()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      AssetManifest::read(c.text, "some/manifest");
      ADD_FAILURE() << "read";
    } catch (const vellum::core::Error& e) {
      // Searching backwards from position 0 makes this a starts-with check. The colon after the
      // number keeps an expected byte 1 from matching byte 10.
      EXPECT_EQ(e.message().rfind("some/manifest, byte " + std::to_string(c.offset) + ": ", 0), 0u)
          << e.message();
    }
  }
}

TEST(AssetManifest, BoundsWhatTheFileControls) {
  std::string many = "a";
  // The inclusive bound makes one record more than the cap. The first defines strings 0 to 5 and
  // the others only refer to them.
  for (size_t i = 0; i <= AssetManifest::MAX_RECORDS; ++i)
    many += i == 0 ? "oy2:idy1:ay4:pathy1:by4:typey4:TEXTg" : "oR0R1R2R3R4R5g";
  many += "h";
  EXPECT_THROW(AssetManifest::read(many, "manifest"), vellum::core::Error);
  EXPECT_THROW(AssetManifest::read(std::string(AssetManifest::MAX_BYTES + 1, ' '), "manifest"),
               vellum::core::Error);
}

}  // namespace

namespace {

TEST(AssetManifest, TheFuzzSeedsAreValidManifests) {
  namespace fs = std::filesystem;
  size_t seeds = 0;
  for (const auto& entry :
       fs::directory_iterator(fs::path(EV_SOURCE_DIR) / "fuzz/corpus/manifest")) {
    // The cap seeds stand at and past the reader's caps: the replay checks those.
    if (entry.path().filename().string().rfind("cap-", 0) == 0) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NO_THROW(AssetManifest::read(text, entry.path().string())) << entry.path();
    ++seeds;
  }
  // An empty folder would otherwise pass without a single manifest having been read.
  EXPECT_GT(seeds, 0u);
}

}  // namespace

namespace {

// One long string, then records that each repeat it by reference: a few bytes a record.
std::string repeatedReferences(size_t length, size_t records, bool inPath) {
  std::string text = "aoy2:idy" + std::to_string(length) + ":" + std::string(length, 'x') +
                     "y4:pathR1y4:typey4:TEXTg";
  // String 1 is the long one. With inPath each added record uses it as both id and path; otherwise
  // it is only the value of extra, and the record keeps just a, b and TEXT.
  for (size_t i = 0; i < records; ++i)
    text += inPath ? "oR0R1R2R1R3R4g" : "oR0y1:aR2y1:bR3R4y5:extraR1g";
  return text + "h";
}

TEST(AssetManifest, TheTextRecordsHoldIsBoundedByTheFilesSize) {
  // 50 KB of text repeated 200 times would be 20 MB held from a 53 KB file.
  const std::string blowUp = repeatedReferences(50000, 200, true);
  try {
    AssetManifest::read(blowUp, "manifest");
    ADD_FAILURE() << "read";
  } catch (const vellum::core::Error& e) {
    EXPECT_NE(e.message().find("times the file's size"), std::string::npos) << e.message();
    EXPECT_EQ(e.message().rfind("manifest, byte ", 0), 0u) << e.message();
  }
  // References that no record keeps (other fields) cost nothing.
  auto records = AssetManifest::read(repeatedReferences(50000, 200, false), "manifest");
  // The opening record plus the 200 added ones; the last has short strings although its text also
  // refers to the long one.
  ASSERT_EQ(records.size(), 201u);
  EXPECT_EQ(records[200], (Record{"a", "b", "TEXT"}));
  // A manifest as the writer makes it (every path repeating its id) stays well inside.
  std::vector<Record> many;
  // Each path is written as a reference, so a record holds its id twice for one spelling in the
  // file, a small ratio that the size bound must allow.
  for (int i = 0; i < 2000; ++i) {
    const std::string id = "assets/gfx/some/longer/folder/name/picture" + std::to_string(i) + ".png";
    many.push_back({id, id, "IMAGE"});
  }
  EXPECT_EQ(AssetManifest::read(AssetManifest::write(many), "manifest"), many);
}

}  // namespace
