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
#include "kite/addons/ui/KtUI.h"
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
#include "vexil/data/IndexData.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/MouthIndex.h"
#include "vexil/util/StructStringPoint.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view PREFIX = "assets/";

std::string withoutPrefix(const std::string& id) {
  return id.compare(0, PREFIX.size(), PREFIX) == 0 ? id.substr(PREFIX.size()) : id;
}

// The mod's damaged files already told, by file: every layout that includes a shared one reads
// it again, a picture is asked for again by every screen, and one error screen a file is enough.
std::set<std::string>& damagedFilesTold() {
  static std::set<std::string> files;
  return files;
}
std::vector<ModAssetLibrary::Damage>& damagedFilesPending() {
  static std::vector<ModAssetLibrary::Damage> pending;
  return pending;
}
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

void tellDamage(const std::string& dir, const std::string& file, const std::string& why) {
  if (!damagedFilesTold().insert(file).second) return;
  // The mod's folder by its name, and the file within it.
  std::error_code ec;
  const fs::path root = fs::canonical(dir, ec);
  fs::path name = ec ? fs::path(file) : fs::path(file).lexically_relative(root.parent_path());
  if (name.empty()) name = fs::path(file).filename();
  damagedFilesPending().push_back({file, name.generic_string(), why});
}

// Why the text gives no XML document ("" when it does), naming `source`; `noun` is what the
// document is to the game ("layout", "document").
std::string xmlDamage(const std::string& text, const std::string& source, const std::string& noun) {
  if (text.size() > vellum::xml::XmlElement::MAX_BYTES)
    return source + ": the " + noun + " is larger than " +
           std::to_string(vellum::xml::XmlElement::MAX_BYTES) + " bytes";
  try {
    if (!vellum::xml::XmlElement::parse(text, source).firstElement())
      return source + ": the " + noun + " has no root element";
  } catch (const vellum::core::Error& e) {
    const std::string& message = e.message();
    return message.rfind(source, 0) == 0 ? message : source + ": " + message;
  }
  return std::string();
}

std::string jsonDamage(const std::string& text, const std::string& source) {
  if (text.find_first_not_of(" \t\r\n") == std::string::npos)
    return source + ": the document is empty";
  try {
    (void)kite::addons::ui::U::parseJson(text, source);
  } catch (const vellum::core::Error& e) {
    const std::string& message = e.message();
    return message.rfind(source, 0) == 0 ? message : source + ": " + message;
  }
  return std::string();
}

// The 1-based line the byte at `at` is on.
size_t lineAt(const std::string& text, size_t at) {
  return 1 + static_cast<size_t>(
                 std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

// The cells of each line of a table of tab-separated text, blank lines left out.
std::vector<std::pair<size_t, size_t>> cellsByLine(const std::string& text) {
  std::vector<std::pair<size_t, size_t>> lines;  // line number, cells
  size_t line = 1;
  for (size_t from = 0; from < text.size(); ++line) {
    size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    std::string_view row(text.data() + from, end - from);
    if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
    if (!row.empty())
      lines.emplace_back(line, 1 + static_cast<size_t>(std::count(row.begin(), row.end(), '\t')));
    from = end + 1;
  }
  return lines;
}

// Why a mod's plain text or table cannot take the place of the game's own `own` ("" when it
// can): empty, not text (a picture's bytes, say), or cut short. A file is taken as cut short
// where the game's own shows it whole: its last line lacks the line break every line of the
// game's own ends in, or a row of a table lacks cells every row of the game's own has.
std::string plainTextDamage(const std::string& text, const std::string& own,
                            const std::string& source, bool table) {
  if (text.empty()) return own.empty() ? std::string() : source + ": the file is empty";
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
      return source + ": not text (a control byte at line " + std::to_string(lineAt(text, i)) + ")";
  }
  if (own.ends_with('\n') && !text.ends_with('\n'))
    return source + ": cut short (line " + std::to_string(lineAt(text, text.size() - 1)) +
           " ends with no line break)";
  if (!table) return std::string();
  const auto ownLines = cellsByLine(own), lines = cellsByLine(text);
  if (ownLines.empty() || lines.empty()) return std::string();
  const size_t header = ownLines.front().second;
  if (!std::all_of(ownLines.begin(), ownLines.end(),
                   [&](const auto& l) { return l.second == header; }))
    return std::string();
  for (const auto& [line, cells] : lines)
    if (cells < header)
      return source + ": cut short (line " + std::to_string(line) + " holds " +
             std::to_string(cells) + " of the " + std::to_string(header) + " cells of every row)";
  return std::string();
}

uint32_t bigEndian(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// Why the bytes are no whole PNG or JPEG picture ("" when they may be), by their structure
// alone: a PNG's chunks must run to its closing chunk, a JPEG end in its closing marker.
std::string pictureStructureDamage(const std::vector<uint8_t>& b) {
  static const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (b.empty()) return "the picture is empty";
  if (b.size() >= 8 && std::equal(png, png + 8, b.begin())) {
    for (size_t at = 8; at + 12 <= b.size();) {
      const uint64_t end = uint64_t(at) + 12 + bigEndian(b, at);
      if (end > b.size()) break;
      if (std::equal(b.begin() + static_cast<std::ptrdiff_t>(at) + 4,
                     b.begin() + static_cast<std::ptrdiff_t>(at) + 8, "IEND"))
        return std::string();
      at = static_cast<size_t>(end);
    }
    return "the picture is cut short (its PNG chunks stop before their end)";
  }
  if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
    if (b[b.size() - 2] == 0xFF && b[b.size() - 1] == 0xD9) return std::string();
    return "the picture is cut short (its JPEG data has no end marker)";
  }
  return "not a picture (neither PNG nor JPEG)";
}

uint16_t bigEndian16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] << 8 | b[at + 1]);
}

