#pragma once

// Ownership: a layout owns the widgets it builds (members of it or of its groups, indexed by
// name; removeAsset and destroy destroy them, a failed load destroys what that load built),
// nested layouts included. It does not own its receiver, which outlives it, nor its enclosing
// layout (a weak link); the locale service is shared. Images stay in the game's bitmap cache:
// cleanup drops only the keys registered with addToCleanup. Nothing is pooled except the
// point _loadCompass takes from KtPoint's pool, which the caller puts back.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kite/addons/ui/IEventGetter.h"
#include "kite/addons/ui/IKtUIButton.h"
#include "kite/addons/ui/IResizable.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/addons/ui/MaxMinSize.h"
#include "kite/addons/ui/Rounding.h"
#include "vellum/core/Callable.h"
#include "vellum/core/Error.h"
#include "vellum/xml/XmlElement.h"

namespace kite {
class KtObject;
}
namespace kite::math {
class KtPoint;
}
namespace kite::text {
class KtText;
}
namespace vellum::display {
class BitmapData;
}

namespace kite::addons::ui {

class Anchor;
class BorderDef;
class ButtonLabelStyle;
class KtUI9SliceSprite;
class KtUICheckBox;
class KtUIDropDownMenu;
class KtUIRadioGroup;
class KtUITabMenu;
class KtUIBar;
class KtUILine;
class KtUIRegion;
class KtUISprite;
class KtUITileTest;
class FontDef;
class TooltipData;
class IKtUIState;
class ILexicon;

// The layout engine: a UI group of named widgets built from a layout element, with a name
// index, modes, a variable table, definitions and a locale service. The element loaders
// belong to the layout engine proper; this holds the index, the text lookup and the static
// UI event bus that every widget sends to.
class KtUI : public KtUIGroup, public IEventGetter {
 public:
  VELLUM_CLASS(KtUI)

  using Text = std::optional<std::string>;
  using TextFallback = vellum::core::Callable<Text(const Text&, const std::string&, bool)>;
  using Variables = std::map<std::string, std::string>;
  using Sender = IEventGetter::Sender;
  using Params = IEventGetter::Params;
  using XmlElement = vellum::xml::XmlElement;
  // One row of the element dispatch: the widget for the resolved element (and the element as
  // written in the document), or null for an instruction.
  using Loader = vellum::core::Ref<KtSprite> (*)(KtUI& ui, const XmlElement& element,
                                                 const XmlElement& written);

  // What one load may build from a document (and the documents it injects).
  static constexpr size_t MAX_INJECTIONS = 64;
  static constexpr size_t MAX_WIDGETS = 10000;
  // The folders layout documents are read from; a "raw:" path must lie under one of them.
  static constexpr const char* LAYOUT_ROOTS[] = {"assets/xml/", "kite/kite-ui/xml/"};

  // `receiver` is the UI's owner, which outlives it; `vars` are copied. A layout element is
  // loaded at once.
  void init(const XmlElement& data = XmlElement(), IEventGetter* receiver = nullptr,
            const vellum::core::Ref<KtUI>& superIndex = nullptr,
            const std::shared_ptr<ILexicon>& tongue = nullptr,
            const std::string& liquidMode = std::string(),
            const std::shared_ptr<Variables>& vars = nullptr);

