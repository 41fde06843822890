// Local norm sets: the quantiles and figures of a reference group, a subject's
// standing against them, the groups and sample of a built set, the norm file's
// round trip and refusals, and the report section.

#include <QTest>
#include <cmath>

#include "AnalysisFixtures.h"
#include "analysis/NormBuilder.h"
#include "analysis/NormReport.h"
#include "analysis/NormSetJson.h"
#include "analysis/NormStatistics.h"
#include "model/InputError.h"
#include "report/ReportShapes.h"

using namespace polvec;
using namespace polvec::fixtures;

// Checks a norm along its whole path: DescribeNormValues turns one factor's values into figures,
// StandingAgainst places a value among them, NormBuilder gathers subjects into a NormSet,
// NormSetJson and ParseNormSet carry it to text and back, and two report functions compare
// subjects with it. The helpers make ratings that are constant except for concept 1's F1, so the
// expected figures can be worked by hand. The quantile, standing and refusedFiles tests take rows
// from their _data slots, which is why a vector of doubles must be a metatype.
Q_DECLARE_METATYPE(std::vector<double>)

namespace {

NormFigures Figures(std::vector<double> values) { return DescribeNormValues(values); }

// Every rating `v`, but concept 1's F1 ratings all `f1`.
RatingMatrix WithConcept1F1(int v, int f1) {
  return ByFactor([=](int r, int f, int) { return r == 1 && f == 0 ? f1 : v; });
}

// Analyses the ratings and fills in what the builder reads: the date, labels with their values at
// the same index, and the factor mean of 32 concepts by 3 factors. The third label is empty;
// builtSet checks that it is left out of the sample's counts.
NormSubject Subject(const RatingMatrix& ratings, std::string date = "01.02.2024", std::string sex = "ж") {
  const Run run = Analyse(ratings);
  NormSubject s;
  s.TestDate = std::move(date);
  s.Labels = {"Пол", "Должность", ""};
  s.Values = {std::move(sex), "менеджер", ""};
  for (size_t c = 0; c < kConceptCount; ++c) {
    for (size_t f = 0; f < kFactorCount; ++f) s.FactorMeans[c][f] = SubjectFactorMean(run.results, c, f);
  }
  return s;
}

// Returns the refusal's message, or an empty string when the file is accepted. Other exceptions
// are not caught, so a file that fails in a different way fails the test instead of passing as a
// refusal.
QString Refusal(const std::string& json) {
  try {
    ParseNormSet(json);
  } catch (const InputError& e) {
    return QString::fromStdString(e.what());
  }
  return {};
}

// Changes the first match alone, so `from` must hold enough text to pick out the right place. An
// absent `from` gives a marker text and not the unchanged file, which would parse as a good set.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at == std::string::npos) return "<" + from + " not in the file>";
  return text.replace(at, from.size(), to);
}

}  // namespace

class NormsTest : public QObject {
  Q_OBJECT

 private slots:
  // Hand-computed: position (N - 1) p, linear between the order statistics.
  void quantile_data() {
    // Position 3 * 0.95 = 2.85 in 1, 2, 3, 4 lies 0.85 of the way from the third value to the
    // fourth: 3.85. In 2, 2, 2, 5 the p90 is at 2.7, so 2 + 0.7 * 3 = 4.1. A whole position, 4 *
    // 0.75 = 3 of five values, takes the fourth value as it is.
    QTest::addColumn<std::vector<double>>("values");
    QTest::addColumn<double>("p");
    QTest::addColumn<double>("expected");
    QTest::newRow("N=1") << std::vector<double>{3.5} << 0.05 << 3.5;
    QTest::newRow("N=2 low") << std::vector<double>{2, 4} << 0.10 << 2.2;
    QTest::newRow("N=2 median") << std::vector<double>{2, 4} << 0.50 << 3.0;
    QTest::newRow("N=4 p5") << std::vector<double>{1, 2, 3, 4} << 0.05 << 1.15;
    QTest::newRow("N=4 p25") << std::vector<double>{1, 2, 3, 4} << 0.25 << 1.75;
    QTest::newRow("N=4 p95") << std::vector<double>{1, 2, 3, 4} << 0.95 << 3.85;
    QTest::newRow("N=5 whole position") << std::vector<double>{1, 2, 3, 4, 5} << 0.75 << 4.0;
    QTest::newRow("ties") << std::vector<double>{2, 2, 2, 5} << 0.50 << 2.0;
    QTest::newRow("ties then a step") << std::vector<double>{2, 2, 2, 5} << 0.90 << 4.1;
    QTest::newRow("unsorted input") << std::vector<double>{4, 1, 3, 2} << 0.25 << 1.75;
  }
  void quantile() {
    QFETCH(std::vector<double>, values);
    QFETCH(double, p);
    QFETCH(double, expected);
    const NormFigures f = Figures(values);
    // Finds the index of p among the percentile levels, which are whole numbers; p * 100 need not
    // come out exactly whole in binary, so it is rounded before the search. A level not in the
    // list gives the list's size, which the next check stops before it is used as an index.
    const size_t k =
        static_cast<size_t>(std::find(kNormPercentiles.begin(), kNormPercentiles.end(), int(std::lround(p * 100))) -
                            kNormPercentiles.begin());
    QVERIFY(k < kNormPercentiles.size());
    QVERIFY2(std::abs(f.Percentiles[k] - expected) < 1e-12, qPrintable(QString::number(f.Percentiles[k], 'g', 17)));
  }

