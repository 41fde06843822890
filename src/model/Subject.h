#pragma once
// One subject's test result: who the subject is and the 32 x 18 ratings.

#include <array>
#include <cstdint>
#include <string>

#include "model/QuestionnaireTables.h"

namespace polvec {

inline constexpr int kHeaderLineCount = 9;
// The nine header texts of a data file in line order (as UTF-8 texts or as the
// raw lines): the test date, the code, the full name, three labels with their values.
using HeaderTexts = std::array<std::string, kHeaderLineCount>;
inline constexpr size_t kHeaderDateLine = 0;
inline constexpr size_t kHeaderCodeLine = 1;
inline constexpr size_t kHeaderNameLine = 2;
// Lines 3..8 of the header: three pairs of a label (Пол, Должность ...) and its value.
inline constexpr size_t kHeaderLabelPairs = 3;
constexpr size_t HeaderLabelLine(size_t pair) { return 3 + 2 * pair; }
constexpr size_t HeaderValueLine(size_t pair) { return 4 + 2 * pair; }

// The header's lines by name, to read or to fill: HeaderCode(draft.Header).
template <typename Texts>
decltype(auto) HeaderDate(Texts& header) {
  return (header[kHeaderDateLine]);
}
template <typename Texts>
decltype(auto) HeaderCode(Texts& header) {
  return (header[kHeaderCodeLine]);
}
template <typename Texts>
decltype(auto) HeaderName(Texts& header) {
  return (header[kHeaderNameLine]);
}
template <typename Texts>
decltype(auto) HeaderLabel(Texts& header, size_t pair) {
  return (header[HeaderLabelLine(pair)]);
}
template <typename Texts>
decltype(auto) HeaderValue(Texts& header, size_t pair) {
  return (header[HeaderValueLine(pair)]);
}

struct SubjectInfo {
  std::string Code;      // UTF-8; also the stem of every file name the program proposes
  std::string FullName;  // UTF-8
  std::string TestDate;  // UTF-8, as written in the data file or today's short date
  // Lines 0..8 of the last data file, raw Windows-1251 bytes: the distance file
  // copies them byte for byte.
  HeaderTexts HeaderLines;
};

// Row-major: concept r (1..32), scale k (1..18) is cell (r - 1) * 18 + (k - 1).
// Values are stored as read; a data file may carry 0 or values above 7.
class RatingMatrix {
 public:
  uint8_t at(int conceptNo, int scale) const { return cells_[index(conceptNo, scale)]; }
  void set(int conceptNo, int scale, uint8_t v) { cells_[index(conceptNo, scale)] = v; }
  void fill(uint8_t v) { cells_.fill(v); }
  const std::array<uint8_t, kConceptCount * kScaleCount>& cells() const { return cells_; }
  bool operator==(const RatingMatrix&) const = default;

 private:
  static size_t index(int conceptNo, int scale) {
    return static_cast<size_t>((conceptNo - 1) * kScaleCount + (scale - 1));
  }
  std::array<uint8_t, kConceptCount * kScaleCount> cells_{};
};

}  // namespace polvec
