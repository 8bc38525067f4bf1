/*
 * Checks the folders and platform names that System reports on Linux by changing HOME and the XDG
 * variables and comparing the resulting paths. The environment belongs to the whole process, so
 * tests that change it go through the EnvTest fixture, which remembers the earlier values and
 * restores them in TearDown.
 */
#include "loom/system/System.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "vellum/Lib.h"
#include "vellum/core/Error.h"

using loom::system::System;
using loom::system::SystemDirectory;

namespace {

// Sets environment variables for one test and puts the old values back.
class EnvTest : public ::testing::Test {
 protected:
  void set(const char* name, const char* value) {
    // Only the first change of a name is saved; a second set() in the same test would otherwise
    // record the test's own value as the one to restore.
    if (!saved.count(name)) {
      const char* old = std::getenv(name);
      // The value is copied into a string because the pointer from getenv may not survive the
      // setenv below.
      saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  void TearDown() override {
    for (const auto& [name, value] : saved) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }
  // Earlier values by variable name; nullopt means the variable was not set, which differs from
  // set but empty and is restored with unsetenv.
  std::map<std::string, std::optional<std::string>> saved;
};

}  // namespace

TEST_F(EnvTest, StorageFoldersFollowCompanyAndFile) {
  set("HOME", "/home/player/");
  set("XDG_DATA_HOME", nullptr);
  // The slash ending HOME is not doubled, and without XDG_DATA_HOME the base falls back to
  // .local/share under HOME.
  EXPECT_EQ(System::getDirectory(SystemDirectory::APPLICATION_STORAGE, "Corvanta", "EmberVigil"),
            "/home/player/.local/share/Corvanta/EmberVigil");
  EXPECT_EQ(System::getDirectory(SystemDirectory::APPLICATION_STORAGE, "EmberVigil", "Local Store"),
            "/home/player/.local/share/EmberVigil/Local Store");
  EXPECT_EQ(System::getDirectory(SystemDirectory::APPLICATION_STORAGE),
            "/home/player/.local/share");
  set("XDG_DATA_HOME", "/data/");
  // XDG_DATA_HOME replaces the whole base, .local/share included.
  EXPECT_EQ(System::getDirectory(SystemDirectory::APPLICATION_STORAGE, "Corvanta", "EmberVigil"),
            "/data/Corvanta/EmberVigil");
  set("XDG_DATA_HOME", "relative/path");  // not absolute: ignored
  EXPECT_EQ(System::getDirectory(SystemDirectory::APPLICATION_STORAGE, "Corvanta"),
            "/home/player/.local/share/Corvanta");
}

TEST_F(EnvTest, NamesNeverLeaveTheStorageFolder) {
  set("HOME", "/home/player");
  set("XDG_DATA_HOME", nullptr);
  // A name that is just ".." becomes "_", and slashes inside a name become underscores, so
  // "../../etc" turns into the single folder name ".._.._etc".
  EXPECT_EQ(System::getDirectory(SystemDirectory::APPLICATION_STORAGE, "..", "../../etc"),
            "/home/player/.local/share/_/.._.._etc");
}

TEST_F(EnvTest, UserFolders) {
  set("HOME", "/home/player");
  set("XDG_DOCUMENTS_DIR", nullptr);
  EXPECT_EQ(System::get_documentsDirectory(), "/home/player/Documents");
  EXPECT_EQ(System::get_userDirectory(), "/home/player");
  set("XDG_DOCUMENTS_DIR", "/srv/docs");
  EXPECT_EQ(System::get_documentsDirectory(), "/srv/docs");
  EXPECT_FALSE(System::getDirectory(SystemDirectory::APPLICATION).empty());
}

// A relative HOME counts as none, so a folder that has to be derived from it throws rather than
// resolving against the working directory.
TEST_F(EnvTest, NoHomeFolderRaises) {
  set("HOME", "not/absolute");
  set("XDG_DOCUMENTS_DIR", nullptr);
  EXPECT_THROW(System::get_documentsDirectory(), vellum::core::Error);
  set("XDG_DOCUMENTS_DIR", "/srv/docs");  // a set folder needs no home
  EXPECT_EQ(System::get_documentsDirectory(), "/srv/docs");
}

TEST_F(EnvTest, StorageOfTheRunningApplicationWithoutOne) {
  vellum::Lib::reset();
  set("HOME", "/home/player");
  set("XDG_DATA_HOME", nullptr);
  // With no application to supply a company or file name, the result is the bare storage base.
  EXPECT_EQ(System::get_applicationStorageDirectory(), "/home/player/.local/share");
}

TEST(System, PlatformName) {
  EXPECT_EQ(System::get_platformName(), "Linux");
  EXPECT_FALSE(System::get_platformVersion().empty());
}
