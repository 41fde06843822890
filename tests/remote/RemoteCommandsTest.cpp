// polvec-cli invite and import as a user runs them: the page carries the code
// and the public key but never the name; an answer sealed for that key is saved
// as a data file holding the list's header; every spoilt or tampered answer,
// also a 10 MB paste on standard input, is refused with one line and nothing is
// written; a replay is refused unless --again asks for a new data file; a
// table of codes makes one page per row, or none when a row is bad.

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "AnswerSealer.h"
#include "HostileAnswers.h"
#include "TestFiles.h"
#include "generated/ProgramInfo.h"
#include "model/DataFile.h"
#include "model/Subject.h"
#include "remote/AnswerText.h"
#include "remote/InvitationList.h"

using namespace polvec;
using namespace polvec::remote;

namespace {

// What one run of the program left behind; exitCode stays -1 unless a real exit code replaces it.
struct Result {
  int exitCode = -1;
  QString out, err;
};

// Runs polvec-cli to its end with input on its standard input. The home folder decides which key
// and invitation list it works with, so calls with the same home build on one another.
Result RunCli(const QString& home, const QStringList& args, const QByteArray& input = {}) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Keeps the program's data under the test's folder, away from the user's own invitations.
  env.insert(QStringLiteral("XDG_DATA_HOME"), home);
  // A fixed UTF-8 locale, so that Cyrillic arguments and output do not depend on the machine's
  // settings.
  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
  process.setProcessEnvironment(env);
  process.start(QStringLiteral(POLVEC_BIN_DIR "/polvec-cli"), args);
  process.write(input);
  // Without the end of input, an import reading from "-" would wait for more.
  process.closeWriteChannel();
  process.waitForFinished(30000);
  // A crash gives -1, which matches neither the 0 nor the 1 that the tests expect.
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// The invitation id (hex) and public key a page carries.
struct PageData {
  // The id stays in hex because the list and the messages show it so; rawId holds the same id as
  // the bytes that the seal needs.
  QString id;
  std::string rawId, point;
};

// Reads a page's JSON block back into the values needed to seal an answer for it. A page without
// the block gives empty strings rather than an error, so callers notice only when they use them.
PageData ReadPage(const QString& page) {
  const QString html = QString::fromUtf8(ReadFileBytes(page));
  // The lazy match stops at the first closing tag, and the dot does not match a line break, so the
  // JSON must stand on one line.
  const auto block = QRegularExpression(QStringLiteral("id=\"invitation\">(.*?)</script>")).match(html);
  const QJsonObject data = QJsonDocument::fromJson(block.captured(1).toUtf8()).object();
  const QString id = data.value(QStringLiteral("id")).toString();
  // The key is in the URL-safe Base64 alphabet, with - and _ in place of + and /, so the default
  // decoding would not do.
  const QByteArray point =
      QByteArray::fromBase64(data.value(QStringLiteral("key")).toString().toLatin1(), QByteArray::Base64UrlEncoding);
  return {id, QByteArray::fromHex(id.toLatin1()).toStdString(), point.toStdString()};
}

// The raw invitation list, compared before and after a command to show that a refusal changed
// nothing. A missing list reads as empty, so the comparison also works before the first
// invitation.
QByteArray ListBytes(const QString& home) {
  QFile list(home + QStringLiteral("/Polvec/remote/invitations.json"));
  return list.open(QIODevice::ReadOnly) ? list.readAll() : QByteArray();
}

}  // namespace

// All tests share one data folder and so one growing invitation list. Qt runs the slots in the
// order they are declared: initTestCase invites KB07 and KB09, the middle tests add invitations
// under other codes, and answerImportedOnce comes last because it ends KB07's state as merely
// sent. A new test that needs KB07 unanswered belongs before it.
class RemoteCommandsTest : public QObject {
  Q_OBJECT
 private:
  // Serves both as the program's data home and as the place for pages and data files; it is
  // removed with the test object.
  QTemporaryDir dir_;
  std::string answer_;  // a valid answer text for KB07
  std::string sealed_;  // its sealed bytes
  QString page_;
  PageData other_;  // a second invitation, KB09

