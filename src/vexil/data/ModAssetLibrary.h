#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "loom/AssetLibrary.h"

namespace com::corvanta::vexil {

// The asset library of the active mod, registered as "default" in the built-in library's
// place. An id the mod folder holds a file for is answered from that file ("assets/" taken off
// the front: the mod folder mirrors the asset folder without that level); any other id goes
// to the fallback, the built-in library, when there is one. Every lookup asks the file
// system, so a file added to the mod later is served at once.
//
// Only a regular file that really lies inside the mod folder answers: the id must pass the
// asset library's checks, and a link that leads out of the folder counts as no file.
class ModAssetLibrary : public loom::AssetLibrary {
  VELLUM_CLASS(ModAssetLibrary)
 public:
  void init(const std::string& dir, const vellum::core::Ref<loom::AssetLibrary>& fallback);

  std::string dir;
  bool fallBackToDefault = false;
  vellum::core::Ref<loom::AssetLibrary> fallback;
  // The asset type of every entry directly inside the mod folder at construction, by name.
  std::map<std::string, std::string> type;
  // The game's own files, whose layout stands in for one of the mod's that cannot be read: the
  // fallback, or (for a mod that keeps none) the built-in library State_Init sets here.
  vellum::core::Ref<loom::AssetLibrary> shipped;

  bool exists(const std::string& id, const std::string& type = std::string()) override;
  bool isLocal(const std::string& id, const std::string& type = std::string()) override;
  std::string getPath(const std::string& id) override;
  std::optional<std::vector<uint8_t>> getBytes(const std::string& id) override;
  std::optional<std::string> getText(const std::string& id) override;
  vellum::core::Ref<vellum::display::BitmapData> getImage(const std::string& id) override;
  std::string imageFile(const std::string& id) override;
  // A mod's picture too small for what the game cuts from it: the game's own serves the id from
  // then on (getImage, imageFile), told once as a damaged file is; false where the mod has no
  // picture of the id or the game none to stand in.
  bool refusePicture(const std::string& id, const std::string& why) override;
  vellum::core::Ref<loom::text::Font> getFont(const std::string& id) override;
  vellum::core::Ref<loom::audio::AudioBuffer> getAudioBuffer(const std::string& id) override;
  // The mod's own top-level names (only those that exist for the type, when one is given),
  // then the fallback's ids that are not among them.
  std::vector<std::string> list(const std::string& type = std::string()) override;

  // A damaged file of the mod the game's own stands in for: `file` its path, `name` the mod's
  // folder and the file within it (as the player is shown it), `why` the line that tells it,
  // starting with `file` and naming the place.
  struct Damage {
    std::string file, name, why;
  };
  // The mod's damaged files found since the last call (layouts, data, tables, pictures, fonts,
  // sounds), each once a run: the game tells them at the end of a step.
  static std::vector<Damage> takeDamagedFiles();

  // How the library tells a damaged file of that id from a whole one, by its place and
  // extension: an XML document (Tiled's maps and tile sets among them), a layout (an XML
  // document of "assets/xml/ui/" whose widgets are checked too), a JSON document (a dialogue
  // too), a table, a plain text, a picture, a font, a sound; None for a kind it cannot tell.
  enum class Reader { None, Document, Layout, Json, Table, Text, Picture, Font, Sound };
  static Reader readerOf(const std::string& id);

  // Why a text of that id cannot stand as a file of its kind ("" when it can), naming `source`:
  // an XML or JSON document (a dialogue) that does not read, a plain text or table that is
  // empty, no text or cut short where `own`, the game's own text, is whole.
  static std::string textDamage(const std::string& id, const std::string& text,
                                const std::string& own, const std::string& source);

