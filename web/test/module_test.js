// The WebAssembly module under node against the native command line: the
// same lines must give the same bytes, with the shipped word lists, with no
// lists, and with every option switched.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const { createEngine, checkListFile } = require('../engine.js');
const { rowsOf } = require('../sheet.js');

const site = process.env.SORIMAL_SITE;
const cli = process.env.SORIMAL_CLI;
const corpora = (process.env.SORIMAL_CORPORA || '').split(' ').filter(Boolean);
const benchCorpus = corpora[0];

let engine;
test.before(async () => {
  // The wasm bytes are handed over directly: the module's own loader would
  // fetch() a file path, which node's fetch does not do.
  engine = await createEngine(require(path.join(site, 'sorimal.js')), {
    wasmBinary: fs.readFileSync(path.join(site, 'sorimal.wasm')),
  });
});

const START = { HFstMuonFlg: false, Geki_h_Flg: true, Ji_Flg: true, DV_S_Flg: true, RMHTsuFlg: true, HyojunFlg: false };

function runCli(args, input) {
  const r = spawnSync(cli, args, { input, maxBuffer: 1 << 30 });
  assert.equal(r.status, 0, r.stderr.toString());
  return r.stdout.toString('utf8');
}

// The command line's reading of standard input: one conversion per line, a
// CR before the line feed dropped, no conversion after a final line feed.
function linesOf(text) {
  const lines = text.split('\n');
  if (lines[lines.length - 1] === '') lines.pop();
  return lines.map((l) => (l.endsWith('\r') ? l.slice(0, -1) : l));
}

// A field of the command line's tab-separated rows: a backslash, tab or line
// break inside it is written as an escape, so that the columns never shift.
function field(s) {
  return s.replace(/[\\\t\n\r]/g, (c) => ({ '\\': '\\\\', '\t': '\\t', '\n': '\\n', '\r': '\\r' })[c]);
}

function firstDifference(actual, expected) {
  const a = actual.split('\n');
  const e = expected.split('\n');
  for (let i = 0; i < Math.max(a.length, e.length); i++)
    if (a[i] !== e[i]) return `line ${i + 1}:\n  module: ${a[i]}\n  native: ${e[i]}`;
  return 'no difference';
}

test('every corpus line reads the same as the native command line (reading, IPA, kana)', async (t) => {
  const empty = fs.mkdtempSync(path.join(os.tmpdir(), 'sorimal-nolists-'));
  for (const corpus of corpora) {
    const input = fs.readFileSync(corpus);
    const lines = linesOf(input.toString('utf8'));
    for (const [lists, cliArgs] of [['shipped', []], ['empty', ['--tables', empty]]]) {
      await t.test(`${path.basename(corpus)}, ${lists} lists`, () => {
        engine.useLists(lists);
        engine.setOptions(START);
        const started = process.hrtime.bigint();
        let out = '';
        for (const line of lines) {
          const r = engine.convert(line);
          out += [line, r.reading, r.ipa, r.kana].map(field).join('\t') + '\n';
        }
        const moduleNs = Number(process.hrtime.bigint() - started);
        const nativeStarted = process.hrtime.bigint();
        const expected = runCli(cliArgs, input);
        const nativeNs = Number(process.hrtime.bigint() - nativeStarted);
        t.diagnostic(`${lines.length} lines: module ${(moduleNs / 1000 / lines.length).toFixed(1)} µs/line, ` +
          `native ${(nativeNs / 1000 / lines.length).toFixed(1)} µs/line (with process start)`);
        assert.ok(out === expected, firstDifference(out, expected));
      });
    }
  }
  engine.useLists('work');
});

