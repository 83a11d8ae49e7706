/*
 * Drives the image and decode commands in-process and checks that they are inverses, that bad
 * input is refused with its place named, and that decoding for the wrong model is noticed. A data
 * file goes through the image command to become 24 lines of hex text, and decode turns such text
 * back into a data file for a model given by the caller. Refused input leaves the output stream
 * empty, whereas a doubtful decode returns 1 and still writes its data. The fixture's two streams
 * are shared by both helpers, so a result needed after the next run must be copied first.
 */
#include "batch/image_command.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "data/programming_data.h"
#include "files/data_file_format.h"
#include "transfer/codec_examples.h"
#include "transfer/image_text.h"
#include "transfer/radio_image.h"

namespace rk570::batch {
namespace {

using transfer::examples::ExampleFile;
using transfer::examples::ExampleImage;
using transfer::examples::ZeroBytes;

namespace fs = std::filesystem;

// A radio of `model` whose first channels have these RX and TX frequencies.
data::ProgrammingData RadioOf(std::int16_t model,
                              const std::vector<std::pair<double, double>>& channels) {
  // The band is not set here, so the VHF cases below use the same default band as the UHF ones.
  data::ProgrammingData radio;
  radio.Model = model;
  for (std::size_t i = 0; i < channels.size(); ++i) {
    // Channels are numbered from 1, so the pair at index 0 becomes channel 1.
    radio.Channel(static_cast<int>(i) + 1).RxFrequency = channels[i].first;
    radio.Channel(static_cast<int>(i) + 1).TxFrequency = channels[i].second;
  }
  return radio;
}

// Gives each test its own directory, removed with its contents afterwards, and one pair of streams
// that holds the text of the latest run.
class ImageCommand : public testing::Test {
 protected:
  void SetUp() override {
    // The random number together with the test's name keeps runs that share the system's temporary
    // directory out of each other's files.
    dir_ =
        fs::temp_directory_path() / ("rk570-image-" + std::to_string(std::random_device{}()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& text) {
    const fs::path path = dir_ / name;
    // Binary mode keeps CRLF line ends as given. The unnamed stream is closed at the end of this
    // statement, so the file is complete before its path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  int Image(const std::string& path) {
    // Without this reset the text of an earlier run in the same test would stay in front of the
    // new text. Decode does the same.
    out_.str("");
    err_.str("");
    return RunImageCommand(path, out_, err_);
  }
  int Decode(const std::string& path, std::int16_t model, const std::string& input = "") {
    out_.str("");
    err_.str("");
    // The input matters when the path is "-"; for a named file it can stay empty.
    std::istringstream in(input);
    return RunDecodeCommand(path, model, in, out_, err_);
  }

  fs::path dir_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(ImageCommand, ImageOfTheExampleFile) {
  EXPECT_EQ(Image(Write("EXAMPLE.DAT", ExampleFile())), 0) << err_.str();
  EXPECT_EQ(out_.str(), ExampleImage());
  EXPECT_EQ(err_.str(), "");
}

TEST_F(ImageCommand, ImageOfTheSimplexSlotExample) {
  data::ProgrammingData data;
  data.Channel(1).RxFrequency = data.Channel(1).TxFrequency = 450.0125;
  data.Channel(1).RxToneKind = data.Channel(1).TxToneKind = data::Ctcss;
  data.Channel(1).RxToneIndex = data.Channel(1).TxToneIndex = 5;
  ASSERT_EQ(Image(Write("S.DAT", files::DataFileText(data))), 0) << err_.str();
  // 54 characters are one whole line: five for the address with its colon, 16 times three for the
  // bytes and one for the line end.
  EXPECT_EQ(out_.str().substr(0, 54), "0100: 42 19 01 46 05 00 42 19 01 06 05 00 00 00 00 00\n");
  data.Model = data::P3;
  ASSERT_EQ(Image(Write("S3.DAT", files::DataFileText(data))), 0) << err_.str();
  // Against the line for the default model only the first two bytes change, 42 19 to CA 0A. The
  // model's offset applies to the receive frequency, so the transmit bytes 42 19 01 06 stay.
  EXPECT_EQ(out_.str().substr(0, 54), "0100: CA 0A 01 46 05 00 42 19 01 06 05 00 00 00 00 00\n");
}

TEST_F(ImageCommand, ImageRefusals) {
  data::ProgrammingData misfit;
  misfit.Channel(1).RxFrequency = 450.0125;
  // The two frequencies share no step: 450.0125 MHz is 36001 times 12.5 kHz but no multiple of 5
  // kHz, while 450.005 MHz is 90001 times 5 kHz but no multiple of 12.5 kHz.
  misfit.Channel(2).RxFrequency = 450.005;
  // The Write calls run while the table is built, so the files exist before the loop starts.
  const struct {
    const char* what;
    std::string path;
    std::string message;
  } cases[] = {
      {"no reference", Write("M.DAT", files::DataFileText(misfit)),
       "channel 2: no common reference frequency\n"},
      {"no channel", Write("E.DAT", files::DataFileText(data::ProgrammingData{})),
       "no channel is programmed\n"},
      {"not a data file", Write("X.DAT", "rk570\r\n 1 \r\n"),
       "This is not data file of RK570 radio\n"},
      {"missing file", (dir_ / "NONE.DAT").string(), "No such file or directory\n"},
      {"a directory", dir_.string(), "Is a directory\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Image(c.path), 1) << c.what;
    EXPECT_EQ(out_.str(), "") << c.what;
    const std::string err = err_.str();
    // The start and the end of the message are checked separately, which leaves the wording
    // between them open.
    EXPECT_EQ(err.rfind("rk570: " + c.path + ": ", 0), 0u) << err;
    EXPECT_TRUE(err.ends_with(c.message)) << c.what << ": " << err;
  }
}

TEST_F(ImageCommand, DecodeTheExampleImage) {
  const std::string path = Write("IMAGE.TXT", ExampleImage());
  ASSERT_EQ(Decode(path, data::P1P2), 0) << err_.str();
  EXPECT_EQ(out_.str(), ExampleFile());
  // From the standard input, with CRLF line ends and lower-case digits.
  std::string crlf;
  for (char c : ExampleImage()) {
    if (c == '\n') crlf += '\r';
    // For example 'C' becomes 'C' - 'A' + 'a', which is 'c'; digits, spaces and colons pass
    // unchanged.
    crlf += static_cast<char>(c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c);
  }
  // The extra empty lines after the image must be accepted, unlike the one put before 0140 in the
  // malformed cases.
  ASSERT_EQ(Decode("-", data::P1P2, crlf + "\r\n\r\n"), 0) << err_.str();
  EXPECT_EQ(out_.str(), ExampleFile());
  // Model P3: the receive offset is added back; model 2 is written.
  ASSERT_EQ(Decode(path, data::P3), 0) << err_.str();
  std::string p3 = ExampleFile();
  // 450.0125 + 23.15 = 473.1625. Only the first match is replaced, so the transmit frequency is
  // left alone.
  p3.replace(p3.find(" 450.0125 "), 10, " 473.1625 ");
  // Relies on the model being the first " 1 " in the file.
  p3.replace(p3.find(" 1 "), 3, " 2 ");
  EXPECT_EQ(out_.str(), p3);
}

TEST_F(ImageCommand, MalformedImagesNameTheLine) {
  const std::string good = ExampleImage();
  // Changes the first occurrence only. The text looked for must be in the example image, or
  // replace throws because find returned npos.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"", "line 1: missing"},
      {good.substr(0, good.find("0170:")), "line 8: missing"},
      {replaced("0130:", "0131:"), "line 4: expected the address 0130"},
      {replaced("0130:", "0130"), "line 4: expected the address 0130"},
      {replaced("0100: 42", "0100: 4G"), "line 1: \"4G\" is not a byte"},
      {replaced("0100: 42", "0100: 042"), "line 1: \"042\" is not a byte"},
      {replaced("0270: 00 00 05", "0270: 00 05"), "line 24: 16 bytes expected, found 15"},
      {replaced("0270: 00 00 05", "0270: 00 00 00 05"), "line 24: more than 16 bytes"},
      {good + "0280:" + ZeroBytes, "line 25: an image has only 24 lines"},
      {replaced("0140:", "\n0140:"), "line 5: expected the address 0140"},
      {replaced("0100: 42", std::string("0100: \x01\x02", 8)), "line 1: \"\\x01\\x02\" is not"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Decode("-", data::P1P2, c.text), 1) << c.message;
    EXPECT_EQ(out_.str(), "");
    // The expected text is searched for, not compared whole, since some entries give only the
    // beginning of the message.
    EXPECT_NE(err_.str().find("rk570: standard input: " + c.message), std::string::npos)
        << err_.str();
  }
}

TEST_F(ImageCommand, DecodeArguments) {
  EXPECT_EQ(Decode((dir_ / "NONE.TXT").string(), data::P3), 1);
  EXPECT_NE(err_.str().find("NONE.TXT: No such file or directory"), std::string::npos);
  // What comes from outside is shown with its control bytes escaped.
  EXPECT_EQ(Decode((dir_ / "\033[2J.TXT").string(), data::P3), 1);
  EXPECT_EQ(err_.str(),
            "rk570: " + (dir_ / "\\033[2J.TXT").string() + ": No such file or directory\n");
  // This time the file exists, so the name is shown by the parse failure and not by the failure to
  // open it.
  const std::string broken = (dir_ / "\033[5m.TXT").string();
  std::ofstream(broken) << "0000: ZZ\n";
  EXPECT_EQ(Decode(broken, data::P3), 1);
  EXPECT_EQ(err_.str().rfind("rk570: " + (dir_ / "\\033[5m.TXT").string() + ": line 1", 0), 0u)
      << err_.str();
}

TEST(ImageText, FormatThenParseOnRandomImages) {
  // A fixed seed makes a failing round repeat in the next run.
  std::mt19937 random(9);
  for (int round = 0; round < 50; ++round) {
    transfer::RadioImage image{};
    for (auto& b : image) b = static_cast<std::uint8_t>(random());
    const std::string text = transfer::FormatImageText(image);
    // 24 lines of 16 bytes make up the 384 bytes of an image.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 24);
    const Result<transfer::RadioImage> back = transfer::ParseImageText(text);
    ASSERT_TRUE(back) << back.error().Reason;
    EXPECT_EQ(*back, image);
  }
}

// The two commands undo each other on data the radio can hold.
TEST_F(ImageCommand, ImageThenDecodeGivesTheFileBack) {
  for (std::int16_t model : {data::P1P2, data::P3}) {
    // Covers channel plans on both steps, 12.5 kHz and 5 kHz.
    for (double khz : {12.5, 5.0}) {
      data::ProgrammingData data;
      data.Model = model;
      data.Band = data::Vhf;
      data.Common.TimeOutTime = 4.0;
      for (int c = 3; c <= 16; c += 4) {
        // Channel 3 at 12.5 kHz gives RX 150.0375 and TX 160.075 MHz. The two sides also get
        // different tone kinds and indexes, so a mix-up of receive and transmit would show in the
        // file.
        data.Channel(c).RxFrequency = (150000.0 + c * khz) / 1000.0;
        data.Channel(c).TxFrequency = (160000.0 + c * 2 * khz) / 1000.0;
        data.Channel(c).RxToneKind = data::DcsInvert;
        data.Channel(c).RxToneIndex = static_cast<std::int16_t>(c * 6);
        data.Channel(c).TxToneKind = data::Ctcss;
        data.Channel(c).TxToneIndex = static_cast<std::int16_t>(c);
        data.Channel(c).HighPower = 1;
      }
      const std::string file = files::DataFileText(data);
      ASSERT_EQ(Image(Write("R.DAT", file)), 0) << err_.str();
      // Copied because Decode clears the stream it was written to.
      const std::string image = out_.str();
      ASSERT_EQ(Decode("-", model, image), 0) << err_.str();
      EXPECT_EQ(out_.str(), file) << model << " " << khz;
    }
  }
}

// An image decoded for the wrong model has its receive frequencies 23.15 MHz
// off, out of the band where they get there: decode says so and which model
// to try, and still writes what it decoded.
TEST_F(ImageCommand, DecodeForTheWrongModelSaysSoAndKeepsTheData) {
  struct Case {
    const char* what;
    std::int16_t radioModel;
    std::vector<std::pair<double, double>> channels;  // RX, TX
    std::int16_t decodeModel;
    std::string message;  // "" when it fits the band
  };
  // Reading a P3 image as P1/P2 leaves the receive frequency 23.15 MHz low: 403.0125 becomes
  // 379.8625. The other way round it ends up high: 500.0 becomes 523.15, past 512, while 450.0
  // becomes 473.15 and still fits, so channel 2 is the one named. In the VHF case all three fall
  // below 138, hence one named and "2 more". The last case sits on both band edges, which count as
  // inside.
  const Case cases[] = {
      {"UHF P3 decoded as P1/P2",
       data::P3,
       {{403.0125, 403.0125}},
       data::P1P2,
       "channel 1: RX 379.8625 MHz is outside the UHF band [402-512] as model P1/P2; "
       "is the radio a P3? (--model P3)"},
      {"UHF P3 decoded as P3", data::P3, {{403.0125, 403.0125}}, data::P3, ""},
      {"VHF P3 decoded as P1/P2, three frequencies out",
       data::P3,
       {{150.0, 150.0}, {160.0, 0.0}, {152.5, 152.5}},
       data::P1P2,
       "channel 1: RX 126.8500 MHz (and 2 more) is outside the VHF band [138-175] as model "
       "P1/P2; is the radio a P3? (--model P3)"},
      {"UHF P1/P2 decoded as P3",
       data::P1P2,
       {{450.0, 450.0}, {500.0, 500.0}},
       data::P3,
       "channel 2: RX 523.1500 MHz is outside the UHF band [402-512] as model P3; "
       "is the radio a P1/P2? (--model P1P2)"},
      {"VHF P1/P2 decoded as P1/P2", data::P1P2, {{138.0, 175.0}}, data::P1P2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const data::ProgrammingData radio = RadioOf(c.radioModel, c.channels);
    ASSERT_EQ(Image(Write("R.DAT", files::DataFileText(radio))), 0) << err_.str();
    const std::string image = out_.str();
    EXPECT_EQ(Decode("-", c.decodeModel, image), c.message.empty() ? 0 : 1);
    EXPECT_EQ(err_.str(), c.message.empty() ? "" : "rk570: standard input: " + c.message + "\n");
    const Result<transfer::RadioImage> parsed = transfer::ParseImageText(image);
    ASSERT_TRUE(parsed) << parsed.error().Reason;
    // The expected file comes from the same image and the same, possibly wrong, model: decode
    // warns but does not correct the frequencies.
    EXPECT_EQ(out_.str(), files::DataFileText(DataOfImage(*parsed, c.decodeModel)));
  }
}

// Decoded for the wrong model, a P1/P2 image can stay in its band and still
// not come back: its simplex flags no longer match. Decode says where, and
// the model that gives the image back. What a data file cannot hold (the
// spare bytes, unused bits) is no reason to complain; a bit it holds that
// cannot come back is.
TEST_F(ImageCommand, DecodeSaysWhenItsFileWouldNotGiveTheImageBack) {
  struct Change {
    // Messages give the radio's address, which is this offset plus 0x100, so offset 0x03 is
    // reported as 0x103.
    std::size_t offset;  // into the image
    std::uint8_t bits;   // set there
  };
  struct Case {
    const char* what;
    std::int16_t radioModel;
    std::vector<std::pair<double, double>> channels;  // RX, TX
    std::vector<Change> changes;
    std::int16_t decodeModel;
    std::string message;  // "" when the file gives the image back
  };
  // Simplex 420.0 read as P3 becomes RX 443.15 with TX 420.0. That is still in the band, but no
  // longer simplex, so rebuilding gives 06 where the radio has 46. Channel 2 with 430.0 and 435.0
  // was never simplex, so only channel 3 adds the "1 more". The last case names no other model.
  const Case cases[] = {
      {"UHF P1/P2 simplex decoded as P3",
       data::P1P2,
       {{420.0, 420.0}},
       {},
       data::P3,
       "0x103: 06 in the file, 46 in the radio: the data read as model P3 would not program "
       "the radio's own image; is the radio a P1/P2? (--model P1P2)"},
      {"two simplex channels decoded as P3",
       data::P1P2,
       {{420.0, 420.0}, {430.0, 435.0}, {440.0, 440.0}},
       {},
       data::P3,
       "0x103: 06 in the file, 46 in the radio (and 1 more): the data read as model P3 would "
       "not program the radio's own image; is the radio a P1/P2? (--model P1P2)"},
      {"P1/P2 decoded as P1/P2", data::P1P2, {{420.0, 420.0}, {430.0, 435.0}}, {}, data::P1P2, ""},
      {"P3 decoded as P3", data::P3, {{403.0125, 403.0125}, {440.0, 445.5}}, {}, data::P3, ""},
      {"spare bytes and unused bits set",
       data::P1P2,
       {{420.0, 420.0}, {430.0, 435.0}},
       {{0x05, 0x80}, {0x0B, 0xF0}, {0x0F, 0x30}, {0xC0, 0xFF}, {0x174, 0x11}, {0x17F, 0x80}},
       data::P1P2,
       ""},
      {"a step code no file gives",
       data::P1P2,
       {{420.0, 420.0}},
       {{0x03, 0x01}},
       data::P1P2,
       "0x103: 46 in the file, 47 in the radio: the data read as model P1/P2 would not program "
       "the radio's own image"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const data::ProgrammingData radio = RadioOf(c.radioModel, c.channels);
    // Built directly and not through the image command, so that bits no data file produces can be
    // added before decoding.
    transfer::RadioImage image = transfer::BuildRadioImage(radio, 12.5);
    // Bits are only added, never cleared: 46 with 01 set becomes the 47 of the last case.
    for (const Change& change : c.changes) image[change.offset] |= change.bits;
    EXPECT_EQ(Decode("-", c.decodeModel, transfer::FormatImageText(image)),
              c.message.empty() ? 0 : 1);
    EXPECT_EQ(err_.str(), c.message.empty() ? "" : "rk570: standard input: " + c.message + "\n");
    // The data is written all the same.
    EXPECT_EQ(out_.str(), files::DataFileText(DataOfImage(image, c.decodeModel)));
  }
}

}  // namespace
}  // namespace rk570::batch
