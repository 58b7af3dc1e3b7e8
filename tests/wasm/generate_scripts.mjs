// Writes a corpus of flight scripts for taldrift-replay, the same corpus for the
// same seed on every machine (its own generator, no Math.random):
//   node generate_scripts.mjs DIR [COUNT] [SEED]
// The scripts fly long random flights (every heading, burns, page turns, the
// end of the history), whole courses to the result code under odd window
// sizes, and bad input after a valid start; their numbers come in every form
// the script format reads, halfway cases of the decimal reading included.

import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const fullCourse = readFileSync(join(here, '..', 'flights', 'full_course.script'), 'utf8')
  .split('\n')
  .filter((line) => line !== '' && !line.startsWith('#'));

// mulberry32: 32-bit state, the same numbers wherever Node runs.
function makeRandom(seed) {
  let state = seed >>> 0;
  const next = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const r = {
    next,
    int: (n) => Math.floor(next() * n), // 0 .. n-1
    pick: (list) => list[Math.floor(next() * list.length)],
    chance: (p) => next() < p,
    // A double in [0, 1) with all 53 bits random.
    fraction: () =>
      (Math.floor(next() * 2 ** 26) * 2 ** 27 + Math.floor(next() * 2 ** 27)) / 2 ** 53,
    // A whole number below 2^64, as decimal digits.
    whole64: () => {
      let v = 0n;
      for (let i = 0; i < 4; ++i) v = (v << 16n) | BigInt(Math.floor(next() * 65536));
      return v.toString();
    },
  };
  return r;
}

// The exact decimal expansion of the binary fraction m * 2^-k (m, k BigInt, k >= 0).
function exactDecimal(m, k) {
  if (k === 0n) return m.toString();
  const digits = (m * 5n ** k).toString().padStart(Number(k) + 1, '0');
  const cut = digits.length - Number(k);
  return `${digits.slice(0, cut)}.${digits.slice(cut)}`.replace(/0+$/, '');
}

// The double v (positive, below 1) as its 53-bit significand and power,
// v = m * 2^-k, so that the next double up is (m + 1) * 2^-k.
function binaryParts(v) {
  const bits = new BigUint64Array(new Float64Array([v]).buffer)[0];
  const field = bits >> 52n;
  const fraction = bits & ((1n << 52n) - 1n);
  return field === 0n ? [fraction, 1074n] : [fraction | (1n << 52n), 1075n - field];
}

// A value below 1 written in one of the forms the reader accepts; a form that
// would round up to 1 (or fail) falls back to the shortest one.
function decimalText(r, v) {
  const text = decimalForm(r, v);
  const read = Number(text.replace(/^\./, '0.'));
  return Number.isFinite(read) && read < 1 ? text : String(v);
}

function decimalForm(r, v) {
  switch (v === 0 ? 0 : r.int(9)) {
    case 0:
      return String(v);
    case 1:
      return v.toExponential(r.int(20));
    case 2:
      return v.toFixed(r.int(21));
    case 3: {
      const t = String(v);
      return t.startsWith('0.') ? t.slice(1) : t; // .5
    }
    case 4:
      return `000${v.toPrecision(1 + r.int(21))}`.replace(/e/, 'E');
    case 5: {
      // Exactly halfway between v and the next double up: rounds to even.
      const [m, k] = binaryParts(v);
      return exactDecimal(2n * m + 1n, k + 1n);
    }
    case 6: {
      // A hair above or below halfway.
      const [m, k] = binaryParts(v);
      const half = exactDecimal(2n * m + 1n, k + 1n);
      if (r.chance(0.5)) return `${half}${'0'.repeat(r.int(40))}1`;
      // The last digit of a halfway point is always 5.
      return `${half.slice(0, -1)}4${'9'.repeat(r.int(30))}`;
    }
    case 7:
      return v.toPrecision(17 + r.int(4)) + '0'.repeat(r.int(5));
    default: {
      const p = 3 + r.int(5);
      const scaled = String(v * 10 ** p);
      return scaled.includes('e') ? String(v) : `${scaled}e-${p}`;
    }
  }
}

