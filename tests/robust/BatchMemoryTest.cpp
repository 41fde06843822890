// A batch's peak resident memory does not grow with the group: 20,000 subjects
// need hardly more than 2,000. What the batch keeps for the whole group (the
// paths, a hash of each subject's stem) comes to a few dozen bytes a subject;
// the subjects' rows, reports and analyses are let go once written.

#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <random>

#include "ChildProcess.h"
#include "model/DataFile.h"

using namespace polvec;
using namespace polvec::testing;
namespace fs = std::filesystem;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitizer = true;
#else
constexpr bool kSanitizer = false;
#endif
#else
constexpr bool kSanitizer = false;
#endif

// `count` subjects, a thousand a folder, each fiftieth with the code before it.
void MakeGroup(const fs::path& root, int count) {
  std::mt19937 random(static_cast<unsigned>(count));
  std::uniform_int_distribution<int> rating(1, 7);
  for (int i = 0; i < count; ++i) {
    const fs::path folder = root / ("group" + std::to_string(i / 1000));
    if (i % 1000 == 0) fs::create_directories(folder);
    DataFileContent content;
    for (int c = 1; c <= kConceptCount; ++c) {
      for (int s = 1; s <= kScaleCount; ++s) content.Ratings.set(c, s, static_cast<uint8_t>(rating(random)));
    }
    content.Header = {"01.02.2024", "S" + std::to_string(i % 50 == 49 ? i - 1 : i), "Test", "", "", "", "", "", ""};
    std::ofstream(folder / ("subject" + std::to_string(i) + ".cry"), std::ios::binary)
        << BuildDataFileBytes(content, kDefaultDataFileKey);
  }
}

ChildResult Batch(const fs::path& root, const std::string& group) {
  return RunChild({PolvecCliPath(), "batch", (root / group).string(), "--out", (root / ("out-" + group)).string(),
                   "--jobs", "2", "--no-xlsx"},
                  {.workDir = root, .timeout = std::chrono::seconds(300)});
}

}  // namespace

class BatchMemoryTest : public QObject {
  Q_OBJECT

 private slots:
  void peakDoesNotGrowWithTheGroup() {
    if (kSanitizer)
      QSKIP("the sanitizer keeps freed memory in quarantine: resident memory grows with all that was ever allocated");
    QTemporaryDir dir;
    const fs::path root(dir.path().toStdString());
    MakeGroup(root / "small", 2000);
    MakeGroup(root / "large", 20000);
    const ChildResult small = Batch(root, "small");
    const ChildResult large = Batch(root, "large");
    QVERIFY2(small.exitCode == 0, small.describe().c_str());
    QVERIFY2(large.exitCode == 0, large.describe().c_str());
    qInfo("peak resident memory: 2,000 subjects %ld KB (%.1f s), 20,000 subjects %ld KB (%.1f s)", small.peakRssKb,
          small.seconds, large.peakRssKb, large.seconds);
    // Over 300 bytes a subject when the whole group's names and paths were kept as strings.
    const long growthBytes = (large.peakRssKb - small.peakRssKb) * 1024;
    QVERIFY2(growthBytes < 18000 * 100, "at most 100 bytes more a subject");
    QVERIFY(large.peakRssKb * 10 <= small.peakRssKb * 13);
  }
};

QTEST_GUILESS_MAIN(BatchMemoryTest)
#include "BatchMemoryTest.moc"
