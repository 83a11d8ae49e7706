// Keys around busy work: Ctrl-Z suspends only outside it, and the box after it
// is answered only by keys that come after the box appears.
#include "ui/ui_fixture.h"

namespace rk570::ui::testing {
namespace {

using BusyInput = UiTest;

i16 AskRetry(Toolkit& ui) {
  return ui.ShowAlertBox(4, "Communication failed", 6, 28, 9, 60, "Retry", "Cancel", "");
}

TEST_F(BusyInput, CtrlZSuspendsInABoxAndIsNoKey) {
  term.Key(keys::CtrlZ);
  term.Then([&] { EXPECT_EQ(term.suspends(), 1); });
  term.Key(keys::Tab);  // Ctrl-Z did not answer: the box still waits
  term.Key(keys::Enter);
  EXPECT_EQ(AskRetry(ui), 2);
  EXPECT_EQ(term.suspends(), 1);
}

TEST_F(BusyInput, CtrlZIsIgnoredWhileBusy) {
  term.Key(keys::CtrlZ);
  term.Key(keys::Escape);
  {
    const Toolkit::BusyPeriod busy(ui);
    EXPECT_EQ(ui.ReadKeyNoWait(), keys::Escape) << "Escape still reaches the busy work";
  }
  EXPECT_EQ(term.suspends(), 0);
}

TEST_F(BusyInput, TheBoxAfterBusyWorkDropsTheKeysTypedDuringIt) {
  struct Case {
    const char* what;
    bool busy;
    i16 answer;
  };
  // Escape typed during the work would pick Cancel (2); Enter after the box picks Retry (1).
  for (const Case& c : {Case{"after busy work", true, 1}, Case{"no busy work", false, 2}}) {
    SCOPED_TRACE(c.what);
    term.TypeAhead(keys::Escape);
    term.Key(keys::Enter);
    if (c.busy) {
      const Toolkit::BusyPeriod busy(ui);
    }
    EXPECT_EQ(AskRetry(ui), c.answer);
    if (!c.busy) ui.ReadKeyNoWait();  // the Enter nobody needed
  }
  // Only the first wait after the work drops keys: the box's own answers stay.
  { const Toolkit::BusyPeriod busy(ui); }
  term.Key(keys::Tab);
  term.Key(keys::Enter);
  EXPECT_EQ(AskRetry(ui), 2);
  term.Key(keys::Tab);
  term.Key(keys::Enter);
  EXPECT_EQ(AskRetry(ui), 2) << "a second box after no work keeps its keys";
}

}  // namespace
}  // namespace rk570::ui::testing
