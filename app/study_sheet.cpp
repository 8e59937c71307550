#include "study_sheet.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <set>

#include "prompts.h"
#include "rule_tables.h"
#include "startup.h"

namespace sorimal {
namespace {

// Ctrl+C copies whole rows, not just the cell under the cursor.
class SheetView : public QTableView {
 public:
  explicit SheetView(StudySheet* sheet) : sheet_(sheet) {}

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (e->matches(QKeySequence::Copy)) {
      sheet_->copyRows();
      e->accept();
      return;
    }
    QTableView::keyPressEvent(e);
  }

 private:
  StudySheet* sheet_;
};

// Cells wrap between words only: a learner reads 합니다 and チョヌン as
// words, and a line broken inside one (합|니다, チョヌ|ン) reads as two. Qt
// would break kana anywhere, so every pair of letters inside a word is held
// together with a word joiner (U+2060, drawn as nothing); only a word wider
// than its whole cell is broken where it must be.
QString joinWords(const QString& text) {
  QString out;
  out.reserve(text.size() * 2);
  for (qsizetype i = 0; i < text.size(); ++i) {
    out += text[i];
    if (i + 1 < text.size() && !text[i].isSpace() && !text[i + 1].isSpace() && !text[i + 1].isLowSurrogate())
      out += QChar(0x2060);
  }
  return out;
}

constexpr int kCellMarginX = 4, kCellMarginY = 2;

// Lines the text of a cell up to width; the height it takes.
int layCell(QTextLayout& layout, int width) {
  QTextOption wrap;
  wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(wrap);
  layout.setCacheEnabled(true);
  const QFontMetricsF metrics(layout.font());
  qreal y = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    line.setPosition(QPointF(0, y));
    y += metrics.lineSpacing();
  }
  layout.endLayout();
  return int(std::ceil(std::max(y, metrics.lineSpacing())));
}

class SheetDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Asked for every cell when the rows fit their text: only the two roles
    // that count, not the whole style option. The view draws a cell inside
    // its grid line, one pixel narrower and lower than its column and row.
    const auto* table = qobject_cast<const QTableView*>(option.widget);
    const int grid = table && table->showGrid() ? 1 : 0;
    const int height = SheetCellHeight(index.data(Qt::DisplayRole).toString(), index.data(Qt::FontRole).value<QFont>(),
                                       option.rect.width() - grid);
    return QSize(option.rect.width(), height + grid);
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem o = option;
    initStyleOption(&o, index);
    const QString text = o.text;
    o.text.clear();  // the style draws the cell, selection and focus; the text is drawn here
    const QWidget* w = o.widget;
    (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &o, painter, w);
    QTextLayout layout(joinWords(text), o.font);
    layCell(layout, std::max(1, o.rect.width() - 2 * kCellMarginX));
    painter->save();
    painter->setClipRect(o.rect);
    painter->setPen(o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    layout.draw(painter, QPointF(o.rect.left() + kCellMarginX, o.rect.top() + kCellMarginY));
    painter->restore();
  }
};

bool isBreakOrTab(QChar c) {
  switch (c.unicode()) {
    case '\t': case '\n': case '\v': case '\f': case '\r': case 0x85: case 0x2028: case 0x2029: return true;
    default: return false;
  }
}

}  // namespace

QString SheetHeader(int column) {
  static const QString headers[kSheetColumns] = {QStringLiteral("原文"), QStringLiteral("読みハングル"),
                                                  QStringLiteral("発音カナ"), QStringLiteral("発音記号（IPA）")};
  return column >= 0 && column < kSheetColumns ? headers[column] : QString();
}