// Why the bytes are no whole TrueType or OpenType font ("" when they are): every table its
// directory lists must lie within the file (FreeType reads a font cut short as long as its
// directory is there, and draws nothing of the lost tables), and FreeType must read it.
std::string fontStructureDamage(const std::vector<uint8_t>& b) {
  if (b.empty()) return "the font is empty";
  const uint32_t tag = b.size() >= 12 ? bigEndian(b, 0) : 0;
  if (tag != 0x00010000 && tag != 0x4F54544F /* OTTO */ && tag != 0x74727565 /* true */)
    return "not a font (neither TrueType nor OpenType)";
  const size_t tables = bigEndian16(b, 4);
  if (12 + 16 * tables > b.size()) return "the font is cut short (within its table directory)";
  for (size_t i = 0; i < tables; ++i) {
    const size_t at = 12 + 16 * i;
    if (uint64_t(bigEndian(b, at + 8)) + bigEndian(b, at + 12) > b.size())
      return "the font is cut short (its table \"" + std::string(b.begin() + static_cast<std::ptrdiff_t>(at),
                                                                  b.begin() + static_cast<std::ptrdiff_t>(at) + 4) +
             "\" runs past the end)";
  }
  if (!loom::text::FontFace::readStyle(b)) return "the font cannot be read";
  return std::string();
}

// Why the bytes are no whole sound ("" when they may be), by their structure: an Ogg stream's
// pages must run whole to the one that ends the stream, a WAVE file hold the bytes its header
// counts. Another sound format is only checked for being empty or text.
std::string soundStructureDamage(const std::vector<uint8_t>& b, const std::string& ext) {
  if (b.empty()) return "the sound is empty";
  if (ext == ".ogg") {
    size_t at = 0;
    bool ended = false;
    while (at < b.size()) {
      if (at + 27 > b.size() || !std::equal(b.begin() + static_cast<std::ptrdiff_t>(at),
                                            b.begin() + static_cast<std::ptrdiff_t>(at) + 4, "OggS"))
        return at == 0 ? "not a sound (no Ogg stream)"
                       : "the sound is cut short (its Ogg pages stop before their end)";
      const size_t segments = b[at + 26];
      if (at + 27 + segments > b.size())
        return "the sound is cut short (its Ogg pages stop before their end)";
      size_t body = 0;
      for (size_t i = 0; i < segments; ++i) body += b[at + 27 + i];
      ended = (b[at + 5] & 0x04) != 0;
      at += 27 + segments + body;
    }
    if (at > b.size() || !ended) return "the sound is cut short (its Ogg pages stop before their end)";
    return std::string();
  }
  if (ext == ".wav") {
    if (b.size() < 12 || !std::equal(b.begin(), b.begin() + 4, "RIFF") ||
        !std::equal(b.begin() + 8, b.begin() + 12, "WAVE"))
      return "not a sound (no WAVE header)";
    const uint64_t counted = 8 + (uint64_t(b[4]) | uint64_t(b[5]) << 8 | uint64_t(b[6]) << 16 |
                                  uint64_t(b[7]) << 24);
    if (counted > b.size()) return "the sound is cut short (its WAVE data stops before its end)";
  }
  return std::string();
}

enum class Structure { Picture, Font, Sound };

