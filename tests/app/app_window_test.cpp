// The main window and its dialogs, driven by keys and clicks as a user would.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTest>
#include <QTimer>
#include <QTabBar>
#include <QToolButton>
#include <climits>
#include <cerrno>
#include <cstring>
#include <memory>

#include "UMainFrm.h"
#include "UOptionFrm.h"
#include "USupportFrm.h"
#include "app_test_support.h"
#include "driver.h"
#include "prompts.h"
#include "report.h"
#include "settings.h"
#include "startup.h"
#include "study_sheet.h"

using namespace sorimal;
using namespace sorimal_test;

namespace {

// The window of one test, shown, with its controls by name.
struct Window : ShownWindow {
  QLineEdit* edit(const char* name) const { return get<QLineEdit>(name); }
  QPlainTextEdit* memo(const char* name) const { return get<QPlainTextEdit>(name); }
  // The text of a field of any kind (the one-line results wrap).
  QString text(const char* name) const {
    // QTextEdit and QPlainTextEdit are unrelated classes in Qt, so each kind needs its own cast. A
    // widget that is neither of the first two must be a QPlainTextEdit; for anything else get()
    // stops the whole run with qFatal.
    QWidget* w = get(name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* t = qobject_cast<QTextEdit*>(w)) return t->toPlainText();
    return get<QPlainTextEdit>(name)->toPlainText();
  }
  QTabWidget* pages() const { return get<QTabWidget>("PageControl1"); }
  // Sends a press and a release straight to the given widget, so a test can aim a key at a field
  // without moving the focus there first.
  void key(QWidget* at, Qt::Key k) const { QTest::keyClick(at, k); }
  QString counter() const { return get<QLabel>("Label2")->text(); }
};

// The page written by F10, as text.
QString readReport(const QString& page) {
  QFile f(page);
  // A page that cannot be opened gives an empty string, so a caller's contains() check on it fails
  // instead of crashing.
  if (!f.open(QIODevice::ReadOnly)) return {};
  // The first two bytes are the byte-order mark. The rest is taken as UTF-16 code units in the
  // machine's own byte order, which suits the little-endian page only on a little-endian machine.
  const QByteArray bytes = f.readAll().mid(2);
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
}

// The size of the kana column's font on the study sheet.
int sheetKanaPixels(const Window& win) {
  // Asks the model rather than a painted cell. If the view holds some other model the answer is
  // -1, which cannot equal the sizes the tests compare it with.
  auto* model = qobject_cast<SheetModel*>(win.get<StudySheet>("StudySheet")->view()->model());
  return model ? model->columnFont(kKanaColumn).pixelSize() : -1;
}

// An empty field is told by its colour: its background equals the application's button colour. The
// comparison uses the live palette, so no colour value is fixed here.
bool looksEmpty(QWidget* field) {
  return field->palette().color(QPalette::Base) == QApplication::palette().color(QPalette::Button);
}

// Runs f on the modal dialog that the next step opens.
template <class Dialog, class F>
void onNextDialog(F f) {
  // Has to be called before the click that opens the dialog, because that click does not return
  // until the dialog is closed. The zero timer fires as soon as the dialog's own event loop runs,
  // and f must then do something that closes the dialog, or the test hangs in the click.
  QTimer::singleShot(0, [f] {
    auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    QVERIFY(d);
    f(d);
  });
}

}  // namespace

// Qt Test runs each private slot as a test of its own, in the order declared here. A Sandbox is
// made before any window, so the window finds the temporary folders when it starts and, as locals
// go in reverse order, is destroyed before they are removed.
class WindowTest : public QObject {
  Q_OBJECT

 private slots:
  void pasteAndEnterConvert();
  void severalLinesPage();
  void convert2UsesEditedSpacing();
  void clearAndEmptiedInput();
  void characterCounter();
  void tabWalksBothPagesInOrder();
  void strongBoxShowsTheOptionInForce();
  void standardModeOption();
  void heightAndMaximisedStateKept();
  void firstStartFitsTheScreen();
  void placeSurvivesExtremeValues();
  void reportWithoutBrowserNamesThePage();
  void reportAfterFailedConversion();
  void dialogsHaveAFixedBorder();
  void longResultsFitAtMinimumSize();
  void reasonsInJapanese();
  void kanaSlider();
  void copyButtons();
  void strongHCheckBoxConvertsAgain();
  void optionsDialogConvertsAgain();
  void resetAnsweredNoChangesNothing();
  void resetAnsweredYesEndsWithStartValues();
  void settingsKeptBetweenRuns();
  void farAwayWindowIsPlacedOnScreen();
  void unreadableListKeepsResults();
  void reportWrittenAndOpened();
  void reportThatCannotBeWritten();
  void webTranslatorAndInformation();
};

// Goes through the one-line page by keys alone: F3 pastes, Return converts, and F5 converts as
// well. The sample 국물 is read 궁물, because ㄱ before ㅁ becomes ㅇ, so the spacing field and the
// reading differ and a mix-up of the two would show.
void WindowTest::pasteAndEnterConvert() {
  Sandbox box;
  Window win;
  QLineEdit* input = win.edit("LabeledEdit1");
  QVERIFY(input->hasFocus());
  QApplication::clipboard()->setText(QStringLiteral("국물"));
  win.key(input, Qt::Key_F3);
  QCOMPARE(input->text(), QStringLiteral("국물"));
  win.key(input, Qt::Key_Return);
  QCOMPARE(win.edit("LabeledEdit2")->text(), QStringLiteral("국물"));
  QCOMPARE(win.text("LabeledEdit3"), QStringLiteral("궁물"));
  QCOMPARE(win.text("LabeledEdit4"), QStringLiteral("kuŋmul"));
  QCOMPARE(win.memo("Memo4")->toPlainText(), QStringLiteral("クンムㇽ"));
  // The same three results are also held in globals, which outlive the fields:
  // clearAndEmptiedInput finds the reading still there after the fields were emptied.
  QCOMPARE(QString::fromStdU16String(GloSorih), QStringLiteral("궁물"));
  QCOMPARE(QString::fromStdU16String(GloIpa), QStringLiteral("kuŋmul"));
  QCOMPARE(QString::fromStdU16String(GloKana), QStringLiteral("クンムㇽ"));
  for (const char* name : {"LabeledEdit2", "LabeledEdit3", "LabeledEdit4", "Memo4"})
    QVERIFY2(!looksEmpty(win.get(name)), name);
  // The punctuation the engine protects comes back in the spacing field.
  input->setText(QStringLiteral("(국물)"));
  win.key(input, Qt::Key_F5);
  QCOMPARE(win.edit("LabeledEdit2")->text(), QStringLiteral("(국물)"));
  QCOMPARE(win.text("LabeledEdit3"), QStringLiteral("(궁물)"));
}

