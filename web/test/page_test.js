// The page in Debian's headless Chromium, driven by playwright-core: a link
// with ?text=, typed input and its keys, the report with its help links, the
// options kept in the browser, word-list files good and bad, the
// several-line page and a phone-width screen; the page as an app (its
// manifest, offline use through the service worker, opening index.html from
// the disk), the report of a 1 MB text and the npm package in the browser.
// With SORIMAL_SHOTS=DIR set it also saves screenshots there.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const { chromium } = require('playwright-core');

const site = process.env.SORIMAL_SITE;
const shots = process.env.SORIMAL_SHOTS;

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.css': 'text/css', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.png': 'image/png', '.txt': 'text/plain', '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
};

let server, base, browser;

// Serves the files of root on a port of its own (or the given one, for the
// same site again); `replace` gives other contents for some paths.
async function serve(root, replace = {}, port = 0) {
  const srv = http.createServer((req, res) => {
    const rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (replace[rel] !== undefined) {
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(rel)] || 'application/octet-stream' });
      res.end(replace[rel]);
      return;
    }
    const file = path.join(root, rel.endsWith('/') ? `${rel}index.html` : rel);
    if (!file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    res.end(fs.readFileSync(file));
  });
  await new Promise((ok) => srv.listen(port, '127.0.0.1', ok));
  return { srv, url: `http://127.0.0.1:${srv.address().port}/` };
}

// Stops a server at once, open connections included: the network is gone.
function stop(srv) {
  return new Promise((ok) => {
    srv.close(ok);
    srv.closeAllConnections();
  });
}

test.before(async () => {
  ({ srv: server, url: base } = await serve(site));
  browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    chromiumSandbox: false,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
});

test.after(async () => {
  await browser?.close();
  server?.close();
});

// A fresh browser profile (empty storage) per test unless one is given.
async function open(query = '', { context, viewport, at = base } = {}) {
  const ctx = context ?? (await browser.newContext({ locale: 'ja-JP', viewport: viewport ?? { width: 1000, height: 800 } }));
  const page = await ctx.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(at + query);
  await page.waitForSelector('body[data-ready="true"]');
  return { page, ctx, errors };
}

const text = (page, sel) => page.locator(sel).evaluate((e) => e.textContent);
// The text of sel once it matches re: a message written after a file is read
// may come a moment later, and the one before it may still be shown.
const textMatching = async (page, sel, re) => {
  await page
    .waitForFunction(([s, source]) => new RegExp(source).test(document.querySelector(s)?.textContent ?? ''),
      [sel, re.source], { timeout: 10000 })
    .catch(() => {});
  return text(page, sel);
};
// The cells of the study sheet, row by row (the copy buttons have no text).
const sheetRows = (page) =>
  page.locator('#sheet tbody tr').evaluateAll((trs) => trs.map((tr) => Array.from(tr.cells, (c) => c.textContent)));
const shot = async (page, name, options = {}) => {
  if (shots) await page.screenshot({ path: path.join(shots, `${name}.png`), ...options });
};

test('?text= shows the reading on load, in read-only text elements', async (t) => {
  const { page, ctx, errors } = await open(`?text=${encodeURIComponent('국물이 맛있어요')}`);
  assert.equal(await text(page, '#reading'), '궁무리 마시써요');
  assert.equal(await text(page, '#ipa'), 'kuŋmuri maʃiˀsɔjo');
  assert.equal(await text(page, '#kana'), 'クンムリ マシッソヨ');
  assert.equal(await text(page, '#mid'), '국물이 맛있어요');
  assert.equal(await page.inputValue('#input'), '국물이 맛있어요');
  assert.equal(await text(page, '#char-count'), '文字数: 8字');
  for (const id of ['reading', 'ipa', 'kana'])
    assert.equal(await page.locator(`#${id}`).evaluate((e) => e.tagName + (e.isContentEditable ? '+edit' : '')), 'DIV');
  const ms = await page.evaluate(() => window.sorimalFirstConversion);
  t.diagnostic(`first conversion ${ms.toFixed(0)} ms after navigation start`);
  await shot(page, 'single');
  assert.deepEqual(errors, []);
  await ctx.close();
});

test('typed input converts with Enter and F5; 変換2 takes the edited spacing; Clear and an empty input empty the results', async () => {
  const { page, ctx, errors } = await open();
  assert.equal(await page.evaluate(() => document.activeElement.id), 'input');
  await page.keyboard.type('국물');
  await page.keyboard.press('Enter');
  assert.equal(await text(page, '#reading'), '궁물');
  await page.fill('#input', '책 읽어');
  await page.keyboard.press('F5');
  assert.equal(await text(page, '#mid'), '책 읽어');
  assert.equal(await text(page, '#reading'), '책 일거');
  // The spacing field: 책읽어 read as one word.
  await page.locator('#mid').evaluate((e) => (e.textContent = ''));
  await page.click('#mid');
  await page.keyboard.type('책읽어');
  await page.keyboard.press('Enter');
  assert.equal(await text(page, '#mid'), '책읽어');
  assert.equal(await text(page, '#reading'), '채길거');
  await page.focus('#input');
  await page.keyboard.press('Control+A');
  await page.keyboard.press('Backspace');
  for (const id of ['mid', 'reading', 'ipa', 'kana']) assert.equal(await text(page, `#${id}`), '', id);
  await page.fill('#input', '국물');
  await page.keyboard.press('F5');
  await page.keyboard.press('F2');
  assert.equal(await page.inputValue('#input'), '');
  assert.equal(await text(page, '#reading'), '');
  assert.deepEqual(errors, []);
  await ctx.close();
});

test('the report lists each change in red, each step linking to its help page', async () => {
  const { page, ctx } = await open(`?text=${encodeURIComponent('국물')}`);
  await page.keyboard.press('F10');
  await page.waitForSelector('#report-panel:not([hidden])');
  const steps = await page.locator('#report .process_name').evaluateAll((ps) =>
    ps.map((p) => ({ title: p.textContent, href: p.querySelector('a').getAttribute('href') })));
  const nasal = steps.find((s) => s.title.includes('メインの鼻音化'));
  assert.ok(nasal, JSON.stringify(steps));
  assert.equal(nasal.href, 'Sys/bionka.html#rule38');
  assert.equal(steps.at(-1).href, 'Sys/yuseionka.html#rule41');
  const nasalText = await page.locator('#report .process_name:has-text("メインの鼻音化") + .process').innerHTML();
  assert.equal(nasalText, '<span class="red">궁</span>물');
  assert.equal(await page.locator('#report .red').first().evaluate((e) => getComputedStyle(e).color), 'rgb(208, 2, 27)');
  // Every link of the report reaches a help page that has the step's anchor.
  const links = await page.locator('#report a[href^="Sys/"]').evaluateAll((as) => as.map((a) => a.href));
  for (const link of links) {
    const url = new URL(link);
    const res = await page.request.get(url.href);
    assert.equal(res.status(), 200, url.href);
    if (url.hash) assert.match(await res.text(), new RegExp(`name="${url.hash.slice(1)}"`), url.href);
  }
  await shot(page, 'report', { fullPage: true });
  // A new conversion redraws the open report; markup in the text stays text.
  await page.fill('#input', '<b>좋아</b> & "밥"');
  await page.keyboard.press('Enter');
  assert.equal(await text(page, '#report .basebun'), '<b>좋아</b> & "밥"');
  assert.equal(await page.locator('#report b').count(), 0);
  assert.equal(await text(page, '#reading'), '<b>조아</b> & "밥"');
  await ctx.close();
});