  // A complete answer with every rating from 1 to 7. Concept 1, scale 1 gives (3 + 1) % 7 + 1 = 5,
  // and concept 2, scale 1 gives 7 % 7 + 1 = 1, so neighbouring cells differ and a shifted matrix
  // shows.
  AnswerContent sample() const {
    AnswerContent answer;
    for (int n = 1; n <= kConceptCount; ++n)
      for (int k = 1; k <= kScaleCount; ++k) answer.Ratings.set(n, k, static_cast<uint8_t>((3 * n + k) % 7 + 1));
    answer.Started = 1798200000;
    // Half an hour after the start: 1800 seconds.
    answer.Finished = 1798201800;
    return answer;
  }

 private slots:
  // Makes the invitations that later tests rely on and seals one genuine answer for KB07. If a
  // check fails here, Qt runs none of the test functions.
  void initTestCase() {
    page_ = dir_.filePath(QStringLiteral("KB07.html"));
    const Result made =
        RunCli(dir_.path(), {"invite", "--code", "KB07", "--name", "Иванова Мария Петровна", "--out", page_});
    QVERIFY2(made.exitCode == 0, qPrintable(made.err));
    const QString html = QString::fromUtf8(ReadFileBytes(page_));
    // The name was given on the command line, so it must stay in the list and not reach the page.
    QVERIFY(!html.contains(QStringLiteral("Иванова")));
    QVERIFY(html.contains(QStringLiteral("<title>%1 — KB07</title>").arg(QString::fromLatin1(polvec::kProgramName))));
    // The page's content policy must start from allowing nothing, so that whatever it may load has
    // to be named.
    QVERIFY(html.contains(QStringLiteral("default-src 'none'")));
    const auto block = QRegularExpression(QStringLiteral("id=\"invitation\">(.*?)</script>")).match(html);
    // Checked here and not in ReadPage, so that a page without its data block fails at once with a
    // clear cause.
    QVERIFY(block.hasMatch());
    const QJsonObject data = QJsonDocument::fromJson(block.captured(1).toUtf8()).object();
    QCOMPARE(data.value(QStringLiteral("code")).toString(), QStringLiteral("KB07"));
    const QByteArray point =
        QByteArray::fromBase64(data.value(QStringLiteral("key")).toString().toLatin1(), QByteArray::Base64UrlEncoding);
    const QByteArray rawId = QByteArray::fromHex(data.value(QStringLiteral("id")).toString().toLatin1());
    // 16 raw bytes are 32 hex digits on the page.
    QCOMPARE(rawId.size(), 16);
    sealed_ = test::SealAnswer(sample(), point.toStdString(), rawId.toStdString());
    answer_ = AnswerToText(sealed_);
    const QString other = dir_.filePath(QStringLiteral("KB09.html"));
    // KB09 is never answered. It only supplies an id that the list knows, for the row where the id
    // of a genuine answer is swapped.
    QCOMPARE(RunCli(dir_.path(), {"invite", "--code", "KB09", "--out", other}).exitCode, 0);
    other_ = ReadPage(other);
  }

