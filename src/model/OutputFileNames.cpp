#include "model/OutputFileNames.h"

#include "model/FactorPairs.h"

namespace polvec {

namespace {
// Leaves room for the longest suffix (".DNorm.Polvec.txt", " Polvec.rtf", " F12.gif")
// and a uniqueness counter within the usual 255-byte limit.
constexpr size_t kMaxStemBytes = 200;
}  // namespace

std::string SafeFileStem(std::string_view code) {
  std::string stem;
  stem.reserve(code.size());
  constexpr std::string_view kForbidden = "/\\:*?\"<>|";
  for (char c : code) {
    const auto b = static_cast<unsigned char>(c);
    stem += (b < 0x20 || b == 0x7F || kForbidden.find(c) != std::string_view::npos) ? '_' : c;
  }
  // A name starting with "." is hidden by file managers ("." and ".." are not
  // names at all), and an empty stem would give one: both become visible names.
  if (stem.empty()) stem.push_back('_');
  if (stem[0] == '.') stem[0] = '_';
  if (stem.size() > kMaxStemBytes) {
    size_t cut = kMaxStemBytes;
    while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80) --cut;
    stem.resize(cut);
  }
  return stem;
}

std::string DistanceFileName(std::string_view stem) { return std::string(stem) + ".DNorm.Polvec.txt"; }
std::string ReportFileName(std::string_view stem, std::string_view extension) {
  return std::string(stem) + " Polvec" + std::string(extension);
}
std::string OverviewFileName(std::string_view stem, std::string_view extension) {
  return std::string(stem) + " Overview" + std::string(extension);
}
std::string ChartFileName(std::string_view stem, int pair, std::string_view extension) {
  return std::string(stem) + std::string(FactorPairOf(pair).Suffix) + std::string(extension);
}

}  // namespace polvec
