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

#include "data/result.h"
#include "pc/unique_fd.h"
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

  // Opens the pseudo-terminal and sets it up for the simulator.
  static Result<std::unique_ptr<PtyRadioServer>> Open(Options options);
  ~PtyRadioServer();
  PtyRadioServer(const PtyRadioServer&) = delete;
  PtyRadioServer& operator=(const PtyRadioServer&) = delete;

  const std::string& DevicePath() const { return path_; }

  // Runs until `control` reads end of file or "quit"; each other line there
  // is a command: "read", "read stray", "read short N", "status". Fails when
  // the pseudo-terminal or `control` failed and ended it.
  Result<void> Run(int control);
  // Runs in a thread of its own until Stop (or destruction); fails when the
  // thread cannot be given its control line or cannot be started.
  Result<void> StartThread();
  // A command line for the thread started above.
  void Tell(const std::string& command);
  // Ends the thread's run, with what that run came to: the failure that had
  // ended it before, if one did.
  Result<void> Stop();

  // Only while not running.
  const RadioSimulator& Simulator() const { return simulator_; }
  // The program's bytes read off the line and acted on so far; at any time,
  // from any thread.
  std::size_t BytesTaken() const { return bytesTaken_; }

 private:
  using SteadyTime = std::chrono::steady_clock::time_point;
  // What one wait found ready.
  struct Ready {
    bool LineInput = false;     // bytes, a discard or a fault on the pty
    bool LineWritable = false;  // room again on a full line
    bool ControlInput = false;  // a command or the control line's end
    bool Any() const { return LineInput || LineWritable || ControlInput; }
  };

  PtyRadioServer(pc::UniqueFd master, pc::UniqueFd slave, std::string path, Options options);
  void Command(const std::string& line);
  void Serve(const ReadRequest& request);
  void Say(const std::string& text);
  // Ends the run with `failure`.
  void EndRun(Failure failure);

  // The steps of one round of Run.
  std::optional<SteadyTime> NextWake() const;
  Ready WaitForInput(int control);
  void ResumeAfterFullLine();
  void TakeLineInput();
  void FeedSimulator(const std::uint8_t* bytes, std::size_t count, SteadyTime at);
  VisibleLine LineSettings();
  void TakeCommands(int control);
  void SendDueReply(SteadyTime now);
  void ActOnQuietLine();
  void FlushRecord();

  bool Sending() const { return replySent_ < reply_.size(); }
  bool AutoReadDue() const;
  bool ProgrammedSinceLastRead() const;
  double Seconds(SteadyTime t) const;

  pc::UniqueFd master_;
  pc::UniqueFd slave_;
  std::string path_;
  Options options_;
  RadioSimulator simulator_;
  // The state of a run.
  SteadyTime start_;
  SteadyTime lastInput_;
  bool quit_ = false;
  std::optional<Failure> failure_;
  std::string pendingCommand_;
  int servedForSetup_ = -1;      // the box set-up the last automatic read was for
  int servedForPasses_ = 0;      // the passes complete at the last read after programming
  bool settingsHidden_ = false;  // the line's settings could not be read last time
  // Nobody takes the radio's bytes off the line and the pty is full: wait
  // until it has room rather than trying again and again.
  bool lineFull_ = false;
  // A read being sent, at the line's rate.
  std::vector<std::uint8_t> reply_;
  std::size_t replySent_ = 0;
  SteadyTime replyStart_;
  std::atomic<std::size_t> bytesTaken_{0};
  // The thread's run.
  pc::UniqueFd stopWrite_;
  std::thread thread_;
  Result<void> threadRun_;
};

}  // namespace rk570::simulator
