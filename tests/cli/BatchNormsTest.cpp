// polvec-cli batch --norms: a small group read against a hand-made norm set whose
// figures give known z, in summary.csv (both styles), in the workbook's concept
// sheet and in the group description; a norm file the batch cannot use stops it
// before anything is written.

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <optional>

#include "CsvRecords.h"
#include "TestFiles.h"
#include "TestProcess.h"
#include "analysis/NormSetJson.h"
#include "model/DataFile.h"
#include "model/QuestionnaireTables.h"

using namespace polvec;

namespace {

// The columns before the norm's z: those of summary.csv and the "Concepts" sheet.
constexpr int kColumnsBefore = 17;

NormFigures Figures(size_t n, double mean, std::optional<double> sd) {
  NormFigures figures;
  figures.N = n;
  figures.Mean = mean;
  figures.SD = sd;
  for (size_t k = 0; k < kNormPercentiles.size(); ++k) {
    figures.Percentiles[k] = mean + sd.value_or(0) * (static_cast<double>(k) - 3) / 2;
  }
  return figures;
}

NormFiguresSet Uniform(size_t n, double mean, double sd) {
  NormFiguresSet set;
  set.N = n;
  for (NormConcept& c : set.Concepts) c.Factors.fill(Figures(n, mean, sd));
  set.WideSpreadShare = Figures(n, 0.1, 0.05);
  return set;
}

// Every concept-factor: mean 4, SD 0.5 over 40 subjects; but concept 2's F2 has
// no spread and concept 3's F3 a single subject. The women ("Пол" = "ж") have a
// group of their own: mean 3, SD 2.
NormSet HandMadeNorms() {
  NormSet set;
  set.Name = "Проверочная норма";
  set.ProgramVersion = "test";
  set.KeyCheck = "test";
  set.Sample.N = 40;
  set.Sample.FirstDate = "01.02.2024";
  set.Sample.LastDate = "30.06.2025";
  set.Sample.LabelValues["Пол"] = {{"ж", 20}, {"м", 20}};
  set.All = Uniform(40, 4.0, 0.5);
  set.All.Concepts[1].Factors[1] = Figures(40, 4.0, 0.0);
  set.All.Concepts[2].Factors[2] = Figures(1, 4.5, std::nullopt);
  set.GroupedBy = {"Пол"};
  set.Groups.push_back({{"ж"}, Uniform(20, 3.0, 2.0)});
  return set;
}

struct Member {
  const char* code;
  const char* sex;                      // "" for a header without the label
  std::array<int, kFactorCount> means;  // every rating of the factor's scales
};
// In path order (the files are named by code).
const Member kGroup[] = {{"A", "ж", {5, 6, 2}}, {"B", "м", {3, 4, 5}}, {"C", "", {6, 6, 6}}};
constexpr int kMembers = 3;

QByteArray DataFile(const Member& m) {
  DataFileContent content;
  content.Header = {"15.04.2024", m.code, "Испытуемый", "", "", "", "", "", ""};
  if (*m.sex != 0) {
    content.Header[3] = "Пол";
    content.Header[4] = m.sex;
  }
  for (int r = 1; r <= kConceptCount; ++r) {
    for (int k = 1; k <= kScaleCount; ++k) content.Ratings.set(r, k, static_cast<uint8_t>(m.means[FactorOfScale(k)]));
  }
  return QByteArray::fromStdString(BuildDataFileBytes(content, kDefaultDataFileKey));
}

ProcessResult RunCli(const QStringList& arguments, const QString& locale = QStringLiteral("C.UTF-8")) {
  ProcessOptions options;
  options.environment.insert(QStringLiteral("LC_ALL"), locale);
  return RunPolvecCli(arguments, options);
}

// A cell's value in a sheet's XML; empty where no cell was written.
QString Cell(const QString& xml, const QString& ref) {
  const QRegularExpression cell(QStringLiteral("<c r=\"%1\"[^>]*>(.*?)</c>").arg(ref));
  return cell.match(xml).captured(1);
}

QString CellNumber(const QString& xml, const QString& ref) {
  return QRegularExpression(QStringLiteral("<v>([^<]*)</v>")).match(Cell(xml, ref)).captured(1);
}

}  // namespace

class BatchNormsTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir temp_;
  QString group_;
  QString normFile_;

  QString out(const QString& name) const { return temp_.filePath(name); }

 private slots:
  void initTestCase() {
    QVERIFY(temp_.isValid());
    group_ = temp_.filePath(QStringLiteral("group"));
    QVERIFY(QDir().mkpath(group_));
    for (const Member& m : kGroup) QVERIFY(WriteFileBytes(group_ + "/" + m.code + ".cry", DataFile(m)));
    normFile_ = temp_.filePath(QStringLiteral("norms.json"));
    const NormSet set = HandMadeNorms();
    const std::string json = NormSetJson(set);
    QCOMPARE(ParseNormSet(json), set);  // the file holds exactly these figures
    QVERIFY(WriteFileBytes(normFile_, QByteArray::fromStdString(json)));
    // The tables in both styles, for zColumns.
    const ProcessResult rfc = RunCli({"batch", group_, "--out", out("rfc"), "--norms", normFile_, "--jobs", "2"});
    QVERIFY2(rfc.exitCode == 0, rfc.err.constData());
    const ProcessResult excel = RunCli(
        {"batch", group_, "--out", out("excel"), "--norms", normFile_, "--csv", "excel", "--no-xlsx"}, "ru_RU.UTF-8");
    QVERIFY2(excel.exitCode == 0, excel.err.constData());
  }

  // The expected z: A against the women's group, B and C (no group of theirs)
  // against the whole sample; none where the norm has no spread.
  void zColumns_data() {
    QTest::addColumn<int>("member");
    QTest::addColumn<int>("conceptNo");
    QTest::addColumn<QVariantList>("z");  // per factor; an invalid QVariant for an empty cell
    const QVariant none;
    QTest::newRow("A, own group") << 0 << 1 << QVariantList{1.0, 1.5, -0.5};
    QTest::newRow("A, own group has spread where the sample has none") << 0 << 2 << QVariantList{1.0, 1.5, -0.5};
    QTest::newRow("A, own group has N where the sample has one") << 0 << 3 << QVariantList{1.0, 1.5, -0.5};
    QTest::newRow("B, sample") << 1 << 1 << QVariantList{-2.0, 0.0, 2.0};
    QTest::newRow("B, SD 0") << 1 << 2 << QVariantList{-2.0, none, 2.0};
    QTest::newRow("B, N 1") << 1 << 3 << QVariantList{-2.0, 0.0, none};
    QTest::newRow("C, no label") << 2 << 32 << QVariantList{4.0, 4.0, 4.0};
    QTest::newRow("C, N 1") << 2 << 3 << QVariantList{4.0, 4.0, none};
  }
  void zColumns() {
    QFETCH(int, member);
    QFETCH(int, conceptNo);
    QFETCH(QVariantList, z);
    const int row = 1 + member * kConceptCount + (conceptNo - 1);  // after the header

    const QList<QStringList> rfc =
        ParseCsv(QString::fromUtf8(ReadFileBytes(out("rfc/summary.csv"))), CsvRecordEnd::CrLf);
    QVERIFY(rfc.size() > kMembers * kConceptCount);
    QCOMPARE(rfc[0].mid(kColumnsBefore), (QStringList{"F1_norm_z", "F2_norm_z", "F3_norm_z"}));
    QCOMPARE(rfc[row][1], QString::fromLatin1(kGroup[member].code));
    QCOMPARE(rfc[row][4], QString::number(conceptNo));
    QCOMPARE(rfc[row].size(), kColumnsBefore + kFactorCount);
    // Excel style in Russian: ";" between fields, two decimals with a comma.
    QByteArray excelBytes = ReadFileBytes(out("excel/summary.csv"));
    QVERIFY(excelBytes.startsWith("\xEF\xBB\xBF"));
    const QList<QByteArray> excelLines = excelBytes.mid(3).split('\n');
    QVERIFY(excelLines[0].endsWith(";F1_norm_z;F2_norm_z;F3_norm_z\r"));
    const QStringList excel = QString::fromUtf8(excelLines[row].chopped(1)).split(';');
    QCOMPARE(excel.size(), kColumnsBefore + kFactorCount);

    const QString sheet =
        QString::fromUtf8(RunProcess("unzip", {"-p", out("rfc/summary.xlsx"), "xl/worksheets/sheet2.xml"}).out);
    QVERIFY(sheet.contains(QStringLiteral("F1 Ценность: z по норме")));
    for (int f = 0; f < kFactorCount; ++f) {
      const QString rfcField = rfc[row][kColumnsBefore + f];
      const QString excelField = excel[kColumnsBefore + f];
      const QString ref = QChar('R' + f) + QString::number(row + 1);
      if (!z[f].isValid()) {
        QVERIFY2(rfcField.isEmpty(), qPrintable(rfcField));
        QVERIFY2(excelField.isEmpty(), qPrintable(excelField));
        QVERIFY2(Cell(sheet, ref).isEmpty(), qPrintable(ref + ": " + Cell(sheet, ref)));
        continue;
      }
      const double expected = z[f].toDouble();
      bool ok = false;
      QCOMPARE(rfcField.toDouble(&ok), expected);
      QVERIFY(ok);
      QCOMPARE(excelField, QString::number(expected, 'f', 2).replace('.', ','));
      QCOMPARE(CellNumber(sheet, ref).toDouble(&ok), expected);
      QVERIFY2(ok, qPrintable(ref + ": " + Cell(sheet, ref)));
    }
  }

  // The group's means against the whole sample: concept 1 F1's mean is
  // (5 + 3 + 6) / 3, its z (14/3 - 4) / 0.5 = 4/3.
  void groupReport_data() {
    QTest::addColumn<bool>("withNorms");
    QTest::newRow("with norms") << true;
    QTest::newRow("without") << false;
  }
  void groupReport() {
    QFETCH(bool, withNorms);
    const QString folder = out(withNorms ? "group-norms" : "group-plain");
    QStringList arguments{"batch", group_, "--out", folder, "--group-report", "--html"};
    if (withNorms) arguments << "--norms" << normFile_;
    const ProcessResult r = RunCli(arguments);
    QVERIFY2(r.exitCode == 0, r.err.constData());
    const QJsonObject json = QJsonDocument::fromJson(ReadFileBytes(folder + "/group.json")).object();
    const QString html = QString::fromUtf8(ReadFileBytes(folder + "/group.html"));
    const QString rtf = QString::fromUtf8(ReadFileBytes(folder + "/group.rtf"));
    QCOMPARE(json["subjects"].toInt(), kMembers);
    QCOMPARE(json.contains("norm"), withNorms);
    QCOMPARE(html.contains(QStringLiteral("Сравнение средних группы с нормой")), withNorms);
    if (!withNorms) return;

    const QString checksum =
        QString::fromLatin1(QCryptographicHash::hash(ReadFileBytes(normFile_), QCryptographicHash::Sha256).toHex());
    const QJsonObject norm = json["norm"].toObject();
    QCOMPARE(norm["name"].toString(), QStringLiteral("Проверочная норма"));
    QCOMPARE(norm["checksum"].toString(), checksum);
    QCOMPARE(norm["n"].toInt(), 40);
    QCOMPARE(norm["group_n"].toInt(), kMembers);
    QCOMPARE(norm["first_date"].toString(), QStringLiteral("01.02.2024"));
    const QJsonArray concepts = norm["concepts"].toArray();
    QCOMPARE(concepts.size(), kConceptCount);
    const QJsonObject f1 = concepts[0]["F1"].toObject();
    QVERIFY(std::fabs(f1["group_mean"].toDouble() - 14.0 / 3) < 1e-12);
    QCOMPARE(f1["norm_mean"].toDouble(), 4.0);
    QCOMPARE(f1["norm_sd"].toDouble(), 0.5);
    QVERIFY(std::fabs(f1["z"].toDouble() - 4.0 / 3) < 1e-12);
    QCOMPARE(concepts[1]["F2"]["z"].type(), QJsonValue::Null);
    QCOMPARE(concepts[1]["F2"]["norm_sd"].toDouble(), 0.0);
    QCOMPARE(concepts[2]["F3"]["z"].type(), QJsonValue::Null);
    QCOMPARE(concepts[2]["F3"]["norm_sd"].type(), QJsonValue::Null);
    QCOMPARE(concepts[2]["F3"]["norm_n"].toInt(), 1);
    QVERIFY(std::fabs(concepts[31]["F3"]["z"].toDouble() - 2.0 / 3) < 1e-12);  // (2 + 5 + 6) / 3 against 4 and 0.5

    // The table's line and the notes, as the description prints them.
    const QString text = QString(html).remove(QRegularExpression(QStringLiteral("<[^>]*>"))).replace("&nbsp;", " ");
    QVERIFY2(text.contains(QStringLiteral("    4.67    4.00     0.50   1.33         3       40   1. ")),
             qPrintable(text.mid(text.indexOf(QStringLiteral("Сравнение средних группы")), 1200)));
    QVERIFY(text.contains(QStringLiteral("Выборка нормы: N = 40, тесты с 01.02.2024 по 30.06.2025")));
    QVERIFY(text.contains(QStringLiteral("Контрольная сумма файла нормы (SHA-256): ") + checksum));
    QVERIFY(text.contains(QStringLiteral("z не определено (-)")));
    QVERIFY(rtf.contains(checksum));
  }

  // A norm file that cannot be used: one sentence naming it, nothing written.
  void unusableNormFile_data() {
    QTest::addColumn<QByteArray>("bytes");  // empty: no such file
    QTest::addColumn<int>("exitCode");
    QTest::newRow("missing") << QByteArray() << 1;
    QTest::newRow("not JSON") << QByteArray("{\"version\": 1,") << 1;
    QTest::newRow("another version") << QByteArray("{\"version\": 2}") << 1;
  }
  void unusableNormFile() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, exitCode);
    QTemporaryDir dir;
    const QString norms = dir.filePath("bad norms.json");
    if (!bytes.isEmpty()) QVERIFY(WriteFileBytes(norms, bytes));
    const QString folder = dir.filePath("out");
    const ProcessResult r = RunCli({"batch", group_, "--out", folder, "--norms", norms, "--group-report"});
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(r.err.contains("bad norms.json") && r.err.count('\n') == 1, r.err.constData());
    QVERIFY(!QFileInfo::exists(folder));
  }

  // A norm file kept in the output folder under one of the batch's own names
  // would be replaced, or removed as an earlier run's file.
  void normFileAmongTheOutputs_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("options");
    QTest::newRow("group.json, written") << "group.json" << QStringList{"--group-report"};
    QTest::newRow("group.json, removed") << "group.json" << QStringList{};
    QTest::newRow("summary.xlsx, removed") << "summary.xlsx" << QStringList{"--no-xlsx"};
  }
  void normFileAmongTheOutputs() {
    QFETCH(QString, name);
    QFETCH(QStringList, options);
    QTemporaryDir folder;
    const QString norms = folder.filePath(name);
    QVERIFY(QFile::copy(normFile_, norms));
    const ProcessResult r = RunCli(QStringList{"batch", group_, "--out", folder.path(), "--norms", norms} + options);
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains(name.toUtf8()), r.err.constData());
    QCOMPARE(ReadFileBytes(norms), ReadFileBytes(normFile_));
    QVERIFY(!QFileInfo::exists(folder.filePath("summary.csv")));
  }
};

QTEST_GUILESS_MAIN(BatchNormsTest)
#include "BatchNormsTest.moc"
