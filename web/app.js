// The page: two pages of fields like the window program, the words of a
// conversion with their kana and a speak button, the options and the
// word lists kept in the browser, and the step-by-step report shown in place.
(function () {
  'use strict';

  // The options, in the order of the options dialog. `flag` is the engine's
  // name for it (also the key it is stored under); `start` its start value.
  const OPTIONS = [
    { flag: 'Geki_h_Flg', group: '激音のカナ表記', label: 'hを加える', start: true },
    { flag: 'HFstMuonFlg', group: 'ㅎ初声の無音化', label: '強め', start: false },
    { flag: 'Ji_Flg', group: 'ㅈの有声音のカナ表記', label: 'ヂをジに', start: true },
    { flag: 'DV_S_Flg', group: '二重母音の口調', label: 'ドゥエをデのように', start: true },
    { flag: 'RMHTsuFlg', group: '語頭の濃音', label: 'ツを取る', start: true },
    { flag: 'HyojunFlg', group: '発音の基準', label: '標準発音', start: false },
  ];
  const SETTINGS_KEY = 'sorimal.settings';
  const LIST_KEY_PREFIX = 'sorimal.list.';

  const $ = (id) => document.getElementById(id);
  const el = {
    input: $('input'), mid: $('mid'), kana: $('kana'), reading: $('reading'), ipa: $('ipa'),
    lines: $('input-lines'), saveTsv: $('btn-save-tsv'),
    status: $('status'), count: $('char-count'), zoom: $('kana-zoom'), zoomLabel: $('zoom-label'),
    strongH: $('strong-h'), reportPanel: $('report-panel'), report: $('report'),
    tabs: [$('tab-single'), $('tab-multi')], pages: [$('page-single'), $('page-multi')],
    listMessage: $('list-message'),
  };

  let engine = null;
  const settings = loadSettings();
  // How the results of each page were made, to make them again when an
  // option changes: null (nothing shown), 'convert' or 'convert2' (the
  // one-line page from its edited spacing).
  const made = [null, null];
  let sheet = null;

  // ---- Settings in the browser's storage --------------------------------

  function storage() {
    try {
      return window.localStorage;
    } catch (e) {
      return null; // storage switched off: settings last for this visit only
    }
  }

  function loadSettings() {
    const s = { options: {}, KanaCorrect: 0, FirstPageIndex: 0, speechSlow: false, speakWritten: false };
    for (const o of OPTIONS) s.options[o.flag] = o.start;
    try {
      const saved = JSON.parse(storage()?.getItem(SETTINGS_KEY) || '{}');
      for (const o of OPTIONS)
        if (typeof saved.options?.[o.flag] === 'boolean') s.options[o.flag] = saved.options[o.flag];
      if (Number.isInteger(saved.KanaCorrect)) s.KanaCorrect = Math.min(10, Math.max(0, saved.KanaCorrect));
      if (saved.FirstPageIndex === 1) s.FirstPageIndex = 1;
      if (typeof saved.speechSlow === 'boolean') s.speechSlow = saved.speechSlow;
      if (typeof saved.speakWritten === 'boolean') s.speakWritten = saved.speakWritten;
    } catch (e) {
      // unreadable settings: start values
    }
    return s;
  }

  function saveSettings() {
    try {
      storage()?.setItem(SETTINGS_KEY, JSON.stringify(settings));
    } catch (e) {
      // full or refused: the settings still hold for this visit
    }
  }

  function setOption(flag, on) {
    settings.options[flag] = on;
    saveSettings();
    if (engine) engine.setOptions({ [flag]: on });
    for (const box of document.querySelectorAll(`input[data-flag="${flag}"]`)) box.checked = on;
    convertAgain();
  }

  // ---- Fields -------------------------------------------------------------

  function say(text, isError = false) {
    el.status.textContent = text;
    delete el.status.dataset.kind;
    el.status.classList.toggle('error', isError);
  }

  function shownPage() {
    return el.pages[1].hidden ? 0 : 1;
  }

  function updateCount() {
    // Counted in UTF-16 units, as the window does; a line break of the
    // several-line page counts as two (CR LF).
    const n = shownPage() === 0 ? el.input.value.length : el.lines.value.replace(/\n/g, '\r\n').length;
    el.count.textContent = `文字数: ${n}字`;
  }

  function setKanaZoom(pos) {
    settings.KanaCorrect = pos;
    el.zoom.value = String(pos);
    el.zoomLabel.textContent = `カナ拡大：+${pos}`;
    document.documentElement.style.setProperty('--kana-zoom', `${pos}px`);
  }

  function showPage(index, focus = true) {
    el.tabs.forEach((t, i) => {
      t.setAttribute('aria-selected', String(i === index));
      t.tabIndex = i === index ? 0 : -1;
    });
    el.pages.forEach((p, i) => (p.hidden = i !== index));
    settings.FirstPageIndex = index;
    saveSettings();
    updateCount();
    if (focus) (index === 0 ? el.input : el.lines).focus();
  }

  function clearSingleResults() {
    for (const f of [el.mid, el.kana, el.reading, el.ipa]) f.textContent = '';
    el.kana.sorimalWhole = null;
    showWords([]);
    made[0] = null;
  }

  // The rows the sheet shows, whose readings the speak button says.
  let sheetRows = [];

  function showRows(rows) {
    sheet.show(rows);
    sheetRows = rows;
    el.saveTsv.disabled = rows.length === 0;
  }

  function showResult(r) {
    el.mid.textContent = r.mid;
    el.reading.textContent = r.reading;
    el.ipa.textContent = r.ipa;
    showKana(r.kana);
    showWords(r.words);
  }

  // The kana of a text as long as a book take the browser minutes to lay out
  // (the time grows with the square of the length), so the field shows the
  // beginning and says so; Copy copies the whole.
  const MAX_KANA_SHOWN = 20000;
  function showKana(kana) {
    if (kana.length <= MAX_KANA_SHOWN) {
      el.kana.textContent = kana;
      el.kana.sorimalWhole = null;
      return;
    }
    const cut = MAX_KANA_SHOWN - (/[\uD800-\uDBFF]/.test(kana[MAX_KANA_SHOWN - 1]) ? 1 : 0);
    el.kana.textContent = `${kana.slice(0, cut)} …（長い文のため、初めの部分だけを表示しています。Copy で全文をコピーできます）`;
    el.kana.sorimalWhole = kana;
  }

  // ---- Word by word, and speaking ------------------------------------------

  const speaker = new SorimalSpeech.Speaker(window);

  // The reading Hangul unless the learner asked for the text as written.
  function speak(reading, written) {
    const text = settings.speakWritten ? written : reading;
    const rate = settings.speechSlow ? SorimalSpeech.RATES.slow : SorimalSpeech.RATES.normal;
    speaker.speak(text, rate, (why) => say(`読み上げできませんでした（音声のエラー：${why}）。`, true));
  }

  function showWords(words) {
    SorimalWords.renderTable($('words'), words, (w) => speak(w.reading, w.word));
    SorimalWords.renderRuby($('ruby'), words);
    speaker.refreshButtons($('words'));
  }

  // The input of each page as it was last converted.
  const converted = ['', ''];

  // The reading shown is spoken; an input typed since it was converted is
  // converted first, so that what is heard is what is typed.
  function speakPage() {
    const page = shownPage();
    const input = page === 0 ? el.input.value : el.lines.value;
    const shown = () => (page === 0 ? el.reading.textContent : sheetRows.map((r) => r.reading).join('\n'));
    if (input !== converted[page] || (input.trim() && !shown())) convert();
    speak(shown(), input);
  }

  function wireSpeech() {
    speaker.onChange(() => speaker.refreshButtons(document));
    speaker.refreshButtons(document);
    $('speak').addEventListener('click', speakPage);
    $('speak-lines').addEventListener('click', speakPage);
    const speeds = document.querySelectorAll('input[name="speech-speed"]');
    for (const r of speeds) {
      r.checked = (r.value === 'slow') === settings.speechSlow;
      r.addEventListener('change', () => {
        settings.speechSlow = r.value === 'slow';
        saveSettings();
      });
    }
    const written = $('speak-written');
    written.checked = settings.speakWritten;
    written.addEventListener('change', () => {
      settings.speakWritten = written.checked;
      saveSettings();
    });
  }

  // ---- Conversion ---------------------------------------------------------

  function run(text, genBun) {
    return attempt(() => engine.convert(text, genBun));
  }

  function attempt(conversion) {
    if (!engine) {
      say('まだ読み込み中です。少し待ってからもう一度変換してください。', true);
      return null;
    }
    try {
      const r = conversion();
      if (el.status.dataset.kind === 'conversion') say('');
      return r;
    } catch (e) {
      say(`変換できませんでした。単語リストを確かめてください（${e.message}）。`, true);
      el.status.dataset.kind = 'conversion';
      return null;
    }
  }

  function afterConversion() {
    if (!window.sorimalFirstConversion) window.sorimalFirstConversion = performance.now();
    if (!el.reportPanel.hidden) renderReport(false);
  }

  function convert(page = shownPage()) {
    if (page === 1) {
      const rows = attempt(() => SorimalSheet.rowsOf((t) => engine.convert(t, true), el.lines.value));
      if (!rows) return;
      converted[1] = el.lines.value;
      showRows(rows);
    } else {
      const r = run(el.input.value, true);
      if (!r) return;
      converted[0] = el.input.value;
      showResult(r);
    }
    made[page] = 'convert';
    afterConversion();
  }

  // After an option changed: every page that shows results converts its
  // input again, the page on screen last, so that the results, the sheet and
  // the open report (of the last conversion) follow the options shown.
  function convertAgain() {
    if (!engine) return;
    const shown = shownPage();
    for (const page of [1 - shown, shown]) {
      if (made[page] === 'convert') convert(page);
      else if (made[page] === 'convert2') convert2();
    }
  }

  // 変換2: the spacing as the user edited it, without the preparation; the
  // edited text stays as it is.
  function convert2() {
    const r = run(el.mid.textContent, false);
    if (!r) return;
    el.reading.textContent = r.reading;
    el.ipa.textContent = r.ipa;
    showKana(r.kana);
    showWords(r.words);
    made[0] = 'convert2';
    afterConversion();
  }

  function clearAll() {
    el.input.value = '';
    el.lines.value = '';
    clearSingleResults();
    showRows([]);
    made[1] = null;
    updateCount();
    (shownPage() === 0 ? el.input : el.lines).focus();
  }

  async function paste() {
    const target = shownPage() === 0 ? el.input : el.lines;
    target.focus();
    try {
      const text = await navigator.clipboard.readText();
      target.setRangeText(shownPage() === 0 ? text.replace(/\r?\n/g, ' ') : text,
        target.selectionStart, target.selectionEnd, 'end');
      target.dispatchEvent(new Event('input'));
    } catch (e) {
      say('クリップボードを読めませんでした。Ctrl+V で貼り付けてください。', true);
    }
  }

  async function copy(id) {
    const node = $(id);
    await copyText(node.sorimalWhole ?? (node.value !== undefined ? node.value : node.textContent), node);
  }

  // node: what to select for the browser's own copy when the clipboard
  // cannot be written directly (a text of its own when none is given).
  async function copyText(text, node = null) {
    if (!text) return;
    try {
      await navigator.clipboard.writeText(text);
      say('コピーしました。');
    } catch (e) {
      const holder = node ?? document.body.appendChild(Object.assign(document.createElement('pre'), { textContent: text }));
      const range = document.createRange();
      range.selectNodeContents(holder);
      const sel = window.getSelection();
      sel.removeAllRanges();
      sel.addRange(range);
      say(document.execCommand('copy') ? 'コピーしました。' : 'コピーできませんでした。選択して Ctrl+C でコピーしてください。');
      if (!node) holder.remove();
    }
  }

  // The sheet as a file for flash cards, named after its first words.
  function saveTsv() {
    if (!sheet.rows.length) return;
    const blob = new Blob([sheet.tsv()], { type: 'text/tab-separated-values;charset=utf-8' });
    const url = URL.createObjectURL(blob);
    const link = document.createElement('a');
    link.href = url;
    link.download = sheet.fileName();
    link.click();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
    say(`${link.download} を保存しました。`);
  }

  // ---- Report -------------------------------------------------------------

  // The report in place, with the markup of the engine's report page. Its
  // links name the help pages beside it; on the site those live in Sys/.
  let stopReport = null;
  function renderReport(moveFocus) {
    if (!engine) return;
    if (stopReport) stopReport();
    // The frame of the report now, each step's text as it comes into view.
    const { html, parts } = SorimalReport.frame(engine, settings.options);
    const doc = new DOMParser().parseFromString(`<body>${html}</body>`, 'text/html');
    const local = (url) => url && !/^([a-z][a-z0-9+.-]*:|#|\/)/i.test(url);
    for (const a of doc.querySelectorAll('a[href]')) {
      if (local(a.getAttribute('href'))) a.setAttribute('href', `Sys/${a.getAttribute('href')}`);
      if (a.target === '_blank') a.rel = 'noopener';
    }
    for (const img of doc.querySelectorAll('img[src]')) {
      if (local(img.getAttribute('src'))) img.setAttribute('src', `Sys/${img.getAttribute('src')}`);
      img.alt = 'Sorimal';
      img.removeAttribute('align');
    }
    el.report.replaceChildren(...Array.from(doc.body.childNodes, (n) => document.importNode(n, true)));
    el.reportPanel.hidden = false;
    stopReport = SorimalReport.fillLazily(el.report, parts);
    if (moveFocus) {
      $('report-title').focus();
      el.reportPanel.scrollIntoView({ block: 'start' });
    }
  }

  // ---- Word lists ---------------------------------------------------------

  function toBase64(bytes) {
    let s = '';
    for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(s);
  }
  function fromBase64(text) {
    return Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
  }

  function userLists() {
    const st = storage();
    const out = new Set();
    if (!st) return out;
    for (const name of engine.listNames()) if (st.getItem(LIST_KEY_PREFIX + name) !== null) out.add(name);
    return out;
  }

  // Lists the user loaded on an earlier visit replace the shipped ones.
  function restoreUserLists() {
    const st = storage();
    if (!st) return;
    for (const name of engine.listNames()) {
      const saved = st.getItem(LIST_KEY_PREFIX + name);
      if (saved === null) continue;
      try {
        const bytes = fromBase64(saved);
        if (SorimalEngine.checkListFile(engine.listNames(), name, bytes).error) throw new Error(name);
        engine.writeList(name, bytes);
      } catch (e) {
        st.removeItem(LIST_KEY_PREFIX + name);
        say(`保存されていた単語リスト ${name} が壊れていたため、標準のリストを使います。`, true);
      }
    }
  }

  function renderListRows() {
    const mine = userLists();
    const rows = engine.listNames().map((name) => {
      const tr = document.createElement('tr');
      const th = document.createElement('th');
      th.scope = 'row';
      th.textContent = name;
      const used = document.createElement('td');
      used.textContent = mine.has(name) ? '読み込んだリスト' : '標準';
      const dl = document.createElement('td');
      const a = document.createElement('a');
      a.href = '#';
      a.textContent = '保存';
      a.setAttribute('aria-label', `${name} を保存`);
      a.addEventListener('click', (ev) => {
        ev.preventDefault();
        const url = URL.createObjectURL(new Blob([engine.readList(name)], { type: 'text/plain' }));
        const link = document.createElement('a');
        link.href = url;
        link.download = name;
        link.click();
        setTimeout(() => URL.revokeObjectURL(url), 1000);
      });
      dl.append(a);
      tr.append(th, used, dl);
      return tr;
    });
    $('list-rows').replaceChildren(...rows);
  }

  function listMessage(text, isError) {
    el.listMessage.textContent = text;
    el.listMessage.classList.toggle('error', isError);
  }

  // Every picked file is checked first; if any is not a word list, none is
  // used and the lists in use stay as they were.
  async function loadListFiles(files) {
    const checked = [];
    const errors = [];
    for (const file of files) {
      let bytes;
      try {
        bytes = new Uint8Array(await file.arrayBuffer());
      } catch (e) {
        errors.push(`「${file.name}」を読めませんでした。`);
        continue;
      }
      const c = SorimalEngine.checkListFile(engine.listNames(), file.name, bytes);
      if (c.error) errors.push(c.error);
      else checked.push({ name: c.name, bytes });
    }
    if (errors.length) {
      listMessage(`${errors.join('\n')}\nどのファイルも読み込まず、今までの単語リストをそのまま使います。`, true);
      return;
    }
    let kept = true;
    for (const { name, bytes } of checked) {
      engine.writeList(name, bytes);
      try {
        storage()?.setItem(LIST_KEY_PREFIX + name, toBase64(bytes));
      } catch (e) {
        kept = false;
      }
    }
    const names = checked.map((c) => c.name).join('、');
    listMessage(`${names} を読み込みました。次の変換から使われます。` +
      (kept ? '' : '（ブラウザーに保存できなかったため、このページを閉じるまで有効です。）'), false);
    renderListRows();
  }

  function resetLists() {
    for (const name of engine.listNames()) {
      engine.restoreList(name);
      try {
        storage()?.removeItem(LIST_KEY_PREFIX + name);
      } catch (e) {
        // nothing stored
      }
    }
    listMessage('標準の単語リストに戻しました。', false);
    renderListRows();
  }

  // ---- Set-up -------------------------------------------------------------

  function buildOptions() {
    const list = $('option-list');
    for (const o of OPTIONS) {
      const field = document.createElement('fieldset');
      const legend = document.createElement('legend');
      legend.textContent = o.group;
      const label = document.createElement('label');
      const box = document.createElement('input');
      box.type = 'checkbox';
      box.dataset.flag = o.flag;
      box.checked = settings.options[o.flag];
      box.addEventListener('change', () => setOption(o.flag, box.checked));
      label.append(box, ` ${o.label}`);
      field.append(legend, label);
      list.append(field);
    }
    el.strongH.dataset.flag = 'HFstMuonFlg';
    el.strongH.checked = settings.options.HFstMuonFlg;
    el.strongH.addEventListener('change', () => setOption('HFstMuonFlg', el.strongH.checked));
  }

  function wire() {
    const keepFocus = (b) => b.addEventListener('mousedown', (ev) => ev.preventDefault());
    const on = (id, fn) => $(id).addEventListener('click', fn);
    for (const b of document.querySelectorAll('.toolbar .tool')) keepFocus(b);

    on('btn-clear', clearAll);
    on('btn-paste', paste);
    on('btn-convert', () => convert());
    on('btn-convert2', convert2);
    on('btn-save-tsv', saveTsv);
    on('btn-report', () => renderReport(true));
    on('btn-report-close', () => {
      el.reportPanel.hidden = true;
      (shownPage() === 0 ? el.input : el.lines).focus();
    });
    on('btn-options', () => $('options').showModal());
    on('btn-info', () => $('info').showModal());
    on('btn-lists', () => {
      if (engine) renderListRows();
      $('lists').showModal();
    });
    on('btn-reset', () => {
      if (!window.confirm('初期値に戻すため、ページを読み込み直しますが、よろしいですか？')) return;
      try {
        storage()?.removeItem(SETTINGS_KEY);
      } catch (e) {
        // nothing stored
      }
      // The stored settings are gone; the new page starts with the start values.
      window.location.replace(window.location.pathname);
    });
    on('btn-lists-reset', () => engine && resetLists());
    for (const d of document.querySelectorAll('dialog'))
      for (const b of d.querySelectorAll('.close')) b.addEventListener('click', () => d.close());
    for (const b of document.querySelectorAll('button.copy')) b.addEventListener('click', () => copy(b.dataset.copy));

    $('list-files').addEventListener('change', async (ev) => {
      const files = Array.from(ev.target.files);
      ev.target.value = '';
      if (!engine) return listMessage('まだ読み込み中です。', true);
      if (files.length) await loadListFiles(files);
    });

    el.input.addEventListener('input', () => {
      updateCount();
      if (el.input.value === '') clearSingleResults();
    });
    el.lines.addEventListener('input', updateCount);
    el.input.addEventListener('keydown', (ev) => {
      if (ev.key === 'Enter' && !ev.isComposing) {
        ev.preventDefault();
        convert();
      }
    });
    el.mid.addEventListener('keydown', (ev) => {
      if (ev.key === 'Enter' && !ev.isComposing) {
        ev.preventDefault();
        convert2();
      }
    });
    el.lines.addEventListener('keydown', (ev) => {
      if (ev.key === 'Enter' && (ev.ctrlKey || ev.metaKey)) {
        ev.preventDefault();
        convert();
      }
    });
    el.zoom.addEventListener('input', () => {
      setKanaZoom(Number(el.zoom.value));
      saveSettings();
    });

    el.tabs.forEach((t, i) => {
      t.addEventListener('click', () => showPage(i));
      t.addEventListener('keydown', (ev) => {
        if (ev.key === 'ArrowLeft' || ev.key === 'ArrowRight') {
          ev.preventDefault();
          showPage(1 - i, false);
          el.tabs[1 - i].focus();
        }
      });
    });

    // The window's keys, wherever the focus is (not while a dialog is open).
    document.addEventListener('keydown', (ev) => {
      if (document.querySelector('dialog[open]')) return;
      const action = { F2: clearAll, F3: paste, F5: () => convert(), F10: () => renderReport(true) }[ev.key];
      if (!action || ev.ctrlKey || ev.altKey || ev.metaKey) return;
      ev.preventDefault();
      action();
    });
  }

  // A link with ?text=... shows that text's reading as soon as the page is
  // ready; a text with line breaks, or any text with ?page=multi, goes to the
  // several-line page.
  function textFromAddress() {
    const query = new URLSearchParams(window.location.search);
    const multi = query.get('page') === 'multi';
    const text = query.get('text');
    if (text === null) {
      if (multi) showPage(1, false);
      return;
    }
    if (multi || /[\r\n]/.test(text)) {
      showPage(1, false);
      el.lines.value = text;
    } else {
      showPage(0, false);
      el.input.value = text;
    }
    updateCount();
  }

  async function start() {
    // The spacing field takes plain text only; a browser without that mode
    // gets an ordinary editable field (its text is read as plain text anyway).
    try {
      el.mid.contentEditable = 'plaintext-only';
    } catch (e) {
      el.mid.contentEditable = 'true';
    }
    sheet = new SorimalSheet.Sheet($('sheet'), (text) => copyText(text));
    buildOptions();
    setKanaZoom(settings.KanaCorrect);
    wire();
    wireSpeech();
    showPage(settings.FirstPageIndex);
    textFromAddress();
    try {
      engine = await SorimalEngine.loadPageEngine();
      engine.setOptions(settings.options);
      say('');
      restoreUserLists();
    } catch (e) {
      say('変換エンジンを読み込めませんでした。ページを読み込み直してください。', true);
      return;
    }
    if (new URLSearchParams(window.location.search).has('text')) convert();
    document.body.dataset.ready = 'true';
  }

  start();
})();
