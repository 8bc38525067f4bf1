// Folders and paths of UU: user and save folders, separators, path texts and data files.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "kite/KtG.h"
#include "kite/addons/ui/U.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/text/KtText.h"
#include "loom/AssetPath.h"
#include "loom/system/System.h"
#include "vellum/Assets.h"
#include "vellum/Lib.h"
#include "vellum/core/BackgroundWriter.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/PathCheck.h"
#include "vellum/display/Application.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/Stage.h"
#include "vellum/system/Capabilities.h"
#include "vellum/text/TextField.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/GameInfo.h"
#include "vexil/util/HubFacts.h"
#include "vexil/util/StructStringPoint.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using vellum::core::Error;
using vellum::core::Num;
using vellum::core::Ref;

// ---- folders, paths and data ids
namespace fs = std::filesystem;
using kite::addons::ui::U;

namespace {

// Matches these two lower-case names exactly; "Windows" or "WIN" counts as a non-Windows system,
// so names must be folded before they get here.
bool isWindows(const std::string& os) {
  return os == "win" || os == "windows";
}

// The running application's configured name wins and the constant stands in when there is no
// application or the name is empty. Together with appFile it selects the storage folder, so a
// changed value makes the game look elsewhere for its data.
std::string company() {
  auto app = vellum::Lib::get_application();
  if (app && !app->get_config().company.empty()) return app->get_config().company;
  return UU::COMPANY;
}

std::string appFile() {
  auto app = vellum::Lib::get_application();
  if (app && !app->get_config().file.empty()) return app->get_config().file;
  return UU::FILE;
}

std::string configured(const std::string& key) {
  return HubFacts::configuredPath(key);
}

}  // namespace

// --- Folders, paths and data ids ---

std::string UU::fetchPath(const std::string& kind, bool ignoreMod) {
  // An empty setting means that no folder is configured. A kind other than mod, mods, save or
  // documents ends in an empty text, not in an error.
  std::string mods = configured("mods");
  std::string save = configured("save");
  if (kind == "mod" || kind == "mods") {
    // Until the folder settings name one, mods live in the application's storage folder.
    if (mods.empty()) return getAppDataDir() + getSlash() + "mods";
    // The mod kinds return before the clean-up at the end, so unlike the save folder they get no
    // closing separator; callers have to add one before a file name.
    return fixPathTokens(mods);
  }
  std::string result;
  if (kind == "save") {
    std::string modFolder;
    // An active mod saves into a subfolder named by its id, which keeps its files apart from the
    // main game's. With ignoreMod the main folder is given even while a mod runs.
    if (!ignoreMod && GameInfo::MOD_IS_ACTIVE) modFolder = GameInfo::MOD_ID + getSlash();
    if (save.empty()) {
      result = getAppDataDir();
      if (!modFolder.empty()) result += getSlash() + modFolder;
    } else {
      result = save + getSlash() + modFolder;
    }
  } else if (kind == "documents") {
    result = loom::system::System::get_documentsDirectory();
  } else {
    return std::string();
  }
  // "mac" selects forward slashes on every platform, which lets the steps below look for '/'
  // alone.
  result = enforceSlashRule(result, "mac");
  result = uReplace(result, "//", "/");
  // Adds the closing separator that callers rely on when they append a file name. In
  // "/home/me/saves" the last slash is at 8 and the size is 14, so one is added; "/home/me/saves/"
  // already ends in one and stays. A path whose only slash is its first character, or that has
  // none, is left as it is.
  auto last = result.rfind('/');
  if (last != std::string::npos && last > 0 && last != result.size() - 1) result += getSlash();
  return result;
}

std::string UU::getSavePath() {
  return fetchPath("save", false);
}

// True means that a regular file was there and has been removed. A refused name, an absent file, a
// folder and any exception derived from std::exception all give false. The name is checked before
// a path is built from it.
bool UU::deleteFile(const std::string& name) {
  if (!vellum::core::PathCheck::isPlainName(name, true)) return false;
  try {
    std::string path = fetchPath("save") + name;
    // A write of it still queued would bring it back after the removal.
    vellum::core::BackgroundWriter::waitFor(path);
    // The error_code forms report file system trouble without throwing. is_regular_file follows a
    // symbolic link, while remove takes away the link itself and leaves its target.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    return fs::remove(path, ec) && !ec;
  } catch (const std::exception&) {
    return false;
  }
}

