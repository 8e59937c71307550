// The learner's view of the window: the page 単語ごと and speaking, with a
// recording voice in place of the system's.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "UMainFrm.h"
#include "UOptionFrm.h"
#include "app_test_support.h"
#include "driver.h"
#include "speech.h"
#include "startup.h"
#include "word_table.h"
#include "words.h"

using namespace sorimal;
using namespace sorimal_test;

namespace {

struct Window : ShownWindow {
  QLineEdit* input() const { return get<QLineEdit>("LabeledEdit1"); }
  QPlainTextEdit* lines() const { return get<QPlainTextEdit>("Memo1"); }
  QString reading() const { return get<QTextEdit>("LabeledEdit3")->toPlainText(); }
  WordTable* table() const { return get<WordTable>("WordTable"); }
  QTabWidget* pages() const { return get<QTabWidget>("PageControl1"); }
  // The speak button of a row of the word table.
  QToolButton* wordSpeak(int row) const {
    return qobject_cast<QToolButton*>(table()->cellWidget(row, WordTable::kSpeak));
  }
  // Sets the speaking options through the options dialog, as a user would.
  void speechOptions(bool slow, bool written) const {
    QTimer::singleShot(0, [slow, written] {
      auto* d = qobject_cast<UOptionFrm*>(QApplication::activeModalWidget());
      QVERIFY(d);
      d->findChild<QRadioButton*>(slow ? "SpeakSlow" : "SpeakNormal")->click();
      auto* box = d->findChild<QCheckBox*>("SpeakWritten");
      if (box->isChecked() != written) box->click();
      d->findChild<QPushButton*>("Button1")->click();
    });
    get<QToolButton>("SpeedButton7")->click();
  }
};

QString toQ(const std::u16string& s) { return QString::fromStdU16String(s); }

// What the table should show: the entries of the last conversion.
std::vector<WordEntry> lastEntries() { return LastWordEntries(GloIpa, GloKana); }

void compareTable(const WordTable* table, const std::vector<WordEntry>& expected) {
  QCOMPARE(size_t(table->rowCount()), expected.size());
  for (int r = 0; r < table->rowCount(); ++r) {
    const WordEntry& e = expected[size_t(r)];
    QCOMPARE(table->item(r, WordTable::kWord)->text(), toQ(e.word));
    QCOMPARE(table->item(r, WordTable::kReading)->text(), toQ(e.reading));
    QCOMPARE(table->item(r, WordTable::kKana)->text(), toQ(e.kana));
    auto* changes = qobject_cast<QLabel*>(table->cellWidget(r, WordTable::kChanges));
    QVERIFY(changes);
    if (e.changes.empty()) QCOMPARE(changes->text(), WordTable::noChangeText());
    for (const WordChange& c : e.changes)
      QVERIFY2(changes->text().contains(toQ(c.title).toHtmlEscaped()), qPrintable(toQ(c.title)));
  }
}

}  // namespace

class LearnTest : public QObject {
  Q_OBJECT

 private slots:
  void speakButtonSaysWhatTheOptionAsks_data();
  void speakButtonSaysWhatTheOptionAsks();
  void speedFromTheOptions();
  void wordButtonSaysItsWord();
  void withoutKoreanVoiceButtonsAreGreyed();
  void buttonsWakeWhenTheVoiceIsFound();
  void voiceFailureSaysSoAndKeepsResults();
  void wordTableFollowsTheOneLineInput();
  void wordTableAndSpeakingFollowTheOptions();
  void wordTableFontsFollowTheFields();
  void wordTableCopiesRows();
  void changesLinkToTheirHelpPages();
  void wordRowsOfASentence();
  void wordPageKeptBetweenRuns();
  void screenshot();
};

// The reading Hangul by default (the voice says what the program shows),
// the text as typed with the option; on either page, and a button pressed
// before 変換 converts first, so that the reading is that of the input.
void LearnTest::speakButtonSaysWhatTheOptionAsks_data() {
  QTest::addColumn<int>("page");
  QTest::addColumn<bool>("written");
  QTest::addColumn<QString>("input");
  QTest::addColumn<QString>("spoken");
  QTest::newRow("one line, reading") << 0 << false << QStringLiteral("국물") << QStringLiteral("궁물");
  QTest::newRow("one line, as written") << 0 << true << QStringLiteral("국물") << QStringLiteral("국물");
  QTest::newRow("several lines, reading") << 1 << false << QStringLiteral("국물\n같이") << QStringLiteral("궁물\n가치");
  QTest::newRow("several lines, as written") << 1 << true << QStringLiteral("국물\n같이") << QStringLiteral("국물\n같이");
}

