#pragma once
#include <cstdint>

#include "model/Subject.h"

namespace polvec {

// Fills all 576 cells with independent uniform draws 1..7, row after row.
// The same seed gives the same matrix on every run of the same build.
void GenerateRandomRatings(RatingMatrix& ratings, uint64_t seed);
// The Random command's seeding: a new seed from the time of day at every call.
void GenerateRandomRatings(RatingMatrix& ratings);

}  // namespace polvec
