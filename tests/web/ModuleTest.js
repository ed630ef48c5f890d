// The page's WebAssembly module under node, against the native kestro-cli:
//   node --no-experimental-fetch tests/web/ModuleTest.js build/web/kestro-core.js build/ci/kestro-cli
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { execFileSync, spawnSync } = require('node:child_process');

const [modulePath, cliPath] = process.argv.slice(2).map((p) => path.resolve(p));
const corePromise = require(modulePath)();

const native = (args, input = '') =>
  execFileSync(cliPath, args, { input, encoding: 'utf8', maxBuffer: 1 << 28, stdio: ['pipe', 'pipe', 'pipe'] });
const web = (core, args, input = '') =>
  JSON.parse(core.ccall('kestro_cli', 'string', ['string', 'string'], [args.join('\n'), input]));
const evaluate = (core, texts, view = 'exactly') =>
  JSON.parse(core.ccall('kestro_evaluate', 'string', ['string', 'string'], [texts.join('\n'), view]));

test('kestro-cli in the module prints what the native one prints', async () => {
  const core = await corePromise;
  const cases = [
    ['--color=never', '3d6'],
    ['--profile', '1000d6'],
    ['--profile', '(1d20)d(1d20)'],
    ['--json', 'drop(1d6,4,1,0)', '3d6 vs 2d8'],
    ['--csv', '2d8kh1+3', 'x~1d6;x+x'],
    ['--svg', '--view=at-least', '4d6', '2d10'],
    ['--html', '1d6+1d8'],
  ];
  for (const args of cases) {
    const answer = web(core, args);
    assert.equal(answer.status, 0, args.join(' '));
    assert.equal(answer.out, native(args), args.join(' '));
  }
  // Standard input, one expression a line.
  const lines = '9d6\n10d6\n\n1d2\n';
  assert.equal(web(core, ['--profile', '-'], lines).out, native(['--profile', '-'], lines));
});

test('the page answer carries the statistics and chances kestro-cli prints', async () => {
  const core = await corePromise;
  const answer = evaluate(core, ['2d6', '3d']);
  const [twoDice, unreadable] = answer.expressions;
  const report = native(['--color=never', '2d6']);
  for (const [name, value] of twoDice.statistics) assert.match(report, new RegExp(`${name}:\\s+${value.replace(/[[\]{}.]/g, '\\$&')}\\n`));
  assert.deepEqual(twoDice.rows.map((row) => row[0]), ['2', '3', '4', '5', '6', '7', '8', '9', '10', '11', '12']);
  assert.deepEqual(twoDice.rows[5], ['7', '16.67%', '58.33%', '58.33%']);
  // The unreadable text is charted as undefined, with the diagnostic kestro-cli warns with.
  const warning = spawnSync(cliPath, ['3d'], { encoding: 'utf8' }).stderr;
  assert.equal(warning.trim(), `kestro-cli: warning: 3d: ${unreadable.diagnostic}`);
  assert.equal(answer.chart.series.length, 2);
});

test('the browser budget is 1 GB, and a refusal says what the browser gives', async () => {
  const core = await corePromise;
  assert.match(web(core, ['--help']).out, /\(default 1024M\)/);
  core.ccall('kestro_set_memory_limit', null, ['number'], [1 << 20]);
  const [refused] = evaluate(core, ['1000d6']).expressions;
  assert.equal(refused.aborted,
    'The expression needs more memory than Kestro may use. The browser edition gives each evaluation 1 MB.');
  assert.equal(refused.rows, undefined);
  core.ccall('kestro_set_memory_limit', null, ['number'], [0]);
  assert.equal(evaluate(core, ['1000d6']).expressions[0].aborted, '');
});
