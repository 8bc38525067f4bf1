#pragma once

#include <string>
#include <vector>

#include "kite/addons/ui/KtUI.h"
#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"

namespace kite::tweens::misc {
class VarTween;
}
namespace kite::addons::ui {
class KtUIButton;
}

namespace com::corvanta::vexil {

class SecretCode;

// The secret puzzle panel of a town: hotspots and input buttons laid over the town picture,
// the town's unsolved codes, and the reward button that lights once a code is entered. The
// town screen owns it, forwards the panel's button events and steps it every frame.
class UI_TownSecret : public vellum::core::Object {
  VELLUM_CLASS(UI_TownSecret)
 public:
  using Button = vellum::core::Ref<kite::addons::ui::KtUIButton>;
  // A Morse press released no later than this after it began is a dot.
  static constexpr double DOT_TIME = 0.25;

  // The panel's layout and the town's secret element. A widget image that cannot be loaded,
  // or a layout without "reward_btn", raises the system error naming the layout.
  void init(const vellum::core::Ref<kite::addons::ui::KtUI>& ui,
            const vellum::xml::XmlElement& secret);
  // The pictures the panel of the town's secret element (its text, as the index keeps it)
  // loads: each named widget's of its layout, and the reward's lit one. None for a secret that
  // does not read, which the panel reports as it is built; a mod's damaged layout is told from
  // here, where it is now first read, the game's own read in its place.
  static std::vector<std::string> picturesFor(const std::string& secretData);

  vellum::core::Ref<kite::addons::ui::KtUI> ui;
  std::vector<vellum::core::Ref<SecretCode>> list_codes;
  bool morseIsDown = false;
  double morseDownTime = 0;
  std::vector<vellum::core::Ref<SecretCode>> rewardList;
  vellum::core::Ref<kite::KtSprite> morseWidget;
  vellum::core::Ref<kite::tweens::misc::VarTween> theTween;
  // Whether keys reach the panel; the town screen sets it each frame (shown, town mode, no
  // text field in use).
  bool keysEnabled = true;

  virtual void destroy();
  virtual void destroyCodes();
  virtual void update(double elapsed);
  virtual void setup(const vellum::xml::XmlElement& secret);
  virtual void pressSecret(const Button& button, const std::string& role);
  virtual void show(bool value = true);
  virtual void clickSecret(const Button& button, const std::string& role);
  virtual void checkCodes(const std::string& kind, const std::string& symbol);
  virtual void showLight(bool value);
  virtual void clickReward();
  virtual void checkInput();
  // Presses (down) or releases the key's button directly: the player's pointer stays put.
  virtual void doKey(int32_t key, bool down = false);

 private:
  std::string layoutName;
};

}  // namespace com::corvanta::vexil
