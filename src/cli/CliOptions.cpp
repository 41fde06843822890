/*
 * Keeps the table of commands and turns argv into Arguments by that table. FindCommandSpec picks a
 * command's entry, and ParseArguments reads the words from argv[first] on against it, while
 * Synopsis joins the usage lines of the same entries into the help text. Errors come back as
 * translated text, not as exceptions, and an empty string means success. The parser judges form
 * alone: whether a value such as a format name makes sense is left to the command that reads it.
 */
#include "cli/CliOptions.h"

#include <QCoreApplication>

#include "model/MessageText.h"

namespace polvec::cli {
namespace {

// Looks up a text that the table holds untranslated. QT_TRANSLATE_NOOP merely marks a literal for
// the translators, so the context "CliOptions" has to be the same there and here, or the lookup
// falls back to the source text.
QString Tr(const char* text) { return QCoreApplication::translate("CliOptions", text); }

std::string Text(const QString& s) { return s.toStdString(); }

// Both help spellings are flags, so "--help=x" is refused like a value on any other flag. They are
// kept outside the table, and FindOption tries them first.
const OptionSpec kHelp = {"--help", false};
const OptionSpec kShortHelp = {"-h", false};

// Names match whole and by case: "--Key" or "--form" finds nothing. The pointer leads into the
// command's own option list or to the two help constants, so it is good for as long as `command`
// is.
const OptionSpec* FindOption(const CommandSpec& command, std::string_view name) {
  if (name == kHelp.name) return &kHelp;
  if (name == kShortHelp.name) return &kShortHelp;
  for (const OptionSpec& option : command.options) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

}  // namespace

// Built on the first call and kept until the program ends, so pointers into it stay good. An
// option written as {"--key"} takes a value by default, {"--rtf", false} is a flag, and the third
// field set to false keeps a spelling out of the usage. A limit of static_cast<size_t>(-1) is the
// largest size_t, in effect no limit. The usage text and the option list are separate, so a new
// option has to be added to both.
const std::vector<CommandSpec>& CliCommandSpecs() {
  static const std::vector<CommandSpec> kCommands = {
      {"analyze",
       "polvec-cli analyze FILE.cry [--key K] [--format text|marked|rtf|html|pdf [--with-charts] [--with-overview]]\n"
       "                      [--output FILE] [--results DIR] [--chart 12|13|23|overview [--gif F.gif]\n"
       "                      [--png F.png [--scale 1|2|3]] [--svg F.svg] [--pdf F.pdf] [--json F.json (overview)]]\n"
       "                      [--norms NORMS.json]",
       {{"--key"},
        {"--format"},
        {"--with-charts", false},
        {"--with-overview", false},
        {"--output"},
        {"--results"},
        {"--chart"},
        {"--gif"},
        {"--png"},
        {"--svg"},
        {"--pdf"},
        {"--scale"},
        {"--json"},
        {"--norms"}},
       1,
       QT_TRANSLATE_NOOP("CliOptions", "analyze takes one data file")},
      {"random",
       "polvec-cli random [--seed N] [--format text|marked|rtf|html|pdf [--with-charts] [--with-overview]]\n"
       "                      [--output FILE] [--results DIR] [--chart 12|13|23|overview [--gif F.gif]\n"
       "                      [--png F.png [--scale 1|2|3]] [--svg F.svg] [--pdf F.pdf] [--json F.json (overview)]]",
       {{"--seed"},
        {"--format"},
        {"--with-charts", false},
        {"--with-overview", false},
        {"--output"},
        {"--results"},
        {"--chart"},
        {"--gif"},
        {"--png"},
        {"--svg"},
        {"--pdf"},
        {"--scale"},
        {"--json"}},
       0,
       QT_TRANSLATE_NOOP("CliOptions", "random takes no data file")},
      {"compare",
       "polvec-cli compare A.cry B.cry [--key K] [--format text|marked|rtf|html|json] [--output FILE]\n"
       "                      [--chart 12|13|23|overview [--gif F.gif] [--png F.png [--scale N]] [--svg F.svg]\n"
       "                      [--pdf F.pdf]] [--norms NORMS.json]",
       {{"--key"},
        {"--format"},
        {"--output"},
        {"--chart"},
        {"--gif"},
        {"--png"},
        {"--svg"},
        {"--pdf"},
        {"--scale"},
        {"--norms"}},
       2,
       QT_TRANSLATE_NOOP("CliOptions", "compare takes two data files, A and B")},
      {"write-cry",
       "polvec-cli write-cry --input DESCRIPTION --output FILE.cry [--key K]",
       {{"--input"}, {"--output"}, {"--key"}},
       0,
       QT_TRANSLATE_NOOP("CliOptions", "write-cry takes no file besides --input and --output")},
      {"batch",
       "polvec-cli batch FILES_OR_FOLDERS... --out DIR [--jobs N] [--key K] [--rtf] [--pdf [--with-charts]]\n"
       "                      [--chart 12|13|23|overview [--chart-format gif|png|svg|pdf]] [--group-report [--html]]\n"
       "                      [--csv rfc|excel] [--no-xlsx] [--norms NORMS.json]",
       // --gif N: the earlier spelling of --chart N.
       {{"--out"},
        {"--jobs"},
        {"--key"},
        {"--rtf", false},
        {"--gif", true, false},
        {"--chart"},
        {"--chart-format"},
        {"--pdf", false},
        {"--with-charts", false},
        {"--group-report", false},
        {"--html", false},
        {"--csv"},
        {"--no-xlsx", false},
        {"--norms"}},
       static_cast<size_t>(-1),
       QT_TRANSLATE_NOOP("CliOptions", "batch takes any number of files and folders")},
      {"norms",
       "polvec-cli norms build FILES_OR_FOLDERS... --name NAME [--by LABEL[,LABEL]] [--key K]\n"
       "       polvec-cli norms export NORMS.json\n"
       "       polvec-cli norms import FILE.csv|FILE.xlsx\n"
       "         build, export and import take --out NEW_FILE (NORMS.json; FILE.csv or FILE.xlsx for export)\n"
       "       polvec-cli norms show NORMS.json [--output FILE]",
       {{"--name"}, {"--by"}, {"--out"}, {"--key"}, {"--output"}},
       static_cast<size_t>(-1),
       QT_TRANSLATE_NOOP("CliOptions", "norms takes build, show, export or import and then files and folders")},
      {"invite",
       "polvec-cli invite {--code CODE [--name \"FULL NAME\"] | --codes CODES.csv} [--shuffle] --out FILE.html|FOLDER\n"
       "                      [--key K]",
       {{"--code"}, {"--codes"}, {"--name"}, {"--shuffle", false}, {"--out"}, {"--key"}},
       0,
       QT_TRANSLATE_NOOP("CliOptions", "invite takes no file besides --out")},
      {"import",
       "polvec-cli import ANSWERS|- [--output FILE.cry] [--again] [--key K]",
       {{"--output"}, {"--again", false}, {"--key"}},
       1,
       QT_TRANSLATE_NOOP("CliOptions", "import takes one answer file")},
      {"invitations",
       "polvec-cli invitations [--withdraw ID]",
       {{"--withdraw"}},
       0,
       QT_TRANSLATE_NOOP("CliOptions", "invitations takes no file")},
  };
  return kCommands;
}

const CommandSpec* FindCommandSpec(std::string_view name) {
  for (const CommandSpec& command : CliCommandSpecs()) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

// Only the first line of a usage gets these two spaces; its further lines bring their own
// indentation from the table.
std::string Synopsis() {
  std::string text;
  for (const CommandSpec& command : CliCommandSpecs()) {
    text += "  ";
    text += command.usage;
    text += '\n';
  }
  return text;
}

// Knows the names of all formats, lower case only. A result does not mean that the command at hand
// accepts the format: compare gets Pdf from here and then refuses it.
std::optional<ReportFormat> ReportFormatNamed(std::string_view name) {
  static constexpr std::pair<std::string_view, ReportFormat> kNames[] = {
      {"text", ReportFormat::Text}, {"marked", ReportFormat::Marked}, {"rtf", ReportFormat::Rtf},
      {"html", ReportFormat::Html}, {"pdf", ReportFormat::Pdf},       {"json", ReportFormat::Json}};
  for (const auto& [text, format] : kNames) {
    if (name == text) return format;
  }
  return std::nullopt;
}

// Fills `out` as it goes and does not clear it first. The caller should pass a fresh object, since
// entries already there count towards the limit and as repeated options; after an error it holds
// what was read so far.
std::string ParseArguments(int argc, char** argv, int first, const CommandSpec& command, Arguments& out) {
  bool optionsEnded = false;
  for (int i = first; i < argc; ++i) {
    const std::string arg = argv[i];
    // A lone "-" is a positional argument, as import needs for its ANSWERS, and so is an empty
    // word. After "--" this holds for whatever follows: "batch -- --odd" takes "--odd" as a file.
    if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
      // Tested before the push: with a limit of 1, a.cry is stored at size 0 and b.cry is refused
      // at size 1. Too few arguments pass here, so a command has to check its own minimum.
      if (out.positional.size() == command.maxPositional) {
        // Both texts go into one arg() call, which replaces the markers in a single pass, so a
        // "%2" within a file name stays as it is.
        return Text(QCoreApplication::translate("CliOptions", "%1; %2 is one too many")
                        .arg(Tr(std::string(command.positionalRule).c_str()), QString::fromStdString(Quoted(arg))));
      }
      out.positional.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // Only words with two dashes are split, and at the first "=": "--name=a=b" gives the value
    // "a=b". "-h=1" is looked up whole and so is an unknown option. With npos, substr returns the
    // entire word.
    const size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
    const std::string name = arg.substr(0, equals);
    const OptionSpec* option = FindOption(command, name);
    if (!option) {
      return Text(QCoreApplication::translate("CliOptions", "%1 has no option %2")
                      .arg(QString::fromUtf8(command.name.data(), static_cast<int>(command.name.size())),
                           QString::fromStdString(Quoted(name))));
    }
    // Repeats are found by spelling, so flags count too, while -h beside --help is no repeat.
    if (out.has(name))
      return Text(
          QCoreApplication::translate("CliOptions", "option %1 is given twice").arg(QString::fromStdString(name)));
    std::string value;
    if (!option->takesValue) {
      // "--rtf=" is refused as well, since the sign itself is what counts, not the text after it.
      if (equals != std::string::npos)
        return Text(
            QCoreApplication::translate("CliOptions", "option %1 takes no value").arg(QString::fromStdString(name)));
    } else if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < argc && std::string_view(argv[i + 1]).substr(0, 2) != "--") {
      // Moving i on keeps the loop from reading the value again as an argument. One leading dash
      // is allowed, so "--output -" and "--seed -5" both work.
      value = argv[++i];
    } else {
      // A value that starts with "--" is most likely a forgotten value; such a
      // name can still be given as --name=value.
      return Text(
          QCoreApplication::translate("CliOptions", "option %1 needs a value").arg(QString::fromStdString(name)));
    }
    // Catches "--key=" and an empty quoted word. After this, an option that takes a value is never
    // stored with an empty one.
    if (option->takesValue && value.empty()) {
      return Text(
          QCoreApplication::translate("CliOptions", "option %1 needs a value").arg(QString::fromStdString(name)));
    }
    // A flag is stored with an empty value, so commands must ask has() for it, not value().
    out.options[name] = std::move(value);
  }
  return {};
}

}  // namespace polvec::cli