  void meanAndSampleSpread() {
    const NormFigures f = Figures({1, 2, 4});
    QCOMPARE(f.N, size_t(3));
    QCOMPARE(f.Mean, 7.0 / 3);
    QVERIFY(f.SD && std::abs(*f.SD - 1.52752523165195) < 1e-14);  // Calc's STDEV(1;2;4)
    QVERIFY(!Figures({5}).SD);                                    // N = 1: no spread to speak of
    QCOMPARE(*Figures({4.5, 4.5, 4.5}).SD, 0.0);                  // all equal: exactly 0
  }

  // Norm: 1..21 step 1 (mean 11, SD sqrt(38.5)); p5 = 2, p10 = 3, p25 = 6,
  // p50 = 11, p75 = 16, p90 = 19, p95 = 20.
  void standing_data() {
    // The sten rows agree with 5.5 + 2z rounded and held to 1..10: the mean gives 5.5 and so 6,
    // 8.5 has z -0.40 and gives 4.69, so 5, and 40 would come near 15 but stays at 10. The rank is
    // linear between percentiles: 8.5 is halfway from p25 = 6 to p50 = 11, so 37.5.
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("rank");
    QTest::addColumn<int>("sten");
    QTest::newRow("the mean") << 11.0 << "50" << 6;
    QTest::newRow("between p25 and p50") << 8.5 << "37.5" << 5;
    QTest::newRow("on p90") << 19.0 << "90" << 8;
    QTest::newRow("below the 5th") << 1.5 << "below" << 2;
    QTest::newRow("above the 95th") << 20.5 << "above" << 9;
    QTest::newRow("far above") << 40.0 << "above" << 10;
    QTest::newRow("far below") << -20.0 << "below" << 1;
  }
  void standing() {
    QFETCH(double, value);
    QFETCH(QString, rank);
    QFETCH(int, sten);
    std::vector<double> values;
    for (int v = 1; v <= 21; ++v) values.push_back(v);
    const NormFigures norm = Figures(values);
    const NormStanding s = StandingAgainst(value, norm);
    const double z = (value - 11) / std::sqrt(38.5);
    QVERIFY(s.Z && std::abs(*s.Z - z) < 1e-12);
    QVERIFY(std::abs(*s.T - (50 + 10 * z)) < 1e-10);
    QCOMPARE(*s.Sten, sten);
    // Outside p5..p95 a standing has a flag and no percentile rank; inside it has a rank and
    // neither flag. z, T and sten are expected in both cases.
    if (rank == "below") {
      QVERIFY(s.Below5 && !s.PercentileRank);
    } else if (rank == "above") {
      QVERIFY(s.Above95 && !s.PercentileRank);
    } else {
      QVERIFY(!s.Below5 && !s.Above95);
      QCOMPARE(*s.PercentileRank, rank.toDouble());
    }
  }

  // No spread: z, T and sten are not defined, never a division by zero; a value
  // on a run of equal percentiles stands at the middle of their levels.
  void normWithoutSpread() {
    const NormFigures flat = Figures({4, 4, 4, 4});
    // The percentiles of the flat norm are all 4, so the value matches the levels from 5 to 95 at
    // once, while a larger one such as 4.5 is already above the 95th.
    const NormStanding s = StandingAgainst(4, flat);
    QVERIFY(!s.Z && !s.T && !s.Sten);
    QCOMPARE(*s.PercentileRank, 50.0);  // (5 + 95) / 2
    QVERIFY(StandingAgainst(4.5, flat).Above95);
    const NormStanding one = StandingAgainst(3, Figures({3}));
    QVERIFY(!one.Z);
    const NormStanding run =
        StandingAgainst(2, Figures({1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3}));
    QCOMPARE(*run.PercentileRank, 50.0);  // p10 .. p90 are all 2
  }

