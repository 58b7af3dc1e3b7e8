// The WebAssembly taldrift-replay under Node against the native one
// (docs/performance.md): the whole-course flight with `ops` after every event,
// the processor time of each driver in the same run and their ratio; and the
// winning flight's script with its `state` and `history`, wall time under Node
// from start to exit. A benchmark, not a test: it prints its figures beside the
// targets and exits 1 when one is missed.
//
//   node bench/web/driver_bench.mjs [--runs N] [--json FILE]
//
// TALDRIFT_REPLAY and TALDRIFT_WASM_REPLAY override build/ and build-wasm/'s
// drivers.

import { spawnSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const native = process.env.TALDRIFT_REPLAY ||
  path.join(root, 'build/src/platform/headless/taldrift-replay');
const wasm = process.env.TALDRIFT_WASM_REPLAY ||
  path.join(root, 'build-wasm/src/platform/headless/taldrift-replay.js');

const kMaxRatio = 20;
const kMaxWinningWallS = 0.5;

function Options(argv) {
  const o = { runs: 7, json: null };
  for (let i = 0; i < argv.length; i += 2) {
    if (argv[i] === '--runs') o.runs = Number(argv[i + 1]);
    else if (argv[i] === '--json') o.json = argv[i + 1];
    else throw new Error(`unknown option ${argv[i]}`);
  }
  return o;
}

function Median(values) {
  const v = [...values].sort((a, b) => a - b);
  const mid = v.length >> 1;
  return v.length % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

// Runs `command` on `script` (standard input) under bash, whose `times` gives
// the processor time of its children: user plus system, in seconds, and the
// wall time around it.
function Run(command, script) {
  const start = process.hrtime.bigint();
  const r = spawnSync('bash', ['-c', '"$@" >/dev/null; status=$?; times; exit $status', 'bash',
    ...command], { input: script, encoding: 'utf8', maxBuffer: 1 << 26 });
  const wall = Number(process.hrtime.bigint() - start) / 1e9;
  if (r.status !== 0) throw new Error(`${command.join(' ')}: status ${r.status}\n${r.stderr}`);
  const children = r.stdout.trim().split('\n').pop();
  const [user, system] = children.split(/\s+/).map((t) => {
    const [, m, s] = t.match(/^(\d+)m([\d.]+)s$/);
    return Number(m) * 60 + Number(s);
  });
  return { cpu: user + system, wall };
}

const course = readFileSync(path.join(root, 'tests/flights/full_course.script'), 'utf8');
// Every event followed by `ops`: the drawing of each event written out as JSON.
const isEvent = (l) => l !== '' && !/^(#|random |state$)/.test(l);
const opsLines = course.split('\n').flatMap((l) => (isEvent(l) ? [l, 'ops'] : [l]));
const opsScript = opsLines.join('\n');
const events = opsLines.filter((l) => l === 'ops').length;
const winningScript = `${course.trimEnd()}\nhistory\n`;

const o = Options(process.argv.slice(2));
const drivers = { native: [native], wasm: [process.execPath, wasm] };
const figures = {};
for (const [name, command] of Object.entries(drivers)) {
  Run(command, opsScript);  // warm the caches
  const ops = Array.from({ length: o.runs }, () => Run(command, opsScript));
  const winning = Array.from({ length: o.runs }, () => Run(command, winningScript));
  figures[name] = {
    ops_cpu_s: Median(ops.map((r) => r.cpu)),
    ops_wall_s: Median(ops.map((r) => r.wall)),
    winning_wall_s: Median(winning.map((r) => r.wall)),
    winning_wall_max_s: Math.max(...winning.map((r) => r.wall)),
  };
}
const ratio = figures.wasm.ops_cpu_s / figures.native.ops_cpu_s;

let missed = 0;
function Check(ok, text) {
  if (!ok) ++missed;
  console.log(`${ok ? 'ok  ' : 'MISS'}   ${text}`);
}
const f = (s) => `${(s * 1000).toFixed(0)} ms`;
console.log(`${o.runs} runs each, medians; the whole course, ${events} events`);
Check(ratio <= kMaxRatio,
  `whole course with ops: WebAssembly ${f(figures.wasm.ops_cpu_s)} CPU ` +
  `(${f(figures.wasm.ops_wall_s)} wall), native ${f(figures.native.ops_cpu_s)} CPU: ` +
  `${ratio.toFixed(1)} x; at most ${kMaxRatio} x`);
Check(figures.wasm.winning_wall_s <= kMaxWinningWallS,
  `winning flight with state and history under Node: ${f(figures.wasm.winning_wall_s)} wall ` +
  `(max ${f(figures.wasm.winning_wall_max_s)}; native ${f(figures.native.winning_wall_s)}); ` +
  `at most ${f(kMaxWinningWallS)}`);
if (o.json) writeFileSync(o.json, `${JSON.stringify({ ratio, figures }, null, 2)}\n`);
process.exit(missed === 0 ? 0 : 1);