test('options are kept in the browser and used at the next conversion', async () => {
  const ctx = await browser.newContext({ locale: 'ja-JP', viewport: { width: 1000, height: 800 } });
  let { page } = await open(`?text=${encodeURIComponent('칼')}`, { context: ctx });
  const withH = await text(page, '#kana');
  await page.click('#btn-options');
  await page.getByLabel('hを加える').uncheck();
  await page.getByLabel('強め').check();
  await shot(page, 'options');
  await page.keyboard.press('Escape');
  assert.equal(await page.isChecked('#strong-h'), true);
  await page.keyboard.press('F5');
  const withoutH = await text(page, '#kana');
  await page.fill('#kana-zoom', '6');
  assert.equal(await text(page, '#zoom-label'), 'カナ拡大：+6');
  assert.notEqual(withoutH, withH);
  await page.close();
  ({ page } = await open(`?text=${encodeURIComponent('칼')}`, { context: ctx }));
  assert.equal(await text(page, '#kana'), withoutH);
  assert.equal(await page.isChecked('#strong-h'), true);
  assert.equal(await page.locator('#options input[data-flag="Geki_h_Flg"]').isChecked(), false);
  // The kana are drawn at the page's font size + the zoom + 2 (16 + 6 + 2).
  assert.equal(await page.locator('#kana').evaluate((e) => getComputedStyle(e).fontSize), '24px');
  assert.equal(await page.inputValue('#kana-zoom'), '6');
  // 初期値に戻す asks first, then starts again with the start values.
  page.once('dialog', (d) => d.accept());
  await page.click('#btn-options');
  await Promise.all([page.waitForNavigation(), page.click('#btn-reset')]);
  await page.waitForSelector('body[data-ready="true"]');
  assert.equal(await page.isChecked('#strong-h'), false);
  assert.equal(await page.locator('#options input[data-flag="Geki_h_Flg"]').isChecked(), true);
  assert.equal(await page.inputValue('#kana-zoom'), '0');
  await ctx.close();
});

test('a bad list file gives a message in Japanese and the lists in use stay; a good one is used and kept', async () => {
  const ctx = await browser.newContext({ locale: 'ja-JP', viewport: { width: 1000, height: 800 } });
  let { page } = await open('', { context: ctx });
  const convert = async (s) => {
    await page.fill('#input', s);
    await page.keyboard.press('Enter');
    return text(page, '#reading');
  };
  const shipped = await convert('국물');
  await page.click('#btn-lists');
  const pick = (name, buffer) => page.setInputFiles('#list-files', { name, mimeType: 'text/plain', buffer });
  await pick('KRspecial.txt', Buffer.from('1,국물,국무리\r\n', 'utf8'));
  const message = await textMatching(page, '#list-message', /KRspecial\.txt/);
  assert.match(message, /KRspecial\.txt/);
  assert.match(message, /UTF-16LE/);
  assert.match(message, /今までの単語リストをそのまま使います/);
  await shot(page, 'bad-list');
  await page.keyboard.press('Escape');
  assert.equal(await convert('국물'), shipped);

  await page.click('#btn-lists');
  await pick('KRspecial.txt', Buffer.from('\ufeff1,국물,국무리\r\n', 'utf16le'));
  assert.match(await textMatching(page, '#list-message', /読み込みました/), /読み込みました/);
  await page.keyboard.press('Escape');
  assert.equal(await convert('국물'), '궁무리');
  await page.close();
  ({ page } = await open('', { context: ctx }));
  assert.equal(await convert('국물'), '궁무리');
  await page.click('#btn-lists');
  await page.click('#btn-lists-reset');
  await page.keyboard.press('Escape');
  assert.equal(await convert('국물'), shipped);
  await ctx.close();
});

test('a text with line breaks goes to the several-line page', async () => {
  const { page, ctx } = await open(`?text=${encodeURIComponent('국물\n책 읽어')}`);
  assert.equal(await page.isVisible('#page-multi'), true);
  assert.deepEqual((await sheetRows(page)).map((r) => r[1]), ['궁물', '책 일거']);
  assert.equal(await text(page, '#char-count'), '文字数: 8字');
  await shot(page, 'multi');
  await page.focus('#input-lines');
  await page.keyboard.press('Control+A');
  await page.keyboard.type('좋아');
  await page.keyboard.press('Control+Enter');
  assert.deepEqual(await sheetRows(page), [['좋아', '조아', 'チョア', 'ʧoa']]);
  await ctx.close();
});

test('on a phone in portrait nothing is wider than the screen', async () => {
  const { page, ctx } = await open(`?text=${encodeURIComponent('읽는 것보다 들으면서 배우는 편이 좋아요')}`, {
    viewport: { width: 360, height: 740 },
  });
  assert.equal(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth), true);
  await shot(page, 'phone', { fullPage: true });
  await page.keyboard.press('F10');
  assert.equal(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth), true);
  await shot(page, 'phone-report', { fullPage: true });
  await ctx.close();
});

// The size and colour type of a PNG, from its header.
function pngHeader(bytes) {
  assert.equal(bytes.subarray(0, 8).toString('latin1'), '\x89PNG\r\n\x1a\n');
  return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) };
}

