// The native and the WebAssembly taldrift-replay must give the same bytes:
//   node sameness.mjs --native EXE --wasm JS [--set fixed|generated|all]
//                     [--count N] [--seed S] [--part K/N] [--jobs J]
// "fixed" runs the golden scripts (by file and on standard input), the whole
// flights, the fuzz corpus and the command-line cases; "generated" runs a
// corpus from generate_scripts.mjs (--part K/N: its K-th of N shares, so that
// ctest can run the shares side by side). Every run compares the exit status,
// standard output and standard error. On a difference the scripts stay in a
// directory that the message names, to be run again by hand.

import { spawn } from 'node:child_process';
import {
  closeSync, existsSync, mkdtempSync, openSync, readdirSync, readFileSync, rmSync, writeFileSync,
} from 'node:fs';
import { cpus, tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { generate } from './generate_scripts.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..', '..');

function options(argv) {
  const o = { set: 'all', count: 100, seed: 1, part: [1, 1], jobs: Math.min(4, cpus().length) };
  for (let i = 0; i < argv.length; i += 2) {
    const [name, value] = [argv[i], argv[i + 1]];
    if (value === undefined) throw new Error(`${name} needs a value`);
    if (name === '--native') o.native = value;
    else if (name === '--wasm') o.wasm = value;
    else if (name === '--set') o.set = value;
    else if (name === '--count') o.count = Number(value);
    else if (name === '--seed') o.seed = Number(value);
    else if (name === '--part') o.part = value.split('/').map(Number);
    else if (name === '--jobs') o.jobs = Number(value);
    else throw new Error(`unknown option ${name}`);
  }
  if (!o.native || !o.wasm) throw new Error('--native and --wasm are required');
  if (!['fixed', 'generated', 'all'].includes(o.set)) throw new Error(`unknown set ${o.set}`);
  const [k, n] = o.part;
  if (!(n >= 1 && k >= 1 && k <= n)) throw new Error(`--part wants K/N with 1 <= K <= N`);
  return o;
}

// One run of a driver: args after the program, the bytes for standard input,
// and a file for standard output instead of the pipe.
function run(command, args, input, outputFile) {
  return new Promise((resolve) => {
    const fd = outputFile ? openSync(outputFile, 'w') : null;
    const stdio = ['pipe', fd ?? 'pipe', 'pipe'];
    const child = spawn(command[0], [...command.slice(1), ...args], { stdio });
    if (fd !== null) closeSync(fd);
    const out = [];
    const err = [];
    child.stdout?.on('data', (b) => out.push(b));
    child.stderr.on('data', (b) => err.push(b));
    child.stdin.on('error', () => {}); // a driver may stop reading early
    child.stdin.end(input ?? Buffer.alloc(0));
    const timer = setTimeout(() => child.kill('SIGKILL'), 300_000);
    child.on('close', (status, signal) => {
      clearTimeout(timer);
      resolve({
        status: signal ? `signal ${signal}` : status,
        stdout: Buffer.concat(out),
        stderr: Buffer.concat(err),
      });
    });
  });
}

function firstDifference(a, b) {
  const x = a.toString('utf8').split('\n');
  const y = b.toString('utf8').split('\n');
  for (let i = 0; i < Math.max(x.length, y.length); ++i) {
    if (x[i] !== y[i]) {
      const cut = (s) => {
        if (s === undefined) return '(no line)';
        return s.length > 300 ? `${s.slice(0, 300)}...` : s;
      };
      return `line ${i + 1}:\n    native: ${cut(x[i])}\n    wasm:   ${cut(y[i])}`;
    }
  }
  return 'same lines, different bytes';
}

function compare(name, native, wasm) {
  const problems = [];
  if (native.status !== wasm.status) {
    problems.push(`exit status ${native.status} native, ${wasm.status} wasm`);
  }
  for (const stream of ['stdout', 'stderr']) {
    if (!native[stream].equals(wasm[stream])) {
      problems.push(`${stream} differs at ${firstDifference(native[stream], wasm[stream])}`);
    }
  }
  return problems.map((p) => `${name}: ${p}`);
}

