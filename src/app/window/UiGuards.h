#pragma once
// Scoped user-interface states that an error must never leave behind.

#include <QApplication>
#include <QWidget>

// The busy cursor over the whole program for the life of the guard.
class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

// No repainting of the widget while a large change is made to it.
class RedrawSuspended {
 public:
  explicit RedrawSuspended(QWidget* widget) : widget_(widget), wasEnabled_(widget->updatesEnabled()) {
    widget_->setUpdatesEnabled(false);
  }
  ~RedrawSuspended() { widget_->setUpdatesEnabled(wasEnabled_); }
  RedrawSuspended(const RedrawSuspended&) = delete;
  RedrawSuspended& operator=(const RedrawSuspended&) = delete;

 private:
  QWidget* widget_;
  bool wasEnabled_;
};
