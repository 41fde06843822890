// Group > Make norms from this group...: waits for a group run; the set built
// from the group's files has the figures a norm set built subject by subject
// has, the failed file left out and listed; an existing norm file is never
// written over; the new set may become the chosen one.

#include <QFile>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTest>

#include "WindowFixture.h"
#include "analysis/DataCommands.h"
#include "analysis/NormBuilder.h"
#include "analysis/NormReport.h"
#include "analysis/NormSetJson.h"
#include "app/group/GroupController.h"
#include "app/norms/NormChoice.h"
#include "app/norms/NormMaking.h"
#include "batch/NormSubjects.h"
#include "generated/ProgramInfo.h"
#include "model/DataFile.h"
#include "model/RandomRatings.h"

namespace {

constexpr int kSubjects = 8;

std::array<std::string, 9> Header(int i) {
  return {"0" + std::to_string(1 + i) + ".06.2024",
          "N" + std::to_string(100 + i),
          "Испытуемый " + std::to_string(i),
          "Пол",
          i % 3 ? "ж" : "м",
          "Стаж",
          std::to_string(i),
          "",
          ""};
}

QString WriteGroup(const QString& folder) {
  QDir().mkpath(folder);
  for (int i = 0; i < kSubjects; ++i) {
    polvec::DataFileContent content;
    polvec::GenerateRandomRatings(content.Ratings, static_cast<uint64_t>(i) + 7);
    content.Header = Header(i);
    QFile file(folder + QStringLiteral("/s%1.cry").arg(i));
    if (!file.open(QIODevice::WriteOnly)) return {};
    const std::string bytes = polvec::BuildDataFileBytes(content, polvec::kDefaultDataFileKey);
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
  QFile broken(folder + QStringLiteral("/broken.cry"));
  if (!broken.open(QIODevice::WriteOnly)) return {};
  broken.write("not a data file");
  return folder;
}

// The set built subject by subject from the files, as the reports read them.
polvec::NormSet ExpectedSet(const QString& folder, const std::string& name, std::vector<std::string> groupBy) {
  polvec::NormBuilder builder(std::move(groupBy));
  for (int i = 0; i < kSubjects; ++i) {
    polvec::SubjectAnalysis analysis;
    const std::string path = (folder + QStringLiteral("/s%1.cry").arg(i)).toStdString();
    polvec::AnalyzeDataFile(polvec::LoadDataFile(path, polvec::kDefaultDataFileKey), {}, analysis);
    const std::array<std::string, 9> header = Header(i);
    polvec::NormSubject subject;
    subject.TestDate = header[0];
    subject.Labels = {header[3], header[5], header[7]};
    subject.Values = {header[4], header[6], header[8]};
    for (size_t c = 0; c < polvec::kConceptCount; ++c) {
      for (size_t f = 0; f < polvec::kFactorCount; ++f)
        subject.FactorMeans[c][f] = polvec::SubjectFactorMean(analysis.Results, c, f);
    }
    builder.add(subject);
  }
  return builder.build(name, polvec::kProgramVersion,
                       polvec::batch::NormKeyCheck(std::string(polvec::kDefaultDataFileKey)));
}

// Every figure but the share of wide spreads, which the reliability checks count.
void CompareFigures(const polvec::NormFiguresSet& made, const polvec::NormFiguresSet& expected) {
  QCOMPARE(made.N, expected.N);
  for (size_t c = 0; c < polvec::kConceptCount; ++c) QCOMPARE(made.Concepts[c], expected.Concepts[c]);
}

}  // namespace

class NormMakingTest : public QObject {
  Q_OBJECT

 private slots:
  void makesTheGroupsNorms() {
    WindowFixture f;
    QTemporaryDir dir;
    auto* choice = new NormChoice(f.window.get(), &f.dialogs, dir.filePath("chosen.txt"));
    new NormMaking(f.window.get(), &f.dialogs, choice);
    QVERIFY(!f.find("mmMakeNorms")->isEnabled());
    const QString group = WriteGroup(f.folder.filePath("Отдел кадров"));
    QVERIFY(!group.isEmpty());
    f.window->group()->openGroupFolder(group);
    QTRY_VERIFY_WITH_TIMEOUT(!f.window->findChild<QProgressDialog*>("groupProgress"), 60000);
    QVERIFY(f.find("mmMakeNorms")->isEnabled());

    const QString path = dir.filePath("кадры.json");
    f.dialogs.normChoices << NormMakingChoice{"Кадры 2024", {"Пол"}, path};
    f.dialogs.choices << 0;  // choose the new set
    f.trigger("mmMakeNorms");
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));
    QCOMPARE(f.dialogs.normRequests.size(), 1);
    const NormMakingRequest& request = f.dialogs.normRequests[0];
    QCOMPARE(request.subjects, kSubjects);
    QCOMPARE(request.leftOut.size(), 1);
    QVERIFY(request.leftOut[0].contains("broken.cry"));
    QCOMPARE(request.labels, QStringList({"Пол", "Стаж"}));
    QVERIFY(request.path.startsWith(f.resultsFolder));
    QVERIFY(request.path.endsWith(".json"));

    const polvec::NormSet made = polvec::ReadNormFile(path.toStdString());
    const polvec::NormSet expected = ExpectedSet(group, "Кадры 2024", {"Пол"});
    QCOMPARE(made.Name, expected.Name);
    QCOMPARE(made.KeyCheck, expected.KeyCheck);
    QCOMPARE(made.Sample, expected.Sample);
    QCOMPARE(made.GroupedBy, expected.GroupedBy);
    CompareFigures(made.All, expected.All);
    QCOMPARE(made.Groups.size(), size_t(2));
    for (size_t g = 0; g < made.Groups.size(); ++g) {
      QCOMPARE(made.Groups[g].Values, expected.Groups[g].Values);
      CompareFigures(made.Groups[g].Figures, expected.Groups[g].Figures);
    }
    // Chosen: the next report is read against it.
    QVERIFY(f.find("mmNoNorms")->isEnabled());
    f.open(ConformanceFile("realistic_1.cry"));
    QVERIFY(f.report()->toPlainText().contains("Кадры 2024"));

    // Again under the same name: refused, asked again, and the file stays as it was.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    f.dialogs.normChoices << NormMakingChoice{"Кадры 2025", {}, path};
    f.trigger("mmMakeNorms");
    QCOMPARE(f.dialogs.errors.size(), 1);
    QVERIFY(f.dialogs.errors[0].contains("never changed in place"));
    QCOMPARE(f.dialogs.normRequests.size(), 3);
    QCOMPARE(f.dialogs.normRequests[2].name, QStringLiteral("Кадры 2025"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    // The proposed name is a free one in the chosen set's folder.
    QCOMPARE(QFileInfo(f.dialogs.normRequests[1].path).absolutePath(), dir.path());
    QVERIFY(!QFile::exists(f.dialogs.normRequests[1].path));
  }
};

QTEST_MAIN(NormMakingTest)
#include "NormMakingTest.moc"
