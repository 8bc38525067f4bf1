// Where a layout's "x" and "y" put a widget, as a mod's layout is judged by it: a place that is
// outside the window wherever the widget's frame lies is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/addons/ui/AssetFixture.h"
#include "kite/addons/ui/KtUI.h"
#include "vellum/xml/XmlElement.h"

namespace kite::addons::ui::testing {
namespace {

// Judges the first element of a one-element document. An empty answer means the place is allowed;
// otherwise the answer is a reason that opens with the offending attribute.
std::string outside(const std::string& element) {
  return KtUI::positionOutside(vellum::xml::XmlElement::parse(element, "test.xml").firstElement());
}

// Each row is judged from its attributes alone, with no layout around it. With a width of 20%,
// x="90%" passes and x="95%" is refused, so the limit depends on more than the 0% to 100% range.
// When both attributes are out, as in x="-400%" y="900%", the reason opens with x. Places given
// relative to another widget or to an asset pass.
TEST(KtUIPosition, APlaceOutsideTheWindowWhereverItsFrameLiesIsRefused) {
  struct Case {
    const char* element;
    const char* refused;  // "" when inside
  };
  const std::vector<Case> cases = {
      {R"(<button x="40%" y="50%" width="20%" height="36pt"/>)", ""},
      {R"(<button x="0%" y="100%"/>)", ""},
      {R"(<button x="90%" width="20%"/>)", ""},
      {R"(<text x="back.x+110pt" y="asset:bottom-40pt"/>)", ""},
      {R"(<button x="-282pt" y="-16pt"/>)", ""},
      {R"(<sprite x="800" y="600"/>)", ""},
      {R"(<button x="-400%" y="900%"/>)", R"(x="-400%" puts it outside the window (0% to 100% of its width))"},
      {R"(<button x="40%" y="900%"/>)", R"(y="900%" puts it outside the window (0% to 100% of its height))"},
      {R"(<button x="100.5%"/>)", R"(x="100.5%")"},
      {R"(<button x="95%" width="20%"/>)", R"(x="95%" puts it outside)"},
      {R"(<button x="99999" y="0"/>)", R"(x="99999" puts it outside the window (the 800-point width)"},
      {R"(<button y="-601pt"/>)", R"(y="-601pt" puts it outside the window (the 600-point height)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    const std::string why = outside(c.element);
    if (*c.refused == '\0') {
      EXPECT_EQ(why, "");
    } else {
      // rfind with position 0 can match only at the start, so this checks a prefix and the rows
      // may leave off the end of a reason. An empty prefix would match any reason, which is why
      // allowed places are compared separately above.
      EXPECT_EQ(why.rfind(c.refused, 0), 0u) << why;
    }
  }
}

// Where the layout's loader places a widget a player clicks or reads: a text, a check box or a
// button anchored past the window's right edge is outside; a picture is the layout's to place.
class KtUIPlaced : public AssetFixture {
 protected:
  // The window size is global, so the old one is kept and 800 x 600 is set; the refusal text
  // checked below names those numbers.
  void SetUp() override {
    AssetFixture::SetUp();
    w = KtG::width;
    h = KtG::height;
    KtG::width = 800;
    KtG::height = 600;
  }
  // Puts the size back before the base fixture is torn down, so later tests don't inherit 800 x
  // 600.
  void TearDown() override {
    KtG::width = w;
    KtG::height = h;
    AssetFixture::TearDown();
  }
  int32_t w = 0, h = 0;
};

// Anchored to the right edge, x="100pt" starts a widget at 800 + 100 = 900, past the 800-point
// window, so the button, text and check box are reported. The text flush right at x="0" ends at
// the edge and is not. The sprite stands where the button does but is not reported.
TEST_F(KtUIPlaced, AWidgetAPlayerClicksOrReadsIsJudgedWhereTheLoaderPutsIt) {
  struct Case {
    const char* widget;  // named "w"
    bool outside;
  };
  const std::vector<Case> cases = {
      {R"(<button name="w" x="100pt" y="50%" width="100pt" height="30pt"><anchor x="right"/></button>)", true},
      {R"(<text name="w" x="100pt" y="50%" width="100pt" size="10pt" text="Hi"><anchor x="right"/></text>)", true},
      {R"(<checkbox name="w" x="100pt" y="50%" label="Hi" label_width="100pt"><anchor x="right"/></checkbox>)", true},
      {R"(<text name="w" x="0" y="50%" width="100pt" size="10pt" text="Hi"><anchor x="right" x-flush="right"/></text>)", false},
      {R"(<sprite name="w" x="100pt" y="50%" width="100pt" height="30pt" color="0xFF000000"><anchor x="right"/></sprite>)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.widget);
    // The widget needs a layout root around it, because placedOutside takes the layout element and
    // the names to judge, and answers with a map from name to reason.
    const auto layout = vellum::xml::XmlElement::parse(std::string("<layout>") + c.widget + "</layout>", "t.xml");
    const auto out = KtUI::placedOutside(layout.firstElement(), {"w"});
    EXPECT_EQ(out.count("w"), c.outside ? 1u : 0u);
    // A failed EXPECT_EQ does not stop the test, so the count is checked again before at(), which
    // would throw for a missing name.
    if (c.outside && out.count("w")) {
      EXPECT_NE(out.at("w").find("outside the 800 x 600 window"), std::string::npos) << out.at("w");
    }
  }
}

// No widget of the game's own layouts is refused.
TEST(KtUIPosition, TheGamesOwnLayoutsPlaceEveryWidgetInside) {
  namespace fs = std::filesystem;
  size_t judged = 0;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(EV_SOURCE_DIR) / "assets/xml/ui")) {
    if (entry.path().extension() != ".xml") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    // Elements still to be visited are kept on a stack. The root itself is not judged, only its
    // descendants at every depth.
    std::vector<vellum::xml::XmlElement> open{vellum::xml::XmlElement::parse(text.str(), entry.path().string()).firstElement()};
    while (!open.empty()) {
      // Taken by value, since pop_back would leave a reference to the last entry dangling.
      const vellum::xml::XmlElement element = open.back();
      open.pop_back();
      for (const vellum::xml::XmlElement& child : element.elements()) {
        EXPECT_EQ(KtUI::positionOutside(child), "") << entry.path() << " <" << child.name() << ">";
        ++judged;
        open.push_back(child);
      }
    }
  }
  // Without this the test would also pass if the folder held no layouts.
  EXPECT_GT(judged, 0u);
}

}  // namespace
}  // namespace kite::addons::ui::testing
