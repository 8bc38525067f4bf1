/*
 * Decodes map pieces by asset id, on a worker or on the spot, and holds their graphics within a
 * byte budget. ahead() asks the worker, take() or keepDecoded() collects the result into the
 * entries, and release() lets a piece go while its pixels stay until the room is needed. All
 * methods work on one shared State, whose heldBytes must match the sum of its entries' bytes. A
 * library change or a game start clears everything but the decode count.
 */
#include "vexil/util/MapPieces.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "kite/KtG.h"
#include "loom/Assets.h"
#include "vellum/Assets.h"
#include "vellum/DecodeAhead.h"
#include "vellum/core/Error.h"
#include "vellum/display/BitmapData.h"
#include "vellum/events/Event.h"

namespace com::corvanta::vexil {

using kite::graphics::KtGraphic;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

namespace {

// `bytes` is remembered so that the same amount is taken off heldBytes later, even when the pixels
// are already gone. `used` is a stamp from the State's counter, not a time.
struct Entry {
  Ref<KtGraphic> graphic;
  size_t bytes = 0;
  uint64_t used = 0;
  bool inUse = false;
};

void onLibraryChange(vellum::events::Event&) { MapPieces::clear(); }

struct State {
  std::map<std::string, Entry> entries;
  size_t heldBytes = 0;
  uint64_t uses = 0;
  // An unknown size is remembered as well, so a piece that cannot be measured is tried once until
  // clear().
  std::map<std::string, std::optional<MapPieces::Size>> sizes;
  // Asked of the worker and not taken since.
  std::set<std::string> asked;
  std::set<std::string> kept;
  size_t decodes = 0;
};

State& state() {
  // Runs on the first use of the state, so the listener is added once.
  static State s = [] {
    // A mod may bring pieces of its own.
    vellum::Assets::addEventListener(vellum::events::Event::CHANGE, &onLibraryChange);
    return State();
  }();
  return s;
}

// Apart from State: its thread ends at exit, after nothing else needs it.
vellum::DecodeAhead& worker() {
  static vellum::DecodeAhead decoder(1, MapPieces::AHEAD_BYTES);
  return decoder;
}

bool living(const Entry& e) {
  return e.graphic && e.graphic->bitmap && !e.graphic->bitmap->disposed();
}

// Lets the pieces let go longest ago leave until those held fit the budget.
void trim(State& s) {
  while (s.heldBytes > MapPieces::HELD_BYTES) {
    auto oldest = s.entries.end();
    // Pieces in use or on the keep list are passed over: with stamps 4, 7 and 9 and 4 in use, 7
    // leaves first.
    for (auto it = s.entries.begin(); it != s.entries.end(); ++it)
      if (!it->second.inUse && !s.kept.count(it->first) &&
          (oldest == s.entries.end() || it->second.used < oldest->second.used))
        oldest = it;
    // Nothing may leave, so the budget is exceeded rather than a needed piece destroyed.
    if (oldest == s.entries.end()) return;
    s.heldBytes -= oldest->second.bytes;
    if (oldest->second.graphic) oldest->second.graphic->destroy();
    s.entries.erase(oldest);
  }
}

// The entry of a piece still held, forgetting one whose pixels went.
Entry* heldEntry(State& s, const std::string& id) {
  const auto it = s.entries.find(id);
  if (it == s.entries.end()) return nullptr;
  if (living(it->second)) return &it->second;
  s.heldBytes -= it->second.bytes;
  s.entries.erase(it);
  return nullptr;
}

// The variable exists only so that the registration runs during static initialization.
[[maybe_unused]] const bool resetRegistered = kite::KtG::addStartReset(&MapPieces::clear);

}  // namespace

std::optional<MapPieces::Size> MapPieces::sizeOf(const std::string& id, BytesOf bytesOf) {
  auto& s = state();
  if (const auto it = s.sizes.find(id); it != s.sizes.end()) return it->second;
  std::optional<Size> size;
  try {
    if (const auto bytes = bytesOf(id); bytes && !bytes->empty())
      size = vellum::display::ImageCodec::get().measure(bytes->data(), bytes->size());
  } catch (const vellum::core::Error&) {
    // The piece is told when it is decoded.
    size.reset();
  }
  s.sizes[id] = size;
  return size;
}

Ref<KtGraphic> MapPieces::take(const std::string& id) {
  auto& s = state();
  if (Entry* e = heldEntry(s, id)) {
    // A flag, not a count: one release() ends the use, however often the piece was taken.
    e->inUse = true;
    e->used = ++s.uses;
    return e->graphic;
  }
  Ref<BitmapData> bitmap;
  if (auto decoded = worker().take(id)) {
    bitmap = BitmapData::fromDecoded(std::move(*decoded));
  } else {
    // ahead() has already counted a piece it asked for, so loading it here instead must not count
    // it twice.
    if (!s.asked.count(id)) ++s.decodes;
    bitmap = vellum::Assets::takeBitmapData(id);
  }
  s.asked.erase(id);
  if (!bitmap) return nullptr;
  Entry& e = s.entries[id];
  e.graphic = make<KtGraphic>(KtGraphic::Key(id), bitmap);
  // Four bytes a pixel: a piece of 512 by 256 counts as 524288.
  e.bytes = static_cast<size_t>(bitmap->width()) * static_cast<size_t>(bitmap->height()) * 4;
  // Set before trim(), which could otherwise drop the very piece being returned.
  e.inUse = true;
  e.used = ++s.uses;
  s.heldBytes += e.bytes;
  trim(s);
  return e.graphic;
}

bool MapPieces::ready(const std::string& id) {
  return heldEntry(state(), id) || worker().ended(id);
}

void MapPieces::ahead(const std::string& id) {
  auto& s = state();
  if (heldEntry(s, id) || s.asked.count(id)) return;
  const std::string file = loom::Assets::imageFile(id);
  // Not marked as asked, so coming() stays false and take() loads the piece directly.
  if (file.empty()) return;
  s.asked.insert(id);
  ++s.decodes;
  worker().request(id, file);
}

void MapPieces::keepDecoded() {
  auto& s = state();
  if (s.asked.empty()) return;
  // Gathered first, because take() erases from `asked` and would break a loop running over it.
  std::vector<std::string> ended;
  for (const std::string& id : s.asked)
    if (worker().ended(id)) ended.push_back(id);
  for (const std::string& id : ended) {
    // Read before take(), which marks the piece as in use; without this, the release below would
    // end a use that someone else began.
    const bool inUse = [&] {
      const auto it = s.entries.find(id);
      return it != s.entries.end() && it->second.inUse;
    }();
    take(id);
    if (!inUse) release(id);
  }
}

void MapPieces::settle() { worker().settle(); }

void MapPieces::keep(const std::vector<std::string>& ids) {
  auto& s = state();
  s.kept = std::set<std::string>(ids.begin(), ids.end());
  // Pieces no longer on the list may leave at once if the budget is exceeded.
  trim(s);
}

void MapPieces::release(const std::string& id) {
  auto& s = state();
  const auto it = s.entries.find(id);
  if (it == s.entries.end()) return;
  it->second.inUse = false;
  it->second.used = ++s.uses;
  trim(s);
}

bool MapPieces::held(const std::string& id) { return heldEntry(state(), id) != nullptr; }

bool MapPieces::coming(const std::string& id) { return state().asked.count(id) != 0; }

size_t MapPieces::heldBytes() { return state().heldBytes; }

size_t MapPieces::decodes() { return state().decodes; }

void MapPieces::clear() {
  auto& s = state();
  worker().clear();
  // The graphics are let go without destroy(), so one that a caller still refers to keeps its
  // pixels.
  s.entries.clear();
  s.heldBytes = 0;
  s.sizes.clear();
  s.asked.clear();
  s.kept.clear();
}

}  // namespace com::corvanta::vexil
