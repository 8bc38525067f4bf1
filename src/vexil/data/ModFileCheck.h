#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "vellum/core/Callable.h"

#include "vellum/xml/XmlElement.h"

namespace colloquy {
class TreeNodeText;
}
namespace vellum::display {
class BitmapData;
}

namespace com::corvanta::vexil {

// What a mod's file must hold and say for the game to take it in place of its own, decided here
// and asked by ModAssetLibrary: one check a file kind (picture, font and sound by their
// structure; document, layout, dialogue project, table and plain text by what reads and by the
// game's own of the same id), and the readers' own checks of the values a document gives, which
// each reader installs for its files from its own folder (addValueRule), so a reader's check is a
// mod's check too. Every verdict is "" for a file that can stand, or the line that tells why,
// starting with the file as the player is shown it.
class ModFileCheck {
 public:
  ModFileCheck() = delete;

  // --- structure: pictures, fonts, sounds ---
  enum class Structure { Picture, Font, Sound };
  // The structure's verdict on the file at `path`, kept while the file keeps its size and time.
  static std::string structureDamage(const std::string& path, Structure kind);
  static std::string pictureDamage(const std::string& path);

  // --- documents, dialogue projects, layouts ---
  // Why the text gives no XML document, naming `source`; `noun` is what the document is to the
  // game ("layout", "document").
  static std::string xmlDamage(const std::string& text, const std::string& source,
                               const std::string& noun);
  static std::string jsonDamage(const std::string& text, const std::string& source);
  // Why a document that reads is still not of the kind of the game's own `own` (its root, the
  // kinds of element under it, an art's looks, a dialogue project's trees and what they set).
  static std::string kindDamage(bool json, const std::string& mine, const std::string& own,
                                const std::string& source, bool layout);
  // Why a layout lacks a widget, definition or unit of the game's own; `self` is its name as an
  // include names it.
  static std::string widgetDamage(const std::string& mine, const std::string& own,
                                  const std::string& source, const std::string& self);
  // Whether a layout's element of that tag is a widget, whose name a screen may ask for.
  static bool namesAWidget(const std::string& kind);
  // Why a mod's layout puts a widget the game's own names outside the window (its own place or a
  // <position> of it): the control would be out of reach.
  static std::string positionDamage(const std::string& mine, const std::string& own,
                                    const std::string& source);
  // What the screen that shows a dialogue project's text nodes asks of each ("" when it can show
  // it; else why: a key no locale table holds, a voice naming nothing), by the project's id. The
  // screens set theirs at start.
  using TextNodeRule = vellum::core::Callable<std::string(const colloquy::TreeNodeText&)>;
  static std::map<std::string, TextNodeRule>& textNodeRules();
  // Why a mod's dialogue project would not run where the game's trees go: a link or variable a
  // run cannot follow, a text node the screen showing it refuses. Measured only where the game's
  // own `own` passes (a locale set not read yet holds no key).
  static std::string projectDamage(const std::string& id, const std::string& mine,
                                   const std::string& own, const std::string& source);

  // --- tables and plain texts ---
  // Empty, not text, or cut short where the game's own `own` is whole.
  static std::string plainTextDamage(const std::string& text, const std::string& own,
                                     const std::string& source, bool table);
  // A table lacking a column or a row the game's own names.
  static std::string tableKindDamage(const std::string& mine, const std::string& own,
                                     const std::string& source);
  // A piece a stitch file names: a picture, or another stitch file composed first.
  static bool isStitchName(const std::string& name);

  // Up to four names, each between `open` and `close`, then ", ..." for the rest.
  static std::string listed(const std::vector<std::string>& names, const char* open,
                            const char* close);

  // --- values ---
  // A reader's own check of the values it reads from a document: given the document's root as a
  // mod's file gives it, it reads it as the game would, with nothing kept (a dry run), and throws
  // the reader's refusal (or returns it; "" when the reader takes every value).
  using ValueRule = std::string (*)(const std::string& id, const vellum::xml::XmlElement& root);
  // Installs the rule for the id, or for every document of a folder when `id` ends in "/".
  // Called by a namespace-scope registrar of the reader's folder; true, for the registrar.
  static bool addValueRule(const std::string& id, ValueRule rule);
  // A reader's check that reads the file's whole text, a table's too: the start-up's reading run
  // dry over the game's other files. Installed for every id that begins with `prefix`; the rule
  // passes over the ids it does not read ("").
  using TextRule = std::string (*)(const std::string& id, const std::string& text);
  static bool addTextRule(const std::string& prefix, TextRule rule);
  // The first refusal of the id's rules on the text, told as from `source` (the reader's own
  // naming of the id, or of the game's path, made the mod's path); "" when every rule takes it.
  static std::string valueDamage(const std::string& id, const std::string& text,
                                 const std::string& source);
  // Called by a value rule that cannot judge yet (the data it measures by not read): its "" is
  // not kept, and the text is judged again when next asked for.
  static void notJudgedYet();
  // A reader's message told as from `source`: the id (or "assets/" path) it starts with
  // replaced, or `source` put first.
  static std::string fromSource(const std::string& message, const std::string& id,
                                const std::string& source);

  // --- what a picture lays out ---
  // A reader's own check of what it reads from a picture (a battle map's track): "" when it
  // takes the picture, else why; none when it cannot judge yet (the data it measures by not
  // read), and the picture is judged again when next asked for.
  using PictureRule = std::optional<std::string> (*)(const std::string& id,
                                                     const vellum::display::BitmapData& picture);
  // Installs the rule for the id, or for every picture of a folder when `id` ends in "/".
  static bool addPictureRule(const std::string& id, PictureRule rule);
  static bool hasPictureRule(const std::string& id);
  // The first refusal of the id's rules on the picture at `path` (decoded here unless given),
  // starting with `path`; kept while the file keeps its size and time.
  static std::string pictureValueDamage(const std::string& id, const std::string& path,
                                        const vellum::display::BitmapData* decoded = nullptr);
};

}  // namespace com::corvanta::vexil