  void spoiltAnswerRefused_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("said");
    // Data functions run after initTestCase, so the sealed bytes are ready here.
    for (const test::HostileAnswer& hostile : test::HostileAnswers(sealed_, other_.rawId)) {
      QTest::newRow(hostile.name.c_str())
          << QByteArray::fromStdString(hostile.text) << QString::fromStdString(hostile.said);
    }
  }
  void spoiltAnswerRefused() {
    QFETCH(QByteArray, answer);
    QFETCH(QString, said);
    const QString output = dir_.filePath(QStringLiteral("spoilt.cry"));
    // Taken before the import, since a refused answer must not even mark its invitation.
    const QByteArray list = ListBytes(dir_.path());
    QElapsedTimer timer;
    timer.start();
    // The "-" makes import read standard input, which also lets the NUL and the 10 MB paste reach
    // it unchanged.
    const Result r = RunCli(dir_.path(), {"import", "-", "--output", output}, answer);
    QCOMPARE(r.exitCode, 1);
    // Exactly one line break means exactly one sentence on the error output, with no second
    // message after it.
    QVERIFY2(r.err.contains(said) && r.err.count(QLatin1Char('\n')) == 1, qPrintable(r.err));
    QVERIFY(!QFile::exists(output));
    QCOMPARE(ListBytes(dir_.path()), list);
    // The limit covers starting the process and feeding it 10 MB, so it is far looser than a limit
    // on the parsing alone.
    QVERIFY(timer.elapsed() < 5000);
  }

  // A withdrawn invitation's answer is refused, naming the invitation; an
  // invitation already answered cannot be withdrawn.
  void withdrawnInvitationRefused() {
    const QString page = dir_.filePath(QStringLiteral("KB08.html"));
    QCOMPARE(RunCli(dir_.path(), {"invite", "--code", "KB08", "--out", page}).exitCode, 0);
    const QString html = QString::fromUtf8(ReadFileBytes(page));
    const auto block = QRegularExpression(QStringLiteral("id=\"invitation\">(.*?)</script>")).match(html);
    const QJsonObject data = QJsonDocument::fromJson(block.captured(1).toUtf8()).object();
    const QString id = data.value(QStringLiteral("id")).toString();
    const QByteArray point =
        QByteArray::fromBase64(data.value(QStringLiteral("key")).toString().toLatin1(), QByteArray::Base64UrlEncoding);
    // Sealed correctly for this page's key and id, so only the invitation's state can be the
    // reason for the refusal below.
    const std::string answer =
        AnswerToText(test::SealAnswer(sample(), point.toStdString(), QByteArray::fromHex(id.toLatin1()).toStdString()));
    const Result listed = RunCli(dir_.path(), {"invitations"});
    // The listing is the id, the state and the code with tabs between them; the same line is
    // looked for again after the withdrawal.
    QVERIFY(listed.out.contains(id + QStringLiteral("\tsent\tKB08")));
    QCOMPARE(RunCli(dir_.path(), {"invitations", "--withdraw", id}).exitCode, 0);
    QVERIFY(RunCli(dir_.path(), {"invitations"}).out.contains(id + QStringLiteral("\twithdrawn\tKB08")));
    const QString output = dir_.filePath(QStringLiteral("KB08.cry"));
    const QByteArray before = ListBytes(dir_.path());
    // Even --again does not help here: it lifts the refusal of a replay, not that of a withdrawal.
    const Result r =
        RunCli(dir_.path(), {"import", "-", "--output", output, "--again"}, QByteArray::fromStdString(answer));
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(id) && r.err.contains(QStringLiteral("withdrawn")), qPrintable(r.err));
    QVERIFY(!QFile::exists(output));
    QCOMPARE(ListBytes(dir_.path()), before);
    // An id of the right length that is not in the list must fail too, instead of passing as a
    // withdrawal that did nothing.
    QCOMPARE(RunCli(dir_.path(), {"invitations", "--withdraw", QStringLiteral("0").repeated(32)}).exitCode, 1);
  }

  // An answer checked but not saved (the data file could not be written) leaves
  // its invitation answered, and can be imported later.
  void answerCheckedButNotSaved() {
    const QString page = dir_.filePath(QStringLiteral("KB10.html"));
    QCOMPARE(RunCli(dir_.path(), {"invite", "--code", "KB10", "--out", page}).exitCode, 0);
    const PageData data = ReadPage(page);
    const QByteArray answer =
        QByteArray::fromStdString(AnswerToText(test::SealAnswer(sample(), data.point, data.rawId)));
    // The folder does not exist, so writing fails after the answer has been opened and checked.
    const Result failed = RunCli(
        dir_.path(), {"import", "-", "--output", dir_.filePath(QStringLiteral("no such folder/KB10.cry"))}, answer);
    QCOMPARE(failed.exitCode, 1);
    // The state is between sent and imported: the answer is known to be genuine, but no data file
    // holds it.
    QVERIFY(RunCli(dir_.path(), {"invitations"}).out.contains(data.id + QStringLiteral("\tanswered\tKB10")));
    const QString output = dir_.filePath(QStringLiteral("KB10.cry"));
    // No --again is needed, because an answered invitation does not count as imported.
    QCOMPARE(RunCli(dir_.path(), {"import", "-", "--output", output}, answer).exitCode, 0);
    QVERIFY(RunCli(dir_.path(), {"invitations"}).out.contains(data.id + QStringLiteral("\timported\tKB10")));
  }

  // A whole department from one table: a page per row, each an invitation with
  // the row's name and labels; a bad row anywhere writes no page at all.
  void inviteFromTable_data() {
    QTest::addColumn<QByteArray>("table");
    // An empty list also tells the test function to expect a refusal.
    QTest::addColumn<QList<QStringList>>("subjects");  // each row's cells as read; none when refused
    QTest::addColumn<QString>("said");
    // Covers a comma inside quotes, a blank line between rows, spaces around a name and a row that
    // is only a code. Three pages must come out.
    QTest::newRow("heading, quotes, labels")
        << QByteArray(
               "code,name,label,value\r\nT01,\"Петров, Иван\",Отдел,Продажи\r\n\r\nT02, Сидорова Анна \r\nT03\r\n")
        << QList<QStringList>{{"T01", "Петров, Иван", "Отдел", "Продажи"}, {"T02", "Сидорова Анна"}, {"T03"}} << "";
    // The three bytes in front are a UTF-8 byte order mark. They must not become part of the first
    // code, or T11.html would not be found.
    QTest::newRow("semicolons") << QByteArray(
                                       "\xEF\xBB\xBFT11;Орлов Пётр;Филиал;Тверской\n"
                                       "T12;Котова Ирина;Филиал;Невский;Табель;Т-4471\n")
                                << QList<QStringList>{{"T11", "Орлов Пётр", "Филиал", "Тверской"},
                                                      {"T12", "Котова Ирина", "Филиал", "Невский", "Табель", "Т-4471"}}
                                << "";
    QTest::newRow("empty code on line 3")
        << QByteArray("code,name\nT21,Один\n,Два\nT23,Три\n") << QList<QStringList>{} << "line 3: the code is empty";
    QTest::newRow("code twice") << QByteArray("T31,Один\nT32,Два\nT31,Три\n") << QList<QStringList>{}
                                << "line 3: the code T31 is on line 1 already";
    // The line is refused at invitation time, before a page goes out whose answer could not be
    // saved under that name.
    QTest::newRow("letter no data file holds")
        << QByteArray("T41,Один\nT42,Ελένη\n") << QList<QStringList>{} << "line 2:";
    // Nine cells, one more than the row limit allows.
    QTest::newRow("too many cells") << QByteArray("T61,a,b,c,d,e,f,g,h\n") << QList<QStringList>{}
                                    << "line 1: a row holds at most";
    // KB07.html was made by initTestCase. T51 comes first and is good, so this also shows that all
    // rows are checked before the first page is written.
    QTest::newRow("page exists already") << QByteArray("T51,Один\nKB07,Два\n") << QList<QStringList>{}
                                         << "line 2: " + dir_.filePath(QStringLiteral("KB07.html")) + " exists already";
  }
  void inviteFromTable() {
    QFETCH(QByteArray, table);
    QFETCH(QList<QStringList>, subjects);
    QFETCH(QString, said);
    QTemporaryDir work;
    const QString csv = work.filePath(QStringLiteral("codes.csv"));
    QFile file(csv);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(table);
    // Closed so that the whole table is on disk before the program reads it.
    file.close();
    // A page that exists already: KB07's, in the test's own folder.
    const QString folder =
        said.contains(QStringLiteral("exists")) ? dir_.path() : work.filePath(QStringLiteral("pages"));
    // For most rows the folder does not exist yet and this list is empty; for the existing page it
    // holds the shared folder's files.
    const QStringList before = QDir(folder).entryList(QDir::Files);
    const QByteArray list = ListBytes(dir_.path());
    const Result r = RunCli(dir_.path(), {"invite", "--codes", csv, "--out", folder});
    if (subjects.isEmpty()) {
      QCOMPARE(r.exitCode, 1);
      // The message must name the table file and then the line, in one sentence.
      QVERIFY2(r.err.contains(csv + QStringLiteral(", ") + said) && r.err.count(QLatin1Char('\n')) == 1,
               qPrintable(r.err));
      QCOMPARE(QDir(folder).entryList(QDir::Files), before);
      QCOMPARE(ListBytes(dir_.path()), list);
      return;
    }
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // The count shows that there is one page per subject and nothing else in the folder.
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), subjects.size());
    // Loaded from disk after the run, so the checks see what the program saved.
    InvitationList invitations = InvitationList::Load((dir_.path() + QStringLiteral("/Polvec/remote")).toStdString());
    for (const QStringList& cells : subjects) {
      const QString page = folder + QLatin1Char('/') + cells[0] + QStringLiteral(".html");
      const PageData data = ReadPage(page);
      // Each page is reported as id, code and path, which lets a sender match pages to people
      // without opening them.
      QVERIFY2(r.out.contains(data.id + QLatin1Char('\t') + cells[0] + QLatin1Char('\t') + page), qPrintable(r.out));
      const Invitation* invitation = invitations.find(data.id.toStdString());
      QVERIFY(invitation);
      for (size_t line = 1; line < kHeaderLineCount; ++line) {
        QCOMPARE(QString::fromStdString(invitation->Header[line]), cells.value(qsizetype(line) - 1));
      }
      const QString html = QString::fromUtf8(ReadFileBytes(page));
      // Starts at 1 because the code in cell 0 belongs on the page; the name and labels must not
      // be there.
      for (qsizetype c = 1; c < cells.size(); ++c) QVERIFY2(!html.contains(cells[c]), qPrintable(cells[c]));
    }
  }

  // A folder that cannot be one is refused as such, not as a crash.
  void inviteIntoAFileRefused() {
    QTemporaryDir work;
    const QString csv = work.filePath(QStringLiteral("codes.csv"));
    QFile file(csv);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("T71\n");
    file.close();
    const QByteArray list = ListBytes(dir_.path());
    // The table itself is given as the output folder, a path that exists but is a plain file.
    const Result r = RunCli(dir_.path(), {"invite", "--codes", csv, "--out", csv});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(csv + QStringLiteral(": not a folder")), qPrintable(r.err));
    // The folder is checked before any invitation is recorded, so the list stays as it was.
    QCOMPARE(ListBytes(dir_.path()), list);
  }

  // Last: the answer is taken once, then refused as a replay.
  void answerImportedOnce() {
    const QString answerFile = dir_.filePath(QStringLiteral("KB07.answers"));
    QFile f(answerFile);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(answer_));
    f.close();
    const QString output = dir_.filePath(QStringLiteral("KB07.cry"));
    const Result r = RunCli(dir_.path(), {"import", answerFile, "--output", output});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    SubjectInfo subject;
    RatingMatrix ratings;
    // The data file is read back with the program's own loader, which also shows that it was
    // written under the default key.
    ApplyDataFile(LoadDataFile(output.toStdString(), kDefaultDataFileKey), subject, ratings);
    QCOMPARE(subject.Code, std::string("KB07"));
    // The page never held this name, so it can only have come from the invitation list.
    QCOMPARE(subject.FullName, std::string("Иванова Мария Петровна"));
    const AnswerContent given = sample();
    for (int n = 1; n <= kConceptCount; ++n)
      for (int k = 1; k <= kScaleCount; ++k) QCOMPARE(ratings.at(n, k), given.Ratings.at(n, k));
    const QString second = dir_.filePath(QStringLiteral("again.cry"));
    // The output path is new, so the refusal comes from the invitation's state and not from an
    // existing file.
    const Result replay = RunCli(dir_.path(), {"import", answerFile, "--output", second});
    QCOMPARE(replay.exitCode, 1);
    QVERIFY2(replay.err.contains(QStringLiteral("already imported")) && replay.err.contains(QStringLiteral("--again")),
             qPrintable(replay.err));
    QVERIFY(!QFile::exists(second));
    // --again: a new data file, never the earlier one rewritten.
    const QByteArray first = ReadFileBytes(output);
    const QByteArray list = ListBytes(dir_.path());
    // Here --again is given, but the output is the file of the earlier import, so it must still be
    // refused.
    const Result over = RunCli(dir_.path(), {"import", answerFile, "--output", output, "--again"});
    QCOMPARE(over.exitCode, 1);
    QVERIFY2(over.err.contains(QStringLiteral("earlier import")), qPrintable(over.err));
    QCOMPARE(ReadFileBytes(output), first);
    QCOMPARE(ListBytes(dir_.path()), list);
    const Result again = RunCli(dir_.path(), {"import", answerFile, "--output", second, "--again"});
    QVERIFY2(again.exitCode == 0, qPrintable(again.err));
    // Byte for byte the same: a data file depends on the answer and the header, not on the moment
    // of import.
    QCOMPARE(ReadFileBytes(second), first);
    InvitationList after = InvitationList::Load((dir_.path() + QStringLiteral("/Polvec/remote")).toStdString());
    const Invitation* invitation = nullptr;
    for (const Invitation& i : after.invitations())
      if (i.code() == "KB07") invitation = &i;
    QVERIFY(invitation && invitation->InvitationState == Invitation::State::Imported);
    // The list points to the newest data file, so the second import replaced the path of the
    // first.
    QCOMPARE(QString::fromStdString(invitation->DataFile), second);
  }
};

QTEST_GUILESS_MAIN(RemoteCommandsTest)
#include "RemoteCommandsTest.moc"
