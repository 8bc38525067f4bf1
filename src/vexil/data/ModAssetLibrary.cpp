/*
 * Serves the active mod's files by asset id and puts the game's own file in place of one that is
 * damaged. A lookup goes through resolve, which turns an id into a real path inside the mod folder
 * or an empty string; empty sends it to the fallback. A file that is found is judged by its kind
 * before it is handed out, and on damage the answer comes from `shipped`. tellDamage then queues
 * one report for that file, which takeDamagedFiles later hands over. The told files, the queue and
 * the refused pictures are static, so they are shared by every instance and outlive each of them
 * until a start reset clears them.
 */
#include "vexil/data/ModAssetLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <unordered_set>
#include <utility>

#include "colloquy/Colloquy.h"
#include "colloquy/TreeNodeBranch.h"
#include "colloquy/TreeNodeSet.h"
#include "kite/KtG.h"
#include "kite/addons/ui/U.h"
#include "loom/AssetPath.h"
#include "loom/Assets.h"
#include "loom/audio/AudioBuffer.h"
#include "loom/text/Font.h"
#include "loom/text/FontFace.h"
#include "vellum/core/Error.h"
#include "vellum/core/PathCheck.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/ImageCodec.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/data/ModFileCheck.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/MouthIndex.h"
#include "vexil/util/StructStringPoint.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view PREFIX = "assets/";

// Only a leading "assets/" goes: "assets/xml/a.xml" becomes "xml/a.xml", while "xml/a.xml" comes
// back as it is. Both spellings therefore reach the same file of the mod.
std::string withoutPrefix(const std::string& id) {
  return id.compare(0, PREFIX.size(), PREFIX) == 0 ? id.substr(PREFIX.size()) : id;
}

// The mod's damaged files already told, by file: every layout that includes a shared one reads
// it again, a picture is asked for again by every screen, and one error screen a file is enough.
std::set<std::string>& damagedFilesTold() {
  // A static inside the function is built at first use, so the reset registered below and code in
  // other translation units can reach it whatever the order of static initialization.
  static std::set<std::string> files;
  return files;
}
std::vector<ModAssetLibrary::Damage>& damagedFilesPending() {
  static std::vector<ModAssetLibrary::Damage> pending;
  return pending;
}
// The initializer is run for its side effect, registering the callback; the bool itself is not
// read. Both collections are emptied together: with only the queue cleared, a file told before the
// reset would stay marked as told and never be queued again.
const bool damagedFilesToldReset = kite::KtG::addStartReset([] {
  damagedFilesTold().clear();
  damagedFilesPending().clear();
});

// The mod's pictures refused as too small for what is cut from them, by id: the game's own
// answers them for the rest of the run.
std::set<std::string>& picturesRefused() {
  static std::set<std::string> ids;
  return ids;
}
const bool picturesRefusedReset = kite::KtG::addStartReset([] { picturesRefused().clear(); });

// Expects `file` as resolve returns it, a canonical path, because that path is the key that keeps
// a file from being queued twice and the one sourceOf looks up. The first reason given for a file
// is the one kept; later ones are dropped.
void tellDamage(const std::string& dir, const std::string& file, const std::string& why) {
  if (!damagedFilesTold().insert(file).second) return;
  // The mod's folder by its name, and the file within it.
  std::error_code ec;
  // Made canonical like `file`, so that the two share a beginning. Taking the path relative to the
  // parent keeps the mod folder's name: "/mods/forest/xml/a.xml" under "/mods/forest" is shown as
  // "forest/xml/a.xml". If no relative path can be formed, the bare file name is shown.
  const fs::path root = fs::canonical(dir, ec);
  fs::path name = ec ? fs::path(file) : fs::path(file).lexically_relative(root.parent_path());
  if (name.empty()) name = fs::path(file).filename();
  damagedFilesPending().push_back({file, name.generic_string(), why});
}


}  // namespace

