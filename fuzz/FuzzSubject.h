#pragma once
// A subject straight from fuzz bytes, for the targets that start after the
// loader: the analysis sees every rating the field conversion can give (mostly
// 1..7, some 0 and out-of-range values) without the cost of unscrambling.

#include <cstdint>
#include <string>

#include "FuzzChecks.h"
#include "analysis/RunAnalysis.h"
#include "model/DataFile.h"

namespace polvec::fuzz {

// 576 ratings, then the nine header lines (each a length byte and its bytes).
// Ratings past the end of the input come from a fixed pseudo-random sequence, not
// from zeros: a short input then gives a subject of varied ratings, and the
// costly degenerate subjects (all concepts alike: thousands of cluster lines) are
// only those the fuzzer writes out.
inline void ReadSubject(ByteReader& in, SubjectInfo& subject, RatingMatrix& ratings) {
  uint32_t filler = 2463534242u;
  for (int r = 1; r <= kConceptCount; ++r) {
    for (int k = 1; k <= kScaleCount; ++k) {
      filler ^= filler << 13;
      filler ^= filler >> 17;
      filler ^= filler << 5;
      const uint8_t b = in.empty() ? static_cast<uint8_t>(filler % 0xC0) : in.byte();
      // Three bytes in four a valid rating; the rest 0..63, as a broken field gives.
      ratings.set(r, k, static_cast<uint8_t>(b < 0xC0 ? 1 + b % 7 : b - 0xC0));
    }
  }
  DataFileText text;
  for (int i = 0; i < kHeaderLineCount; ++i) text.Lines.push_back(in.bytes(in.byte() % 32));
  RatingMatrix unused;
  ApplyDataFile(text, subject, unused);
}

// A subject from the input with every figure the report prints. The input's
// length picks the report's decimal separator (odd: a comma), so both are fuzzed.
struct AnalysedSubject {
  SubjectInfo subject;
  RatingMatrix ratings;
  AnalysisSettings settings;  // no Results folder: nothing is written
  AnalysisResults results;
};

inline void ReadAnalysedSubject(ByteReader& in, size_t inputSize, AnalysedSubject& out) {
  ReadSubject(in, out.subject, out.ratings);
  out.settings.DecimalSeparator.assign(1, inputSize % 2 ? ',' : '.');
  ComputeAnalysisResults(out.ratings, out.settings, out.results);
}

}  // namespace polvec::fuzz
