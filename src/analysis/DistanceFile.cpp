#include "DistanceFile.h"

#include "AtomicFile.h"
#include "Cp1251.h"
#include "NumberFormat.h"
#include "SafeFileName.h"

namespace polvec {

std::string DistanceFileName(const SubjectInfo& subject) { return SafeFileStem(subject.Code) + ".DNorm.Polvec.txt"; }

std::string BuildDistanceFileBytes(bool FromRandom, const SubjectInfo& subject, const AnalysisResults& results,
                                   const std::string& randomTime) {
  std::string out;
  out.reserve(6000);
  if (FromRandom) {
    out += EncodeCp1251("Код: " + subject.Code + "  ФИО: " + subject.FullName + "  Дата: " + subject.TestDate +
                        "  Время: " + randomTime);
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
  for (int i = 0; i < kConceptCount; ++i) {
    AppendInt(out, i + 1, 2);
    for (int j = 0; j < kConceptCount; ++j) AppendFixed(out, results.Distances[i][j], 4, 1, ".");
    out += "  ";
    out += EncodeCp1251(ConceptNames[i]);
    out += "\r\n";
  }
  return out;
}

std::filesystem::path WriteDistanceFile(const std::filesystem::path& folder, bool FromRandom,
                                        const SubjectInfo& subject, const AnalysisResults& results,
                                        const std::string& randomTime) {
  const std::filesystem::path path = folder / DistanceFileName(subject);
  WriteFileAtomically(path, BuildDistanceFileBytes(FromRandom, subject, results, randomTime));
  return path;
}

}  // namespace polvec
