#include "UMainFrm.h"

#include <algorithm>
#include <cmath>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <new>

#include "UOptionFrm.h"
#include "USupportFrm.h"
#include "driver.h"
#include "prompts.h"
#include "report.h"
#include "rule_tables.h"
#include "settings.h"
#include "speech.h"
#include "startup.h"
#include "study_sheet.h"
#include "word_table.h"
#include "words.h"

namespace sorimal {
namespace {

constexpr int kDefaultWidth = 820;
constexpr int kDefaultHeight = 620;
constexpr int kMinWidth = 740, kMinHeight = 560;
// Room kept for the title bar and borders the window system adds; the frame
// is not known before the window is shown.
constexpr int kFrameWidth = 16, kFrameHeight = 40;
constexpr int kTextPixels = 18;  // the Korean and IPA fields

// Fonts by family, the Windows family first, then families that Linux
// desktops have for the same script.
QFont fontOf(const QStringList& families, int pixels) {
  QFont f;
  f.setFamilies(families);
  f.setPixelSize(pixels);
  return f;
}
const QStringList& uiFamilies() {
  static const QStringList f = {"Yu Gothic UI", "Noto Sans CJK JP", "Noto Sans JP", "IPAexGothic", "VL Gothic"};
  return f;
}
const QStringList& koreanFamilies() {
  static const QStringList f = {"Malgun Gothic", "Noto Sans CJK KR", "Noto Sans KR", "NanumGothic", "UnDotum"};
  return f;
}
const QStringList& kanaFamilies() {
  static const QStringList f = {"Yu Gothic UI", "Noto Sans CJK JP", "Noto Sans JP", "IPAexGothic", "VL Gothic"};
  return f;
}
// The IPA needs a font with the IPA letters (ŋ, ɾ, ʰ, ɕ ...).
const QStringList& ipaFamilies() {
  static const QStringList f = {"Segoe UI", "Noto Sans", "DejaVu Sans", "FreeSans"};
  return f;
}

QString toQ(const std::u16string& s) { return QString::fromStdU16String(s); }
QString nativePath(const std::filesystem::path& p) { return QDir::toNativeSeparators(toQ(p.u16string())); }

// A result of one line that wraps instead of running out of the window (a
// long IPA at the smallest width): its height follows its text, up to four
// lines, then it scrolls. Tab moves on; Enter adds nothing.
class ResultField : public QTextEdit {
 public:
  explicit ResultField(const char* name) {
    setObjectName(QLatin1String(name));
    setAcceptRichText(false);
    setTabChangesFocus(true);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    document()->setDocumentMargin(3);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { fitHeight(); });
    fitHeight();
  }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      e->ignore();
      return;
    }
    QTextEdit::keyPressEvent(e);
  }
  void resizeEvent(QResizeEvent* e) override {
    QTextEdit::resizeEvent(e);
    fitHeight();
  }
  void changeEvent(QEvent* e) override {
    QTextEdit::changeEvent(e);
    if (e->type() == QEvent::FontChange) fitHeight();
  }

 private:
  void fitHeight() {
    const int line = fontMetrics().lineSpacing();
    const int margin = 2 * int(document()->documentMargin());
    const int text = std::clamp(int(std::ceil(document()->size().height())), line + margin, 4 * line + margin);
    const int h = text + 2 * frameWidth();
    if (h != height()) setFixedHeight(h);
  }
};

QLabel* captionFor(const QString& text, QWidget* buddy) {
  auto* l = new QLabel(text);
  l->setBuddy(buddy);
  return l;
}

}  // namespace

QRect PlaceMainWindow(int savedLeft, int savedTop, QSize size, const QRect& primary, const QList<QRect>& screens) {
  // 64-bit arithmetic: a saved edge near INT_MAX plus the width must not
  // overflow.
  const qint64 w = std::max(1, size.width()), h = std::max(1, size.height());
  const qint64 centredLeft = primary.x() + std::max<qint64>(0, (primary.width() - w) / 2);
  const qint64 centredTop = primary.y() + std::max<qint64>(0, (primary.height() - h) / 2);
  qint64 left = savedLeft > 0 ? savedLeft : centredLeft;
  qint64 top = savedTop > 0 ? savedTop : centredTop;
  // The title bar must be reachable: at least a good piece of the window's
  // top strip has to lie on one of the screens.
  bool reachable = false;
  for (const QRect& s : screens) {
    const qint64 seenW = std::min<qint64>(left + w, qint64(s.x()) + s.width()) - std::max<qint64>(left, s.x());
    const qint64 seenH = std::min<qint64>(top + 40, qint64(s.y()) + s.height()) - std::max<qint64>(top, s.y());
    if (seenW >= std::min<qint64>(120, w) && seenH >= 20) reachable = true;
  }
  if (!reachable) {
    left = centredLeft;
    top = centredTop;
  }
  return QRect(int(left), int(top), int(w), int(h));
}

