#include "colloquy/Controller.h"

#include <gtest/gtest.h>

namespace colloquy {
namespace {

using vellum::core::Dynamic;

TEST(ControllerTest, VariablesStartFromTheMapAndChangeByName) {
  auto start = Dynamic::map();
  start->set("error", std::string());
  start->set("steam", false);
  auto controller = vellum::core::make<Controller>(start);
  EXPECT_EQ(controller->getVariable("error").as<std::string>(), "");
  EXPECT_EQ(controller->getVariable("steam").as<bool>(), false);
  EXPECT_EQ(controller->getVariable("missing").kind(), Dynamic::Kind::Null);
  controller->setVariable("error", std::string("unzip"));
  EXPECT_EQ(controller->getVariable("error").as<std::string>(), "unzip");
  start->set("error", std::string("changed later"));
  EXPECT_EQ(controller->getVariable("error").as<std::string>(), "unzip")
      << "the runner keeps values, not the caller's map";
  EXPECT_THROW(controller->setVariables(nullptr), std::exception) << "a missing map is an error";
}

}  // namespace
}  // namespace colloquy
