#include "MainWindow.h"

#include <QApplication>
#include <QMenu>
#include <QDir>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include "AboutBox.h"
#include "ChartView.h"
#include "ComparisonController.h"
#include "DialogProvider.h"
#include "MenuIcons.h"
#include "OverviewCommand.h"
#include "ReportDocument.h"
#include "ReportView.h"
#include "WindowComparison.h"

namespace {

// Long enough to be read after the dialog closes, gone before it misleads.
constexpr int kWrittenMessageMilliseconds = 30000;

}  // namespace

MainWindow::MainWindow(const QString& appFolder, DialogProvider* dialogs, QWidget* parent)
    : QMainWindow(parent), AppFolder(appFolder.endsWith('/') ? appFolder : appFolder + '/'), dialogs_(dialogs) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(kCaption);
  setWindowIcon(menu_icons::Program());
  resize(1024, 651);
  createAnalysisPanel();
  createReportPopupMenu();
  createMenus();
  // Where the saving commands say what they wrote.
  statusBar()->setObjectName(QStringLiteral("statusBar"));
  overview_ = new OverviewCommand(this, mmChart, paAnalysis, dialogs_);
  aboutBox_ = new AboutBox(this);
  addDesktopIntegration();
}

MainWindow::~MainWindow() = default;

const WindowComparison* MainWindow::comparison() const { return compare_->comparison(); }

void MainWindow::createAnalysisPanel() {
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("ClientArea"));
  auto* layout = new QVBoxLayout(client);
  layout->setContentsMargins(0, 0, 0, 0);

  // The report and the chart fill the panel; the one in front is the one seen.
  paAnalysis = new QStackedWidget(client);
  paAnalysis->setObjectName(QStringLiteral("paAnalysis"));
  paAnalysis->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  paAnalysis->setLineWidth(1);
  paAnalysis->setContentsMargins(1, 1, 1, 1);
  layout->addWidget(paAnalysis);

  reAnalysis = new ReportView(paAnalysis);
  reAnalysis->setObjectName(QStringLiteral("reAnalysis"));
  reAnalysis->setFrameShape(QFrame::NoFrame);
  reAnalysis->setAcceptRichText(true);
  reAnalysis->setLineWrapMode(QTextEdit::WidgetWidth);
  reAnalysis->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  reAnalysis->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  QPalette palette = reAnalysis->palette();
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::Text, Qt::black);
  reAnalysis->setPalette(palette);
  reAnalysis->setFont(ReportFont());
  // Every report document belongs to the editor itself, so a new report can be
  // built aside and swapped in whole.
  auto* document = new QTextDocument(reAnalysis);
  document->setDefaultFont(ReportFont());
  reAnalysis->setDocument(document);
  paAnalysis->addWidget(reAnalysis);

  ChartD = new ChartView(paAnalysis);
  ChartD->setObjectName(QStringLiteral("ChartD"));
  paAnalysis->addWidget(ChartD);

  paAnalysis->setCurrentWidget(reAnalysis);
  paAnalysis->hide();
  setCentralWidget(client);
}

void MainWindow::createReportPopupMenu() {
  PopupMenu1 = new QMenu(reAnalysis);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  PopupMenu1->setToolTipsVisible(true);
  struct Item {
    const char* name;
    const char* caption;
    const char* hint;
    QKeySequence::StandardKey key;
    void (QTextEdit::*slot)();
  };
  const Item items[] = {
      {"Copy1", "Copy", "Copy Text", QKeySequence::Copy, &QTextEdit::copy},
      {"CutItem", "Cut", "Cut Text", QKeySequence::Cut, &QTextEdit::cut},
      {"PasteItem", "Paste", "Paste Text", QKeySequence::Paste, &QTextEdit::paste},
      {nullptr, nullptr, nullptr, QKeySequence::UnknownKey, nullptr},
      {"SelectAll1", "Select All", "", QKeySequence::SelectAll, &QTextEdit::selectAll},
  };
  for (const Item& item : items) {
    if (!item.name) {
      PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N3"));
      continue;
    }
    QAction* action = PopupMenu1->addAction(QString::fromLatin1(item.caption));
    action->setObjectName(QString::fromLatin1(item.name));
    action->setToolTip(QString::fromLatin1(*item.hint ? item.hint : item.caption));
    action->setStatusTip(QString::fromLatin1(item.hint));
    // The editor has these keys itself; the menu only shows them.
    action->setShortcut(item.key);
    action->setShortcutContext(Qt::WidgetShortcut);
    connect(action, &QAction::triggered, reAnalysis, item.slot);
  }
  reAnalysis->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(reAnalysis, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { PopupMenu1->popup(reAnalysis->viewport()->mapToGlobal(pos)); });
}

void MainWindow::showFileWritten(const QString& path) {
  statusBar()->showMessage(tr("Saved: %1").arg(QDir::toNativeSeparators(path)), kWrittenMessageMilliseconds);
}

void MainWindow::showAboutBox() { aboutBox_->showBox(); }
