// Stitch files: the input is read as a stitch file beside two images and a second stitch file
// that names it back, then composed without the cache. Everything must end in a path or a
// vellum::core::Error; any other exception or a crash is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "kite/KtG.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/display/BitmapData.h"
#include "vexil/util/UU.h"

namespace {

loom::AssetLibrary::Entry image(int32_t w, int32_t h, uint32_t argb) {
  auto b = vellum::core::make<vellum::display::BitmapData>(w, h, true, argb);
  return {"IMAGE", b->encode(b->rect()), ""};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto lib = [] {
    auto l = vellum::core::make<loom::AssetLibrary>();
    l->entries["assets/gfx/base.png"] = image(16, 12, 0xFF0000FFu);
    l->entries["assets/gfx/sub/cloud.png"] = image(5, 3, 0x80FF0000u);
    l->entries["assets/gfx/sub/back.stitch.txt"] = {"TEXT", {}, ""};
    const std::string back = "cloud.png\n../in.stitch.txt:1,1\n";
    l->entries["assets/gfx/sub/back.stitch.txt"].bytes.assign(back.begin(), back.end());
    loom::Assets::registerLibrary("fz", l);
    return l;
  }();
  lib->entries["assets/gfx/in.stitch.txt"] = {"TEXT", {data, data + size}, ""};
  fuzz::guarded([] {
    com::corvanta::vexil::UU::getStitchCommands("fz:assets/gfx/in.stitch.txt");
    com::corvanta::vexil::UU::getBitmapStitch("fz:assets/gfx/in.stitch.txt", false);
  });
  kite::KtG::bitmap->clearCache();
  return 0;
}
