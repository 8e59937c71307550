#include "word_table.h"

#include <QLocale>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTextDocument>
#include <QToolButton>

#include <cmath>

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
  // A row holds two widgets: a text of many thousand words (a whole book
  // pasted into the one-line box) would take the window minutes to lay out,
  // so only the first words are shown, and a last row says so.
  const bool cut = entries.size() > kMaxShownWords;
  if (cut) entries.resize(kMaxShownWords);
  entries_ = std::move(entries);
  clearContents();
  clearSpans();
  setRowCount(int(entries_.size()) + (cut ? 1 : 0));
  if (cut) {
    const int last = int(entries_.size());
    setItem(last, kWord,
            textItem(QStringLiteral("…（長い文のため、最初の%1語だけを表示しています）")
                         .arg(QLocale(QLocale::Japanese).toString(qulonglong(kMaxShownWords))),
                     font()));
    setSpan(last, 0, 1, columnCount());
  }
  for (int r = 0; r < int(entries_.size()); ++r) {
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
  // Each row as tall as its texts: the items' own heights, and the changes'
  // links laid out at the width of their column (the label's size hint,
  // which the view would take, is for a narrower label).
  for (int r = 0; r < rowCount(); ++r) {
    int height = 0;
    for (int c : {kWord, kReading, kKana})
      if (item(r, c)) height = std::max(height, sizeHintForIndex(model()->index(r, c)).height());
    if (auto* label = qobject_cast<QLabel*>(cellWidget(r, kChanges))) {
      QTextDocument doc;
      doc.setDocumentMargin(0);
      doc.setDefaultFont(label->font());
      doc.setHtml(label->text());
      const QMargins m = label->contentsMargins();
      doc.setTextWidth(std::max(1, columnWidth(kChanges) - m.left() - m.right()));
      height = std::max(height, int(std::ceil(doc.size().height())) + m.top() + m.bottom() + 2);
    }
    if (QWidget* speak = cellWidget(r, kSpeak)) height = std::max(height, speak->sizeHint().height());
    setRowHeight(r, height);
  }
}

QString WordTable::selectedRowsText() const {
  QList<int> rows;
  for (const QModelIndex& i : selectionModel()->selectedIndexes())
    if (!rows.contains(i.row())) rows << i.row();
  std::sort(rows.begin(), rows.end());
  QStringList lines;
  for (int r : rows) {
    if (size_t(r) >= entries_.size()) continue;  // the row that says the words were cut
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