// Gives the shipped default and does not look at the configured folders. Other kinds return empty
// before the asset is read, while a missing asset throws, so a caller can tell "no default" from a
// broken installation.
std::string UU::getDefaultPath(const std::string& kind) {
  if (kind != "save" && kind != "mod" && kind != "mods") return std::string();
  static const std::string id = "assets/xml/paths.xml";
  auto text = vellum::Assets::getText(id, vellum::xml::XmlElement::MAX_BYTES);
  if (!text) throw vellum::core::Error(id + ": the default folders are missing");
  return readDefaultPath(*text, id, kind);
}

// source only labels the error messages. Both "mod" and "mods" read the element "mods". A missing
// element or an empty value gives an empty text, but a document without a root element throws.
std::string UU::readDefaultPath(const std::string& text, const std::string& source,
                                const std::string& kind) {
  if (kind != "save" && kind != "mod" && kind != "mods") return std::string();
  auto root = vellum::xml::XmlElement::parse(text, source).firstElement();
  if (!root) throw vellum::core::Error(source + ": the default folders have no root element");
  auto name = kind == "save" ? "save" : "mods";
  if (!root.hasElement(name)) return std::string();
  std::string value = U::xml_str(root.element(name), "s");
  return value.empty() ? value : fixPathTokens(value);
}

// Replaces the folder tokens and unifies the separators. With documents folder "/d", company "C"
// and file "F" on a forward-slash platform, "%DOC_GAME%\mods" first becomes "%DOC_GAME%/mods" and
// then "/d/C/F/mods".
std::string UU::fixPathTokens(const std::string& path) {
  std::string docs;
  try {
    docs = loom::system::System::get_documentsDirectory();
  } catch (const vellum::core::Error&) {
    // Without a documents folder the token still has to resolve, so a "docs" folder inside the
    // application's storage takes its place.
    docs = getAppDataDir() + getSlash() + "docs";
  }
  std::string docGame = uCombine({docs, getSlash(), company(), getSlash(), appFile()});
  std::string appData = getAppDataDir();
  std::string result = fixSlashes(path);
  if (result.find("%DOC_GAME%") != std::string::npos)
    result = uReplace(result, "%DOC_GAME%", docGame);
  if (result.find("%APPDATA_GAME%") != std::string::npos)
    result = uReplace(result, "%APPDATA_GAME%", appData);
  // The inserted folders bring their own separators, which the first fixSlashes could not reach,
  // so the finished path goes through it once more.
  return fixSlashes(result);
}

// The root for several other paths: the default save and mod folders, paths.xml, the
// %APPDATA_GAME% token and one of the folders openOSWindow accepts.
std::string UU::getAppDataDir() {
  return loom::system::System::getDirectory(loom::system::SystemDirectory::APPLICATION_STORAGE,
                                            company(), appFile());
}

// The names are fixed here, not taken from the application's configuration, so this folder stays
// the same when getAppDataDir moves.
std::string UU::getLegacyPath() {
  return loom::system::System::getDirectory(loom::system::SystemDirectory::APPLICATION_STORAGE,
                                            "EmberVigil", "Local Store");
}

// Separators are unified first so that one backward search finds the last of them. With os "mac",
// "a/b\c" becomes "a/b/c" and gives "a/b"; a closing slash is all that goes from "a/b/". A path
// without a separator comes back whole.
std::string UU::getParentFolder(const std::string& path, const std::string& os) {
  std::string p = enforceSlashRule(path, os);
  auto at = p.rfind(getSlash(os));
  return at == std::string::npos ? p : p.substr(0, at);
}

// create_directories returns false for a folder that already exists, so success is judged by the
// error code and by the folder being there afterwards. An empty path and a bare root are refused.
// The second argument has no effect.
bool UU::createDirectoryRecursive(const std::string& path, const std::string&) {
  if (path.empty() || path == "/" || path == "\\") return false;
  try {
    std::error_code ec;
    fs::create_directories(path, ec);
    return !ec && fs::is_directory(path, ec);
  } catch (const std::exception&) {
    return false;
  }
}

