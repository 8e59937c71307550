// The main window: the Korean text goes in, the reading Hangul, IPA and kana
// come out; a tool bar for the commands, one page for a single line (with the
// word spacing that the conversion used, editable) and one for several lines.
#pragma once

#include <QMainWindow>
#include <QRect>
#include <QString>
#include <QList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QTabWidget;
class QToolButton;
class QWidget;

namespace sorimal {

// Where to put a window of the given size: the saved left and top edges
// (values of 0 or less mean none saved and centre that axis on the primary
// screen); a place from which the top of the window would not be visible on
// any screen (a screen that is gone) centres it instead.
QRect PlaceMainWindow(int savedLeft, int savedTop, QSize size, const QRect& primary, const QList<QRect>& screens);

class UMainFrm : public QMainWindow {
  Q_OBJECT

 public:
  explicit UMainFrm(QWidget* parent = nullptr);

  // The window's commands, also reached by the tool bar and the keys.
  void Convert();     // F5, Enter in the input
  void Convert2();    // Enter in the word-spacing field
  void Report();      // F10
  void Paste();       // F3
  void Clear();       // F2
  void OpenTranslator();
  void ShowInfo();
  void ShowOptions();

  // Window font size in pixels; the kana fields are this + slider + 2.
  static constexpr int kFontPixels = 15;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void InitVars();
  void buildControls();
  void setFonts();
  void placeWindow();
  bool runPronun(bool genBun, const QString& input, QString& mid, QString& sorih, QString& ipa, QString& kana);
  void showResults(const QString& sorih, const QString& ipa, const QString& kana);
  void inputChanged();
  void updateResultLook(QWidget* field, bool hasText);
  void kanaSliderChanged();
  void copyLine(QLineEdit* field);
  void showStartupNotices(QStringList notes);
  void updateListStatus();

  QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5, *SpeedButton6,
      *SpeedButton7;
  QLabel *Label1, *Label2, *Label3;
  QSlider* TrackBar1;
  QCheckBox* CheckBox3;
  QTabWidget* PageControl1;
  QLineEdit *LabeledEdit1, *LabeledEdit2, *LabeledEdit3, *LabeledEdit4;
  QPushButton *Button1, *Button2, *Button3, *Button7;
  QPlainTextEdit *Memo1, *Memo2, *Memo3, *Memo4;
  bool shownOnce_ = false;
};

}  // namespace sorimal
