#pragma once

#include <string>
#include <utility>
#include <vector>

#include "vellum/display/BitmapData.h"

namespace shopArt {

// The shop's art in both styles: the money icon "ui/doodads/scrap_icon_small" (a cog), the
// equip marks "equip_good_icon" (green up), "equip_icon" (grey bar) and "equip_bad_icon" (red
// down) below "ui/doodads/", and the upgrade arrow "_hd/ui/upgrade_arrow".
std::vector<std::pair<std::string, vellum::core::Ref<vellum::display::BitmapData>>> images();

}  // namespace shopArt
