#pragma once
// End-to-end test harness: the real program in a tmux server of its own.
//
//   rk570::e2e::TmuxSession app({.arguments = {"--com1", "/dev/null"}});
//   ASSERT_TRUE(app.WaitForText("Running this software on")) << app.Dump();
//   app.SendKeys({"Enter"});          // tmux key names: Enter Escape Tab BTab Up F4 C-x M-f
//   app.SendText("450.0125");         // literal text, one key per character
//   app.Click(1, 2);                  // a left click at screen row 1, column 2 (1-based)
//   std::string row = app.Row(3);     // 80 bytes in code page 437, like ui::Screen::RowText
//   int back = app.Colours()[0][0].back;  // DOS colour numbers, -1 for the default
//   ASSERT_TRUE(app.WaitForExit());   // then app.ExitStatus()
//   app.Resize(70, 20);  app.PaneFormat("#{alternate_on}");  app.Pid();
//   app.WaitForBytesRead(before, 2);  // the program has read two more bytes
//
// Each session starts a fresh server on its own socket (`tmux -L <unique>`),
// 80x25 without a status line, TERM=xterm-256color, LANG=C.UTF-8, in a
// temporary working directory unless one is given (see directory()); the
// destructor kills the server and removes the temporary directory. The
// program is RK570_BINARY unless `binary` is set. Waits poll every 20 ms up to
// their timeout and return false when it runs out; nothing waits unbounded.
// Link the test with rk570_ui (for the code page 437 table).
//
// Keys: Escape followed by a character within about 25 ms is Alt+character
// to the program, as on any terminal. After sending Escape, wait for what it
// does (WaitForTextGone) before sending a letter or a digit.
//
// Colours: tmux reports what the terminal holds. A cell the program cleared
// (erase to end of line, erase characters) keeps only its background there,
// so look at the background of blank cells, and at cells beside a box or a
// text rather than at the blank end of a row (those read as -1).

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/program_run.h"
#include "support/temp_directory.h"
#include "support/utf8_text.h"
#include "support/wait_until.h"
#include "ui/cp437.h"

namespace rk570::e2e {

using namespace std::chrono_literals;

struct TmuxOptions {
  std::vector<std::string> arguments;
  std::string workingDirectory;  // "" = a fresh temporary directory
  std::vector<std::pair<std::string, std::string>> environment;
  std::string binary;  // "" = $RK570_BINARY
};

struct CellColour {
  int fore = -1;  // DOS colour numbers; -1 the terminal's default
  int back = -1;
  bool operator==(const CellColour&) const = default;
};

using rk570::testing::ShellQuote;

// Runs a shell command; its standard output, and the exit status in `status`.
inline std::string RunCommand(const std::string& command, int* status = nullptr) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run: " + command);
  std::array<char, 4096> buffer{};
  std::size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    output.append(buffer.data(), n);
  const int result = pclose(pipe);
  if (status != nullptr) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return output;
}

// A directory under /tmp that is removed with everything in it.
using TempDirectory = rk570::testing::TempDirectory;

