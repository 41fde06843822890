// The size windows and dialogs open at on small and large screens, the real
// file and preview dialogs sized by it, the save dialog's title following the
// chosen format, and the file dialogs' own texts in Russian.

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

#include "app/collect/SubjectHeaderForm.h"
#include "app/dialogs/DialogProvider.h"
#include "app/save/SaveCommands.h"
#include "app/window/ScreenFit.h"
#include "l10n/Translations.h"

using polvec::InterfaceLanguage;

namespace {

// Runs `check` on the dialog of type T once it is shown modally, then closes it.
template <typename T>
void WhenShown(const std::function<void(T&)>& check) {
  QTimer::singleShot(0, [check] {
    auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
    if (!dialog) {
      QTimer::singleShot(10, [check] { WhenShown<T>(check); });
      return;
    }
    check(*dialog);
    dialog->reject();
  });
}

QRect Screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }

}  // namespace

class DialogSizesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void fittedGeometry_data();
  void fittedGeometry();
  void fileDialogsShowEveryColumn();
  void saveTitleFollowsTheFormat_data();
  void saveTitleFollowsTheFormat();
  void previewTakesMostOfTheScreen();
  void fileDialogTextsInRussian_data();
  void fileDialogTextsInRussian();
  void headerFormKeepsItsFields_data();
  void headerFormKeepsItsFields();
};

// Qt's file dialogs keep their columns in the user's settings: a test's own.
void DialogSizesTest::initTestCase() { QStandardPaths::setTestModeEnabled(true); }

void DialogSizesTest::fittedGeometry_data() {
  QTest::addColumn<QRect>("available");
  QTest::addColumn<QSize>("wanted");
  QTest::addColumn<QSize>("size");
  // The file dialogs, the group table, the preview at 90 % on a netbook, a
  // laptop, a large screen and a screen whose panel is at the top.
  const QRect netbook(0, 0, 1024, 600), laptop(0, 0, 1366, 768), large(0, 0, 1920, 1080), panel(0, 27, 1366, 741);
  QTest::newRow("file dialog, 1024x600") << netbook << screen_fit::kFileDialogSize << QSize(900, 560);
  QTest::newRow("file dialog, 1366x768") << laptop << screen_fit::kFileDialogSize << QSize(900, 600);
  QTest::newRow("group table, 1024x600") << netbook << QSize(1300, 640) << QSize(1008, 560);
  QTest::newRow("group table, 1366x768") << laptop << QSize(1300, 640) << QSize(1300, 640);
  QTest::newRow("group table, panel at the top") << panel << QSize(1300, 740) << QSize(1300, 701);
  QTest::newRow("preview, 1024x600") << netbook << screen_fit::ShareOfScreen(netbook, screen_fit::kPreviewShare)
                                     << QSize(922, 540);
  QTest::newRow("preview, 1920x1080") << large << screen_fit::ShareOfScreen(large, screen_fit::kPreviewShare)
                                      << QSize(1728, 972);
  QTest::newRow("a tiny screen") << QRect(0, 0, 320, 240) << QSize(900, 600) << QSize(304, 200);
}

// The window and its frame lie inside the free area, centred, at the wanted
// size where there is room for it.
void DialogSizesTest::fittedGeometry() {
  QFETCH(QRect, available);
  QFETCH(QSize, wanted);
  QFETCH(QSize, size);
  const QRect geometry = screen_fit::FittedGeometry(wanted, available);
  QCOMPARE(geometry.size(), size);
  const QRect framed =
      geometry.adjusted(-screen_fit::kFrameWidth / 2, screen_fit::kFrameWidth / 2 - screen_fit::kFrameHeight,
                        screen_fit::kFrameWidth / 2, screen_fit::kFrameWidth / 2);
  QVERIFY2(available.contains(framed),
           qPrintable(
               QStringLiteral("%1,%2 %3x%4").arg(framed.x()).arg(framed.y()).arg(framed.width()).arg(framed.height())));
  QVERIFY(std::abs((framed.left() - available.left()) - (available.right() - framed.right())) <= 1);
  QVERIFY(std::abs((framed.top() - available.top()) - (available.bottom() - framed.bottom())) <= 1);
}

