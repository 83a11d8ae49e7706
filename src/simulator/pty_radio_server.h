#pragma once
// The simulated interface box and radio on the master side of a
// pseudo-terminal whose slave the program opens as its serial port: it runs
// the RadioSimulator on what arrives, records every byte, and serves reads.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "simulator/radio_simulator.h"
#include "transfer/radio_image.h"

namespace rk570::simulator {

class PtyRadioServer final {
 public:
  struct Options {
    transfer::RadioImage Initial = DemoRadioImage();
    // Serve a read by itself once the box has its lines and the line has
    // been quiet for a second (the program is reading, not programming).
    bool AutoRead = false;
    ReadRequest AutoReadRequest;
    // Serve a read by itself once a programming run has ended and the line
    // has been quiet for a second: the technician switched the radio on in
    // reading mode to check it.
    bool ReadAfterProgramming = false;
    // A radio whose memory does not keep what it is sent: a read gives this
    // image whatever was programmed.
    std::optional<transfer::RadioImage> Holds;
    std::FILE* Record = nullptr;    // every byte with its time and settings
    RadioSimulator::Report Report;  // events, one line each
  };

  // Opens the pseudo-terminal; null with `error` set when that fails.
  static std::unique_ptr<PtyRadioServer> Open(Options options, std::string& error);
  ~PtyRadioServer();
  PtyRadioServer(const PtyRadioServer&) = delete;
  PtyRadioServer& operator=(const PtyRadioServer&) = delete;

  const std::string& DevicePath() const { return path_; }

  // Runs until `control` reads end of file or "quit"; each other line there
  // is a command: "read", "read stray", "read short N", "status".
  void Run(int control);
  // Runs in a thread of its own until Stop (or destruction).
  void StartThread();
  // A command line for the thread started above.
  void Tell(const std::string& command);
  void Stop();

  // Only while not running.
  const RadioSimulator& Simulator() const { return simulator_; }
  // The program's bytes read off the line and acted on so far; at any time,
  // from any thread.
  std::size_t BytesTaken() const { return bytesTaken_; }

 private:
  PtyRadioServer(int master, int slave, std::string path, Options options);
  void Command(const std::string& line);
  void Serve(const ReadRequest& request);
  void Say(const std::string& text);

  int master_;
  int slave_;
  std::string path_;
  Options options_;
  RadioSimulator simulator_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point lastInput_;
  // A read being sent, at the line's rate.
  std::vector<std::uint8_t> reply_;
  std::size_t replySent_ = 0;
  std::chrono::steady_clock::time_point replyStart_;
  bool quit_ = false;
  std::atomic<std::size_t> bytesTaken_{0};
  int stopWrite_ = -1;
  std::thread thread_;
};

}  // namespace rk570::simulator
