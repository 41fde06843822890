/*
 * Supplies the group table's cells, headings, tooltips and sort values from the analysed subjects'
 * rows, and narrows and orders them for the view. setRows replaces the whole list; data then
 * answers cell by cell, with formatted text for display and raw values for sorting. The filter has
 * the raw values compared through SortRole, but reads the source rows directly for the search over
 * code and name and for the order of dates. Row numbers in the model are source rows, so an index
 * from the filter has to be mapped before it is used here.
 */
#include "app/group/GroupTableModel.h"

#include <QLocale>

#include "batch/SummaryColumns.h"
#include "model/TestDate.h"
#include "report/NumberFormat.h"

namespace {

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

// The system's decimal sign is read once here and kept for the means and SDs that data formats.
GroupTableModel::GroupTableModel(QObject* parent)
    : QAbstractTableModel(parent), decimalPoint_(QLocale::system().decimalPoint()) {}

void GroupTableModel::setRows(std::vector<polvec::batch::SubjectRow> rows) {
  // The reset brackets the swap: attached views and the filter drop their old indexes and read
  // everything anew, which is needed because the new list may have a different length.
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

// Either sign is enough: one rating outside the scale marks a subject that has a code, and an
// empty code marks one whose ratings are all in range. The mark, its tooltip and its sort value
// share this test, so they agree.
bool GroupTableModel::Suspicious(const polvec::batch::SubjectRow& row) {
  return row.counts.OutsideScale > 0 || row.code.empty();
}

int GroupTableModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and the cells of a flat table have no children.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int GroupTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant GroupTableModel::data(const QModelIndex& index, int role) const {
  // The row is checked because it subscripts rows_ below; an unexpected column needs no check, as
  // it ends in the default branch.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const polvec::batch::SubjectRow& r = rows_[static_cast<size_t>(index.row())];
  const int column = index.column();
  if (role == Qt::TextAlignmentRole) {
    // Relies on the order of the Column enum: everything from F1Mean up to, but not including,
    // Mark is a number. A text column inserted in that stretch would be aligned right too.
    return column >= F1Mean && column < Mark ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
  }
  if (role == Qt::ToolTipRole) {
    if (column == File) return Text(r.file);
    // The missing code goes first: a subject with no code and ratings outside the scale gets only
    // the message about the code.
    if (column == Mark && Suspicious(r)) {
      return r.code.empty()
                 ? tr("The data file has no code: is it a Polvec data file?")
                 : tr("%n of 576 ratings are outside 1..7: is this a Polvec data file, and is the key right?", nullptr,
                      r.counts.OutsideScale);
    }
    return {};
  }
  if (role != Qt::DisplayRole && role != SortRole) return {};
  const bool sort = role == SortRole;
  // The numbers as the report shows them, in the user's decimal separator.
  auto number = [&](double value, int decimals) -> QVariant {
    // Sorting needs the unrounded number: two means that look the same in the table can still
    // differ in order.
    if (sort) return value;
    return QString::fromStdString(polvec::FormatFixed(value, 0, decimals, decimalPoint_.toStdString()));
  };
  // As text, "10" would sort before "9"; the sort role therefore gets the int itself.
  auto count = [&](int value) -> QVariant { return sort ? QVariant(value) : QVariant(QString::number(value)); };
  using polvec::batch::kMeanDecimals;
  using polvec::batch::kSpreadDecimals;
  switch (column) {
    case Code: return Text(r.code);
    case Name: return Text(r.name);
    case Date: return Text(r.date);
    case File: return Text(r.file);
    case F1Mean: return number(r.factorMean[0], kMeanDecimals);
    case F1SD: return number(r.factorSD[0], kSpreadDecimals);
    case F2Mean: return number(r.factorMean[1], kMeanDecimals);
    case F2SD: return number(r.factorSD[1], kSpreadDecimals);
    case F3Mean: return number(r.factorMean[2], kMeanDecimals);
    case F3SD: return number(r.factorSD[2], kSpreadDecimals);
    case Wide: return count(r.counts.WideSpreads);
    case Zero: return count(r.counts.ZeroSpreads);
    case Uniform: return count(r.counts.UniformConcepts);
    case Outside: return count(r.counts.OutsideScale);
    case Mark:
      // Sorts as 0 or 1, so descending order brings the marked subjects to the top.
      return sort ? QVariant(Suspicious(r) ? 1 : 0) : QVariant(Suspicious(r) ? QStringLiteral("!") : QString());
    default: return {};
  }
}

QVariant GroupTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // The base class numbers the rows from 1.
  if (orientation != Qt::Horizontal) return QAbstractTableModel::headerData(section, orientation, role);
  if (role == Qt::ToolTipRole) {
    switch (section) {
      case F1Mean:
      case F2Mean:
      case F3Mean: return tr("The factor's mean over the 32 concepts");
      case F1SD:
      case F2SD:
      case F3SD: return tr("The factor's SD over the 32 concepts");
      // 96 is 32 concepts times 3 factors; the 576 below is 32 concepts times 18 ratings.
      case Wide: return tr("Concept and factor pairs with SD > 1.5, of 96");
      case Zero: return tr("Concept and factor pairs with SD = 0");
      case Uniform: return tr("Concepts whose 18 ratings are all the same");
      case Outside: return tr("Ratings outside 1..7, of 576");
      case Mark: return tr("Data that look wrong");
      default: return {};
    }
  }
  if (role != Qt::DisplayRole) return {};
  switch (section) {
    case Code: return tr("Code");
    case Name: return tr("Name");
    case Date: return tr("Date");
    case File: return tr("File");
    case F1Mean: return tr("F1 mean");
    case F1SD: return tr("F1 SD");
    case F2Mean: return tr("F2 mean");
    case F2SD: return tr("F2 SD");
    case F3Mean: return tr("F3 mean");
    case F3SD: return tr("F3 SD");
    case Wide: return tr("SD>1.5");
    case Zero: return tr("SD=0");
    case Uniform: return tr("All equal");
    case Outside: return tr("Not 1..7");
    // The cells hold "!"; the heading says what it asks for.
    case Mark: return tr("Check file");
    default: return {};
  }
}

GroupTableFilter::GroupTableFilter(QObject* parent) : QSortFilterProxyModel(parent) {
  // The base class then compares raw values instead of the displayed text; the locale setting
  // below affects only the columns whose sort value is a string.
  setSortRole(GroupTableModel::SortRole);
  setSortLocaleAware(true);
}

void GroupTableFilter::setSearchText(const QString& text) {
  // Blanks around the text are dropped, so a search of blanks alone shows every row.
  // invalidateFilter makes the proxy ask filterAcceptsRow again.
  search_ = text.trimmed();
  invalidateFilter();
}

bool GroupTableFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
  if (search_.isEmpty()) return true;
  // The cast is unchecked: the source model must be a GroupTableModel, here and in lessThan.
  const auto* model = static_cast<const GroupTableModel*>(sourceModel());
  const polvec::batch::SubjectRow& r = model->row(sourceRow);
  return Text(r.code).contains(search_, Qt::CaseInsensitive) || Text(r.name).contains(search_, Qt::CaseInsensitive);
}

bool GroupTableFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  // Only dates need their own rule; the other columns compare by their SortRole values.
  if (left.column() != GroupTableModel::Date) return QSortFilterProxyModel::lessThan(left, right);
  const auto* model = static_cast<const GroupTableModel*>(sourceModel());
  const std::string& a = model->row(left.row()).date;
  const std::string& b = model->row(right.row()).date;
  const std::optional<polvec::TestDate> da = polvec::ParseTestDate(a);
  const std::optional<polvec::TestDate> db = polvec::ParseTestDate(b);
  if (da && db) return *da < *db;
  // Exactly one side is a date here, and the left one is less only if it is that side. Descending
  // order turns this round and puts the texts first.
  if (da || db) return da.has_value();  // the dates first
  return Text(a).localeAwareCompare(Text(b)) < 0;
}
