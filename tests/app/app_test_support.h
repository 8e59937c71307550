// A private world for one window test: APPDATA and PROGRAMFILES in temporary
// folders, a small installed data set, and prompts that record instead of
// blocking.
#pragma once

#include <QList>
#include <QLocale>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <QApplication>
#include <memory>

#include "UMainFrm.h"
#include "speech.h"

namespace sorimal_test {

// A voice that records what it is asked to say instead of speaking.
class FakeSpeaker : public sorimal::Speaker {
 public:
  struct Said {
    QString text;
    QLocale locale;
    double rate;
  };
  FakeSpeaker(bool korean, bool searching) : korean(korean), search(searching) {}
  bool hasKoreanVoice() const override { return korean; }
  bool searching() const override { return search; }
  void say(const QString& text, const QLocale& locale, double rate) override { said.append({text, locale, rate}); }

  bool korean, search;
  QList<Said> said;
};

// The main window of one test, shown and active, with its controls by name.
struct ShownWindow {
  std::unique_ptr<sorimal::UMainFrm> w = std::make_unique<sorimal::UMainFrm>();
  ShownWindow() {
    w->show();
    QApplication::setActiveWindow(w.get());
  }
  template <class T = QWidget>
  T* get(const char* name) const {
    T* c = w->findChild<T*>(QLatin1String(name));
    if (!c) qFatal("no control %s", name);
    return c;
  }
};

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
  // The voice of the window made next: a Korean one unless set false before.
  bool koreanVoice = true;
  bool voicesSearched = false;  // the voices are still being looked for at the start
  QPointer<FakeSpeaker> speaker;  // the one the last window made
  // The save dialog: the paths it offered, and the user's choice (empty:
  // cancelled).
  QStringList saveOffers;
  QString saveAs;

 private:
  QTemporaryDir appData_, programFiles_;
};

}  // namespace sorimal_test
