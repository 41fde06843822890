#pragma once
// What the window keeps of a comparison while its report is shown: B, the
// figures of both results and what was compared, for the shift chart and for
// the name Save proposes.

#include "analysis/ResultComparison.h"
#include "model/Subject.h"

#include <QString>

struct WindowComparison {
  polvec::SubjectInfo b;
  QString bFile;  // B's data file, as shown as A's: never a Save target
  polvec::ResultFigures figuresA;
  polvec::ResultFigures figuresB;
  polvec::RatingMatrix ratingsB;
  polvec::ComparisonFigures figures;
};
