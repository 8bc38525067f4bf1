/*
 * Runs AssetPath::resolve over two tables. The first pairs a base and a relative path with the id
 * they must give; the second lists pairs that must raise an Error, with the REFUSED id and a
 * reason found in its message.
 */
#include "loom/AssetPath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vellum/core/Error.h"

using loom::AssetPath;
using vellum::core::Error;

namespace {

TEST(AssetPathTest, ResolvesDotSegmentsInsideTheId) {
  struct Case {
    std::string base, relative, id;
  };
  // A ".." drops the segment before it, so "../../x.tsx" from assets/a/ ends at the root as x.tsx,
  // while a third ".." is refused in the next test.
  const std::vector<Case> cases{
      {"assets/tiled/overworld/", "terrain.tsx", "assets/tiled/overworld/terrain.tsx"},
      {"assets/tiled/overworld/", "../tilesets/x.tsx", "assets/tiled/tilesets/x.tsx"},
      {"assets/tiled/overworld/", "./a/./b/../c.tsx", "assets/tiled/overworld/a/c.tsx"},
      {"assets/maps", "x.tsx", "assets/mapsx.tsx"},  // plain concatenation, no separator
      {"", "assets/x.tsx", "assets/x.tsx"},
      {"assets//maps/", "..\\shared\\x.tsx", "assets/shared/x.tsx"},
      {"mods:assets/maps/", "../tilesets/x.tsx", "mods:assets/tilesets/x.tsx"},
      {"assets/a/", "../../x.tsx", "x.tsx"},
  };
  for (const Case& c : cases) EXPECT_EQ(AssetPath::resolve(c.base, c.relative), c.id);
}

TEST(AssetPathTest, RefusesPathsThatLeaveTheAssets) {
  struct Case {
    std::string base, relative, why;
  };
  // The length 6 keeps the NUL and what follows it; without it the string would end at "x".
  const std::vector<Case> cases{
      {"assets/a/", "../../../x.tsx", "it climbs above the asset root"},
      {"mods:assets/", "../../x.tsx", "it climbs above the asset root"},
      {"", "/etc/passwd", "it is an absolute path"},
      {"", "\\\\server\\share", "it is an absolute path"},
      {"", "C:/x.tsx", "it is an absolute path"},
      {"assets/", std::string("x\0.tsx", 6), "it contains a NUL character"},
  };
  for (const Case& c : cases) {
    try {
      AssetPath::resolve(c.base, c.relative);
      // Reached only if resolve returned, so an accepted path fails.
      ADD_FAILURE() << c.relative;
    } catch (const Error& e) {
      EXPECT_EQ(e.errorID(), AssetPath::REFUSED);
      EXPECT_NE(e.message().find(c.why), std::string::npos) << e.message();
    }
  }
}

}  // namespace
