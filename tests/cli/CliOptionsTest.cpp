// The option table of polvec-cli against its usage lines: the synopsis that
// --help prints and a refused command line repeats is the table's own text, so
// it must name every option the parser takes, and nothing it refuses.

#include <QRegularExpression>
#include <QTest>
#include <set>

#include "cli/CliOptions.h"

using namespace polvec::cli;

class CliOptionsTest : public QObject {
  Q_OBJECT

 private slots:
  void usageNamesTheTable_data() {
    QTest::addColumn<QString>("command");
    for (const CommandSpec& command : CliCommandSpecs()) {
      QTest::newRow(std::string(command.name).c_str())
          << QString::fromUtf8(command.name.data(), qsizetype(command.name.size()));
    }
  }
  void usageNamesTheTable() {
    QFETCH(QString, command);
    const CommandSpec* table = FindCommandSpec(command.toStdString());
    QVERIFY(table);
    const QString usage = QString::fromUtf8(table->usage.data(), qsizetype(table->usage.size()));
    QVERIFY(usage.startsWith("polvec-cli " + command + " "));
    // Each option as the line shows it: with a placeholder after it, or a flag
    // (followed by "]" or by the options that go with it).
    std::map<QString, bool> shown;  // name -> shown with a value
    const QRegularExpression option(QStringLiteral("(--[a-z-]+)(\\]| \\[| [^\\[\\]-])"));
    for (auto it = option.globalMatch(usage); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      QVERIFY2(!shown.count(m.captured(1)), qPrintable(m.captured(1) + " shown twice"));
      shown[m.captured(1)] = m.captured(2).size() == 2 && m.captured(2) != QStringLiteral(" [");
    }
    std::set<QString> listed;
    for (const OptionSpec& o : table->options) {
      const QString name = QString::fromUtf8(o.name.data(), qsizetype(o.name.size()));
      if (!o.listed) {
        QVERIFY2(!shown.count(name), qPrintable(name + " is not to be taught"));
        continue;
      }
      listed.insert(name);
      QVERIFY2(shown.count(name), qPrintable(name + " is missing from: " + usage));
      QVERIFY2(shown[name] == o.takesValue,
               qPrintable(name + (o.takesValue ? " needs a placeholder" : " takes no value")));
    }
    for (const auto& [name, withValue] : shown) QVERIFY2(listed.count(name), qPrintable(name + " is not an option"));
  }

  // --help's synopsis: every command's line in the table's order, indented.
  void synopsisIsTheTable() {
    const std::string synopsis = Synopsis();
    size_t at = 0;
    for (const CommandSpec& command : CliCommandSpecs()) {
      const std::string line = "  " + std::string(command.usage) + "\n";
      QCOMPARE(synopsis.substr(at, line.size()), line);
      at += line.size();
    }
    QCOMPARE(at, synopsis.size());
  }
};

QTEST_APPLESS_MAIN(CliOptionsTest)
#include "CliOptionsTest.moc"
