// Every XML file of the sample data is well-formed for a strict parser (expat), not only for
// the game's lenient reader, so the data opens in any XML tool a modder uses.
#include <expat.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// The first error of a strict parse, "" when the text is well-formed.
std::string strictError(const std::string& text) {
  XML_Parser parser = XML_ParserCreate(nullptr);
  std::string error;
  if (XML_Parse(parser, text.data(), static_cast<int>(text.size()), XML_TRUE) != XML_STATUS_OK)
    error = "line " + std::to_string(XML_GetCurrentLineNumber(parser)) + ": " +
            XML_ErrorString(XML_GetErrorCode(parser));
  XML_ParserFree(parser);
  return error;
}

TEST(AssetsXml, EveryShippedFileIsWellFormed) {
  // The check itself refuses what the game's reader lets through.
  EXPECT_NE(strictError("<a b='{\"c\":\"<\"}'/>"), "");
  EXPECT_EQ(strictError("<a b='{\"c\":\"&lt;\"}'/>"), "");
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(EV_SOURCE_DIR) / "assets")) {
    if (!entry.is_regular_file() || entry.path().extension() != ".xml") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(strictError(text), "") << entry.path();
    ++files;
  }
  EXPECT_GT(files, 0);
}

}  // namespace
