/*
 * Checks how tile layers turn their data element into cells, for CSV, plain base64 and
 * zlib-compressed base64, and which errors unsupported or damaged data gives. Layers come from
 * fixture maps or from single, which wraps one data element in a small map. Decoding happens when
 * get_tileArray is called, not when the map loads, so the error tests load first and expect the
 * failure on that call. A base64 layer also needs its map alive at that moment, because gids are
 * resolved through the map's tile sets.
 */
#include "kite/addons/editors/tiled/TiledTileLayer.h"

#include <gtest/gtest.h>

#include "kite/addons/editors/tiled/TiledTestUtil.h"
#include "kite/addons/editors/tiled/TiledTile.h"

namespace {

using kite::addons::editors::tiled::TiledTile;
using kite::addons::editors::tiled::TiledTileLayer;
using vellum::core::Ref;

class TiledTileLayerTest : public kite::test::TiledTest {
 protected:
  static Ref<TiledTileLayer> layer(const Ref<TiledMap>& map, const std::string& name) {
    auto found = std::dynamic_pointer_cast<TiledTileLayer>(map->getLayer(name));
    EXPECT_TRUE(found) << name;
    return found;
  }
  // A one-layer map of the given data element.
  static Ref<TiledTileLayer> single(const std::string& data, int32_t width = 4,
                                    int32_t height = 1) {
    auto map = fromText(mapText("<layer name='L' width='" + std::to_string(width) + "' height='" +
                                    std::to_string(height) + "'>" + data + "</layer>",
                                width, height));
    // The layer doesn't keep its map alive, and without this reference the map would end with this
    // function. A further call to single replaces the map, so a layer has to be decoded before the
    // next one is made.
    keep = map;
    return layer(map, "L");
  }
  static inline Ref<TiledMap> keep;
  void TearDown() override {
    // The reference is static and would otherwise carry the map over into later tests; it is
    // dropped before the base class unregisters the library.
    keep = nullptr;
    TiledTest::TearDown();
  }
};

TEST(TiledTileTest, FlipAndRotationTable) {
  constexpr uint32_t H = TiledTile::FLIPPED_HORIZONTAL, V = TiledTile::FLIPPED_VERTICAL,
                     D = TiledTile::FLIPPED_DIAGONAL;
  struct Case {
    uint32_t bits;
    bool h, v;
    int32_t rotate;
  };
  // The eight rows are the combinations of the three flag bits. Without the diagonal bit the flips
  // are taken as they are; with it they become a rotation, plus a flip in two of the four cases.
  const std::vector<Case> cases{
      {0, false, false, TiledTile::ROTATE_0},          {H, true, false, TiledTile::ROTATE_0},
      {V, false, true, TiledTile::ROTATE_0},           {H | V, true, true, TiledTile::ROTATE_0},
      {D | H | V, true, false, TiledTile::ROTATE_270}, {D | H, false, false, TiledTile::ROTATE_90},
      {D | V, false, false, TiledTile::ROTATE_270},    {D, false, true, TiledTile::ROTATE_270},
  };
  for (const Case& c : cases) {
    // Tile 3 is combined with the flags: tileID keeps the whole value, while tilesetID is the
    // number with the flags removed.
    TiledTile tile(static_cast<int32_t>(c.bits | 3u));
    EXPECT_EQ(tile.tileID, static_cast<int32_t>(c.bits | 3u));
    EXPECT_EQ(tile.tilesetID, 3);
    EXPECT_EQ(tile.isFlipHorizontally, c.h) << std::hex << c.bits;
    EXPECT_EQ(tile.isFlipVertically, c.v) << std::hex << c.bits;
    EXPECT_EQ(tile.rotate, c.rotate) << std::hex << c.bits;
  }
}

TEST_F(TiledTileLayerTest, CsvGivesTheCellsAsWritten) {
  auto map = load("csv.tmx");
  auto ground = layer(map, "Ground");
  EXPECT_EQ(ground->get_encoding(), "csv");
  EXPECT_EQ(ground->width, 3);
  // CRLF rows with trailing commas give exactly the cells; a flagged gid stays negative.
  EXPECT_EQ(ground->get_tileArray(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, -2147483647}));
  // CSV cells stay plain numbers: no TiledTile is made for them and flags aren't split off, so
  // -2147483647 is gid 1 with bit 31 still set.
  EXPECT_TRUE(ground->tiles.empty());
  EXPECT_EQ(ground->get_csvData().rfind("1,2,3,", 0), 0u);
  // Equal addresses show that the array is handed out by reference, not copied on each call.
  EXPECT_EQ(&ground->get_tileArray(), &ground->get_tileArray());

