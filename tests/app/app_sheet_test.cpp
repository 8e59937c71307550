// The study sheet of the several-lines page: rows that line up with the
// input, copying, saving for flash cards, and results that follow the
// options the moment they change.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <memory>

#include "UMainFrm.h"
#include "app_test_support.h"
#include "driver.h"
#include "settings.h"
#include "startup.h"
#include "study_sheet.h"

using namespace sorimal;
using namespace sorimal_test;

namespace {

struct Window : ShownWindow {
  StudySheet* sheet() const { return get<StudySheet>("StudySheet"); }
  QTableView* view() const { return get<QTableView>("Sheet"); }
  QPlainTextEdit* input() const { return get<QPlainTextEdit>("Memo1"); }
  void click(const char* button) const { get<QPushButton>(button)->click(); }
  // Types the lines into the several-lines page and converts them.
  void convertLines(const QString& text) const {
    get<QTabWidget>("PageControl1")->setCurrentIndex(1);
    input()->setPlainText(text);
    QTest::keyClick(input(), Qt::Key_F5);
    QApplication::processEvents();
  }
};

// A line converted alone, as the sheet must show it.
SheetRow alone(const QString& line) {
  std::u16string mid, reading, ipa, kana;
  GetPronun(true, line.toStdU16String(), mid, reading, ipa, kana);
  return {line, QString::fromStdU16String(reading), QString::fromStdU16String(kana), QString::fromStdU16String(ipa)};
}

QString readReport(const QString& page) {
  QFile f(page);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = f.readAll().mid(2);
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
}

QByteArray readBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

const QString kLongLine = QStringLiteral(
    "대한민국의 수도는 서울이고 한국어를 배우는 학생들이 많아졌습니다 그래서 오늘은 국물이 있는 음식을 같이 "
    "먹으면서 발음을 연습했습니다 정말 감사합니다");

}  // namespace

class SheetTest : public QObject {
  Q_OBJECT

 private slots:
  void rowsLineUpWithTheInput();
  void longLinesWrapInTheirCells();
  void cellsBreakBetweenWords();
  void copyRowsAndColumns();
  void fieldsAndFileNames();
  void saveForFlashCards();
  void saveFolderKeptInTheSettings();
  void saveThatFails();
  void reportFollowsThePageShownAndTheOptions();
  void optionChangeKeepsThePlace();
  void kanaZoomReachesTheSheet();
  void thousandLines();
  void screenshot();
};

// One row per input line, each row the line converted alone; empty lines
// stay as empty rows, so row n is line n of the input.
void SheetTest::rowsLineUpWithTheInput() {
  Sandbox box;
  Window win;
  const QString header[] = {"原文", "読みハングル", "発音カナ", "発音記号（IPA）"};
  for (int c = 0; c < kSheetColumns; ++c)
    QCOMPARE(win.view()->model()->headerData(c, Qt::Horizontal).toString(), header[c]);

  const SheetRow gukmul{"국물", "궁물", "クンムㇽ", "kuŋmul"}, gachi{"같이", "가치", "カチʰ", "kaʧʰi"};
  const struct {
    QString input;
    std::vector<SheetRow> rows;
  } cases[] = {
      {"국물\n같이", {gukmul, gachi}},
      {"국물\n\n같이\n", {gukmul, {}, gachi}},
      {"국물\n\n", {gukmul, {}}},
      {"\n\n국물", {{}, {}, gukmul}},
      {"", {}},
      // A liaison never crosses a line break: 국 / 이 stay as typed.
      {"국\n이", {{"국", "국", "クㇰ", "kuᵏ"}, {"이", "이", "イ", "i"}}},
  };
  for (const auto& c : cases) {
    win.convertLines(c.input);
    QVERIFY2(win.sheet()->rows() == c.rows, qPrintable(c.input));
    QCOMPARE(win.view()->model()->rowCount(), int(c.rows.size()));
    for (int r = 0; r < int(c.rows.size()); ++r) {
      QCOMPARE(win.view()->model()->headerData(r, Qt::Vertical).toInt(), r + 1);
      for (int col = 0; col < kSheetColumns; ++col)
        QCOMPARE(win.view()->model()->index(r, col).data().toString(), SheetModel::field(c.rows[r], col));
    }
  }

  // A paragraph of real sentences: row by row what each line gives alone.
  const QStringList lines = {"아침에 일어나서 창문을 열었더니 바람이 꽤 차가웠다.", "", kLongLine,
                             "부엌에서 어머니가 된장찌개를 끓이고 계셨다.", "\"국물\" (같이)", "밥 먹어요"};
  win.convertLines(lines.join('\n'));
  QCOMPARE(win.sheet()->rows().size(), size_t(lines.size()));
  for (int r = 0; r < lines.size(); ++r)
    QVERIFY2(win.sheet()->rows()[r] == (lines[r].isEmpty() ? SheetRow{} : alone(lines[r])), qPrintable(lines[r]));
}

