// XML documents, image decoding and the date forms of the push reminders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "engine/utf8.h"
#include "platform/image.h"
#include "platform/image_decoder.h"
#include "platform/number_text.h"
#include "platform/wall_time.h"
#include "platform/xml_document.h"

using namespace platform;

namespace {
std::string Png(int w, int h) {
  std::vector<unsigned char> px(size_t(w * h * 4));
  for (size_t i = 0; i < px.size(); ++i) px[i] = (unsigned char)(i * 7);
  std::string out;
  stbi_write_png_to_func([](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append((char*)data, size); },
                         &out, w, h, 4, px.data(), w * 4);
  return out;
}
// A BMP header that claims w x h pixels and carries none of them.
std::string BmpHeader(int w, int h) {
  std::string b(54, '\0');
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xff);
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, 54);
  put32(10, 54);
  put32(14, 40);
  put32(18, uint32_t(w));
  put32(22, uint32_t(h));
  b[26] = 1;
  b[28] = 24;
  return b;
}
}  // namespace

TEST(XmlDocument, LooksUpByNameAndPointsAtTheSource) {
  XmlDocument doc;
  ASSERT_TRUE(doc.Parse("<GameData>\n  <Coins RateCoins=\"5\"\n     ShareCoins=\"x\"/>\n  <Coins RateCoins=\"9\"/>\n</GameData>"));
  XmlElement coins = doc.Root().Child("Coins");
  ASSERT_TRUE(coins);
  EXPECT_EQ(coins.Attribute("RateCoins"), "5");  // the first of a name counts
  EXPECT_FALSE(coins.Attribute("Missing").has_value());
  EXPECT_FALSE(doc.Root().Child("Nope"));
  EXPECT_FALSE(XmlElement().Child("Coins"));  // lookups on none give none
  auto at = doc.PositionOf(coins.offset());
  EXPECT_EQ(at.line, 2);
  EXPECT_EQ(at.column, 4);
  auto share = doc.PositionOf(coins.AttributeOffset("ShareCoins"));
  EXPECT_EQ(share.line, 3);
  EXPECT_EQ(share.column, 6);
}

TEST(XmlDocument, MalformedTextAndEntitiesFromOutside) {
  XmlDocument bad;
  EXPECT_FALSE(bad.Parse("<GameData><Coins></GameData>"));
  EXPECT_NE(bad.error(), "");
  EXPECT_GE(bad.errorOffset(), 0);
  EXPECT_FALSE(bad.Parse(""));
  // A document type with an external entity is not read: the reference stays text.
  XmlDocument doc;
  ASSERT_TRUE(doc.Parse("<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r a=\"&x;\"/>"));
  EXPECT_EQ(doc.Root().Attribute("a"), "&x;");
}

// The configuration's texts go on into JSON requests, the log and the screen: what is not UTF-8 is
// repaired where the document enters, and positions still count the characters a publisher sees.
TEST(XmlDocument, TextThatIsNotUtf8IsRepairedWhereItEnters) {
  const std::string r = "\xef\xbf\xbd";
  XmlDocument doc;
  ASSERT_TRUE(doc.Parse("<GameData>\n<Desc RateDesc=\"caf\xe9\" ShareDesc=\"\xff\xfe_123\" x=\"&#xD800;\" y=\"5\"/>"
                        "</GameData>"));
  auto desc = doc.Root().Child("Desc");
  EXPECT_EQ(desc.Attribute("RateDesc"), "caf" + r);
  EXPECT_EQ(desc.Attribute("ShareDesc"), r + r + "_123");
  EXPECT_TRUE(engine::IsValidUtf8(*desc.Attribute("x")));  // a character reference to a surrogate
  EXPECT_EQ(doc.repairedBytes(), 3u);
  auto first = doc.PositionOf(doc.firstRepairOffset());
  EXPECT_EQ(first.line, 2);
  EXPECT_EQ(first.column, 20);
  auto y = doc.PositionOf(desc.AttributeOffset("y"));
  EXPECT_EQ(y.column, 55) << "one column for each byte that was replaced";
}

TEST(DecodeImage, PicturesDecodeAndEverythingElseGivesThePlaceholder) {
  std::string err;
  auto img = DecodeImage(Png(3, 2), &err);
  EXPECT_EQ(err, "");
  EXPECT_EQ(img->width, 3);
  EXPECT_EQ(img->height, 2);
  EXPECT_EQ(img->rgba.size(), 24u);
  EXPECT_FALSE(img->placeholder);
  for (std::string bytes : {std::string(), std::string("<html>not found</html>"), BmpHeader(5000, 4000)}) {
    auto p = DecodeImage(bytes, &err);
    EXPECT_TRUE(p->placeholder);
    EXPECT_NE(err, "");
  }
  EXPECT_NE(DecodeImage(BmpHeader(5000, 4000), &err)->width, 5000);
  EXPECT_NE(err.find("over the cap"), std::string::npos);
  Sprite s = MakeSprite(img);
  EXPECT_EQ(s.width, 3);
  EXPECT_EQ(s.pivotX, 0);
  EXPECT_EQ(s.pivotY, 0);
}

