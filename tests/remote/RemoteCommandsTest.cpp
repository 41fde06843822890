// polvec-cli invite and import as a user runs them: the page carries the code
// and the public key but never the name; an answer sealed for that key is saved
// as a data file holding the list's header; every spoilt answer, also a 10 MB
// paste on standard input, is refused with one line and nothing is written.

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
#include "AnswerText.h"
#include "DataFile.h"
#include "InvitationList.h"
#include "Subject.h"
#include "TestFiles.h"

using namespace polvec;
using namespace polvec::remote;

namespace {

struct Result {
  int exitCode = -1;
  QString out, err;
};

Result RunCli(const QString& home, const QStringList& args, const QByteArray& input = {}) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_DATA_HOME"), home);
  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
  process.setProcessEnvironment(env);
  process.start(QStringLiteral(POLVEC_BIN_DIR "/polvec-cli"), args);
  process.write(input);
  process.closeWriteChannel();
  process.waitForFinished(30000);
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

}  // namespace

class RemoteCommandsTest : public QObject {
  Q_OBJECT
 private:
  QTemporaryDir dir_;
  std::string answer_;  // a valid answer text for KB07
  QString page_;

  AnswerContent sample() const {
    AnswerContent answer;
    for (int n = 1; n <= kConceptCount; ++n)
      for (int k = 1; k <= kScaleCount; ++k) answer.Ratings.set(n, k, static_cast<uint8_t>((3 * n + k) % 7 + 1));
    answer.Started = 1798200000;
    answer.Finished = 1798201800;
    return answer;
  }

 private slots:
  void initTestCase() {
    page_ = dir_.filePath(QStringLiteral("KB07.html"));
    const Result made = RunCli(dir_.path(), {"invite", "--code", "KB07", "--name", "Иванова Мария Петровна", "--out", page_});
    QVERIFY2(made.exitCode == 0, qPrintable(made.err));
    const QString html = QString::fromUtf8(ReadFileBytes(page_));
    QVERIFY(!html.contains(QStringLiteral("Иванова")));
    QVERIFY(html.contains(QStringLiteral("<title>Polvec — KB07</title>")));
    QVERIFY(html.contains(QStringLiteral("default-src 'none'")));
    const auto block = QRegularExpression(QStringLiteral("id=\"invitation\">(.*?)</script>")).match(html);
    QVERIFY(block.hasMatch());
    const QJsonObject data = QJsonDocument::fromJson(block.captured(1).toUtf8()).object();
    QCOMPARE(data.value(QStringLiteral("code")).toString(), QStringLiteral("KB07"));
    const QByteArray point = QByteArray::fromBase64(data.value(QStringLiteral("key")).toString().toLatin1(),
                                                    QByteArray::Base64UrlEncoding);
    const QByteArray rawId = QByteArray::fromHex(data.value(QStringLiteral("id")).toString().toLatin1());
    QCOMPARE(rawId.size(), 16);
    answer_ = AnswerToText(test::SealAnswer(sample(), point.toStdString(), rawId.toStdString()));
  }

  void spoiltAnswerRefused_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("said");
    const QByteArray good = QByteArray::fromStdString(answer_);
    QByteArray mistyped = good;
    mistyped[40] = mistyped[40] == 'x' ? 'y' : 'x';
    QTest::newRow("mistyped") << mistyped << "mistyped";
    QTest::newRow("cut short") << good.left(good.size() / 2) << "cut short";
    QTest::newRow("garbage") << QByteArray("\x01\x02garbage\x7f") << "not a Polvec answer";
    QTest::newRow("10 MB paste") << QByteArray(10 << 20, 'Q') << "far too long";
    QTest::newRow("control characters") << QByteArray(good).insert(35, "\x1b[2J") << "character that no answer has";
  }
  void spoiltAnswerRefused() {
    QFETCH(QByteArray, answer);
    QFETCH(QString, said);
    const QString output = dir_.filePath(QStringLiteral("spoilt.cry"));
    QElapsedTimer timer;
    timer.start();
    const Result r = RunCli(dir_.path(), {"import", "-", "--output", output}, answer);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(said) && r.err.count(QLatin1Char('\n')) == 1, qPrintable(r.err));
    QVERIFY(!QFile::exists(output));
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
    const QByteArray point = QByteArray::fromBase64(data.value(QStringLiteral("key")).toString().toLatin1(),
                                                    QByteArray::Base64UrlEncoding);
    const std::string answer =
        AnswerToText(test::SealAnswer(sample(), point.toStdString(), QByteArray::fromHex(id.toLatin1()).toStdString()));
    const Result listed = RunCli(dir_.path(), {"invitations"});
    QVERIFY(listed.out.contains(id + QStringLiteral("\tsent\tKB08")));
    QCOMPARE(RunCli(dir_.path(), {"invitations", "--withdraw", id}).exitCode, 0);
    QVERIFY(RunCli(dir_.path(), {"invitations"}).out.contains(id + QStringLiteral("\twithdrawn\tKB08")));
    const QString output = dir_.filePath(QStringLiteral("KB08.cry"));
    const Result r = RunCli(dir_.path(), {"import", "-", "--output", output}, QByteArray::fromStdString(answer));
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(id) && r.err.contains(QStringLiteral("withdrawn")), qPrintable(r.err));
    QVERIFY(!QFile::exists(output));
    QCOMPARE(RunCli(dir_.path(), {"invitations", "--withdraw", QStringLiteral("0").repeated(32)}).exitCode, 1);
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
    ApplyDataFile(LoadDataFile(output.toStdString(), kDefaultDataFileKey), subject, ratings);
    QCOMPARE(subject.Code, std::string("KB07"));
    QCOMPARE(subject.FullName, std::string("Иванова Мария Петровна"));
    const AnswerContent given = sample();
    for (int n = 1; n <= kConceptCount; ++n)
      for (int k = 1; k <= kScaleCount; ++k) QCOMPARE(ratings.at(n, k), given.Ratings.at(n, k));
    const QString second = dir_.filePath(QStringLiteral("again.cry"));
    const Result replay = RunCli(dir_.path(), {"import", answerFile, "--output", second});
    QCOMPARE(replay.exitCode, 1);
    QVERIFY2(replay.err.contains(QStringLiteral("already imported")), qPrintable(replay.err));
    QVERIFY(!QFile::exists(second));
  }
};

QTEST_GUILESS_MAIN(RemoteCommandsTest)
#include "RemoteCommandsTest.moc"
