#pragma once

#include <string>

#include "vellum/net/FileReference.h"

namespace com::corvanta::vexil {

// The game's file reference: a path chosen in a save dialog whose file name has no extension
// gets this one. Only the path's last part is looked at, so a folder "my.saves" does not keep
// a bare name from its extension.
class FancyFileReference : public vellum::net::FileReference {
  VELLUM_CLASS(FancyFileReference)
 public:
  void init(std::string extension = std::string());

  std::string myExtension;

  void saveFileDialog_onSelect(const std::string& path) override;
  // The path as it will be written: "<path>.<extension>" when its last part holds no ".".
  std::string completePath(const std::string& path) const;
};

}  // namespace com::corvanta::vexil
