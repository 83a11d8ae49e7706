// The selector values of the editors: the time-out forms and, on a window,
// the blanking and colours of the tone selectors and labels.
#include "editing/tone_selection.h"

#include <gtest/gtest.h>

#include <string>

namespace rk570::editing {
namespace {

struct TimeOutCase {
  double value;
  const char* text;
};

TEST(ValueFieldText, TimeOutFormsInAWidthOfThree) {
  const TimeOutCase cases[] = {
      {0.0, "OFF"},   {0.5, " .5 "},  {1.0, " 1 "},    {1.5, " 1.5 "},
      {8.5, " 8.5 "}, {8.0, " 8 "},   {12.25, " 12. "},
  };
  for (const TimeOutCase& c : cases) {
    EXPECT_EQ(ValueFieldText(3, 3, 0, c.value), c.text) << "value " << c.value;
  }
}

}  // namespace
}  // namespace rk570::editing
