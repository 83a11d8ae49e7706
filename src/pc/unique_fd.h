#pragma once
// A file descriptor as its one owner holds it: closed when the owner goes,
// or earlier with Close(), never twice.

#include <unistd.h>

#include <utility>

namespace rk570::pc {

class UniqueFd final {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() { Reset(); }
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Gives the descriptor up without closing it.
  int Release() { return std::exchange(fd_, -1); }
  // Closes the descriptor held, if any, and holds `fd` in its place.
  void Reset(int fd = -1) {
    const int old = std::exchange(fd_, fd);
    if (old >= 0) ::close(old);
  }
  // Closes now and answers close()'s result (0, or -1 with errno set): for
  // a file whose last write shows a fault only when it is closed.
  int Close() {
    if (fd_ < 0) return 0;
    return ::close(Release());
  }

 private:
  int fd_ = -1;
};

}  // namespace rk570::pc
