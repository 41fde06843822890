/*
 * Builds the shift chart's data by letting a factor chart plot result B, then recording for each
 * of its points where the same concept lies in A. Point position is the shared key: a_ follows the
 * order of b_.points(), so the two must be rebuilt together.
 */
#include "chart/ShiftChart.h"

#include <algorithm>

namespace polvec {

QString ShiftChartSubjectLine(const SubjectInfo& a, const SubjectInfo& b) {
  const auto side = [](const char* letter, const SubjectInfo& s) {
    return QString::fromUtf8(letter) + QStringLiteral(": ") + QString::fromStdString(s.Code) + QLatin1Char(' ') +
           QString::fromStdString(s.FullName) + QStringLiteral(" (") + QString::fromStdString(s.TestDate) +
           QLatin1Char(')');
  };
  return side("A", a) + QStringLiteral("    ") + side("B", b);
}

bool ShiftChart::plot(int pair, const ConceptFactorTable& a, const ConceptFactorTable& b,
                      std::span<const int> mostMoved) {
  // A refused pair returns before a_ is touched, so A's positions from the last successful plot
  // stay in place.
  if (!b_.plot(pair, b)) return false;
  const FactorPair& axes = FactorPairOf(pair);
  for (int p = 0; p < kConceptCount; ++p) {
    const int conceptNo = b_.points()[static_cast<size_t>(p)].Concept;
    // A's scores are looked up by the concept number of B's point, because a position in the point
    // list is not itself a concept number.
    const auto& scores = a[ConceptIndex(conceptNo)];
    a_[static_cast<size_t>(p)] =
        QPointF(scores[static_cast<size_t>(axes.XFactor)], scores[static_cast<size_t>(axes.YFactor)]);
    // The factor chart checks B's extreme concepts; here the moves decide.
    b_.setChecked(p, std::find(mostMoved.begin(), mostMoved.end(), conceptNo) != mostMoved.end());
  }
  return true;
}

}  // namespace polvec
