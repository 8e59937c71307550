// The few places where the program talks to the user outside its windows:
// message boxes and handing an address to the desktop's browser. Each is a
// replaceable function so that the window can be driven without a person
// (tests answer the confirmation and collect the messages).
#pragma once

#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

namespace sorimal {

struct Prompts {
  // A warning with a single Yes button (a user folder could not be created).
  std::function<void(QWidget* parent, const QString& text)> warning;
  // A question with Yes and No; true for Yes.
  std::function<bool(QWidget* parent, const QString& text)> confirm;
  // An error while converting or writing the report.
  std::function<void(QWidget* parent, const QString& text)> error;
  // Opens a web address or a local file in the user's default program.
  std::function<void(const QUrl& url)> openUrl;
};

// The prompts in use; the defaults show Qt message boxes and use the desktop
// services.
Prompts& AppPrompts();
// Puts the default prompts back.
void ResetPrompts();

}  // namespace sorimal
