#pragma once

#include <string>
#include <vector>

#include "vellum/core/Object.h"

namespace vellum::net {

// One choice of an open dialog's file types: a description for the player and the patterns
// it admits, joined by ";" ("*.evg" or "*.jpg;*.png").
class FileFilter : public core::Object {
  VELLUM_CLASS(FileFilter)
 public:
  void init(std::string description = std::string(), std::string extension = std::string(),
            std::string macType = std::string());

  std::string description;
  std::string extension;
  std::string macType;

  // The patterns of the filter, empty items left out.
  std::vector<std::string> patterns() const;
};

}  // namespace vellum::net
