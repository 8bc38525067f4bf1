// Developer aids of UU: printing lines and an event dispatcher's listeners, the profiling hooks.
#include <cstdio>
#include <string>
#include <vector>

#include "vellum/events/EventDispatcher.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

void UU::println(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void UU::dumpEventListeners(vellum::events::EventDispatcher& dispatcher, const std::string& type) {
  const std::vector<std::string> types = dispatcher.listenerTypes();
  if (types.empty()) return;
  if (type.empty()) {
    println("--> dump all types");
    for (const std::string& each : types) dumpEventListeners(dispatcher, each);
    return;
  }
  // During a dispatch of the type this is the list as that dispatch changed it.
  const auto listeners = dispatcher.listeners(type);
  if (listeners.empty()) return;
  println("   " + dispatcher.toString() + ", " + type + ": " + std::to_string(listeners.size()));
  // A function's text is the same for every function.
  for (size_t i = 0; i < listeners.size(); ++i) println("    " + std::to_string(i) + " <function>");
}

std::string UU::beginProfile() {
  return std::string();
}

void UU::endProfile() {}

}  // namespace com::corvanta::vexil