test('options, the second convert and the step records match the command line', async (t) => {
  const input = fs.readFileSync(benchCorpus);
  const lines = linesOf(input.toString('utf8'));
  const cases = [
    { name: 'start values', options: START, genBun: true, args: [] },
    {
      name: 'every option switched',
      options: { HFstMuonFlg: true, Geki_h_Flg: false, Ji_Flg: false, DV_S_Flg: false, RMHTsuFlg: false },
      genBun: true,
      args: ['--strong-h', '--no-kana-h', '--no-ji', '--no-short-diphthong', '--keep-initial-tsu'],
    },
    { name: 'standard mode', options: { ...START, HyojunFlg: true }, genBun: true, args: ['--standard'] },
    { name: 'without the preparation (変換2)', options: START, genBun: false, args: ['--no-prepare'] },
  ];
  engine.useLists('shipped');
  for (const c of cases) {
    await t.test(c.name, () => {
      engine.setOptions(c.options);
      const expected = linesOf(runCli(['--json', ...c.args], input)).map((l) => JSON.parse(l));
      assert.equal(expected.length, lines.length);
      lines.forEach((line, i) => {
        const { input: _, ...want } = expected[i];
        const got = engine.convert(line, c.genBun, true);
        assert.deepEqual(got, want, `line ${i + 1}: ${line}`);
      });
    });
  }
  engine.setOptions(START);
  engine.useLists('work');
});

test('texts reach the engine and come back unchanged, whatever they hold', () => {
  engine.setOptions(START);
  const cases = [
    ['', ''],
    ['abc 123 😀', 'abc 123 😀'],
    ['"국물" (국물)\n국물\t!', '"궁물" (궁물)\n궁물\t!'],
    ['\ud800국물\udc00', '\ud800궁물\udc00'], // lone surrogates
    ['a\u0000b', 'a\u0000b'],
  ];
  for (const [text, reading] of cases) assert.equal(engine.convert(text).reading, reading, JSON.stringify(text));
});

// The word entries cut the whole text's results at its spaces: joined again
// they give the input and the reading, kana and IPA of the whole text.
test('the words of a conversion put together give the whole text', () => {
  engine.setOptions(START);
  const cases = [
    ['국물', true],
    ['국물이 맛있어요', true],
    ['책 읽어', true],
    ['책 읽어', false],
    ['<b>좋아</b> & "밥"', true],
    ['읽는 것보다 들으면서 배우는 편이 좋아요.', true],
  ];
  for (const [line, genBun] of cases) {
    const r = engine.convert(line, genBun);
    const name = `${line} (${genBun ? '変換' : '変換2'}): ${JSON.stringify(r.words)}`;
    assert.ok(Array.isArray(r.words) && r.words.length > 0, name);
    for (const w of r.words) {
      for (const f of ['word', 'reading', 'kana', 'ipa']) assert.equal(typeof w[f], 'string', name);
      for (const c of w.changes) assert.deepEqual(Object.keys(c).sort(), ['help', 'title'], name);
    }
    const joined = (f) => r.words.map((w) => w[f]).join(' ');
    assert.equal(joined('word'), line, name);
    assert.equal(joined('reading'), r.reading, name);
    assert.equal(joined('kana'), r.kana, name);
    assert.equal(joined('ipa'), r.ipa, name);
  }
  // One word is one entry with the results of the whole text.
  const r = engine.convert('맛있어요');
  assert.deepEqual(r.words.map(({ changes: _, ...w }) => w),
    [{ word: '맛있어요', reading: r.reading, kana: r.kana, ipa: r.ipa }]);
});

