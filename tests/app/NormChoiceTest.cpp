// Group > Norms...: the chosen norm set's section in every report that follows,
// the choice remembered for the next start, and norm files that cannot be used.

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTest>

#include "WindowFixture.h"
#include "analysis/DataCommands.h"
#include "analysis/NormBuilder.h"
#include "analysis/NormReport.h"
#include "analysis/NormSetJson.h"
#include "app/compare/WindowComparison.h"
#include "app/group/GroupController.h"
#include "app/norms/NormChoice.h"
#include "app/window/MainWindow.h"
#include "model/UserLocale.h"
#include "report/ReportMarkup.h"
#include "report/ReportWriters.h"

namespace {

const QString kSample = QStringLiteral(POLVEC_TEST_DATA "/conformance/realistic_1.cry");
const QString kRetest = QStringLiteral(POLVEC_TEST_DATA "/conformance/random_01.cry");

// Lines without their trailing blanks, as a text view and a text file both show them.
QStringList Lines(const QString& text) {
  QStringList lines = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'));
  for (QString& line : lines) {
    while (line.endsWith(QLatin1Char(' '))) line.chop(1);
  }
  while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

// The comparison of the sample with its retest, as the window shows it.
QString ShownComparison(WindowFixture& f) {
  f.open(kSample);
  f.dialogs.answers << kRetest;
  f.trigger("mmCompare");
  return f.window->comparison() ? f.report()->toPlainText() : QStringLiteral("<no comparison>");
}

// A norm set of three reference subjects, written to `path`.
void WriteNormFile(const QString& path, const std::string& name) {
  polvec::NormBuilder builder;
  for (const char* file : {"random_01", "grid_exact", "realistic_1"}) {
    polvec::SubjectAnalysis analysis;
    const std::string cry = std::string(POLVEC_TEST_DATA "/conformance/") + file + ".cry";
    polvec::AnalyzeDataFile(polvec::LoadDataFile(cry, "quibog"), {}, analysis);
    polvec::NormSubject subject;
    for (size_t c = 0; c < polvec::kConceptCount; ++c) {
      for (size_t f = 0; f < polvec::kFactorCount; ++f) {
        subject.FactorMeans[c][f] = polvec::SubjectFactorMean(analysis.Results, c, f);
      }
    }
    builder.add(subject);
  }
  QFile out(path);
  QVERIFY(out.open(QIODevice::WriteOnly));
  out.write(QByteArray::fromStdString(polvec::NormSetJson(builder.build(name, "test", "k"))));
}

QString ChoiceFileText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<none>");
}

}  // namespace

class NormChoiceTest : public QObject {
  Q_OBJECT

 private slots:
  void chosenSetIsAppendedAndRemembered() {
    QTemporaryDir dir;
    const QString norms = dir.filePath("team.json");
    const QString choice = dir.filePath("config/chosen.txt");
    WriteNormFile(norms, "Отдел продаж");
    QString withoutNorms;
    {
      WindowFixture f;
      new NormChoice(f.window.get(), &f.dialogs, choice);
      QVERIFY(!f.find("mmNoNorms")->isEnabled());
      f.open(kSample);
      withoutNorms = f.report()->toPlainText();
      QVERIFY(!withoutNorms.contains(QStringLiteral("Сравнение с нормой")));
      f.dialogs.answers << norms;
      f.trigger("mmNorms");
      QVERIFY(f.find("mmNoNorms")->isEnabled());
      f.open(kSample);
      const QString shown = f.report()->toPlainText();
      QVERIFY(shown.startsWith(withoutNorms.chopped(1)));
      QVERIFY(shown.contains(QStringLiteral("Сравнение с нормой")));
      QVERIFY(shown.contains(QStringLiteral("Отдел продаж")));
      QCOMPARE(ChoiceFileText(choice), norms);
      QVERIFY(f.dialogs.errors.isEmpty());
    }
    {
      // The next start reads the same set.
      WindowFixture f;
      new NormChoice(f.window.get(), &f.dialogs, choice);
      f.trigger("mmRandom");
      QVERIFY(f.report()->toPlainText().contains(QStringLiteral("Отдел продаж")));
      f.trigger("mmNoNorms");
      f.open(kSample);
      QCOMPARE(f.report()->toPlainText(), withoutNorms);
      QCOMPARE(ChoiceFileText(choice), QString());
    }
  }