test('the page links a valid web app manifest whose icons exist at their sizes', async () => {
  const { page, ctx } = await open();
  const href = await page.locator('link[rel="manifest"]').evaluate((l) => l.href);
  const res = await page.request.get(href);
  assert.equal(res.status(), 200);
  const manifest = JSON.parse(await res.text());
  assert.equal(manifest.name, await page.title());
  assert.match(manifest.short_name, /^[\u3040-\u30ff\u4e00-\u9fff]{1,12}$/, 'a short Japanese name');
  assert.equal(manifest.display, 'standalone');
  assert.equal(manifest.lang, 'ja');
  assert.equal(new URL(manifest.start_url, href).href, base);
  // The colours of the page: its bar colour and its background.
  assert.equal(manifest.theme_color, await page.locator('meta[name="theme-color"]').getAttribute('content'));
  const rgb = (hex) => `rgb(${hex.match(/[0-9a-f]{2}/gi).map((h) => parseInt(h, 16)).join(', ')})`;
  assert.equal(rgb(manifest.background_color), await page.evaluate(() => getComputedStyle(document.body).backgroundColor));
  const sizes = [];
  for (const icon of manifest.icons) {
    const bytes = await (await page.request.get(new URL(icon.src, href).href)).body();
    const { width, height } = pngHeader(bytes);
    assert.equal(`${width}x${height}`, icon.sizes, icon.src);
    assert.equal(icon.type, 'image/png');
    sizes.push(icon.sizes);
  }
  assert.deepEqual(sizes.sort(), ['192x192', '512x512']);
  await ctx.close();
});

test('once visited, the page opens and converts with the server gone; a new version replaces the cache', async () => {
  let { srv, url } = await serve(site);
  const ctx = await browser.newContext({ locale: 'ja-JP', viewport: { width: 1000, height: 800 } });
  let { page, errors } = await open('', { context: ctx, at: url });
  await page.evaluate(() => window.sorimalOffline);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  const cached = await page.evaluate(async () => {
    const names = await caches.keys();
    const keys = await (await caches.open(names[0])).keys();
    return { names, files: keys.map((r) => new URL(r.url).pathname) };
  });
  assert.equal(cached.names.length, 1);
  for (const f of ['/', '/index.html', '/sorimal.js', '/sorimal.wasm', '/engine.js', '/app.js', '/report.js',
    '/style.css', '/Sys/bionka.html', '/Sys/banebo3.css', '/manifest.webmanifest', '/icons/icon-192.png'])
    assert.ok(cached.files.includes(f), `${f} is not cached`);
  await stop(srv);

  await page.goto(`${url}?text=${encodeURIComponent('국물이 맛있어요')}`);
  await page.waitForSelector('body[data-ready="true"]');
  assert.equal(await text(page, '#reading'), '궁무리 마시써요');
  // The help pages too.
  await page.keyboard.press('F10');
  const help = await page.locator('#report a[href^="Sys/bionka.html"]').first().evaluate((a) => a.href);
  assert.match(await page.evaluate(async (h) => (await fetch(h)).text(), help), /name="rule38"/);
  await shot(page, 'offline');
  assert.deepEqual(errors, []);

  // The same address serves a new version: its cache takes the place of the old one.
  const port = new URL(url).port;
  const sw = fs.readFileSync(path.join(site, 'sw.js'), 'utf8').replace(/const VERSION = '[^']*'/, "const VERSION = 'next'");
  const next = await serve(site, { '/sw.js': sw }, Number(port));
  await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
  await page.waitForFunction(async () => {
    const names = await caches.keys();
    return names.length === 1 && names[0] === 'sorimal-next';
  }, null, { timeout: 15000 });
  await stop(next.srv);
  await ctx.close();
});

test('index.html opened from the disk converts, with the module from its script and no service worker', async () => {
  const ctx = await browser.newContext({ locale: 'ja-JP', viewport: { width: 1000, height: 800 } });
  const { page, errors } = await open(`?text=${encodeURIComponent('국물이 맛있어요')}`, {
    context: ctx, at: `file://${path.join(site, 'index.html')}`,
  });
  assert.equal(await text(page, '#reading'), '궁무리 마시써요');
  assert.equal(await text(page, '#kana'), 'クンムリ マシッソヨ');
  assert.equal(await page.evaluate(() => navigator.serviceWorker?.controller ?? null), null);
  assert.equal(await page.evaluate(() => typeof createSorimalEmbedded), 'function');
  // The word lists are inside the module: a word from the lists reads as they say.
  await page.fill('#input', '맛없어요');
  await page.keyboard.press('Enter');
  assert.equal(await text(page, '#reading'), '마덥써요');
  await page.keyboard.press('F10');
  await page.waitForSelector('#report p.process[data-filled]');
  await shot(page, 'file', { fullPage: true });
  assert.deepEqual(errors, []);
  await ctx.close();
});

test('the report of a 1 MB text opens at once and fills each step as it comes into view', async (t) => {
  const { page, ctx, errors } = await open();
  // On the several-line page: the one-line page shows a text as one word
  // with its kana over it, which a browser does not lay out at this size.
  const corpus = fs.readFileSync(path.join(__dirname, '../../bench/corpus.txt'), 'utf8');
  await page.click('#tab-multi');
  await page.evaluate((c) => {
    let s = '';
    while (s.length < 1e6) s += c;
    document.getElementById('input-lines').value = s.slice(0, 1e6);
  }, corpus);
  await page.focus('#input-lines');
  await page.keyboard.press('F5');
  await page.waitForFunction(() => document.querySelectorAll('#sheet tbody tr').length > 1000, null, { timeout: 60000 });
  // A book-length text shows its first rows and says so under the table.
  assert.deepEqual(await page.evaluate(() => [
    document.querySelectorAll('#sheet tbody tr').length,
    document.querySelector('#sheet tfoot')?.textContent,
  ]), [5000, '…（長い文のため、最初の5,000行だけを表示しています。列の Copy と保存は全行です）']);
  // From the key to the frame that shows the text of the first step.
  const opening = () =>
    page.evaluate(
      () =>
        new Promise((done) => {
          const started = performance.now();
          document.dispatchEvent(new KeyboardEvent('keydown', { key: 'F10', bubbles: true }));
          const built = performance.now() - started;
          // The input, at the top; the table of the words and the steps follow.
          const shown = () => document.querySelector('#report p.basebun')?.dataset.filled === 'true';
          const frame = () =>
            requestAnimationFrame(() => (shown() ? requestAnimationFrame(() => done([built, performance.now() - started])) : frame()));
          frame();
        }),
    );
  const [built, ms] = await opening();
  t.diagnostic(`report of 1,000,000 characters: built in ${built.toFixed(0)} ms, its top shown after ${ms.toFixed(0)} ms ` +
    'with the sheet (its first 5,000 lines) on the page');
  const state = () =>
    page.locator('#report p[data-part]').evaluateAll((ps) => ps.map((p) => p.dataset.filled === 'true'));
  const first = await state();
  assert.ok(first[0], 'the input is shown');
  // The words: the first ones, and a row that says the rest were left out.
  const words = await page.locator('#report table.words tr').evaluateAll((trs) => [trs.length, trs.at(-1).textContent]);
  assert.deepEqual(words, [2002, '…（長い文のため、最初の2,000語だけを表示しています）']);
  assert.ok(first.length > 5 && first.filter(Boolean).length < first.length, `only what is near the screen is built: ${first}`);
  await page.locator('#report-panel').scrollIntoViewIfNeeded();
  await shot(page, 'report-long');
  // Scrolled to the end, the last steps and the results fill in.
  await page.locator('#report p[data-part]').last().scrollIntoViewIfNeeded();
  await page.waitForFunction(() => [...document.querySelectorAll('#report p[data-part]')].at(-1).dataset.filled === 'true');
  const voiced = await page.locator('#report .process').last().evaluate((p) => p.querySelectorAll('.red').length);
  assert.ok(voiced > 1000, `${voiced} voiced marks in the last step`);
  // The same report with the sheet emptied (F2): the time of the report alone.
  await page.click('#btn-report-close');
  await page.keyboard.press('F2');
  const [, alone] = await opening();
  t.diagnostic(`the same report with the sheet empty: shown after ${alone.toFixed(0)} ms`);
  assert.deepEqual(errors, []);
  await ctx.close();
});