void LearnTest::speakButtonSaysWhatTheOptionAsks() {
  QFETCH(int, page);
  QFETCH(bool, written);
  QFETCH(QString, input);
  QFETCH(QString, spoken);
  Sandbox box;
  Window win;
  win.speechOptions(false, written);
  QCOMPARE(YomiageGenbunFlg, written);
  win.pages()->setCurrentIndex(page);
  if (page == 0)
    win.input()->setText(input);
  else
    win.lines()->setPlainText(input);
  win.get<QPushButton>(page == 0 ? "SpeakButton1" : "SpeakButton2")->click();
  QCOMPARE(box.speaker->said.size(), 1);
  QCOMPARE(box.speaker->said[0].text, spoken);
  QCOMPARE(box.speaker->said[0].locale.language(), QLocale::Korean);
  QCOMPARE(box.speaker->said[0].locale.territory(), QLocale::SouthKorea);
  QCOMPARE(box.speaker->said[0].rate, kNormalSpeechRate);

  // Edited after speaking, the input is converted again before it is read.
  if (!written && page == 0) {
    win.input()->setText(QStringLiteral("같이"));
    win.get<QPushButton>("SpeakButton1")->click();
    QCOMPARE(box.speaker->said.last().text, QStringLiteral("가치"));
    QCOMPARE(win.reading(), QStringLiteral("가치"));
  }
}

void LearnTest::speedFromTheOptions() {
  Sandbox box;
  Window win;
  win.input()->setText(QStringLiteral("국물"));
  auto* speak = win.get<QPushButton>("SpeakButton1");
  speak->click();
  win.speechOptions(true, false);
  QCOMPARE(YomiageSlowFlg, true);
  speak->click();
  win.speechOptions(false, false);
  speak->click();
  QCOMPARE(box.speaker->said.size(), 3);
  QCOMPARE(box.speaker->said[0].rate, kNormalSpeechRate);
  QCOMPARE(box.speaker->said[1].rate, kSlowSpeechRate);
  QCOMPARE(box.speaker->said[2].rate, kNormalSpeechRate);
  QVERIFY(kSlowSpeechRate < kNormalSpeechRate && kSlowSpeechRate >= -1.0);
}

void LearnTest::wordButtonSaysItsWord() {
  Sandbox box;
  Window win;
  win.input()->setText(QStringLiteral("국물을 먹었습니다."));
  win.w->Convert();
  const std::vector<WordEntry> entries = lastEntries();
  QVERIFY(!entries.empty());
  const int last = int(entries.size()) - 1;
  for (bool written : {false, true}) {
    win.speechOptions(true, written);
    QToolButton* speak = win.wordSpeak(last);
    QVERIFY(speak && speak->isEnabled());
    speak->click();
    const FakeSpeaker::Said said = box.speaker->said.last();
    QCOMPARE(said.text, toQ(written ? entries.back().word : entries.back().reading));
    QCOMPARE(said.locale.language(), QLocale::Korean);
    QCOMPARE(said.rate, kSlowSpeechRate);
  }
}

void LearnTest::withoutKoreanVoiceButtonsAreGreyed() {
  Sandbox box;
  box.koreanVoice = false;
  Window win;
  win.input()->setText(QStringLiteral("국물"));
  win.w->Convert();
  QVERIFY(win.table()->rowCount() > 0);
  QList<QWidget*> buttons = {win.get("SpeakButton1"), win.get("SpeakButton2"), win.wordSpeak(0)};
  for (QWidget* b : buttons) {
    QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    QCOMPARE(b->toolTip(), NoKoreanVoiceHint());
  }
#if defined(Q_OS_LINUX)
  QVERIFY(NoKoreanVoiceHint().contains(QStringLiteral("speech-dispatcher と speech-dispatcher-espeak-ng")));
#endif
  win.w->Speak();  // F-key or menu paths must not reach a voice that is not there
  QVERIFY(box.speaker->said.isEmpty());
}

