#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "vellum/core/Object.h"
#include "vellum/geom/Point.h"
#include "vellum/geom/Rectangle.h"

namespace com::corvanta::vexil {

// Where each portrait's open-mouth picture goes, from "mouth.txt" in the character folder of
// one art style, and the talking frames built from it: the portrait with the mouth copied
// over it, made once and kept in the bitmap cache under folder + name + "_talk.png".
class MouthIndex : public vellum::core::Object {
 public:
  static constexpr const char* FILE_NAME = "mouth.txt";
  // Mods ship the file: it is refused above this size.
  static constexpr size_t MAX_BYTES = size_t{256} << 10;

  void init(bool isHD = true);

  // Fills `index`: lines "name:x,y", blank lines skipped, a later line over an earlier one; a
  // line without ":" or a usable position gives its name no position.
  virtual void parseMouthTxt(std::string_view text);
  // The first two comma-separated parts as numbers; none with fewer parts or a non-number.
  static std::optional<vellum::geom::Point> pointify(std::string_view text);
  static std::optional<vellum::geom::Rectangle> rectify(std::string_view text);
  // The talking frame's key for a portrait path (with or without the folder and ".png");
  // built and cached when the portrait, its mouth picture and position are all there, else
  // returned unbuilt so the lookup falls back to a drawn frame or its placeholder.
  virtual std::string getTalkFrame(const std::string& portraitPath);

  std::map<std::string, std::optional<vellum::geom::Point>> index;
  bool exists = false;
  std::string path;
};

}  // namespace com::corvanta::vexil