  // Why a plain text of the mod that reads still lacks what the game reads from its own `own`
  // ("" when it holds it), by the file's name: a mouth file a place for every portrait the
  // game's own places a mouth on; a stitch file a first picture to draw onto and, on every
  // line, a picture (or stitch file) that is there at a place that reads; any other text (the
  // title's meta line) something to show.
  std::string textContentDamage(const std::string& id, const std::string& mine,
                                const std::string& own, const std::string& source);

  // Whether a layout's element of that tag is a widget, whose name a screen may ask for: every
  // one but the directives (includes, modes, shows and hides...), whose names point elsewhere.
  static bool namesAWidget(const std::string& kind);

  // Answers the id with the game's own text from now on, told once by the mod's file as `why`
  // says (starting with the mod's file): a data file the game reads whole but that lacks a
  // name the game's other files give, found by the start-up's check of the data set.
  void standIn(const std::string& id, const std::string& why);
  // Ids answered with the game's own text with no word: what a check of the data set with only
  // some of the mod's files reads in the others' place.
  std::set<std::string> gamesOwn;
  // The ids of the mod's XML documents but layouts that the game has its own of, sorted.
  std::vector<std::string> documentIds();
  // The ids of every text file of the mod (documents, layouts, dialogue projects, tables, plain
  // texts) that the game has its own of, sorted: what a check of one of them reads as the game's.
  std::vector<std::string> textIds();

  // The file the active library serves the id's text from, as an error about what it holds
  // names it: the mod's file, or the id where the mod has none or the game's own stands in.
  static std::string sourceOf(const std::string& id);

  // The game's own bytes of the id, whatever a mod holds: the active mod's game files, or the
  // active library where no mod is active. What the game lays out by its own files (the world
  // map's ground) is measured on them.
  static std::optional<std::vector<uint8_t>> gamesOwnBytes(const std::string& id);

  // Fills `type` from one listing of the mod folder.
  virtual void initTypes();
  // Whether the mod folder holds a regular file for the id, inside the folder.
  virtual bool check(const std::string& id);
  // The path under the mod folder that stands for the id, whether or not it exists.
  virtual std::string file(const std::string& id);
  // The type the table of extensions gives a name (the part after its first ".").
  static std::string typeOfName(const std::string& name);

 private:
  // The ids of the mod's files of those kinds that the game has its own of, sorted.
  std::vector<std::string> idsOf(std::initializer_list<Reader> kinds);
  // The checked file's real path, or empty when the mod has none for the id.
  std::string resolve(const std::string& id);
  // The game's own text of an id whose text in the mod cannot be read as its kind (textDamage),
  // or is of another kind than the game's own (another root, none of the elements the game's
  // own holds under it, a table lacking one of its columns; a layout of "assets/xml/ui/" also
  // when it lacks a widget the game's own names, or holds it as another kind): the damage is
  // queued to be told once a run (takeDamagedFiles), naming the mod's file and the place or the
  // widget, and the run goes on with the game's own file, whole, wherever it is read (a screen,
  // a panel built later, a data table, an included document). None for a text that reads, or
  // one the game lacks or cannot read either.
  std::optional<std::string> standInForDamagedFile(const std::string& id, const std::string& text);
  // What standIn was told, by id.
  std::map<std::string, std::string> _standIns;
  // Refuses a mod's own layout, XML document or plain text with no file of the game's beside
  // it that holds no document or text (empty, not text) or, for a layout, another root than
  // <layout>, naming the mod's file as a document that does not read is refused: its reader
  // would take it as none, and the part it makes was left out with no word.
  void refuseOwnDocument(const std::string& id, const std::string& text);
  // The game's own picture of the id, for the mod's that cannot be decoded (told as above);
  // none when the game has none. A font or sound of the mod plainly no whole one of its kind
  // (getFont, getBytes, getAudioBuffer) is answered with the game's own the same way.
  vellum::core::Ref<vellum::display::BitmapData> standInForDamagedPicture(const std::string& id,
                                                                          const std::string& path,
                                                                          const std::string& why);
};

}  // namespace com::corvanta::vexil
