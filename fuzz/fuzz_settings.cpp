// The settings reader on arbitrary bytes: whatever Sorimal.rng holds, reading
// it never crashes and the kana enlargement and window values stay integers.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "settings.h"
#include "startup.h"

using namespace sorimal;

namespace {
QTemporaryDir* folder = nullptr;
}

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
  ReadRngFile();
  return 0;
}
