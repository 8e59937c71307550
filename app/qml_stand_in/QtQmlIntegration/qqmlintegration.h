// Stand-in for the QML integration header that Qt's text-to-speech header
// includes: its macros only register types with QML, which this program
// does not use. Used only where qt6-declarative-dev is not installed.
#pragma once
#define QML_ELEMENT