// Chooses the check by the file name alone, and assumes textDamage has already found the text
// readable. A text equal to the game's own passes at once. The function is not static because the
// pieces of a stitch file are looked up through check and `shipped`.
std::string ModAssetLibrary::textContentDamage(const std::string& id, const std::string& mine,
                                               const std::string& own, const std::string& source) {
  if (mine == own) return std::string();
  const std::string name = fs::path(id).filename().string();
  if (name == MouthIndex::FILE_NAME) {
    // The talking frames: every portrait the game's own places a mouth on.
    MouthIndex theirs, ours;
    theirs.parseMouthTxt(mine);
    ours.parseMouthTxt(own);
    // A portrait is lacking when the game's own gives it a place and the mod's has no entry for
    // it, or an entry without a place. Portraits the game's own leaves without a place are not
    // asked for.
    std::vector<std::string> lacking;
    for (const auto& [portrait, at] : ours.index)
      if (const auto it = theirs.index.find(portrait); at && (it == theirs.index.end() || !it->second))
        lacking.push_back(portrait);
    if (lacking.empty()) return std::string();
    return source + ": the mouth file places no mouth on " + ModFileCheck::listed(lacking, "\"", "\"") +
           " (the game's own places one on each, and the talk draws it)";
  }
  if (ModFileCheck::isStitchName(name)) {
    // A picture drawn of pieces: the first gives the base the others go onto, and each is a
    // picture (or stitch file) the game finds, at a place that reads as numbers.
    const size_t slash = id.find_last_of('/');
    // Pieces are named relative to the stitch file, so its folder is kept with the trailing slash:
    // "assets/ui/a.txt" gives "assets/ui/". An id without a slash gives an empty folder.
    const std::string folder = slash == std::string::npos ? std::string() : id.substr(0, slash + 1);
    // Stays true until a first piece has passed. It decides the wording for a missing picture, and
    // if it is still true after the loop, no command named a piece at all.
    bool base = true;
    size_t line = 0;
    for (const auto& command : UU::stitchCommandsOf(mine)) {
      // Counted before empty pieces are skipped, so the number told is the command's position in
      // the list, not its position among the pieces that are drawn.
      ++line;
      const std::string piece = command->str.value_or(std::string());
      if (piece.empty()) continue;
      const auto& at = *command->pt;
      if (std::isnan(at.x) || std::isnan(at.y))
        return source + ": the place of \"" + piece + "\" (line " + std::to_string(line) +
               ") is no number";
      std::string pieceId;
      // resolve throws for a piece that leads out of the asset folder. Caught here, it becomes a
      // reason like the others, so the game's own file can stand in instead of the error ending
      // the lookup.
      try {
        pieceId = loom::AssetPath::resolve(folder, piece);
      } catch (const vellum::core::Error&) {
        return source + ": the piece \"" + piece + "\" (line " + std::to_string(line) +
               ") lies outside the game's files";
      }
      // The kind matters only for the game's files; a file of the mod counts whatever its kind. A
      // piece that resolves to the stitch file's own id is refused even though the file exists,
      // since it would be drawn from itself.
      const char* kind = ModFileCheck::isStitchName(piece) ? "TEXT" : "IMAGE";
      if (pieceId == id || !(check(pieceId) || (shipped && shipped->exists(pieceId, kind))))
        return source + ": no picture \"" + piece + "\" (line " + std::to_string(line) + ")" +
               (base ? " to draw the others onto" : "");
      base = false;
    }
    if (base) return source + ": the stitch file names no picture";
    return std::string();
  }
  // A text shown as it stands (the title's meta line): something to show.
  if (std::all_of(mine.begin(), mine.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; }))
    return source + ": the text holds nothing to show (only blanks)";
  // Reached when at least one byte is above the space character. The comparison is made on
  // unsigned bytes, so the bytes of UTF-8 letters, negative where char is signed, count as
  // something to show.
  return std::string();
}

bool ModAssetLibrary::namesAWidget(const std::string& kind) {
  return ModFileCheck::namesAWidget(kind);
}

// Goes by the last extension in lower case, so "Map.TMX" is a Document. The folder test is
// case-sensitive, and only ".xml" can be a Layout: a ".tmx" under "assets/xml/ui/" stays a
// Document.
ModAssetLibrary::Reader ModAssetLibrary::readerOf(const std::string& id) {
  const std::string ext = Conventions::lower(fs::path(id).extension().string());
  if (ext == ".xml" || ext == ".tmx" || ext == ".tsx")
    return id.rfind("assets/xml/ui/", 0) == 0 && ext == ".xml" ? Reader::Layout : Reader::Document;
  if (ext == ".json" || ext == ".mpf") return Reader::Json;
  if (ext == ".tsv" || ext == ".csv") return Reader::Table;
  if (ext == ".txt") return Reader::Text;
  if (ext == ".png" || ext == ".jpg") return Reader::Picture;
  if (ext == ".ttf" || ext == ".otf") return Reader::Font;
  if (ext == ".ogg" || ext == ".wav" || ext == ".mp3") return Reader::Sound;
  return Reader::None;
}

