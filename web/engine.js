// The engine as the page (and the tests under node) use it: a thin wrapper
// around the WebAssembly module that passes texts in and out, switches the
// options and keeps the word lists in the module's file system.
//
// Word-list folders inside the module:
//   /Tbl   the shipped lists, built into the module;
//   /Work  the lists in use: a copy of /Tbl, where a list the user loads
//          replaces its shipped copy;
//   /Empty no lists at all.
(function (root) {
  'use strict';

  const SHIPPED = '/Tbl';
  const WORK = '/Work';
  const EMPTY = '/Empty';

  // A word list is a small text; anything this large is not one.
  const MAX_LIST_BYTES = 4 * 1024 * 1024;

  function listNamesIn(FS, dir) {
    return FS.readdir(dir).filter((n) => n !== '.' && n !== '..').sort();
  }

  class Engine {
    constructor(M) {
      this.M = M;
      this.FS = M.FS;
      this.names = listNamesIn(this.FS, SHIPPED);
      for (const dir of [WORK, EMPTY]) this.FS.mkdir(dir);
      for (const n of this.names) this.FS.writeFile(`${WORK}/${n}`, this.FS.readFile(`${SHIPPED}/${n}`));
      this.withUtf8(WORK, (p) => M._sorimal_init(p));
      this.decoder = new TextDecoder('utf-16le');
    }

    withUtf8(s, fn) {
      const bytes = new TextEncoder().encode(s);
      const p = this.M._malloc(bytes.length + 1);
      try {
        this.M.HEAPU8.set(bytes, p);
        this.M.HEAPU8[p + bytes.length] = 0;
        return fn(p);
      } finally {
        this.M._free(p);
      }
    }

    // options: {HFstMuonFlg: true, Geki_h_Flg: false, ...}. Throws on a name
    // the engine does not know, so that a misspelt option cannot go unseen.
    setOptions(options) {
      for (const [name, on] of Object.entries(options)) {
        if (!this.withUtf8(name, (p) => this.M._sorimal_set_option(p, on ? 1 : 0)))
          throw new Error(`unknown option ${name}`);
      }
    }

    // 'work' (the lists in use), 'shipped' or 'empty'.
    useLists(which) {
      const dir = { work: WORK, shipped: SHIPPED, empty: EMPTY }[which];
      this.withUtf8(dir, (p) => this.M._sorimal_set_table_folder(p));
    }

    // genBun: prepare the input first (変換); false takes the spacing as the
    // user wrote it (変換2). Returns {mid, reading, ipa, kana, words}, words
    // being one entry per word as typed, {word, reading, kana, ipa, changes:
    // [{title, help}]}; with withSteps also the 43 step records {slot, title,
    // changed, text} as steps. Throws when a word list stops the conversion.
    convert(text, genBun = true, withSteps = false) {
      const M = this.M;
      const p = M._malloc(text.length * 2 + 2);
      let result;
      try {
        const heap = new Uint16Array(M.HEAPU8.buffer, p, text.length);
        for (let i = 0; i < text.length; i++) heap[i] = text.charCodeAt(i);
        const out = M._sorimal_convert(p, text.length, genBun ? 1 : 0, withSteps ? 1 : 0);
        const units = M._sorimal_result_units();
        result = JSON.parse(this.decoder.decode(M.HEAPU8.subarray(out, out + units * 2)));
      } finally {
        M._free(p);
      }
      if (result.error !== undefined) throw new Error(result.error);
      return result;
    }

    // The step-by-step report of the last conversion as an HTML text.
    reportHtml() {
      if (!this.M._sorimal_write_report()) throw new Error('report not written');
      const bytes = this.FS.readFile('/report/StepFile.html');
      return this.decoder.decode(bytes.subarray(2)); // after the FF FE mark
    }

    listNames() {
      return this.names.slice();
    }
    readList(name) {
      return this.FS.readFile(`${WORK}/${name}`);
    }
    writeList(name, bytes) {
      this.FS.writeFile(`${WORK}/${name}`, bytes);
      this.M._sorimal_lists_changed();
    }
    restoreList(name) {
      this.writeList(name, this.FS.readFile(`${SHIPPED}/${name}`));
    }
  }

  // Checks a word-list file the user picked: its name must be one of the
  // lists, and its bytes UTF-16LE text as the program writes it. Returns
  // {name} with the list's own spelling of the name, or {error} with the
  // reason in Japanese.
  function checkListFile(names, fileName, bytes) {
    const name = names.find((n) => n.toLowerCase() === fileName.toLowerCase());
    if (!name)
      return { error: `「${fileName}」は単語リストのファイル名ではありません（${names[0]} など ${names.length} 個の名前のどれかにしてください）。` };
    const bad = (why) => ({ error: `「${fileName}」は単語リストとして読めません。${why}` });
    if (bytes.length > MAX_LIST_BYTES) return bad('ファイルが大きすぎます。');
    if (bytes.length >= 3 && bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf)
      return bad('UTF-8 で保存されています。UTF-16LE で保存してください。');
    if (bytes.length >= 2 && bytes[0] === 0xfe && bytes[1] === 0xff)
      return bad('UTF-16BE で保存されています。UTF-16LE で保存してください。');
    if (bytes.length % 2 !== 0) return bad('UTF-16LE のテキストではありません（バイト数が奇数です）。');
    let text;
    try {
      text = new TextDecoder('utf-16le', { fatal: true, ignoreBOM: false }).decode(bytes);
    } catch (e) {
      return bad('UTF-16LE のテキストではありません（壊れた文字があります）。');
    }
    if (text.includes('\0')) return bad('UTF-16LE のテキストではありません（NUL 文字があります）。');
    // A list has rows of comma-separated fields. A file saved in another
    // encoding, read as UTF-16LE, has neither commas nor line breaks left.
    if (text.length > 0 && !/[,\r\n]/.test(text))
      return bad('UTF-16LE のテキストではないようです（カンマも改行もありません）。UTF-16LE で保存してください。');
    return { name };
  }

  // Loads the module and wraps it. moduleOptions go to the module's factory
  // (locateFile in the page; wasmBinary under node).
  async function createEngine(factory, moduleOptions = {}) {
    return new Engine(await factory(moduleOptions));
  }

  const api = { createEngine, checkListFile };
  if (typeof module === 'object' && module.exports) module.exports = api;
  else root.SorimalEngine = api;
})(typeof self !== 'undefined' ? self : this);
