// The boxes of the programming-data check on a scripted terminal.
#include <gtest/gtest.h>

#include <string>

#include "support/test_session.h"
#include "transfer/data_check.h"
#include "ui/keys.h"

namespace rk570::transfer {
namespace {

using rk570::testing::RowWith;

class DataCheckDialog : public rk570::testing::SessionTest {
 protected:
  // Runs the check; `atAlert` looks at the screen while the alert box waits.
  std::int16_t Check(const std::function<void()>& atAlert) {
    if (atAlert) {
      term.Then(atAlert);
      term.Key(ui::keys::Enter);
    }
    // A busy background, so that a box that does not restore what it covered shows.
    for (int r = 2; r <= ui::ScreenRows; ++r) {
      for (int c = 1; c <= ui::ScreenColumns; ++c) {
        ui.screen().Put(r, c, static_cast<std::uint8_t>('a' + (r * 7 + c) % 26),
                        static_cast<std::uint8_t>((r + c) % 128));
      }
    }
    before_ = ui.screen();
    const std::int16_t result = CheckProgrammingData(session());
    EXPECT_TRUE(term.ScriptEmpty());
    EXPECT_EQ(ui.ActiveWindow(), 0);
    EXPECT_TRUE(ui.screen() == before_) << "the screen under the boxes is not restored";
    // The status box was shown: its two lines centred on rows 7 and 8.
    bool statusShown = false;
    for (const ui::Screen& frame : term.frames) {
      if (frame.Text(7, 20, 60).find("....Checking Programming Data....") != std::string::npos &&
          frame.Text(8, 20, 60).find("Please Wait") != std::string::npos) {
        statusShown = true;
      }
    }
    EXPECT_TRUE(statusShown);
    return result;
  }

  ui::Screen before_;
};

TEST_F(DataCheckDialog, NoChannelProgrammed) {
  state.CurrentChannel = 5;
  state.ReferenceFrequency = 7.0;
  state.Data.Channel(3).TxFrequency = 450.0;  // a transmit frequency alone does not count
  const std::int16_t result = Check([&] {
    EXPECT_EQ(RowWith(screen(), "Checking Programming Data"), 0) << "status box still open";
    EXPECT_EQ(RowWith(screen(), "At least one channel must be programmed", 1, 25, 17, 62), 10);
    EXPECT_EQ(RowWith(screen(), "< OK >", 1, 25, 17, 62), 13);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(state.CurrentChannel, 1);
  EXPECT_EQ(state.ReferenceFrequency, 7.0);
}

TEST_F(DataCheckDialog, NoCommonReference) {
  state.CurrentChannel = 9;
  state.ReferenceFrequency = 50.0;
  state.Data.Channel(1).RxFrequency = 450.0125;
  state.Data.Channel(2).RxFrequency = 450.005;
  const std::int16_t result = Check([&] {
    EXPECT_EQ(RowWith(screen(), "Checking Programming Data"), 0) << "status box still open";
    EXPECT_EQ(RowWith(screen(), "INVALID frequency", 1, 25, 15, 64), 10);
    EXPECT_EQ(RowWith(screen(), "Common Reference Frequency could not be found", 1, 25, 15, 64),
              11);
    EXPECT_EQ(RowWith(screen(), "< OK >", 1, 25, 15, 64), 14);
  });
  EXPECT_EQ(result, 2);
  EXPECT_EQ(state.CurrentChannel, 2);
  EXPECT_EQ(state.ReferenceFrequency, 0.0);
}

TEST_F(DataCheckDialog, PassesWithoutABox) {
  state.CurrentChannel = 4;
  state.Data.Channel(6).RxFrequency = 145.005;
  state.Data.Channel(6).TxFrequency = 145.6;
  EXPECT_EQ(Check(nullptr), 0);
  EXPECT_EQ(state.CurrentChannel, 4);
  EXPECT_EQ(state.ReferenceFrequency, 5.0);
  // A 50.0 MHz channel is programmed but not tested: 50 kHz at once.
  state.Data = {};
  state.Data.Channel(1).RxFrequency = 50.0;
  EXPECT_EQ(Check(nullptr), 0);
  EXPECT_EQ(state.ReferenceFrequency, 50.0);
}

}  // namespace
}  // namespace rk570::transfer
