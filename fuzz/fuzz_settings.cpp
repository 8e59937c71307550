// The settings reader on arbitrary bytes, then the main window's placement
// from what it read: whatever Sorimal.rng holds, reading it never crashes,
// and the window it places has a positive size that fits the primary screen
// and a title bar on one of the screens (no overflow on the way, which the
// sanitizers would stop).
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "UMainFrm.h"
#include "settings.h"
#include "startup.h"

using namespace sorimal;

namespace {
QTemporaryDir* folder = nullptr;

// One screen layout per case: a single screen, a second one to the right, one
// to the left of the primary (negative coordinates), and a small screen.
const QList<QRect> kLayouts[] = {
    {QRect(0, 0, 1920, 1040)},
    {QRect(0, 0, 1280, 984), QRect(1280, 0, 1920, 1040)},
    {QRect(0, 0, 1920, 1040), QRect(-1280, 0, 1280, 1024)},
    {QRect(0, 0, 640, 440)},
};

bool titleOnAScreen(const QRect& window, const QList<QRect>& screens) {
  for (const QRect& s : screens) {
    const QRect strip(window.topLeft(), QSize(window.width(), 40));
    if (s.intersected(strip).width() >= std::min(120, window.width())) return true;
  }
  return false;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  folder = new QTemporaryDir();
  SysFolder = folder->path();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    QFile f(RngFilePath());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  }
  InitWindowVars();
  ReadRngFile();
  for (const QList<QRect>& screens : kLayouts) {
    const QRect& primary = screens.front();
    const QRect placed = MainWindowGeometry(primary, screens);
    const QSize minimum = MainWindowMinimum(primary);
    if (placed.width() < minimum.width() || placed.height() < minimum.height() ||
        placed.width() > primary.width() || placed.height() > primary.height() || !titleOnAScreen(placed, screens))
      std::abort();
    // The raw values too, as any int may come from the file.
    const QRect raw = PlaceMainWindow(MainLeft, MainTop, QSize(800, 600), primary, screens);
    if (!titleOnAScreen(raw, screens)) std::abort();
  }
  return 0;
}
