#pragma once
// The rows of the group table in the window: one analysed subject a row, with
// the numbers the spreadsheet's "Subjects" sheet holds. Sorting and the search
// over code and name work on a proxy (GroupTableFilter), so the rows here stay
// in path order.

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <vector>

#include "batch/SubjectRow.h"

class GroupTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column {
    Code,
    Name,
    Date,
    File,
    F1Mean,
    F1SD,
    F2Mean,
    F2SD,
    F3Mean,
    F3SD,
    Wide,
    Zero,
    Uniform,
    Outside,
    Mark,
    ColumnCount
  };
  // The value a column sorts by: numbers as numbers, texts as they stand.
  static constexpr int SortRole = Qt::UserRole + 1;

  explicit GroupTableModel(QObject* parent = nullptr);
  void setRows(std::vector<polvec::batch::SubjectRow> rows);
  const polvec::batch::SubjectRow& row(int index) const { return rows_[static_cast<size_t>(index)]; }
  const std::vector<polvec::batch::SubjectRow>& rows() const { return rows_; }
  // True when the subject's data look wrong: ratings outside 1..7 or no code.
  static bool Suspicious(const polvec::batch::SubjectRow& row);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  std::vector<polvec::batch::SubjectRow> rows_;
  QString decimalPoint_;
};

// Sorts by GroupTableModel::SortRole (the test date by the calendar where it
// is a date, the texts that are not after the dates) and keeps the rows whose
// code or name contains the search text, in any letter case.
class GroupTableFilter : public QSortFilterProxyModel {
  Q_OBJECT
 public:
  explicit GroupTableFilter(QObject* parent = nullptr);
  void setSearchText(const QString& text);

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

 private:
  QString search_;
};