void WindowTest::severalLinesPage() {
  Sandbox box;
  Window win;
  // A marker typed in by hand, not a result. It must still be there after the other page has been
  // converted, which shows that the two pages do not write into each other's fields.
  win.get<QTextEdit>("LabeledEdit3")->setPlainText(QStringLiteral("앞"));
  win.pages()->setCurrentIndex(1);
  QPlainTextEdit* input = win.memo("Memo1");
  // One line of input becomes one row of the sheet, so two lines give exactly two rows. In the
  // second, ㅌ before 이 is read ㅊ, giving 가치.
  input->setPlainText(QStringLiteral("국물\n같이"));
  win.key(input, Qt::Key_F5);
  const std::vector<SheetRow> rows = win.get<StudySheet>("StudySheet")->rows();
  QCOMPARE(rows.size(), size_t(2));
  QCOMPARE(rows[0], (SheetRow{QStringLiteral("국물"), QStringLiteral("궁물"), QStringLiteral("クンムㇽ"),
                              QStringLiteral("kuŋmul")}));
  QCOMPARE(rows[1], (SheetRow{QStringLiteral("같이"), QStringLiteral("가치"), QStringLiteral("カチʰ"),
                              QStringLiteral("kaʧʰi")}));
  // The one-line page is left alone.
  QCOMPARE(win.text("LabeledEdit3"), QStringLiteral("앞"));
  QVERIFY(win.text("LabeledEdit4").isEmpty());
  // For several lines the global holds all the readings joined by line feeds, in the order of the
  // rows.
  QCOMPARE(QString::fromStdU16String(GloSorih), QStringLiteral("궁물\n가치"));
  QCOMPARE(FirstPageIndex, 1);
}

// Convert starts from the input field, while Convert2 starts from the spacing field as the user
// left it. The test keeps the two fields different, so that the result tells which one was read.
void WindowTest::convert2UsesEditedSpacing() {
  Sandbox box;
  Window win;
  // With the space, 국 and 물 are separate words and no sound changes between them, so the reading
  // equals the input.
  win.edit("LabeledEdit1")->setText(QStringLiteral("국 물"));
  win.w->Convert();
  QCOMPARE(win.text("LabeledEdit3"), QStringLiteral("국 물"));
  // Read in one go: the space is taken out and the words are converted again.
  QLineEdit* spacing = win.edit("LabeledEdit2");
  spacing->setText(QStringLiteral("국물"));
  // Key_Enter is the key of the number pad; Return is tried in pasteAndEnterConvert. Pressed in
  // the spacing field it runs the second conversion, not the first.
  win.key(spacing, Qt::Key_Enter);
  QCOMPARE(spacing->text(), QStringLiteral("국물"));
  QCOMPARE(win.text("LabeledEdit3"), QStringLiteral("궁물"));
  QCOMPARE(win.text("LabeledEdit4"), QStringLiteral("kuŋmul"));
  // The input keeps its space: the second conversion does not write the edited spacing back into
  // it.
  QCOMPARE(win.edit("LabeledEdit1")->text(), QStringLiteral("국 물"));
  QCOMPARE(GenBunFlg, false);
  // 変換2 on an empty field converts the empty text.
  spacing->clear();
  // The empty text counts as a valid input here. The earlier results must go, rather than stay
  // beside a field that no longer matches them.
  win.get<QPushButton>("Button7")->click();
  QVERIFY(win.text("LabeledEdit3").isEmpty());
  QVERIFY(win.memo("Memo4")->toPlainText().isEmpty());
}

// Two ways to empty the window: F2, which clears both pages at once, and deleting the input by
// hand, which clears the results that depended on it.
void WindowTest::clearAndEmptiedInput() {
  Sandbox box;
  Window win;
  // Both pages are converted first, so that F2 has something to remove on each of them. Page 0 is
  // shown last, which makes its input the field that receives the focus afterwards.
  win.pages()->setCurrentIndex(1);
  win.memo("Memo1")->setPlainText(QStringLiteral("국물"));
  win.w->Convert();
  QVERIFY(!looksEmpty(win.get("Sheet")));
  win.pages()->setCurrentIndex(0);
  win.edit("LabeledEdit1")->setText(QStringLiteral("국물"));
  win.w->Convert();
  // Pressed in a result field on purpose: F2 has to work wherever the focus is, not just in the
  // input.
  win.key(win.get("LabeledEdit3"), Qt::Key_F2);
  for (const char* name : {"LabeledEdit1", "LabeledEdit2", "LabeledEdit3", "LabeledEdit4"})
    QVERIFY2(win.text(name).isEmpty(), name);
  for (const char* name : {"Memo1", "Memo4"}) QVERIFY2(win.memo(name)->toPlainText().isEmpty(), name);
  QVERIFY(win.get<StudySheet>("StudySheet")->rows().empty());
  for (const char* name : {"LabeledEdit2", "LabeledEdit3", "LabeledEdit4", "Memo4", "Sheet"})
    QVERIFY2(looksEmpty(win.get(name)), name);
  // The grey of an empty field marks results. The input keeps its normal background even when it
  // holds nothing, since the user is meant to type there.
  QVERIFY(!looksEmpty(win.edit("LabeledEdit1")));
  QVERIFY(win.edit("LabeledEdit1")->hasFocus());
  QCOMPARE(QString::fromStdU16String(GloSorih), QStringLiteral("궁물"));  // the report still has it

  // Deleting the whole input empties the results at once.
  win.edit("LabeledEdit1")->setText(QStringLiteral("국물"));
  win.w->Convert();
  win.edit("LabeledEdit1")->selectAll();
  win.key(win.edit("LabeledEdit1"), Qt::Key_Delete);
  for (const char* name : {"LabeledEdit2", "LabeledEdit3", "LabeledEdit4"})
    QVERIFY2(win.text(name).isEmpty(), name);
  QVERIFY(win.memo("Memo4")->toPlainText().isEmpty());
}