QSize MainWindowMinimum(const QRect& primary) {
  return QSize(std::clamp(primary.width() - kFrameWidth, 1, kMinWidth),
               std::clamp(primary.height() - kFrameHeight, 1, kMinHeight));
}

QRect MainWindowGeometry(const QRect& primary, const QList<QRect>& screens) {
  const QSize minimum = MainWindowMinimum(primary);
  const int roomW = std::max(minimum.width(), primary.width() - kFrameWidth);
  const int roomH = std::max(minimum.height(), primary.height() - kFrameHeight);
  const auto fit = [](int saved, int fallback, int low, int high) {
    return std::clamp(saved > 0 ? saved : fallback, low, high);
  };
  const QSize size(fit(MainWidth, kDefaultWidth, minimum.width(), roomW),
                   fit(MainHeight, kDefaultHeight, minimum.height(), roomH));
  // Centred and checked with its frame, which lies around the given size.
  const QRect framed = PlaceMainWindow(MainLeft, MainTop, size + QSize(kFrameWidth, kFrameHeight), primary, screens);
  return QRect(framed.topLeft(), size);
}

UMainFrm::UMainFrm(QWidget* parent) : QMainWindow(parent) {
  InitVars();
  InstallIfNewVersion();
  ReadRngFile();
  speaker_ = SpeakerFactory()().release();
  speaker_->setParent(this);
  buildControls();
  setWindowTitle(QStringLiteral("Sorimal"));
  placeWindow();
  qApp->installEventFilter(this);
  updateListStatus();
  QTimer::singleShot(0, this, [this, notes = TakeStartupNotices()] { showStartupNotices(notes); });
}

// Once per start, when the window is up: where the backup of the user's
// lists went, files that could not be installed, lists that give nothing.
void UMainFrm::showStartupNotices(QStringList notes) {
  const QStringList lists = TableWarningMessages(CheckTableFolder(UsrTblFolder.toStdU16String()));
  if (!lists.isEmpty()) notes << lists.join(QStringLiteral("\n\n"));
  for (const QString& n : notes) AppPrompts().warning(this, n);
}

// The title says when conversions run without any word list.
void UMainFrm::updateListStatus() {
  const bool without = RunsWithoutLists(CheckTableFolder(UsrTblFolder.toStdU16String()));
  setWindowTitle(without ? QStringLiteral("Sorimal（単語リストなし）") : QStringLiteral("Sorimal"));
}

void UMainFrm::InitVars() {
  InitEngine();
  InitWindowVars();
  GloSorih.clear();
  GloIpa.clear();
  GloKana.clear();
  SetTableFolder(std::filesystem::path(UsrTblFolder.toStdU16String()));
  WorkHTMLFile = std::filesystem::path(QDir(SysFolder).filePath(QStringLiteral("StepFile.html")).toStdU16String());
}

