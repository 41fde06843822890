// The names a batch gives its subjects' files: the first subject of a stem keeps
// it, later ones move on to the first free "stem (k)", letter case counting as
// the same; a large group full of clashes against the rule written out plainly;
// and a data file whose code changes between naming and analysis fails on its
// own instead of taking another subject's name.

#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <random>
#include <set>

#include "analysis/DataCommands.h"
#include "batch/BatchNames.h"
#include "batch/BatchRun.h"
#include "model/OutputFileNames.h"

using namespace polvec;
using namespace polvec::batch;

namespace {

// The rule as it reads, one subject after another in path order: a stem that an
// earlier subject holds moves on to the first "stem (k)" that is neither any
// subject's own stem nor handed out already.
std::vector<std::string> PlainRule(const std::vector<std::string>& stems) {
  std::set<std::string> wanted;
  std::set<std::string> taken;
  for (const std::string& stem : stems) wanted.insert(FoldedStem(stem));
  std::vector<std::string> named;
  for (const std::string& stem : stems) {
    if (taken.insert(FoldedStem(stem)).second) {
      named.push_back(stem);
      continue;
    }
    for (int k = 2;; ++k) {
      const std::string candidate = stem + " (" + std::to_string(k) + ")";
      if (wanted.count(FoldedStem(candidate)) == 0 && taken.insert(FoldedStem(candidate)).second) {
        named.push_back(candidate);
        break;
      }
    }
  }
  return named;
}

// The stems GroupNames gives subjects with these codes; "-" for a file that failed.
std::vector<std::string> Named(const std::vector<std::string>& codes, unsigned threads) {
  GroupNames names(codes.size(), threads);
  for (size_t b = 0; b < names.blocks(); ++b) {
    for (size_t i = names.blockBegin(b); i < names.blockEnd(b); ++i) {
      if (codes[i] == "-") {
        names.skip(i);
      } else {
        names.add(i, codes[i]);
      }
    }
  }
  names.finish(0);
  std::vector<std::string> stems;
  for (size_t i = 0; i < codes.size(); ++i) {
    stems.push_back(names.named(i) ? names.stemFor(i, SafeFileStem(codes[i])) : "-");
  }
  return stems;
}

std::vector<std::string> Split(const QString& list) {
  std::vector<std::string> items;
  for (const QString& item : list.split('|')) items.push_back(item.toStdString());
  return items;
}

void WriteSubject(const std::filesystem::path& path, const std::string& code) {
  DataFileContent content;
  for (int c = 1; c <= kConceptCount; ++c) {
    for (int s = 1; s <= kScaleCount; ++s) content.Ratings.set(c, s, static_cast<uint8_t>(1 + (c * 5 + s * 3) % 7));
  }
  content.Header = {"01.02.2024", code, "Test", "", "", "", "", "", ""};
  std::ofstream(path, std::ios::binary) << BuildDataFileBytes(content, kDefaultDataFileKey);
}

}  // namespace

class BatchNamesTest : public QObject {
  Q_OBJECT

 private slots:
  void stems_data() {
    QTest::addColumn<QString>("codes");  // in path order, "|" between them
    QTest::addColumn<QString>("stems");
    QTest::newRow("distinct codes") << "A|B|C"
                                    << "A|B|C";
    QTest::newRow("one code thrice") << "A|A|A"
                                     << "A|A (2)|A (3)";
    QTest::newRow("letter case") << "Anna|ANNA|anna"
                                 << "Anna|ANNA (2)|anna (3)";
    QTest::newRow("Cyrillic letter case") << "Иванов|ИВАНОВ"
                                          << "Иванов|ИВАНОВ (2)";
    QTest::newRow("a subject's own code reads A (2)") << "A|A|A (2)"
                                                      << "A|A (3)|A (2)";
    QTest::newRow("own A (2) in another case") << "A|a (2)|A"
                                               << "A|a (2)|A (3)";
    QTest::newRow("two codes, each twice") << "A|B|a|b"
                                           << "A|B|a (2)|b (2)";
    QTest::newRow("A (2) twice and A twice") << "A (2)|A|A (2)|A"
                                             << "A (2)|A|A (2) (2)|A (3)";
    QTest::newRow("codes that become one stem") << "a/b|a_b|a:b"
                                                << "a_b|a_b (2)|a_b (3)";
    QTest::newRow("failed files take no name") << "-|A|-|A"
                                               << "-|A|-|A (2)";
    QTest::newRow("empty and dotted codes") << "|.x|_x|_"
                                            << "_|_x|_x (2)|_ (2)";
  }
  void stems() {
    QFETCH(QString, codes);
    QFETCH(QString, stems);
    for (unsigned threads : {1u, 4u}) QCOMPARE(Named(Split(codes), threads), Split(stems));
  }

  // Two thousand subjects drawn from a few codes in any letter case, some of
  // them reading like a renamed one: the same names as the rule written out.
  void largeGroupFollowsTheRule() {
    std::mt19937 random(7);
    const char* const bases[] = {"A", "a", "Петров", "ПЕТРОВ", "A (2)", "a (3)", "A (2) (2)", "B-1", "b-1", "x"};
    std::vector<std::string> codes;
    for (int i = 0; i < 2000; ++i) {
      std::string code = bases[random() % std::size(bases)];
      if (random() % 4 == 0) code += " (" + std::to_string(random() % 40) + ")";
      codes.push_back(code);
    }
    std::vector<std::string> safe;
    for (const std::string& code : codes) safe.push_back(SafeFileStem(code));
    const std::vector<std::string> expected = PlainRule(safe);
    QCOMPARE(std::set<std::string>(expected.begin(), expected.end()).size(), expected.size());
    for (unsigned threads : {1u, 3u, 16u}) QCOMPARE(Named(codes, threads), expected);
  }

  // The second file takes the first one's code after the naming pass: it fails,
  // and the first subject's files stay its own.
  void fileChangedDuringTheBatchFails() {
    QTemporaryDir dir;
    const std::filesystem::path root(dir.path().toStdString());
    std::filesystem::create_directories(root / "in");
    std::filesystem::create_directories(root / "out");
    WriteSubject(root / "in" / "a.cry", "P-17");
    WriteSubject(root / "in" / "b.cry", "P-18");
    BatchOptions options;
    options.outFolder = root / "out";
    options.key = std::string(kDefaultDataFileKey);
    options.xlsx = false;
    options.subjectAnalysed = [&](size_t index, const SubjectAnalysis&) {
      if (index == 0) WriteSubject(root / "in" / "b.cry", "P-17");
    };
    const BatchOutcome outcome = RunBatch(FindBatchInputs({(root / "in").string()}), options);
    QCOMPARE(outcome.analysed, size_t(1));
    QCOMPARE(outcome.failures.size(), size_t(1));
    QCOMPARE(outcome.failures[0].path, (root / "in" / "b.cry").string());
    QVERIFY2(outcome.failures[0].reason.find("changed") != std::string::npos, outcome.failures[0].reason.c_str());
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(root / "out")) {
      written.push_back(entry.path().filename().string());
    }
    std::sort(written.begin(), written.end());
    QCOMPARE(written,
             (std::vector<std::string>{"P-17.DNorm.Polvec.txt", "failures.txt", "summary.csv", "warnings.txt"}));
  }
};

QTEST_GUILESS_MAIN(BatchNamesTest)
#include "BatchNamesTest.moc"
