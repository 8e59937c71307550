// The npm package as a user gets it: packed with npm pack, installed from
// the tarball into a new project (no network: it has no dependencies), and
// imported by its name. Its readings must be the native command line's.
import test from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { spawnSync } from 'node:child_process';
import { pathToFileURL } from 'node:url';

const pkg = process.env.SORIMAL_PACKAGE;
const cli = process.env.SORIMAL_CLI;
const corpus = (process.env.SORIMAL_CORPORA || '').split(' ').filter(Boolean)[0];

function run(cmd, args, options = {}) {
  const r = spawnSync(cmd, args, { maxBuffer: 1 << 28, ...options });
  assert.equal(r.status, 0, `${cmd} ${args.join(' ')}: ${r.stderr}`);
  return r.stdout.toString('utf8');
}

// The command line's tab-separated field: a tab, line break or backslash
// inside it is written as an escape.
const field = (s) => s.replace(/[\\\t\n\r]/g, (c) => ({ '\\': '\\\\', '\t': '\\t', '\n': '\\n', '\r': '\\r' })[c]);

let project;
let sorimal;

test.before(async () => {
  project = fs.mkdtempSync(path.join(os.tmpdir(), 'sorimal-npm-'));
  const tarball = run('npm', ['pack', pkg, '--pack-destination', project, '--silent'], { cwd: project }).trim().split('\n').pop();
  fs.writeFileSync(path.join(project, 'package.json'), JSON.stringify({ name: 'user-project', private: true, type: 'module' }));
  run('npm', ['install', '--offline', '--no-audit', '--no-fund', '--loglevel=error', `./${tarball}`], { cwd: project });
  // Imported by its name from inside the project, as the project's own code would.
  fs.writeFileSync(path.join(project, 'use.mjs'), "export * from 'sorimal';\nexport { default } from 'sorimal';\n");
  sorimal = await import(pathToFileURL(path.join(project, 'use.mjs')).href);
});

test.after(() => {
  if (project) fs.rmSync(project, { recursive: true, force: true });
});

test('the package is named sorimal, at the project version, with its declarations and only its own files', () => {
  const installed = path.join(project, 'node_modules', 'sorimal');
  const meta = JSON.parse(fs.readFileSync(path.join(installed, 'package.json'), 'utf8'));
  const version = /project\(sorimal VERSION ([0-9.]+)/.exec(fs.readFileSync(new URL('../../CMakeLists.txt', import.meta.url), 'utf8'))[1];
  assert.equal(meta.name, 'sorimal');
  assert.equal(meta.version, version);
  assert.equal(meta.type, 'module');
  assert.deepEqual(meta.dependencies ?? {}, {});
  assert.deepEqual(fs.readdirSync(installed).sort(), ['README.md', 'index.d.ts', 'index.js', 'package.json', 'sorimal_core.mjs', 'sorimal_core.wasm']);
  const dts = fs.readFileSync(path.join(installed, meta.exports['.'].types), 'utf8');
  for (const name of ['load', 'convert', 'standard', 'strong_h', 'kana_h', 'kana_ji', 'kana_short_diphthongs', 'kana_drop_initial_tsu'])
    assert.match(dts, new RegExp(`\\b${name}\\b`), name);
});

test('convert reads the corpus as the command line does, with each set of options', async (t) => {
  const engine = await sorimal.load();
  assert.equal(typeof sorimal.default.load, 'function');
  const lines = fs.readFileSync(corpus, 'utf8').split('\n').filter((l) => l !== '').map((l) => l.replace(/\r$/, ''));
  const cases = [
    { name: 'start values', options: undefined, args: [] },
    { name: 'standard', options: { standard: true }, args: ['--standard'] },
    {
      name: 'every other option switched',
      options: { strong_h: true, kana_h: false, kana_ji: false, kana_short_diphthongs: false, kana_drop_initial_tsu: false },
      args: ['--strong-h', '--no-kana-h', '--no-ji', '--no-short-diphthong', '--keep-initial-tsu'],
    },
  ];
  for (const c of cases) {
    await t.test(c.name, () => {
      const expected = run(cli, c.args, { input: lines.join('\n') + '\n' }).split('\n');
      lines.forEach((line, i) => {
        const r = engine.convert(line, c.options);
        assert.deepEqual(Object.keys(r), ['mid', 'reading', 'ipa', 'kana']);
        assert.equal([line, r.reading, r.ipa, r.kana].map(field).join('\t'), expected[i], `line ${i + 1}`);
      });
    });
  }
  // Options go with the call: the one after a standard conversion reads by default again.
  assert.equal(engine.convert('전화', { standard: true }).reading, '전화');
  assert.equal(engine.convert('전화').reading, engine.convert('전화', { standard: false }).reading);
});

test('a misspelt or non-boolean option is refused', async () => {
  const engine = await sorimal.load();
  const cases = [
    [{ strongH: true }, /unknown option strongH/],
    [{ standard: 'yes' }, /standard must be true or false/],
    [null, /options must be an object/],
  ];
  for (const [options, error] of cases) assert.throws(() => engine.convert('국물', options), error, JSON.stringify(options));
  assert.throws(() => engine.convert(42), TypeError);
});
