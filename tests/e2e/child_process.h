#pragma once
// A program run as a child of a test: its standard input a pipe the test
// writes, its standard output (and error) in files.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/wait_until.h"

namespace rk570::e2e {

struct ChildCommand {
  std::vector<std::string> words;  // the program (found on PATH) and its arguments
  std::string directory;           // where it runs ("": where the test runs)
  std::string output;              // its standard output, a file (in `directory`)
  std::string errors;              // its standard error, a file ("": the test's)
};

class ChildProcess {
 public:
  explicit ChildProcess(ChildCommand command) {
    int fds[2];
    // Close-on-exec: no other child (tmux) may keep the pipe open.
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ == 0) {
      if (!command.directory.empty() && chdir(command.directory.c_str()) != 0) _exit(126);
      dup2(fds[0], STDIN_FILENO);
      dup2(open(command.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
      if (!command.errors.empty()) {
        dup2(open(command.errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
      }
      std::vector<char*> argv;
      for (auto& word : command.words) argv.push_back(word.data());
      argv.push_back(nullptr);
      execvp(argv[0], argv.data());
      _exit(127);
    }
    close(fds[0]);
    input_ = fds[1];
  }
  ~ChildProcess() {
    CloseInput();
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  void Write(const std::string& text) const {
    ASSERT_EQ(write(input_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  void CloseInput() {
    if (input_ >= 0) close(input_);
    input_ = -1;
  }
  void Signal(int signal) const {
    if (pid_ > 0) kill(pid_, signal);
  }
  // The exit status (128 + the signal that ended it), or -1 when it has not
  // ended within `seconds`.
  int Wait(int seconds) {
    testing::WaitUntil(
        [&] {
          int status = 0;
          if (pid_ <= 0) return true;
          if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
          pid_ = -1;
          status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
          return true;
        },
        std::chrono::seconds(seconds));
    return pid_ > 0 ? -1 : status_;
  }

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  int status_ = -1;
};

}  // namespace rk570::e2e
