#include "vellum/core/Error.h"

#include <cstdio>

namespace vellum::core {

Error::Error(std::string message, int errorID)
    : std::runtime_error(message), _message(std::move(message)), _errorID(errorID) {}

int Error::runGuarded(const std::function<int()>& body) {
  try {
    return body();
  } catch (const Error& e) {
    for (const auto& entry : e.stack()) std::fprintf(stdout, "Called from %s\n", entry.c_str());
    std::fprintf(stdout, "Error : %s\n", e.message().c_str());
  } catch (const std::exception& e) {
    std::fprintf(stdout, "Error : %s\n", e.what());
  } catch (...) {
    std::fprintf(stdout, "Error : %s\n", "unknown error");
  }
  return -1;
}

}  // namespace vellum::core
