/*
 * Builds norm sets from data files, shows them, and converts them to and from tables.
 * RunNormsCommand picks the action by the first positional argument, so the files of an action
 * start at index 1. Each action first checks its arguments, returning 2 for a mistake, and then
 * reads and writes inside Guarded. Build, export and import refuse an --out that already exists,
 * while show goes through EmitText. What is said about the work goes to standard error, apart from
 * the data.
 */
#include "cli/NormsCommand.h"

#include <QCoreApplication>
#include <filesystem>

#include "analysis/NormBuilder.h"
#include "analysis/NormReport.h"
#include "analysis/NormSetJson.h"
#include "analysis/NormTableCsv.h"
#include "batch/NormSubjects.h"
#include "batch/NormWorkbook.h"
#include "cli/CliCommands.h"
#include "generated/ProgramInfo.h"
#include "model/AtomicFile.h"
#include "model/DataFile.h"
#include "model/FileError.h"
#include "model/MessageText.h"
#include "report/NumberFormat.h"

namespace polvec::cli {
namespace {

// A mistake on the command line: "polvec-cli norms: ..." and exit code 2.
int NormsUsage(const QString& message) { return UsageFail(message, "norms"); }

// Splits at commas without trimming and keeps empty pieces, so that Build can refuse them: "a,,b"
// gives "a", "" and "b".
std::vector<std::string> GroupingLabels(const std::string& text) {
  std::vector<std::string> labels;
  size_t start = 0;
  // The test is <= so that a comma at the end still yields its empty label: for "a," start becomes
  // 2, equal to the size, and one more round adds "".
  while (start <= text.size()) {
    const size_t comma = text.find(',', start);
    const std::string label = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    labels.push_back(label);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return labels;
}

// A retest compared later must find the very norms of its first test: no norm
// file, nor a copy of one for a colleague, is ever written over.
bool OutExists(const std::string& out) {
  // symlink_status looks at the link itself, so a link to nothing counts as existing. If the path
  // cannot be examined, the type is not not_found either, and the name is refused. The overload
  // with an error code matters because callers use this outside Guarded, where an exception would
  // not be turned into a message.
  std::error_code error;
  return out != "-" && std::filesystem::symlink_status(out, error).type() != std::filesystem::file_type::not_found;
}

// Counts as a mistake on the command line, hence exit code 2 and not 1.
int RefuseExistingOut(const std::string& out) {
  return NormsUsage(
      QCoreApplication::translate("polvec-cli", "%1 exists: a norm set is never changed in place; name a new file")
          .arg(QString::fromStdString(Cut(out))));
}

// Ignores case, so "NORMS.XLSX" is a workbook. The length test comes first because the subtraction
// would wrap around for a name shorter than the suffix.
bool EndsWith(const std::string& name, std::string_view suffix) {
  return name.size() >= suffix.size() &&
         QString::fromStdString(name.substr(name.size() - suffix.size()))
                 .compare(QString::fromUtf8(suffix.data(), static_cast<qsizetype>(suffix.size())),
                          Qt::CaseInsensitive) == 0;
}

int Build(const Arguments& args) {
  // Skips the word "build"; RunNormsCommand has made sure that it is there.
  const std::vector<std::string> sources(args.positional.begin() + 1, args.positional.end());
  if (sources.empty())
    return NormsUsage(
        QCoreApplication::translate("polvec-cli", "name the data files or folders of the reference group"));
  if (!args.has("--name") || args.value("--name").empty())
    return NormsUsage(QCoreApplication::translate("polvec-cli", "--name names the norm set"));
  if (!args.has("--out"))
    return NormsUsage(QCoreApplication::translate("polvec-cli", "--out NORMS.json names the norm file to write"));
  std::vector<std::string> groupBy;
  if (args.has("--by")) {
    groupBy = GroupingLabels(args.value("--by"));
    // Without --by the list stays empty and no grouping is asked for. With it, one or two labels
    // pass; "a," fails here for its empty second label and "a,b,c" fails below by count.
    for (const std::string& label : groupBy) {
      if (label.empty())
        return NormsUsage(
            QCoreApplication::translate("polvec-cli", "--by takes one or two header labels separated by a comma"));
    }
    if (groupBy.size() > 2)
      return NormsUsage(
          QCoreApplication::translate("polvec-cli", "--by takes one or two header labels separated by a comma"));
  }
  const std::string out = args.value("--out");
  // Asked before the data files are collected, so a long read is not spent on a name that will be
  // refused.
  if (OutExists(out)) return RefuseExistingOut(out);
  return Guarded([&] {
    const std::string key = DataFileKey(args);
    const batch::NormGroupSubjects group = batch::CollectNormSubjects(sources, key);
    // Files that could not be used do not stop the build; each gets its own line.
    for (const std::string& line : group.leftOut) {
      Say(QCoreApplication::translate("polvec-cli", "left out").toStdString() + ": " + line, "norms");
    }
    NormBuilder builder(groupBy);
    for (const NormSubject& subject : group.subjects) builder.add(subject);
    const NormSet set = builder.build(args.value("--name"), kProgramVersion, batch::NormKeyCheck(key));
    WriteFileAtomically(out, NormSetJson(set), kUserNamedOutput);
    Say(QCoreApplication::translate("polvec-cli", "%1: a norm set of %2 subjects; %3 data files left out")
            .arg(QString::fromStdString(Cut(out)))
            .arg(set.Sample.N)
            .arg(group.leftOut.size()),
        "norms");
    // The norm file has been written either way. Exit code 1 tells a script that the set lacks
    // some of the files it was given: with 40 files and 2 left out, the file exists and the code
    // is 1.
    return group.leftOut.empty() ? 0 : 1;
  });
}

// Mean and SD in six columns each, with a point as the decimal sign whatever the user's locale. A
// missing SD becomes a dash padded to the same width, so the columns after it do not shift.
std::string FiguresText(const NormFigures& f) {
  return FormatFixed(f.Mean, 6, 2, ".") + (f.SD ? FormatFixed(*f.SD, 6, 2, ".") : PadLeft("-", 6));
}

// Puts together the text of norms show: origin, sample, groups, and then the table of means.
// Groups appear by name and size only; the table takes its figures from set.All, the whole sample.
std::string ShowText(const NormSet& set, const std::string& checksum) {
  std::string text;
  text +=
      QCoreApplication::translate("polvec-cli", "Norm set: %1").arg(QString::fromStdString(set.Name)).toStdString() +
      '\n';
  text += QCoreApplication::translate("polvec-cli", "Built by Polvec %1; file layout %2; SHA-256 %3")
              .arg(QString::fromStdString(set.ProgramVersion))
              .arg(set.Version)
              .arg(QString::fromStdString(checksum))
              .toStdString() +
          '\n';
  // An empty first or last date is shown as "-".
  text += QCoreApplication::translate("polvec-cli", "Subjects: %1; tests from %2 to %3; %4 without a readable date")
              .arg(set.Sample.N)
              .arg(QString::fromStdString(set.Sample.FirstDate.empty() ? "-" : set.Sample.FirstDate))
              .arg(QString::fromStdString(set.Sample.LastDate.empty() ? "-" : set.Sample.LastDate))
              .arg(set.Sample.UndatedSubjects)
              .toStdString() +
          '\n';
  // One line per header label with its values and their counts, in the form "  Label: x (12) y
  // (8)".
  for (const auto& [label, values] : set.Sample.LabelValues) {
    text += "  " + label + ":";
    for (const auto& [value, count] : values) text += " " + value + " (" + std::to_string(count) + ")";
    text += '\n';
  }
  for (const NormGroup& group : set.Groups) {
    std::string name;
    // Values[i] belongs to GroupedBy[i], so the two lists must run in the same order; two labels
    // give "A = x, B = y".
    for (size_t i = 0; i < group.Values.size(); ++i)
      name += (i ? ", " : "") + set.GroupedBy[i] + " = " + group.Values[i];
    text += QCoreApplication::translate("polvec-cli", "Group %1: %2 subjects")
                .arg(QString::fromStdString(name))
                .arg(group.Figures.N)
                .toStdString() +
            '\n';
  }
  // The heading repeats every 14 characters, as each factor in a row does: two spaces and the 12
  // of FiguresText. A change of width has to be made in both places.
  text += "\n     F1 Mean    SD F2 Mean    SD F3 Mean    SD\n";
  // The number, the figures and the name of a concept are all found by the same index c, so their
  // orders must agree.
  for (size_t c = 0; c < kConceptCount; ++c) {
    text += FormatInt(ConceptNumber(c), 2) + ".";
    for (const NormFigures& f : set.All.Concepts[c].Factors) text += "  " + FiguresText(f);
    text += "  " + std::string(ConceptNames[c]) + '\n';
  }
  return text;
}

int Show(const Arguments& args) {
  // The action word counts as one, so 2 means a single file. The parser sets no limit for norms,
  // which is why the actions count for themselves.
  if (args.positional.size() != 2)
    return NormsUsage(QCoreApplication::translate("polvec-cli", "norms show takes one norm file"));
  return Guarded([&] {
    std::string checksum;
    const NormSet set = ReadNormFile(args.positional[1], &checksum);
    return EmitText(args, ShowText(set, checksum));
  });
}

// The norm set as a table for colleagues: CSV or a workbook, by the name's ending.
int Export(const Arguments& args) {
  if (args.positional.size() != 2)
    return NormsUsage(QCoreApplication::translate("polvec-cli", "norms export takes one norm file"));
  if (!args.has("--out"))
    return NormsUsage(
        QCoreApplication::translate("polvec-cli", "--out FILE.csv or FILE.xlsx names the table to write"));
  const std::string out = args.value("--out");
  // The ending alone decides the form. "-" has none, so `workbook` stays false and CSV goes to
  // standard output.
  const bool workbook = EndsWith(out, ".xlsx");
  if (!workbook && !EndsWith(out, ".csv") && out != "-") {
    return NormsUsage(QCoreApplication::translate(
        "polvec-cli", "--out names a .csv or .xlsx file (or - for CSV on standard output)"));
  }
  // Comes before OutExists, which would also refuse the input's name, so that the user is told
  // that the output is the input.
  if (!OutputsSpareTheInput(args.positional[1], {"--out"}, args)) return 2;
  if (OutExists(out)) return RefuseExistingOut(out);
  return Guarded([&] {
    const NormSet set = ReadNormFile(args.positional[1]);
    if (workbook) {
      batch::WriteNormWorkbook(out, set, kUserNamedOutput);
    } else {
      const std::string csv = NormSetCsv(set);
      // The CSV is parsed again and compared with the set before it is written. If the two differ,
      // the exception ends the command with exit code 1 and no table is written.
      if (ParseNormSetCsv(csv) != set) {
        throw FileError(out,
                        QCoreApplication::translate("polvec-cli", "the table does not read back as the same norm set")
                            .toStdString());
      }
      WriteFileAtomically(out, csv, kUserNamedOutput);
    }
    // With "-" there is no file to name, so the closing line is left out.
    if (out != "-") {
      Say(QCoreApplication::translate("polvec-cli", "%1: the norm set \"%2\" of %3 subjects as a table")
              .arg(QString::fromStdString(Cut(out)), QString::fromStdString(set.Name))
              .arg(set.Sample.N),
          "norms");
    }
    return 0;
  });
}

// A colleague's table back as a norm file, with every check the norm file's reader makes.
int Import(const Arguments& args) {
  if (args.positional.size() != 2)
    return NormsUsage(QCoreApplication::translate("polvec-cli", "norms import takes one table, FILE.csv or FILE.xlsx"));
  if (!args.has("--out"))
    return NormsUsage(QCoreApplication::translate("polvec-cli", "--out NORMS.json names the norm file to write"));
  const std::string& table = args.positional[1];
  const bool workbook = EndsWith(table, ".xlsx");
  // Unlike export, "-" is refused for the table, since without an ending there is no telling which
  // reader to use.
  if (!workbook && !EndsWith(table, ".csv"))
    return NormsUsage(QCoreApplication::translate("polvec-cli", "norms import reads a .csv or .xlsx file"));
  const std::string out = args.value("--out");
  if (!OutputsSpareTheInput(table, {"--out"}, args)) return 2;
  if (OutExists(out)) return RefuseExistingOut(out);
  return Guarded([&] {
    // Both readers give the same type, so from here on the source of the table no longer matters
    // and the result is written as JSON, as in Build.
    const NormSet set = workbook ? batch::ReadNormWorkbook(table) : ReadNormCsvFile(table);
    WriteFileAtomically(out, NormSetJson(set), kUserNamedOutput);
    if (out != "-") {
      Say(QCoreApplication::translate("polvec-cli", "%1: the norm set \"%2\" of %3 subjects")
              .arg(QString::fromStdString(Cut(out)), QString::fromStdString(set.Name))
              .arg(set.Sample.N),
          "norms");
    }
    return 0;
  });
}

}  // namespace

// The words are matched exactly, by case. With no positional argument the action is empty, matches
// nothing and ends in the usage message, so the actions can rely on positional[0].
int RunNormsCommand(const Arguments& args) {
  const std::string action = args.positional.empty() ? std::string() : args.positional[0];
  if (action == "build") return Build(args);
  if (action == "show") return Show(args);
  if (action == "export") return Export(args);
  if (action == "import") return Import(args);
  return NormsUsage(QCoreApplication::translate("polvec-cli", "name what to do: norms build, show, export or import"));
}

}  // namespace polvec::cli
