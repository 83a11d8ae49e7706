#include "shell/start_up.h"

#include "pc/port_detection.h"
#include "shell/display_config.h"
#include "shell/display_mode.h"
#include "shell/main_menu.h"
#include "transfer/model_choice.h"

namespace rk570::shell {

void StartUp(Session& session, const PortDevices& ports) {
  auto& state = session.state;
  auto& ui = session.ui;
  state.DiskErrorFlag = 0;

  // The serial link times everything on the monotonic clock, so there is no
  // delay loop to calibrate here.
  state.Ports = pc::DetectSerialPorts(ports.first, ports.second);
  state.SelectedPort = state.Ports.FirstPresent();
  data::ResetProgrammingData(state);

  ui.InitMenuTables();
  ui.InitWindowTables();
  ui.ShowMouseCursor();

  ReadDisplayConfig(session);
  ApplyDisplayMode(session, state.DisplayMode);
  AskDisplayMode(session);
  transfer::ChooseModelVariant(session);
  RunMainLoop(session);

  ui.HideMouseCursor();
  ui.ClearScreen(ui::White, ui::Black);
  ui.Refresh();
}

}  // namespace rk570::shell
