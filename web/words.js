// The learner's view of a conversion on the page: the table of the words
// with their reading Hangul, kana and the sound changes that touched each,
// and the input with each word's kana above it as ruby, like furigana.
// The entries are the engine's ({word, reading, kana, ipa, changes}); every
// text goes into the page as text, never as markup, for the input is the
// user's (or a link's) and may hold anything.
(function (root) {
  'use strict';

  // Longer words than this (a text typed without spaces) are compared
  // character by character at the same position: the table below would grow
  // with the square of the length.
  const MAX_TABLE_CELLS = 250000;

  // The reading cut into runs that are as written and runs that a sound
  // change made: the reading's characters outside a longest common
  // subsequence with the word. 맛있어요 → 마시써요 marks 마시써 and keeps 요;
  // 국물 → 궁물 marks only 궁.
  function changedParts(word, reading) {
    const a = Array.from(word);
    const b = Array.from(reading);
    const changed = new Array(b.length).fill(true);
    if (a.length * b.length > MAX_TABLE_CELLS) {
      b.forEach((c, j) => (changed[j] = a[j] !== c));
    } else {
      // lcs[i][j]: the longest common subsequence of a[i..] and b[j..].
      const w = b.length + 1;
      const lcs = new Uint32Array((a.length + 1) * w);
      for (let i = a.length - 1; i >= 0; i--)
        for (let j = b.length - 1; j >= 0; j--)
          lcs[i * w + j] = a[i] === b[j] ? lcs[(i + 1) * w + j + 1] + 1
            : Math.max(lcs[(i + 1) * w + j], lcs[i * w + j + 1]);
      for (let i = 0, j = 0; i < a.length && j < b.length;) {
        if (a[i] === b[j]) {
          changed[j] = false;
          i++;
          j++;
        } else if (lcs[(i + 1) * w + j] >= lcs[i * w + j + 1]) {
          i++;
        } else {
          j++;
        }
      }
    }
    const parts = [];
    b.forEach((c, j) => {
      const last = parts[parts.length - 1];
      if (last && last.changed === changed[j]) last.text += c;
      else parts.push({ text: c, changed: changed[j] });
    });
    return parts;
  }

  // The help page of a change, as a link of the site: the engine names the
  // pages beside the report, which on the site live in Sys/. Anything but a
  // page of the site or a web address gets no link.
  function helpHref(help) {
    if (typeof help !== 'string' || help === '') return null;
    if (/^https?:\/\//i.test(help)) return help;
    if (/^([a-z][a-z0-9+.-]*:|\/|\\|#)/i.test(help) || help.includes('..')) return null;
    return `Sys/${help}`;
  }

  function node(tag, text, props = {}) {
    const e = document.createElement(tag);
    if (text !== undefined) e.textContent = text;
    Object.assign(e, props);
    return e;
  }

  function readingCell(entry) {
    const td = node('td', undefined, { className: 'ko', lang: 'ko' });
    td.dataset.label = '読みハングル';
    for (const p of changedParts(entry.word, entry.reading))
      td.append(p.changed ? node('span', p.text, { className: 'red' }) : document.createTextNode(p.text));
    return td;
  }

  function changesCell(entry) {
    const td = node('td', undefined, { className: 'changes' });
    td.dataset.label = '発音変化';
    if (!entry.changes?.length) {
      td.append(node('span', '変化なし', { className: 'unchanged' }));
      return td;
    }
    const list = node('ul');
    for (const c of entry.changes) {
      const li = node('li');
      const href = helpHref(c.help);
      if (href) li.append(node('a', c.title, { href, target: '_blank', rel: 'noopener' }));
      else li.textContent = c.title;
      list.append(li);
    }
    td.append(list);
    return td;
  }

  // Fills the table (its tbody) with one row per entry. onSpeak(entry) for
  // the row's speak button. An empty list hides the table.
  function renderTable(table, words, onSpeak) {
    const rows = (words ?? []).map((entry) => {
      const tr = node('tr');
      const speak = node('button', '▶', { type: 'button', className: 'speak' });
      speak.setAttribute('aria-label', `${entry.word} を読み上げ`);
      speak.addEventListener('click', () => onSpeak?.(entry));
      const speakCell = node('td', undefined, { className: 'speak-cell' });
      speakCell.append(speak);
      const kana = node('td', entry.kana, { className: 'kana', lang: 'ja' });
      kana.dataset.label = '発音カナ';
      tr.append(
        node('th', entry.word, { scope: 'row', className: 'ko', lang: 'ko' }),
        readingCell(entry),
        kana,
        changesCell(entry),
        speakCell,
      );
      return tr;
    });
    table.tBodies[0].replaceChildren(...rows);
    table.hidden = rows.length === 0;
  }

  // The words as written with their kana above them, a space between words.
  function renderRuby(container, words) {
    const out = [];
    for (const entry of words ?? []) {
      if (out.length) out.push(document.createTextNode(' '));
      const ruby = node('ruby', entry.word);
      ruby.append(node('rt', entry.kana, { lang: 'ja' }));
      out.push(ruby);
    }
    container.replaceChildren(...out);
  }

  const api = { changedParts, helpHref, renderTable, renderRuby };
  if (typeof module === 'object' && module.exports) module.exports = api;
  else root.SorimalWords = api;
})(typeof self !== 'undefined' ? self : this);