// The structure's verdict on a file, kept while the file keeps its size and time.
std::string structureDamage(const std::string& path, Structure kind) {
  struct Seen {
    uintmax_t size;
    fs::file_time_type time;
    std::string why;
  };
  static std::map<std::pair<std::string, Structure>, Seen> seen;
  std::error_code ec;
  const uintmax_t size = fs::file_size(path, ec);
  const fs::file_time_type time = ec ? fs::file_time_type() : fs::last_write_time(path, ec);
  if (ec) return std::string();
  if (const auto it = seen.find({path, kind});
      it != seen.end() && it->second.size == size && it->second.time == time)
    return it->second.why;
  const char* noun = kind == Structure::Picture ? "picture" : kind == Structure::Font ? "font" : "sound";
  std::string why;
  try {
    if (size == 0) {
      why = std::string("the ") + noun + " is empty";
    } else if (kind == Structure::Font && size > loom::text::Font::MAX_FILE_BYTES) {
      // The font reader would not read it.
      why = "the font is larger than " + std::to_string(loom::text::Font::MAX_FILE_BYTES) + " bytes";
    } else {
      const std::vector<uint8_t> bytes = vellum::display::ImageCodec::readFile(path);
      why = kind == Structure::Picture ? pictureStructureDamage(bytes)
            : kind == Structure::Font  ? fontStructureDamage(bytes)
                                       : soundStructureDamage(bytes, Conventions::lower(fs::path(path).extension().string()));
    }
  } catch (const vellum::core::Error&) {
    why = std::string("the ") + noun + " cannot be read";
  }
  if (!why.empty()) why = path + ": " + why;
  seen[{path, kind}] = {size, time, why};
  return why;
}

std::string pictureDamage(const std::string& path) { return structureDamage(path, Structure::Picture); }


// The widgets a layout names, with their kind, in the order written.
void namedWidgets(const vellum::xml::XmlElement& element,
                  std::vector<std::pair<std::string, std::string>>& found) {
  for (const vellum::xml::XmlElement& child : element.elements()) {
    const std::string kind = Conventions::lower(child.name());
    if (!ModAssetLibrary::namesAWidget(kind)) continue;
    if (const std::optional<std::string> name = child.optionalAttribute("name"); name && !name->empty())
      found.emplace_back(*name, kind);
    namedWidgets(child, found);
  }
}

// The names a layout's top-level elements of the tag give, lower-cased, each once.
std::set<std::string> topNames(const vellum::xml::XmlElement& root, const char* tag) {
  std::set<std::string> names;
  for (const vellum::xml::XmlElement& element : root.elements(tag))
    if (const auto name = element.optionalAttribute("name"); name && !name->empty())
      names.insert(Conventions::lower(*name));
  return names;
}

// Why a mod's layout lacks what the game reads from the game's own beside its widgets ("" when
// it holds it): a definition or default a widget or a banner takes its look from by name, or
// the window's unit (its own <point_size>, or the shared units included). The banner's styles
// or the shared units of another layout left every screen at 1:1 or the banner in a built-in
// look, with no word naming the file.
std::string definitionDamage(const vellum::xml::XmlElement& mine, const vellum::xml::XmlElement& own,
                             const std::string& source, const std::string& self) {
  for (const char* tag : {"definition", "default"}) {
    const std::set<std::string> held = topNames(mine, tag);
    for (const std::string& name : topNames(own, tag))
      if (!held.count(name))
        return source + ": the layout has no " + tag + " \"" + name + "\" (the game's own defines it)";
  }
  // The shared units' own copy that includes itself gives none.
  const auto inUnits = [&](const vellum::xml::XmlElement& root) {
    if (root.hasElement("point_size")) return true;
    for (const auto& include : root.elements("include"))
      if (include.attribute("name") == "ui/units" && self != "ui/units") return true;
    return false;
  };
  if (own.hasElement("point_size") && !inUnits(mine))
    return source + ": the layout has no <point_size> (the game's own sets the window's unit there)";
  // In plain pixels where the game's own takes the shared unit: it opened at 1:1.
  if (inUnits(own) && !inUnits(mine))
    return source + ": a layout in plain pixels (no <include name=\"ui/units\"/>) where the game's "
                    "own takes the window's unit";
  return std::string();
}

// Why a mod's layout that reads still cannot take the place of the game's own ("" when it can):
// a widget the game's own names that it lacks, or holds as another kind (the screens ask their
// layout for such widgets by name, and one missing ended the run); then definitionDamage.
// `self` is the layout's name as an include names it.
std::string widgetDamage(const std::string& mine, const std::string& own, const std::string& source,
                         const std::string& self) {
  if (mine == own) return std::string();
  std::vector<std::pair<std::string, std::string>> wanted, held;
  namedWidgets(vellum::xml::XmlElement::parse(own, source).firstElement(), wanted);
  namedWidgets(vellum::xml::XmlElement::parse(mine, source).firstElement(), held);
  const std::set<std::pair<std::string, std::string>> have(held.begin(), held.end());
  for (const auto& widget : wanted) {
    if (have.count(widget)) continue;
    const auto other = std::find_if(held.begin(), held.end(),
                                    [&](const auto& h) { return h.first == widget.first; });
    if (other == held.end())
      return source + ": the layout has no widget \"" + widget.first + "\" (a " + widget.second +
             " in the game's own)";
    return source + ": the widget \"" + widget.first + "\" is a " + other->second + ", not a " +
           widget.second + " as in the game's own";
  }
  return definitionDamage(vellum::xml::XmlElement::parse(mine, source).firstElement(),
                          vellum::xml::XmlElement::parse(own, source).firstElement(), source, self);
}

