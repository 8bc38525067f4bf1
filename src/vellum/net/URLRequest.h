#pragma once

#include <string>

#include "vellum/core/Object.h"

namespace vellum::net {

// An address to load or open.
class URLRequest : public core::Object {
  VELLUM_CLASS(URLRequest)
 public:
  void init(std::string url = std::string());

  std::string url;
};

}  // namespace vellum::net
