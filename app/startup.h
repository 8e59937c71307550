// Start-up of the window program: the folders, the once-per-version copy of
// the shipped data into the user's folders, and the window-wide settings that
// live between runs.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "rule_tables.h"

class QLocalServer;
class QLockFile;
class QObject;

namespace sorimal {

// The program's version as shown to the user ("3.2").
QString AppVersion();

// Folders, set once by SetFolderVars (separators are '/').
extern QString SysFolder;     // the user's copy of the help pages, style sheet, logo; report and settings
extern QString UsrTblFolder;  // the user's copy of the word lists, the ones the engine reads
extern QString ProgFolder;    // the installed data (Sys and Tbl below it)
extern QString SysTblFolder;  // ProgFolder/Tbl
extern QString LeafFile;      // name of the version marker in SysFolder

// Window settings kept in Sorimal.rng.
extern int FirstPageIndex;  // page shown at start: 0 one line, 1 several lines
extern int KanaCorrect;     // kana enlargement, 0..10
extern int MainLeft, MainTop, MainWidth;  // -1: nothing saved
extern int MainHeight;      // -1: nothing saved
extern bool MainMaxFlg;     // the window was closed maximised (the four above are its normal place)
extern bool NoWriteFlg;     // true after a reset: the settings are not written at exit
extern bool YomiageSlowFlg;    // the speak buttons speak slowly (ゆっくり) rather than at the normal rate
extern bool YomiageGenbunFlg;  // they speak the text as written rather than its reading Hangul
extern QString TsvFolder;   // the folder of the last study sheet saved; empty: none yet

// Works out the folders from APPDATA and PROGRAMFILES (or the platform's own
// places when they are not set) and creates the two user folders; a folder
// that cannot be made is reported and start-up goes on.
void SetFolderVars();

// Gives the window settings their start values (the engine's own are set by
// InitEngine).
void InitWindowVars();

// Copies the shipped Sys and Tbl files into the user folders, overwriting;
// lists the user changed are first kept in a backup folder (BackupChangedLists).
// True when every file is in place.
bool InstallProc();
// Copies the files (not the subfolders) of source into target. Each file is
// written whole to a new temporary name in target and then renamed over the
// old one, so nothing is ever deleted first; a file that is the target
// itself (same device and inode: a shared or linked folder) is left alone.
// Nothing happens unless both folders exist. True unless a copy failed; the
// names of the files that failed are added to *failed.
bool DirCopyFiles3(const QString& source, const QString& target, bool overwrite, QStringList* failed = nullptr);
// Before the shipped lists replace the user's: copies every user list that
// differs from the shipped one of the same name into a new folder
// user + ".backup-YYYYMMDD-HHMMSS" beside it. Returns that folder, or an empty
// string when no list differs; *ok is false when the backup could not be made
// (then the lists must not be replaced).
QString BackupChangedLists(const QString& shipped, const QString& user, bool* ok);

// "Leaf" + the version without its points as a three-digit number + ".txt":
// 3.2 gives Leaf320.txt, 10.2.1 (too long) Leaf999.txt.
QString MakeLeafFileName(const QString& version = AppVersion());
// Writes the one-line marker file name into SysFolder.
void MakeLeafFile(const QString& name);
// Deletes every Leaf*.txt in SysFolder but keep.
void DeleteOldLeafFiles(const QString& keep);

// Runs the installation when this version's marker is missing: copy, then,
// only when every file was installed, write the marker and remove the
// markers of other versions (else the next start tries again). True when it
// ran.
bool InstallIfNewVersion();

// Messages for the user gathered during start-up (where the backup of the
// user's lists is, files that could not be installed); the window shows
// them once it is up. TakeStartupNotices empties the list.
void AddStartupNotice(const QString& text);
QStringList TakeStartupNotices();
// The notice about a backup folder.
QString BackupNotice(const QString& folder);

// The word-list warnings of the engine (CheckTableFolder) in Japanese, one
// paragraph each.
QStringList TableWarningMessages(const std::vector<TableWarning>& warnings);

// One running window per user. The lock file and the local socket live in
// the session's runtime folder.
QString InstanceLockPath();
QString InstanceSocketPath();
// Takes the lock. A lock that cannot be tied to a live instance of this
// program (empty or garbled, from another host, its process gone or running
// something else) is taken over. False when a live instance holds it.
bool TakeInstanceLock(QLockFile& lock);
// For the running window: each later start that connects brings it to the
// front through show.
QLocalServer* ListenForLaterStarts(QObject* parent, std::function<void()> show);
// For a later start: asks the running window to come to the front; true when
// it answered.
bool AskRunningInstanceToShow();

}  // namespace sorimal
