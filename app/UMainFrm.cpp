#include "UMainFrm.h"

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
#include <QSlider>
#include <QTabWidget>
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
#include "startup.h"

namespace sorimal {
namespace {

constexpr int kDefaultWidth = 820;
constexpr int kDefaultHeight = 620;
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

QLabel* captionFor(const QString& text, QWidget* buddy) {
  auto* l = new QLabel(text);
  l->setBuddy(buddy);
  return l;
}

}  // namespace

QRect PlaceMainWindow(int savedLeft, int savedTop, QSize size, const QRect& primary, const QList<QRect>& screens) {
  const int centredLeft = primary.x() + std::max(0, (primary.width() - size.width()) / 2);
  const int centredTop = primary.y() + std::max(0, (primary.height() - size.height()) / 2);
  QPoint at(savedLeft > 0 ? savedLeft : centredLeft, savedTop > 0 ? savedTop : centredTop);
  // The title bar must be reachable: at least a good piece of the window's
  // top strip has to lie on one of the screens.
  const QRect top(at, QSize(size.width(), 40));
  bool reachable = false;
  for (const QRect& s : screens) {
    const QRect seen = s.intersected(top);
    if (seen.width() >= std::min(120, size.width()) && seen.height() >= 20) reachable = true;
  }
  if (!reachable) at = QPoint(centredLeft, centredTop);
  return QRect(at, size);
}

UMainFrm::UMainFrm(QWidget* parent) : QMainWindow(parent) {
  InitVars();
  InstallIfNewVersion();
  ReadRngFile();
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
  setMinimumSize(740, 560);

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
    b->setFocusPolicy(Qt::NoFocus);  // the input keeps the focus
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
  TrackBar1->setFocusPolicy(Qt::NoFocus);
  TrackBar1->setFixedWidth(108);
  auto* kanaBox = new QVBoxLayout;
  kanaBox->setSpacing(0);
  kanaBox->addWidget(Label3, 0, Qt::AlignHCenter);
  kanaBox->addWidget(TrackBar1);

  Label2 = new QLabel;
  Label2->setObjectName(QStringLiteral("Label2"));
  CheckBox3 = new QCheckBox(QStringLiteral("ㅎ無音化強"));
  CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
  CheckBox3->setFocusPolicy(Qt::NoFocus);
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
  LabeledEdit3 = lineEdit("LabeledEdit3");
  LabeledEdit4 = lineEdit("LabeledEdit4");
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
  g->addWidget(LabeledEdit1, row++, 0, 1, 2);
  g->setRowMinimumHeight(row++, 6);
  g->addWidget(captionFor(QStringLiteral("分かち書き調整（一気に読む部分はスペースを省き、変換2ボタンを押して下さい）"),
                          LabeledEdit2),
               row++, 0, 1, 2);
  g->addWidget(LabeledEdit2, row, 0);
  g->addWidget(Button7, row++, 1);
  g->setRowMinimumHeight(row++, 6);
  g->addWidget(Label1, row++, 0, 1, 2);
  g->addWidget(Memo4, row, 0);
  g->addWidget(Button1, row, 1, Qt::AlignTop);
  g->setRowStretch(row++, 1);
  g->setRowMinimumHeight(row++, 6);
  g->addWidget(captionFor(QStringLiteral("読みハングル"), LabeledEdit3), row++, 0, 1, 2);
  g->addWidget(LabeledEdit3, row, 0);
  g->addWidget(Button2, row++, 1);
  g->setRowMinimumHeight(row++, 6);
  g->addWidget(captionFor(QStringLiteral("発音記号（IPA)"), LabeledEdit4), row++, 0, 1, 2);
  g->addWidget(LabeledEdit4, row, 0);
  g->addWidget(Button3, row++, 1);
  PageControl1->addTab(single, QStringLiteral("１行"));

  // Page "複数行": several lines in, kana in the middle, reading Hangul below.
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
  Memo3 = memo("Memo3", QStringLiteral("発音カナ"));
  Memo2 = memo("Memo2", QStringLiteral("読みハングル"));
  Memo1->setTabChangesFocus(true);
  v->addWidget(Memo1, 2);
  v->addWidget(Memo3, 3);
  v->addWidget(Memo2, 2);
  PageControl1->addTab(multi, QStringLiteral("複数行"));

  setCentralWidget(central);
  setTabOrder(LabeledEdit1, LabeledEdit2);
  setTabOrder(LabeledEdit2, Button7);
  setTabOrder(Button7, Memo4);

  // The change actions.
  connect(LabeledEdit1, &QLineEdit::textChanged, this, &UMainFrm::inputChanged);
  connect(Memo1, &QPlainTextEdit::textChanged, this, &UMainFrm::inputChanged);
  for (QLineEdit* e : {LabeledEdit2, LabeledEdit3, LabeledEdit4})
    connect(e, &QLineEdit::textChanged, this, [this, e] { updateResultLook(e, !e->text().isEmpty()); });
  for (QPlainTextEdit* m : {Memo2, Memo3, Memo4})
    connect(m, &QPlainTextEdit::textChanged, this, [this, m] { updateResultLook(m, !m->document()->isEmpty()); });
  connect(PageControl1, &QTabWidget::currentChanged, this, [](int index) { FirstPageIndex = index; });
  connect(TrackBar1, &QSlider::valueChanged, this, &UMainFrm::kanaSliderChanged);
  connect(CheckBox3, &QCheckBox::toggled, this, [](bool on) { HFstMuonFlg = on; });
  connect(Button7, &QPushButton::clicked, this, &UMainFrm::Convert2);
  connect(Button1, &QPushButton::clicked, this, [this] {
    if (Memo4->document()->isEmpty()) return;
    Memo4->setFocus();
    Memo4->selectAll();
    Memo4->copy();
  });
  connect(Button2, &QPushButton::clicked, this, [this] { copyLine(LabeledEdit3); });
  connect(Button3, &QPushButton::clicked, this, [this] { copyLine(LabeledEdit4); });

  // Start state: the options' box, empty fields, fonts, the slider, the page.
  CheckBox3->setChecked(HFstMuonFlg);
  setFonts();
  for (QWidget* w : std::initializer_list<QWidget*>{LabeledEdit2, LabeledEdit3, LabeledEdit4, Memo4, Memo2, Memo3})
    updateResultLook(w, false);
  for (QWidget* w : std::initializer_list<QWidget*>{LabeledEdit1, Memo1}) updateResultLook(w, true);
  inputChanged();
  TrackBar1->setValue(KanaCorrect);
  kanaSliderChanged();
  PageControl1->setCurrentIndex(FirstPageIndex != 0 ? 1 : 0);
}

void UMainFrm::setFonts() {
  for (QWidget* w : std::initializer_list<QWidget*>{LabeledEdit1, LabeledEdit2, LabeledEdit3, Memo1, Memo2})
    w->setFont(fontOf(koreanFamilies(), kTextPixels));
  LabeledEdit4->setFont(fontOf(ipaFamilies(), kTextPixels));
  // Memo3 and Memo4 get theirs from the kana slider.
}

void UMainFrm::placeWindow() {
  QScreen* primary = QGuiApplication::primaryScreen();
  const QRect area = primary ? primary->availableGeometry() : QRect(0, 0, 1280, 1024);
  const int width = std::min(MainWidth > 0 ? MainWidth : kDefaultWidth, std::max(area.width(), 740));
  resize(width, std::min(kDefaultHeight, std::max(area.height(), 560)));
  QList<QRect> screens;
  for (QScreen* s : QGuiApplication::screens()) screens.append(s->availableGeometry());
  move(PlaceMainWindow(MainLeft, MainTop, size(), area, screens).topLeft());
}

void UMainFrm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  if (TrackBar1->value() != 0) kanaSliderChanged();
  if (PageControl1->currentIndex() == 1)
    Memo1->setFocus();
  else
    LabeledEdit1->setFocus();
}

