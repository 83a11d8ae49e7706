// rk570-sim: a simulated Q7700 interface box with an RK570 behind it, on a
// pseudo-terminal. Prints the device to give the program (rk570 --com1 PATH),
// then one line per event; reads commands from standard input:
//   read            the radio sends what was programmed last (a demo at first)
//   read stray      the same with a stray 0x00 before it
//   read short N    only the first N of its 840 bytes
//   status          what has been seen so far
//   quit            (or end of input) stops
#include <fcntl.h>
#include <getopt.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "simulator/pty_radio_server.h"

namespace {

int quietInput = -1;

// Ctrl-C or SIGTERM: standard input becomes /dev/null, whose end of file
// ends the run like "quit" (dup2 may be called in a signal handler).
void StopOnSignal(int) { dup2(quietInput, STDIN_FILENO); }

void Usage(std::FILE* to) {
  std::fprintf(to,
               "usage: rk570-sim [--record FILE] [--auto-read] [--read-after-programming]\n"
               "                 [--keeps-demo] [--stray] [--cut N]\n"
               "  --record FILE  write every byte with its time and line settings to FILE\n"
               "  --auto-read    send a read by itself once the box is set up and the line\n"
               "                 is quiet for a second (--stray, --cut N shape it)\n"
               "  --read-after-programming\n"
               "                 send a read by itself once a programming run has ended and\n"
               "                 the line is quiet for a second\n"
               "  --keeps-demo   the radio keeps the demonstration data whatever it is sent\n"
               "commands on standard input: read, read stray, read short N, status, quit\n");
}

}  // namespace

int main(int argc, char** argv) {
  using rk570::simulator::PtyRadioServer;
  PtyRadioServer::Options options;
  std::FILE* record = nullptr;
  const char* recordPath = nullptr;
  static const option longOptions[] = {{"record", required_argument, nullptr, 'r'},
                                       {"auto-read", no_argument, nullptr, 'a'},
                                       {"stray", no_argument, nullptr, 's'},
                                       {"cut", required_argument, nullptr, 'c'},
                                       {"read-after-programming", no_argument, nullptr, 'p'},
                                       {"keeps-demo", no_argument, nullptr, 'k'},
                                       {"help", no_argument, nullptr, 'h'},
                                       {nullptr, 0, nullptr, 0}};
  for (int c; (c = getopt_long(argc, argv, "", longOptions, nullptr)) != -1;) {
    switch (c) {
      case 'r':
        recordPath = optarg;
        record = std::fopen(optarg, "w");
        if (record == nullptr) {
          std::fprintf(stderr, "rk570-sim: cannot write %s: %s\n", optarg, std::strerror(errno));
          return 1;
        }
        break;
      case 'a':
        options.AutoRead = true;
        break;
      case 's':
        options.AutoReadRequest.StrayByteFirst = true;
        break;
      case 'p':
        options.ReadAfterProgramming = true;
        break;
      case 'k':
        options.Holds = rk570::simulator::DemoRadioImage();
        break;
      case 'c': {
        char* end = nullptr;
        const long n = std::strtol(optarg, &end, 10);
        if (end == optarg || *end != '\0' || n < 0 || n > 840) {
          std::fprintf(stderr, "rk570-sim: --cut takes a byte count from 0 to 840\n");
          return 2;
        }
        options.AutoReadRequest.CutAfter = static_cast<int>(n);
        break;
      }
      case 'h':
        Usage(stdout);
        return 0;
      default:
        Usage(stderr);
        return 2;
    }
  }
  if (optind != argc) {
    Usage(stderr);
    return 2;
  }
  options.Record = record;
  options.Report = [](const std::string& line) { std::cout << line << std::endl; };
  auto opened = PtyRadioServer::Open(std::move(options));
  if (!opened) {
    std::fprintf(stderr, "rk570-sim: %s\n", opened.error().Reason.c_str());
    return 1;
  }
  std::unique_ptr<PtyRadioServer> server = std::move(*opened);
  quietInput = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (quietInput < 0) {
    std::fprintf(stderr, "rk570-sim: cannot open /dev/null: %s\n", std::strerror(errno));
    return 1;
  }
  struct sigaction stop {};
  stop.sa_handler = StopOnSignal;
  if (sigaction(SIGINT, &stop, nullptr) != 0 || sigaction(SIGTERM, &stop, nullptr) != 0) {
    std::fprintf(stderr, "rk570-sim: cannot catch Ctrl-C: %s\n", std::strerror(errno));
    return 1;
  }
  std::cout << server->DevicePath() << std::endl;
  if (!std::cout) {
    // Nobody could learn which device to open.
    std::fprintf(stderr, "rk570-sim: cannot write the device to the standard output\n");
    return 1;
  }
  const rk570::Result<void> ran = server->Run(STDIN_FILENO);
  std::cout << server->Simulator().Summary() << std::endl;
  server.reset();
  int status = 0;
  if (!std::cout) {
    std::fprintf(stderr, "rk570-sim: its report could not all be written to the standard output\n");
    status = 1;
  }
  if (!ran) {
    std::fprintf(stderr, "rk570-sim: %s\n", ran.error().Reason.c_str());
    status = 1;
  }
  if (record != nullptr) {
    // A write that failed during the run was told then; the record lacks its bytes.
    const bool failedBefore = std::ferror(record) != 0;
    if (std::fclose(record) != 0 && !failedBefore) {
      std::fprintf(stderr, "rk570-sim: cannot write %s: %s\n", recordPath, std::strerror(errno));
      status = 1;
    } else if (failedBefore) {
      std::fprintf(stderr, "rk570-sim: %s lacks what could not be written\n", recordPath);
      status = 1;
    }
  }
  return status;
}