function randomLine(r) {
  const count = 1 + r.int(6);
  const values = [];
  for (let i = 0; i < count; ++i) {
    const v = r.pick([r.fraction(), r.fraction(), r.next() * 0.3, 0.5, 0, 0.9999999999999999]);
    values.push(decimalText(r, v));
  }
  return `random ${values.join(' ')}`;
}

function areaSide(r) {
  switch (r.int(8)) {
    case 0:
      return '0';
    case 1:
      return r.pick(['100000', '1e5', '100000.0', '99999.99999999999']);
    case 2:
      return decimalText(r, r.fraction());
    case 3:
      return String(Math.round(r.next() * 4000) / 10);
    default:
      return String(20 + r.next() * 900);
  }
}

// Characters U+E000 to U+E0FF stand for the raw bytes 00 to FF, so that a
// script can hold text that is not valid UTF-8 (see encode).
const keys = ['a', 's', 'k', 'l', 'A', 'S', 'K', 'L', 'enter', 'x', ' ', 'é', '€', '日', '😀',
  '0'];
const names = ['', 'A', 'ab', 'Éva', 'Zoë', '  lead', 'trail  ', 'ölçü', 'Łukasz', 'Ωμέγα', '日本語',
  'x'.repeat(300), '"quote" \\ back', '\t tab', 'zz', 'AB CD', '😀😀', 'ǅ', 'ß', 'ﬁ',
  'bad\uE0FF\uE0FEbytes', 'cut\uE0C3', '\uE0E2\uE082 half', '\uE0C0\uE080 overlong',
  '\uE001\uE01F ctl'];
const flightClicks = ['ButAcc(0)', 'ButAcc(1)', 'ButRotate(0)', 'ButRotate(1)'];
const otherClicks = ['ButOk(0)', 'ButOk(1)', 'ButRestart', 'ButOver'];

// One random event of a flight, weighted towards the pilot's commands.
function flightEvent(r, lines) {
  const roll = r.next();
  if (roll < 0.3) lines.push(`key ${r.pick(keys.slice(0, 8))}`);
  else if (roll < 0.55) lines.push(`click ${r.pick(flightClicks)}`);
  else if (roll < 0.62) lines.push('state');
  else if (roll < 0.66) lines.push('ops');
  else if (roll < 0.67) lines.push('history');
  else if (roll < 0.69) lines.push(`area ${areaSide(r)} ${areaSide(r)}`);
  else if (roll < 0.7) lines.push('paint');
  else if (roll < 0.72) lines.push(`key ${r.pick(keys)}`);
  else if (roll < 0.74) lines.push(randomLine(r));
  else if (roll < 0.75) lines.push(`click ${r.pick(otherClicks)}`);
  else if (roll < 0.76) lines.push(`type ${r.pick(names)}`);
  else if (roll < 0.77) lines.push(`seed ${r.whole64()}`);
  else {
    // A run of the same command, as a pilot holding a course.
    const line = r.pick(['key a', 'key s', 'click ButAcc(1)', 'click ButAcc(0)', 'key l', 'key k']);
    for (let n = 1 + r.int(12); n > 0; --n) lines.push(line);
  }
}

// Every script seeds: a script without a seed draws from the clock.
function start(r, lines) {
  const seed = r.chance(0.1) ? r.pick(['0', '18446744073709551615', '000042']) : r.whole64();
  lines.push(`seed ${seed}`);
  if (r.chance(0.5)) lines.push(randomLine(r));
  if (r.chance(0.4)) lines.push(`area ${areaSide(r)} ${areaSide(r)}`);
  if (r.chance(0.8)) lines.push('load');
  if (r.chance(0.9)) lines.push('click ButOk(0)');
}

// The drawing is the bulk of the output (and of the WebAssembly driver's time:
// its number text is slower), so not every script ends by printing all of it.
function finish(r, lines) {
  lines.push('state', 'history');
  if (r.chance(0.5)) lines.push('ops');
  if (r.chance(0.2)) lines.push('click ButExit', 'state');
}

