#pragma once
// `rk570 image FILE.DAT` and `rk570 decode IMAGE.TXT --model P1P2|P3`, and
// the way between a data file and its image that program, verify and read
// take too.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "data/programming_data.h"
#include "transfer/radio_image.h"

namespace rk570::batch {

// A data file as it would be programmed: its data (the model when given,
// else the file's, P1/P2 when it holds neither) and the image it gives;
// false after a message when it cannot be read or fails the data check
// (naming the channel).
bool LoadProgrammingData(const std::string& file, std::optional<std::int16_t> model,
                         data::ProgrammingData& data, transfer::RadioImage& image,
                         std::ostream& err);

// The image a data file's data gives as program and verify build it (for
// `model` when given, else the data's, P1/P2 when it holds neither; the
// model is set in `data`); nothing after a message on `err` ("rk570:
// SUBJECT: ...") when the data fails the data check.
std::optional<transfer::RadioImage> ImageToProgram(data::ProgrammingData& data,
                                                   std::optional<std::int16_t> model,
                                                   std::string_view subject, std::ostream& err);

// The data a radio image holds for `model`; the rest as a cleared data file
// has it.
data::ProgrammingData DataOfImage(const transfer::RadioImage& image, std::int16_t model);

// Whether the data decoded from a radio or an image (for `data.Model`) lies
// in its band, every frequency of it: a radio read for the wrong model
// comes back with its receive frequencies 23.15 MHz off. True when it does;
// else false after a message on `err` ("rk570: SUBJECT: ...") naming the
// first channel outside, the model it was decoded for and the other one.
bool DecodedDataInBand(const data::ProgrammingData& data, std::string_view subject,
                       std::ostream& err);

// Whether the data file that a read of `image` for `model` writes gives the
// radio back its own image when programmed, in every bit the file holds. A
// P1/P2 radio read as a P3 can stay in its band and still not: its simplex
// flags no longer match. True when it does; else false after a message on
// `err` naming the first differing offset as verify would, with the other
// model as a hint when that one gives the image back.
bool FileGivesTheImageBack(const transfer::RadioImage& image, std::int16_t model,
                           std::string_view subject, std::ostream& err);

// The checks a read or a decode of `image` for `model` makes of what it
// decoded: in its band, then that its file gives the image back (the second
// only when the first passes: one message).
bool DecodedImageSound(const transfer::RadioImage& image, std::int16_t model,
                       std::string_view subject, std::ostream& err);

int RunImageCommand(const std::string& file, std::ostream& out, std::ostream& err);
// file "-" reads the standard input `in`.
int RunDecodeCommand(const std::string& file, std::int16_t model, std::istream& in,
                     std::ostream& out, std::ostream& err);

}  // namespace rk570::batch
