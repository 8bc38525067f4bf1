#pragma once

#include <optional>
#include <string>

#include "loom/graphics/RendererType.h"
#include "vexil/app/VEXILState.h"

namespace colloquy {
class Controller;
}

namespace com::corvanta::vexil {

// The title screen over "ui/state_title": the version, the render mode and the active mod,
// the title music, and the buttons to the options, the save screen and the end of the program
// (each button's first parameter: "options", "saves", "quit"). The goodies menus' dialogue
// runs come with the title goodies.
class State_Title : public VEXILState {
  VELLUM_CLASS(State_Title)
 public:
  // The version shown when the application's configuration has none.
  static constexpr const char* FALLBACK_VERSION = "2.0.5c-3-gacf9209";
  // A first-run hardware warning is prepared but nothing sets firstRunTransDone.
  static inline bool firstRun = true;
  static inline bool firstRunTransDone = false;
  static void resetStatics();

  // The goodies dialogue controller; none until the goodies run.
  vellum::core::Ref<colloquy::Controller> mc;

  void create() override;
  // Fills the texts and starts the music; create's second half.
  virtual void initTitle();
  void setupActions() override;
  void closeSubState() override;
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