// The voices may be known only after the window is up (speech-dispatcher
// takes a moment to list them): the buttons wait greyed, then wake.
void LearnTest::buttonsWakeWhenTheVoiceIsFound() {
  Sandbox box;
  box.koreanVoice = false;
  box.voicesSearched = true;
  Window win;
  win.input()->setText(QStringLiteral("국물"));
  win.w->Convert();
  auto* speak = win.get<QPushButton>("SpeakButton1");
  QVERIFY(!speak->isEnabled());
  QVERIFY(speak->toolTip() != NoKoreanVoiceHint());
  box.speaker->korean = true;
  box.speaker->search = false;
  emit box.speaker->voicesChanged();
  for (QWidget* b : {static_cast<QWidget*>(speak), win.get("SpeakButton2"), static_cast<QWidget*>(win.wordSpeak(0))}) {
    QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
    QVERIFY(b->toolTip() != NoKoreanVoiceHint());
  }
  speak->click();
  QCOMPARE(box.speaker->said.size(), 1);
}

void LearnTest::voiceFailureSaysSoAndKeepsResults() {
  Sandbox box;
  Window win;
  win.input()->setText(QStringLiteral("국물"));
  win.get<QPushButton>("SpeakButton1")->click();
  emit box.speaker->failed(QStringLiteral("読み上げに失敗しました。"));
  QCOMPARE(box.errors, QStringList{QStringLiteral("読み上げに失敗しました。")});
  QCOMPARE(win.input()->text(), QStringLiteral("국물"));
  QCOMPARE(win.reading(), QStringLiteral("궁물"));
  QVERIFY(win.get("SpeakButton1")->isEnabled());
}

// Every conversion of the one-line page refills the table (変換, 変換2);
// emptying the input or Clear empties it; the several-lines page leaves it.
void LearnTest::wordTableFollowsTheOneLineInput() {
  Sandbox box;
  Window win;
  QCOMPARE(win.pages()->tabText(2), QStringLiteral("単語ごと"));
  QCOMPARE(win.table()->rowCount(), 0);
  win.input()->setText(QStringLiteral("국물을 먹었습니다."));
  QTest::keyClick(win.input(), Qt::Key_Return);
  compareTable(win.table(), lastEntries());
  QVERIFY(win.table()->rowCount() > 0);

  auto* spacing = win.get<QLineEdit>("LabeledEdit2");
  spacing->setText(QStringLiteral("같이"));
  QTest::keyClick(spacing, Qt::Key_Return);
  compareTable(win.table(), lastEntries());
  QCOMPARE(win.table()->item(0, WordTable::kReading)->text(), QStringLiteral("가치"));

  win.pages()->setCurrentIndex(1);
  win.lines()->setPlainText(QStringLiteral("국물"));
  win.w->Convert();
  QCOMPARE(win.table()->item(0, WordTable::kReading)->text(), QStringLiteral("가치"));

  win.pages()->setCurrentIndex(2);
  win.w->Convert();  // F5 on this page converts the one-line input
  compareTable(win.table(), lastEntries());
  QVERIFY(win.table()->item(0, WordTable::kWord)->text().startsWith(QStringLiteral("국물을")));

  win.input()->clear();
  QCOMPARE(win.table()->rowCount(), 0);
  win.input()->setText(QStringLiteral("국물"));
  win.w->Convert();
  QVERIFY(win.table()->rowCount() > 0);
  win.w->Clear();
  QCOMPARE(win.table()->rowCount(), 0);
}

