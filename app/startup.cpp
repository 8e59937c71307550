/*
 * Prepares the window program's start: it works out the folders, refreshes the user's copy of the
 * shipped data once per version, collects messages for the window and keeps one instance per user.
 * SetFolderVars must run first, because the installation functions read the folder globals it
 * fills. InstallIfNewVersion then looks for a marker file and, if it is missing, backs up edited
 * lists, copies the data and writes the marker. Problems met on the way become notices that wait
 * until TakeStartupNotices. The lock decides which instance runs; a later start reaches that one
 * through a local socket.
 */
#include "startup.h"

#include <signal.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <cerrno>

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
bool YomiageSlowFlg = false;
bool YomiageGenbunFlg = false;
QString TsvFolder;

namespace {

// The user's folders, shared with the command line (user_folders.h).
QString userBase() { return QDir::fromNativeSeparators(QString::fromStdU16String(UserDataFolder().u16string())); }

// The shipped data, found as the command line finds it (user_folders.h).
QString findProgFolder() {
  // applicationDirPath needs the QCoreApplication object, so this must not run before it is
  // constructed.
  const auto folder = InstalledDataFolder({
      QCoreApplication::applicationDirPath().toStdU16String() + u"/../share/sorimal",
      SORIMAL_SOURCE_DATA_DIR,
      SORIMAL_INSTALL_DATA_DIR,
  });
  // cleanPath folds the ".." of the first candidate: /opt/x/bin/../share/sorimal becomes
  // /opt/x/share/sorimal.
  return QDir::cleanPath(QDir::fromNativeSeparators(QString::fromStdU16String(folder.u16string())));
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
  // Must come before SysTblFolder, which is built from it.
  ProgFolder = findProgFolder();
  SysTblFolder = ProgFolder + QStringLiteral("/Tbl");
  makeFolder(SysFolder);
  makeFolder(UsrTblFolder);
}

// Sets the same values as the definitions above, so a later call works as a reset. Called after
// saved settings were loaded, it would wipe them.
void InitWindowVars() {
  FirstPageIndex = 0;
  KanaCorrect = 0;
  MainLeft = MainTop = MainWidth = -1;
  MainHeight = -1;
  MainMaxFlg = false;
  NoWriteFlg = false;
  YomiageSlowFlg = false;
  YomiageGenbunFlg = false;
  TsvFolder.clear();
}

namespace {

std::filesystem::path fsPath(const QString& p) { return std::filesystem::path(p.toStdU16String()); }

// Same device and inode: one file (or folder) under two names.
bool sameFile(const QString& a, const QString& b) {
  struct stat sa {}, sb {};
  // A path that cannot be examined, such as a missing file, counts as different from everything.
  if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
    return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool readAll(const QString& path, QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  bytes = f.readAll();
  // QFile::readAll returns whatever it got and cannot report a failure itself, so the error state
  // is checked afterwards; otherwise a half-read file would pass as complete.
  return f.error() == QFileDevice::NoError;
}

// Writes bytes to dest through a temporary file beside it; the user's copy
// may always be edited, whatever the installed file's permissions.
bool writeCopy(const QString& dest, const QByteArray& bytes, QFile::Permissions perms) {
  try {
    WriteWholeFile(fsPath(dest), std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
  } catch (const TableError&) {
    // Turns the exception into a plain result, so that the copy loops can note one failed file and
    // go on with the next.
    return false;
  }
  // Carries over the source's permissions but adds read and write for the owner: 0444 becomes
  // 0644. A failure here does not count as a failed copy, since the contents are already in place.
  QFile::setPermissions(dest, perms | QFile::WriteOwner | QFile::ReadOwner);
  return true;
}

QStringList& notices() {
  // Built on the first call, so the list exists whenever a notice is added.
  static QStringList n;
  return n;
}

}  // namespace

bool DirCopyFiles3(const QString& source, const QString& target, bool overwrite, QStringList* failed) {
  const QDir from(source), to(target);
  if (!from.exists() || !to.exists()) return true;
  if (sameFile(source, target)) return true;  // the user folder is the installed one
  bool ok = true;
  const auto names = from.entryList(QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& name : names) {
    const QString src = from.filePath(name), dest = to.filePath(name);
    // Without overwrite any existing target stays. With it, only a target that is the source
    // itself is skipped, since the copy would replace the link by a separate file.
    if (QFileInfo::exists(dest) && (!overwrite || sameFile(src, dest))) continue;
    QByteArray bytes;
    // Only plain files are data (a pipe would block the read; a dangling
    // link cannot be copied).
    if (!QFileInfo(src).isFile() || !readAll(src, bytes) || !writeCopy(dest, bytes, QFile::permissions(src))) {
      // One failure does not end the loop; the remaining files are still copied.
      ok = false;
      if (failed) failed->append(QDir::toNativeSeparators(dest));
    }
  }
  return ok;
}

QString BackupChangedLists(const QString& shipped, const QString& user, bool* ok) {
  *ok = true;
  const QDir from(shipped), mine(user);
  // Here *ok stays true with an empty result: there is nothing to keep, and the caller may go on
  // copying.
  if (!from.exists() || !mine.exists() || sameFile(shipped, user)) return {};
  QStringList changed;
  for (const QString& name : from.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    const QString own = mine.filePath(name);
    // A list missing on either side needs no backup: the copy either creates it or never touches
    // it.
    if (!QFileInfo(own).isFile() || !QFileInfo(from.filePath(name)).isFile() || sameFile(from.filePath(name), own))
      continue;
    QByteArray a, b;
    if (!readAll(own, b)) {
      *ok = false;  // cannot tell, so cannot keep it: it must not be replaced
      continue;
    }
    // A shipped file that cannot be read counts as a difference, so in doubt the user's list is
    // kept.
    if (!readAll(from.filePath(name), a) || a != b) changed.append(name);
  }
  if (changed.isEmpty()) return {};

  // A new folder, never one that is already there.
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QString folder = QDir::cleanPath(user) + QStringLiteral(".backup-") + stamp;
  // mkdir fails on an existing folder, which makes success proof that the name is new. After the
  // plain stamp come the endings -2 to -99; if none can be made, *ok turns false and the caller
  // leaves the lists alone.
  for (int n = 2; !QDir().mkdir(folder); ++n) {
    if (n > 99) {
      *ok = false;
      return {};
    }
    folder = QDir::cleanPath(user) + QStringLiteral(".backup-") + stamp + QStringLiteral("-%1").arg(n);
  }
  for (const QString& name : changed) {
    QByteArray bytes;
    // A failed copy clears *ok but the loop continues, saving as many lists as it can. The folder
    // is returned even then, so callers must check *ok as well.
    if (!readAll(mine.filePath(name), bytes) ||
        !writeCopy(QDir(folder).filePath(name), bytes, QFile::permissions(mine.filePath(name))))
      *ok = false;
  }
  return folder;
}

bool InstallProc() {
  QStringList failed;
  bool ok = DirCopyFiles3(ProgFolder + QStringLiteral("/Sys"), SysFolder, true, &failed);
  bool kept = true;
  const QString backup = BackupChangedLists(SysTblFolder, UsrTblFolder, &kept);
  // The notice tells the user that the edited lists are kept, so it is given only when every one
  // of them was saved.
  if (!backup.isEmpty() && kept) AddStartupNotice(BackupNotice(backup));
  if (kept) {
    // The copy stands left of && so that it runs even when the Sys files failed; ok remembers the
    // earlier failure.
    ok = DirCopyFiles3(SysTblFolder, UsrTblFolder, true, &failed) && ok;
  } else {
    // The user's lists could not be kept: they stay as they are.
    failed.append(QDir::toNativeSeparators(UsrTblFolder));
    ok = false;
  }
  if (!failed.isEmpty())
    AddStartupNotice(QStringLiteral("次のファイルをインストールできませんでした。次回の起動時にもう一度試みます。\n\n") +
                     failed.join(QLatin1Char('\n')));
  return ok;
}

QString MakeLeafFileName(const QString& version) {
  QString digits = version;
  digits.remove(QLatin1Char('.'));
  int number = 999;
  // Shorter numbers are filled up to three digits: "4" gives 400, "3.2.1" gives 321. An empty
  // version or one of more than three digits keeps 999.
  switch (digits.size()) {
    case 1: number = digits.toInt() * 100; break;
    case 2: number = digits.toInt() * 10; break;
    case 3: number = digits.toInt(); break;
    default: break;
  }
  return QStringLiteral("Leaf%1.txt").arg(number);
}

void MakeLeafFile(const QString& name) {
  // QSaveFile puts the file under its name only at commit, so a failed write leaves no marker and
  // the next start installs again.
  QSaveFile f(QDir(SysFolder).filePath(name));
  if (f.open(QIODevice::WriteOnly)) {
    f.write("GF-RD1\n");
    f.commit();
  }
}

void DeleteOldLeafFiles(const QString& keep) {
  QDir dir(SysFolder);
  const auto names = dir.entryList({QStringLiteral("Leaf*.txt")}, QDir::Files | QDir::Hidden | QDir::System);
  // The comparison ignores case, so leaf320.txt is kept when Leaf320.txt is asked for.
  for (const QString& name : names)
    if (name.compare(keep, Qt::CaseInsensitive) != 0) dir.remove(name);
}

bool InstallIfNewVersion() {
  LeafFile = MakeLeafFileName();
  // Only the marker's existence counts; its contents are not read.
  if (QFileInfo::exists(QDir(SysFolder).filePath(LeafFile))) return false;
  if (InstallProc()) {
    MakeLeafFile(LeafFile);
    DeleteOldLeafFiles(LeafFile);
  }
  return true;
}

void AddStartupNotice(const QString& text) { notices().append(text); }

QStringList TakeStartupNotices() {
  QStringList n;
  // The swap hands over the texts and leaves the shared list empty in one step, so no notice is
  // shown twice.
  n.swap(notices());
  return n;
}

QString BackupNotice(const QString& folder) {
  return QStringLiteral("単語リストを新しい版に更新しました。\n編集されていた単語リストは、次のフォルダーに保存してあります。\n\n") +
         QDir::toNativeSeparators(folder);
}

QStringList TableWarningMessages(const std::vector<TableWarning>& warnings) {
  QStringList out;
  for (const TableWarning& w : warnings) {
    const QString path = QDir::toNativeSeparators(QString::fromStdU16String(w.path.u16string()));
    switch (w.kind) {
      case TableWarning::kNoFolder:
        out << QStringLiteral("単語リストのフォルダーがありません。単語リストなしで変換します。\n%1").arg(path);
        break;
      case TableWarning::kNoLists:
        out << QStringLiteral("使える単語リストがありません。単語リストなしで変換します。\n%1").arg(path);
        break;
      case TableWarning::kNoUsableRow:
        out << QStringLiteral("単語リストに使える行がありません。\n%1").arg(path);
        break;
      case TableWarning::kUtf8:
        out << QStringLiteral("単語リストがUTF-8で保存されているため、読み込めません。UTF-16LEで保存してください。\n%1")
                   .arg(path);
        break;
      case TableWarning::kUtf16BE:
        out << QStringLiteral(
                   "単語リストがUTF-16BEで保存されているため、読み込めません。UTF-16LEで保存してください。\n%1")
                   .arg(path);
        break;
      case TableWarning::kNotUtf16:
        out << QStringLiteral("単語リストが既知の文字コード（UTF-16LE、UTF-16BE、UTF-8）のテキストではないため、読み込めません。UTF-16LEで保存してください。\n%1").arg(path);
        break;
      case TableWarning::kUnreadable:
        // Both values go into one arg call: with two chained calls, a "%2" inside the path would
        // be replaced by the reason.
        out << QStringLiteral("単語リストを読み込めません。\n%1\n理由：%2")
                   .arg(path, JapaneseReason(w.reason));
        break;
    }
  }
  return out;
}

namespace {

QString instanceFolder() {
  QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  // The lock and the socket both depend on this choice, so every start must arrive at the same
  // folder to find the running instance.
  if (dir.isEmpty()) dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return dir;
}

// The short name of a running process, or empty when it cannot be told.
QString processName(qint64 pid) {
  // Where there is no /proc, the open fails and the name stays empty, which heldByLiveInstance
  // takes as unknown.
  QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
  if (!comm.open(QIODevice::ReadOnly)) return {};
  return QString::fromLocal8Bit(comm.readAll()).trimmed();
}

// Whether the lock's holder is a live instance of this program on this host.
bool heldByLiveInstance(const QLockFile& lock) {
  qint64 pid = 0;
  QString host, app;
  if (!lock.getLockInfo(&pid, &host, &app) || pid <= 0) return false;  // empty or garbled
  // A process number means something only on its own host, so this comes before the process is
  // looked up.
  if (!host.isEmpty() && host != QSysInfo::machineHostName()) return false;
  // Signal 0 sends nothing and only tests that the process exists. Any error but ESRCH, such as
  // EPERM for another user's process, still means that it is there.
  if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return false;
  const QString name = processName(pid), mine = processName(QCoreApplication::applicationPid());
  // A process number may have been reused by another program, hence the name check. If either name
  // is unknown, the holder counts as live, so its lock is not taken away.
  return name.isEmpty() || mine.isEmpty() || name == mine;
}

}  // namespace

QString InstanceLockPath() { return instanceFolder() + QStringLiteral("/sorimal.lock"); }
QString InstanceSocketPath() { return instanceFolder() + QStringLiteral("/sorimal.socket"); }

bool TakeInstanceLock(QLockFile& lock) {
  lock.setStaleLockTime(0);  // never stale by age, only when no live instance holds it
  if (lock.tryLock(0)) return true;
  if (lock.error() != QLockFile::LockFailedError) return true;  // no lock to be had: run unguarded
  if (heldByLiveInstance(lock)) return false;
  lock.removeStaleLockFile();
  // Another start may take the lock between the removal and this try; then the result is false, as
  // for any live holder.
  return lock.tryLock(0) || lock.error() != QLockFile::LockFailedError;
}

QLocalServer* ListenForLaterStarts(QObject* parent, std::function<void()> show) {
  auto* server = new QLocalServer(parent);
  // Must be set before listen, which creates the socket with these access rights.
  server->setSocketOptions(QLocalServer::UserAccessOption);
  QLocalServer::removeServer(InstanceSocketPath());  // left by a program that died; we hold the lock
  // The caller gets a server object even when listening failed; later starts then cannot connect
  // to it.
  if (!server->listen(InstanceSocketPath())) return server;
  QObject::connect(server, &QLocalServer::newConnection, server, [server, show] {
    // One signal may stand for several waiting connections, so the queue is emptied each time.
    while (QLocalSocket* c = server->nextPendingConnection()) {
      QObject::connect(c, &QLocalSocket::disconnected, c, &QObject::deleteLater);
      // Runs before the reply, so "shown" tells the later start that the request was carried out.
      show();
      c->write("shown\n");
      c->flush();
      c->disconnectFromServer();
    }
  });
  return server;
}

bool AskRunningInstanceToShow() {
  QLocalSocket socket;
  socket.connectToServer(InstanceSocketPath());
  if (!socket.waitForConnected(3000)) return false;
  // The reply may arrive in pieces, so it waits for a full line, up to three seconds for each
  // piece. The newline that the server sends is what ends this loop.
  while (!socket.canReadLine())
    if (!socket.waitForReadyRead(3000)) return false;
  return socket.readLine().startsWith("shown");
}

}  // namespace sorimal
