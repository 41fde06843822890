#pragma once
// The group table: a window of its own beside the main window, so it stays at
// hand while subjects are opened from it. One row a subject (sortable by every
// column, searched by code and name), the files that failed below with their
// reasons. Enter or a double click on a row asks the main window to open that
// subject with its Open command.

#include <QString>
#include <QWidget>
#include <vector>

#include "batch/BatchRun.h"
#include "batch/SubjectRow.h"

class GroupTableFilter;
class GroupTableModel;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableView;

class GroupWindow : public QWidget {
  Q_OBJECT
 public:
  explicit GroupWindow(QWidget* parent = nullptr);

  // Shows the result of a group run on `groupFolder` written into `outFolder`;
  // `notStarted` subjects were left out by a cancel.
  void setGroup(const QString& groupFolder, const QString& outFolder, std::vector<polvec::batch::SubjectRow> rows,
                const std::vector<polvec::batch::BatchFailure>& failures, size_t notStarted);
  // The rows as shown: the search applied, in the order of the sorted column.
  std::vector<polvec::batch::SubjectRow> shownRows() const;
  // Writes the rows as shown: a workbook for a name ending in ".xlsx", else a
  // CSV as the user's spreadsheet opens it. Throws FileError.
  void exportTable(const QString& path) const;

  QTableView* table() const { return table_; }

 signals:
  // The data file of the row the user chose.
  void openSubject(const QString& path);

 private:
  GroupTableModel* model_;
  GroupTableFilter* filter_;
  QLabel* summary_;
  QLineEdit* search_;
  QTableView* table_;
  QLabel* failuresCaption_;
  QPlainTextEdit* failures_;
};