// Why a mod's layout puts a widget the game's own names outside the window ("" when it does
// not): its own place, or a <position> of it, as KtUI::positionOutside judges it.
std::string positionOutside(const vellum::xml::XmlElement& element, const std::set<std::string>& names) {
  for (const vellum::xml::XmlElement& child : element.elements()) {
    const std::string kind = Conventions::lower(child.name());
    const auto name = child.optionalAttribute("name");
    if (name && names.count(*name) && (kind == "position" || ModAssetLibrary::namesAWidget(kind)))
      if (const std::string outside = kite::addons::ui::KtUI::positionOutside(child); !outside.empty())
        return "the widget \"" + *name + "\" at " + outside;
    if (std::string why = positionOutside(child, names); !why.empty()) return why;
  }
  return std::string();
}
std::string positionDamage(const std::string& mine, const std::string& own, const std::string& source) {
  if (mine == own) return std::string();
  std::vector<std::pair<std::string, std::string>> wanted;
  namedWidgets(vellum::xml::XmlElement::parse(own, source).firstElement(), wanted);
  std::set<std::string> names;
  for (const auto& widget : wanted) names.insert(widget.first);
  const std::string why = positionOutside(vellum::xml::XmlElement::parse(mine, source).firstElement(), names);
  return why.empty() ? why : source + ": " + why;
}

// The names of an element's children, each once, in the order first written.
std::vector<std::string> childNames(const vellum::xml::XmlElement& element) {
  std::vector<std::string> names;
  for (const vellum::xml::XmlElement& child : element.elements())
    if (std::find(names.begin(), names.end(), child.name()) == names.end())
      names.push_back(child.name());
  return names;
}

std::string listed(const std::vector<std::string>& names, const char* open, const char* close) {
  std::string out;
  constexpr size_t NAMED = 4;
  for (size_t i = 0; i < names.size() && i < NAMED; ++i)
    out += (i ? ", " : "") + std::string(open) + names[i] + close;
  if (names.size() > NAMED) out += ", ...";
  return out;
}

// The skins and animations of an art definition's graphics, as "skin \"name\"".
std::set<std::string> artNames(const vellum::xml::XmlElement& root) {
  std::set<std::string> names;
  for (const vellum::xml::XmlElement& graphic : root.elements("graphic"))
    for (const vellum::xml::XmlElement& part : graphic.elements())
      if (part.name() == "skin" || part.name() == "anim")
        if (const auto name = part.optionalAttribute("name"); name && !name->empty())
          names.insert(part.name() + " \"" + *name + "\"");
  return names;
}

// The trees of a dialogue project that hold nodes, by name (none for a document that holds no
// "trees").
std::set<std::string> treesWithNodes(const vellum::core::Dynamic& document) {
  std::set<std::string> names;
  const auto map = document.asMap();
  if (!map || !map->exists("trees")) return names;
  const auto trees = map->get("trees").asArray();
  if (!trees) return names;
  for (const vellum::core::Dynamic& tree : *trees) {
    const auto fields = tree.asMap();
    if (!fields || !fields->exists("displayName") || !fields->exists("nodes")) continue;
    const auto nodes = fields->get("nodes").asArray();
    if (nodes && !nodes->empty()) names.insert(fields->get("displayName").asString());
  }
  return names;
}

// A dialogue project as the runner reads it: what the game reads of its trees beyond their
// names, by tree, the values their set nodes give variables, as `"name" to "value"` by the
// variable's name (the game acts on them: the Mods page's commands, the secrets' flags the
// options keep); and the first branch that tests a variable the project lacks, which stops the
// runner there (empty when none). Nothing for a document the runner cannot read as a project.
struct ProjectRead {
  std::map<std::string, std::set<std::string>> settings;
  std::string untested;
};
ProjectRead readProject(const std::string& text, const std::string& source) {
  ProjectRead read;
  vellum::core::Ref<colloquy::Colloquy> project;
  try {
    project = colloquy::Colloquy::fromJSON(colloquy::Colloquy::readDocument(text, source), source);
  } catch (const vellum::core::Error&) {
    return read;
  }
  if (!project || !project->trees) return read;
  for (const auto& tree : *project->trees) {
    if (!tree || !tree->nodes) continue;
    for (const auto& node : *tree->nodes) {
      if (const auto set = vellum::core::cast<colloquy::TreeNodeSet>(node)) {
        const auto variable = project->getVariable(set->variable);
        if (variable && !variable->displayName.empty())
          read.settings[tree->displayName].insert("\"" + variable->displayName + "\" to \"" +
                                                  set->value + "\"");
      } else if (const auto branch = vellum::core::cast<colloquy::TreeNodeBranch>(node)) {
        if (read.untested.empty() && !project->getVariable(branch->variable))
          read.untested = "the dialogue project's tree \"" + tree->displayName +
                          "\" tests variable " + std::to_string(branch->variable) +
                          ", which the project does not hold";
      }
    }
  }
  return read;
}