// An option changed in the dialog converts the shown input again: the table
// and what 読み上げ says are those of the new reading.
void LearnTest::wordTableAndSpeakingFollowTheOptions() {
  Sandbox box;
  Window win;
  win.input()->setText(QStringLiteral("전화"));
  win.w->Convert();
  QCOMPARE(win.table()->item(0, WordTable::kReading)->text(), QStringLiteral("저놔"));
  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<UOptionFrm*>(QApplication::activeModalWidget());
    QVERIFY(d);
    d->findChild<QCheckBox*>("CheckBox6")->click();  // 標準発音
    d->findChild<QPushButton*>("Button1")->click();
  });
  win.get<QToolButton>("SpeedButton7")->click();
  QCOMPARE(win.table()->item(0, WordTable::kReading)->text(), QStringLiteral("전화"));
  compareTable(win.table(), lastEntries());
  win.get<QPushButton>("SpeakButton1")->click();
  QCOMPARE(box.speaker->said.last().text, QStringLiteral("전화"));
}

void LearnTest::wordTableFontsFollowTheFields() {
  Sandbox box;
  Window win;
  win.input()->setText(QStringLiteral("국물"));
  win.w->Convert();
  WordTable* t = win.table();
  const QFont korean = win.get("LabeledEdit3")->font();
  for (int column : {int(WordTable::kWord), int(WordTable::kReading)}) {
    QCOMPARE(t->item(0, column)->font().families(), korean.families());
    QCOMPARE(t->item(0, column)->font().pixelSize(), korean.pixelSize());
  }
  // The kana follow the kana zoom, as the kana fields do.
  win.get<QSlider>("TrackBar1")->setValue(6);
  QCOMPARE(t->item(0, WordTable::kKana)->font().pixelSize(), win.get("Memo4")->font().pixelSize());
  QCOMPARE(t->item(0, WordTable::kKana)->font().families(), win.get("Memo4")->font().families());
  win.w->Convert();
  QCOMPARE(t->item(0, WordTable::kKana)->font().pixelSize(), UMainFrm::kFontPixels + 8);
}

// The selected rows, whole, as tab-separated lines in the order of the text.
void LearnTest::wordTableCopiesRows() {
  Sandbox box;
  Window win;
  win.input()->setText(QStringLiteral("나는 국물을 먹었습니다."));
  win.w->Convert();
  const std::vector<WordEntry> entries = lastEntries();
  WordTable* t = win.table();
  win.pages()->setCurrentIndex(2);
  QString expected;
  for (const WordEntry& e : entries)
    expected += QStringList{toQ(e.word), toQ(e.reading), toQ(e.kana), WordTable::changesText(e)}.join('\t') + '\n';
  QApplication::clipboard()->setText(QStringLiteral("before"));
  t->setFocus();
  t->selectAll();
  QTest::keySequence(t, QKeySequence::Copy);
  QCOMPARE(QApplication::clipboard()->text(), expected);

  // A single cell selects its row; a tab inside a field never shifts the
  // columns.
  t->setEntries({WordEntry{u"a\tb", u"궁물", u"クンムㇽ", u"kuŋmul", {}}});
  t->clearSelection();
  t->setCurrentCell(0, WordTable::kKana);
  QTest::keySequence(t, QKeySequence::Copy);
  QCOMPARE(QApplication::clipboard()->text(),
           QStringLiteral("a b\t궁물\tクンムㇽ\t%1\n").arg(WordTable::noChangeText()));

  // A text of thousands of words shows the first ones and a last row that
  // says so; a copy of every row copies the words shown.
  std::vector<WordEntry> many(WordTable::kMaxShownWords + 500, WordEntry{u"국물", u"궁물", u"クンムㇽ", u"kuŋmul", {}});
  t->setEntries(many);
  QCOMPARE(t->rowCount(), int(WordTable::kMaxShownWords) + 1);
  QCOMPARE(t->item(t->rowCount() - 1, 0)->text(), QStringLiteral("…（長い文のため、最初の2,000語だけを表示しています）"));
  t->selectAll();
  QTest::keySequence(t, QKeySequence::Copy);
  QCOMPARE(QApplication::clipboard()->text().count('\n'), qsizetype(WordTable::kMaxShownWords));
}

