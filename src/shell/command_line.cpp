/*
 * Turns the words after the program's name into a filled CommandLine, or into a message with the
 * usage to print under it. One table of synopses supplies the usage text, the commands' help lines
 * and the test for what is a command's name. A Parser describes the options to CLI11, which writes
 * into the Parser's members; the chosen command's check then judges what was given and completes
 * the CommandLine. Unknown or misplaced words pass through CLI11 as leftovers and are worded here
 * afterwards. The order matters: "help COMMAND" is rewritten, the words are parsed, then come the
 * general options, the leftovers and the command's check.
 */
#include "shell/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "batch/channel_csv_commands.h"
#include "batch/jobs_command.h"
#include "batch/model_option.h"
#include "data/time_out.h"

namespace rk570::shell {

namespace {

// Leaves the usage empty: Parser::Parse adds it to whatever comes back without a line, so a
// refusal can be returned from any depth with its message alone.
ParsedCommandLine Fail(std::string message) { return {std::nullopt, std::move(message), {}}; }

// Each batch command's synopsis: the usage text lists them, and a command's
// own help opens with its own.
struct Synopsis {
  const char* name;
  const char* summary;  // its help's first line, and its line in the usage text
  // Read by code as well as printed: SummaryLines takes what stands before the first "-" or "[" as
  // the command's files, and TakesSeveralPorts looks for the text "--port DEVICE ...". A "-"
  // inside a file's name here would cut the label short.
  const char* arguments;
  const char* more = "";   // more lines of arguments, under the first
  const char* notes = "";  // lines under its summary in the usage text
};
// The order here is the order in the usage text. A name must be spelt as in its AddCommand call,
// since SynopsisOf finds the entry by it; members left out at the end of an entry are "".
constexpr Synopsis Synopses[] = {
    {"image", "print the radio data image of a data file", "FILE.DAT"},
    {"decode", "decode a radio data image (\"-\" reads standard input)",
     "IMAGE.TXT --model P1P2|P3"},
    {"report", "print the report of a data file", "FILE.DAT [--name NAME]"},
    {"ports", "list the serial devices and whether they open", "[--names] [DEVICE ...]"},
    {"read", "read the radio of each --port into a data file",
     "--port DEVICE [--port DEVICE ...] --model P1P2|P3",
     "[-o FILE.DAT] [--skip-bad-ports] [--trace FILE] [--no-backup]\n[--yes]"},
    {"program", "program one radio per --port at the same time",
     "FILE.DAT --port DEVICE [--port DEVICE ...]",
     "[--verify] [--repeat] [--skip-bad-ports] [--model P1P2|P3]\n"
     "[--yes] [--trace FILE] [--no-backup]"},
    {"verify", "read each --port's radio and compare it with the data file",
     "FILE.DAT --port DEVICE [--port DEVICE ...]",
     "[--skip-bad-ports] [--model P1P2|P3] [--trace FILE]\n[--no-backup] [--yes]"},
    {"diff", "the differences between two data files (exit 1 when any)", "A.DAT B.DAT"},
    {"export", "the channels of a data file as channel CSV", "FILE.DAT [-o FILE.CSV]"},
    {"import", "a data file from channel CSV (\"-\" reads standard input)",
     "FILE.CSV -o FILE.DAT [--model P1P2|P3] [--band UHF|VHF]",
     "[--timeout MIN] [--high-power-from WATTS]",
     "model P1P2, band from the frequencies and time-out OFF\nunless given"},
    {"check", "the data check of program, without a radio", "FILE.DAT|FILE.CSV [--band UHF|VHF]"},
    {"jobs", "the job record of backups/ as a table with totals",
     "[--since YYYY-MM-DD] [--file NAME] [--csv]"},
    {"help", "the usage, or a command's options", "[COMMAND]"},
};

// The reference is to the static table and stays valid for the whole run, which
// CommandHelpFormatter relies on when it keeps it.
const Synopsis& SynopsisOf(const std::string& name) {
  for (const Synopsis& synopsis : Synopses) {
    if (name == synopsis.name) return synopsis;
  }
  // Every AddCommand looks its name up while a Parser is being built, so a command without an
  // entry shows at once on any command line, not only when that command is run.
  throw std::logic_error("no synopsis for the command " + name);
}

// "rk570 NAME ARGUMENTS" after `lead` (7 columns: "usage: " or blanks).
std::string SynopsisLines(const Synopsis& synopsis, const std::string& lead) {
  // Its length is the indent of the further lines. For "read" that is 7 + 6 + 4 + 1 = 18 columns,
  // so they start exactly under the first argument.
  const std::string first = lead + "rk570 " + synopsis.name + " ";
  std::string text = first + synopsis.arguments + "\n";
  std::istringstream more(synopsis.more);
  for (std::string line; std::getline(more, line);) {
    text += std::string(first.size(), ' ') + line + "\n";
  }
  return text;
}

// "  diff A.DAT B.DAT the differences ...": the name and the files it takes
// (the arguments before the first option), the summary, then the notes.
std::string SummaryLines(const Synopsis& synopsis) {
  const std::string_view arguments = synopsis.arguments;
  std::string label = synopsis.name;
  // Without an option or bracket the search gives npos and the whole text is taken, as for "A.DAT
  // B.DAT". When the arguments start with one, as for read or jobs, nothing is left and the label
  // is the bare name.
  const std::string_view files = arguments.substr(0, arguments.find_first_of("-["));
  // The cut leaves the blank before the option, "FILE.CSV " for import, so trailing blanks go
  // before the label is measured. "diff A.DAT B.DAT" is 16 long and just fits its column; "check
  // FILE.DAT|FILE.CSV" is 23 and gets the summary on the next line.
  if (!files.empty()) label += " " + std::string(files.substr(0, files.find_last_not_of(' ') + 1));
  // A label too long for its column has the summary under it.
  label = label.size() > 16 ? label + "\n" + std::string(18, ' ')
                            : label + std::string(16 - label.size(), ' ');
  // The notes go on with the summary's sentence.
  std::string text = "  " + label + " " + synopsis.summary + (*synopsis.notes ? ";\n" : "\n");
  std::istringstream notes(synopsis.notes);
  // 19 blanks are the 2 before the label, its 16 columns and the 1 after it, so the notes line up
  // with the summary. The long label's 18 blanks and the same single blank lead to that column
  // too.
  for (std::string line; std::getline(notes, line);) text += std::string(19, ' ') + line + "\n";
  return text;
}

// Does the command take "--port DEVICE ..." (several ports)?
bool TakesSeveralPorts(const Synopsis& synopsis) {
  // Both parts are searched as one text, so it does not matter on which line the ports stand.
  // "[--port DEVICE ...]" matches, as the bracket lies outside the words looked for.
  const std::string arguments = std::string(synopsis.arguments) + " " + synopsis.more;
  return arguments.find("--port DEVICE ...") != std::string::npos;
}

// The usage printed under a mistake in a command's words.
std::string CommandUsage(const Synopsis& synopsis) {
  return SynopsisLines(synopsis, "usage: ") + "rk570 help " + synopsis.name +
         " lists its options\n";
}

// A command's help: its synopsis for the usage line, its positionals without
// CLI11's "..." (the synopsis says how many), and "--port DEVICE ..." only
// where the command takes several ports.
class CommandHelpFormatter final : public CLI::Formatter {
 public:
  explicit CommandHelpFormatter(const Synopsis& synopsis) : synopsis_(synopsis) {}
  // The application and name CLI11 passes are not used: the usage line comes from the same table
  // as the usage text, so the two cannot disagree.
  std::string make_usage(const CLI::App*, std::string) const override {
    return SynopsisLines(synopsis_, "Usage: ");
  }
  std::string make_option_opts(const CLI::Option* option) const override {
    // An empty text keeps CLI11's type and repeat marks off a positional; its name is printed
    // separately.
    if (option->get_positional()) return {};
    std::string text = CLI::Formatter::make_option_opts(option);
    constexpr std::string_view repeated = " ...";
    if (option->check_name("--port") && !TakesSeveralPorts(synopsis_) &&
        text.size() >= repeated.size() &&
        text.compare(text.size() - repeated.size(), repeated.size(), repeated) == 0) {
      text.resize(text.size() - repeated.size());
    }
    return text;
  }
  // CLI11 starts each line after a line end in the descriptions' column.
  std::string make_option_desc(const CLI::Option* option) const override {
    // The descriptions get what the names' column leaves of the 80: with a column of 30 they are
    // broken at 50.
    return BrokenBetweenWords(CLI::Formatter::make_option_desc(option),
                              HelpWidth - get_column_width());
  }