void UMainFrm::buildControls() {
  setFont(fontOf(uiFamilies(), kFontPixels));

  auto* central = new QWidget(this);
  auto* outer = new QVBoxLayout(central);
  outer->setContentsMargins(8, 6, 8, 8);
  outer->setSpacing(6);

  // Tool bar.
  auto tool = [this](const char* name, const QString& text, void (UMainFrm::*action)()) {
    auto* b = new QToolButton;
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setFocusPolicy(Qt::TabFocus);  // reached by Tab; a click leaves the focus in the input
    b->setMinimumSize(60, 48);
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(b, &QToolButton::clicked, this, action);
    return b;
  };
  SpeedButton1 = tool("SpeedButton1", QStringLiteral("Clear\nF2"), &UMainFrm::Clear);
  SpeedButton4 = tool("SpeedButton4", QStringLiteral("貼り付け\nF3"), &UMainFrm::Paste);
  SpeedButton2 = tool("SpeedButton2", QStringLiteral("変換\nF5"), &UMainFrm::Convert);
  SpeedButton3 = tool("SpeedButton3", QStringLiteral("発音変化\nF10"), &UMainFrm::Report);
  SpeedButton7 = tool("SpeedButton7", QStringLiteral("オプション"), &UMainFrm::ShowOptions);
  SpeedButton5 = tool("SpeedButton5", QStringLiteral("Google\n翻訳"), &UMainFrm::OpenTranslator);
  SpeedButton6 = tool("SpeedButton6", QStringLiteral("Info"), &UMainFrm::ShowInfo);
  SpeedButton2->setToolTip(QStringLiteral("発音に変換します"));
  SpeedButton3->setToolTip(QStringLiteral("発音変化の過程をブラウザで表示します"));

  Label3 = new QLabel;
  Label3->setObjectName(QStringLiteral("Label3"));
  TrackBar1 = new QSlider(Qt::Horizontal);
  TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
  TrackBar1->setRange(0, 10);
  TrackBar1->setTickInterval(2);
  TrackBar1->setTickPosition(QSlider::TicksBelow);
  TrackBar1->setPageStep(2);
  TrackBar1->setFocusPolicy(Qt::TabFocus);
  TrackBar1->setFixedWidth(108);
  auto* kanaBox = new QVBoxLayout;
  kanaBox->setSpacing(0);
  kanaBox->addWidget(Label3, 0, Qt::AlignHCenter);
  kanaBox->addWidget(TrackBar1);

  Label2 = new QLabel;
  Label2->setObjectName(QStringLiteral("Label2"));
  CheckBox3 = new QCheckBox(QStringLiteral("ㅎ無音化強"));
  CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
  CheckBox3->setFocusPolicy(Qt::TabFocus);
  auto* countBox = new QVBoxLayout;
  countBox->setSpacing(2);
  countBox->addWidget(Label2);
  countBox->addWidget(CheckBox3);

  auto* bar = new QHBoxLayout;
  bar->setSpacing(4);
  for (QToolButton* b : {SpeedButton1, SpeedButton4, SpeedButton2, SpeedButton3}) bar->addWidget(b);
  bar->addSpacing(8);
  bar->addLayout(kanaBox);
  bar->addSpacing(8);
  bar->addWidget(SpeedButton7);
  bar->addWidget(SpeedButton5);
  bar->addStretch(1);
  bar->addLayout(countBox);
  bar->addSpacing(6);
  bar->addWidget(SpeedButton6);
  outer->addLayout(bar);

  PageControl1 = new QTabWidget;
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  outer->addWidget(PageControl1, 1);

  // Page "１行": one line, its word spacing, and the three results.
  auto* single = new QWidget;
  auto* g = new QGridLayout(single);
  g->setContentsMargins(10, 8, 10, 10);
  g->setHorizontalSpacing(6);
  g->setVerticalSpacing(3);
  auto lineEdit = [](const char* name) {
    auto* e = new QLineEdit;
    e->setObjectName(QLatin1String(name));
    return e;
  };
  auto button = [](const char* name, const QString& text) {
    auto* b = new QPushButton(text);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setMinimumWidth(72);
    return b;
  };
  LabeledEdit1 = lineEdit("LabeledEdit1");
  LabeledEdit2 = lineEdit("LabeledEdit2");
  LabeledEdit3 = new ResultField("LabeledEdit3");
  LabeledEdit4 = new ResultField("LabeledEdit4");
  Button7 = button("Button7", QStringLiteral("変換2"));
  Button1 = button("Button1", QStringLiteral("Copy"));
  Button2 = button("Button2", QStringLiteral("Copy"));
  Button3 = button("Button3", QStringLiteral("Copy"));
  Memo4 = new QPlainTextEdit;
  Memo4->setObjectName(QStringLiteral("Memo4"));
  Label1 = captionFor(QStringLiteral("発音カナ"), Memo4);
  Label1->setObjectName(QStringLiteral("Label1"));

  int row = 0;
  g->addWidget(captionFor(QStringLiteral("韓国語の原文（貼り付け後、エンターキーで変換されます。F5キーでも同じ）"),
                          LabeledEdit1),
               row++, 0, 1, 2);
  SpeakButton1 = button("SpeakButton1", QStringLiteral("読み上げ"));
  g->addWidget(LabeledEdit1, row, 0);
  g->addWidget(SpeakButton1, row++, 1);
  g->setRowMinimumHeight(row++, 2);
  g->addWidget(captionFor(QStringLiteral("分かち書き調整（一気に読む部分はスペースを省き、変換2ボタンを押して下さい）"),
                          LabeledEdit2),
               row++, 0, 1, 2);
  g->addWidget(LabeledEdit2, row, 0);
  g->addWidget(Button7, row++, 1);
  g->setRowMinimumHeight(row++, 2);
  g->addWidget(Label1, row++, 0, 1, 2);
  g->addWidget(Memo4, row, 0);
  g->addWidget(Button1, row, 1, Qt::AlignTop);
  g->setRowStretch(row++, 1);
  g->setRowMinimumHeight(row++, 2);
  g->addWidget(captionFor(QStringLiteral("読みハングル"), LabeledEdit3), row++, 0, 1, 2);
  g->addWidget(LabeledEdit3, row, 0);
  g->addWidget(Button2, row++, 1, Qt::AlignTop);
  g->setRowMinimumHeight(row++, 2);
  g->addWidget(captionFor(QStringLiteral("発音記号（IPA)"), LabeledEdit4), row++, 0, 1, 2);
  g->addWidget(LabeledEdit4, row, 0);
  g->addWidget(Button3, row++, 1, Qt::AlignTop);
  PageControl1->addTab(single, QStringLiteral("１行"));

  // Page "複数行": several lines in, and below them the study sheet, one row
  // per line with its reading Hangul, kana and IPA.
  auto* multi = new QWidget;
  auto* v = new QVBoxLayout(multi);
  v->setContentsMargins(10, 8, 10, 10);
  v->setSpacing(6);
  auto memo = [](const char* name, const QString& hint) {
    auto* m = new QPlainTextEdit;
    m->setObjectName(QLatin1String(name));
    m->setToolTip(hint);
    m->setPlaceholderText(hint);
    return m;
  };
  Memo1 = memo("Memo1", QStringLiteral("ハングル文"));
  Sheet = new StudySheet;
  Sheet->setObjectName(QStringLiteral("StudySheet"));
  SpeakButton2 = new QPushButton(QStringLiteral("読み上げ"));
  SpeakButton2->setObjectName(QStringLiteral("SpeakButton2"));
  SpeakButton2->setAutoDefault(false);
  auto* input = new QHBoxLayout;
  input->addWidget(Memo1, 1);
  input->addWidget(SpeakButton2, 0, Qt::AlignTop);
  v->addLayout(input, 2);
  v->addWidget(Sheet, 5);
  PageControl1->addTab(multi, QStringLiteral("複数行"));
  new QShortcut(QKeySequence::Save, multi, [this] { Sheet->save(); }, Qt::WidgetWithChildrenShortcut);

  // Page "単語ごと": the one-line input word by word.
  auto* words = new QWidget;
  auto* w = new QVBoxLayout(words);
  w->setContentsMargins(10, 8, 10, 10);
  w->setSpacing(6);
  WordTable1 = new WordTable;
  QLabel* wordsCaption = captionFor(QStringLiteral("１行の原文を単語ごとに表示します（発音変化をクリックすると説明のページが開きます。"
                                                   "行を選んでCtrl+Cでコピーできます）"),
                                    WordTable1);
  wordsCaption->setWordWrap(true);
  w->addWidget(wordsCaption);
  w->addWidget(WordTable1, 1);
  PageControl1->addTab(words, QStringLiteral("単語ごと"));

  setCentralWidget(central);
  // Tab moves through the window as it reads: the tool bar, the page tabs,
  // then the shown page top to bottom (see focusNextPrevChild). The
  // several-line fields pass Tab on rather than typing a tab.
  for (QPlainTextEdit* m : {Memo4, Memo1}) m->setTabChangesFocus(true);
  tabOrder_ = {SpeedButton1, SpeedButton4, SpeedButton2, SpeedButton3, TrackBar1,    SpeedButton7,
               SpeedButton5, CheckBox3,    SpeedButton6, PageControl1->tabBar(),    LabeledEdit1, SpeakButton1,
               LabeledEdit2, Button7,      Memo4,        Button1,      LabeledEdit3, Button2,
               LabeledEdit4, Button3,      Memo1,        SpeakButton2};
  tabOrder_ += Sheet->focusOrder();
  tabOrder_ += WordTable1;

  // The change actions.
  connect(LabeledEdit1, &QLineEdit::textChanged, this, &UMainFrm::inputChanged);
  connect(Memo1, &QPlainTextEdit::textChanged, this, &UMainFrm::inputChanged);
  connect(LabeledEdit2, &QLineEdit::textChanged, this,
          [this] { updateResultLook(LabeledEdit2, !LabeledEdit2->text().isEmpty()); });
  for (QTextEdit* e : {LabeledEdit3, LabeledEdit4})
    connect(e, &QTextEdit::textChanged, this, [this, e] { updateResultLook(e, !e->document()->isEmpty()); });
  connect(Memo4, &QPlainTextEdit::textChanged, this, [this] { updateResultLook(Memo4, !Memo4->document()->isEmpty()); });
  connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
    FirstPageIndex = index;
    updateCounter();
  });
  connect(TrackBar1, &QSlider::valueChanged, this, &UMainFrm::kanaSliderChanged);
  connect(CheckBox3, &QCheckBox::toggled, this, [this](bool on) {
    HFstMuonFlg = on;
    ConvertAgain();
  });
  connect(Button7, &QPushButton::clicked, this, &UMainFrm::Convert2);
  connect(Button1, &QPushButton::clicked, this, [this] {
    if (Memo4->document()->isEmpty()) return;
    Memo4->setFocus();
    Memo4->selectAll();
    Memo4->copy();
  });
  connect(Button2, &QPushButton::clicked, this, [this] { copyField(LabeledEdit3); });
  connect(Button3, &QPushButton::clicked, this, [this] { copyField(LabeledEdit4); });
  for (QPushButton* b : {SpeakButton1, SpeakButton2}) connect(b, &QPushButton::clicked, this, &UMainFrm::Speak);
  connect(WordTable1, &WordTable::speakRequested, this, &UMainFrm::speakWord);
  connect(speaker_, &Speaker::voicesChanged, this, &UMainFrm::updateSpeakButtons);
  // A voice that fails says so; the results stay as they are.
  connect(speaker_, &Speaker::failed, this, [this](const QString& why) { AppPrompts().error(this, why); });

  // Start state: the options' box, empty fields, fonts, the slider, the page.
  syncStrongBox();
  setFonts();
  for (QWidget* w : std::initializer_list<QWidget*>{LabeledEdit2, LabeledEdit3, LabeledEdit4, Memo4})
    updateResultLook(w, false);
  for (QWidget* w : std::initializer_list<QWidget*>{LabeledEdit1, Memo1}) updateResultLook(w, true);
  inputChanged();
  TrackBar1->setValue(KanaCorrect);
  kanaSliderChanged();
  updateSpeakButtons();
  PageControl1->setCurrentIndex(FirstPageIndex == 2 ? 2 : FirstPageIndex != 0 ? 1 : 0);
}

