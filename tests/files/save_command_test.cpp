// File/Save on real files: the dialog, the file-name rules with their boxes,
// the overwrite question, and a save that never costs the earlier file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "editing/commands.h"
#include "files/commands.h"
#include "files/data_file_format.h"
#include "support/test_session.h"

namespace rk570::files {
namespace {

using testing::BoxLines;
using testing::Trim;
namespace keys = ui::keys;
using Lines = std::vector<std::string>;
using Names = std::set<std::string>;

// How many of the 18 keyboard checks come before the given write (1 to 116;
// 117 for the flush after the last line): before line 1, line 4 and the
// first line of each channel.
int ChecksBeforeWrite(int write) {
  int checks = 0;
  for (int line = 1; line <= write && line <= 116; ++line) {
    if (line == 1 || line == 4 || (line >= 5 && (line - 5) % 7 == 0)) ++checks;
  }
  return checks;
}

// The tests queue keys, clicks and checks in term first, and the command plays them while Run
// executes it. A check given to Then therefore sees the screen as it stands between two inputs,
// and its place in the queue matters. Files go to the test's own directory, so its entries show
// exactly what a save left behind.
class SaveCommand : public testing::SessionTest {
 protected:
  SaveCommand() {
    // The save dialog's Help button, as the shell connects it.
    session().hooks.ShowHelp = [](Session& s) { editing::ShowHelp(s); };
    state.Data.Common.TimeOutTime = 2.5;
    state.Data.Channel(1).RxFrequency = 450.0125;
    state.Data.Channel(1).TxFrequency = 455.5;
    state.Data.Channel(1).RxToneIndex = 5;
    state.Data.Channel(1).RxToneKind = data::Ctcss;
  }

  // Builds the expected text from the data as it is at the time of the call, using the program's
  // own formatter. Comparing with it proves that the whole text reached the file, not that the
  // format itself is right.
  std::string Saved() const { return DataFileText(state.Data); }

  // The dialog is closed: nothing of it is left on screen.
  void ExpectDialogClosed() {
    // Row 7 holds the dialog's heading. The text and the window number are checked separately,
    // since a closed window could still leave its drawing behind.
    EXPECT_EQ(ui.screen().RowText(7).find("SAVE DATA UNDER FILE NAME"), std::string::npos);
    EXPECT_EQ(ui.ActiveWindow(), 0);
  }

