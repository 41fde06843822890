// A worksheet member read back in parts side by side, from the places its
// writer left: a sound member reads whole, with the same rows and cells as
// read in one piece, and any place, byte or checksum that is off is refused.

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <string>
#include <vector>

#include "batch/SheetReadBack.h"

using namespace polvec;

namespace {

// A sheet's member made the way the workbook's writer makes it: the text
// before the rows, flushed; the rows afresh, flushed afresh before every
// `every`th row (0, never); the rest afresh and final.
struct Member {
  std::string xml;
  std::string packed;
  std::vector<batch::ZipRestart> places;  // where the rows start, inside them, where they end
  std::vector<unsigned> placeRows;        // the row each inner place starts
  uLong crc = 0;
};

void Deflate(z_stream& stream, const std::string& text, int flush, std::string& out) {
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  char buffer[16384];
  do {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    QVERIFY(deflate(&stream, flush) != Z_STREAM_ERROR);
    out.append(buffer, sizeof buffer - stream.avail_out);
  } while (stream.avail_out == 0);
}

Member MakeMember(unsigned rows, unsigned every, unsigned missingRow) {
  Member m;
  const std::string head = "<?xml version=\"1.0\"?>\n<worksheet><dimension ref=\"A1:C9\"/><sheetData>";
  const std::string tail = "</sheetData><pageMargins left=\"0.7\"/></worksheet>\n";
  z_stream stream{};
  deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  Deflate(stream, head, Z_SYNC_FLUSH, m.packed);
  m.xml = head;
  deflateReset(&stream);
  m.places.push_back({m.packed.size(), m.xml.size()});
  for (unsigned r = 1; r <= rows; ++r) {
    if (every != 0 && r > 1 && (r - 1) % every == 0) {
      Deflate(stream, "", Z_FULL_FLUSH, m.packed);
      m.places.push_back({m.packed.size(), m.xml.size()});
      m.placeRows.push_back(r);
    }
    if (r == missingRow) continue;  // after its place: a part may start with the gap
    const std::string n = std::to_string(r);
    // A text that looks like a row, escaped as every text is.
    const std::string row = "<row r=\"" + n + "\" spans=\"1:3\"><c r=\"A" + n + "\"><v>" +
                            std::to_string(r * 7919 % 10007) + "</v></c><c r=\"B" + n +
                            "\" t=\"inlineStr\"><is><t>&lt;row r=&quot;" + n + "&quot;</t></is></c><c r=\"C" + n +
                            "\" s=\"2\"><v>0." + std::to_string(r % 97) + "</v></c></row>";
    Deflate(stream, row, Z_NO_FLUSH, m.packed);
    m.xml += row;
  }
  Deflate(stream, "", Z_SYNC_FLUSH, m.packed);
  m.places.push_back({m.packed.size(), m.xml.size()});
  deflateReset(&stream);
  Deflate(stream, tail, Z_FINISH, m.packed);
  deflateEnd(&stream);
  m.xml += tail;
  m.crc = crc32_z(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(m.xml.data()), m.xml.size());
  return m;
}

}  // namespace

class SheetReadBackTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir temp_;

  // The member's deflated bytes inside a file, between other bytes, as in a zip.
  batch::PartsRead Read(const Member& m, const std::string& packed, uint64_t packedSize, uLong crc,
                        const std::vector<batch::ZipRestart>& places, batch::SheetTally& tally) {
    const std::string path = temp_.filePath("member.bin").toStdString();
    const std::string before(4099, 'P');
    std::ofstream(path, std::ios::binary | std::ios::trunc) << before << packed << std::string(512, '\0');
    const int fd = ::open(path.c_str(), O_RDONLY);
    const batch::PartsRead result =
        batch::ReadSheetInParts(fd, before.size(), packedSize, m.xml.size(), crc, places, tally);
    ::close(fd);
    return result;
  }

 private slots:
  void initTestCase() { QVERIFY(temp_.isValid()); }

  void soundMemberReadsAsInOnePiece_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("every");
    QTest::newRow("rows in many parts") << 3000 << 211;
    QTest::newRow("a place before every row") << 40 << 1;
    QTest::newRow("the rows in one part") << 500 << 0;
    QTest::newRow("no rows") << 0 << 0;
  }

  void soundMemberReadsAsInOnePiece() {
    QFETCH(int, rows);
    QFETCH(int, every);
    const Member m = MakeMember(static_cast<unsigned>(rows), static_cast<unsigned>(every), 0);
    batch::SheetTally parts;
    QCOMPARE(Read(m, m.packed, m.packed.size(), m.crc, m.places, parts), batch::PartsRead::Whole);
    batch::SheetCount count;  // in one piece, in odd pieces
    for (size_t at = 0; at < m.xml.size(); at += 7)
      count.add(m.xml.data() + at, std::min<size_t>(7, m.xml.size() - at));
    const batch::SheetTally one = count.finish();
    QVERIFY(one.whole() && parts.whole());
    QCOMPARE(parts.rows, static_cast<unsigned>(rows));
    QCOMPARE(one.rows, parts.rows);
    QCOMPARE(parts.cells, one.cells);
    QVERIFY(parts.cells >= 3ULL * static_cast<unsigned>(rows));
    QCOMPARE(parts.firstRow, one.firstRow);
    QCOMPARE(parts.lastRow, static_cast<unsigned>(rows));
  }

  void faultyMemberRefused_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("expected");  // a PartsRead, or -1: anything but whole
    QTest::newRow("a place a byte late") << "late" << int(batch::PartsRead::Unreadable);
    QTest::newRow("a place's text a byte off") << "raw" << int(batch::PartsRead::Unreadable);
    QTest::newRow("a place inside a block") << "inside" << int(batch::PartsRead::Unreadable);
    // The part before it makes all its bytes but never ends its block: a
    // reader going straight on would read the next part as more of that block.
    QTest::newRow("a part whose block does not end") << "unended" << int(batch::PartsRead::Unreadable);
    QTest::newRow("places out of order") << "order" << int(batch::PartsRead::Unreadable);
    QTest::newRow("a place past the end") << "past" << int(batch::PartsRead::Unreadable);
    QTest::newRow("the stream cut short") << "short" << int(batch::PartsRead::Unreadable);
    QTest::newRow("bytes after the stream's end") << "after" << int(batch::PartsRead::Unreadable);
    QTest::newRow("a byte changed") << "byte" << -1;
    QTest::newRow("another checksum") << "crc" << int(batch::PartsRead::ChecksumDiffers);
  }

  void faultyMemberRefused() {
    QFETCH(QString, fault);
    QFETCH(int, expected);
    const Member m = MakeMember(3000, 211, 0);
    std::string packed = m.packed;
    uint64_t size = packed.size();
    uLong crc = m.crc;
    std::vector<batch::ZipRestart> places = m.places;
    if (fault == "late") ++places[3].packed;
    if (fault == "raw") ++places[3].raw;
    if (fault == "inside") places[3].packed = (places[3].packed + places[4].packed) / 2;
    if (fault == "order") std::swap(places[3], places[4]);
    if (fault == "unended") {  // the empty stored block's length and its complement dropped
      QCOMPARE(packed.substr(places[3].packed - 4, 4), std::string("\0\0\xff\xff", 4));
      packed.erase(places[3].packed - 4, 4);
      size -= 4;
      for (size_t p = 3; p < places.size(); ++p) places[p].packed -= 4;
    }
    if (fault == "past") places.push_back({size + 10, m.xml.size()});
    if (fault == "short") size -= 3;
    if (fault == "after") {
      packed += std::string(3, '\0');
      size += 3;
    }
    if (fault == "byte") packed[packed.size() / 2] = static_cast<char>(packed[packed.size() / 2] ^ 0x21);
    if (fault == "crc") crc ^= 1;
    batch::SheetTally tally;
    const batch::PartsRead result = Read(m, packed, size, crc, places, tally);
    if (expected < 0) {
      QVERIFY(result != batch::PartsRead::Whole);
    } else {
      QCOMPARE(int(result), expected);
    }
  }

  // A row lost anywhere, at a part's seam too, shows as a gap in the numbers.
  void lostRowShowsAsGap() {
    const Member whole = MakeMember(3000, 211, 0);
    std::vector<unsigned> lost = whole.placeRows;
    lost.push_back(1500);
    for (unsigned row : lost) {
      const Member m = MakeMember(3000, 211, row);
      batch::SheetTally tally;
      QCOMPARE(Read(m, m.packed, m.packed.size(), m.crc, m.places, tally), batch::PartsRead::Whole);
      QVERIFY2(!tally.whole(), qPrintable(QString("row %1").arg(row)));
      QCOMPARE(tally.rows, 2999U);
    }
    const Member first = MakeMember(3000, 211, 1);  // numbered from 2
    batch::SheetTally tally;
    QCOMPARE(Read(first, first.packed, first.packed.size(), first.crc, first.places, tally), batch::PartsRead::Whole);
    QVERIFY(!tally.whole());
  }
};

QTEST_GUILESS_MAIN(SheetReadBackTest)
#include "SheetReadBackTest.moc"
