#include "kana.h"
