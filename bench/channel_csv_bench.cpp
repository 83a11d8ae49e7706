// Reads channel CSVs of 1 MiB that are made to cost much, and prints the time
// each takes and how many refusals it tells and counts.
#include <chrono>
#include <cstdio>
#include <string>

#include "files/channel_csv.h"

namespace rk570::files {
namespace {

void Time(const char* what, const std::string& text) {
  const auto start = std::chrono::steady_clock::now();
  const ChannelCsvImport read = ReadChannelCsv(text, {});
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  std::printf("%-40s %8.1f ms  %2zu told, %d more\n", what, took.count(), read.Refusals.size(),
              read.MoreRefusals);
}

}  // namespace
}  // namespace rk570::files

int main() {
  constexpr std::size_t MiB = 1 << 20;
  std::string duplicates = "Location,Frequency";
  while (duplicates.size() < MiB) duplicates += ",Location";
  std::string rows = "Location,Frequency\n";
  while (rows.size() < MiB) rows += "x,y\n";
  std::string good = "Location,Frequency,Tone,rToneFreq,cToneFreq\n";
  for (int c = 1; c <= 16; ++c) good += std::to_string(c) + ",450.0125,TSQL,100.0,100.0\n";
  rk570::files::Time("a header of commas", std::string(MiB, ',') + "\nLocation,Frequency\n");
  rk570::files::Time("a read column again and again", duplicates + "\n");
  rk570::files::Time("rows that are all refused", rows);
  rk570::files::Time("one number of a million digits",
                     "Location,Frequency\n1," + std::string(MiB, '4') + "\n");
  rk570::files::Time("sixteen channels", good);
  return 0;
}