// The cases: a name, the arguments, the bytes on standard input.
function fixedCases(work) {
  const cases = [];
  const golden = join(root, 'tests', 'replay', 'golden');
  for (const file of readdirSync(golden).filter((f) => f.endsWith('.script')).sort()) {
    const path = join(golden, file);
    cases.push({ name: `golden/${file}`, args: [path] });
    cases.push({ name: `golden/${file} (stdin)`, args: [], input: readFileSync(path) });
  }
  const flights = join(root, 'tests', 'flights');
  for (const file of readdirSync(flights).filter((f) => f.endsWith('.script')).sort()) {
    cases.push({ name: `flights/${file}`, args: [join(flights, file)] });
  }
  cases.push({
    name: 'golden/finish_code.tail after flights/full_course.script (stdin)',
    args: [],
    input: Buffer.concat([
      readFileSync(join(flights, 'full_course.script')),
      readFileSync(join(golden, 'finish_code.tail')),
    ]),
  });
  // The fuzz corpus, seeded first: many of its inputs would draw from the clock.
  const corpus = join(root, 'fuzz', 'corpus');
  for (const file of readdirSync(corpus).sort()) {
    const input = Buffer.concat([Buffer.from('seed 1\n'), readFileSync(join(corpus, file))]);
    cases.push({ name: `fuzz/corpus/${file} (seeded, stdin)`, args: [], input });
  }
  // The command line: help, bad options, a missing file, a directory.
  cases.push({ name: '--help', args: ['--help'] });
  cases.push({ name: 'unknown option', args: ['--fast'] });
  const crash = join(golden, 'crash.script');
  cases.push({ name: 'two arguments', args: [crash, crash] });
  cases.push({ name: 'missing file', args: [join(work, 'no-such.script')] });
  cases.push({ name: 'directory', args: [golden] });
  // Output that cannot be written: status 1 and a message.
  if (existsSync('/dev/full')) {
    cases.push({ name: 'stdout on /dev/full', args: [crash], output: '/dev/full' });
  }
  return cases;
}

function generatedCases(work, count, seed, [k, n]) {
  const share = generate(count, seed).filter((_, i) => i % n === k - 1);
  return share.map(({ name, bytes }, i) => {
    const path = join(work, name);
    writeFileSync(path, bytes);
    // Half by file, half on standard input.
    if (i % 2 === 0) return { name, args: [path] };
    return { name: `${name} (stdin)`, args: [], input: bytes };
  });
}

async function main() {
  const o = options(process.argv.slice(2));
  const work = mkdtempSync(join(tmpdir(), 'taldrift-sameness-'));
  const cases = [];
  if (o.set !== 'generated') cases.push(...fixedCases(work));
  if (o.set !== 'fixed') cases.push(...generatedCases(work, o.count, o.seed, o.part));

  const nativeCommand = [o.native];
  const wasmCommand = [process.execPath, o.wasm];
  const problems = [];
  let lines = 0;
  let next = 0;
  const worker = async () => {
    while (next < cases.length) {
      const c = cases[next++];
      const [native, again, wasm] = await Promise.all([
        run(nativeCommand, c.args, c.input, c.output),
        run(nativeCommand, c.args, c.input, c.output),
        run(wasmCommand, c.args, c.input, c.output),
      ]);
      // A script whose native output changes from run to run proves nothing.
      const unsteady = compare(`${c.name} (native, two runs)`, native, again);
      problems.push(...(unsteady.length > 0 ? unsteady : compare(c.name, native, wasm)));
      lines += native.stdout.toString('utf8').split('\n').length - 1;
    }
  };
  await Promise.all(Array.from({ length: o.jobs }, worker));

  if (problems.length > 0) {
    for (const p of problems.slice(0, 20)) console.error(p);
    if (problems.length > 20) console.error(`... and ${problems.length - 20} more`);
    console.error(
      `sameness: ${problems.length} differences in ${cases.length} runs; scripts kept in ${work}`);
    process.exit(1);
  }
  rmSync(work, { recursive: true, force: true });
  console.log(`sameness: ${cases.length} runs (${o.set}), ${lines} output lines, ` +
    'native and wasm byte-identical');
}

main().catch((e) => {
  console.error(`sameness: ${e.message}`);
  process.exit(2);
});
