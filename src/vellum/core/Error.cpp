#include "vellum/core/Error.h"

#include <cstdio>

namespace vellum::core {

Error::Error(std::string message, int errorID)
    : std::runtime_error(message), _message(std::move(message)), _errorID(errorID) {}

int Error::runGuarded(const std::function<int()>& body) {
  try {
    return body();
  } catch (const Error& e) {
    for (const auto& entry : e.stack()) std::fprintf(stderr, "Called from %s\n", entry.c_str());
    std::fprintf(stderr, "Error : %s\n", e.message().c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Error : %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "Error : %s\n", "unknown error");
  }
  return -1;
}

}  // namespace vellum::core
