/*
 * Turns a locale code into loaded tables, fonts and image paths, and then answers lookups from
 * them. The init that takes a framework must run first, since it creates the getter the loading
 * reads through; the init that takes a code then calls startLoad, which reads the index, settles
 * on an existing folder and builds a task list. Each task goes through loadFile, which hands the
 * content to a process method by file ending, and onLoadFile counts it. Lookups use the maps
 * filled this way: get follows redirects inside one context's table, while names of locales come
 * from the index nodes. The default locale is static and so shared by all instances.
 */
#include "lexicon/Lexicon.h"

#include <cmath>
#include <limits>

#include "kite/KtG.h"
#include "lexicon/Replace.h"
#include "lexicon/TSV.h"
#include "vellum/core/Ascii.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"

namespace lexicon {

using vellum::core::Error;
using vellum::core::Num;

namespace {

using vellum::core::Ascii;

bool contains(const std::string& text, const std::string& what) {
  return text.find(what) != std::string::npos;
}

// A text shorter than the prefix compares unequal and gives false, without an exception.
bool startsWith(const std::string& text, const std::string& what) {
  return text.compare(0, what.size(), what) == 0;
}

// Takes a plain pointer so that clearData can pass maps that were never created.
template <typename M>
void clearMap(M* map) {
  if (map) map->clear();
}

}  // namespace

std::string Lexicon::defaultLocale = "en-US";

void Lexicon::resetDefaultLocale() {
  defaultLocale = "en-US";
}

const std::vector<std::string>& Lexicon::indexKeys() {
  static const std::vector<std::string> keys{"$LANGUAGE",
                                             "$LANGUAGE_BILINGUAL",
                                             "$LANGUAGE_NATIVE",
                                             "$LANGUAGE_REGION",
                                             "$LANGUAGE_REGION_NATIVE",
                                             "$REGION",
                                             "$REGION_NATIVE",
                                             "$UI_LANGUAGE",
                                             "$UI_REGION"};
  return keys;
}

void Lexicon::init(std::optional<Framework> framework, Getter::CheckFile checkFile,
                   Getter::GetText getText, Getter::GetDirectoryContents getDirectoryContents) {
  getter = std::make_shared<Getter>(framework, std::move(checkFile), std::move(getText),
                                    std::move(getDirectoryContents));
}

// The codes come out in sorted order because the map is ordered by key.
std::vector<std::string> Lexicon::get_locales() const {
  std::vector<std::string> codes;
  for (const auto& [code, node] : *indexLocales) codes.push_back(code);
  return codes;
}

// --- File helpers ---

Lexicon::Text Lexicon::loadText(const std::string& path) {
  // Directory and path are joined without a separator, so the directory has to end with a slash.
  return getter->getText(directory + path);
}

// Unlike loadText this takes a complete path and adds no directory. It only tests that the file
// exists; no image data is read.
bool Lexicon::loadImage(const std::string& path) {
  bool found = getter->checkFile(path);
  if (!found && checkMissing) logMissingFile(path);
  return found;
}

std::optional<std::vector<std::string>> Lexicon::getDirectoryContents(const std::string& path) {
  return getter->getDirectoryContents(directory + path);
}

void Lexicon::logMissingFile(const std::string& name) {
  if (!missingFiles) missingFiles = std::make_shared<std::vector<std::string>>();
  missingFiles->push_back(name);
}

void Lexicon::logMissingFlag(const std::string& context, const std::string& flag) {
  if (!missingFlags)
    missingFlags = std::make_shared<std::map<std::string, std::vector<std::string>>>();
  (*missingFlags)[context].push_back(flag);
}

Lexicon::XmlElement Lexicon::copyFast(const XmlElement& element) {
  return element.copy();
}

// Normalises codes with exactly one dash: "EN-us" becomes "en-US". Codes with no dash or with
// several, such as "zh-Hans-CN", come back unchanged.
std::string Lexicon::localeFormat(const std::string& code) {
  size_t dash = code.find('-');
  if (dash == std::string::npos || code.find('-', dash + 1) != std::string::npos) return code;
  return Ascii::lower(code.substr(0, dash)) + "-" + Ascii::upper(code.substr(dash + 1));
}

// --- Index ---

void Lexicon::loadIndex() {
  Text text = loadText("index.xml");
  listFiles = std::make_shared<std::vector<XmlElement>>();
  if (!text || text->empty()) throw Error(directory + "index.xml: Couldn't load index.xml!");
  XmlElement document = XmlElement::parse(*text, directory + "index.xml");
  XmlElement root = document.element("data");
  for (const auto& file : root.elements("file")) listFiles->push_back(copyFast(file));
  // These maps are created only when null, because a soft clear keeps the locales, icons and
  // notes; reading the index again then overwrites their entries by key.
  if (!indexLocales) indexLocales = std::make_shared<std::map<std::string, XmlElement>>();
  if (!indexNotes) indexNotes = std::make_shared<std::map<std::string, std::string>>();
  if (!indexIcons) indexIcons = std::make_shared<std::map<std::string, Text>>();
  if (!indexImages) indexImages = std::make_shared<std::map<std::string, std::string>>();
  for (const auto& node : root.elements("locale")) {
    std::string id = node.attribute("id");
    (*indexLocales)[id] = node;
    // The directory is added here because loadImage expects a complete path. A locale without a
    // flag image still gets an entry, holding no value.
    std::string flag = directory + "_flags/" + id + ".png";
    (*indexIcons)[id] = loadImage(flag) ? Text(flag) : std::nullopt;
    // This changes the static default for the whole process. If several locales are marked, the
    // last one in the index wins.
    if (node.optionalAttribute("is_default") == "true") defaultLocale = id;
  }
  if (defaultLocale.empty()) defaultLocale = "en-US";
  if (locale.empty()) locale = defaultLocale;
  for (const auto& note : root.elements("note")) {
    std::string noteId = note.attribute("id");
    for (const auto& text : note.elements("text")) {
      std::string ids = text.attribute("id");
      std::vector<std::string> codes;
      size_t start = 0;
      // Splits the ids at commas, so one text can serve several locales: "en-US,en-GB" yields two
      // codes. Spaces are not trimmed and would become part of the key. An id without a comma
      // passes through once, as the npos length takes the whole rest.
      for (;;) {
        size_t comma = ids.find(',', start);
        codes.push_back(ids.substr(start, comma == std::string::npos ? comma : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
      std::string title = text.attribute("title");
      std::string body = text.attribute("body");
      for (const auto& code : codes) {
        (*indexNotes)[noteId + "_" + code + "_title"] = title;
        (*indexNotes)[noteId + "_" + code + "_body"] = body;
      }
    }
  }
}

// An unknown code raises an error instead of giving an empty node, so callers either pass a listed
// code or let the error through.
Lexicon::XmlElement Lexicon::localeNode(const std::string& code) {
  auto it = indexLocales->find(code);
  if (it == indexLocales->end()) throw vellum::core::NullReferenceError();
  return it->second;
}

Lexicon::Text Lexicon::getIcon(const std::string& code) {
  auto it = indexIcons->find(code);
  return it == indexIcons->end() ? std::nullopt : it->second;
}

Lexicon::XmlElement Lexicon::getIndexNode(const std::string& code) {
  return copyFast(localeNode(code));
}

std::string Lexicon::getIndexAttribute(const std::string& code, const std::string& attribute,
                                       const std::string& child) {
  XmlElement node = localeNode(code);
  // A child the node lacks is not an error: the attribute is then read from the locale node
  // itself.
  if (!child.empty() && node.hasElement(child)) node = node.element(child);
  return node.optionalAttribute(attribute).value_or(std::string());
}

Lexicon::Text Lexicon::noteEntry(const std::string& code, const std::string& note,
                                 const std::string& part) {
  try {
    auto it = indexNotes->find(note + "_" + code + "_" + part);
    // A note that isn't in the index gives no value; the error text below is only for an Error
    // raised on the way.
    if (it == indexNotes->end()) return std::nullopt;
    return Replace::flags(it->second, {"$N"}, std::vector<std::string>{"\n"});
  } catch (const Error&) {
    return "ERROR:(" + note + ") for (" + code + ") " + part + " not found";
  }
}

Lexicon::Text Lexicon::getNoteTitle(const std::string& code, const std::string& note) {
  return noteEntry(code, note, "title");
}

Lexicon::Text Lexicon::getNoteBody(const std::string& code, const std::string& note) {
  return noteEntry(code, note, "body");
}

// --- Locale names ---

std::string Lexicon::getIndexString(const std::string& key, const Text& described,
                                    const Text& reading) {
  // The described locale is the one being named, the reading locale the one whose language the
  // name is written in. Either falls back to the current locale when absent or empty.
  const std::string d = described && !described->empty() ? *described : locale;
  const std::string r = reading && !reading->empty() ? *reading : locale;
  XmlElement node = localeNode(d);
  XmlElement readingLabel, nativeLabel;
  for (const auto& label : node.elements("label")) {
    auto id = label.optionalAttribute("id");
    if (!id) continue;
    // The test is for a substring, so a label whose id lists several codes serves each of them,
    // and one label can fill both roles. Until both are found, a later match replaces an earlier
    // one.
    if (contains(*id, r)) readingLabel = label;
    if (contains(*id, d)) nativeLabel = label;
    if (readingLabel && nativeLabel) break;
  }
  auto from = [&](const XmlElement& element, const char* name) -> Text {
    if (!element) return std::nullopt;
    return element.optionalAttribute(name);
  };
  auto ui = [&](const char* name) -> Text {
    if (!node.hasElement("ui")) return std::nullopt;
    return node.element("ui").optionalAttribute(name);
  };
  Text answer;
  if (key == "$UI_LANGUAGE") {
    answer = ui("language");
  } else if (key == "$UI_REGION") {
    answer = ui("region");
  } else if (key == "$LANGUAGE") {
    answer = from(readingLabel, "language");
  } else if (key == "$LANGUAGE_NATIVE") {
    answer = from(nativeLabel, "language");
  } else if (key == "$REGION") {
    answer = from(readingLabel, "region");
  } else if (key == "$REGION_NATIVE") {
    answer = from(nativeLabel, "region");
  } else if (key == "$LANGUAGE_BILINGUAL") {
    std::string first = from(readingLabel, "language").value_or(std::string());
    std::string second = from(nativeLabel, "language").value_or(std::string());
    // Avoids repeating a name: "German" and "Deutsch" give "German (Deutsch)", while two equal
    // names give just one. Missing names count as empty here, so this answer never falls back to
    // the key.
    answer = first == second ? first : first + " (" + second + ")";
  } else if (key == "$LANGUAGE_REGION") {
    // Each part falls back to its own key, so a label with the language "German" and no region
    // gives "German($REGION)".
    answer = getIndexString("$LANGUAGE", d) + "(" + getIndexString("$REGION", d) + ")";
  } else if (key == "$LANGUAGE_REGION_NATIVE") {
    answer =
        getIndexString("$LANGUAGE_NATIVE", d) + "(" + getIndexString("$REGION_NATIVE", d) + ")";
  }
  // An unknown key or a missing attribute shows as the key itself.
  return answer.value_or(key);
}

// Expects a key, a colon and a locale code, such as "$LANGUAGE_NATIVE:DE-DE". The key "$LANGUAGE"
// is also a prefix of that flag, but the rest then starts with "_NATIVE" and not with a colon, so
// the loop moves on to the longer key.
std::string Lexicon::matchIndexString(const std::string& flag) {
  for (const auto& key : indexKeys()) {
    if (!startsWith(flag, key)) continue;
    std::string rest = Replace::all(flag, key, "");
    if (!startsWith(rest, ":")) continue;
    std::string code = Ascii::upper(rest.substr(1));
    std::optional<std::string> found;
    // Both sides are compared in upper case because get has already upper-cased the flag, while
    // the index ids keep their own case.
    for (const auto& [id, node] : *indexLocales)
      if (Ascii::upper(id) == code) found = id;
    if (found) return getIndexString(key, *found, locale);
  }
  return flag;
}

// --- Folder fallback ---

void Lexicon::loadRootDirectory() {
  // An index without files has nothing to test the folder with.
  if (listFiles->empty()) return;
  auto value = listFiles->front().optionalAttribute("value");
  if (!value || value->empty()) return;
  // Only the first listed file is tried. If it has text, the folder is taken to exist and the
  // locale stays; otherwise the locale is switched to the closest folder.
  Text text = loadText(locale + "/" + *value);
  if (text && !text->empty()) return;
  std::string closest = findClosestExistingLocale(locale);
  if (!closest.empty()) locale = closest;
}

std::string Lexicon::findClosestExistingLocale(const std::string& code) {
  auto paths = getDirectoryContents("");
  if (!paths) return std::string();
  std::vector<std::string> candidates;
  for (const auto& path : *paths) {
    std::string p = Replace::all(path, directory, "");
    for (auto& c : p)
      if (c == '\\') c = '/';
    std::string part = p.substr(0, p.find('/'));
    // Only names shaped like "en-US" survive. The others become an empty string, which still
    // enters the candidates once, but stringDiff puts it at infinity from a non-empty code, so it
    // can't be chosen.
    if (part.size() != 5 || part[2] != '-') part.clear();
    if (startsWith(part, "_") || contains(part, ".")) continue;
    bool known = false;
    for (const auto& c : candidates) known = known || c == part;
    if (!known) candidates.push_back(part);
  }
  // With no candidates the asked code is returned. The strict comparison below keeps the first of
  // several equally close folders.
  std::string best = code;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (const auto& candidate : candidates) {
    double distance = stringDiff(code, candidate, false);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = candidate;
    }
  }
  return best;
}

// Weighs early letters more than late ones, so the language counts before the region. Ignoring
// case, "en-GB" against "en-US" has length 5 and starts at weight 100000; the fourth letters
// differ by 14 at weight 100 and the fifth by 17 at weight 10, giving 1570. Against "de-DE" the
// first two letters alone give 190000. Letters of b beyond the length of a add nothing themselves.
double Lexicon::stringDiff(const std::string& a, const std::string& b, bool caseSensitive) {
  if (!a.empty() && b.empty()) return std::numeric_limits<double>::infinity();
  std::string x = caseSensitive ? a : Ascii::lower(a);
  std::string y = caseSensitive ? b : Ascii::lower(b);
  size_t length = std::max(x.size(), y.size());
  // 10^L in 32 bits: it wraps past nine digits, and the products wrap with it.
  int32_t weight = 1;
  for (size_t i = 0; i < length; ++i) weight = Num::wrapMul(weight, 10);
  int32_t sum = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    int32_t ca = static_cast<unsigned char>(x[i]);
    int32_t cb = i < y.size() ? static_cast<unsigned char>(y[i]) : 0;
    int32_t distance = ca > cb ? ca - cb : cb - ca;
    sum = Num::wrapAdd(sum, Num::wrapMul(weight, distance));
    weight /= 10;
  }
  return sum;
}

// --- Loading ---

void Lexicon::init(const std::string& code, vellum::core::Callable<void()> callback,
                   bool checkMissing_, bool replaceMissing_, const std::string& directory_) {
  locale = localeFormat(code);
  directory = directory_;
  // Old data goes before the new callback is stored, because clearData also drops the callback.
  if (isLoaded) clearData();
  callbackFinished = std::move(callback);
  checkMissing = false;
  replaceMissing = false;
  // Comparing the default locale with itself would find nothing, so both options stay off for it.
  if (locale != defaultLocale) {
    checkMissing = checkMissing_;
    replaceMissing = replaceMissing_;
    if (checkMissing) {
      missingFiles = std::make_shared<std::vector<std::string>>();
      missingFlags = std::make_shared<std::map<std::string, std::vector<std::string>>>();
    }
  }
  startLoad();
}

void Lexicon::startLoad(vellum::core::Callable<void(const Tasks&)> callback) {
  // The list is null before the first load and after clearData, so every reload through init reads
  // the index again.
  if (!listFiles) loadIndex();
  indexData = std::make_shared<std::map<std::string, Ref<TextMap>>>();
  indexFont = std::make_shared<std::map<std::string, XmlElement>>();
  // Has to run before any file is loaded, since it may change the locale that loadFile builds its
  // paths from.
  loadRootDirectory();
  Tasks tasks;
  for (const auto& file : *listFiles) {
    auto value = file.optionalAttribute("value");
    if (!value || value->empty()) continue;
    tasks.push_back({file, false});
    // The check task follows the locale's own file, so that the flags already loaded from that
    // file count as present when the default copy is compared.
    if (checkMissing) tasks.push_back({file, true});
  }
  // A caller that passes a callback takes over the tasks and has to run loadFile and onLoadFile
  // for each, as doTasks does.
  if (callback) {
    callback(tasks);
    return;
  }
  doTasks(tasks);
}

void Lexicon::doTasks(const Tasks& tasks) {
  for (const auto& task : tasks) onLoadFile(loadFile(task.fileNode, task.check));
}

// Picks the handling by the last three characters of the name, in exact case; any other ending is
// ignored. The name is returned whether the file was loaded, missing or ignored.
std::string Lexicon::loadFile(const XmlElement& fileNode, bool check) {
  const std::string name = fileNode.optionalAttribute("value").value_or(std::string());
  const std::string kind = name.size() >= 3 ? name.substr(name.size() - 3) : name;
  const std::string context = fileNode.attribute("id");
  const std::string folder = check ? defaultLocale : locale;
  const std::string relative = folder + "/" + name;
  const std::string source = directory + relative;
  auto missing = [&] {
    if (checkMissing) logMissingFile(name);
  };
  if (kind == "txt" || kind == "tsv") {
    Text text = loadText(relative);
    if (!text || text->empty()) return missing(), name;
    TSV table(*text, source);
    processCSV(table, context, check);
  } else if (kind == "csv") {
    Text text = loadText(relative);
    if (!text || text->empty()) return missing(), name;
    // Without a delimeter attribute the cells are split at commas.
    CSV table(*text, fileNode.optionalAttribute("delimeter").value_or(","), true, source);
    processCSV(table, context, check);
  } else if (kind == "xml") {
    // Fonts are not compared with the default locale, so the check pass has nothing to do for
    // them.
    if (check) return name;
    Text text = loadText(relative);
    if (!text || text->empty()) return missing(), name;
    processXML(XmlElement::parse(*text, source), context);
  } else if (kind == "png") {
    std::string path = directory + relative;
    if (loadImage(path))
      processPNG(path, context, check);
    else
      missing();
  }
  return name;
}

void Lexicon::onLoadFile(const std::string&) {
  ++filesLoaded;
  if (static_cast<size_t>(filesLoaded) != listFiles->size()) return;
  // Set before the callback runs, so the callback already sees the locale as loaded. An Error it
  // throws is swallowed and doesn't undo the load.
  isLoaded = true;
  if (checkMissing) {
    if (missingFiles && missingFiles->empty()) missingFiles = nullptr;
    if (missingFlags && missingFlags->empty()) missingFlags = nullptr;
  }
  if (callbackFinished) {
    try {
      callbackFinished();
    } catch (const Error&) {
    }
  }
}

void Lexicon::processCSV(CSV& table, const std::string& context, bool check) {
  // Files with the same context share one table, and a later file overwrites flags it has in
  // common with an earlier one.
  auto& slot = (*indexData)[context];
  if (!slot) slot = std::make_shared<TextMap>();
  TextMap& map = *slot;
  // The first column holds the flags, so the text columns start at 1; columns headed "comment" are
  // left out.
  std::vector<size_t> columns;
  if (table.fields)
    for (size_t j = 1; j < table.fields->size(); ++j)
      if ((*table.fields)[j] != "comment") columns.push_back(j);
  if (table.grid && !columns.empty()) {
    for (const auto& row : *table.grid) {
      if (row->empty()) continue;
      if (columns.size() == 1) {
        writeIndex(map, (*row)[0], row->size() > 1 ? Text((*row)[1]) : std::nullopt, context,
                   check);
        continue;
      }
      // With several text columns each cell gets its own flag, made of the row's flag and the
      // column's heading: row "sword" under "name" and "desc" is stored as "SWORD_NAME" and
      // "SWORD_DESC". A row too short for a column stores the flag without a text.
      for (size_t j : columns) {
        writeIndex(map, Ascii::upper((*row)[0] + "_" + (*table.fields)[j]),
                   j < row->size() ? Text((*row)[j]) : std::nullopt, context, check);
      }
    }
  }
  // The table is destroyed through the caller's reference; loadFile builds one for each file and
  // doesn't touch it afterwards.
  table.destroy();
}

// The normal pass overwrites, so the last duplicate wins. The check pass never changes a flag that
// is present, even one without a text; it logs an absent flag and copies the default locale's text
// only if replaceMissing is set.
void Lexicon::writeIndex(TextMap& map, const Text& flag, const Text& text,
                         const std::string& context, bool check) {
  if (!flag) return;
  if (check && checkMissing) {
    if (map.count(*flag)) return;
    logMissingFlag(context, *flag);
    if (replaceMissing) map[*flag] = text;
    return;
  }
  map[*flag] = text;
}

void Lexicon::processXML(const XmlElement& document, const std::string& context) {
  if (context == "fonts") processFonts(document);
}

void Lexicon::processFonts(const XmlElement& document) {
  // Accepts either a parsed document or its root element. A root not named "data" is ignored
  // without an error.
  XmlElement root = document.isDocument() ? document.firstElement() : document;
  if (!root || root.name() != "data") return;
  for (const auto& font : root.elements("font"))
    (*indexFont)[font.attribute("value")] = copyFast(font);
}

// Follows the same rules as writeIndex, but stores a path for each context. A missing image is
// logged under its context, not its path.
void Lexicon::processPNG(const std::string& path, const std::string& context, bool check) {
  if (check && checkMissing) {
    if (indexImages->count(context)) return;
    logMissingFile(context);
    if (replaceMissing) (*indexImages)[context] = path;
    return;
  }
  (*indexImages)[context] = path;
}

void Lexicon::clear(bool hard) {
  clearData(hard);
}

// Maps are emptied before they are released, so anyone else holding a reference sees them empty
// too. A soft clear keeps what describes all locales: the index nodes, icons and notes. Dropping
// listFiles makes the next startLoad read the index, which also recreates the image map.
void Lexicon::clearData(bool hard) {
  callbackFinished = nullptr;
  if (listFiles) {
    listFiles->clear();
    listFiles = nullptr;
  }
  isLoaded = false;
  filesLoaded = 0;
  for (auto& [context, map] : *indexData) clearMap(map.get());
  indexData->clear();
  clearMap(indexImages.get());
  clearMap(indexFont.get());
  indexImages = nullptr;
  indexFont = nullptr;
  if (hard) {
    clearMap(indexLocales.get());
    clearMap(indexIcons.get());
    clearMap(indexNotes.get());
    indexLocales = nullptr;
    indexIcons = nullptr;
    indexNotes = nullptr;
  }
  clearMap(missingFlags.get());
  if (missingFiles) missingFiles->clear();
  missingFlags = nullptr;
  missingFiles = nullptr;
}

// --- Lookup ---

bool Lexicon::holds(const std::string& flag, const std::string& context) const {
  if (!indexData) return false;
  const auto found = indexData->find(context);
  return found != indexData->end() && found->second && found->second->count(Ascii::upper(flag));
}

// An absent flag gives the flag in its original case when safe, otherwise no value. A context that
// was never loaded gives the upper-cased flag in both modes. A stored empty text is returned as it
// is.
Lexicon::Text Lexicon::get(const Text& flag, const Text& context, bool safe) {
  if (!flag) return std::nullopt;
  const std::string up = Ascii::upper(*flag);
  const std::string ctx = context.value_or("data");
  if (ctx == "index") return matchIndexString(up);
  auto found = indexData->find(ctx);
  if (found == indexData->end() || !found->second) return up;
  Text text;
  try {
    const TextMap& map = *found->second;
    auto entry = map.find(up);
    if (entry != map.end()) text = entry->second;
    if (text && !text->empty()) {
      text = tryRedirect(map, text);
      if (!text) text = safe ? Text(up) : std::nullopt;
      if (text && !text->empty()) {
        static const std::pair<const char*, const char*> tokens[] = {
            {"<N>", "\n"}, {"<T>", "\t"}, {"<LQ>", "\xE2\x80\x9C"}, {"<RQ>", "\xE2\x80\x9D"},
            {"<C>", ","},  {"<Q>", "\""}};
        // Tokens are replaced after the redirects, so texts reached through a redirect have theirs
        // replaced as well.
        for (const auto& [token, by] : tokens) text = Replace::all(*text, token, by);
      }
    }
  } catch (const Error&) {
    if (safe) return *flag;
    throw Error("LocaleData.getText(" + up + "," + ctx + ")");
  }
  if (!text) return safe ? Text(*flag) : std::nullopt;
  return text;
}

// Resolves two forms until no marker is left. "<RE>TOWN" is replaced as a whole by the text of
// TOWN; "Go to <RE>[TOWN] now" with TOWN as "Oslo" becomes "Go to Oslo now". Each pass costs a
// step.
Lexicon::Text Lexicon::tryRedirect(const TextMap& map, const Text& text, int32_t failsafe) {
  const Text start = text;
  Text current = text;
  Text last;
  while (current && contains(*current, "<RE>") && failsafe > 0) {
    last = current;
    size_t s = current->find("<RE>[");
    size_t e = current->find(']');
    if (s != std::string::npos && e != std::string::npos && s < e) {
      current = redirectSection(s, e, map, *current, &failsafe);
      if (current && current->size() > MAX_REDIRECT_BYTES) return start;
    } else {
      current = redirectLine(map, current);
    }
    --failsafe;
  }
  // Two flags that redirect to each other use up the steps, and the caller gets the text it
  // started with.
  if (failsafe <= 0) return start;
  // A missing target gives back the last text reached: if A is "<RE>B", B is "<RE>C" and C is
  // absent, the answer is "<RE>C".
  if (!current && last) return last;
  return current;
}

// Everything left after removing the markers is the key. It is matched exactly, with no
// upper-casing, so the text has to spell the flag as it is stored.
Lexicon::Text Lexicon::redirectLine(const TextMap& map, const Text& text) {
  if (!text) return std::nullopt;
  auto entry = map.find(Replace::all(*text, "<RE>", ""));
  return entry == map.end() ? std::nullopt : entry->second;
}

Lexicon::Text Lexicon::redirectSection(std::optional<size_t> start, std::optional<size_t> end,
                                       const TextMap& map, const std::string& text,
                                       int32_t* failsafe) {
  // The opening "<RE>[" is five characters long, so the bracket can't close earlier than start +
  // 5. This also keeps the unsigned length of the name from wrapping below zero.
  if (!start || !end || *start >= *end || *end < *start + 5) return std::nullopt;
  const std::string section = text.substr(*start, *end - *start + 1);
  // In "Go to <RE>[TOWN] now" start is 6 and end is 15, so the section is the 10 characters
  // "<RE>[TOWN]" and the name is the 4 characters from position 11.
  const std::string name = text.substr(*start + 5, *end - *start - 5);
  if (name.empty()) return std::nullopt;
  auto entry = map.find(name);
  if (entry == map.end() || !entry->second) return std::nullopt;
  std::string value = *entry->second;
  // The line redirects inside a section spend the lookup's steps, so a cycle among them ends.
  int32_t own = FAILSAFE;
  int32_t& steps = failsafe ? *failsafe : own;
  // Line redirects are followed before the value is put in place; once inside a sentence,
  // redirectLine would take the whole sentence as the key. Nested sections are left to the loop in
  // tryRedirect.
  while (contains(value, "<RE>") && !contains(value, "<RE>[") && steps > 0) {
    Text next = redirectLine(map, value);
    --steps;
    if (!next) break;
    value = *next;
  }
  // Replaces every copy of the same section in the text at once.
  return Replace::all(text, section, value);
}

std::string Lexicon::getFont(const std::string& name) {
  try {
    auto entry = indexFont->find(name);
    if (entry != indexFont->end()) {
      auto replace = entry->second.optionalAttribute("replace");
      if (replace && !replace->empty()) return *replace;
    }
  } catch (const Error&) {
  }
  return name;
}

int32_t Lexicon::getFontSize(const std::string& name, int32_t size) {
  int32_t result = size;
  try {
    auto entry = indexFont->find(name);
    if (entry == indexFont->end()) return size;
    const std::string asked = std::to_string(size);
    // Sizes are compared as text, so "12" matches 12 but "012" doesn't. The loop runs on after a
    // match, so the last usable one wins, and a replacement of 0 means the asked size.
    for (const auto& element : entry->second.elements("size")) {
      if (element.attribute("value") != asked) continue;
      std::string replace = element.attribute("replace");
      if (replace.empty()) continue;
      int32_t n = Num::parseInt(replace);
      result = n != 0 ? n : size;
    }
  } catch (const Error&) {
    return size;
  }
  return result;
}

namespace {
// Exists only for its initialiser, which registers the reset during static initialisation;
// loadIndex can change the default locale, and it outlives any single Lexicon.
const bool localeReset = kite::KtG::addStartReset(&Lexicon::resetDefaultLocale);
}  // namespace

}  // namespace lexicon

VELLUM_DEFINE_CLASS(lexicon::Lexicon, "lexicon.Lexicon", vellum::core::Object) {
  c.constructor();
}
