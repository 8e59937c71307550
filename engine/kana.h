// Katakana tables for the transcription.
#pragma once

#include <string>

namespace sorimal {}  // namespace sorimal