void WindowTest::characterCounter() {
  Sandbox box;
  Window win;
  QCOMPARE(win.counter(), QStringLiteral("文字数: 0字"));
  struct Case {
    bool multi;
    QString text;
    QString shown;
  };
  // The count is in UTF-16 code units and includes spaces: "국물 ab" is two syllables, a space and
  // two letters, so 5. In the last case two syllables and two line breaks give 2 + 2 * 2 = 6.
  const Case cases[] = {
      {false, QStringLiteral("국물 ab"), QStringLiteral("文字数: 5字")},
      {false, QStringLiteral("𝄞"), QStringLiteral("文字数: 2字")},  // two UTF-16 code units
      {true, QStringLiteral("가\n나\n"), QStringLiteral("文字数: 6字")},  // a line break counts as two
  };
  for (const Case& c : cases) {
    win.pages()->setCurrentIndex(c.multi ? 1 : 0);
    if (c.multi)
      win.memo("Memo1")->setPlainText(c.text);
    else
      win.edit("LabeledEdit1")->setText(c.text);
    QVERIFY2(win.counter() == c.shown, qPrintable(c.text + " -> " + win.counter()));
  }
  // The counter follows the page shown.
  win.pages()->setCurrentIndex(0);
  // The 2 and the 6 below come from the last text the loop left on each page, so changing the
  // order of the cases changes these numbers too.
  QCOMPARE(win.counter(), QStringLiteral("文字数: 2字"));
  win.pages()->setCurrentIndex(1);
  QCOMPARE(win.counter(), QStringLiteral("文字数: 6字"));
  QCOMPARE(win.get<QLabel>("Label2")->palette().color(QPalette::WindowText), QColor(Qt::black));
  QVERIFY(!win.get<QLabel>("Label2")->font().bold());
}

// Tab and Shift+Tab go round every control in the order they are seen; in
// the several-line results Tab moves on instead of typing a tab, and the
// slider and the box answer keys once reached.
void WindowTest::tabWalksBothPagesInOrder() {
  Sandbox box;
  Window win;
  // Memo4 needs known contents before the walk, so that a tab character typed into it would be
  // noticed afterwards.
  win.edit("LabeledEdit1")->setText(QStringLiteral("국물"));
  win.w->Convert();
  // The controls shared by both pages, in the order Tab reaches them. A control added to the
  // window has to be entered here or in the list of its page.
  const QStringList bar = {"SpeedButton1", "SpeedButton4", "SpeedButton2", "SpeedButton3", "TrackBar1",
                           "SpeedButton7", "SpeedButton5", "CheckBox3",    "SpeedButton6", "tabs"};
  const QStringList page0 = {"LabeledEdit1", "SpeakButton1", "LabeledEdit2", "Button7",      "Memo4",
                             "Button1",      "LabeledEdit3", "Button2",      "LabeledEdit4", "Button3"};
  // The tab bar is recognised by its pointer and listed as "tabs"; the other controls go by their
  // object names.
  auto name = [&](QWidget* w) { return w == win.pages()->tabBar() ? QStringLiteral("tabs") : w->objectName(); };
  auto walk = [&](QWidget* from, int steps, bool back) {
    QStringList seen;
    from->setFocus();
    for (int k = 0; k < steps; ++k) {
      // Each key goes to the widget that has the focus at that moment, so every step starts from
      // where the step before it ended.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
      seen << name(QApplication::focusWidget());
    }
    return seen;
  };
  // The walk notes the control it arrives at, not the one it leaves. The ring therefore begins
  // with the second control and ends with the first: 9 + 10 + 1 = 20 steps lead back to
  // LabeledEdit1.
  const QStringList ring0 = page0.mid(1) + bar + page0.mid(0, 1);
  QCOMPARE(walk(win.edit("LabeledEdit1"), ring0.size(), false), ring0);
  QStringList back0 = ring0;
  std::reverse(back0.begin(), back0.end());
  // Reversed, the ring begins with the starting control, which a backward walk reaches last. A
  // ring A, B, S becomes S, B, A and then, with its head moved to the end, B, A, S.
  back0 = back0.mid(1) + back0.mid(0, 1);
  QCOMPARE(walk(win.edit("LabeledEdit1"), back0.size(), true), back0);
  QCOMPARE(win.memo("Memo4")->toPlainText(), QStringLiteral("クンムㇽ"));  // no tab typed

  win.pages()->setCurrentIndex(1);
  const QStringList ring1 = QStringList{"SpeakButton2", "Sheet",      "SheetCopy0",   "SheetCopy1", "SheetCopy2",
                                        "SheetCopy3",   "SheetRowCopy", "SheetSave"} +
                            bar + QStringList{"Memo1"};
  QCOMPARE(walk(win.memo("Memo1"), ring1.size(), false), ring1);
  QVERIFY(!win.memo("Memo1")->toPlainText().contains('\t'));

  // Reached from the keyboard, the slider moves and the box toggles.
  win.get("TrackBar1")->setFocus();
  // The slider starts at 0 in a fresh sandbox, so one step to the right gives 1.
  QTest::keyClick(win.get("TrackBar1"), Qt::Key_Right);
  QCOMPARE(KanaCorrect, 1);
  win.get("CheckBox3")->setFocus();
  QTest::keyClick(win.get("CheckBox3"), Qt::Key_Space);
  QCOMPARE(HFstMuonFlg, true);
}

