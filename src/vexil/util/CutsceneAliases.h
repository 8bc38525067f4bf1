#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"

namespace com::corvanta::vexil {

// The cutscene's image aliases: one image name standing for another, and the name under which
// an image's light pictures are found. Read from the data file "scenes/aliases" for one art
// style; an entry marked "hd" or "original" counts only in that style.
class CutsceneAliases : public vellum::core::Object {
 public:
  static constexpr const char* DATA_ID = "scenes/aliases";
  // Mods ship the file: it is refused above this size.
  static constexpr size_t MAX_BYTES = size_t{1} << 20;

  // Reads the file; a missing one leaves both tables empty (one trace line says so).
  void init(bool isHD = true);
  // Fills the tables from the file's root, later entries over earlier ones.
  virtual void parse(const vellum::xml::XmlElement& root);
  virtual void destroy();

  bool isHD = true;
  std::map<std::string, std::string> images;
  std::map<std::string, std::string> lights;
};

}  // namespace com::corvanta::vexil