// A long line wraps inside its cells: its row is as tall as its text, the
// rows around it keep one line, and nothing scrolls sideways.
void SheetTest::longLinesWrapInTheirCells() {
  Sandbox box;
  Window win;
  win.w->resize(win.w->minimumSize());
  win.convertLines("국물\n" + kLongLine + "\n같이");
  QApplication::processEvents();
  QTableView* view = win.view();
  const int line = QFontMetrics(qobject_cast<SheetModel*>(view->model())->columnFont(kOriginalColumn)).lineSpacing();
  QVERIFY2(view->rowHeight(1) >= 3 * line, qPrintable(QString::number(view->rowHeight(1))));
  QVERIFY(view->rowHeight(0) < 2 * line);
  QVERIFY(view->rowHeight(2) < 2 * line);
  QVERIFY(!view->horizontalScrollBar()->isVisible());
  int width = view->verticalHeader()->width();
  for (int c = 0; c < kSheetColumns; ++c) width += view->columnWidth(c);
  QVERIFY(width <= view->width());
  // Wider, the long row needs fewer lines.
  const int narrow = view->rowHeight(1);
  win.w->resize(win.w->minimumSize().width() * 2, win.w->minimumSize().height());
  QTest::qWait(20);
  QVERIFY2(view->rowHeight(1) < narrow, qPrintable(QStringLiteral("%1 %2").arg(view->rowHeight(1)).arg(narrow)));
  // After any change of width or font every row holds all of its text, as
  // drawn: inside the grid line, a pixel narrower and lower than its column
  // and row.
  const auto fitted = [view] {
    for (int r = 0; r < view->model()->rowCount(); ++r)
      for (int c = 0; c < kSheetColumns; ++c) {
        const QModelIndex cell = view->model()->index(r, c);
        if (SheetCellHeight(cell.data().toString(), cell.data(Qt::FontRole).value<QFont>(), view->columnWidth(c) - 1) >
            view->rowHeight(r) - 1)
          return false;
      }
    return true;
  };
  auto* zoom = win.get<QSlider>("TrackBar1");
  for (const int kana : {10, 0, 5}) {
    zoom->setValue(kana);
    // Widths a few pixels apart, so that some of them fall just at a break.
    for (int width = win.w->minimumSize().width(); width <= 1100; width += 13) {
      win.w->resize(width, win.w->minimumSize().height());
      QTest::qWait(1);
      QVERIFY2(fitted(), qPrintable(QStringLiteral("kana +%1 at %2").arg(kana).arg(width)));
    }
  }
}

