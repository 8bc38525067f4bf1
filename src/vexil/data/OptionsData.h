#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/enums/GraphicStyle.h"

namespace kite::math {
class KtPoint;
}

namespace com::corvanta::vexil {

// A settings tree: one node per element of its defaults file, each with an optional typed
// value ("bool", "int", "float", "string", "point") and metadata ("range", "step", "choices"),
// reached by dotted keys ("video.screen.size"). The user file lays "value" attributes over it
// and is written back whole. A key that leads nowhere answers null, "", false and 0.
class OptionsData : public vellum::core::Object {
  VELLUM_CLASS(OptionsData)
 public:
  using Ref = vellum::core::Ref<OptionsData>;

  // `source`: null for the default options file (its first element), an asset id, or a map
  // tree (nested maps; each other value a leaf typed by its kind, a KtPoint a point). A
  // defaults file that cannot be read leaves the node empty.
  void init(vellum::core::Dynamic source = vellum::core::Dynamic(), bool useFirstElement = false);
  // Builds the node from an element (or the document level, whose root becomes its child).
  void init(const vellum::xml::XmlElement& source, bool useFirstElement = false);

  // Why the defaults file of the last init from an asset id could not be used (it would not
  // read, is no XML or holds no element), naming the file; "" when it was used or there was
  // none. The tree is then empty.
  std::string defaultsProblem;

  // Limits on what a user file controls.
  static constexpr size_t MAX_USER_FILE_BYTES = size_t{1} << 20;
  static constexpr size_t MAX_VALUE_BYTES = 4096;
  // The most a defaults file may hold.
  static constexpr size_t MAX_DEFAULTS_BYTES = size_t{4} << 20;

  std::string name;
  // No user file was read; the language settings keep it until they are first written.
  bool isNew = false;
  // The name of the root element of the user file read last; "" while none was.
  std::string userRoot;
  // The elements (paths from the file's root) whose values the last loadUserValues refused.
  std::vector<std::string> refusedOnLoad;
  // Null when the element had no child element / no attribute.
  std::shared_ptr<std::map<std::string, Ref, std::less<>>> children;
  vellum::core::Ref<vellum::core::DynamicMap> values;
  std::string value_type;
  // The text the user file gave this node's value, as written; none when the value is the
  // defaults' or was set since.
  std::optional<std::string> readAs;
  // The value is left out of the written file (leaveUnwrittenUntilSet).
  bool unwritten = false;

  // Lays the user's values over the tree: only "value" attributes of elements that name a
  // node count, read by the node's type. A value the game would pass over keeps the default,
  // with one line on stderr naming the file and element, and the element in refusedOnLoad: a
  // number option's value that is no number (the whole text one plain decimal) or out of its
  // "range", a yes or no that is neither ("true", "false", "1" or "0"), a text none of its
  // choices, a pair that is no two finite numbers (but the window's size, "form" "window"),
  // and a key binding that names no key of the keyboard or no button or stick of a
  // pad; NaN is never stored. False when there is no element, or when the root is not named
  // as the tree and holds none of its settings. `source` names the file in errors; a value
  // over MAX_VALUE_BYTES is refused as the others are.
  virtual bool loadUserValues(const vellum::xml::XmlElement& xml, const std::string& source = "");
  // Reads a user file's text (at most MAX_USER_FILE_BYTES) and lays it over the tree; the
  // system's error naming `source` when it is too large or not XML, nothing applied then.
  virtual bool loadUserText(const std::string& text, const std::string& source);
  // The whole user file: declaration line, then every node with its value, tab-indented; a
  // value held for the run is written as it was before.
  virtual std::string userValuesToXMLString();
  // The text the user file gave the option of a dotted key, as written; none when its value is
  // the defaults' or was set since.
  std::optional<std::string> writtenAs(std::string_view key);
  // A value the user file gave, refused once the game knows what the option takes (an art
  // style its pictures lack, a preset no set of keys has): one line on stderr naming `file`
  // and the element as the values refused on load are, and the title's notice names it too.
  // `why` follows the value as written, `used` is what stands in. Nothing for a value the
  // file did not give.
  void tellRefused(const std::string& file, std::string_view key, const std::string& why,
                   const std::string& used);
  // Puts the value in force for this run only (a command line's or a smaller screen's): the
  // user file goes on being written with the value the key had before while the key holds it
  // (`set` to another value lets it go; set back to it, a page's cancel, it is held again).
  void holdForRun(const std::string& key, const vellum::core::Dynamic& value);
  // Writes the option's element with no value until the option is set: a default the player
  // never chose, which the game may still choose for them (the input device, while a pad may
  // be adopted), so the file names none and the next start knows it was not chosen.
  void leaveUnwrittenUntilSet(std::string_view key);
  bool isUnwritten(std::string_view key);
  bool isHeld(const std::string& key) const {
    const auto h = held.find(key);
    return h != held.end() && h->second.active;
  }
  // The user file's text with the value of `key` (a dotted key from the tree's root) replaced
  // by `value`, every other byte as it was: the last element on that path with a "value"
  // attribute, which the reading laid over the tree; where the text has none, the attribute,
  // or the elements, are added. None when the text is no XML, or not in UTF-8.
  static std::optional<std::string> withValue(std::string_view text, const std::string& source,
                                              std::string_view key, std::string_view value);
  virtual std::string xmlValToStr(const vellum::core::Dynamic& value);
  // The stored point itself, or null.
  virtual vellum::core::Ref<kite::math::KtPoint> getPoint(const std::string& key);
  virtual bool getBool(const std::string& key);
  // The option's text as an art style ("orig"/"original", "hd" in any case; any other text
  // Unknown); none when the key holds no value.
  virtual std::optional<enums::GraphicStyle> getGfxStyle(const std::string& key);
  virtual std::string getString(const std::string& key);
  // A number, or a text read as a number; 0 for anything else. A float option holding
  // not-a-number gives not-a-number.
  virtual double getFloat(const std::string& key);
  virtual int32_t getInt(const std::string& key);
  virtual bool isMetaDataValue(const std::string& key);
  virtual vellum::core::Dynamic get(const std::string& key);
  // Converts the value by the option's type and stores it; null (nothing stored) when the
  // key leads nowhere or the type refuses the value.
  virtual vellum::core::Dynamic set(const std::string& key, const vellum::core::Dynamic& value);
  virtual std::string getDefaultOptionsFile();
  virtual void parse(const vellum::xml::XmlElement& xml);
  // The first value of a defaults file (its root element) the game would not use, as
  // checkDefaults tells it, naming the file and element; "" when it uses every one.
  static std::string defaultsDamage(const vellum::xml::XmlElement& root);
  virtual void setValues(const std::vector<std::string>& names,
                         const std::vector<std::string>& texts);
  virtual vellum::core::Dynamic getChoices(const std::string& text, const std::string& type);
  std::string toString() override;

