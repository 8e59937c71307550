// Start-up: folders, the once-per-version copy of the shipped data, the
// settings file, the window's place, and the single running instance.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "UMainFrm.h"
#include "app_test_support.h"
#include "driver.h"
#include "report.h"
#include "rule_tables.h"
#include "settings.h"
#include "startup.h"

using namespace sorimal;
using namespace sorimal_test;

class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  void firstStartInstallsDataAndMarker();
  void sameVersionCopiesNothingNewVersionCopiesAgain();
  void installedFolderIsTheUserFolder_data();
  void installedFolderIsTheUserFolder();
  void shippedFileThatCannotBeReadLeavesTheUsersCopy();
  void listWarningsAndStatus();
  void leafFileNames_data();
  void leafFileNames();
  void folderThatCannotBeMadeIsReported();
  void foldersWithoutEnvironment();
  void settingsRoundTrip();
  void settingsThatCannotBeWritten();
  void settingsFiles_data();
  void settingsFiles();
  void settingsThatAreNotAPlainSmallFile_data();
  void settingsThatAreNotAPlainSmallFile();
  void windowPlace_data();
  void windowPlace();
  void secondInstanceEndsAtOnce();
  void lockNoLiveInstanceHolds_data();
  void lockNoLiveInstanceHolds();
};

void StartupTest::firstStartInstallsDataAndMarker() {
  Sandbox box;
  WriteText(box.sys() + "/Leaf310.txt", "GF-RD1\n");  // an older version's marker
  WriteText(box.prog() + "/Sys/img/picture.png", "x");  // subfolders are not copied
  QVERIFY(QFileInfo(box.sys()).isDir());
  QVERIFY(QFileInfo(box.tbl()).isDir());

  UMainFrm window;
  QCOMPARE(ReadText(box.sys() + "/Leaf320.txt").trimmed(), QStringLiteral("GF-RD1"));
  QVERIFY(!QFile::exists(box.sys() + "/Leaf310.txt"));
  QVERIFY(QFile::exists(box.sys() + "/banebo3.css"));
  QVERIFY(QFile::exists(box.sys() + "/logo_8A.png"));
  QVERIFY(!QFile::exists(box.sys() + "/img"));
  QVERIFY(QFile::exists(box.tbl() + "/KRspecial.txt"));
  QVERIFY(box.warnings.isEmpty());

  // The engine reads the user's copies and writes the report beside them.
  QCOMPARE(QString::fromStdU16String(KRspecialFile.u16string()), box.tbl() + "/KRspecial.txt");
  QCOMPARE(QString::fromStdU16String(WorkHTMLFile.u16string()), box.sys() + "/StepFile.html");
}

