/*
 * Builds the distance file's text in memory and writes it to disk. WriteDistanceFileInto derives
 * the path from the subject's code, refuses to overwrite the data file, and hands over to
 * WriteDistanceFile, which builds the bytes and passes them to a writer. The analysis must be
 * complete by then, since the header comes from its subject and the matrix from its results.
 */
#include "analysis/DistanceFile.h"

#include <QCoreApplication>
#include <array>
#include <cmath>
#include <cstdint>

#include "model/AtomicFile.h"
#include "model/Cp1251.h"
#include "model/FileError.h"
#include "model/FileIdentity.h"
#include "model/OutputFileNames.h"
#include "report/NumberFormat.h"

namespace polvec {

namespace {

// The file's fixed texts in Windows-1251, encoded once.
struct FixedTexts {
  std::string Title;
  std::string Columns;  // the column numbers and their caption
  std::array<std::string, kConceptCount> Names;
};

// The lambda runs on the first call alone, and C++ guarantees that initialisation of a function's
// static is done once even with several threads. Later calls share the same encoded strings.
const FixedTexts& DistanceFileTexts() {
  static const FixedTexts texts = [] {
    FixedTexts t;
    t.Title = EncodeCp1251(
        "  Матрица номированных (M=0, SD=1) по факторам расстояний между объектами. D<1.0 - за идентичность "
        "объектов.");
    t.Columns = "  ";
    // Width 4 matches the distances' width below, and the two spaces before it stand over the
    // two-character concept number that opens a row.
    for (int n = 1; n <= kConceptCount; ++n) AppendInt(t.Columns, n, 4);
    t.Columns += EncodeCp1251("  Понятия (объекты)");
    for (size_t c = 0; c < kConceptCount; ++c) t.Names[c] = EncodeCp1251(ConceptNames[c]);
    return t;
  }();
  return texts;
}

}  // namespace

std::string BuildDistanceFileBytes(const SubjectAnalysis& analysis) {
  const SubjectInfo& subject = analysis.Subject;
  const DistanceMatrix& d = analysis.Results.Distances;
  const FixedTexts& texts = DistanceFileTexts();
  std::string out;
  out.reserve(6000);
  if (analysis.FromRandom) {
    out += EncodeCp1251("Код: " + subject.Code + "  ФИО: " + subject.FullName + "  Дата: " + subject.TestDate +
                        "  Время: " + analysis.RandomTime);
    out += "\r\n";
  } else {
    // These lines were never decoded, so they are copied as they are; passing them through
    // EncodeCp1251 would encode them twice.
    for (const std::string& line : subject.HeaderLines) {
      out += line;  // raw bytes of the data file
      out += "\r\n";
    }
  }
  out += "\r\n";
  out += texts.Title;
  out += "\r\n\r\n";
  out += texts.Columns;
  out += "\r\n";
  // Where each field begins: below the diagonal a distance equal to its mirror
  // above it prints as that one did.
  std::array<std::array<uint32_t, kConceptCount + 1>, kConceptCount> fields{};
  for (size_t i = 0; i < kConceptCount; ++i) {
    AppendInt(out, ConceptNumber(i), 2);
    for (size_t j = 0; j < kConceptCount; ++j) {
      // Records offsets rather than pointers, because `out` may reallocate as it grows.
      fields[i][j] = static_cast<uint32_t>(out.size());
      // Row j is complete when j < i, so its text can be copied instead of formatted again: cell
      // [3][1] takes the bytes from fields[1][3] up to fields[1][4]. The sign test is there
      // because 0.0 equals -0.0 yet the two may print differently. A NaN equals nothing, so it is
      // formatted afresh.
      if (j < i && d[i][j] == d[j][i] && std::signbit(d[i][j]) == std::signbit(d[j][i])) {
        out.append(out, fields[j][i], fields[j][i + 1] - fields[j][i]);
      } else {
        AppendFixed(out, d[i][j], 4, 1, ".");
      }
    }
    // Closes the row's last field, so that the copy above can read [i + 1] for the last column
    // too.
    fields[i][kConceptCount] = static_cast<uint32_t>(out.size());
    out += "  ";
    out += texts.Names[i];
    out += "\r\n";
  }
  return out;
}

// The bytes are complete before a writer is called, so a failure while building them leaves the
// disk untouched. A null `write` selects WriteFileAtomically.
void WriteDistanceFile(const std::filesystem::path& path, const SubjectAnalysis& analysis, FileWriter write) {
  const std::string bytes = BuildDistanceFileBytes(analysis);
  if (write) {
    write(path, bytes);
  } else {
    WriteFileAtomically(path, bytes);
  }
}

std::filesystem::path DistanceFilePathIn(const std::filesystem::path& folder, const SubjectInfo& subject) {
  return folder / DistanceFileName(SafeFileStem(subject.Code));
}

std::filesystem::path WriteDistanceFileInto(const std::filesystem::path& folder, const SubjectAnalysis& analysis,
                                            const std::optional<std::filesystem::path>& dataFile) {
  const std::filesystem::path path = DistanceFilePathIn(folder, analysis.Subject);
  // Must come before the write, since afterwards the data file would already be replaced. Without
  // a `dataFile`, as for random ratings, there is nothing to protect and the test is skipped.
  if (dataFile && IsSameFile(*dataFile, path)) {
    throw FileError(path.string(),
                    QCoreApplication::translate(
                        "DistanceFile", "this is the data file being analysed; its distance file would replace it")
                        .toStdString());
  }
  WriteDistanceFile(path, analysis);
  return path;
}

}  // namespace polvec
