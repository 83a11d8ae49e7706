/*
 * Keeps the help texts as fixed data and shows one of them in an alert box. ShowHelp takes the
 * topic from session.state.HelpTopic, so that must be set before the call, finds its entry through
 * FindHelpScreen and hands the text and box corners to the toolkit. The table and its texts are
 * constants that last for the whole run, so a pointer into them needs no owner.
 */
#include "editing/help_screens.h"

#include <array>

#include "editing/commands.h"

namespace rk570::editing {

namespace {

// Lines are cut at the box's right edge, so a text and its box in HelpScreens must be changed
// together. The longest line here, the Freq.Band one, has 74 characters, and its box spans columns
// 3 to 77, which is 75.
constexpr std::string_view MainMenuHelpText =
    " File       : Load    - Loads a programming data file from disk.|"
    "              Save    - Saves programming data to disk.|"
    "              Delete  - Erases a programming data file.|"
    "              Print   - Prints programming data|"
    "              Help    - Displays this help file.|"
    "              Exit    - Quits program and Returns to DOS.|"
    " Freq.Band  : UHF, VHF- Selects frequency band [402-512] or [138-175] MHz.|"
    " Data       : Copy    - Copies from one channel to another one.|"
    "              Clear   - Clears data of all channels.|"
    "              Channel Data- Gets the data for a channel.|"
    "              Common Data - Gets the common data of all channels.|"
    " Transfer   : Program - Programs programming data to the radio.|"
    "              Read    - Reads data from the radio.|"
    " Port       : Select either COM1 or COM2.|"
    " MOUSE      : Only use the left mouse button.|";

// The doubled bar ends the heading and then an empty line, which sets the heading apart from the
// entries.
constexpr std::string_view ChannelEditorHelpText =
    "                   HELP FILE||"
    " +            : Increase Tone Value.|"
    " -            : Decrease Tone Value.|"
    " OK           : Save  all of  channel data  & go|"
    "                back to main menu.|"
    " Cancel       : Go back  to  main menu  without|"
    "                saving any data.|"
    " Help         : Display this help file.|"
    " Clear        : Erase the currently edited data.|"
    " Goto Ch.     : Go to a specified channel.|"
    " Previous Ch. : Go to the previous channel.|"
    " Next Ch.     : Go to the next channel.|"
    " Copy         : Copy from a channel to another one.|";

constexpr std::string_view CommonDataHelpText =
    "                   HELP FILE||"
    " +            : Increase value of Time Out Time.|"
    " -            : Decrease value of Time Out Time.|"
    " OK           : Save  all of  common data  & go|"
    "                back to main menu.|"
    " Cancel       : Go back  to  main menu  without|"
    "                saving any data.|"
    " Help         : Display this help file.|";

constexpr std::string_view SaveDialogHelpText =
    "                HELP FILE||"
    " OK     : Save all of currently edited data|"
    "          under chosen file name.|"
    " Cancel : Go back to main menu without saving|"
    "          any data.|"
    " Help   : Display this help file.|"
    " Note   : File name should contain at most 8|"
    "          characters (.DAT extension will be|"
    "          appended if necessary.)|";

// The four numbers are top, left, bottom and right: the channel editor's box runs from row 5,
// column 26 to row 21, column 78.
constexpr std::array<HelpScreen, 4> HelpScreens{{
    {data::MainMenuTopic, 5, 3, 22, 77, MainMenuHelpText},
    {data::ChannelEditorTopic, 5, 26, 21, 78, ChannelEditorHelpText},
    {data::CommonDataTopic, 8, 29, 19, 78, CommonDataHelpText},
    {data::SaveDialogTopic, 11, 29, 23, 75, SaveDialogHelpText},
}};

}  // namespace

// Searches in table order, so if two entries had the same topic the first would be found.
const HelpScreen* FindHelpScreen(ui::i16 topic) {
  for (const HelpScreen& screen : HelpScreens) {
    if (screen.Topic == topic) return &screen;
  }
  return nullptr;
}

// A topic without a screen draws nothing and gives 0; otherwise the result is whatever the alert
// box returns.
ui::i16 ShowHelp(Session& session) {
  const HelpScreen* help = FindHelpScreen(session.state.HelpTopic);
  if (help == nullptr) return 0;
  // Mode 1: the lines flush left, cut at the box's right edge.
  return session.ui.ShowAlertBox(ui::print::LeftCut, help->Text,
                                 {help->Top, help->Left, help->Bottom, help->Right}, "OK", "", "");
}

}  // namespace rk570::editing