void StartupTest::sameVersionCopiesNothingNewVersionCopiesAgain() {
  Sandbox box;
  WriteList(box.prog() + "/Tbl/NInsert.txt", QStringLiteral("1,\"솜 이불\",솜니불\r\n"));
  { UMainFrm first; }
  const QString edited = QStringLiteral("1,국물,국물\r\n");
  WriteList(box.tbl() + "/KRspecial.txt", edited);
  WriteList(box.tbl() + "/Mine.txt", edited);  // a list of the user's own
  WriteText(box.prog() + "/Sys/added.html", "<p>");

  { UMainFrm second; }
  QFile list(box.tbl() + "/KRspecial.txt");
  QVERIFY(list.open(QIODevice::ReadOnly));
  QCOMPARE(list.size(), 2 + 2 * edited.size());
  list.close();
  QVERIFY(!QFile::exists(box.sys() + "/added.html"));
  QCoreApplication::processEvents();
  QCOMPARE(box.warnings, QStringList());

  // A new version (its marker is not there) installs again, over the edits,
  // after keeping the edited list (and only that) in a dated folder beside
  // the lists; the window says where, once.
  const QByteArray before = [&] {
    QFile f(box.tbl() + "/KRspecial.txt");
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  QFile::remove(box.sys() + "/Leaf320.txt");
  {
    UMainFrm third;
    QTRY_COMPARE(box.warnings.size(), 1);
  }
  QVERIFY(QFile::exists(box.sys() + "/added.html"));
  QVERIFY(QFileInfo(box.tbl() + "/KRspecial.txt").size() != 2 + 2 * edited.size());
  const QStringList backups =
      QDir(box.appData() + "/Tessolar/Sorimal").entryList({"Tbl.backup-*"}, QDir::Dirs, QDir::Name);
  QCOMPARE(backups.size(), 1);
  QVERIFY2(QRegularExpression("^Tbl\\.backup-\\d{8}-\\d{6}$").match(backups[0]).hasMatch(), qPrintable(backups[0]));
  const QString backup = box.appData() + "/Tessolar/Sorimal/" + backups[0];
  QCOMPARE(QDir(backup).entryList(QDir::Files), QStringList{"KRspecial.txt"});
  QFile kept(backup + "/KRspecial.txt");
  QVERIFY(kept.open(QIODevice::ReadOnly));
  QCOMPARE(kept.readAll(), before);
  QCOMPARE(box.warnings, QStringList{BackupNotice(backup)});
  QVERIFY(box.warnings[0].contains(QDir::toNativeSeparators(backup)));
  QVERIFY(QFile::exists(box.tbl() + "/Mine.txt"));
  QVERIFY(QFile::exists(box.sys() + "/Leaf320.txt"));
}

// The user's folders are the installed ones (the same folder, or links to
// it): installing copies nothing onto itself and deletes nothing.
void StartupTest::installedFolderIsTheUserFolder_data() {
  QTest::addColumn<bool>("linked");
  QTest::newRow("APPDATA equal to PROGRAMFILES") << false;
  QTest::newRow("user folders linked to the installed ones") << true;
}

void StartupTest::installedFolderIsTheUserFolder() {
  QFETCH(bool, linked);
  Sandbox box;
  if (linked) {
    QVERIFY(QDir(box.sys()).removeRecursively() && QDir(box.tbl()).removeRecursively());
    QVERIFY(QFile::link(box.prog() + "/Sys", box.sys()));
    QVERIFY(QFile::link(box.prog() + "/Tbl", box.tbl()));
  } else {
    qputenv("PROGRAMFILES", box.appData().toLocal8Bit());
    SetFolderVars();
    WriteText(box.sys() + "/banebo3.css", "p { margin: 0 }\n");
    WriteList(box.tbl() + "/KRspecial.txt", QStringLiteral("1,밥보,밥뽀\r\n"));
  }
  const qint64 listSize = QFileInfo(box.tbl() + "/KRspecial.txt").size();
  QVERIFY(listSize > 2);
  { UMainFrm window; }
  QCOMPARE(ReadText(box.sys() + "/banebo3.css"), QStringLiteral("p { margin: 0 }\n"));
  QCOMPARE(QFileInfo(box.tbl() + "/KRspecial.txt").size(), listSize);
  QVERIFY(QFile::exists(box.sys() + "/Leaf320.txt"));
  QCOMPARE(QDir(box.tbl()).entryList(QDir::Files).size(), 1);  // no temporary file left
}

// One shipped list cannot be read during an upgrade: the user's copy of it
// stays, the others are installed, the marker is not written (so the next
// start tries again) and the window names the file.
void StartupTest::shippedFileThatCannotBeReadLeavesTheUsersCopy() {
  Sandbox box;
  { UMainFrm first; }
  const QString mine = QStringLiteral("1,\"솜 이불\",솜니불\r\n"), shipped = QStringLiteral("1,밥보,밥뽀\r\n1,국,국\r\n");
  WriteList(box.tbl() + "/NInsert.txt", mine);
  QVERIFY(QFile::link(box.prog() + "/Tbl/gone.txt", box.prog() + "/Tbl/NInsert.txt"));
  WriteList(box.prog() + "/Tbl/KRspecial.txt", shipped);
  QFile::remove(box.sys() + "/Leaf320.txt");
  {
    UMainFrm second;
    QTRY_VERIFY(!box.warnings.isEmpty());
  }
  QCOMPARE(QFileInfo(box.tbl() + "/NInsert.txt").size(), 2 + 2 * mine.size());
  QCOMPARE(QFileInfo(box.tbl() + "/KRspecial.txt").size(), 2 + 2 * shipped.size());
  QVERIFY(!QFile::exists(box.sys() + "/Leaf320.txt"));
  QVERIFY2(box.warnings.join('\n').contains(QDir::toNativeSeparators(box.tbl() + "/NInsert.txt")),
           qPrintable(box.warnings.join('\n')));
}

// The window names a list that gives nothing, once, and its title shows
// when it converts without any list.
void StartupTest::listWarningsAndStatus() {
  Sandbox box;
  WriteText(box.prog() + "/Tbl/KRspecial.txt", "1,밥보,밥뽀\r\n");  // UTF-8
  {
    UMainFrm window;
    QTRY_COMPARE(box.warnings.size(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(box.warnings.size(), 1);
    const QString list = QDir::toNativeSeparators(box.tbl() + "/KRspecial.txt");
    QVERIFY2(box.warnings[0].contains(list) && box.warnings[0].contains("UTF-8"), qPrintable(box.warnings[0]));
    QVERIFY2(box.warnings[0].contains("単語リストなしで変換します"), qPrintable(box.warnings[0]));
    QCOMPARE(window.windowTitle(), QStringLiteral("Sorimal（単語リストなし）"));
    // Mended while the window runs: the next conversion reads it, and the
    // title says so.
    WriteList(box.tbl() + "/KRspecial.txt", QStringLiteral("1,밥보,밥뽀\r\n"));
    window.Convert();
    QCOMPARE(window.windowTitle(), QStringLiteral("Sorimal"));
  }
  QCOMPARE(TableWarningMessages({{TableWarning::kUtf16BE, "/x/NInsert.txt", {}}}),
           QStringList{"単語リストがUTF-16BEで保存されているため、読み込めません。UTF-16LEで保存してください。\n"
                       "/x/NInsert.txt"});
}

void StartupTest::leafFileNames_data() {
  QTest::addColumn<QString>("version");
  QTest::addColumn<QString>("name");
  QTest::newRow("3.2") << "3.2" << "Leaf320.txt";
  QTest::newRow("one digit") << "4" << "Leaf400.txt";
  QTest::newRow("three digits") << "1.2.3" << "Leaf123.txt";
  QTest::newRow("too long") << "10.2.1" << "Leaf999.txt";
  QTest::newRow("empty") << "" << "Leaf999.txt";
}

void StartupTest::leafFileNames() {
  QFETCH(QString, version);
  QFETCH(QString, name);
  QCOMPARE(MakeLeafFileName(version), name);
}

void StartupTest::folderThatCannotBeMadeIsReported() {
  Sandbox box;
  // A file where a folder should be: no one, not even root, can make the
  // folders below it.
  WriteText(box.appData() + "/blocked", "");
  qputenv("APPDATA", (box.appData() + "/blocked").toLocal8Bit());
  SetFolderVars();
  const QString base = QDir::toNativeSeparators(box.appData() + "/blocked/Tessolar/Sorimal");
  QCOMPARE(box.warnings, (QStringList{base + QDir::separator() + "Sysが作れませんでした。",
                                      base + QDir::separator() + "Tblが作れませんでした。"}));
  // Start-up goes on; the lists are missing, and the title says so.
  UMainFrm window;
  QCOMPARE(window.windowTitle(), QStringLiteral("Sorimal（単語リストなし）"));
}

void StartupTest::foldersWithoutEnvironment() {
  Sandbox box;
  QTemporaryDir home;
  qunsetenv("APPDATA");
  qunsetenv("PROGRAMFILES");
  qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
  SetFolderVars();
  QCOMPARE(SysFolder, home.path() + "/Tessolar/Sorimal/Sys");
  QCOMPARE(UsrTblFolder, home.path() + "/Tessolar/Sorimal/Tbl");
  QVERIFY(QFileInfo(UsrTblFolder).isDir());
  // Run from the build folder, the shipped data is the source tree's.
  QCOMPARE(ProgFolder, QDir::cleanPath(SORIMAL_SOURCE_DATA_DIR));
  QCOMPARE(SysTblFolder, ProgFolder + "/Tbl");
  qunsetenv("XDG_DATA_HOME");
}

void StartupTest::settingsRoundTrip() {
  Sandbox box;
  InitEngine();
  InitWindowVars();
  FirstPageIndex = 1;
  KanaCorrect = 7;
  MainWidth = 900;
  MainLeft = 30;
  MainTop = -1;
  MainHeight = 700;
  Geki_h_Flg = false;
  Ji_Flg = true;
  DV_S_Flg = false;
  RMHTsuFlg = true;
  HFstMuonFlg = true;
  HyojunFlg = true;
  MainMaxFlg = true;
  YomiageSlowFlg = true;
  YomiageGenbunFlg = false;
  QVERIFY(WriteRngFile());
  QCOMPARE(ReadText(RngFilePath()),
           QStringLiteral("FirstPageIndex,1\nKanaCorrect,7\nMainWidth,900\nMainLeft,30\nMainTop,-1\n"
                          "MainHeight,700\nGeki_h_Flg,0\nJi_Flg,1\nDV_S_Flg,0\nRMHTsuFlg,1\nHFstMuonFlg,1\n"
                          "HyojunFlg,1\nMainMaxFlg,1\nYomiageSlowFlg,1\nYomiageGenbunFlg,0\n"));

  InitEngine();
  InitWindowVars();
  ReadRngFile();
  QCOMPARE(FirstPageIndex, 1);
  QCOMPARE(KanaCorrect, 7);
  QCOMPARE(MainWidth, 900);
  QCOMPARE(MainLeft, 30);
  QCOMPARE(MainTop, -1);
  QCOMPARE(MainHeight, 700);
  QCOMPARE(Geki_h_Flg, false);
  QCOMPARE(Ji_Flg, true);
  QCOMPARE(DV_S_Flg, false);
  QCOMPARE(RMHTsuFlg, true);
  QCOMPARE(HFstMuonFlg, true);
  QCOMPARE(HyojunFlg, true);
  QCOMPARE(MainMaxFlg, true);
  QCOMPARE(YomiageSlowFlg, true);
  QCOMPARE(YomiageGenbunFlg, false);
}

// A folder in the settings file's place: the write fails without a crash and
// leaves the folder and what is in it alone; a later start reads start values.
void StartupTest::settingsThatCannotBeWritten() {
  Sandbox box;
  InitEngine();
  InitWindowVars();
  QVERIFY(QDir().mkpath(RngFilePath()));
  WriteText(RngFilePath() + "/keep.txt", "x");
  KanaCorrect = 7;
  QVERIFY(!WriteRngFile());
  QVERIFY(QFileInfo(RngFilePath()).isDir());
  QCOMPARE(ReadText(RngFilePath() + "/keep.txt"), QStringLiteral("x"));
  KanaCorrect = 0;
  ReadRngFile();
  QCOMPARE(KanaCorrect, 0);
}

// What a file changes, written as the settings that differ from the start
// values: "KanaCorrect=4 Geki_h_Flg=0".
static QString changedSettings() {
  QStringList out;
  auto num = [&](const char* key, int v, int start) {
    if (v != start) out << QStringLiteral("%1=%2").arg(key).arg(v);
  };
  num("FirstPageIndex", FirstPageIndex, 0);
  num("KanaCorrect", KanaCorrect, 0);
  num("MainWidth", MainWidth, -1);
  num("MainLeft", MainLeft, -1);
  num("MainTop", MainTop, -1);
  num("MainHeight", MainHeight, -1);
  num("Geki_h_Flg", Geki_h_Flg, 1);
  num("Ji_Flg", Ji_Flg, 1);
  num("DV_S_Flg", DV_S_Flg, 1);
  num("RMHTsuFlg", RMHTsuFlg, 1);
  num("HFstMuonFlg", HFstMuonFlg, 0);
  num("HyojunFlg", HyojunFlg, 0);
  num("MainMaxFlg", MainMaxFlg, 0);
  return out.join(' ');
}

void StartupTest::settingsFiles_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<QString>("changed");
  QTest::newRow("one key alone") << QByteArray("KanaCorrect,4\n") << "KanaCorrect=4";
  QTest::newRow("only 1 means on") << QByteArray("Geki_h_Flg,2\nJi_Flg,1\n") << "Geki_h_Flg=0";
  QTest::newRow("blank after the comma") << QByteArray("MainLeft, 10\r\n") << "MainLeft=10";
  QTest::newRow("three fields ignored") << QByteArray("MainLeft,10,5\n") << "";
  QTest::newRow("not a number") << QByteArray("KanaCorrect,four\nMainTop,12px\nHFstMuonFlg,yes\n") << "";
  QTest::newRow("empty value") << QByteArray("KanaCorrect,\n") << "";
  QTest::newRow("first line wins") << QByteArray("KanaCorrect,3\nKanaCorrect,7\n") << "KanaCorrect=3";
  QTest::newRow("two-field line after a longer one")
      << QByteArray("KanaCorrect,1,2\nKanaCorrect,5\n") << "KanaCorrect=5";
  QTest::newRow("keys are case-sensitive") << QByteArray("kanacorrect,5\nMAINTOP,9\n") << "";
  QTest::newRow("quoted value") << QByteArray("MainWidth,\"800\"\n") << "MainWidth=800";
  QTest::newRow("negative and unknown keys") << QByteArray("Colour,3\nMainTop,-20\n") << "MainTop=-20";
  QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF" "FirstPageIndex,1\n") << "FirstPageIndex=1";
  QTest::newRow("UTF-16 mark") << QByteArray("\xFF\xFE" "H\0F\0s\0t\0M\0u\0o\0n\0F\0l\0g\0,\0" "1\0", 28)
                               << "HFstMuonFlg=1";
}

void StartupTest::settingsFiles() {
  QFETCH(QByteArray, file);
  QFETCH(QString, changed);
  Sandbox box;
  InitEngine();
  InitWindowVars();
  ReadRngFile();  // no file: the start values stay
  QCOMPARE(changedSettings(), QString());
  WriteText(RngFilePath(), file);
  ReadRngFile();
  QCOMPARE(changedSettings(), changed);
}

// A settings file that is no plain file or is too big: the start values
// are used, the start neither stops nor hangs, and the file is left alone.
void StartupTest::settingsThatAreNotAPlainSmallFile_data() {
  QTest::addColumn<QString>("kind");
  QTest::newRow("link to an endless device") << "device";
  QTest::newRow("named pipe") << "fifo";
  QTest::newRow("over 64 KiB") << "large";
}

void StartupTest::settingsThatAreNotAPlainSmallFile() {
  QFETCH(QString, kind);
  Sandbox box;
  InitEngine();
  InitWindowVars();
  const QByteArray path = QFile::encodeName(RngFilePath());
  if (kind == "device") QVERIFY(QFile::link("/dev/zero", RngFilePath()));
  if (kind == "fifo") QCOMPARE(::mkfifo(path.constData(), 0600), 0);
  if (kind == "large") WriteText(RngFilePath(), "KanaCorrect,4\n" + QByteArray(70000, ' '));
  ReadRngFile();
  QCOMPARE(changedSettings(), QString());
  KanaCorrect = 5;
  if (kind != "large") {
    QVERIFY(!WriteRngFile());
    struct stat st {};
    QCOMPARE(::lstat(path.constData(), &st), 0);
    QVERIFY(kind == "device" ? S_ISLNK(st.st_mode) : S_ISFIFO(st.st_mode));
  }
}

void StartupTest::windowPlace_data() {
  QTest::addColumn<int>("left");
  QTest::addColumn<int>("top");
  QTest::addColumn<QPoint>("placed");
  // Screen 1280 by 1024 at the origin and a second one to its right; the
  // window is 800 by 600.
  QTest::newRow("nothing saved: centred") << -1 << -1 << QPoint(240, 212);
  QTest::newRow("saved place") << 100 << 50 << QPoint(100, 50);
  QTest::newRow("edge at 0 counts as unsaved") << 0 << 50 << QPoint(240, 50);
  QTest::newRow("on the second screen") << 1500 << 100 << QPoint(1500, 100);
  QTest::newRow("far off every screen") << 9000 << 7000 << QPoint(240, 212);
  QTest::newRow("title bar below the screens") << 100 << 1010 << QPoint(240, 212);
}

void StartupTest::windowPlace() {
  QFETCH(int, left);
  QFETCH(int, top);
  QFETCH(QPoint, placed);
  const QRect primary(0, 0, 1280, 1024);
  const QList<QRect> screens{primary, QRect(1280, 0, 1920, 1080)};
  QCOMPARE(PlaceMainWindow(left, top, QSize(800, 600), primary, screens).topLeft(), placed);
}

void StartupTest::secondInstanceEndsAtOnce() {
  Sandbox box;
  QTemporaryDir runtime;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_RUNTIME_DIR", runtime.path());
  env.insert("QT_QPA_PLATFORM", "offscreen");
  const QString lock = runtime.path() + "/sorimal.lock", socket = runtime.path() + "/sorimal.socket";

  QProcess first;
  first.setProcessEnvironment(env);
  first.start(SORIMAL_APP_PATH, {});
  QVERIFY(first.waitForStarted());
  QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socket) && QFile::exists(box.sys() + "/Leaf320.txt"), 20000);
  QVERIFY(QFile::exists(lock));

  QProcess second;
  second.setProcessEnvironment(env);
  second.start(SORIMAL_APP_PATH, {});
  QVERIFY(second.waitForFinished(10000));
  QCOMPARE(second.exitStatus(), QProcess::NormalExit);
  QCOMPARE(second.exitCode(), 0);
  QCOMPARE(first.state(), QProcess::Running);

  // What a later start asks of the running window: to come to the front.
  QLocalSocket ask;
  ask.connectToServer(socket);
  QVERIFY(ask.waitForConnected(5000));
  QTRY_VERIFY_WITH_TIMEOUT(ask.canReadLine(), 10000);
  QCOMPARE(ask.readLine(), QByteArray("shown\n"));

  // A lock left by a program that was killed does not keep the next one out.
  first.kill();
  QVERIFY(first.waitForFinished(10000));
  QVERIFY(QFile::exists(lock));
  QProcess third;
  third.setProcessEnvironment(env);
  third.start(SORIMAL_APP_PATH, {});
  QVERIFY(third.waitForStarted());
  QTRY_VERIFY_WITH_TIMEOUT(ReadText(lock).startsWith(QString::number(third.processId()) + "\n") ||
                               third.state() != QProcess::Running,
                           20000);
  QCOMPARE(third.state(), QProcess::Running);
  third.kill();
  third.waitForFinished(10000);
}

