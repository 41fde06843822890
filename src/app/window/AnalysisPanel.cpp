#include "app/window/AnalysisPanel.h"

#include <QMainWindow>
#include <QMenu>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>

#include "app/window/ChartView.h"
#include "app/window/ReportView.h"
#include "app/window/UiGuards.h"
#include "print/ReportDocument.h"

namespace {

// Word wrapping measures a word again for every screen line it fills, so a
// subject's text of megabytes without a blank would keep the window busy for
// minutes; a report with a line this long wraps anywhere instead.
constexpr size_t kWordWrapLineLimit = 4096;

QTextOption::WrapMode ReportWrapMode(const polvec::FormattedReport& report) {
  for (const polvec::Paragraph& p : report.paragraphs) {
    size_t length = 0;
    for (const polvec::TextRun& run : p.runs) length += run.text.size();
    if (length > kWordWrapLineLimit) return QTextOption::WrapAnywhere;
  }
  return QTextOption::WordWrap;
}

}  // namespace

AnalysisPanel::AnalysisPanel(QMainWindow* window) : QObject(window), window_(window) {
  auto* client = new QWidget(window);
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
  window->setCentralWidget(client);
  createReportPopupMenu();
}

void AnalysisPanel::createReportPopupMenu() {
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

void AnalysisPanel::showReport(const polvec::FormattedReport& report) {
  RedrawSuspended frozen(reAnalysis);
  auto* document = new QTextDocument(reAnalysis);
  document->setDefaultFont(ReportFont());
  RenderReport(report, *document);
  // The report as the analysis made it; the user's edits mark the window.
  document->setModified(false);
  connect(document, &QTextDocument::modificationChanged, window_, &QWidget::setWindowModified);
  window_->setWindowModified(false);
  QTextDocument* previous = reAnalysis->document();
  reAnalysis->setDocument(document);
  reAnalysis->setWordWrapMode(ReportWrapMode(report));
  if (previous && previous->parent() == reAnalysis) previous->deleteLater();

  QTextCursor start(document);
  start.movePosition(QTextCursor::Start);
  reAnalysis->setTextCursor(start);
  reAnalysis->verticalScrollBar()->setValue(0);
  reAnalysis->ensureCursorVisible();
}