std::string UU::getEVExtension() {
  return GameInfo::GAME_NUMBER == 2 ? "evg2" : "evg";
}

bool UU::openOSWindow(const std::string& folder) {
  try {
    // Only the game's own folders: "location" comes from dialogue data a mod may supply.
    std::error_code ec;
    // canonical resolves links and ".." and fails when the folder does not exist, so the
    // comparison below is between real locations and a link cannot pass for a folder inside a
    // root.
    fs::path real = fs::canonical(folder, ec);
    if (ec || !fs::is_directory(real, ec)) return false;
    // A root that is empty or does not exist contains nothing. The roots are made canonical too,
    // because a resolved path can only be compared with another resolved one.
    auto inside = [&](const std::string& rootName) {
      if (rootName.empty()) return false;
      std::error_code e;
      fs::path root = fs::canonical(rootName, e);
      return !e && vellum::core::PathCheck::isInside(real, root);
    };
    // The save folder may be configured outside the user data folder; its button opens it.
    if (!inside(fetchPath("mod")) && !inside(getAppDataDir()) && !inside(fetchPath("save")))
      return false;
    const bool shown = vellum::Lib::openFolder(real.string());
    // Written whether or not the folder opened; only the return value tells the two apart.
    std::fputs(("open " + real.string() + "\n").c_str(), stdout);
    std::fflush(stdout);
    return shown;
  } catch (const std::exception&) {
    return false;
  }
}

// Empty text stands for a refused name, an absent, oversized or unreadable file, and also for a
// file that is really empty, so callers cannot tell these cases apart. The second argument is
// ignored.
std::string UU::loadDataFile(const std::string& name, bool) {
  try {
    if (!vellum::core::PathCheck::staysBelow(name)) return std::string();
    std::string path = fetchPath("save") + name;
    // What was last saved, not what a write still on its way will replace.
    vellum::core::BackgroundWriter::waitFor(path);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::string();
    auto size = fs::file_size(path, ec);
    // The size is checked before anything is read, so a file over the limit is refused whole and
    // never cut; one of exactly the limit is still read.
    if (ec || size > MAX_DATA_FILE_BYTES) return std::string();
    // Binary mode keeps line ends as they are stored, where text mode on Windows would change
    // them.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::string();
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  } catch (const vellum::core::Error&) {
    return std::string();
  } catch (const fs::filesystem_error&) {
    return std::string();
  }
}

// --- Separators and texts ---

std::string UU::getSlash(const std::string& os) {
  // An empty os means the platform the hub reports, and only that name is lower-cased here; an
  // argument must already be in lower case. If neither names Windows, or nothing is known, the
  // result is a forward slash.
  std::string name = os;
  if (name.empty()) {
    const std::string hubOs = HubFacts::currentOs();
    if (!hubOs.empty()) name = Conventions::lower(hubOs);
  }
  return isWindows(name) ? "\\" : "/";
}

// Decides by the argument alone: an empty os counts as non-Windows and gives forward slashes. For
// the separators of the running platform use fixSlashes, which asks getSlash.
std::string UU::enforceSlashRule(const std::string& path, const std::string& os) {
  return isWindows(os) ? uReplace(path, "/", "\\") : uReplace(path, "\\", "/");
}

// On a forward-slash platform a backslash that belongs to a file name is turned as well.
std::string UU::fixSlashes(const std::string& path) {
  return getSlash() == "/" ? uReplace(path, "\\", "/") : uReplace(path, "/", "\\");
}

// The separators must be unified before doubles are sought: "a/\b" shows its pair only once it has
// become "a//b", which then shrinks to "a/b".
std::string UU::fixDoubleSlash(const std::string& path) {
  std::string s = getSlash();
  return uReplace(fixSlashes(path), s + s, s);
}

// An absent part is written as the word "null", not skipped, so an unset value stays visible in
// the result.
std::string UU::uCombine(const std::vector<std::optional<std::string>>& parts) {
  std::string out;
  for (const auto& p : parts) out += p ? *p : "null";
  return out;
}

