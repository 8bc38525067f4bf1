/*
 * Fits the general crash reporter to the game: the options switch the report and its parts on or
 * off, and the first error of a run decides how it ends. doErrorStuff sets the path, lets the base
 * class report, then either leaves a closing message or switches to the crash screen. The other
 * overrides choose or supply parts of the report's content.
 */
#include "vexil/app/CrashReporterVEXIL.h"

#include <cstdio>

#include "kite/KtG.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vexil/app/IScreenMaker.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/util/GameInfo.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

namespace {

// False while the hub or its options do not exist yet, so an error early in the start-up counts as
// logging switched off.
bool option(const std::string& key) {
  return OmniData::OMNI && OmniData::OMNI->options && OmniData::OMNI->options->getBool(key);
}

}  // namespace

void CrashReporterVEXIL::init(std::string sessionId, std::string path_, bool closeOnCrash_,
                              PostCrash postCrash_, CustomData customData_) {
  firstCrash = true;
  CrashReporter::PostCrash post;
  if (postCrash_)
    post = CrashReporter::PostCrash([postCrash_](CrashReporter& reporter) {
      if (auto* self = dynamic_cast<CrashReporterVEXIL*>(&reporter)) postCrash_(*self);
    });
  CrashReporter::init(std::move(sessionId), std::move(path_), "", closeOnCrash_, std::move(post),
                      std::move(customData_));
}

void CrashReporterVEXIL::doErrorStuff(const std::exception& error, bool writeToFile, bool upload,
                                      bool) {
  path = UU::fixDoubleSlash(OmniData::OMNI ? OmniData::OMNI->savePath("") : std::string());
  if (!firstCrash) return;
  // Cleared before the report is made, so an error raised during reporting returns at the check
  // above instead of starting a second report.
  firstCrash = false;
  const bool on = option("logging.crash.active");
  CrashReporter::doErrorStuff(error, on && writeToFile, on && upload);
  if (closeOnCrash) {
    active = false;
    // The guard ends the run with exit code 1 once this returns. It left the call stack to the
    // report; a report that could not be written gives it back to the terminal.
    const std::string folder = UU::fixSlashes(UU::uCombine({path, pathLogErrors}));
    closingMessage.clear();
    if (lastReportWritten) {
      closingMessage = "Crashdump saved to: " + folder;
    } else if (on && writeToFile) {
      if (auto* e = dynamic_cast<const vellum::core::Error*>(&error)) {
        for (const auto& entry : e->stack()) std::fprintf(stdout, "Called from %s\n", entry.c_str());
        std::fflush(stdout);
      }
      closingMessage = "Crashdump could not be written to: " + folder;
    }
    if (!closingMessage.empty()) {
      std::fprintf(stderr, "%s\n", closingMessage.c_str());
      std::fflush(stderr);
    }
    return;
  }
  // Without a game there is no state to switch, and the crash screen is left out.
  if (kite::KtG::game)
    kite::KtG::switchState(IScreenMaker::get().crash(self<CrashReporterVEXIL>()));
}

// Has to be asked before doErrorStuff runs: that clears firstCrash, and the answer is false from
// then on.
bool CrashReporterVEXIL::writesReport() {
  return firstCrash && option("logging.crash.active");
}

bool CrashReporterVEXIL::strContain(const std::string& text, const std::vector<std::string>& list) {
  for (const auto& s : list)
    if (text.find(s) != std::string::npos) return true;
  return false;
}

void CrashReporterVEXIL::logFile(const std::string& name, const std::string& text) {
  // A name that matches no group is logged. The groups are tested in order and the first match
  // decides, so "SAVE_SLOT1/options.xml" follows the options switch, not the saves one.
  bool write = true;
  if (strContain(name, {"options.xml", "locale.xml", "paths.xml"}))
    write = option("logging.crash.log.options");
  else if (strContain(name, {"capabilities.txt"}))
    write = option("logging.crash.log.system");
  else if (strContain(name, {"replay.fgr"}))
    write = option("logging.crash.log.replay");
  else if (strContain(name, {"SAVE_SLOT"}))
    write = option("logging.crash.log.saves");
  if (write) CrashReporter::logFile(name, text);
}

std::string CrashReporterVEXIL::systemStr() {
  return option("logging.crash.log.system") ? system.summary : std::string();
}

std::string CrashReporterVEXIL::sessionStr() {
  std::string started = std::to_string(static_cast<long long>(session.startTime));
  return std::string(38, '-') + endl + "game id:\t" + GameInfo::GAME_ACRONYM +
         std::to_string(GameInfo::GAME_NUMBER) + endl + "filename:\t" + session.fileName + endl +
         "package:\t" + session.packageName + endl + "version:\t" + session.version + endl +
         "vexil v:\t2.0.5" + endl + "session ID:\t" + session.id + endl + "started:\t" + started;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::CrashReporterVEXIL,
                    "com.corvanta.vexil.CrashReporterVEXIL", loom::crash::CrashReporter) {
  c.field("firstCrash", &CrashReporterVEXIL::firstCrash);
}
