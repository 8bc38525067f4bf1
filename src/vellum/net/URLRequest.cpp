/*
 * Stores a request's address as given, without checking it, and registers the class and its url
 * field.
 */
#include "vellum/net/URLRequest.h"

#include "vellum/core/Reflect.h"

namespace vellum::net {

void URLRequest::init(std::string url_) {
  url = std::move(url_);
}

}  // namespace vellum::net

VELLUM_DEFINE_CLASS(vellum::net::URLRequest, "vellum.net.URLRequest", vellum::core::Object) {
  c.field("url", &vellum::net::URLRequest::url).constructor();
}
