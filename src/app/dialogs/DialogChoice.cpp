/*
 * Shows a message box with one button per answer and returns the picked answer's index in the
 * request's list.
 */
#include <QMessageBox>
#include <QPushButton>

#include "DialogProvider.h"

int DialogProvider::askChoice(QWidget* parent, const ChoiceRequest& request) {
  QMessageBox box(request.warning ? QMessageBox::Warning : QMessageBox::Question, request.title, request.text, QMessageBox::NoButton, parent);
  QList<QPushButton*> buttons;
  for (const QString& answer : request.answers) buttons << box.addButton(answer, QMessageBox::ActionRole);
  // An index outside the list, such as -1, leaves the default button to Qt.
  if (request.defaultAnswer >= 0 && request.defaultAnswer < buttons.size())
    box.setDefaultButton(buttons[request.defaultAnswer]);
  if (request.escapeAnswer >= 0 && request.escapeAnswer < buttons.size())
    box.setEscapeButton(buttons[request.escapeAnswer]);
  box.exec();
  const int chosen = static_cast<int>(buttons.indexOf(static_cast<QPushButton*>(box.clickedButton())));
  // When no listed button was clicked, indexOf gives -1 and the caller gets its own escapeAnswer
  // back.
  return chosen >= 0 ? chosen : request.escapeAnswer;
}