void WindowTest::kanaSlider() {
  Sandbox box;
  Window win;
  QCOMPARE(win.get<QLabel>("Label3")->text(), QStringLiteral("カナ拡大：+0"));
  // Kana is shown two pixels larger than the other text even at +0, and the slider's value comes
  // on top: at 6 the size is kFontPixels + 2 + 6, the + 8 checked below.
  QCOMPARE(win.memo("Memo4")->font().pixelSize(), UMainFrm::kFontPixels + 2);
  auto* slider = win.get<QSlider>("TrackBar1");
  QCOMPARE(slider->maximum(), 10);
  slider->setValue(6);
  QCOMPARE(win.get<QLabel>("Label3")->text(), QStringLiteral("カナ拡大：+6"));
  QCOMPARE(win.memo("Memo4")->font().pixelSize(), UMainFrm::kFontPixels + 8);
  // The sheet follows the slider as well, although its page is not the one in sight.
  QCOMPARE(sheetKanaPixels(win), UMainFrm::kFontPixels + 8);
  QCOMPARE(KanaCorrect, 6);
}

void WindowTest::copyButtons() {
  Sandbox box;
  Window win;
  QClipboard* clip = QApplication::clipboard();
  // A known text on the clipboard makes it visible that the copy button of an empty field leaves
  // the clipboard alone instead of emptying it.
  clip->setText(QStringLiteral("before"));
  win.get<QPushButton>("Button2")->click();  // nothing to copy yet
  QCOMPARE(clip->text(), QStringLiteral("before"));
  win.edit("LabeledEdit1")->setText(QStringLiteral("국물"));
  win.w->Convert();
  // Each button belongs to one result: Button1 to the kana, Button2 to the reading and Button3 to
  // the IPA.
  const std::pair<const char*, QString> buttons[] = {
      {"Button1", QStringLiteral("クンムㇽ")}, {"Button2", QStringLiteral("궁물")}, {"Button3", QStringLiteral("kuŋmul")}};
  for (const auto& [name, copied] : buttons) {
    win.get<QPushButton>(name)->click();
    QVERIFY2(clip->text() == copied, name);
  }
}

// The ㅎ box converts both pages again at once: the one-line results, the
// spacing field and the sheet show the option as soon as it is clicked.
void WindowTest::strongHCheckBoxConvertsAgain() {
  Sandbox box;
  Window win;
  auto* strong = win.get<QCheckBox>("CheckBox3");
  QVERIFY(!strong->isChecked());
  auto* sheet = win.get<StudySheet>("StudySheet");
  win.pages()->setCurrentIndex(1);
  win.memo("Memo1")->setPlainText(QStringLiteral("국물\n고향"));
  win.w->Convert();
  win.pages()->setCurrentIndex(0);
  // The input differs from the text of the other page, and this page is converted last, so the
  // results of each page can be told apart after the click.
  win.edit("LabeledEdit1")->setText(QStringLiteral("고향"));
  win.w->Convert();
  QCOMPARE(win.text("LabeledEdit3"), QStringLiteral("고향"));
  QCOMPARE(sheet->rows()[1].reading, QStringLiteral("고향"));
  strong->click();
  QCOMPARE(HFstMuonFlg, true);
  QCOMPARE(win.text("LabeledEdit3"), QStringLiteral("고양"));
  QCOMPARE(win.text("LabeledEdit4"), QStringLiteral("kojaŋ"));
  QCOMPARE(win.memo("Memo4")->toPlainText(), QStringLiteral("コヤン"));
  QCOMPARE(sheet->rows()[1], (SheetRow{QStringLiteral("고향"), QStringLiteral("고양"), QStringLiteral("コヤン"),
                                       QStringLiteral("kojaŋ")}));
  // 국물 has no ㅎ, so its row is converted again but comes out the same.
  QCOMPARE(sheet->rows()[0].reading, QStringLiteral("궁물"));
  // The last results are those of the page in sight.
  QCOMPARE(QString::fromStdU16String(GloSorih), QStringLiteral("고양"));
  strong->click();
  QCOMPARE(win.text("LabeledEdit3"), QStringLiteral("고향"));
  QCOMPARE(sheet->rows()[1].reading, QStringLiteral("고향"));

  // After 変換2 the user's own spacing is converted again, not the input.
  win.edit("LabeledEdit1")->setText(QStringLiteral("국 물 고향"));
  win.w->Convert();
  win.edit("LabeledEdit2")->setText(QStringLiteral("국물 고향"));
  win.w->Convert2();
  strong->click();
  QCOMPARE(win.edit("LabeledEdit2")->text(), QStringLiteral("국물 고향"));
  QCOMPARE(win.text("LabeledEdit3"), QStringLiteral("궁물 고양"));
  QCOMPARE(box.errors, QStringList());

  // With nothing converted, a click converts nothing.
  win.key(win.edit("LabeledEdit1"), Qt::Key_F2);
  strong->click();
  QVERIFY(win.text("LabeledEdit3").isEmpty());
  QVERIFY(win.edit("LabeledEdit2")->text().isEmpty());
  QVERIFY(sheet->rows().empty());
}

// Options changed in the dialog take effect on 閉じる, on both pages.
void WindowTest::optionsDialogConvertsAgain() {
  Sandbox box;
  Window win;
  win.pages()->setCurrentIndex(1);
  // The blank line in the middle has to keep a row of its own, or the rows after it would no
  // longer line up with the lines of the input.
  win.memo("Memo1")->setPlainText(QStringLiteral("같이\n\n고향"));
  win.w->Convert();
  win.pages()->setCurrentIndex(0);
  win.edit("LabeledEdit1")->setText(QStringLiteral("같이"));
  win.w->Convert();
  QCOMPARE(win.memo("Memo4")->toPlainText(), QStringLiteral("カチʰ"));
  // Handed over before the button is clicked, since the click below returns only after this
  // function has closed the dialog.
  onNextDialog<UOptionFrm>([](UOptionFrm* d) {
    QCOMPARE(d->windowTitle(), QStringLiteral("Option"));
    // The state of the boxes on a first start: all of them on but CheckBox2, the stronger
    // treatment of ㅎ. The clicks that follow toggle, so they rely on this state.
    const std::pair<const char*, bool> start[] = {
        {"CheckBox1", true}, {"CheckBox2", false}, {"CheckBox3", true}, {"CheckBox4", true}, {"CheckBox5", true}};
    for (const auto& [name, checked] : start) QVERIFY2(d->findChild<QCheckBox*>(name)->isChecked() == checked, name);
    d->findChild<QCheckBox*>("CheckBox1")->click();  // hを加える off
    d->findChild<QCheckBox*>("CheckBox2")->click();  // 強め on
    d->findChild<QPushButton*>("Button1")->click();  // 閉じる
  });
  win.get<QToolButton>("SpeedButton7")->click();
  QCOMPARE(Geki_h_Flg, false);
  QCOMPARE(HFstMuonFlg, true);
  QCOMPARE(win.memo("Memo4")->toPlainText(), QStringLiteral("カチ"));
  const std::vector<SheetRow> rows = win.get<StudySheet>("StudySheet")->rows();
  QCOMPARE(rows.size(), size_t(3));
  QCOMPARE(rows[0].kana, QStringLiteral("カチ"));
  // A blank line gives a row whose four fields are all empty.
  QCOMPARE(rows[1], SheetRow{});
  QCOMPARE(rows[2].reading, QStringLiteral("고양"));
  // Closing the dialog the normal way leaves the program running; only a confirmed reset ends it,
  // as resetAnsweredYesEndsWithStartValues shows.
  QVERIFY(win.w->isVisible());
}

