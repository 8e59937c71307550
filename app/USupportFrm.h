// The information dialog: the program's name and version, and how to reach
// the maker.
#pragma once

#include <QDialog>

class QLineEdit;
class QToolButton;
class QPushButton;

namespace sorimal {

// The maker's web site and support address shown in the dialog.
extern const char kSupportSite[];
extern const char kSupportMail[];

class USupportFrm : public QDialog {
  Q_OBJECT

 public:
  explicit USupportFrm(QWidget* parent = nullptr);

 private:
  QLineEdit* mailEdit_;
  QToolButton* SpeedButton1;
  QPushButton* Button1;
};

}  // namespace sorimal
