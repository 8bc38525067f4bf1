#pragma once

namespace vellum::display {

// Options of BitmapData::encode: PNG output, with faster, larger compression when asked.
struct PNGEncoderOptions {
  bool fastCompression = false;

  PNGEncoderOptions() = default;
  explicit PNGEncoderOptions(bool fast) : fastCompression(fast) {}
};

}  // namespace vellum::display
