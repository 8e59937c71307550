// Speaking Korean with the browser's speech synthesis: one small wrapper over
// window.speechSynthesis that picks a Korean voice, speaks a text at the
// chosen speed and keeps every speak button (class "speak") greyed while
// there is no Korean voice. The page hands it the reading Hangul by default:
// a voice given 머거씀니다 says the liaison and the nasalization whatever its
// own rules are, while given 먹었습니다 as written it may not.
(function (root) {
  'use strict';

  // The two speeds of the 読み上げ setting. Slow is slow enough to hear each
  // syllable and still sound like speech.
  const RATES = { normal: 1, slow: 0.6 };

  // A voice for Korean, whether the system writes its language ko-KR, ko_KR
  // or just ko.
  const isKorean = (voice) => /^ko(?:[-_]|$)/i.test(voice?.lang ?? '');

  // How to add a Korean voice, for the system the page runs on.
  const HINTS = {
    windows: 'Windows の設定の「時刻と言語」で韓国語の言語パックを追加し、その音声（テキスト読み上げ）を入れてください。',
    mac: 'システム設定の「アクセシビリティ」→「読み上げコンテンツ」→「システムの声」で韓国語の音声を追加してください。',
    linux: 'speech-dispatcher と speech-dispatcher-espeak-ng を入れてください（Debian では sudo apt install speech-dispatcher speech-dispatcher-espeak-ng）。',
    phone: '端末の設定（テキスト読み上げ）で韓国語の音声を追加してください。',
  };
  function systemOf(userAgent) {
    if (/Android|iPhone|iPad|iPod/i.test(userAgent)) return 'phone';
    if (/Windows/i.test(userAgent)) return 'windows';
    if (/Macintosh|Mac OS X/i.test(userAgent)) return 'mac';
    if (/Linux|CrOS|X11/i.test(userAgent)) return 'linux';
    return null;
  }
  function voiceHint(userAgent) {
    const system = systemOf(userAgent ?? '');
    const how = system
      ? HINTS[system]
      : `Windows：${HINTS.windows}\nmacOS：${HINTS.mac}\nLinux：${HINTS.linux}\nスマートフォン：${HINTS.phone}`;
    return `韓国語の音声がないため読み上げできません。${how}`;
  }
  const NO_SYNTHESIS = 'このブラウザーは音声の読み上げに対応していません。';
  const READY_TITLE = '韓国語で読み上げます';

  class Speaker {
    // win: the window (or a stand-in with speechSynthesis,
    // SpeechSynthesisUtterance and navigator).
    constructor(win) {
      this.synth = win.speechSynthesis ?? null;
      this.Utterance = win.SpeechSynthesisUtterance ?? null;
      this.hint = this.synth && this.Utterance ? voiceHint(win.navigator?.userAgent) : NO_SYNTHESIS;
      this.voice = null;
      this.current = null;
      this.listeners = [];
      if (!this.synth || !this.Utterance) return;
      // The voices come a moment after the page loads (and again when the
      // system's voices change); until then getVoices() may be empty.
      this.synth.addEventListener('voiceschanged', () => this.pickVoice());
      this.pickVoice();
    }

    pickVoice() {
      let voices = [];
      try {
        voices = Array.from(this.synth.getVoices() ?? []);
      } catch (e) {
        // a synthesis that cannot list its voices has none for us
      }
      const korean = voices.filter(isKorean);
      this.voice = korean.find((v) => /^ko[-_]KR$/i.test(v.lang)) ?? korean[0] ?? null;
      for (const fn of this.listeners) fn(this.ready);
    }

    get ready() {
      return this.voice !== null;
    }

    // fn(ready) after every change of the voices.
    onChange(fn) {
      this.listeners.push(fn);
    }

    // Greys the speak buttons under root while there is no Korean voice; the
    // tooltip then says how to add one.
    refreshButtons(root) {
      for (const b of root.querySelectorAll('button.speak')) {
        b.disabled = !this.ready;
        b.title = this.ready ? READY_TITLE : this.hint;
      }
    }

    // Speaks text in Korean at rate, cutting off what is still being spoken.
    // Each line is an utterance of its own: a browser may stop a long one
    // part way. onError(reason) once when the voice fails while speaking;
    // the lines after it are dropped. Returns whether it started.
    speak(text, rate, onError) {
      const lines = (text ?? '').split(/\r?\n/).filter((l) => l.trim());
      if (!this.ready || !lines.length) return false;
      this.synth.cancel();
      let failed = false;
      this.current = lines.map((line) => {
        const u = new this.Utterance(line);
        u.lang = 'ko-KR';
        u.voice = this.voice;
        u.rate = rate;
        u.addEventListener('error', (ev) => {
          // Cut off by the next speak or by cancel(): not a failure.
          if (ev.error === 'interrupted' || ev.error === 'canceled' || failed) return;
          failed = true;
          this.synth.cancel();
          onError?.(ev.error || 'error');
        });
        return u;
      });
      // Kept in this.current: some browsers drop an utterance nothing refers
      // to before it is spoken.
      for (const u of this.current) this.synth.speak(u);
      return true;
    }
  }

  const api = { Speaker, RATES, voiceHint };
  if (typeof module === 'object' && module.exports) module.exports = api;
  else root.SorimalSpeech = api;
})(typeof self !== 'undefined' ? self : this);
