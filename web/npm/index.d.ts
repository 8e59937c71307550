/** Options of a conversion; each one left out takes its start value. */
export interface Options {
  /** Standard pronunciation, as dictionaries give it, instead of everyday speech (default false). */
  standard?: boolean;
  /** Silence an initial ㅎ also after vowels and finals ㅁ ㄹ ㅇ, not only after ㄴ (default false). */
  strong_h?: boolean;
  /** Kana: aspirated consonants with an h mark (default true). */
  kana_h?: boolean;
  /** Kana: a voiced ㅈ as ジ rather than ヂ (default true). */
  kana_ji?: boolean;
  /** Kana: short forms of diphthongs, ドゥエ as デ (default true). */
  kana_short_diphthongs?: boolean;
  /** Kana: no ッ for a tense consonant at the start of a word (default true). */
  kana_drop_initial_tsu?: boolean;
}

export interface Result {
  /** The prepared text the sound changes started from. */
  mid: string;
  /** The text respelled in Hangul as it is read. */
  reading: string;
  ipa: string;
  kana: string;
}

export interface Engine {
  /** Converts text; throws a TypeError for an unknown or non-boolean option. */
  convert(text: string, options?: Options): Result;
}

/** Loads the WebAssembly engine (with the shipped word lists). */
export function load(): Promise<Engine>;

declare const _default: { load: typeof load };
export default _default;
