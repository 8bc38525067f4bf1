#include "kite/system/KtResources.h"

#include <cstring>
#include <map>
#include <optional>

#include "loom/media/VorbisEncoder.h"
#include "vellum/core/Error.h"
#include "vellum/display/BitmapData.h"

namespace kite::system {

namespace {

struct Entry {
  KtResources::Producer producer;
  std::optional<std::vector<uint8_t>> bytes;
};

// A function-local table, so registrations from any static initialiser find it built.
std::map<std::string, Entry>& table() {
  static std::map<std::string, Entry> entries;
  return entries;
}

}  // namespace

bool KtResources::add(const std::string& name, Producer producer) {
  table()[name] = Entry{std::move(producer), std::nullopt};
  return true;
}

bool KtResources::exists(const std::string& name) {
  return table().count(name) != 0;
}

const std::vector<uint8_t>* KtResources::get(const std::string& name) {
  auto it = table().find(name);
  if (it == table().end()) return nullptr;
  Entry& e = it->second;
  if (!e.bytes) e.bytes = e.producer ? e.producer() : std::vector<uint8_t>{};
  return &*e.bytes;
}

bool KtResources::addPicture(const std::string& name,
                             std::function<vellum::core::Ref<vellum::display::BitmapData>()> draw) {
  return add(name, [draw = std::move(draw)] {
    auto picture = draw();
    return picture->encode(picture->rect());
  });
}

bool KtResources::addSound(const std::string& name, std::function<std::vector<float>()> make) {
  return add(name, [make = std::move(make)] {
    return loom::media::VorbisEncoder::encode(make(), 2, 44100);
  });
}

bool KtResources::decodeInto(const std::string& name, vellum::display::BitmapData& target) {
  using vellum::display::BitmapData;
  const auto* bytes = get(name);
  vellum::core::Ref<BitmapData> decoded;
  try {
    if (bytes) decoded = BitmapData::fromBytes(*bytes);
  } catch (const vellum::core::Error&) {
    // A picture that does not decode leaves the target as it was.
  }
  if (!decoded || decoded->width() <= 0 || decoded->height() <= 0) return false;
  // The base's own init: the target's class may hide it with one that decodes again.
  target.BitmapData::init(decoded->width(), decoded->height(), true, 0u);
  std::memcpy(target.data(), decoded->data(),
              static_cast<size_t>(decoded->width()) * decoded->height() * sizeof(uint32_t));
  target.touch();
  return true;
}

}  // namespace kite::system
