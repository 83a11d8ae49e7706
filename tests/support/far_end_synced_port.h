#pragma once
// A serial port whose far end runs in a thread of the test (the simulated box
// and radio on a pseudo-terminal). Before the line's settings change or its
// input is thrown away, it waits until the far end has taken every byte
// written, as on a real line, where those bytes have arrived by then. A
// pseudo-terminal tells its far end of a discard ahead of the bytes written
// before it, and the far end reads the settings of the moment it reads: a far
// end that a busy machine runs late would see the events out of order.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "pc/serial_port.h"

namespace rk570::pc {

class FarEndSyncedPort final : public SerialPort {
 public:
  // `taken` counts the bytes the far end has read and acted on.
  FarEndSyncedPort(std::unique_ptr<SerialPort> port, std::function<std::size_t()> taken)
      : port_(std::move(port)), taken_(std::move(taken)) {}

  Result<void> Configure(const SerialSettings& settings) override {
    AwaitFarEnd();
    return port_->Configure(settings);
  }
  Result<void> SetControlLines(bool dtr, bool rts) override {
    return port_->SetControlLines(dtr, rts);
  }
  Result<void> WriteByte(std::uint8_t byte) override { return WriteBytes(&byte, 1); }
  Result<void> WriteBytes(const std::uint8_t* bytes, std::size_t count) override {
    Result<void> written = port_->WriteBytes(bytes, count);
    if (written) written_ += count;
    return written;
  }
  Result<std::uint8_t> ReadByte(Clock& clock, TimePoint deadline) override {
    return port_->ReadByte(clock, deadline);
  }
  Result<void> DiscardInput() override {
    AwaitFarEnd();
    return port_->DiscardInput();
  }
  Result<void> Drain() override { return port_->Drain(); }

 private:
  // A far end that never catches up is given up on, so the test fails on
  // what it sees instead of hanging.
  void AwaitFarEnd() const {
    using namespace std::chrono_literals;
    const auto limit = std::chrono::steady_clock::now() + 60s;
    while (taken_() < written_ && std::chrono::steady_clock::now() < limit) {
      std::this_thread::sleep_for(1ms);
    }
  }

  std::unique_ptr<SerialPort> port_;
  std::function<std::size_t()> taken_;
  std::size_t written_ = 0;
};

}  // namespace rk570::pc