void UMainFrm::setFonts() {
  for (QWidget* w : std::initializer_list<QWidget*>{LabeledEdit1, LabeledEdit2, LabeledEdit3, Memo1})
    w->setFont(fontOf(koreanFamilies(), kTextPixels));
  LabeledEdit4->setFont(fontOf(ipaFamilies(), kTextPixels));
  Sheet->setFonts(fontOf(koreanFamilies(), kTextPixels), fontOf(ipaFamilies(), kTextPixels));
  WordTable1->setFonts(fontOf(koreanFamilies(), kTextPixels), fontOf(kanaFamilies(), kFontPixels + KanaCorrect + 2));
  // Memo4 and the kana of the sheet and of the word table get theirs from
  // the kana slider.
}

void UMainFrm::placeWindow() {
  QScreen* primary = QGuiApplication::primaryScreen();
  const QRect area = primary ? primary->availableGeometry() : QRect(0, 0, 1280, 1024);
  QList<QRect> screens;
  for (QScreen* s : QGuiApplication::screens()) screens.append(s->availableGeometry());
  setMinimumSize(MainWindowMinimum(area));
  const QRect place = MainWindowGeometry(area, screens);
  resize(place.size());
  move(place.topLeft());
  if (MainMaxFlg) setWindowState(windowState() | Qt::WindowMaximized);
}

