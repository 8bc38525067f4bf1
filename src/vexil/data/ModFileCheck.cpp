#include "vexil/data/ModFileCheck.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "colloquy/Colloquy.h"
#include "colloquy/TreeNodeBranch.h"
#include "colloquy/TreeNodeSet.h"
#include "kite/KtG.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/U.h"
#include "loom/text/Font.h"
#include "loom/text/FontFace.h"
#include "vellum/core/Error.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/ImageCodec.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

namespace fs = std::filesystem;

// Why the text gives no XML document ("" when it does), naming `source`; `noun` is what the
// document is to the game ("layout", "document").
std::string ModFileCheck::xmlDamage(const std::string& text, const std::string& source, const std::string& noun) {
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

std::string ModFileCheck::jsonDamage(const std::string& text, const std::string& source) {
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

namespace {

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

}  // namespace
// Why a mod's plain text or table cannot take the place of the game's own `own` ("" when it
// can): empty, not text (a picture's bytes, say), or cut short. A file is taken as cut short
// where the game's own shows it whole: its last line lacks the line break every line of the
// game's own ends in, or a row of a table lacks cells every row of the game's own has.
std::string ModFileCheck::plainTextDamage(const std::string& text, const std::string& own,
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

namespace {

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

}  // namespace
// The structure's verdict on a file, kept while the file keeps its size and time.
std::string ModFileCheck::structureDamage(const std::string& path, Structure kind) {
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

std::string ModFileCheck::pictureDamage(const std::string& path) { return structureDamage(path, Structure::Picture); }

namespace {

// The widgets a layout names, with their kind, in the order written.
void namedWidgets(const vellum::xml::XmlElement& element,
                  std::vector<std::pair<std::string, std::string>>& found) {
  for (const vellum::xml::XmlElement& child : element.elements()) {
    const std::string kind = Conventions::lower(child.name());
    if (!ModFileCheck::namesAWidget(kind)) continue;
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

}  // namespace
// Why a mod's layout that reads still cannot take the place of the game's own ("" when it can):
// a widget the game's own names that it lacks, or holds as another kind (the screens ask their
// layout for such widgets by name, and one missing ended the run); then definitionDamage.
// `self` is the layout's name as an include names it.
std::string ModFileCheck::widgetDamage(const std::string& mine, const std::string& own, const std::string& source,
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

namespace {

// Why a mod's layout puts a widget the game's own names outside the window ("" when it does
// not): its own place, or a <position> of it, as KtUI::positionOutside judges it.
std::string positionOutside(const vellum::xml::XmlElement& element, const std::set<std::string>& names) {
  for (const vellum::xml::XmlElement& child : element.elements()) {
    const std::string kind = Conventions::lower(child.name());
    const auto name = child.optionalAttribute("name");
    if (name && names.count(*name) && (kind == "position" || ModFileCheck::namesAWidget(kind)))
      if (const std::string outside = kite::addons::ui::KtUI::positionOutside(child); !outside.empty())
        return "the widget \"" + *name + "\" at " + outside;
    if (std::string why = positionOutside(child, names); !why.empty()) return why;
  }
  return std::string();
}

// The verdict on a mod's file kept while `key` (its text, and what else it was judged by) stays:
// a screen asks again at every opening. None while `guard` is judged within its own judging (a
// reader that asks the library again while it reads, a layout that includes itself).
using Verdicts = std::map<std::string, std::pair<std::string, std::string>>;  // source: key, why
template <typename Judge>
std::string keptVerdict(Verdicts& verdicts, std::set<std::string>& judging,
                        const std::string& guard, const std::string& source, const std::string& key,
                        const Judge& judge) {
  if (const auto it = verdicts.find(source); it != verdicts.end() && it->second.first == key)
    return it->second.second;
  if (!judging.insert(guard).second) return std::string();
  struct Done {
    std::set<std::string>& judging;
    const std::string& guard;
    ~Done() { judging.erase(guard); }
  } done{judging, guard};
  std::string why = judge();
  verdicts[source] = {key, why};
  return why;
}

// The first widget a player clicks or reads that the mod's layout places outside the window
// where the game's own places it inside, as the layout's loader places them at the window's
// size; kept by the texts and the size.
std::string placedAt(const std::string& source, const std::string& mine, const std::string& own,
                     const std::set<std::string>& names) {
  static Verdicts verdicts;
  static thread_local std::set<std::string> judging;
  const std::string key = std::to_string(kite::KtG::width) + "x" +
                          std::to_string(kite::KtG::height) + "\n" + std::to_string(mine.size()) +
                          "\n" + mine + own;
  return keptVerdict(verdicts, judging, source, source, key, [&] {
    using kite::addons::ui::KtUI;
    const auto theirs =
        KtUI::placedOutside(vellum::xml::XmlElement::parse(mine, source).firstElement(), names);
    if (theirs.empty()) return std::string();
    const auto ours =
        KtUI::placedOutside(vellum::xml::XmlElement::parse(own, source).firstElement(), names);
    for (const auto& [name, where] : theirs)
      if (!ours.count(name)) return where;
    return std::string();
  });
}

}  // namespace

std::string ModFileCheck::positionDamage(const std::string& mine, const std::string& own,
                                         const std::string& source) {
  if (mine == own) return std::string();
  std::vector<std::pair<std::string, std::string>> wanted;
  namedWidgets(vellum::xml::XmlElement::parse(own, source).firstElement(), wanted);
  std::set<std::string> names;
  for (const auto& widget : wanted) names.insert(widget.first);
  std::string why =
      positionOutside(vellum::xml::XmlElement::parse(mine, source).firstElement(), names);
  if (why.empty()) why = placedAt(source, mine, own, names);
  return why.empty() ? why : source + ": " + why;
}

std::map<std::string, ModFileCheck::TextNodeRule>& ModFileCheck::textNodeRules() {
  static std::map<std::string, TextNodeRule> rules;
  return rules;
}

std::string ModFileCheck::projectDamage(const std::string& id, const std::string& mine,
                                        const std::string& own, const std::string& source) {
  const auto rule = textNodeRules().find(id);
  const TextNodeRule shown = rule == textNodeRules().end() ? TextNodeRule() : rule->second;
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

namespace {

// The names of an element's children, each once, in the order first written.
std::vector<std::string> childNames(const vellum::xml::XmlElement& element) {
  std::vector<std::string> names;
  for (const vellum::xml::XmlElement& child : element.elements())
    if (std::find(names.begin(), names.end(), child.name()) == names.end())
      names.push_back(child.name());
  return names;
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

}  // namespace
// Why a document that reads is still not of the kind of the game's own `own` ("" when it is):
// a file of another kind under its name (the tips where the items belong) read as empty with
// no word and ended the run later. A document is of its kind when its root is the game's own
// root and it holds every kind of element the game's own holds under it (the root `data` is
// shared by many kinds); a JSON document when its top is of the same sort and, where both are
// objects with members, they share some, and a dialogue project holds the trees of the game's
// own. A layout's elements are its widgets, checked by name (widgetDamage).
std::string ModFileCheck::kindDamage(bool json, const std::string& mine, const std::string& own,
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
      return source + ": the document holds " + ModFileCheck::listed(ak, "\"", "\"") + ", none of the game's own (" +
             ModFileCheck::listed(bk, "\"", "\"") + ")";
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
    return source + ": the document holds " + ModFileCheck::listed(an, "<", ">") + " under <" + a.name() +
           ">, none of the game's own (" + ModFileCheck::listed(bn, "<", ">") + ")";
  // The game reads each kind of element its own holds under the root: a map of no waves, an
  // entity of no graphic, a language list of no language ended the run where it was read.
  for (const std::string& n : bn)
    if (std::find(an.begin(), an.end(), n) == an.end())
      return source + ": the document holds no <" + n + "> under <" + a.name() +
             ">, where the game's own holds " + ModFileCheck::listed(bn, "<", ">");
  // An art definition's looks and moves are asked for by name: the keeper drawn from another's
  // art lacked her skin and ended the run.
  const std::set<std::string> art = artNames(a);
  for (const std::string& name : artNames(b))
    if (!art.count(name))
      return source + ": the art holds no " + name + " (the game's own holds it, and the game asks for it)";
  return std::string();
}

namespace {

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

}  // namespace
// Why a table that reads is still not of the kind of the game's own ("" when it is): where the
// game's own first line names its columns (no cell of it a number), the mod's must name each.
std::string ModFileCheck::tableKindDamage(const std::string& mine, const std::string& own,
                            const std::string& source) {
  if (mine == own || own.empty() || mine.empty()) return std::string();
  const std::vector<std::string> wanted = headerCells(own), held = headerCells(mine);
  if (std::any_of(wanted.begin(), wanted.end(), [](const auto& c) { return c.empty() || isNumber(c); }))
    return std::string();
  for (const std::string& column : wanted)
    if (std::find(held.begin(), held.end(), column) == held.end())
      return source + ": the table has no column \"" + column + "\" (line 1: " +
             ModFileCheck::listed(held, "\"", "\"") + ", where the game's own has " + ModFileCheck::listed(wanted, "\"", "\"") + ")";
  // The game looks its rows up by their first cell (a text's key, a level), as the game's own
  // gives them: a locale table of other keys showed "$key" where the texts belong.
  const std::set<std::string> rows = rowKeys(mine), ownRows = rowKeys(own);
  std::vector<std::string> lacking;
  for (const std::string& key : ownRows)
    if (!rows.count(key)) lacking.push_back(key);
  if (!lacking.empty())
    return source + ": the table has no row " + ModFileCheck::listed(lacking, "\"", "\"") + " (" +
           std::to_string(lacking.size()) + " of the game's own " + std::to_string(ownRows.size()) +
           " rows)";
  return std::string();
}

// A piece a stitch file names: a picture, or another stitch file composed first.
bool ModFileCheck::isStitchName(const std::string& name) { return name.find("stitch.txt") != std::string::npos; }


std::string ModFileCheck::listed(const std::vector<std::string>& names, const char* open, const char* close) {
  std::string out;
  constexpr size_t NAMED = 4;
  for (size_t i = 0; i < names.size() && i < NAMED; ++i)
    out += (i ? ", " : "") + std::string(open) + names[i] + close;
  if (names.size() > NAMED) out += ", ...";
  return out;
}

bool ModFileCheck::namesAWidget(const std::string& kind) {
  static const std::set<std::string> directives = {
      "include", "inject", "hide",  "show",  "mode",     "position", "change", "default",
      "definition", "variable", "data", "failure", "align", "anchor", "param", "locale", "color"};
  return directives.count(Conventions::lower(kind)) == 0;
}

namespace {

std::vector<std::pair<std::string, ModFileCheck::ValueRule>>& valueRules() {
  static std::vector<std::pair<std::string, ModFileCheck::ValueRule>> rules;
  return rules;
}

std::vector<std::pair<std::string, ModFileCheck::TextRule>>& textRules() {
  static std::vector<std::pair<std::string, ModFileCheck::TextRule>> rules;
  return rules;
}

std::vector<std::pair<std::string, ModFileCheck::PictureRule>>& pictureRules() {
  static std::vector<std::pair<std::string, ModFileCheck::PictureRule>> rules;
  return rules;
}

// A rule's id names one file, or with a closing "/" every file directly in that folder.
bool ruleMatches(const std::string& match, const std::string& id) {
  return match == id || (match.ends_with('/') && id.rfind(match, 0) == 0 &&
                         id.find('/', match.size()) == std::string::npos);
}

}  // namespace

bool ModFileCheck::addTextRule(const std::string& prefix, TextRule rule) {
  textRules().emplace_back(prefix, rule);
  return true;
}

bool ModFileCheck::addValueRule(const std::string& id, ValueRule rule) {
  valueRules().emplace_back(id, rule);
  return true;
}

std::string ModFileCheck::fromSource(const std::string& message, const std::string& id,
                                     const std::string& source) {
  if (message.rfind(source, 0) == 0 && message.find(source, 1) == std::string::npos) return message;
  // A reader that names the mod's file after its own context ("assets/xml/spells.xml: <mod's
  // file>: ..."): told from the last naming of it on.
  if (const size_t at = message.rfind(source); at != std::string::npos)
    return source + message.substr(at + source.size());
  // A reader that names the file after its own context ("assets/xml/stats.xml: assets/tables/
  // exp.tsv line 3: ..."): told from the last naming of the file on.
  if (const size_t at = message.rfind(id); at != std::string::npos && at > 0)
    return source + message.substr(at + id.size());
  // The reader names the file by its id, with or without the asset folder's "assets/".
  const std::string bare = id.rfind("assets/", 0) == 0 ? id.substr(7) : id;
  for (const std::string& named : {id, bare})
    if (!named.empty() && message.rfind(named, 0) == 0) return source + message.substr(named.size());
  return source + ": " + message;
}

namespace {

thread_local bool notYet = false;

}  // namespace

void ModFileCheck::notJudgedYet() {
  notYet = true;
}

std::string ModFileCheck::valueDamage(const std::string& id, const std::string& text,
                                      const std::string& source) {
  std::vector<ValueRule> rules;
  for (const auto& [match, rule] : valueRules())
    if (ruleMatches(match, id)) rules.push_back(rule);
  std::vector<TextRule> texts;
  for (const auto& [prefix, rule] : textRules())
    if (id.rfind(prefix, 0) == 0) texts.push_back(rule);
  if (rules.empty() && texts.empty()) return std::string();
  // Kept by the text: a map is read at every preview and battle. A reader asks the library
  // again while it reads (an entity's art, the map its waves walk): the file in question is not
  // checked again within its own check.
  static Verdicts verdicts;
  static thread_local std::set<std::string> checking;
  bool deferred = false;
  std::string verdict = keptVerdict(verdicts, checking, id, source, text, [&] {
    const bool outer = std::exchange(notYet, false);
    struct Back {
      bool outer;
      bool& deferred;
      ~Back() { deferred = std::exchange(notYet, outer); }
    } back{outer, deferred};
    std::string why;
    try {
      if (!rules.empty()) {
        const vellum::xml::XmlElement root =
            vellum::xml::XmlElement::parse(text, source).firstElement();
        for (ValueRule rule : rules)
          if (why = rule(id, root); !why.empty()) break;
      }
      for (TextRule rule : texts)
        if (why.empty()) why = rule(id, text);
    } catch (const std::exception& e) {
      why = e.what();
    }
    return why.empty() ? why : fromSource(why, id, source);
  });
  if (deferred && verdict.empty()) verdicts.erase(source);
  return verdict;
}

bool ModFileCheck::addPictureRule(const std::string& id, PictureRule rule) {
  pictureRules().emplace_back(id, rule);
  return true;
}

bool ModFileCheck::hasPictureRule(const std::string& id) {
  return std::any_of(pictureRules().begin(), pictureRules().end(),
                     [&](const auto& r) { return ruleMatches(r.first, id); });
}

std::string ModFileCheck::pictureValueDamage(const std::string& id, const std::string& path,
                                             const vellum::display::BitmapData* decoded) {
  if (!hasPictureRule(id)) return std::string();
  struct Seen {
    uintmax_t size;
    fs::file_time_type time;
    std::string why;
  };
  static std::map<std::string, Seen> seen;
  std::error_code ec;
  const uintmax_t size = fs::file_size(path, ec);
  const fs::file_time_type time = ec ? fs::file_time_type() : fs::last_write_time(path, ec);
  if (ec) return std::string();
  if (const auto it = seen.find(path);
      it != seen.end() && it->second.size == size && it->second.time == time)
    return it->second.why;
  std::string why;
  try {
    vellum::core::Ref<vellum::display::BitmapData> read;
    if (!decoded) {
      read = vellum::display::BitmapData::fromBytes(vellum::display::ImageCodec::readFile(path));
      decoded = read.get();
    }
    if (!decoded) return std::string();
    for (const auto& [match, rule] : pictureRules()) {
      if (!ruleMatches(match, id)) continue;
      const std::optional<std::string> verdict = rule(id, *decoded);
      // Not judged yet: asked again later.
      if (!verdict) return std::string();
      if (!verdict->empty()) {
        why = *verdict;
        break;
      }
    }
  } catch (const std::exception& e) {
    why = e.what();
  }
  if (!why.empty()) why = fromSource(why, id, path);
  seen[path] = {size, time, why};
  return why;
}

}  // namespace com::corvanta::vexil
