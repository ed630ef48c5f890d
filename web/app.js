// The page: expressions, the chart drawn from the core's chart description, statistics,
// tables, exports and links. The core runs in a worker made from the page's own text,
// so that the single file works from disk too.
(() => {
  'use strict';
  const MAX_EXPRESSIONS = 8;
  const SVG = 'http://www.w3.org/2000/svg';
  // The link's words for the views, and the core's.
  const CORE_VIEWS = { exactly: 'exactly', atleast: 'at-least', atmost: 'at-most' };
  const COLOURS = ['#0072b2', '#d55e00', '#009e73', '#cc79a7', '#e69f00', '#56b4e9', '#f0e442', '#000000'];
  const $ = (id) => document.getElementById(id);

  const state = { texts: [''], view: 'exactly', answer: null, history: [] };
  let worker = null;
  let workerUrl = null;
  let nextId = 1;
  let pending = null; // { id, resolve, reject }
  let busyTimer = null;

  // ---- The worker ---------------------------------------------------------------

  function startWorker() {
    if (!workerUrl) {
      const source = $('core-source').textContent;
      workerUrl = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
    }
    worker = new Worker(workerUrl);
    worker.onmessage = (event) => {
      const message = event.data;
      if (!pending || message.id !== pending.id) return;
      const done = pending;
      pending = null;
      showBusy(false);
      done.resolve(message.answer);
    };
    worker.onerror = (event) => {
      event.preventDefault();
      if (!pending) return;
      const done = pending;
      pending = null;
      showBusy(false);
      restartWorker();
      done.reject(new Error('The computation failed: ' + (event.message || 'the browser stopped it') + '.'));
    };
  }

  function restartWorker() {
    if (worker) worker.terminate();
    startWorker();
  }

  // A request replaces any running one: its worker is ended and a fresh one started.
  function ask(kind, texts) {
    if (pending) {
      const old = pending;
      pending = null;
      restartWorker();
      old.reject(Object.assign(new Error('replaced'), { replaced: true }));
    }
    return new Promise((resolve, reject) => {
      const id = nextId++;
      pending = { id, resolve, reject };
      worker.postMessage({ id, kind, texts, view: CORE_VIEWS[state.view] });
      clearTimeout(busyTimer);
      busyTimer = setTimeout(() => pending && pending.id === id && showBusy(true), 150);
    });
  }

  function cancel() {
    if (!pending) return;
    const old = pending;
    pending = null;
    showBusy(false);
    restartWorker();
    old.reject(Object.assign(new Error('Cancelled.'), { cancelled: true }));
  }

  function showBusy(on) {
    clearTimeout(busyTimer);
    $('cancel').hidden = !on;
    $('busy').textContent = on ? 'Computing…' : '';
    $('chart').setAttribute('aria-busy', on ? 'true' : 'false');
  }

  // ---- Expressions ------------------------------------------------------------------

  function colourOf(index) {
    const colour = COLOURS[index % COLOURS.length];
    if (colour === '#000000' && matchMedia('(prefers-color-scheme: dark)').matches) return '#d0d0d0';
    return colour;
  }

  function renderInputs(focusIndex) {
    const list = $('expressions');
    list.textContent = '';
    state.texts.forEach((text, index) => {
      const item = document.createElement('li');
      const swatch = document.createElement('span');
      swatch.className = 'swatch';
      swatch.style.background = colourOf(index);
      swatch.setAttribute('aria-hidden', 'true');
      const input = document.createElement('input');
      input.type = 'text';
      input.value = text;
      input.spellcheck = false;
      input.autocomplete = 'off';
      input.setAttribute('autocapitalize', 'off');
      input.setAttribute('aria-label', 'Expression ' + (index + 1) + ' (Enter computes it)');
      input.placeholder = index === 0 ? 'an expression, such as 3d6 or drop(1d6,4,1,0)' : 'another expression';
      input.dataset.index = String(index);
      input.addEventListener('keydown', onExpressionKey);
      input.addEventListener('input', () => { state.texts[index] = input.value; });
      item.append(swatch, input);
      if (state.texts.length > 1) {
        const remove = document.createElement('button');
        remove.type = 'button';
        remove.textContent = 'Remove';
        remove.setAttribute('aria-label', 'Remove expression ' + (index + 1));
        remove.addEventListener('click', () => removeExpression(index));
        item.append(remove);
      }
      list.append(item);
    });
    $('add').disabled = state.texts.length >= MAX_EXPRESSIONS;
    if (focusIndex !== undefined) list.querySelectorAll('input')[focusIndex].focus();
  }

  function onExpressionKey(event) {
    const input = event.target;
    const index = Number(input.dataset.index);
    if (event.key === 'Enter') {
      event.preventDefault();
      state.texts[index] = input.value;
      if (input.value.trim()) remember(input.value);
      input.historyAt = undefined;
      evaluate();
    } else if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
      if (!state.history.length) return;
      event.preventDefault();
      const last = state.history.length;
      let at = input.historyAt === undefined ? last : input.historyAt;
      at = event.key === 'ArrowUp' ? Math.max(0, at - 1) : Math.min(last, at + 1);
      input.historyAt = at;
      input.value = at === last ? '' : state.history[at];
      state.texts[index] = input.value;
    } else if (event.key === 'Escape' && pending) {
      cancel();
    }
  }

  function remember(text) {
    const at = state.history.indexOf(text);
    if (at >= 0) state.history.splice(at, 1);
    state.history.push(text);
    if (state.history.length > 100) state.history.shift();
    try { localStorage.setItem('kestro.history', JSON.stringify(state.history)); } catch (e) { /* private mode */ }
  }

  function addExpression() {
    if (state.texts.length >= MAX_EXPRESSIONS) return;
    state.texts.push('');
    renderInputs(state.texts.length - 1);
  }

  function removeExpression(index) {
    state.texts.splice(index, 1);
    if (!state.texts.length) state.texts.push('');
    renderInputs(Math.min(index, state.texts.length - 1));
    evaluate();
  }

  const givenTexts = () => state.texts.filter((text) => text.trim());

  // ---- Evaluation -----------------------------------------------------------------------

  async function evaluate() {
    writeLink();
    const texts = givenTexts();
    if (!texts.length) {
      if (pending) cancel();
      state.answer = null;
      render();
      return;
    }
    try {
      const answer = JSON.parse(await ask('evaluate', texts));
      state.answer = answer;
      render();
    } catch (error) {
      if (error.replaced) return;
      setDiagnostic(error.message);
    }
  }

  function setDiagnostic(text) { $('diagnostic').textContent = text; }

  function render() {
    const answer = state.answer;
    const expressions = answer ? answer.expressions : [];
    const lines = [];
    for (const e of expressions) {
      if (e.aborted) lines.push(e.text + ': ' + e.aborted);
      else if (e.diagnostic) lines.push(e.diagnostic);
    }
    setDiagnostic(lines.join(' · '));
    drawChart(answer ? answer.chart : null);
    const ready = performance.now();
    document.body.dataset.charted = String(ready);
    renderStatistics(expressions);
    renderTables(expressions);
  }

  // ---- Chart ---------------------------------------------------------------------------------

  function element(name, attributes, parent) {
    const node = document.createElementNS(SVG, name);
    for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, value);
    if (parent) parent.append(node);
    return node;
  }

  let bars = [];
  let current = -1;

  function seriesColour(series, index) {
    return series.colour === '#000000' ? colourOf(7) : (series.colour || colourOf(index));
  }

  function drawChart(chart) {
    const box = $('chart');
    box.textContent = '';
    bars = [];
    current = -1;
    $('hover').textContent = '';
    if (!chart || !chart.series.length) {
      box.setAttribute('aria-label', 'Chart: no expression yet');
      return;
    }
    const width = Math.max(300, Math.round(box.clientWidth || 800));
    const narrow = width < 560;
    const height = narrow ? 260 : 340;
    // Legend entries about 300 pixels wide each, as many to a row as fit.
    const perRow = Math.max(1, Math.min(4, Math.floor((width - 64) / 300)));
    const legendRows = Math.ceil(chart.series.length / perRow);
    const margin = { left: 52, right: 24, top: 10 + legendRows * 18, bottom: 42 };
    const svg = element('svg', { viewBox: `0 0 ${width} ${height}`, width, height, 'aria-hidden': 'true' }, box);
    const plotW = width - margin.left - margin.right;
    const plotH = height - margin.top - margin.bottom;
    const values = chart.values;
    const chances = chart.probabilities;
    const x = (v) => margin.left + ((v - values.low) / ((values.high - values.low) || 1)) * plotW;
    const y = (p) => margin.top + plotH - ((p - chances.low) / ((chances.high - chances.low) || 1)) * plotH;

    for (const [position, label] of chances.ticks) {
      element('line', { class: 'grid', x1: margin.left, x2: margin.left + plotW, y1: y(position), y2: y(position) }, svg);
      element('text', { x: margin.left - 6, y: y(position) + 4, 'text-anchor': 'end' }, svg).textContent = label;
    }
    const labelEvery = Math.max(1, Math.ceil(values.ticks.length / Math.max(2, Math.floor(plotW / 44))));
    values.ticks.forEach(([position, label], i) => {
      element('line', { class: 'axis', x1: x(position), x2: x(position), y1: margin.top + plotH, y2: margin.top + plotH + 4 }, svg);
      if (i % labelEvery === 0)
        element('text', { x: x(position), y: margin.top + plotH + 17, 'text-anchor': 'middle' }, svg).textContent = label;
    });
    element('line', { class: 'axis', x1: margin.left, x2: margin.left + plotW, y1: margin.top + plotH, y2: margin.top + plotH }, svg);
    element('text', { x: margin.left + plotW / 2, y: height - 6, 'text-anchor': 'middle' }, svg).textContent = values.title;
    element('text', { x: 12, y: margin.top + plotH / 2, 'text-anchor': 'middle',
      transform: `rotate(-90 12 ${margin.top + plotH / 2})` }, svg).textContent = chances.title;

    chart.series.forEach((series, s) => {
      const colour = seriesColour(series, s);
      const group = element('g', { class: 'series', 'data-title': series.title, fill: colour }, svg);
      for (const [left, right, share, label, hover] of series.bars) {
        const top = y(share);
        const rect = element('rect', { class: 'bar', x: x(left), width: Math.max(0.5, x(right) - x(left)),
          y: top, height: Math.max(0, margin.top + plotH - top) }, group);
        element('title', {}, rect).textContent = hover;
        rect.addEventListener('mouseenter', () => showBar(bars.indexOf(rect)));
        bars.push(rect);
        rect.hoverText = hover;
        rect.label = label;
      }
      for (const [mark, cls] of [[series.mean, 'mean'], [series.median, 'median']]) {
        if (!mark) continue;
        const line = element('line', { class: 'mark ' + cls, stroke: colour, x1: x(mark.position), x2: x(mark.position),
          y1: margin.top, y2: margin.top + plotH }, svg);
        element('title', {}, line).textContent = series.title + ': ' + mark.label;
      }
    });

    // Bars few enough to be told apart get an edge, so that the palette's light colours
    // (yellow, sky blue) still stand out from a light background.
    if (bars.length <= 600) svg.classList.add('outlined');

    // The legend: one entry per series, with its mean and median.
    const entryW = plotW / perRow;
    chart.series.forEach((series, s) => {
      const ex = margin.left + (s % perRow) * entryW;
      const ey = 4 + Math.floor(s / perRow) * 18;
      element('rect', { x: ex, y: ey, width: 12, height: 12, fill: seriesColour(series, s) }, svg);
      const words = [series.title, series.mean && series.mean.label, series.median && series.median.label].filter(Boolean);
      const text = element('text', { x: ex + 16, y: ey + 10 }, svg);
      text.textContent = words.join(', ');
    });

    const summary = chart.series.map((series) => series.title + ([series.mean && series.mean.label,
      series.median && series.median.label].filter(Boolean).length ? ' (' + [series.mean && series.mean.label,
      series.median && series.median.label].filter(Boolean).join(', ') + ')' : '')).join('; ');
    box.setAttribute('aria-label', `Chart of the chance ${viewWords()} each value: ${summary}. ` +
      'Arrow keys step through the bars.');
  }

  const viewWords = () => ({ exactly: 'of exactly', atleast: 'of at least', atmost: 'of at most' })[state.view];

  function showBar(index) {
    if (current >= 0 && bars[current]) bars[current].classList.remove('current');
    current = index;
    if (index < 0 || !bars[index]) return;
    bars[index].classList.add('current');
    $('hover').textContent = bars[index].hoverText;
  }

  function onChartKey(event) {
    if (!bars.length) return;
    const steps = { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1 };
    if (event.key in steps) {
      event.preventDefault();
      showBar(current < 0 ? 0 : Math.min(bars.length - 1, Math.max(0, current + steps[event.key])));
    } else if (event.key === 'Home' || event.key === 'End') {
      event.preventDefault();
      showBar(event.key === 'Home' ? 0 : bars.length - 1);
    }
  }

  // ---- Statistics and tables -------------------------------------------------------------

  function cell(row, tag, text, scope) {
    const node = document.createElement(tag);
    node.textContent = text;
    if (scope) node.scope = scope;
    row.append(node);
    return node;
  }

  function renderStatistics(expressions) {
    const box = $('statistics');
    box.textContent = '';
    const shown = expressions.filter((e) => e.statistics);
    if (!shown.length) return;
    const wrap = document.createElement('div');
    wrap.className = 'overflow';
    const table = document.createElement('table');
    table.id = 'statistics-table';
    const head = table.createTHead().insertRow();
    cell(head, 'th', 'Statistic', 'col');
    shown.forEach((e) => cell(head, 'th', e.title || e.text, 'col'));
    const body = table.createTBody();
    shown[0].statistics.forEach(([name], i) => {
      const row = body.insertRow();
      cell(row, 'th', name, 'row');
      shown.forEach((e) => cell(row, 'td', e.statistics[i] ? e.statistics[i][1] : ''));
    });
    wrap.append(table);
    box.append(wrap);
  }

  function renderTables(expressions) {
    const box = $('tables');
    box.textContent = '';
    expressions.forEach((e, index) => {
      if (!e.rows) return;
      const wrap = document.createElement('div');
      wrap.className = 'table-scroll';
      wrap.tabIndex = 0;
      wrap.setAttribute('role', 'region');
      wrap.setAttribute('aria-label', 'Table of ' + (e.title || e.text));
      const table = document.createElement('table');
      table.className = 'outcomes';
      const caption = table.createCaption();
      caption.textContent = e.title || e.text;
      caption.style.borderLeft = `0.8rem solid ${colourOf(index)}`;
      caption.style.paddingLeft = '0.4rem';
      const head = table.createTHead().insertRow();
      for (const title of ['Value', 'Exactly', 'At least', 'At most']) cell(head, 'th', title, 'col');
      const body = table.createTBody();
      const html = [];
      const escape = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;');
      for (const [value, exactly, atLeast, atMost] of e.rows)
        html.push(`<tr><th scope="row">${escape(value)}</th><td>${exactly}</td><td>${atLeast}</td><td>${atMost}</td></tr>`);
      body.innerHTML = html.join('');
      wrap.append(table);
      box.append(wrap);
    });
  }

  // ---- Links -----------------------------------------------------------------------------------

  function linkFragment() {
    const parts = givenTexts().map((text) => 'e=' + encodeURIComponent(text));
    if (state.view !== 'exactly') parts.push('view=' + state.view);
    return parts.length ? '#' + parts.join('&') : '';
  }

  function writeLink() {
    const fragment = linkFragment();
    if (location.hash !== fragment) history.replaceState(null, '', fragment || location.pathname + location.search);
  }

  function readLink() {
    const texts = [];
    let view = 'exactly';
    for (const part of location.hash.replace(/^#/, '').split('&')) {
      const equals = part.indexOf('=');
      if (equals < 0) continue;
      const key = part.slice(0, equals);
      let value;
      try { value = decodeURIComponent(part.slice(equals + 1)); } catch (e) { continue; }
      if (key === 'e' && texts.length < MAX_EXPRESSIONS) texts.push(value);
      else if (key === 'view' && value in CORE_VIEWS) view = value;
    }
    return { texts, view };
  }

  function applyLink() {
    const { texts, view } = readLink();
    if (!texts.length && !location.hash) return false;
    state.texts = texts.length ? texts : [''];
    state.view = view;
    document.querySelector(`input[name=view][value=${view}]`).checked = true;
    renderInputs();
    evaluate();
    return true;
  }

  async function copyLink() {
    writeLink();
    const link = location.href;
    let done = false;
    try {
      await navigator.clipboard.writeText(link);
      done = true;
    } catch (e) {
      const field = document.createElement('textarea');
      field.value = link;
      document.body.append(field);
      field.select();
      done = document.execCommand('copy');
      field.remove();
    }
    $('copied').textContent = done ? 'Link copied.' : 'Copy this link: ' + link;
  }

  // ---- Exports -----------------------------------------------------------------------------------

  function download(name, blob) {
    const url = URL.createObjectURL(blob);
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
  }

  async function exportFromCore(kind, type, name) {
    const texts = givenTexts();
    if (!texts.length) return;
    // The export would replace the computation running.
    if (pending) {
      $('copied').textContent = 'Wait for the computation to finish, or cancel it.';
      return;
    }
    try {
      download(name, new Blob([await ask(kind, texts)], { type }));
    } catch (error) {
      if (!error.replaced) setDiagnostic(error.message);
    }
  }

  // The chart as shown, its colours written into it, painted on a canvas at twice its size.
  function exportPng() {
    const svg = $('chart').querySelector('svg');
    if (!svg) return;
    const copy = svg.cloneNode(true);
    const style = getComputedStyle(document.body);
    const textColour = style.color;
    copy.querySelectorAll('text').forEach((t) => { t.setAttribute('fill', textColour); t.setAttribute('font-family', 'sans-serif'); t.setAttribute('font-size', '12'); });
    copy.querySelectorAll('line.grid').forEach((l) => l.setAttribute('stroke', getComputedStyle(svg.querySelector('line.grid')).stroke));
    copy.querySelectorAll('line.axis').forEach((l) => l.setAttribute('stroke', textColour));
    copy.querySelectorAll('line.median').forEach((l) => l.setAttribute('stroke-dasharray', '5 3'));
    copy.querySelectorAll('line.mark').forEach((l) => l.setAttribute('stroke-width', '2'));
    copy.setAttribute('xmlns', SVG);
    const width = Number(svg.getAttribute('width'));
    const height = Number(svg.getAttribute('height'));
    const image = new Image();
    image.onload = () => {
      const canvas = document.createElement('canvas');
      canvas.width = width * 2;
      canvas.height = height * 2;
      const context = canvas.getContext('2d');
      context.fillStyle = style.backgroundColor;
      context.fillRect(0, 0, canvas.width, canvas.height);
      context.drawImage(image, 0, 0, canvas.width, canvas.height);
      canvas.toBlob((blob) => download('kestro-chart.png', blob), 'image/png');
    };
    image.src = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(new XMLSerializer().serializeToString(copy));
  }

  // ---- Examples and start ----------------------------------------------------------------------

  function renderExamples() {
    const list = $('examples');
    let examples = [];
    try { examples = JSON.parse($('examples-data').textContent); } catch (e) { /* none */ }
    for (const text of examples) {
      const item = document.createElement('li');
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = text;
      button.setAttribute('aria-label', 'Compute the example ' + text);
      button.addEventListener('click', () => {
        state.texts[0] = text;
        renderInputs(0);
        remember(text);
        evaluate();
      });
      item.append(button);
      list.append(item);
    }
  }

  function start() {
    try { state.history = JSON.parse(localStorage.getItem('kestro.history') || '[]'); } catch (e) { state.history = []; }
    startWorker();
    renderExamples();
    $('add').addEventListener('click', addExpression);
    $('cancel').addEventListener('click', cancel);
    $('export-png').addEventListener('click', exportPng);
    $('export-svg').addEventListener('click', () => exportFromCore('svg', 'image/svg+xml', 'kestro-chart.svg'));
    $('export-csv').addEventListener('click', () => exportFromCore('csv', 'text/csv', 'kestro-table.csv'));
    $('copy-link').addEventListener('click', copyLink);
    $('chart').addEventListener('keydown', onChartKey);
    $('chart').addEventListener('mouseleave', () => showBar(-1));
    for (const radio of document.querySelectorAll('input[name=view]')) {
      radio.addEventListener('change', () => {
        state.view = radio.value;
        evaluate();
      });
    }
    let resizeTimer = null;
    addEventListener('resize', () => {
      clearTimeout(resizeTimer);
      resizeTimer = setTimeout(() => state.answer && drawChart(state.answer.chart), 100);
    });
    addEventListener('hashchange', () => { if (location.hash !== linkFragment()) applyLink(); });
    if (!applyLink()) renderInputs();
    document.querySelector('#expressions input').focus();
  }

  start();
})();