// A random flight of up to a few hundred events.
function randomFlight(r) {
  const lines = [];
  start(r, lines);
  for (let n = 20 + r.int(200); n > 0; --n) flightEvent(r, lines);
  finish(r, lines);
  return lines;
}

// Past the end of the history: 500 entries and more commands after them.
function longFlight(r) {
  const lines = [];
  start(r, lines);
  lines.push('click ButOk(0)');
  for (let n = 480 + r.int(60); n > 0; --n) {
    lines.push(r.chance(0.9) ? 'key s' : r.pick(['key a', 'key l', 'key k']));
    if (r.chance(0.03)) lines.push('state');
  }
  finish(r, lines);
  return lines;
}

// The whole course, with resizes and looks at the state on the way, then the
// result code for random names.
function courseFlight(r) {
  const lines = [`seed ${r.whole64()}`];
  if (r.chance(0.5)) lines.push(`area ${areaSide(r)} ${areaSide(r)}`);
  for (const line of fullCourse) {
    lines.push(line);
    if (r.chance(0.01)) lines.push(`area ${areaSide(r)} ${areaSide(r)}`);
    if (r.chance(0.02)) lines.push('state');
    if (r.chance(0.01)) lines.push('paint', 'ops');
  }
  lines.push('state');
  for (let n = 1 + r.int(4); n > 0; --n) {
    lines.push(randomLine(r), randomLine(r), `type ${r.pick(names)}`, 'click ButOver', 'state');
  }
  if (r.chance(0.5)) lines.push('click ButRotate(1)', 'state');
  finish(r, lines);
  return lines;
}

const badLines = ['Seed 1', 'state ', ' state', 'seed -1', 'seed 18446744073709551616', 'seed 1.0',
  'random', 'random 1', 'random -0', 'random 0x0.8p0', 'random inf', 'random nan', 'random 1e-400',
  'random 0.99999999999999999', 'random 0.5  0.5', 'random 0.5 ', 'area 1', 'area 1 2 3',
  'area 100000.0000001 1', 'area -1 1', 'area 1e999 1', 'click ButAcc(2)', 'click ButExit ',
  'key', 'key ab', 'key  x', 'key \uE0C3', 'key \uE0FF', 'load now', 'ops 1', 'jump', '\tstate',
  'history x',
  'x'.repeat(200)];

// A valid start, then one bad line; what follows it must not run.
function badInput(r) {
  const lines = [];
  start(r, lines);
  for (let n = r.int(30); n > 0; --n) flightEvent(r, lines);
  lines.push(r.pick(badLines), 'state', 'ops');
  return lines;
}

// UTF-8, but U+E000 to U+E0FF become the single bytes 00 to FF.
function encode(text) {
  const parts = [];
  for (const ch of text) {
    const cp = ch.codePointAt(0);
    parts.push(cp >= 0xe000 && cp <= 0xe0ff ? Buffer.from([cp - 0xe000]) : Buffer.from(ch, 'utf8'));
  }
  return Buffer.concat(parts);
}

export function generate(count, seed) {
  const r = makeRandom(seed);
  const kinds = [randomFlight, courseFlight, badInput, longFlight, randomFlight, randomFlight,
    badInput];
  const scripts = [];
  for (let i = 0; i < count; ++i) {
    const kind = i < kinds.length ? kinds[i] : r.pick(kinds);
    const lines = kind(r);
    // Some scripts are saved with CRLF line ends, some without a last line feed.
    const end = r.chance(0.1) ? '\r\n' : '\n';
    const text = lines.join(end) + (r.chance(0.9) ? end : '');
    const name = `gen-${String(i).padStart(4, '0')}-${kind.name}.script`;
    scripts.push({ name, bytes: encode(text) });
  }
  return scripts;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [dir, count = '200', seed = '1'] = process.argv.slice(2);
  if (!dir) {
    console.error('usage: node generate_scripts.mjs DIR [COUNT] [SEED]');
    process.exit(2);
  }
  mkdirSync(dir, { recursive: true });
  for (const { name, bytes } of generate(Number(count), Number(seed))) {
    writeFileSync(join(dir, name), bytes);
  }
}
