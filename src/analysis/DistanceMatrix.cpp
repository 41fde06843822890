// The normalised distance between every two concepts in the space of the three
// standardised factors, and the distance file that every analysis writes.

#include "DistanceMatrix.h"

#include <cmath>

#include "AtomicFile.h"
#include "Cp1251.h"
#include "NumberFormat.h"
#include "SafeFileName.h"
#include "Sections.h"
#include "Standardize.h"

namespace polvec {

// Fills results.Distances with the Euclidean distance between concepts over their standardised
// factor scores. StandardizedScores reads the same results, so the figures it needs must be there
// before this call. Differences of 1, 2 and 2 on the three factors sum to 9 when squared, giving a
// distance of 3.
void BuildDistanceMatrix(AnalysisResults& results) {
  const ConceptFactorTable z = StandardizedScores(results);
  DistanceMatrix& d = results.Distances;
  for (int i = 0; i < kConceptCount; ++i) {
    d[i][i] = 0;
    // Starts past the diagonal and computes a pair once; the double assignment below stores the
    // identical value in both cells, so the matrix is exactly symmetric.
    for (int j = i + 1; j < kConceptCount; ++j) {
      double sum = 0;
      for (int f = 0; f < kFactorCount; ++f) {
        const double diff = z[i][f] - z[j][f];
        sum += diff * diff;
      }
      d[i][j] = d[j][i] = std::sqrt(sum);
    }
  }
}

std::string DistanceFileName(const SubjectInfo& subject) { return SafeFileStem(subject.Code) + ".DNorm.Polvec.txt"; }

// Puts together the header, the title, the column numbers and one row per concept. `randomTime` is
// read only when FromRandom is set; otherwise the header is the subject's stored lines, already in
// the data file's own encoding.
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
    // The number takes two characters and a distance four, which matches the two spaces and the
    // four-wide numbers of the column line above.
    AppendInt(out, i + 1, 2);
    for (int j = 0; j < kConceptCount; ++j) AppendFixed(out, results.Distances[i][j], 4, 1, ".");
    out += "  ";
    out += EncodeCp1251(ConceptNames[i]);
    out += "\r\n";
  }
  return out;
}

// The name depends on the subject's code alone, so a repeated analysis into the same folder writes
// to the same path. That path is returned to the caller.
std::filesystem::path WriteDistanceFile(const std::filesystem::path& folder, bool FromRandom,
                                        const SubjectInfo& subject, const AnalysisResults& results,
                                        const std::string& randomTime) {
  const std::filesystem::path path = folder / DistanceFileName(subject);
  WriteFileAtomically(path, BuildDistanceFileBytes(FromRandom, subject, results, randomTime));
  return path;
}

}  // namespace polvec
