#pragma once
// The report editor (reAnalysis): rich text the user may edit, whose copies
// carry RTF (as Save > Analysis writes it), HTML in the report's fixed-width
// face and plain text, so that word processors keep the report's columns.

#include <QTextEdit>

class ReportView : public QTextEdit {
  Q_OBJECT
 public:
  explicit ReportView(QWidget* parent = nullptr);

  // The clipboard format of a copy for pasting back into the report.
  static const QString kOwnFormat;

 protected:
  QMimeData* createMimeDataFromSelection() const override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
};
