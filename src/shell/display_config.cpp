#include "shell/display_config.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "data/number_text.h"
#include "files/disk_errors.h"

namespace rk570::shell {

namespace {
constexpr const char* WrittenName = "display.cfg";
}  // namespace

std::string FindDisplayConfig(Session& session) {
  const Result<std::vector<std::string>> names = session.files.List();
  if (!names) return {};
  // With several spellings in one directory the capital one wins, then the
  // first in sorted order.
  return pc::MatchNameIgnoringCase(*names, "DISPLAY.CFG");
}

ui::i16 ParseDisplayConfig(const std::string& contents) {
  // The first item: up to the first blank, comma or line end.
  std::size_t start = 0;
  while (start < contents.size() && std::isspace(static_cast<unsigned char>(contents[start]))) {
    ++start;
  }
  std::size_t end = start;
  while (end < contents.size() && contents[end] != ',' &&
         !std::isspace(static_cast<unsigned char>(contents[end]))) {
    ++end;
  }
  const std::string item = contents.substr(start, end - start);
  if (item.empty()) return data::Monochrome;
  char* stop = nullptr;
  const double value = std::strtod(item.c_str(), &stop);
  if (stop != item.c_str() + item.size() || !std::isfinite(value)) return data::Monochrome;
  const double rounded = std::trunc(value + (value < 0 ? -0.5 : 0.5));
  if (rounded < -32768.0 || rounded > 32767.0) return data::Monochrome;
  return static_cast<ui::i16>(rounded);
}

void ReadDisplayConfig(Session& session) {
  auto& state = session.state;
  state.DisplayMode = data::Monochrome;
  const std::string name = FindDisplayConfig(session);
  if (name.empty()) return;
  const Result<pc::FileText> read = session.files.Read(name);
  if (!read) return;  // unreadable: monochrome
  state.DisplayMode = ParseDisplayConfig(read->bytes);
}

void WriteDisplayConfig(Session& session) {
  session.state.DiskErrorFlag = 0;
  // Rewrite the file that was read, whatever its letter case, so the next
  // start finds what was chosen.
  std::string name = FindDisplayConfig(session);
  if (name.empty()) name = WrittenName;
  const Result<void> written = pc::WriteWholeFile(
      session.files, name, data::NumberText(session.state.DisplayMode) + " \r\n");
  if (!written) files::ReportDiskError(session, written.error());
}

}  // namespace rk570::shell