void WindowTest::strongBoxShowsTheOptionInForce() {
  Sandbox box;
  Window win;
  auto* strong = win.get<QCheckBox>("CheckBox3");
  // The dialog's box is clicked once in each round. The second click can only switch the option
  // off if the new dialog opened with the box already ticked, so both directions are covered.
  for (bool on : {true, false}) {
    onNextDialog<UOptionFrm>([](UOptionFrm* d) {
      d->findChild<QCheckBox*>("CheckBox2")->click();
      d->findChild<QPushButton*>("Button1")->click();
    });
    win.get<QToolButton>("SpeedButton7")->click();
    QCOMPARE(HFstMuonFlg, on);
    QCOMPARE(strong->isChecked(), on);
  }
}

// The standard mode from the options dialog: the next conversion keeps the
// initial ㅎ and 례, 強め has no say (greyed in both places), the report names
// the mode and the setting is kept.
void WindowTest::standardModeOption() {
  Sandbox box;
  {
    Window win;
    // The first three words change with the mode: 전화 is read 저놔 naturally but keeps its ㅎ in the
    // standard reading. 시계 gives 시게 in both, which shows that the mode leaves other vowel rules
    // alone.
    const struct {
      QString word, natural, standard;
    } cases[] = {
        {QStringLiteral("전화"), QStringLiteral("저놔"), QStringLiteral("전화")},
        {QStringLiteral("은행"), QStringLiteral("으냉"), QStringLiteral("은행")},
        {QStringLiteral("차례"), QStringLiteral("차레"), QStringLiteral("차례")},
        {QStringLiteral("시계"), QStringLiteral("시게"), QStringLiteral("시게")},
    };
    for (const auto& c : cases) {
      win.edit("LabeledEdit1")->setText(c.word);
      win.w->Convert();
      QCOMPARE(win.text("LabeledEdit3"), c.natural);
    }
    onNextDialog<UOptionFrm>([](UOptionFrm* d) {
      QVERIFY(d->findChild<QCheckBox*>("CheckBox2")->isEnabled());
      d->findChild<QCheckBox*>("CheckBox6")->click();
      // The box turns grey while the dialog is still open. The box in the main window is checked
      // only after the dialog has closed.
      QVERIFY(!d->findChild<QCheckBox*>("CheckBox2")->isEnabled());
      d->findChild<QPushButton*>("Button1")->click();
    });
    win.get<QToolButton>("SpeedButton7")->click();
    QCOMPARE(HyojunFlg, true);
    QVERIFY(!win.get<QCheckBox>("CheckBox3")->isEnabled());
    // The words are entered and converted once more, so this loop tests new conversions and not
    // the repeat that an option change brings about.
    for (const auto& c : cases) {
      win.edit("LabeledEdit1")->setText(c.word);
      win.w->Convert();
      QCOMPARE(win.text("LabeledEdit3"), c.standard);
    }
    win.w->Report();
    QVERIFY(readReport(box.sys() + "/StepFile.html").contains(QStringLiteral("発音の基準：標準発音")));
    // Closing writes the settings, and the second window below has to start from them. The block
    // makes sure the first window is gone by then.
    win.w->close();
  }
  InitEngine();
  Window next;
  QCOMPARE(HyojunFlg, true);
}

void WindowTest::resetAnsweredNoChangesNothing() {
  Sandbox box;
  Window win;
  // A settings file must exist beforehand, or its survival after the answer "no" would prove
  // nothing.
  QVERIFY(WriteRngFile());
  box.answer = false;
  // Made and shown by the test itself rather than through the main window, so no nested event loop
  // runs and the dialog can still be examined after the click.
  UOptionFrm dialog(win.w.get());
  dialog.show();
  dialog.findChild<QPushButton*>("Button2")->click();
  QCOMPARE(box.confirmations, QStringList{QStringLiteral("初期化のため一旦終了しますが、よろしいですか？")});
  QVERIFY(dialog.isVisible());
  QVERIFY(!dialog.resetDone());
  QVERIFY(QFile::exists(RngFilePath()));
  // With this flag left false the settings are still written at the end. The confirmed reset sets
  // it to true.
  QCOMPARE(NoWriteFlg, false);
}