  // Group > Open folder... reads the group against the chosen set as batch
  // --norms does: the tables' z columns and the group description's section;
  // without a set, neither.
  void groupRunReadsTheChosenSet() {
    QTemporaryDir dir;
    const QString norms = dir.filePath("team.json");
    WriteNormFile(norms, "Отдел продаж");
    WindowFixture f;
    new NormChoice(f.window.get(), &f.dialogs, dir.filePath("chosen.txt"));
    const QString group = f.folder.filePath("Группа");
    QVERIFY(QDir().mkpath(group));
    for (const char* name : {"random_01", "grid_exact"}) {
      const QString sample = QStringLiteral(POLVEC_TEST_DATA "/conformance/") + name + ".cry";
      QVERIFY(QFile::copy(sample, group + "/" + name + ".cry"));
    }
    f.dialogs.answers << norms;
    f.trigger("mmNorms");
    for (const bool chosen : {true, false}) {
      if (!chosen) f.trigger("mmNoNorms");
      f.window->group()->openGroupFolder(group);
      QTRY_VERIFY_WITH_TIMEOUT(f.window->findChild<QProgressDialog*>("groupProgress") == nullptr, 120000);
      const QStringList runs = QDir(f.resultsFolder).entryList({"Группа *"}, QDir::Dirs, QDir::Name);
      QCOMPARE(runs.size(), chosen ? 1 : 2);
      const QString out = f.resultsFolder + "/" + (chosen ? runs.first() : runs.last());
      QFile csv(out + "/summary.csv");
      QVERIFY(csv.open(QIODevice::ReadOnly));
      QCOMPARE(csv.readLine().endsWith(",ratings_outside_1_7,F1_norm_z,F2_norm_z,F3_norm_z\r\n"), chosen);
      QFile json(out + "/group.json");
      QVERIFY(json.open(QIODevice::ReadOnly));
      const QJsonObject description = QJsonDocument::fromJson(json.readAll()).object();
      QCOMPARE(description["subjects"].toInt(), 2);
      QCOMPARE(description["norm"]["name"].toString(), chosen ? QStringLiteral("Отдел продаж") : QString());
    }
    QVERIFY(f.dialogs.errors.isEmpty());
  }

  // Compare with... while a set is chosen: the report ends with both subjects'
  // z side by side, the very section polvec-cli compare --norms writes; without
  // a set it is the comparison as it was.
  void comparisonWithNorms() {
    QTemporaryDir dir;
    const QString norms = dir.filePath("team.json");
    WriteNormFile(norms, "Отдел продаж");
    QString plain;
    {
      WindowFixture f;
      plain = ShownComparison(f);
    }
    WindowFixture f;
    new NormChoice(f.window.get(), &f.dialogs, dir.filePath("chosen.txt"));
    QCOMPARE(ShownComparison(f), plain);
    f.dialogs.answers << norms;
    f.trigger("mmNorms");
    const QString shown = ShownComparison(f);
    QVERIFY(f.dialogs.errors.isEmpty());
    QVERIFY(shown.startsWith(plain.chopped(1)));

    polvec::NormFileInfo file;
    const polvec::NormSet set = polvec::ReadNormFile(dir.filePath("team.json").toStdString(), &file.Checksum);
    file.FileName = QDir::toNativeSeparators(norms).toStdString();
    const WindowComparison& compared = *f.window->comparison();
    polvec::ReportLines section;
    polvec::AppendNormComparisonOfTwo(f.window->analysis()->Subject, compared.b, compared.figures, set, file,
                                      polvec::UserDecimalSeparator(), section);
    const QStringList expected =
        Lines(QString::fromStdString(polvec::WritePlainReport(polvec::ApplyReportMarkup(section))));
    const QStringList lines = Lines(shown);
    QVERIFY(expected.size() > 100);
    QCOMPARE(lines.mid(lines.size() - expected.size()), expected);
  }

  // A norm file that cannot be used is named, and the reports go on without norms;
  // a bad file chosen keeps the set chosen before.
  void unusableFiles() {
    QTemporaryDir dir;
    const QString good = dir.filePath("good.json");
    const QString cut = dir.filePath("cut.json");
    WriteNormFile(good, "Хорошая");
    QFile::copy(good, cut);
    QFile(cut).resize(200);
    const QString choice = dir.filePath("chosen.txt");
    {
      QFile file(choice);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(cut.toUtf8());
    }
    WindowFixture f;
    new NormChoice(f.window.get(), &f.dialogs, choice);
    QCOMPARE(f.dialogs.errors.size(), 1);
    QVERIFY(f.dialogs.errors[0].contains(QStringLiteral("cut.json")));
    QCOMPARE(ChoiceFileText(choice), QString());
    f.dialogs.answers << good << cut;
    f.trigger("mmNorms");
    f.trigger("mmNorms");
    QCOMPARE(f.dialogs.errors.size(), 2);
    f.open(kSample);
    QVERIFY(f.report()->toPlainText().contains(QStringLiteral("Хорошая")));
    QCOMPARE(ChoiceFileText(choice), good);
  }
};

QTEST_MAIN(NormChoiceTest)
#include "NormChoiceTest.moc"
