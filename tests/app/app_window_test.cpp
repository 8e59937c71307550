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
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "UMainFrm.h"
#include "UOptionFrm.h"
#include "USupportFrm.h"
#include "app_test_support.h"
#include "driver.h"
#include "report.h"
#include "settings.h"
#include "startup.h"

using namespace sorimal;
using namespace sorimal_test;

namespace {

// The window of one test, shown, with its controls by name.
struct Window {
  std::unique_ptr<UMainFrm> w = std::make_unique<UMainFrm>();
  Window() {
    w->show();
    QApplication::setActiveWindow(w.get());
  }
  template <class T = QWidget>
  T* get(const char* name) const {
    T* c = w->findChild<T*>(QLatin1String(name));
    if (!c) qFatal("no control %s", name);
    return c;
  }
  QLineEdit* edit(const char* name) const { return get<QLineEdit>(name); }
  QPlainTextEdit* memo(const char* name) const { return get<QPlainTextEdit>(name); }
  QTabWidget* pages() const { return get<QTabWidget>("PageControl1"); }
  void key(QWidget* at, Qt::Key k) const { QTest::keyClick(at, k); }
  QString counter() const { return get<QLabel>("Label2")->text(); }
};

bool looksEmpty(QWidget* field) {
  return field->palette().color(QPalette::Base) == QApplication::palette().color(QPalette::Button);
}

// Runs f on the modal dialog that the next step opens.
template <class Dialog, class F>
void onNextDialog(F f) {
  QTimer::singleShot(0, [f] {
    auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    QVERIFY(d);
    f(d);
  });
}

}  // namespace

class WindowTest : public QObject {
  Q_OBJECT

 private slots:
  void pasteAndEnterConvert();
  void severalLinesPage();
  void convert2UsesEditedSpacing();
  void clearAndEmptiedInput();
  void characterCounter();
  void kanaSlider();
  void copyButtons();
  void strongHCheckBoxChangesNextConversion();
  void optionsDialogChangesNextConversion();
  void resetAnsweredNoChangesNothing();
  void resetAnsweredYesEndsWithStartValues();
  void settingsKeptBetweenRuns();
  void farAwayWindowIsPlacedOnScreen();
  void unreadableListKeepsResults();
  void reportWrittenAndOpened();
  void reportThatCannotBeWritten();
  void webTranslatorAndInformation();
};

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
  QCOMPARE(win.edit("LabeledEdit3")->text(), QStringLiteral("궁물"));
  QCOMPARE(win.edit("LabeledEdit4")->text(), QStringLiteral("kuŋmul"));
  QCOMPARE(win.memo("Memo4")->toPlainText(), QStringLiteral("クンムㇽ"));
  QCOMPARE(QString::fromStdU16String(GloSorih), QStringLiteral("궁물"));
  QCOMPARE(QString::fromStdU16String(GloIpa), QStringLiteral("kuŋmul"));
  QCOMPARE(QString::fromStdU16String(GloKana), QStringLiteral("クンムㇽ"));
  for (const char* name : {"LabeledEdit2", "LabeledEdit3", "LabeledEdit4", "Memo4"})
    QVERIFY2(!looksEmpty(win.get(name)), name);
  // The punctuation the engine protects comes back in the spacing field.
  input->setText(QStringLiteral("(국물)"));
  win.key(input, Qt::Key_F5);
  QCOMPARE(win.edit("LabeledEdit2")->text(), QStringLiteral("(국물)"));
  QCOMPARE(win.edit("LabeledEdit3")->text(), QStringLiteral("(궁물)"));
}

void WindowTest::severalLinesPage() {
  Sandbox box;
  Window win;
  win.edit("LabeledEdit3")->setText(QStringLiteral("앞"));
  win.pages()->setCurrentIndex(1);
  QPlainTextEdit* input = win.memo("Memo1");
  input->setPlainText(QStringLiteral("국물\n같이"));
  win.key(input, Qt::Key_F5);
  QCOMPARE(win.memo("Memo2")->toPlainText(), QStringLiteral("궁물\n가치"));
  QCOMPARE(win.memo("Memo3")->toPlainText(), QStringLiteral("クンムㇽ\nカチʰ"));
  // The one-line page is left alone.
  QCOMPARE(win.edit("LabeledEdit3")->text(), QStringLiteral("앞"));
  QVERIFY(win.edit("LabeledEdit4")->text().isEmpty());
  QCOMPARE(QString::fromStdU16String(GloSorih), QStringLiteral("궁물\n가치"));
  QCOMPARE(FirstPageIndex, 1);
}