std::vector<SheetRow> SheetRowsOf(const QString& input, const QString& reading, const QString& kana,
                                  const QString& ipa) {
  if (input.isEmpty()) return {};
  // A line break at the very end closes the last line, as the page and the
  // command line read a text: a pasted paragraph that ends in one gets no
  // empty row (nor an empty card in the saved file) after it.
  const auto linesOf = [closed = input.endsWith(QLatin1Char('\n'))](const QString& text) {
    QStringList l = text.split(QLatin1Char('\n'));
    if (closed && l.size() > 1 && l.back().isEmpty()) l.removeLast();
    return l;
  };
  const QStringList lines = linesOf(input);
  const QStringList results[] = {linesOf(reading), linesOf(kana), linesOf(ipa)};
  std::vector<SheetRow> rows(lines.size());
  auto at = [](const QStringList& l, qsizetype i) { return i < l.size() ? l[i] : QString(); };
  for (qsizetype i = 0; i < lines.size(); ++i)
    rows[i] = {lines[i], at(results[0], i), at(results[1], i), at(results[2], i)};
  // A result with more lines than the input would be the engine's fault;
  // nothing of it is dropped: the rest goes into the last row.
  for (int r = 0; r < 3; ++r)
    if (results[r].size() > lines.size()) {
      QString& last = r == 0 ? rows.back().reading : r == 1 ? rows.back().kana : rows.back().ipa;
      last = results[r].mid(lines.size() - 1).join(QLatin1Char(' '));
    }
  return rows;
}

int SheetCellHeight(const QString& text, const QFont& font, int width) {
  QTextLayout layout(joinWords(text), font);
  return layCell(layout, std::max(1, width - 2 * kCellMarginX)) + 2 * kCellMarginY;
}

QStringList SheetCellLines(const QString& text, const QFont& font, int width) {
  QTextLayout layout(joinWords(text), font);
  layCell(layout, std::max(1, width - 2 * kCellMarginX));
  QStringList lines;
  for (int i = 0; i < layout.lineCount(); ++i) {
    const QTextLine line = layout.lineAt(i);
    lines << layout.text().mid(line.textStart(), line.textLength()).remove(QChar(0x2060));
  }
  return lines;
}

QString SheetField(const QString& text) {
  QString out = text;
  for (QChar& c : out)
    if (isBreakOrTab(c)) c = QLatin1Char(' ');
  return out;
}

QString SheetRowText(const SheetRow& row) {
  return SheetField(row.original) + QLatin1Char('\t') + SheetField(row.reading) + QLatin1Char('\t') +
         SheetField(row.kana) + QLatin1Char('\t') + SheetField(row.ipa);
}

QByteArray SheetTsv(const std::vector<SheetRow>& rows) {
  QString text;
  // Row n is line n of the input, empty lines included, as in the sheet and
  // in the page's download.
  for (const SheetRow& row : rows) {
    text += SheetRowText(row);
    text += QLatin1Char('\n');
  }
  return text.toUtf8();
}

QString SheetFileName(const std::vector<SheetRow>& rows) {
  constexpr qsizetype kMaxName = 20;
  QString first;
  for (const SheetRow& row : rows)
    if (!(first = row.original.simplified()).isEmpty()) break;
  QString name;
  for (QChar c : first)
    if (!QStringLiteral("\\/:*?\"<>|").contains(c) && c.unicode() >= 0x20 && !c.isSurrogate()) name += c;
  name = name.simplified();
  if (name.size() > kMaxName) {
    const qsizetype space = name.lastIndexOf(QLatin1Char(' '), kMaxName);
    name = name.left(space > 0 ? space : kMaxName);
  }
  // A name of dots only would be a folder's.
  while (name.startsWith(QLatin1Char('.'))) name.remove(0, 1);
  name = name.trimmed();
  return (name.isEmpty() ? QStringLiteral("単語帳") : name) + QStringLiteral(".tsv");
}

void SheetModel::setRows(std::vector<SheetRow> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

void SheetModel::setColumnFont(int column, const QFont& font) {
  fonts_[column] = font;
  if (!rows_.empty()) emit dataChanged(index(0, column), index(int(rows_.size()) - 1, column), {Qt::FontRole});
}

const QString& SheetModel::field(const SheetRow& row, int column) {
  switch (column) {
    case kOriginalColumn: return row.original;
    case kReadingColumn: return row.reading;
    case kKanaColumn: return row.kana;
    default: return row.ipa;
  }
}

int SheetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }
int SheetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kSheetColumns; }

