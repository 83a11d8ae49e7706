/*
 * Turns a model typed on the command line into its number and lists the accepted spellings for a
 * refusal. Both functions walk the same table, so an entry added there is accepted and listed
 * together, in the table's order.
 */
#include "batch/model_option.h"

#include <iterator>

#include "data/programming_data.h"
#include "data/text_rules.h"

namespace rk570::batch {

namespace {

struct ModelSpelling {
  std::string_view Text;
  std::int16_t Model;
};
// The model box says "P1/P2"; labels and order forms say P1, P2 or P1P2.
constexpr ModelSpelling ModelSpellingTable[] = {
    {"P1P2", data::P1P2}, {"P1/P2", data::P1P2}, {"P1", data::P1P2},
    {"P2", data::P1P2},   {"P3", data::P3},
};

}  // namespace

std::string ModelOptionSpellings() {
  std::string text;
  const std::size_t count = std::size(ModelSpellingTable);
  for (std::size_t i = 0; i < count; ++i) {
    // With five entries, " or " goes before the last (i = 4) and a comma before i = 1 to 3.
    if (i > 0) text += i + 1 == count ? " or " : ", ";
    text += ModelSpellingTable[i].Text;
  }
  return text;
}

std::optional<std::int16_t> ModelOption(std::string_view text) {
  for (const ModelSpelling& spelling : ModelSpellingTable) {
    if (data::SameIgnoringCase(text, spelling.Text)) return spelling.Model;
  }
  return std::nullopt;
}

}  // namespace rk570::batch