  // True exactly for "true" or "1" in any case.
  static bool boolify(const std::string& text);
  // "(800, 600)", "800x600" or "800,600"; null for anything that is not two parts.
  static vellum::core::Ref<kite::math::KtPoint> pointify(const std::string& text);
  // A pair as a stored file holds one: each of its two parts read whole by the stored number
  // rule ("1280abc,720" is none, though pointify reads it).
  static bool isStoredPair(const std::string& text);

  // The child of that name, or null.
  Ref child(std::string_view childName) const;

 private:
  // get's walk down the dotted key, taking no copy of its parts.
  vellum::core::Dynamic lookup(std::string_view key);
  // The node of a dotted key that holds a value, or null.
  OptionsData* valueNode(std::string_view key);
  // The values held for the run, by key: the value each had before, the text of the one held,
  // and whether the key still holds it.
  struct Held {
    vellum::core::Dynamic written;
    std::string inForce;
    bool active = true;
  };
  std::map<std::string, Held, std::less<>> held;
  // set without the unwritten mark's bookkeeping.
  vellum::core::Dynamic setHeld(const std::string& key, const vellum::core::Dynamic& value);
  // set without the holds' bookkeeping.
  vellum::core::Dynamic setValue(const std::string& key, const vellum::core::Dynamic& value);
  vellum::core::Dynamic convertText(const std::string& text) const;
  // Why the option refuses the value read from `text` (a number out of its range, a text none
  // of its choices); "" when it takes it, a choice in another case turned into the choice.
  std::string refusal(vellum::core::Dynamic& value, const std::string& text) const;
  // A defaults file's values the game would not use (a number that is none or out of its
  // range, a text none of its choices) are told on stderr, naming the file and element, and
  // the nearest value the option takes is held instead.
  // With `told`, the lines are gathered there instead (a mod's defaults file is judged so,
  // before the game reads it, and told as one file).
  void checkDefaults(const vellum::xml::XmlElement& element, const std::string& source,
                     const std::string& path, std::vector<std::string>* told = nullptr);
  // One value read from a user file: its node, the value and the text as written.
  struct Read {
    OptionsData* node;
    vellum::core::Dynamic value;
    std::string text;
  };
  // `key` is the dotted key of this node from the tree's root ("" at the root).
  void collectUserValues(const vellum::xml::XmlElement& element, const std::string& source,
                         const std::string& path, const std::string& key, std::vector<Read>& out,
                         std::vector<std::string>& refused);
  // A value read that puts a key of a device on a second action (one the defaults do not give
  // that key too) is refused, told like the others, its default kept: a binding at its default
  // keeps the key, else the first the file gives. A file binding every action to one key is
  // told as such instead (and read so).
  void refuseSharedKeys(std::vector<Read>& found, std::vector<std::string>& refused,
                        const std::string& source, const std::string& root);
  void buildFromMap(const vellum::core::Dynamic& tree);
  void writeXml(std::string& out, int depth);
};

}  // namespace com::corvanta::vexil