// Empty parts keep their place: "a", "" and "b" joined by "," give "a,,b". An absent part is
// written as "null".
std::string UU::uJoin(const std::vector<std::optional<std::string>>& parts,
                      const std::string& separator) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += separator;
    out += parts[i] ? *parts[i] : "null";
  }
  return out;
}

// With repeat, passes go on until the searched text is gone: "//" to "/" turns "a////b" into
// "a//b" and then "a/b", while a single pass stops at "a//b". An empty search text returns the
// input, since it would match everywhere without moving forward.
std::string UU::uReplace(const std::string& text, const std::string& find,
                         const std::string& replacement, bool repeat) {
  if (find.empty()) return text;
  // Byte search finds exactly the code-point matches in UTF-8 text.
  auto pass = [&](const std::string& from) {
    std::string out;
    size_t at = 0;
    while (true) {
      size_t hit = from.find(find, at);
      if (hit == std::string::npos) break;
      out.append(from, at, hit - at);
      out += replacement;
      // The search goes on behind the match in the source text, so matches do not overlap and
      // inserted text is not searched in the same pass: "aa" to "b" turns "aaa" into "ba".
      at = hit + find.size();
    }
    out.append(from, at, std::string::npos);
    return out;
  };
  if (text.find(find) == std::string::npos) return text;
  std::string result = pass(text);
  // A replacement holding the searched text would bring it back at every pass.
  if (!repeat || replacement.find(find) != std::string::npos) return result;
  // Counting starts at 1 because one pass is already done. The limit ends replacements that keep
  // forming new matches: "ab" to "bbaa" turns "aabb" into "abbaab", which now holds two. At the
  // limit the result may still contain the searched text.
  for (int32_t n = 1; n < MAX_REPLACE_PASSES && result.find(find) != std::string::npos; ++n)
    result = pass(result);
  return result;
}

// Any name that starts with "mac" is shortened to "mac", the value the path methods are given.
// "Windows" becomes "windows", which isWindows recognises.
std::string UU::getOS() {
  std::string name = Conventions::lower(loom::system::System::get_platformName());
  if (name.rfind("mac", 0) == 0) return "mac";
  return name;
}

// Breaks a path that is too wide for its field into two lines at a slash, moving whole parts from
// the end of the first line to the second until it fits. Text without a slash or backslash is left
// untouched.
void UU::fixWideText(kite::text::KtText& t) {
  std::string text = t.text;
  if (text.find_first_of("/\\") == std::string::npos) return;
  while (text.find('\\') != std::string::npos) text = uReplace(text, "\\", "/");
  t.set_text(text);
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t hit = text.find('/', start);
    // The rest behind the last slash is stored as well, even when empty, so a closing slash
    // survives the later join.
    parts.push_back(text.substr(start, hit == std::string::npos ? hit : hit - start));
    if (hit == std::string::npos) break;
    start = hit + 1;
  }
  auto join = [&](size_t from, size_t to) {  // parts [from, to)
    std::string s;
    for (size_t k = from; k < to; ++k) {
      if (k > from) s += "/";
      s += parts[k];
    }
    return s;
  };
  const size_t n = parts.size();
  // Without a text field the width counts as 0, so nothing is wrapped.
  auto measured = [&]() { return t.textField ? t.textField->get_textWidth() : 0.0; };
  // Round 0 only sets the whole path. For "a/b/c" the next rounds show "a/b" over "/c" and then
  // "a" over "/b/c". The first part always stays on the first line, so the loop may end with a
  // text that is still too wide.
  for (size_t i = 0; i < n && measured() > t.get_fieldWidth(); ++i) {
    std::string head = join(0, n - i);
    t.set_text(head);
    if (i > 0) t.set_text(head + "\n/" + join(n - i, n));
  }
  std::string s = t.text;
  while (s.find("//") != std::string::npos) s = uReplace(s, "//", "/");
  t.set_text(s);
  // A path starting with a slash has an empty first part. If everything else moves down, the text
  // begins with a line break, which is removed here.
  while (!s.empty() && s[0] == '\n') {
    s.erase(0, 1);
    t.set_text(s);
  }
}