std::string ModAssetLibrary::textDamage(const std::string& id, const std::string& text,
                                        const std::string& own, const std::string& source) {
  switch (readerOf(id)) {
    case Reader::Layout: return ModFileCheck::xmlDamage(text, source, "layout");
    case Reader::Document: return ModFileCheck::xmlDamage(text, source, "document");
    case Reader::Json: return ModFileCheck::jsonDamage(text, source);
    case Reader::Table: return ModFileCheck::plainTextDamage(text, own, source, true);
    case Reader::Text: return ModFileCheck::plainTextDamage(text, own, source, false);
    // Pictures, fonts and sounds are not judged as text; their damage is looked for where they are
    // loaded.
    default: return std::string();
  }
}

// None means that the caller goes on with the mod's text. Each check runs only while `why` is
// still empty, so the first finding is the one told, and the later checks, which compare contents,
// see only a text that has passed the earlier ones.
std::optional<std::string> ModAssetLibrary::standInForDamagedFile(const std::string& id,
                                                                  const std::string& text) {
  if (!shipped) return std::nullopt;
  const Reader reader = readerOf(id);
  const bool layout = reader == Reader::Layout;
  const bool plain = reader == Reader::Table || reader == Reader::Text;
  const bool document = layout || reader == Reader::Document || reader == Reader::Json;
  if (!plain && !document) return std::nullopt;
  const std::string path = resolve(id);
  // A document's damage shows without the game's own; a plain text's, and a document of
  // another kind, only beside it.
  std::string why = plain ? std::string() : textDamage(id, text, std::string(), path);
  // The game's own must exist and pass the same readability check, otherwise it can neither serve
  // as a measure nor stand in. The mod's text is then returned to its reader even if damage was
  // already found.
  std::optional<std::string> own = shipped->getText(id);
  if (!own || !textDamage(id, *own, *own, id).empty()) return std::nullopt;
  if (why.empty() && plain) why = textDamage(id, text, *own, path);
  // Measured by the game's own where that holds what it reads itself.
  if (why.empty() && reader == Reader::Text && textContentDamage(id, *own, std::string(), id).empty())
    why = textContentDamage(id, text, *own, path);
  if (why.empty() && reader == Reader::Table) why = ModFileCheck::tableKindDamage(text, *own, path);
  if (why.empty() && document) why = ModFileCheck::kindDamage(reader == Reader::Json, text, *own, path, layout);
  if (why.empty() && reader == Reader::Json && text != *own) why = ModFileCheck::projectDamage(id, text, *own, path);
  // The layout's name as an include gives it: "ui/units" for "assets/xml/ui/units.xml".
  const std::string self = layout ? withoutPrefix(id).substr(4, withoutPrefix(id).size() - 8) : std::string();
  if (why.empty() && layout) why = ModFileCheck::widgetDamage(text, *own, path, self);
  if (why.empty() && layout) why = ModFileCheck::positionDamage(text, *own, path);
  // Then the values, by the readers' own checks: a value a reader refuses where it is used
  // stopped the game there.
  if (why.empty() && (reader == Reader::Document || reader == Reader::Table) && text != *own)
    why = ModFileCheck::valueDamage(id, text, path);
  if (why.empty()) return std::nullopt;
  // Told only here, once it is certain that the game's own text is returned.
  tellDamage(dir, path, why);
  return own;
}

// Comes after standInForDamagedFile, for files the game has no counterpart to: nothing can stand
// in, so the refusal is an exception. JSON documents and tables are not examined here, and a
// layout that does not parse passes through to its reader.
void ModAssetLibrary::refuseOwnDocument(const std::string& id, const std::string& text) {
  const Reader reader = readerOf(id);
  if (!shipped || (reader != Reader::Layout && reader != Reader::Document && reader != Reader::Text) ||
      shipped->exists(id))
    return;
  const std::string path = resolve(id);
  const char* noun = reader == Reader::Layout ? "layout" : reader == Reader::Text ? "text" : "document";
  // A broken one is refused by its reader, naming the place; these read as no document at all.
  std::string why;
  if (text.find_first_not_of(" \t\r\n") == std::string::npos)
    why = path + ": the " + noun + " is empty";
  else if (const std::string bytes = ModFileCheck::plainTextDamage(text, std::string(), path, false); !bytes.empty())
    why = bytes;
  else if (reader == Reader::Layout && ModFileCheck::xmlDamage(text, path, noun).empty()) {
    // Parsed only after xmlDamage has found nothing.
    const std::string root = vellum::xml::XmlElement::parse(text, path).firstElement().name();
    if (root != "layout") why = path + ": the layout's root is <" + root + ">, not <layout>";
  }
  if (!why.empty()) throw vellum::core::Error(why);
}