 private:
  static constexpr std::size_t HelpWidth = 80;

  // Fills lines greedily. At width 10, "aaaa bbbbb cc" gives "aaaa bbbbb" (4 + 1 + 5 = 10 still
  // fits) and then "cc" on a new line. A word longer than the width stands on a line of its own,
  // unbroken, and line ends or repeated blanks in the text become single breaks.
  static std::string BrokenBetweenWords(const std::string& text, std::size_t width) {
    std::string broken;
    std::size_t lineLength = 0;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
      if (lineLength > 0 && lineLength + 1 + word.size() > width) {
        broken += '\n';
        lineLength = 0;
      } else if (lineLength > 0) {
        broken += ' ';
        ++lineLength;
      }
      broken += word;
      lineLength += word.size();
    }
    return broken;
  }

  const Synopsis& synopsis_;
};

// The parser and the command line it fills. Each batch command is one
// subcommand with its options and a check of what was given; a new command
// is one more entry in AddCommands and one Action.
class Parser final {
 public:
  // Options are bound to members by reference and the callbacks capture this, so a Parser has to
  // stay where it was built. Nothing is parsed yet: a Parser can also be built just to ask which
  // options exist.
  Parser() {
    // rk570 --help prints UsageText, which describes these options; the
    // commands have their own help.
    app_.set_help_flag();
    // Words CLI11 does not know are collected instead of thrown as an error; FirstExtra reads them
    // and can say which command an option belongs to.
    app_.allow_extras();
    app_.add_option("--com1", line_.com1);
    app_.add_option("--com2", line_.com2);
    app_.add_option("--printer", line_.printer);
    app_.add_flag("--simulate", line_.simulate);
    // The callback runs when the option is given, so colourName_ tells "--colors" with an empty
    // value from no "--colors" at all. The name is judged after the parse, in ParseWords.
    app_.add_option("--colors", colours_)->each([this](const std::string& name) {
      colourName_ = name;
    });
    // A plain flag here, so the top level does not throw CallForHelp; ParseWords looks at it after
    // the parse.
    app_.add_flag("-h,--help", help_);
    app_.add_flag("--version", version_);
    // The same fields of line_ are bound again for the radio commands, so --trace and --no-backup
    // work before the command as well as after it.
    AddPortOptions(app_);
    // Options of a command given without one are named in the message.
    for (const char* option :
         {"--model", "--name", "--port", "-o", "--band", "--timeout", "--high-power-from"}) {
      // The value may be missing, so a bare "--model" is reported as misplaced and not as lacking
      // a value. CLI11 keeps a reference to the map's entry; a std::map does not move its entries
      // when others are added.
      app_.add_option(option, stray_[option])->expected(0, 1);
    }
    AddCommands();
  }