void UMainFrm::closeEvent(QCloseEvent* event) {
  if (!NoWriteFlg) {
    MainWidth = width() > 0 ? width() : -1;
    MainLeft = x() > 0 ? x() : -1;
    MainTop = y() > 0 ? y() : -1;
    WriteRngFile();  // a settings file that cannot be written is not worth a message at exit
  }
  event->accept();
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

bool UMainFrm::runPronun(bool genBun, const QString& input, QString& mid, QString& sorih, QString& ipa,
                         QString& kana) {
  GenBunFlg = genBun;
  std::u16string m, s, i, k;
  try {
    GetPronun(genBun, input.toStdU16String(), m, s, i, k);
  } catch (const TableError& e) {
    AppPrompts().error(this, QStringLiteral("単語リストを読み込めませんでした。\n\nファイル：%1\n理由：%2")
                                 .arg(nativePath(e.path()), QString::fromLocal8Bit(e.reason())));
    return false;
  } catch (const std::bad_alloc&) {
    AppPrompts().error(this, QStringLiteral("メモリが足りないため、変換できませんでした。\n\n"
                                            "入力を短くするか、単語リストを見直してください。"));
    return false;
  } catch (const std::exception& e) {
    AppPrompts().error(this, QStringLiteral("変換できませんでした。\n\n%1").arg(QString::fromLocal8Bit(e.what())));
    return false;
  }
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
  LabeledEdit3->setText(sorih);
  LabeledEdit4->setText(ipa);
  Memo4->setPlainText(kana);
  LabeledEdit3->setCursorPosition(0);
  LabeledEdit4->setCursorPosition(0);
}

void UMainFrm::Convert() {
  QString mid, sorih, ipa, kana;
  if (PageControl1->currentIndex() == 1) {
    if (!runPronun(true, Memo1->toPlainText(), mid, sorih, ipa, kana)) return;
    Memo2->setPlainText(sorih);
    Memo3->setPlainText(kana);
    return;
  }
  if (!runPronun(true, LabeledEdit1->text(), mid, sorih, ipa, kana)) return;
  LabeledEdit2->setText(toQ(VsRestore(mid.toStdU16String())));
  LabeledEdit2->setCursorPosition(0);
  showResults(sorih, ipa, kana);
}

void UMainFrm::Convert2() {
  QString mid, sorih, ipa, kana;
  if (!runPronun(false, LabeledEdit2->text(), mid, sorih, ipa, kana)) return;
  showResults(sorih, ipa, kana);
}

void UMainFrm::Report() {
  try {
    MakeWorkFile(GloIpa, GloKana);
  } catch (const TableError& e) {
    AppPrompts().error(this, QStringLiteral("発音変化のページを書き込めませんでした。\n\nファイル：%1\n理由：%2")
                                 .arg(nativePath(e.path()), QString::fromLocal8Bit(e.reason())));
    return;
  } catch (const std::exception& e) {
    AppPrompts().error(this, QStringLiteral("発音変化のページを書き込めませんでした。\n\n%1")
                                 .arg(QString::fromLocal8Bit(e.what())));
    return;
  }
  const QString page = toQ(WorkHTMLFile.u16string());
  if (QFileInfo::exists(page)) AppPrompts().openUrl(QUrl::fromLocalFile(page));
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
  for (QLineEdit* e : {LabeledEdit1, LabeledEdit2, LabeledEdit3, LabeledEdit4}) e->clear();
  Memo4->clear();
  for (QLineEdit* e : {LabeledEdit2, LabeledEdit3, LabeledEdit4}) updateResultLook(e, false);
  updateResultLook(Memo4, false);
  Memo1->clear();
  Memo2->clear();
  Memo3->clear();
  updateResultLook(Memo2, false);
  updateResultLook(Memo3, false);
  if (PageControl1->currentIndex() == 1)
    Memo1->setFocus();
  else
    LabeledEdit1->setFocus();
}

void UMainFrm::OpenTranslator() { AppPrompts().openUrl(QUrl(QStringLiteral("https://translate.google.com/?hl=ja"))); }

void UMainFrm::ShowInfo() {
  USupportFrm dialog(this);
  dialog.exec();
}

void UMainFrm::ShowOptions() {
  UOptionFrm dialog(this);
  dialog.exec();
  // A reset ends the program; the settings file is gone and stays gone.
  if (dialog.resetDone()) close();
}

void UMainFrm::inputChanged() {
  // The counter follows whichever input changed: code units, as the engine
  // sees them, a line break of the several-lines page counting as CR LF.
  int count = 0;
  if (sender() == Memo1) {
    const QString text = Memo1->toPlainText();
    count = text.size() + text.count(QLatin1Char('\n'));
  } else {
    count = LabeledEdit1->text().size();
    if (sender() == LabeledEdit1 && LabeledEdit1->text().isEmpty()) {
      LabeledEdit2->clear();
      LabeledEdit3->clear();
      LabeledEdit4->clear();
      Memo4->clear();
    }
  }
  Label2->setText(QStringLiteral("文字数: %1字").arg(count));
  QPalette p = Label2->palette();
  p.setColor(QPalette::WindowText, Qt::black);
  Label2->setPalette(p);
  QFont f = Label2->font();
  f.setBold(false);
  Label2->setFont(f);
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
  Memo3->setFont(kana);
}

void UMainFrm::copyLine(QLineEdit* field) {
  if (field->text().isEmpty()) return;
  field->setFocus();
  field->selectAll();
  field->copy();
}

}  // namespace sorimal
