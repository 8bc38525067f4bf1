#include "vellum/DecodeAhead.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "vellum/core/Object.h"
#include "vellum/display/BitmapData.h"

using vellum::DecodeAhead;
using vellum::display::BitmapData;
using vellum::display::ImageCodec;

namespace {

namespace fs = std::filesystem;

class DecodeAheadTest : public ::testing::Test {
 protected:
  // A picture whose every pixel differs, so a mixed-up result shows.
  std::string picture(const std::string& name, int w, int h, uint32_t seed) {
    auto bmd = vellum::core::make<BitmapData>(w, h, true, 0u);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        bmd->setPixel32(x, y, 0x80000000u | ((seed * 2654435761u + y * 977u + x * 31u) & 0xFFFFFFu));
    const auto png = bmd->encode(bmd->rect());
    return file(name, std::string(png.begin(), png.end()));
  }
  std::string file(const std::string& name, const std::string& bytes) {
    std::ofstream(_dir / name, std::ios::binary) << bytes;
    return (_dir / name).string();
  }
  static ImageCodec::Decoded decodedNow(const std::string& path) {
    const auto bytes = ImageCodec::readFile(path);
    return ImageCodec::get().decode(bytes.data(), bytes.size());
  }
  testfiles::TempFolder temp{"vellum-decode-ahead"};
  const fs::path _dir = temp.path();
};

// A take withdraws a job no worker has begun: tests wait for the workers first.
void waitForHeld(const DecodeAhead& ahead, size_t bytes) {
  for (int i = 0; i < 5000 && ahead.heldBytes() != bytes; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(ahead.heldBytes(), bytes);
}

void expectSame(const ImageCodec::Decoded& got, const ImageCodec::Decoded& want) {
  EXPECT_EQ(got.width, want.width);
  EXPECT_EQ(got.height, want.height);
  EXPECT_EQ(got.transparent, want.transparent);
  EXPECT_TRUE(got.pixels == want.pixels);
}

}  // namespace

// What is taken is what the codec decodes from the file, once; the held bytes follow.
TEST_F(DecodeAheadTest, TheTakenPixelsAreTheCodecsOfTheFileNamedOnce) {
  DecodeAhead ahead(2, 1u << 20);
  const std::string a = picture("a.png", 7, 5, 1), b = picture("b.png", 3, 9, 2);
  ahead.request("a", a);
  ahead.request("b", b);
  ahead.request("a", b);  // ignored: "a" waits to be taken
  waitForHeld(ahead, (7u * 5u + 3u * 9u) * 4u);
  auto gotB = ahead.take("b");
  ASSERT_TRUE(gotB);
  expectSame(*gotB, decodedNow(b));
  auto gotA = ahead.take("a");
  ASSERT_TRUE(gotA);
  expectSame(*gotA, decodedNow(a));
  EXPECT_FALSE(ahead.take("a"));
  EXPECT_FALSE(ahead.take("never asked"));
  EXPECT_EQ(ahead.heldBytes(), 0u);
}

// An opaque picture is taken with alpha 255 in every pixel, set on the worker, where a codec
// may leave it clear: the frame's thread adopts the pixels as they are.
TEST_F(DecodeAheadTest, AnOpaquePictureIsTakenWithItsAlphaSet) {
  struct ClearAlpha final : ImageCodec {
    Decoded decode(const uint8_t*, size_t) const override {
      return {3, 2, false, {0x00112233u, 0x10445566u, 0x80778899u, 0x00AABBCCu, 0x7FDDEEFFu, 0}};
    }
    Size measure(const uint8_t*, size_t) const override { return {3, 2}; }
    std::vector<uint8_t> encodePNG(const uint32_t*, int32_t, int32_t, bool, bool) const override {
      return {};
    }
  } clearAlpha;
  const ImageCodec& installed = ImageCodec::get();
  ImageCodec::install(&clearAlpha);
  struct Back {
    const ImageCodec& codec;
    ~Back() { ImageCodec::install(&codec); }
  } back{installed};
  DecodeAhead ahead(1, 1u << 20);
  ahead.request("ground", file("ground.jpg", "any bytes"));
  ahead.settle();
  auto got = ahead.take("ground");
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->alphaSet) << "adopted as it is";
  const auto bitmap = BitmapData::fromDecoded(std::move(*got));
  const uint32_t want[] = {0xFF112233u, 0xFF445566u, 0xFF778899u,
                           0xFFAABBCCu, 0xFFDDEEFFu, 0xFF000000u};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(bitmap->getPixel32(i % 3, i / 3), want[i]) << i;
}