test('the npm package runs in the browser, its WebAssembly beside it', async () => {
  const pkg = path.join(site, '..', 'npm');
  const { srv, url } = await serve(pkg);
  const ctx = await browser.newContext();
  const page = await ctx.newPage();
  await page.goto(`${url}package.json`);
  const r = await page.evaluate(async () => {
    const { load } = await import('./index.js');
    const engine = await load();
    return [engine.convert('국물이 맛있어요'), engine.convert('전화', { standard: true }).reading];
  });
  assert.deepEqual(r, [{ mid: '국물이 맛있어요', reading: '궁무리 마시써요', ipa: 'kuŋmuri maʃiˀsɔjo', kana: 'クンムリ マシッソヨ' }, '전화']);
  await ctx.close();
  await stop(srv);
});

// ---- The words of a conversion, and speaking ---------------------------------

const { changedParts, helpHref } = require('../words.js');
const { voiceHint } = require('../speech.js');

// The table's rows and the ruby line as the learner sees them.
const wordsShown = (page) => page.evaluate(() => ({
  tableHidden: document.getElementById('words').hidden,
  rows: Array.from(document.querySelectorAll('#words tbody tr'), (tr) => ({
    word: tr.cells[0].textContent,
    reading: tr.cells[1].textContent,
    red: Array.from(tr.cells[1].querySelectorAll('.red'), (s) => s.textContent),
    kana: tr.cells[2].textContent,
    changes: Array.from(tr.cells[3].querySelectorAll('li'), (li) => ({
      title: li.textContent, href: li.querySelector('a')?.getAttribute('href') ?? null,
    })),
    unchanged: tr.cells[3].textContent === '変化なし',
  })),
  ruby: Array.from(document.getElementById('ruby').childNodes, (n) => (n.nodeName === 'RUBY'
    ? { word: Array.from(n.childNodes).filter((c) => c.nodeName !== 'RT').map((c) => c.textContent).join(''),
      kana: n.querySelector('rt').textContent }
    : { text: n.textContent })),
  markup: document.querySelectorAll('#words b, #ruby b, #words img, #ruby img').length,
}));

test('the reading marks in red what the sound changes made; help pages are the site\'s', () => {
  const cases = [
    ['국물', '궁물', [['궁', true], ['물', false]]],
    ['맛있어요', '마시써요', [['마시써', true], ['요', false]]],
    ['좋아.', '조아.', [['조', true], ['아.', false]]],
    ['밥', '밥', [['밥', false]]],
    ['abc', '', []],
  ];
  for (const [word, reading, parts] of cases)
    assert.deepEqual(changedParts(word, reading).map((p) => [p.text, p.changed]), parts, word);
  const hrefs = [
    ['bionka.html#rule38', 'Sys/bionka.html#rule38'],
    ['https://sorimal.example/help.html', 'https://sorimal.example/help.html'],
    ['javascript:alert(1)', null],
    ['/etc/passwd', null],
    ['../secret.html', null],
    ['', null],
  ];
  for (const [help, href] of hrefs) assert.equal(helpHref(help), href, help);
});

test('the word table and the ruby line show given entries as text, changes as links', async () => {
  const { page, ctx, errors } = await open();
  await page.evaluate(() => SorimalWords.renderTable(document.getElementById('words'), [
    { word: '<img src=x onerror="window.hacked=1">국물이', reading: '<img src=x onerror="window.hacked=1">궁무리', kana: '<b>クンムリ</b>', ipa: '',
      changes: [{ title: 'メインの鼻音化', help: 'bionka.html#rule38' }, { title: '<b>連音化</b>', help: 'javascript:alert(1)' }] },
    { word: '아이', reading: '아이', kana: 'アイ', ipa: 'ai', changes: [] },
  ]));
  await page.evaluate(() => SorimalWords.renderRuby(document.getElementById('ruby'), [
    { word: '<b>국물이</b>', kana: 'クンムリ' }, { word: '아이', kana: '<img src=x>' },
  ]));
  const shown = await wordsShown(page);
  assert.equal(shown.tableHidden, false);
  assert.equal(shown.markup, 0);
  assert.equal(await page.evaluate(() => window.hacked), undefined);
  assert.deepEqual(shown.rows[0].red, ['궁무리']);
  assert.equal(shown.rows[0].kana, '<b>クンムリ</b>');
  assert.deepEqual(shown.rows[0].changes, [
    { title: 'メインの鼻音化', href: 'Sys/bionka.html#rule38' }, { title: '<b>連音化</b>', href: null }]);
  assert.equal(shown.rows[1].unchanged, true);
  assert.deepEqual(shown.ruby, [{ word: '<b>국물이</b>', kana: 'クンムリ' }, { text: ' ' }, { word: '아이', kana: '<img src=x>' }]);
  await page.evaluate(() => SorimalWords.renderTable(document.getElementById('words'), []));
  assert.equal((await wordsShown(page)).tableHidden, true);
  assert.deepEqual(errors, []);
  await ctx.close();
});

