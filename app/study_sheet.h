// The study sheet of the several-lines page: one row per input line with the
// line as written, its reading Hangul, kana and IPA side by side, so that a
// paragraph reads across line by line; rows and columns copy to the
// clipboard, and the whole sheet saves as a tab-separated file that
// flash-card programs import.
#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <vector>

class QPushButton;
class QTableView;
class QTimer;

namespace sorimal {

struct SheetRow {
  QString original, reading, kana, ipa;
  bool operator==(const SheetRow&) const = default;
};

// The columns in the order of the header.
enum SheetColumn { kOriginalColumn, kReadingColumn, kKanaColumn, kIpaColumn, kSheetColumns };
// 原文, 読みハングル, 発音カナ, 発音記号（IPA）.
QString SheetHeader(int column);

// The rows of one conversion of several lines: the engine reads each line of
// its input alone and keeps the line breaks, so line i of every result
// belongs to line i of the input. An empty input line is an empty row, so
// the rows count as the input's lines do; an empty input has no rows.
std::vector<SheetRow> SheetRowsOf(const QString& input, const QString& reading, const QString& kana,
                                  const QString& ipa);

// The lines a cell of the given width shows the text in: broken between
// words only, unless a word is wider than the cell.
QStringList SheetCellLines(const QString& text, const QFont& font, int width);
// The height a cell of the given width needs for all of its lines.
int SheetCellHeight(const QString& text, const QFont& font, int width);

// A field as one cell of a tab-separated line: a tab or line break in it
// becomes a space, so the columns never shift.
QString SheetField(const QString& text);
// The four fields of a row joined by tabs.
QString SheetRowText(const SheetRow& row);
// The file for flash cards: UTF-8 without a byte-order mark, one line per
// row (原文, 読みハングル, 発音カナ, IPA), each ending in a line break. Rows
// of empty input lines would give empty cards and are left out.
QByteArray SheetTsv(const std::vector<SheetRow>& rows);
// A file name from the first words of the text: up to 20 characters of the
// first line that has any, cut at a space, without characters that a file
// name cannot hold; "単語帳.tsv" when nothing is left.
QString SheetFileName(const std::vector<SheetRow>& rows);

// The rows as a table for the view: read-only text, a font per column, the
// text at the top left of its cell so that rows of wrapped lines start level.
class SheetModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;

  // The new rows in one go: one reset of the view, not a signal per row.
  void setRows(std::vector<SheetRow> rows);
  const std::vector<SheetRow>& rows() const { return rows_; }
  void setColumnFont(int column, const QFont& font);
  const QFont& columnFont(int column) const { return fonts_[column]; }
  static const QString& field(const SheetRow& row, int column);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::vector<SheetRow> rows_;
  std::array<QFont, kSheetColumns> fonts_;
};

// The sheet with its buttons: a Copy button under each column (the whole
// column, one line per row), one for the selected rows, and 保存 for the
// tab-separated file.
class StudySheet : public QWidget {
  Q_OBJECT

 public:
  explicit StudySheet(QWidget* parent = nullptr);

  // keepPlace: the same lines converted again; the sheet keeps its scroll
  // position and the rows picked.
  void setRows(std::vector<SheetRow> rows, bool keepPlace = false);
  void clear() { setRows({}); }
  const std::vector<SheetRow>& rows() const { return model_->rows(); }
  // The font of the 原文 and 読みハングル columns, of 発音カナ (the kana zoom
  // sets it), of 発音記号（IPA）.
  void setFonts(const QFont& korean, const QFont& ipa);
  void setKanaFont(const QFont& kana);

  // The selected rows (the current one when none is selected), four fields
  // each, tab-separated, one line per row; nothing when the sheet is empty.
  void copyRows();
  // One column, one line per row (empty rows as empty lines).
  void copyColumn(int column);
  // Asks for a file (starting in the folder of the last save, TsvFolder) and
  // writes the sheet there; a failure is told in a message box. True when the
  // file was written.
  bool save();

  QTableView* view() const { return view_; }
  // The controls that Tab reaches, in the order they are seen.
  QList<QWidget*> focusOrder() const;

 private:
  void placeCopyButtons();
  void fitRows();
  void updateLook();

  SheetModel* model_;
  QTableView* view_;
  QWidget* copyStrip_ = nullptr;
  std::array<QPushButton*, kSheetColumns> columnCopy_;
  QPushButton *rowCopy_, *save_;
  QTimer* fitLater_;  // the rows fit their text again once the columns settle
};

}  // namespace sorimal
