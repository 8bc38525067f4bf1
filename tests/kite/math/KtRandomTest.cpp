#include "kite/math/KtRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"

using kite::math::KtRandom;
using vellum::core::Error;
using vellum::core::make;
using vellum::core::Ref;

namespace {

constexpr int32_t M = KtRandom::MODULUS;  // 2^31 − 1

// The state whose next step is M − 1, the largest fraction (M − 1) / M:
// 247665088 × 48271 ≡ M − 1 (mod M).
constexpr int32_t BEFORE_LARGEST = 247665088;

Ref<KtRandom> seeded(int32_t seed) {
  return make<KtRandom>(seed);
}

}  // namespace

// The first states of known seeds. Each is the previous one × 48271 mod (2^31 − 1):
//   1 → 48271 → 48271² = 2330089441 − 2147483647 = 182605794 → …
//   M − 1 ≡ −1, so its states are M minus those of seed 1: 2147483647 − 48271 = 2147435376.
//   42 → 42 × 48271 = 2027382 (below M) → 2027382 × 48271 mod M = 1226992407 → …
TEST(KtRandomSequence, KnownSeedsGiveTheirSequence) {
  struct Case {
    int32_t seed;
    std::vector<double> states;
  };
  const Case cases[] = {
      {1, {48271, 182605794, 1291394886, 1914720637}},
      {M - 1, {2147435376, 1964877853, 856088761, 232763010}},
      {42, {2027382, 1226992407, 551494037, 961371815}},
      {123456789, {115541394, 283598515, 1523151587, 652633738}},
  };
  for (const auto& c : cases) {
    auto r = seeded(c.seed);
    for (double expected : c.states) EXPECT_EQ(r->generate(), expected) << "seed " << c.seed;
    EXPECT_EQ(r->get_currentSeed(), static_cast<int32_t>(c.states.back()));
    EXPECT_EQ(r->initialSeed, c.seed);
  }
}

// Fractions are states / M: 48271 / M, 182605794 / M, 1291394886 / M; integers over 0 … 9
// are floor(10 × fraction): 0.00022…, 0.85…, 6.01…
TEST(KtRandomSequence, FirstDrawsOfSeedOne) {
  auto r = seeded(1);
  EXPECT_EQ(r->int_(0, 9), 0);
  EXPECT_EQ(r->int_(0, 9), 0);
  EXPECT_EQ(r->int_(0, 9), 6);
  r->set_initialSeed(1);
  EXPECT_EQ(r->float_(), 2.2477936010098986e-05);
  EXPECT_EQ(r->float_(), 0.08503244914348818);
  EXPECT_EQ(r->float_(), 0.6013526053174179);
}

// Seed 42: floor(−5 + 11 × state / M) and 2 + 2 × state / M for the states above.
TEST(KtRandomSequence, RangesOfSeedFortyTwo) {
  auto r = seeded(42);
  for (int32_t expected : {-5, 1, -3, -1, 2}) EXPECT_EQ(r->int_(-5, 5), expected);
  r->set_initialSeed(42);
  for (double expected : {2.0018881466248484, 3.1427257280530063, 2.513618846663096}) {
    EXPECT_EQ(r->float_(2, 4), expected);
  }
}