// Damage is told only when a picture really stands in. Without one the result is null, and nothing
// is queued.
vellum::core::Ref<vellum::display::BitmapData> ModAssetLibrary::standInForDamagedPicture(
    const std::string& id, const std::string& path, const std::string& why) {
  vellum::core::Ref<vellum::display::BitmapData> own = shipped ? shipped->getImage(id) : nullptr;
  if (own) tellDamage(dir, path, why);
  return own;
}

// The queue is left empty, but the set of told files is not touched, so a file handed over once
// does not come back on the next call.
std::vector<ModAssetLibrary::Damage> ModAssetLibrary::takeDamagedFiles() {
  return std::exchange(damagedFilesPending(), {});
}

void ModAssetLibrary::init(const std::string& folder,
                           const vellum::core::Ref<loom::AssetLibrary>& base) {
  type.clear();
  fallback = nullptr;
  dir = folder;
  fallback = base;
  shipped = base;
  fallBackToDefault = static_cast<bool>(base);
  loom::AssetLibrary::init();
  initTypes();
}

// Splits at the first dot, unlike readerOf: "theme.ogg" is a SOUND, but "theme.v2.ogg" has the
// extension "v2.ogg" and is BINARY. A name without a dot, such as a folder's, is BINARY too.
std::string ModAssetLibrary::typeOfName(const std::string& name) {
  auto dot = name.find('.');
  std::string ext =
      dot == std::string::npos ? std::string() : Conventions::lower(name.substr(dot + 1));
  if (ext == "mp3" || ext == "ogg" || ext == "wav") return "SOUND";
  if (ext == "jpg" || ext == "png") return "IMAGE";
  static const char* texts[] = {"txt", "xml", "json", "tsv", "csv",
                                "mpf", "tsx", "tmx",  "vdf", "evg"};
  for (const char* t : texts)
    if (ext == t) return "TEXT";
  return "BINARY";
}

// Uses the error-code forms, so a folder that is missing or cannot be listed leaves the map empty,
// or filled up to the failure, instead of throwing.
void ModAssetLibrary::initTypes() {
  type.clear();
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    type[name] = typeOfName(name);
  }
}

std::string ModAssetLibrary::file(const std::string& id) {
  return dir + UU::getSlash() + withoutPrefix(id);
}

// The gate that every lookup of a mod file passes. canonical follows links and fails on a path
// that does not exist, so a missing file ends as an empty string. Folder and file are both made
// canonical before isInside compares them; without that, a link inside the folder could point
// anywhere on the disk. Nothing is cached, so two calls may differ when the folder changes in
// between.
std::string ModAssetLibrary::resolve(const std::string& id) {
  checkId(id);
  std::string rel = withoutPrefix(id);
  // The id "assets/" alone would stand for the mod folder itself.
  if (rel.empty()) return {};
  std::error_code ec;
  fs::path root = fs::canonical(dir, ec);
  if (ec) return {};
  fs::path real = fs::canonical(file(id), ec);
  if (ec || !fs::is_regular_file(real, ec) || !vellum::core::PathCheck::isInside(real, root))
    return {};
  return real.string();
}

bool ModAssetLibrary::check(const std::string& id) {
  return !resolve(id).empty();
}

// The kind is not compared with the mod's file: one that is there answers yes for every kind. Only
// the fallback is asked about the kind.
bool ModAssetLibrary::exists(const std::string& id, const std::string& kind) {
  if (check(id)) return true;
  return fallBackToDefault ? fallback->exists(id, kind) : false;
}

bool ModAssetLibrary::isLocal(const std::string& id, const std::string& kind) {
  if (check(id)) return true;
  return fallBackToDefault ? fallback->isLocal(id, kind) : false;
}

std::string ModAssetLibrary::getPath(const std::string& id) {
  std::string path = resolve(id);
  if (!path.empty()) return path;
  return fallBackToDefault ? fallback->getPath(id) : std::string();
}

