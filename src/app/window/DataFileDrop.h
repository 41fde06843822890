#pragma once
// Data files dragged from a file manager onto the window. A local ".cry" file
// opens as if it had been chosen in the Open dialog, a subject's ".answers" file
// as if chosen in New > Open answers... (once that is set); a drag of other files is
// refused, so that no file name lands in the report as text. Any other drag
// (text within the report, the concept list on the chart) is left to the
// widget under the mouse.

#include <QObject>
#include <QString>
#include <functional>

class QMimeData;
class QWidget;

class DataFileDrop : public QObject {
 public:
  using Opener = std::function<void(const QString& path)>;
  DataFileDrop(QObject* parent, Opener open);

  // Takes file drags aimed at `widget` and makes it a drop target.
  void watch(QWidget* widget);
  // Where a dropped answer file goes; until this is set such a drop is refused.
  void setAnswerOpener(Opener openAnswers) { openAnswers_ = std::move(openAnswers); }

  // The first of the dragged local files whose name ends in ".cry"; empty when
  // there is none.
  static QString DataFileOf(const QMimeData* mime);
  // The same for a subject's sealed answers, ".answers".
  static QString AnswerFileOf(const QMimeData* mime);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The file a drop would open, with the road it takes; empty when none.
  QString droppedFile(const QMimeData* mime, const Opener** road) const;

  Opener open_;
  Opener openAnswers_;
};
