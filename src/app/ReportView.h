#pragma once
// The report editor (reAnalysis): rich text the user may edit, whose copies
// carry RTF besides HTML and plain text, so that word processors receive the
// same formatting as Save > Analysis writes.

#include <QTextEdit>

class ReportView : public QTextEdit {
  Q_OBJECT
 public:
  explicit ReportView(QWidget* parent = nullptr);

 protected:
  QMimeData* createMimeDataFromSelection() const override;
};
