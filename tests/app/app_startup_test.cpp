// Start-up: folders, the once-per-version copy of the shipped data, the
// settings file, the window's place, and the single running instance.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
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
  void leafFileNames_data();
  void leafFileNames();
  void folderThatCannotBeMadeIsReported();
  void foldersWithoutEnvironment();
  void settingsRoundTrip();
  void settingsThatCannotBeWritten();
  void settingsFiles_data();
  void settingsFiles();
  void windowPlace_data();
  void windowPlace();
  void secondInstanceEndsAtOnce();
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
  { UMainFrm first; }
  const QString edited = QStringLiteral("1,국물,국물\r\n");
  WriteList(box.tbl() + "/KRspecial.txt", edited);
  WriteText(box.prog() + "/Sys/added.html", "<p>");

  { UMainFrm second; }
  QFile list(box.tbl() + "/KRspecial.txt");
  QVERIFY(list.open(QIODevice::ReadOnly));
  QCOMPARE(list.size(), 2 + 2 * edited.size());
  list.close();
  QVERIFY(!QFile::exists(box.sys() + "/added.html"));

  // A new version (its marker is not there) installs again, over the edits.
  QFile::remove(box.sys() + "/Leaf320.txt");
  { UMainFrm third; }
  QVERIFY(QFile::exists(box.sys() + "/added.html"));
  QVERIFY(QFileInfo(box.tbl() + "/KRspecial.txt").size() != 2 + 2 * edited.size());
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
  // Start-up goes on; the lists are simply missing.
  UMainFrm window;
  QCOMPARE(window.windowTitle(), QStringLiteral("Sorimal"));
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
  QVERIFY(WriteRngFile());
  QCOMPARE(ReadText(RngFilePath()),
           QStringLiteral("FirstPageIndex,1\nKanaCorrect,7\nMainWidth,900\nMainLeft,30\nMainTop,-1\n"
                          "MainHeight,700\nGeki_h_Flg,0\nJi_Flg,1\nDV_S_Flg,0\nRMHTsuFlg,1\nHFstMuonFlg,1\n"
                          "HyojunFlg,1\nMainMaxFlg,1\n"));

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
  const QString lock = runtime.path() + "/sorimal.lock";

  QProcess first;
  first.setProcessEnvironment(env);
  first.start(SORIMAL_APP_PATH, {});
  QVERIFY(first.waitForStarted());
  QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(lock) && QFile::exists(box.sys() + "/Leaf320.txt"), 20000);

  QProcess second;
  second.setProcessEnvironment(env);
  second.start(SORIMAL_APP_PATH, {});
  QVERIFY(second.waitForFinished(10000));
  QCOMPARE(second.exitStatus(), QProcess::NormalExit);
  QCOMPARE(second.exitCode(), 0);
  QCOMPARE(first.state(), QProcess::Running);

  // A lock left by a program that was killed does not keep the next one out.
  first.kill();
  QVERIFY(first.waitForFinished(10000));
  QVERIFY(QFile::exists(lock));
  QProcess third;
  third.setProcessEnvironment(env);
  third.start(SORIMAL_APP_PATH, {});
  QVERIFY(third.waitForStarted());
  QVERIFY(!third.waitForFinished(1500));
  third.kill();
  third.waitForFinished(10000);
}

QTEST_MAIN(StartupTest)
#include "app_startup_test.moc"
