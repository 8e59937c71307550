// The information dialog: the program's name and version, and how to reach
// the maker.
#pragma once

#include <QDialog>

class QLineEdit;
class QToolButton;
class QPushButton;

namespace sorimal {

// The support address shown in the dialog (the maker's web site is the one
// the report links to, MakerSiteURL).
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
