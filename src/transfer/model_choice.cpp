/*
 * Asks which model the radio is and stores the answer in the session's programming data.
 */
#include "transfer/model_choice.h"

namespace rk570::transfer {

void ChooseModelVariant(Session& session) {
  const ui::i16 answer = session.ui.ShowAlertBox(ui::print::Centred,
                                                 "  |"
                                                 "Select Model: RK570 P1/P2 or RK570 P3|"
                                                 "(Model number on rear plate)",
                                                 {8, 19, 13, 60}, "P1/P2", "P3", "");
  // The button number itself becomes the model code, so the order of the buttons matters; an
  // answer that is neither button falls back to P1P2.
  session.state.Data.Model = (answer == 1 || answer == 2) ? answer : ui::i16{data::P1P2};
}

}  // namespace rk570::transfer