  // While set, update waits out the input delay before it updates any widget.
  bool do_safe_input_delay = true;
  double safe_input_delay_time = 0.01;
  double _safe_input_delay_elapsed = 0;
  // Set by the second pass when a failure check holds.
  bool failed = false;
  double failed_by = 0;
  bool _postLoaded = false;
  std::string liveFilePath;
  // Text lookup used when there is no locale service; may be empty.
  TextFallback getTextFallback;
  // The document root last loaded.
  XmlElement _data;
  // The widgets by name (every widget of a layout is a sprite).
  std::map<std::string, vellum::core::Ref<KtSprite>> _asset_index;
  std::map<std::string, vellum::core::Ref<KtUIGroup>> _group_index;
  // For each tag the names of the widgets carrying it, without repeats, in order.
  std::map<std::string, std::vector<std::string>> _tag_index;
  // Definitions, "default:" and "include:" entries; stored elements are never changed.
  std::map<std::string, XmlElement> _definition_index;
  std::map<std::string, XmlElement> _mode_index;
  // The "failure" elements the first pass collected, for the second.
  std::optional<std::vector<XmlElement>> _failure_checks;
  // Cache keys loaders registered: graphics that only served to make others (dropped from the
  // cache by cleanup) and the scaled images made (kept); none after cleanup or destroy.
  std::optional<std::vector<std::string>> _assetsToCleanUp = std::vector<std::string>();
  std::optional<std::vector<std::string>> _scaledAssets = std::vector<std::string>();
  Variables _variable_index;
  std::string liquidMode;
  std::string currMode;
  // How far the modes' "position" instructions last moved each widget: a mode entered again
  // takes its move back first, so every entry puts the widget in the same place.
  struct ModeMove {
    std::weak_ptr<KtSprite> widget;
    double dx = 0, dy = 0;
  };
  std::map<const KtSprite*, ModeMove> _modeMoves;
  // One point unit of the layout, across and down.
  double _pointX = 1;
  double _pointY = 1;
  // How far moveFrame moved the whole layout after its load: a place a later mode takes from
  // the window (centred, anchored) lands in the moved frame too.
  double _frameX = 0;
  double _frameY = 0;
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
  // A "variable" condition of a load_if.
  struct VarCondition {
    std::string variable;
    std::string value;
    std::string op;
  };

  IEventGetter* get_receiver() const { return _receiver; }
  vellum::core::Ref<KtUI> get_superIndexUI() const { return _superIndexUI.lock(); }
  // Whether the owner is the innermost open UI state.
  virtual bool get_isRoot();
  virtual std::shared_ptr<ILexicon> get_tongue() { return _tongue; }
  // Stores the service and hands it to every nested layout, also inside groups.
  virtual std::shared_ptr<ILexicon> set_tongue(const std::shared_ptr<ILexicon>& tongue);
  virtual void _tongueSet(const std::vector<vellum::core::Ref<KtSprite>>& members,
                          const std::shared_ptr<ILexicon>& tongue);
  virtual void setSuperIndex(const vellum::core::Ref<KtUI>& layout);

  // --- Events and requests: passed on to the owner ---

  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
  vellum::core::Dynamic getRequest(const std::string& name, const Sender& sender,
                                   const vellum::core::Dynamic& data,
                                   const Params& params = nullptr) override;
  virtual void callEvent(const std::string& name, const Sender& sender,
                         const vellum::core::Dynamic& data, const Params& params = nullptr);

  // --- Loading ---

  // The layout document of an id: "assets/xml/" + id + ".xml", or a "raw:" path, which must
  // lie under one of the layout roots (refused with the system's error otherwise); an empty
  // element when there is none. `folder` empty reads the id as a path (a state's second try),
  // which names nothing outside the roots.
  static XmlElement readLayout(const std::string& id, const std::string& folder = "assets/xml/");
  // Builds the layout from a document root: all or nothing. An error leaves the widgets this
  // call built destroyed, the indexes and variables as before the call, and is raised
  // again naming the document and the element. An empty element only reports finish_load.
  virtual void load(const XmlElement& data);
  virtual XmlElement unparentXML(XmlElement element);
  virtual void _loadPointSize(const XmlElement& root);
  virtual void _loadSub(const XmlElement& element);
  virtual void _addTags(const std::vector<std::string>& tags, const std::string& name);
  virtual void _loadGlobals(const XmlElement& element, const vellum::core::Ref<KtSprite>& widget);
  // The second pass over the root's children, then the default mode and the failure checks.
  virtual void _postLoad(const XmlElement& root);
  virtual void _sendTo(const vellum::core::Ref<KtSprite>& widget, int32_t direction);
  virtual void sendToFront(const std::string& name, bool recursive = true);
  virtual void sendToBack(const std::string& name, bool recursive = true);
  // The resolved element's widget, or null (public form of _loadThing).
  virtual vellum::core::Ref<KtSprite> loadThing(const std::string& tag, const XmlElement& element);
  virtual vellum::core::Ref<KtSprite> _loadThing(const std::string& tag, const XmlElement& element);
  // The dispatch, lower-cased tag to loader.
  using LoaderTable = std::map<std::string, Loader>;
  static const LoaderTable& loaders();
  virtual vellum::core::Ref<Anchor> _loadAnchor(const XmlElement& element);

