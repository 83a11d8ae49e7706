/*
 * One object owns one directory: the constructor creates it, the helpers resolve names against its
 * path, and the destructor deletes the tree. Copying is disabled because two owners would both
 * delete the same directory.
 */
#pragma once
// A fresh directory under the system's temporary directory, removed with
// everything in it when the test ends.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>

namespace rk570::testing {

class TempDirectory {
 public:
  TempDirectory() {
    const char* base = std::getenv("TMPDIR");
    // mkdtemp replaces the six X characters in place, so the pattern must be a writable string;
    // afterwards it holds the real path.
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/rk570-test-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDirectory() {
    // The overload with an error code does not throw on a failed removal, which in a destructor
    // would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::string& path() const { return path_; }
  std::string PathOf(const std::string& name) const { return path_ + "/" + name; }
  std::string operator/(const std::string& name) const { return PathOf(name); }

  void WriteFile(const std::string& name, const std::string& contents) const {
    std::ofstream out(PathOf(name), std::ios::binary | std::ios::trunc);
    out << contents;
  }
  std::string ReadFile(const std::string& name) const {
    // A file that cannot be opened reads as an empty string; Exists tells a missing file from an
    // empty one.
    std::ifstream in(PathOf(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  bool Exists(const std::string& name) const {
    std::error_code ignored;
    // Links are not followed, so a dangling symbolic link counts as existing.
    return std::filesystem::exists(std::filesystem::symlink_status(PathOf(name), ignored));
  }
  // Every entry, hidden ones included (temporary files start with a dot).
  std::set<std::string> Entries() const {
    std::set<std::string> names;
    // Does not descend: a subdirectory gives just its own name.
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

 private:
  std::string path_;
};

}  // namespace rk570::testing
