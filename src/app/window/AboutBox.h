#pragma once
// The About box: the program's name, what it is for and its version. It is
// non-modal, so the main window stays usable while it is shown; OK only hides it.

#include <QDialog>

class QPushButton;

class AboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit AboutBox(QWidget* parent = nullptr);

  // Shows the box, centred on the screen the first time; when it is already
  // shown it only comes to the front.
  void showBox();

 private:
  void OKButtonClick();

  QPushButton* OKButton = nullptr;
  bool placed_ = false;
};
