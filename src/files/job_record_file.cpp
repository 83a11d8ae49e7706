/*
 * Turns finished jobs into CSV lines at the end of one file, and turns such text back into rows.
 * Append makes the folder, opens the file, creates it with its header when it is missing, and
 * writes one line built by JobRecordLine. ReadJobRecord works on text alone; it undoes the quoting
 * of CsvField but leaves escaped control characters as they are.
 */
#include "files/job_record_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "data/escape_controls.h"
#include "files/backup_folder.h"
#include "files/sha256.h"
#include "pc/file_system.h"
#include "pc/unique_fd.h"

namespace rk570::files {

namespace {

constexpr std::size_t JobRecordFields = 8;

// Control characters are escaped before quoting, so a line feed in a name cannot split the record.
// The name A,"B".DAT becomes "A,""B"".DAT".
std::string CsvField(std::string_view text) {
  std::string field = data::EscapeControls(text);
  if (field.find_first_of(",\"") == std::string::npos) return field;
  std::string quoted = "\"";
  for (char c : field) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string BaseName(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// One line's fields: separated by commas, a field in double quotes may hold
// commas and doubled quotes.
std::vector<std::string> SplitFields(std::string_view line) {
  // Starting with one empty field means a trailing comma yields an empty last field: a,"b,""c""",
  // gives a, then b,"c", then an empty one.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // This test comes before the next one, or the first quote of a doubled pair would close the
    // field.
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"' && (quoted || fields.back().empty())) {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

pc::UniqueFd OpenForAppending(const std::string& path) {
  // Without O_CREAT a missing file fails with ENOENT, which Append needs to see to create it with
  // its header.
  return pc::UniqueFd(open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY));
}

}  // namespace

JobRecordFile::JobRecordFile(std::string folder, TimeSource now)
    : folder_(std::move(folder)), now_(now ? std::move(now) : [] { return std::time(nullptr); }) {}

std::string JobRecordLine(const data::JobEntry& entry, std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &local);
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", entry.Seconds);
  // The order must match JobRecordHeader and the indexes f[0] to f[7] in ReadJobRecord.
  const std::string fields[] = {stamp,
                                std::string(data::JobCommandText(entry.Command)),
                                CsvField(entry.Port),
                                CsvField(entry.File),
                                entry.Image.empty() ? std::string() : Sha256Hex(entry.Image),
                                std::string(data::JobResultText(entry.Result)),
                                seconds,
                                CsvField(BaseName(entry.Backup))};
  static_assert(std::size(fields) == JobRecordFields);
  std::string line;
  // The time stamp comes first and is not empty, so only it goes without a comma; later empty
  // fields still get theirs.
  for (const std::string& field : fields) line += (line.empty() ? "" : ",") + field;
  return line + "\n";
}

Result<void> JobRecordFile::Append(const data::JobEntry& entry) {
  if (Result<void> made = MakeBackupsFolder(folder_); !made) return made;
  const std::string path = Path();
  pc::UniqueFd fd = OpenForAppending(path);
  if (!fd.valid() && errno == ENOENT) {
    // The file appears with its header already in it: a run appending at the
    // same moment never puts a line before the header.
    pc::DirectoryFileSystem folder(folder_);
    const Result<std::string> made = folder.WriteUnderFreeName({std::string(JobRecordName)},
                                                               std::string(JobRecordHeader) + "\n");
    // EEXIST means another run created the file in the meantime; its header is in place, so this
    // run just appends.
    if (!made && made.error().Errno != EEXIST) return FailWithErrno(made.error().Errno, path);
    fd = OpenForAppending(path);
  }
  if (!fd.valid()) return FailWithErrno(errno, path);
  const std::string line = JobRecordLine(entry, now_());
  // The whole line in one write: appends of runs at once never interleave.
  ssize_t written = -1;
  do {
    written = write(fd.get(), line.data(), line.size());
  } while (written < 0 && errno == EINTR);
  if (written < 0) return FailWithErrno(errno, path);
  // The rest is not sent in a second write, since another run's line could already stand in
  // between.
  if (written != static_cast<ssize_t>(line.size())) {
    return Fail(FailureKind::System, path + ": the line was cut short");
  }
  return {};
}

JobRecordContents ReadJobRecord(std::string_view text) {
  JobRecordContents contents;
  int number = 0;
  while (!text.empty()) {
    // Lines are cut before quotes are looked at, so a quoted field cannot span two lines.
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Empty and bad lines count too, so the numbers reported match the file.
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (number == 1) {
      // A first line that is not the header falls through and is read as a row.
      contents.HeaderFound = line == JobRecordHeader;
      if (contents.HeaderFound) continue;
    }
    if (line.empty()) continue;
    std::vector<std::string> f = SplitFields(line);
    // The indexing below relies on this check.
    if (f.size() != JobRecordFields) {
      contents.BadLines.push_back(number);
      continue;
    }
    contents.Rows.push_back(
        {number, std::string(line), f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]});
  }
  return contents;
}

}  // namespace rk570::files
