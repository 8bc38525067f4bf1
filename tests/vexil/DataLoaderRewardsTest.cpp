/*
 * Checks that baking rewards fills in the items of rewards that an index parsed earlier. The
 * rewards start without an item, then a stub item index is attached to the hub and the bake runs.
 * The reward objects fetched before the bake are read again after it, so they have to be updated
 * in place.
 */
#include <gtest/gtest.h>

#include "vellum/xml/XmlElement.h"
#include "vexil/app/DataLoader.h"
#include "vexil/app/Main.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/OmniData.h"
#include "vexil/items/Item.h"
#include "vexil/items/ItemIndex.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

class Hat : public Item {
 public:
  std::string get_name() override { return "Hat"; }
};

class HatIndex : public ItemIndex {
 public:
  Ref<Hat> hat = make<Hat>();
  // Every lookup of "hat" returns the one shared object, so the test can compare items by
  // identity.
  Ref<Item> getItem(enums::ItemClass, const std::string& type, int32_t) override {
    return type == "hat" ? hat : nullptr;
  }
};

TEST(DataLoaderRewards, RefreshTheRewardsOfTheLoadersOwnIndex) {
  // The global hub is put back on the last line; a failed EXPECT does not return early, so that
  // line is still reached.
  auto old = OmniData::OMNI;
  auto hub = make<OmniData>();
  OmniData::OMNI = hub;
  hub->index = make<IndexData>(vellum::xml::XmlElement::parse(R"(<index>
      <pearl_data><pearl level_id="a" id="0"/><pearl level_id="b" id="2"/></pearl_data>
      <reward_data>
        <reward pearl_id="0" diff="hard" type="item" value="armor_hat_1"/>
        <plus_reward pearl_id="2" diff="hard" type="item" value="armor_hat_2_3"/>
      </reward_data></index>)",
                                                              "index.xml")
                                   .firstElement());
  auto first = hub->index->getPearlData("a")->list_rewards->at(0);
  auto plus = hub->index->getPearlData("b")->list_plus_rewards->at(0);
  EXPECT_EQ(first->item, nullptr);
  auto index = make<HatIndex>();
  hub->itemIndex = index;
  make<DataLoader>(hub)->bakeRewards();
  EXPECT_EQ(first->item, index->hat);
  EXPECT_EQ(plus->item, index->hat);
  // The trailing 3 of "armor_hat_2_3" is the count.
  EXPECT_EQ(plus->item_count, 3);
  EXPECT_EQ(plus->get_description(), "   HAT x3");
  // A hub without an index has nothing to refresh.
  make<DataLoader>(make<OmniData>())->bakeRewards();
  OmniData::OMNI = old;
}

}  // namespace
}  // namespace com::corvanta::vexil