  // Concept 1's F1 means 1, 4 and 7 over three subjects; two women, one man.
  void builtSet() {
    NormBuilder builder({"Пол"});
    builder.add(Subject(WithConcept1F1(4, 1), "03.04.2024", "ж"));
    builder.add(Subject(WithConcept1F1(4, 4), "1.2.2023", "м"));
    builder.add(Subject(WithConcept1F1(4, 7), "вчера", "ж"));
    const NormSet set = builder.build("Отдел продаж", "2.01", "abc");
    QCOMPARE(set.Sample.N, size_t(3));
    // 1.2.2023 was added second but is the earlier date, and it comes back with its zeros filled
    // in. The text вчера is no date, so its subject is counted as undated yet stays in N and in
    // the figures.
    QCOMPARE(set.Sample.FirstDate, std::string("01.02.2023"));
    QCOMPARE(set.Sample.LastDate, std::string("03.04.2024"));
    QCOMPARE(set.Sample.UndatedSubjects, size_t(1));
    QCOMPARE(set.Sample.LabelValues.at("Пол").at("ж"), size_t(2));
    QCOMPARE(set.Sample.LabelValues.at("Должность").at("менеджер"), size_t(3));
    QVERIFY(!set.Sample.LabelValues.count(""));
    const NormFigures& c1 = set.All.Concepts[0].Factors[0];
    QCOMPARE(c1.Mean, 4.0);
    QCOMPARE(*c1.SD, 3.0);
    QCOMPARE(c1.Percentiles[0], 1.3);  // (3 - 1) * 0.05 = 0.1 of the way from 1 to 4
    QCOMPARE(set.All.Concepts[1].Factors[2].Mean, 4.0);
    QCOMPARE(set.Groups.size(), size_t(2));
    QCOMPARE(set.Groups[0].Values, std::vector<std::string>{"ж"});
    QCOMPARE(set.Groups[0].Figures.N, size_t(2));
    QCOMPARE(set.Groups[0].Figures.Concepts[0].Factors[0].Mean, 4.0);
    // The two women have 1 and 7: squared deviations 9 + 9 over N - 1 = 1, hence sqrt(18).
    QCOMPARE(*set.Groups[0].Figures.Concepts[0].Factors[0].SD, std::sqrt(18.0));
    QVERIFY(!set.Groups[1].Figures.Concepts[0].Factors[0].SD);  // one man
    QVERIFY_THROWS_EXCEPTION(InputError, NormBuilder().build("x", "2.01", "k"));
  }

  void fileRoundTrip() {
    NormBuilder builder({"Пол", "Должность"});
    for (int v = 1; v <= 7; ++v) builder.add(Subject(WithConcept1F1(v, 8 - v), "0" + std::to_string(v) + ".05.2024"));
    const NormSet set = builder.build("Имя с \"кавычками\"", "2.01", "k1");
    // Equality of the whole set needs enough digits in the file to read the same doubles back, and
    // the quotes in the name escaped.
    QCOMPARE(ParseNormSet(NormSetJson(set)), set);
  }

