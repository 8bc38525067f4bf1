#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kite/KtSubState.h"
#include "kite/addons/ui/IKtUIState.h"
#include "kite/addons/ui/KtUI.h"
#include "vellum/xml/XmlElement.h"

namespace kite::addons::ui {

class ILexicon;
class KtUICursor;
class KtUITooltipManager;

// A sub-state that builds its content from an XML layout like the UI state. While open it
// is the innermost UI state, so the UI event bus delivers to it rather than to the screen
// below. Its locale service is the UI state's static one.
class KtUISubState : public KtSubState, public IKtUIState {
  VELLUM_CLASS(KtUISubState)
 public:
  using Text = KtUI::Text;
  using Sender = IEventGetter::Sender;
  using Params = IEventGetter::Params;

  void init(uint32_t bgColor = 0);

  bool destroyed = false;
  vellum::core::Ref<KtUICursor> cursor;
  bool _makeCursor = false;
  vellum::core::Ref<KtUITooltipManager> tooltips;
  std::optional<std::string> _xml_id = std::string();
  vellum::core::Ref<KtUI> _ui;
  std::shared_ptr<ILexicon> _tongue;
  bool reload_ui_on_resize = false;
  bool _reload = false;
  int32_t _reload_countdown = 0;
  KtUI::TextFallback getTextFallback;

  void create() override;
  void update(double elapsed) override;
  void destroy() override;
  void onResize(int32_t width, int32_t height) override;

  // One scroll factor for every widget of the UI and the UI itself.
  virtual void forceScrollFactor(double x, double y);
  void forceFocus(bool on, const Sender& widget) override;
  virtual void onCursorEvent(const std::string& name, const Sender& widget);
  virtual void onShowTooltip(const vellum::core::Ref<vellum::core::Object>& tooltip);
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
  vellum::core::Dynamic getRequest(const std::string& name, const Sender& sender,
                                   const vellum::core::Dynamic& data,
                                   const Params& params = nullptr) override;
  virtual Text getText(const Text& flag, const std::string& context = "ui", bool safe = true);
  virtual void cleanup();
  virtual vellum::core::Ref<KtUICursor> createCursor();
  virtual vellum::core::Ref<KtUI> createUI(
      const vellum::xml::XmlElement& data = vellum::xml::XmlElement(),
      IEventGetter* receiver = nullptr, const vellum::core::Ref<KtUI>& superIndex = nullptr,
      const std::shared_ptr<ILexicon>& tongue = nullptr,
      const std::string& liquidMode = std::string());
  virtual void reloadUI();

  vellum::core::Ref<KtUITooltipManager> get_tooltips() override { return tooltips; }
  vellum::core::Ref<KtUICursor> get_cursor() override { return cursor; }
  std::shared_ptr<ILexicon> get__tongue() override { return _tongue; }
};

}  // namespace kite::addons::ui