// The table and the ruby hold the words of each conversion, whatever the text
// holds; put together they give the input and the results shown above them.
test('each conversion shows its words in the table and with their kana as ruby', async () => {
  const sentence = '읽는 것보다 들으면서 배우는 편이 좋아요.';
  for (const viewport of [{ width: 1000, height: 800 }, { width: 390, height: 844 }]) {
    const { page, ctx, errors } = await open(`?text=${encodeURIComponent(sentence)}`, { viewport });
    for (const input of [sentence, '국물이 맛있어요', '<b>좋아</b> & "밥"']) {
      if (input !== sentence) {
        await page.fill('#input', input);
        await page.keyboard.press('Enter');
      }
      const shown = await wordsShown(page);
      const name = `${input} at ${viewport.width} px: ${JSON.stringify(shown)}`;
      assert.equal(shown.tableHidden, false, name);
      assert.equal(shown.markup, 0, name);
      assert.equal(shown.rows.map((r) => r.word).join(' '), input, name);
      assert.equal(shown.rows.map((r) => r.reading).join(' '), await text(page, '#reading'), name);
      assert.equal(shown.rows.map((r) => r.kana).join(' '), await text(page, '#kana'), name);
      assert.equal(shown.ruby.filter((n) => n.word !== undefined).map((n) => n.word).join(' '), input, name);
      assert.equal(shown.ruby.filter((n) => n.word !== undefined).map((n) => n.kana).join(' '), await text(page, '#kana'), name);
      assert.ok(shown.ruby.every((n) => n.word !== undefined || n.text === ' '), name);
      assert.equal(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth), true, name);
      if (input === sentence) await shot(page, viewport.width < 600 ? 'words-phone' : 'words', { fullPage: true });
    }
    // 変換2 shows the words of the edited spacing; an emptied input clears them.
    await page.locator('#mid').evaluate((e) => (e.textContent = '책읽어'));
    await page.click('#btn-convert2');
    assert.deepEqual((await wordsShown(page)).rows.map((r) => r.word), ['책읽어']);
    await page.fill('#input', '');
    const cleared = await wordsShown(page);
    assert.equal(cleared.tableHidden, true);
    assert.deepEqual(cleared.ruby, []);
    assert.deepEqual(errors, []);
    await ctx.close();
  }
});

test('each word has its row, its changes linking to their help pages', async () => {
  const { page, ctx } = await open(`?text=${encodeURIComponent('국물 아이')}`);
  const { rows, ruby } = await wordsShown(page);
  assert.deepEqual(rows.map((r) => [r.word, r.reading, r.red]), [['국물', '궁물', ['궁']], ['아이', '아이', []]]);
  const nasal = rows[0].changes.find((c) => c.title.startsWith('メインの鼻音化'));
  assert.match(nasal?.href ?? '', /^Sys\/(.*\/)?bionka\.html#rule38$/, JSON.stringify(rows[0].changes));
  assert.equal(rows[1].unchanged, true);
  assert.deepEqual(ruby.map((n) => n.word ?? n.text), ['국물', ' ', '아이']);

  // A text of thousands of words shows its first words and says so, instead
  // of laying out a row for each.
  await page.fill('#input', Array(5000).fill('국물').join(' '));
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.querySelectorAll('#words tbody tr').length > 2);
  const shown = await page.evaluate(() => ({
    rows: document.querySelectorAll('#words tbody tr').length,
    note: document.querySelector('#words tbody tr:last-child').textContent,
    ruby: document.querySelectorAll('#ruby ruby').length,
    reading: document.querySelector('#reading').textContent.split(' ').length,
  }));
  assert.deepEqual(shown, { rows: 2001, note: '…（長い文のため、最初の2,000語だけを表示しています）', ruby: 2000, reading: 5000 });
  // The kana field shows the beginning of kana this long; Copy copies them whole.
  assert.match(await text(page, '#kana'), /^クンムㇽ クンムㇽ .*…（長い文のため、初めの部分だけを表示しています。Copy で全文をコピーできます）$/);
  await page.evaluate(() => {
    window.copied = [];
    navigator.clipboard.writeText = async (t) => void window.copied.push(t);
  });
  await page.click('button.copy[data-copy="kana"]');
  assert.deepEqual(await page.evaluate(() => window.copied), [Array(5000).fill('クンムㇽ').join(' ')]);
  await ctx.close();
});

// A stand-in for the browser's speech synthesis, put in before the page's
// scripts run: it records what it is asked to say, and its voices arrive a
// moment after the page loads, as real ones do.
function fakeSpeech({ voices }) {
  window.spoken = [];
  let list = [];
  class Utterance extends EventTarget {
    constructor(text) {
      super();
      Object.assign(this, { text, lang: '', rate: 1, voice: null });
    }
  }
  const synth = new EventTarget();
  synth.getVoices = () => list;
  synth.cancel = () => {};
  synth.speak = (u) => {
    window.spoken.push({ text: u.text, lang: u.lang, rate: u.rate, voice: u.voice?.name ?? null });
    if (window.failWith) {
      setTimeout(() => {
        const ev = new Event('error');
        ev.error = window.failWith;
        u.dispatchEvent(ev);
      }, 0);
    }
  };
  window.setVoices = (v) => {
    list = v;
    synth.dispatchEvent(new Event('voiceschanged'));
  };
  Object.defineProperty(window, 'speechSynthesis', { value: synth, configurable: true });
  Object.defineProperty(window, 'SpeechSynthesisUtterance', { value: Utterance, configurable: true });
  setTimeout(() => window.setVoices(voices), 200);
}
// Konkani (kok) is no Korean voice, though its code starts with ko: with
// speech-dispatcher Chromium lists it before Korean.
const NOT_KOREAN = [{ name: 'English', lang: 'en-US' }, { name: 'Konkani', lang: 'kok' }];
const KOREAN = [...NOT_KOREAN, { name: 'Korean', lang: 'ko_KR' }];

async function withFakeSpeech(voices, options = {}) {
  const ctx = await browser.newContext({ locale: 'ja-JP', viewport: { width: 1000, height: 800 }, ...options });
  await ctx.addInitScript(fakeSpeech, { voices });
  return ctx;
}
const spoken = (page) => page.evaluate(() => window.spoken.splice(0));