void LearnTest::changesLinkToTheirHelpPages() {
  Sandbox box;
  Window win;
  const struct {
    QString help, file, fragment;
  } pages[] = {
      {QStringLiteral("bionka.html#rule38"), box.sys() + "/bionka.html", QStringLiteral("rule38")},
      {QStringLiteral("Help/renonka.html#rule14"), box.sys() + "/Help/renonka.html", QStringLiteral("rule14")},
      {QStringLiteral("file:///opt/sorimal/Sys/bionka.html#rule36"), QStringLiteral("/opt/sorimal/Sys/bionka.html"),
       QStringLiteral("rule36")},
  };
  for (const auto& p : pages) {
    const QUrl url = HelpPageUrl(p.help);
    QCOMPARE(url.toLocalFile(), p.file);
    QCOMPARE(url.fragment(), p.fragment);
  }

  // Each change of a word is a link; following one opens its page.
  WordTable* t = win.table();
  t->setEntries({WordEntry{u"국물", u"궁물", u"クンムㇽ", u"kuŋmul",
                           {{37, u"第一の変化", u"bionka.html#rule37"}, {38, u"第二の変化", u"bionka.html#rule38"}}}});
  auto* changes = qobject_cast<QLabel*>(t->cellWidget(0, WordTable::kChanges));
  QVERIFY(changes);
  QVERIFY(changes->text().contains(QStringLiteral("第一の変化")));
  QVERIFY(changes->text().contains(QStringLiteral("第二の変化")));
  QVERIFY(changes->text().contains(HelpPageUrl(QStringLiteral("bionka.html#rule38")).toString()));
  emit changes->linkActivated(HelpPageUrl(QStringLiteral("bionka.html#rule38")).toString());
  QCOMPARE(box.opened.size(), 1);
  QCOMPARE(box.opened[0].fragment(), QStringLiteral("rule38"));
  QCOMPARE(WordTable::changesText(t->entries()[0]), QStringLiteral("第一の変化、第二の変化"));
}

// One sentence word by word: a word nothing changed says so, the sentence
// mark stays with its word, the liaison and nasalization show in the words
// they changed.
void LearnTest::wordRowsOfASentence() {
  Sandbox box;
  Window win;
  win.input()->setText(QStringLiteral("나는 국물을 먹었습니다."));
  win.w->Convert();
  const struct {
    QString word, reading, kana;
    bool changed;
  } rows[] = {
      {QStringLiteral("나는"), QStringLiteral("나는"), QStringLiteral("ナヌン"), false},
      {QStringLiteral("국물을"), QStringLiteral("궁무를"), QStringLiteral("クンムルㇽ"), true},
      {QStringLiteral("먹었습니다."), QStringLiteral("머걷씀니다."), QStringLiteral("モゴッスㇺニダ."), true},
  };
  WordTable* t = win.table();
  QCOMPARE(t->rowCount(), int(std::size(rows)));
  for (int r = 0; r < t->rowCount(); ++r) {
    QCOMPARE(t->item(r, WordTable::kWord)->text(), rows[r].word);
    QCOMPARE(t->item(r, WordTable::kReading)->text(), rows[r].reading);
    QCOMPARE(t->item(r, WordTable::kKana)->text(), rows[r].kana);
    QCOMPARE(t->entries()[size_t(r)].changes.empty(), !rows[r].changed);
  }
}

void LearnTest::wordPageKeptBetweenRuns() {
  Sandbox box;
  {
    Window win;
    win.pages()->setCurrentIndex(2);
    win.w->close();
  }
  InitEngine();
  Window next;
  QCOMPARE(next.pages()->currentIndex(), 2);
}

// With SORIMAL_SHOTS set, a picture of the 単語ごと page of a sentence.
void LearnTest::screenshot() {
  const QByteArray shots = qgetenv("SORIMAL_SHOTS");
  if (shots.isEmpty()) QSKIP("SORIMAL_SHOTS not set");
  Sandbox box;
  Window win;
  win.w->resize(900, 640);
  win.input()->setText(QStringLiteral("꽃 위에 할 일이 많아요. 국물이 맛있다! (3개)"));
  win.w->Convert();
  win.pages()->setCurrentIndex(2);
  QTest::qWait(50);
  QDir().mkpath(QString::fromLocal8Bit(shots));
  const QString file = QDir(QString::fromLocal8Bit(shots)).filePath("app-words.png");
  QVERIFY(win.w->grab().save(file));
  qInfo("screenshot: %s", qPrintable(file));
}

QTEST_MAIN(LearnTest)
#include "app_learn_test.moc"
