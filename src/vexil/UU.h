#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"

namespace kite::text {
class KtText;
}
namespace vellum::display {
class BitmapData;
}

namespace com::corvanta::vexil {

// The game's static helpers.
class UU {
 public:
  // --- Folders, paths and data ids ---

  // The application configuration's names when no application runs (tests, tools).
  static constexpr const char* COMPANY = "Corvanta";
  static constexpr const char* FILE = "EmberVigil";
  // The most a user data file may hold.
  static constexpr size_t MAX_DATA_FILE_BYTES = size_t{64} << 20;

  // The folder of a kind: "mod"/"mods" (as configured, tokens expanded), "save" (with the
  // active mod's subfolder unless `ignoreMod`; ends with the separator), "documents"; "" else.
  static std::string fetchPath(const std::string& kind, bool ignoreMod = false);
  static std::string getSavePath();
  // Deletes a file of the save folder. Only a plain file name is accepted: separators, ".."
  // and NUL would reach outside the folder, so they give false.
  static bool deleteFile(const std::string& name);
  // The default folder of "save" or "mod"/"mods" from "assets/xml/paths.xml", tokens
  // expanded; "" for another kind or a missing entry. A missing or malformed file raises the
  // system's error naming it.
  static std::string getDefaultPath(const std::string& kind);
  // The same over the text of a paths file; `source` names it in errors.
  static std::string readDefaultPath(const std::string& text, const std::string& source,
                                     const std::string& kind);
  // Replaces "%DOC_GAME%" and "%APPDATA_GAME%" and makes the separators the system's.
  static std::string fixPathTokens(const std::string& path);
  static std::string getAppDataDir();
  static std::string getLegacyPath();
  static std::string getParentFolder(const std::string& path, const std::string& os = "");
  static bool createDirectoryRecursive(const std::string& path, const std::string& os = "");
  static std::string getEVExtension();
  // Shows the folder in the desktop's file browser and prints "open <path>".
  static void openOSWindow(const std::string& folder);
  // The text of a file of the save folder; "" when it is missing, unreadable or too large.
  static std::string loadDataFile(const std::string& name, bool flag = false);

  // --- Separators and texts ---

  static std::string getSlash(const std::string& os = "");
  static std::string enforceSlashRule(const std::string& path, const std::string& os);
  static std::string fixSlashes(const std::string& path);
  static std::string fixDoubleSlash(const std::string& path);
  static std::string uCombine(const std::vector<std::optional<std::string>>& parts);
  static std::string uJoin(const std::vector<std::optional<std::string>>& parts,
                           const std::string& separator);
  // Every occurrence of `find` replaced (an empty `find` replaces nothing).
  static std::string uReplace(const std::string& text, const std::string& find,
                              const std::string& replacement, bool all = true);
  static std::string getOS();
  // Breaks a folder path shown in the text once, before a separator, so that it fits the
  // field width the layout gave the text.
  static void fixWideText(kite::text::KtText& text);
  static int32_t getScreenResolutionXUnsafe();
  static int32_t getScreenResolutionYUnsafe();
  static int32_t getScreenResolutionX();
  static int32_t getScreenResolutionY();
  static void debugLog(const std::string& message);

  // --- Data files and level images ---

  static std::optional<std::string> xmlStr(const std::string& id,
                                           const std::string& extension = "xml",
                                           const std::string& folder = "assets/xml/");
  static std::optional<std::string> bakeGameProgressionStr();
  static vellum::xml::XmlElement bakeGameProgression();
  static std::string lvlgfxPath(const std::string& id, const std::string& kind = "tile");
  static vellum::core::Ref<vellum::display::BitmapData> lvlgfx(const std::string& id,
                                                               const std::string& kind = "tile");
};

}  // namespace com::corvanta::vexil