// Settling waits for queued jobs as well as running ones, and for failing ones to fail: each
// picture is then held, none is withdrawn at its take.
TEST_F(DecodeAheadTest, SettlingWaitsUntilNoJobIsQueuedOrRunning) {
  DecodeAhead ahead(1, 1u << 20);
  size_t bytes = 0;
  for (int i = 0; i < 6; ++i) {
    ahead.request("p" + std::to_string(i), picture("p" + std::to_string(i) + ".png", 9 + i, 7, i));
    bytes += (9u + i) * 7u * 4u;
  }
  ahead.request("broken", file("broken.png", "hello"));
  ahead.settle();
  EXPECT_EQ(ahead.heldBytes(), bytes);
  // Each has ended, failed or not, so a take waits for none; one never asked for has not.
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(ahead.ended("p" + std::to_string(i))) << i;
  EXPECT_TRUE(ahead.ended("broken"));
  EXPECT_FALSE(ahead.ended("never asked"));
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(ahead.take("p" + std::to_string(i))) << i;
  EXPECT_FALSE(ahead.ended("p0")) << "taken, it is no longer asked for";
  EXPECT_FALSE(ahead.take("broken"));
  ahead.settle();  // nothing asked for: at once
}

// A file that cannot be read or decoded leaves nothing: the caller decodes and reports it.
TEST_F(DecodeAheadTest, AFileThatFailsLeavesNothingToTake) {
  struct Case {
    const char* what;
    std::string path;
  } cases[] = {
      {"missing", (_dir / "none.png").string()},
      {"empty", file("empty.png", "")},
      {"corrupt", file("corrupt.png", std::string("\x89PNG\r\n\x1a\n garbage", 17))},
      {"not a picture", file("note.png", "hello")},
      {"a folder", _dir.string()},
  };
  DecodeAhead ahead(3, 1u << 20);
  for (const auto& c : cases) ahead.request(c.what, c.path);
  for (const auto& c : cases) EXPECT_FALSE(ahead.take(c.what)) << c.what;
  EXPECT_EQ(ahead.heldBytes(), 0u);
}

// Pixels waiting to be taken stay within the budget; cleared, they go.
TEST_F(DecodeAheadTest, WaitingPixelsStayWithinTheBudgetAndGoWhenCleared) {
  const std::string big = picture("big.png", 64, 64, 3), small = picture("small.png", 8, 8, 4);
  DecodeAhead ahead(1, 64 * 64 * 4 - 1);
  // One worker decodes in order: once "small" waits, "big" is through, over the budget.
  ahead.request("big", big);
  ahead.request("small", small);
  waitForHeld(ahead, 8u * 8u * 4u);
  ASSERT_TRUE(ahead.take("small"));
  EXPECT_EQ(ahead.heldBytes(), 0u);
  EXPECT_FALSE(ahead.take("big"));
  ahead.request("small", small);
  ahead.request("small2", small);
  waitForHeld(ahead, 2u * 8u * 8u * 4u);
  ASSERT_TRUE(ahead.take("small2"));
  EXPECT_EQ(ahead.heldBytes(), 8u * 8u * 4u);
  ahead.clear();
  EXPECT_EQ(ahead.heldBytes(), 0u);
  EXPECT_FALSE(ahead.take("small"));
}

// A new list keeps what it names again, decoded or not, and forgets the rest.
TEST_F(DecodeAheadTest, RetainKeepsTheNamedAndForgetsTheRest) {
  const std::string a = picture("a.png", 8, 8, 5), b = picture("b.png", 4, 4, 6);
  DecodeAhead ahead(1, 1u << 20);
  ahead.request("a", a);
  ahead.request("b", b);
  waitForHeld(ahead, (8u * 8u + 4u * 4u) * 4u);
  ahead.retain({"a", "c"});
  EXPECT_EQ(ahead.heldBytes(), 8u * 8u * 4u);
  EXPECT_FALSE(ahead.take("b"));
  auto got = ahead.take("a");
  ASSERT_TRUE(got);
  expectSame(*got, decodedNow(a));
}

// Takes, clears and the end racing the workers: every result taken is whole and right, and
// nothing is left behind (run under the thread sanitizer's rules: one lock guards all shared).
TEST_F(DecodeAheadTest, TakesClearsAndTheEndRacingTheWorkersAreSafe) {
  std::vector<std::string> files;
  std::vector<ImageCodec::Decoded> want;
  for (int i = 0; i < 6; ++i) {
    files.push_back(picture("p" + std::to_string(i) + ".png", 40 + i, 30, static_cast<uint32_t>(i)));
    want.push_back(decodedNow(files.back()));
  }
  for (int round = 0; round < 20; ++round) {
    DecodeAhead ahead(3, 1u << 20);
    for (int i = 0; i < 6; ++i) ahead.request("p" + std::to_string(i), files[i]);
    if (round % 3 == 0) ahead.clear();
    for (int i = round % 2; i < 6; i += 2)
      if (auto got = ahead.take("p" + std::to_string(i))) expectSame(*got, want[i]);
    if (round % 3 == 1) ahead.clear();
    for (int i = 0; i < 6; ++i) ahead.request("p" + std::to_string(i), files[i]);
    // Destroyed with decodes under way and results waiting.
  }
}