  auto shouting = layer(map, "Shouting");
  EXPECT_EQ(shouting->x, 2);
  EXPECT_EQ(shouting->y, 16);
  EXPECT_EQ(shouting->get_tileArray(), std::vector<int32_t>{7});
  // A last line of blanks reads as one more cell of 0.
  EXPECT_EQ(layer(map, "Twin")->get_tileArray(), (std::vector<int32_t>{3, 3, 0}));
  // Four fields give three cells: "a" reads as 0, " 2" as 2, the empty field is dropped and "0x10"
  // reads as 16. The result isn't filled up to the layer's width of 4.
  EXPECT_EQ(single("<data encoding='csv'>a, 2,,0x10</data>")->get_tileArray(),
            (std::vector<int32_t>{0, 2, 16}));
}

TEST_F(TiledTileLayerTest, Base64ResolvesGidsAndFlips) {
  auto map = load("base64.tmx");
  EXPECT_EQ(map->version, "1.10");
  EXPECT_EQ(map->orientation, "isometric");
  auto flips = layer(map, "Flips");
  // Unlike CSV, base64 cells are stored without flags, and a gid that resolves to nothing is
  // stored as 0. The flags go to the entry with the same index in tiles.
  EXPECT_EQ(flips->get_tileArray(), (std::vector<int32_t>{2, 3, 3, 3, 3, 3, 0, 0, 0, 1}));
  ASSERT_EQ(flips->tiles.size(), 10u);
  struct Expect {
    bool h, v;
    int32_t rotate;
  };
  const std::vector<Expect> expected{
      {true, false, TiledTile::ROTATE_0},    {true, false, TiledTile::ROTATE_270},
      {false, true, TiledTile::ROTATE_270},  {false, false, TiledTile::ROTATE_90},
      {false, false, TiledTile::ROTATE_270}, {true, true, TiledTile::ROTATE_0}};
  for (size_t i = 0; i < expected.size(); ++i) {
    ASSERT_TRUE(flips->tiles[i]) << i;
    EXPECT_EQ(flips->tiles[i]->isFlipHorizontally, expected[i].h) << i;
    EXPECT_EQ(flips->tiles[i]->isFlipVertically, expected[i].v) << i;
    EXPECT_EQ(flips->tiles[i]->rotate, expected[i].rotate) << i;
  }
  // Gid 0, a gid no set owns and one of the image collection (which owns none) are empty.
  for (size_t i : {6u, 7u, 8u}) EXPECT_FALSE(flips->tiles[i]) << i;
  EXPECT_TRUE(flips->tiles[9]->isFlipVertically);
  // Asking again decodes nothing more.
  flips->get_tileArray();
  // tiles keeps a slot for empty cells too, so it matches the array index by index; a second
  // decode that appended would give 20.
  EXPECT_EQ(flips->tiles.size(), 10u);
  // Fewer than four characters hold no cell.
  EXPECT_TRUE(layer(map, "Short")->get_tileArray().empty());
}

TEST_F(TiledTileLayerTest, TabIndentedBase64DecodesLikeTheBareText) {
  auto map = load("tabs.tmx");
  EXPECT_EQ(layer(map, "Tabbed")->get_tileArray(), (std::vector<int32_t>{1, 2, 3, 4}));
  // Blanks are skipped anywhere; other strangers read as 0 in place.
  auto data = single("<data encoding='base64'>AQ AA\r\nAA\tIA AAA=</data>");
  EXPECT_EQ(data->get_tileArray(), (std::vector<int32_t>{1, 2}));
  // The star holds its place as six zero bits, so four characters still make three bytes.
  auto decoded = data->base64ToByteArray("A*AA");
  EXPECT_EQ(decoded->bytes(), (std::vector<uint8_t>{0, 0, 0}));
  EXPECT_EQ(data->base64ToByteArray("QUJD")->toString(), "ABC");
  EXPECT_EQ(data->base64ToByteArray("QUI=")->toString(), "AB");
  EXPECT_EQ(data->base64ToByteArray("QQ==")->toString(), "A");
}

