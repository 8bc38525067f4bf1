#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "loom/AssetLibrary.h"
#include "vellum/core/Object.h"
#include "vellum/display/BitmapData.h"
#include "vellum/geom/Rectangle.h"
#include "vexil/battle/BattleModel.h"
#include "vexil/battle/BattleSim.h"
#include "vexil/party/Character.h"
#include "vexil/party/PartyData.h"

namespace com::corvanta::vexil::test {

// A crowded battle on a generated 30 x 20 map: a straight gravel track along row 10 from the
// start at (0, 10) to the keeper at (29, 10), 20 heroes (berserkers and archers by turns) one row
// above or below it, and a crowd of mire rats with a bog hulk in every ten, all sent at once.
// The battle bench steps it for speed and a golden test for its digest, so both measure the
// same fight.
struct CrowdBattle {
  static constexpr int32_t WIDE = 30, TALL = 20, HEROES = 20;
  static constexpr const char* MAP = "bench_map";

  // No waves of its own but one rat that waits until step 181, which the peer without a crowd
  // still steps.
  static std::string mapXml() {
    return "<data><mcguffin><character char_class=\"mcguffin\" handle=\"keeper\"/></mcguffin>"
           "<tiles default=\"meadow\"><tile rgb=\"0xC8A060\" value=\"gravel\" layer=\"0\"/>"
           "<start name=\"a\" x=\"0\" y=\"10\"/><end name=\"a\" x=\"29\" y=\"10\"/></tiles>"
           "<waves diff=\"easy\"><wave type=\"mire_rat\" count=\"1\" level=\"1\" rate=\"1\" "
           "loc=\"a\" wait=\"9999\"/></waves></data>";
  }

  // One pixel a square in three panels side by side: the terrain (the track's row gravel, the
  // rest meadow), the gravel layer (the track), the stone layer (none).
  static std::vector<uint8_t> mapPicture() {
    auto picture =
        vellum::core::make<vellum::display::BitmapData>(3 * WIDE, TALL, false, 0xFF000000u);
    picture->fillRect(vellum::geom::Rectangle(0, 10, WIDE, 1), 0xFFC8A060u);
    picture->fillRect(vellum::geom::Rectangle(WIDE, 10, WIDE, 1), 0xFFC8A060u);
    return picture->encode(picture->rect());
  }

  static void addMap(loom::AssetLibrary& library) {
    const std::string xml = mapXml();
    library.entries[std::string("assets/maps/") + MAP + ".xml"] = {
        "TEXT", std::vector<uint8_t>(xml.begin(), xml.end()), ""};
    library.entries[std::string("assets/maps/") + MAP + ".png"] = {"IMAGE", mapPicture(), ""};
  }

  // Adds the heroes h0..h19 to the party and places them every third square beside the track.
  static BattleSim::Setup setup(PartyData& party, bool transcript) {
    BattleSim::Setup setup;
    setup.map = MAP;
    setup.widthInSquares = WIDE;
    setup.heightInSquares = TALL;
    setup.transcript = transcript;
    for (int32_t i = 0; i < HEROES; ++i) {
      const std::string handle = "h" + std::to_string(i);
      party.addCharacter(
          vellum::core::make<Character>(i % 2 ? "archer" : "berserker", handle, "Hero"));
      setup.placements.push_back({handle, 2 + (i / 2) * 3 % (WIDE - 4), i % 2 ? 9 : 11});
    }
    return setup;
  }

  static void send(BattleModel& model, int32_t enemies) {
    for (int32_t i = 0; i < enemies; ++i)
      model.spawnEnemyManually(i % 10 == 9 ? "bog_hulk" : "mire_rat", 1, "a");
  }

  // A step's digest line as a short fingerprint: "K crc", K the step.
  static std::string fingerprint(int32_t step, const std::string& digest) {
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(digest.data()),
                            static_cast<uInt>(digest.size()));
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08lx", static_cast<unsigned long>(crc));
    return std::to_string(step) + " " + hex;
  }
};

}  // namespace com::corvanta::vexil::test
