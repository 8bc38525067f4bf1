// Replay text over arbitrary bytes, as the game driver loads a file handed to it: loading must
// end in records or a vellum::core::Error for a text past the caps, the records' steps must
// rise, and the saved text must load to the same records and save to the same text again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "kite/system/replay/KtReplay.h"
#include "vellum/core/Error.h"

using kite::system::replay::KtReplay;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto replay = vellum::core::make<KtReplay>();
  try {
    replay->load(text, "fuzz.fgr");
  } catch (const vellum::core::Error&) {
    if (size <= KtReplay::MAX_TEXT_BYTES && text.find('\n') == std::string::npos &&
        size <= KtReplay::MAX_LINE_BYTES)
      fuzz::broken("a short one-line text refused");
    if (replay->hasRecords()) fuzz::broken("a refused text left records");
    return 0;
  }
  for (int32_t i = 1; i < replay->frameCount; ++i)
    if (replay->record(i)->frame <= replay->record(i - 1)->frame) fuzz::broken("steps not rising");
  auto saved = replay->save();
  if (!saved) {
    if (replay->frameCount != 0) fuzz::broken("records without text");
    return 0;
  }
  auto again = vellum::core::make<KtReplay>();
  again->load(*saved, "saved.fgr");
  if (again->seed != replay->seed || again->frameCount != replay->frameCount)
    fuzz::broken("saved text loads to other records");
  for (int32_t i = 0; i < replay->frameCount; ++i)
    if (again->record(i)->save() != replay->record(i)->save())
      fuzz::broken("a saved line loads to another record");
  if (again->save() != saved) fuzz::broken("saving twice gives two texts");
  return 0;
}
