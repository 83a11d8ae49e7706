#include "transfer/interface_box.h"

#include <algorithm>

#include "ui/cp437.h"

namespace rk570::transfer {

namespace {

constexpr std::size_t WidestLine = 74;

// Lines longer than the screen allows are broken at a blank. A "|" (it can
// come in a device name or a reason) would start a line the box has no room
// for, so it is shown as the vertical line of the character set.
std::vector<std::string> Wrapped(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& given : lines) {
    std::string line = ui::TextInBox(given);
    while (line.size() > WidestLine) {
      std::size_t cut = line.rfind(' ', WidestLine);
      if (cut == std::string::npos || cut == 0) cut = WidestLine;
      out.push_back(line.substr(0, cut));
      line.erase(0, line[cut] == ' ' ? cut + 1 : cut);
    }
    out.push_back(line);
  }
  return out;
}

// An alert box of mode 4 centred on column 40 from row 6, as wide as its
// longest line needs, never narrower than 37 interior columns nor wider than
// the screen allows; one more row for each line after the first.
ui::i16 ShowGrownBox(Session& session, const std::vector<std::string>& given,
                     std::string_view caption) {
  constexpr int Top = 6;
  constexpr int OneLineBottom = 9;
  constexpr int Narrowest = 37;
  constexpr std::size_t MostLines = 24 - OneLineBottom + 1;  // the box ends on row 24
  std::vector<std::string> lines = Wrapped(given);
  if (lines.size() > MostLines) lines.resize(MostLines);
  std::string text;
  std::size_t longest = 0;
  for (const std::string& line : lines) {
    text += line + "|";
    longest = std::max(longest, line.size());
  }
  const int width = std::clamp(static_cast<int>(longest) + 4, Narrowest, 78);
  const int left = std::max(2, 40 - (width - 1) / 2);
  const int right = std::min(79, left + width - 1);
  const int bottom = OneLineBottom + static_cast<int>(lines.size()) - 1;
  return session.ui.ShowAlertBox(
      ui::print::Centred, text,
      {Top, static_cast<ui::i16>(left), static_cast<ui::i16>(bottom), static_cast<ui::i16>(right)},
      caption, "", "");
}

}  // namespace

void ShowPortUnavailable(Session& session, const std::vector<std::string>& reasons) {
  std::vector<std::string> lines{"COM port is unavailable"};
  lines.insert(lines.end(), reasons.begin(), reasons.end());
  ShowGrownBox(session, lines, "Cancel");
}

std::vector<std::string> KnownPortProblems(const data::ProgramState& state) {
  std::vector<std::string> reasons;
  // Start-up's reasons usually name the device already.
  const auto add = [&](const std::string& device, const std::string& problem, const char* name) {
    if (problem.empty()) return;
    const std::string& who = device.empty() ? std::string(name) : device;
    reasons.push_back(problem.rfind(who, 0) == 0 ? problem : who + ": " + problem);
  };
  add(state.Ports.First.Device, state.Ports.First.Problem, "COM1");
  add(state.Ports.Second.Device, state.Ports.Second.Problem, "COM2");
  return reasons;
}

void ShowPortFailed(Session& session, const std::string& device, const Failure& failure) {
  ShowGrownBox(session, {"The COM port failed", device + ": " + PortFailureReason(failure)}, "");
}

void ShowSerialTrouble(Session& session) {
  const std::string trouble = session.serial.TakeTrouble();
  if (trouble.empty()) return;
  ShowGrownBox(session, {"The serial trace could not be written in full", trouble}, "OK");
}

std::string KeepBackupCopy(Session& session, data::BackupKind kind,
                           const data::ProgrammingData& data) {
  if (session.backups == nullptr) return {};
  Result<std::string> path = session.backups->Save(kind, data);
  if (path) return *path;
  ShowGrownBox(session, {"The backup copy could not be written", path.error().Reason}, "OK");
  return {};
}

void RecordJob(Session& session, const data::JobEntry& entry) {
  if (session.jobs == nullptr) return;
  if (Result<void> appended = session.jobs->Append(entry); !appended) {
    ShowGrownBox(session, {"The job record could not be written", appended.error().Reason}, "OK");
  }
}

std::unique_ptr<RadioLink> PrepareInterfaceBox(Session& session) {
  const ui::i16 answer = session.ui.ShowAlertBox(ui::print::LeftCut, DeactivateBoxText,
                                                 {8, 18, 14, 63}, "OK", "Cancel", "");
  if (answer != 1) return nullptr;
  const data::ProgramState& state = session.state;
  const std::string& device = state.Ports.Port(state.SelectedPort).Device;
  Result<std::unique_ptr<pc::SerialPort>> port = session.serial.Open(device);
  if (!port) {
    ShowPortUnavailable(session, {device + ": " + port.error().Reason});
    return nullptr;
  }
  auto link = std::make_unique<RadioLink>(std::move(*port), device, session.clock);
  Result<void> opened;
  {
    const ui::Toolkit::BusyPeriod busy(session.ui);  // the box lines go out
    opened = link->PrepareForRadio();
  }
  if (!opened) {
    ShowPortFailed(session, device, opened.error());
    return nullptr;
  }
  return link;
}

}  // namespace rk570::transfer