void WindowTest::convert2UsesEditedSpacing() {
  Sandbox box;
  Window win;
  win.edit("LabeledEdit1")->setText(QStringLiteral("국 물"));
  win.w->Convert();
  QCOMPARE(win.edit("LabeledEdit3")->text(), QStringLiteral("국 물"));
  // Read in one go: the space is taken out and the words are converted again.
  QLineEdit* spacing = win.edit("LabeledEdit2");
  spacing->setText(QStringLiteral("국물"));
  win.key(spacing, Qt::Key_Enter);
  QCOMPARE(spacing->text(), QStringLiteral("국물"));
  QCOMPARE(win.edit("LabeledEdit3")->text(), QStringLiteral("궁물"));
  QCOMPARE(win.edit("LabeledEdit4")->text(), QStringLiteral("kuŋmul"));
  QCOMPARE(win.edit("LabeledEdit1")->text(), QStringLiteral("국 물"));
  QCOMPARE(GenBunFlg, false);
  // 変換2 on an empty field converts the empty text.
  spacing->clear();
  win.get<QPushButton>("Button7")->click();
  QVERIFY(win.edit("LabeledEdit3")->text().isEmpty());
  QVERIFY(win.memo("Memo4")->toPlainText().isEmpty());
}

void WindowTest::clearAndEmptiedInput() {
  Sandbox box;
  Window win;
  win.edit("LabeledEdit1")->setText(QStringLiteral("국물"));
  win.w->Convert();
  win.memo("Memo1")->setPlainText(QStringLiteral("국물"));
  win.memo("Memo2")->setPlainText(QStringLiteral("궁물"));
  win.key(win.edit("LabeledEdit3"), Qt::Key_F2);
  for (const char* name : {"LabeledEdit1", "LabeledEdit2", "LabeledEdit3", "LabeledEdit4"})
    QVERIFY2(win.edit(name)->text().isEmpty(), name);
  for (const char* name : {"Memo1", "Memo2", "Memo3", "Memo4"})
    QVERIFY2(win.memo(name)->toPlainText().isEmpty(), name);
  for (const char* name : {"LabeledEdit2", "LabeledEdit3", "LabeledEdit4", "Memo2", "Memo3", "Memo4"})
    QVERIFY2(looksEmpty(win.get(name)), name);
  QVERIFY(!looksEmpty(win.edit("LabeledEdit1")));
  QVERIFY(win.edit("LabeledEdit1")->hasFocus());
  QCOMPARE(QString::fromStdU16String(GloSorih), QStringLiteral("궁물"));  // the report still has it

  // Deleting the whole input empties the results at once.
  win.edit("LabeledEdit1")->setText(QStringLiteral("국물"));
  win.w->Convert();
  win.edit("LabeledEdit1")->selectAll();
  win.key(win.edit("LabeledEdit1"), Qt::Key_Delete);
  for (const char* name : {"LabeledEdit2", "LabeledEdit3", "LabeledEdit4"})
    QVERIFY2(win.edit(name)->text().isEmpty(), name);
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
  const Case cases[] = {
      {false, QStringLiteral("국물 ab"), QStringLiteral("文字数: 5字")},
      {false, QStringLiteral("𝄞"), QStringLiteral("文字数: 2字")},  // two UTF-16 code units
      {true, QStringLiteral("가\n나\n"), QStringLiteral("文字数: 6字")},  // a line break counts as two
  };
  for (const Case& c : cases) {
    if (c.multi)
      win.memo("Memo1")->setPlainText(c.text);
    else
      win.edit("LabeledEdit1")->setText(c.text);
    QVERIFY2(win.counter() == c.shown, qPrintable(c.text + " -> " + win.counter()));
  }
  QCOMPARE(win.get<QLabel>("Label2")->palette().color(QPalette::WindowText), QColor(Qt::black));
  QVERIFY(!win.get<QLabel>("Label2")->font().bold());
}

void WindowTest::kanaSlider() {
  Sandbox box;
  Window win;
  QCOMPARE(win.get<QLabel>("Label3")->text(), QStringLiteral("カナ拡大：+0"));
  QCOMPARE(win.memo("Memo4")->font().pixelSize(), UMainFrm::kFontPixels + 2);
  auto* slider = win.get<QSlider>("TrackBar1");
  QCOMPARE(slider->maximum(), 10);
  slider->setValue(6);
  QCOMPARE(win.get<QLabel>("Label3")->text(), QStringLiteral("カナ拡大：+6"));
  QCOMPARE(win.memo("Memo4")->font().pixelSize(), UMainFrm::kFontPixels + 8);
  QCOMPARE(win.memo("Memo3")->font().pixelSize(), UMainFrm::kFontPixels + 8);
  QCOMPARE(KanaCorrect, 6);
}