void UMainFrm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  if (TrackBar1->value() != 0) kanaSliderChanged();
  if (PageControl1->currentIndex() == 1)
    Memo1->setFocus();
  else if (PageControl1->currentIndex() == 2)
    WordTable1->setFocus();
  else
    LabeledEdit1->setFocus();
}

void UMainFrm::closeEvent(QCloseEvent* event) {
  if (!NoWriteFlg) {
    // A maximised window keeps the place and size it returns to.
    MainMaxFlg = isMaximized();
    const QRect normal = MainMaxFlg && normalGeometry().isValid() ? normalGeometry() : geometry();
    const QPoint frameOffset = geometry().topLeft() - pos();
    MainWidth = normal.width() > 0 ? normal.width() : -1;
    MainHeight = normal.height() > 0 ? normal.height() : -1;
    MainLeft = normal.x() - frameOffset.x() > 0 ? normal.x() - frameOffset.x() : -1;
    MainTop = normal.y() - frameOffset.y() > 0 ? normal.y() - frameOffset.y() : -1;
    WriteRngFile();  // a settings file that cannot be written is not worth a message at exit
  }
  event->accept();
}

bool UMainFrm::focusNextPrevChild(bool next) {
  // The order is kept here rather than in Qt's focus chain: the tab widget
  // owns both pages, and the chain would run through its pages as one block.
  const qsizetype n = tabOrder_.size();
  const qsizetype at = tabOrder_.indexOf(QApplication::focusWidget());
  if (at < 0) return QMainWindow::focusNextPrevChild(next);
  for (qsizetype step = 1; step < n; ++step) {
    QWidget* w = tabOrder_[((next ? at + step : at - step) % n + n) % n];
    if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
      w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return true;
    }
  }
  return true;
}

