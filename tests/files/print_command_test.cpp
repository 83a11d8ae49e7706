// The Print command on a scripted terminal: the printer check, the name
// dialog, the status boxes, Escape and printer faults.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "data/program_state.h"
#include "files/commands.h"
#include "pc/clock.h"
#include "pc/file_system.h"
#include "pc/printer.h"
#include "pc/serial_port.h"
#include "session.h"
#include "support/manual_clock.h"
#include "support/printer_memory.h"
#include "support/stalled_fifo.h"
#include "support/temp_directory.h"
#include "support/test_session.h"
#include "ui/toolkit.h"

namespace rk570::files {
namespace {

using rk570::testing::RecordingTerminal;
using rk570::testing::RowWith;
namespace keys = ui::keys;

const std::string Banner = "                  ************ RK570 P1/P2 U ************\n";
const std::string Head = "    \n" + Banner + "\n";
const std::string TimeOut = "     Time Out Time   :  0 min.\n\n";
const std::string Channel1 =
    "     Channel 1 :\n"
    "\n"
    "         RX Frequency  : 450.0000\n"
    "         RX Tone       : NO TONE\n"
    "         TX Frequency  :451.0000\n"
    "         TX Tone       : NO TONE\n";

class PrintCommand : public rk570::testing::SessionTest {
 protected:
  PrintCommand() {
    ui.ClearScreen(7, 1);
    state.Data.Channel(1).RxFrequency = 450.0;
    state.Data.Channel(1).TxFrequency = 450.99999;
  }

  // Runs the command on the given printer; the script must be used up.
  void Print(pc::PrinterConnector& on) {
    Session withPrinter = SessionWith(on);
    before_ = ui.screen();
    PrintProgrammingData(withPrinter);
    EXPECT_TRUE(term.ScriptEmpty());
    EXPECT_EQ(ui.screen(), before_) << "a window was left open";
  }

  // Whether some frame showed the text.
  bool Shown(const std::string& text) const { return rk570::testing::AnyFrameShows(term, text); }

