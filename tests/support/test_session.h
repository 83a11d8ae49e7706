#pragma once
// The session every command test starts from, and the screen searches that
// the tests share.
//
// A SessionTest holds, fresh for each test: the program state at its
// start-up defaults, a scripted terminal that keeps every frame it was shown
// with the toolkit on it (menu and window tables initialised), real files in
// a temporary directory behind a file layer that can be told to fail, a
// manual clock, an in-memory printer and an in-memory serial line. The hooks
// of the session are empty; a test that needs the shell's sets them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/program_state.h"
#include "pc/file_system.h"
#include "session.h"
#include "support/manual_clock.h"
#include "support/printer_memory.h"
#include "support/recording_terminal.h"
#include "support/serial_port_fake.h"
#include "support/temp_directory.h"
#include "ui/dialog_helpers.h"
#include "ui/toolkit.h"

namespace rk570::testing {

// The first screen row from `top` to `bottom` whose columns `left`..`right`
// hold the text; 0 when none does.
inline int RowWith(const ui::Screen& screen, std::string_view text, int top = 1,
                   int bottom = ui::ScreenRows, int left = 1, int right = ui::ScreenColumns) {
  for (int row = top; row <= bottom; ++row) {
    if (screen.Text(row, left, right).find(text) != std::string::npos) return row;
  }
  return 0;
}

// Whether some frame the terminal was shown holds the text.
inline bool AnyFrameShows(const RecordingTerminal& term, std::string_view text) {
  for (const ui::Screen& frame : term.frames) {
    if (RowWith(frame, text) != 0) return true;
  }
  return false;
}

// A text without the blanks around it, as a test compares it.
inline std::string Trim(std::string_view text) { return std::string(ui::TrimBlanks(text)); }

// The text lines of an alert box with the given interior: its rows above the
// rule and the buttons, each without the blanks around it, trailing empty
// rows dropped.
inline std::vector<std::string> BoxLines(const ui::Screen& screen, int top, int left, int bottom,
                                         int right) {
  std::vector<std::string> lines;
  for (int row = top; row <= bottom - 2; ++row)
    lines.push_back(Trim(screen.Text(row, left, right)));
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// The real directory, with failures injected by errno where a real disk
// cannot be made to fail on cue. 0 means "do not fail".
class FailingFileSystem : public pc::FileSystem {
 public:
  explicit FailingFileSystem(pc::FileSystem& real) : real_(real) {}

  int failList = 0;
  int failRead = 0;
  int failProbe = 0;
  int failRemove = 0;
  int failBeginWrite = 0;
  int failWriteAt = 0;  // the Nth Write of a writer fails (1-based) ...
  int writeError = 0;   // ... with this errno, writing nothing
  int failCommit = 0;
  int writes = 0;  // Write calls of the last writer

  Result<std::vector<std::string>> List() override {
    if (failList != 0) return FailWithErrno(failList);
    return real_.List();
  }
  Result<pc::FileText> Read(const std::string& name) override {
    if (failRead != 0) return FailWithErrno(failRead);
    return real_.Read(name);
  }
  Result<void> Probe(const std::string& name) override {
    if (failProbe != 0) return FailWithErrno(failProbe);
    return real_.Probe(name);
  }
  Result<void> Remove(const std::string& name) override {
    if (failRemove != 0) return FailWithErrno(failRemove);
    return real_.Remove(name);
  }
  Result<std::unique_ptr<pc::FileWriter>> BeginWrite(const std::string& name) override {
    writes = 0;
    if (failBeginWrite != 0) return FailWithErrno(failBeginWrite);
    Result<std::unique_ptr<pc::FileWriter>> inner = real_.BeginWrite(name);
    if (!inner) return inner;
    return std::make_unique<Writer>(*this, std::move(*inner));
  }

 private:
  class Writer final : public pc::FileWriter {
   public:
    Writer(FailingFileSystem& owner, std::unique_ptr<pc::FileWriter> inner)
        : owner_(owner), inner_(std::move(inner)) {}
    Result<void> Write(const std::string& text) override {
      if (++owner_.writes == owner_.failWriteAt) {
        if (owner_.writeError == 0) return {};  // a write that silently writes nothing
        return FailWithErrno(owner_.writeError);
      }
      return inner_->Write(text);
    }
    Result<void> Commit() override {
      if (owner_.failCommit != 0) {
        inner_->Abandon();  // as the real writer does when its flush fails
        return FailWithErrno(owner_.failCommit);
      }
      return inner_->Commit();
    }
    void Abandon() override { inner_->Abandon(); }

   private:
    FailingFileSystem& owner_;
    std::unique_ptr<pc::FileWriter> inner_;
  };

  pc::FileSystem& real_;
};

class SessionTest : public ::testing::Test {
 protected:
  SessionTest() {
    data::ResetProgrammingData(state);
    ui.InitMenuTables();
    ui.InitWindowTables();
  }

  Session& session() { return session_; }
  // The same parts with another printer.
  Session SessionWith(pc::PrinterConnector& otherPrinter) {
    return Session{state, ui, files, clock, otherPrinter, serial, session_.backups, session_.hooks};
  }
  // What the terminal was shown last: the screen while a command waits.
  const ui::Screen& screen() const { return term.screen(); }
  // The toolkit's own screen: what a command left behind when it returned.
  const ui::Screen& screenAfter() const { return ui.screen(); }
  // Runs a command to its end; false when it waited for more input than the
  // script holds (the test may then look at where it stopped).
  bool Completes(void (*command)(Session&)) {
    try {
      command(session_);
    } catch (const ui::ScriptExhausted&) {
      return false;
    }
    return true;
  }
  // Runs a command that must end within the script: running dry fails the test.
  void Run(void (*command)(Session&)) {
    if (!Completes(command))
      ADD_FAILURE() << "the command waited for more input than the script holds";
  }

  // The parts, open to the tables of cases that script them.
 public:
  TempDirectory dir;
  pc::DirectoryFileSystem disk{dir.path()};
  FailingFileSystem files{disk};
  data::ProgramState state;
  RecordingTerminal term;
  ui::Toolkit ui{term};
  pc::ManualClock clock;
  pc::MemoryPrinterConnector memoryPrinter;
  pc::FakeSerialLine line{clock};
  pc::FakeSerialOpener serial{line};

 private:
  Session session_{state, ui, files, clock, memoryPrinter, serial};
};

}  // namespace rk570::testing
