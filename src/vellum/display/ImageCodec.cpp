#include "vellum/display/ImageCodec.h"

#include "vellum/core/Error.h"

namespace vellum::display {

namespace {
// Constant-initialised, so installing from another layer's static initialiser is safe.
const ImageCodec* installedCodec = nullptr;
}  // namespace

void ImageCodec::install(const ImageCodec* codec) {
  installedCodec = codec;
}

const ImageCodec& ImageCodec::get() {
  if (!installedCodec) throw core::Error("No image codec is installed");
  return *installedCodec;
}

}  // namespace vellum::display