test('読み上げ speaks the reading in Korean at the chosen speed, or the text as written', async () => {
  const ctx = await withFakeSpeech(KOREAN);
  const input = '국물이 맛있어요';
  let { page, errors } = await open(`?text=${encodeURIComponent(input)}`, { context: ctx });
  await page.waitForSelector('#speak:not([disabled])');
  const reading = await text(page, '#reading');
  await page.click('#speak');
  assert.deepEqual(await spoken(page), [{ text: reading, lang: 'ko-KR', rate: 1, voice: 'Korean' }]);
  // The last row's own button speaks that word's reading.
  const last = page.locator('#words tbody tr').last();
  const lastRow = await last.evaluate((tr) => ({ word: tr.cells[0].textContent, reading: tr.cells[1].textContent }));
  await last.locator('button.speak').click();
  assert.deepEqual((await spoken(page)).map((s) => s.text), [lastRow.reading]);

  await page.click('#btn-options');
  await page.getByLabel('ゆっくり').check();
  await page.getByLabel('原文を読み上げる').check();
  await page.keyboard.press('Escape');
  await page.click('#speak');
  await last.locator('button.speak').click();
  assert.deepEqual((await spoken(page)).map((s) => [s.text, s.rate]), [[input, 0.6], [lastRow.word, 0.6]]);
  // A text typed since the last conversion is converted before it is spoken.
  await page.fill('#input', '좋아');
  await page.click('#speak');
  assert.deepEqual((await spoken(page)).map((s) => s.text), ['좋아']);
  assert.equal(await text(page, '#reading'), '조아');

  // The setting is kept for the next visit; the several-line page speaks its
  // reading, converting first when nothing has been converted yet.
  await page.close();
  ({ page, errors } = await open('', { context: ctx }));
  assert.equal(await page.isChecked('input[name="speech-speed"][value="slow"]'), true);
  await page.click('#btn-options');
  await page.getByLabel('原文を読み上げる').uncheck();
  await page.keyboard.press('Escape');
  await page.click('#tab-multi');
  await page.fill('#input-lines', '국물\n좋아');
  await page.waitForSelector('#speak-lines:not([disabled])');
  await page.click('#speak-lines');
  assert.deepEqual(await spoken(page), ['궁물', '조아'].map((t) => ({ text: t, lang: 'ko-KR', rate: 0.6, voice: 'Korean' })));
  assert.deepEqual(await page.locator('#sheet tbody tr td:nth-child(2)').allTextContents(), ['궁물', '조아']);
  assert.deepEqual(errors, []);
  await ctx.close();
});

test('without a Korean voice the speak buttons are greyed and say how to add one', async () => {
  const ctx = await withFakeSpeech(NOT_KOREAN);
  const { page } = await open(`?text=${encodeURIComponent('국물이 맛있어요')}`, { context: ctx });
  await page.waitForFunction(() => window.speechSynthesis.getVoices().length > 0);
  const buttons = () => page.locator('button.speak').evaluateAll((bs) => bs.map((b) => ({ id: b.id, disabled: b.disabled, title: b.title })));
  const greyed = await buttons();
  assert.ok(greyed.some((b) => b.id === 'speak') && greyed.some((b) => b.id === ''), JSON.stringify(greyed));
  for (const b of greyed) {
    assert.equal(b.disabled, true, JSON.stringify(b));
    assert.match(b.title, /韓国語の音声/);
    assert.match(b.title, /speech-dispatcher-espeak-ng/); // Chromium here runs on Linux
  }
  await page.locator('#speak').click({ force: true });
  assert.deepEqual(await spoken(page), []);
  await shot(page, 'no-voice');
  // A voice added later (the system's voices changed) makes them usable; the
  // espeak-ng voice of speech-dispatcher says its language is just ko.
  await page.evaluate(() => window.setVoices([{ name: 'Konkani', lang: 'kok' }, { name: '한국어', lang: 'ko' }]));
  for (const b of await buttons()) assert.equal(b.disabled, false, JSON.stringify(b));
  await page.click('#speak');
  assert.equal((await spoken(page))[0].voice, '한국어');
  await ctx.close();
});

test('the hint for adding a Korean voice fits the system', () => {
  const cases = [
    ['Mozilla/5.0 (Windows NT 10.0; Win64; x64) Chrome/120.0', /言語パック/],
    ['Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0) Safari/605.1.15', /システム設定/],
    ['Mozilla/5.0 (X11; Linux x86_64) Chrome/120.0', /speech-dispatcher と speech-dispatcher-espeak-ng/],
    ['Mozilla/5.0 (Linux; Android 14; Pixel 8) Chrome/120.0 Mobile', /端末の設定/],
    ['Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) Safari/604.1', /端末の設定/],
    ['', /言語パック[^]*システム設定[^]*speech-dispatcher[^]*端末の設定/],
  ];
  for (const [ua, hint] of cases) {
    assert.match(voiceHint(ua), /^韓国語の音声がないため読み上げできません。/, ua);
    assert.match(voiceHint(ua), hint, ua);
  }
});

test('a voice that fails while speaking gives a short message and nothing else changes', async () => {
  const ctx = await withFakeSpeech(KOREAN);
  const { page } = await open(`?text=${encodeURIComponent('국물')}`, { context: ctx });
  await page.waitForSelector('#speak:not([disabled])');
  // Cut off by the next speak: no message.
  await page.evaluate(() => (window.failWith = 'interrupted'));
  await page.click('#speak');
  await page.waitForTimeout(50);
  assert.equal(await text(page, '#status'), '');
  await page.evaluate(() => (window.failWith = 'synthesis-failed'));
  await page.click('#speak');
  const message = await textMatching(page, '#status', /読み上げ/);
  assert.match(message, /読み上げできませんでした.*synthesis-failed/);
  assert.equal(await text(page, '#reading'), '궁물');
  assert.equal(await page.isDisabled('#speak'), false);
  await ctx.close();
});

// ---- The study sheet of the several-line page -----------------------------

const multi = (s) => `?page=multi&text=${encodeURIComponent(s)}`;
const LONG = '읽는 것보다 들으면서 배우는 편이 좋아요 그래서 매일 아침 한국 노래를 들으면서 출근합니다';
const LONG_READING = '잉는 걷뽀다 드르면서 배우는 펴니 조아요 그래서 매일 아침 한궁노래를 드르면서 출그남니다';

