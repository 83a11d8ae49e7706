// Keys around busy work: Ctrl-Z suspends only outside it, and the box after it
// is answered only by keys that come after the box appears.
#include <functional>
#include <string>

#include "ui/ui_fixture.h"

namespace rk570::ui::testing {
namespace {

using BusyInput = UiTest;

i16 AskRetry(Toolkit& ui) {
  return ui.ShowAlertBox(4, "Communication failed", {6, 28, 9, 60}, "Retry", "Cancel", "");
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

// Every way of waiting for an answer starts with the keys typed during busy
// work thrown away, and only the first wait after the work: a box that
// follows no work keeps them.
TEST_F(BusyInput, EachWaitAfterBusyWorkDropsTheKeysTypedDuringIt) {
  struct Case {
    const char* what;
    std::function<int()> ask;
    int enter;   // the answer to the Enter typed after the box appeared
    int escape;  // the answer to the Escape typed ahead
  };
  const Case cases[] = {
      {"alert box", [&] { return AskRetry(ui); }, 1, 2},
      {"list picker",
       [&] {
         return ui.PickFromList({"A.DAT", "B.DAT"}, 2, 14);
       },
       1, 0},
      {"dialog",
       [&] {
         OpenDialog(1, 6, 20, 10, 60);
         ui.WaitDialogEvent(1, 0, field::None, 0);
         ui.CloseTextWindow(1);
         return ui.QueryDialogEvent(query::Event);
       },
       event::Enter, event::Escape},
      {"main screen",
       [&] {
         ui.WaitForInput();
         return ui.ReadKeyNoWait();
       },
       keys::Enter, keys::Escape},
  };
  for (const Case& c : cases) {
    for (const bool busy : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (busy ? " after busy work" : " after no work"));
      term.TypeAhead(keys::Escape);
      term.Key(keys::Enter);
      if (busy) {
        const Toolkit::BusyPeriod work(ui);
      }
      EXPECT_EQ(c.ask(), busy ? c.enter : c.escape);
      if (!busy) ui.ReadKeyNoWait();  // the Enter nobody needed
      EXPECT_TRUE(term.ScriptEmpty());
    }
  }
}

}  // namespace
}  // namespace rk570::ui::testing