void DialogSizesTest::fileDialogsShowEveryColumn() {
  QTemporaryDir folder;
  QFile file(folder.filePath(QStringLiteral("a subject with a long name.cry")));
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(QByteArray(5000, 'x'));
  file.close();
  // Columns as narrow as an earlier small dialog may have left them.
  {
    QFileSystemModel model;
    QTreeView view;
    view.setModel(&model);
    for (int column = 0; column < model.columnCount(); ++column) view.header()->resizeSection(column, 30);
    QSettings settings(QSettings::UserScope, QStringLiteral("QtProject"));
    settings.beginGroup(QStringLiteral("FileDialog"));
    settings.setValue(QStringLiteral("treeViewHeader"), view.header()->saveState());
  }
  QtDialogProvider dialogs;
  FileDialogRequest request;
  request.title = QStringLiteral("Open");
  request.folder = folder.path();
  request.filter = QStringLiteral("CRY files (*.cry)");
  QRect shown;
  QList<int> cut;  // the columns narrower than their texts
  WhenShown<QFileDialog>([&](QFileDialog& dialog) {
    shown = dialog.geometry();
    auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    QTRY_VERIFY(details && details->model()->rowCount(details->rootIndex()) == 1);
    QTest::qWait(50);
    // The file's name, size, type and date, each whole in its column.
    for (int column = 0; column < details->header()->count(); ++column) {
      const QString text = details->model()->index(0, column, details->rootIndex()).data().toString();
      if (details->header()->sectionSize(column) < details->fontMetrics().horizontalAdvance(text)) cut << column;
    }
  });
  dialogs.getOpenFileName(nullptr, request);
  QCOMPARE(shown, screen_fit::FittedGeometry(screen_fit::kFileDialogSize, Screen()));
  QCOMPARE(cut, QList<int>());
}

void DialogSizesTest::saveTitleFollowsTheFormat_data() {
  QTest::addColumn<bool>("chart");
  QTest::addColumn<int>("filter");
  QTest::addColumn<QString>("title");
  QTest::newRow("report as RTF") << false << 0 << QStringLiteral("Запись анализа данных в K-7.rtf файл");
  QTest::newRow("report as PDF") << false << 1 << QStringLiteral("Запись анализа данных в K-7.pdf файл");
  QTest::newRow("chart as GIF") << true << 0 << QStringLiteral("Запись графика результатов анализа в gif.файл");
  QTest::newRow("chart as PNG, three times")
      << true << 3 << QStringLiteral("Запись графика результатов анализа в png.файл");
  QTest::newRow("chart as SVG") << true << 4 << QStringLiteral("Запись графика результатов анализа в svg.файл");
}

// The title names the format chosen; the first filter's title is the one it
// always had.
void DialogSizesTest::saveTitleFollowsTheFormat() {
  QFETCH(bool, chart);
  QFETCH(int, filter);
  QFETCH(QString, title);
  QtDialogProvider dialogs;
  FileDialogRequest request;
  request.folder = QDir::tempPath();
  if (chart) {
    request.title = SaveCommands::ChartSaveTitle(QStringLiteral("gif"));
    request.titleForSuffix = &SaveCommands::ChartSaveTitle;
    request.filter = SaveCommands::ChartFilters();
  } else {
    request.title = SaveCommands::ReportSaveTitle(QStringLiteral("K-7"), QStringLiteral("rtf"));
    request.titleForSuffix = [](const QString& suffix) {
      return SaveCommands::ReportSaveTitle(QStringLiteral("K-7"), suffix);
    };
    request.filter = SaveCommands::ReportFilters();
  }
  QString shown;
  WhenShown<QFileDialog>([&](QFileDialog& dialog) {
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    QVERIFY(types);
    // As the user's choice in the list does.
    types->setCurrentIndex(filter);
    emit types->activated(filter);
    emit types->textActivated(types->currentText());
    shown = dialog.windowTitle();
  });
  dialogs.getSaveFile(nullptr, request);
  QCOMPARE(shown, title);
}