  // --- A part built after the load ---

  // The groups whose members the next load leaves out, for buildLater: a part the screen hides
  // as it opens costs the opening's frame nothing. Built, it is what the load would have made
  // (the same widgets, places and order); looking up one of its widgets by name builds it at
  // once, and so does a lookup over every widget.
  std::vector<std::string> laterGroups;
  // Builds what the last load left out, then runs `then` (the owner's set-up of it), all or
  // nothing as a load is: an error of either names the document and the element, as a load's
  // does. False when nothing was left.
  virtual bool buildLater(const vellum::core::Callable<void()>& then = nullptr);
  bool hasLater() const { return !_later.empty(); }

  // --- Definitions, variables and conditions ---

  // The element merged with its default and named definitions and its conditional blocks;
  // an empty element when its conditions fail.
  virtual XmlElement _loadThingGetInfo(const XmlElement& data);
  static XmlElement consolidateData(const XmlElement& data, const XmlElement& definition,
                                    bool combineUniqueChildren = false);
  // The definition of that name (up the enclosing layouts, then as "include:"), or an empty
  // element.
  virtual XmlElement getDefinition(const std::string& name, bool recursive = true);
  virtual XmlElement applyNodeConditionals(const XmlElement& data);
  virtual XmlElement applyNodeChanges(XmlElement data, const std::string& kind);
  virtual bool _loadTest(const XmlElement& data);
  virtual bool _loadTestSub(const XmlElement& condition);
  virtual void setVariable(const std::string& name, const std::string& value);
  virtual Text getVariable(const std::string& name, bool recursive = true);
  virtual bool checkVariable(const std::string& name, const std::string& value,
                             const std::string& type, const std::string& op = "==",
                             bool recursive = true);
  static std::optional<VarCondition> parseVarValue(const std::string& text);

  // --- Second-pass members, filled by the later layout parts ---

  // One element of the second pass: positions, send_to and post_load for nested layouts.
  virtual void _postLoadThing(const std::string& tag, const XmlElement& element);
  // Bound errors are never reported, so `quiet` changes nothing.
  virtual void _alignThing(const XmlElement& element, bool quiet = false);
  // Spreads the named widgets between bounds.x and bounds.y along the axis.
  virtual void _doAlign(const std::vector<std::string>& names, const std::string& axis,
                        double spacing, bool resize, const kite::math::KtPoint& bounds,
                        bool allowGrow = true, bool allowShrink = true);
  virtual void _changeThing(const XmlElement& element);
  // Only the params of the named widget; null without "param" children.
  virtual void _changeParamsThing(const XmlElement& element);
  // True when the failure check holds; it then sets failed_by.
  virtual bool _checkFailure(const XmlElement& element);
  virtual void _resizeThing(IResizable& widget, const MaxMinSize& bounds);
  // The second pass's fitting: a given width or height exactly (within the element's size
  // bounds), the other pulled into its bounds; nothing without size bounds.
  virtual void _fitToBounds(const XmlElement& element, IResizable& widget);
  // Switches to the mode the document marks as default (the second pass's step).
  virtual void _applyDefaultMode(const XmlElement& root);

  // --- Focus, visibility and the run-time operations ---

