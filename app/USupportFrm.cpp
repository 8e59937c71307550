/*
 * Builds a fixed-size dialog entirely in its constructor: logo, name and version on top, a framed
 * grid with the contact, site link and mail address, and a closing button below. SysFolder must be
 * set before the dialog is built, because the logo is looked up there first. Opening the link and
 * reporting its failure both go through AppPrompts, so replaced prompts govern this dialog too.
 */
#include "USupportFrm.h"

#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "prompts.h"
#include "report.h"
#include "startup.h"

namespace sorimal {

const char kSupportMail[] = "support@sorimal.example";

USupportFrm::USupportFrm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Information"));
  // CustomizeWindowHint drops the default title-bar hints, so just the title and the close button
  // named here are asked for.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  QFont f;
  f.setFamilies({"Yu Gothic UI", "Noto Sans CJK JP", "Noto Sans JP", "IPAexGothic"});
  f.setPixelSize(16);
  setFont(f);

  // The logo that start-up copied into the user's folder; the program's icon
  // when it is not there.
  auto* logo = new QLabel;
  logo->setObjectName(QStringLiteral("Logo"));
  QPixmap picture(QDir(SysFolder).filePath(QStringLiteral("logo_8A.png")));
  // A null pixmap also means a file that is there but cannot be decoded, so a damaged logo falls
  // back the same way.
  if (picture.isNull()) picture = QPixmap(QStringLiteral(":/sorimal/sorimal.png"));
  // The picture is fitted inside the square without distortion: 400 by 200 becomes 100 by 50,
  // centred in the label.
  if (!picture.isNull())
    logo->setPixmap(picture.scaled(100, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  logo->setFixedSize(100, 100);
  logo->setAlignment(Qt::AlignCenter);

  auto* name = new QLabel(QStringLiteral("・アプリ名：　Sorimal"));
  auto* version = new QLabel(QStringLiteral("・バージョン：　　%1").arg(AppVersion()));
  // The copy keeps the font families set above; the size is all that changes.
  QFont big = font();
  big.setPixelSize(18);
  name->setFont(big);
  version->setFont(big);
  auto* titles = new QVBoxLayout;
  titles->addStretch(1);
  titles->addWidget(name);
  titles->addWidget(version);
  titles->addStretch(1);
  auto* head = new QHBoxLayout;
  head->setSpacing(16);
  head->addWidget(logo);
  head->addLayout(titles, 1);

  auto* frame = new QFrame;
  frame->setFrameShape(QFrame::StyledPanel);
  auto* grid = new QGridLayout(frame);
  grid->setContentsMargins(12, 10, 12, 10);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(8);
  grid->addWidget(new QLabel(QStringLiteral("サポート担当：")), 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("Tessolar サポート窓口")), 0, 1, 1, 2);
  const QString site = QString::fromStdU16String(MakerSiteURL);
  // The address lands both in a quoted attribute and in the visible text, hence the escaping: an &
  // must become &amp;.
  auto* link = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(site.toHtmlEscaped()));
  link->setObjectName(QStringLiteral("SiteLink"));
  link->setTextFormat(Qt::RichText);
  link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  // QLabel emits linkActivated because setOpenExternalLinks is left off; turning it on would
  // bypass the prompt and the error message.
  connect(link, &QLabel::linkActivated, this, [this](const QString& url) {
    if (!AppPrompts().openUrl(QUrl(url)))
      AppPrompts().error(this, QStringLiteral("ブラウザを起動できませんでした。\n\n%1").arg(url));
  });
  grid->addWidget(new QLabel(QStringLiteral("サポートサイト：")), 1, 0);
  grid->addWidget(link, 1, 1, 1, 2);
  mailEdit_ = new QLineEdit(QLatin1String(kSupportMail));
  mailEdit_->setObjectName(QStringLiteral("MailEdit"));
  mailEdit_->setReadOnly(true);
  mailEdit_->setMinimumWidth(240);
  SpeedButton1 = new QToolButton;
  SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
  SpeedButton1->setText(QStringLiteral("Copy"));
  SpeedButton1->setMinimumWidth(60);
  // QLineEdit copies just the selected text, so selectAll has to come before copy; this works on a
  // read-only field too.
  connect(SpeedButton1, &QToolButton::clicked, this, [this] {
    mailEdit_->setFocus();
    mailEdit_->selectAll();
    mailEdit_->copy();
  });
  grid->addWidget(new QLabel(QStringLiteral("メールアドレス：")), 2, 0);
  grid->addWidget(mailEdit_, 2, 1);
  grid->addWidget(SpeedButton1, 2, 2);
  grid->setColumnStretch(1, 1);

  Button1 = new QPushButton(QStringLiteral("閉じる"));
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Button1);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(16, 16, 16, 12);
  outer->setSpacing(12);
  outer->addLayout(head);
  outer->addWidget(frame);
  outer->addLayout(buttons);
  // The dialog follows its layout's size hint, so a longer version text widens it.
  outer->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace sorimal