// At any width a cell breaks its text between words (チョヌン, not チョヌ|ン),
// as long as each word fits; a word wider than the cell is broken rather than
// cut off. Nothing is lost either way.
void SheetTest::cellsBreakBetweenWords() {
  Sandbox box;
  Window win;
  const auto* model = qobject_cast<SheetModel*>(win.view()->model());
  const struct {
    int column;
    QString text;
  } cases[] = {
      {kKanaColumn, "チョヌン イルボネソ ワッスㇺニダ. テハンミングゲ スドヌン ソウリゴ"},
      {kReadingColumn, "대한민구게 수도는 서우리고 한구거를 배우는 학쌩드리 마나져씀니다"},
      {kIpaColumn, "tɛhanminguge sudonɯn sɔurigo hangugɔrɯl pɛunɯn"},
  };
  for (const auto& c : cases) {
    const QFont font = model->columnFont(c.column);
    const QStringList words = c.text.split(' ');
    int widest = 0;
    for (const QString& w : words) widest = std::max(widest, QFontMetrics(font).horizontalAdvance(w));
    for (int width = 30; width <= 500; width += 10) {
      const QStringList lines = SheetCellLines(c.text, font, width);
      const QString at = QStringLiteral("%1 at %2: %3").arg(c.text).arg(width).arg(lines.join('|'));
      QVERIFY2(lines.join("").remove(' ') == QString(c.text).remove(' '), qPrintable(at));
      if (widest + 8 <= width) {
        QStringList seen;
        for (const QString& l : lines) seen += l.trimmed().split(' ');
        QVERIFY2(seen == words, qPrintable(at));
      }
    }
  }
}

void SheetTest::copyRowsAndColumns() {
  Sandbox box;
  Window win;
  QClipboard* clip = QApplication::clipboard();
  clip->setText("before");
  for (const char* b : {"SheetCopy0", "SheetRowCopy"}) win.click(b);  // an empty sheet copies nothing
  QCOMPARE(clip->text(), QStringLiteral("before"));

  win.convertLines("국물\n\n같이\n국\t물");
  const std::pair<const char*, QString> columns[] = {
      {"SheetCopy0", "국물\n\n같이\n국 물"},  // a tab in a field is a space: the lines stay lines
      {"SheetCopy1", "궁물\n\n가치\n" + SheetField(alone("국\t물").reading)},
      {"SheetCopy2", "クンムㇽ\n\nカチʰ\n" + SheetField(alone("국\t물").kana)},
      {"SheetCopy3", "kuŋmul\n\nkaʧʰi\n" + SheetField(alone("국\t물").ipa)},
  };
  for (const auto& [button, text] : columns) {
    win.click(button);
    QVERIFY2(clip->text() == text, button);
  }

  QTableView* view = win.view();
  const auto pick = [view](int row, QItemSelectionModel::SelectionFlags how) {
    view->selectionModel()->select(view->model()->index(row, 0), how | QItemSelectionModel::Rows);
  };
  pick(2, QItemSelectionModel::ClearAndSelect);
  win.click("SheetRowCopy");
  QCOMPARE(clip->text(), QStringLiteral("같이\t가치\tカチʰ\tkaʧʰi"));
  // Several rows, in the order of the sheet whatever the order picked.
  pick(0, QItemSelectionModel::Select);
  clip->clear();
  view->setFocus();
  QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(clip->text(), QStringLiteral("국물\t궁물\tクンムㇽ\tkuŋmul\n같이\t가치\tカチʰ\tkaʧʰi"));
  pick(3, QItemSelectionModel::ClearAndSelect);
  win.click("SheetRowCopy");
  QCOMPARE(clip->text().split('\t').size(), 4);
  QVERIFY(clip->text().startsWith(QStringLiteral("국 물\t")));
}

void SheetTest::fieldsAndFileNames() {
  const std::pair<QString, QString> fields[] = {
      {"가\t나", "가 나"}, {"가\r\n나", "가  나"}, {QString("가") + QChar(0x2028) + "나", "가 나"}, {"가 나", "가 나"}};
  for (const auto& [in, out] : fields) QVERIFY2(SheetField(in) == out, qPrintable(in));

  // Rows of which only the input line matters here.
  const auto lines = [](std::initializer_list<QString> originals) {
    std::vector<SheetRow> rows;
    for (const QString& o : originals) rows.push_back({o, {}, {}, {}});
    return rows;
  };
  const std::pair<std::vector<SheetRow>, QString> names[] = {
      {lines({"국물 같이"}), "국물 같이.tsv"},
      {lines({"", "  ", "밥  먹어요"}), "밥 먹어요.tsv"},  // the first line with words, spaces made single
      {lines({"가나다라마 바사아자차 카타파하가 나다라마바"}), "가나다라마 바사아자차 카타파하가.tsv"},  // cut at a space
      {lines({"가나다라마바사아자차카타파하가나다라마바사"}), "가나다라마바사아자차카타파하가나다라마바.tsv"},
      {lines({"a/b:c*?\"<>|d"}), "abcd.tsv"},
      {lines({"..국물"}), "국물.tsv"},
      {lines({"?!"}), "!.tsv"},
      {lines({"/?"}), "単語帳.tsv"},
      {{}, "単語帳.tsv"},
  };
  for (const auto& [rows, name] : names)
    QVERIFY2(SheetFileName(rows) == name, qPrintable(SheetFileName(rows) + " != " + name));
}