  // Tells the old focus it lost it (onFocusLost) before the new one gets it (onFocus).
  virtual Sender set_focus(const Sender& widget);
  Sender get_focus() const { return _focus; }
  // A drop-down menu taking the focus mutes every other clickable widget of the layout.
  virtual void onFocus(const Sender& widget);
  virtual void onFocusLost(const Sender& widget);
  virtual void setWidgetSuppression(const vellum::core::Ref<KtSprite>& widget,
                                    const Sender& spare = nullptr, bool suppressed = true);
  // Whether the widget is a drop-down menu (the only focus that suppresses).
  virtual bool isDropDownMenu(const Sender& widget);
  virtual bool toggleShow(const std::string& name);
  virtual void showGroup(const std::string& name, bool show,
                         std::optional<bool> active = std::nullopt);
  virtual void showAsset(const std::string& name, bool show,
                         std::optional<bool> active = std::nullopt);
  virtual bool addAsset(const vellum::core::Ref<KtSprite>& widget, const std::string& name,
                        const std::string& groupName = std::string(), bool recursive = false);
  virtual vellum::core::Ref<KtSprite> removeAsset(const std::string& name, bool destroy = true);
  virtual vellum::core::Ref<KtSprite> replaceAsset(const std::string& name,
                                                   const vellum::core::Ref<KtSprite>& widget,
                                                   bool centerX = true, bool centerY = true,
                                                   bool destroy = true);
  // Waits out the input delay once, then updates the widgets.
  void update(double elapsed) override;

  // Drops the keys of _assetsToCleanUp from the bitmap cache, leaves the scaled images cached,
  // and drops both lists; later registrations are ignored.
  virtual void cleanup();
  virtual void addToCleanup(const std::string& key);
  virtual void addToScaledAssets(const std::string& key);
  // A nested layout from a "layout" or "ui" element, at the element's x and y.
  virtual vellum::core::Ref<KtSprite> _loadLayout(const XmlElement& element);
  // A layout over the element whose owner and enclosing layout this one is.
  virtual vellum::core::Ref<KtUI> createUI(const XmlElement& element);
  // One attribute as a localised string, with the element's "context" and "code".
  virtual std::string _loadString(const XmlElement& element, const std::string& attribute);
  // The widget of a "text" element; "input" is refused.
  virtual Sender _loadText(const XmlElement& element);
  void destroy() override;

  // --- Lookups ---

  virtual bool hasAsset(const std::string& name, bool recursive = true);
  virtual vellum::core::Ref<KtSprite> getAsset(const std::string& name, bool recursive = true);
  virtual vellum::core::Ref<KtUIGroup> getGroup(const std::string& name, bool recursive = true);
  // The first group of this layout's index holding the widget (or the widget of the name).
  virtual vellum::core::Ref<KtUIGroup> getAssetGroup(
      const std::string& name = std::string(),
      const vellum::core::Ref<KtSprite>& widget = nullptr);
  // Puts the replacement in the sprite's slot of its group (or of the layout); none with
  // splice closes the gap.
  virtual void replaceInGroup(const vellum::core::Ref<KtSprite>& sprite,
                              const vellum::core::Ref<KtSprite>& replacement = nullptr,
                              bool splice = false);
  // Switches to the mode once: its show, hide, align, change and position instructions run on
  // the widgets there are. With a target, that nested layout switches instead.
  virtual void setMode(const std::string& mode, const std::string& target = std::string());
  // Moves the layout with its members as set_x/set_y do, and keeps the move for the places
  // its modes take from the window later (a dialog moved back by its camera's place).
  void moveFrame(double dx, double dy);
  virtual std::string get_currMode() { return currMode; }
  virtual std::string set_currMode(const std::string& mode);
  // One name, names joined by "," (not trimmed) or "*" for every widget of this layout; a name
  // no widget has may name a group.
  virtual void showThing(const std::string& name, bool visible = true,
                         std::optional<bool> active = std::nullopt);
  virtual XmlElement getMode(const std::string& name, bool recursive = true);
  virtual vellum::core::Ref<kite::text::KtText> getKtText(const std::string& name,
                                                          bool recursive = true);
  virtual std::vector<vellum::core::Ref<KtSprite>> getAllAssets();
  virtual std::vector<std::string> getAssetKeys();
  // None for a tag never registered; the widgets still found otherwise.
  virtual std::optional<std::vector<vellum::core::Ref<KtSprite>>> getAssetsWithTag(
      const std::string& tag);
  virtual vellum::core::Ref<ButtonLabelStyle> getLabelStyleFromDefinition(const std::string& name,
                                                                          bool recursive = true);
  virtual vellum::core::Ref<ButtonLabelStyle> getLabelStyleFromData(const XmlElement& data);
  // The locale service's text, else the fallback's, else the flag; then the case code.
  virtual Text getText(const Text& flag, const std::string& context = "data", bool safe = true,
                       const std::string& code = std::string());
  // "u", "l", "fu", "fu_"; any other code leaves the text.
  static Text formatFromCode(const Text& text, const std::string& code);