  void refusedFiles_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("says");
    NormBuilder builder;
    builder.add(Subject(AllRatings(4)));
    builder.add(Subject(AllRatings(5)));
    // Subjects of all 4 and all 5 give the numbers the rows look for: mean 4.5, SD sqrt(0.5) =
    // 0.7071067811865476, p95 = 4 + 0.95 = 4.95. The rows match the written text, so a change to
    // NormSetJson's layout or number format means changing them too.
    const std::string good = NormSetJson(builder.build("n", "2.01", "k"));
    auto row = [](const char* name, const std::string& json, const char* says) {
      QTest::newRow(name) << QByteArray::fromStdString(json) << QString::fromUtf8(says);
    };
    row("another version", Replace(good, "\"version\": 1", "\"version\": 2"), "version 2");
    row("cut short", good.substr(0, good.size() / 2), "not valid JSON");
    row("not JSON", "<html></html>", "not valid JSON");
    row("a list", "[1, 2]", "no object");
    row("no concepts", Replace(good, "\"concepts\"", "\"konzepte\""), "\"concepts\" is missing");
    // Renumbering concept 32 as 31 keeps the list at its full length, so the refusal has to come
    // from the number; the message gives the place counted from 0.
    row("a concept missing", Replace(good, "\"concept\": 32", "\"concept\": 31"), "concepts[31]");
    // The line break and indent tie the match to the sample's own n, since the figures have an n
    // as well.
    row("N of 0", Replace(good, "\"sample\": {\n    \"n\": 2", "\"sample\": {\n    \"n\": 0"), "sample.n");
    row("NaN", Replace(good, "\"mean\": 4.5", "\"mean\": NaN"), "not valid JSON");
    row("a text for a number", Replace(good, "\"mean\": 4.5", "\"mean\": \"4.5\""), "mean\" is not a finite number");
    row("huge number", Replace(good, "\"mean\": 4.5", "\"mean\": 1e999"), "not valid JSON");
    row("negative SD", Replace(good, "\"sd\": 0.7071067811865476", "\"sd\": -1"), "is negative");
    row("percentiles out of order", Replace(good, "\"p95\": 4.95", "\"p95\": 4.0"), "out of order");
    row("more than the group", Replace(good, "\"n\": 2, \"mean\": 4.5", "\"n\": 3, \"mean\": 4.5"), "more subjects");
    // One byte over the limit and nothing but spaces: the message expected is the one about size,
    // so size must be judged before the JSON is parsed.
    row("too large", std::string(kMaxNormFileBytes + 1, ' '), "larger than");
    row("empty grouping label", Replace(good, "\"grouped_by\": []", "\"grouped_by\": [\"\"]"),
        "grouping label is empty");
  }
  void refusedFiles() {
    QFETCH(QByteArray, json);
    QFETCH(QString, says);
    const QString refusal = Refusal(json.toStdString());
    QVERIFY2(refusal.contains(says), qPrintable(refusal.isEmpty() ? QStringLiteral("accepted") : refusal));
  }

  // The section: a subject far above a narrow norm is marked; a flat norm says
  // z is not defined; a norm of fewer than 30 says so; the file is named.
  void reportSection() {
    NormBuilder builder;
    builder.add(Subject(WithConcept1F1(4, 3)));
    builder.add(Subject(WithConcept1F1(4, 4)));
    builder.add(Subject(WithConcept1F1(4, 5)));
    const NormSet set = builder.build("Отдел #1$", "2.01", "k");
    const Run subject = Analyse(WithConcept1F1(4, 7));
    ReportLines report;
    SubjectInfo info;
    AppendNormComparison(info, WithConcept1F1(4, 7), subject.results, set, {"norm.json", "ab12"}, ",", report);
    const std::vector<std::string> lines = Texts(report);
    auto line = [&](const std::string& part) {
      for (const std::string& l : lines)
        if (l.find(part) != std::string::npos) return l;
      return std::string();
    };
    QVERIFY(!line("Сравнение с нормой").empty());
    // 7 against mean 4, SD 1: z 3, T 80, sten 10, above the 95th; marked, comma as separator.
    QCOMPARE(line(" 1. Достижение успеха"),
             Highlighted("  7,00    4,00  1,00   3,00   80,0    10    выше 95") + "   1. Достижение успеха");
    // Concept 2 is 4 for the three norm subjects, so its SD is 0 and z, T and sten are printed as
    // dashes.
    QVERIFY(line(" 2. ").find("   -      -     -") != std::string::npos);
    QVERIFY(!line("z не определено").empty());
    QVERIFY(!line("менее чем по 30").empty());
    QVERIFY(!line("ab12").empty());
    // The set's name is the user's text: its marks stay text.
    const ReportLine* named = nullptr;
    for (const ReportLine& l : report.lines())
      if (l.text.find("Отдел #1$") != std::string::npos) named = &l;
    QVERIFY(named && !named->verbatim.empty());
  }

  // A comparison: A's and B's z side by side against the same norm, and the change.
  void comparisonSection() {
    NormBuilder builder;
    for (int f1 : {3, 4, 5}) builder.add(Subject(WithConcept1F1(4, f1)));
    const NormSet set = builder.build("Норма", "2.01", "k");
    const RatingMatrix a = WithConcept1F1(4, 7), b = WithConcept1F1(4, 4);
    ReportLines report;
    AppendNormComparisonOfTwo(SubjectInfo{}, SubjectInfo{}, CompareResults(a, b), set, {"n.json", "ab"}, ".", report);
    std::string row;
    for (const std::string& l : Texts(report))
      if (l.find(" 1. Достижение успеха") != std::string::npos && row.empty()) row = l;
    // A: 7 against mean 4, SD 1 is z 3; B: 4 is z 0; dz -3. Concept 2 has no spread in the norm.
    QCOMPARE(row, Highlighted("       7.00   3.00       4.00   0.00  -3.00") + "   1. Достижение успеха");
    bool flatRow = false;
    // The whole row of a flat concept: both subjects' values are still shown, but z is a dash for
    // each, and so is the change, which needs the two.
    for (const std::string& l : Texts(report))
      flatRow = flatRow || l == "       4.00      -       4.00      -      -   2. Мое прошлое";
    QVERIFY(flatRow);
  }
};

// Creates a core application without any GUI, so the tests can run where there is no display.
QTEST_GUILESS_MAIN(NormsTest)
#include "NormsTest.moc"