  ParsedCommandLine Parse(const std::vector<std::string>& arguments) {
    // The place equals the number of words when no command is named. The sum in the next test is
    // then too large, so arguments[at] is not read past the end.
    const std::size_t at = CommandWordIn(arguments);
    ParsedCommandLine parsed = at + 2 < arguments.size() && arguments[at] == "help"
                                   ? Fail("help takes at most one command")
                                   : ParseWords(WithHelpAsOption(arguments));
    if (!parsed.line) {
      // The command is looked for in the words as typed, because the parse may have failed before
      // CLI11 selected one. A mistake in a command's words thus shows that command's usage, any
      // other the full text.
      const Synopsis* command = CommandNamedIn(arguments);
      parsed.usage = command != nullptr ? CommandUsage(*command) : UsageText();
    }
    return parsed;
  }

 private:
  // How a command is carried out once CLI11 has accepted its words. The check gives the message to
  // refuse with, or nullopt to go on, and may also fill fields of line_.
  struct Command {
    CommandLine::Action action;
    std::function<std::optional<std::string>()> check;
  };

  ParsedCommandLine ParseWords(const std::vector<std::string>& arguments) {
    // Has to come before the parse, as CLI11 accepts a value on a flag and the form with "=" could
    // not be told from the flag afterwards.
    if (auto refused = RefuseFlagValues(arguments)) return Fail(*refused);
    // CLI11's parse of a vector takes the words from its back, so they are handed over last word
    // first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
      app_.parse(reversed);
    } catch (const CLI::CallForHelp&) {
      // Thrown for a command's own -h or --help. Returning here skips the command's check, so
      // "read -h" prints its help without asking for --port.
      line_.action = CommandLine::Action::Help;
      line_.help = HelpOfSelected();
      return {line_, {}, {}};
    } catch (const CLI::ArgumentMismatch& e) {
      // ArgumentMismatch is a kind of ParseError, so this handler must stand before the general
      // one. CLI11 puts its own name for the option before the first colon; AsTyped turns it back
      // into the user's spelling.
      return Fail("option " + AsTyped(OptionNamed(e.what()), arguments) + " needs a value");
    } catch (const CLI::ParseError& e) {
      return Fail(OneLine(e.what()));
    }
    // Judged before the top level's --help and --version, so an unknown colour name is refused
    // even beside them.
    if (colourName_) {
      line_.colours = terminal::ColourDepthNamed(*colourName_);
      if (!line_.colours) {
        return Fail("--colors takes 8, 16, 256 or truecolor, not \"" + *colourName_ + "\"");
      }
    }
    if (help_) {
      line_.action = CommandLine::Action::Help;
      line_.help = UsageText();
      return {line_, {}, {}};
    }
    if (version_) {
      line_.action = CommandLine::Action::Version;
      return {line_, {}, {}};
    }
    // Leftovers of the top level come first: a bare word here was meant as a command, and what
    // follows it cannot be judged without knowing which.
    if (auto extra = FirstExtra(app_, true)) return Fail(*extra);
    // Called without a filter this gives the commands found in the words; with {} as in OwnersOf
    // it gives those defined.
    const auto selected = app_.get_subcommands();
    if (selected.empty()) {
      for (const auto& [option, value] : stray_) {
        // Without a command nothing would use the option, so it is refused rather than dropped
        // silently.
        if (app_.count(option) > 0) return Fail(option + " belongs to a batch command");
      }
      return {line_, {}, {}};
    }
    CLI::App& command = *selected.front();
    // A command's option given before the command would be left unused.
    for (const auto& [option, value] : stray_) {
      if (app_.count(option) == 0) continue;
      // Two different mistakes: "--model P3 diff A B" names the commands that know --model, while
      // "--model P3 read" says that --model goes after read.
      if (command.get_option_no_throw(option) == nullptr) {
        return Fail(option + " belongs to the " + OwnersOf(option));
      }
      return Fail(option + " goes after the command: rk570 " + command.get_name() + " ... " +
                  option);
    }
    if (auto extra = FirstExtra(command, false)) return Fail(*extra);
    // AddCommand enters each command under the name it gives CLI11, so the name is found.
    const Command& chosen = commands_.at(command.get_name());
    line_.action = chosen.action;
    // Must run before line_ is copied into the answer: the checks store the file names, the model
    // and the help text there.
    if (auto refused = chosen.check()) return Fail(*refused);
    return {line_, {}, {}};
  }

