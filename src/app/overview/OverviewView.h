#pragma once
// The overview page in the window: the page scaled to the view (never below a
// legible least scale, scrolled beyond it), with its Save and Print buttons above.

#include <QWidget>

#include "chart/OverviewPage.h"

class QPushButton;
class QScrollArea;

class OverviewView : public QWidget {
  Q_OBJECT
 public:
  // Below this the page's smallest labels would no longer read on a screen.
  static constexpr double kLeastScale = 0.8;

  explicit OverviewView(QWidget* parent = nullptr);
  void setPage(const polvec::OverviewPage& page);
  const polvec::OverviewPage& page() const { return page_; }
  // The page's scale as drawn now.
  double scale() const { return scale_; }
  QPushButton* saveButton() const { return save_; }
  QPushButton* printButton() const { return print_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fitPage();

  polvec::OverviewPage page_;
  double scale_ = 1;
  QPushButton* save_ = nullptr;
  QPushButton* print_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QWidget* canvas_ = nullptr;
};