// Why a document that reads is still not of the kind of the game's own `own` ("" when it is):
// a file of another kind under its name (the tips where the items belong) read as empty with
// no word and ended the run later. A document is of its kind when its root is the game's own
// root and it holds every kind of element the game's own holds under it (the root `data` is
// shared by many kinds); a JSON document when its top is of the same sort and, where both are
// objects with members, they share some, and a dialogue project holds the trees of the game's
// own. A layout's elements are its widgets, checked by name (widgetDamage).
std::string kindDamage(bool json, const std::string& mine, const std::string& own,
                       const std::string& source, bool layout) {
  if (mine == own) return std::string();
  if (json) {
    const vellum::core::Dynamic a = kite::addons::ui::U::parseJson(mine, source);
    const vellum::core::Dynamic b = kite::addons::ui::U::parseJson(own, source);
    const auto sort = [](vellum::core::Dynamic::Kind k) {
      using K = vellum::core::Dynamic::Kind;
      return k == K::Array ? "an array" : k == K::Map || k == K::Object ? "an object" : "a value";
    };
    if (std::string(sort(a.kind())) != sort(b.kind()))
      return source + ": the document is " + sort(a.kind()) + ", not " + sort(b.kind()) +
             " as the game's own";
    using K = vellum::core::Dynamic::Kind;
    if (a.kind() != K::Map || b.kind() != K::Map) return std::string();
    const auto am = a.asMap(), bm = b.asMap();
    if (!am || !bm || am->size() == 0 || bm->size() == 0) return std::string();
    const std::vector<std::string> ak = am->keys(), bk = bm->keys();
    if (std::none_of(ak.begin(), ak.end(), [&](const std::string& k) { return bm->exists(k); }))
      return source + ": the document holds " + listed(ak, "\"", "\"") + ", none of the game's own (" +
             listed(bk, "\"", "\"") + ")";
    // A dialogue project: the game starts its trees by name.
    const std::set<std::string> held = treesWithNodes(a);
    for (const std::string& tree : treesWithNodes(b))
      if (!held.count(tree))
        return source + ": the dialogue project has no tree \"" + tree +
               "\" with nodes (the game's own holds it, and the game starts it)";
    // Trees of the game's names that never set what the game acts on (another project's
    // trees renamed) would open the Mods page's menu with no choice, the secrets with no reward.
    const ProjectRead theirs = readProject(mine, source);
    for (const auto& [tree, sets] : readProject(own, source).settings) {
      const auto held = theirs.settings.find(tree);
      for (const std::string& set : sets)
        if (held == theirs.settings.end() || !held->second.count(set))
          return source + ": the dialogue project's tree \"" + tree + "\" never sets " + set +
                 " (the game's own does, and the game acts on it)";
    }
    // A branch on a variable the project lacks ended the run at the Mods page's choice.
    if (!theirs.untested.empty()) return source + ": " + theirs.untested;
    return std::string();
  }
  const vellum::xml::XmlElement a = vellum::xml::XmlElement::parse(mine, source).firstElement();
  const vellum::xml::XmlElement b = vellum::xml::XmlElement::parse(own, source).firstElement();
  if (a.name() != b.name())
    return source + ": the document's root is <" + a.name() + ">, not <" + b.name() +
           "> as in the game's own";
  if (layout) return std::string();
  const std::vector<std::string> an = childNames(a), bn = childNames(b);
  if (bn.empty()) return std::string();
  if (!an.empty() && std::none_of(an.begin(), an.end(), [&](const std::string& n) {
        return std::find(bn.begin(), bn.end(), n) != bn.end();
      }))
    return source + ": the document holds " + listed(an, "<", ">") + " under <" + a.name() +
           ">, none of the game's own (" + listed(bn, "<", ">") + ")";
  // The game reads each kind of element its own holds under the root: a map of no waves, an
  // entity of no graphic, a language list of no language ended the run where it was read.
  for (const std::string& n : bn)
    if (std::find(an.begin(), an.end(), n) == an.end())
      return source + ": the document holds no <" + n + "> under <" + a.name() +
             ">, where the game's own holds " + listed(bn, "<", ">");
  // An art definition's looks and moves are asked for by name: the keeper drawn from another's
  // art lacked her skin and ended the run.
  const std::set<std::string> art = artNames(a);
  for (const std::string& name : artNames(b))
    if (!art.count(name))
      return source + ": the art holds no " + name + " (the game's own holds it, and the game asks for it)";
  return std::string();
}

