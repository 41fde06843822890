#include "analysis/DistanceFile.h"

#include <QCoreApplication>

#include "model/AtomicFile.h"
#include "model/Cp1251.h"
#include "model/FileError.h"
#include "model/FileIdentity.h"
#include "model/OutputFileNames.h"
#include "report/NumberFormat.h"

namespace polvec {

std::string BuildDistanceFileBytes(const SubjectAnalysis& analysis) {
  const SubjectInfo& subject = analysis.Subject;
  const AnalysisResults& results = analysis.Results;
  std::string out;
  out.reserve(6000);
  if (analysis.FromRandom) {
    out += EncodeCp1251("Код: " + subject.Code + "  ФИО: " + subject.FullName + "  Дата: " + subject.TestDate +
                        "  Время: " + analysis.RandomTime);
    out += "\r\n";
  } else {
    for (const std::string& line : subject.HeaderLines) {
      out += line;  // raw bytes of the data file
      out += "\r\n";
    }
  }
  out += "\r\n";
  out += EncodeCp1251(
      "  Матрица номированных (M=0, SD=1) по факторам расстояний между объектами. D<1.0 - за идентичность "
      "объектов.");
  out += "\r\n\r\n  ";
  for (int n = 1; n <= kConceptCount; ++n) AppendInt(out, n, 4);
  out += EncodeCp1251("  Понятия (объекты)");
  out += "\r\n";
  for (size_t i = 0; i < kConceptCount; ++i) {
    AppendInt(out, ConceptNumber(i), 2);
    for (size_t j = 0; j < kConceptCount; ++j) AppendFixed(out, results.Distances[i][j], 4, 1, ".");
    out += "  ";
    out += EncodeCp1251(ConceptNames[i]);
    out += "\r\n";
  }
  return out;
}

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
