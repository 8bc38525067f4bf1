#include "vellum/Lib.h"

#include <chrono>

#include "vellum/display/Application.h"
#include "vellum/display/Sprite.h"
#include "vellum/display/Stage.h"

namespace vellum {

namespace {

struct LibState {
  core::Ref<display::Stage> stage;
  core::Ref<display::Sprite> current;
  core::Ref<display::Application> application;
  core::Callable<int64_t()> timerSource;
};

LibState& state() {
  static LibState s;
  return s;
}

int64_t steadyMillis() {
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start)
      .count();
}

// The clock starts with the process, not at the first reading.
[[maybe_unused]] const int64_t g_clockStarted = steadyMillis();

}  // namespace

core::Ref<display::Sprite> Lib::get_current() {
  auto& s = state();
  if (!s.current) {
    if (!s.stage) s.stage = core::make<display::Stage>();
    s.current = core::make<display::Sprite>();
    s.stage->addChild(s.current);
  }
  return s.current;
}

core::Ref<display::Stage> Lib::get_stage() {
  get_current();
  return state().stage;
}

void Lib::reset() {
  auto& s = state();
  s.current = nullptr;
  s.stage = nullptr;
  s.application = nullptr;
}

int32_t Lib::getTimer() {
  const auto& source = state().timerSource;
  int64_t ms = source ? source() : steadyMillis();
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(ms)));
}

void Lib::setTimerSource(core::Callable<int64_t()> source) {
  state().timerSource = std::move(source);
}

core::Ref<display::Application> Lib::get_application() {
  return state().application;
}

void Lib::set_application(const core::Ref<display::Application>& app) {
  state().application = app;
}

}  // namespace vellum