TEST(KtRandomSeeds, SeedsAreBoundedToTheModulusRange) {
  struct Case {
    int32_t in, out;
  };
  const Case cases[] = {{0, 1}, {-5, 1},        {INT32_MIN, 1}, {1, 1},
                        {7, 7}, {M - 1, M - 1}, {M, M - 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(KtRandom::rangeBound(c.in), c.out) << c.in;
    EXPECT_EQ(seeded(c.in)->initialSeed, c.out) << c.in;
    auto r = seeded(5);
    EXPECT_EQ(r->set_currentSeed(c.in), c.out) << c.in;
    EXPECT_EQ(r->initialSeed, 5);
  }
}

TEST(KtRandomSeeds, CurrentAndInitialSeed) {
  auto r = seeded(3);
  r->generate();
  r->set_currentSeed(7);
  EXPECT_EQ(r->initialSeed, 3);
  EXPECT_EQ(r->get_currentSeed(), 7);
  EXPECT_EQ(r->generate(), 7.0 * 48271);

  r->set_initialSeed(7);
  EXPECT_EQ(r->get_currentSeed(), 7);
  EXPECT_EQ(r->initialSeed, 7);
}

TEST(KtRandomSeeds, UnseededGeneratorsTakeAPlatformSeed) {
  std::set<int32_t> seeds;
  for (int i = 0; i < 8; ++i) {
    auto r = make<KtRandom>();
    EXPECT_GE(r->initialSeed, 1);
    EXPECT_LE(r->initialSeed, M - 1);
    EXPECT_EQ(r->get_currentSeed(), r->initialSeed);
    seeds.insert(r->initialSeed);
    int32_t reset = r->resetInitialSeed();
    EXPECT_EQ(reset, r->initialSeed);
    EXPECT_EQ(r->get_currentSeed(), reset);
  }
  EXPECT_GT(seeds.size(), 1u);  // eight equal draws out of 2^31 would mean no randomness
}

TEST(KtRandomSeeds, ReachableByName) {
  auto obj = vellum::core::Reflect::createInstance("kite.math.KtRandom");
  vellum::core::Reflect::setProperty(*obj, "initialSeed", 0);
  auto r = vellum::core::cast<KtRandom>(obj);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->initialSeed, 1);
  EXPECT_EQ(vellum::core::Reflect::callMethod(*obj, "generate").as<double>(), 48271);
}

class KtRandomTest : public ::testing::Test {
 protected:
  Ref<KtRandom> r = seeded(20240601);
  // A second generator on the same seed: what r would give with the raw step.
  Ref<KtRandom> twin = seeded(20240601);
};

TEST_F(KtRandomTest, DefaultIntIsTheRawStateNeverTheEnds) {
  for (int i = 0; i < 10000; ++i) {
    int32_t v = r->int_();
    ASSERT_EQ(v, static_cast<int32_t>(twin->generate()));
    ASSERT_GT(v, 0);
    ASSERT_LT(v, M);
  }
}

TEST_F(KtRandomTest, EqualBoundsDrawNothingAndReversedBoundsAreExchanged) {
  int32_t before = r->get_currentSeed();
  EXPECT_EQ(r->int_(5, 5), 5);
  EXPECT_EQ(r->float_(2.5, 2.5), 2.5);
  EXPECT_EQ(r->get_currentSeed(), before);
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(r->int_(9, 0), twin->int_(0, 9));
    ASSERT_EQ(r->float_(3, -1), twin->float_(-1, 3));
  }
}

TEST_F(KtRandomTest, IntCoversTheRangeWithBothEnds) {
  std::set<int32_t> seen;
  for (int i = 0; i < 2000; ++i) {
    int32_t v = r->int_(-5, 5);
    ASSERT_GE(v, -5);
    ASSERT_LE(v, 5);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 11u);
}

TEST_F(KtRandomTest, FloatStaysInsideItsRange) {
  for (int i = 0; i < 2000; ++i) {
    double v = r->float_(-2, 3);
    ASSERT_GT(v, -2);
    ASSERT_LT(v, 3);
  }
}

// The width max − min + 1 of these ranges does not fit in 32 bits; formed there it would
// wrap negative and draw outside the range.
TEST_F(KtRandomTest, WideIntRangesStayInRange) {
  bool negative = false, positive = false;
  for (int i = 0; i < 1000; ++i) {
    int32_t v = r->int_(INT32_MIN, INT32_MAX);
    negative |= v < 0;
    positive |= v > 0;
    std::vector<int32_t> none;
    ASSERT_GE(r->int_(0, INT32_MAX, &none), 0);
  }
  EXPECT_TRUE(negative && positive);
}

// At the largest fraction (M − 1) / M the sum min + fraction × width rounds up to
// max + 1 when min is large: 2^30 + 2 × (1 − 1/M) is 2^30 + 2 in doubles.
TEST_F(KtRandomTest, LargestFractionStaysAtMax) {
  struct Case {
    int32_t min, max;
  };
  const Case cases[] = {{1 << 30, (1 << 30) + 1}, {M - 1, M}, {0, 1}, {-1, 0}};
  for (const auto& c : cases) {
    r->set_currentSeed(BEFORE_LARGEST);
    EXPECT_EQ(r->int_(c.min, c.max), c.max) << c.min;
  }
}