  // After a refusal the field is empty, the focus in it and "OK" the default.
  void ExpectBackAtEmptyField() {
    // This only queues the check, so it must be called right after the key that closes the box. A
    // file name of one blank means that no name is set, so a refused name must not stay in the
    // state.
    term.Then([&] {
      EXPECT_EQ(Trim(ui.EditFieldText(1)), "");
      EXPECT_EQ(ui.QueryButtonState(1), ui::button::Highlighted);
      EXPECT_EQ(ui.QueryButtonState(2), ui::button::Normal);
      EXPECT_EQ(state.FileName, " ");
    });
  }
};

TEST_F(SaveCommand, DialogShowsHeadingPromptFieldAndButtons) {
  term.Then([&] {
    const ui::Screen& s = screen();
    // The columns are inclusive: 16 to 40 are the 25 characters of the heading.
    EXPECT_EQ(s.Text(7, 16, 40), "SAVE DATA UNDER FILE NAME");
    EXPECT_EQ(s.Text(9, 12, 33), "Enter the file name  :");
    EXPECT_EQ(s.Text(12, 14, 19), "< OK >");
    EXPECT_EQ(s.Text(12, 24, 33), "< Cancel >");
    EXPECT_EQ(s.Text(12, 38, 45), "< Help >");
    EXPECT_EQ(ui.QueryButtonState(1), ui::button::Highlighted);
  });
  // Something must end the dialog, or the command would still be waiting for input. Escape does it
  // without writing a file.
  term.Key(keys::Escape);
  Run(SaveDataFile);
  ExpectDialogClosed();
  EXPECT_TRUE(dir.Entries().empty());
}

TEST_F(SaveCommand, AcceptedNamesAreSavedUnderTheirDataFileName) {
  const struct {
    const char* typed;
    const char* shown;
    const char* file;
  } cases[] = {
      {"test", "TEST", "TEST.DAT"},
      {"test.dat", "TEST.DAT", "TEST.DAT"},
      {"abcdefgh", "ABCDEFGH", "ABCDEFGH.DAT"},
      {"x_1-$", "X_1-$", "X_1-$.DAT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // The directory is emptied for each case because "test" and "test.dat" both lead to TEST.DAT.
    // A file left from the case before would bring up the overwrite question, which this script
    // does not answer.
    for (const std::string& name : dir.Entries()) std::remove(dir.PathOf(name).c_str());
    term.Type(c.typed);
    term.Then([&] {
      // The field starts in column 36, so a text of n characters ends in column 35 + n; TEST is
      // read from columns 36 to 39. Letters appear in upper case as soon as they are typed.
      EXPECT_EQ(screen().Text(9, 36, 35 + static_cast<int>(std::strlen(c.shown))), c.shown);
    });
    term.Key(keys::Enter);
    Run(SaveDataFile);
    // Comparing the whole set of names also shows that no temporary file stays beside the saved
    // one.
    EXPECT_EQ(dir.Entries(), Names{c.file});
    EXPECT_EQ(dir.ReadFile(c.file), Saved());
    // The state keeps the name with its extension, even where only "test" was typed.
    EXPECT_EQ(state.FileName, c.file);
    ExpectDialogClosed();
  }
}

// The extension runs from the first dot, so "a.b.dat" is refused for .B.DAT although it ends in
// .DAT. A wrong extension is reported before a missing name: ".txt" gets the extension box, while
// ".dat" has a valid extension and gets "Invalid file name".
TEST_F(SaveCommand, BrokenNameRulesShowTheirBoxAndEmptyTheField) {
  const struct {
    const char* typed;
    // The corners of the expected box, as screen rows and columns. They differ from rule to rule
    // because the boxes differ in width and in number of lines.
    int top, left, bottom, right;
    Lines lines;
  } cases[] = {
      {"", 9, 35, 12, 57, {"Invalid file name"}},
      {".dat", 9, 35, 12, 57, {"Invalid file name"}},
      {"abcdefghi", 9, 28, 12, 78, {"File name cannot contain more than 8 characters"}},
      {"a.txt", 9, 35, 13, 65, {".TXT extension is invalid.", "Use  .DAT  extension."}},
      {"a.", 9, 35, 13, 65, {". extension is invalid.", "Use  .DAT  extension."}},
      {"a.b.dat", 9, 35, 13, 65, {".B.DAT extension is invalid.", "Use  .DAT  extension."}},
      {".txt", 9, 35, 13, 65, {".TXT extension is invalid.", "Use  .DAT  extension."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    term.Type(c.typed);
    term.Key(keys::Enter);
    // Runs while the box is open; the Enter queued after it closes the box. The dialog then goes
    // on with an empty field, so a separate Escape is needed to leave it.
    term.Then([&] {
      EXPECT_EQ(BoxLines(screen(), c.top, c.left, c.bottom, c.right), c.lines);
      // The button is part of the box's bottom row, so it is looked for there and not among the
      // text lines.
      EXPECT_EQ(screen().Text(c.bottom, c.left, c.right).find("< OK >") != std::string::npos, true);
    });
    term.Key(keys::Enter);
    ExpectBackAtEmptyField();
    term.Key(keys::Escape);
    Run(SaveDataFile);
    EXPECT_TRUE(term.ScriptEmpty());
    EXPECT_TRUE(dir.Entries().empty());
  }
}

TEST_F(SaveCommand, NineCharactersDoNotFitTheFieldWithDat) {
  term.Type("abcdefgh.dat");  // 12 characters: the field is full
  // The thirteenth character is dropped and does not replace the last one. Enter then accepts the
  // name with its eight characters before the dot, so no length box appears.
  term.Type("x");
  term.Then([&] { EXPECT_EQ(ui.EditFieldText(1), "ABCDEFGH.DAT"); });
  term.Key(keys::Enter);
  Run(SaveDataFile);
  EXPECT_EQ(dir.Entries(), Names{"ABCDEFGH.DAT"});
}

TEST_F(SaveCommand, EscapeAtTheOverwriteQuestionKeepsTheOldFileAndEmptiesTheField) {
  // The line end and the control character at the end would reveal an old file that had been read
  // and written again as text.
  const std::string old = "old contents\r\nkept byte for byte\x1a";
  dir.WriteFile("TEST.DAT", old);
  term.Type("test");
  term.Key(keys::Enter);
  term.Then([&] {
    EXPECT_EQ(BoxLines(screen(), 9, 35, 13, 73),
              (Lines{"File TEST.DAT already exists.", "Overwrite or Abandon ?"}));
    const std::string buttons = screen().Text(13, 35, 73);
    EXPECT_NE(buttons.find("< Abandon >"), std::string::npos);
    EXPECT_NE(buttons.find("< Overwrite >"), std::string::npos);
  });
  // Escape and the "Abandon" button must have the same effect, so the question is brought up twice
  // in one run of the dialog. Each answer returns to the field, where the name has to be typed
  // again.
  term.Key(keys::Escape);
  ExpectBackAtEmptyField();
  term.Type("test");
  term.Key(keys::Enter);
  term.Key(keys::Enter);  // "Abandon", the first button
  ExpectBackAtEmptyField();
  term.Key(keys::Escape);
  Run(SaveDataFile);
  EXPECT_TRUE(term.ScriptEmpty());
  EXPECT_EQ(dir.ReadFile("TEST.DAT"), old);
  EXPECT_EQ(dir.Entries(), Names{"TEST.DAT"});
}

// "|" may be typed in the field, but in a box's text it would start a new
// line: the name stays on its line, the bar shown as a vertical line.
TEST_F(SaveCommand, AVerticalBarInTheNameStaysOnItsLineOfTheBox) {
  term.Type("a.b|c");
  term.Key(keys::Enter);
  term.Then([&] {
    // The literal is split after \xB3 because a hex escape takes in every hex digit that follows.
    // Written together, the C would become part of the escape. The B of the file name below needs
    // the same split.
    EXPECT_EQ(BoxLines(screen(), 9, 35, 13, 65), (Lines{".B\xB3"
                                                        "C extension is invalid.",
                                                        "Use  .DAT  extension."}));
  });
  term.Key(keys::Enter);
  // This file is written at once, while the keys around it are only queued, so it exists before
  // the dialog opens. The first name does not meet it, since that one is refused for its
  // extension.
  dir.WriteFile("A|B.DAT", "old");
  term.Type("a|b");
  term.Key(keys::Enter);
  term.Then([&] {
    EXPECT_EQ(BoxLines(screen(), 9, 35, 13, 73), (Lines{"File A\xB3"
                                                        "B.DAT already exists.",
                                                        "Overwrite or Abandon ?"}));
  });
  // The question opens with "Abandon" selected, so one Tab is needed before Enter means
  // "Overwrite".
  term.Key(keys::Tab);
  term.Key(keys::Enter);  // "Overwrite"
  Run(SaveDataFile);
  EXPECT_TRUE(term.ScriptEmpty());
  EXPECT_EQ(dir.Entries(), Names{"A|B.DAT"});
  EXPECT_EQ(dir.ReadFile("A|B.DAT"), Saved());
}

TEST_F(SaveCommand, OverwriteReplacesTheFileWhateverTheCaseOfItsName) {
  // The file is found whatever the case of its name, and the box shows the name in upper case. The
  // save keeps the spelling on disk, so there is no second TEST.DAT beside it.
  dir.WriteFile("test.dat", "old");
  term.Type("test");
  term.Key(keys::Enter);
  term.Then(
      [&] { EXPECT_EQ(BoxLines(screen(), 9, 35, 13, 73).at(0), "File TEST.DAT already exists."); });
  term.Key(keys::Tab);
  term.Key(keys::Enter);  // "Overwrite"
  Run(SaveDataFile);
  EXPECT_EQ(dir.Entries(), Names{"test.dat"});
  EXPECT_EQ(dir.ReadFile("test.dat"), Saved());
}

TEST_F(SaveCommand, CancelAndEscapeWriteNothing) {
  // Two ways to leave by keyboard: Escape from the field, or two Tabs from the field over "OK" to
  // "Cancel" and then Enter.
  for (const auto& finish : {std::vector<ui::Key>{keys::Escape},
                             std::vector<ui::Key>{keys::Tab, keys::Tab, keys::Enter}}) {
    term.Type("test");
    for (ui::Key key : finish) term.Key(key);
    Run(SaveDataFile);
    EXPECT_TRUE(term.ScriptEmpty());
    EXPECT_TRUE(dir.Entries().empty());
    ExpectDialogClosed();
  }
  term.Type("test");
  term.Click(12, 26);  // "< Cancel >"
  Run(SaveDataFile);
  EXPECT_TRUE(dir.Entries().empty());
}

TEST_F(SaveCommand, TabRunsTheFocusRingAndShiftTabInTheFieldDoesNothing) {
  auto expectStates = [&](ui::i16 ok, ui::i16 cancel, ui::i16 help) {
    // The three states are captured by value because the parameters are gone by the time the
    // queued check runs. The reference capture serves only the fixture's members, which outlive
    // the run.
    term.Then([&, ok, cancel, help] {
      EXPECT_EQ(ui.QueryButtonState(1), ok);
      EXPECT_EQ(ui.QueryButtonState(2), cancel);
      EXPECT_EQ(ui.QueryButtonState(3), help);
    });
  };
  constexpr ui::i16 N = ui::button::Normal;
  constexpr ui::i16 H = ui::button::Highlighted;
  term.Key(keys::ShiftTab);
  term.Type("a");  // still in the field
  expectStates(H, N, N);
  // This Tab moves the focus to "OK", but the button states stay the same, since "OK" was already
  // the default while the focus was in the field. Only the lost "b" shows that the focus has
  // moved.
  term.Key(keys::Tab);
  expectStates(H, N, N);
  term.Type("b");  // the focus is on "OK": nothing is typed
  term.Key(keys::Tab);
  expectStates(N, H, N);
  term.Key(keys::Tab);
  expectStates(N, N, H);
  term.Key(keys::ShiftTab);
  expectStates(N, H, N);
  term.Key(keys::Tab);
  term.Key(keys::Tab);  // back in the field, "OK" the default again
  expectStates(H, N, N);
  term.Type("c");
  // Both letters must be in the field, in either order, so the test does not fix where the cursor
  // stands when the focus returns. For the same reason the end of the test counts the files and
  // does not name one.
  term.Then([&] {
    const std::string text = Trim(ui.EditFieldText(1));
    EXPECT_EQ(text.size(), 2u);
    EXPECT_NE(text.find('A'), std::string::npos);
    EXPECT_NE(text.find('C'), std::string::npos);
  });
  term.Key(keys::Enter);
  Run(SaveDataFile);
  EXPECT_EQ(dir.Entries().size(), 1u);
}

// A click in the field leaves the highlight on "Cancel"; the Tab after it
// takes it along, so that the ring never shows two highlighted buttons.
TEST_F(SaveCommand, TabAfterAClickInTheFieldHighlightsOneButton) {
  term.Key(keys::Tab);
  term.Key(keys::Tab);  // "Cancel"
  term.Click(9, 37);    // into the field
  term.Key(keys::Tab);
  term.Then([&] {
    EXPECT_EQ(ui.QueryButtonState(1), ui::button::Highlighted);
    EXPECT_EQ(ui.QueryButtonState(2), ui::button::Normal);
    EXPECT_EQ(ui.QueryButtonState(3), ui::button::Normal);
  });
  term.Key(keys::Escape);
  Run(SaveDataFile);
  EXPECT_TRUE(term.ScriptEmpty());
  EXPECT_TRUE(dir.Entries().empty());
}

TEST_F(SaveCommand, HelpThenAClickInTheFieldLeavesHelpTheDefaultForEnter) {
  term.Type("test");
  term.Key(keys::Tab);
  term.Key(keys::Tab);
  term.Key(keys::Tab);  // "Help"
  // The click moves the focus but not the default button, so Enter in the field now acts as "Help"
  // and not as "OK".
  term.Click(9, 37);    // into the field
  term.Key(keys::Enter);
  term.Then([&] {
    EXPECT_EQ(state.HelpTopic, 7);
    EXPECT_NE(testing::Trim(screen().Text(11, 29, 75)).find("HELP FILE"), std::string::npos);
    // Only the first 43 of the 47 columns are compared, which is the length of the expected text.
    EXPECT_EQ(screen().Text(13, 29, 75).substr(0, 43),
              " OK     : Save all of currently edited data");
  });
  term.Key(keys::Enter);  // closes the help
  term.Then([&] { EXPECT_EQ(ui.QueryButtonState(3), ui::button::Highlighted); });
  // A click on "Help" shows it too and leaves the focus on the button.
  term.Click(12, 40);
  term.Then([&] { EXPECT_EQ(Trim(screen().Text(11, 29, 75)), "HELP FILE"); });
  term.Key(keys::Enter);
  // With the focus on the button a letter goes nowhere, so an unchanged TEST proves that the click
  // did not put the focus back in the field.
  term.Type("z");
  term.Then([&] {
    EXPECT_EQ(Trim(ui.EditFieldText(1)), "TEST");
    EXPECT_EQ(ui.QueryButtonState(3), ui::button::Highlighted);
  });
  term.Key(keys::Escape);
  Run(SaveDataFile);
  EXPECT_TRUE(term.ScriptEmpty());
  EXPECT_TRUE(dir.Entries().empty());
}

TEST_F(SaveCommand, StatusBoxIsShownWhileWriting) {
  term.Type("test");
  term.Key(keys::Enter);
  term.Then([&] {
    // The first Escape check reads here, under the status box.
    EXPECT_EQ(Trim(screen().Text(7, 30, 50)), "....Saving....");
    EXPECT_EQ(Trim(screen().Text(8, 30, 50)), "Please Wait");
    EXPECT_EQ(Trim(screen().Text(9, 30, 50)), "< ESC : Abort >");
    EXPECT_EQ(ui.ActiveWindow(), 2) << "the status box is a window over the dialog";
  });
  // No key is left in the script, so the later Escape checks find nothing and the save runs to its
  // end.
  Run(SaveDataFile);
  EXPECT_EQ(ui.ActiveWindow(), 0);
  EXPECT_EQ(dir.ReadFile("TEST.DAT"), Saved());
}

// Escape at the k-th of the 18 keyboard checks; other keys are used up.
TEST_F(SaveCommand, EscapeWhileSavingKeepsTheEarlierFileOrLeavesNone) {
  const std::string old = "the earlier file\r\n";
  for (bool earlier : {true, false}) {
    for (int k : {1, 2, 3, 10, 18}) {
      SCOPED_TRACE(::testing::Message() << "earlier " << earlier << ", check " << k);
      for (const std::string& name : dir.Entries()) std::remove(dir.PathOf(name).c_str());
      if (earlier) dir.WriteFile("TEST.DAT", old);
      term.Type("test");
      term.Key(keys::Enter);
      if (earlier) {
        term.Key(keys::Tab);
        term.Key(keys::Enter);  // "Overwrite"
      }
      // Each earlier check takes one key from the queue, so k - 1 letters must stand before the
      // Escape for it to be read at check k.
      for (int i = 1; i < k; ++i) term.Type("x");
      term.Key(keys::Escape);
      Run(SaveDataFile);
      EXPECT_TRUE(term.ScriptEmpty());
      if (earlier) {
        EXPECT_EQ(dir.Entries(), Names{"TEST.DAT"});
        EXPECT_EQ(dir.ReadFile("TEST.DAT"), old);
      } else {
        // Without an earlier file an aborted save must leave nothing at all, neither a partial
        // TEST.DAT nor a temporary file.
        EXPECT_TRUE(dir.Entries().empty());
      }
      // Windows are numbered from 1, so a next free number of 1 means that the dialog, the
      // question and the status box have all been released.
      EXPECT_EQ(ui.NextFreeWindow(), 1) << "no window is left open";
      ExpectDialogClosed();
    }
  }
}

TEST_F(SaveCommand, TheKeyboardIsLookedAtEighteenTimes) {
  term.Type("test");
  term.Key(keys::Enter);
  // One letter for each check. A nineteenth check would read the Escape behind them, and the save
  // would be given up.
  term.Type(std::string(18, 'x'));
  term.Key(keys::Escape);  // after the last check: never read
  Run(SaveDataFile);
  EXPECT_FALSE(term.ScriptEmpty());
  EXPECT_EQ(dir.ReadFile("TEST.DAT"), Saved());
}

TEST_F(SaveCommand, WriteErrorsShowTheirBoxAndKeepTheEarlierFile) {
  const std::string old = "the earlier file\r\n";
  // The first line of the box for errors without a text of their own; the system's description of
  // the error follows as the second line.
  const std::string other = std::string("The file could not be written.");
  const struct {
    int error;
    int at;       // the failing write; 0: the flush at the end
    bool atOpen;  // the open for writing fails
    int top, left, bottom, right;
    Lines lines;
  } cases[] = {
      {ENOSPC, 1, false, 6, 35, 9, 59, {"Disk is full"}},
      {ENOSPC, 60, false, 6, 35, 9, 59, {"Disk is full"}},
      {ENOSPC, 116, false, 6, 35, 9, 59, {"Disk is full"}},
      {ENOSPC, 0, false, 6, 35, 9, 59, {"Disk is full"}},
      {EIO, 40, false, 6, 35, 9, 55, {"Disk is not ready"}},
      {EIO, 0, false, 6, 35, 9, 55, {"Disk is not ready"}},
      {EROFS, 2, false, 6, 35, 9, 62, {"Disk is write-protected"}},
      {EINVAL, 5, false, 6, 15, 10, 65, {other, std::strerror(EINVAL)}},
      {EROFS, 0, true, 6, 35, 9, 62, {"Disk is write-protected"}},
      {EISDIR, 0, true, 6, 15, 10, 65, {other, std::strerror(EISDIR)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::strerror(c.error) << " at " << c.at);
    for (const std::string& name : dir.Entries()) std::remove(dir.PathOf(name).c_str());
    dir.WriteFile("TEST.DAT", old);
    // All the fault settings are written anew for each case, because files is shared by the whole
    // loop and would otherwise keep the fault of the case before. At most one of open, write and
    // commit fails: with {EIO, 40, false} only write 40 does.
    files.failBeginWrite = c.atOpen ? c.error : 0;
    files.failWriteAt = c.atOpen ? 0 : c.at;
    files.writeError = c.error;
    files.failCommit = (!c.atOpen && c.at == 0) ? c.error : 0;
    term.Type("test");
    term.Key(keys::Enter);
    term.Key(keys::Tab);
    term.Key(keys::Enter);  // "Overwrite"
    // The keyboard checks before the failure use up one key each; the next
    // key closes the error box.
    const int keysUsed = c.atOpen ? 0 : ChecksBeforeWrite(c.at == 0 ? 117 : c.at);
    // The loop runs to keysUsed inclusive, which adds the key for the error box. A failure at
    // write 40 uses 8 keys for the checks and a ninth for the box; a failed open comes before any
    // check and needs just one.
    for (int i = 0; i <= keysUsed; ++i) term.Key(keys::Enter);
    // The terminal keeps the frames of earlier cases, and some of those show the same box. The
    // search must start at this case's first frame, or an old box could satisfy it.
    const std::size_t firstFrame = term.frames.size();
    Run(SaveDataFile);
    bool shown = false;
    for (std::size_t f = firstFrame; f < term.frames.size() && !shown; ++f) {
      shown =
          BoxLines(term.frames[f], c.top, c.left, c.bottom, c.right) == c.lines &&
          term.frames[f].Text(c.bottom, c.left, c.right).find("< Cancel >") != std::string::npos;
    }
    EXPECT_TRUE(shown) << "the error box";
    EXPECT_EQ(ui.NextFreeWindow(), 1) << "no window is left open";
    EXPECT_EQ(ui.ActiveWindow(), 0);
    EXPECT_TRUE(term.ScriptEmpty());
    EXPECT_EQ(state.DiskErrorFlag, 1);
    EXPECT_EQ(dir.Entries(), Names{"TEST.DAT"}) << "no temporary file is left";
    EXPECT_EQ(dir.ReadFile("TEST.DAT"), old);
    // A failed write ends the whole command, unlike a refused name, which goes back to the field.
    ExpectDialogClosed();
  }
}

// A real full disk where a small file system can be mounted (as root).
TEST_F(SaveCommand, ARealFullDiskKeepsTheEarlierFile) {
  // The small file system is mounted over the test's directory, so whatever is written there from
  // now on counts against its 64 KB.
  if (::mount("tmpfs", dir.path().c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "no small file system can be mounted here";
  }
  struct Unmount {
    std::string path;
    // The destructor also runs when a failed ASSERT leaves the test early, and before the fixture
    // is destroyed. MNT_DETACH detaches the mount even if something in it is still in use.
    ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
  } unmount{dir.path()};
  const std::string old = "the earlier file\r\n";
  // The earlier file must be written before the filler, since afterwards there is no room for it.
  dir.WriteFile("TEST.DAT", old);
  {
    const int fd = ::open(dir.PathOf("FILLER").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    const std::string block(4096, 'x');
    // Short writes count as progress; the loop ends only when a write stores nothing, which here
    // means that the disk is full.
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
  }
  term.Type("test");
  term.Key(keys::Enter);
  term.Key(keys::Tab);
  term.Key(keys::Enter);                               // "Overwrite"
  // Nineteen keys are enough for the latest possible failure, the flush after all 18 checks. If
  // the full disk is noticed sooner, some stay unread, so this test does not ask for an empty
  // script.
  for (int i = 0; i < 19; ++i) term.Key(keys::Enter);  // the checks, then the box
  Run(SaveDataFile);
  const bool shown = std::any_of(term.frames.begin(), term.frames.end(), [](const ui::Screen& s) {
    return BoxLines(s, 6, 35, 9, 59) == Lines{"Disk is full"};
  });
  EXPECT_TRUE(shown);
  EXPECT_EQ(state.DiskErrorFlag, 1);
  EXPECT_EQ(dir.ReadFile("TEST.DAT"), old);
  // The extra parentheses keep the comma between the two names from splitting the macro's
  // arguments.
  EXPECT_EQ(dir.Entries(), (Names{"FILLER", "TEST.DAT"}));
}

TEST_F(SaveCommand, ProbeFailuresRefuseOrAsk) {
  // A disk that is not ready refuses the name after its box.
  files.failProbe = EIO;
  term.Type("test");
  term.Key(keys::Enter);
  term.Then([&] { EXPECT_EQ(BoxLines(screen(), 6, 35, 9, 55), Lines{"Disk is not ready"}); });
  term.Key(keys::Enter);
  ExpectBackAtEmptyField();
  term.Key(keys::Escape);
  Run(SaveDataFile);
  EXPECT_TRUE(term.ScriptEmpty());
  EXPECT_TRUE(dir.Entries().empty());

  // A probe that fails in another way asks, as for a file that exists.
  files.failProbe = EMFILE;
  term.Type("test");
  term.Key(keys::Enter);
  // There is no TEST.DAT at this point, yet the question must appear: a failed probe cannot tell
  // whether a file would be lost. Only the second line is compared.
  term.Then([&] { EXPECT_EQ(BoxLines(screen(), 9, 35, 13, 73).at(1), "Overwrite or Abandon ?"); });
  term.Key(keys::Tab);
  term.Key(keys::Enter);
  Run(SaveDataFile);
  EXPECT_EQ(dir.ReadFile("TEST.DAT"), Saved());
}

// A command that showed a status box before leaves nothing behind that a
// later disk error could close: the Save dialog stays while its loop runs.
TEST_F(SaveCommand, AnEarlierStatusBoxNeverClosesTheSaveDialog) {
  const struct {
    const char* what;
    void (*command)(Session&);
    // The one key that answers the earlier command's own prompt and lets it run to its end.
    ui::Key answer;
  } earlier[] = {
      {"clear all", [](Session& s) { editing::ConfirmAndClearAll(s); }, keys::Enter},
      {"print", PrintProgrammingData, keys::Escape},
  };
  for (const auto& c : earlier) {
    SCOPED_TRACE(c.what);
    term.Key(c.answer);
    Run(c.command);
    ASSERT_TRUE(term.ScriptEmpty());
    // An ASSERT, because the window check further down proves something only if no window is left
    // over from the earlier command.
    ASSERT_EQ(ui.ActiveWindow(), 0);

    files.failProbe = EACCES;  // a file this user may not read
    term.Type("test");
    term.Key(keys::Enter);
    term.Then(
        [&] { EXPECT_EQ(BoxLines(screen(), 6, 35, 9, 62), Lines{"Disk is write-protected"}); });
    term.Key(keys::Enter);
    // Queued after the key that closes the error box: the heading, the button and an active window
    // must still be there, which shows that only the error box was closed.
    term.Then([&] {
      EXPECT_EQ(screen().Text(7, 16, 40), "SAVE DATA UNDER FILE NAME");
      EXPECT_EQ(screen().Text(12, 14, 19), "< OK >");
      EXPECT_NE(ui.ActiveWindow(), 0);
    });
    ExpectBackAtEmptyField();
    term.Key(keys::Escape);
    Run(SaveDataFile);
    // Reset so that the next earlier command runs without the fault, which is set again just
    // before its Save.
    files.failProbe = 0;
    EXPECT_TRUE(term.ScriptEmpty());
    EXPECT_TRUE(dir.Entries().empty());
    ExpectDialogClosed();
  }
}

}  // namespace
}  // namespace rk570::files