QVariant SheetModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= int(rows_.size())) return {};
  switch (role) {
    case Qt::DisplayRole: return field(rows_[index.row()], index.column());
    case Qt::FontRole: return fonts_[index.column()];
    case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::AlignLeft | Qt::AlignTop);
    default: return {};
  }
}

QVariant SheetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  // The rows are numbered as the input's lines.
  return orientation == Qt::Horizontal ? QVariant(SheetHeader(section)) : QVariant(section + 1);
}

StudySheet::StudySheet(QWidget* parent) : QWidget(parent) {
  model_ = new SheetModel(this);
  view_ = new SheetView(this);
  view_->setObjectName(QStringLiteral("Sheet"));
  view_->setModel(model_);
  view_->setItemDelegate(new SheetDelegate(view_));
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view_->setWordWrap(true);
  view_->setTextElideMode(Qt::ElideNone);
  view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  view_->horizontalHeader()->setHighlightSections(false);
  view_->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  view_->verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignTop);
  view_->setTabKeyNavigation(false);  // Tab moves on to the buttons

  fitLater_ = new QTimer(this);
  fitLater_->setSingleShot(true);
  fitLater_->setInterval(0);
  connect(fitLater_, &QTimer::timeout, this, &StudySheet::fitRows);
  // Narrower columns wrap into more lines: the rows fit again, once for all
  // the columns that a resize of the window moves.
  connect(view_->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
    fitLater_->start();
    placeCopyButtons();
  });
  connect(view_->horizontalHeader(), &QHeaderView::geometriesChanged, this, &StudySheet::placeCopyButtons);

  // A Copy button under each column, placed where the column is.
  copyStrip_ = new QWidget;
  for (int c = 0; c < kSheetColumns; ++c) {
    auto* b = new QPushButton(QStringLiteral("Copy"), copyStrip_);
    b->setObjectName(QStringLiteral("SheetCopy%1").arg(c));
    b->setAutoDefault(false);
    b->setToolTip(QStringLiteral("%1の列をすべてコピーします").arg(SheetHeader(c)));
    b->setAccessibleName(QStringLiteral("%1をコピー").arg(SheetHeader(c)));
    connect(b, &QPushButton::clicked, this, [this, c] { copyColumn(c); });
    columnCopy_[c] = b;
  }
  copyStrip_->setFixedHeight(columnCopy_[0]->sizeHint().height());

  rowCopy_ = new QPushButton(QStringLiteral("選択行をCopy"));
  rowCopy_->setObjectName(QStringLiteral("SheetRowCopy"));
  rowCopy_->setAutoDefault(false);
  rowCopy_->setToolTip(QStringLiteral("選んだ行の4つの欄をタブ区切りでコピーします（Ctrl+C）"));
  connect(rowCopy_, &QPushButton::clicked, this, &StudySheet::copyRows);
  save_ = new QPushButton(QStringLiteral("単語帳用に保存… (Ctrl+S)"));
  save_->setObjectName(QStringLiteral("SheetSave"));
  save_->setAutoDefault(false);
  save_->setToolTip(QStringLiteral("原文・読みハングル・発音カナ・IPAをタブ区切りのファイル（UTF-8）に保存します。"
                                   "単語帳アプリに読み込めます"));
  connect(save_, &QPushButton::clicked, this, &StudySheet::save);

  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->addWidget(rowCopy_);
  buttons->addStretch(1);
  buttons->addWidget(save_);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(3);
  v->addWidget(view_, 1);
  v->addWidget(copyStrip_);
  v->addLayout(buttons);
  updateLook();
}