// May be 0 when the platform reports no size; getScreenResolutionX replaces that value.
int32_t UU::getScreenResolutionXUnsafe() {
  return vellum::core::Num::toInt(vellum::system::Capabilities::get_screenResolutionX());
}

int32_t UU::getScreenResolutionYUnsafe() {
  return vellum::core::Num::toInt(vellum::system::Capabilities::get_screenResolutionY());
}

// Zero is taken as "not known" and the stage's width is used instead, so in that case the stage
// must already exist.
int32_t UU::getScreenResolutionX() {
  int32_t v = getScreenResolutionXUnsafe();
  return v != 0 ? v : vellum::Lib::get_stage()->get_stageWidth();
}

int32_t UU::getScreenResolutionY() {
  int32_t v = getScreenResolutionYUnsafe();
  return v != 0 ? v : vellum::Lib::get_stage()->get_stageHeight();
}

// Drops its text, yet callers still pay for building the argument.
void UU::debugLog(const std::string&) {}

// --- Data files and level images ---

std::optional<std::string> UU::xmlStr(const std::string& id, const std::string& extension,
                                      const std::string& folder) {
  // A "raw:" prefix marks the id as a full path and switches the folder off: "raw:mods/a" with
  // extension "xml" gives "mods/a.xml". Only the all-lower and all-upper spellings count; "Raw:"
  // would stay part of the name.
  std::string name = id;
  std::string dir = folder;
  if (name.rfind("raw:", 0) == 0 || name.rfind("RAW:", 0) == 0) {
    name = name.substr(4);
    dir.clear();
  }
  std::string path = dir + name + "." + extension;
  if (!vellum::Assets::exists(path, "TEXT")) return std::nullopt;
  return vellum::Assets::getText(path, vellum::xml::XmlElement::MAX_BYTES);
}

std::optional<std::string> UU::bakeGameProgressionStr() {
  return xmlStr("game_progression");
}

// A progression text held by the hub takes precedence over the asset and is parsed anew at each
// call, so callers get a separate document each time.
vellum::xml::XmlElement UU::bakeGameProgression() {
  if (const std::string* progression = HubFacts::gameProgressionText())
    return vellum::xml::XmlElement::parse(*progression, "game_progression").firstElement();
  return U::xml("game_progression");
}

// The id is lower-cased to match the file names: "Grass" with kind "tiles" gives
// "assets/gfx/tiles/tile_grass.png". An unknown kind leaves the prefix empty, giving
// "assets/gfx/tiles/_grass.png".
std::string UU::lvlgfxPath(const std::string& id, const std::string& kind) {
  std::string prefix;
  if (kind == "tile" || kind == "tiles" || kind.empty())
    prefix = "tile";
  else if (kind == "doodad")
    prefix = "doodad";
  else if (kind == "feature")
    prefix = "feature";
  return "assets/gfx/tiles/" + prefix + "_" + Conventions::lower(id) + ".png";
}

