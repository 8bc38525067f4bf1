#include "vellum/core/LazyLibrary.h"

#include <gtest/gtest.h>

#include <string>

#include "vellum/core/Error.h"

namespace vellum::core {
namespace {

using Version = const char*();

// A library the program no longer links: found at the first call, from the system's own.
TEST(LazyLibraryTest, AFunctionIsFoundInALibraryOpenedAtItsFirstUse) {
  LazyLibrary library("libdw.so.1");
  using Begin = void*(const void*);
  EXPECT_NE(library.find<Begin>("dwfl_begin"), nullptr);
  EXPECT_EQ(library.error(), "");
  EXPECT_EQ(library.find<Version>("no_such_function"), nullptr);
  EXPECT_EQ(library.error(), "libdw.so.1 has no no_such_function");
  try {
    library.require<Version>("no_such_function");
    FAIL() << "a missing function throws";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "libdw.so.1 has no no_such_function");
  }
}

// A library that cannot be loaded is named, with the loader's reason, by every call.
TEST(LazyLibraryTest, AMissingLibraryIsNamedInTheError) {
  LazyLibrary library("libev-no-such-library.so.7");
  EXPECT_EQ(library.find<Version>("zip_libzip_version"), nullptr);
  const std::string said = library.error();
  EXPECT_EQ(said.rfind("libev-no-such-library.so.7 could not be loaded: ", 0), 0u) << said;
  for (int i = 0; i < 2; ++i) {
    try {
      library.require<Version>("zip_libzip_version");
      FAIL() << "a missing library throws";
    } catch (const Error& e) {
      EXPECT_EQ(e.message(), said);
    }
  }
}

}  // namespace
}  // namespace vellum::core
