#pragma once
// The dialogs the window's commands ask the user through. The window holds one
// provider; the real one shows file dialogs and message boxes, a scripted one
// answers for the widget tests.

#include <QString>
#include <QStringList>

class QWidget;

struct FileDialogRequest {
  QString title;
  QString folder;        // initial folder
  QString proposedName;  // file name without a folder; empty for none
  QString filter;        // e.g. "CRY files (*.cry)"
  QString defaultSuffix; // appended to a name typed without one; empty for none
};

// A question with a few answers, e.g. whether to keep the answers of a closed test.
struct ChoiceRequest {
  QString title;
  QString text;
  QStringList answers;    // the buttons, left to right
  int defaultAnswer = 0;  // Enter
  int escapeAnswer = -1;  // Escape and the window's close button; -1 for none
};

class DialogProvider {
 public:
  virtual ~DialogProvider() = default;
  // The chosen file, or an empty text when the user cancels.
  virtual QString getOpenFileName(QWidget* parent, const FileDialogRequest& request) = 0;
  // The chosen file; replacing an existing file has been confirmed by the user.
  virtual QString getSaveFileName(QWidget* parent, const FileDialogRequest& request) = 0;
  virtual void showError(QWidget* parent, const QString& message) = 0;
  // The index of the answer chosen; escapeAnswer when the box is closed.
  // Qt's message box unless a provider answers itself.
  virtual int askChoice(QWidget* parent, const ChoiceRequest& request);
};

// Qt's own file dialogs and a critical message box.
class QtDialogProvider : public DialogProvider {
 public:
  QString getOpenFileName(QWidget* parent, const FileDialogRequest& request) override;
  QString getSaveFileName(QWidget* parent, const FileDialogRequest& request) override;
  void showError(QWidget* parent, const QString& message) override;
};
