// Entry of the window program: one instance per user session, the folders,
// then the main window until it closes.
#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QLockFile>
#include <QTranslator>

#include "UMainFrm.h"
#include "startup.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("sorimal"));
  // No display name: the window system would append it to every title, and
  // the dialogs are titled "Option" and "Information" alone.
  app.setApplicationVersion(sorimal::AppVersion());
  app.setDesktopFileName(QStringLiteral("sorimal"));

  // One window per user: a later start brings the running one to the front
  // and ends. A lock that no live instance holds is taken over.
  QLockFile lock(sorimal::InstanceLockPath());
  if (!sorimal::TakeInstanceLock(lock)) {
    sorimal::AskRunningInstanceToShow();
    return 0;
  }

  // Qt's own buttons and dialogs in Japanese, like the rest of the window.
  QTranslator qtJapanese;
  if (qtJapanese.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    app.installTranslator(&qtJapanese);
  app.setWindowIcon(QIcon(QStringLiteral(":/sorimal/sorimal.png")));

  sorimal::SetFolderVars();
  sorimal::UMainFrm window;
  sorimal::ListenForLaterStarts(&app, [&window] {
    if (window.isMinimized()) window.showNormal();
    window.show();
    window.raise();
    window.activateWindow();
  });
  window.show();
  return app.exec();
}
