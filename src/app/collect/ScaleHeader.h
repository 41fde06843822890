#pragma once
// The column headers of the ratings grid: the scale's number, the pole of 7 and
// the pole of 1, written upwards so that eighteen columns fit a small screen.

#include <QHeaderView>

class ScaleHeader : public QHeaderView {
  Q_OBJECT
 public:
  explicit ScaleHeader(QWidget* parent);
  QSize sizeHint() const override;

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};