bool UMainFrm::eventFilter(QObject* watched, QEvent* event) {
  // The window sees the keys before its controls do.
  if (event->type() == QEvent::KeyPress) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && (w == this || isAncestorOf(w))) {
      switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_F2: Clear(); return true;
        case Qt::Key_F3: Paste(); return true;
        case Qt::Key_F5: Convert(); return true;
        case Qt::Key_F10: Report(); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
          if (w == LabeledEdit1) {
            Convert();
            return true;
          }
          if (w == LabeledEdit2) {
            Convert2();
            return true;
          }
          break;
        default: break;
      }
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

bool UMainFrm::runPronun(int page, bool genBun, const QString& input, QString& mid, QString& sorih, QString& ipa,
                         QString& kana) {
  GenBunFlg = genBun;
  std::u16string m, s, i, k;
  try {
    GetPronun(genBun, input.toStdU16String(), m, s, i, k);
  } catch (const TableError& e) {
    AppPrompts().error(this, QStringLiteral("単語リストを読み込めませんでした。\n\nファイル：%1\n理由：%2")
                                 .arg(nativePath(e.path()), JapaneseReason(e.reason())));
    return false;
  } catch (const std::bad_alloc&) {
    AppPrompts().error(this, QStringLiteral("メモリが足りないため、変換できませんでした。\n\n"
                                            "入力を短くするか、単語リストを見直してください。"));
    return false;
  } catch (const std::exception& e) {
    AppPrompts().error(this, QStringLiteral("変換できませんでした。\n\n%1").arg(JapaneseReason(e.what())));
    return false;
  }
  lastGood_[page] = Conversion{StepName, StepStr, StepFlg, i, k, HyojunFlg, HFstMuonFlg};
  updateListStatus();
  mid = toQ(m);
  sorih = toQ(s);
  ipa = toQ(i);
  kana = toQ(k);
  GloSorih = s;
  GloIpa = i;
  GloKana = k;
  return true;
}

void UMainFrm::showResults(const QString& sorih, const QString& ipa, const QString& kana) {
  LabeledEdit3->setPlainText(sorih);
  LabeledEdit4->setPlainText(ipa);
  Memo4->setPlainText(kana);
  LabeledEdit3->moveCursor(QTextCursor::Start);
  LabeledEdit4->moveCursor(QTextCursor::Start);
}

void UMainFrm::Convert() {
  QString mid, sorih, ipa, kana;
  if (PageControl1->currentIndex() == 1) {
    // The whole text in one conversion (the report shows all of it), cut
    // into the sheet's rows at its line breaks.
    const QString input = Memo1->toPlainText();
    if (!runPronun(1, true, input, mid, sorih, ipa, kana)) return;
    spokenInput_[1] = input;
    spokenReading_[1] = sorih;
    Sheet->setRows(SheetRowsOf(input, sorih, kana, ipa));
    sheetShows_ = true;
    return;
  }
  const QString input = LabeledEdit1->text();
  if (!runPronun(0, true, input, mid, sorih, ipa, kana)) return;
  spokenInput_[0] = input;
  spokenReading_[0] = sorih;
  LabeledEdit2->setText(toQ(VsRestore(mid.toStdU16String())));
  LabeledEdit2->setCursorPosition(0);
  showResults(sorih, ipa, kana);
  showWords();
  singleShows_ = SingleShows::Convert;
}

void UMainFrm::Convert2() {
  QString mid, sorih, ipa, kana;
  if (!runPronun(0, false, LabeledEdit2->text(), mid, sorih, ipa, kana)) return;
  spokenReading_[0] = sorih;
  showResults(sorih, ipa, kana);
  showWords();
  singleShows_ = SingleShows::Convert2;
}

int UMainFrm::shownPage() const { return PageControl1->currentIndex() == 1 ? 1 : 0; }

void UMainFrm::ConvertAgain() {
  // The page not shown first, so that the last results (GloSorih ...) are
  // those of the page in sight.
  const int shown = shownPage();
  for (int page : {1 - shown, shown}) {
    if (page == 1 && sheetShows_) {
      QString mid, sorih, ipa, kana;
      const QString input = Memo1->toPlainText();
      if (!runPronun(1, true, input, mid, sorih, ipa, kana)) return;
      spokenReading_[1] = sorih;
      Sheet->setRows(SheetRowsOf(input, sorih, kana, ipa), true);
    } else if (page == 0 && singleShows_ != SingleShows::Nothing) {
      const bool second = singleShows_ == SingleShows::Convert2;
      QString mid, sorih, ipa, kana;
      if (!runPronun(0, !second, second ? LabeledEdit2->text() : LabeledEdit1->text(), mid, sorih, ipa, kana))
        return;
      if (!second) {
        LabeledEdit2->setText(toQ(VsRestore(mid.toStdU16String())));
        LabeledEdit2->setCursorPosition(0);
      }
      spokenReading_[0] = sorih;
      showResults(sorih, ipa, kana);
      showWords();
    }
  }
  // A report open in the browser shows the new options on its next reload.
  if (reportPage_) writeReport(*reportPage_);
}

