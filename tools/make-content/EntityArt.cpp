#include "EntityArt.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <tuple>

#include "vellum/geom/Rectangle.h"

namespace entityArt {

namespace {

using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

constexpr const char* ENEMIES = "assets/gfx/_orig/enemies/";
constexpr const char* DEFENDERS = "assets/gfx/_orig/defenders/";

// The rat's source colours: the palette column holds them from the top, the fur uses them.
constexpr uint32_t RAT_LIGHT = 0xFFC89050u;
constexpr uint32_t RAT_MID = 0xFF906030u;
constexpr uint32_t RAT_DARK = 0xFF583818u;

constexpr uint32_t WHITE = 0xFFFFFFFFu;
constexpr uint32_t LIGHT = 0xFFD8D8D8u;
constexpr uint32_t SKIN = 0xFFE8B890u;
constexpr uint32_t EYE = 0xFF101010u;

// Drawing into one frame: coordinates are relative to the frame's top-left corner and clipped
// to the frame, so a limb swinging out never paints the next frame.
struct Pen {
  BitmapData& bitmap;
  int32_t ox, oy, w, h;

  void rect(int32_t x, int32_t y, int32_t rw, int32_t rh, uint32_t c) const {
    for (int32_t j = std::max(0, y); j < std::min(h, y + rh); ++j)
      for (int32_t i = std::max(0, x); i < std::min(w, x + rw); ++i)
        bitmap.setPixel32(ox + i, oy + j, c);
  }
  void ellipse(double cx, double cy, double rx, double ry, uint32_t c) const {
    for (int32_t j = 0; j < h; ++j)
      for (int32_t i = 0; i < w; ++i) {
        const double dx = (i + 0.5 - cx) / rx, dy = (j + 0.5 - cy) / ry;
        if (dx * dx + dy * dy <= 1) bitmap.setPixel32(ox + i, oy + j, c);
      }
  }
};

// A pose per frame: every frame of a sheet differs from its neighbours.
struct Pose {
  int32_t swing;  // legs apart, -3 .. 3
  int32_t bob;    // body raised, 0 or 1
  int32_t reach;  // arm forward, 0 .. 6
};
Pose pose(int32_t frame) {
  return {static_cast<int32_t>(std::lround(3 * std::sin(frame * 1.3))), frame % 2,
          (frame * 2) % 7};
}

using FramePainter = std::function<void(const Pen&, int32_t frame)>;

// A sheet of `count` frames of fw × fh in one row.
Ref<BitmapData> strip(int32_t count, int32_t fw, int32_t fh, const FramePainter& paint) {
  auto b = make<BitmapData>(count * fw, fh, true, 0u);
  for (int32_t f = 0; f < count; ++f) paint(Pen{*b, f * fw, 0, fw, fh}, f);
  return b;
}

// The mire rat, 32 × 24, feet at y 20; its fur in the three source colours.
void rat(const Pen& p, int32_t f) {
  const Pose q = pose(f);
  const int32_t y = 20 - q.bob;
  p.rect(4, y - 3, 8, 2, RAT_DARK);  // tail
  p.rect(10 + q.swing, y - 2, 3, 3, RAT_DARK);
  p.rect(19 - q.swing, y - 2, 3, 3, RAT_DARK);
  p.ellipse(16, y - 6, 8, 5, RAT_MID);
  p.ellipse(16, y - 7, 6, 3, RAT_LIGHT);
  p.ellipse(25 + q.reach / 3.0, y - 8, 4, 3.5, RAT_MID);
  p.rect(26 + q.reach / 3, y - 9, 1, 1, EYE);
}

// The bog hulk, 64 × 64, feet at y 58: the body, and the moss and mud layers apart.
enum class HulkPart { BODY, MOSS, MUD };
void hulk(const Pen& p, int32_t f, HulkPart part) {
  const Pose q = pose(f);
  const int32_t y = 58 - q.bob * 2;
  if (part == HulkPart::BODY) {
    p.rect(20 + q.swing * 2, y - 12, 8, 12, 0xFF505860u);
    p.rect(36 - q.swing * 2, y - 12, 8, 12, 0xFF505860u);
    p.ellipse(32, y - 26, 20, 16, 0xFF6A7480u);
    p.rect(48, y - 30 + q.reach, 10, 6, 0xFF505860u);  // arm
    p.ellipse(32, y - 42, 9, 7, 0xFF808A96u);
    p.rect(27, y - 44, 3, 2, 0xFFE0F040u);
    p.rect(34, y - 44, 3, 2, 0xFFE0F040u);
  } else if (part == HulkPart::MOSS) {
    p.ellipse(26, y - 34, 9, 5, WHITE);
    p.ellipse(38, y - 32 + q.bob, 7, 4, LIGHT);
  } else {
    p.rect(18 + q.swing * 2, y - 4, 12, 4, WHITE);
    p.rect(34 - q.swing * 2, y - 4, 12, 4, WHITE);
    p.ellipse(32, y - 14, 16, 3, LIGHT);
  }
}

// A defender of w × 48, feet at y 44: legs, torso, head and the arm that reaches.
struct Build {
  int32_t w;
  uint32_t torso, legs;
};
void figure(const Pen& p, int32_t f, const Build& b) {
  const Pose q = pose(f);
  const int32_t cx = b.w / 2, y = 44 - q.bob;
  p.rect(cx - 5 + q.swing, y - 12, 4, 12, b.legs);
  p.rect(cx + 1 - q.swing, y - 12, 4, 12, b.legs);
  p.rect(cx - 7, y - 28, 14, 16, b.torso);
  p.rect(cx + 6, y - 26, 4 + q.reach, 4, SKIN);
  p.ellipse(cx, y - 33, 5, 5, SKIN);
  p.rect(cx + 1, y - 34, 2, 2, EYE);
}

Ref<BitmapData> withPalette(Ref<BitmapData> sheet, const std::vector<uint32_t>& palette) {
  for (size_t i = 0; i < palette.size(); ++i)
    sheet->setPixel32(0, static_cast<int32_t>(i), palette[i]);
  sheet->setPixel32(0, static_cast<int32_t>(palette.size()), 0u);
  return sheet;
}

// The archer's atlas: 14 frames of 36 × 48 in two rows of seven, named by frame number.
constexpr int32_t ARCHER_FRAMES = 14, ARCHER_COLUMNS = 7, ARCHER_W = 36, ARCHER_H = 48;
Ref<BitmapData> archerAtlas(const Build& build, uint32_t bow) {
  auto b = make<BitmapData>(ARCHER_COLUMNS * ARCHER_W, 2 * ARCHER_H, true, 0u);
  for (int32_t f = 0; f < ARCHER_FRAMES; ++f) {
    const Pen p{*b, (f % ARCHER_COLUMNS) * ARCHER_W, (f / ARCHER_COLUMNS) * ARCHER_H, ARCHER_W,
                ARCHER_H};
    figure(p, f, build);
    const Pose q = pose(f);
    p.rect(28 + q.reach / 2, 12, 2, 20, bow);
  }
  return b;
}

// The strip scaled by a whole factor, each pixel a block.
Ref<BitmapData> enlarged(const Ref<BitmapData>& src, int32_t k) {
  auto b = make<BitmapData>(src->width() * k, src->height() * k, true, 0u);
  for (int32_t y = 0; y < b->height(); ++y)
    for (int32_t x = 0; x < b->width(); ++x) b->setPixel32(x, y, src->getPixel32(x / k, y / k));
  return b;
}

// The strip at half the size, every other pixel kept.
Ref<BitmapData> halved(const Ref<BitmapData>& src) {
  auto b = make<BitmapData>(src->width() / 2, src->height() / 2, true, 0u);
  for (int32_t y = 0; y < b->height(); ++y)
    for (int32_t x = 0; x < b->width(); ++x) b->setPixel32(x, y, src->getPixel32(x * 2, y * 2));
  return b;
}

// From every frame of fw × fh of the strip, the window at (cx, cy) of cw × ch.
Ref<BitmapData> cropped(const Ref<BitmapData>& src, int32_t fw, int32_t cx, int32_t cy, int32_t cw,
                        int32_t ch) {
  const int32_t count = src->width() / fw;
  auto b = make<BitmapData>(count * cw, ch, true, 0u);
  for (int32_t f = 0; f < count; ++f)
    for (int32_t y = 0; y < ch; ++y)
      for (int32_t x = 0; x < cw; ++x)
        b->setPixel32(f * cw + x, y, src->getPixel32(f * fw + cx + x, cy + y));
  return b;
}

// The big icons' sheet: the strip of fw × fh frames at twice the size, with frame `to` the bust
// of frame `from`: its upper 32 rows at twice the size, standing on the frame's foot, so that a
// portrait box cut from below shows the face.
Ref<BitmapData> bigWithBust(const Ref<BitmapData>& src, int32_t fw, int32_t fh, int32_t from,
                            int32_t to) {
  const int32_t count = std::max(src->width() / fw, to + 1);
  auto b = make<BitmapData>(count * fw * 2, fh * 2, true, 0u);
  auto big = enlarged(src, 2);
  b->copyPixels(*big, vellum::geom::Rectangle(0, 0, big->width(), big->height()),
                vellum::geom::Point(0, 0));
  b->fillRect(vellum::geom::Rectangle(to * fw * 2, 0, fw * 2, fh * 2), 0u);
  constexpr int32_t bust = 32;
  for (int32_t y = 0; y < bust * 2; ++y)
    for (int32_t x = 0; x < fw * 2; ++x)
      b->setPixel32(to * fw * 2 + x, fh * 2 - bust * 2 + y,
                    src->getPixel32(from * fw + x / 2, y / 2));
  return b;
}

// From every frame of an atlas of `columns` × rows of fw × fh, the window at (cx, cy) of
// cw × ch, the frames in one row in atlas order.
Ref<BitmapData> atlasCropped(const Ref<BitmapData>& src, int32_t count, int32_t columns,
                             int32_t fw, int32_t fh, int32_t cx, int32_t cy, int32_t cw,
                             int32_t ch) {
  auto b = make<BitmapData>(count * cw, ch, true, 0u);
  for (int32_t f = 0; f < count; ++f)
    for (int32_t y = 0; y < ch; ++y)
      for (int32_t x = 0; x < cw; ++x)
        b->setPixel32(f * cw + x, y,
                      src->getPixel32((f % columns) * fw + cx + x, (f / columns) * fh + cy + y));
  return b;
}

// The berserker's 26 frames: the pose figure with the summon rising from the ground
// (15-17), the ready stance (18-19), the boost glow (20-22), the fall (23-24) and the big
// icon (25).
constexpr int32_t BERSERKER_FRAMES = 26;
void berserkerFrame(const Pen& p, int32_t f, const Build& b) {
  if (f >= 15 && f <= 17) {
    const int32_t sunk = (17 - f) * 12;
    figure(Pen{p.bitmap, p.ox, p.oy + sunk, p.w, p.h - sunk}, f, b);
    return;
  }
  if (f >= 23 && f <= 24) {
    // Falling: the body laid over, lower each frame.
    p.rect(4, 36 + (f - 23) * 4, 32, 6, b.torso);
    p.ellipse(34, 38 + (f - 23) * 4, 4, 4, SKIN);
    return;
  }
  figure(p, f, b);
  if (f >= 20 && f <= 22) p.rect(2, 2, 36, 2 + (f - 20) * 2, 0xFFF0E060u);
}

// The boost badge: one frame per boost level above the first, with as many pips.
Ref<BitmapData> boostBadge(int32_t fw, int32_t fh) {
  constexpr int32_t levels = 4;
  auto b = make<BitmapData>(levels * fw, fh, true, 0u);
  for (int32_t f = 0; f < levels; ++f) {
    const Pen p{*b, f * fw, 0, fw, fh};
    p.rect(0, 0, fw, fh, 0xFF202020u);
    const int32_t pip = fw / 6;
    for (int32_t i = 0; i <= f; ++i) p.rect(pip / 2 + i * (pip + pip / 2), fh / 4, pip, fh / 2, 0xFFF0C030u);
  }
  return b;
}

Ref<BitmapData> shadow(int32_t w, int32_t h) {
  auto b = make<BitmapData>(w, h, true, 0u);
  Pen{*b, 0, 0, w, h}.ellipse(w / 2.0, h / 2.0, w / 2.0, h / 2.0, 0xFF000000u);
  return b;
}

}  // namespace

std::vector<std::pair<std::string, Ref<BitmapData>>> images() {
  using namespace std::placeholders;
  const std::string e = ENEMIES, d = DEFENDERS;
  const Build keeper{32, 0xFF404048u, 0xFF303038u};
  const Build berserker{40, 0xFF8A5A3Au, 0xFF4A3020u};
  const Build archer{36, 0xFF3A6A3Au, 0xFF2A3A2Au};
  const std::string h = "assets/gfx/_hd/defenders/";
  const auto body = strip(BERSERKER_FRAMES, 40, 48,
                          [&](const Pen& p, int32_t f) { berserkerFrame(p, f, berserker); });
  const auto cloak = strip(BERSERKER_FRAMES, 40, 48, [](const Pen& p, int32_t f) {
    const Pose q = pose(f);
    p.rect(10 - q.swing, 44 - q.bob - 28, 5, 22, WHITE);
  });
  const auto paint = strip(BERSERKER_FRAMES, 40, 48, [](const Pen& p, int32_t f) {
    const int32_t y = 44 - pose(f).bob;
    p.rect(17, y - 33, 7, 1, WHITE);
    p.rect(17, y - 31, 7, 1, WHITE);
  });
  const auto keeperBody =
      strip(11, 32, 48, [&](const Pen& p, int32_t f) { figure(p, f, keeper); });
  const auto robe = strip(11, 32, 48, [](const Pen& p, int32_t f) {
    const int32_t y = 44 - pose(f).bob;
    p.rect(9, y - 28, 14, 20, WHITE);
    p.rect(10, y - 38, 12, 4, LIGHT);  // hood
  });
  std::vector<std::pair<std::string, Ref<BitmapData>>> out = {
      {e + "mire_rat.png",
       withPalette(strip(11, 32, 24, rat), {RAT_LIGHT, RAT_MID, RAT_DARK})},
      {e + "bog_hulk.png", strip(21, 64, 64, std::bind(hulk, _1, _2, HulkPart::BODY))},
      {e + "bog_hulk_moss.png", strip(21, 64, 64, std::bind(hulk, _1, _2, HulkPart::MOSS))},
      {e + "bog_hulk_mud.png", strip(21, 64, 64, std::bind(hulk, _1, _2, HulkPart::MUD))},
      // The wave bar's icon and its layers at half the size.
      {e + "bog_hulk_icon.png", halved(strip(21, 64, 64, std::bind(hulk, _1, _2, HulkPart::BODY)))},
      {e + "bog_hulk_icon_moss.png",
       halved(strip(21, 64, 64, std::bind(hulk, _1, _2, HulkPart::MOSS)))},
      {e + "bog_hulk_icon_mud.png", halved(strip(21, 64, 64, std::bind(hulk, _1, _2, HulkPart::MUD)))},
      {d + "mcguffin.png", keeperBody},
      {d + "mcguffin_robe.png", robe},
      {d + "berserker.png", body},
      {d + "berserker_big.png", bigWithBust(body, 40, 48, 25, 25)},
      {d + "berserker_crop.png", cropped(body, 40, 0, 0, 40, 32)},
      {d + "berserker_head.png", cropped(body, 40, 8, 4, 24, 24)},
      {h + "berserker.png", enlarged(body, 2)},
      {h + "berserker_half.png", body},
      {h + "berserker_crop.png", enlarged(cropped(body, 40, 0, 0, 40, 32), 2)},
      {h + "berserker_head.png", enlarged(cropped(body, 40, 8, 4, 24, 24), 2)},
      {"assets/gfx/_orig/ui/doodads/boost_doodad.png", boostBadge(24, 8)},
      {"assets/gfx/_hd/ui/doodads/boost_doodad.png", boostBadge(96, 32)},
      {d + "shadow.png", shadow(32, 12)},
      {h + "shadow.png", shadow(256, 96)},
      {d + "berserker_cloak.png", cloak},
      {d + "berserker_paint.png", paint},
      {d + "archer.png", archerAtlas(archer, 0xFF8A5A2Au)},
      {d + "archer_plain.png", archerAtlas({36, 0xFF6A6A60u, 0xFF404040u}, 0xFF606060u)},
  };
  // The rat in high definition, four times and (the "_50" skin) twice the size: the palette
  // column is written again at single pixels over a cleared corner.
  for (const auto& [file, k] : {std::pair{"mire_rat.png", 4}, std::pair{"mire_rat_50.png", 2}}) {
    auto big = enlarged(strip(11, 32, 24, rat), k);
    for (int32_t y = 0; y < 4 * k; ++y)
      for (int32_t x = 0; x < k; ++x) big->setPixel32(x, y, 0u);
    out.emplace_back(std::string("assets/gfx/_hd/enemies/") + file,
                     withPalette(big, {RAT_LIGHT, RAT_MID, RAT_DARK}));
  }
  // The colour layers at each size of the art (twice the battle size, the upper body and, in
  // high definition, the full, half and cropped sizes), and the keeper's icons with theirs.
  for (const auto& [name, layer] : {std::pair{"cloak", cloak}, std::pair{"paint", paint}}) {
    const std::string file = std::string("berserker_") + name + ".png";
    const auto crop = cropped(layer, 40, 0, 0, 40, 32);
    out.emplace_back(d + "berserker_big_" + name + ".png", bigWithBust(layer, 40, 48, 25, 25));
    out.emplace_back(d + "berserker_crop_" + name + ".png", crop);
    out.emplace_back(h + file, enlarged(layer, 2));
    out.emplace_back(h + "berserker_half_" + name + ".png", layer);
    out.emplace_back(h + "berserker_crop_" + name + ".png", enlarged(crop, 2));
  }
  for (const auto& [layer, sheet] : {std::pair{"", keeperBody}, std::pair{"_robe", robe}}) {
    out.emplace_back(d + "mcguffin_big" + layer + ".png", bigWithBust(sheet, 32, 48, 10, 10));
    out.emplace_back(d + "mcguffin_crop" + layer + ".png", cropped(sheet, 32, 0, 0, 32, 32));
  }
  // The archer's heads: the top of every atlas frame, 24 × 24, a strip in frame order.
  const Build plain{36, 0xFF6A6A60u, 0xFF404040u};
  for (const auto& [name, look, bow] :
       {std::tuple{"archer", archer, 0xFF8A5A2Au}, std::tuple{"archer_plain", plain, 0xFF606060u}}) {
    auto head = atlasCropped(archerAtlas(look, bow), ARCHER_FRAMES, ARCHER_COLUMNS, ARCHER_W,
                             ARCHER_H, 6, 0, 24, 24);
    out.emplace_back(d + name + "_head.png", head);
    out.emplace_back(h + name + "_head.png", enlarged(head, 2));
    // The icons: whole frames twice the size (and the bust) and the upper body, strips in frame
    // order.
    const auto frames = atlasCropped(archerAtlas(look, bow), ARCHER_FRAMES, ARCHER_COLUMNS,
                                     ARCHER_W, ARCHER_H, 0, 0, ARCHER_W, ARCHER_H);
    out.emplace_back(d + name + "_big.png", bigWithBust(frames, ARCHER_W, ARCHER_H, 13, 13));
    out.emplace_back(d + name + "_crop.png", cropped(frames, ARCHER_W, 0, 0, ARCHER_W, 32));
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> texts() {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TextureAtlas imagePath=\"archer.png\">\n";
  for (int32_t f = 0; f < ARCHER_FRAMES; ++f)
    xml += "\t<SubTexture name=\"" + std::to_string(f) + "\" x=\"" +
           std::to_string((f % ARCHER_COLUMNS) * ARCHER_W) + "\" y=\"" +
           std::to_string((f / ARCHER_COLUMNS) * ARCHER_H) + "\" width=\"" +
           std::to_string(ARCHER_W) + "\" height=\"" + std::to_string(ARCHER_H) + "\"/>\n";
  xml += "</TextureAtlas>\n";
  return {{std::string(DEFENDERS) + "archer.xml", xml}};
}

}  // namespace entityArt
