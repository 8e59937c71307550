#include "settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QUrl>

#include "driver.h"
#include "startup.h"

namespace sorimal {
namespace {

struct IntSetting {
  const char* key;
  int* value;
};
struct FlagSetting {
  const char* key;
  bool* value;
};

// The order in which the settings are written.
const IntSetting kInts[] = {
    {"FirstPageIndex", &FirstPageIndex}, {"KanaCorrect", &KanaCorrect}, {"MainWidth", &MainWidth},
    {"MainLeft", &MainLeft},             {"MainTop", &MainTop},           {"MainHeight", &MainHeight},
};
const FlagSetting kFlags[] = {
    {"Geki_h_Flg", &Geki_h_Flg}, {"Ji_Flg", &Ji_Flg},           {"DV_S_Flg", &DV_S_Flg},
    {"RMHTsuFlg", &RMHTsuFlg},   {"HFstMuonFlg", &HFstMuonFlg}, {"HyojunFlg", &HyojunFlg},
    {"MainMaxFlg", &MainMaxFlg}, {"YomiageSlowFlg", &YomiageSlowFlg}, {"YomiageGenbunFlg", &YomiageGenbunFlg},
};
struct TextSetting {
  const char* key;
  QString* value;
};
// Folders are written percent-encoded (UTF-8): the file stays ASCII, and a
// space or comma in a folder name does not split the line into more fields.
const TextSetting kTexts[] = {
    {"TsvFolder", &TsvFolder},
};

// The file is written in the 8-bit system encoding (it is all ASCII); a
// byte-order mark, when there is one, says how it was written instead.
QString decodeRng(const QByteArray& bytes) {
  const auto encoding = QStringConverter::encodingForData(bytes);
  QStringDecoder decode(encoding.value_or(QStringConverter::System), QStringConverter::Flag::Stateless);
  QString text = decode(bytes);
  if (!text.isEmpty() && text.front() == QChar(0xFEFF)) text.remove(0, 1);
  return text;
}

bool toInt(const QString& text, int& out) {
  bool ok = false;
  const int v = text.toInt(&ok, 10);
  if (ok) out = v;
  return ok;
}

}  // namespace

QString RngFilePath() { return QDir(SysFolder).filePath(QStringLiteral("Sorimal.rng")); }

QString GetRngInfo(const std::vector<Row>& lines, const QString& key) {
  const std::u16string k = key.toStdU16String();
  for (const Row& row : lines)
    if (row.size() == 2 && row[0] == k) return QString::fromStdU16String(row[1]);
  return {};
}

void ReadRngFile() {
  // Ten short lines. Anything but a plain file of modest size (a device that
  // never ends, a pipe that blocks, a huge file) is not ours: the start
  // values stay and the file is left alone.
  constexpr qint64 kRngSizeLimit = 64 * 1024;
  const QFileInfo info(RngFilePath());
  if (!info.isFile() || info.size() > kRngSizeLimit) return;
  QFile f(RngFilePath());
  if (!f.open(QIODevice::ReadOnly)) return;
  const QByteArray bytes = f.read(kRngSizeLimit + 1);
  if (bytes.size() > kRngSizeLimit) return;
  const std::vector<Row> lines = ParseTableText(decodeRng(bytes).toStdU16String());
  for (const auto& s : kInts) {
    const QString v = GetRngInfo(lines, QLatin1String(s.key));
    if (!v.isEmpty()) toInt(v, *s.value);
  }
  for (const auto& s : kFlags) {
    const QString v = GetRngInfo(lines, QLatin1String(s.key));
    int n = 0;
    if (!v.isEmpty() && toInt(v, n)) *s.value = n == 1;
  }
  for (const auto& s : kTexts) {
    const QString v = GetRngInfo(lines, QLatin1String(s.key));
    if (!v.isEmpty()) *s.value = QUrl::fromPercentEncoding(v.toLatin1());
  }
}

bool WriteRngFile() {
  QByteArray text;
  for (const auto& s : kInts) text += QByteArray(s.key) + ',' + QByteArray::number(*s.value) + '\n';
  for (const auto& s : kFlags) text += QByteArray(s.key) + ',' + (*s.value ? "1" : "0") + '\n';
  // A folder not yet chosen writes no line.
  for (const auto& s : kTexts)
    if (!s.value->isEmpty()) text += QByteArray(s.key) + ',' + QUrl::toPercentEncoding(*s.value, "/:") + '\n';
  // Something other than a plain file in its place is left alone (a write
  // to a pipe would block).
  const QFileInfo info(RngFilePath());
  if (info.exists() && !info.isFile()) return false;
  QSaveFile f(RngFilePath());
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write(text);
  return f.commit();
}

}  // namespace sorimal