void WindowTest::resetAnsweredYesEndsWithStartValues() {
  Sandbox box;
  {
    Window win;
    // Both settings are moved away from their start values and saved, so that the reset has
    // something to undo.
    win.get<QSlider>("TrackBar1")->setValue(4);
    win.get<QCheckBox>("CheckBox3")->click();
    win.w->close();  // writes the settings
  }
  QVERIFY(QFile::exists(RngFilePath()));
  {
    Window win;
    QCOMPARE(KanaCorrect, 4);
    box.answer = true;
    // Nothing here presses the close button: once the question is answered with yes, the reset
    // closes the dialog itself, and the main window after it.
    onNextDialog<UOptionFrm>([](UOptionFrm* d) { d->findChild<QPushButton*>("Button2")->click(); });
    win.get<QToolButton>("SpeedButton7")->click();
    QCOMPARE(box.confirmations.size(), 1);
    QVERIFY(!win.w->isVisible());  // the program ends
    QCOMPARE(NoWriteFlg, true);
    QVERIFY(!QFile::exists(RngFilePath()));  // and does not write the settings again
  }
  // The settings file is gone, so this window comes up with the start values instead of the saved
  // 4 and the ticked box.
  Window next;
  QCOMPARE(KanaCorrect, 0);
  QCOMPARE(HFstMuonFlg, false);
  QVERIFY(!next.get<QCheckBox>("CheckBox3")->isChecked());
  QCOMPARE(next.pages()->currentIndex(), 0);
}

void WindowTest::settingsKeptBetweenRuns() {
  Sandbox box;
  {
    Window win;
    // Every value set here differs from its start value, so finding it again in the second window
    // shows that it was really saved and read back.
    win.pages()->setCurrentIndex(1);
    win.get<QSlider>("TrackBar1")->setValue(3);
    win.get<QCheckBox>("CheckBox3")->click();
    Ji_Flg = false;  // as the options dialog would
    win.w->move(120, 90);
    win.w->close();
  }
  // Looks into the file itself: it is a list of names and values, and the window's left edge must
  // be in it as moved.
  QCOMPARE(GetRngInfo(ParseTableText(ReadText(RngFilePath()).toStdU16String()), "MainLeft"), QStringLiteral("120"));
  Window win;
  QCOMPARE(win.pages()->currentIndex(), 1);
  // The input of the page that comes up gets the focus, not that of the first page.
  QVERIFY(win.memo("Memo1")->hasFocus());
  QCOMPARE(win.get<QSlider>("TrackBar1")->value(), 3);
  // The saved slider value works on the font at once: 3 plus the basic 2 gives + 5.
  QCOMPARE(sheetKanaPixels(win), UMainFrm::kFontPixels + 5);
  QVERIFY(win.get<QCheckBox>("CheckBox3")->isChecked());
  QCOMPARE(Ji_Flg, false);
  QCOMPARE(win.w->pos(), QPoint(120, 90));
}

void WindowTest::farAwayWindowIsPlacedOnScreen() {
  Sandbox box;
  // Written before the window is made, which takes its place from this file. No height is given,
  // so the window has to find one for itself.
  WriteText(RngFilePath(), "MainLeft,30000\nMainTop,20000\nMainWidth,900\n");
  Window win;
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  QVERIFY2(screen.intersects(win.w->frameGeometry()), "window off screen");
  QVERIFY(win.w->width() >= 740 && win.w->height() >= 560);
  QCOMPARE(win.w->minimumSize(), QSize(740, 560));
}

void WindowTest::heightAndMaximisedStateKept() {
  Sandbox box;
  {
    Window win;
    // Larger than the minimum of 740 by 560, so the size is kept as it is and not raised.
    win.w->resize(760, 700);
    win.w->close();
  }
  QCOMPARE(MainHeight, 700);
  {
    Window win;
    QCOMPARE(win.w->size(), QSize(760, 700));
    win.w->showMaximized();
    win.w->close();
  }
  // The maximised state and the normal size are kept apart. If the maximised size were stored as
  // the height, leaving that state in the next run could not bring back 700.
  QCOMPARE(MainMaxFlg, true);
  QCOMPARE(MainHeight, 700);  // the normal height, not the maximised one
  {
    Window win;
    QVERIFY(win.w->isMaximized());
    win.w->showNormal();
    QCOMPARE(win.w->size(), QSize(760, 700));
    win.w->close();
  }
  QCOMPARE(MainMaxFlg, false);
}

// The first start fits the free area at any scale: the screens below are in
// device-independent pixels (1920x1080 at 1.0, 1.5 and 2.0, and 1366x768 at
// 1.5, minus a task bar).
void WindowTest::firstStartFitsTheScreen() {
  Sandbox box;
  InitWindowVars();
  for (const QRect& area : {QRect(0, 0, 1920, 1040), QRect(0, 0, 1280, 680), QRect(0, 0, 960, 500),
                            QRect(0, 0, 910, 480), QRect(100, 50, 640, 400)}) {
    // The area is both the main screen and the only one, so the window cannot move to another
    // screen when it does not fit.
    const QRect g = MainWindowGeometry(area, {area});
    const QSize min = MainWindowMinimum(area);
    // The geometry is that of the contents; 16 and 40 pixels are allowed for the frame. On the
    // area of 960 by 500 at most 944 by 460 is left, so the minimum height has to drop below 560
    // there.
    const QRect withFrame = g.adjusted(0, 0, 16, 40);
    QVERIFY2(area.contains(withFrame), qPrintable(QStringLiteral("%1x%2").arg(area.width()).arg(area.height())));
    QVERIFY(g.width() >= min.width() && g.height() >= min.height());
    QVERIFY(min.width() <= 740 && min.height() <= 560);
    // The full minimum applies where it fits with its frame, from 756 by 600 upwards. Of these
    // areas only the first two are that large; 960 by 500 is wide enough but too low.
    if (area.width() >= 740 + 16 && area.height() >= 560 + 40) QCOMPARE(min, QSize(740, 560));
  }
}