// The file is what flash-card programs import: UTF-8, four tab-separated
// fields a line, no header, row n for line n (an empty line an empty row).
void SheetTest::saveForFlashCards() {
  Sandbox box;
  Window win;
  win.click("SheetSave");  // nothing converted yet: said so, no dialog
  QCOMPARE(box.warnings.size(), 1);
  QVERIFY(box.saveOffers.isEmpty());

  win.convertLines("국물\n\n같이\n국\t물\n");
  const QString folder = box.appData() + "/cards";
  QVERIFY(QDir().mkpath(folder));
  box.saveAs = folder + "/lesson1.tsv";
  win.click("SheetSave");
  QCOMPARE(box.saveOffers.size(), 1);
  QCOMPARE(box.saveOffers[0], QDir::home().filePath(QStringLiteral("국물.tsv")));
  const SheetRow tab = alone("국\t물");
  const QByteArray expected = QStringLiteral("국물\t궁물\tクンムㇽ\tkuŋmul\n\t\t\t\n같이\t가치\tカチʰ\tkaʧʰi\n국 물\t%1\t%2\t%3\n")
                                  .arg(SheetField(tab.reading), SheetField(tab.kana), SheetField(tab.ipa))
                                  .toUtf8();
  QCOMPARE(readBytes(box.saveAs), expected);
  QCOMPARE(TsvFolder, folder);
  QVERIFY(box.errors.isEmpty());

  // Ctrl+S on the page does the same; the dialog starts in the last folder;
  // a name typed without an extension gets .tsv; the old file is replaced.
  win.convertLines("같이");
  box.saveAs = folder + "/lesson1";
  QTest::keyClick(win.input(), Qt::Key_S, Qt::ControlModifier);
  QCOMPARE(box.saveOffers.size(), 2);
  QCOMPARE(box.saveOffers[1], folder + "/같이.tsv");
  QCOMPARE(readBytes(folder + "/lesson1.tsv"), QStringLiteral("같이\t가치\tカチʰ\tkaʧʰi\n").toUtf8());
  QVERIFY(!QFile::exists(folder + "/lesson1"));

  // Cancelled: nothing written, the folder kept.
  box.saveAs.clear();
  win.click("SheetSave");
  QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"lesson1.tsv"});
  QCOMPARE(TsvFolder, folder);
}

// The folder of the last save lives in the settings file, in a form that
// keeps spaces, commas and Japanese in a folder name.
void SheetTest::saveFolderKeptInTheSettings() {
  Sandbox box;
  const QString folder = box.appData() + "/単語 帳,2";
  QVERIFY(QDir().mkpath(folder));
  {
    Window win;
    win.convertLines("국물");
    box.saveAs = folder + "/a.tsv";
    win.click("SheetSave");
    QCOMPARE(readBytes(box.saveAs), QStringLiteral("국물\t궁물\tクンムㇽ\tkuŋmul\n").toUtf8());
    win.w->close();
  }
  const QByteArray rng = readBytes(RngFilePath());
  for (char c : rng) QVERIFY2(uchar(c) < 0x80, rng.constData());  // the file stays ASCII
  QVERIFY(rng.contains("TsvFolder,"));
  InitWindowVars();
  QVERIFY(TsvFolder.isEmpty());
  Window next;
  QCOMPARE(TsvFolder, folder);
  next.convertLines("같이");
  box.saveAs.clear();
  next.click("SheetSave");
  QCOMPARE(box.saveOffers.last(), folder + "/같이.tsv");
  // A kept folder that is gone: the dialog starts at home.
  QVERIFY(QDir(folder).removeRecursively());
  next.click("SheetSave");
  QCOMPARE(box.saveOffers.last(), QDir::home().filePath(QStringLiteral("같이.tsv")));
}

