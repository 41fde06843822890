/*
 * Builds a modal box from the request, runs it and returns the button pressed with the row current
 * at that moment. The buttons, the row changes and the activation of a row all work on the same
 * local list and button vector, which live until exec returns. Whether a button can be pressed is
 * worked out again at each change of row.
 */
#include "app/dialogs/ListChoiceDialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

ListChoice RunListChoiceDialog(QWidget* parent, const ListChoiceRequest& request) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("ListChoiceDialog"));
  dialog.setWindowTitle(request.title);
  auto* layout = new QVBoxLayout(&dialog);
  auto* text = new QLabel(request.text, &dialog);
  text->setWordWrap(true);
  text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(text);

  auto* list = new QTreeWidget(&dialog);
  list->setObjectName(QStringLiteral("choiceList"));
  list->setRootIsDecorated(false);
  list->setUniformRowHeights(true);
  list->setAllColumnsShowFocus(true);
  list->setHeaderLabels(request.columns);
  list->setVisible(!request.rows.isEmpty());
  for (const QStringList& row : request.rows) {
    auto* item = new QTreeWidgetItem(list, row);
    for (int c = 0; c < row.size(); ++c) item->setToolTip(c, row[c]);
  }
  for (int c = 0; c < request.columns.size(); ++c) list->resizeColumnToContents(c);
  list->header()->setStretchLastSection(true);
  layout->addWidget(list, 1);

  ListChoice choice{request.escapeAnswer, -1};
  auto* buttons = new QDialogButtonBox(&dialog);
  QList<QPushButton*> pushed;
  for (int a = 0; a < request.answers.size(); ++a) {
    // An ActionRole button does not close the box by itself, so each one gets its own handler,
    // holding its index by value.
    QPushButton* button = buttons->addButton(request.answers[a], QDialogButtonBox::ActionRole);
    pushed << button;
    QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, &choice, list, a] {
      choice = {a, list->currentItem() ? list->indexOfTopLevelItem(list->currentItem()) : -1};
      dialog.accept();
    });
  }
  layout->addWidget(buttons);
  // With offAnswers[1] = {0, 2}, selecting row 1 turns buttons 0 and 2 off. Lists shorter than the
  // answers or rows read as "needs no row" and "nothing off".
  const auto updateButtons = [&] {
    const int row = list->currentItem() ? list->indexOfTopLevelItem(list->currentItem()) : -1;
    for (int a = 0; a < pushed.size(); ++a) {
      const bool needsRow = request.answerNeedsRow.value(a, false);
      const bool off = row >= 0 && request.offAnswers.value(row).contains(a);
      pushed[a]->setEnabled(!(needsRow && row < 0) && !off);
    }
  };
  QObject::connect(list, &QTreeWidget::currentItemChanged, &dialog, updateButtons);
  QObject::connect(list, &QTreeWidget::itemActivated, &dialog, [&](QTreeWidgetItem*) {
    // Through the button, so an answer that is off for this row cannot be given by a double click;
    // a default outside the answers finds no button.
    if (QPushButton* button = pushed.value(request.defaultAnswer); button && button->isEnabled()) button->click();
  });
  if (list->topLevelItemCount() > 0) list->setCurrentItem(list->topLevelItem(0));
  // An empty list sends no currentItemChanged, so the first state is set here.
  updateButtons();
  if (QPushButton* button = pushed.value(request.defaultAnswer)) button->setDefault(true);
  (request.rows.isEmpty() ? static_cast<QWidget*>(buttons) : list)->setFocus();

  // Wide enough for the columns, within the screen.
  int width = 0;
  for (int c = 0; c < request.columns.size(); ++c) width += list->columnWidth(c);
  const QRect screen = (parent ? parent->screen() : dialog.screen())->availableGeometry();
  // Two rows of spare room, at most 14 in all: 3 rows ask for 5 row heights, 20 rows for 14.
  const int rowsHeight = list->sizeHintForRow(0) * static_cast<int>(std::min<qsizetype>(request.rows.size() + 2, 14));
  dialog.resize(std::clamp(width + 60, 560, screen.width() * 9 / 10),
                std::clamp(dialog.sizeHint().height() + rowsHeight, 200, screen.height() * 9 / 10));
  // Closing the box drops the selected row too; only a button's click accepts.
  if (dialog.exec() != QDialog::Accepted) return {request.escapeAnswer, -1};
  return choice;
}
