/*
 * Checks how a property set gathers name and value pairs from XML and answers lookups. Each test
 * calls extend on one set, which adds to what is already there, and then reads it back through
 * get, resolve and contains.
 */
#include "kite/addons/editors/tiled/TiledPropertySet.h"

#include <gtest/gtest.h>

#include "vellum/core/Error.h"
#include "vellum/xml/XmlElement.h"

namespace {

using kite::addons::editors::tiled::TiledPropertySet;
using vellum::core::make;
using vellum::xml::XmlElement;

XmlElement properties(const std::string& inside) {
  return XmlElement::parse("<properties>" + inside + "</properties>", "p.xml")
      .element("properties");
}

TEST(TiledPropertySetTest, ExtendAddsUpAndLaterNamesWin) {
  auto set = make<TiledPropertySet>();
  // The key is put in by hand so that the second extend has an earlier entry to replace.
  set->keys["id"] = "3";
  // The value attribute wins over the element's text, and type='int' changes nothing: 42 is kept
  // as the string "42".
  set->extend(properties(
      "<property name='a' value='1'/><property name='n' type='int' value='42'>ignored</property>"
      "<group><property name='deep' value='x'/></group><property name='a' value='2'/>"
      "<property name='empty' value=''/>"));
  set->extend(properties("<property name='id' value='own'/>"));
  set->extend(properties(""));
  EXPECT_EQ(set->get("a"), "2");
  EXPECT_EQ(set->get("n"), "42");
  EXPECT_EQ(set->get("id"), "own");
  EXPECT_TRUE(set->contains("empty"));
  EXPECT_EQ(set->get("empty"), "");
  EXPECT_EQ(set->resolve("empty"), "");
  EXPECT_FALSE(set->contains("deep"));  // only direct children
  EXPECT_EQ(set->get("none"), std::nullopt);
  EXPECT_EQ(set->resolve("none"), std::nullopt);
  // Names come back sorted, not in the order they were added: "id" was first in but is third here.
  EXPECT_EQ(set->keysIterator(), (std::vector<std::string>{"a", "empty", "id", "n"}));
}

TEST(TiledPropertySetTest, APropertyWithoutValueStopsTheRead) {
  auto set = make<TiledPropertySet>();
  try {
    set->extend(
        properties("<property name='kept' value='1'/><property name='text'>multi\nline</property>"
                   "<property name='after' value='2'/>"));
    ADD_FAILURE();
  } catch (const vellum::core::Error& e) {
    EXPECT_EQ(e.message(), "property is missing attribute value");
  }
  // There is no rollback: what was read before the faulty property stays in the set, and nothing
  // after it is read.
  EXPECT_EQ(set->get("kept"), "1");
  EXPECT_FALSE(set->contains("text"));
  EXPECT_FALSE(set->contains("after"));
}

}  // namespace