  // --- Sizes, references and positions ---

  // The rounding a "round" attribute's text names ("up", "down", "round"; else none).
  static Rounding roundingNamed(const std::string& text);
  // The element's "round" (lower-cased), else the default text.
  virtual Rounding getRound(const vellum::xml::XmlElement& element,
                            const std::string& defaultText = std::string());
  // A whole number under Floor, Ceil and Round (NaN and infinities give 0); None leaves it.
  virtual double doRound(double value, Rounding mode);
  // The value grammar: number, percentage, "stretch:", "asset:", reference, points.
  virtual double _getDataSize(const std::string& target, const std::string& text,
                              double defaultValue = 0);
  // Why the element's "x" or "y" puts it outside the window wherever its frame lies ("" when
  // not): a percentage of the screen outside 0% to 100% (with a percentage size, its centre
  // past them), or an offset in points or pixels past the 800 x 600 design frame's side. What
  // other widgets or anchors give is not judged here.
  static std::string positionOutside(const vellum::xml::XmlElement& element);
  // The widgets named in `names` a player clicks, types into or reads (buttons, check boxes,
  // steppers, lists, input and plain texts; not pictures) that the layout, loaded as its screen
  // loads it at the window's size and put in each of its modes, places with their middle
  // outside the window, where a click aims, each with where: the place every way of giving it
  // resolves to (x and y, an anchor and its flush, centring, a reference to another widget, an
  // alignment, a later <position>, the sizes they take). None for a layout the loader refuses.
  static std::map<std::string, std::string> placedOutside(const vellum::xml::XmlElement& layout,
                                                          const std::set<std::string>& names);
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
  // The width and height of the widget "screen" (here or in an enclosing layout), else the
  // game's. The height is a double holding a whole number, as layouts compute heights in
  // doubles.
  virtual int32_t screenWidth();
  virtual double screenHeight();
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
  // The locale's size for the font file in place of `size`; a size that is no whole number (one
  // in the layout's unit) is the layout's own.
  static double fontSize(const std::string& file, double size);
  // A text element's "size" in the layout's unit, its fraction kept unless its "round" asks
  // otherwise: 8pt is 9.6 pixels at 720 rows, and cut to 9 its letters would keep their width
  // at 800x600's.
  virtual double _loadFontSize(const vellum::xml::XmlElement& element);

 protected:
  // "finish_load" straight to the owner, not through the bus.
  virtual void _onFinishLoad();

  IEventGetter* _receiver = nullptr;
  std::shared_ptr<ILexicon> _tongue;
  vellum::core::WeakRef<KtUI> _superIndexUI;
  Sender _focus;

 private:
  // The dispatch's rows, one family a source (KtUIDocuments, KtUITextLoaders,
  // KtUIImageLoaders, KtUIButtonLoaders, KtUIListLoaders); a tag given twice is refused.
  static void addLoader(LoaderTable& table, const std::string& tag, Loader loader);
  static void addDocumentLoaders(LoaderTable& table);
  static void addTextLoaders(LoaderTable& table);
  static void addImageLoaders(LoaderTable& table);
  static void addButtonLoaders(LoaderTable& table);
  static void addListLoaders(LoaderTable& table);

