// The study sheet of the several-line page: one row per input line with the
// line, its reading Hangul, kana and IPA, the copies of a row and of a
// column, and the tab-separated file that flash-card programs import.
//
// The functions that make rows and texts take no part of the page, so the
// tests under node use them as the page does.
(function (root) {
  'use strict';

  // The order of the cells, of the copied row and of the saved file.
  const COLUMNS = [
    { key: 'source', title: '原文', cls: 'ko', lang: 'ko' },
    { key: 'reading', title: '読みハングル', cls: 'ko', lang: 'ko' },
    { key: 'kana', title: '発音カナ', cls: 'kana', lang: 'ja' },
    { key: 'ipa', title: '発音記号（IPA）', cls: 'ipa', lang: null },
  ];

  const LINE_BREAK = /\r\n|\r|\n/;

  // The most rows the sheet lays out (see show).
  const MAX_SHOWN_ROWS = 5000;

  // A line break ends a word and no sound change crosses it, so each line of
  // a text reads exactly as it would alone, and the results keep the line
  // breaks where the input has them: one conversion of the whole text,
  // split at its line breaks, gives every line's row (1,000 lines in some
  // 20 ms) and leaves the steps of all the lines for the report, which is of
  // the last conversion. Should a result ever come back with another number
  // of lines, the lines are converted one by one, so that a row never shows
  // the reading of another line.
  //
  // A line break at the very end closes the last line; it does not open an
  // empty one. An empty text has no rows (it is still converted, so that
  // the report is of the empty text, as for any conversion).
  function rowsOf(convert, text) {
    const whole = convert(text);
    if (text === '') return [];
    const closed = /[\r\n]$/.test(text);
    const linesOf = (s) => {
      const parts = s.split(LINE_BREAK);
      if (closed && parts.length > 1 && parts[parts.length - 1] === '') parts.pop();
      return parts;
    };
    const lines = linesOf(text);
    const split = COLUMNS.slice(1).map((c) => linesOf(whole[c.key]));
    const aligned = split.every((parts) => parts.length === lines.length);
    return lines.map((source, i) => {
      if (aligned) return { source, reading: split[0][i], kana: split[1][i], ipa: split[2][i] };
      const r = source === '' ? { reading: '', kana: '', ipa: '' } : convert(source);
      return { source, reading: r.reading, kana: r.kana, ipa: r.ipa };
    });
  }

  // In a tab-separated row a tab or a line break inside a field would shift
  // the columns or start a new card; each is written as a space.
  function field(s) {
    return s.replace(/\r\n|[\t\r\n]/g, ' ');
  }

  function rowText(row) {
    return COLUMNS.map((c) => field(row[c.key])).join('\t');
  }

  // A column as a whole: one line per row, empty lines kept, so that it lines
  // up with the input when pasted beside it.
  function columnText(rows, key) {
    return rows.map((r) => r[key]).join('\n');
  }

  // The saved file: UTF-8, one row per input line (an empty line gives a row
  // of empty fields, so that row N is line N), each row ending in a line feed.
  function toTsv(rows) {
    return rows.map((r) => `${rowText(r)}\n`).join('');
  }

  // The file is named after the first words of the text: letters, digits and
  // marks of any script (Hangul included), the words joined by "_", at most
  // 40 characters. Everything else (slashes, colons, quotes, dots, controls)
  // is left out, so that the name is valid on every system; a name that
  // Windows keeps for a device gets a prefix.
  const MAX_NAME = 40;
  function fileName(text) {
    const words = [];
    let length = 0;
    for (const raw of text.split(/\s+/)) {
      const w = raw.replace(/[^\p{L}\p{N}\p{M}_-]+/gu, '');
      if (!w) continue;
      if (words.length && length + 1 + w.length > MAX_NAME) break;
      words.push(w);
      length += (words.length > 1 ? 1 : 0) + w.length;
      if (words.length === 3) break;
    }
    let name = Array.from(words.join('_')).slice(0, MAX_NAME).join('');
    if (!name) name = 'sorimal';
    if (/^(con|prn|aux|nul|com\d|lpt\d)$/i.test(name)) name = `sorimal_${name}`;
    return `${name}.tsv`;
  }

  // ---- In the page ------------------------------------------------------

  // Copy buttons with their label drawn by the style sheet (data-label), so
  // that the text of a header cell is its title and the text of a cell is
  // its field, as a reader or a copy of the table gives them.
  function copyButton(label, ariaLabel, onClick) {
    const b = document.createElement('button');
    b.type = 'button';
    b.className = 'copy';
    b.dataset.label = label;
    b.setAttribute('aria-label', ariaLabel);
    b.addEventListener('click', onClick);
    return b;
  }

  class Sheet {
    // table: the <table id="sheet">; copy(text) puts a text on the clipboard.
    constructor(table, copy) {
      this.table = table;
      this.copy = copy;
      this.rows = [];
      const head = document.createElement('tr');
      for (const c of COLUMNS) {
        const th = document.createElement('th');
        th.scope = 'col';
        th.className = c.key;
        th.append(c.title,
          copyButton('Copy', `${c.title}の列をコピー`, () => this.rows.length && this.copy(columnText(this.rows, c.key))));
        head.append(th);
      }
      table.createTHead().replaceChildren(head);
      this.body = table.tBodies[0] || table.createTBody();
    }

    // A text of tens of thousands of lines (a book) shows its first
    // MAX_SHOWN_ROWS rows, which the browser lays out in about a second, and
    // says so under the table; the column copies and the saved file hold
    // every line.
    show(rows) {
      this.rows = rows;
      const fragment = document.createDocumentFragment();
      rows.slice(0, MAX_SHOWN_ROWS).forEach((row, i) => {
        const tr = document.createElement('tr');
        for (const c of COLUMNS) {
          const td = document.createElement('td');
          td.className = c.cls;
          if (c.lang) td.lang = c.lang;
          td.dataset.label = c.title;
          td.textContent = row[c.key];
          tr.append(td);
        }
        // The row's copy sits in its last cell; an empty line has nothing to copy.
        if (row.source === '') tr.className = 'blank';
        else tr.lastChild.prepend(copyButton('Copy', `${i + 1}行目をコピー`, () => this.copy(rowText(row))));
        fragment.append(tr);
      });
      this.body.replaceChildren(fragment);
      this.table.classList.toggle('empty', rows.length === 0);
      this.table.tFoot?.remove();
      if (rows.length > MAX_SHOWN_ROWS) {
        const td = document.createElement('td');
        td.colSpan = COLUMNS.length;
        td.className = 'cut-note';
        td.textContent = `…（長い文のため、最初の${MAX_SHOWN_ROWS.toLocaleString('ja-JP')}行だけを表示しています。` +
          '列の Copy と保存は全行です）';
        this.table.createTFoot().insertRow().append(td);
      }
    }

    clear() {
      this.show([]);
    }

    tsv() {
      return toTsv(this.rows);
    }

    fileName() {
      return fileName(this.rows.map((r) => r.source).join('\n'));
    }
  }

  const api = { COLUMNS, rowsOf, field, rowText, columnText, toTsv, fileName, Sheet };
  if (typeof module === 'object' && module.exports) module.exports = api;
  else root.SorimalSheet = api;
})(typeof self !== 'undefined' ? self : this);