// gamesOwn is looked at before the mod folder, so a listed id never reads the mod's file while
// `shipped` is set. A sound that looks damaged is still returned as it is when the game has no
// bytes to put in its place.
std::optional<std::vector<uint8_t>> ModAssetLibrary::getBytes(const std::string& id) {
  if (shipped && gamesOwn.count(id)) return shipped->getBytes(id);
  std::string path = resolve(id);
  if (path.empty()) return fallBackToDefault ? fallback->getBytes(id) : std::nullopt;
  // A sound is read as bytes and decoded later: one plainly no whole sound is answered with the
  // game's own.
  if (readerOf(id) == Reader::Sound && shipped && shipped->exists(id, "SOUND"))
    if (const std::string why = ModFileCheck::structureDamage(path, ModFileCheck::Structure::Sound); !why.empty())
      if (auto own = shipped->getBytes(id)) {
        tellDamage(dir, path, why);
        return own;
      }
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A file counts as replaced if its id is in gamesOwn or _standIns, or if its path has been told as
// damaged. An error about the contents then names the id, and the mod's file is not blamed for
// text it did not supply.
std::string ModAssetLibrary::sourceOf(const std::string& id) {
  const auto mod = std::dynamic_pointer_cast<ModAssetLibrary>(loom::Assets::getLibrary("default"));
  if (!mod) return id;
  const std::string path = mod->resolve(id);
  if (path.empty() || (mod->shipped && (mod->gamesOwn.count(id) || mod->_standIns.count(id) ||
                                        damagedFilesTold().count(path))))
    return id;
  return path;
}

// With a mod active, an id the game lacks gives none, even when the mod has a file for it.
std::optional<std::vector<uint8_t>> ModAssetLibrary::gamesOwnBytes(const std::string& id) {
  const auto mod = std::dynamic_pointer_cast<ModAssetLibrary>(loom::Assets::getLibrary("default"));
  if (!mod) return loom::Assets::getBytes(id);
  if (!mod->shipped || !mod->shipped->exists(id)) return std::nullopt;
  return mod->shipped->getBytes(id);
}

// Only records the reason; a second call for the id replaces it. The report is queued when getText
// first answers with the game's text.
void ModAssetLibrary::standIn(const std::string& id, const std::string& why) {
  _standIns[id] = why;
}

std::vector<std::string> ModAssetLibrary::documentIds() {
  return idsOf({Reader::Document});
}

std::vector<std::string> ModAssetLibrary::textIds() {
  return idsOf({Reader::Document, Reader::Layout, Reader::Json, Reader::Table, Reader::Text});
}

std::vector<std::string> ModAssetLibrary::idsOf(std::initializer_list<Reader> kinds) {
  std::vector<std::string> ids;
  if (!shipped) return ids;
  std::error_code ec;
  const fs::path root = fs::canonical(dir, ec);
  if (ec) return ids;
  // The id is rebuilt from the path below the root: "xml/a.xml" becomes "assets/xml/a.xml". check
  // then goes through resolve again, which drops a link that leads out of the folder.
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string id = std::string(PREFIX) + it->path().lexically_relative(root).generic_string();
    if (std::find(kinds.begin(), kinds.end(), readerOf(id)) != kinds.end() && shipped->exists(id) &&
        check(id))
      ids.push_back(id);
  }
  // Directory iteration has no specified order; sorting gives callers the same sequence on each
  // system.
  std::sort(ids.begin(), ids.end());
  return ids;
}

std::optional<std::string> ModAssetLibrary::getText(const std::string& id) {
  if (!check(id)) return fallBackToDefault ? fallback->getText(id) : std::nullopt;
  if (shipped && gamesOwn.count(id)) return shipped->getText(id);
  if (const auto standing = _standIns.find(id); standing != _standIns.end() && shipped)
    if (std::optional<std::string> own = shipped->getText(id)) {
      tellDamage(dir, resolve(id), standing->second);
      return own;
    }
  auto bytes = getBytes(id);
  if (!bytes) return std::nullopt;
  std::string text(bytes->begin(), bytes->end());
  if (std::optional<std::string> own = standInForDamagedFile(id, text)) return own;
  refuseOwnDocument(id, text);
  return text;
}

