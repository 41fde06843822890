// polvec-make-subjects OUT_DIR COUNT [SEED]: writes COUNT data files of varied,
// made-up subjects for timing the batch. The mix follows what a group brings:
// mostly subjects with a profile of their own, many who answer at random, a few
// who cling to the middle of the scale (many ties, long cluster sections), one
// in a hundred who rates everything 4, and now and then two files with one code.
// The same seed gives the same files.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "model/AtomicFile.h"
#include "model/DataFile.h"
#include "model/FileError.h"

namespace {

using polvec::kConceptCount;
using polvec::kScaleCount;

uint8_t Clamp(int v) { return static_cast<uint8_t>(v < 1 ? 1 : v > 7 ? 7 : v); }

void FillRatings(int kind, std::mt19937_64& rng, polvec::RatingMatrix& ratings) {
  std::uniform_int_distribution<int> any(1, 7);
  std::uniform_int_distribution<int> middle(3, 5);
  std::normal_distribution<double> noise(0.0, 1.0);
  for (int c = 1; c <= kConceptCount; ++c) {
    // A subject with a profile sees each concept at one place on each factor.
    const int base[3] = {any(rng), any(rng), any(rng)};
    for (int k = 1; k <= kScaleCount; ++k) {
      switch (kind) {
        case 0: ratings.set(c, k, 4); break;
        case 1: ratings.set(c, k, static_cast<uint8_t>(middle(rng))); break;
        case 2: ratings.set(c, k, static_cast<uint8_t>(any(rng))); break;
        default: ratings.set(c, k, Clamp(base[(k - 1) % 3] + static_cast<int>(std::lround(noise(rng))))); break;
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: polvec-make-subjects OUT_DIR COUNT [SEED]\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  const long count = std::strtol(argv[2], nullptr, 10);
  const unsigned long long seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 2024;
  std::mt19937_64 rng(seed);
  static const char* const kFirstNames[] = {"Анна", "Борис", "Вера", "Глеб", "Дарья", "Егор", "Жанна", "Иван"};
  static const char* const kLastNames[] = {"Иванова", "Петров", "Сидорова", "Кузнецов", "Смирнова", "Попов"};
  try {
    std::string previousCode;
    for (long i = 0; i < count; ++i) {
      // A thousand files a folder, as a research group keeps them.
      const std::filesystem::path folder = out / ("group" + std::to_string(i / 1000));
      std::filesystem::create_directories(folder);
      polvec::DataFileContent content;
      const int roll = static_cast<int>(rng() % 100);
      const int kind = roll == 0 ? 0 : roll < 5 ? 1 : roll < 45 ? 2 : 3;
      FillRatings(kind, rng, content.Ratings);
      // Every fiftieth subject repeats the code of the one before.
      std::string code = (i % 50 == 49 && !previousCode.empty()) ? previousCode : "S" + std::to_string(100000 + i);
      if (i % 7 == 3) code = "ГР" + std::to_string(i);
      previousCode = code;
      content.Header = {std::to_string(1 + i % 28) + "." + std::to_string(1 + i % 12) + ".2024",
                        code,
                        std::string(kLastNames[i % 6]) + " " + kFirstNames[i % 8] + ", группа " + std::to_string(i % 9),
                        "Возраст",
                        std::to_string(18 + i % 50),
                        "Пол",
                        i % 2 ? "М" : "Ж",
                        "Стаж",
                        std::to_string(i % 30)};
      const std::string name = "subject" + std::to_string(i) + ".cry";
      polvec::WriteFileAtomically(folder / name, polvec::BuildDataFileBytes(content, polvec::kDefaultDataFileKey));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "polvec-make-subjects: %s\n", e.what());
    return 1;
  }
  return 0;
}