  // What one load built, so a failed load can take it down again.
  struct Built {
    vellum::core::Ref<KtSprite> widget;
    vellum::core::Ref<KtUIGroup> container;  // null: the layout itself
    bool own = true;                         // false: the owner's group, only taken out
  };
  void _loadDocument(XmlElement root);
  void _undoLoad();
  // The error of a load (or of a part built later) of the document, naming it and the element
  // the error came from; forgets that element.
  vellum::core::Error _namedError(const vellum::core::Error& error, const XmlElement& root);
  // Takes down what _built lists, last first.
  void _takeDownBuilt();
  // Whether the element of a load is one laterGroups leaves out; keeps it, and its name, if so.
  bool _leaveForLater(const XmlElement& element);
  // Loads the elements left out (the load's first pass; the second too when `postLoad`).
  void _loadLeft(bool postLoad);
  // Whether an element of the second pass was left out.
  bool _leftOut(const XmlElement& element) const;
  // Builds what was left before a lookup named `name` (every name when empty) is answered.
  void _wanted(const std::string& name);
  void _noteBuilt(const vellum::core::Ref<KtSprite>& widget,
                  const vellum::core::Ref<KtUIGroup>& container, bool own = true);
  template <class Step>
  void _naming(const XmlElement& element, Step&& step);

  // What a load and the nested layouts it builds may still inject and build.
  struct Budget {
    size_t injections = 0;
    size_t widgets = 0;
  };
  std::vector<Built> _built;
  std::shared_ptr<Budget> _budget;
  bool _loading = false;
  // The element an error of the current load came from.
  XmlElement _errorElement;
  // Set while this layout passes a "post_load" on, so that it coming back is ignored.
  bool _passingPostLoad = false;
  // The elements the load left out, in document order, their names, and whether a load is
  // leaving them (false once a lookup during the load wanted one).
  std::vector<XmlElement> _later;
  std::vector<std::string> _laterNames;
  bool _leaving = false;
  bool _firstPass = false;
  bool _buildingLater = false;

 public:
  // --- Tooltip elements ---

  // Registers the tooltip that the widget's "tooltip" child describes with the innermost UI
  // state's tooltip manager: a button itself, a check box through its label button; any other
  // widget's tooltip is read and dropped.
  // Without an open UI state, or one without a manager, nothing is registered.
  virtual void _loadTooltip(const Sender& thing, const vellum::xml::XmlElement& data);
  // A new record from the tooltip element; with none, from the "default:tooltip" definition
  // alone (an empty record when there is none either).
  virtual vellum::core::Ref<TooltipData> _loadTooltipData(
      const std::optional<vellum::xml::XmlElement>& tNode);
  // One text block ("tooltip" or "title" for the title, "body" for the body) into the record.
  virtual void _loadTooltipText(const vellum::xml::XmlElement& tNode, const std::string& textName,
                                const vellum::core::Ref<TooltipData>& tt);
  // Background, border, arrow, sizing and paddings into the record's style.
  virtual void _loadTooltipStyle(const vellum::xml::XmlElement& tNode,
                                 const vellum::core::Ref<TooltipData>& tt);

  // --- Input text element ---
 public:
  // A new KtUIInputText from an "input_text" element.
  virtual Sender _loadInputText(const vellum::xml::XmlElement& element);

  // --- Numeric stepper element ---
 public:
  // A new KtUINumericStepper from a "numeric_stepper" element; `setParams` gives it the
  // element's params.
  virtual Sender _loadNumericStepper(const vellum::xml::XmlElement& element,
                                     bool setParams = true);