// The one-line page's results, word by word: the entries come from the step
// trace of the conversion just made.
void UMainFrm::showWords() {
  WordTable1->setEntries(LastWordEntries(GloIpa, GloKana));
}

void UMainFrm::Speak() {
  const int page = PageControl1->currentIndex() == 1 ? 1 : 0;
  const QString input = page == 1 ? Memo1->toPlainText() : LabeledEdit1->text();
  if (!speaker_->hasKoreanVoice() || input.trimmed().isEmpty()) return;
  if (YomiageGenbunFlg) {
    sayKorean(input);
    return;
  }
  // The reading shown must be that of the input as it stands now.
  if (spokenInput_[page] != input) {
    Convert();
    if (spokenInput_[page] != input) return;  // the conversion failed and said why
  }
  sayKorean(spokenReading_[page]);
}

void UMainFrm::speakWord(int row) {
  const std::vector<WordEntry>& entries = WordTable1->entries();
  if (row < 0 || size_t(row) >= entries.size()) return;
  const WordEntry& e = entries[size_t(row)];
  sayKorean(toQ(YomiageGenbunFlg ? e.word : e.reading));
}

void UMainFrm::sayKorean(const QString& text) {
  if (!speaker_->hasKoreanVoice()) return;
  speaker_->say(text, KoreanLocale(), YomiageSlowFlg ? kSlowSpeechRate : kNormalSpeechRate);
}

// Without a Korean voice the buttons are greyed, and their tooltip says how
// to add one.
void UMainFrm::updateSpeakButtons() {
  const bool voice = speaker_->hasKoreanVoice();
  QString input = NoKoreanVoiceHint(), word = input;
  if (!voice && speaker_->searching()) {
    input = word = QStringLiteral("韓国語の音声を確認しています…");
  } else if (voice && YomiageGenbunFlg) {
    input = QStringLiteral("原文をそのまま韓国語の音声で読み上げます");
    word = QStringLiteral("この単語をそのまま韓国語の音声で読み上げます");
  } else if (voice) {
    input = QStringLiteral("読みハングルを韓国語の音声で読み上げます");
    word = QStringLiteral("この単語の読みハングルを韓国語の音声で読み上げます");
  }
  for (QPushButton* b : {SpeakButton1, SpeakButton2}) {
    b->setEnabled(voice);
    b->setToolTip(input);
  }
  WordTable1->setSpeakState(voice, word);
}

void UMainFrm::Report() {
  const int page = shownPage();
  if (!lastGood_[page]) {
    AppPrompts().warning(this, QStringLiteral("発音変化を表示できる変換がまだありません。\n先に変換して下さい。"));
    return;
  }
  if (!writeReport(page)) return;
  const QString file = toQ(WorkHTMLFile.u16string());
  if (!QFileInfo::exists(file)) return;
  if (!AppPrompts().openUrl(QUrl::fromLocalFile(file)))
    AppPrompts().error(this, QStringLiteral("ブラウザを起動できませんでした。\n発音変化のページは次の場所に書き込まれています。"
                                            "ファイルを直接ブラウザで開いて下さい。\n\n%1")
                                 .arg(nativePath(WorkHTMLFile)));
}

bool UMainFrm::writeReport(int page) {
  if (!lastGood_[page]) return false;
  // The page shows the last conversion of that page that succeeded, with
  // its own input and the options it ran with.
  const Conversion& last = *lastGood_[page];
  StepName = last.names;
  StepStr = last.texts;
  StepFlg = last.flags;
  // The window's conversions keep every step's text (StepCopyFlg).
  StepAsBefore.fill(false);
  struct Flags {
    bool standard = HyojunFlg, strong = HFstMuonFlg;
    ~Flags() {
      HyojunFlg = standard;
      HFstMuonFlg = strong;
    }
  } inForce;
  HyojunFlg = last.standard;
  HFstMuonFlg = last.strong;
  try {
    MakeWorkFile(last.ipa, last.kana);
  } catch (const TableError& e) {
    AppPrompts().error(this, QStringLiteral("発音変化のページを書き込めませんでした。\n\nファイル：%1\n理由：%2")
                                 .arg(nativePath(e.path()), JapaneseReason(e.reason())));
    return false;
  } catch (const std::exception& e) {
    AppPrompts().error(this, QStringLiteral("発音変化のページを書き込めませんでした。\n\n%1").arg(JapaneseReason(e.what())));
    return false;
  }
  reportPage_ = page;
  return true;
}

