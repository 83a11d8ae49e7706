/*
 * Printers that append to a string they share with the connector, so a test can still read a job
 * after its printer is gone. Open starts a new job and copies the refusal settings into the
 * printer, so a later Refuse call affects only printers opened after it. The finish count is
 * shared by all jobs, the write count belongs to one.
 */
#include "support/printer_memory.h"

namespace rk570::pc {

namespace {

class MemoryPrinter : public Printer {
 public:
  struct Setup {
    int refuseFirst;
    int refuseCount;
    std::uint8_t refuseStatus;
    bool refuseFinish;
    std::uint8_t finishStatus;
    std::string lineEnd;
    bool formFeedPages;
  };
  MemoryPrinter(std::shared_ptr<std::string> text, std::shared_ptr<int> finished, Setup setup)
      : text_(std::move(text)), finished_(std::move(finished)), setup_(std::move(setup)) {}

  bool Write(std::string_view text) override {
    ++writes_;
    // With first 3 and count 2, writes 3 and 4 are refused and write 5 passes; refused writes
    // advance the counter too.
    const bool refused =
        setup_.refuseFirst > 0 && writes_ >= setup_.refuseFirst &&
        (setup_.refuseCount == 0 || writes_ < setup_.refuseFirst + setup_.refuseCount);
    if (refused) {
      // Kept from here on: a later write that succeeds does not clear it.
      status_ = setup_.refuseStatus;
      return false;
    }
    text_->append(text);
    return true;
  }
  std::uint8_t Status() override { return status_; }
  std::string_view LineEnd() const override { return setup_.lineEnd; }
  bool PartsPagesByFormFeed() const override { return setup_.formFeedPages; }
  bool Finish() override {
    // Counted before the refusal is decided, so a failed finish counts as well.
    ++*finished_;
    if (!setup_.refuseFinish) return true;
    status_ = setup_.finishStatus;
    return false;
  }

 private:
  std::shared_ptr<std::string> text_;
  std::shared_ptr<int> finished_;
  Setup setup_;
  int writes_ = 0;
  std::uint8_t status_ = 0;
};

}  // namespace

std::unique_ptr<Printer> MemoryPrinterConnector::Open() {
  jobs_.push_back(std::make_shared<std::string>());
  return std::make_unique<MemoryPrinter>(
      jobs_.back(), finished_,
      MemoryPrinter::Setup{refuseFirst_, refuseCount_, refuseStatus_, refuseFinish_, finishStatus_,
                           lineEnd_, formFeedPages_});
}

void MemoryPrinterConnector::RefuseWrites(int first, std::uint8_t status, int count) {
  refuseFirst_ = first;
  refuseStatus_ = status;
  refuseCount_ = count;
}

void MemoryPrinterConnector::RefuseFinish(std::uint8_t status) {
  refuseFinish_ = true;
  finishStatus_ = status;
}

}  // namespace rk570::pc
