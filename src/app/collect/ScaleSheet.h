#pragma once
// The 18 scales of one concept page: each row its first pole on the left, its
// second on the right and seven positions between them, without numbers. The
// keyboard is the fast path: 1 to 7 pick a position and go to the next row,
// Left/Right move the choice, Up/Down and Tab move between rows. Drawn in one
// widget so that a key repaints one row and lays nothing out again.

#include <QWidget>
#include <array>

#include "model/QuestionnaireTables.h"

class ScaleSheet : public QWidget {
  Q_OBJECT
 public:
  using Positions = std::array<int, polvec::kScaleCount>;  // 1..7, 0 not chosen

  explicit ScaleSheet(QWidget* parent = nullptr);

  void setPositions(const Positions& positions);
  const Positions& positions() const { return positions_; }
  bool complete() const;
  int currentRow() const { return current_; }  // 0..17
  void setCurrentRow(int row);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  // Row (0..17) now at position 1..7.
  void chosen(int row, int position);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  struct Geometry {
    double rowHeight = 0;
    double poleWidth = 0;  // each side
    double cellWidth = 0;  // one position
    double left = 0;       // x of the first position's cell
    double radius = 0;
    int fontPixels = 12;
  };
  void layoutRows();
  QRectF rowRect(int row) const;
  QPointF centre(int row, int position) const;
  void choose(int row, int position);
  void repaintRow(int row);

  Positions positions_{};
  int current_ = 0;
  Geometry g_;
};
