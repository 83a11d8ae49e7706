// The Print command: the printer check, the name to print at the top, and
// the report with its status box and Escape.
#include <memory>

#include "files/commands.h"
#include "files/file_name_dialog.h"
#include "files/print_report.h"
#include "pc/printer.h"
#include "pc/printer_backends.h"
#include "ui/dialog_helpers.h"

namespace rk570::files {

namespace {

using ui::i16;

// The dialog before printing; leaves the name to print (or " ") in FileName.
// Escape prints without a name: the dialog cannot cancel the command.
void AskPrintFileName(Session& session) {
  ui::Toolkit& ui = session.ui;
  constexpr i16 OkButton = 1;
  std::string name = " ";
  RunFileNameDialog(session, "PRINT DATA UNDER FILE NAME", {{"OK", 10}, {"No Name", 19}},
                    [&](i16 chosen, ui::FocusRing&) {
                      if (chosen == OkButton) name = PrintFileNameOf(ui.EditFieldText(NameField));
                      return true;
                    });
  session.state.FileName = name;
}

}  // namespace

void PrintProgrammingData(Session& session) {
  ui::Toolkit& ui = session.ui;
  data::ProgramState& state = session.state;
  std::unique_ptr<pc::Printer> printer = session.printer.Open();
  if (!printer) printer = pc::MakeFaultyPrinter();
  // Escape ends a wait on a printer that takes no data, as a fault.
  printer->SetAbortCheck([&] { return ui.ReadKeyNoWait() == ui::keys::Escape; });

  ui::Window status;
  // CheckPrinterStatus found a fault: the status box gives way to the alert.
  // The printer's waits are busy work, so the alert answers only keys pressed
  // once it is shown.
  ReportPrinter out(*printer, [&] {
    status.Close();
    ui.ShowAlertBox(ui::print::Centred, "Printer fault|", {6, 22, 9, 58}, "Cancel", "", "");
  });

  status = ui::ShowStatusBox(ui, "....Checking....", "Please Wait", "");
  {
    const ui::Toolkit::BusyPeriod busy(ui);
    PrintFirstLine(out);
  }
  if (out.PrinterFault() != 0) {
    out.Finish();
    return;
  }
  status.Close();
  AskPrintFileName(session);

  status = ui::ShowStatusBox(ui, "....Printing....", "Please Wait", "< ESC : Abort >");
  const ui::Toolkit::BusyPeriod busy(ui);
  PrintReport(state.Data, state.FileName, out,
              [&] { return ui.ReadKeyNoWait() == ui::keys::Escape; });
  // A spooler that refused the job is a printer fault too.
  out.Finish();
  status.Close();
}

}  // namespace rk570::files
