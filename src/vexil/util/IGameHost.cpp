#include "vexil/util/IGameHost.h"

#include <cstdio>

namespace com::corvanta::vexil {

namespace {

class NoGame final : public IGameHost {
 public:
  void handleError(const std::exception& error, const std::string& where) override {
    handleError(std::string(error.what()), where);
  }
  void handleError(const std::string& error, const std::string& where) override {
    std::fprintf(stderr, "%s %s\n", where.c_str(), error.c_str());
  }
  void refreshMouse(bool) override {}
  void trySaveGame() override {}
  void flash(uint32_t, double) override {}
};

NoGame noGame;
// Null before any constructor of a global runs, so no later initializer can undo an early
// install().
constinit IGameHost* installed = nullptr;

}  // namespace

IGameHost& IGameHost::get() {
  return installed ? *installed : noGame;
}

void IGameHost::install(IGameHost& host) {
  installed = &host;
}

}  // namespace com::corvanta::vexil
