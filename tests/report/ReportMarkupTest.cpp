// The markup pass: every span "#CSY text$" becomes formatted text without its
// marks, in one linear scan, and texts from a data file can never take part in
// a span.

#include <QElapsedTimer>
#include <QTest>
#include <algorithm>

#include "analysis/DataCommands.h"
#include "model/DataFile.h"
#include "report/ReportMarkup.h"

using namespace polvec;

namespace {

// Tests ApplyReportMarkup for its result and for its cost. Small rows compare the runs of one line
// with runs written by hand, while whole reports are flattened to single characters and compared
// with a slow reference pass over the same lines. Both sides must use the same flat form, with an
// unformatted line end after each line, or their positions would not match. A last test times the
// pass on two report sizes and limits the ratio, so the speed of the machine largely cancels out.
CharFormat Span(Rgb color, int points, int style) {
  CharFormat f;
  f.color = color;
  f.pointSize = points;
  f.bold = style == 1;
  f.italic = style == 2;
  f.underline = style == 3;
  return f;
}
const Rgb kBlack{0, 0, 0};
const Rgb kRed{255, 0, 0};

// One element per UTF-16 unit, since both sides go through QString. The defaulted comparison
// covers the character and its whole format, so a wrong colour counts as a difference just as a
// wrong letter does.
struct FormattedChar {
  char32_t c;
  CharFormat format;
  bool operator==(const FormattedChar&) const = default;
};

// The pass as the window once did it: over the whole text, find the first "#"
// and the first "$" from the start, format between them, delete the marks,
// and start again. Slow, but the yardstick for what the report must show.
std::vector<FormattedChar> SearchFromTheStart(const ReportLines& report) {
  static const Rgb kColors[10] = {{0, 0, 0},     {128, 0, 0}, {0, 0, 255}, {255, 0, 0}, {0, 128, 0},
                                  {255, 255, 0}, {255, 0, 0}, {255, 0, 0}, {255, 0, 0}, {255, 0, 0}};
  std::vector<FormattedChar> text;
  for (const ReportLine& line : report.lines()) {
    for (QChar c : QString::fromStdString(line.text)) text.push_back({c.unicode(), CharFormat{}});
    text.push_back({U'\n', CharFormat{}});
  }
  for (;;) {
    auto is = [](char32_t c) { return [c](const FormattedChar& f) { return f.c == c; }; };
    // Positions are found afresh in each round because the erasures below shift the text. The
    // reference pass relies on its input: each '#' must start a complete span and '$' may appear
    // only as a closing mark, because the search for '$' also begins at the start of the text.
    const auto a = size_t(std::find_if(text.begin(), text.end(), is(U'#')) - text.begin());
    if (a == text.size()) break;
    const auto b = size_t(std::find_if(text.begin(), text.end(), is(U'$')) - text.begin());
    // The digits are colour, half the point size, and style: "#351" is red, 10 points, bold.
    const CharFormat f = Span(kColors[text[a + 1].c - U'0'], 2 * int(text[a + 2].c - U'0'), int(text[a + 3].c - U'0'));
    for (size_t i = a + 4; i < b; ++i) text[i].format = f;
    // The closing mark goes first; removing the four characters at a beforehand would move it away
    // from b.
    text.erase(text.begin() + long(b));
    text.erase(text.begin() + long(a), text.begin() + long(a) + 4);
  }
  return text;
}

std::vector<FormattedChar> Flatten(const FormattedReport& report) {
  std::vector<FormattedChar> text;
  for (const Paragraph& p : report.paragraphs) {
    for (const TextRun& run : p.runs) {
      for (QChar c : QString::fromStdString(run.text)) text.push_back({c.unicode(), run.format});
    }
    // The same default-format line end that SearchFromTheStart adds, so the last character of each
    // line compares equal.
    text.push_back({U'\n', CharFormat{}});
  }
  return text;
}

ReportLines OneLine(std::string text, Alignment alignment = Alignment::Left) {
  ReportLines report;
  // The alignment must be set before the line is appended, since it applies to lines added after
  // it.
  report.SetReportAlignment(alignment);
  report.AppendReportLine(std::move(text));
  return report;
}

ReportLines OneLine(ReportLine line) {
  ReportLines report;
  report.AppendReportLine(std::move(line));
  return report;
}

using Runs = std::vector<std::pair<std::string, CharFormat>>;

Runs RunsOf(const Paragraph& p) {
  Runs runs;
  for (const TextRun& r : p.runs) runs.emplace_back(r.text, r.format);
  return runs;
}

// Milliseconds of the fastest of several passes: the least disturbed by a busy machine.
double FastestPass(const ReportLines& report) {
  // Larger than any real timing, so the first pass replaces it.
  double best = 1e300;
  for (int n = 0; n < 7; ++n) {
    QElapsedTimer timer;
    timer.start();
    const FormattedReport formatted = ApplyReportMarkup(report);
    best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    if (formatted.paragraphs.empty()) return 0;
  }
  return best;
}

}  // namespace

