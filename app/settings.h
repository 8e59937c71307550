// Sorimal.rng: the window's place, size and maximised state, the page shown,
// the kana enlargement, the six pronunciation options, the two of speaking
// and the folder of the last study sheet saved, kept between runs as
// "key,value" lines. A file without the newer keys (MainHeight, HyojunFlg,
// MainMaxFlg, TsvFolder, YomiageSlowFlg, YomiageGenbunFlg) loads as before;
// those settings keep their start values.
#pragma once

#include <QString>
#include <vector>

#include "rule_tables.h"

namespace sorimal {

// SysFolder/Sorimal.rng.
QString RngFilePath();

// The value of key: the second field of the first line that splits into
// exactly two fields and whose first field is key; empty when there is none.
QString GetRngInfo(const std::vector<Row>& lines, const QString& key);

// Reads the file, if there is one, and overrides the settings it names. A
// value that is not a decimal integer leaves the setting as it was.
void ReadRngFile();
// Writes the settings, the folder of the study sheet once there is one
// (whole file to a temporary name, then renamed). The window settings are
// written as they are: the window puts its current place and size into them
// first.
bool WriteRngFile();

}  // namespace sorimal
