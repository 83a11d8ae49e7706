/*
 * Compares the whole text, case included: "p3" and "" both give nothing, leaving the fallback to
 * the caller.
 */
#include "batch/model_option.h"

#include "data/programming_data.h"

namespace rk570::batch {

std::optional<std::int16_t> ModelOption(std::string_view text) {
  if (text == "P1P2") return data::P1P2;
  if (text == "P3") return data::P3;
  return std::nullopt;
}

}  // namespace rk570::batch
