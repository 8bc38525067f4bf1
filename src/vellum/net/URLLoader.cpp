/*
 * Reads local files synchronously and reports the outcome later. A load checks the address, reads
 * the file at once and puts the text or the failure in a queue shared by all loaders. Nothing
 * reaches a listener until dispatchPending empties that queue, so listeners can be added after
 * load is called.
 */
#include "vellum/net/URLLoader.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "vellum/core/Reflect.h"
#include "vellum/events/Event.h"
#include "vellum/events/IOErrorEvent.h"
#include "vellum/net/URLRequest.h"

namespace vellum::net {

namespace {

struct Pending {
  core::Ref<URLLoader> loader;
  bool ok = false;
  std::string data;
  std::string url;
};

std::vector<Pending>& queue() {
  static std::vector<Pending> q;
  return q;
}

// Local paths only: network and other schemes are never fetched.
bool localPath(const std::string& url, std::string& path) {
  if (url.empty() || url.find('\0') != std::string::npos) return false;
  static const std::string file = "file://";
  if (url.compare(0, file.size(), file) == 0) {
    path = url.substr(file.size());
    return !path.empty();
  }
  if (url.find("://") != std::string::npos) return false;
  // "data:", "javascript:" and the like; a Windows drive letter never reaches us here.
  auto colon = url.find(':');
  auto slash = url.find('/');
  // A colon before the first slash marks a scheme: "a:b/c" is refused, while "dir/a:b" passes as a
  // path.
  if (colon != std::string::npos && (slash == std::string::npos || colon < slash)) return false;
  path = url;
  return true;
}

bool readFile(const std::string& path, std::string& out) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  auto size = std::filesystem::file_size(path, ec);
  if (ec || size > URLLoader::MAX_BYTES) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  // An empty file sets the fail bit on s, not the bad bit on in, so it still loads as empty text.
  s << in.rdbuf();
  if (in.bad()) return false;
  out = s.str();
  // Checked again because the file may have grown since its size was taken.
  return out.size() <= URLLoader::MAX_BYTES;
}

}  // namespace

void URLLoader::init(const core::Ref<URLRequest>& request) {
  if (request) load(request);
}

void URLLoader::load(const core::Ref<URLRequest>& request) {
  Pending p;
  p.loader = self<URLLoader>();
  p.url = request ? request->url : std::string();
  std::string path;
  // The tests run left to right and stop at the first failure, so a null request is queued as a
  // failed load with an empty URL.
  p.ok = request && localPath(p.url, path) && readFile(path, p.data);
  queue().push_back(std::move(p));
}

void URLLoader::dispatchPending() {
  std::vector<Pending> batch;
  // Swapping leaves the shared queue empty before listeners run, so a load started by one cannot
  // disturb this loop.
  batch.swap(queue());
  for (auto& p : batch) {
    if (p.ok) {
      p.loader->data = std::move(p.data);
      // The count comes from the loader's own string because p.data has just been moved from.
      p.loader->bytesLoaded = p.loader->data.size();
      auto e = core::make<events::Event>(events::Event::COMPLETE);
      p.loader->dispatchEvent(*e);
    } else {
      auto e = core::make<events::IOErrorEvent>(events::IOErrorEvent::IO_ERROR, false, false,
                                                "Error #2032: Stream Error. URL: " + p.url, 2032);
      p.loader->dispatchEvent(*e);
    }
  }
}

size_t URLLoader::pendingCount() {
  return queue().size();
}

}  // namespace vellum::net

VELLUM_DEFINE_CLASS(vellum::net::URLLoader, "vellum.net.URLLoader",
                    vellum::events::EventDispatcher) {
  c.field("data", &vellum::net::URLLoader::data).constructor();
}
