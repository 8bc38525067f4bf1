#pragma once

#include <optional>
#include <string>

#include "kite/KtSprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/math/KtPoint.h"
#include "kite/util/KtTimer.h"
#include "vellum/core/Dynamic.h"
#include "vexil/app/VEXILPopUp.h"

namespace com::corvanta::vexil {

// The game's generic dialog: a title, a body and up to three buttons (affirm, cancel, alt) over
// a dimmed backdrop. A pressed button sends the caller one event, its code as the data and the
// payload as the one parameter, after the dialog has asked to be closed.
class Popup_Confirmation : public VEXILPopUp {
  VELLUM_CLASS(Popup_Confirmation)
 public:
  // A button as the caller gives it: its label (a "$" key or a ready text) and its answer.
  struct Button {
    std::string label;
    std::string code;
  };
  // An answer waiting for close.
  struct CloseEvent {
    std::string id;
    Sender sender;
    vellum::core::Dynamic data;
    Params params;
  };
  static constexpr const char* LAYOUT = "ui/popup_confirmation";

  // Without any button: one "$MISC_OK" button answering "ok".
  void init(const std::string& title = "", const std::string& body = "",
            const std::optional<std::string>& eventCode = std::nullopt,
            const std::optional<Button>& affirm = std::nullopt,
            const std::optional<Button>& cancel = std::nullopt,
            const std::optional<Button>& alt = std::nullopt,
            std::optional<double> bkgAlpha = std::nullopt,
            const vellum::core::Ref<kite::math::KtPoint>& offset = nullptr,
            const vellum::core::Dynamic& payload = vellum::core::Dynamic());

  vellum::core::Ref<kite::addons::ui::KtUIText> _text_title;
  vellum::core::Ref<kite::addons::ui::KtUIText> _text_body;
  vellum::core::Ref<kite::KtSprite> _btn_affirm;
  vellum::core::Ref<kite::KtSprite> _btn_cancel;
  vellum::core::Ref<kite::KtSprite> _btn_alt;
  std::string _title;
  std::string _body;
  std::string _event_code;
  std::string _affirm;
  std::string _cancel;
  std::string _alt;
  std::string _affirm_code;
  std::string _cancel_code;
  std::string _alt_code;
  double _bkgAlpha = 0.5;
  vellum::core::Ref<kite::math::KtPoint> _offset;
  vellum::core::Dynamic _payload;
  bool notReadyYet = false;
  vellum::core::Ref<kite::KtSprite> back;
  vellum::core::Ref<kite::KtSprite> black;
  std::optional<CloseEvent> closeEventData;
  // The 0.1 s timer of create; cancelled by destroy.
  vellum::core::Ref<kite::util::KtTimer> _readyTimer;

  static constexpr const char* FOLDER_NOT_SHOWN_EVENT = "folder_not_shown";
  // A folder the desktop could not show (no display, no file browser), said on screen with
  // where it is, so that a press of a folder's button never does nothing visible.
  static vellum::core::Ref<Popup_Confirmation> folderNotShown(const std::string& folder);

  virtual std::string get_eventCode() { return _event_code; }
  // A question that loses something (a game deleted, a battle left, scrap spent): the hand
  // opens on its cancel, the choice that keeps. Returns this dialog, for the opener's call.
  Popup_Confirmation& keepsOnCancel() {
    _keepsOnCancel = true;
    return *this;
  }
  bool _keepsOnCancel = false;
  kite::KtBasic* fingerOpensOn() override;
  // Fills the texts and buttons and switches the layout to the buttons' mode. A layout without
  // "text_title", "text_body" or "reg_body" is the system's error naming the layout and widget.
  virtual void postCreate();
  // With closeFirst the answer waits for close; otherwise the parent has it at once.
  virtual void sendEventToParent(const std::string& name, const Sender& sender,
                                 const vellum::core::Dynamic& data, bool closeFirst = false);

  void destroy() override;
  void draw() override;
  void create() override;
  // A dialog given an offset stands over its screen's content (the battle map).
  bool laidOverTheWindow() override { return !_offset; }
  void close() override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;

 protected:
  // The button a "click_button" event names (its first parameter as text); none for any other
  // event or a click without parameters.
  static std::optional<std::string> clickedButton(const std::string& name, const Params& params);
  // The answer to the parent, delivered by the close that follows at once.
  void answer(const vellum::core::Dynamic& data);
  // The layout's widget of the name; its absence is the system's error naming the layout.
  vellum::core::Ref<kite::KtSprite> needWidget(const std::string& name);

 private:
  void onReady(const vellum::core::Ref<kite::util::KtTimer>& timer);
  std::string text(const std::string& flag);
};

}  // namespace com::corvanta::vexil