test('the sheet has a row per input line, empty lines included, its cells in the order of the header', async () => {
  const ctx = await browser.newContext({ locale: 'ja-JP', viewport: { width: 1000, height: 800 } });
  const E = ['', '', '', ''];
  const cases = [
    { name: 'two lines', input: '국물\n책 읽어', rows: [['국물', '궁물', 'クンムㇽ', 'kuŋmul'], ['책 읽어', '책 일거', 'チʰェㇰ イㇽゴ', 'ʧʰɛᵏ ilgɔ']] },
    // Each line reads as it would alone: 1월 at the start of the second
    // line is a word start again.
    { name: 'no change crosses a line', input: '1월\n1월', rows: [['1월', '이뤌', 'イルォㇽ', 'irwɔl'], ['1월', '이뤌', 'イルォㇽ', 'irwɔl']] },
    { name: 'empty lines first, inside and last', input: '\n국물\n\n\n좋아\n\n', rows: [E, ['국물', '궁물', 'クンムㇽ', 'kuŋmul'], E, E, ['좋아', '조아', 'チョア', 'ʧoa'], E] },
    { name: 'a final line break closes the last line', input: '좋아\n', rows: [['좋아', '조아', 'チョア', 'ʧoa']] },
    { name: 'one line, no line break', input: '좋아', rows: [['좋아', '조아', 'チョア', 'ʧoa']] },
  ];
  for (const c of cases) {
    const { page, errors } = await open(multi(c.input), { context: ctx });
    assert.equal(await page.isVisible('#page-multi'), true, c.name);
    assert.equal(await page.inputValue('#input-lines'), c.input, c.name);
    assert.deepEqual(await page.locator('#sheet thead th').evaluateAll((ths) => ths.map((th) => th.textContent)),
      ['原文', '読みハングル', '発音カナ', '発音記号（IPA）'], c.name);
    assert.deepEqual(await sheetRows(page), c.rows, c.name);
    assert.deepEqual(errors, [], c.name);
    await page.close();
  }

  // A long line wraps inside its cells and the rows stay aligned: the row of
  // the next line starts below the whole of the long one.
  const { page } = await open(multi(`${LONG}\n국물`), { context: ctx });
  assert.deepEqual((await sheetRows(page)).map((r) => r[1]), [LONG_READING, '궁물']);
  const box = await page.locator('#sheet tbody tr').evaluateAll((trs) => trs.map((tr) => {
    const r = tr.getBoundingClientRect();
    return { top: r.top, bottom: r.bottom, cells: Array.from(tr.cells, (c) => c.getBoundingClientRect().height) };
  }));
  const lineHeight = box[1].cells[1];
  assert.ok(box[0].cells[0] > 1.8 * lineHeight, `the long line wraps: ${JSON.stringify(box)}`);
  assert.ok(box[1].top >= box[0].bottom - 1, JSON.stringify(box));
  assert.equal(await page.locator('.sheet-scroll').evaluate((e) => e.scrollWidth <= e.clientWidth), true);
  // The kana zoom reaches the kana column: 16 + 6 + 2 px.
  await page.fill('#kana-zoom', '6');
  assert.equal(await page.locator('#sheet td.kana').first().evaluate((e) => getComputedStyle(e).fontSize), '24px');
  await page.fill('#kana-zoom', '0');
  await shot(page, 'sheet', { fullPage: true });
  await ctx.close();
});

test('a row copies as its four fields tab-separated, a column as its lines', async () => {
  const ctx = await browser.newContext({ locale: 'ja-JP', viewport: { width: 1000, height: 800 } });
  await ctx.addInitScript(() => {
    window.copied = [];
    navigator.clipboard.writeText = async (t) => void window.copied.push(t);
  });
  // A tab typed inside a line is a space in the copied row, so that the
  // columns stay where they belong.
  const { page } = await open(multi('국물\t이\n\n좋아'), { context: ctx });
  const copied = () => page.evaluate(() => window.copied.splice(0));
  assert.equal(await page.locator('#sheet tbody tr').nth(1).locator('button').count(), 0);
  await page.getByRole('button', { name: '1行目をコピー' }).click();
  await page.getByRole('button', { name: '3行目をコピー' }).click();
  assert.deepEqual(await copied(), ['국물 이\t궁물 이\tクンムㇽ イ\tkuŋmul i', '좋아\t조아\tチョア\tʧoa']);
  for (const [title, expected] of [
    ['原文', '국물\t이\n\n좋아'],
    ['読みハングル', '궁물\t이\n\n조아'],
    ['発音カナ', 'クンムㇽ\tイ\n\nチョア'],
    ['発音記号（IPA）', 'kuŋmul\ti\n\nʧoa'],
  ]) {
    await page.getByRole('button', { name: `${title}の列をコピー` }).click();
    assert.deepEqual(await copied(), [expected], title);
  }
  assert.equal(await text(page, '#status'), 'コピーしました。');
  // Without the clipboard interface the browser's own copy takes a selection
  // of the row's text, which leaves nothing behind in the page.
  await page.evaluate(() => {
    navigator.clipboard.writeText = () => Promise.reject(new Error('denied'));
    document.addEventListener('copy', () => window.copied.push(window.getSelection().toString()));
  });
  const before = await page.evaluate(() => document.body.childElementCount);
  await page.getByRole('button', { name: '3行目をコピー' }).click();
  assert.deepEqual(await copied(), ['좋아\t조아\tチョア\tʧoa']);
  assert.equal(await page.evaluate(() => document.body.childElementCount), before);
  await ctx.close();
});

test('the sheet saves as a UTF-8 tab-separated file named after its first words', async () => {
  const { page, ctx } = await open(multi('"국물이" 맛있어요 / 정말\n\n1월\t2월'));
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#btn-save-tsv')]);
  assert.equal(download.suggestedFilename(), '국물이_맛있어요_정말.tsv');
  const bytes = fs.readFileSync(await download.path());
  assert.equal(bytes.toString('utf8'),
    '"국물이" 맛있어요 / 정말\t"궁무리" 마시써요 / 정말\t"クンムリ" マシッソヨ / チョンマㇽ\t"kuŋmuri" maʃiˀsɔjo / ʧɔŋmal\n' +
    '\t\t\t\n' +
    '1월 2월\t이뤌 이월\tイルォㇽ イウォㇽ\tirwɔl iwɔl\n');
  // Only letters, digits and marks of the first words make the name.
  const names = await page.evaluate((cases) => cases.map((c) => SorimalSheet.fileName(c)), [
    '하나 둘 셋 넷', 'a/b:c*d?e<f>g|h\\\\i', '"..."', '', 'CON', '😀 국물', '가'.repeat(60), '짧은 말 ' + '나'.repeat(50),
  ]);
  assert.deepEqual(names, ['하나_둘_셋.tsv', 'abcdefghi.tsv', 'sorimal.tsv', 'sorimal.tsv', 'sorimal_CON.tsv', '국물.tsv',
    `${'가'.repeat(40)}.tsv`, '짧은_말.tsv']);
  // Nothing converted, nothing to save.
  await page.keyboard.press('F2');
  assert.equal(await page.isDisabled('#btn-save-tsv'), true);
  await ctx.close();
});

