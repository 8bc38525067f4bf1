#include "vexil/Factory_Basic.h"

#include <gtest/gtest.h>

#include "vellum/core/Reflect.h"
#include "vexil/Factory_Creature.h"

namespace {

using com::corvanta::vexil::Factory_Basic;
using com::corvanta::vexil::Factory_Creature;
using vellum::core::Reflect;

// The start-up builds the battle factories by name: each kind is made so and stands in the
// chain the battle walks (every factory is a basic one; enemies and defenders are creature
// factories, effects are not), and cleaning a fresh factory through the base is harmless twice.
TEST(Factory_Basic, FactoriesAreMadeByNameInOneChain) {
  struct Case {
    const char* name;
    bool creature;
  };
  const Case cases[] = {{"com.corvanta.vexil.Factory_Basic", false},
                        {"com.corvanta.vexil.Factory_Creature", true},
                        {"com.corvanta.vexil.Factory_Enemy", true},
                        {"com.corvanta.vexil.Factory_Defender", true},
                        {"com.corvanta.vexil.Factory_Effect", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto made = Reflect::createInstance(c.name);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->getClass().name(), c.name);
    EXPECT_TRUE(Reflect::is<Factory_Basic>(made.get()));
    EXPECT_EQ(Reflect::is<Factory_Creature>(made.get()), c.creature);
    auto* factory = dynamic_cast<Factory_Basic*>(made.get());
    ASSERT_NE(factory, nullptr);
    factory->clean();
    factory->clean();
  }
}

}  // namespace
