// Every layout the game ships, at every window size the video page offers, in each of its modes
// (and each again after the others, as a screen switches back): no button it shows has its
// middle beyond the screen's edge, out of the pointer's reach, nor even a part of it; and the save
// screen's bottom row and the town's row on its bar keep to the lower edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/addons/ui/IEventGetter.h"
#include "kite/addons/ui/IKtUIButton.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/U.h"
#include "vellum/core/Boxed.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/BattleScreenFixture.h"

namespace com::corvanta::vexil {
namespace {

using kite::addons::ui::IEventGetter;
using kite::addons::ui::KtUI;
using kite::addons::ui::U;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;
using vellum::xml::XmlElement;

// Stands in for the screens that own the layouts: an element of the game's own kind (a save
// slot) becomes a nested layout of its children, as the owning screen builds it.
class LayoutOwner : public IEventGetter {
 public:
  KtUI* root = nullptr;
  void getEvent(const std::string&, const Sender&, const Dynamic&, const Params&) override {}
  Dynamic getRequest(const std::string& name, const Sender&, const Dynamic& data,
                     const Params&) override {
    if (name.rfind("ui_get:", 0) != 0 || !root) return Dynamic();
    auto boxed = vellum::core::unbox<XmlElement>(data);
    if (!boxed) return Dynamic();
    auto nested = make<KtUI>(XmlElement(), this, root->self<KtUI>());
    nested->load(*boxed);
    nested->set_name(U::xml_name(*boxed));
    return Dynamic(Ref<vellum::core::Object>(nested));
  }
};

struct OfferedSize {
  int32_t w, h;
};

class LayoutReachTest : public test::BattleScreenFixture {
 protected:
  static std::vector<OfferedSize> offeredSizes() {
    std::vector<OfferedSize> out;
    const XmlElement root = U::xml("resolutions");
    for (const XmlElement& category : root.elements("category"))
      for (const XmlElement& r : category.elements("resolution"))
        out.push_back({U::xml_i(r, "width"), U::xml_i(r, "height")});
    return out;
  }
  // The layout ids under assets/xml/ui ("ui/state_save", "ui/options/video").
  static std::vector<std::string> layoutIds() {
    namespace fs = std::filesystem;
    const fs::path base = fs::path(EV_SOURCE_DIR) / "assets" / "xml";
    std::vector<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(base / "ui"))
      if (entry.is_regular_file() && entry.path().extension() == ".xml")
        out.push_back(fs::relative(entry.path(), base).replace_extension().generic_string());
    std::sort(out.begin(), out.end());
    return out;
  }
  // The layout and the layouts nested in it, outermost first.
  static void layouts(const Ref<KtUI>& ui, std::vector<Ref<KtUI>>& out) {
    out.push_back(ui);
    for (const auto& [name, widget] : ui->_asset_index)
      if (auto nested = vellum::core::cast<KtUI>(widget); nested && nested != ui)
        layouts(nested, out);
  }
  // "name at x,y wxh" of each shown button of the layouts that lies outside w × h: its middle,
  // or with `whole` any part of it.
  static std::vector<std::string> outside(const std::vector<Ref<KtUI>>& all, OfferedSize size,
                                          bool whole = false) {
    std::vector<std::string> out;
    for (const auto& ui : all) {
      if (!ui->visible) continue;
      for (const auto& [name, widget] : ui->_asset_index) {
        if (!widget || !widget->visible || !dynamic_cast<kite::addons::ui::IKtUIButton*>(widget.get()))
          continue;
        const double x = widget->x, y = widget->y, w = widget->get_width(), h = widget->get_height();
        // Out of reach once its middle is off the screen: that is where a click aims.
        const double cx = x + w / 2, cy = y + h / 2;
        if (!whole && cx >= 0 && cy >= 0 && cx <= size.w && cy <= size.h) continue;
        if (whole && x >= 0 && y >= 0 && x + w <= size.w && y + h <= size.h) continue;
        using vellum::core::Num;
        out.push_back(ui->get_name().value_or("") + "/" + name + " at " + Num::toText(x) + "," +
                      Num::toText(y) + " " + Num::toText(w) + "x" + Num::toText(h));
      }
    }
    return out;
  }
  // Walks each layout of `ids` at each offered size, in each mode twice round, and fails on a
  // shown button out of reach (or, with `whole`, not whole on the screen); counts the modes.
  static size_t walkEveryMode(const std::vector<std::string>& ids, bool whole) {
    const auto sizes = offeredSizes();
    EXPECT_FALSE(sizes.empty());
    const int32_t width = kite::KtG::width, height = kite::KtG::height;
    size_t modesWalked = 0;
    for (const OfferedSize& size : sizes) {
      kite::KtG::width = size.w;
      kite::KtG::height = size.h;
      for (const std::string& id : ids) {
        const std::string where = id + " at " + std::to_string(size.w) + "x" + std::to_string(size.h);
        LayoutOwner owner;
        auto ui = make<KtUI>(XmlElement(), &owner);
        owner.root = ui.get();
        try {
          ui->load(U::xml(id));
        } catch (const vellum::core::Error& e) {
          ADD_FAILURE() << where << ": " << e.what();
          continue;
        }
        std::vector<Ref<KtUI>> all;
        layouts(ui, all);
        for (const std::string& far : outside(all, size, whole)) ADD_FAILURE() << where << ": " << far;
        for (const auto& layout : all) {
          std::vector<std::string> modes;
          for (const auto& [name, element] : layout->_mode_index) modes.push_back(name);
          // Twice round: a mode entered again must look as it did the first time.
          for (int round = 0; round < 2; ++round)
            for (const std::string& mode : modes) {
              layout->setMode(mode);
              ++modesWalked;
              for (const std::string& far : outside(all, size, whole))
                ADD_FAILURE() << where << ", mode " << mode << " of "
                              << layout->get_name().value_or("the layout") << " (round "
                              << round + 1 << "): " << far;
            }
        }
        ui->destroy();
      }
    }
    kite::KtG::width = width;
    kite::KtG::height = height;
    return modesWalked;
  }
};

TEST_F(LayoutReachTest, NoShownButtonLiesOffTheScreenInAnyModeAtAnyOfferedSize) {
  const auto ids = layoutIds();
  ASSERT_GT(ids.size(), 40u);
  EXPECT_GT(walkEveryMode(ids, false), 0u);
}

// Layouts the stricter walk leaves out, each with its reason.
struct WholeWalkException {
  const char* id;
  const char* reason;
};
const WholeWalkException WHOLE_WALK_EXCEPTIONS[] = {
    {"ui/state_battle",
     "its 800 x 600 frame, panel and speed buttons stand together; on a window less than 600 "
     "high the frame's foot is cut as a whole, and buttons kept to the lower edge would part "
     "from their panel on every taller window"},
};

// The stricter walk: a button partly below the lower edge (the town's and party's bottom rows
// on a window less than 600 high) is hard to hit and reads cut off.
TEST_F(LayoutReachTest, EveryShownButtonStandsWholeOnTheScreenInAnyModeAtAnyOfferedSize) {
  std::vector<std::string> ids = layoutIds();
  std::erase_if(ids, [](const std::string& id) {
    return std::any_of(std::begin(WHOLE_WALK_EXCEPTIONS), std::end(WHOLE_WALK_EXCEPTIONS),
                       [&](const WholeWalkException& e) { return id == e.id; });
  });
  EXPECT_GT(walkEveryMode(ids, true), 0u);
}

TEST_F(LayoutReachTest, TheSaveScreensBottomRowStandsWholeAboveTheLowerEdge) {
  const int32_t width = kite::KtG::width, height = kite::KtG::height;
  for (const OfferedSize& size : offeredSizes()) {
    kite::KtG::width = size.w;
    kite::KtG::height = size.h;
    LayoutOwner owner;
    auto ui = make<KtUI>(XmlElement(), &owner);
    owner.root = ui.get();
    ui->load(U::xml("ui/state_save"));
    for (const char* name : {"btn_config", "btn_mods", "btn_locale", "btn_options", "btn_credits",
                             "btn_back"}) {
      auto b = ui->getAsset(name);
      ASSERT_TRUE(b) << name;
      // 16pt above the edge: 16 px at 600 rows, scaled with the height.
      EXPECT_DOUBLE_EQ(b->y + b->get_height(), size.h - 16 * size.h / 600.0)
          << name << " at " << size.h;
      EXPECT_GE(b->x, 0) << name << " at " << size.w;
      EXPECT_LE(b->x + b->get_width(), size.w) << name << " at " << size.w;
    }
    ui->destroy();
  }
  kite::KtG::width = width;
  kite::KtG::height = height;
}

// The town's row keeps to its bar, which keeps to the lower edge and spans the window: moving
// the row alone would leave it over the town's picture.
TEST_F(LayoutReachTest, TheTownsRowStaysOnItsBarAtTheLowerEdge) {
  const int32_t width = kite::KtG::width, height = kite::KtG::height;
  for (const OfferedSize& size : offeredSizes()) {
    kite::KtG::width = size.w;
    kite::KtG::height = size.h;
    LayoutOwner owner;
    auto ui = make<KtUI>(XmlElement(), &owner);
    owner.root = ui.get();
    ui->load(U::xml("ui/state_town"));
    auto chrome = ui->getAsset("chrome");
    ASSERT_TRUE(chrome);
    EXPECT_EQ(chrome->y + chrome->get_height(), size.h) << size.h;
    EXPECT_EQ(chrome->get_width(), size.w) << "across the window at " << size.w;
    // The row is the 800 x 600 one scaled by the height and centred across.
    const double pt = size.h / 600.0, left = (size.w - 800 * pt) / 2;
    for (const char* name :
         {"btn_item_0", "btn_item_1", "btn_item_2", "btn_recruit", "btn_talk", "btn_leave"}) {
      auto b = ui->getAsset(name);
      ASSERT_TRUE(b) << name;
      EXPECT_GE(b->y, chrome->y) << name << " at " << size.h;
      // A button's size is in whole pixels.
      EXPECT_NEAR(b->y + b->get_height(), size.h - 14 * pt, 1) << name << " at " << size.h;
      EXPECT_NEAR(b->get_height(), 32 * pt, 1) << name << " at " << size.h;
      EXPECT_GE(b->x, left - 1e-6) << name << " at " << size.w;
      EXPECT_LE(b->x + b->get_width(), left + 800 * pt + 1) << name << " at " << size.w;
    }
    EXPECT_NEAR(ui->getAsset("btn_item_0")->x, left + 16 * pt, 1) << size.w;
    ui->destroy();
  }
  kite::KtG::width = width;
  kite::KtG::height = height;
}

}  // namespace
}  // namespace com::corvanta::vexil