 private:
  ui::Screen before_;
};

TEST_F(PrintCommand, TheNameDialog) {
  term.Then([&] {
    const ui::Screen& s = term.screen();
    EXPECT_EQ(s.Text(7, 16, 41), "PRINT DATA UNDER FILE NAME");
    EXPECT_EQ(s.Text(9, 12, 33), "Enter the file name  :");
    EXPECT_EQ(s.Text(12, 19, 24), "< OK >");
    EXPECT_EQ(s.Text(12, 28, 38), "< No Name >");
    EXPECT_EQ(s.At(12, 19).Attribute, ui::MakeAttribute(15, 7));  // OK is the default
    EXPECT_EQ(RowWith(s, "....Checking...."), 0);                 // closed before the dialog
  });
  term.Type("abc");
  term.Then([&] { EXPECT_EQ(term.screen().Text(9, 36, 39), "ABC "); });
  term.Key(keys::Enter);
  Print(memoryPrinter);
  EXPECT_TRUE(Shown("....Checking...."));
  EXPECT_TRUE(Shown("< ESC : Abort >"));
  EXPECT_EQ(memoryPrinter.LastJob(),
            "    \n                    FILE NAME: ABC\n\n" + Banner + "\n" + TimeOut + Channel1);
  EXPECT_EQ(state.FileName, "ABC");
  EXPECT_EQ(state.Data.Channel(1).TxFrequency, 451.0);  // stored as printed
}

TEST_F(PrintCommand, TheWaysOutOfTheNameDialog) {
  const struct {
    const char* what;
    std::function<void(RecordingTerminal&)> script;
    std::string fileName;
  } cases[] = {
      {"OK with a name",
       [](RecordingTerminal& t) {
         t.Type("ch1");
         t.Key(keys::Enter);
       },
       "CH1"},
      {"only blanks",
       [](RecordingTerminal& t) {
         t.Type("   ");
         t.Key(keys::Enter);
       },
       " "},
      {"Escape prints without a name",
       [](RecordingTerminal& t) {
         t.Type("ch1");
         t.Key(keys::Escape);
       },
       " "},
      {"No Name by Tab",
       [](RecordingTerminal& t) {
         t.Type("ch1");
         t.Key(keys::Tab);
         t.Key(keys::Tab);
         t.Key(keys::Enter);
       },
       " "},
      {"Shift-Tab back to the field",
       [](RecordingTerminal& t) {
         t.Key(keys::Tab);
         t.Key(keys::ShiftTab);
         t.Type("x");
         t.Key(keys::Enter);
       },
       "X"},
      {"No Name clicked",
       [](RecordingTerminal& t) {
         t.Type("ch1");
         t.Click(12, 30);
       },
       " "},
      {"OK clicked",
       [](RecordingTerminal& t) {
         t.Type("ch1");
         t.Click(12, 21);
       },
       "CH1"},
  };
  for (const auto& c : cases) {
    state.Data.Channel(1).TxFrequency = 450.99999;
    state.FileName = "EARLIER";  // each way out sets the name itself
    c.script(term);
    pc::MemoryPrinterConnector printer;
    Print(printer);
    const std::string nameLines =
        c.fileName == " " ? "" : "                    FILE NAME: " + c.fileName + "\n\n";
    EXPECT_EQ(printer.LastJob(), "    \n" + nameLines + Banner + "\n" + TimeOut + Channel1)
        << c.what;
    EXPECT_EQ(state.FileName, c.fileName) << c.what;
  }
}

TEST_F(PrintCommand, EscapeStopsAtTheFirstCheckPoint) {
  term.Key(keys::Enter);   // the dialog: OK without a name
  term.Key(keys::Escape);  // typed while the head lines are sent
  Print(memoryPrinter);
  EXPECT_EQ(memoryPrinter.LastJob(), Head);
  EXPECT_EQ(memoryPrinter.FinishedJobs(), 1);
}

TEST_F(PrintCommand, OtherKeysDoNotStopIt) {
  term.Key(keys::Enter);
  term.Type("x ");
  Print(memoryPrinter);
  EXPECT_EQ(memoryPrinter.LastJob(), Head + TimeOut + Channel1);
}

TEST_F(PrintCommand, APrinterThatCannotBeOpenedIsAPrinterFault) {
  auto printer = pc::MakePrinterConnector(dir.PathOf("no-such-folder/printer.txt"));
  term.Then([&] {
    const ui::Screen& s = term.screen();
    EXPECT_EQ(s.Text(6, 22, 58), std::string(12, ' ') + "Printer fault" + std::string(12, ' '));
    EXPECT_NE(s.Text(9, 22, 58).find("< Cancel >"), std::string::npos);
    EXPECT_EQ(RowWith(s, "....Checking...."), 0);
  });
  term.Key(keys::Enter);  // the alert; no name dialog follows
  Print(*printer);
  EXPECT_FALSE(Shown("PRINT DATA UNDER FILE NAME"));
  EXPECT_FALSE(Shown("....Printing...."));
}

// The frame that showed the fault alert, after which nothing was drawn over
// it; the status box under it must already be closed.
void ExpectFaultAlertAlone(const RecordingTerminal& term) {
  const ui::Screen* alert = nullptr;
  for (const ui::Screen& frame : term.frames) {
    if (frame.Text(6, 22, 58).find("Printer fault") != std::string::npos) alert = &frame;
  }
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(RowWith(*alert, "....Printing...."), 0);
  EXPECT_EQ(RowWith(*alert, "< ESC : Abort >"), 0);
}

TEST_F(PrintCommand, AFaultWhilePrintingEndsTheReport) {
  memoryPrinter.RefuseWrites(6, pc::printer_status::TimeOut);  // the channel header line
  term.Key(keys::Enter);
  term.Type("xy");         // taken by the two Escape checks before the header
  term.Key(keys::Escape);  // answers the alert ("Cancel")
  Print(memoryPrinter);
  ExpectFaultAlertAlone(term);
  EXPECT_EQ(memoryPrinter.LastJob(), Head + TimeOut);
}

TEST_F(PrintCommand, PrintsToARegularFileAndAppends) {
  auto printer = pc::MakePrinterConnector(dir.PathOf("printer.txt"));
  term.Key(keys::Enter);
  Print(*printer);
  term.Type("second");
  term.Key(keys::Enter);
  Print(*printer);
  // The second report prints the stored 451.0 with its sign position.
  std::string again = Channel1;
  again.replace(again.find(":451.0000"), 1, ": ");
  EXPECT_EQ(dir.ReadFile("printer.txt"), Head + TimeOut + Channel1 +
                                             "    \n                    FILE NAME: SECOND\n\n" +
                                             Banner + "\n" + TimeOut + again);
}

TEST_F(PrintCommand, AFailingPrintCommandIsAFaultAtTheEnd) {
  auto printer = pc::MakePrinterConnector("|sh -c cat>/dev/null;false");
  term.Key(keys::Enter);
  term.Type("xy");  // the two Escape checks
  term.Idle();      // while the command is waited for
  term.Key(keys::Enter);
  Print(*printer);
  ExpectFaultAlertAlone(term);
}

TEST_F(PrintCommand, EscapeEndsAStalledPrinterAsAFaultWhoseBoxIgnoresEarlierKeys) {
  testing::StalledFifo fifo(dir.PathOf("fifo"));
  ASSERT_TRUE(fifo.ok());
  auto printer = pc::MakePrinterConnector(dir.PathOf("fifo"));
  term.Key(keys::Escape);       // during the printer check's stalled write
  term.TypeAhead(keys::Enter);  // typed before the box: must not answer it
  term.Idle();
  term.Then(
      [&] { EXPECT_NE(term.screen().Text(6, 22, 58).find("Printer fault"), std::string::npos); });
  term.Key(keys::Enter);
  Print(*printer);
  EXPECT_FALSE(Shown("PRINT DATA UNDER FILE NAME"));
}

}  // namespace
}  // namespace rk570::files
