// The sample locale names what the sample data shows: every equipment slot of every sample
// class has the slot name the party screen asks for ("$ITEM_<CLASS>_NAME", an accessory's
// "$ITM_ACC_<TYPE>_NAME"), so no screen shows a bare "$" key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string readFile(const std::string& relative) {
  std::ifstream in(std::string(EV_SOURCE_DIR) + "/" + relative, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

TEST(SampleLocale, EveryClasssEquipmentSlotHasItsName) {
  std::set<std::string> keys;
  std::istringstream lines(readFile("assets/locales/en-US/items.tsv"));
  for (std::string line; std::getline(lines, line);)
    if (auto tab = line.find('\t'); tab != std::string::npos && tab + 1 < line.size())
      keys.insert(line.substr(0, tab));
  const std::string classes = readFile("assets/xml/defender.xml");
  const std::regex slot(R"re(<item slot="\d+" class="(\w+)" type="(\w+)"/>)re");
  int slots = 0;
  for (std::sregex_iterator it(classes.begin(), classes.end(), slot), end; it != end; ++it) {
    const std::string cls = (*it)[1], type = (*it)[2];
    const std::string key =
        cls == "accessory" ? "$ITM_ACC_" + upper(type) + "_NAME" : "$ITEM_" + upper(cls) + "_NAME";
    EXPECT_TRUE(keys.count(key)) << key << " for a " << cls << " slot of type " << type;
    ++slots;
  }
  EXPECT_GE(slots, 4) << "the sample classes' slots were read";
}

}  // namespace
