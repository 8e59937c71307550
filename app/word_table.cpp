#include "word_table.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

#include "prompts.h"
#include "startup.h"

namespace sorimal {
namespace {

QString toQ(const std::u16string& s) { return QString::fromStdU16String(s); }

// A field of a copied row: a tab or line break inside it would shift the
// columns of the program the rows are pasted into.
QString cell(QString text) {
  text.replace(QLatin1Char('\t'), QLatin1Char(' '));
  text.replace(QLatin1String("\r\n"), QLatin1String(" "));
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  text.replace(QLatin1Char('\r'), QLatin1Char(' '));
  return text;
}

QTableWidgetItem* textItem(const QString& text, const QFont& font) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  item->setFont(font);
  return item;
}

}  // namespace

QUrl HelpPageUrl(const QString& help) {
  // The command line names the pages by absolute address; the window's
  // report names them beside the report, in SysFolder.
  const QUrl given(help);
  if (given.isValid() && !given.scheme().isEmpty() && given.scheme().size() > 1) return given;
  const qsizetype hash = help.indexOf(QLatin1Char('#'));
  QUrl url = QUrl::fromLocalFile(QDir(SysFolder).filePath(hash < 0 ? help : help.left(hash)));
  if (hash >= 0) url.setFragment(help.mid(hash + 1));
  return url;
}

WordTable::WordTable(QWidget* parent) : QTableWidget(parent) {
  setObjectName(QStringLiteral("WordTable"));
  setColumnCount(kColumns);
  setHorizontalHeaderLabels({QStringLiteral("単語"), QStringLiteral("読みハングル"), QStringLiteral("発音カナ"),
                             QStringLiteral("発音変化"), QStringLiteral("読み上げ")});
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(true);
  setTabKeyNavigation(false);
  verticalHeader()->setVisible(false);
  QHeaderView* h = horizontalHeader();
  // The three text columns are as wide as their text, up to a quarter of
  // the table each (a long word wraps); the changes take the rest.
  for (int c : {kWord, kReading, kKana}) h->setSectionResizeMode(c, QHeaderView::Interactive);
  h->setSectionResizeMode(kChanges, QHeaderView::Stretch);
  h->setSectionResizeMode(kSpeak, QHeaderView::ResizeToContents);
  h->setHighlightSections(false);
}

QString WordTable::noChangeText() { return QStringLiteral("変化なし"); }

QString WordTable::changesText(const WordEntry& entry) {
  if (entry.changes.empty()) return noChangeText();
  QStringList titles;
  for (const WordChange& c : entry.changes) titles << toQ(c.title);
  return titles.join(QStringLiteral("、"));
}

void WordTable::setEntries(std::vector<WordEntry> entries) {
  entries_ = std::move(entries);
  clearContents();
  setRowCount(int(entries_.size()));
  for (int r = 0; r < rowCount(); ++r) {
    const WordEntry& e = entries_[size_t(r)];
    setItem(r, kWord, textItem(toQ(e.word), korean_));
    QTableWidgetItem* reading = textItem(toQ(e.reading), korean_);
    reading->setToolTip(toQ(e.ipa));
    setItem(r, kReading, reading);
    setItem(r, kKana, textItem(toQ(e.kana), kana_));
    // The item keeps the text for the selection; the label over it shows each
    // change as a link to its help page.
    setItem(r, kChanges, textItem(QString(), font()));
    auto* changes = new QLabel;
    changes->setObjectName(QStringLiteral("WordChanges"));
    changes->setWordWrap(true);
    changes->setContentsMargins(4, 2, 4, 2);
    changes->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    if (e.changes.empty()) {
      changes->setText(noChangeText());
    } else {
      QStringList links;
      for (const WordChange& c : e.changes)
        links << QStringLiteral("<a href=\"%1\">%2</a>")
                     .arg(HelpPageUrl(toQ(c.help)).toString(QUrl::FullyEncoded).toHtmlEscaped(),
                          toQ(c.title).toHtmlEscaped());
      changes->setText(links.join(QStringLiteral("<br>")));
    }
    connect(changes, &QLabel::linkActivated, this, [this](const QString& link) {
      if (!AppPrompts().openUrl(QUrl(link)))
        AppPrompts().error(this, QStringLiteral("ブラウザを起動できませんでした。\n\n%1").arg(link));
    });
    setCellWidget(r, kChanges, changes);
    auto* speak = new QToolButton;
    speak->setObjectName(QStringLiteral("WordSpeak"));
    speak->setText(QStringLiteral("読み上げ"));
    speak->setAutoRaise(true);
    speak->setFocusPolicy(Qt::TabFocus);
    speak->setEnabled(speakEnabled_);
    speak->setToolTip(speakTip_);
    connect(speak, &QToolButton::clicked, this, [this, r] { emit speakRequested(r); });
    setCellWidget(r, kSpeak, speak);
  }
  fitRows();
}

void WordTable::resizeEvent(QResizeEvent* event) {
  QTableWidget::resizeEvent(event);
  fitRows();
}

void WordTable::fitRows() {
  const int widest = std::max(80, viewport()->width() / 4);
  for (int c : {kWord, kReading, kKana}) {
    resizeColumnToContents(c);
    if (columnWidth(c) > widest) setColumnWidth(c, widest);
  }
  resizeRowsToContents();
  // A cell's label may need more lines than the item's empty text.
  for (int r = 0; r < rowCount(); ++r)
    if (QWidget* label = cellWidget(r, kChanges))
      setRowHeight(r, std::max(rowHeight(r), label->heightForWidth(columnWidth(kChanges)) + 2));
}

QString WordTable::selectedRowsText() const {
  QList<int> rows;
  for (const QModelIndex& i : selectionModel()->selectedIndexes())
    if (!rows.contains(i.row())) rows << i.row();
  std::sort(rows.begin(), rows.end());
  QStringList lines;
  for (int r : rows) {
    const WordEntry& e = entries_[size_t(r)];
    lines << QStringList{cell(toQ(e.word)), cell(toQ(e.reading)), cell(toQ(e.kana)), cell(changesText(e))}.join(
        QLatin1Char('\t'));
  }
  return lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void WordTable::copySelection() const {
  const QString text = selectedRowsText();
  if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

void WordTable::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    copySelection();
    return;
  }
  QTableWidget::keyPressEvent(event);
}

void WordTable::setFonts(const QFont& korean, const QFont& kana) {
  korean_ = korean;
  kana_ = kana;
}

void WordTable::setKanaFont(const QFont& kana) {
  kana_ = kana;
  for (int r = 0; r < rowCount(); ++r)
    if (QTableWidgetItem* i = item(r, kKana)) i->setFont(kana);
  fitRows();
}

void WordTable::setSpeakState(bool enabled, const QString& tooltip) {
  speakEnabled_ = enabled;
  speakTip_ = tooltip;
  for (int r = 0; r < rowCount(); ++r)
    if (QWidget* b = cellWidget(r, kSpeak)) {
      b->setEnabled(enabled);
      b->setToolTip(tooltip);
    }
}

}  // namespace sorimal
