#pragma once
// A FIFO whose reader holds it open and reads nothing: its pipe is filled,
// so the next write to it stalls until the reader takes what it holds.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace rk570::testing {

class StalledFifo {
 public:
  explicit StalledFifo(const std::string& path) {
    if (::mkfifo(path.c_str(), 0600) != 0) return;
    reader_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const int filler = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    const std::string chunk(4096, 'f');
    while (::write(filler, chunk.data(), chunk.size()) > 0) {
    }
    ::close(filler);
  }
  ~StalledFifo() { CloseReader(); }
  StalledFifo(const StalledFifo&) = delete;
  StalledFifo& operator=(const StalledFifo&) = delete;

  bool ok() const { return reader_ >= 0; }
  // The reader takes what the FIFO holds now (the filler first), so that
  // the writer can go on.
  std::string ReadAvailable() {
    std::string text;
    char buffer[4096];
    for (ssize_t n; reader_ >= 0 && (n = ::read(reader_, buffer, sizeof buffer)) > 0;) {
      text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
  }
  // The reader goes away: writes then fail with EPIPE.
  void CloseReader() {
    if (reader_ >= 0) ::close(reader_);
    reader_ = -1;
  }

 private:
  int reader_ = -1;
};

}  // namespace rk570::testing