  // Where the command is named: the first word that is neither an option
  // nor an option's value; the words' end when there is none.
  std::size_t CommandWordIn(const std::vector<std::string>& arguments) const {
    // True while the next word is the value of the option just passed.
    bool optionValue = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
      const std::string& word = arguments[i];
      // What follows "--" is not an option and is not taken for a command either, so the search
      // ends without one.
      if (word == "--") break;
      if (optionValue) {
        optionValue = false;
        continue;
      }
      // A lone "-" is not an option; it stands for standard input. "--trace=FILE" is one, but the
      // lookup below does not find it under that spelling, so no further word is skipped: its
      // value is already in the word.
      if (word.size() > 1 && word[0] == '-') {
        // An option whose value may be left out takes the next word unless
        // that is a command, as CLI11 does.
        const CLI::Option* option = app_.get_option_no_throw(word);
        const bool nextIsCommand =
            i + 1 < arguments.size() &&
            std::any_of(std::begin(Synopses), std::end(Synopses),
                        [&](const Synopsis& s) { return arguments[i + 1] == s.name; });
        // A flag has type size 0 and takes no word. --com1 needs a value and takes whatever
        // follows. --model here may go without: in "--model P3 diff" P3 is skipped and diff found,
        // in "--model diff" diff is the command itself.
        optionValue =
            option != nullptr && option->get_type_size() > 0 &&
            (option->get_expected_min() > 0 || (option->get_expected_max() > 0 && !nextIsCommand));
        continue;
      }
      return i;
    }
    return arguments.size();
  }
  // The command the words name; null when they name none.
  const Synopsis* CommandNamedIn(const std::vector<std::string>& arguments) const {
    // Options before the command are skipped with their values, so "--com1 read diff" names diff
    // and not read.
    const std::size_t at = CommandWordIn(arguments);
    if (at == arguments.size()) return nullptr;
    for (const Synopsis& synopsis : Synopses) {
      if (arguments[at] == synopsis.name) return &synopsis;
    }
    return nullptr;
  }
  // "help COMMAND" as "COMMAND --help", so that both print the same (CLI11
  // would take the name after "help" for the command to run).
  static std::vector<std::string> WithHelpAsOption(std::vector<std::string> arguments) {
    // A static function has no app_ to ask, so a temporary Parser supplies the option definitions.
    // It parses nothing, and the line_ being filled is left alone.
    const std::size_t at = Parser().CommandWordIn(arguments);
    // Exactly one word must follow help. With no command at all at + 2 exceeds the size, so the
    // first test keeps arguments[at] from being read.
    if (at + 2 != arguments.size() || arguments[at] != "help") return arguments;
    const std::string& topic = arguments[at + 1];
    const bool named = std::any_of(std::begin(Synopses), std::end(Synopses),
                                   [&](const Synopsis& s) { return topic == s.name; });
    if (!named) return arguments;  // help's own check refuses it
    // topic refers to the next element, so it has to be copied forward before that element is
    // overwritten; the other way round both words would become "--help".
    arguments[at] = topic;
    arguments[at + 1] = "--help";
    return arguments;
  }

  void AddPortOptions(CLI::App& app) {
    app.add_option("--trace", line_.trace, "append every byte on the line to FILE")
        ->type_name("FILE");
    app.add_flag("--no-backup", line_.noBackup, "keep no copy in backups/");
  }

  // The check is kept and runs after a successful parse, not here. The reference returned stays
  // valid as long as app_, which owns the command.
  CLI::App& AddCommand(const std::string& name, CommandLine::Action action,
                       std::function<std::optional<std::string>()> check) {
    CLI::App& command = *app_.add_subcommand(name, SynopsisOf(name).summary);
    // Not left to the setting on app_: the command gathers its own leftovers, which ParseWords
    // then reads from the command and not from the top level.
    command.allow_extras();
    // Unlike the top level's flag this one makes CLI11 throw CallForHelp, which ParseWords
    // catches.
    command.set_help_flag("-h,--help", "show this command's options");
    command.formatter(std::make_shared<CommandHelpFormatter>(SynopsisOf(name)));
    commands_[name] = {action, std::move(check)};
    return command;
  }

  // The command's files, named in its help as in its synopsis.
  void AddFiles(CLI::App& command, const std::string& name, const std::string& what) {
    // Commands share files_, as one command is run per command line. CLI11 accepts any number of
    // words for it; the checks count them and word the refusal.
    command.add_option(name, files_, what);
  }

  void AddModel(CLI::App& command, const std::string& help) {
    // Kept as text: ModelIfGiven turns it into line_.model after the parse, with this program's
    // own message for a bad name.
    command.add_option("--model", modelText_, help)->type_name("P1P2|P3");
  }

  // --port, --model, --trace and --no-backup of a command that talks to radios.
  void AddRadioOptions(CLI::App& command, const std::string& portHelp,
                       const std::string& modelHelp = "the radio's model (default: the file's)") {
    // One device per --port: the words after it are the command's file.
    command.add_option("--port", line_.ports, portHelp)
        ->type_name("DEVICE")
        ->allow_extra_args(false);
    AddModel(command, modelHelp);
    AddPortOptions(command);
    command.add_flag("--yes", line_.yes,
                     "take every instruction as done, without waiting for Enter");
  }

  void AddSkipBadPorts(CLI::App& command) {
    command.add_flag("--skip-bad-ports", line_.skipBadPorts,
                     "go on with the other ports when some cannot be used");
  }

  std::optional<std::string> OneFile(const std::string& command) {
    // Counts first and stores second, so line_.file is set when nullopt comes back;
    // InputFreeForPrompts depends on that.
    if (files_.size() != 1) return command + " takes exactly one file";
    line_.file = files_.front();
    return std::nullopt;
  }

  // --model's value, read by the one reading of model names.
  std::optional<std::string> ModelIfGiven(const CLI::App& command) {
    // nullopt means no objection, not that a model is known: line_.model stays as it was when the
    // option is absent.
    if (command.count("--model") == 0) return std::nullopt;
    line_.model = batch::ModelOption(modelText_);
    if (!line_.model)
      return "--model must be " + batch::ModelOptionSpellings() + ", not " + modelText_;
    return std::nullopt;
  }
  // A decoded image means nothing without the model: it is not guessed.
  std::optional<std::string> ModelRequired(const CLI::App& command) {
    if (command.count("--model") == 0) {
      return command.get_name() + " needs --model P1P2 or --model P3";
    }
    return ModelIfGiven(command);
  }

  // The prompts take their answers from standard input, so it cannot carry
  // the data file as well: its lines would be taken for Enter.
  std::optional<std::string> InputFreeForPrompts(const std::string& command) {
    // Reads line_.file, so OneFile must have run before. With --yes nothing is prompted for and
    // "-" is accepted.
    if (line_.file != "-" || line_.yes) return std::nullopt;
    return command +
           " reads the data file from standard input, which then cannot answer its "
           "prompts: add --yes";
  }

  // One --port or more, none given twice.
  std::optional<std::string> SeveralPorts(const std::string& command) {
    if (line_.ports.empty()) return command + " needs --port DEVICE";
    const auto& p = line_.ports;
    for (std::size_t i = 0; i < p.size(); ++i) {
      // Searches the ports before this one. With A, B, A the third search covers A and B, finds A
      // and refuses; for the first port the range is empty.
      if (std::find(p.begin(), p.begin() + static_cast<long>(i), p[i]) !=
          p.begin() + static_cast<long>(i)) {
        return "--port " + p[i] + " is given twice";
      }
    }
    return std::nullopt;
  }

  // --- The batch commands ------------------------------------------------
  // One AddCommand each, with its positionals (AddFiles), its options and
  // its check; a new command goes at the end of this list, and RunProgram
  // (program.cpp) sends its Action to the command's function.
  void AddCommands() {
    CLI::App& image =
        AddCommand("image", CommandLine::Action::Image, [this] { return OneFile("image"); });
    AddFiles(image, "FILE.DAT", "the data file");

    CLI::App& decode =
        AddCommand("decode", CommandLine::Action::Decode, [this]() -> std::optional<std::string> {
          if (auto refused = OneFile("decode")) return refused;
          // The check is built before AddCommand has returned the command, so it cannot capture
          // it; Named fetches it by name when the check runs.
          return ModelRequired(Named("decode"));
        });
    AddFiles(decode, "IMAGE.TXT", "the image text (\"-\": standard input)");
    AddModel(decode, "the radio's model");

    CLI::App& report =
        AddCommand("report", CommandLine::Action::Report, [this] { return OneFile("report"); });
    AddFiles(report, "FILE.DAT", "the data file");
    // The callback copies the name into line_, so line_.name is touched only when --name was
    // given.
    report.add_option("--name", name_, "the name printed in the report's heading")
        ->each([this](const std::string& name) { line_.name = name; });

    CLI::App& ports = AddCommand("ports", CommandLine::Action::Ports,
                                 [] { return std::optional<std::string>(); });
    // Fills the same list as --port does for the radio commands, but as positionals, and without a
    // check: no device at all is allowed.
    ports.add_option("DEVICE", line_.ports, "devices to look at besides those found");
    ports.add_flag("--names", line_.portNamesOnly,
                   "only the devices' names, one a line, without opening them");

    CLI::App& read =
        AddCommand("read", CommandLine::Action::Read, [this]() -> std::optional<std::string> {
          if (auto refused = SeveralPorts("read")) return refused;
          // One file per radio: each port's name in its own.
          if (line_.ports.size() > 1 && line_.output.find("{port}") == std::string::npos) {
            // "-o R.DAT" does for one port but is refused for two, which would both write to it.
            return "read with several ports needs -o with {port} in it (-o 'R-{port}.DAT')";
          }
          return ModelRequired(Named("read"));
        });
    AddRadioOptions(read, "a serial device with an interface box and radio (repeatable)",
                    "the radio's model (its data is decoded for it)");
    read.add_option("-o,--output", line_.output,
                    "the data file to write (default: standard output)")
        ->type_name("FILE.DAT");
    AddSkipBadPorts(read);

    CLI::App& program =
        AddCommand("program", CommandLine::Action::Program, [this]() -> std::optional<std::string> {
          // The order decides which message is seen when several things are wrong, and OneFile
          // must precede InputFreeForPrompts.
          if (auto refused = OneFile("program")) return refused;
          if (auto refused = SeveralPorts("program")) return refused;
          if (auto refused = InputFreeForPrompts("program")) return refused;
          return ModelIfGiven(Named("program"));
        });
    AddFiles(program, "FILE.DAT", "the data file");
    AddRadioOptions(program, "a serial device with an interface box and radio (repeatable)");
    AddSkipBadPorts(program);
    program.add_flag("--verify", line_.verify,
                     "read every radio back after the passes and compare it with what was sent");
    program.add_flag("--repeat", line_.repeat,
                     "batch after batch of radios on the same ports, until q and Enter");

    CLI::App& verify =
        AddCommand("verify", CommandLine::Action::Verify, [this]() -> std::optional<std::string> {
          if (auto refused = OneFile("verify")) return refused;
          if (auto refused = SeveralPorts("verify")) return refused;
          if (auto refused = InputFreeForPrompts("verify")) return refused;
          return ModelIfGiven(Named("verify"));
        });
    AddFiles(verify, "FILE.DAT", "the data file");
    AddRadioOptions(verify, "a serial device with an interface box and radio (repeatable)");
    AddSkipBadPorts(verify);

    CLI::App& diff =
        AddCommand("diff", CommandLine::Action::Diff, [this]() -> std::optional<std::string> {
          if (files_.size() != 2) return "diff takes exactly two files";
          line_.file = files_[0];
          line_.secondFile = files_[1];
          return std::nullopt;
        });
    // A single positional whose name has a blank in it: both words land in files_ in the order
    // typed, and the check splits them into file and secondFile.
    AddFiles(diff, "A.DAT B.DAT", "the two data files");

    CLI::App& exportCommand = AddCommand("export", CommandLine::Action::Export, [this] {
      if (auto refused = OneFile("export")) return refused;
      return OutputNamed(*exportCommand_, false);
    });
    // Set after AddCommand has returned. The check above already uses the pointer, but is not run
    // until a command line has been parsed, so it is not null by then.
    exportCommand_ = &exportCommand;
    AddFiles(exportCommand, "FILE.DAT", "the data file");
    exportCommand
        .add_option("-o,--output", line_.output, "the CSV to write (default: standard output)")
        ->type_name("FILE.CSV");

    CLI::App& importCommand =
        AddCommand("import", CommandLine::Action::Import, [this]() -> std::optional<std::string> {
          if (auto refused = OneFile("import")) return refused;
          if (auto refused = OutputNamed(*importCommand_, true)) return refused;
          if (auto refused = ModelIfGiven(*importCommand_)) return refused;
          if (auto refused = BandIfGiven()) return refused;
          // The text is tested here and kept as typed; the number is not stored, so whoever uses
          // line_.timeout reads it again. The same goes for --high-power-from, --band and --since.
          if (line_.timeout && !batch::TimeOutOption(*line_.timeout)) {
            return "--timeout must be " + data::TimeOutValuesText() + ", not " + *line_.timeout;
          }
          if (line_.highPowerFrom && !batch::HighPowerFromOption(*line_.highPowerFrom)) {
            return "--high-power-from must be a number of watts above 0, not " +
                   *line_.highPowerFrom;
          }
          return std::nullopt;
        });
    importCommand_ = &importCommand;
    AddFiles(importCommand, "FILE.CSV", "the channel CSV (\"-\": standard input)");
    importCommand.add_option("-o,--output", line_.output, "the data file to write")
        ->type_name("FILE.DAT");
    AddModel(importCommand, "the radio's model (default: P1P2)");
    AddBand(importCommand);
    importCommand.add_option("--timeout", timeout_, "the time-out time in minutes (default: OFF)")
        ->type_name("MIN")
        ->each([this](const std::string& timeout) { line_.timeout = timeout; });
    importCommand
        .add_option("--high-power-from", highPowerFrom_,
                    "a Power in watts is High from WATTS up, Low below (default: 2)")
        ->type_name("WATTS")
        ->each([this](const std::string& watts) { line_.highPowerFrom = watts; });

    CLI::App& check =
        AddCommand("check", CommandLine::Action::Check, [this]() -> std::optional<std::string> {
          if (auto refused = OneFile("check")) return refused;
          return BandIfGiven();
        });
    AddFiles(check, "FILE.DAT|FILE.CSV", "the data file or channel CSV (\"-\": standard input)");
    AddBand(check);

    CLI::App& jobs =
        AddCommand("jobs", CommandLine::Action::Jobs, [this]() -> std::optional<std::string> {
          if (line_.since && !batch::IsJobDate(*line_.since)) {
            return "--since must be a date YYYY-MM-DD, not " + *line_.since;
          }
          return std::nullopt;
        });
    jobs.add_option("--since", since_, "only the jobs of that day and after")
        ->type_name("YYYY-MM-DD")
        ->each([this](const std::string& day) { line_.since = day; });
    jobs.add_option("--file", jobFile_, "only the jobs with this data file")
        ->type_name("NAME")
        ->each([this](const std::string& name) { line_.jobFile = name; });
    jobs.add_flag("--csv", line_.csv, "the record's lines as they are");

    // "help COMMAND" has become "COMMAND --help" before parsing (see Parse).
    CLI::App& help =
        AddCommand("help", CommandLine::Action::Help, [this]() -> std::optional<std::string> {
          if (files_.size() > 1) return "help takes at most one command";
          // "help read" has become "read --help" by now, so a name left here is not in Synopses:
          // "help foo" ends as "unknown command foo".
          if (files_.size() == 1) return "unknown command " + files_.front();
          line_.help = UsageText();
          return std::nullopt;
        });
    AddFiles(help, "COMMAND", "the command whose options to print");
  }

  void AddBand(CLI::App& command) {
    command.add_option("--band", band_, "the CSV's band (default: from the frequencies)")
        ->type_name("UHF|VHF")
        ->each([this](const std::string& band) { line_.band = band; });
  }

  std::optional<std::string> BandIfGiven() {
    if (line_.band && !batch::BandOption(*line_.band)) {
      return "--band must be UHF or VHF, not " + *line_.band;
    }
    return std::nullopt;
  }

  CLI::App& Named(const std::string& command) { return *app_.get_subcommand(command); }

  // -o of export and import: a file name when given; import must have one.
  std::optional<std::string> OutputNamed(const CLI::App& command, bool required) {
    // The check asks whether -o was given, not whether line_.output holds something, so -o with an
    // empty name gets its own message and does not pass for standard output.
    if (command.count("-o") == 0) {
      if (required) return command.get_name() + " needs -o FILE.DAT";
      return std::nullopt;
    }
    if (line_.output.empty()) return "-o needs a file name";
    return std::nullopt;
  }

  // A flag takes no value: "--help=x" is not the flag.
  std::optional<std::string> RefuseFlagValues(const std::vector<std::string>& arguments) {
    for (const std::string& word : arguments) {
      if (word == "--") break;
      // A flag added to any command belongs in this list too. Otherwise CLI11 would take a form
      // such as "--yes=false" as the flag with a value.
      for (const char* flag : {"--help", "--version", "--simulate", "--no-backup", "--names",
                               "--yes", "--skip-bad-ports", "--csv", "--verify", "--repeat"}) {
        if (word.rfind(std::string(flag) + "=", 0) == 0) return "unknown option " + word;
      }
    }
    return std::nullopt;
  }

  // What CLI11 left over: an unknown option, a command where none is
  // known, or an option that belongs to another command.
  std::optional<std::string> FirstExtra(const CLI::App& app, bool topLevel) {
    // Reports the first leftover and stops, so one mistake is shown at a time; nullopt means
    // nothing was left over.
    for (const std::string& word : app.remaining()) {
      if (word.rfind("--", 0) == 0) {
        // The value is cut off for the search: "diff --port=X A B" is answered with "--port
        // belongs to the read, program and verify commands".
        const std::string name = word.substr(0, word.find('='));
        if (auto owners = OwnersOf(name); !owners.empty()) {
          return name + " belongs to the " + owners;
        }
        return "unknown option " + word;
      }
      if (word.size() > 1 && word[0] == '-') {
        // A group of short options ("-xy") is named by its first letter.
        const std::string name = word.substr(0, 2);
        // With "diff -oX" the name is "-o", which read, export and import know.
        if (auto owners = OwnersOf(name); !owners.empty()) {
          return name + " belongs to the " + owners;
        }
        return "unknown option " + name;
      }
      if (topLevel) return "unknown command " + word;
      // read and jobs define no positional, so a bare word ends up here; the message points to the
      // option that takes the name.
      if (app.get_name() == "read") return "read takes no file (-o FILE names the output)";
      if (app.get_name() == "jobs") return "jobs takes no file (--file NAME picks a file's jobs)";
      return app.get_name() + " takes exactly one file";
    }
    return std::nullopt;
  }

  // "decode command", "read, program and verify commands": where an option
  // is known.
  std::string OwnersOf(const std::string& option) {
    std::vector<std::string> owners;
    // The empty filter gives every defined command, in the order AddCommands adds them, whether or
    // not it was typed.
    for (const CLI::App* command : app_.get_subcommands({})) {
      if (command->get_option_no_throw(option) != nullptr) owners.push_back(command->get_name());
    }
    // Empty text is the sign that no command knows the option; FirstExtra then calls it unknown.
    if (owners.empty()) return {};
    std::string text = owners.front();
    for (std::size_t i = 1; i < owners.size(); ++i) {
      text += (i + 1 == owners.size() ? " and " : ", ") + owners[i];
    }
    return text + (owners.size() == 1 ? " command" : " commands");
  }

  std::string HelpOfSelected() {
    const auto selected = app_.get_subcommands();
    if (selected.empty()) return UsageText();
    // CLI11 has already marked the command as selected when it throws for -h, so its help, laid
    // out by CommandHelpFormatter, can be found here.
    return selected.front()->help("rk570");
  }

  // An option's name as the command line spelt it: "-o" where CLI11 names
  // "--output".
  std::string AsTyped(const std::string& name, const std::vector<std::string>& arguments) {
    // The top level is searched first, then the commands. An application that does not know the
    // name is passed over, as app_ is for "--output".
    std::vector<const CLI::App*> apps{&app_};
    for (const CLI::App* command : app_.get_subcommands({})) apps.push_back(command);
    for (const CLI::App* app : apps) {
      const CLI::Option* option = app->get_option_no_throw(name);
      if (option == nullptr) continue;
      // From the last word back, with any "=value" cut off, so the latest spelling wins. If no
      // word matches, as when a value is glued to "-o", CLI11's name is used.
      for (auto word = arguments.rbegin(); word != arguments.rend(); ++word) {
        const std::string typed = word->substr(0, word->find('='));
        if (typed.size() > 1 && typed[0] == '-' && option->check_name(typed)) return typed;
      }
    }
    return name;
  }
  // Without a colon find gives npos and the whole text is returned.
  static std::string OptionNamed(const std::string& what) { return what.substr(0, what.find(':')); }
  static std::string OneLine(std::string text) {
    // Line ends become blanks first, so the loop below also removes those that stood at the end of
    // the message.
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }

  CLI::App app_{"", "rk570"};
  CommandLine line_;
  bool help_ = false;
  bool version_ = false;
  std::vector<std::string> files_;
  // This text and the similar ones below are where CLI11 stores a value; the callbacks copy it
  // into line_ when the option is given, which keeps "not given" apart from an empty value.
  std::string name_;
  std::string band_;
  std::string colours_;
  std::optional<std::string> colourName_;
  std::string timeout_;
  std::string since_;
  std::string jobFile_;
  std::string modelText_;
  std::string highPowerFrom_;
  CLI::App* exportCommand_ = nullptr;
  CLI::App* importCommand_ = nullptr;
  // The values are not used: ParseWords asks app_ which of these options were given. The entries
  // must exist as long as app_ refers to them.
  std::map<std::string, std::string> stray_;
  std::map<std::string, Command> commands_;
};

}  // namespace