// Both types travel through data tables, and QFETCH can only take out types that are known to Qt's
// metatype system.
Q_DECLARE_METATYPE(ReportLines)
Q_DECLARE_METATYPE(Runs)

class ReportMarkupTest : public QObject {
  Q_OBJECT

 private slots:
  void spans_data() {
    QTest::addColumn<ReportLines>("report");
    QTest::addColumn<Runs>("runs");
    const CharFormat base;
    const CharFormat boldBlack = Span(kBlack, 10, 1);
    // "#051" is black, 10 points, bold. The blank after the '$' is back in the base format and so
    // forms a run of its own.
    QTest::newRow("label and blank") << OneLine("#051Код:$ ") << Runs{{"Код:", boldBlack}, {" ", base}};
    QTest::newRow("red") << OneLine("x #351 0.85$") << Runs{{"x ", base}, {" 0.85", Span(kRed, 10, 1)}};
    QTest::newRow("several spans") << OneLine("#051Код:$ R  #051ФИО:$ N  #051Дата:$ 1")
                                   << Runs{{"Код:", boldBlack}, {" R  ", base},       {"ФИО:", boldBlack},
                                           {" N  ", base},      {"Дата:", boldBlack}, {" 1", base}};
    // Runs are joined when their formats are equal, even across two spans, so the boundary leaves
    // no trace in the result.
    QTest::newRow("adjacent spans merge")
        << OneLine("#051  4.00$#051       4.0$") << Runs{{"  4.00       4.0", boldBlack}};
    // An empty span leaves no run behind, and the base text on both sides of it becomes one run.
    QTest::newRow("empty span") << OneLine("a#051$b") << Runs{{"ab", base}};
    // The paragraph itself remains, with no runs; spans() still expects exactly one paragraph.
    QTest::newRow("only an empty span") << OneLine("#351$") << Runs{};
    QTest::newRow("no marks") << OneLine("a $ b % c") << Runs{{"a $ b % c", base}};
    QTest::newRow("maroon") << OneLine("#151m$") << Runs{{"m", Span({128, 0, 0}, 10, 1)}};
    QTest::newRow("blue") << OneLine("#251b$") << Runs{{"b", Span({0, 0, 255}, 10, 1)}};
    QTest::newRow("green") << OneLine("#451g$") << Runs{{"g", Span({0, 128, 0}, 10, 1)}};
    QTest::newRow("yellow") << OneLine("#551y$") << Runs{{"y", Span({255, 255, 0}, 10, 1)}};
    // The colour digits 6 to 9 all give the same red, so the four spans end up as one run.
    QTest::newRow("6 to 9 are red") << OneLine("#651a$#751b$#851c$#951d$") << Runs{{"abcd", Span(kRed, 10, 1)}};
    QTest::newRow("size 14 regular") << OneLine("#070x$") << Runs{{"x", Span(kBlack, 14, 0)}};
    QTest::newRow("italic") << OneLine("#052x$") << Runs{{"x", Span(kBlack, 10, 2)}};
    QTest::newRow("underline") << OneLine("#053x$") << Runs{{"x", Span(kBlack, 10, 3)}};
    // Outside texts are printed as they stand, whatever marks they hold.
    QTest::newRow("marks in a name")
        << OneLine(LineBuilder().markup("#051ФИО:$ ").verbatim("#051Ив$ан").markup("  #051Дата:$").take())
        << Runs{{"ФИО:", boldBlack}, {" #051Ив$ан  ", base}, {"Дата:", boldBlack}};
    // The span stays open across the verbatim piece, which takes on its format; the '$' in the
    // next markup piece is the one that closes it.
    QTest::newRow("dollar in a name cannot close a span")
        << OneLine(LineBuilder().markup("#051").verbatim("a$b").markup("c$").take()) << Runs{{"a$bc", boldBlack}};
    QTest::newRow("hash in a name cannot break a span")
        << OneLine(LineBuilder().markup("#051").verbatim("#9x").markup("$ z").take())
        << Runs{{"#9x", boldBlack}, {" z", base}};
    // Taken together the pieces read like a complete span, but its '#' is verbatim, so the digits
    // and the '$' after it stay as text too.
    QTest::newRow("hash and digits in a name are text")
        << OneLine(LineBuilder().verbatim("#0").markup("51x$").take()) << Runs{{"#051x$", base}};
    // A "#" without three digits never aborts the pass.
    QTest::newRow("hash without digits") << OneLine("#9x y$") << Runs{{"#9x y$", base}};
  }
  void spans() {
    QFETCH(ReportLines, report);
    QFETCH(Runs, runs);
    const FormattedReport formatted = ApplyReportMarkup(report);
    QCOMPARE(formatted.paragraphs.size(), size_t(1));
    QCOMPARE(RunsOf(formatted.paragraphs[0]), runs);
  }

