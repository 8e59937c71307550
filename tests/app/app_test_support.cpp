/*
 * Gives a test a throwaway installation and user folder, and records what the program would show
 * or ask. Building a Sandbox points the environment at temporary folders, writes the shipped data,
 * then routes prompts and speech to its own members. Those hooks are shared by the whole program,
 * so two sandboxes must not overlap.
 */
#include "app_test_support.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>
#include <memory>

#include "prompts.h"
#include "startup.h"

namespace sorimal_test {

void WriteText(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  // On failure this returns from the helper only; the calling test runs on with the failure
  // recorded.
  QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
  f.write(bytes);
}

// Writes UTF-16LE after a byte order mark, so 국 (U+AD6D) becomes 6D AD and a file takes 2 + 2 *
// text.size() bytes.
void WriteList(const QString& path, const QString& text) {
  QByteArray bytes("\xFF\xFE", 2);
  for (QChar c : text) {
    bytes.append(char(c.unicode() & 0xFF));
    bytes.append(char(c.unicode() >> 8));
  }
  WriteText(path, bytes);
}

QString ReadText(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("<missing>");
  return QString::fromUtf8(f.readAll());
}

Sandbox::Sandbox() {
  qputenv("APPDATA", appData_.path().toLocal8Bit());
  qputenv("PROGRAMFILES", programFiles_.path().toLocal8Bit());
  WriteText(prog() + "/Sys/banebo3.css", "p { margin: 0 }\n");
  QImage logo(8, 8, QImage::Format_RGB32);
  logo.fill(Qt::darkBlue);
  logo.save(prog() + "/Sys/logo_8A.png");
  WriteList(prog() + "/Tbl/KRspecial.txt", QStringLiteral("0,special readings\r\n1,밥보,밥뽀\r\n"));

  auto& p = sorimal::AppPrompts();
  p.warning = [this](QWidget*, const QString& text) { warnings << text; };
  p.error = [this](QWidget*, const QString& text) { errors << text; };
  p.confirm = [this](QWidget*, const QString& text) {
    confirmations << text;
    return answer;
  };
  p.openUrl = [this](const QUrl& url) {
    opened << url;
    return openWorks;
  };
  p.saveFileName = [this](QWidget*, const QString&, const QString& start, const QString&) {
    saveOffers << start;
    return saveAs;
  };
  sorimal::SpeakerFactory() = [this] {
    auto s = std::make_unique<FakeSpeaker>(koreanVoice, voicesSearched);
    // Not owned: the pointer dangles once the caller destroys the speaker.
    speaker = s.get();
    return std::unique_ptr<sorimal::Speaker>(std::move(s));
  };
  // Comes last because it needs the variables set above and reports folders it cannot make through
  // the warning hook.
  sorimal::SetFolderVars();
}

// The hooks capture this, so they are replaced before the members go; APPDATA and PROGRAMFILES
// stay set.
Sandbox::~Sandbox() {
  sorimal::ResetPrompts();
  sorimal::SpeakerFactory() = [] { return sorimal::MakeQtSpeaker(); };
}

QString Sandbox::prog() const { return programFiles_.path() + "/Tessolar/Sorimal"; }
QString Sandbox::sys() const { return appData_.path() + "/Tessolar/Sorimal/Sys"; }
QString Sandbox::tbl() const { return appData_.path() + "/Tessolar/Sorimal/Tbl"; }

// A folder under the list's name cannot be read as a file, even by root. Returns an empty string
// if the list was not there to remove.
QString Sandbox::makeListUnreadable() const {
  const QString list = tbl() + "/KRspecial.txt";
  return QFile::remove(list) && QDir().mkdir(list) ? list : QString();
}

}  // namespace sorimal_test
