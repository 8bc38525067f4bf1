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
  // A built-in picture's drawing, and the picture once drawn.
  std::function<vellum::core::Ref<vellum::display::BitmapData>()> draw;
  vellum::core::Ref<vellum::display::BitmapData> picture;
};

const vellum::display::BitmapData* drawn(Entry& e) {
  if (!e.picture && e.draw) e.picture = e.draw();
  return e.picture.get();
}

// A function-local table, so registrations from any static initialiser find it built.
std::map<std::string, Entry>& table() {
  static std::map<std::string, Entry> entries;
  return entries;
}

}  // namespace

bool KtResources::add(const std::string& name, Producer producer) {
  table()[name] = Entry{std::move(producer), std::nullopt, nullptr, nullptr};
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
  Entry& e = table()[name];
  e = Entry{nullptr, std::nullopt, std::move(draw), nullptr};
  e.producer = [&e] {
    const auto* picture = drawn(e);
    return picture ? picture->encode(picture->rect()) : std::vector<uint8_t>{};
  };
  return true;
}

vellum::core::Ref<const vellum::display::BitmapData> KtResources::picture(const std::string& name) {
  auto it = table().find(name);
  if (it == table().end() || !drawn(it->second)) return nullptr;
  return it->second.picture;
}

bool KtResources::addSound(const std::string& name, std::function<std::vector<float>()> make) {
  return add(name, [make = std::move(make)] {
    return loom::media::VorbisEncoder::encode(make(), 2, 44100);
  });
}

bool KtResources::decodeInto(const std::string& name, vellum::display::BitmapData& target) {
  using vellum::display::BitmapData;
  // A built-in picture as drawn: its bytes would decode to the same pixels.
  vellum::core::Ref<const BitmapData> decoded = picture(name);
  try {
    if (!decoded)
      if (const auto* bytes = get(name)) decoded = BitmapData::fromBytes(*bytes);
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