  void alignmentSurvives() {
    ReportLines report;
    report.SetReportAlignment(Alignment::Center);
    report.AppendReportLine("#051Код:$ X");
    report.SetReportAlignment(Alignment::Left);
    report.AppendReportLine("");
    report.SetReportAlignment(Alignment::Right);
    report.AppendReportLine("    #051Пол:$      муж");
    // The alignment holds until it is set again, so this line is right-aligned as well.
    report.AppendReportLine("plain");
    const FormattedReport formatted = ApplyReportMarkup(report);
    QCOMPARE(formatted.paragraphs.size(), size_t(4));
    QCOMPARE(formatted.paragraphs[0].alignment, Alignment::Center);
    QCOMPARE(formatted.paragraphs[1].alignment, Alignment::Left);
    // An empty line still gives a paragraph, without runs, which plainText turns into a bare line
    // end.
    QVERIFY(formatted.paragraphs[1].runs.empty());
    QCOMPARE(formatted.paragraphs[2].alignment, Alignment::Right);
    QCOMPARE(formatted.paragraphs[2].plainText(), std::string("    Пол:      муж"));
    QCOMPARE(formatted.paragraphs[3].alignment, Alignment::Right);
    QCOMPARE(formatted.plainText(), std::string("Код: X\n\n    Пол:      муж\nplain\n"));
  }

