// A battle's win as a slot keeps it pending over arbitrary bytes: either the record reads, with
// every amount within its cap, and its own text reads back to the same text, or it does not and
// says why.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "vexil/data/RewardParameters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using com::corvanta::vexil::RewardParameters;
  fuzz::guarded([&] {
    std::string why;
    auto won = RewardParameters::fromPendingText(fuzz::text(data, size), why);
    if (!won) {
      if (why.empty()) fuzz::broken("a record that does not read says nothing");
      return;
    }
    for (const double v : {won->xp, won->gold})
      if (!(v >= 0) || v > RewardParameters::MAX_PENDING_AMOUNT)
        fuzz::broken("an amount past its cap was taken");
    std::string again;
    auto back = RewardParameters::fromPendingText(won->pendingText(), again);
    if (!back || back->pendingText() != won->pendingText())
      fuzz::broken("a record's own text does not read back to it");
  });
  return 0;
}