  // --- Image elements: scaled sources, regions, panels, boxes, lines, sprites, tiles, bars ---
 public:
  // "smooth" (lower-cased, the default's text when absent); "antialias" only when "smooth" is
  // present but empty. True for "true" and "1".
  virtual bool loadSmooth(const vellum::xml::XmlElement& element, bool defaultValue);
  // The asset path of the image id in the attribute, or the key of the copy the first scale
  // child that fits the game's aspect ratio asks for (registered as a scaled asset); empty
  // without an image. A picture that must be measured and cannot be loaded gives the plain path.
  virtual std::string loadScaledSrc(const vellum::xml::XmlElement& element,
                                    const std::string& attribute = "src",
                                    const std::string& childName = "scale", int32_t columns = 1,
                                    int32_t rows = 1);
  // A new bitmap of the "x,y,width,height" rectangle of the image; a text that is not four
  // integers, a negative size or a missing picture raise the system error naming both.
  static vellum::core::Ref<vellum::display::BitmapData> _loadBitmapRect(const std::string& id,
                                                                        const std::string& rect);
  virtual int32_t _loadTileRule(const vellum::xml::XmlElement& element);
  virtual vellum::core::Ref<KtUIRegion> _loadRegion(const vellum::xml::XmlElement& element);
  // Null when the width or height comes out 0.
  virtual vellum::core::Ref<KtUI9SliceSprite> _load9SliceSprite(
      const vellum::xml::XmlElement& element, const std::string& parentKind = std::string());
  // The grid rescaled in place to the scaled copy under `key`; unchanged when the copy is the
  // source's size (within 0.1 %) or the source cannot be loaded.
  virtual std::optional<std::vector<int32_t>> load9SliceSprite_scaleSub(
      std::optional<std::vector<int32_t>> grid, const vellum::xml::XmlElement& element,
      const std::string& key, const std::string& attribute = "src");
  virtual vellum::core::Ref<KtUISprite> _loadBox(const vellum::xml::XmlElement& element);
  virtual vellum::core::Ref<KtUILine> _loadLine(const vellum::xml::XmlElement& element);
  virtual vellum::core::Ref<KtUISprite> _loadSprite(const vellum::xml::XmlElement& element);
  virtual vellum::core::Ref<KtUITileTest> _loadTileTest(const vellum::xml::XmlElement& element);
  virtual vellum::core::Ref<KtUIBar> _loadBar(const vellum::xml::XmlElement& element);
  // A colour text: empty is 0, anything else must parse.
  static uint32_t _imageColor(const std::string& text);

 private:
  // The scaled key of loadScaledSrc, or none for the plain path.
  std::optional<std::string> _scaledSrcKey(const vellum::xml::XmlElement& element,
                                           const std::string& attribute,
                                           const std::string& childName, int32_t columns,
                                           int32_t rows, const std::string& path);

 public:

  // --- Control elements: label formatting, buttons, check boxes, radio groups, menus ---
 public:
  // Styles the label of a button (any IKtUIButton) or check box from the element's first
  // "text" child and sets the six label colours and visibilities; null, changing nothing,
  // without a "text" child.
  virtual vellum::core::Ref<kite::text::KtText> formatButtonText(
      const vellum::xml::XmlElement& data, const vellum::core::Ref<KtSprite>& button);
  // "assets/fonts/" + the (locale's) name + the style's letter; no extension.
  static std::string fontStr(const std::string& name, const std::string& style = std::string());
  // The innermost UI state's locale service, or null.
  static std::shared_ptr<ILexicon> __getTongue();
  // A label button or sprite button (a toggle with `asToggle`); "tab_menu" as the parent kind
  // gives the stock tab images and white labels.
  // What a button element's "graphic" children give the button's loadGraphicSlice9.
  struct ButtonGraphics {
    bool blank = false;
    IKtUIButton::Assets images;
    IKtUIButton::Slices grids;
    int32_t tile = 0;
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
    std::optional<std::vector<int32_t>> frames;
  };
  // None without a "graphic" child.
  virtual std::optional<ButtonGraphics> _loadButtonGraphics(const vellum::xml::XmlElement& element,
                                                            bool asToggle);
  virtual vellum::core::Ref<KtSprite> _loadButton(const vellum::xml::XmlElement& element,
                                                  bool withParams = true, bool asToggle = false,
                                                  const std::string& parentKind = std::string());
  virtual vellum::core::Ref<KtUICheckBox> _loadCheckBox(const vellum::xml::XmlElement& element);
  virtual vellum::core::Ref<KtUIRadioGroup> _loadRadioGroup(const vellum::xml::XmlElement& element);
  virtual vellum::core::Ref<KtUIDropDownMenu> _loadDropDownMenu(
      const vellum::xml::XmlElement& element);
  virtual vellum::core::Ref<KtUITabMenu> _loadTabMenu(const vellum::xml::XmlElement& element);
};

}  // namespace kite::addons::ui
