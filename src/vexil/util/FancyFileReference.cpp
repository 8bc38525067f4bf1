/*
 * Completes the path picked in a save dialog before the base class handles the selection.
 */
#include "vexil/util/FancyFileReference.h"

#include "vellum/core/Reflect.h"

namespace com::corvanta::vexil {

void FancyFileReference::init(std::string extension) {
  myExtension = std::move(extension);
  FileReference::init();
}

std::string FancyFileReference::completePath(const std::string& path) const {
  // With the extension "sav", "slot1" becomes "slot1.sav"; "slot1.txt" stays as it is, and so does
  // "slot1.", since a dot anywhere in the name counts.
  if (lastPart(path).find('.') != std::string::npos) return path;
  return path + "." + myExtension;
}

void FancyFileReference::saveFileDialog_onSelect(const std::string& path) {
  FileReference::saveFileDialog_onSelect(completePath(path));
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::FancyFileReference,
                    "com.corvanta.vexil.FancyFileReference", vellum::net::FileReference) {
  c.field("myExtension", &com::corvanta::vexil::FancyFileReference::myExtension).constructor();
}
