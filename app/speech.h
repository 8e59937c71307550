// Hearing the Korean: the reading Hangul (or, by choice, the text as written)
// spoken by a Korean voice of the system. The window speaks through one small
// interface, Speaker, so that the choice of voice, language and rate can be
// checked without a sound card.
#pragma once

#include <QLocale>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QGroupBox;

namespace sorimal {

// Rates as Qt's text-to-speech takes them, -1 (slowest) .. 1 (fastest).
// ゆっくり is slow enough to hear each syllable and its liaison, not so slow
// that the voice drags the vowels.
inline constexpr double kNormalSpeechRate = 0.0;
inline constexpr double kSlowSpeechRate = -0.5;

// The language every text is spoken in.
QLocale KoreanLocale();

class Speaker : public QObject {
  Q_OBJECT

 public:
  // False when the system has no Korean voice: then nothing can be spoken.
  virtual bool hasKoreanVoice() const = 0;
  // True while the voices are still being looked for (voicesChanged says
  // when that is over).
  virtual bool searching() const { return false; }
  // Speaks text, cutting short whatever is still being spoken.
  virtual void say(const QString& text, const QLocale& locale, double rate) = 0;

 signals:
  // The voice failed while speaking; message says why, in Japanese.
  void failed(const QString& message);
  // Voices that came (or went) after the start, as the speech service can
  // be slow to answer.
  void voicesChanged();
};

// Makes the speaker the window uses: Qt's text-to-speech unless replaced
// (tests put in one that records what it is given).
using SpeakerMaker = std::function<std::unique_ptr<Speaker>()>;
SpeakerMaker& SpeakerFactory();
std::unique_ptr<Speaker> MakeQtSpeaker();

// The tooltip of a speak button when there is no Korean voice: how to add
// one on this system.
QString NoKoreanVoiceHint();

// The group 読み上げ of the options dialog: the speed (普通 / ゆっくり) and
// whether the text is spoken as written instead of as read. Each control sets
// its setting at once, as the other options do.
QGroupBox* MakeSpeechOptions();

}  // namespace sorimal