// The cells of a table's first line.
std::vector<std::string> headerCells(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  std::vector<std::string> cells;
  for (size_t from = 0;;) {
    const size_t tab = line.find('\t', from);
    cells.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
    if (tab == std::string::npos) break;
    from = tab + 1;
  }
  return cells;
}

// The first cells of a table's rows after its first line, as the lookups take them (in capitals).
std::set<std::string> rowKeys(const std::string& text) {
  std::set<std::string> keys;
  size_t from = text.find('\n');
  while (from != std::string::npos && from < text.size()) {
    ++from;
    const size_t end = std::min(text.find('\n', from), text.size());
    std::string key = text.substr(from, std::min(text.find('\t', from), end) - from);
    if (!key.empty() && key.back() == '\r') key.pop_back();
    if (!key.empty()) keys.insert(Conventions::upper(key));
    from = end;
  }
  return keys;
}

bool isNumber(const std::string& cell) {
  return !cell.empty() && cell.find_first_not_of("0123456789.-+") == std::string::npos;
}

// Why a table that reads is still not of the kind of the game's own ("" when it is): where the
// game's own first line names its columns (no cell of it a number), the mod's must name each.
std::string tableKindDamage(const std::string& mine, const std::string& own,
                            const std::string& source) {
  if (mine == own || own.empty() || mine.empty()) return std::string();
  const std::vector<std::string> wanted = headerCells(own), held = headerCells(mine);
  if (std::any_of(wanted.begin(), wanted.end(), [](const auto& c) { return c.empty() || isNumber(c); }))
    return std::string();
  for (const std::string& column : wanted)
    if (std::find(held.begin(), held.end(), column) == held.end())
      return source + ": the table has no column \"" + column + "\" (line 1: " +
             listed(held, "\"", "\"") + ", where the game's own has " + listed(wanted, "\"", "\"") + ")";
  // The game looks its rows up by their first cell (a text's key, a level), as the game's own
  // gives them: a locale table of other keys showed "$key" where the texts belong.
  const std::set<std::string> rows = rowKeys(mine), ownRows = rowKeys(own);
  std::vector<std::string> lacking;
  for (const std::string& key : ownRows)
    if (!rows.count(key)) lacking.push_back(key);
  if (!lacking.empty())
    return source + ": the table has no row " + listed(lacking, "\"", "\"") + " (" +
           std::to_string(lacking.size()) + " of the game's own " + std::to_string(ownRows.size()) +
           " rows)";
  return std::string();
}

// A piece a stitch file names: a picture, or another stitch file composed first.
// Why a mod's dialogue project would not run where the game's trees go ("" when it would): a
// link or variable a run cannot follow, a text node the screen showing it refuses. Measured
// only where the game's own `own` passes (a locale set not read yet holds no key).
std::string projectDamage(const std::string& id, const std::string& mine, const std::string& own,
                          const std::string& source) {
  const auto rule = ModAssetLibrary::textNodeRules().find(id);
  const ModAssetLibrary::TextNodeRule shown =
      rule == ModAssetLibrary::textNodeRules().end() ? ModAssetLibrary::TextNodeRule() : rule->second;
  const auto why = [&](const std::string& text) -> std::optional<std::string> {
    try {
      const auto project = colloquy::Colloquy::fromJSON(colloquy::Colloquy::readDocument(text, source), source);
      if (project) return project->unfollowable(shown);
    } catch (const vellum::core::Error&) {
    }
    return std::nullopt;
  };
  const std::optional<std::string> theirs = why(mine);
  if (!theirs || theirs->empty() || why(own) != std::string()) return std::string();
  return source + ": " + *theirs;
}

// Why a mod's map index puts a site off the world map ("" when not).
std::string siteDamage(const std::string& mine, const std::string& source) {
  const std::string why = IndexData::siteOutside(vellum::xml::XmlElement::parse(mine, source).firstElement());
  return why.empty() ? why : source + ": " + why;
}

bool isStitchName(const std::string& name) { return name.find("stitch.txt") != std::string::npos; }

}  // namespace

