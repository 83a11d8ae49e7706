#include "batch/jobs_command.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <vector>

#include "batch/failure_message.h"
#include "batch/output_file.h"
#include "batch/port_label.h"
#include "data/escape_controls.h"
#include "files/job_record_file.h"

namespace rk570::batch {

namespace {

constexpr std::size_t ShownDigits = 8;  // of the image's SHA-256: enough to tell images apart

bool Digits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int Number(std::string_view digits) {
  int n = 0;
  for (char c : digits) n = n * 10 + (c - '0');
  return n;
}

// The record escapes what it writes; a line edited by hand may hold anything.
std::string Shown(const std::string& field) {
  const bool plain = std::all_of(field.begin(), field.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte < 0x7F;
  });
  return plain ? field : data::EscapeControls(field);
}

// The record holds each name as the run was given it, in the folder the run
// and this command share; any spelling of the same path there (./, .., a path
// from /) names the same file.
std::filesystem::path PlaceOf(const std::string& name) {
  std::error_code error;
  const std::filesystem::path place = std::filesystem::absolute(name, error);
  return (error ? std::filesystem::path(name) : place).lexically_normal();
}

bool FileMatches(const std::string& recorded, const std::string& wanted) {
  if (recorded == wanted) return true;
  const auto slash = recorded.rfind('/');
  if (slash != std::string::npos && recorded.compare(slash + 1, std::string::npos, wanted) == 0) {
    return true;
  }
  return !recorded.empty() && !wanted.empty() && PlaceOf(recorded) == PlaceOf(wanted);
}

// "10 radios; program: 6 verified, 1 differs, 1 failed; read: 2 read".
std::string Totals(const std::vector<const files::JobRecordRow*>& rows) {
  std::vector<std::string> commands;
  std::map<std::string, std::vector<std::pair<std::string, int>>> results;
  for (const files::JobRecordRow* row : rows) {
    auto& counts = results[row->Command];
    if (counts.empty()) commands.push_back(row->Command);
    auto found = std::find_if(counts.begin(), counts.end(),
                              [&](const auto& count) { return count.first == row->Result; });
    if (found == counts.end()) {
      counts.emplace_back(row->Result, 1);
    } else {
      ++found->second;
    }
  }
  std::string text = std::to_string(rows.size()) + (rows.size() == 1 ? " radio" : " radios");
  for (const std::string& command : commands) {
    text += "; " + Shown(command) + ":";
    const auto& counts = results[command];
    for (std::size_t i = 0; i < counts.size(); ++i) {
      text +=
          (i == 0 ? " " : ", ") + std::to_string(counts[i].second) + " " + Shown(counts[i].first);
    }
  }
  return text;
}

// The record's time, "2026-03-01T23:59:00", as its day and its time of day;
// a time edited by hand into some other shape is all time of day.
std::pair<std::string, std::string> DayAndTime(const std::string& time) {
  if (time.size() > 11 && time[10] == 'T' && IsJobDate(time.substr(0, 10))) {
    return {time.substr(0, 10), time.substr(11)};
  }
  return {"", time};
}

// The columns padded to their widths, two spaces apart, no space at the end.
std::string Row(const std::vector<std::string>& cells, const std::vector<std::size_t>& widths) {
  std::string text;
  for (std::size_t c = 0; c < cells.size(); ++c) {
    text += cells[c];
    if (c + 1 < cells.size()) text += std::string(widths[c] - cells[c].size() + 2, ' ');
  }
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// A table that reads in 80 columns: each day once on a line of its own and
// its jobs under it by their time of day; the port by its device's name
// (ttyUSB0); the image by its first hex digits; the backup on a line of its
// own under the job's, where a long name has room. --csv has every field
// whole.
void PrintTable(const std::vector<const files::JobRecordRow*>& rows, std::ostream& out) {
  const std::vector<std::string> header{"time",  "command", "port",   "file",
                                        "image", "result",  "seconds"};
  struct Job {
    std::string Day;
    std::vector<std::string> Cells;
    std::string Backup;
  };
  std::vector<Job> jobs;
  std::vector<std::size_t> widths(header.size(), 0);
  for (std::size_t c = 0; c < header.size(); ++c) widths[c] = header[c].size();
  for (const files::JobRecordRow* row : rows) {
    auto [day, time] = DayAndTime(row->Time);
    Job job{
        Shown(day),
        {Shown(time), Shown(row->Command), DeviceBaseName(row->Port), Shown(row->File),
         Shown(row->ImageSha256.substr(0, ShownDigits)), Shown(row->Result), Shown(row->Seconds)},
        Shown(row->Backup)};
    for (std::size_t c = 0; c < job.Cells.size(); ++c) {
      widths[c] = std::max(widths[c], job.Cells[c].size());
    }
    jobs.push_back(std::move(job));
  }
  out << Row(header, widths) << "\n";
  const std::string underTime(widths[0] + 2, ' ');
  std::string day;
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    const Job& job = jobs[i];
    if (i == 0 || job.Day != day) {
      day = job.Day;
      if (!day.empty()) out << day << "\n";
    }
    out << Row(job.Cells, widths) << "\n";
    if (!job.Backup.empty()) out << underTime << "backup " << job.Backup << "\n";
  }
}

}  // namespace

bool IsJobDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  const std::string_view year = text.substr(0, 4), month = text.substr(5, 2),
                         day = text.substr(8, 2);
  if (!Digits(year) || !Digits(month) || !Digits(day)) return false;
  const int y = Number(year), m = Number(month), d = Number(day);
  if (m < 1 || m > 12 || d < 1) return false;
  static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= Days[m - 1] + (m == 2 && leap ? 1 : 0);
}

int RunJobsCommand(const JobsOptions& options, std::ostream& out, std::ostream& err) {
  std::ifstream in(options.record, std::ios::binary);
  if (!in) {
    PrintFailure(err, options.record,
                 errno == ENOENT ? "no job has been recorded here yet" : std::strerror(errno));
    return 1;
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const files::JobRecordContents contents = files::ReadJobRecord(text);
  if (!contents.HeaderFound) {
    PrintFailure(err, options.record, "not a job record (the first line is not its header)");
    return 1;
  }
  for (int line : contents.BadLines) {
    PrintFailure(err, options.record,
                 "line " + std::to_string(line) + " is not a job's line; left out");
  }
  std::vector<const files::JobRecordRow*> rows;
  for (const files::JobRecordRow& row : contents.Rows) {
    // The time begins with the local date, so dates compare as text.
    if (options.since && row.Time.substr(0, 10) < *options.since) continue;
    if (options.file && !FileMatches(row.File, *options.file)) continue;
    rows.push_back(&row);
  }
  if (options.csv) {
    out << files::JobRecordHeader << "\n";
    for (const files::JobRecordRow* row : rows) out << Shown(row->Text) << "\n";
  } else {
    PrintTable(rows, out);
    out << Totals(rows) << "\n";
  }
  return StandardOutputWritten(out, err) ? 0 : 1;
}

}  // namespace rk570::batch