test('changing an option converts both pages again and redraws the open report', async () => {
  const { page, ctx } = await open(multi('전화\n결혼'));
  const readings = async () => (await sheetRows(page)).map((r) => r[1]);
  assert.deepEqual(await readings(), ['저놔', '결혼']);
  await page.keyboard.press('F10');
  await page.waitForSelector('#report-panel:not([hidden])');
  // Strong ㅎ silencing also silences the ㅎ after ㄹ: 결혼 [겨론].
  await page.check('#strong-h');
  assert.deepEqual(await readings(), ['저놔', '겨론']);
  assert.match(await text(page, '#report'), /겨론/);

  // The one-line page with the spacing edited by hand: the option redoes
  // 変換2 on that spacing, not the preparation.
  await page.click('#tab-single');
  await page.fill('#input', '책 읽어');
  await page.keyboard.press('Enter');
  await page.locator('#mid').evaluate((e) => (e.textContent = '책읽어'));
  await page.click('#btn-convert2');
  assert.equal(await text(page, '#reading'), '채길거');
  await page.click('#btn-options');
  await page.getByLabel('hを加える').uncheck();
  assert.equal(await text(page, '#kana'), 'チェギㇽゴ');
  assert.equal(await text(page, '#mid'), '책읽어');
  await page.getByLabel('標準発音').check();
  await page.keyboard.press('Escape');
  // The page on screen converts last: the report is of the one-line page.
  assert.equal(await text(page, '#report .basebun'), '책읽어');
  assert.deepEqual(await readings(), ['전화', '결혼']);
  // Clear empties both pages; an option change then converts nothing.
  await page.keyboard.press('F2');
  await page.uncheck('#strong-h');
  assert.equal(await text(page, '#reading'), '');
  assert.deepEqual(await sheetRows(page), []);
  await ctx.close();
});

test('1,000 lines fill the sheet', async (t) => {
  const corpus = fs.readFileSync(path.join(__dirname, '../../bench/corpus.txt'), 'utf8').split('\n').filter(Boolean);
  const lines = Array.from({ length: 1000 }, (_, i) => (i % 10 === 4 ? '' : corpus[i % corpus.length]));
  const { page, ctx } = await open('?page=multi');
  await page.locator('#input-lines').evaluate((e, v) => (e.value = v), lines.join('\n'));
  const ms = await page.evaluate(() => {
    const t0 = performance.now();
    document.getElementById('btn-convert').click();
    void document.getElementById('sheet').offsetHeight; // laid out, not only built
    return performance.now() - t0;
  });
  const rows = await sheetRows(page);
  assert.equal(rows.length, 1000);
  assert.deepEqual(rows.map((r) => r[0]), lines);
  t.diagnostic(`1,000 lines (${lines.join('\n').length} characters): converted and laid out in ${ms.toFixed(0)} ms`);
  await ctx.close();
});

// ---- Phones ----------------------------------------------------------------

// Every word (a run without spaces) of the text in the elements matching
// selector: its line boxes, from a Range over it, must all lie on one line.
// Returns the words that are not, and how many elements wrap at all (so that
// a layout too wide to wrap cannot pass unseen).
function wordsBroken(selector) {
  const broken = [];
  let wrapping = 0;
  for (const el of document.querySelectorAll(selector)) {
    const half = parseFloat(getComputedStyle(el).fontSize) / 2;
    const tops = new Set();
    const walker = document.createTreeWalker(el, NodeFilter.SHOW_TEXT);
    for (let n = walker.nextNode(); n; n = walker.nextNode()) {
      if (n.parentElement.closest('button')) continue;
      for (const m of n.data.matchAll(/\S+/g)) {
        const range = document.createRange();
        range.setStart(n, m.index);
        range.setEnd(n, m.index + m[0].length);
        const ys = Array.from(range.getClientRects()).filter((r) => r.width > 0).map((r) => r.top);
        if (Math.max(...ys) - Math.min(...ys) > half) broken.push(m[0]);
        for (const y of ys) tops.add(Math.round(y / half));
      }
    }
    if (tops.size > 1) wrapping++;
  }
  return { broken, wrapping };
}

test('at 390 px Hangul and kana wrap between words only; nothing is wider than the screen', async () => {
  const phone = { viewport: { width: 390, height: 844 } };
  const lines = [LONG, '대통령은 오늘 오후 세 시에 기자회견을 열었습니다', '', '국물이 맛있어요'];
  let { page, ctx } = await open(multi(lines.join('\n')), phone);
  const fits = () => page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth);
  let r = await page.evaluate(wordsBroken, '#sheet td');
  assert.deepEqual(r.broken, []);
  assert.ok(r.wrapping >= 3, `cells that wrap: ${r.wrapping}`);
  assert.equal(await fits(), true);
  await shot(page, 'sheet-phone', { fullPage: true });
  await ctx.close();

  ({ page, ctx } = await open(`?text=${encodeURIComponent(LONG)}`, phone));
  r = await page.evaluate(wordsBroken, '#page-single .row .field');
  assert.deepEqual(r.broken, []);
  assert.ok(r.wrapping >= 3, `fields that wrap: ${r.wrapping}`);
  // A token wider than the screen still breaks rather than push the page wide.
  await page.fill('#input', '가'.repeat(80));
  await page.keyboard.press('Enter');
  assert.equal(await fits(), true);
  await ctx.close();
});

test('F-key hints show with a mouse and are hidden on a touch screen', async () => {
  for (const touch of [false, true]) {
    const ctx = await browser.newContext({ locale: 'ja-JP', viewport: { width: 390, height: 844 }, hasTouch: touch, isMobile: touch });
    const { page } = await open(multi('국물이 맛있어요\n\n좋아'), { context: ctx });
    const shown = await page.locator('.tool[aria-keyshortcuts] small, .key-hint').evaluateAll((es) => es.map((e) => e.offsetParent !== null));
    assert.equal(shown.length, 5);
    assert.deepEqual(shown, shown.map(() => !touch), touch ? 'touch' : 'mouse');
    // The names of the other two-line buttons are not key hints and stay.
    assert.equal(await page.isVisible('#btn-translate small'), true);
    if (touch) await shot(page, 'sheet-touch');
    await ctx.close();
  }
});

test('the help pages have a viewport and fit a 390 px screen', async () => {
  const ctx = await browser.newContext({ locale: 'ja-JP', viewport: { width: 390, height: 844 } });
  const page = await ctx.newPage();
  const helps = fs.readdirSync(path.join(site, 'Sys')).filter((f) => f.endsWith('.html'));
  assert.ok(helps.length > 10);
  for (const help of helps) {
    await page.goto(`${base}Sys/${help}`);
    const viewport = await page.evaluate(() => document.querySelector('meta[name="viewport"]')?.content);
    assert.match(viewport ?? '', /width=device-width/, help);
    assert.equal(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth), true, help);
    const r = await page.evaluate(wordsBroken, '.ko');
    assert.deepEqual(r.broken, [], help);
  }
  await page.goto(`${base}Sys/nouonka.html`);
  await shot(page, 'help-phone');
  await ctx.close();
});
