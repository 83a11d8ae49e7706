#pragma once
// A session for the file command tests: real files in a temporary directory,
// reached through a file layer that can be told to fail, a scripted terminal
// that keeps every frame, and a fresh program state.

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/program_state.h"
#include "editing/commands.h"
#include "pc/clock.h"
#include "support/manual_clock.h"
#include "pc/file_system.h"
#include "pc/printer.h"
#include "pc/serial_port.h"
#include "support/temp_directory.h"
#include "session.h"
#include "support/headless_terminal.h"
#include "support/recording_terminal.h"
#include "ui/toolkit.h"

namespace rk570::files::testing {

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
  int writes = 0;       // Write calls of the last writer

  pc::FileResult List(std::vector<std::string>& names) override {
    if (failList != 0) return pc::FileResult::FromErrno(failList);
    return real_.List(names);
  }
  pc::FileResult Read(const std::string& name, std::string& contents) override {
    if (failRead != 0) return pc::FileResult::FromErrno(failRead);
    return real_.Read(name, contents);
  }
  pc::FileResult Probe(const std::string& name) override {
    if (failProbe != 0) return pc::FileResult::FromErrno(failProbe);
    return real_.Probe(name);
  }
  pc::FileResult Remove(const std::string& name) override {
    if (failRemove != 0) return pc::FileResult::FromErrno(failRemove);
    return real_.Remove(name);
  }
  pc::FileResult BeginWrite(const std::string& name,
                            std::unique_ptr<pc::FileWriter>& writer) override {
    writer.reset();
    writes = 0;
    if (failBeginWrite != 0) return pc::FileResult::FromErrno(failBeginWrite);
    std::unique_ptr<pc::FileWriter> inner;
    const pc::FileResult result = real_.BeginWrite(name, inner);
    if (result.ok()) writer = std::make_unique<Writer>(*this, std::move(inner));
    return result;
  }

 private:
  class Writer : public pc::FileWriter {
   public:
    Writer(FailingFileSystem& owner, std::unique_ptr<pc::FileWriter> inner)
        : owner_(owner), inner_(std::move(inner)) {}
    pc::FileResult Write(const std::string& text) override {
      if (++owner_.writes == owner_.failWriteAt) return pc::FileResult::FromErrno(owner_.writeError);
      return inner_->Write(text);
    }
    pc::FileResult Commit() override {
      if (owner_.failCommit != 0) {
        inner_->Abandon();  // as the real writer does when its flush fails
        return pc::FileResult::FromErrno(owner_.failCommit);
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

using rk570::testing::RecordingTerminal;

// The text lines of an alert box with the given interior: its rows above the
// rule and the buttons, each without the blanks around it, trailing empty
// rows dropped.
inline std::vector<std::string> BoxLines(const ui::Screen& screen, int top, int left, int bottom,
                                         int right) {
  std::vector<std::string> lines;
  for (int row = top; row <= bottom - 2; ++row) {
    std::string text = screen.Text(row, left, right);
    const auto first = text.find_first_not_of(' ');
    text = first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
    lines.push_back(text);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

inline std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

class FileSession : public ::testing::Test {
 protected:
  FileSession() {
    data::ResetProgrammingData(state);
    ui.InitMenuTables();
    ui.InitWindowTables();
    // The save dialog's Help button, as the shell connects it.
    session.hooks.ShowHelp = [](Session& s) { editing::ShowHelp(s); };
  }

  // Runs a command to its end; a script that runs dry is a test failure.
  void Run(void (*command)(Session&)) {
    try {
      command(session);
    } catch (const ui::ScriptExhausted&) {
      ADD_FAILURE() << "the command waited for more input than the script holds";
    }
  }

  const ui::Screen& screen() const { return term.screen(); }

  rk570::testing::TempDirectory dir;
  pc::DirectoryFileSystem disk{dir.path()};
  FailingFileSystem files{disk};
  data::ProgramState state;
  RecordingTerminal term;
  ui::Toolkit ui{term};
  pc::ManualClock clock;
  std::unique_ptr<pc::PrinterConnector> printer = pc::MakePrinterConnector("/dev/null");
  std::unique_ptr<pc::SerialOpener> serial = pc::MakeSerialOpener();
  Session session{state, ui, files, clock, *printer, *serial};
};

}  // namespace rk570::files::testing