TEST_F(KtRandomTest, ExclusionsAreNeverDrawn) {
  std::vector<int32_t> two{0, 1};
  for (int i = 0; i < 200; ++i) ASSERT_EQ(r->int_(0, 2, &two), 2);

  std::vector<int32_t> odd{1, 3, 5, 7, 9};
  std::set<int32_t> seen;
  for (int i = 0; i < 500; ++i) seen.insert(r->int_(0, 9, &odd));
  EXPECT_EQ(seen, (std::set<int32_t>{0, 2, 4, 6, 8}));

  std::vector<double> half{0.5, 1.5};
  for (int i = 0; i < 500; ++i) {
    double v = r->float_(0, 2, &half);
    ASSERT_NE(v, 0.5);
    ASSERT_NE(v, 1.5);
  }
}

TEST_F(KtRandomTest, EmptyExclusionListGivesTheFirstDraw) {
  std::vector<int32_t> none;
  std::vector<double> noneF;
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(r->int_(3, 30, &none), twin->int_(3, 30));
    ASSERT_EQ(r->float_(-1, 1, &noneF), twin->float_(-1, 1));
  }
}

// An exclusion list that leaves no value would make the draw repeat for ever; it fails
// with the system's error instead, before drawing.
TEST_F(KtRandomTest, ExclusionOfTheWholeRangeFails) {
  int32_t before = r->get_currentSeed();
  std::vector<int32_t> all{2, 0, 1};
  std::vector<int32_t> withDuplicates{1, 1, 0, 0};
  EXPECT_THROW(r->int_(0, 2, &all), Error);
  EXPECT_THROW(r->int_(2, 0, &all), Error);
  EXPECT_THROW(r->int_(0, 1, &withDuplicates), Error);

  double one = 1, next = std::nextafter(1.0, 2.0);
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> adjacent{next, one};
  std::vector<double> infinity{inf};
  EXPECT_THROW(r->float_(one, next, &adjacent), Error);
  // Every fraction of an infinite width is infinite.
  EXPECT_THROW(r->float_(5, inf, &infinity), Error);
  EXPECT_EQ(r->get_currentSeed(), before);

  try {
    r->int_(0, 2, &all);
  } catch (const Error& e) {
    EXPECT_NE(e.message().find("0 ... 2"), std::string::npos) << e.message();
  }

  // Lists that leave a value still draw.
  std::vector<int32_t> zeros{0, 0, 0};
  EXPECT_NE(r->int_(0, 2, &zeros), 0);
  std::vector<double> oneOnly{one};
  EXPECT_EQ(r->float_(one, next, &oneOnly), next);
}

TEST_F(KtRandomTest, BoolAndSignFollowTheChance) {
  for (int i = 0; i < 500; ++i) {
    ASSERT_FALSE(r->bool_(0));
    ASSERT_FALSE(r->bool_(-10));
    ASSERT_TRUE(r->bool_(100));
    ASSERT_EQ(r->sign(0), -1);
    ASSERT_EQ(r->sign(100), 1);
  }
  twin->set_currentSeed(r->get_currentSeed());
  for (int i = 0; i < 100; ++i) ASSERT_EQ(r->bool_(30), twin->float_(0, 100) < 30);
}

// Box–Muller from seed 1: u1 = 48271 / M, u2 = 182605794 / M,
// rho = sqrt(−2 ln(1 − u2)); the pair is rho × cos(2π u1), rho × sin(2π u1).
TEST(KtRandomNormal, PairsComeFromTwoDraws) {
  auto r = seeded(1);
  double u1 = 48271.0 / M, u2 = 182605794.0 / M;
  double rho = std::sqrt(-2 * std::log(1 - u2));
  double first = r->floatNormal();
  EXPECT_EQ(first, rho * std::cos(6.283185307179586 * u1));
  EXPECT_NEAR(first, 0.42158433582773136, 1e-15);  // worked out apart from the code
  EXPECT_EQ(r->get_currentSeed(), 182605794);
  // The spare takes the second call's mean and deviation.
  EXPECT_EQ(r->floatNormal(10, 2), 10 + (2 * rho) * std::sin(6.283185307179586 * u1));
  EXPECT_EQ(r->get_currentSeed(), 182605794);
  r->floatNormal();  // the third call starts a new pair
  EXPECT_EQ(r->get_currentSeed(), 1914720637);

  // The spare of the third call survives a seed change: the next call draws nothing.
  r->set_initialSeed(9);
  r->floatNormal();
  EXPECT_EQ(r->get_currentSeed(), 9);
}

