// The real list to choose from: an answer that needs a row waits for one, an
// answer that does not apply to the selected row is off, Enter and a double
// click on a row give the default answer, Escape the escape answer.

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "app/dialogs/DialogProvider.h"

namespace {

enum { Resume, Save, Close };

ListChoiceRequest Request(int rows) {
  ListChoiceRequest request;
  request.title = QStringLiteral("Unfinished subjects");
  request.text = QStringLiteral("Pick one");
  request.columns = {QStringLiteral("Subject"), QStringLiteral("Ratings")};
  for (int r = 0; r < rows; ++r) {
    request.rows << QStringList{QStringLiteral("S-%1").arg(r), QStringLiteral("%1 of 576").arg(r * 100)};
    // The first row cannot be saved.
    request.offAnswers << (r == 0 ? QList<int>{Save} : QList<int>());
  }
  request.answers = {QStringLiteral("Resume"), QStringLiteral("Save"), QStringLiteral("Close")};
  request.answerNeedsRow = {true, true, false};
  request.defaultAnswer = Resume;
  request.escapeAnswer = Close;
  return request;
}

QPushButton* Button(QDialog* dialog, const QString& text) {
  for (QPushButton* button : dialog->findChildren<QPushButton*>())
    if (button->text() == text) return button;
  return nullptr;
}

}  // namespace

class ListChoiceDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void answers_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("enabled");  // the buttons on, as they stand before the action
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("row");
    QTest::newRow("Enter on the first row") << 2 << "enter"
                                            << "Resume Close" << int(Resume) << 0;
    QTest::newRow("double click on the second") << 2 << "double click row 1"
                                                << "Resume Close" << int(Resume) << 1;
    QTest::newRow("Save on the second row") << 2 << "save row 1"
                                            << "Resume Close" << int(Save) << 1;
    QTest::newRow("Escape") << 2 << "escape"
                            << "Resume Close" << int(Close) << -1;
    QTest::newRow("no rows: only Close") << 0 << "close"
                                         << "Close" << int(Close) << -1;
  }
  void answers() {
    QFETCH(int, rows);
    QFETCH(QString, action);
    QFETCH(QString, enabled);
    QFETCH(int, answer);
    QFETCH(int, row);
    QtDialogProvider provider;
    QString seen;
    QString failure;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog) {
        failure = QStringLiteral("no dialog");
        return;
      }
      QStringList on;
      for (const QString& text : {QStringLiteral("Resume"), QStringLiteral("Save"), QStringLiteral("Close")})
        if (Button(dialog, text)->isEnabled()) on << text;
      seen = on.join(' ');
      auto* list = dialog->findChild<QTreeWidget*>();
      if (action == "enter") {
        QTest::keyClick(list, Qt::Key_Return);
      } else if (action == "escape") {
        QTest::keyClick(dialog, Qt::Key_Escape);
      } else if (action == "close") {
        Button(dialog, QStringLiteral("Close"))->click();
      } else {
        list->setCurrentItem(list->topLevelItem(1));
        if (!Button(dialog, QStringLiteral("Save"))->isEnabled()) failure = QStringLiteral("Save off for row 1");
        if (action == "save row 1") {
          Button(dialog, QStringLiteral("Save"))->click();
        } else {
          const QRect at = list->visualItemRect(list->topLevelItem(1));
          // A double click as the window system sends it: a click, then the second press.
          QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at.center());
          QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at.center());
        }
      }
      // Whatever happened, the dialog does not stay.
      QTimer::singleShot(500, dialog, &QDialog::reject);
    });
    const ListChoice choice = provider.askListChoice(nullptr, Request(rows));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(seen, enabled);
    QCOMPARE(choice.answer, answer);
    QCOMPARE(choice.row, row);
  }
};

QTEST_MAIN(ListChoiceDialogTest)
#include "ListChoiceDialogTest.moc"
