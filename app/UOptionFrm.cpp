/*
 * Builds the options dialog in one constructor and ties each check box directly to a global flag,
 * so a change counts at once and closing the dialog in whatever way keeps it. The six conversion
 * boxes come from a table, the speech group from MakeSpeechOptions. A confirmed reset takes
 * another path: it deletes the settings file, raises NoWriteFlg and closes the dialog with
 * resetDone() true, which the caller has to check afterwards.
 */
#include "UOptionFrm.h"

#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "driver.h"
#include "prompts.h"
#include "settings.h"
#include "speech.h"
#include "startup.h"

namespace sorimal {

UOptionFrm::UOptionFrm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Option"));
  // A fixed border: nothing to resize or maximise.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  QFont f;
  f.setFamilies({"Yu Gothic UI", "Noto Sans CJK JP", "Noto Sans JP", "IPAexGothic"});
  f.setPixelSize(16);
  setFont(f);

  struct Option {
    const char* name;
    QString group, box;
    bool* flag;
    // The member that receives the box made in the loop, so that later code can use CheckBox2 and
    // CheckBox6 by name.
    QCheckBox** check;
  };
  const Option options[] = {
      {"CheckBox1", QStringLiteral("激音のカナ表記"), QStringLiteral("hを加える"), &Geki_h_Flg, &CheckBox1},
      {"CheckBox2", QStringLiteral("ㅎ初声の無音化"), QStringLiteral("強め"), &HFstMuonFlg, &CheckBox2},
      {"CheckBox3", QStringLiteral("ㅈの有声音のカナ表記"), QStringLiteral("ヂをジに"), &Ji_Flg, &CheckBox3},
      {"CheckBox4", QStringLiteral("二重母音の口調"), QStringLiteral("ドゥエをデのように"), &DV_S_Flg, &CheckBox4},
      {"CheckBox5", QStringLiteral("語頭の濃音"), QStringLiteral("ツを取る"), &RMHTsuFlg, &CheckBox5},
      {"CheckBox6", QStringLiteral("発音の基準"), QStringLiteral("標準発音"), &HyojunFlg, &CheckBox6},
  };

  // Made without a parent, like the groups and boxes below; each gets its owner when it is put
  // into a layout or the tab widget.
  auto* page = new QWidget;
  auto* pageLayout = new QVBoxLayout(page);
  pageLayout->setContentsMargins(12, 12, 12, 12);
  pageLayout->setSpacing(10);
  auto* conversion = new QGroupBox(QStringLiteral("発音変換"));
  auto* grid = new QGridLayout(conversion);
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(8);
  int i = 0;
  for (const Option& o : options) {
    auto* group = new QGroupBox(o.group);
    auto* inner = new QVBoxLayout(group);
    auto* check = new QCheckBox(o.box);
    check->setObjectName(QLatin1String(o.name));
    check->setChecked(*o.flag);
    // Copied because the lambda outlives this constructor's table; the flag it points to lives on.
    bool* flag = o.flag;
    // In force at once; once the dialog closes the window converts again
    // what it shows.
    connect(check, &QCheckBox::toggled, this, [flag](bool on) { *flag = on; });
    inner->addWidget(check);
    *o.check = check;
    // Three groups to a row: i = 4 gives row 1, column 1.
    grid->addWidget(group, i / 3, i % 3);
    ++i;
  }
  pageLayout->addWidget(conversion);
  pageLayout->addWidget(MakeSpeechOptions());
  // The standard mode never silences an initial ㅎ, so 強め has no effect there.
  CheckBox2->setEnabled(!HyojunFlg);
  // toggled reports changes only, hence the direct call above for the opening state. Disabling
  // keeps the tick and HFstMuonFlg, so the choice is back when standard mode is turned off.
  connect(CheckBox6, &QCheckBox::toggled, CheckBox2, [this](bool on) { CheckBox2->setEnabled(!on); });

  QFont small = font();
  // Works only because the font was set in pixels (16 gives 15 here); for a font set in points
  // pixelSize() is -1.
  small.setPixelSize(font().pixelSize() - 1);
  const QString notes[] = {
      QStringLiteral("※ㅎ初声の無音化について"),
      QStringLiteral("・最初に오후のように必ずH音の残るものと、열심히のように無音化するものを判断します。"),
      QStringLiteral("・その上で、通常はㄴパッチムの後ろのㅎ初声のみ無音化します。"),
      QStringLiteral("・無音化を強にすると、母音とㅁ、ㄹ、ㅇパッチムの後ろのㅎ初声も無音化します。"),
      QStringLiteral("※標準発音について"),
      QStringLiteral("・日常の発音ではなく、辞書や試験で示される標準発音で読みます。"),
      QStringLiteral("・ㅎ初声は無音化せず（전화は전화）、ㄹの後ろのㅖもそのまま読みます（차례は차례）。"),
  };
  auto* noteBox = new QVBoxLayout;
  noteBox->setSpacing(2);
  for (const QString& n : notes) {
    auto* l = new QLabel(n);
    l->setFont(small);
    noteBox->addWidget(l);
  }
  pageLayout->addLayout(noteBox);

  auto* tabs = new QTabWidget;
  tabs->addTab(page, QStringLiteral("オプション"));

  Button1 = new QPushButton(QStringLiteral("閉じる"));
  Button1->setObjectName(QStringLiteral("Button1"));
  Button2 = new QPushButton(QStringLiteral("初期値に戻す"));
  Button2->setObjectName(QStringLiteral("Button2"));
  // Dialog buttons are auto-default unless told otherwise, and Enter would then start a reset
  // while this one has the focus.
  Button2->setAutoDefault(false);
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button2, &QPushButton::clicked, this, &UOptionFrm::reset);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button2);
  buttons->addStretch(1);
  buttons->addWidget(Button1);

  auto* outer = new QVBoxLayout(this);
  outer->addWidget(tabs);
  outer->addLayout(buttons);
  // Holds the dialog at the size its contents ask for.
  outer->setSizeConstraint(QLayout::SetFixedSize);
}

// Answering No changes nothing. After Yes the flags in memory keep their values; the start values
// return with the next run, when ReadRngFile finds no file.
void UOptionFrm::reset() {
  if (!AppPrompts().confirm(this, QStringLiteral("初期化のため一旦終了しますが、よろしいですか？"))) return;
  QFile::remove(RngFilePath());
  NoWriteFlg = true;
  // Set before accept(), whose signals may already lead a listener to ask resetDone().
  resetDone_ = true;
  accept();
}

}  // namespace sorimal