namespace {
// A file of the image fuzzer's corpus (tests/fuzz_corpus/image_decode/); "" when missing.
std::string ImageCorpusFile(const std::string& name) {
  std::ifstream in(std::string(TRUCK_TEST_DATA) + "/../fuzz_corpus/image_decode/" + name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
}  // namespace

// A damaged JPEG found by the fuzzer: it uses a Huffman table it never defines, so stb decoded it from
// whatever its state's memory held before. Freed blocks of that state's size, full of ones, must not
// change the picture (the sanitizer builds hold freed memory back for a while: enough is freed here
// to get it reused).
TEST(DecodeImage, ALargePictureIsScaledDownToItsPlace) {
  struct Case {
    int w, h, maxW, maxH, outW, outH;
  } cases[] = {
      {400, 300, 160, 90, 120, 90},    // the tighter side decides, the shape stays
      {400, 300, 0, 0, 400, 300},      // no place given
      {100, 50, 160, 90, 100, 50},     // never scaled up
      {5000, 1, 1600, 900, 1600, 1},   // a line stays at least a pixel
  };
  for (auto& c : cases) {
    std::string err;
    auto t = DecodeImage(Png(c.w, c.h), &err, c.maxW, c.maxH);
    EXPECT_EQ(err, "");
    EXPECT_EQ(t->width, c.outW) << c.w << "x" << c.h;
    EXPECT_EQ(t->height, c.outH) << c.w << "x" << c.h;
    EXPECT_EQ(t->rgba.size(), size_t(c.outW) * size_t(c.outH) * 4);
  }
}

// In a window pictures decode beside the frames; headless at once, so a seeded run repeats.
TEST(DecodeImage, LaterDecodesBesideTheFramesOnlyWhenAsked) {
  auto now = DecodeImageLater(Png(400, 300), 160, 90);
  EXPECT_TRUE(now->done());
  EXPECT_EQ(now->texture()->width, 120);
  SetBackgroundImageDecoding(true);
  auto later = DecodeImageLater(Png(400, 300), 160, 90);
  for (int i = 0; i < 500 && !later->done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  SetBackgroundImageDecoding(false);
  ASSERT_TRUE(later->done());
  EXPECT_EQ(later->texture()->width, 120);
  EXPECT_EQ(later->texture()->height, 90);
  EXPECT_EQ(later->error(), "");
}

TEST(DecodeImage, ADamagedJpegDecodesTheSameWhateverTheHeapHeld) {
  std::string bytes = ImageCorpusFile("crash_jpeg_code_bits.jpg");
  ASSERT_FALSE(bytes.empty());
  std::string err;
  auto first = DecodeImage(bytes, &err);
  ASSERT_TRUE(first);
  for (int round = 0; round < 3; ++round) {
    std::vector<char*> blocks;
    for (int k = 0; k < 6000; ++k) {
      size_t n = 18000 + size_t(k % 16) * 64;
      blocks.push_back(static_cast<char*>(std::malloc(n)));
      std::memset(blocks.back(), 0xff, n);
    }
    for (char* b : blocks) std::free(b);
    auto again = DecodeImage(bytes, &err);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->placeholder, first->placeholder);
    EXPECT_EQ(again->width, first->width);
    EXPECT_EQ(again->height, first->height);
    EXPECT_TRUE(again->rgba == first->rgba) << "round " << round;
  }
}

// Damaged JPEGs found by the fuzzer (one stopped the sanitizer builds inside stb): a picture of the
// size the header gives, or the placeholder with a reason.
TEST(DecodeImage, DamagedJpegsGiveAPictureOrThePlaceholder) {
  for (const char* name : {"crash_jpeg_code_bits.jpg", "crash_jpeg_short_segment.jpg", "crash_jpeg_dht_1.jpg"}) {
    std::string bytes = ImageCorpusFile(name);
    ASSERT_FALSE(bytes.empty()) << name;
    std::string err;
    auto img = DecodeImage(bytes, &err);
    ASSERT_TRUE(img) << name;
    if (img->placeholder) {
      EXPECT_NE(err, "") << name;
    } else {
      EXPECT_GT(img->width, 0) << name;
      EXPECT_EQ(img->rgba.size(), size_t(img->width) * size_t(img->height) * 4) << name;
    }
  }
}

TEST(WallTime, BothTextFormsRoundTrip) {
  auto t = ParseGeneral("03/01/2019 14:05:09");
  ASSERT_TRUE(t);
  EXPECT_EQ(FormatGeneral(*t), "03/01/2019 14:05:09");
  EXPECT_EQ(FormatFull(*t), "Friday, 01 March 2019 14:05:09");
  EXPECT_EQ(ParseFull("Friday, 01 March 2019 14:05:09"), t);
  EXPECT_EQ(FormatGeneral(t->AddHours(48.5)), "03/03/2019 14:35:09");
  EXPECT_EQ(FormatGeneral(WallTime{t->seconds + 0.9}), "03/01/2019 14:05:09");  // fractions dropped
  EXPECT_EQ(FormatFull(*ParseGeneral("02/29/2024 00:00:00")), "Thursday, 29 February 2024 00:00:00");
  for (const char* bad : {"", "3/1/2019 14:05:09", "02/30/2019 10:00:00", "03/01/2019 24:00:00", "03/01/2019 14:05",
                          "03/01/2019 14:05:09 PM", "garbage"})
    EXPECT_FALSE(ParseGeneral(bad)) << bad;
  EXPECT_FALSE(ParseFull("Monday, 01 March 2019 14:05:09"));  // wrong day name
}

TEST(NumberText, WholeNumbersAndDecimals) {
  EXPECT_EQ(ParseInt32("50"), 50);
  EXPECT_EQ(ParseInt32(" -3 "), -3);
  for (const char* bad : {"", "5x", "1.5", "99999999999", " "}) EXPECT_FALSE(ParseInt32(bad)) << bad;
  EXPECT_EQ(ParseFloat("2.5"), 2.5f);
  EXPECT_EQ(ParseFloat("3"), 3.0f);
  for (const char* bad : {"", "2,5", "abc", "inf", "nan", "1e99"}) EXPECT_FALSE(ParseFloat(bad)) << bad;
}