TEST(KtRandomNormal, SamplesHaveTheMeanAndDeviation) {
  auto r = seeded(77);
  const int n = 20000;
  double sum = 0, sq = 0;
  for (int i = 0; i < n; ++i) {
    double v = r->floatNormal(3, 2);
    sum += v;
    sq += v * v;
  }
  double mean = sum / n;
  EXPECT_NEAR(mean, 3, 0.05);
  EXPECT_NEAR(std::sqrt(sq / n - mean * mean), 2, 0.05);
}

// Weights 1, 3: r = 4 × fraction; index 0 while 1 > r. From seed 1: 0.00009, 0.34, 2.41.
TEST(KtRandomPick, WeightedPick) {
  auto r = seeded(1);
  std::vector<double> w{1, 3};
  EXPECT_EQ(r->weightedPick(w), 0);
  EXPECT_EQ(r->weightedPick(w), 0);
  EXPECT_EQ(r->weightedPick(w), 1);

  int ones = 0;
  for (int i = 0; i < 4000; ++i) ones += r->weightedPick(w);
  EXPECT_NEAR(ones / 4000.0, 0.75, 0.03);

  int32_t before = r->get_currentSeed();
  EXPECT_EQ(r->weightedPick({0, 0}), 0);
  EXPECT_EQ(r->weightedPick({}), 0);
  EXPECT_EQ(r->get_currentSeed(), before);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(r->weightedPick({0, 0, 5, 0}), 2);
}

TEST(KtRandomPick, GetObject) {
  auto r = seeded(42);
  const std::vector<std::string> abcd{"A", "B", "C", "D"};

  int32_t before = r->get_currentSeed();
  EXPECT_EQ(r->getObject(std::vector<std::string>{}), "");
  EXPECT_EQ(r->getObjectIndex(0), -1);
  EXPECT_EQ(r->get_currentSeed(), before);

  // Start 2, end 3: weights 1, 1; index 2 + (1 > 2 × fraction ? 0 : 1). Seed 42: C D C C.
  for (const char* expected : {"C", "D", "C", "C"})
    EXPECT_EQ(r->getObject(abcd, nullptr, 2, 3), expected);
  // Reversed and out-of-range indices are clamped and exchanged.
  for (int i = 0; i < 100; ++i) {
    std::string v = r->getObject(abcd, nullptr, 9, 2);
    ASSERT_TRUE(v == "C" || v == "D") << v;
  }
  // Default: every object, floor(4 × fraction) from seed 42: 0 2 1 1 2 3.
  r->set_initialSeed(42);
  for (const char* expected : {"A", "C", "B", "B", "C", "D"})
    EXPECT_EQ(r->getObject(abcd), expected);

  // A weight list shorter than the range ends it; a zero weight is never picked.
  std::vector<double> w{0, 1};
  for (int i = 0; i < 100; ++i) ASSERT_EQ(r->getObject(abcd, &w), "B");
  // No weight between start and end: the start object, without a draw.
  before = r->get_currentSeed();
  std::vector<double> none;
  EXPECT_EQ(r->getObject(abcd, &none, 2), "C");
  EXPECT_EQ(r->getObject(abcd, &w, 3), "D");
  EXPECT_EQ(r->get_currentSeed(), before);

  // References: a null slot comes back null.
  std::vector<Ref<KtRandom>> refs{nullptr};
  EXPECT_EQ(r->getObject(refs), nullptr);
}