// A file that cannot be written is told in Japanese with its path; the file
// there before is left as it was.
void SheetTest::saveThatFails() {
  Sandbox box;
  Window win;
  win.convertLines("국물");
  const QString folder = box.appData() + "/cards";
  QVERIFY(QDir().mkpath(folder + "/taken.tsv"));  // a folder where the file would go
  box.saveAs = folder + "/taken.tsv";
  QVERIFY(!win.sheet()->save());
  QCOMPARE(box.errors.size(), 1);
  QVERIFY2(box.errors[0].startsWith(QStringLiteral("単語帳用のファイルを保存できませんでした。")), qPrintable(box.errors[0]));
  QVERIFY2(box.errors[0].contains(QDir::toNativeSeparators(box.saveAs)), qPrintable(box.errors[0]));
  QVERIFY2(box.errors[0].contains(QStringLiteral("理由：")), qPrintable(box.errors[0]));
  QVERIFY(QFileInfo(box.saveAs).isDir());
  QVERIFY(TsvFolder.isEmpty());  // a failed save does not change the folder offered

  box.saveAs = box.appData() + "/no such folder/a.tsv";
  QVERIFY(!win.sheet()->save());
  QCOMPARE(box.errors.size(), 2);
  QVERIFY(box.errors[1].contains(QStringLiteral("ファイルまたはフォルダーが見つかりません")));
}

// F10 shows the conversion of the page in sight; a report written once is
// written anew when an option changes, so that a reload shows the options in
// force, without opening another browser page.
void SheetTest::reportFollowsThePageShownAndTheOptions() {
  Sandbox box;
  Window win;
  const QString page = box.sys() + "/StepFile.html";
  auto* pages = win.get<QTabWidget>("PageControl1");
  win.get<QLineEdit>("LabeledEdit1")->setText("고향");
  win.w->Convert();
  // Nothing converted on the several-lines page yet.
  pages->setCurrentIndex(1);
  QTest::keyClick(win.input(), Qt::Key_F10);
  QCOMPARE(box.warnings.size(), 1);
  QVERIFY(box.opened.isEmpty());

  win.convertLines("국물\n같이");
  QTest::keyClick(win.input(), Qt::Key_F10);
  QVERIFY(readReport(page).contains(QStringLiteral("<p class=\"result\">궁물\n가치</p>")));
  QVERIFY(!readReport(page).contains(QStringLiteral("고향")));
  pages->setCurrentIndex(0);
  win.w->Report();
  QVERIFY(readReport(page).contains(QStringLiteral("<p class=\"result\">고향</p>")));
  QCOMPARE(box.opened.size(), 2);

  win.get<QCheckBox>("CheckBox3")->click();
  QVERIFY(readReport(page).contains(QStringLiteral("<p class=\"result\">고양</p>")));
  QCOMPARE(box.opened.size(), 2);
}

