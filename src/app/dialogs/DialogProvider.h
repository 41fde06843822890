#pragma once
// The dialogs the window's commands ask the user through. The window holds one
// provider; the real one shows file dialogs and message boxes, a scripted one
// answers for the widget tests.

#include <QString>
#include <QStringList>
#include <functional>

class QFileDialog;
class QLocale;
class QPrinter;
class QWidget;

struct FileDialogRequest {
  QString title;
  QString folder;         // initial folder
  QString proposedName;   // file name without a folder; empty for none
  QString filter;         // e.g. "CRY files (*.cry)"; several separated by ";;", the first chosen
  QString defaultSuffix;  // appended to a name typed without one; empty for none
  QString checkBoxText;   // a check box below the file name; empty for none
  bool checkBoxChecked = false;
  // The title for another filter's suffix ("pdf"), when the title names the
  // format; the dialog starts with `title`, the first filter's.
  std::function<QString(const QString& suffix)> titleForSuffix;
};

// A question with a few answers, e.g. whether to keep the answers of a closed test.
struct ChoiceRequest {
  QString title;
  QString text;
  QStringList answers;    // the buttons, left to right
  int defaultAnswer = 0;  // Enter
  int escapeAnswer = -1;  // Escape and the window's close button; -1 for none
  bool warning = false;   // something went wrong or may be lost, rather than a plain question
};

// A choice among the rows of a list, e.g. the waiting drafts: each answer is a
// button, acting on the selected row where it needs one.
struct ListChoiceRequest {
  QString title;
  QString text;
  QStringList columns;
  QList<QStringList> rows;
  QStringList answers;           // the buttons, left to right
  QList<bool> answerNeedsRow;    // per answer; missing ones need none
  QList<QList<int>> offAnswers;  // per row: the answers that do not apply to it
  int defaultAnswer = 0;         // Enter and a double click on a row
  int escapeAnswer = -1;         // Escape and the window's close button
};

// The answer chosen (escapeAnswer when the box is closed) and the selected row (-1 for none).
struct ListChoice {
  int answer = -1;
  int row = -1;
};

// What New > Open answers... takes: the answer file to choose next, or the
// block of text the subject sent, pasted.
struct AnswerEntry {
  enum class Source { Cancelled, File, Pasted };
  Source source = Source::Cancelled;
  QString text;  // the pasted block
};
// Make norms from this group...: what the group offers and what is proposed.
struct NormMakingRequest {
  QString groupName;
  int subjects = 0;          // going into the set
  QStringList leftOut;       // "file: reason", left out of it
  QStringList labels;        // the header labels the subjects give, to group by
  QString name;              // proposed
  QString path;              // proposed norm file
  FileDialogRequest browse;  // for the file name's Browse... button
};
// The answer: empty `path` when cancelled; `groupBy` none, one or two labels.
struct NormMakingChoice {
  QString name;
  QStringList groupBy;
  QString path;
};

// What the user chose in a save dialog: the file (empty when cancelled), the
// filter it was chosen under and the state of the check box.
struct SaveFileChoice {
  QString path;
  QString filter;
  bool checkBoxChecked = false;
};

// Paints the pages of a print or a preview on the printer; `withCharts` asks
// for the factor planes after the report.
using PrintPainter = std::function<void(QPrinter& printer, bool withCharts)>;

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
  // A save dialog with a choice of filters and the request's check box. By
  // default getSaveFileName with the first filter and the check box unchanged.
  virtual SaveFileChoice getSaveFile(QWidget* parent, const FileDialogRequest& request);
  // The print dialog: the user sets up `printer` and the check box "with the
  // charts" (starting from `withCharts`); false when cancelled, as by default.
  virtual bool setUpPrinter(QWidget* parent, QPrinter& printer, bool& withCharts);
  // The print preview of the pages `paint` draws, until the user closes it;
  // printing from the preview paints on its printer. By default none is shown.
  virtual void showPrintPreview(QWidget* parent, QPrinter& printer, bool withCharts, const PrintPainter& paint);
  // The chosen folder (request.folder is where the dialog starts), or an empty
  // text when the user cancels.
  virtual QString getExistingDirectory(QWidget* parent, const FileDialogRequest& request);
  // Something the user should know about the result just shown (a doubtful data
  // file). Qt's warning box unless a provider shows it itself.
  virtual void showWarning(QWidget* parent, const QString& message);
  // A list to choose from (ListChoiceDialog) unless a provider answers itself.
  virtual ListChoice askListChoice(QWidget* parent, const ListChoiceRequest& request);
  // A text box for the pasted answer block, with a way to choose a file instead
  // (AnswerEntryDialog) unless a provider answers itself.
  virtual AnswerEntry askAnswerEntry(QWidget* parent);
  // The dialog of Make norms from this group... (NormMakingDialog) unless a provider answers itself.
  virtual NormMakingChoice askNormMaking(QWidget* parent, const NormMakingRequest& request);
  // Shows a folder in the desktop's file manager.
  virtual void showFolder(const QString& folder);
};

// Qt's own file dialogs and a critical message box.
class QtDialogProvider : public DialogProvider {
 public:
  QString getOpenFileName(QWidget* parent, const FileDialogRequest& request) override;
  QString getSaveFileName(QWidget* parent, const FileDialogRequest& request) override;
  void showError(QWidget* parent, const QString& message) override;
  SaveFileChoice getSaveFile(QWidget* parent, const FileDialogRequest& request) override;
  bool setUpPrinter(QWidget* parent, QPrinter& printer, bool& withCharts) override;
  void showPrintPreview(QWidget* parent, QPrinter& printer, bool withCharts, const PrintPainter& paint) override;
  QString getExistingDirectory(QWidget* parent, const FileDialogRequest& request) override;
};

// A file's size as the file dialogs show it, "1,28 КиБ" in Russian.
QString FileSizeText(qint64 bytes, const QLocale& locale);
// Sizes and places one of Qt's file dialogs on its screen before it is shown,
// its size column in the user's language.
void OpenFileDialogWithin(QFileDialog& dialog);

// The suffix a filter names: "PDF files (*.pdf)" -> "pdf".
QString SuffixOfFilter(const QString& filter);

// The first of the filters separated by ";;".
QString FirstFilter(const QString& filters);
