// The one fuzz executable's entry: every fuzz/<name>.cpp is compiled in, its
// LLVMFuzzerTestOneInput renamed ev_fuzz_entry_<name> (fuzz/CMakeLists.txt), and the name the
// executable runs under (build/fuzz/targets/<name>, a link to it) picks the target, so each
// target keeps its own command line, options, corpus and findings.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

// A target's own LLVMFuzzerInitialize, where it has one, is ev_fuzz_init_<name> (weak: absent,
// it is null).
#define EV_FUZZ_TARGET(name)                                             \
  extern "C" int ev_fuzz_entry_##name(const uint8_t* data, size_t size); \
  extern "C" int ev_fuzz_init_##name(int* argc, char*** argv) __attribute__((weak));
#include "FuzzTargets.inc"
#undef EV_FUZZ_TARGET

namespace {

using Entry = int (*)(const uint8_t*, size_t);
using Init = int (*)(int*, char***);

struct Target {
  std::string_view name;
  Entry entry;
  Init init;
};

constexpr Target TARGETS[] = {
#define EV_FUZZ_TARGET(name) {#name, ev_fuzz_entry_##name, ev_fuzz_init_##name},
#include "FuzzTargets.inc"
#undef EV_FUZZ_TARGET
};

Entry chosen = nullptr;

std::string_view baseName(const char* path) {
  std::string_view whole(path == nullptr ? "" : path);
  const size_t slash = whole.rfind('/');
  return slash == std::string_view::npos ? whole : whole.substr(slash + 1);
}

}  // namespace

// libFuzzer calls this once, before any input: the target is fixed for the process's life.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  const std::string_view name = baseName(*argc > 0 ? (*argv)[0] : nullptr);
  for (const Target& target : TARGETS) {
    if (target.name == name) {
      chosen = target.entry;
      return target.init == nullptr ? 0 : target.init(argc, argv);
    }
  }
  std::fprintf(stderr,
               "fuzz: no target \"%.*s\"; run this executable as build/fuzz/targets/<target>, "
               "where <target> is one of:\n",
               static_cast<int>(name.size()), name.data());
  for (const Target& target : TARGETS) {
    std::fprintf(stderr, "  %.*s\n", static_cast<int>(target.name.size()), target.name.data());
  }
  std::exit(2);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return chosen(data, size);
}