  // Whole reports, character by character, against the search from the start:
  // the reports of reference cases, and lines of spans with every colour, size
  // and style digit.
  void wholeReportAsTheSearchFromTheStartGivesIt_data() {
    QTest::addColumn<ReportLines>("report");
    for (const char* name : {"realistic_1", "cl_four_mutual", "field_conversions", "grid_exact"}) {
      const DataFileText file =
          LoadDataFile(std::string(POLVEC_TEST_DATA "/conformance/") + name + ".cry", kDefaultDataFileKey);
      SubjectAnalysis analysis;
      AnalyzeDataFile(file, AnalysisSettings{}, analysis);
      QTest::newRow(name) << analysis.Report;
    }
    ReportLines generated;
    // A fixed seed gives the same report on each run. The unsigned arithmetic wraps by definition,
    // and the shift takes the upper bits because the low bits of such a generator repeat after
    // short periods.
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 16) % n;
    };
    // None of the pieces holds '#' or '$': the reference pass would take either one for a mark.
    const char* const pieces[] = {" ", "Я", "0.85", "  ", "Мое будущее", "%", "-", "(F1)"};
    for (int line = 0; line < 300; ++line) {
      generated.SetReportAlignment(static_cast<Alignment>(next(3)));
      std::string text;
      // Zero to five spans per line, so some lines stay empty; the text inside a span may be empty
      // too.
      for (uint32_t n = next(6); n-- > 0;) {
        for (uint32_t k = next(3); k-- > 0;) text += pieces[next(8)];
        text += '#';
        text += char('0' + next(10));
        // The size digit starts at 1, which gives 2 to 18 points and leaves out a size of zero.
        text += char('1' + next(9));
        text += char('0' + next(4));
        for (uint32_t k = next(3); k-- > 0;) text += pieces[next(8)];
        text += '$';
      }
      generated.AppendReportLine(text);
    }
    QTest::newRow("generated spans") << generated;
  }
  void wholeReportAsTheSearchFromTheStartGivesIt() {
    QFETCH(ReportLines, report);
    const std::vector<FormattedChar> expected = SearchFromTheStart(report);
    const FormattedReport formatted = ApplyReportMarkup(report);
    const std::vector<FormattedChar> actual = Flatten(formatted);
    // The sizes must agree before std::mismatch runs, because it reads as many elements from the
    // second range as the first one has.
    QCOMPARE(actual.size(), expected.size());
    const auto diff = std::mismatch(actual.begin(), actual.end(), expected.begin());
    QVERIFY2(diff.first == actual.end(),
             qPrintable(QStringLiteral("first difference at character %1").arg(diff.first - actual.begin())));
    // FormattedChar holds no alignment, so it is compared separately, paragraph i with line i.
    for (size_t i = 0; i < report.lines().size(); ++i) {
      QCOMPARE(formatted.paragraphs[i].alignment, report.lines()[i].alignment);
    }
  }

  // Ten times the spans must cost about ten times as much, not a hundred:
  // once with one span per line, once with all spans in one line.
  void passIsLinear_data() {
    QTest::addColumn<bool>("oneLine");
    QTest::newRow("a span per line") << false;
    QTest::newRow("all spans in one line") << true;
  }
  void passIsLinear() {
    QFETCH(bool, oneLine);
    auto build = [oneLine](int spans) {
      ReportLines report;
      std::string line;
      for (int n = 0; n < spans; ++n) {
        // Each piece holds two spans, so the counts passed to build are pieces, and the ratio of
        // the two reports stays at ten.
        const std::string piece = "  #351 0.85$  12. Моя работа #051--$";
        if (oneLine) {
          line += piece;
        } else {
          report.AppendReportLine(piece);
        }
      }
      if (oneLine) report.AppendReportLine(line);
      return report;
    };
    const ReportLines small = build(5000);
    const ReportLines large = build(50000);
    // The pieces have no '#' besides their marks, so finding none shows that the large report was
    // really processed before its time is measured.
    QCOMPARE(ApplyReportMarkup(large).plainText().find('#'), std::string::npos);
    // A floor of one microsecond keeps the divisor above zero if the timer reads nothing for the
    // small report.
    const double ratio = FastestPass(large) / std::max(FastestPass(small), 1e-3);
    // A quadratic pass would give about 100; leave room for a noisy, slow machine.
    QVERIFY2(ratio < 35, qPrintable(QStringLiteral("50,000 spans cost %1 times 5,000").arg(ratio)));
  }
};

QTEST_GUILESS_MAIN(ReportMarkupTest)
#include "ReportMarkupTest.moc"
