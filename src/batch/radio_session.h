#pragma once
// What the radio commands share: the instructions and Enter prompts,
// opening the ports and setting up their interface boxes, the read with its
// messages, the backups and the progress lines.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "batch/radio_commands.h"
#include "transfer/read_radio.h"
#include "transfer/serial_link.h"

namespace rk570::batch {

// The box text as plain lines on the error stream, then waits for Enter.
// False when the input ended or Ctrl-C came instead.
bool Instruct(std::string_view boxText, Streams& streams, RadioSetup& setup);

// The "Deactivate" instructions and their Enter, then every port opened
// (all before any box hears a byte) and each box sent its command lines and
// the radio line set up, side by side (each takes about a second). Empty
// after a message when the user stopped ("rk570: stopped; " and
// `nothingDone`) or a port could not be used ("rk570: DEV: reason").
std::vector<std::unique_ptr<transfer::RadioLink>> PrepareInterfaceBoxes(
    const std::vector<std::string>& devices, std::string_view nothingDone, Streams& streams,
    RadioSetup& setup);

// "rk570: stopped; " and what was not done, as a line.
void SayStopped(std::string_view nothingDone, Streams& streams);

// The read from the header to the last byte, with its progress on the
// error stream; false after a message ("the radio did not answer", "the
// read was cut short after N of 840 bytes", or the port's failure).
bool ReceiveImage(transfer::RadioLink& link, transfer::RadioImage& image, Streams& streams);

// Reads the radio behind `device` (instructions, prompts, progress) into
// `image`; false after a message.
bool ReadRadioImage(const std::string& device, transfer::RadioImage& image, Streams& streams,
                    RadioSetup& setup);

// A backup of data read or programmed; a failure is a message only.
void KeepBackup(data::BackupKind kind, const data::ProgrammingData& data, Streams& streams,
                RadioSetup& setup);

// "[#####.....]" of `done` out of `total`.
std::string ProgressBar(long done, long total, int width);
// A progress line cut to the terminal's width: a line that wrapped would
// no longer be where the redraw goes back to.
std::string FitToTerminal(std::string line, const Streams& streams);

}  // namespace rk570::batch
