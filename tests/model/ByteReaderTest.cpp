/*
 * Checks ByteReader's bounds rules: little-endian reads inside the buffer, zero and a sticky error
 * flag for reads past the end until ClearError, and sub-ranges, sums and copies that are clipped
 * or refused.
 */
#include <gtest/gtest.h>

#include "model/ByteReader.h"

namespace qrb {
namespace {

TEST(ByteReader, ReadsLittleEndianAndFailsPastTheEnd) {
    const uint8_t bytes[] = {0x01, 0x02, 0x03, 0x04, 0xFF, 'a', 'b', 0, 'c'};
    ByteReader r(bytes, sizeof bytes);
    EXPECT_EQ(r.U16(0), 0x0201);
    EXPECT_EQ(r.U32(0), 0x04030201u);
    EXPECT_EQ(r.I8(4), -1);
    EXPECT_EQ(r.Text(5, 10), "ab");
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.U32(6), 0u);  // 6..9 passes the end
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.U8(SIZE_MAX), 0);
    r.ClearError();
    // Text that ends at the buffer's end without a zero byte still reads and sets no error.
    EXPECT_EQ(r.Text(8, 10), "c");
    EXPECT_TRUE(r.ok());
}

TEST(ByteReader, SubRangesAreClipped) {
    const uint8_t bytes[] = {1, 2, 3, 4};
    ByteReader r(bytes, sizeof bytes);
    EXPECT_EQ(r.Sub(2, 100).size(), 2u);
    EXPECT_EQ(r.Sub(4, 1).size(), 0u);
    EXPECT_EQ(r.Sub(SIZE_MAX, SIZE_MAX).size(), 0u);
    EXPECT_EQ(r.Sum(0, 4), 10);
    EXPECT_EQ(r.Sum(1, 4), 0);  // outside: no sum
    uint8_t out[2] = {9, 9};
    EXPECT_FALSE(r.Copy(3, out, 2));
    EXPECT_EQ(out[0], 9);
}

}  // namespace
}  // namespace qrb
