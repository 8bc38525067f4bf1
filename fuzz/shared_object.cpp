// The save store's file: read as SharedObject reads it at start-up, then, when it was read,
// written back and read again, which must give the very same record.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FuzzSupport.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Trace.h"
#include "vellum/net/SharedObject.h"

namespace {

using vellum::core::Dynamic;
using vellum::net::SharedObject;

// Compares two values in depth, recursing through arrays and maps. Map entries are paired by
// position, so the same keys in another order count as a difference.
bool same(const Dynamic& a, const Dynamic& b) {
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case Dynamic::Kind::Array: {
      const auto& x = *a.asArray();
      const auto& y = *b.asArray();
      if (x.size() != y.size()) return false;
      for (size_t i = 0; i < x.size(); ++i)
        if (!same(x[i], y[i])) return false;
      return true;
    }
    case Dynamic::Kind::Map: {
      const auto& x = a.asMap()->entries();
      const auto& y = b.asMap()->entries();
      if (x.size() != y.size()) return false;
      for (size_t i = 0; i < x.size(); ++i)
        if (x[i].first != y[i].first || !same(x[i].second, y[i].second)) return false;
      return true;
    }
    default:
      return a == b;
  }
}

// A folder of this process in memory where there is one: every input writes a file.
const std::string& folder() {
  // Runs once, at the first call, and points SharedObject at the folder before any store is
  // opened.
  static const std::string path = [] {
    std::filesystem::path base =
        std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    auto dir = base / ("evig-fuzz-stores-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    SharedObject::set_storageDirectory(dir.string());
    // An empty handler replaces the trace output, so inputs print nothing through it.
    vellum::core::Trace::set([](const Dynamic&, const vellum::core::Trace::PosInfos*) {});
    // atexit takes a plain function pointer, so the lambda captures nothing and asks SharedObject
    // for the folder again.
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(SharedObject::get_storageDirectory(), ec);
    });
    return dir.string();
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file = folder() + "/fuzz.sol";
  std::filesystem::remove(file + ".bad");
  {
    // The enclosing block closes the stream, so the bytes are in the file before the store opens
    // it.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  SharedObject::resetRegistry();
  fuzz::guarded([&] {
    auto store = SharedObject::getLocal("fuzz");
    // Taken before the flush. An empty record counts as not read: it is still flushed, but the
    // comparison is skipped.
    const bool wasRead = store->data->size() > 0;
    Dynamic first = store->data;
    store->flush();
    if (!wasRead) return;
    // The registry is reset between the two opens so that the second record comes from the flushed
    // file, not from the store already open.
    SharedObject::resetRegistry();
    auto again = SharedObject::getLocal("fuzz");
    if (!same(first, Dynamic(again->data))) fuzz::broken("the record changed on its way to disk");
  });
  SharedObject::resetRegistry();
  return 0;
}
