#pragma once
// A printer in memory for tests: keeps the text of every job, and can be made
// to refuse writes with a given status.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pc/printer.h"

namespace rk570::pc {

class MemoryPrinterConnector : public PrinterConnector {
 public:
  std::unique_ptr<Printer> Open() override;

  // Writes from number `first` (counted from 1 over each job) on are refused
  // (`count` of them, or all when 0), and Status() then answers `status`.
  void RefuseWrites(int first, std::uint8_t status, int count = 0);
  // Finish() answers false with `status`.
  void RefuseFinish(std::uint8_t status);
  void SetLineEnd(std::string lineEnd) { lineEnd_ = std::move(lineEnd); }
  // As a file or a command: pages parted by a form feed (a device's blank
  // lines by default).
  void SetFormFeedPages(bool formFeed) { formFeedPages_ = formFeed; }

  // The text the last job received, line ends included ("" when there is none).
  std::string LastJob() const { return jobs_.empty() ? std::string() : *jobs_.back(); }
  int FinishedJobs() const { return *finished_; }

 private:
  std::vector<std::shared_ptr<std::string>> jobs_;
  std::shared_ptr<int> finished_ = std::make_shared<int>(0);
  int refuseFirst_ = 0;
  int refuseCount_ = 0;
  std::uint8_t refuseStatus_ = 0;
  bool refuseFinish_ = false;
  std::uint8_t finishStatus_ = 0;
  std::string lineEnd_ = "\n";
  bool formFeedPages_ = false;
};

}  // namespace rk570::pc
