#include "prompts.h"

#include <QDesktopServices>
#include <QMessageBox>

namespace sorimal {
namespace {

Prompts defaultPrompts() {
  Prompts p;
  p.warning = [](QWidget* parent, const QString& text) {
    QMessageBox::warning(parent, QStringLiteral("Sorimal"), text, QMessageBox::Yes);
  };
  p.confirm = [](QWidget* parent, const QString& text) {
    return QMessageBox::question(parent, QStringLiteral("Sorimal"), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
  };
  p.error = [](QWidget* parent, const QString& text) {
    QMessageBox::critical(parent, QStringLiteral("Sorimal"), text);
  };
  p.openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
  return p;
}

}  // namespace

Prompts& AppPrompts() {
  static Prompts p = defaultPrompts();
  return p;
}

void ResetPrompts() { AppPrompts() = defaultPrompts(); }

}  // namespace sorimal
