// The options dialog: the six pronunciation and kana options, and a reset of
// every setting.
#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace sorimal {

class UOptionFrm : public QDialog {
  Q_OBJECT

 public:
  explicit UOptionFrm(QWidget* parent = nullptr);

  // True once the user confirmed the reset: the settings file is deleted and
  // the program is to end without writing it again.
  bool resetDone() const { return resetDone_; }

 private:
  void reset();

  QCheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4, *CheckBox5, *CheckBox6;
  QPushButton *Button1, *Button2;
  bool resetDone_ = false;
};

}  // namespace sorimal
