/*
 * Keeps the one set of user prompts that the program shares, and puts system error texts into
 * Japanese. Callers reach the prompts through AppPrompts, which hands out a reference, so a
 * function replaced there serves every later caller until ResetPrompts. JapaneseReason is
 * independent of them and falls back in three steps: its own table, Qt's translations, the text as
 * it came.
 */
#include "prompts.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <cerrno>
#include <cstring>

namespace sorimal {
namespace {

Prompts defaultPrompts() {
  Prompts p;
  p.warning = [](QWidget* parent, const QString& text) {
    QMessageBox::warning(parent, QStringLiteral("Sorimal"), text, QMessageBox::Yes);
  };
  p.confirm = [](QWidget* parent, const QString& text) {
    // Only Yes gives true. No is the preselected button, so a hasty Enter declines.
    return QMessageBox::question(parent, QStringLiteral("Sorimal"), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
  };
  p.error = [](QWidget* parent, const QString& text) {
    QMessageBox::critical(parent, QStringLiteral("Sorimal"), text);
  };
  p.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
  p.saveFileName = [](QWidget* parent, const QString& caption, const QString& start, const QString& filter) {
    return QFileDialog::getSaveFileName(parent, caption, start, filter);
  };
  return p;
}

}  // namespace

// Built on the first call, so it does not depend on the order in which static objects are set up.
Prompts& AppPrompts() {
  static Prompts p = defaultPrompts();
  return p;
}

// Assigns into the same object, so references already taken from AppPrompts stay valid.
void ResetPrompts() { AppPrompts() = defaultPrompts(); }

QString JapaneseReason(const std::string& reason) {
  // The C library's texts of the usual causes, matched as this system words
  // them, and the few texts of the program's own file code.
  struct Cause {
    // An errno value, or 0 for a row matched by its fixed text.
    int code;
    const char* text;  // used when code is 0
    const char* japanese;
  };
  static const Cause causes[] = {
      {EACCES, nullptr, "アクセスが拒否されました（権限がありません）"},
      {EPERM, nullptr, "この操作は許可されていません"},
      {ENOENT, nullptr, "ファイルまたはフォルダーが見つかりません"},
      {EISDIR, nullptr, "同じ名前のフォルダーがあります"},
      {ENOTDIR, nullptr, "途中の名前がフォルダーではありません"},
      {ENOSPC, nullptr, "ディスクの空き容量が足りません"},
      {EDQUOT, nullptr, "ディスクの使用量の上限を超えました"},
      {EROFS, nullptr, "読み取り専用の場所です"},
      {EEXIST, nullptr, "同じ名前のファイルがすでにあります"},
      {EBUSY, nullptr, "ほかのプログラムが使用中です"},
      {EMFILE, nullptr, "開いているファイルが多すぎます"},
      {ENAMETOOLONG, nullptr, "ファイル名が長すぎます"},
      {ELOOP, nullptr, "シンボリックリンクが循環しています"},
      {EIO, nullptr, "読み書き中に装置のエラーが起きました"},
      {ENOMEM, nullptr, "メモリーが足りません"},
      {0, "std::bad_alloc", "メモリーが足りません"},
      {0, "cannot create the file", "ファイルを作れませんでした"},
      {0, "cannot open the file", "ファイルを開けませんでした"},
      {0, "write error", "書き込み中にエラーが起きました"},
      {0, "read error", "読み込み中にエラーが起きました"},
      {0, "not a regular file", "通常のファイルではありません"},
  };
  // The whole text must match, and the first row that does wins. strerror is asked on each call,
  // so the comparison follows the language the C library uses at that moment.
  for (const Cause& c : causes)
    if (reason == (c.code ? std::strerror(c.code) : c.text)) return QString::fromUtf8(c.japanese);
  // Qt words the same causes in its own file code and translates them.
  const QString fromQt = QCoreApplication::translate("QIODevice", reason.c_str());
  // translate() returns its source text when it has no translation, so an equal result means none
  // was found.
  if (fromQt != QString::fromStdString(reason)) return fromQt;
  // Read in the system's 8-bit encoding, the one C library messages come in.
  return QString::fromLocal8Bit(reason);
}

}  // namespace sorimal