std::string ModAssetLibrary::textContentDamage(const std::string& id, const std::string& mine,
                                               const std::string& own, const std::string& source) {
  if (mine == own) return std::string();
  const std::string name = fs::path(id).filename().string();
  if (name == MouthIndex::FILE_NAME) {
    // The talking frames: every portrait the game's own places a mouth on.
    MouthIndex theirs, ours;
    theirs.parseMouthTxt(mine);
    ours.parseMouthTxt(own);
    std::vector<std::string> lacking;
    for (const auto& [portrait, at] : ours.index)
      if (const auto it = theirs.index.find(portrait); at && (it == theirs.index.end() || !it->second))
        lacking.push_back(portrait);
    if (lacking.empty()) return std::string();
    return source + ": the mouth file places no mouth on " + listed(lacking, "\"", "\"") +
           " (the game's own places one on each, and the talk draws it)";
  }
  if (isStitchName(name)) {
    // A picture drawn of pieces: the first gives the base the others go onto, and each is a
    // picture (or stitch file) the game finds, at a place that reads as numbers.
    const size_t slash = id.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : id.substr(0, slash + 1);
    bool base = true;
    size_t line = 0;
    for (const auto& command : UU::stitchCommandsOf(mine)) {
      ++line;
      const std::string piece = command->str.value_or(std::string());
      if (piece.empty()) continue;
      const auto& at = *command->pt;
      if (std::isnan(at.x) || std::isnan(at.y))
        return source + ": the place of \"" + piece + "\" (line " + std::to_string(line) +
               ") is no number";
      std::string pieceId;
      try {
        pieceId = loom::AssetPath::resolve(folder, piece);
      } catch (const vellum::core::Error&) {
        return source + ": the piece \"" + piece + "\" (line " + std::to_string(line) +
               ") lies outside the game's files";
      }
      const char* kind = isStitchName(piece) ? "TEXT" : "IMAGE";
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
  return std::string();
}

std::map<std::string, ModAssetLibrary::TextNodeRule>& ModAssetLibrary::textNodeRules() {
  static std::map<std::string, TextNodeRule> rules;
  return rules;
}

bool ModAssetLibrary::namesAWidget(const std::string& kind) {
  static const std::set<std::string> directives = {
      "include", "inject", "hide",  "show",  "mode",     "position", "change", "default",
      "definition", "variable", "data", "failure", "align", "anchor", "param", "locale", "color"};
  return directives.count(Conventions::lower(kind)) == 0;
}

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
    case Reader::Layout: return xmlDamage(text, source, "layout");
    case Reader::Document: return xmlDamage(text, source, "document");
    case Reader::Json: return jsonDamage(text, source);
    case Reader::Table: return plainTextDamage(text, own, source, true);
    case Reader::Text: return plainTextDamage(text, own, source, false);
    default: return std::string();
  }
}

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
  std::optional<std::string> own = shipped->getText(id);
  if (!own || !textDamage(id, *own, *own, id).empty()) return std::nullopt;
  if (why.empty() && plain) why = textDamage(id, text, *own, path);
  // Measured by the game's own where that holds what it reads itself.
  if (why.empty() && reader == Reader::Text && textContentDamage(id, *own, std::string(), id).empty())
    why = textContentDamage(id, text, *own, path);
  if (why.empty() && reader == Reader::Table) why = tableKindDamage(text, *own, path);
  if (why.empty() && document) why = kindDamage(reader == Reader::Json, text, *own, path, layout);
  if (why.empty() && reader == Reader::Json && text != *own) why = projectDamage(id, text, *own, path);
  if (why.empty() && id == IndexData::INDEX_FILE) why = siteDamage(text, path);
  // The layout's name as an include gives it: "ui/units" for "assets/xml/ui/units.xml".
  const std::string self = layout ? withoutPrefix(id).substr(4, withoutPrefix(id).size() - 8) : std::string();
  if (why.empty() && layout) why = widgetDamage(text, *own, path, self);
  if (why.empty() && layout) why = positionDamage(text, *own, path);
  if (why.empty()) return std::nullopt;
  tellDamage(dir, path, why);
  return own;
}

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
  else if (const std::string bytes = plainTextDamage(text, std::string(), path, false); !bytes.empty())
    why = bytes;
  else if (reader == Reader::Layout && xmlDamage(text, path, noun).empty()) {
    const std::string root = vellum::xml::XmlElement::parse(text, path).firstElement().name();
    if (root != "layout") why = path + ": the layout's root is <" + root + ">, not <layout>";
  }
  if (!why.empty()) throw vellum::core::Error(why);
}

vellum::core::Ref<vellum::display::BitmapData> ModAssetLibrary::standInForDamagedPicture(
    const std::string& id, const std::string& path, const std::string& why) {
  vellum::core::Ref<vellum::display::BitmapData> own = shipped ? shipped->getImage(id) : nullptr;
  if (own) tellDamage(dir, path, why);
  return own;
}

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

