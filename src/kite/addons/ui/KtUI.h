#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kite/addons/ui/IEventGetter.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/addons/ui/MaxMinSize.h"
#include "kite/addons/ui/Rounding.h"
#include "vellum/core/Callable.h"
#include "vellum/xml/XmlElement.h"

namespace kite {
class KtObject;
}
namespace kite::math {
class KtPoint;
}

namespace kite::addons::ui {

class BorderDef;
class FontDef;
class IKtUIState;
class ILexicon;

// The layout engine: a UI group of named widgets built from a layout element, with a name
// index, modes, a variable table, definitions and a locale service. The element loaders
// belong to the layout engine proper; this holds the index, the text lookup and the static
// UI event bus that every widget sends to.
class KtUI : public KtUIGroup {
 public:
  VELLUM_CLASS(KtUI)

  using Text = std::optional<std::string>;
  using TextFallback = vellum::core::Callable<Text(const Text&, const std::string&, bool)>;
  using Variables = std::map<std::string, std::string>;
  using Sender = IEventGetter::Sender;
  using Params = IEventGetter::Params;

  // `receiver` is the UI's owner, which outlives it; `vars` are copied. A layout element is
  // loaded at once.
  void init(const vellum::xml::XmlElement& data = vellum::xml::XmlElement(),
            IEventGetter* receiver = nullptr, const vellum::core::Ref<KtUI>& superIndex = nullptr,
            const std::shared_ptr<ILexicon>& tongue = nullptr,
            const std::string& liquidMode = std::string(),
            const std::shared_ptr<Variables>& vars = nullptr);

  // Text lookup used when there is no locale service; may be empty.
  TextFallback getTextFallback;
  // The widgets by name; the element loaders fill it (tests stand in for them).
  std::map<std::string, vellum::core::Ref<KtSprite>> _asset_index;
  // Named layout definitions.
  std::map<std::string, vellum::xml::XmlElement> _definition_index;
  // Cache names of the scaled images loading put in the bitmap cache.
  std::vector<std::string> _scaledImageKeys;
  Variables _variable_index;
  std::string liquidMode;
  std::string currMode;
  // One point unit of the layout, across and down.
  double _pointX = 1;
  double _pointY = 1;
  // The cursor's widget lists, absent until a cursor element is read.
  std::optional<std::vector<std::vector<Sender>>> cursorLists;

  // One split-off arithmetic step of a reference: the text left of the operator, the
  // operator, the operand and whether the operand was written in points.
  struct Operation {
    std::string left;
    char op = 0;
    double operand = 0;
    bool points = false;
  };
  // A param before sorting.
  struct ParamEntry {
    int32_t sort = -1;
    vellum::core::Dynamic value;
  };

  IEventGetter* get_receiver() const { return _receiver; }
  std::shared_ptr<ILexicon> get_tongue() const { return _tongue; }
  vellum::core::Ref<KtUI> get_superIndexUI() const { return _superIndexUI.lock(); }

  // Resets the indexes and builds the widgets of the element (none for an empty one), then
  // finishes the load.
  virtual void load(const vellum::xml::XmlElement& data);
  // Drops from the bitmap cache every scaled image this UI recorded, then forgets them.
  virtual void cleanup();
  void destroy() override;
  virtual void setVariable(const std::string& name, const std::string& value);
  virtual Text getVariable(const std::string& name) const;
  // Tells the old focus it lost it (onFocusLost) before the new one gets it (onFocus).
  virtual Sender set_focus(const Sender& widget);
  // What the layout does when a widget gains or loses the focus; widget suppression comes
  // with the layout engine.
  virtual void onFocus(const Sender& widget);
  virtual void onFocusLost(const Sender& widget);
  Sender get_focus() const { return _focus; }
  // The definition of that name, or an empty element.
  virtual vellum::xml::XmlElement getDefinition(const std::string& name);
  virtual bool hasAsset(const std::string& name, bool recursive = true);
  virtual vellum::core::Ref<KtSprite> getAsset(const std::string& name, bool recursive = true);
  // A mode becomes current once; what it shows or hides is the layout's.
  virtual void setMode(const std::string& mode, const std::string& target = std::string());
  // The locale service's text, else the fallback's, else the flag; then the case code.
  virtual Text getText(const Text& flag, const std::string& context = "data", bool safe = true,
                       const std::string& code = std::string());
  // "u", "l", "fu", "fu_"; any other code leaves the text.
  static Text formatFromCode(const Text& text, const std::string& code);

  // --- Sizes, references and positions ---

