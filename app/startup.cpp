#include "startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "prompts.h"
#include "user_folders.h"

namespace sorimal {

QString SysFolder, UsrTblFolder, ProgFolder, SysTblFolder, LeafFile;
int FirstPageIndex = 0;
int KanaCorrect = 0;
int MainLeft = -1, MainTop = -1, MainWidth = -1;
int MainHeight = -1;
bool MainMaxFlg = false;
bool NoWriteFlg = false;

namespace {

QString envFolder(const char* name) {
  return QDir::fromNativeSeparators(QString::fromLocal8Bit(qgetenv(name)));
}

// The user's folders, shared with the command line (user_folders.h).
QString userBase() { return QDir::fromNativeSeparators(QString::fromStdU16String(UserDataFolder().u16string())); }

// The shipped data: below PROGRAMFILES when it is set; else share/sorimal
// beside the installed program, or the source tree's data folder when the
// program runs from its build folder.
QString findProgFolder() {
  const QString programFiles = envFolder("PROGRAMFILES");
  if (!programFiles.isEmpty()) return programFiles + QStringLiteral("/Tessolar/Sorimal");
  const QStringList candidates = {
      QCoreApplication::applicationDirPath() + QStringLiteral("/../share/sorimal"),
      QStringLiteral(SORIMAL_SOURCE_DATA_DIR),
      QStringLiteral(SORIMAL_INSTALL_DATA_DIR),
  };
  for (const QString& c : candidates)
    if (QFileInfo(c + QStringLiteral("/Tbl")).isDir()) return QDir::cleanPath(c);
  return QDir::cleanPath(candidates.front());
}

void makeFolder(const QString& folder) {
  if (QFileInfo(folder).isDir()) return;
  if (!QDir().mkpath(folder))
    AppPrompts().warning(nullptr, QDir::toNativeSeparators(folder) + QStringLiteral("が作れませんでした。"));
}

}  // namespace

QString AppVersion() { return QStringLiteral(SORIMAL_VERSION); }

void SetFolderVars() {
  const QString base = userBase();
  SysFolder = base + QStringLiteral("/Sys");
  UsrTblFolder = base + QStringLiteral("/Tbl");
  ProgFolder = findProgFolder();
  SysTblFolder = ProgFolder + QStringLiteral("/Tbl");
  makeFolder(SysFolder);
  makeFolder(UsrTblFolder);
}

void InitWindowVars() {
  FirstPageIndex = 0;
  KanaCorrect = 0;
  MainLeft = MainTop = MainWidth = -1;
  MainHeight = -1;
  MainMaxFlg = false;
  NoWriteFlg = false;
}

void DirCopyFiles3(const QString& source, const QString& target, bool overwrite) {
  const QDir from(source), to(target);
  if (!from.exists() || !to.exists()) return;
  const auto names = from.entryList(QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& name : names) {
    const QString dest = to.filePath(name);
    if (QFileInfo::exists(dest)) {
      if (!overwrite || !QFile::remove(dest)) continue;
    }
    if (QFile::copy(from.filePath(name), dest)) {
      // Installed data may be read-only; the user's copy is meant to be edited.
      QFile::setPermissions(dest, QFile::permissions(dest) | QFile::WriteOwner | QFile::ReadOwner);
    }
  }
}

void InstallProc() {
  DirCopyFiles3(ProgFolder + QStringLiteral("/Sys"), SysFolder, true);
  DirCopyFiles3(SysTblFolder, UsrTblFolder, true);
}

QString MakeLeafFileName(const QString& version) {
  QString digits = version;
  digits.remove(QLatin1Char('.'));
  int number = 999;
  switch (digits.size()) {
    case 1: number = digits.toInt() * 100; break;
    case 2: number = digits.toInt() * 10; break;
    case 3: number = digits.toInt(); break;
    default: break;
  }
  return QStringLiteral("Leaf%1.txt").arg(number);
}

void MakeLeafFile(const QString& name) {
  QSaveFile f(QDir(SysFolder).filePath(name));
  if (f.open(QIODevice::WriteOnly)) {
    f.write("GF-RD1\n");
    f.commit();
  }
}

void DeleteOldLeafFiles(const QString& keep) {
  QDir dir(SysFolder);
  const auto names = dir.entryList({QStringLiteral("Leaf*.txt")}, QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& name : names)
    if (name.compare(keep, Qt::CaseInsensitive) != 0) dir.remove(name);
}

bool InstallIfNewVersion() {
  LeafFile = MakeLeafFileName();
  if (QFileInfo::exists(QDir(SysFolder).filePath(LeafFile))) return false;
  InstallProc();
  MakeLeafFile(LeafFile);
  DeleteOldLeafFiles(LeafFile);
  return true;
}

}  // namespace sorimal