// A failed load becomes null, so callers must test the result before drawing with it.
vellum::core::Ref<vellum::display::BitmapData> UU::lvlgfx(const std::string& id,
                                                          const std::string& kind) {
  try {
    return vellum::Assets::getBitmapData(lvlgfxPath(id, kind), false);
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace com::corvanta::vexil

// ---------------------------------------------------------------- cutscene backgrounds

namespace com::corvanta::vexil {

namespace {

// Either listing counts, so an image registered only as binary data is found too.
bool imageAsset(const std::string& path) {
  return vellum::Assets::exists(path, "IMAGE") || vellum::Assets::exists(path, "BINARY");
}

// The pointer is borrowed from the cache and owns nothing. The callers here only test it for null;
// keep the reference from the cache itself if the graphic has to outlive the call.
kite::graphics::KtGraphic* cachedGraphic(const std::string& key) {
  auto& cache = *kite::KtG::bitmap;
  if (!cache.checkCache(key)) return nullptr;
  return cache.get(key).get();
}

// Whether the description's first entry gives an image to draw the rest onto; without one
// the background is not found (later entries have no base).
bool stitchHasBase(const std::string& path) {
  const auto commands = UU::getStitchCommands(path);
  if (commands.empty()) return false;
  const std::string name = commands.front()->str.value_or(std::string());
  if (name.empty()) return false;
  // Names inside a description are relative to the description's own folder, so that folder, with
  // its closing slash, is cut from the path first.
  const size_t slash = path.find_last_of("/\\");
  std::string piece;
  try {
    piece = loom::AssetPath::resolve(slash == std::string::npos ? std::string() : path.substr(0, slash + 1),
                                     name);
  } catch (const vellum::core::Error&) {
    return false;
  }
  // The first entry may itself be a stitched image. It is built right away and counts as a base
  // only if its result is then in the cache under its path.
  if (name.find("stitch.txt") != std::string::npos) {
    UU::getBitmapStitch(piece, true);
    return cachedGraphic(piece) != nullptr;
  }
  return imageAsset(piece);
}

}  // namespace

namespace {

// The result ends in a slash, ready for a file name: "intro" with wide gives
// "assets/gfx/_hd/cutscenes/bkg/intro/wide/".
std::string bkgFolder(const std::string& subFolder, bool wide) {
  return std::string("assets/gfx/_hd/cutscenes/bkg/") +
         (subFolder.empty() ? std::string() : subFolder + "/") + (wide ? "wide/" : "");
}

}  // namespace

// Finds a single image file for a background, .png before .jpg. Stitched names have no such file
// and give nothing. Unlike getBkgImage it ignores the bitmap cache and never falls back to a
// placeholder.
std::optional<std::string> UU::bkgImageFile(const std::string& name, bool wide) {
  if (name.find(".stitch") != std::string::npos) return std::nullopt;
  for (const char* extension : {".png", ".jpg"}) {
    const std::string path = bkgFolder(std::string(), wide) + name + extension;
    if (imageAsset(path)) return path;
  }
  return std::nullopt;
}

kite::system::KtGraphicAsset UU::getBkgImage(const std::string& name, bool wide,
                                             const std::string& subFolder) {
  const std::string folder = bkgFolder(subFolder, wide);
  if (name.find(".stitch") != std::string::npos) {
    std::string stitch = name;
    // In HD mode "cave.stitch" becomes "cave_hd.stitch". The 7 is the length of ".stitch" and the
    // step of 10 that of "_hd.stitch", which carries the search past the text just inserted.
    if (HubFacts::cutsceneModeHD() && stitch.find("_hd.stitch") == std::string::npos)
      // One pass: the replacement holds the text it replaces.
      for (size_t at = 0; (at = stitch.find(".stitch", at)) != std::string::npos; at += 10)
        stitch.replace(at, 7, "_hd.stitch");
    const std::string path = folder + stitch + ".txt";
    // The base is checked before stitching, and the key is returned only if a graphic is cached
    // under it. If either test fails, the placeholder at the end is used.
    if (stitchHasBase(path)) {
      const std::string key = getBitmapStitch(path, true);
      if (cachedGraphic(key)) return key;
    }
  } else {
    for (const char* extension : {".png", ".jpg"}) {
      const std::string path = folder + name + extension;
      if (imageAsset(path)) return path;
      // A bitmap can be in the cache under this path without being an asset; then the graphic
      // itself is returned, not its path.
      if (cachedGraphic(path)) return kite::KtG::bitmap->get(path);
    }
    // Nothing plain was found, so the name is tried as a stitched one. It now contains ".stitch"
    // and takes the other branch, so the recursion goes one level deep.
    const auto retry = getBkgImage(name + ".stitch", wide);
    // The inner call also ends in a placeholder when it finds nothing. Its id is recognised by
    // name and dropped, so that this call picks the placeholder from its own folder.
    if (const std::string* id = retry.assetId()) {
      if (id->find("image_not_found") == std::string::npos) return retry;
    } else if (retry.graphic()) {
      return retry;
    }
  }
  // The .jpg name is returned without a check, so the result always names something, though not
  // always an existing file.
  const std::string png = folder + "image_not_found.png";
  return imageAsset(png) ? png : folder + "image_not_found.jpg";
}

// Lies in the storage folder whatever save or mod folder is configured, so it can be located
// before those settings are known.
std::string UU::getPathsFile() {
  return fixSlashes(uCombine({getAppDataDir(), getSlash(), std::string("paths.xml")}));
}

}  // namespace com::corvanta::vexil