test('each word lists the sound changes that touched it, with their help pages',
  { todo: 'the engine gives one entry for the whole text until it splits it by words' }, () => {
    engine.setOptions(START);
    const [gukmul, ai] = engine.convert('국물 아이').words;
    assert.equal(gukmul.word, '국물');
    const nasal = gukmul.changes.find((c) => c.title.startsWith('メインの鼻音化'));
    assert.ok(nasal, JSON.stringify(gukmul.changes));
    assert.match(nasal.help, /bionka\.html#rule38$/);
    assert.deepEqual(ai.changes, [], JSON.stringify(ai));
  });

// The study sheet converts a whole text once and splits the results at the
// line breaks; each row must be what its line gives alone.
test('each row of the sheet is its line converted alone', async (t) => {
  engine.useLists('shipped');
  const alone = (line) => {
    const r = engine.convert(line);
    return { source: line, reading: r.reading, kana: r.kana, ipa: r.ipa };
  };
  for (const corpus of corpora) {
    const lines = linesOf(fs.readFileSync(corpus, 'utf8'));
    for (const [mode, options] of [['start values', START], ['standard mode', { ...START, HyojunFlg: true }]]) {
      await t.test(`${path.basename(corpus)}, ${mode}`, () => {
        engine.setOptions(options);
        // Every kind of line break, and empty lines among them.
        const breaks = ['\n', '\r\n', '\r', '\n\n'];
        const text = lines.map((l, i) => l + breaks[i % breaks.length]).join('');
        const want = lines.flatMap((l, i) => (i % breaks.length === 3 ? [alone(l), alone('')] : [alone(l)]));
        const rows = rowsOf((s) => engine.convert(s), text);
        assert.equal(rows.length, want.length);
        rows.forEach((row, i) => assert.deepEqual(row, want[i], `row ${i + 1}`));
      });
    }
  }
  engine.setOptions(START);
  engine.useLists('work');

  // A result with fewer line breaks than its input (as a rule joining two
  // lines would give) must not shift the rows: each line is converted alone.
  const joining = (s) => {
    const r = { reading: s.replace(/\n/g, ' ').toUpperCase(), kana: s, ipa: s };
    return s.includes('\n') ? r : { reading: s.toUpperCase(), kana: s, ipa: s };
  };
  assert.deepEqual(rowsOf(joining, 'ab\n\ncd').map((r) => r.reading), ['AB', '', 'CD']);
});

test('an unknown option name is refused', () => {
  assert.throws(() => engine.setOptions({ NoSuchFlg: true }), /NoSuchFlg/);
});

test('a loaded list takes effect at the next conversion and the shipped one comes back', () => {
  const utf16 = (s) => Buffer.from(`\ufeff${s}`, 'utf16le');
  engine.setOptions(START);
  const before = engine.convert('국물').reading;
  engine.writeList('KRspecial.txt', utf16('1,국물,국무리\r\n'));
  assert.equal(engine.convert('국물').reading, '궁무리');
  engine.restoreList('KRspecial.txt');
  assert.equal(engine.convert('국물').reading, before);
});

test('a list that cannot be read stops the conversion with its name; the next one works', () => {
  engine.FS.mkdir('/Broken');
  for (const n of engine.listNames()) engine.FS.writeFile(`/Broken/${n}`, engine.readList(n));
  engine.FS.unlink('/Broken/NInsert.txt');
  engine.FS.mkdir('/Broken/NInsert.txt');
  engine.withUtf8('/Broken', (p) => engine.M._sorimal_set_table_folder(p));
  assert.throws(() => engine.convert('국물'), /NInsert\.txt/);
  engine.useLists('work');
  assert.equal(engine.convert('국물').reading, '궁물');
});

test('a picked list file is checked before it is used', () => {
  const names = engine.listNames();
  const le = (s) => Buffer.from(s, 'utf16le');
  const cases = [
    { file: 'KRspecial.txt', bytes: Buffer.concat([Buffer.from([0xff, 0xfe]), le('1,국물,궁물\r\n')]), ok: 'KRspecial.txt' },
    { file: 'krspecial.TXT', bytes: le('# 説明\r\n1,a,b'), ok: 'KRspecial.txt' },
    { file: 'KRspecial.txt', bytes: Buffer.alloc(0), ok: 'KRspecial.txt' },
    { file: 'KRspecial (1).txt', bytes: le('1,a,b'), error: /ファイル名ではありません/ },
    { file: 'KRspecial.txt', bytes: Buffer.from('\ufeff1,국물,궁물\r\n', 'utf8'), error: /UTF-8/ },
    { file: 'KRspecial.txt', bytes: Buffer.from('1,국물,궁물\r\n2,가,나\r\n', 'utf8'), error: /UTF-16LE/ },
    { file: 'KRspecial.txt', bytes: Buffer.from([0xfe, 0xff, 0, 0x31, 0, 0x2c]), error: /UTF-16BE/ },
    { file: 'KRspecial.txt', bytes: Buffer.concat([le('1,a,b'), Buffer.from([0x0a])]), error: /奇数/ },
    { file: 'KRspecial.txt', bytes: le('1,a,\ud800b'), error: /壊れた文字/ },
    { file: 'KRspecial.txt', bytes: le('1,a,b\u0000c'), error: /NUL/ },
    { file: 'KRspecial.txt', bytes: Buffer.alloc(5 * 1024 * 1024, 0x20), error: /大きすぎます/ },
  ];
  for (const c of cases) {
    const r = checkListFile(names, c.file, new Uint8Array(c.bytes));
    if (c.ok) assert.deepEqual(r, { name: c.ok }, c.file);
    else assert.match(r.error ?? '', c.error, `${c.file}: ${JSON.stringify(r)}`);
  }
});
