/*
 * Checks a byte buffer whose reads and writes share one position, whose byte order can be switched
 * between reads, and which can inflate zlib data in place. The cases build a buffer from bytes or
 * text, move the position by hand and compare contents. A helper packs the inputs with zlib
 * itself, so inflating is checked against an independent result.
 */
#include "vellum/utils/ByteArray.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "vellum/core/Error.h"

using vellum::core::Error;
using vellum::core::make;
using vellum::utils::ByteArray;
using vellum::utils::Endian;

namespace {

std::vector<uint8_t> deflated(const std::vector<uint8_t>& plain) {
  // compressBound gives the worst case; compress then writes the true length back into size, and
  // the resize cuts the unused tail.
  uLongf size = compressBound(static_cast<uLong>(plain.size()));
  std::vector<uint8_t> out(size);
  EXPECT_EQ(compress(out.data(), &size, plain.data(), static_cast<uLong>(plain.size())), Z_OK);
  out.resize(size);
  return out;
}

TEST(ByteArrayTest, WritesGrowAndReadsFollowTheByteOrder) {
  auto bytes = make<ByteArray>();
  // A write keeps the low eight bits, so 0x101 is stored as 0x01.
  for (int32_t b : {0x101, 0x02, 0x03, 0x84, 0x05}) bytes->writeByte(b);
  EXPECT_EQ(bytes->get_length(), 5u);
  EXPECT_EQ(bytes->position, 5u);
  bytes->position = 1;
  bytes->writeByte(0xFF);  // overwrites in place
  EXPECT_EQ(bytes->get_length(), 5u);
  bytes->position = 0;
  EXPECT_EQ(bytes->endian, Endian::BIG);
  EXPECT_EQ(bytes->readUnsignedInt(), 0x01FF0384u);
  // The four bytes from here, FF 03 84 05, are read lowest first.
  bytes->position = 1;
  bytes->endian = Endian::LITTLE;
  EXPECT_EQ(bytes->readUnsignedInt(), 0x058403FFu);
  EXPECT_EQ(bytes->get_bytesAvailable(), 0u);
}

TEST(ByteArrayTest, ReadingPastTheEndFails) {
  auto bytes = make<ByteArray>(std::vector<uint8_t>{1, 2, 3, 4, 5, 6});
  bytes->readUnsignedInt();
  try {
    bytes->readUnsignedInt();
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "End of file was encountered.");
  }
  EXPECT_EQ(bytes->position, 4u);
  // The position may be set past the end; it is the read that fails.
  bytes->position = 100;
  EXPECT_THROW(bytes->readUnsignedInt(), Error);
  EXPECT_EQ(make<ByteArray>()->get_bytesAvailable(), 0u);
}

TEST(ByteArrayTest, UncompressInflatesAZlibStream) {
  std::vector<uint8_t> plain;
  for (int i = 0; i < 100000; ++i) plain.push_back(static_cast<uint8_t>(i * 7));
  auto bytes = make<ByteArray>(deflated(plain));
  // Inflating starts at byte 0 wherever the position stands, and leaves it at 0.
  bytes->position = 3;
  bytes->uncompress();
  EXPECT_EQ(bytes->bytes(), plain);
  EXPECT_EQ(bytes->position, 0u);
  EXPECT_EQ(make<ByteArray>(std::string("tileset"))->toString(), "tileset");
}

TEST(ByteArrayTest, UncompressRefusesBadDataAndPassingTheLimit) {
  const std::vector<uint8_t> packed = deflated(std::vector<uint8_t>(40000, 9));
  auto capped = make<ByteArray>(packed);
  try {
    // The limit is inclusive: 40000 bytes fail under 39999 and pass under 40000.
    capped->uncompress("zlib", 39999);
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.errorID(), ByteArray::TOO_LARGE);
  }
  EXPECT_EQ(capped->bytes(), packed);  // left as it was
  auto exact = make<ByteArray>(packed);
  exact->uncompress("zlib", 40000);
  EXPECT_EQ(exact->get_length(), 40000u);

  std::vector<uint8_t> truncated(packed.begin(), packed.begin() + packed.size() / 2);
  std::vector<uint8_t> garbage{'n', 'o', 't', ' ', 'z', 'l', 'i', 'b'};
  for (const auto& data : {truncated, garbage, std::vector<uint8_t>{}}) {
    auto bytes = make<ByteArray>(data);
    EXPECT_THROW(bytes->uncompress(), Error);
    EXPECT_EQ(bytes->bytes(), data);
  }
  EXPECT_THROW(make<ByteArray>(packed)->uncompress("lzma"), Error);
}

}  // namespace
