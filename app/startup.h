// Start-up of the window program: the folders, the once-per-version copy of
// the shipped data into the user's folders, and the window-wide settings that
// live between runs.
#pragma once

#include <QString>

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

// Works out the folders from APPDATA and PROGRAMFILES (or the platform's own
// places when they are not set) and creates the two user folders; a folder
// that cannot be made is reported and start-up goes on.
void SetFolderVars();

// Gives the window settings their start values (the engine's own are set by
// InitEngine).
void InitWindowVars();

// Copies the shipped Sys and Tbl files into the user folders, overwriting.
void InstallProc();
// Copies the files (not the subfolders) of source into target; a file that
// cannot be copied is skipped. Nothing happens unless both folders exist.
void DirCopyFiles3(const QString& source, const QString& target, bool overwrite);

// "Leaf" + the version without its points as a three-digit number + ".txt":
// 3.2 gives Leaf320.txt, 10.2.1 (too long) Leaf999.txt.
QString MakeLeafFileName(const QString& version = AppVersion());
// Writes the one-line marker file name into SysFolder.
void MakeLeafFile(const QString& name);
// Deletes every Leaf*.txt in SysFolder but keep.
void DeleteOldLeafFiles(const QString& keep);

// Runs the installation when this version's marker is missing: copy, write
// the marker, remove the markers of other versions. True when it ran.
bool InstallIfNewVersion();

}  // namespace sorimal