void StudySheet::setRows(std::vector<SheetRow> rows, bool keepPlace) {
  // The same lines converted again (an option changed): the user stays on
  // the row being read, with the rows picked still picked.
  keepPlace = keepPlace && rows.size() == model_->rows().size();
  const int scrolled = view_->verticalScrollBar()->value();
  const int current = view_->currentIndex().row();
  std::vector<int> picked;
  if (keepPlace)
    for (const QModelIndex& i : view_->selectionModel()->selectedRows()) picked.push_back(i.row());
  model_->setRows(std::move(rows));
  fitRows();
  if (keepPlace) {
    if (current >= 0) view_->selectionModel()->setCurrentIndex(model_->index(current, 0), QItemSelectionModel::NoUpdate);
    for (int r : picked)
      view_->selectionModel()->select(model_->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view_->verticalScrollBar()->setValue(scrolled);
  } else {
    view_->scrollToTop();
  }
  updateLook();
}

void StudySheet::setFonts(const QFont& korean, const QFont& ipa) {
  model_->setColumnFont(kOriginalColumn, korean);
  model_->setColumnFont(kReadingColumn, korean);
  model_->setColumnFont(kIpaColumn, ipa);
  fitLater_->start();
}

void StudySheet::setKanaFont(const QFont& kana) {
  model_->setColumnFont(kKanaColumn, kana);
  fitLater_->start();
}

void StudySheet::fitRows() {
  fitLater_->stop();
  if (!model_->rows().empty()) view_->resizeRowsToContents();
}

void StudySheet::updateLook() {
  // Empty, the sheet has the button face of a result field not yet used.
  QPalette p = view_->palette();
  p.setColor(QPalette::Base, rows().empty() ? QApplication::palette().color(QPalette::Button) : QColor(Qt::white));
  view_->setPalette(p);
}

void StudySheet::placeCopyButtons() {
  if (!copyStrip_ || copyStrip_->parentWidget() != this) return;
  const QHeaderView* header = view_->horizontalHeader();
  for (int c = 0; c < kSheetColumns; ++c) {
    const int left = header->mapTo(this, QPoint(header->sectionViewportPosition(c), 0)).x() - copyStrip_->x();
    const int width = header->sectionSize(c);
    QPushButton* b = columnCopy_[c];
    const int w = std::clamp(b->sizeHint().width(), 1, std::max(1, width - 4));
    b->setGeometry(left, 0, w, copyStrip_->height());
  }
}

void StudySheet::copyRows() {
  if (rows().empty()) return;
  std::set<int> picked;
  for (const QModelIndex& i : view_->selectionModel()->selectedRows()) picked.insert(i.row());
  if (picked.empty()) picked.insert(std::max(0, view_->currentIndex().row()));
  QStringList lines;
  for (int r : picked) lines << SheetRowText(rows()[r]);
  QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

void StudySheet::copyColumn(int column) {
  if (rows().empty()) return;
  QStringList lines;
  lines.reserve(qsizetype(rows().size()));
  for (const SheetRow& row : rows()) lines << SheetField(SheetModel::field(row, column));
  QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

bool StudySheet::save() {
  const QByteArray bytes = SheetTsv(rows());
  if (bytes.isEmpty()) {
    AppPrompts().warning(this, QStringLiteral("保存する行がありません。\n先に変換して下さい。"));
    return false;
  }
  const QString folder = !TsvFolder.isEmpty() && QFileInfo(TsvFolder).isDir() ? TsvFolder : QDir::homePath();
  QString path = AppPrompts().saveFileName(this, QStringLiteral("単語帳用に保存"),
                                           QDir(folder).filePath(SheetFileName(rows())),
                                           QStringLiteral("タブ区切りテキスト (*.tsv *.txt);;すべてのファイル (*)"));
  if (path.isEmpty()) return false;
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".tsv");
  try {
    WriteWholeFile(std::filesystem::path(path.toStdU16String()), std::string_view(bytes.constData(), bytes.size()));
  } catch (const TableError& e) {
    AppPrompts().error(this, QStringLiteral("単語帳用のファイルを保存できませんでした。\n\nファイル：%1\n理由：%2")
                                 .arg(QDir::toNativeSeparators(path), JapaneseReason(e.reason())));
    return false;
  }
  TsvFolder = QFileInfo(path).absolutePath();
  return true;
}

QList<QWidget*> StudySheet::focusOrder() const {
  QList<QWidget*> order{view_};
  for (QPushButton* b : columnCopy_) order << b;
  order << rowCopy_ << save_;
  return order;
}

}  // namespace sorimal
