// The toolkit tells the terminal where the active window is: the rows of its
// border and its shadow, which a terminal of fewer rows keeps in view.
#include <gtest/gtest.h>

#include "ui/ui_fixture.h"

namespace rk570::ui {
namespace {

class ActiveWindowRows : public testing::UiTest {};

TEST_F(ActiveWindowRows, AreTheBorderAndTheShadowOfTheTopWindow) {
  ui.Refresh();
  EXPECT_EQ(term.activeRows(), (ActiveRows{1, 1, 1})) << "no window: the menu bar";
  OpenDialog(1, 5, 3, 22, 77);
  ui.Refresh();
  EXPECT_EQ(term.activeRows(), (ActiveRows{4, 23, 24}));
  OpenDialog(2, 11, 29, 23, 75);
  ui.Refresh();
  EXPECT_EQ(term.activeRows(), (ActiveRows{10, 24, 25}));
  ui.CloseTextWindow(2);
  ui.Refresh();
  EXPECT_EQ(term.activeRows(), (ActiveRows{4, 23, 24}));
}

}  // namespace
}  // namespace rk570::ui