void WindowTest::copyButtons() {
  Sandbox box;
  Window win;
  QClipboard* clip = QApplication::clipboard();
  clip->setText(QStringLiteral("before"));
  win.get<QPushButton>("Button2")->click();  // nothing to copy yet
  QCOMPARE(clip->text(), QStringLiteral("before"));
  win.edit("LabeledEdit1")->setText(QStringLiteral("국물"));
  win.w->Convert();
  const std::pair<const char*, QString> buttons[] = {
      {"Button1", QStringLiteral("クンムㇽ")}, {"Button2", QStringLiteral("궁물")}, {"Button3", QStringLiteral("kuŋmul")}};
  for (const auto& [name, copied] : buttons) {
    win.get<QPushButton>(name)->click();
    QVERIFY2(clip->text() == copied, name);
  }
}

void WindowTest::strongHCheckBoxChangesNextConversion() {
  Sandbox box;
  Window win;
  auto* strong = win.get<QCheckBox>("CheckBox3");
  QVERIFY(!strong->isChecked());
  win.edit("LabeledEdit1")->setText(QStringLiteral("고향"));
  win.w->Convert();
  QCOMPARE(win.edit("LabeledEdit3")->text(), QStringLiteral("고향"));
  strong->click();
  QCOMPARE(HFstMuonFlg, true);
  QCOMPARE(win.edit("LabeledEdit3")->text(), QStringLiteral("고향"));  // the shown result is not redone
  win.w->Convert();
  QCOMPARE(win.edit("LabeledEdit3")->text(), QStringLiteral("고양"));
}