TEST_F(TiledTileLayerTest, ZlibDataInflatesUpToFourBytesACell) {
  // Gid 9 lies past the sheet's last gid 8 and becomes 0, and the flagged 2 loses its flag in the
  // array but flips its tile.
  const std::string packed = base64(zlib(cells({1, 0x80000002u, 8, 9})));
  auto layer = single("<data encoding='base64' compression='zlib'>\n  " + packed + "\n</data>");
  EXPECT_EQ(layer->get_tileArray(), (std::vector<int32_t>{1, 2, 8, 0}));
  EXPECT_TRUE(layer->tiles[1]->isFlipHorizontally);
  auto bytes = layer->getByteArrayData();
  EXPECT_EQ(bytes->get_length(), 16u);
  // The buffer is returned with its position at the start, ready to be read from the first cell.
  EXPECT_EQ(bytes->position, 0u);

  // Five cells in a layer of four is a compression bomb.
  const std::string bomb = base64(zlib(std::vector<uint8_t>(20, 0)));
  auto big = single("<data encoding='base64' compression='zlib'>" + bomb + "</data>");
  EXPECT_EQ(errorOf([&] { big->get_tileArray(); }),
            "TiledLayer \"L\": the inflated tile data is larger than 16 bytes (4 x 1 cells of 4 "
            "bytes)");
  // A negative width counts as no cells, so the limit is 0 bytes and not a negative number.
  auto negative = single("<data encoding='base64' compression='zlib'>" + packed + "</data>", -4);
  EXPECT_NE(errorOf([&] { negative->get_tileArray(); }).find("larger than 0 bytes"),
            std::string::npos);
  // Twelve base64 characters are nine bytes, so the text is well formed but the zlib stream inside
  // it breaks off.
  auto broken =
      single("<data encoding='base64' compression='zlib'>" + packed.substr(0, 12) + "</data>");
  EXPECT_NE(errorOf([&] { broken->get_tileArray(); }), "");
}

TEST_F(TiledTileLayerTest, AFailedDecodeFailsAgainAndKeepsNothing) {
  auto map = load("base64.tmx");
  auto ragged = layer(map, "Ragged");  // five bytes: one cell and one left over
  // The second round shows that a failure isn't remembered as a finished decode, and that the cell
  // read before the error is thrown away each time.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(errorOf([&] { ragged->get_tileArray(); }), "End of file was encountered.");
    EXPECT_TRUE(ragged->tiles.empty());
  }
}

TEST_F(TiledTileLayerTest, UnsupportedDataIsAnError) {
  auto map = load("encodings.tmx");
  struct Case {
    const char* layer;
    std::string error;
  };
  const std::vector<Case> cases{
      {"Gzip", "TiledLayer - data compression type not supported!"},
      {"Zstd", "TiledLayer - data compression type not supported!"},
      {"Elements", "data is missing attribute encoding"},
      {"Infinite", "TiledLayer \"Infinite\": chunked tile data (an infinite map) is not supported"},
      {"Bogus", "Must use base64 encoding in order to get tileArray data."},
  };
  for (const Case& c : cases) {
    auto l = layer(map, c.layer);
    for (int round = 0; round < 2; ++round)
      EXPECT_EQ(errorOf([&] { l->get_tileArray(); }), c.error) << c.layer;
  }
  // The encoding is checked before the compression, so the gzip layer gets the CSV message too.
  EXPECT_EQ(errorOf([&] { layer(map, "Bogus")->get_csvData(); }),
            "Must use CSV encoding in order to get CSV data.");
  EXPECT_EQ(errorOf([&] { layer(map, "Gzip")->get_csvData(); }),
            "Must use CSV encoding in order to get CSV data.");
  EXPECT_EQ(errorOf([&] { layer(map, "Elements")->get_encoding(); }),
            "data is missing attribute encoding");
}

TEST_F(TiledTileLayerTest, ALayerOutlivingItsMapResolvesNothing) {
  Ref<TiledTileLayer> orphan;
  {
    auto map = load("base64.tmx");
    orphan = layer(map, "Flips");
  }
  EXPECT_NE(errorOf([&] { orphan->get_tileArray(); }).find("map is gone"), std::string::npos);
  // With the map gone the gid resolves to 0, but it still takes one slot in tiles, which is the
  // single entry counted below.
  EXPECT_EQ(orphan->resolveTile(2), 0);
  EXPECT_EQ(orphan->tiles.size(), 1u);
}

}  // namespace