// Saved values far out, up to the ends of int, give a window on a screen;
// nothing overflows.
void WindowTest::placeSurvivesExtremeValues() {
  Sandbox box;
  const QRect primary(0, 0, 1280, 1000);
  // The second screen adjoins the first on the right and ends at 3200, so a left edge of 5000 lies
  // beyond both.
  const QList<QRect> screens{primary, QRect(1280, 0, 1920, 1040)};
  // Near the end of int, adding a width to the left edge would already overflow, so the values
  // include INT_MAX - 100 as well as INT_MAX. With the four sizes this makes 8 * 8 * 4 = 256
  // combinations.
  const int values[] = {INT_MIN, -1, 0, 1, 900, 5000, INT_MAX - 100, INT_MAX};
  for (int left : values)
    for (int top : values)
      for (int size : {INT_MIN, 0, 800, INT_MAX}) {
        // The globals keep what the round before left in them, so each round begins with
        // InitWindowVars and sets its own four values after it.
        InitWindowVars();
        MainLeft = left;
        MainTop = top;
        MainWidth = MainHeight = size;
        const QRect g = MainWindowGeometry(primary, screens);
        const bool onAScreen = std::any_of(screens.begin(), screens.end(), [&](const QRect& s) {
          // Lying on a screen means that at least 120 pixels of the window's top 40-pixel strip
          // are on one screen, enough to take hold of the window and drag it. A corner showing at
          // the bottom does not count.
          return s.intersected(QRect(g.topLeft(), QSize(g.width(), 40))).width() >= 120;
        });
        QVERIFY2(onAScreen && g.width() > 0 && g.height() > 0,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(left).arg(top).arg(size)));
        // 5000 itself is not above the limit, so this concerns the two values at the end of int:
        // for them the window's corner must be on the primary screen.
        if (left > 5000 || top > 5000) QVERIFY(primary.contains(g.topLeft()));
      }
}

// A conversion that fails must change nothing but the list of errors: the new input stays for
// another try, and the results, both in the fields and in the globals, remain those of the last
// success.
void WindowTest::unreadableListKeepsResults() {
  Sandbox box;
  Window win;
  win.edit("LabeledEdit1")->setText(QStringLiteral("국물"));
  win.w->Convert();
  const QString list = box.makeListUnreadable();
  QVERIFY(!list.isEmpty());
  win.edit("LabeledEdit1")->setText(QStringLiteral("같이"));
  win.key(win.edit("LabeledEdit1"), Qt::Key_Return);
  QCOMPARE(box.errors.size(), 1);
  // The message shows the path as the platform writes it, so the expected path has to be converted
  // in the same way.
  QVERIFY2(box.errors[0].contains(QDir::toNativeSeparators(list)), qPrintable(box.errors[0]));
  QCOMPARE(win.edit("LabeledEdit1")->text(), QStringLiteral("같이"));
  QCOMPARE(win.text("LabeledEdit3"), QStringLiteral("궁물"));
  QCOMPARE(win.memo("Memo4")->toPlainText(), QStringLiteral("クンムㇽ"));
  QCOMPARE(QString::fromStdU16String(GloSorih), QStringLiteral("궁물"));
  QVERIFY(win.w->isVisible());
  // Repaired, the next conversion works again.
  QDir().rmdir(list);
  win.w->Convert();
  QCOMPARE(win.text("LabeledEdit3"), QStringLiteral("가치"));
}