std::string UsageText() {
  std::string text =
      "usage: rk570 [--com1 DEVICE] [--com2 DEVICE] [--printer PATH] [--simulate]\n"
      "             [--colors 8|16|256|truecolor] [--trace FILE] [--no-backup]\n";
  // The lead of seven blanks is as wide as "usage: ", so the commands line up under the first
  // line. Both loops walk the same table, so a new entry shows up in the synopses and in the
  // summaries.
  for (const Synopsis& synopsis : Synopses) text += SynopsisLines(synopsis, "       ");
  text +=
      "       rk570 -h | --help | --version | COMMAND -h | COMMAND --help\n"
      "\n"
      "Without a command the full-screen programming tool starts in the current\n"
      "directory.\n"
      "  --com1 DEVICE    serial device used as COM1 (default /dev/ttyS0)\n"
      "  --com2 DEVICE    serial device used as COM2 (default /dev/ttyS1)\n"
      "  --printer PATH   printer device, a file to append to, or \"|command\"\n"
      "                   (default /dev/lp0)\n"
      "  --simulate       a simulated interface box and radio stand in for COM1\n"
      "  --colors N       colours the terminal shows: 8, 16, 256 or truecolor\n"
      "                   (default: found from COLORTERM and TERM)\n"
      "  --trace FILE     append every byte on the serial line to FILE\n"
      "  --no-backup      keep no copy of what is read or programmed in backups/\n";
  for (const Synopsis& synopsis : Synopses) text += SummaryLines(synopsis);
  // This is text alone: a change to the exit statuses has to be made here as well as where they
  // are returned.
  return text +
         "\n"
         "Exit status: 0 done (diff, verify: the data are the same), 1 failed (diff,\n"
         "verify: the data differ), 2 usage error (diff, verify: also a file or a read\n"
         "that failed), 130 stopped by Ctrl-C, SIGTERM or SIGHUP (read, program,\n"
         "verify).\n";
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  // Built anew for each call: line_, files_ and the flags are not reset between parses, so a
  // second parse with the same object could carry values over.
  Parser parser;
  return parser.Parse(arguments);
}

}  // namespace rk570::shell
