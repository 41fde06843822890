// The library's cells and tags printed without printf: each plain format
// ("%s", "%d", "%%" only) of a table, through the checked fprintf the library
// calls, must give the C library's text and count, byte for byte.

#include <QTest>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "batch/XlsxLibraryHooks.h"

extern "C" int __fprintf_chk(FILE* stream, int flag, const char* format, ...);

namespace {

constexpr char kInlineText[] = "<c r=\"%s\" t=\"inlineStr\"><is><t>%s</t></is></c>";

// The text and count of `format` with `first`, `number`, `second` as `kinds`
// says ("s", "ss", "sds", "dd", "" ...), through `print`.
template <class Print>
std::pair<std::string, int> Printed(Print print, const char* format, const QByteArray& kinds, const char* first,
                                    int number, const char* second) {
  char* text = nullptr;
  size_t size = 0;
  FILE* stream = open_memstream(&text, &size);
  int count = -2;
  if (kinds == "") count = print(stream, format);
  if (kinds == "s") count = print(stream, format, first);
  if (kinds == "ss") count = print(stream, format, first, second);
  if (kinds == "sds") count = print(stream, format, first, number, second);
  if (kinds == "dd") count = print(stream, format, number, -number - 1);
  std::fclose(stream);
  std::string out(text, size);
  std::free(text);
  return {out, count};
}

}  // namespace

class XlsxPlainTextTest : public QObject {
  Q_OBJECT

 private slots:
  // The hook lives beside XlsxFaults: with one made here it is linked in, and
  // a test that reached the C library's own printf would prove nothing.
  void initTestCase() {
    const polvec::batch::XlsxFaults faults;
    QVERIFY(faults.writeError() == 0);
  }

  void sameTextAsPrintf_data() {
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QByteArray>("kinds");
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<int>("number");
    QTest::addColumn<QByteArray>("second");
    const QByteArray cyrillic = "Ж &amp; «ё» &lt;t&gt;";
    QTest::newRow("a text cell") << QByteArray(kInlineText) << QByteArray("ss") << QByteArray("AB1048576") << 0
                                 << cyrillic;
    QTest::newRow("a text cell with a format")
        << QByteArray("<c r=\"%s\" s=\"%d\" t=\"inlineStr\"><is><t>%s</t></is></c>") << QByteArray("sds")
        << QByteArray("C2") << 17 << QByteArray("x");
    QTest::newRow("a tag") << QByteArray("<%s") << QByteArray("s") << QByteArray("row") << 0 << QByteArray();
    QTest::newRow("an attribute") << QByteArray(" %s=") << QByteArray("s") << QByteArray("spans") << 0 << QByteArray();
    QTest::newRow("an empty text") << QByteArray("\"%s\"") << QByteArray("s") << QByteArray("") << 0 << QByteArray();
    QTest::newRow("no text at all") << QByteArray("<t>%s</t>") << QByteArray("s") << QByteArray("<null>") << 0
                                    << QByteArray();
    // The pieces are put together in 512 bytes: a text past them, one that
    // fills them to the byte, and one a byte over.
    QTest::newRow("a long text") << QByteArray(kInlineText) << QByteArray("ss") << QByteArray("A1") << 0
                                 << QByteArray(3000, 'w');
    QTest::newRow("a text that fills the pieces")
        << QByteArray("<t>%s") << QByteArray("s") << QByteArray(509, 'f') << 0 << QByteArray();
    QTest::newRow("a text a byte over") << QByteArray("<t>%s</t>") << QByteArray("s") << QByteArray(510, 'o') << 0
                                        << QByteArray();
    QTest::newRow("the largest numbers") << QByteArray("%d|%d") << QByteArray("dd") << QByteArray() << INT_MAX
                                         << QByteArray();
    QTest::newRow("negative numbers") << QByteArray("r=\"%d\" %d") << QByteArray("dd") << QByteArray() << -1
                                      << QByteArray();
    QTest::newRow("a percent sign") << QByteArray("100%% %s%%") << QByteArray("s") << QByteArray("done") << 0
                                    << QByteArray();
    QTest::newRow("no conversion") << QByteArray("</sheetData>") << QByteArray("") << QByteArray() << 0 << QByteArray();
    QTest::newRow("nothing") << QByteArray("") << QByteArray("") << QByteArray() << 0 << QByteArray();
  }

  void sameTextAsPrintf() {
    QFETCH(QByteArray, format);
    QFETCH(QByteArray, kinds);
    QFETCH(QByteArray, first);
    QFETCH(int, number);
    QFETCH(QByteArray, second);
    const char* firstText = first == "<null>" ? nullptr : first.constData();
    const auto ours = Printed([](FILE* f, const char* fmt, auto... a) { return __fprintf_chk(f, 1, fmt, a...); },
                              format.constData(), kinds, firstText, number, second.constData());
    const auto libc = Printed(
        [](FILE* f, const char* fmt, auto... a) {
          // The C library's own text, not through the hook.
          char text[8192];
          const int n = std::snprintf(text, sizeof text, fmt, a...);
          std::fwrite(text, 1, static_cast<size_t>(n), f);
          return n;
        },
        format.constData(), kinds, firstText, number, second.constData());
    QCOMPARE(QByteArray::fromStdString(ours.first), QByteArray::fromStdString(libc.first));
    QCOMPARE(ours.second, libc.second);
  }
};

QTEST_GUILESS_MAIN(XlsxPlainTextTest)
#include "XlsxPlainTextTest.moc"