std::string ModAssetLibrary::resolve(const std::string& id) {
  checkId(id);
  std::string rel = withoutPrefix(id);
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

std::optional<std::vector<uint8_t>> ModAssetLibrary::getBytes(const std::string& id) {
  std::string path = resolve(id);
  if (path.empty()) return fallBackToDefault ? fallback->getBytes(id) : std::nullopt;
  // A sound is read as bytes and decoded later: one plainly no whole sound is answered with the
  // game's own.
  if (readerOf(id) == Reader::Sound && shipped && shipped->exists(id, "SOUND"))
    if (const std::string why = structureDamage(path, Structure::Sound); !why.empty())
      if (auto own = shipped->getBytes(id)) {
        tellDamage(dir, path, why);
        return own;
      }
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ModAssetLibrary::sourceOf(const std::string& id) {
  const auto mod = std::dynamic_pointer_cast<ModAssetLibrary>(loom::Assets::getLibrary("default"));
  if (!mod) return id;
  const std::string path = mod->resolve(id);
  if (path.empty() || (mod->shipped && (mod->gamesOwn.count(id) || mod->_standIns.count(id) ||
                                        damagedFilesTold().count(path))))
    return id;
  return path;
}

std::optional<std::vector<uint8_t>> ModAssetLibrary::gamesOwnBytes(const std::string& id) {
  const auto mod = std::dynamic_pointer_cast<ModAssetLibrary>(loom::Assets::getLibrary("default"));
  if (!mod) return loom::Assets::getBytes(id);
  if (!mod->shipped || !mod->shipped->exists(id)) return std::nullopt;
  return mod->shipped->getBytes(id);
}

void ModAssetLibrary::standIn(const std::string& id, const std::string& why) {
  _standIns[id] = why;
}

std::vector<std::string> ModAssetLibrary::documentIds() {
  std::vector<std::string> ids;
  if (!shipped) return ids;
  std::error_code ec;
  const fs::path root = fs::canonical(dir, ec);
  if (ec) return ids;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string id = std::string(PREFIX) + it->path().lexically_relative(root).generic_string();
    if (readerOf(id) == Reader::Document && shipped->exists(id) && check(id)) ids.push_back(id);
  }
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

vellum::core::Ref<vellum::display::BitmapData> ModAssetLibrary::getImage(const std::string& id) {
  std::string path = resolve(id);
  if (path.empty()) return fallBackToDefault ? fallback->getImage(id) : nullptr;
  if (shipped && picturesRefused().count(id))
    if (auto own = shipped->getImage(id)) return own;
  std::string why = pictureDamage(path);
  if (why.empty()) {
    try {
      return vellum::display::BitmapData::fromBytes(vellum::display::ImageCodec::readFile(path));
    } catch (const vellum::core::Error& e) {
      why = path + ": the picture cannot be decoded: " + e.message();
    }
  }
  return standInForDamagedPicture(id, path, why);
}

std::string ModAssetLibrary::imageFile(const std::string& id) {
  std::string path = resolve(id);
  if (path.empty()) return fallBackToDefault ? fallback->imageFile(id) : std::string();
  if (shipped && picturesRefused().count(id)) return shipped->imageFile(id);
  // The file is decoded later, away from here: one that is plainly no whole picture is answered
  // with the game's own, as getImage answers it (none when the game's is not decoded ahead).
  if (const std::string why = pictureDamage(path);
      !why.empty() && shipped && shipped->exists(id, "IMAGE")) {
    tellDamage(dir, path, why);
    return shipped->imageFile(id);
  }
  return path;
}

bool ModAssetLibrary::refusePicture(const std::string& id, const std::string& why) {
  const std::string path = resolve(id);
  if (path.empty()) return fallBackToDefault && fallback->refusePicture(id, why);
  if (!shipped || !shipped->exists(id, "IMAGE") || !shipped->getImage(id)) return false;
  picturesRefused().insert(id);
  tellDamage(dir, path, path + ": " + why);
  return true;
}

vellum::core::Ref<loom::text::Font> ModAssetLibrary::getFont(const std::string& id) {
  std::string path = resolve(id);
  if (path.empty()) return fallBackToDefault ? fallback->getFont(id) : nullptr;
  if (const std::string why = structureDamage(path, Structure::Font); !why.empty() && shipped)
    if (auto own = shipped->getFont(id)) {
      tellDamage(dir, path, why);
      return own;
    }
  return loom::text::Font::fromFile(path);
}

vellum::core::Ref<loom::audio::AudioBuffer> ModAssetLibrary::getAudioBuffer(const std::string& id) {
  std::string path = resolve(id);
  if (path.empty()) return fallBackToDefault ? fallback->getAudioBuffer(id) : nullptr;
  if (const std::string why = structureDamage(path, Structure::Sound); !why.empty() && shipped)
    if (auto own = shipped->getAudioBuffer(id)) {
      tellDamage(dir, path, why);
      return own;
    }
  return loom::audio::AudioBuffer::fromFile(path);
}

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
  for (auto& id : base)
    if (seen.insert(id).second) result.push_back(std::move(id));
  return result;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::ModAssetLibrary, "com.corvanta.vexil.ModAssetLibrary",
                    loom::AssetLibrary) {}