void UMainFrm::Paste() {
  if (PageControl1->currentIndex() == 1) {
    Memo1->setFocus();
    Memo1->paste();
  } else {
    LabeledEdit1->setFocus();
    LabeledEdit1->paste();
  }
}

void UMainFrm::Clear() {
  LabeledEdit1->clear();
  LabeledEdit2->clear();
  LabeledEdit3->clear();
  LabeledEdit4->clear();
  Memo4->clear();
  WordTable1->setEntries({});
  spokenInput_ = {};
  for (QWidget* e : std::initializer_list<QWidget*>{LabeledEdit2, LabeledEdit3, LabeledEdit4}) updateResultLook(e, false);
  updateResultLook(Memo4, false);
  Memo1->clear();
  Sheet->clear();
  singleShows_ = SingleShows::Nothing;
  sheetShows_ = false;
  if (PageControl1->currentIndex() == 1)
    Memo1->setFocus();
  else if (PageControl1->currentIndex() == 2)
    WordTable1->setFocus();
  else
    LabeledEdit1->setFocus();
}

void UMainFrm::OpenTranslator() {
  const QUrl url(QStringLiteral("https://translate.google.com/?hl=ja"));
  if (!AppPrompts().openUrl(url))
    AppPrompts().error(this, QStringLiteral("ブラウザを起動できませんでした。\n\n%1").arg(url.toString()));
}

void UMainFrm::ShowInfo() {
  USupportFrm dialog(this);
  dialog.exec();
}

void UMainFrm::ShowOptions() {
  const auto options = [] { return std::array{Geki_h_Flg, HFstMuonFlg, Ji_Flg, DV_S_Flg, RMHTsuFlg, HyojunFlg}; };
  const auto before = options();
  UOptionFrm dialog(this);
  dialog.exec();
  // A reset ends the program; the settings file is gone and stays gone.
  if (dialog.resetDone()) {
    close();
    return;
  }
  syncStrongBox();
  if (options() != before) ConvertAgain();
  updateSpeakButtons();
}

void UMainFrm::inputChanged() {
  if (sender() == LabeledEdit1 && LabeledEdit1->text().isEmpty()) {
    LabeledEdit2->clear();
    LabeledEdit3->clear();
    LabeledEdit4->clear();
    Memo4->clear();
    WordTable1->setEntries({});
    spokenInput_[0].clear();
    singleShows_ = SingleShows::Nothing;
  }
  updateCounter();
}

void UMainFrm::updateCounter() {
  // The input of the shown page, in code units as the engine sees them, a
  // line break of the several-lines page counting as CR LF.
  int count = 0;
  if (PageControl1->currentIndex() == 1) {
    const QString text = Memo1->toPlainText();
    count = text.size() + text.count(QLatin1Char('\n'));
  } else {
    count = LabeledEdit1->text().size();
  }
  Label2->setText(QStringLiteral("文字数: %1字").arg(count));
  QPalette p = Label2->palette();
  p.setColor(QPalette::WindowText, Qt::black);
  Label2->setPalette(p);
  QFont f = Label2->font();
  f.setBold(false);
  Label2->setFont(f);
}

void UMainFrm::syncStrongBox() {
  // The box shows the option in force; the standard mode never silences an
  // initial ㅎ, so there the box has nothing to say.
  const QSignalBlocker quiet(CheckBox3);
  CheckBox3->setChecked(HFstMuonFlg);
  CheckBox3->setEnabled(!HyojunFlg);
  CheckBox3->setToolTip(HyojunFlg ? QStringLiteral("標準発音ではㅎ初声を無音化しません（オプション）")
                                  : QStringLiteral("母音とㅁ、ㄹ、ㅇパッチムの後ろのㅎ初声も無音化します"));
}

void UMainFrm::updateResultLook(QWidget* field, bool hasText) {
  // An empty result field has the button face, like a field not yet used.
  QPalette p = field->palette();
  p.setColor(QPalette::Base, hasText ? QColor(Qt::white) : QApplication::palette().color(QPalette::Button));
  field->setPalette(p);
}

void UMainFrm::kanaSliderChanged() {
  KanaCorrect = TrackBar1->value();
  Label3->setText(QStringLiteral("カナ拡大：+%1").arg(KanaCorrect));
  const QFont kana = fontOf(kanaFamilies(), kFontPixels + KanaCorrect + 2);
  Memo4->setFont(kana);
  Sheet->setKanaFont(kana);
  WordTable1->setKanaFont(kana);
}

void UMainFrm::copyField(QTextEdit* field) {
  if (field->document()->isEmpty()) return;
  field->setFocus();
  field->selectAll();
  field->copy();
}

}  // namespace sorimal
