#include "kite/KtG.h"

#include "kite/KtCamera.h"
#include "kite/math/KtRandom.h"
#include "kite/math/KtRect.h"
#include "kite/system/KtVersion.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/system/frontEnds/BitmapLogFrontEnd.h"
#include "kite/system/frontEnds/ConsoleFrontEnd.h"
#include "kite/system/frontEnds/DebuggerFrontEnd.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "kite/system/frontEnds/SignalFrontEnd.h"
#include "kite/system/frontEnds/WatchFrontEnd.h"

namespace kite {

using namespace kite::system::frontEnds;
using vellum::core::make;
using vellum::core::Ref;

// Definition order is initialisation order.
double KtG::timeScale = 1.0;
constinit Ref<KtCamera> KtG::camera;
Ref<kite::system::KtVersion> KtG::VERSION = make<kite::system::KtVersion>(4, 1, 0);
bool KtG::renderBlit = false;
bool KtG::renderTile = false;
double KtG::elapsed = 0;
int32_t KtG::width = 0;
int32_t KtG::height = 0;
Ref<kite::math::KtRect> KtG::worldBounds = kite::math::KtRect::get(0, 0, 0, 0);
Ref<kite::math::KtRandom> KtG::random = make<kite::math::KtRandom>();
Ref<ConsoleFrontEnd> KtG::console = make<ConsoleFrontEnd>();
Ref<LogFrontEnd> KtG::log = make<LogFrontEnd>();
Ref<BitmapLogFrontEnd> KtG::bitmapLog = make<BitmapLogFrontEnd>();
Ref<WatchFrontEnd> KtG::watch = make<WatchFrontEnd>();
Ref<DebuggerFrontEnd> KtG::debugger = make<DebuggerFrontEnd>();
namespace {
// Until the camera front end owns the camera list, the hub publishes an empty one.
[[maybe_unused]] const bool camerasPublished =
    (KtCamera::defaultCameras = std::make_shared<KtCameraList>(), true);
}  // namespace
Ref<SignalFrontEnd> KtG::signals = make<SignalFrontEnd>();

Ref<BitmapFrontEnd> KtG::bitmap = make<BitmapFrontEnd>();

}  // namespace kite