  // The element's "round" (lower-cased), else the default text.
  virtual Rounding getRound(const vellum::xml::XmlElement& element,
                            const std::string& defaultText = std::string());
  // A whole number under Floor, Ceil and Round (NaN and infinities give 0); None leaves it.
  virtual double doRound(double value, Rounding mode);
  // The value grammar: number, percentage, "stretch:", "asset:", reference, points.
  virtual double _getDataSize(const std::string& target, const std::string& text,
                              double defaultValue = 0);
  virtual std::optional<MaxMinSize> calcMaxMinSize(const vellum::xml::XmlElement& element,
                                                   std::optional<double> width = std::nullopt,
                                                   std::optional<double> height = std::nullopt);
  // One geometry value of a named widget; -1 when the name resolves to nothing.
  virtual double getAssetProperty(int32_t index, const std::string& target,
                                  const std::string& reference);
  virtual std::optional<Operation> _getOperation(const std::string& expression);
  virtual double _doOperation(double value, char op, double operand);
  virtual double _getStretch(int32_t index, const std::string& target,
                             const std::string& expression);
  // The attribute readers: lower-cased text (the default's text when absent), the grammar,
  // then the element's rounding (or the given one).
  virtual double _loadWidth(const vellum::xml::XmlElement& element, double defaultValue = 10,
                            const std::string& attribute = "width",
                            const std::string& rounding = std::string());
  virtual double _loadHeight(const vellum::xml::XmlElement& element, double defaultValue = 10,
                             const std::string& attribute = "height",
                             const std::string& rounding = std::string());
  virtual double _loadX(const vellum::xml::XmlElement& element, double defaultValue = 0);
  virtual double _loadY(const vellum::xml::XmlElement& element, double defaultValue = 0);
  virtual double _loadScale(const vellum::xml::XmlElement& element, double defaultValue = 1,
                            const std::string& attribute = "scale");
  virtual double _loadScaleX(const vellum::xml::XmlElement& element, double defaultValue = 1);
  virtual double _loadScaleY(const vellum::xml::XmlElement& element, double defaultValue = 1);
  // A pooled point of fractions of a widget's size; the caller puts it back.
  virtual vellum::core::Ref<kite::math::KtPoint> _loadCompass(
      const vellum::xml::XmlElement& element, const std::string& attribute = "resize_point");
  // A new point: (ratio, axis code).
  virtual vellum::core::Ref<kite::math::KtPoint> getResizeRatio(
      const vellum::xml::XmlElement& element, int32_t defaultAxis = 1);
  // The width and height of the layout's widget "screen", else the game's.
  virtual int32_t screenWidth();
  virtual int32_t screenHeight();
  virtual void _loadPosition(const vellum::xml::XmlElement& element,
                             const vellum::core::Ref<kite::KtObject>& widget);
  virtual double _getAnchorPos(const vellum::core::Ref<kite::KtObject>& widget,
                               const std::string& axis, const std::string& text);
  virtual int32_t thisWidth();
  virtual int32_t thisHeight();
  static void _delta(const vellum::core::Ref<kite::KtObject>& widget, double dx = 0,
                     double dy = 0);
  static vellum::core::Ref<kite::KtObject> _center(const vellum::core::Ref<kite::KtObject>& widget,
                                                   bool horizontally = true,
                                                   bool vertically = true);

  // --- Fonts, colours, borders, cursor lists and params ---

  virtual vellum::core::Ref<FontDef> _loadFontDef(const vellum::xml::XmlElement& element);
  // The font's asset path; none for an empty "font".
  virtual std::optional<std::string> _loadFontFace(const vellum::xml::XmlElement& element);
  virtual int32_t _loadColor(const vellum::xml::XmlElement& element,
                             const std::string& attribute = "color", int32_t defaultValue = -1);
  virtual vellum::core::Ref<BorderDef> _loadBorder(const vellum::xml::XmlElement& element);
  // Appends one list of found widgets per "list" child.
  virtual void _loadCursor(const vellum::xml::XmlElement& element);
  // The element's "param" children as typed values in "sort" order; null without any.
  static Params getParams(const vellum::xml::XmlElement& data);
  static int32_t sortParams(const ParamEntry& a, const ParamEntry& b);

  // The innermost open UI state, starting at the engine's current state.
  static IKtUIState* getLeafUIState();
  static void event(const std::string& name, const Sender& sender,
                    const vellum::core::Dynamic& data, const Params& params = nullptr);
  static vellum::core::Dynamic request(const std::string& name, const Sender& sender,
                                       const vellum::core::Dynamic& data,
                                       const Params& params = nullptr);
  static void forceFocus(bool on, const Sender& widget);
  // The font file for a name and style word, after the innermost UI state's locale service
  // (when there is one) replaced the name.
  static std::string font(const std::string& name, const std::string& style = std::string(),
                          const std::string& extension = ".ttf");
  // The size that service gives for the font file; else the size itself.
  static int32_t fontSize(const std::string& file, int32_t size);

 protected:
  // The end of every load; ends by telling the owner.
  virtual void _postLoad();
  // "finish_load" straight to the owner, not through the bus.
  virtual void _onFinishLoad();

  IEventGetter* _receiver = nullptr;
  std::shared_ptr<ILexicon> _tongue;
  vellum::core::WeakRef<KtUI> _superIndexUI;
  Sender _focus;

  // --- Input text element ---
 public:
  // A new KtUIInputText from an "input_text" element.
  virtual Sender _loadInputText(const vellum::xml::XmlElement& element);
};

}  // namespace kite::addons::ui
