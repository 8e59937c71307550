// The main window: the Korean text goes in, the reading Hangul, IPA and kana
// come out; a tool bar for the commands, one page for a single line (with the
// word spacing that the conversion used, editable) and one for several lines.
#pragma once

#include <QList>
#include <QMainWindow>
#include <QRect>
#include <QString>
#include <array>
#include <optional>
#include <string>

#include "driver.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QTabWidget;
class QTextEdit;
class QToolButton;
class QWidget;

namespace sorimal {

class Speaker;
class StudySheet;
class WordTable;

// Where to put a window of the given size: the saved left and top edges
// (values of 0 or less mean none saved and centre that axis on the primary
// screen); a place from which the top of the window would not be visible on
// any screen (a screen that is gone, or values far out) centres it on the
// primary screen instead. Any int is safe: nothing overflows.
QRect PlaceMainWindow(int savedLeft, int savedTop, QSize size, const QRect& primary, const QList<QRect>& screens);

// The smallest size of the main window: 740 by 560, less where the primary
// screen's free area (primary, in device-independent pixels, so at any scale
// factor) cannot hold that with the window's frame.
QSize MainWindowMinimum(const QRect& primary);
// The window's normal place (frame's top-left corner) and size from the
// saved MainLeft, MainTop, MainWidth and MainHeight: the saved size, or the
// default one, made to fit the primary screen's free area with the frame.
QRect MainWindowGeometry(const QRect& primary, const QList<QRect>& screens);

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
  // After an option changed: converts again what each page shows, as it was
  // converted (変換 or 変換2), and writes a report already written anew, so
  // that nothing on screen is from the options before.
  void ConvertAgain();
  // 読み上げ: speaks the input of the shown page, by default its reading
  // Hangul (converting first when the input changed since it was converted).
  void Speak();

  // Window font size in pixels; the kana fields are this + slider + 2.
  static constexpr int kFontPixels = 15;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void InitVars();
  void buildControls();
  void setFonts();
  void placeWindow();
  bool runPronun(int page, bool genBun, const QString& input, QString& mid, QString& sorih, QString& ipa, QString& kana);
  void showResults(const QString& sorih, const QString& ipa, const QString& kana);
  void inputChanged();
  void updateResultLook(QWidget* field, bool hasText);
  void updateCounter();
  void syncStrongBox();
  void kanaSliderChanged();
  void copyField(QTextEdit* field);
  void showStartupNotices(QStringList notes);
  void updateListStatus();
  void showWords();
  void speakWord(int row);
  void sayKorean(const QString& text);
  void updateSpeakButtons();

  // The last conversion that succeeded, all the report needs: a conversion
  // that fails leaves the step trace half-written.
  struct Conversion {
    std::array<std::u16string, kStepCount> names, texts;
    std::array<bool, kStepCount> flags;
    std::u16string ipa, kana;
    bool standard, strong;
  };
  // Per page (0 one line, 1 several lines): F10 reports the page shown.
  std::array<std::optional<Conversion>, 2> lastGood_;
  int shownPage() const;
  bool writeReport(int page);
  // What the one-line page shows: nothing, a 変換 or a 変換2 (the
  // user's own spacing); and whether the sheet holds a conversion.
  enum class SingleShows { Nothing, Convert, Convert2 } singleShows_ = SingleShows::Nothing;
  bool sheetShows_ = false;
  std::optional<int> reportPage_;  // the page of the report last written

  QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5, *SpeedButton6,
      *SpeedButton7;
  QLabel *Label1, *Label2, *Label3;
  QSlider* TrackBar1;
  QCheckBox* CheckBox3;
  QTabWidget* PageControl1;
  QLineEdit *LabeledEdit1, *LabeledEdit2;
  QTextEdit *LabeledEdit3, *LabeledEdit4;  // one-line results that wrap rather than run out of sight
  QPushButton *Button1, *Button2, *Button3, *Button7;
  QPlainTextEdit *Memo1, *Memo4;
  StudySheet* Sheet;  // the several-lines page's results, one row per input line
  QPushButton *SpeakButton1, *SpeakButton2;  // 読み上げ beside the input of each page
  WordTable* WordTable1;                     // page 単語ごと
  Speaker* speaker_;                         // a child of the window
  // The input each page last converted and the reading it gave, what its
  // speak button says.
  std::array<QString, 2> spokenInput_, spokenReading_;
  bool shownOnce_ = false;
  QList<QWidget*> tabOrder_;  // every control Tab reaches, in visual order
};

}  // namespace sorimal
