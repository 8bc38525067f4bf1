#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "kite/addons/ui/AssetFixture.h"
#include "kite/editors/EntityGraphics.h"
#include "vellum/display/BitmapData.h"
#include "vellum/xml/XmlElement.h"

namespace kite::editors::testing {

// Reads "graphic" elements written in the test into the definition (a new one by default), as
// the game's factories hand a data file's root to fromXML.
inline vellum::core::Ref<EntityGraphics> readGraphics(
    const std::string& graphic, vellum::core::Ref<EntityGraphics> into = nullptr) {
  if (!into) into = vellum::core::make<EntityGraphics>();
  into->fromXML(
      vellum::xml::XmlElement::parse("<data>" + graphic + "</data>", "rat.xml").firstElement());
  return into;
}

// The asset fixture with a scratch folder for remote images: the registered remote roots and
// the folder go again after each test.
class RemoteImageFixture : public kite::addons::ui::testing::AssetFixture {
 protected:
  void TearDown() override {
    EntityGraphics::setRemoteRoots({});
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    AssetFixture::TearDown();
  }
  // The bitmap as a PNG file at the path below the folder.
  void writeImage(const std::string& path, const vellum::core::Ref<vellum::display::BitmapData>& b) {
    const std::filesystem::path file = std::filesystem::path(folder) / path;
    std::filesystem::create_directories(file.parent_path());
    const std::vector<uint8_t> png = b->encode(b->rect());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }

  testfiles::TempFolder temp{"entity-remote"};
  std::string folder = temp.string();
};

}  // namespace kite::editors::testing