void DialogSizesTest::previewTakesMostOfTheScreen() {
  QtDialogProvider dialogs;
  QPrinter printer;
  QRect shown;
  bool barWhole = false;
  WhenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog& dialog) {
    shown = dialog.geometry();
    // Nothing of the tool bar behind its overflow button: Print is the last item.
    const auto* bar = dialog.findChild<QToolBar*>();
    const QList<QAction*> items = bar ? bar->actions() : QList<QAction*>();
    barWhole = !items.isEmpty() && bar->widgetForAction(items.last()) &&
               bar->widgetForAction(items.last())->isVisible() &&
               bar->rect().contains(bar->widgetForAction(items.last())->geometry());
  });
  dialogs.showPrintPreview(nullptr, printer, false, [](QPrinter&, bool) {});
  QCOMPARE(shown, screen_fit::FittedGeometry(screen_fit::ShareOfScreen(Screen(), screen_fit::kPreviewShare), Screen()));
  QVERIFY(barWhole);
}

void DialogSizesTest::fileDialogTextsInRussian_data() {
  QTest::addColumn<bool>("russian");
  QTest::addColumn<QString>("folder");
  QTest::addColumn<QString>("kibibytes");
  QTest::addColumn<QString>("bytes");
  QTest::newRow("English") << false << "Folder"
                           << "1.28 KiB"
                           << "512 bytes";
  QTest::newRow("Russian") << true << "Папка"
                           << "1,28 КиБ"
                           << "512 байт";
}

// Qt's file dialogs take the type of a folder and the size of a file from
// texts its Russian catalogue lacks.
void DialogSizesTest::fileDialogTextsInRussian() {
  QFETCH(bool, russian);
  QFETCH(QString, folder);
  QFETCH(QString, kibibytes);
  QFETCH(QString, bytes);
  polvec::InstallTranslations(russian ? InterfaceLanguage::Russian : InterfaceLanguage::English,
                              polvec::QtTranslationFolders(QStringLiteral(POLVEC_BIN_DIR)));
  const QLocale locale(russian ? QLocale::Russian : QLocale::English);
  QCOMPARE(QFileIconProvider().type(QFileInfo(QDir::tempPath())), folder);
  QCOMPARE(FileSizeText(1311, locale), kibibytes);
  QCOMPARE(FileSizeText(512, locale), bytes);
  polvec::InstallTranslations(InterfaceLanguage::English, {});
}

void DialogSizesTest::headerFormKeepsItsFields_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("typed");
  QTest::newRow("a letter no data file holds, in the code") << "code" << QStringLiteral("漢");
  QTest::newRow("an emoji in the last value") << "value3" << QStringLiteral("😀");
}

// A message under the fields makes room for itself: every field keeps its
// height and the form stays on the screen.
void DialogSizesTest::headerFormKeepsItsFields() {
  QFETCH(QString, field);
  QFETCH(QString, typed);
  HeaderTexts header = SubjectHeaderForm::NewSubjectHeader();
  header[1] = "K-7";
  SubjectHeaderForm form(SubjectHeaderForm::Purpose::Test, header, "quibog");
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  QMap<QString, int> heights;
  for (const QLineEdit* edit : form.findChildren<QLineEdit*>()) heights[edit->objectName()] = edit->height();
  auto* message = form.findChild<QLabel*>(QStringLiteral("message"));
  QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
  QApplication::sendEvent(form.findChild<QLineEdit*>(field), &press);
  QTRY_VERIFY(message->isVisible());
  QApplication::processEvents();
  for (const QLineEdit* edit : form.findChildren<QLineEdit*>())
    QVERIFY2(edit->height() >= heights[edit->objectName()], qPrintable(edit->objectName()));
  QVERIFY(message->height() >= message->heightForWidth(message->width()));
  QVERIFY(Screen().contains(form.geometry()));
}

QTEST_MAIN(DialogSizesTest)
#include "DialogSizesTest.moc"
