/*
 * Checks the picture and byte codecs: PNG through Texture2D and directly, raw deflate, and Base64.
 * Most tests encode known data, decode it again and compare, then feed damaged input and expect a
 * false result. Textures count rows from the bottom while PNG stores them from the top, so the
 * flip between the two is checked separately.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/image/Base64.h"
#include "engine/image/Deflate.h"
#include "engine/image/Png.h"
#include "engine/image/Texture2D.h"

namespace {

// Collects error lines for as long as it lives. The sink captures this, so the object must stay in
// place, and the destructor removes the sink before the vector goes away.
struct LogCapture {
  std::vector<std::string> errors;
  LogCapture() {
    ke::Log::SetSink([this](bool isError, const std::string& line) {
      if (isError) errors.push_back(line);
    });
  }
  ~LogCapture() { ke::Log::SetSink(nullptr); }
};

// Gives the channels different patterns, so swapped channels, rows or columns show up. Alpha
// cycles through 0, 0.5 and 1, which also tests that colour under fully transparent pixels is
// kept.
ke::Texture2D Checker(int w, int h) {
  ke::Texture2D t(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t.SetPixel(x, y, ke::Color(x / float(w), y / float(h), (x + y) % 2, (x % 3) / 2.0f));
  t.Apply();
  return t;
}

TEST(Texture2DTest, PngRoundTripKeepsEveryPixelAndTheBottomLeftOrigin) {
  ke::Texture2D a = Checker(7, 5);
  a.SetPixel(0, 0, ke::Color::red());  // bottom-left
  const std::vector<uint8_t> png = a.EncodeToPNG();
  ASSERT_GT(png.size(), 8u);

  ke::Texture2D b;
  ASSERT_TRUE(b.LoadImage(png));
  EXPECT_EQ(b.width(), 7);
  EXPECT_EQ(b.height(), 5);
  EXPECT_EQ(b.pixels(), a.pixels());
  EXPECT_EQ(b.GetPixel(0, 0), ke::Color::red());

  // The file itself stores the top row first: its last row is our row 0.
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  std::string err;
  ASSERT_TRUE(ke::Png::DecodeRGBA8(png.data(), png.size(), w, h, rgba, err));
  // Byte offset of the last row at four bytes per pixel: 4 * 7 * 4 = 112 for this 7 by 5 picture.
  const size_t lastRow = size_t(h - 1) * size_t(w) * 4;
  EXPECT_EQ(rgba[lastRow], 255);
  EXPECT_EQ(rgba[lastRow + 1], 0);
}

TEST(Texture2DTest, BadPicturesLogAnErrorAndKeepTheOldPixels) {
  ke::Texture2D good = Checker(4, 4);
  const std::vector<uint8_t> png = good.EncodeToPNG();
  // The signature and header chunk take 33 bytes, so 40 bytes end inside the following chunk. The
  // end chunk is 12 bytes long, so losing 20 also cuts into the chunk before it.
  const std::vector<std::vector<uint8_t>> bad = {
      {},                                                   // empty
      {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},                      // not a PNG
      std::vector<uint8_t>(png.begin(), png.begin() + 8),   // signature only
      std::vector<uint8_t>(png.begin(), png.begin() + 40),  // header, no data
      std::vector<uint8_t>(png.begin(), png.end() - 20),    // lost its end
  };
  for (size_t i = 0; i < bad.size(); ++i) {
    SCOPED_TRACE(i);
    // Created anew for each picture, so the count below covers one load only.
    LogCapture log;
    ke::Texture2D t = Checker(4, 4);
    // A copy, so it shows whether the failed load touched the pixels or the size.
    const auto before = t.pixels();
    EXPECT_FALSE(t.LoadImage(bad[i]));
    EXPECT_EQ(t.pixels(), before);
    EXPECT_EQ(t.width(), 4);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("texture load failed - "), std::string::npos) << log.errors[0];
  }
}

TEST(PngTest, SixteenBitGreyRoundTripAndEightBitWidening) {
  // 1 and 256 are each other's byte-swapped form, so a mistake in PNG's big-endian sample order
  // would exchange them.
  const std::vector<uint16_t> grey = {0, 1, 256, 65535, 32768, 12345};
  std::vector<uint8_t> png;
  std::string err;
  ASSERT_TRUE(ke::Png::EncodeGray16(grey.data(), 3, 2, png, err)) << err;
  int w = 0, h = 0;
  std::vector<uint16_t> back;
  ASSERT_TRUE(ke::Png::DecodeGray16(png.data(), png.size(), w, h, back, err)) << err;
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(back, grey);

  // An 8-bit colour picture read as heights: grey levels widened by 257.
  ke::Texture2D t(2, 1);
  t.SetPixel(0, 0, ke::Color::white());
  t.SetPixel(1, 0, ke::Color::black());
  const auto rgbaPng = t.EncodeToPNG();
  // White widens to 255 * 257 = 65535, the full 16-bit range, and black stays 0.
  ASSERT_TRUE(ke::Png::DecodeGray16(rgbaPng.data(), rgbaPng.size(), w, h, back, err)) << err;
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0], 65535);
  EXPECT_EQ(back[1], 0);
}

TEST(DeflateTest, RawStreamsRoundTripAndCorruptOnesFail) {
  std::vector<uint8_t> data;
  // The pattern repeats every 251 bytes, which gives the compressor something to shorten.
  for (int i = 0; i < 50000; ++i) data.push_back(uint8_t((i * 7) % 251));
  const std::vector<uint8_t> packed = ke::Deflate::Compress(data);
  ASSERT_FALSE(packed.empty());
  EXPECT_LT(packed.size(), data.size());
  // Raw: no zlib header (0x78 ..).
  EXPECT_NE(packed[0], 0x78);

  std::vector<uint8_t> out;
  std::string err;
  ASSERT_TRUE(ke::Deflate::Decompress(packed, out, err)) << err;
  EXPECT_EQ(out, data);

  ASSERT_TRUE(ke::Deflate::Decompress(ke::Deflate::Compress({}), out, err)) << err;
  EXPECT_TRUE(out.empty());

  // Half a stream could still yield some bytes, but a failure must leave the output empty and say
  // why.
  std::vector<uint8_t> cut(packed.begin(), packed.begin() + long(packed.size() / 2));
  EXPECT_FALSE(ke::Deflate::Decompress(cut, out, err));
  EXPECT_FALSE(err.empty());
  EXPECT_TRUE(out.empty());

  // The last argument limits the output size: 50000 bytes do not fit in 1000.
  EXPECT_FALSE(ke::Deflate::Decompress(packed.data(), packed.size(), out, err, 1000));
  EXPECT_NE(err.find("larger"), std::string::npos);
}

TEST(Base64Test, EncodesAndDecodesTheStandardAlphabet) {
  // The rows cover all three padding lengths. The last one has bytes above 127 and encodes to
  // slashes, so it checks sign handling and the end of the alphabet.
  const struct {
    std::string plain, encoded;
  } cases[] = {{"", ""},
               {"f", "Zg=="},
               {"fo", "Zm8="},
               {"foo", "Zm9v"},
               {"foob", "Zm9vYg=="},
               {"fooba", "Zm9vYmE="},
               {"foobar", "Zm9vYmFy"},
               {"\xff\xfe?", "//4/"}};
  for (const auto& c : cases) {
    EXPECT_EQ(ke::Base64::Encode(c.plain), c.encoded);
    std::vector<uint8_t> back;
    ASSERT_TRUE(ke::Base64::Decode(c.encoded, back)) << c.encoded;
    EXPECT_EQ(std::string(back.begin(), back.end()), c.plain);
  }
  std::vector<uint8_t> back;
  // Line breaks inside the text are skipped.
  EXPECT_TRUE(ke::Base64::Decode("Zm9v\nYmFy", back));
  EXPECT_EQ(std::string(back.begin(), back.end()), "foobar");
  EXPECT_TRUE(ke::Base64::Decode("Zm8", back));  // padding left out
  EXPECT_EQ(std::string(back.begin(), back.end()), "fo");
  // Refused are characters outside the alphabet, a lone character, whose 6 bits cannot fill a
  // byte, and data after the padding.
  for (const char* bad : {"Zm9v!", "Z", "Zg==Zg", "Zm9v$YmFy"}) EXPECT_FALSE(ke::Base64::Decode(bad, back)) << bad;
}

}  // namespace
