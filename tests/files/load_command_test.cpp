// File/Load and File/Delete on real files: the list of data files, the
// refusal of files that are not data files, and failures that change nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "files/commands.h"
#include "files/data_file_format.h"
#include "files/file_list.h"
#include "pc/file_system.h"
#include "support/test_session.h"

namespace rk570::files {
namespace {

using testing::BoxLines;
namespace keys = ui::keys;
using Lines = std::vector<std::string>;
using Names = std::set<std::string>;

// Every field different, so that a value read into the wrong field shows.
data::ProgrammingData DistinctData() {
  data::ProgrammingData data;
  data.Model = data::P3;
  data.Band = data::Vhf;
  // Exact in binary, like the other values compared with == in the short file test.
  data.Common.TimeOutTime = 0.5;
  for (int c = 1; c <= data::ChannelCount; ++c) {
    auto& channel = data.Channel(c);
    channel.RxFrequency = 150.0 + c * 0.0125;
    // Channels 3, 6 and so on get a zero here, so that value makes the round trip too. The others
    // need five decimals, 161.00625 for channel 1, and are compared exactly after loading.
    channel.TxFrequency = c % 3 == 0 ? 0.0 : 160.00625 + c;
    channel.RxToneIndex = static_cast<std::int16_t>(c);
    channel.TxToneIndex = static_cast<std::int16_t>(40 + c);
    // Both kinds run through 1 to 4 with the transmit side one step ahead: channel 1 has 2 and 3,
    // channel 3 has 4 and 1. They are never equal within a channel, so swapped fields show.
    channel.RxToneKind = static_cast<std::int16_t>(1 + c % 4);
    channel.TxToneKind = static_cast<std::int16_t>(1 + (c + 1) % 4);
    channel.HighPower = static_cast<std::int16_t>(c % 2);
  }
  return data;
}

// Tests call Mark before a command that must leave the data alone and ExpectUnchanged after it.
// The keys and screen checks are queued on term first, then Run carries out the command against
// that script, so the order of the queued calls is the order in which the user acts.
class FileList : public testing::SessionTest {
 protected:
  // The data as it was before a command that must not change it.
  void Mark() {
    // These values differ from those in DistinctData, so even a partial load would show.
    state.Data.Common.TimeOutTime = 3.5;
    state.Data.Channel(4).RxFrequency = 440.125;
    // A successful load makes channel 1 current; starting from 4 shows that a refused load did not
    // get that far.
    state.CurrentChannel = 4;
    // The copy must come after the edits above, or ExpectUnchanged would compare with the state
    // before them.
    before = state;
  }
  // Compares the programming data and the current channel. The file name and the disk error flag
  // are left out, because commands set them even when they load or delete nothing.
  void ExpectUnchanged() {
    EXPECT_EQ(state.Data, before.Data);
    EXPECT_EQ(state.CurrentChannel, before.CurrentChannel);
  }
  data::ProgramState before;
};

TEST_F(FileList, OffersDataFilesInNameOrderWithTheirNamesAsOnDisk) {
  // The extension counts in any mix of case. A name starting with a dot is left out, even .dat
  // itself, and so are names that merely contain or begin like the extension. The files are empty,
  // so listing must go by the name and not by the contents.
  for (const char* name :
       {"b.dat", "A.DAT", "c.Dat", "D.TXT", ".hidden.dat", "x.dat.bak", "dat", ".dat", "E.DATA"}) {
    dir.WriteFile(name, "");
  }
  const Result<std::vector<std::string>> names = ListDataFiles(session());
  ASSERT_TRUE(names.has_value());
  EXPECT_EQ(*names, (std::vector<std::string>{"A.DAT", "b.dat", "c.Dat"}));

  // The list shows them as they are; picking the second loads b.dat.
  dir.WriteFile("b.dat", DataFileText(DistinctData()));
  term.Then([&] {
    const ui::Screen& s = screen();
    // RowWith gives 0 when the text is nowhere on the screen, as rows count from 1.
    const int r = testing::RowWith(s, "A.DAT");
    ASSERT_NE(r, 0) << "the list is on screen";
    // find counts from 0 and screen columns from 1, hence the + 1. The names are five characters
    // long, so each fills columns a to a + 4.
    const int a = static_cast<int>(s.RowText(r).find("A.DAT")) + 1;
    EXPECT_EQ(s.Text(r + 1, a, a + 4), "b.dat");
    EXPECT_EQ(s.Text(r + 2, a, a + 4), "c.Dat");
  });
  // The list opens with A.DAT selected; one step down reaches b.dat.
  term.Key(keys::Down);
  term.Key(keys::Enter);
  Run(LoadDataFile);
  EXPECT_EQ(state.FileName, "b.dat");
  EXPECT_EQ(state.Data, DistinctData());
}

TEST_F(FileList, ANameWithControlBytesIsListedAndLoadedAsItIsOnDisk) {
  const std::string name = "\x1b[2J\x07\xe9.dat";  // an escape sequence, a bell, a CP437 letter
  dir.WriteFile(name, DataFileText(DistinctData()));
  term.Then([&] {
    // The cells hold the bytes; the terminal backend shows them as glyphs.
    EXPECT_NE(testing::RowWith(screen(), name), 0);
  });
  term.Key(keys::Enter);
  Run(LoadDataFile);
  // The name must be kept byte for byte, since it is what opens the file.
  EXPECT_EQ(state.FileName, name);
  EXPECT_EQ(state.Data, DistinctData());
}

TEST_F(FileList, OffersTheFirst120Of130Files) {
  std::vector<std::string> all;
  for (int i = 0; i < 130; ++i) {
    char name[16];
    // The zeros in front make name order the same as number order: F009 comes before F010.
    std::snprintf(name, sizeof name, "F%03d.DAT", i);
    all.push_back(name);
  }
  std::vector<std::string> shuffled = all;
  // Creating the files out of order keeps a sorted result from being mere creation order; the
  // fixed seed repeats the same shuffle on each run.
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(570));
  for (const auto& name : shuffled) dir.WriteFile(name, "");

