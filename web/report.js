// The step-by-step report in the page, built so that the report of a long
// text opens at once: the frame (the step titles and their help links, the
// results) first, and the text of each step only when it comes near the
// screen, cut into slices that the browser lays out only while they are on
// screen. The markup is the one the engine's report page has: the same
// paragraphs, the changed characters in red spans.
(function (root) {
  'use strict';

  // Markup units per slice: a few screens of text.
  const SLICE = 4000;
  const OPEN_RED = '<span class="red">';
  const CLOSE_RED = '</span>';
  const MAKER_SITE = 'https://sorimal.example/';

  function escapeHtml(s) {
    return s.replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);
  }

  // The line that says by which rules the reading was made.
  function modeLine(options) {
    const mode = options.HyojunFlg
      ? '標準発音（ㅎ初声は無音化せず、례のㅖもそのまま）'
      : options.HFstMuonFlg
        ? '日常の発音（ㅎ初声の無音化：強め）'
        : '日常の発音（ㅎ初声の無音化：通常）';
    return `<p class="mode">発音の基準：${mode}</p>`;
  }

  // Where markup may be cut at or after i: not inside a tag or an entity,
  // not between the halves of a surrogate pair. Tags and entities are short,
  // so only the few units before i are looked at.
  function cutAt(html, i) {
    for (;;) {
      if (i >= html.length) return html.length;
      const from = Math.max(0, i - 32);
      const before = html.slice(from, i);
      if (before.lastIndexOf('<') > before.lastIndexOf('>')) {
        i = html.indexOf('>', i) + 1 || html.length;
      } else if (before.lastIndexOf('&') > before.lastIndexOf(';')) {
        i = html.indexOf(';', i) + 1 || html.length;
      } else if (html.charCodeAt(i - 1) >= 0xd800 && html.charCodeAt(i - 1) <= 0xdbff) {
        i++;
      } else {
        return i;
      }
    }
  }

  // Cuts the markup of one paragraph into slices of about `size` units: after
  // a line break near the end of the slice where there is one, else after a
  // space, else anywhere that cutAt allows. A red run that a cut divides is
  // closed at the end of its first slice and opened again in the next, so
  // that every slice is markup of its own.
  function slicesOf(html, size = SLICE) {
    if (html.length <= size) return [html];
    const out = [];
    let start = 0;
    let red = false;
    while (start < html.length) {
      let end = html.length;
      if (end - start > size) {
        const limit = start + size;
        const lf = html.lastIndexOf('\n', limit - 1);
        const sp = html.lastIndexOf(' ', limit - 1);
        end = lf > start + size / 2 ? lf + 1 : sp > start + size / 2 ? sp + 1 : limit;
        end = cutAt(html, end);
      }
      let piece = html.slice(start, end);
      const opened = piece.lastIndexOf(OPEN_RED);
      const closed = piece.lastIndexOf(CLOSE_RED);
      const redAtEnd = opened > closed || (opened < 0 && closed < 0 && red);
      if (red) piece = OPEN_RED + piece;
      if (redAtEnd) piece += CLOSE_RED;
      out.push(piece);
      red = redAtEnd;
      start = end;
    }
    return out;
  }

  // The report of the engine's last conversion: the page's markup with an
  // empty paragraph for each long text, and the parts that fill them.
  // options: the option flags the conversion was made with.
  function frame(engine, options) {
    const outline = engine.reportOutline();
    const last = engine.last || { ipa: '', kana: '' };
    const parts = [];
    const para = (cls, units, html, wrap = '') => {
      parts.push({ units, html, wrap });
      return `<p class="${cls}" data-part="${parts.length - 1}"></p>`;
    };
    const lines = [
      `<p><a href="${MAKER_SITE}"><img src="logo_8A.png" align="top" ></a></p>`,
      '<h1>ハングル発音変化\u3000\uff08<a href="general.html" target="_blank">変換方法</a>\uff09</h1>',
      '<hr>',
      '<p class="basebun_name">■元の文章：</p>',
      para('basebun', outline.input, () => engine.reportStep(0), 'ko2'),
      '<hr>',
    ];
    // Word by word, before the steps (at most the words the page's table shows).
    const words = engine.reportWords ? engine.reportWords() : '';
    if (words) lines.push(words.replace(/\n$/, ''));
    for (const s of outline.steps) {
      lines.push(`<p class="process_name">・${escapeHtml(s.title)}: ---><a href="${s.href}" target="_blank">参照</a></p>`);
      lines.push(para('process', s.units, () => engine.reportStep(s.slot)));
    }
    lines.push(
      '<hr>',
      '<p class="result_name">■読みハングル：</p>',
      para('result', outline.reading, () => engine.reportStep(42)),
      '<p class="result_name">■発音記号：</p>',
      para('result', last.ipa.length, () => escapeHtml(last.ipa), 'ipa'),
      '<p class="result_name">■発音カナ：</p>',
      para('result', last.kana.length, () => escapeHtml(last.kana), 'jp'),
      modeLine(options),
    );
    return { html: lines.join('\n'), parts };
  }

  // The markup that fills a paragraph: one slice as the report page has it,
  // or slices that are laid out only while on screen.
  function partHtml(part) {
    const slices = slicesOf(part.html());
    const open = (extra) => {
      const cls = [part.wrap, extra].filter(Boolean).join(' ');
      return cls ? `<span class="${cls}">` : '<span>';
    };
    if (slices.length === 1) return part.wrap ? `${open('')}${slices[0]}</span>` : slices[0];
    return slices.map((s) => `${open('slice')}${s}</span>`).join('');
  }

  // Fills the paragraphs of a frame placed in container as they come within
  // a screen or so of the view. Returns a function that stops it.
  function fillLazily(container, parts) {
    const width = Math.max(200, container.clientWidth - 30);
    const charPx = 17; // a character of running Korean text at the report's text size
    const linePx = 33;
    const perLine = Math.max(8, Math.floor(width / charPx));
    const fill = (p) => {
      const part = parts[Number(p.dataset.part)];
      p.innerHTML = partHtml(part);
      p.style.minHeight = '';
      // A slice not yet laid out is taken to be as tall as its text would be.
      for (const s of p.querySelectorAll('.slice'))
        s.style.containIntrinsicSize = `auto ${Math.ceil(s.textContent.length / perLine + 1) * linePx}px`;
      p.dataset.filled = 'true';
    };
    // A short text is put in at once; only the long ones wait for the screen.
    const waiting = [];
    for (const p of container.querySelectorAll('p[data-part]')) {
      if (parts[Number(p.dataset.part)].units <= SLICE) fill(p);
      else waiting.push(p);
    }
    if (typeof IntersectionObserver !== 'function') {
      waiting.forEach(fill);
      return () => {};
    }
    const seen = new IntersectionObserver(
      (entries) => {
        for (const e of entries) {
          if (!e.isIntersecting) continue;
          seen.unobserve(e.target);
          fill(e.target);
        }
      },
      { rootMargin: '1500px 0px' },
    );
    for (const p of waiting) {
      const units = parts[Number(p.dataset.part)].units;
      // A long text scrolls in a box of its own, so that the steps after it
      // stay a screen away, however long the text.
      p.classList.add('long');
      p.style.minHeight = `min(${Math.ceil(units / perLine) * linePx}px, 70vh)`;
      seen.observe(p);
    }
    return () => seen.disconnect();
  }

  const api = { frame, fillLazily, partHtml, slicesOf };
  if (typeof module === 'object' && module.exports) module.exports = api;
  else root.SorimalReport = api;
})(typeof self !== 'undefined' ? self : this);
