#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vellum/core/Object.h"

namespace kite::addons::ui {

// How a UI bar looks: every field may be unset. Shared by reference between a bar and its
// clones, so a change shows in each at its next resize.
class KtUIBarStyle : public vellum::core::Object {
  VELLUM_CLASS(KtUIBarStyle)
 public:
  void init() {}

  std::optional<std::vector<uint32_t>> filledColors;
  std::optional<std::vector<uint32_t>> emptyColors;
  std::optional<int32_t> chunkSize;
  std::optional<int32_t> gradRotation;
  std::optional<uint32_t> filledColor;
  std::optional<uint32_t> emptyColor;
  std::optional<uint32_t> borderColor;
  std::string filledImgSrc;
  std::string emptyImgSrc;
};

}  // namespace kite::addons::ui
