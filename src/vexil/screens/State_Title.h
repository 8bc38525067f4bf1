#pragma once

#include <optional>
#include <string>

#include "colloquy/Controller.h"
#include "colloquy/IColloquyHost.h"
#include "loom/graphics/RendererType.h"
#include "vellum/core/Error.h"
#include "vexil/app/VEXILState.h"

namespace com::corvanta::vexil {

// The title screen over "ui/state_title": the version, the render mode and the active mod,
// the title music, and the buttons to the options, the save screen and the end of the program
// (each button's first parameter: "options", "saves", "quit"). It also hosts the goodies: the
// dialogue trees "socialMedia" ("social") and "secrets" ("secret") of GOODIES_PROJECT, whose
// text nodes show as goodies dialogs and whose flags are options, saved as each is set; the
// layout's modes "social" and "secrets" point out what is still new.
class State_Title : public VEXILState, public colloquy::IColloquyHost {
  VELLUM_CLASS(State_Title)
 public:
  // The version shown when the application's configuration has none.
  static constexpr const char* FALLBACK_VERSION = "2.0.5c-3-gacf9209";
  // A first-run hardware warning is prepared but nothing sets firstRunTransDone.
  static inline bool firstRun = true;
  static inline bool firstRunTransDone = false;
  static void resetStatics();

  static constexpr const char* GOODIES_PROJECT = "assets/colloquy/goodies.mpf";

  // The goodies dialogue controller; none until refreshGoodies finds something new.
  vellum::core::Ref<colloquy::Controller> mc;

  // A goodies node's text: "<BR>"-separated "key:value" lines (split at the first ":", the
  // later line of a key wins).
  struct GoodiesText {
    std::string title;
    std::string body;
    std::string yes;
    std::string no;
    std::string effect;
  };
  static GoodiesText readGoodiesText(const std::string& text);
  // The locale table the goodies' texts are read from.
  static constexpr const char* TEXTS = "goodies";
  // Why showTextNode could not show the node as its project means it ("" when it can): a key
  // the table lacks, or a voice that is neither empty nor a gift of an item the game has
  // (Popup_Goodies::giftOf; the offer came up with no item's name).
  static std::string textNodeDamage(const colloquy::TreeNodeText& node);

  // Reads the project and the five flags, sets the mode and, when something is new, makes or
  // updates the controller.
  virtual void refreshGoodies();
  // Sets the layout's mode; false for "ready".
  virtual bool showGoodies(bool newSecrets, bool newSocial, bool newSecretBook,
                           bool newSocialBook);
  virtual void runGoodies();
  virtual void runSecrets();
  // The pad's Start opens the options while the keyboard is the device, so a pad player can
  // always reach the Controls page.
  void onActionDigital(DigitalAction& action) override;
  // The goodies dialogue's failures name its file (the mod's where the mod's was read), on
  // standard error and the error screen.
  void goodiesFailed(const vellum::core::Error& error);
  std::string goodiesFile = GOODIES_PROJECT;
  void startGoodiesTree(const std::string& tree);
  void showTextNode(const vellum::core::Ref<colloquy::TreeNodeText>& node) override;
  void showCustomNode(const vellum::core::Ref<colloquy::ColloquyTreeNode>& node) override;
  // A flag set by a tree becomes its option and the options are saved; "url" opens a page.
  void onSetVariable(colloquy::VariableState state, const std::string& name,
                     const vellum::core::Dynamic& value) override;
  // Opens the page through the platform (http and https only; recorded).
  virtual void tryUrl(const std::string& url);

  void create() override;
  // Fills the texts and starts the music; create's second half.
  virtual void initTitle();
  void setupActions() override;
  void closeSubState() override;
  // A goodies dialog that comes up gets the menu actions, so a pad's select answers it.
  void resetSubState() override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
  virtual void testHardware();

  // The render-mode line of a renderer of that type (the GL version string for OpenGL).
  static std::string renderLine(loom::graphics::RendererType type,
                                const std::string& glVersion = std::string());
  // "EV1 2.0.5c " and the meta text without its blanks and control characters, at most
  // MAX_META_SHOWN bytes of it (never half a character): the version up to its first "-".
  static std::string versionLine(const std::optional<std::string>& version,
                                 const std::string& meta);
  // The meta text of META_ID; "" (and a line on stderr) when it is over MAX_META_BYTES.
  static std::string readMeta();
  static constexpr const char* META_ID = "assets/xml/meta.txt";
  static constexpr size_t MAX_META_BYTES = 4096;
  static constexpr size_t MAX_META_SHOWN = 64;
};

}  // namespace com::corvanta::vexil
