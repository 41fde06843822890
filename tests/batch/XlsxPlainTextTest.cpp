// The library's cells and tags printed without printf: each plain format
// ("%s", "%d", "%%" only) of a table, through the checked fprintf the library
// calls, must give the C library's text and count, byte for byte. So must its
// row numbers, made without snprintf, and its cells' room, zeroed without the
// C library's calloc.

#include <QTest>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdint>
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

// The C library's vsnprintf, which is not hooked.
int LibcPrint(char* out, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(out, size, format, args);
  va_end(args);
  return n;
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

  // Every cut of a row number: no room, room for the end mark alone, a cut
  // inside the digits, exactly enough, more than enough. Bytes past the room
  // must stay as they were.
  void rowNumberAsSnprintf_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("room");
    const int numbers[] = {0, 7, 1048576, INT_MAX, -1, INT_MIN};
    const int rooms[] = {0, 1, 4, 8, 12, 16};
    for (const int number : numbers) {
      for (const int room : rooms) {
        QTest::addRow("%d in %d", number, room) << number << room;
      }
    }
  }

  void rowNumberAsSnprintf() {
    QFETCH(int, number);
    QFETCH(int, room);
    polvec::batch::XlsxFaults faults;
    char ours[24];
    char libc[24];
    std::memset(ours, '#', sizeof ours);
    std::memset(libc, '#', sizeof libc);
    int ourCount = 0;
    {
      const polvec::batch::XlsxCallScope scope(faults);
      ourCount = std::snprintf(ours, static_cast<size_t>(room), "%d", number);
    }
    const int libcCount = LibcPrint(libc, static_cast<size_t>(room), "%d", number);
    QCOMPARE(ourCount, libcCount);
    QCOMPARE(QByteArray(ours, sizeof ours), QByteArray(libc, sizeof libc));
  }

  // Any other format under the scope is the C library's.
  void otherFormatsAsSnprintf() {
    polvec::batch::XlsxFaults faults;
    char text[32];
    const polvec::batch::XlsxCallScope scope(faults);
    QCOMPARE(std::snprintf(text, sizeof text, "%.16g", 0.1), 3);
    QCOMPARE(QByteArray(text), QByteArray("0.1"));
    QCOMPARE(std::snprintf(text, sizeof text, "%d%s", 12, "AB"), 4);
    QCOMPARE(QByteArray(text), QByteArray("12AB"));
  }

  // A small block freed dirty comes back from the thread's cache: it must be
  // zeroed. A product past size_t fails as calloc fails; a large block is zeroed.
  void cellRoomZeroed_data() {
    QTest::addColumn<size_t>("count");
    QTest::addColumn<size_t>("size");
    QTest::newRow("a number cell") << size_t{1} << size_t{48};
    QTest::newRow("an attribute") << size_t{1} << size_t{2064};
    QTest::newRow("the largest small block") << size_t{4} << size_t{256};
    QTest::newRow("an array") << size_t{32} << size_t{24};
    QTest::newRow("nothing") << size_t{0} << size_t{16};
  }

  void cellRoomZeroed() {
    QFETCH(size_t, count);
    QFETCH(size_t, size);
    polvec::batch::XlsxFaults faults;
    const polvec::batch::XlsxCallScope scope(faults);
    const size_t bytes = count * size;
    for (int round = 0; round < 3; ++round) {
      auto* dirty = static_cast<unsigned char*>(std::malloc(bytes == 0 ? 1 : bytes));
      QVERIFY(dirty != nullptr);
      std::memset(dirty, 0xA5, bytes);
      std::free(dirty);
      auto* room = static_cast<unsigned char*>(std::calloc(count, size));
      QVERIFY(room != nullptr);
      size_t nonZero = 0;
      for (size_t i = 0; i < bytes; ++i) nonZero += room[i] != 0;
      std::free(room);
      QCOMPARE(nonZero, size_t{0});
    }
  }

  void cellRoomPastSizeRefused() {
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the address sanitizer's own calloc stops the program at a product past size_t");
#endif
    polvec::batch::XlsxFaults faults;
    const polvec::batch::XlsxCallScope scope(faults);
    volatile size_t count = SIZE_MAX / 8;  // a product the compiler does not see
    errno = 0;
    QVERIFY(std::calloc(count, 16) == nullptr);
    QCOMPARE(errno, ENOMEM);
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
    QTest::newRow("more pieces than are taken apart") << QByteArray("<%s>" + QByteArray("%%").repeated(14) + "</t>")
                                                      << QByteArray("s") << QByteArray("t") << 0 << QByteArray();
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
    // The same on a workbook's thread, where the library's streams are written unlocked.
    polvec::batch::XlsxFaults faults;
    const auto scoped = [&] {
      const polvec::batch::XlsxCallScope scope(faults);
      return Printed([](FILE* f, const char* fmt, auto... a) { return __fprintf_chk(f, 1, fmt, a...); },
                     format.constData(), kinds, firstText, number, second.constData());
    }();
    const auto libc = Printed(
        [](FILE* f, const char* fmt, auto... a) {
          // The C library's own text, not through the hook.
          char text[8192];
          const int n = LibcPrint(text, sizeof text, fmt, a...);
          std::fwrite(text, 1, static_cast<size_t>(n), f);
          return n;
        },
        format.constData(), kinds, firstText, number, second.constData());
    QCOMPARE(QByteArray::fromStdString(ours.first), QByteArray::fromStdString(libc.first));
    QCOMPARE(ours.second, libc.second);
    QCOMPARE(QByteArray::fromStdString(scoped.first), QByteArray::fromStdString(libc.first));
    QCOMPARE(scoped.second, libc.second);
  }
};

QTEST_GUILESS_MAIN(XlsxPlainTextTest)
#include "XlsxPlainTextTest.moc"
