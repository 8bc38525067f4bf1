#pragma once

#include <string>

#include "vellum/core/Object.h"

namespace vellum::media {

// What an MP3 file's ID3 tags say about it.
class ID3Info : public core::Object {
  VELLUM_CLASS(ID3Info)
 public:
  std::string songName;
  std::string artist;
  std::string album;
};

}  // namespace vellum::media
