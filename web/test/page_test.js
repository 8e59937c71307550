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
  assert.equal(await text(page, '#reading-lines'), '궁물\n책 일거');
  assert.equal(await text(page, '#char-count'), '文字数: 8字');
  await shot(page, 'multi');
  await page.focus('#input-lines');
  await page.keyboard.press('Control+A');
  await page.keyboard.type('좋아');
  await page.keyboard.press('Control+Enter');
  assert.equal(await text(page, '#reading-lines'), '조아');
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
  const corpus = fs.readFileSync(path.join(__dirname, '../../bench/corpus.txt'), 'utf8').replace(/\s*\n/g, ' ');
  await page.evaluate((c) => {
    let s = '';
    while (s.length < 1e6) s += c;
    document.getElementById('input').value = s.slice(0, 1e6);
  }, corpus);
  await page.focus('#input');
  await page.keyboard.press('F5');
  await page.waitForFunction(() => document.getElementById('reading').textContent.length > 900000, null, { timeout: 60000 });
  // From the key to the frame that shows the text of the first step.
  const ms = await page.evaluate(
    () =>
      new Promise((done) => {
        const started = performance.now();
        document.dispatchEvent(new KeyboardEvent('keydown', { key: 'F10', bubbles: true }));
        const shown = () => document.querySelector('#report p.process')?.dataset.filled === 'true';
        const frame = () => requestAnimationFrame(() => (shown() ? requestAnimationFrame(() => done(performance.now() - started)) : frame()));
        frame();
      }),
  );
  t.diagnostic(`report of 1,000,000 characters shown after ${ms.toFixed(0)} ms`);
  const state = () =>
    page.locator('#report p[data-part]').evaluateAll((ps) => ps.map((p) => p.dataset.filled === 'true'));
  const first = await state();
  assert.ok(first[0], 'the input is shown');
  assert.ok(first.length > 5 && first.filter(Boolean).length < first.length, `only what is near the screen is built: ${first}`);
  await page.locator('#report-panel').scrollIntoViewIfNeeded();
  await shot(page, 'report-long');
  // Scrolled to the end, the last steps and the results fill in.
  await page.locator('#report p[data-part]').last().scrollIntoViewIfNeeded();
  await page.waitForFunction(() => [...document.querySelectorAll('#report p[data-part]')].at(-1).dataset.filled === 'true');
  const voiced = await page.locator('#report .process').last().evaluate((p) => p.querySelectorAll('.red').length);
  assert.ok(voiced > 1000, `${voiced} voiced marks in the last step`);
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