// A lock file that no live instance of the program holds is taken over:
// the program starts, takes the lock and listens for later starts.
void StartupTest::lockNoLiveInstanceHolds_data() {
  QTest::addColumn<QByteArray>("content");
  const QByteArray host = QSysInfo::machineHostName().toUtf8();
  QTest::newRow("empty (a crash between create and write)") << QByteArray();
  QTest::newRow("garbage") << QByteArray("\x01\x02 not a lock\n");
  QTest::newRow("another host") << QByteArray("1\nsorimal\nelsewhere.invalid\n");
  QTest::newRow("a process that is gone") << "999999999\nsorimal\n" + host + "\n";
  QTest::newRow("a process of another program") << "1\nsorimal\n" + host + "\n";
}

void StartupTest::lockNoLiveInstanceHolds() {
  QFETCH(QByteArray, content);
  Sandbox box;
  QTemporaryDir runtime;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_RUNTIME_DIR", runtime.path());
  env.insert("QT_QPA_PLATFORM", "offscreen");
  const QString lock = runtime.path() + "/sorimal.lock";
  WriteText(lock, content);

  QProcess app;
  app.setProcessEnvironment(env);
  app.start(SORIMAL_APP_PATH, {});
  QVERIFY(app.waitForStarted());
  QTRY_VERIFY_WITH_TIMEOUT(
      QFile::exists(runtime.path() + "/sorimal.socket") || app.state() != QProcess::Running, 20000);
  QCOMPARE(app.state(), QProcess::Running);
  QVERIFY(ReadText(lock).startsWith(QString::number(app.processId()) + "\n"));
  app.kill();
  app.waitForFinished(10000);
}

QTEST_MAIN(StartupTest)
#include "app_startup_test.moc"
