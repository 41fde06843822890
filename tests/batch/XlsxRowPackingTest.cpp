// A sheet's rows zipped as they are written, played the way the library plays
// it: the rows go into a row file made under a call scope, the library reads
// that file back as empty, and the sheet's XML (with "<sheetData></sheetData>"
// where the rows belong) goes to the zip in pieces of any size. Read back by
// minizip's reader, the member must be the whole sheet with the rows in place
// and match its CRC; a sheet that comes without the place for its rows fails
// the member instead of losing them.

#include <fcntl.h>
#include <unistd.h>
#include <xlsxwriter.h>
#include <xlsxwriter/utility.h>
#include <zip.h>

#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <vector>

#include "ZipMember.h"
#include "batch/SheetReadBack.h"
#include "batch/XlsxLibraryHooks.h"

using namespace polvec;

namespace {

constexpr char kMember[] = "xl/worksheets/sheet2.xml";
const std::string kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<worksheet><dimension ref=\"A1:B9\"/><sheetData>";
const std::string kTail = "</sheetData><autoFilter ref=\"A1:B9\"/></worksheet>";

// Rows that vary as a group's do, `bytes` long or a little more.
std::string Rows(size_t bytes) {
  std::string rows;
  for (unsigned r = 1; rows.size() < bytes; ++r) {
    rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\"><v>" +
            std::to_string(r * 7919 % 10007) + "." + std::to_string(r % 97) + "</v></c></row>";
  }
  return rows;
}

}  // namespace

class XlsxRowPackingTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir temp_;

  // Writes `rows` as the library's row file, then the sheet `xml` to a zip in
  // pieces of `piece` bytes; returns what minizip returned, or -1000 and below
  // for a step before it.
  int PackSheet(const std::string& zipPath, const std::string& rows, const std::string& xml, size_t piece,
                std::vector<batch::ZipRestart>* places = nullptr) {
    batch::XlsxFaults faults;
    const batch::XlsxCallScope scope(faults);
    std::string folder = temp_.path().toStdString();
    FILE* rowFile = lxw_tmpfile(folder.data());
    if (rowFile == nullptr || !faults.packRowsAsWritten(rowFile, kMember)) return -1000;
    for (size_t at = 0; at < rows.size(); at += 4096) {
      std::fwrite(rows.data() + at, 1, std::min<size_t>(4096, rows.size() - at), rowFile);
    }
    // The library's copy of the rows into the sheet finds nothing to copy.
    std::fflush(rowFile);
    std::rewind(rowFile);
    char probe[16];
    if (std::fread(probe, 1, sizeof probe, rowFile) != 0) return -1001;
    std::fclose(rowFile);  // the rows stay until they are zipped

    zipFile zip = zipOpen64(zipPath.c_str(), 0);
    if (zip == nullptr) return -1002;
    zip_fileinfo info{};
    int result =
        zipOpenNewFileInZip4_64(zip, kMember, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION,
                                0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, 0, 0, 0);
    for (size_t at = 0; result == ZIP_OK && at < xml.size(); at += piece) {
      result = zipWriteInFileInZip(zip, xml.data() + at, static_cast<unsigned>(std::min(piece, xml.size() - at)));
    }
    if (result == ZIP_OK) result = zipCloseFileInZip(zip);
    zipClose(zip, nullptr);
    if (faults.writeError() != 0) return -1003;
    if (places != nullptr) *places = faults.restartsOf(kMember);
    return result;
  }

 private slots:
  void initTestCase() {
    QVERIFY(temp_.isValid());
    // The row files come from the library's own lxw_tmpfile, behind this
    // program's: the library must be loaded.
    QVERIFY(lxw_version() != nullptr);
  }

  void rowsArriveInTheirPlace_data() {
    QTest::addColumn<int>("rowBytes");
    QTest::addColumn<int>("piece");
    // One byte at a time cuts the marker between writes at every place.
    QTest::newRow("a few rows, the sheet a byte at a time") << 200 << 1;
    QTest::newRow("rows past several buffers, odd pieces") << 3'000'000 << 7;
    QTest::newRow("rows past several buffers, the library's pieces") << 3'000'000 << 16384;
    QTest::newRow("no rows") << 0 << 16384;
    // Blocks on their way past the packer's few, and places to read from.
    QTest::newRow("rows of a large group") << 12'000'000 << 16384;
  }

  void rowsArriveInTheirPlace() {
    QFETCH(int, rowBytes);
    QFETCH(int, piece);
    const std::string rows = Rows(static_cast<size_t>(rowBytes));
    const std::string zipPath = temp_.filePath(QString("rows-%1-%2.zip").arg(rowBytes).arg(piece)).toStdString();
    std::vector<batch::ZipRestart> places;
    QCOMPARE(PackSheet(zipPath, rows, kHead + kTail, static_cast<size_t>(piece), &places), ZIP_OK);
    bool crcOk = false;
    const std::string read = ReadZipMember(zipPath, kMember, crcOk);
    QVERIFY(crcOk);
    QCOMPARE(read.size(), kHead.size() + rows.size() + kTail.size());
    QVERIFY(read == kHead + rows + kTail);

    // The places: where the rows start, before a row every few megabytes,
    // where the rows end; read from them side by side, the member is whole.
    QVERIFY(places.size() >= 2);
    QCOMPARE(places.front().raw, kHead.size());
    QCOMPARE(places.back().raw, kHead.size() + rows.size());
    if (rows.size() > 10'000'000) QVERIFY(places.size() > 3);
    for (size_t p = 0; p + 1 < places.size() && !rows.empty(); ++p) {
      QCOMPARE(read.substr(places[p].raw, 8), std::string("<row r=\""));
    }
    unzFile zip = unzOpen64(zipPath.c_str());
    QVERIFY(zip != nullptr);
    unz_file_info64 info{};
    int method = 0;
    int level = 0;
    QCOMPARE(unzLocateFile(zip, kMember, 1), UNZ_OK);
    QCOMPARE(unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0), UNZ_OK);
    QCOMPARE(unzOpenCurrentFile2(zip, &method, &level, 1), UNZ_OK);
    const uint64_t offset = unzGetCurrentFileZStreamPos64(zip);
    unzCloseCurrentFile(zip);
    unzClose(zip);
    const int fd = ::open(zipPath.c_str(), O_RDONLY);
    batch::SheetTally tally;
    const batch::PartsRead parts =
        batch::ReadSheetInParts(fd, offset, info.compressed_size, info.uncompressed_size, info.crc, places, tally);
    ::close(fd);
    QCOMPARE(parts, batch::PartsRead::Whole);
    unsigned written = 0;
    for (size_t at = rows.find("<row r="); at != std::string::npos; at = rows.find("<row r=", at + 1)) ++written;
    QVERIFY(tally.whole());
    QCOMPARE(tally.rows, written);
  }

  // A sheet written without the empty place for its rows would come out
  // without them: the member fails, and with it the workbook.
  void sheetWithoutTheRowsPlaceFails() {
    const std::string zipPath = temp_.filePath("no-place.zip").toStdString();
    const int result = PackSheet(zipPath, Rows(5000), "<worksheet><sheetData/></worksheet>", 16384);
    QCOMPARE(result, ZIP_INTERNALERROR);
  }
};

QTEST_GUILESS_MAIN(XlsxRowPackingTest)
#include "XlsxRowPackingTest.moc"
