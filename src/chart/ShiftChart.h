#pragma once
// The shift chart of a comparison: on the plane of two factors, each concept's
// normalised position in result A and in result B, with the move between them.
// B's points are those of the factor chart of B (the same order, labels and
// concept list); each also knows where the concept stood in A. The concepts
// that moved most show their labels; the user ticks others in the list.

#include <QPointF>
#include <QString>
#include <array>
#include <span>

#include "chart/FactorChart.h"

namespace polvec {

// The second title line: both subjects, A first.
QString ShiftChartSubjectLine(const SubjectInfo& a, const SubjectInfo& b);

class ShiftChart {
 public:
  static inline const QString kTitleFirstLine =
      QStringLiteral("Смещение понятий: A - незакрашенные точки, B - закрашенные, стрелки от A к B");

  // Rebuilds the plane of `pair` (1..3) from both results' normalised scores;
  // the concepts numbered in `mostMoved` are checked, no others. A pair other
  // than 1..3 plots nothing.
  bool plot(int pair, const ConceptFactorTable& a, const ConceptFactorTable& b, std::span<const int> mostMoved);
  void setSubjectLine(const QString& line) { b_.setSubjectLine(line); }

  // B's points in point order, their labels and checks, the titles.
  const FactorChart& chartOfB() const { return b_; }
  // Where the concept at point position p stood in A.
  QPointF positionInA(int position) const { return a_[static_cast<size_t>(position)]; }
  bool hasPoints() const { return b_.hasPoints(); }
  int pair() const { return b_.pair(); }

  void setChecked(int position, bool checked) { b_.setChecked(position, checked); }

 private:
  FactorChart b_;
  std::array<QPointF, kConceptCount> a_{};
};

}  // namespace polvec