void WindowTest::reportWrittenAndOpened() {
  Sandbox box;
  Window win;
  win.pages()->setCurrentIndex(1);
  win.memo("Memo1")->setPlainText(QStringLiteral("국물"));
  win.w->Convert();
  win.key(win.memo("Memo1"), Qt::Key_F10);
  const QString page = box.sys() + "/StepFile.html";
  // Comparing the whole list also makes sure that the page was opened exactly once.
  QCOMPARE(box.opened, QList<QUrl>{QUrl::fromLocalFile(page)});
  QFile f(page);
  QVERIFY(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  // The page is UTF-16LE and must begin with its byte-order mark. Those two bytes are skipped
  // below, and the remaining length is halved because each code unit takes two bytes.
  QVERIFY(bytes.startsWith("\xFF\xFE"));
  const QString html = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
  QVERIFY(html.contains(QStringLiteral("궁")));
  QVERIFY(html.contains(QStringLiteral("クンムㇽ")));  // the several-lines page's kana
}

void WindowTest::reportThatCannotBeWritten() {
  Sandbox box;
  Window win;
  win.edit("LabeledEdit1")->setText(QStringLiteral("국물"));
  win.w->Convert();
  // A folder with the name of the page makes it impossible to write a file there. mkdir makes just
  // this last level, so the Sys folder above it must exist already.
  QVERIFY(QDir().mkdir(box.sys() + "/StepFile.html"));
  win.w->Report();
  QCOMPARE(box.errors.size(), 1);
  QVERIFY2(box.errors[0].contains(QStringLiteral("StepFile.html")), qPrintable(box.errors[0]));
  // When writing fails the browser must not be started, as it would find no page.
  QVERIFY(box.opened.isEmpty());
  QCOMPARE(win.text("LabeledEdit3"), QStringLiteral("궁물"));
}

void WindowTest::reportWithoutBrowserNamesThePage() {
  Sandbox box;
  Window win;
  box.openWorks = false;
  win.edit("LabeledEdit1")->setText(QStringLiteral("국물"));
  win.w->Convert();
  win.key(win.edit("LabeledEdit1"), Qt::Key_F10);
  QCOMPARE(box.errors.size(), 1);
  QVERIFY2(box.errors[0].contains(QStringLiteral("ブラウザを起動できませんでした")), qPrintable(box.errors[0]));
  // The page has been written although it could not be shown, so the message gives its full path
  // for the user to open by hand.
  QVERIFY2(box.errors[0].contains(QDir::toNativeSeparators(box.sys() + "/StepFile.html")), qPrintable(box.errors[0]));
  // The web translator says so too.
  win.get<QToolButton>("SpeedButton5")->click();
  QCOMPARE(box.errors.size(), 2);
  QVERIFY(box.errors[1].contains(QStringLiteral("ブラウザを起動できませんでした")));
}

// F10 reports the last conversion that succeeded, with its own input, or
// says there is none yet.
void WindowTest::reportAfterFailedConversion() {
  Sandbox box;
  Window win;
  // Nothing has been converted yet. This is a warning and not an error, and no page is written.
  win.w->Report();
  QCOMPARE(box.warnings.size(), 1);
  QVERIFY(box.opened.isEmpty());
  QVERIFY(!QFile::exists(box.sys() + "/StepFile.html"));

  win.edit("LabeledEdit1")->setText(QStringLiteral("국물"));
  win.w->Convert();
  const QString list = box.makeListUnreadable();
  QVERIFY(!list.isEmpty());
  win.edit("LabeledEdit1")->setText(QStringLiteral("같이"));
  win.w->Convert();
  QCOMPARE(box.errors.size(), 1);
  win.w->Report();
  const QString html = readReport(box.sys() + "/StepFile.html");
  // The field shows 같이 by now, but that conversion failed. The report has to pair the reading 궁물
  // with the input it came from, not with whatever the field holds.
  QVERIFY(html.contains(QStringLiteral("<span class=\"ko2\">국물</span>")));
  QVERIFY(!html.contains(QStringLiteral("같이")));
  QVERIFY(html.contains(QStringLiteral("<p class=\"result\">궁물</p>")));
  // The first call, made before any conversion, opened nothing, so the one page is that of the
  // second call.
  QCOMPARE(box.opened.size(), 1);
}

// At the smallest window a long reading and its IPA wrap and the fields grow:
// every character is in sight, nothing needs scrolling, and the fields stay
// inside the window.
void WindowTest::longResultsFitAtMinimumSize() {
  Sandbox box;
  Window win;
  win.w->resize(win.w->minimumSize());
  win.edit("LabeledEdit1")->setText(
      QStringLiteral("대한민국의 수도는 서울이고 한국어를 배우는 학생들이 많아졌습니다 정말 감사합니다"));
  win.w->Convert();
  // The fields grow through the layout, which does its work when events are processed. Measured
  // before that, they could still have their old height.
  QApplication::processEvents();
  for (const char* name : {"LabeledEdit3", "LabeledEdit4"}) {
    auto* field = win.get<QTextEdit>(name);
    // A scroll bar whose maximum is 0 has nowhere to go, so the whole text is in sight.
    QVERIFY2(field->verticalScrollBar()->maximum() == 0, name);
    QVERIFY2(field->height() > 2 * field->fontMetrics().lineSpacing(), name);  // grew to two lines or more
    // The field's own position is relative to its parent, so it is mapped to the window before it
    // is compared with the window's area.
    const QRect inWindow(field->mapTo(win.w.get(), QPoint(0, 0)), field->size());
    QVERIFY2(win.w->rect().contains(inWindow), name);
  }
}

void WindowTest::dialogsHaveAFixedBorder() {
  Sandbox box;
  Window win;
  UOptionFrm options(win.w.get());
  USupportFrm info(win.w.get());
  // The two dialogs are of different types, so the list has to name their common base; the
  // compiler could not deduce it from the two pointers.
  for (QDialog* d : std::initializer_list<QDialog*>{&options, &info}) {
    d->show();
    QVERIFY(!(d->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(d->windowFlags() & Qt::WindowMinimizeButtonHint));
    // Equal minimum and maximum sizes are what keeps the user from resizing the dialog.
    QCOMPARE(d->minimumSize(), d->maximumSize());
  }
  QCOMPARE(options.windowTitle(), QStringLiteral("Option"));
  QCOMPARE(info.windowTitle(), QStringLiteral("Information"));
}

void WindowTest::reasonsInJapanese() {
  // The first three texts are taken from strerror, so the test follows the wording of the C
  // library it runs with. The last case is a cause without a translation, which must come through
  // unchanged.
  const std::pair<std::string, QString> cases[] = {
      {std::strerror(EACCES), QStringLiteral("アクセスが拒否されました")},
      {std::strerror(ENOSPC), QStringLiteral("空き容量")},
      {std::strerror(EISDIR), QStringLiteral("フォルダー")},
      {"std::bad_alloc", QStringLiteral("メモリー")},
      {"write error", QStringLiteral("書き込み")},
      {"some rare cause", QStringLiteral("some rare cause")},
  };
  for (const auto& [reason, part] : cases)
    QVERIFY2(JapaneseReason(reason).contains(part), reason.c_str());
  // In a message: a list that cannot be read.
  Sandbox box;
  Window win;
  const QString list = box.makeListUnreadable();
  QVERIFY(!list.isEmpty());
  // The input is empty, yet the conversion still reads the lists and so meets the folder. The
  // reason shown speaks of a folder, not merely of a failure to open.
  win.w->Convert();
  QCOMPARE(box.errors.size(), 1);
  QVERIFY2(box.errors[0].contains(QStringLiteral("理由：同じ名前のフォルダーがあります")), qPrintable(box.errors[0]));
}

void WindowTest::webTranslatorAndInformation() {
  Sandbox box;
  Window win;
  win.get<QToolButton>("SpeedButton5")->click();
  QCOMPARE(box.opened.size(), 1);
  // The language of the translator's page is set in the query, so it opens in Japanese.
  QCOMPARE(box.opened[0].query(), QStringLiteral("hl=ja"));
  QCOMPARE(box.opened[0].scheme(), QStringLiteral("https"));

  USupportFrm info(win.w.get());
  info.show();
  QCOMPARE(info.windowTitle(), QStringLiteral("Information"));
  QStringList texts;
  for (auto* l : info.findChildren<QLabel*>()) texts << l->text();
  QVERIFY(texts.contains(QStringLiteral("・アプリ名：　Sorimal")));
  QVERIFY(texts.contains(QStringLiteral("・バージョン：　　3.2")));
  // The picture comes from logo_8A.png, which the sandbox puts into the program's Sys folder; a
  // logo that was not found would leave the label without one.
  QVERIFY(!info.findChild<QLabel*>("Logo")->pixmap().isNull());
  const QString site = QString::fromStdU16String(MakerSiteURL);
  QVERIFY(info.findChild<QLabel*>("SiteLink")->text().contains(site));
  // The signal is sent by hand in place of a click, because the position of the link inside the
  // label's text depends on the font.
  emit info.findChild<QLabel*>("SiteLink")->linkActivated(site);
  QCOMPARE(box.opened.last(), QUrl(site));
  // The main window has a SpeedButton1 too, so the button is looked up from the dialog. This one
  // puts the support address on the clipboard.
  info.findChild<QToolButton*>("SpeedButton1")->click();
  QCOMPARE(QApplication::clipboard()->text(), QString::fromLatin1(kSupportMail));
}

// Makes the QApplication that widgets need and runs the slots. The class with Q_OBJECT stands in
// this source file and not in a header, so its generated code has to be included after it.
QTEST_MAIN(WindowTest)
#include "app_window_test.moc"
