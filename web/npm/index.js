// Sorimal's pronunciation engine as an ES module, for node (18 and later)
// and the browser: load() gives an engine whose convert(text, options)
// returns the prepared text (mid), the reading Hangul, the IPA and the kana.
// The WebAssembly file lies beside this module; the browser fetches it from
// there, node reads it from the disk.
import createSorimal from './sorimal_core.mjs';

// The options by the names the Python module uses, with the engine's name
// for each and its start value.
const OPTIONS = {
  standard: ['HyojunFlg', false],
  strong_h: ['HFstMuonFlg', false],
  kana_h: ['Geki_h_Flg', true],
  kana_ji: ['Ji_Flg', true],
  kana_short_diphthongs: ['DV_S_Flg', true],
  kana_drop_initial_tsu: ['RMHTsuFlg', true],
};

const WASM = new URL('./sorimal_core.wasm', import.meta.url);

async function moduleOptions() {
  const isNode = typeof process === 'object' && typeof process.versions?.node === 'string';
  if (!isNode) return { locateFile: (file) => new URL(file, import.meta.url).href };
  const { readFile } = await import('node:fs/promises');
  return { wasmBinary: await readFile(WASM) };
}

class Engine {
  #M;
  #decoder = new TextDecoder('utf-16le');

  constructor(M) {
    this.#M = M;
    this.#withUtf8('/Tbl', (p) => M._sorimal_init(p));
    // Only the readings are asked for: the step texts of the report are not
    // composed.
    M._sorimal_set_trace(0);
  }

  #withUtf8(s, fn) {
    const M = this.#M;
    const bytes = new TextEncoder().encode(s);
    const p = M._malloc(bytes.length + 1);
    try {
      M.HEAPU8.set(bytes, p);
      M.HEAPU8[p + bytes.length] = 0;
      return fn(p);
    } finally {
      M._free(p);
    }
  }

  convert(text, options = {}) {
    if (typeof text !== 'string') throw new TypeError('convert: text must be a string');
    if (options === null || typeof options !== 'object') throw new TypeError('convert: options must be an object');
    for (const [name, value] of Object.entries(options)) {
      if (!(name in OPTIONS)) throw new TypeError(`convert: unknown option ${name}`);
      if (typeof value !== 'boolean') throw new TypeError(`convert: option ${name} must be true or false`);
    }
    const M = this.#M;
    // Every option is set at every call, so that one call's options never
    // reach the next.
    for (const [name, [flag, start]] of Object.entries(OPTIONS))
      this.#withUtf8(flag, (p) => M._sorimal_set_option(p, (options[name] ?? start) ? 1 : 0));
    const p = M._malloc(text.length * 2 + 2);
    let result;
    try {
      const heap = new Uint16Array(M.HEAPU8.buffer, p, text.length);
      for (let i = 0; i < text.length; i++) heap[i] = text.charCodeAt(i);
      const out = M._sorimal_convert(p, text.length, 1, 0);
      const units = M._sorimal_result_units();
      result = JSON.parse(this.#decoder.decode(M.HEAPU8.subarray(out, out + units * 2)));
    } finally {
      M._free(p);
    }
    if (result.error !== undefined) throw new Error(result.error);
    return { mid: result.mid, reading: result.reading, ipa: result.ipa, kana: result.kana };
  }
}

export async function load() {
  return new Engine(await createSorimal(await moduleOptions()));
}

export default { load };
