#pragma once

#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/KtState.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "vellum/Assets.h"
#include "vexil/DecodeAheadLibrary.h"
#include "vexil/GameDataRoadFixture.h"

namespace com::corvanta::vexil::testing {

// The game's data road for a screen's opening: what it decodes itself once the pictures it
// names were decoded ahead.
class OpeningFixture : public GameDataRoadFixture {
 protected:
  // The ids the screen's opening decodes itself after `ahead` was decoded ahead from a cold
  // cache, over a library that names its files to the workers as the game's does.
  std::vector<std::string> openAfterDecodingAhead(const vellum::core::Ref<kite::KtState>& screen,
                                                  const std::vector<std::string>& ahead) {
    kite::KtG::switchState(vellum::core::make<kite::KtState>());
    pump(1);
    vellum::Assets::cache.clear();
    kite::KtG::bitmap->clearCache();
    const DecodeAheadLibrary files;
    vellum::Assets::decodeAhead(ahead);
    vellum::Assets::settleDecodesAhead();
    std::vector<std::string> decoded;
    vellum::Assets::watchDecodes(&decoded);
    kite::KtG::switchState(screen);
    pump(1);
    vellum::Assets::watchDecodes(nullptr);
    return decoded;
  }
};

}  // namespace com::corvanta::vexil::testing
