// Entry of the window program: one instance per user session, the folders,
// then the main window until it closes.
#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QLockFile>
#include <QStandardPaths>
#include <QTranslator>

#include "UMainFrm.h"
#include "startup.h"

namespace {

// The lock lives in the session's runtime folder; a lock left behind by a
// program that died is taken over (QLockFile sees that its process is gone).
QString lockPath() {
  QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dir.isEmpty()) dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return dir + QStringLiteral("/sorimal.lock");
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("sorimal"));
  // No display name: the window system would append it to every title, and
  // the dialogs are titled "Option" and "Information" alone.
  app.setApplicationVersion(sorimal::AppVersion());
  app.setDesktopFileName(QStringLiteral("sorimal"));

  QLockFile lock(lockPath());
  lock.setStaleLockTime(0);  // never stale by age, only when its process is gone
  if (!lock.tryLock(0)) return 0;  // already running: end quietly, leave it alone

  // Qt's own buttons and dialogs in Japanese, like the rest of the window.
  QTranslator qtJapanese;
  if (qtJapanese.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    app.installTranslator(&qtJapanese);
  app.setWindowIcon(QIcon(QStringLiteral(":/sorimal/sorimal.png")));

  sorimal::SetFolderVars();
  sorimal::UMainFrm window;
  window.show();
  return app.exec();
}
