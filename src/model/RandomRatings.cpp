#include "model/RandomRatings.h"

#include <chrono>
#include <random>

namespace polvec {

void GenerateRandomRatings(RatingMatrix& ratings, uint64_t seed) {
  std::mt19937_64 engine(seed);
  // Drawing by hand rather than with uniform_int_distribution keeps the stream
  // identical across standard libraries; 2^64 mod 7 bias is negligible, but we
  // reject the short tail anyway so every rating is exactly uniform.
  constexpr uint64_t kLimit = UINT64_MAX - (UINT64_MAX % 7);
  for (int r = 1; r <= kConceptCount; ++r) {
    for (int k = 1; k <= kScaleCount; ++k) {
      uint64_t draw;
      do {
        draw = engine();
      } while (draw >= kLimit);
      ratings.set(r, k, static_cast<uint8_t>(draw % 7 + 1));
    }
  }
}

void GenerateRandomRatings(RatingMatrix& ratings) {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  GenerateRandomRatings(ratings,
                        static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}

}  // namespace polvec
