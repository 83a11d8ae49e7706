#pragma once
// --trace FILE: every byte on a serial line with its direction and its time
// in milliseconds from the first event, and every change of line settings,
// as text appended to a file:
//     0.000 SET 4800 8N1
//     0.004 TX 58
//   1234.567 RX 11
// With several ports on one trace each line ends with the port's device.
//
// The lines are written by a thread of the trace's own, never on the
// sending path: a trace that takes its data slowly or not at all (a FIFO
// whose reader stalls, a hung network file) never delays a byte. What the
// trace holds unwritten is bounded; lines beyond it, and lines that could
// not be written, are left out and counted.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "data/result.h"
#include "pc/clock.h"
#include "pc/serial_port.h"

namespace rk570::pc {

class SerialTrace final {
 public:
  // How long the trace waits for its file to take the lines held, at the
  // end and after a transfer, while the file takes nothing.
  static constexpr std::chrono::milliseconds Patience{1000};

  // Appends to `path` (created with mode 0644 when missing), opened without
  // blocking (a FIFO without a reader is refused); a failure when it cannot
  // be opened, or when it is a symbolic link. At most `capacity` bytes wait
  // to be written.
  static Result<std::unique_ptr<SerialTrace>> Open(const std::string& path, Clock& clock,
                                                   std::size_t capacity = 1 << 20);
  // Writes what it holds, as Finish does.
  ~SerialTrace();
  SerialTrace(const SerialTrace&) = delete;
  SerialTrace& operator=(const SerialTrace&) = delete;

  // Lines name their device (set before the ports open).
  void NameDevices(bool on);

  void Sent(const std::string& device, std::uint8_t byte);
  void Received(const std::string& device, std::uint8_t byte);
  void Settings(const std::string& device, const SerialSettings& settings);

  // Waits until the lines so far are written, or until the file has taken
  // nothing for `patience`.
  void Settle(std::chrono::milliseconds patience = Patience);
  // Writes what is held, within `patience` of no progress, and closes the
  // file; what is still unwritten then is left out. Later lines are left
  // out too.
  void Finish(std::chrono::milliseconds patience = Patience);

  // "" while every line has been written in full; otherwise what was not,
  // such as "12 lines left out (Broken pipe)".
  std::string Trouble() const;
  const std::string& Path() const { return path_; }

  struct Shared;  // what the writer thread shares with the trace

 private:
  SerialTrace(std::string path, std::shared_ptr<Shared> shared, Clock& clock);
  void Line(const std::string& device, const std::string& event);

  std::string path_;
  std::shared_ptr<Shared> shared_;
  Clock& clock_;
};

// Opens ports through `inner` and traces what passes on each.
class TracingSerialOpener final : public SerialOpener {
 public:
  TracingSerialOpener(SerialOpener& inner, SerialTrace& trace) : inner_(inner), trace_(trace) {}
  Result<std::unique_ptr<SerialPort>> Open(const std::string& device) override;
  // Once the trace has written what it could: "FILE: its trouble", the
  // first time there is one.
  std::string TakeTrouble() override;

 private:
  SerialOpener& inner_;
  SerialTrace& trace_;
  bool told_ = false;
};

}  // namespace rk570::pc