TEST(KtRandomColor, ChannelRangesAndDraws) {
  // Seed 1, max 0xFF100000 grey: red = floor(17 × 48271 / M) = 0, alpha = floor(256 ×
  // 182605794 / M) = 21; green and blue copy red; two draws.
  auto r = seeded(1);
  EXPECT_EQ(static_cast<uint32_t>(r->color({}, static_cast<int32_t>(0xFF100000), {}, true)),
            0x15000000u);
  EXPECT_EQ(r->get_currentSeed(), 182605794);

  for (int i = 0; i < 300; ++i) {
    auto c = static_cast<uint32_t>(r->color({}, static_cast<int32_t>(0xFF100000), {}, true));
    uint32_t red = c >> 16 & 0xFF;
    ASSERT_LE(red, 16u);
    ASSERT_EQ(c >> 8 & 0xFF, red);
    ASSERT_EQ(c & 0xFF, red);
  }

  // Neither bound: four draws, grey has no effect; a given alpha replaces its draw.
  auto twin = seeded(5);
  r->set_initialSeed(5);
  uint32_t c = static_cast<uint32_t>(r->color({}, {}, {}, true));
  uint32_t expected = static_cast<uint32_t>(twin->int_(0, 255)) << 16;
  expected |= static_cast<uint32_t>(twin->int_(0, 255)) << 8;
  expected |= static_cast<uint32_t>(twin->int_(0, 255));
  expected |= static_cast<uint32_t>(twin->int_(0, 255)) << 24;
  EXPECT_EQ(c, expected);
  int32_t before = r->get_currentSeed();
  c = static_cast<uint32_t>(r->color({}, {}, 300));  // clamped to 255
  EXPECT_EQ(c >> 24, 255u);
  twin->set_currentSeed(before);
  for (int i = 0; i < 3; ++i) twin->generate();
  EXPECT_EQ(r->get_currentSeed(), twin->get_currentSeed());

  // Both bounds, channel by channel.
  for (int i = 0; i < 300; ++i) {
    auto v = static_cast<uint32_t>(r->color(0x10203040, 0x20304050));
    ASSERT_GE(v >> 24, 0x10u);
    ASSERT_LE(v >> 24, 0x20u);
    ASSERT_GE(v >> 16 & 0xFF, 0x20u);
    ASSERT_LE(v >> 16 & 0xFF, 0x30u);
    ASSERT_GE(v >> 8 & 0xFF, 0x30u);
    ASSERT_LE(v >> 8 & 0xFF, 0x40u);
    ASSERT_GE(v & 0xFF, 0x40u);
    ASSERT_LE(v & 0xFF, 0x50u);
    // Min only: each channel from its min up to 255.
    auto m = static_cast<uint32_t>(r->color(static_cast<int32_t>(0xF0F0F0F0)));
    ASSERT_GE(m >> 24, 0xF0u);
    ASSERT_GE(m >> 16 & 0xFF, 0xF0u);
    ASSERT_GE(m >> 8 & 0xFF, 0xF0u);
    ASSERT_GE(m & 0xFF, 0xF0u);
  }
}

TEST(KtRandomShared, SeedBookkeeping) {
  auto& shared = kite::KtG::random;
  ASSERT_TRUE(shared);
  shared->set_initialSeed(1);
  shared->generate();
  EXPECT_EQ(KtRandom::updateStateSeed(), 48271);

  shared->generate();
  EXPECT_EQ(KtRandom::updateRecordingSeed(), 1);  // standard mode: from the initial seed
  EXPECT_EQ(shared->get_currentSeed(), 1);
  EXPECT_EQ(KtRandom::getRecordingSeed(), 1);

  EXPECT_EQ(KtRandom::updateRecordingSeed(false), 48271);  // from the state seed
  EXPECT_EQ(shared->initialSeed, 48271);
  EXPECT_EQ(shared->generate(), 182605794);
  EXPECT_EQ(KtRandom::getRecordingSeed(), 48271);
}

// The step is the double remainder of state × 48271 by M, for every state.
TEST(KtRandomSequence, StepIsTheDoubleRemainder) {
  auto r = seeded(1);
  std::vector<double> states{1, 2, 48271, 44488, 1 << 30, M - 2, M - 1, BEFORE_LARGEST};
  auto walker = seeded(987654321);
  for (int i = 0; i < 10000; ++i) states.push_back(walker->generate());
  for (double s : states) {
    r->internalSeed = s;
    ASSERT_EQ(r->generate(), std::fmod(s * 48271.0, 2147483647.0)) << s;
  }
  // A state written from outside that is not whole still steps as the remainder.
  r->internalSeed = 2.5;
  EXPECT_EQ(r->generate(), std::fmod(2.5 * 48271.0, 2147483647.0));
}
