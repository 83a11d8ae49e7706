#pragma once
// The program's one owned state: the programming data and the run state that
// several commands share. Created once by the shell and passed by reference.

#include <cstdint>
#include <string>

#include "data/detected_ports.h"
#include "data/programming_data.h"

namespace rk570::data {

enum DisplayModeValue : std::int16_t { Colour = -1, Monochrome = 0 };

// The help texts that HelpTopic chooses.
enum HelpTopicValue : std::int16_t {
  MainMenuTopic = 1,
  ChannelEditorTopic = 2,
  CommonDataTopic = 3,
  SaveDialogTopic = 7,
};

struct ProgramState {
  ProgrammingData Data;

  // Run state, never stored.
  std::int16_t CurrentChannel = 1;
  std::int16_t SelectedPort = 0;  // 0 none, 1 COM1, 2 COM2
  std::int16_t DisplayMode = Monochrome;

  // Shared by the file commands and printing.
  std::string FileName;
  std::int16_t DiskErrorFlag = 0;

  std::int16_t HelpTopic = MainMenuTopic;
  double ReferenceFrequency = 0.0;  // kHz; 0.0 = not found

  // Port detection at start-up: device paths stand in for the port bases.
  DetectedPorts Ports;

  bool ExitRequested = false;
};

// The start-up defaults: band UHF, model P1/P2, channel 1, monochrome,
// time-out off and all channels cleared.
void ResetProgrammingData(ProgramState& state);

}  // namespace rk570::data
