#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "kite/addons/transition/KtTransitionableState.h"
#include "kite/addons/ui/IKtUIState.h"
#include "kite/addons/ui/KtUI.h"
#include "vellum/xml/XmlElement.h"

namespace kite::addons::ui {

class ILexicon;
class KtUICursor;
class KtUITooltipManager;

// A screen that builds its content from an XML layout: at create it makes the tooltip
// manager, a cursor when asked, and the layout engine loaded from `_xml_id`. While it is the
// innermost UI state the UI event bus delivers to its getEvent and getRequest.
class KtUIState : public kite::addons::transition::KtTransitionableState, public IKtUIState {
  VELLUM_CLASS(KtUIState)
 public:
  using Text = KtUI::Text;
  using Sender = IEventGetter::Sender;
  using Params = IEventGetter::Params;

  // The one locale service every UI state and sub-state takes at create.
  static inline std::shared_ptr<ILexicon> static_tongue;

  void init(const vellum::core::Ref<kite::addons::transition::TransitionData>& transIn = nullptr,
            const vellum::core::Ref<kite::addons::transition::TransitionData>& transOut = nullptr);

  bool destroyed = false;
  vellum::core::Ref<KtUICursor> cursor;
  bool hideCursorOnSubstate = false;
  bool _cursorHidden = false;
  vellum::core::Ref<KtUITooltipManager> tooltips;
  // The layout's data id; none or empty for a screen without a layout.
  std::optional<std::string> _xml_id = std::string();
  bool _makeCursor = false;
  // Layout variables given before the UI exists.
  std::shared_ptr<KtUI::Variables> _ui_vars;
  vellum::core::Ref<KtUI> _ui;
  std::shared_ptr<ILexicon> _tongue;
  bool reload_ui_on_resize = false;
  bool _reload = false;
  int32_t _reload_countdown = 0;
  KtUI::TextFallback getTextFallback;

  void create() override;
  void update(double elapsed) override;
  void destroy() override;
  void openSubState(const vellum::core::Ref<KtSubState>& subState) override;
  void closeSubState() override;
  void onResize(int32_t width, int32_t height) override;

  virtual void cleanup();
  virtual void _cleanupUIVars();
  virtual void setUIVariable(const std::string& name, const std::string& value);
  virtual void resizeScreen(double width = 0, double height = 0);
  virtual void onShowTooltip(const vellum::core::Ref<vellum::core::Object>& tooltip);
  void forceFocus(bool on, const Sender& widget) override;
  virtual void onCursorEvent(const std::string& name, const Sender& widget);
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
  vellum::core::Dynamic getRequest(const std::string& name, const Sender& sender,
                                   const vellum::core::Dynamic& data,
                                   const Params& params = nullptr) override;
  virtual Text getText(const Text& flag, const std::string& context = "ui", bool safe = true);
  virtual vellum::core::Ref<KtUICursor> createCursor();
  virtual vellum::core::Ref<KtUI> createUI(
      const vellum::xml::XmlElement& data = vellum::xml::XmlElement(),
      IEventGetter* receiver = nullptr, const vellum::core::Ref<KtUI>& superIndex = nullptr,
      const std::shared_ptr<ILexicon>& tongue = nullptr,
      const std::string& liquidMode = std::string());
  virtual void loadUIFromData(const vellum::xml::XmlElement& data);
  // The screen's layout is there but could not be read (malformed, too large, no root
  // element); the message names the file and the reason, and the line where the text tells
  // it. By default it goes to the trace output and the screen stays without widgets.
  virtual void onLayoutError(const std::string& message);
  virtual void reloadUI();
  // After a part of the layout built later joined it: the cursor lists the layout's widgets
  // again as the layout's load lists them (`between` runs on the emptied list first, for a
  // part that joins the cursor itself before the layout's widgets), on the widget it was on
  // (else at its place), shown or hidden as now. Nothing when the layout keeps its own list.
  void relistCursor(const vellum::core::Callable<void()>& between = nullptr);

  vellum::core::Ref<KtUITooltipManager> get_tooltips() override { return tooltips; }
  vellum::core::Ref<KtUICursor> get_cursor() override { return cursor; }
  std::shared_ptr<ILexicon> get__tongue() override { return _tongue; }
};

}  // namespace kite::addons::ui
