#include "speech.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QTextToSpeech>
#include <QThread>
#include <QVoice>

#include "startup.h"

namespace sorimal {
namespace {

// Qt's text-to-speech with the first Korean voice the system offers: on
// Linux through speech-dispatcher, whose espeak-ng module speaks Korean; on
// Windows and macOS the system's own voices.
class QtSpeaker : public Speaker {
 public:
  QtSpeaker() {
    // speech-dispatcher is the engine with Korean on Linux; elsewhere the
    // platform's default engine is the one with the system's voices.
    if (!QTextToSpeech::availableEngines().contains(QStringLiteral("speechd"))) {
      adopt(new QTextToSpeech);
      return;
    }
    // Connecting to speech-dispatcher and listing its voices takes a second
    // and a half: done on a thread of its own, so that the window comes up
    // at once and its speak buttons wake when the voice is known. (Only
    // here: the engines of Windows and macOS keep to the thread that made
    // them.) The thread hands the engine over through the application
    // object, which outlives this one.
    searching_ = true;
    QPointer<QtSpeaker> self(this);
    finder_ = QThread::create([self, main = QThread::currentThread()] {
      auto* tts = new QTextToSpeech(QStringLiteral("speechd"));
      tts->moveToThread(main);
      QCoreApplication* app = QCoreApplication::instance();
      if (!app) return;  // the program has ended meanwhile
      QMetaObject::invokeMethod(
          app,
          [self, tts] {
            if (self)
              self->adopt(tts);
            else
              delete tts;  // the window closed before the voices came
          },
          Qt::QueuedConnection);
    });
    QObject::connect(finder_, &QThread::finished, finder_, &QObject::deleteLater);
    finder_->start();
  }

  ~QtSpeaker() override {
    // Closed before the voices came: the thread is still inside Qt, which
    // must not be torn down under it. A service that answers nothing for
    // five seconds is left behind.
    if (finder_) finder_->wait(QDeadlineTimer(5000));
  }

  bool searching() const override { return searching_; }
  bool hasKoreanVoice() const override { return korean_; }

  void say(const QString& text, const QLocale& locale, double rate) override {
    if (!tts_ || !korean_ || text.trimmed().isEmpty()) return;
    // The Korean voice chosen at the start stays; only another language
    // needs another voice.
    if (tts_->locale().language() != locale.language()) {
      tts_->setLocale(locale);
      pickVoice();
    }
    tts_->stop();
    tts_->setRate(rate);
    const bool broken = tts_->state() == QTextToSpeech::Error;
    asked_ = true;
    tts_->say(text);
    // A service that had failed already changes no state, so no signal
    // says it: the message comes from here.
    if (broken && tts_->state() == QTextToSpeech::Error) reportFailure();
  }

 private:
  void adopt(QTextToSpeech* tts) {
    tts_ = tts;
    tts_->setParent(this);
    searching_ = false;
    connect(tts_, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) {
      // A service that fails before anything was asked of it (it went away
      // at the start) greys nothing and says nothing until a button is used.
      if (state == QTextToSpeech::Error && asked_) reportFailure();
      if (!korean_ && state == QTextToSpeech::Ready) {
        chooseVoice();
        if (korean_) emit voicesChanged();
      }
    });
    chooseVoice();
    emit voicesChanged();
  }

  void chooseVoice() {
    if (tts_->state() == QTextToSpeech::Error) return;
    for (const QLocale& l : tts_->availableLocales()) {
      if (l.language() != QLocale::Korean) continue;
      tts_->setLocale(l);
      korean_ = pickVoice();
      if (korean_) return;
    }
  }

  // The first voice of the locale set (espeak-ng lists its plain Korean
  // voice before the variants).
  bool pickVoice() {
    const QList<QVoice> voices = tts_->availableVoices();
    if (voices.isEmpty()) return false;
    tts_->setVoice(voices.front());
    return true;
  }

  void reportFailure() {
    const QString why = tts_->errorString();
    emit failed(why.isEmpty() ? QStringLiteral("読み上げに失敗しました。")
                              : QStringLiteral("読み上げに失敗しました（%1）。").arg(why));
  }

  QTextToSpeech* tts_ = nullptr;
  QPointer<QThread> finder_;  // deletes itself when done
  bool searching_ = false;
  bool korean_ = false;
  bool asked_ = false;  // something was given to say in this run
};

}  // namespace

QLocale KoreanLocale() { return QLocale(QLocale::Korean, QLocale::SouthKorea); }

SpeakerMaker& SpeakerFactory() {
  static SpeakerMaker make = [] { return MakeQtSpeaker(); };
  return make;
}

std::unique_ptr<Speaker> MakeQtSpeaker() { return std::make_unique<QtSpeaker>(); }

QString NoKoreanVoiceHint() {
#if defined(Q_OS_WIN)
  return QStringLiteral("韓国語の音声がありません。\n"
                        "Windowsの「設定」→「時刻と言語」→「言語と地域」で韓国語を追加し、"
                        "韓国語の言語パックの音声（音声合成）をインストールして下さい。");
#elif defined(Q_OS_MACOS)
  return QStringLiteral("韓国語の音声がありません。\n"
                        "システム設定の「アクセシビリティ」→「読み上げコンテンツ」→「システムの声」→"
                        "「声を管理」で韓国語の音声を追加して下さい。");
#else
  return QStringLiteral("韓国語の音声がありません。\n"
                        "speech-dispatcher と speech-dispatcher-espeak-ng をインストールして下さい"
                        "（Debian・Ubuntu：sudo apt install speech-dispatcher speech-dispatcher-espeak-ng）。");
#endif
}

QGroupBox* MakeSpeechOptions() {
  auto* group = new QGroupBox(QStringLiteral("読み上げ"));
  auto* row = new QHBoxLayout(group);
  auto* normal = new QRadioButton(QStringLiteral("普通"));
  normal->setObjectName(QStringLiteral("SpeakNormal"));
  auto* slow = new QRadioButton(QStringLiteral("ゆっくり"));
  slow->setObjectName(QStringLiteral("SpeakSlow"));
  (YomiageSlowFlg ? slow : normal)->setChecked(true);
  QObject::connect(slow, &QRadioButton::toggled, group, [](bool on) { YomiageSlowFlg = on; });
  // By default the voice is given the reading Hangul, which it says right
  // whatever its own rules; the text as written is for hearing the voice's
  // own reading.
  auto* written = new QCheckBox(QStringLiteral("原文のまま読み上げる"));
  written->setObjectName(QStringLiteral("SpeakWritten"));
  written->setChecked(YomiageGenbunFlg);
  QObject::connect(written, &QCheckBox::toggled, group, [](bool on) { YomiageGenbunFlg = on; });
  row->addWidget(new QLabel(QStringLiteral("速さ：")));
  row->addWidget(normal);
  row->addWidget(slow);
  row->addSpacing(24);
  row->addWidget(written);
  row->addStretch(1);
  return group;
}

}  // namespace sorimal
