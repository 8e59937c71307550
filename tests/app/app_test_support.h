// A private world for one window test: APPDATA and PROGRAMFILES in temporary
// folders, a small installed data set, and prompts that record instead of
// blocking.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <QList>

namespace sorimal_test {

// Writes a word list as the engine reads it: UTF-16LE with a byte-order mark.
void WriteList(const QString& path, const QString& text);
QString ReadText(const QString& path);
void WriteText(const QString& path, const QByteArray& bytes);

class Sandbox {
 public:
  // Makes the folders, sets the environment, installs recording prompts and
  // computes the program's folders (SetFolderVars).
  Sandbox();
  ~Sandbox();

  QString appData() const { return appData_.path(); }
  // PROGRAMFILES/Tessolar/Sorimal: Sys holds banebo3.css and logo_8A.png,
  // Tbl one word list (KRspecial.txt) whose entries do not touch the words
  // the tests convert.
  QString prog() const;
  QString sys() const;  // APPDATA/Tessolar/Sorimal/Sys
  QString tbl() const;  // APPDATA/Tessolar/Sorimal/Tbl
  // Puts a folder in the place of the user's KRspecial.txt: a list that
  // exists but cannot be read. Returns its path, empty when that failed.
  QString makeListUnreadable() const;

  QStringList warnings, errors, confirmations;
  QList<QUrl> opened;
  bool answer = false;  // the user's answer to a confirmation
  bool openWorks = true;  // whether a browser could be started
  // The save dialog: the paths it offered, and the user's choice (empty:
  // cancelled).
  QStringList saveOffers;
  QString saveAs;

 private:
  QTemporaryDir appData_, programFiles_;
};

}  // namespace sorimal_test
