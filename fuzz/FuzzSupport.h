#pragma once

// Helpers the fuzz targets share. A reader must end with its data or a vellum::core::Error;
// every other exception leaves the target and counts as a finding.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>

#include "kite/KtG.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/frames/KtAtlasFrames.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/graphics/frames/KtFrameKind.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "lexicon/Lexicon.h"
#include "vellum/core/Error.h"
#include "loom/media/Mixer.h"
#include "loom/media/SoundDecoder.h"
#include "loom/media/Voice.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/ImageCodec.h"
#include "vellum/xml/XmlElement.h"

namespace fuzz {

inline std::string text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// The input's first element, or an empty element when the input is no XML.
inline vellum::xml::XmlElement xmlRoot(const uint8_t* data, size_t size) {
  try {
    return vellum::xml::XmlElement::parse(text(data, size), "fuzz.xml").firstElement();
  } catch (const vellum::core::Error&) {
    return {};
  }
}

// Runs the body; the system error is the clean way for a reader to refuse its input.
template <typename F>
void guarded(F&& body) {
  try {
    body();
  } catch (const vellum::core::Error&) {
  }
}

// A fresh 64 x 64 sheet in the bitmap cache for each input, since a graphic keeps the
// first description read for it; dropped again afterwards, frames and all.
class Sheet {
 public:
  explicit Sheet(int32_t width = 64, int32_t height = 64) {
    auto bitmap = vellum::core::make<vellum::display::BitmapData>(width, height, true, 0xFF336699u);
    graphic = kite::graphics::KtGraphic::fromBitmapData(bitmap, false, KEY);
  }
  ~Sheet() {
    graphic = nullptr;
    kite::KtG::bitmap->removeByKey(KEY);
  }
  Sheet(const Sheet&) = delete;
  Sheet& operator=(const Sheet&) = delete;

  static constexpr const char* KEY = "fuzz-sheet";
  vellum::core::Ref<kite::graphics::KtGraphic> graphic;
};

// A broken promise of a reader: reported and stopped like a crash, so the input is kept.
[[noreturn]] inline void broken(const char* what) {
  std::fprintf(stderr, "fuzz: %s\n", what);
  std::abort();
}

// Every frame a reader keeps shows only pixels of the sheet, or nothing.
inline void checkFrames(const kite::graphics::frames::KtFramesCollection& collection,
                        double width, double height) {
  for (const auto& frame : collection.frames) {
    if (frame->type == kite::graphics::frames::KtFrameKind::EMPTY) continue;
    const kite::math::KtRect& r = *frame->frame;
    if (!(r.width > 0 && r.height > 0)) broken("a kept frame has no area");
    if (!(r.x >= 0 && r.y >= 0 && r.x + r.width <= width && r.y + r.height <= height))
      broken("a kept frame reaches off the sheet");
  }
}

using AtlasReader = vellum::core::Ref<kite::graphics::frames::KtAtlasFrames> (*)(
    const kite::system::KtGraphicAsset&, const std::optional<std::string>&);

// One atlas description over a fresh sheet; the frames it gives are checked and bordered.
inline void readAtlas(const uint8_t* data, size_t size, AtlasReader reader) {
  Sheet sheet;
  guarded([&] {
    auto atlas = reader(sheet.graphic, text(data, size));
    if (!atlas) return;
    checkFrames(*atlas, 64, 64);
    atlas->addBorder(kite::math::KtPoint::get(1, 1));
  });
}

// Image bytes through BitmapData, as an image asset loads; a bitmap that comes out lies within
// the bitmap limits and has its corner pixels.
inline void decodeImage(const uint8_t* data, size_t size) {
  using vellum::display::BitmapData;
  // The header read alone (a picture laid out before it is decoded) gives the decoded size.
  std::optional<vellum::display::ImageCodec::Size> measured;
  guarded([&] { measured = vellum::display::ImageCodec::get().measure(data, size); });
  guarded([&] {
    auto bitmap = BitmapData::fromBytes(std::vector<uint8_t>(data, data + size));
    if (!bitmap) return;
    const int32_t w = bitmap->width(), h = bitmap->height();
    if (measured && (measured->width != w || measured->height != h))
      broken("the header's size is not the decoded picture's");
    if (w < 1 || h < 1 || w > BitmapData::MAX_DIMENSION || h > BitmapData::MAX_DIMENSION ||
        int64_t(w) * h > BitmapData::MAX_PIXELS)
      broken("a decoded bitmap outside the bitmap limits");
    volatile uint32_t corners = bitmap->getPixel32(0, 0) ^ bitmap->getPixel32(w - 1, h - 1);
    (void)corners;
  });
}

// Sound bytes as a sound's play takes them: open (format checks and caps), then decode and
// mix the voice block by block, resampled when the file's rate differs, and again from a
// start position. The format is found from the content, so one body serves every format.
inline void decodeSound(const uint8_t* data, size_t size) {
  using loom::media::SoundDecoder;
  auto bytes = std::make_shared<const std::vector<uint8_t>>(data, data + size);
  std::vector<float> out(static_cast<size_t>(loom::media::Mixer::BLOCK) * 2);
  auto first = SoundDecoder::open(bytes);
  if (!first) return;
  for (int64_t start : {int64_t{0}, int64_t{1000}}) {
    auto decoder = first->reopen();
    if (!decoder) return;
    loom::media::Voice voice(std::move(decoder), start, 1);
    // A bound on the work per input: about a minute of sound.
    for (int block = 0; block < 2600 && !voice.finished(); ++block)
      voice.mixInto(out.data(), loom::media::Mixer::BLOCK);
  }
}

// A locale service over files in memory (id to text); `files` must outlive it.
inline vellum::core::Ref<lexicon::Lexicon> lexiconOver(
    const std::map<std::string, std::string>& files) {
  return vellum::core::make<lexicon::Lexicon>(
      lexicon::Framework::Custom, [&files](const std::string& p) { return files.count(p) > 0; },
      [&files](const std::string& p) -> std::optional<std::string> {
        auto it = files.find(p);
        if (it == files.end()) return std::nullopt;
        return it->second;
      },
      [&files](const std::string& p) -> std::optional<std::vector<std::string>> {
        std::vector<std::string> ids;
        for (const auto& [id, t] : files)
          if (id.compare(0, p.size(), p) == 0) ids.push_back(id);
        return ids;
      });
}

}  // namespace fuzz
