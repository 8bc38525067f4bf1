/*
 * Declares a class that answers whether a file exists, what text it holds and what a folder
 * contains, through three virtual methods that each have one variant per back-end. The Lexicon
 * keeps one Getter and sends its file questions through it, with its own directory already put in
 * front of the path.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "lexicon/Framework.h"
#include "vellum/core/Callable.h"

namespace lexicon {

// File access of the locale service: each question goes to the function supplied for it or,
// without one, to the framework's back-end.
class Getter {
 public:
  using CheckFile = vellum::core::Callable<bool(const std::string&)>;
  using GetText = vellum::core::Callable<std::optional<std::string>(const std::string&)>;
  using GetDirectoryContents =
      vellum::core::Callable<std::optional<std::vector<std::string>>(const std::string&)>;

  // Explicit, because with every argument defaulted an optional framework value would otherwise
  // convert to a Getter unasked.
  explicit Getter(std::optional<Framework> framework = std::nullopt, CheckFile checkFile = {},
                  GetText getText = {}, GetDirectoryContents getDirectoryContents = {});
  // Virtual, so deleting a derived Getter through a base pointer runs the derived destructor too.
  virtual ~Getter() = default;

  Framework framework = Framework::Vellum;
  CheckFile checkFile_Custom;
  GetText getText_Custom;
  GetDirectoryContents getDirectoryContents_Custom;

  virtual void destroy();
  virtual bool checkFile(const std::string& path);
  // No value and an empty string are different answers here, but the Lexicon treats both as a
  // missing file.
  virtual std::optional<std::string> getText(const std::string& path);
  // No value is not the same as an empty list: findClosestExistingLocale answers an empty name for
  // the first and the asked code for the second.
  virtual std::optional<std::vector<std::string>> getDirectoryContents(const std::string& path);

  virtual std::optional<std::vector<std::string>> getDirectoryContents_Vellum(
      const std::string& path);
  virtual std::optional<std::string> getText_Vellum(const std::string& path);
  virtual bool checkFile_Vellum(const std::string& path);
  virtual std::optional<std::vector<std::string>> getDirectoryContents_Loom(
      const std::string& path);
  virtual std::optional<std::string> getText_Loom(const std::string& path);
  virtual bool checkFile_Loom(const std::string& path);
  virtual std::optional<std::vector<std::string>> getDirectoryContents_Retired(
      const std::string& path);
  virtual std::optional<std::string> getText_Retired(const std::string& path);
  virtual bool checkFile_Retired(const std::string& path);
  virtual std::optional<std::vector<std::string>> getDirectoryContents_VanillaSys(
      const std::string& path);
  virtual std::optional<std::string> getText_VanillaSys(const std::string& path);
  virtual bool checkFile_VanillaSys(const std::string& path);

  // The paths that begin with the folder (a plain prefix test), backslashes turned to slashes.
  virtual std::vector<std::string> limitPath(const std::vector<std::string>& paths,
                                             const std::string& folder);
};

}  // namespace lexicon
