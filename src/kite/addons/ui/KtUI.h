#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kite/addons/ui/IEventGetter.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "vellum/core/Callable.h"
#include "vellum/xml/XmlElement.h"

namespace kite::addons::ui {

class IKtUIState;
class ILexicon;

// The layout engine: a UI group of named widgets built from a layout element, with a name
// index, modes, a variable table, definitions and a locale service. The element loaders
// belong to the layout engine proper; this holds the index, the text lookup and the static
// UI event bus that every widget sends to.
class KtUI : public KtUIGroup {
 public:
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
  // The end of every load.
  virtual void _postLoad();

  IEventGetter* _receiver = nullptr;
  std::shared_ptr<ILexicon> _tongue;
  vellum::core::WeakRef<KtUI> _superIndexUI;
  Sender _focus;
};

}  // namespace kite::addons::ui
