/*
 * Holds the crash report given to init, puts its message into the layout's text during create, and
 * acts on button clicks by quitting or opening a folder. init has to run before create, because
 * the text is filled from the stored report only once.
 */
#include "vexil/screens/State_Crash.h"

#include <cstdlib>
#include <filesystem>

#include "kite/addons/ui/KtUIText.h"
#include "vellum/core/BackgroundWriter.h"
#include "vellum/core/Reflect.h"
#include "vexil/app/CrashReporterVEXIL.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using vellum::core::Dynamic;

namespace {

// A function-local static is built on first use, so setExiter works even during another file's
// static initialisation.
vellum::core::Callable<void(int)>& exiter() {
  static vellum::core::Callable<void(int)> e;
  return e;
}

}  // namespace

void State_Crash::setExiter(vellum::core::Callable<void(int)> e) {
  exiter() = std::move(e);
}

void State_Crash::init(const vellum::core::Ref<CrashReporterVEXIL>& dump) {
  KtUIState::init();
  crashDump = dump;
}

void State_Crash::create() {
  _xml_id = std::string("ui/state_crash");
  KtUIState::create();
  initText();
}

void State_Crash::initText() {
  auto body = _ui ? vellum::core::cast<kite::addons::ui::KtUIText>(_ui->getAsset("body")) : nullptr;
  if (!body) return;
  std::string text;
  for (char c : crashDump ? crashDump->errorMessageStr : std::string()) {
    if (c == '\r') continue;
    // For example, "a\r\n\tb" becomes "a\n b": line feeds stay, so the message keeps its lines.
    text += c == '\t' ? ' ' : c;
  }
  body->set_text(text);
}

void State_Crash::getEvent(const std::string& name, const Sender&, const Dynamic&,
                           const Params& params) {
  // The action is read from the first parameter, so a click without parameters must stop here.
  if (name != "click_button" || !params || params->empty()) return;
  const std::string action = (*params)[0].toString();
  if (action == "exit") {
    // The saves made before the crash still being written land first.
    vellum::core::BackgroundWriter::flush();
    if (exiter())
      exiter()(1);
    else
      std::exit(1);
  } else if (action == "show_dump") {
    showDump();
  }
}

void State_Crash::showDump() {
  if (!crashDump) return;
  std::string folder;
  // While OMNI or its options are null, logging counts as off and the general errors folder is
  // used.
  const bool on = OmniData::OMNI && OmniData::OMNI->options &&
                  OmniData::OMNI->options->getBool("logging.crash.active");
  if (on) {
    folder = crashDump->uniqueErrorLogPath;
  } else {
    folder = crashDump->errorsFolder();
    // With an error_code, a folder that cannot be created does not throw from within the crash
    // screen.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
  }
  folder = UU::fixSlashes(folder);
  if (!folder.empty()) UU::openOSWindow(folder);
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::State_Crash, "com.corvanta.vexil.State_Crash",
                    kite::addons::ui::KtUIState) {
  c.constructor();
}