inline void WriteFile(const std::string& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary);
  out << contents;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TmuxSession {
 public:
  explicit TmuxSession(TmuxOptions options = {}) {
    std::random_device random;
    socket_ = "rk570-e2e-" + std::to_string(getpid()) + "-" + std::to_string(random());
    if (options.workingDirectory.empty()) {
      ownDirectory_ = std::make_unique<TempDirectory>();
      directory_ = ownDirectory_->path();
    } else {
      directory_ = options.workingDirectory;
    }
    std::string binary = options.binary;
    if (binary.empty()) {
      const char* fromEnvironment = std::getenv("RK570_BINARY");
      if (fromEnvironment == nullptr) throw std::runtime_error("RK570_BINARY is not set");
      binary = fromEnvironment;
    }
    // The configuration is read before the session exists, so the pane is
    // 80x25 from the first byte and stays inspectable after the program ends.
    config_ = std::make_unique<TempDirectory>();
    WriteFile(*config_ / "tmux.conf",
              "set -g status off\n"
              "set -g remain-on-exit on\n"
              "set -g default-terminal xterm-256color\n"
              "set -g default-size 80x25\n"
              "set -g history-limit 0\n");
    // A small shell runs the program and notes its exit status in a file, so
    // the status does not depend on when tmux notices the end.
    statusFile_ = *config_ / "exit-status";
    // The outer terminal's colour hints must not reach the program.
    std::string command =
        "env -u COLORTERM -u XTERM_VERSION -u VTE_VERSION TERM=xterm-256color LANG=C.UTF-8 "
        "LC_ALL=C.UTF-8";
    for (const auto& [name, value] : options.environment)
      command += " " + ShellQuote(name + "=" + value);
    command += " " + ShellQuote(binary);
    for (const auto& argument : options.arguments) command += " " + ShellQuote(argument);
    command += "; echo $? > " + ShellQuote(statusFile_ + ".new") + " && mv " +
               ShellQuote(statusFile_ + ".new") + " " + ShellQuote(statusFile_);
    int status = 0;
    RunCommand(TmuxCommand() + " -f " + ShellQuote(*config_ / "tmux.conf") +
                   " new-session -d -s rk570 -x 80 -y 25 -c " + ShellQuote(directory_) + " " +
                   ShellQuote(command) + " 2>&1",
               &status);
    if (status != 0) throw std::runtime_error("tmux did not start");
  }

  ~TmuxSession() { RunCommand(TmuxCommand() + " kill-server 2>/dev/null"); }
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  const std::string& directory() const { return directory_; }
  std::string PathOf(const std::string& name) const { return directory_ + "/" + name; }

  // Any tmux command on this session's server; returns its output.
  std::string Tmux(const std::string& arguments) const {
    return RunCommand(TmuxCommand() + " " + arguments + " 2>/dev/null");
  }

  // Keys by tmux name ("Enter", "Escape", "M-f", "C-x", "F4", "BTab", "Up").
  void SendKeys(std::initializer_list<std::string> names) const {
    std::string line = "send-keys -t rk570";
    for (const auto& name : names) line += " " + ShellQuote(name);
    Tmux(line);
  }
  // Literal text, byte for byte (an escape sequence is passed on as it is).
  void SendText(const std::string& text) const {
    Tmux("send-keys -t rk570 -l " + ShellQuote(text));
  }
  // A left button press and release as an xterm terminal reports them.
  void Click(int row, int column) const {
    const std::string at = std::to_string(column) + ";" + std::to_string(row);
    SendText("\033[<0;" + at + "M");
    SendText("\033[<0;" + at + "m");
  }

  // The screen as 25 rows of 80 code page 437 bytes.
  std::vector<std::string> Screen() const {
    const std::string text = Tmux("capture-pane -p -N -t rk570");
    std::vector<std::string> rows;
    std::size_t start = 0;
    while (rows.size() < 25) {
      const std::size_t end = text.find('\n', start);
      std::string line = ui::Utf8ToCp437(
          text.substr(start, end == std::string::npos ? std::string::npos : end - start));
      line.resize(80, ' ');
      rows.push_back(line);
      if (end == std::string::npos) {
        start = text.size();
      } else {
        start = end + 1;
      }
    }
    return rows;
  }
  std::string Row(int row) const { return Screen().at(static_cast<std::size_t>(row - 1)); }
  std::string Dump() const {
    std::string all = "\n";
    int r = 0;
    for (const auto& row : Screen()) {
      ++r;
      all += (r < 10 ? " " : "") + std::to_string(r) + "|" + ui::Cp437ToUtf8(row) + "|\n";
    }
    return all;
  }
  bool ScreenContains(const std::string& text) const {
    for (const auto& row : Screen()) {
      if (row.find(text) != std::string::npos) return true;
    }
    return false;
  }

  // Colours of every cell, [row - 1][column - 1], as DOS colour numbers.
  std::vector<std::vector<CellColour>> Colours() const {
    return ParseColours(Tmux("capture-pane -p -N -e -t rk570"));
  }
  // The colour of the first cell of `text` where it first shows (a button's
  // caption, say); {-2, -2} when it is not on the screen.
  CellColour ColourOf(const std::string& text) const {
    const std::vector<std::string> rows = Screen();
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const std::size_t at = rows[r].find(text);
      if (at != std::string::npos) return Colours()[r][at];
    }
    return CellColour{-2, -2};
  }

  bool WaitUntil(const std::function<bool()>& condition,
                 std::chrono::milliseconds timeout = 5000ms) const {
    return testing::WaitUntil(condition, timeout);
  }
  bool WaitForText(const std::string& text, std::chrono::milliseconds timeout = 5000ms) const {
    return WaitUntil([&] { return ScreenContains(text); }, timeout);
  }
  bool WaitForTextGone(const std::string& text, std::chrono::milliseconds timeout = 5000ms) const {
    return WaitUntil([&] { return !ScreenContains(text); }, timeout);
  }

  bool Exited() const { return std::filesystem::exists(statusFile_); }
  bool WaitForExit(std::chrono::milliseconds timeout = 5000ms) const {
    return WaitUntil([&] { return Exited(); }, timeout);
  }
  // The exit status of the ended program; -1 while it runs. A program ended
  // by a signal it does not handle gives 128 + the signal's number.
  int ExitStatus() const {
    if (!Exited()) return -1;
    return std::atoi(ReadFile(statusFile_).c_str());
  }
  // The program's process id (a child of the pane's shell); 0 when it has ended.
  int Pid() const {
    const int shell = std::atoi(PaneFormat("#{pane_pid}").c_str());
    int pid = 0;
    WaitUntil(
        [&] {
          const std::string children = ReadFile("/proc/" + std::to_string(shell) + "/task/" +
                                                std::to_string(shell) + "/children");
          pid = std::atoi(children.c_str());
          return pid != 0 || Exited();
        },
        2000ms);
    return pid;
  }

  // The bytes the program has read so far, from every file and thread (the
  // kernel's count in /proc/PID/io); -1 when it cannot be told. An idle
  // program reads nothing, so a rise by a key's bytes says it took the key.
  long BytesRead() const {
    const std::string io = ReadFile("/proc/" + std::to_string(Pid()) + "/io");
    const auto at = io.find("rchar: ");
    return at == std::string::npos ? -1 : std::atol(io.c_str() + at + 7);
  }
  // Waits until the program has read `count` more bytes than `before`.
  bool WaitForBytesRead(long before, long count, std::chrono::milliseconds timeout = 5000ms) const {
    return before >= 0 && WaitUntil([&] { return BytesRead() >= before + count; }, timeout);
  }

  // The bytes typed into the terminal that the program has not read yet; -1
  // when that cannot be told.
  long UnreadInput() const {
    const int tty = open(PaneFormat("#{pane_tty}").c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) return -1;
    int count = -1;
    if (ioctl(tty, FIONREAD, &count) != 0) count = -1;
    close(tty);
    return count;
  }

  // Resizes the terminal (the program sees SIGWINCH).
  void Resize(int columns, int rows) const {
    Tmux("resize-window -t rk570 -x " + std::to_string(columns) + " -y " + std::to_string(rows));
  }
  // A tmux format of the pane, e.g. "#{alternate_on}" or "#{mouse_any_flag}".
  std::string PaneFormat(const std::string& format) const {
    std::string value = Tmux("display -p -t rk570 " + ShellQuote(format));
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  }

  // Everything the program writes to the terminal from now on is appended to `file`.
  void RecordOutput(const std::string& file) const {
    Tmux("pipe-pane -o -t rk570 " + ShellQuote("cat >> " + ShellQuote(file)));
  }

  // Parses capture-pane -e output: SGR colours carry on from cell to cell and
  // from line to line.
  static std::vector<std::vector<CellColour>> ParseColours(const std::string& text) {
    std::vector<std::vector<CellColour>> rows(25, std::vector<CellColour>(80));
    CellColour current;
    std::size_t row = 0, column = 0, i = 0;
    while (i < text.size() && row < 25) {
      const auto c = static_cast<unsigned char>(text[i]);
      if (c == '\n') {
        ++row;
        column = 0;
        ++i;
      } else if (c == 0x1B && i + 1 < text.size() && text[i + 1] == '[') {
        const std::size_t end = text.find_first_of("ABCDEFGHJKSTfmsu", i + 2);
        if (end == std::string::npos) break;
        if (text[end] == 'm') ApplySgr(text.substr(i + 2, end - i - 2), current);
        i = end + 1;
      } else {
        if (column < 80) rows[row][column] = current;
        ++column;
        // Skip the continuation bytes of a UTF-8 character.
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
      }
    }
    return rows;
  }

 private:
  static int DosOf(int curses) {
    static constexpr int Map[8] = {0, 4, 2, 6, 1, 5, 3, 7};  // curses -> DOS, and back
    return Map[curses & 7] + (curses & 8);
  }
  // The colour of an entry of the 256-colour palette above 15 (the cube and
  // the grey ramp), as 0xRRGGBB.
  static int RgbOf256(int n) {
    if (n >= 232) {
      const int v = 8 + 10 * (n - 232);
      return (v << 16) | (v << 8) | v;
    }
    constexpr int Levels[6] = {0, 95, 135, 175, 215, 255};
    const int c = n - 16;
    return (Levels[c / 36 % 6] << 16) | (Levels[c / 6 % 6] << 8) | Levels[c % 6];
  }
  // The DOS colour whose VGA value is nearest to `rgb`.
  static int DosOfRgb(int rgb) {
    static constexpr int Vga[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                    0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                    0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    int best = 0, bestDistance = 1 << 30;
    for (int dos = 0; dos < 16; ++dos) {
      int d = 0;
      for (int shift : {16, 8, 0}) {
        const int diff = ((rgb >> shift) & 0xFF) - ((Vga[dos] >> shift) & 0xFF);
        d += diff * diff;
      }
      if (d < bestDistance) {
        bestDistance = d;
        best = dos;
      }
    }
    return best;
  }
  static void ApplySgr(const std::string& parameters, CellColour& colour) {
    std::vector<int> values;
    std::size_t start = 0;
    for (;;) {
      const std::size_t end = parameters.find(';', start);
      const std::string part =
          parameters.substr(start, end == std::string::npos ? end : end - start);
      values.push_back(part.empty() ? 0 : std::atoi(part.c_str()));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    for (std::size_t k = 0; k < values.size(); ++k) {
      const int v = values[k];
      if (v == 0)
        colour = {};
      else if (v >= 30 && v <= 37)
        colour.fore = DosOf(v - 30);
      else if (v >= 40 && v <= 47)
        colour.back = DosOf(v - 40);
      else if (v >= 90 && v <= 97)
        colour.fore = DosOf(v - 90 + 8);
      else if (v >= 100 && v <= 107)
        colour.back = DosOf(v - 100 + 8);
      else if (v == 39)
        colour.fore = -1;
      else if (v == 49)
        colour.back = -1;
      else if ((v == 38 || v == 48) && k + 2 < values.size() && values[k + 1] == 5) {
        const int n = values[k + 2];
        (v == 38 ? colour.fore : colour.back) = n < 16 ? DosOf(n) : DosOfRgb(RgbOf256(n));
        k += 2;
      } else if ((v == 38 || v == 48) && k + 4 < values.size() && values[k + 1] == 2) {
        const int rgb = (values[k + 2] << 16) | (values[k + 3] << 8) | values[k + 4];
        (v == 38 ? colour.fore : colour.back) = DosOfRgb(rgb);
        k += 4;
      }
    }
  }

  std::string TmuxCommand() const { return "tmux -L " + ShellQuote(socket_); }

  std::string socket_;
  std::string directory_;
  std::string statusFile_;
  std::unique_ptr<TempDirectory> ownDirectory_;
  std::unique_ptr<TempDirectory> config_;
};

}  // namespace rk570::e2e