  const Result<std::vector<std::string>> names = ListDataFiles(session());
  ASSERT_TRUE(names.has_value());
  // The names must be sorted before the list is cut to 120. Cutting first would keep whichever
  // names the directory returned early.
  EXPECT_EQ(*names, std::vector<std::string>(all.begin(), all.begin() + 120));
  EXPECT_EQ(names->size(), static_cast<std::size_t>(MaxListedFiles));

  // The last one offered is F119.DAT.
  for (int i = 0; i < 200; ++i) term.Key(keys::Down);
  // The 200 steps down are more than the 119 needed, so the selection has to stop at the end.
  // Wrapping around would land on index 200 - 120 = 80, F080.DAT.
  term.Key(keys::Enter);
  term.Then([&] {
    EXPECT_EQ(BoxLines(screen(), 6, 15, 9, 65), Lines{"Do you really want to delete F119.DAT ?"});
  });
  term.Key(keys::Escape);
  Run(DeleteDataFile);
  EXPECT_TRUE(term.ScriptEmpty());
  // Escape at the question deletes nothing, and the ten files beyond the list are still there.
  EXPECT_EQ(dir.Entries().size(), 130u);
}

TEST_F(FileList, NoDataFileAndACancelledListChangeNothing) {
  Mark();
  dir.WriteFile("NOTES.TXT", "");
  // Both commands start with the same list, so they must report its absence in the same way.
  for (auto command : {LoadDataFile, DeleteDataFile}) {
    term.Then([&] {
      EXPECT_EQ(BoxLines(screen(), 6, 18, 9, 62), Lines{"No data file exist"});
      EXPECT_NE(screen().Text(9, 18, 62).find("< Cancel >"), std::string::npos);
      // The alert itself takes window 1, leaving 2 as the next free one. A status box still open
      // beneath it would make this 3.
      EXPECT_EQ(ui.NextFreeWindow(), 2) << "the status box is closed first";
    });
    term.Key(keys::Enter);
    Run(command);
    EXPECT_TRUE(term.ScriptEmpty());
    EXPECT_EQ(state.FileName, "NO FILE");
    EXPECT_EQ(ui.ActiveWindow(), 0);
  }
  dir.WriteFile("TEST.DAT", DataFileText(DistinctData()));
  for (auto command : {LoadDataFile, DeleteDataFile}) {
    term.Key(keys::Escape);
    Run(command);  // a box after the list would wait for a key the script does not hold
    EXPECT_TRUE(term.ScriptEmpty());
    // The loop above left "NO FILE" here, so the empty name comes from the cancelled list.
    EXPECT_EQ(state.FileName, "");
    EXPECT_EQ(ui.ActiveWindow(), 0);
  }
  ExpectUnchanged();
  EXPECT_EQ(dir.Entries(), (Names{"NOTES.TXT", "TEST.DAT"}));
}

TEST_F(FileList, ASavedFileLoadsBackFieldForField) {
  state.Data = DistinctData();
  // The name is typed in small letters without an extension; saving must turn it into ROUND.DAT.
  term.Type("round");
  term.Key(keys::Enter);
  Run(SaveDataFile);
  ASSERT_EQ(dir.Entries(), Names{"ROUND.DAT"});

  // Clears what was just saved, so that the values compared below can have come only from the
  // file.
  data::ResetProgrammingData(state);
  // Loading must bring this back to 1.
  state.CurrentChannel = 9;
  term.Then([&] {
    // Under the list: the status box is gone.
    EXPECT_EQ(ui.NextFreeWindow(), 2);
  });
  term.Key(keys::Enter);
  Run(LoadDataFile);
  EXPECT_EQ(state.Data, DistinctData());
  EXPECT_EQ(state.CurrentChannel, 1);
  EXPECT_EQ(ui.NextFreeWindow(), 1) << "no window is left open";
  EXPECT_EQ(ui.ActiveWindow(), 0);
  // The status box is closed again before Run returns, so the recorded frames are searched and not
  // the current screen.
  const bool loadingShown = std::any_of(
      term.frames.begin(), term.frames.end(),
      [](const ui::Screen& s) { return testing::Trim(s.Text(7, 30, 50)) == "....Loading...."; });
  EXPECT_TRUE(loadingShown);
}

TEST_F(FileList, AFileCutShortLoadsWhatItHolds) {
  Mark();
  // Holds the signature, model, band, time-out time and the first receive frequency, then ends. A
  // file may stop early as long as what it does hold can be read.
  dir.WriteFile("SHORT.DAT", "RK570\r\n 2 \r\n 2 \r\n 1.5 \r\n 150.5 \r\n");
  term.Key(keys::Enter);
  Run(LoadDataFile);
  EXPECT_EQ(state.Data.Model, 2);
  EXPECT_EQ(state.Data.Band, 2);
  EXPECT_EQ(state.Data.Common.TimeOutTime, 1.5);
  EXPECT_EQ(state.Data.Channel(1).RxFrequency, 150.5);
  EXPECT_EQ(state.Data.Channel(1).TxFrequency, 0.0);
  // Channel 4 held 440.125 from Mark. It must be blank now, so items missing from the file do not
  // keep their old values.
  EXPECT_EQ(state.Data.Channel(4), data::ChannelEntry{});
  EXPECT_EQ(state.CurrentChannel, 1);
}

// Only the first MaxReadBytes of a longer file are read: they load when they
// hold every item, the last one ended, and are refused rather than loaded in
// part when the items go on beyond them.
TEST_F(FileList, AFileBeyondTheReadLimitLoadsOnlyWhenItsFirstPartHoldsEveryItem) {
  const std::string whole = DataFileText(DistinctData());
  // Finds the end of the signature line, then the end of the model line, and steps past it: the
  // offset of the third line, where the band stands.
  const std::size_t afterModel = whole.find("\r\n", whole.find("\r\n") + 2) + 2;
  // Blanks as long as the read limit. Put after the model they use up the rest of the read, so the
  // band and what follows are never reached; put at the end they only make the file too long.
  const std::string padding(pc::MaxReadBytes, ' ');
  const struct {
    const char* what;
    std::string text;
    bool loads;
  } cases[] = {
      {"every item, then padding", whole + padding, true},
      {"the items go on beyond the limit",
       whole.substr(0, afterModel) + padding + whole.substr(afterModel), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Marked again for each case, since the first one loads and replaces the data.
    Mark();
    dir.WriteFile("LONG.DAT", c.text);
    term.Key(keys::Enter);
    // Only a refused file brings up an alert. Queuing its keys for the loading case would leave
    // them unused and fail the check that the script is empty.
    if (!c.loads) {
      term.Then([&] {
        EXPECT_EQ(BoxLines(screen(), 6, 15, 9, 65), Lines{"This is not data file of RK570 radio"});
      });
      term.Key(keys::Enter);
    }
    Run(LoadDataFile);
    EXPECT_TRUE(term.ScriptEmpty());
    if (c.loads) {
      EXPECT_EQ(state.Data, DistinctData());
    } else {
      // What was read here, a signature and a model, would load as a file cut short. It must be
      // refused because the file itself goes on.
      ExpectUnchanged();
    }
  }
}

TEST_F(FileList, AFileThatIsNotADataFileIsRefusedAndChangesNothing) {
  const char* contents[] = {
      "HELLO\r\n 1 \r\n",             // another program's file
      "rk570\r\n 1 \r\n 1 \r\n",      // the signature in small letters
      "RK570\r\n 1 \r\n abc \r\n",    // an item that is no number
      "RK570\r\n 1 \r\n 99999 \r\n",  // too large for its field
      "",                             // empty
  };
  for (const char* text : contents) {
    SCOPED_TRACE(text);
    Mark();
    dir.WriteFile("OTHER.DAT", text);
    // OTHER.DAT is the only file, so Enter picks it. It is listed by its name; the refusal comes
    // after the contents are read.
    term.Key(keys::Enter);
    term.Then([&] {
      EXPECT_EQ(BoxLines(screen(), 6, 15, 9, 65), Lines{"This is not data file of RK570 radio"});
      EXPECT_NE(screen().Text(9, 15, 65).find("< Cancel >"), std::string::npos);
      EXPECT_EQ(ui.NextFreeWindow(), 2) << "the status box closes first";
    });
    // Answers the alert. Without this key the command would go on waiting for input.
    term.Key(keys::Enter);
    Run(LoadDataFile);
    EXPECT_TRUE(term.ScriptEmpty());
    // The third and fourth files go wrong after a good signature and model, so this also shows
    // that the items read before the bad one were not stored.
    ExpectUnchanged();
    EXPECT_EQ(ui.ActiveWindow(), 0);
  }
}

TEST_F(FileList, DeleteAsksAndOnlyOkDeletes) {
  Mark();
  dir.WriteFile("TEST.DAT", DataFileText(DistinctData()));
  dir.WriteFile("ZZZ.DAT", "");
  term.Key(keys::Enter);  // TEST.DAT, the first
  term.Then([&] {
    EXPECT_EQ(BoxLines(screen(), 6, 15, 9, 65), Lines{"Do you really want to delete TEST.DAT ?"});
    const std::string buttons = screen().Text(9, 15, 65);
    EXPECT_NE(buttons.find("< OK >"), std::string::npos);
    EXPECT_NE(buttons.find("< Cancel >"), std::string::npos);
  });
  // OK is selected when the question opens; Tab moves on to Cancel.
  term.Key(keys::Tab);
  term.Key(keys::Enter);  // "Cancel"
  Run(DeleteDataFile);
  EXPECT_TRUE(term.ScriptEmpty());
  EXPECT_EQ(dir.Entries(), (Names{"TEST.DAT", "ZZZ.DAT"}));

  // Picks TEST.DAT, still the first name because the cancelled question left it in place.
  term.Key(keys::Enter);
  term.Key(keys::Enter);  // "OK"
  Run(DeleteDataFile);
  EXPECT_EQ(dir.Entries(), Names{"ZZZ.DAT"});
  // Deleting a file must not touch the data in memory, whichever way the question was answered.
  ExpectUnchanged();
  EXPECT_EQ(ui.ActiveWindow(), 0);
}

TEST_F(FileList, TheDeleteQuestionShowsTheWholeName) {
  // The box is 51 columns wide, 15 to 65. The question takes 29 before the name and 2 after it, so
  // 20 characters still fit on one line and 21 move the name to its own. There 49 + 2 = 51 fits,
  // while a name of 50 keeps its first 23 and last 23 characters around three dots. A bar in a
  // name is shown as character B3; that literal is split because the B after it would count as
  // another hex digit.
  const struct {
    const char* name;
    Lines lines;
  } cases[] = {
      {"A|B.DAT",
       {"Do you really want to delete A\xB3"
        "B.DAT ?"}},
      {"TWENTY-CHARACTER.DAT", {"Do you really want to delete TWENTY-CHARACTER.DAT ?"}},
      {"TWENTY-CHARACTERS.DAT", {"Do you really want to delete", "TWENTY-CHARACTERS.DAT ?"}},
      {"A-NAME-OF-FORTY-NINE-CHARACTERS-FITS-ITS-LINE.DAT",
       {"Do you really want to delete", "A-NAME-OF-FORTY-NINE-CHARACTERS-FITS-ITS-LINE.DAT ?"}},
      {"A-NAME-OF-FIFTY-CHARACTERS-IS-SHORTENED-TO-FIT.DAT",
       {"Do you really want to delete", "A-NAME-OF-FIFTY-CHARACT...IS-SHORTENED-TO-FIT.DAT ?"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir.WriteFile(c.name, "");
    term.Key(keys::Enter);
    term.Then([&] { EXPECT_EQ(BoxLines(screen(), 6, 15, 9, 65), c.lines); });
    term.Key(keys::Enter);  // "OK"
    Run(DeleteDataFile);
    EXPECT_TRUE(term.ScriptEmpty());
    // The file is gone under its real name even where the box showed it shortened or with another
    // character. The empty directory also leaves the next case a single file to pick.
    EXPECT_TRUE(dir.Entries().empty());
  }
}

TEST_F(FileList, FailedListingReadingOrDeletingShowsItsBoxAndChangesNothing) {
  const std::string other = "The file names could not be read.";
  // Each case points at the fault to set in the file layer and gives the box it must lead to. EIO
  // and EROFS have short messages of their own; the other errors name the failed action, with the
  // system's reason on a second line, which makes the box one row taller.
  const struct {
    const char* what;
    int* fault;
    int error;
    void (*command)(Session&);
    int keysToBox;  // keys that reach the box (the list pick, the delete question)
    int top, left, bottom, right;
    Lines lines;
  } cases[] = {
      {"list", &files.failList, EIO, LoadDataFile, 0, 6, 35, 9, 55, {"Disk is not ready"}},
      // A directory or a file that may not be read is no write protection.
      {"list",
       &files.failList,
       EACCES,
       DeleteDataFile,
       0,
       6,
       15,
       10,
       65,
       {other, std::strerror(EACCES)}},
      {"list",
       &files.failList,
       EACCES,
       LoadDataFile,
       0,
       6,
       15,
       10,
       65,
       {other, std::strerror(EACCES)}},
      {"list",
       &files.failList,
       ENOTDIR,
       LoadDataFile,
       0,
       6,
       15,
       10,
       65,
       {other, std::strerror(ENOTDIR)}},
      {"read", &files.failRead, EIO, LoadDataFile, 1, 6, 35, 9, 55, {"Disk is not ready"}},
      {"read",
       &files.failRead,
       EACCES,
       LoadDataFile,
       1,
       6,
       15,
       10,
       65,
       {"The file could not be read.", std::strerror(EACCES)}},
      {"read",
       &files.failRead,
       EPERM,
       LoadDataFile,
       1,
       6,
       15,
       10,
       65,
       {"The file could not be read.", std::strerror(EPERM)}},
      {"read", &files.failRead, EROFS, LoadDataFile, 1, 6, 35, 9, 62, {"Disk is write-protected"}},
      {"read",
       &files.failRead,
       EMFILE,
       LoadDataFile,
       1,
       6,
       15,
       10,
       65,
       {"The file could not be read.", std::strerror(EMFILE)}},
      {"delete",
       &files.failRemove,
       EROFS,
       DeleteDataFile,
       2,
       6,
       35,
       9,
       62,
       {"Disk is write-protected"}},
      {"delete",
       &files.failRemove,
       EBUSY,
       DeleteDataFile,
       2,
       6,
       15,
       10,
       65,
       {"The file could not be deleted.", std::strerror(EBUSY)}},
  };
  dir.WriteFile("TEST.DAT", DataFileText(DistinctData()));
  // The cases share one file layer, so each fault is cleared after its run. A list fault left
  // behind would stop the read and delete cases before they reached their own.
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.what << ": " << std::strerror(c.error));
    Mark();
    *c.fault = c.error;
    // A failed list needs no key, a failed read needs the pick, and a failed delete needs the pick
    // and OK.
    for (int i = 0; i < c.keysToBox; ++i) term.Key(keys::Enter);
    term.Then([&] {
      EXPECT_EQ(BoxLines(screen(), c.top, c.left, c.bottom, c.right), c.lines);
      EXPECT_NE(screen().Text(c.bottom, c.left, c.right).find("< Cancel >"), std::string::npos);
    });
    term.Key(keys::Escape);
    Run(c.command);
    *c.fault = 0;
    EXPECT_TRUE(term.ScriptEmpty());
    // Set for each of these errors, the ones without a disk message included.
    EXPECT_EQ(state.DiskErrorFlag, 1);
    EXPECT_EQ(ui.NextFreeWindow(), 1) << "no window is left open";
    EXPECT_EQ(ui.ActiveWindow(), 0);
    ExpectUnchanged();
    // Looks at the real directory: a delete that failed must leave the file there.
    EXPECT_EQ(dir.Entries(), Names{"TEST.DAT"});
  }
}

TEST_F(FileList, AFileThatVanishedLoadsNothingSilently) {
  dir.WriteFile("TEST.DAT", DataFileText(DistinctData()));
  Mark();
  // Only reading fails, so the list still offers TEST.DAT, as if it had been removed just after
  // the list was drawn.
  files.failRead = ENOENT;
  term.Key(keys::Enter);
  Run(LoadDataFile);  // a box would wait for a key the script does not hold
  files.failRead = 0;
  EXPECT_TRUE(term.ScriptEmpty());
  ExpectUnchanged();
  EXPECT_EQ(ui.ActiveWindow(), 0);
}

// Between the list and Enter the file became something that is not a file.
TEST_F(FileList, AFileReplacedAfterTheListIsToldWithItsReason) {
  const struct {
    const char* what;
    std::function<void(const std::string&)> replace;
    int error;
  } cases[] = {
      {"a directory", [](const std::string& path) { ::mkdir(path.c_str(), 0700); }, EISDIR},
      {"a FIFO", [](const std::string& path) { ::mkfifo(path.c_str(), 0600); }, EINVAL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Mark();
    dir.WriteFile("TEST.DAT", DataFileText(DistinctData()));
    // Runs once the list is waiting for a key and before Enter is taken, so the name was listed
    // while it was still a regular file.
    term.Then([&] {
      // The old file has to go first, because neither mkdir nor mkfifo replaces an existing path.
      std::remove(dir.PathOf("TEST.DAT").c_str());
      c.replace(dir.PathOf("TEST.DAT"));
    });
    term.Key(keys::Enter);
    // Opening a FIFO for reading normally waits for a writer. None exists here, so the command has
    // to report EINVAL and not hang.
    term.Then([&] {
      EXPECT_EQ(BoxLines(screen(), 6, 15, 10, 65),
                (Lines{"The file could not be read.", std::strerror(c.error)}));
    });
    term.Key(keys::Escape);
    Run(LoadDataFile);
    EXPECT_TRUE(term.ScriptEmpty());
    EXPECT_EQ(ui.NextFreeWindow(), 1) << "no window is left open";
    ExpectUnchanged();
    EXPECT_EQ(ui.ActiveWindow(), 0);
    // Removes the empty directory or the FIFO, so that the next case can write a regular file
    // under the same name.
    std::filesystem::remove(dir.PathOf("TEST.DAT"));
  }
}

}  // namespace
}  // namespace rk570::files
