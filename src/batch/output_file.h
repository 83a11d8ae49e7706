#pragma once
// Writing a command's result to the file named with -o.

#include <iosfwd>
#include <string>

#include "data/result.h"

namespace rk570::batch {

// Writes `text` as `file`, atomically as Save does: a temporary file beside
// it, flushed and renamed over it, so that a failure leaves the earlier file
// as it was. The name is taken exactly as typed (TEST.DAT is not test.dat
// here). False after a one-line message on `err`.
bool WriteOutputFile(const std::string& file, const std::string& text, std::ostream& err);

// Whether `file` can be written as WriteOutputFile writes it: its folder
// exists and may be written, and the name is a file that may be replaced or
// none yet. Else the failure says why ("the folder out does not exist", "it
// is a folder", ...). The write is begun and abandoned, so the answer is the
// file layer's own and nothing is left behind. "-" (the standard output)
// can always be written. A command whose result would be lost asks this
// before it starts.
Result<void> OutputCanBeWritten(const std::string& file);

// Flushes the standard output `out`. False after a one-line message on `err`
// when what was written to it did not get there (a full disk, a closed
// descriptor), so that a command never ends as if its result were written.
bool StandardOutputWritten(std::ostream& out, std::ostream& err);

// `text` to the standard output `out` when `output` is "-", else as
// WriteOutputFile writes it. False after a one-line message on `err`.
bool WriteCommandOutput(const std::string& output, const std::string& text, std::ostream& out,
                        std::ostream& err);

// Whether `a` and `b` both exist and are one file: the same device and
// inode, through links too.
bool SameFile(const std::string& a, const std::string& b);

// False after a one-line message on `err` when the output `output` is the
// same file as the input `input` (as the readers find it, "-" the standard
// input): the same device and inode, through links too. Replacing it would
// lose the input, so a command asks this before it writes anything.
bool OutputIsNotTheInput(const std::string& input, const std::string& output, std::ostream& err);

}  // namespace rk570::batch
