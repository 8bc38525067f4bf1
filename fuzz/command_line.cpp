// The game's command line: the input is the arguments, separated by NUL bytes. The game's
// main class reads them as it is made and starts on a stage; the engine's statics are put
// back afterwards so every input starts the same.
#include "FuzzSupport.h"
#include "kite/KtCamera.h"
#include "kite/KtObject.h"
#include "kite/system/KtSplash.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "kite/system/frontEnds/InputFrontEnd.h"
#include "kite/system/frontEnds/SignalFrontEnd.h"
#include "kite/system/scaleModes/RatioScaleMode.h"
#include "kite/tweens/KtTween.h"
#include "kite/util/KtTimer.h"
#include "vellum/Lib.h"
#include "vellum/core/Sys.h"
#include "vellum/display/Sprite.h"
#include "vellum/display/Stage.h"
#include "vexil/app/Main.h"
#include "vexil/util/GameInfo.h"

namespace {

using com::corvanta::vexil::GameInfo;
using com::corvanta::vexil::Main;
using kite::KtG;

// Engine singletons made afresh by a start are dropped to null, while the long-lived holders
// (inputs, cameras, signals) stay and are only emptied, since they are dereferenced here and so
// must exist.
void resetEngine() {
  KtG::game = nullptr;
  KtG::keys = nullptr;
  KtG::mouse = nullptr;
  KtG::touches = nullptr;
  KtG::gamepads = nullptr;
  KtG::plugins = nullptr;
  KtG::vcr = nullptr;
  KtG::sound = nullptr;
  KtG::camera = nullptr;
  KtG::inputs->list.clear();
  KtG::cameras->list->clear();
  // Points the default cameras back at the shared list just emptied, so both names refer to one
  // list again.
  kite::KtCamera::defaultCameras = KtG::cameras->list;
  KtG::bitmap->clearCache();
  KtG::width = KtG::height = 0;
  KtG::renderMethod.reset();
  KtG::renderBlit = KtG::renderTile = false;
  KtG::scaleMode = vellum::core::make<kite::system::scaleModes::RatioScaleMode>(false);
  kite::util::KtTimer::manager = nullptr;
  kite::tweens::KtTween::manager = nullptr;
  kite::system::KtSplash::nextState = nullptr;
  auto& s = *KtG::signals;
  // Only the listeners go, so no handler from one input's game is called during the next.
  for (auto* sig : {s.stateSwitched.get(), s.preGameReset.get(), s.postGameReset.get(),
                    s.gameStarted.get(), s.preUpdate.get(), s.postUpdate.get(), s.preDraw.get(),
                    s.postDraw.get(), s.focusGained.get(), s.focusLost.get()})
    sig->removeAll();
  s.preStateCreate->removeAll();
  s.gameResized->removeAll();
  GameInfo::MOD_ID.clear();
  GameInfo::MOD_IS_ACTIVE = Main::forceWindow = Main::forceFullscreen = false;
  Main::forceCleanOptions = Main::first_run = Main::soundInit = false;
  Main::forceWindowSize = nullptr;
  vellum::core::Sys::setArgs(std::vector<std::string>{});
  vellum::Lib::setTimerSource(nullptr);
  vellum::Lib::reset();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args;
  size_t start = 0;
  // Runs one step past the last byte so the end of input closes the final argument; testing i ==
  // size first keeps data[size] from being read. For "a", NUL, "b" (size 3), i = 1 adds "a" and
  // sets start to 2, then i = 3 adds "b". Empty input gives one empty argument, as do two NULs in
  // a row between them.
  for (size_t i = 0; i <= size; ++i)
    if (i == size || data[i] == 0) {
      args.emplace_back(reinterpret_cast<const char*>(data) + start, i - start);
      start = i + 1;
    }
  vellum::Lib::reset();
  // A clock fixed at zero keeps a run from depending on real time, so a finding can be replayed.
  vellum::Lib::setTimerSource([] { return int64_t(0); });
  vellum::Lib::get_stage()->setStageSize(64, 48);
  vellum::core::Sys::setArgs(std::move(args), "evig1");
  // Whatever the command line says, the game starts: an error here is a finding too.
  try {
    auto main = vellum::core::make<Main>();
    vellum::Lib::get_current()->addChild(main);
    // Checked while the game is still up, because resetEngine sets both sides to 0.
    if (KtG::width < 1 || KtG::height < 1 || KtG::width > Main::MAX_WINDOW_SIDE ||
        KtG::height > Main::MAX_WINDOW_SIDE)
      fuzz::broken("the game started at a size the window cannot take");
    vellum::Lib::get_current()->removeChild(main);
  } catch (const vellum::core::Error& e) {
    std::fprintf(stderr, "fuzz: the game did not start: %s\n", e.what());
    fuzz::broken("the command line stopped the game from starting");
  }
  // By now the local reference to main has gone out of scope with the try block, so the statics
  // are cleared after it is released.
  resetEngine();
  return 0;
}
