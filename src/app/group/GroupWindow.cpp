/*
 * Builds the window that shows a group run's result and writes the table to a file. The model
 * holds the rows in the order they were given, and the view sees them through the filter, which
 * applies search and sorting; whatever leads from a displayed row back to its subject therefore
 * goes through mapToSource. setGroup refills the summary, the table and the list of failures for a
 * run. exportTable takes its rows from shownRows, so the file follows what is on screen.
 */
#include "app/group/GroupWindow.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QVBoxLayout>

#include "app/group/GroupTableModel.h"
#include "batch/SummaryCsv.h"
#include "batch/SummaryXlsx.h"
#include "model/AtomicFile.h"
#include "model/FsPath.h"
#include "model/UserLocale.h"

// Qt::Window makes this a top-level window even with a parent, which still owns it. The model, the
// filter and the widgets are children of this window and are deleted with it.
GroupWindow::GroupWindow(QWidget* parent)
    : QWidget(parent, Qt::Window),
      model_(new GroupTableModel(this)),
      filter_(new GroupTableFilter(this)),
      summary_(new QLabel(this)),
      search_(new QLineEdit(this)),
      table_(new QTableView(this)),
      failuresCaption_(new QLabel(tr("Could not be analysed:"), this)),
      failures_(new QPlainTextEdit(this)) {
  setObjectName(QStringLiteral("GroupWindow"));
  summary_->setObjectName(QStringLiteral("groupSummary"));
  summary_->setWordWrap(true);
  summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  search_->setObjectName(QStringLiteral("groupSearch"));
  search_->setPlaceholderText(tr("Search by code or name"));
  search_->setClearButtonEnabled(true);
  filter_->setSourceModel(model_);
  table_->setObjectName(QStringLiteral("groupTable"));
  table_->setModel(filter_);
  // Path order until the user sorts by a column.
  table_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  // Enabling sorting sorts at once by the header's current indicator, so the indicator has to be
  // cleared before this call.
  table_->setSortingEnabled(true);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setAlternatingRowColors(true);
  table_->setWordWrap(false);
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
  // At most 200 rows are measured when the columns are fitted, which keeps large groups quick; a
  // wider cell beyond those can be cut short.
  table_->horizontalHeader()->setResizeContentsPrecision(200);
  failures_->setObjectName(QStringLiteral("groupFailures"));
  failures_->setReadOnly(true);
  failures_->setMaximumHeight(failures_->fontMetrics().height() * 6);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(summary_);
  layout->addWidget(search_);
  // The stretch of 1 gives the table the spare height when the window grows.
  layout->addWidget(table_, 1);
  layout->addWidget(failuresCaption_);
  layout->addWidget(failures_);

  connect(search_, &QLineEdit::textChanged, filter_, &GroupTableFilter::setSearchText);
  // Enter on the current row, or a double click (the style's activation).
  connect(table_, &QTableView::activated, this, [this](const QModelIndex& index) {
    // The index belongs to the filter. If a search leaves only source row 7, the view reports row
    // 0, and mapToSource turns it back into 7 before the model is read.
    if (!index.isValid()) return;
    emit openSubject(QString::fromStdString(model_->row(filter_->mapToSource(index).row()).file));
  });
}

void GroupWindow::setGroup(const QString& groupFolder, const QString& outFolder,
                           std::vector<polvec::batch::SubjectRow> rows,
                           const std::vector<polvec::batch::BatchFailure>& failures, size_t notStarted) {
  setWindowTitle(tr("Group %1").arg(QDir(groupFolder).dirName()));
  // Counted before the move below, after which the size of rows can't be relied on.
  const int analysed = static_cast<int>(rows.size());
  model_->setRows(std::move(rows));
  // The parts join into one sentence: 40 rows, 2 failures and 3 not started give "40 subjects
  // analysed, 2 could not be analysed, 3 left out when the run was cancelled". The first count
  // covers all rows, including those a search hides.
  QString text = tr("%n subjects analysed", nullptr, analysed);
  if (!failures.empty()) text += tr(", %n could not be analysed", nullptr, static_cast<int>(failures.size()));
  if (notStarted != 0) text += tr(", %n left out when the run was cancelled", nullptr, static_cast<int>(notStarted));
  summary_->setText(text + tr(". Results in %1").arg(QDir::toNativeSeparators(outFolder)));
  QString list;
  for (const polvec::batch::BatchFailure& f : failures) {
    list += QString::fromStdString(f.path) + QStringLiteral(": ") + QString::fromStdString(f.reason) + '\n';
  }
  failures_->setPlainText(list);
  // With no failures both widgets are hidden and the layout gives their space to the table.
  failuresCaption_->setVisible(!failures.empty());
  failures_->setVisible(!failures.empty());
  // Has to come after setRows, since the widths are measured on the cells now in the table.
  table_->resizeColumnsToContents();
  // A long path would push the numbers out of sight; its tooltip shows it whole.
  table_->horizontalHeader()->resizeSection(GroupTableModel::File,
                                            std::min(table_->columnWidth(GroupTableModel::File), 260));
}

std::vector<polvec::batch::SubjectRow> GroupWindow::shownRows() const {
  std::vector<polvec::batch::SubjectRow> rows;
  rows.reserve(static_cast<size_t>(filter_->rowCount()));
  for (int i = 0; i < filter_->rowCount(); ++i) {
    // Column 0 stands for the whole row: only the row number is used, and the full record is
    // copied from the model.
    rows.push_back(model_->row(filter_->mapToSource(filter_->index(i, 0)).row()));
  }
  return rows;
}

void GroupWindow::exportTable(const QString& path) const {
  const std::filesystem::path target = polvec::FsPath(path);
  const std::vector<polvec::batch::SubjectRow> rows = shownRows();
  // Letter case doesn't matter, so "group.XLSX" is a workbook too; a name with another ending, or
  // none, gets a CSV.
  if (path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) {
    polvec::batch::SummaryXlsx book(target, false, polvec::batch::SummaryXlsx::kSheetRows, polvec::kUserNamedOutput);
    // Given the full number of rows before the first is added. An exception here or while adding
    // leaves the function before commit.
    book.checkRoom(rows.size());
    for (const polvec::batch::SubjectRow& row : rows) book.addSubject(row);
    book.commit();
    return;
  }
  // The header and the rows must be made with the same style, or their columns would not match.
  const polvec::batch::CsvStyle style = polvec::batch::ExcelCsvStyle(polvec::UserDecimalSeparator());
  std::string csv = polvec::batch::SubjectTableCsvHeader(style);
  for (const polvec::batch::SubjectRow& row : rows) polvec::batch::AppendSubjectTableCsvRow(csv, row, style);
  // The text is complete before the target is touched, and is written in one step.
  polvec::WriteFileAtomically(target, csv, polvec::kUserNamedOutput);
}
