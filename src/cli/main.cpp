// polvec-cli: the analysis without a window, for batches and scripts.

#include <QCoreApplication>
#include <iostream>
#include <string>

#include "cli/BatchCommand.h"
#include "cli/ChartExport.h"
#include "cli/CliCommands.h"
#include "cli/CliOptions.h"
#include "cli/CliOutput.h"
#include "cli/CompareCommand.h"
#include "cli/NormsCommand.h"
#include "generated/ProgramInfo.h"
#include "l10n/Translations.h"
#include "model/MessageText.h"

namespace {

// What the commands do, a paragraph each, in the user's language.
const char* const kDescription[] = {
    QT_TRANSLATE_NOOP("polvec-cli",
                      "analyze and random run the Open and Random commands of the window: the report goes to\n"
                      "standard output (or --output), the distance file to the Results folder beside the program,\n"
                      "the one polvec.ini names (the installed package: ~/Polvec/Results) or --results. Report\n"
                      "numbers use the decimal separator of the locale (LC_ALL, LC_NUMERIC, LANG). The data file\n"
                      "key comes from --key, else from polvec.ini beside the program, else the default.\n"),
    QT_TRANSLATE_NOOP("polvec-cli",
                      "--format pdf writes the report on A4 landscape pages with a running header and page\n"
                      "numbers; --with-charts appends the three factor planes, one per page.\n"),
    QT_TRANSLATE_NOOP("polvec-cli",
                      "--chart also draws the factor chart of that pair (Factors [1-2], [1-3], [2-3]) as the\n"
                      "window shows it, concept list hidden, and writes it as a GIF, PNG (at --scale times the\n"
                      "screen size), SVG or PDF picture; no display is needed for any output.\n"),
    QT_TRANSLATE_NOOP("polvec-cli",
                      "compare reports how result B differs from result A (a retest, or another person): the\n"
                      "concept means, the value ranks, the agreement, the distances and the movement of each\n"
                      "concept; --format json gives the same figures for scripts. No distance file is written.\n"
                      "With --chart it also draws the shift chart of that pair: A's points hollow, B's filled,\n"
                      "an arrow from A to B, labels for the five concepts that moved most.\n"),
    QT_TRANSLATE_NOOP("polvec-cli",
                      "write-cry makes a data file from a text description: nine header lines (date, code, full\n"
                      "name, three label and value pairs), then 32 rows of 18 ratings separated by blanks.\n"),
    QT_TRANSLATE_NOOP("polvec-cli",
                      "batch analyses every .cry file named or found in the folders (searched recursively) on N\n"
                      "threads (default: all cores) and writes into DIR each subject's distance file (and with\n"
                      "--rtf and --pdf its report, with --chart its chart), summary.csv with every subject's factor\n"
                      "scores, the same as a workbook summary.xlsx (sheets Subjects and Concepts; not with\n"
                      "--no-xlsx), failures.txt with the files that could not be analysed and warnings.txt with\n"
                      "those that do not look like a subject's result (ratings outside 1..7, an empty code).\n"
                      "--csv excel writes summary.csv as a spreadsheet opens it in the user's locale (byte-order\n"
                      "mark, \";\" where the decimal separator is \",\", the report's decimals); rfc, the default, is\n"
                      "plain RFC 4180 with full-stop numbers. At most one thread per data file and four per core.\n"
                      "Ctrl+C finishes the subjects under way and writes the tables of what was done; a second\n"
                      "one ends at once. Exit code 1 when any file failed, 130 after SIGINT, 143 after SIGTERM.\n"),
    QT_TRANSLATE_NOOP("polvec-cli",
                      "Every option may be written --name=value; \"-\" as any output is standard output; no output\n"
                      "may name an input file or another output. polvec-cli --version prints the version.\n"),
    QT_TRANSLATE_NOOP("polvec-cli",
                      "--group-report also describes the whole group in group.rtf (and group.html with --html,\n"
                      "group.pdf with --pdf): each concept's means over the subjects with their SD, the concepts\n"
                      "ranked by the group's F1 mean, and the subjects with the report's warning signs; group.json\n"
                      "holds the same figures for scripts.\n"),
    QT_TRANSLATE_NOOP("polvec-cli",
                      "norms build makes a norm set from a reference group's data files (failed and doubtful files\n"
                      "are left out and listed): each concept's N, mean, SD and percentiles per factor, by --by\n"
                      "labels too; it never replaces a norm file. analyze --norms appends the section comparing the\n"
                      "subject with the norm set (z, T, sten, percentile rank). norms show prints a norm file.\n"
                      "batch --norms ends every row of summary.csv and of the workbook's concept sheets with the\n"
                      "concept's z against the norm set (F1_norm_z, F2_norm_z, F3_norm_z; empty where the norm has\n"
                      "no spread), and with --group-report the description compares the group's means with it.\n"
                      "norms export writes a norm set as a table for colleagues (CSV, or a workbook for a .xlsx\n"
                      "name); norms import makes a norm file of such a table, checked as a norm file is.\n"),
    QT_TRANSLATE_NOOP("polvec-cli",
                      "invite writes a test page for one subject to send by mail: one HTML file that works in any\n"
                      "browser without a network and seals the answers for this user's key only (made on first use\n"
                      "in ~/.local/share/Polvec/remote). The name stays in the list of invitations there, never in\n"
                      "the page. import opens such an answer (a .answers file or the pasted block; - reads standard\n"
                      "input), checks it and saves the subject as a data file in the Data folder (or --output).\n"),
    QT_TRANSLATE_NOOP("polvec-cli",
                      "invite --codes CODES.csv --out FOLDER writes one page per row of the table into the folder:\n"
                      "code[,full name][,label,value]... (up to three label-value pairs), separated by commas or\n"
                      "semicolons; a first row starting with \"code\" names the columns. Every row is checked first:\n"
                      "a bad row is refused naming its line, and then no page is written.\n"
                      "An answer already imported is refused unless --again is given; it is then saved as a new\n"
                      "data file, never over the earlier one.\n"),
    QT_TRANSLATE_NOOP("polvec-cli",
                      "invitations lists the invitations sent (id, state: sent, answered, imported or withdrawn,\n"
                      "code, full name, when made); --withdraw ID refuses that invitation's answer from now on.\n"),
};

// Translated at each call instead of being kept in a constant, because the translators are
// installed only once RunCommandLine has begun. Usage and UsageError share it.
std::string UsageHeading() { return QCoreApplication::translate("polvec-cli", "Usage:").toStdString(); }

// The synopsis of every command (the commands, options and placeholders read
// the same in every language), then what they do.
std::string Usage() {
  // kDescription holds only marked source texts, since its initializers run before an application
  // or a translator exists; the lookup therefore happens here, paragraph by paragraph. The
  // synopsis is added without a lookup in this function.
  std::string text = UsageHeading() + "\n" + polvec::cli::Synopsis() + "\n";
  // Nothing is put between the paragraphs: each source text ends with its own line break, and a
  // translation has to keep that break or two paragraphs run together.
  for (const char* paragraph : kDescription) text += QCoreApplication::translate("polvec-cli", paragraph).toStdString();
  return text;
}

// A command line that is not sound: the reason, then the command's usage line
// (or every command's, when the command is not known); exit code 2.
int UsageError(const QString& message, const polvec::cli::CommandSpec* command) {
  // Called first so that the reason stands above the usage text; the code it returns is handed on
  // unchanged as the exit code.
  const int code = polvec::cli::UsageFail(message);
  // A null command means that no single usage line applies, so the full text is printed.
  // Everything here goes to standard error, which keeps a script's captured output free of it.
  std::cerr << (command ? UsageHeading() + " " + std::string(command->usage) + "\n" : Usage());
  return code;
}

// Takes the command line in a fixed order: application, language, the options that stand without a
// command, then the command's lookup, its arguments and its run. Each step returns an exit code as
// soon as it fails or has nothing left to do, so a command runs only with arguments that were
// parsed without error.
int RunCommandLine(int argc, char** argv) {
  // Held in a local until the function returns, so the language setup and the commands run while
  // it is in scope. The next line already depends on it, as applicationDirPath needs an
  // application object.
  const auto app = polvec::cli::CreateApplication(argc, argv);
  // Must come before the first message: a text looked up earlier would stay English whatever
  // language is set.
  polvec::InstallInterfaceLanguage(QCoreApplication::applicationDirPath());
  // Has to precede the reading of argv[1], which is no usable argument when only the program's
  // name was passed.
  if (argc < 2) return UsageError(QCoreApplication::translate("polvec-cli", "name a command"), nullptr);
  // A std::string, so the comparisons below compare characters; with the bare char pointer they
  // would compare addresses.
  const std::string first = argv[1];
  // Covers help in first place only, and ignores whatever follows it; "analyze --help" gets past
  // this line and is answered after parsing. The text was asked for, so it goes to standard
  // output, and the result of writing it is the exit code.
  if (first == "--help" || first == "-h") return polvec::cli::WriteStandardOutput(Usage());
  if (first == "--version") {
    // A script that writes "--version --bogus" has a mistake that a success would hide.
    if (argc > 2) {
      return UsageError(QCoreApplication::translate("polvec-cli", "--version takes no arguments"), nullptr);
    }
    return polvec::cli::WriteStandardOutput(std::string(polvec::kCliName) + " " + polvec::kProgramVersion + "\n");
  }
  // The entry found here serves three times: it tells ParseArguments about the command, supplies
  // the usage line for a parse error, and gives the name that the dispatch compares.
  const polvec::cli::CommandSpec* command = polvec::cli::FindCommandSpec(first);
  // Nothing below tests the pointer again, so this return is what allows it to be dereferenced
  // there. An unknown name passes nullptr on and so brings up the usage of every command.
  if (!command) {
    return UsageError(QCoreApplication::translate("polvec-cli", "unknown command \"%1\"")
                          .arg(QString::fromStdString(polvec::Cut(first))),
                      nullptr);
  }
  polvec::cli::Arguments args;
  // Starts at index 2, after the program's name and the command. The result is the error text, and
  // an empty string means that args is filled; for "import - --again" the parser begins at "-".
  const std::string error = polvec::cli::ParseArguments(argc, argv, 2, *command, args);
  // The command is known by now, so the user sees its one usage line and not the whole text.
  if (!error.empty()) return UsageError(QString::fromStdString(error), command);
  // Asked only after a successful parse, so a line that ParseArguments refuses ends in the usage
  // error even if it also holds --help. What is printed is the full text, the same as for a
  // leading --help.
  if (args.has("--help") || args.has("-h")) return polvec::cli::WriteStandardOutput(Usage());
  // From here the name alone selects the function, so each literal must match the name in the
  // command's entry exactly. Every function gets the same parsed arguments, and its return value
  // becomes the exit code.
  if (command->name == "analyze") return polvec::cli::RunAnalyzeCommand(args);
  if (command->name == "random") return polvec::cli::RunRandomCommand(args);
  if (command->name == "compare") return polvec::cli::RunCompareCommand(args);
  if (command->name == "write-cry") return polvec::cli::RunWriteCryCommand(args);
  if (command->name == "norms") return polvec::cli::RunNormsCommand(args);
  if (command->name == "invite") return polvec::cli::RunInviteCommand(args);
  if (command->name == "import") return polvec::cli::RunImportCommand(args);
  if (command->name == "invitations") return polvec::cli::RunInvitationsCommand(args);
  // What remains is taken to be batch, with no comparison of its own. A command added to the table
  // that FindCommandSpec searches needs its line above this one, or it would run as a batch.
  return polvec::cli::RunBatchCommand(args);
}

}  // namespace

// RunCommandLine has returned before CloseStandardOutput is entered, so the application object is
// already out of scope there. The command's exit code passes through that call, and its result is
// what the process ends with.
int main(int argc, char** argv) { return polvec::cli::CloseStandardOutput(RunCommandLine(argc, argv)); }
