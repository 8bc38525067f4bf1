// Comma-separated tile data through KtStringUtil: read as numbers, written as rows and read
// back, which must give the same numbers.
#include "FuzzSupport.h"
#include "kite/util/KtStringUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using kite::util::KtStringUtil;
  const std::string csv = fuzz::text(data, size);
  fuzz::guarded([&] {
    KtStringUtil::toFloatArray(csv);
    auto cells = KtStringUtil::toIntArray(csv);
    if (!cells) return;
    const auto width = static_cast<int32_t>(1 + size % 7);
    const std::string rows = KtStringUtil::arrayToCSV(*cells, width);
    // Only whole rows are written; "\n" ends a row where "," ends a cell.
    std::string flat = rows;
    for (char& c : flat)
      if (c == '\n') c = ',';
    auto back = KtStringUtil::toIntArray(flat);
    const size_t kept = cells->size() / static_cast<size_t>(width) * static_cast<size_t>(width);
    if (kept == 0) {
      if (back) fuzz::broken("no whole row, yet rows were written");
      return;
    }
    if (!back || back->size() != kept || !std::equal(back->begin(), back->end(), cells->begin()))
      fuzz::broken("tile data changed on its way through text");
  });
  return 0;
}
