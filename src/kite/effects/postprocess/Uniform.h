#pragma once

#include <cstdint>

namespace kite::effects::postprocess {

// One named float of a pass: its location in the pass's program and the value to send.
struct Uniform {
  Uniform(int32_t id_, double value_) : id(id_), value(value_) {}

  int32_t id;
  double value;
};

}  // namespace kite::effects::postprocess
