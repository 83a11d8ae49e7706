#pragma once
// POSIX ACLs of test files, written as getfacl's short text
// ("u::rw-,u:4341:rw-,g::r--,m::rw-,o::---") and kept in the kernel's
// extended attributes, so that no ACL tool is needed to run the tests.

#include <sys/xattr.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>

namespace rk570::testing {

inline constexpr const char* AccessAclName = "system.posix_acl_access";
inline constexpr const char* DefaultAclName = "system.posix_acl_default";

namespace acl_detail {

constexpr std::uint32_t NoId = 0xFFFFFFFF;

struct Tag {
  char letter;
  std::uint16_t plain;  // "u::" and the like
  std::uint16_t named;  // "u:ID:"
};
constexpr Tag Tags[] = {{'u', 0x01, 0x02}, {'g', 0x04, 0x08}, {'m', 0x10, 0}, {'o', 0x20, 0}};

inline void Append(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline std::uint32_t Take(std::string_view in, std::size_t at, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) {
    value = (value << 8) | static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

}  // namespace acl_detail

// The attribute's bytes for the text; entries in the kernel's order.
inline std::string AclAttribute(std::string_view text) {
  using namespace acl_detail;
  std::string out;
  Append(out, 2, 4);  // the format's version
  std::stringstream entries{std::string(text)};
  std::string entry;
  while (std::getline(entries, entry, ',')) {
    const auto first = entry.find(':');
    const auto second = entry.find(':', first + 1);
    const std::string id = entry.substr(first + 1, second - first - 1);
    const std::string rwx = entry.substr(second + 1);
    std::uint16_t tag = 0;
    for (const Tag& t : Tags) {
      if (t.letter == entry[0]) tag = id.empty() ? t.plain : t.named;
    }
    const std::uint16_t perm = static_cast<std::uint16_t>(
        (rwx[0] == 'r' ? 4 : 0) | (rwx[1] == 'w' ? 2 : 0) | (rwx[2] == 'x' ? 1 : 0));
    Append(out, tag, 2);
    Append(out, perm, 2);
    Append(out, id.empty() ? NoId : static_cast<std::uint32_t>(std::stoul(id)), 4);
  }
  return out;
}

// The text of an attribute's bytes, in the form AclAttribute reads.
inline std::string AclText(std::string_view attribute) {
  using namespace acl_detail;
  std::string text;
  for (std::size_t at = 4; at + 8 <= attribute.size(); at += 8) {
    const auto tag = static_cast<std::uint16_t>(Take(attribute, at, 2));
    const auto perm = Take(attribute, at + 2, 2);
    const auto id = Take(attribute, at + 4, 4);
    if (!text.empty()) text += ',';
    for (const Tag& t : Tags) {
      if (tag == t.plain || (t.named != 0 && tag == t.named)) text += t.letter;
    }
    text += ':';
    if (id != NoId) text += std::to_string(id);
    text += ':';
    text += (perm & 4) ? 'r' : '-';
    text += (perm & 2) ? 'w' : '-';
    text += (perm & 1) ? 'x' : '-';
  }
  return text;
}

// Sets an ACL ("" with success, else the reason: a file system without
// ACLs says so, for a test to skip).
inline std::string SetAcl(const std::string& path, const char* which, std::string_view text) {
  const std::string bytes = AclAttribute(text);
  if (::setxattr(path.c_str(), which, bytes.data(), bytes.size(), 0) == 0) return "";
  return path + ": no ACL can be set here (" + std::strerror(errno) + ")";
}

// The file's ACL as text; "" when it has none beyond its mode.
inline std::string AclOf(const std::string& path, const char* which = AccessAclName) {
  char bytes[4096];
  const ssize_t size = ::getxattr(path.c_str(), which, bytes, sizeof bytes);
  if (size <= 0) return "";
  return AclText(std::string_view(bytes, static_cast<std::size_t>(size)));
}

}  // namespace rk570::testing
