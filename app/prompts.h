// The few places where the program talks to the user outside its windows:
// message boxes and handing an address to the desktop's browser. Each is a
// replaceable function so that the window can be driven without a person
// (tests answer the confirmation and collect the messages).
#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include <string>

class QWidget;

namespace sorimal {

struct Prompts {
  // A warning with a single Yes button (a user folder could not be created).
  std::function<void(QWidget* parent, const QString& text)> warning;
  // A question with Yes and No; true for Yes.
  std::function<bool(QWidget* parent, const QString& text)> confirm;
  // An error while converting or writing the report.
  std::function<void(QWidget* parent, const QString& text)> error;
  // Opens a web address or a local file in the user's default program;
  // false when no program could be started.
  std::function<bool(const QUrl& url)> openUrl;
  // The file dialog of a save: the path chosen, empty when cancelled. start
  // is the folder and file name offered, filter the dialog's file types.
  std::function<QString(QWidget* parent, const QString& caption, const QString& start, const QString& filter)>
      saveFileName;
};

// The prompts in use; the defaults show Qt message boxes and use the desktop
// services.
Prompts& AppPrompts();
// Puts the default prompts back.
void ResetPrompts();

// The reason the system gave for a failure (an English text from the C
// library or the program's own file code), in Japanese where it is one of the
// common causes or Qt's Japanese translation has it; else as it came.
QString JapaneseReason(const std::string& reason);

}  // namespace sorimal