// Converted again for an option, the sheet stays where the user reads, with
// the rows picked; a new 変換 starts at the top.
void SheetTest::optionChangeKeepsThePlace() {
  Sandbox box;
  Window win;
  QStringList lines;
  for (int i = 0; i < 80; ++i) lines << (i % 2 ? "고향" : "국물");
  win.convertLines(lines.join('\n'));
  QTableView* view = win.view();
  QScrollBar* bar = view->verticalScrollBar();
  QVERIFY(bar->maximum() > 0);
  bar->setValue(bar->maximum() / 2);
  const int scrolled = bar->value();
  view->selectionModel()->setCurrentIndex(view->model()->index(41, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  win.get<QCheckBox>("CheckBox3")->click();
  QCOMPARE(win.sheet()->rows()[41].reading, QStringLiteral("고양"));
  QCOMPARE(bar->value(), scrolled);
  QCOMPARE(view->currentIndex().row(), 41);
  QCOMPARE(view->selectionModel()->selectedRows().size(), 1);
  QCOMPARE(view->selectionModel()->selectedRows()[0].row(), 41);
  QTest::keyClick(win.input(), Qt::Key_F5);
  QCOMPARE(bar->value(), 0);
}

void SheetTest::kanaZoomReachesTheSheet() {
  Sandbox box;
  Window win;
  win.convertLines("국물\n" + kLongLine);
  QApplication::processEvents();
  const int before = win.view()->rowHeight(1);
  win.get<QSlider>("TrackBar1")->setValue(10);
  QTest::qWait(20);
  const QFont kana = win.view()->model()->index(1, kKanaColumn).data(Qt::FontRole).value<QFont>();
  QCOMPARE(kana.pixelSize(), UMainFrm::kFontPixels + 12);
  QCOMPARE(win.view()->model()->index(1, kReadingColumn).data(Qt::FontRole).value<QFont>().pixelSize(), 18);
  QVERIFY2(win.view()->rowHeight(1) > before, "the row grows with its kana");
}

// 1,000 lines: the time of one 変換 (conversion and sheet) and of filling
// the sheet alone, printed for the record.
void SheetTest::thousandLines() {
  Sandbox box;
  Window win;
  const QStringList sentences = {"아침에 일어나서 창문을 열었더니 바람이 꽤 차가웠다.", "오늘은 토요일이라서 늦잠을 잘 수 있었다.",
                                 "부엌에서 어머니가 된장찌개를 끓이고 계셨다.", "", kLongLine, "국물 같이 먹어요"};
  QStringList lines;
  for (int i = 0; i < 1000; ++i) lines << sentences[i % sentences.size()];
  lines.back() = sentences[0];  // an empty last line would be the text's closing line break
  win.get<QTabWidget>("PageControl1")->setCurrentIndex(1);
  win.input()->setPlainText(lines.join('\n'));
  QElapsedTimer t;
  t.start();
  win.w->Convert();
  const qint64 whole = t.elapsed();
  QCOMPARE(win.sheet()->rows().size(), size_t(1000));
  QCOMPARE(win.sheet()->rows()[994], alone(kLongLine));
  QCOMPARE(win.sheet()->rows()[999], alone(sentences[0]));
  std::vector<SheetRow> rows = win.sheet()->rows();
  t.restart();
  win.sheet()->setRows(std::move(rows));
  const qint64 fill = t.elapsed();
  qInfo("1,000 lines: 変換 %lld ms (conversion and sheet), the sheet alone %lld ms", whole, fill);
}

// With SORIMAL_SHOTS set, a picture of the sheet in the window.
void SheetTest::screenshot() {
  const QByteArray shots = qgetenv("SORIMAL_SHOTS");
  if (shots.isEmpty()) QSKIP("SORIMAL_SHOTS not set");
  Sandbox box;
  Window win;
  win.w->resize(900, 640);
  win.get<QSlider>("TrackBar1")->setValue(2);
  win.convertLines("안녕하세요.\n저는 일본에서 왔습니다.\n\n" + kLongLine + "\n같이 밥 먹어요!\n국물이 정말 맛있네요.");
  win.view()->selectRow(1);
  QTest::qWait(50);
  QDir().mkpath(QString::fromLocal8Bit(shots));
  const QString file = QDir(QString::fromLocal8Bit(shots)).filePath("app-sheet.png");
  QVERIFY(win.w->grab().save(file));
  // The smallest window with the kana at their largest.
  win.w->resize(win.w->minimumSize());
  win.get<QSlider>("TrackBar1")->setValue(10);
  QTest::qWait(50);
  const QString small = QDir(QString::fromLocal8Bit(shots)).filePath("app-sheet-small.png");
  QVERIFY(win.w->grab().save(small));
  qInfo("screenshots: %s %s", qPrintable(file), qPrintable(small));
}

QTEST_MAIN(SheetTest)
#include "app_sheet_test.moc"
