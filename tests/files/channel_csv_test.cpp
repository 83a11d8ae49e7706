/*
 * Checks both directions of the channel table: a ProgrammingData goes through ChannelCsvText to
 * CSV text, and CSV text goes through ReadChannelCsv back to a ProgrammingData. Both functions
 * report problems as refusals, which withhold the result, and as notes, which do not. The import
 * tests also pass settings, since the model, the time-out time and sometimes the band are not in
 * the table. The tests share the small tone and entry builders at the top, and the round trip
 * joins the two directions by comparing saved data files. Wordings and line numbers of messages
 * are compared exactly, so changing a message means changing its row here.
 */
#include "files/channel_csv.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "data/programming_data.h"
#include "files/data_file_format.h"

namespace rk570::files {

// GoogleTest finds this by argument-dependent lookup, which does not look into an unnamed
// namespace nested in that of CsvRefusal. It therefore has to stand out here, or failures would
// show a refusal as raw bytes.
void PrintTo(const CsvRefusal& refusal, std::ostream* out) {
  *out << "line " << refusal.Line << ": " << refusal.Reason;
}

namespace {

using data::ChannelEntry;
using data::ProgrammingData;

// The line end is part of the constant, so cutting off its length leaves text that starts at the
// first channel row.
constexpr const char* Header =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment\n";

// Gives every channel the same step. The slots count from 0, so the step of channel 9 is slot 8.
ChannelSteps Steps(double kHz) {
  ChannelSteps steps;
  steps.fill(kHz);
  return steps;
}

// Kind selects the table, and for DCS also the polarity; Index is the place in that table, counted
// from 1. CTCSS index 1 is 67.0, 12 is 100.0 and 38 is 250.3; DCS index 1 is code 023 and 104 is
// 754.
struct Tone {
  std::int16_t Kind;
  std::int16_t Index;
};
constexpr Tone NoTone{data::NoTone, 0};
constexpr Tone Ctcss67{data::Ctcss, 1};
constexpr Tone Ctcss100{data::Ctcss, 12};
constexpr Tone Ctcss250{data::Ctcss, 38};
// The inverted and plain forms of a code share one index and differ in Kind alone. In the table
// they become the letters R and N of DtcsPolarity.
constexpr Tone Dcs023Inv{data::DcsInvert, 1};
constexpr Tone Dcs023Non{data::DcsNonInvert, 1};
constexpr Tone Dcs754Non{data::DcsNonInvert, 104};
constexpr Tone Dcs754Inv{data::DcsInvert, 104};

// Takes the receive side before the transmit side and pairs each kind with its index, while
// ChannelEntry wants both indexes first and then both kinds. Those members are all plain integers,
// so a swapped order would compile and only show up as wrong tones. A tx of 0.0 means no
// transmission, and power 1 is High.
ChannelEntry Entry(double rx, double tx, Tone rxTone, Tone txTone, std::int16_t power = 0) {
  return {rx, tx, rxTone.Index, txTone.Index, rxTone.Kind, txTone.Kind, power};
}

// The row of channel 1 alone, without its line end.
std::string RowOf(const ChannelEntry& entry) {
  ProgrammingData data;
  data.Channel(1) = entry;
  const ChannelCsvExport csv = ChannelCsvText(data, Steps(12.5));
  // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
  // returns void.
  EXPECT_EQ(csv.Refusals, std::vector<std::string>{});
  EXPECT_EQ(csv.Text.substr(0, std::string(Header).size()), Header);
  std::string row = csv.Text.substr(std::string(Header).size());
  // Takes off one line end at most, so a stray blank line after the row would still make the
  // comparison fail.
  if (!row.empty() && row.back() == '\n') row.pop_back();
  return row;
}

// DtcsPolarity and CrossMode both put transmit first. With 754 inverted on transmit and 100.0 on
// receive, the row has DtcsCode 754, polarity RN, cToneFreq 100.0 and DTCS->Tone. Columns that a
// channel does not use hold neutral values: 88.5, 023, N and Tone->Tone.
TEST(ChannelCsvExport, ColumnsOfEachToneAndDuplex) {
  // The entries give receive before transmit, and Duplex and Offset follow from the two. Receiving
  // on 450.0125 and transmitting on 455.0 gives "+" and 4.987500; the reverse gives "-" with the
  // same offset. Equal frequencies give an empty Duplex, and a transmit frequency of 0 gives
  // "off".
  const struct {
    ChannelEntry entry;
    const char* row;
  } cases[] = {
      {Entry(450.0125, 450.0125, NoTone, NoTone),
       "1,,450.012500,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,12.50,,Low,"},
      {Entry(450.0125, 0.0, NoTone, NoTone, 1),
       "1,,450.012500,off,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,12.50,,High,"},
      {Entry(450.0125, 455.0, NoTone, Ctcss100),
       "1,,450.012500,+,4.987500,Tone,100.0,88.5,023,NN,023,Tone->Tone,FM,12.50,,Low,"},
      {Entry(455.0, 450.0125, Ctcss67, Ctcss67),
       "1,,455.000000,-,4.987500,TSQL,67.0,67.0,023,NN,023,Tone->Tone,FM,12.50,,Low,"},
      {Entry(145.5, 145.5, Dcs023Inv, Dcs023Inv),
       "1,,145.500000,,0.000000,DTCS,88.5,88.5,023,RR,023,Tone->Tone,FM,12.50,,Low,"},
      {Entry(145.5, 145.5, Dcs754Non, Dcs754Non),
       "1,,145.500000,,0.000000,DTCS,88.5,88.5,754,NN,754,Tone->Tone,FM,12.50,,Low,"},
      {Entry(145.5, 145.5, Dcs023Inv, Dcs023Non),
       "1,,145.500000,,0.000000,Cross,88.5,88.5,023,NR,023,DTCS->DTCS,FM,12.50,,Low,"},
      {Entry(145.5, 145.5, Dcs754Inv, Dcs023Non),
       "1,,145.500000,,0.000000,Cross,88.5,88.5,023,NR,754,DTCS->DTCS,FM,12.50,,Low,"},
      {Entry(145.5, 145.5, Ctcss250, Ctcss67),
       "1,,145.500000,,0.000000,Cross,67.0,250.3,023,NN,023,Tone->Tone,FM,12.50,,Low,"},
      {Entry(145.5, 145.5, Dcs754Non, Ctcss67),
       "1,,145.500000,,0.000000,Cross,67.0,88.5,754,NN,754,Tone->DTCS,FM,12.50,,Low,"},
      {Entry(145.5, 145.5, Ctcss100, Dcs754Inv),
       "1,,145.500000,,0.000000,Cross,88.5,100.0,754,RN,023,DTCS->Tone,FM,12.50,,Low,"},
      {Entry(145.5, 145.5, Ctcss250, NoTone),
       "1,,145.500000,,0.000000,Cross,88.5,250.3,023,NN,023,->Tone,FM,12.50,,Low,"},
      {Entry(145.5, 145.5, Dcs023Inv, NoTone),
       "1,,145.500000,,0.000000,Cross,88.5,88.5,023,NR,023,->DTCS,FM,12.50,,Low,"},
      {Entry(145.5, 145.5, NoTone, Dcs754Inv),
       "1,,145.500000,,0.000000,Cross,88.5,88.5,754,RN,023,DTCS->,FM,12.50,,Low,"},
      // More decimals where six would not read back exactly.
      {Entry(450.00625, 450.012500000001, NoTone, NoTone),
       "1,,450.006250,+,0.006250000001,,88.5,88.5,023,NN,023,Tone->Tone,FM,12.50,,Low,"},
  };
  for (const auto& c : cases) EXPECT_EQ(RowOf(c.entry), c.row) << c.row;
}

// Channel 9 is filled before channel 2, yet the rows must come out by channel number. Channel 5
// has only a transmit frequency: it gets no row but leaves a note, so the dropped value is not
// lost in silence.
TEST(ChannelCsvExport, OnlyProgrammedChannelsInOrderWithTheirSteps) {
  ProgrammingData data;
  data.Channel(9) = Entry(450.0, 450.0, NoTone, NoTone);
  data.Channel(2) = Entry(450.005, 450.005, NoTone, NoTone);
  data.Channel(5).TxFrequency = 460.0;  // empty: no receive frequency
  ChannelSteps steps = Steps(5.0);
  // The steps count from 0 and the channels from 1, hence the subtraction. This one value differs
  // from the others so that a step taken from a neighbouring slot would show.
  steps[9 - 1] = 50.0;
  const ChannelCsvExport csv = ChannelCsvText(data, steps);
  EXPECT_EQ(csv.Text, std::string(Header) +
                          "2,,450.005000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,Low,\n"
                          "9,,450.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,50.00,,Low,"
                          "\n");
  EXPECT_EQ(csv.Notes, std::vector<std::string>{
                           "channel 5: no receive frequency, so its other values are left out"});
  EXPECT_EQ(csv.Refusals, std::vector<std::string>{});
}

// Three ways an entry can have no CSV form: an index outside its table, a kind that is neither
// CTCSS nor DCS, and a negative frequency. The refusals come in channel order and name the side,
// RX or TX, with the raw numbers; the text stays empty, without even a header.
TEST(ChannelCsvExport, RefusesTonesThatNoTableHolds) {
  ProgrammingData data;
  data.Channel(3) = Entry(450.0, 450.0, Tone{data::Ctcss, 50}, NoTone);
  data.Channel(4) = Entry(450.0, 450.0, NoTone, Tone{7, 1});
  data.Channel(6) = Entry(450.0, -450.0, NoTone, NoTone);
  const ChannelCsvExport csv = ChannelCsvText(data, Steps(50.0));
  EXPECT_EQ(csv.Text, "");
  EXPECT_EQ(csv.Refusals,
            (std::vector<std::string>{
                "channel 3: RX tone kind 2 with index 50 is no tone of the CTCSS or DCS table",
                "channel 4: TX tone kind 7 with index 1 is no tone of the CTCSS or DCS table",
                "channel 6: the frequencies cannot be written"}));
}

// Data sets that cover every pair of tone kinds (with both DCS polarities,
// equal and unequal tones), both bands, every duplex and frequencies that
// need more than six decimals.
std::vector<ProgrammingData> RoundTripSets() {
  // Eight tones on each side make 64 pairs. At sixteen channels to a set they fill four sets, and
  // the two special sets at the end bring the total to six.
  const Tone tones[] = {NoTone,    Ctcss67,   Ctcss100,  Ctcss250,
                        Dcs023Inv, Dcs023Non, Dcs754Non, Dcs754Inv};
  // Both lists need seven values, because the index below is taken modulo 7 for either band. They
  // include band edges, such as 402.0 and 512.0, and values with twelve decimals.
  const double uhf[] = {402.0, 450.0125, 462.5625, 450.00625, 511.999999999999, 512.0, 433.05};
  const double vhf[] = {138.0, 145.5, 146.52, 175.0, 144.390000000001, 150.00625, 160.1};
  std::vector<ProgrammingData> sets;
  int k = 0;
  for (const Tone& tx : tones) {
    for (const Tone& rx : tones) {
      // Starts a new set whenever the last one is full, which includes the very first pass. The
      // set number is read before the push, so the sets alternate UHF, VHF, UHF, VHF, and their
      // time-out times run 0, 0.5, 1.0, 1.5.
      if (k % data::ChannelCount == 0) {
        ProgrammingData data;
        const auto setNumber = sets.size();
        data.Band = setNumber % 2 == 0 ? data::Uhf : data::Vhf;
        data.Model = setNumber % 3 == 0 ? data::P3 : data::P1P2;
        data.Common.TimeOutTime = 0.5 * static_cast<double>(setNumber);
        sets.push_back(data);
      }
      // Fetched anew on each pass and after the push above, since growing the vector can move the
      // sets and leave an older reference dangling.
      ProgrammingData& data = sets.back();
      const auto& frequencies = data.Band == data::Uhf ? uhf : vhf;
      const double rx0 = frequencies[k % 7];
      // Cycles through same frequency, no transmission and two other frequencies of the band. The
      // shifts 3 and 5 are not multiples of 7, so the last two always differ from the receive
      // frequency. For k = 2 in the first set, 462.5625 is received and 512.0 transmitted, a plus
      // offset.
      const double txChoices[] = {rx0, 0.0, frequencies[(k + 3) % 7], frequencies[(k + 5) % 7]};
      data.Channel(k % data::ChannelCount + 1) =
          Entry(rx0, txChoices[k % 4], rx, tx, static_cast<std::int16_t>(k % 2));
      ++k;
    }
  }
  ProgrammingData empty;  // no channel: the band and the rest come from the options
  empty.Band = data::Vhf;
  sets.push_back(empty);
  // One channel alone, in the last place, with receive and transmit at the two ends of the UHF
  // band. It shows that fifteen empty channels before it do not shift its number.
  ProgrammingData sparse;
  sparse.Channel(16) = Entry(402.0, 512.0, Dcs754Inv, Ctcss250, 1);
  sets.push_back(sparse);
  return sets;
}

// Compares the saved text of both data sets, so a loss counts if it would change the data file.
// Each set is read back twice, once with its band given and once with the band left for the reader
// to find from the frequencies.
TEST(ChannelCsv, ExportThenImportGivesTheSameDataFile) {
  const std::vector<ProgrammingData> sets = RoundTripSets();
  for (std::size_t s = 0; s < sets.size(); ++s) {
    const ProgrammingData& original = sets[s];
    const ChannelCsvExport csv = ChannelCsvText(original, Steps(12.5));
    ASSERT_EQ(csv.Refusals, std::vector<std::string>{}) << s;
    for (const bool bandGiven : {true, false}) {
      // The model and the time-out time have no column, so they are handed over from the original;
      // otherwise the comparison would fail on them whatever the channels hold.
      ChannelCsvSettings settings{original.Model, std::nullopt, original.Common.TimeOutTime};
      // The second set from the end is the one without channels. It has no frequency to tell its
      // band, so the band is given in both passes. The test relies on that position: a set
      // appended in RoundTripSets would shift it.
      if (bandGiven || s == sets.size() - 2) settings.Band = original.Band;
      const ChannelCsvImport back = ReadChannelCsv(csv.Text, settings);
      // The streamed text is evaluated only when the assertion fails, so front() is not called on
      // the empty refusal list of a good import.
      ASSERT_TRUE(back.Data) << s << "\n" << csv.Text << back.Refusals.front().Reason;
      EXPECT_EQ(DataFileText(*back.Data), DataFileText(original)) << s << "\n" << csv.Text;
    }
  }
}

// Unused columns may hold anything: channel 2 has DtcsCode 25, which no tone of its Tone-> mode
// needs. A code may lack its leading zero, as 51 does for 051. Rows made of commas, spaces or
// empty quotes are skipped and not refused for lacking a Location.
TEST(ChannelCsvImport, ReadsByHeaderNameWhateverTheLayout) {
  // Columns in another order, unknown ones, quoted fields holding commas,
  // quotes and line ends, CRLF, a byte order mark and blank lines.
  const std::string text =
      "\xEF\xBB\xBF"
      "Comment,Power,Frequency,Tone,Location,Duplex,Offset,Name,cToneFreq,rToneFreq,"
      "DtcsPolarity,DtcsCode,RxDtcsCode,CrossMode,URCALL\r\n"
      "\r\n"
      "\"a, \"\"quoted\"\"\r\ncomment\",High,\"146.006250\",TSQL,4,,,x,100.0,88.5,NN,023,023,"
      "Tone->Tone,\r\n"
      "\"\",Low,145.500000,Cross,\"2\",split,146.1,,88.5,67,NR,25,754,Tone->,\r\n"
      ",,145.5,Cross,3,-,0.6,,67.0,88.5,RR,023,754,->DTCS,\r\n"
      " , , 146.52 , DTCS , 16 , + , 3.48625 ,,,, RN , 51 ,,,\r\n"
      "\r\n"
      "  \r\n"
      ",,,,,,,,,,,,,,\r\n"
      ",\"\",,,,,,,,,,,,,\r\n";
  // No band is given, so VHF has to come from the frequencies, while the model and the time-out
  // time of 8.5 have to arrive unchanged from the settings.
  const ChannelCsvImport read = ReadChannelCsv(text, {data::P3, std::nullopt, 8.5});
  ASSERT_TRUE(read.Data) << read.Refusals.front().Line << ": " << read.Refusals.front().Reason;
  ProgrammingData expected;
  expected.Model = data::P3;
  expected.Band = data::Vhf;
  expected.Common.TimeOutTime = 8.5;
  // The row has cToneFreq 100.0 beside rToneFreq 88.5. The latter is the neutral value, so 100.0
  // is taken for both sides.
  expected.Channel(4) = Entry(146.00625, 146.00625, Ctcss100, Ctcss100, 1);
  // With split, Offset holds the transmit frequency itself: 146.1 is taken as it stands and not
  // added to 145.5.
  expected.Channel(2) = Entry(145.5, 146.1, NoTone, Ctcss67);
  // The minus offset is subtracted, 145.5 - 0.6 = 144.9. In ->DTCS the receive code 754 wins over
  // the neutral 023, and the second letter of RR makes it inverted.
  expected.Channel(3) = Entry(145.5, 144.9, Dcs754Inv, NoTone);
  expected.Channel(16) =
      Entry(146.52, 150.00625, Tone{data::DcsNonInvert, 9}, Tone{data::DcsInvert, 9});
  // Exactly: the offset is added to the frequency's digits, not as a double
  // (146.52 + 3.48625 would be 150.00625000000002).
  EXPECT_EQ(*read.Data, expected) << DataFileText(*read.Data);
}

TEST(ChannelCsvImport, RefusesWithLineAndReason) {
  // Starts at the comma after Location, so a case puts its location in front and gets a row that
  // is valid in every other column.
  const std::string row = ",450.0,,,,88.5,88.5,023,NN,023,Tone->Tone,FM,High\n";
  const std::string header =
      "Location,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
      "RxDtcsCode,CrossMode,Mode,Power\n";
  std::string seventeen = header;
  for (int c = 1; c <= 17; ++c) seventeen += std::to_string(c <= 16 ? c : 1) + row;
  const struct {
    std::string text;
    std::optional<std::int16_t> band;
    std::vector<CsvRefusal> refusals;
  } cases[] = {
      {"", std::nullopt, {{1, "no header line"}}},
      {"Name,Frequency\n", std::nullopt, {{1, "no Location column"}}},
      {"Location,Location,Frequency\n", std::nullopt, {{1, "the column Location is there twice"}}},
      {seventeen,
       std::nullopt,
       {{18, "more than 16 channels"}, {18, "Location 1 is already on line 2"}}},
      {header + "-1" + row + "17" + row + "x" + row + "3" + row + "3" + row,
       std::nullopt,
       {{2, "Location \"-1\" is not a channel 1 to 16"},
        {3, "Location \"17\" is not a channel 1 to 16"},
        {4, "Location \"x\" is not a channel 1 to 16"},
        {6, "Location 3 is already on line 5"}}},
      {header + "1,450.0\n" + "16\n",
       std::nullopt,
       {{2, "2 fields where the header has 13"}, {3, "1 field where the header has 13"}}},
      {header + "1,\"450.0" + row, std::nullopt, {{2, "a quoted field is not closed"}}},
      {"\nLocation,\"Frequency\n1,450.0\n", std::nullopt, {{2, "a quoted field is not closed"}}},
      // Counted from 0: 0 to 15 are the channels.
      {header + "0" + row + "15" + row + "16" + row + "-1" + row,
       std::nullopt,
       {{4, "Location \"16\" is not a channel 0 to 15 (the file counts from 0)"},
        {5, "Location \"-1\" is not a channel 0 to 15 (the file counts from 0)"}}},
      {"Location,Frequency,Comment\n1,450,\"two\nlines\"\n2,4.5E2,\n",
       std::nullopt,
       {{4, "Frequency \"4.5E2\" is not a frequency in MHz"}}},
      {"Location,Frequency\n1,145.0\n2,450.0\n3,300.0\n",
       std::nullopt,
       {{3, "Frequency 450.000000 is outside the VHF band [138-175] of line 2"},
        {4, "Frequency 300.000000 is outside the VHF band [138-175] of line 2"}}},
      {"Location,Frequency\n1,300.0\n2,0\n",
       std::nullopt,
       {{2, "Frequency 300.000000 is in neither band, UHF [402-512] nor VHF [138-175]"},
        {3, "Frequency 0.000000 is in neither band, UHF [402-512] nor VHF [138-175]"}}},
      {"Location,Frequency,Duplex,Offset\n1,145.0,,\n2,512.0,+,0.000001\n3,402.0,-,0.1\n"
       "4,402,-,403\n5,402,split,x\n6,402,up,1\n",
       data::Uhf,
       {{2, "Frequency 145.000000 is outside the UHF band [402-512]"},
        {3, "transmit frequency 512.000001 is outside the UHF band [402-512]"},
        {4, "transmit frequency 401.900000 is outside the UHF band [402-512]"},
        {5, "Offset 403 is larger than the frequency"},
        {6, "Offset \"x\" is not a frequency in MHz"},
        {7, "Duplex \"up\" is not \"\", \"+\", \"-\", \"split\" or \"off\""}}},
      {"Location,Frequency,Tone,rToneFreq,cToneFreq,DtcsCode,RxDtcsCode,DtcsPolarity,CrossMode\n"
       "1,450,Tone,67.5,,,,,\n"
       "2,450,TSQL,67.0,67.05,,,,\n"
       "3,450,DTCS,,,024,,NN,\n"
       "4,450,Cross,,,023,7777,NN,DTCS->DTCS\n"
       "5,450,DTCS,,,023,,NX,\n"
       "6,450,Cross,,,,,,Tone=>Tone\n"
       "7,450,DCS,,,,,,\n"
       "8,450,Tone,88.5,xx,,,,\n"
       "9,450,Tone,67.00000001,,,,,\n",
       std::nullopt,
       {{2, "rToneFreq \"67.5\" is not a tone of the CTCSS table"},
        {3, "cToneFreq \"67.05\" is not a tone of the CTCSS table"},
        {4, "DtcsCode \"024\" is not a code of the DCS table"},
        {5, "RxDtcsCode \"7777\" is not a code of the DCS table"},
        {6, "DtcsPolarity \"NX\" is not two letters N or R"},
        {7, "CrossMode \"Tone=>Tone\" is not a cross mode"},
        {8, "Tone \"DCS\" is not \"\", \"Tone\", \"TSQL\", \"DTCS\" or \"Cross\""},
        {10, "rToneFreq \"67.00000001\" is not a tone of the CTCSS table"}}},
      {"Location,Frequency,Mode,Power\n1,450,AM,\n2,450,FM,Mid\n3,450,WFM,Low\n4,450,,5.0\n"
       "5,450,,W\n6,450,,-1W\n",
       std::nullopt,
       {{2, "Mode \"AM\": the radio has only FM"},
        {3, "Power \"Mid\" is not High, Low or watts (\"5.0W\")"},
        {4, "Mode \"WFM\": the radio has only FM"},
        {5, "Power \"5.0\" is not High, Low or watts (\"5.0W\")"},
        {6, "Power \"W\" is not High, Low or watts (\"5.0W\")"},
        {7, "Power \"-1W\" is not High, Low or watts (\"5.0W\")"}}},
  };
  for (const auto& c : cases) {
    const ChannelCsvImport read = ReadChannelCsv(c.text, {data::P1P2, c.band, 0.0});
    // One refusal withholds the whole data set. Several cases also hold good rows, and these must
    // not come back as a partial import.
    EXPECT_FALSE(read.Data) << c.text;
    EXPECT_EQ(read.Refusals, c.refusals) << c.text;
  }
}

// A squelch tone that two columns may hold: taken when they agree, or when
// one is empty or holds the neutral value; refused when they disagree.
TEST(ChannelCsvImport, ToneColumnPairsAgreeOrOneIsNeutral) {
  // In a refused case the two tones are mere fillers and are not compared. Otherwise rx and tx are
  // what the columns must come to: DTCS with 023, NR and 754 gives 754 on both sides, plain for
  // transmit by the N and inverted for receive by the R.
  const struct {
    const char* row;  // Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode
    Tone rx, tx;
    const char* refusal;
  } cases[] = {
      {"TSQL,100.0,100.0,023,NN,023,", Ctcss100, Ctcss100, nullptr},
      {"TSQL,100.0,88.5,023,NN,023,", Ctcss100, Ctcss100, nullptr},
      {"TSQL,88.5,100,023,NN,023,", Ctcss100, Ctcss100, nullptr},
      {"TSQL,88.5,88.5,023,NN,023,", Tone{data::Ctcss, 8}, Tone{data::Ctcss, 8}, nullptr},
      {"TSQL,,67.0,023,NN,023,", Ctcss67, Ctcss67, nullptr},
      {"TSQL,67.0,,023,NN,023,", Ctcss67, Ctcss67, nullptr},
      {"TSQL,100.0,67.0,023,NN,023,", NoTone, NoTone,
       "rToneFreq \"100.0\" and cToneFreq \"67.0\" disagree"},
      {"TSQL,,,023,NN,023,", NoTone, NoTone, "cToneFreq \"\" is not a tone of the CTCSS table"},
      {"TSQL,67.1,100.0,023,NN,023,", NoTone, NoTone,
       "rToneFreq \"67.1\" is not a tone of the CTCSS table"},
      {"DTCS,88.5,88.5,754,NN,754,", Dcs754Non, Dcs754Non, nullptr},
      {"DTCS,88.5,88.5,754,RR,023,", Dcs754Inv, Dcs754Inv, nullptr},
      {"DTCS,88.5,88.5,023,NR,754,", Dcs754Inv, Dcs754Non, nullptr},
      {"DTCS,88.5,88.5,,NN,754,", Dcs754Non, Dcs754Non, nullptr},
      {"DTCS,88.5,88.5,023,NN,023,", Dcs023Non, Dcs023Non, nullptr},
      {"DTCS,88.5,88.5,754,NN,051,", NoTone, NoTone,
       "DtcsCode \"754\" and RxDtcsCode \"051\" disagree"},
      {"Cross,67.0,88.5,754,NN,023,Tone->DTCS", Dcs754Non, Ctcss67, nullptr},
      {"Cross,67.0,88.5,023,NN,754,Tone->DTCS", Dcs754Non, Ctcss67, nullptr},
      {"Cross,88.5,88.5,051,NR,051,->DTCS", Tone{data::DcsInvert, 9}, NoTone, nullptr},
      {"Cross,88.5,88.5,051,NN,754,->DTCS", NoTone, NoTone,
       "DtcsCode \"051\" and RxDtcsCode \"754\" disagree"},
      // Where both codes are used, each column is its own.
      {"Cross,88.5,88.5,051,NN,754,DTCS->DTCS", Dcs754Non, Tone{data::DcsNonInvert, 9}, nullptr},
      {"Cross,88.5,88.5,754,NN,023,DTCS->", NoTone, Dcs754Non, nullptr},
      // Where both CTCSS columns are used, they are two tones.
      {"Cross,100.0,67.0,023,NN,023,Tone->Tone", Ctcss67, Ctcss100, nullptr},
  };
  for (const auto& c : cases) {
    // The table has no Duplex, Offset or Power column, which must read as transmitting on the
    // receive frequency at low power. The settings are left at their defaults.
    const ChannelCsvImport read = ReadChannelCsv(
        std::string("Location,Frequency,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,"
                    "CrossMode\n1,450.0,") +
            c.row + "\n",
        {});
    if (c.refusal != nullptr) {
      EXPECT_FALSE(read.Data) << c.row;
      EXPECT_EQ(read.Refusals, (std::vector<CsvRefusal>{{2, c.refusal}})) << c.row;
      continue;
    }
    ASSERT_TRUE(read.Data) << c.row << ": " << read.Refusals.front().Reason;
    EXPECT_EQ(read.Data->Channel(1), Entry(450.0, 450.0, c.rx, c.tx)) << c.row;
  }
}

// Files as people and other programs write them.
TEST(ChannelCsvImport, ReadsTheFilesOfSpreadsheetsAndOtherRadios) {
  // The usual columns followed by four that the import does not read; the rows of the last case
  // carry empty fields for them.
  const std::string other =
      "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
      "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\n";
  // With semicolons between fields, a comma is a decimal sign, and 450.0125 with a point still
  // reads in the same file. A single location 0 makes the whole file count from 0, so 15 becomes
  // channel 16. Narrow FM on two rows gives one note, which names the first line.
  const struct {
    const char* what;
    std::string text;
    std::vector<std::pair<int, ChannelEntry>> channels;
    std::vector<std::string> notes;
  } cases[] = {
      {"semicolons and decimal commas",
       "Location;Name;Frequency;Duplex;Offset;Tone;rToneFreq;cToneFreq;DtcsCode;DtcsPolarity;"
       "RxDtcsCode;CrossMode;Mode;TStep;Skip;Power;Comment\n"
       "1;\"a;b\";450,012500;+;5,000000;Tone;100,0;88,5;023;NN;023;Tone->Tone;FM;12,50;;High;\n"
       "2;;450.0125;split;460,0;tsql;67;67,0;023;NN;023;;FM;;;5,0W;x,y\n",
       {{1, Entry(450.0125, 455.0125, NoTone, Ctcss100, 1)},
        {2, Entry(450.0125, 460.0, Ctcss67, Ctcss67, 1)}},
       {}},
      {"tabs, and names and words in any letter case",
       "location\tFREQUENCY\tDuplex\tofFset\tTONE\tctonefreq\tMODE\tpower\tDTCSCODE\t"
       "dtcspolarity\tRxDtcsCode\tcrossmode\n"
       "2\t145.5\tOFF\t\ttsql\t67.0\tfm\thigh\t\t\t\t\n"
       "3\t145.5\tSPLIT\t146.1\tcross\t\tFm\tLOW\t\trn\t754\t->dtcs\n"
       "4\t145.5\t\t\tdtcs\t\t\t\t051\tRr\t\t\n",
       {{2, Entry(145.5, 0.0, Ctcss67, Ctcss67, 1)},
        {3, Entry(145.5, 146.1, Dcs754Non, NoTone)},
        {4, Entry(145.5, 145.5, Tone{data::DcsInvert, 9}, Tone{data::DcsInvert, 9})}},
       {}},
      {"no DtcsPolarity column",
       "Location,Frequency,Tone,DtcsCode\n3,450.0,DTCS,754\n",
       {{3, Entry(450.0, 450.0, Dcs754Non, Dcs754Non)}},
       {}},
      {"locations from 0, narrow FM and watts",
       other +
           "0,CALL,446.012500,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,NFM,12.50,,0.5W,,,,,\n"
           "1,RPT,446.025000,-,1.000000,Tone,100.0,88.5,023,NN,023,Tone->Tone,NFM,25.00,,5.0W,,,,,"
           "\n"
           "15,,446.050000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,25.00,,2.0W,,,,,\n",
       {{1, Entry(446.0125, 446.0125, NoTone, NoTone)},
        {2, Entry(446.025, 445.025, NoTone, Ctcss100, 1)},
        {16, Entry(446.05, 446.05, NoTone, NoTone, 1)}},
       {"Location counts from 0 here: each row is the channel one higher",
        "Mode NFM (from line 2) is taken as FM, the radio's only mode"}},
  };
  for (const auto& c : cases) {
    const ChannelCsvImport read = ReadChannelCsv(c.text, {});
    ASSERT_TRUE(read.Data) << c.what << ": line " << read.Refusals.front().Line << ": "
                           << read.Refusals.front().Reason;
    ProgrammingData expected;
    // Taken from the result because the cases lie in different bands. The band itself is therefore
    // not checked here; the comparison covers the channels and the remaining defaults.
    expected.Band = read.Data->Band;
    for (const auto& [number, entry] : c.channels) expected.Channel(number) = entry;
    EXPECT_EQ(*read.Data, expected) << c.what << "\n" << DataFileText(*read.Data);
    EXPECT_EQ(read.Notes, c.notes) << c.what;
  }
}

// A file of faults is told by its first refusals and a count of the rest;
// columns that are not read are not looked at.
TEST(ChannelCsvImport, TellsTheFirstRefusalsAndCountsTheRest) {
  std::string badRows = "Location,Frequency\n";
  for (int row = 0; row < 100; ++row) badRows += "x,450.0\n";
  std::vector<CsvRefusal> firstRows;
  for (int line = 2; firstRows.size() < MostRefusalsTold; ++line) {
    if (line == 18) firstRows.push_back({line, "more than 16 channels"});
    firstRows.push_back({line, "Location \"x\" is not a channel 1 to 16"});
  }
  std::string again = "Location,Frequency";
  // The first Location is valid and each of the 1000 repeats is refused, whatever its letter case.
  // The message quotes the repeat as written, in small letters.
  for (int column = 0; column < 1000; ++column) again += ",location";
  const struct {
    const char* what;
    std::string text;
    std::vector<CsvRefusal> told;
    int more;
  } cases[] = {
      {"a header of commas", std::string(1 << 20, ',') + "\n", {{1, "no header line"}}, 0},
      {"a header of commas and a line",
       std::string(1 << 20, ',') + "\nName\n",
       {{2, "no Location column"}, {2, "no Frequency column"}},
       0},
      {"unread columns again and again",
       "Name,Name,X,X,,,Location,Frequency\na,a,b,b,,,1,450.0\n",
       {},
       0},
      {"a read column again and again", again + "\n",
       std::vector<CsvRefusal>(MostRefusalsTold, {1, "the column location is there twice"}),
       1000 - static_cast<int>(MostRefusalsTold)},
      // 100 and "more than 16 channels"
      {"rows that are all refused", badRows, firstRows, 101 - static_cast<int>(MostRefusalsTold)},
  };
  for (const auto& c : cases) {
    const ChannelCsvImport read = ReadChannelCsv(c.text, {});
    EXPECT_EQ(read.Refusals, c.told) << c.what;
    EXPECT_EQ(read.MoreRefusals, c.more) << c.what;
  }
}

// The limit itself counts as high: 2W at a limit of 2.0 is high and 1.99W is low. The words High
// and Low do not depend on the limit, so High stays high at 9.0. The unit may be a small w.
TEST(ChannelCsvImport, PowerInWattsIsHighFromTheGivenWattsUp) {
  const struct {
    const char* power;
    double highFrom;
    std::int16_t highPower;
  } cases[] = {
      {"5.0W", 2.0, 1}, {"2W", 2.0, 1},   {"1.99W", 2.0, 0}, {"0.5w", 2.0, 0},
      {"5.0W", 5.5, 0}, {"5.5W", 5.5, 1}, {"High", 9.0, 1},  {"Low", 0.1, 0},
  };
  for (const auto& c : cases) {
    ChannelCsvSettings settings;
    settings.HighPowerFrom = c.highFrom;
    const ChannelCsvImport read = ReadChannelCsv(
        std::string("Location,Frequency,Power\n1,450.0,") + c.power + "\n", settings);
    ASSERT_TRUE(read.Data) << c.power << ": " << read.Refusals.front().Reason;
    EXPECT_EQ(read.Data->Channel(1).HighPower, c.highPower) << c.power << " " << c.highFrom;
  }
}

// More digits than a double holds, either way: refused in the column's own
// words, never read as infinity or as zero.
TEST(ChannelCsvImport, NumbersBeyondADoubleAreRefused) {
  // The largest double is about 1.8e308, so 1e309 would become infinity. 1e-324 is less than half
  // the smallest positive double and would become zero. 1e-316 can still be held, but only as a
  // subnormal with fewer digits, and is refused as well.
  const std::string huge = "1" + std::string(309, '0');
  const std::string tiny = "0." + std::string(323, '0') + "1";
  const std::string subnormal = "0." + std::string(315, '0') + "1";
  // A long field is quoted by its first 40 characters and its length.
  const auto shown = [](const std::string& text) {
    // Fits only texts longer than 40 characters, as it always adds the dots and the length. The
    // assertion below pins its form on one example before the cases build their expected messages
    // with it.
    return "\"" + text.substr(0, 40) + "...\" (" + std::to_string(text.size()) + " characters)";
  };
  ASSERT_EQ(shown(huge), "\"1000000000000000000000000000000000000000...\" (310 characters)");
  // The value 67. with 320 zeros and a 1 would round to exactly 67.0 as a double, yet it must not
  // pass for that tone. For watts the quoted length includes the W, so the huge value counts 311
  // characters.
  const struct {
    std::string row;  // Location,Frequency,Duplex,Offset,Tone,rToneFreq,DtcsCode,Power
    std::string reason;
  } cases[] = {
      {"1," + huge + ",,,,,,", "Frequency " + shown(huge) + " is not a frequency in MHz"},
      {"1," + tiny + ",,,,,,", "Frequency " + shown(tiny) + " is not a frequency in MHz"},
      {"1," + subnormal + ",,,,,,", "Frequency " + shown(subnormal) + " is not a frequency in MHz"},
      {"1,450.0,+," + huge + ",,,,", "Offset " + shown(huge) + " is not a frequency in MHz"},
      {"1,450.0,+," + tiny + ",,,,", "Offset " + shown(tiny) + " is not a frequency in MHz"},
      {"1,450.0,-," + tiny + ",,,,", "Offset " + shown(tiny) + " is not a frequency in MHz"},
      {"1,450.0,split," + huge + ",,,,", "Offset " + shown(huge) + " is not a frequency in MHz"},
      {"1,450.0,split," + tiny + ",,,,", "Offset " + shown(tiny) + " is not a frequency in MHz"},
      {"1,450.0,,,Tone," + huge + ",,",
       "rToneFreq " + shown(huge) + " is not a tone of the CTCSS table"},
      {"1,450.0,,,Tone,67." + std::string(320, '0') + "1,,",
       "rToneFreq " + shown("67." + std::string(320, '0') + "1") +
           " is not a tone of the CTCSS table"},
      {"1,450.0,,,DTCS,," + huge + ",",
       "DtcsCode " + shown(huge) + " is not a code of the DCS table"},
      {"1,450.0,,,,,," + huge + "W",
       "Power " + shown(huge + "W") + " is not High, Low or watts (\"5.0W\")"},
      {"1,450.0,,,,,," + tiny + "W",
       "Power " + shown(tiny + "W") + " is not High, Low or watts (\"5.0W\")"},
      {huge + ",450.0,,,,,,", "Location " + shown(huge) + " is not a channel 1 to 16"},
  };
  for (const auto& c : cases) {
    const ChannelCsvImport read = ReadChannelCsv(
        "Location,Frequency,Duplex,Offset,Tone,rToneFreq,DtcsCode,Power\n" + c.row + "\n", {});
    EXPECT_FALSE(read.Data) << c.row;
    EXPECT_EQ(read.Refusals, (std::vector<CsvRefusal>{{2, c.reason}})) << c.row;
  }
}

}  // namespace
}  // namespace rk570::files