void WindowTest::optionsDialogChangesNextConversion() {
  Sandbox box;
  Window win;
  win.edit("LabeledEdit1")->setText(QStringLiteral("같이"));
  win.w->Convert();
  QCOMPARE(win.memo("Memo4")->toPlainText(), QStringLiteral("カチʰ"));
  onNextDialog<UOptionFrm>([](UOptionFrm* d) {
    QCOMPARE(d->windowTitle(), QStringLiteral("Option"));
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
  QCOMPARE(win.memo("Memo4")->toPlainText(), QStringLiteral("カチʰ"));
  win.w->Convert();
  QCOMPARE(win.memo("Memo4")->toPlainText(), QStringLiteral("カチ"));
  QVERIFY(win.w->isVisible());
}

void WindowTest::resetAnsweredNoChangesNothing() {
  Sandbox box;
  Window win;
  QVERIFY(WriteRngFile());
  box.answer = false;
  UOptionFrm dialog(win.w.get());
  dialog.show();
  dialog.findChild<QPushButton*>("Button2")->click();
  QCOMPARE(box.confirmations, QStringList{QStringLiteral("初期化のため一旦終了しますが、よろしいですか？")});
  QVERIFY(dialog.isVisible());
  QVERIFY(!dialog.resetDone());
  QVERIFY(QFile::exists(RngFilePath()));
  QCOMPARE(NoWriteFlg, false);
}

void WindowTest::resetAnsweredYesEndsWithStartValues() {
  Sandbox box;
  {
    Window win;
    win.get<QSlider>("TrackBar1")->setValue(4);
    win.get<QCheckBox>("CheckBox3")->click();
    win.w->close();  // writes the settings
  }
  QVERIFY(QFile::exists(RngFilePath()));
  {
    Window win;
    QCOMPARE(KanaCorrect, 4);
    box.answer = true;
    onNextDialog<UOptionFrm>([](UOptionFrm* d) { d->findChild<QPushButton*>("Button2")->click(); });
    win.get<QToolButton>("SpeedButton7")->click();
    QCOMPARE(box.confirmations.size(), 1);
    QVERIFY(!win.w->isVisible());  // the program ends
    QCOMPARE(NoWriteFlg, true);
    QVERIFY(!QFile::exists(RngFilePath()));  // and does not write the settings again
  }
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
    win.pages()->setCurrentIndex(1);
    win.get<QSlider>("TrackBar1")->setValue(3);
    win.get<QCheckBox>("CheckBox3")->click();
    Ji_Flg = false;  // as the options dialog would
    win.w->move(120, 90);
    win.w->close();
  }
  QCOMPARE(GetRngInfo(ParseTableText(ReadText(RngFilePath()).toStdU16String()), "MainLeft"), QStringLiteral("120"));
  Window win;
  QCOMPARE(win.pages()->currentIndex(), 1);
  QVERIFY(win.memo("Memo1")->hasFocus());
  QCOMPARE(win.get<QSlider>("TrackBar1")->value(), 3);
  QCOMPARE(win.memo("Memo3")->font().pixelSize(), UMainFrm::kFontPixels + 5);
  QVERIFY(win.get<QCheckBox>("CheckBox3")->isChecked());
  QCOMPARE(Ji_Flg, false);
  QCOMPARE(win.w->pos(), QPoint(120, 90));
}

void WindowTest::farAwayWindowIsPlacedOnScreen() {
  Sandbox box;
  WriteText(RngFilePath(), "MainLeft,30000\nMainTop,20000\nMainWidth,900\n");
  Window win;
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  QVERIFY2(screen.intersects(win.w->frameGeometry()), "window off screen");
  QVERIFY(win.w->width() >= 740 && win.w->height() >= 560);
  QCOMPARE(win.w->minimumSize(), QSize(740, 560));
}

void WindowTest::unreadableListKeepsResults() {
  Sandbox box;
  Window win;
  win.edit("LabeledEdit1")->setText(QStringLiteral("국물"));
  win.w->Convert();
  // A list that exists but cannot be read: a folder under the list's name.
  const QString list = box.tbl() + "/KRspecial.txt";
  QVERIFY(QFile::remove(list));
  QVERIFY(QDir().mkdir(list));
  win.edit("LabeledEdit1")->setText(QStringLiteral("같이"));
  win.key(win.edit("LabeledEdit1"), Qt::Key_Return);
  QCOMPARE(box.errors.size(), 1);
  QVERIFY2(box.errors[0].contains(QDir::toNativeSeparators(list)), qPrintable(box.errors[0]));
  QCOMPARE(win.edit("LabeledEdit1")->text(), QStringLiteral("같이"));
  QCOMPARE(win.edit("LabeledEdit3")->text(), QStringLiteral("궁물"));
  QCOMPARE(win.memo("Memo4")->toPlainText(), QStringLiteral("クンムㇽ"));
  QCOMPARE(QString::fromStdU16String(GloSorih), QStringLiteral("궁물"));
  QVERIFY(win.w->isVisible());
  // Repaired, the next conversion works again.
  QDir().rmdir(list);
  win.w->Convert();
  QCOMPARE(win.edit("LabeledEdit3")->text(), QStringLiteral("가치"));
}

void WindowTest::reportWrittenAndOpened() {
  Sandbox box;
  Window win;
  win.pages()->setCurrentIndex(1);
  win.memo("Memo1")->setPlainText(QStringLiteral("국물"));
  win.w->Convert();
  win.key(win.memo("Memo1"), Qt::Key_F10);
  const QString page = box.sys() + "/StepFile.html";
  QCOMPARE(box.opened, QList<QUrl>{QUrl::fromLocalFile(page)});
  QFile f(page);
  QVERIFY(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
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
  QVERIFY(QDir().mkdir(box.sys() + "/StepFile.html"));
  win.w->Report();
  QCOMPARE(box.errors.size(), 1);
  QVERIFY2(box.errors[0].contains(QStringLiteral("StepFile.html")), qPrintable(box.errors[0]));
  QVERIFY(box.opened.isEmpty());
  QCOMPARE(win.edit("LabeledEdit3")->text(), QStringLiteral("궁물"));
}

void WindowTest::webTranslatorAndInformation() {
  Sandbox box;
  Window win;
  win.get<QToolButton>("SpeedButton5")->click();
  QCOMPARE(box.opened.size(), 1);
  QCOMPARE(box.opened[0].query(), QStringLiteral("hl=ja"));
  QCOMPARE(box.opened[0].scheme(), QStringLiteral("https"));

  USupportFrm info(win.w.get());
  info.show();
  QCOMPARE(info.windowTitle(), QStringLiteral("Information"));
  QStringList texts;
  for (auto* l : info.findChildren<QLabel*>()) texts << l->text();
  QVERIFY(texts.contains(QStringLiteral("・アプリ名：　Sorimal")));
  QVERIFY(texts.contains(QStringLiteral("・バージョン：　　3.2")));
  QVERIFY(!info.findChild<QLabel*>("Logo")->pixmap().isNull());
  const QString site = QString::fromStdU16String(MakerSiteURL);
  QVERIFY(info.findChild<QLabel*>("SiteLink")->text().contains(site));
  emit info.findChild<QLabel*>("SiteLink")->linkActivated(site);
  QCOMPARE(box.opened.last(), QUrl(site));
  info.findChild<QToolButton*>("SpeedButton1")->click();
  QCOMPARE(QApplication::clipboard()->text(), QString::fromLatin1(kSupportMail));
}

QTEST_MAIN(WindowTest)
#include "app_window_test.moc"
