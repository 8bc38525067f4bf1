#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "lexicon/CSV.h"
#include "lexicon/Getter.h"
#include "vellum/core/Callable.h"
#include "vellum/core/Object.h"
#include "vellum/core/Ref.h"
#include "vellum/xml/XmlElement.h"

namespace lexicon {

// The locale service: reads the locale index, loads one locale's tables, font replacements and
// images, and answers texts by flag and context. Maps that are null before a load raise the
// missing-object error when used, as callers of the service expect.
class Lexicon : public vellum::core::Object {
  VELLUM_CLASS(Lexicon)
 public:
  using XmlElement = vellum::xml::XmlElement;
  using Text = std::optional<std::string>;
  using TextMap = std::map<std::string, Text>;
  template <typename T>
  using Ref = vellum::core::Ref<T>;

  // One file of the locale to load; `check` marks the pass over the default locale's copy.
  struct LoadTask {
    XmlElement fileNode;
    bool check = false;
  };
  using Tasks = std::vector<LoadTask>;

  // Steps a redirect chain may take before the lookup gives up on it.
  static constexpr int32_t FAILSAFE = 100;
  // A redirected text longer than this gives up like a spent failsafe: a section that
  // redirects to a text holding itself doubles at every step.
  static constexpr size_t MAX_REDIRECT_BYTES = size_t{1} << 20;
  // Keys of the locale names, in the order flags are matched against them.
  static const std::vector<std::string>& indexKeys();

  static std::string defaultLocale;
  // Puts the process-wide default back to its start value (for tests).
  static void resetDefaultLocale();

  void init(std::optional<Framework> framework = std::nullopt, Getter::CheckFile checkFile = {},
            Getter::GetText getText = {}, Getter::GetDirectoryContents getDirectoryContents = {});

  bool isLoaded = false;
  std::string locale;
  Ref<std::vector<std::string>> missingFiles;
  Ref<std::map<std::string, std::vector<std::string>>> missingFlags;
  Ref<Getter> getter;
  Ref<std::map<std::string, Ref<TextMap>>> indexData;
  Ref<std::map<std::string, XmlElement>> indexLocales;
  Ref<std::map<std::string, std::string>> indexNotes;
  Ref<std::map<std::string, Text>> indexIcons;
  Ref<std::map<std::string, std::string>> indexImages;
  Ref<std::map<std::string, XmlElement>> indexFont;
  vellum::core::Callable<void()> callbackFinished;
  Ref<std::vector<XmlElement>> listFiles;
  int32_t filesLoaded = 0;
  bool checkMissing = false;
  bool replaceMissing = false;
  std::string directory = "assets/locales";

  std::vector<std::string> get_locales() const;

  // --- File helpers ---
  Text loadText(const std::string& path);
  bool loadImage(const std::string& path);
  std::optional<std::vector<std::string>> getDirectoryContents(const std::string& path);
  void logMissingFile(const std::string& name);
  void logMissingFlag(const std::string& context, const std::string& flag);
  static XmlElement copyFast(const XmlElement& element);
  static std::string localeFormat(const std::string& code);

  // --- Index ---
  void loadIndex();
  Text getIcon(const std::string& code);
  XmlElement getIndexNode(const std::string& code = std::string());
  std::string getIndexAttribute(const std::string& code, const std::string& attribute,
                                const std::string& child = std::string());
  Text getNoteTitle(const std::string& code, const std::string& note);
  Text getNoteBody(const std::string& code, const std::string& note);

  // --- Locale names ---
  std::string getIndexString(const std::string& key, const Text& described = std::nullopt,
                             const Text& reading = std::nullopt);
  std::string matchIndexString(const std::string& flag);

  // --- Folder fallback ---
  void loadRootDirectory();
  std::string findClosestExistingLocale(const std::string& code);
  static double stringDiff(const std::string& a, const std::string& b, bool caseSensitive = true);

  // --- Loading ---
  void init(const std::string& code, vellum::core::Callable<void()> callback = {},
            bool checkMissing = false, bool replaceMissing = false,
            const std::string& directory = "assets/locales/");
  void startLoad(vellum::core::Callable<void(const Tasks&)> callback = {});
  void doTasks(const Tasks& tasks);
  std::string loadFile(const XmlElement& fileNode, bool check = false);
  void onLoadFile(const std::string& name);
  void processCSV(CSV& table, const std::string& context, bool check = false);
  void writeIndex(TextMap& map, const Text& flag, const Text& text, const std::string& context,
                  bool check = false);
  void processXML(const XmlElement& document, const std::string& context);
  void processFonts(const XmlElement& document);
  void processPNG(const std::string& path, const std::string& context, bool check = false);
  void clear(bool hard = false);
  void clearData(bool hard = false);

  // --- Lookup ---
  Text get(const Text& flag, const Text& context = std::string("data"), bool safe = true);
  // Whether the context's table holds the flag (as get finds it, whatever the letters' case): a
  // text key no table holds shows as the key itself.
  bool holds(const std::string& flag, const std::string& context) const;
  Text tryRedirect(const TextMap& map, const Text& text, int32_t failsafe = FAILSAFE);
  Text redirectLine(const TextMap& map, const Text& text);
  Text redirectSection(std::optional<size_t> start, std::optional<size_t> end, const TextMap& map,
                       const std::string& text, int32_t* failsafe = nullptr);
  std::string getFont(const std::string& name);
  int32_t getFontSize(const std::string& name, int32_t size);

 private:
  Text noteEntry(const std::string& code, const std::string& note, const std::string& part);
  XmlElement localeNode(const std::string& code);
};

}  // namespace lexicon
