// The page 単語ごと: the one-line input word by word, each with its reading
// Hangul, its kana and the sound changes that made them, a link to the help
// page of each change, and a button that speaks the word.
#pragma once

#include <QFont>
#include <QString>
#include <QTableWidget>
#include <QUrl>
#include <vector>

#include "words.h"

namespace sorimal {

// The help page of a change (as the engine names it, relative to the help
// folder, with its anchor) as an address in the user's copy of the help
// pages, SysFolder.
QUrl HelpPageUrl(const QString& help);

class WordTable : public QTableWidget {
  Q_OBJECT

 public:
  enum Column { kWord, kReading, kKana, kChanges, kSpeak, kColumns };

  explicit WordTable(QWidget* parent = nullptr);

  // Shows the entries, one row each, in the order of the text; none empties
  // the table.
  void setEntries(std::vector<WordEntry> entries);
  const std::vector<WordEntry>& entries() const { return entries_; }

  // The rows with a selected cell, as tab-separated lines (word, reading
  // Hangul, kana, changes), what Ctrl+C puts on the clipboard.
  QString selectedRowsText() const;
  void copySelection() const;

  void setFonts(const QFont& korean, const QFont& kana);
  void setKanaFont(const QFont& kana);
  // The speak buttons of the rows: enabled or greyed, with their tooltip.
  void setSpeakState(bool enabled, const QString& tooltip);

  // The text shown for the changes of a word that nothing changed.
  static QString noChangeText();
  // The changes of an entry as copied: the step titles, "、" between them.
  static QString changesText(const WordEntry& entry);

 signals:
  void speakRequested(int row);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void fitRows();

  std::vector<WordEntry> entries_;
  QFont korean_, kana_;
  bool speakEnabled_ = false;
  QString speakTip_;
};

}  // namespace sorimal