// Checks go from cheap to costly: the file's structure, then decoding, then the values read from
// the picture. The last is asked only if the game has a picture of the id, since otherwise none
// could take its place.
vellum::core::Ref<vellum::display::BitmapData> ModAssetLibrary::getImage(const std::string& id) {
  std::string path = resolve(id);
  if (path.empty()) return fallBackToDefault ? fallback->getImage(id) : nullptr;
  if (shipped && picturesRefused().count(id))
    if (auto own = shipped->getImage(id)) return own;
  std::string why = ModFileCheck::pictureDamage(path);
  if (why.empty()) {
    try {
      auto picture =
          vellum::display::BitmapData::fromBytes(vellum::display::ImageCodec::readFile(path));
      // What a reader lays out from the picture (a battle map's track), judged before any
      // screen shows it.
      why = picture && shipped && shipped->exists(id, "IMAGE")
                ? ModFileCheck::pictureValueDamage(id, path, picture.get())
                : std::string();
      if (why.empty()) return picture;
      // Only a picture refused for its values is remembered by id, so later calls skip decoding
      // it. One that is damaged or cannot be decoded is judged afresh at each call, though told
      // once.
      picturesRefused().insert(id);
    } catch (const vellum::core::Error& e) {
      why = path + ": the picture cannot be decoded: " + e.message();
    }
  }
  return standInForDamagedPicture(id, path, why);
}

// Shares picturesRefused with getImage, so a picture refused through one is refused through the
// other. A mod's picture the game has no counterpart to is returned unchecked.
std::string ModAssetLibrary::imageFile(const std::string& id) {
  std::string path = resolve(id);
  if (path.empty()) return fallBackToDefault ? fallback->imageFile(id) : std::string();
  if (shipped && picturesRefused().count(id)) return shipped->imageFile(id);
  // The file is decoded later, away from here: one that is plainly no whole picture is answered
  // with the game's own, as getImage answers it (none when the game's is not decoded ahead).
  if (!shipped || !shipped->exists(id, "IMAGE")) return path;
  std::string why = ModFileCheck::pictureDamage(path);
  if (why.empty()) {
    why = ModFileCheck::pictureValueDamage(id, path);
    if (!why.empty()) picturesRefused().insert(id);
  }
  if (!why.empty()) {
    tellDamage(dir, path, why);
    return shipped->imageFile(id);
  }
  return path;
}

bool ModAssetLibrary::refusePicture(const std::string& id, const std::string& why) {
  const std::string path = resolve(id);
  if (path.empty()) return fallBackToDefault && fallback->refusePicture(id, why);
  // Loads the game's picture before refusing, so that an id is not marked as refused with nothing
  // to show for it.
  if (!shipped || !shipped->exists(id, "IMAGE") || !shipped->getImage(id)) return false;
  picturesRefused().insert(id);
  // The path is put in front because a Damage reason starts with the file it is about.
  tellDamage(dir, path, path + ": " + why);
  return true;
}

// A font that looks damaged is still given to the font loader when the game has none of that id.
vellum::core::Ref<loom::text::Font> ModAssetLibrary::getFont(const std::string& id) {
  std::string path = resolve(id);
  if (path.empty()) return fallBackToDefault ? fallback->getFont(id) : nullptr;
  if (const std::string why = ModFileCheck::structureDamage(path, ModFileCheck::Structure::Font); !why.empty() && shipped)
    if (auto own = shipped->getFont(id)) {
      tellDamage(dir, path, why);
      return own;
    }
  return loom::text::Font::fromFile(path);
}

vellum::core::Ref<loom::audio::AudioBuffer> ModAssetLibrary::getAudioBuffer(const std::string& id) {
  std::string path = resolve(id);
  if (path.empty()) return fallBackToDefault ? fallback->getAudioBuffer(id) : nullptr;
  if (const std::string why = ModFileCheck::structureDamage(path, ModFileCheck::Structure::Sound); !why.empty() && shipped)
    if (auto own = shipped->getAudioBuffer(id)) {
      tellDamage(dir, path, why);
      return own;
    }
  return loom::audio::AudioBuffer::fromFile(path);
}

// The mod's names come first, in the sorted order of the map, as listed at init. With a kind
// given, exists drops folders and files removed since, unless the fallback has the name.
std::vector<std::string> ModAssetLibrary::list(const std::string& kind) {
  std::vector<std::string> base;
  if (fallBackToDefault) base = fallback->list(kind);
  std::vector<std::string> result;
  std::unordered_set<std::string> seen;
  for (const auto& [name, t] : type)
    if (kind.empty() || exists(name, kind)) {
      result.push_back(name);
      seen.insert(name);
    }
  // insert reports whether the id was new, which leaves out the names already listed as well as
  // repeats within the fallback's own list.
  for (auto& id : base)
    if (seen.insert(id).second) result.push_back(std::move(id));
  return result;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::ModAssetLibrary, "com.corvanta.vexil.ModAssetLibrary",
                    loom::AssetLibrary) {}
