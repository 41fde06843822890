// A long session of the core: data commands alternating random ratings and data
// files in one process, each writing its distance file and now and then saving
// the report as RTF, as a user who works through a day's subjects does.
// Resident memory stays flat and the last commands are as fast as the first.

#include <QTemporaryDir>
#include <QTest>
#include "SessionMeasures.h"
#include "analysis/DataCommands.h"
#include "analysis/DistanceFile.h"
#include "model/DataFile.h"
#include "model/RandomRatings.h"
#include "report/ReportWriters.h"

using namespace polvec;
using namespace polvec::robust;
namespace fs = std::filesystem;

class LongSessionTest : public QObject {
  Q_OBJECT

 private slots:
  void manyCommandsInOneProcess() {
    const int commands = CommandCount();
    const int block = std::max(1, commands / 10);
    QTemporaryDir results;
    std::vector<fs::path> dataFiles;
    for (const auto& entry : fs::directory_iterator(POLVEC_TEST_DATA "/conformance")) {
      if (entry.path().extension() == ".cry") dataFiles.push_back(entry.path());
    }
    std::sort(dataFiles.begin(), dataFiles.end());
    QVERIFY(!dataFiles.empty());

    const AnalysisSettings settings;
    const fs::path resultsFolder = results.path().toStdString();
    // The window keeps one analysis for the whole session and each command replaces it.
    SubjectAnalysis analysis;
    const long beforeKb = ResidentKb();
    long startKb = 0;
    double firstBlock = 0, lastBlock = 0, blockStart = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    size_t reportBytes = 0;
    for (int i = 0; i < commands; ++i) {
      if (i % 2 == 0) {
        RatingMatrix ratings;
        GenerateRandomRatings(ratings, static_cast<uint64_t>(i));
        AnalyzeRandomRatings(ratings, "01.01.2027", "12:00:00", settings, analysis);
      } else {
        const DataFileText file =
            LoadDataFile(dataFiles[static_cast<size_t>(i / 2) % dataFiles.size()].string(), kDefaultDataFileKey);
        AnalyzeDataFile(file, settings, analysis);
      }
      if (i % 100 == 99) reportBytes += WriteRtfReport(analysis.Formatted).size();
      QVERIFY(fs::exists(WriteDistanceFileInto(resultsFolder, analysis)));
      if (i + 1 == block) {
        firstBlock = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - blockStart;
        startKb = ResidentKb();
      }
      if (i + 1 == commands - block) blockStart = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    }
    lastBlock = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - blockStart;
    const long endKb = ResidentKb();
    qInfo(
        "%d commands, %zu KB of RTF; resident %ld KB before, %ld KB after the first %d, %ld KB at the end; "
        "CPU %.2f s for the first %d, %.2f s for the last %d",
        commands, reportBytes >> 10, beforeKb, startKb, block, endKb, firstBlock, block, lastBlock, block);

    // One distance file per subject code, however many commands ran.
    QCOMPARE(static_cast<size_t>(std::distance(fs::directory_iterator(resultsFolder), fs::directory_iterator())),
             std::min<size_t>(dataFiles.size() + 1, static_cast<size_t>(commands)));
    if (kResidentMemoryMeaningful) {
      QVERIFY2(lastBlock <= 1.5 * firstBlock + 0.05, "the last commands are not slower than the first");
      QVERIFY2(endKb - startKb < 2048, "resident memory stays flat");
    }
  }
};

QTEST_GUILESS_MAIN(LongSessionTest)
#include "LongSessionTest.moc"
