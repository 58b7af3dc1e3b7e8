// What the page tests share: Chromium through puppeteer-core, the test build
// of the page from disk with the start fixed through its test hook, the native driver's view of
// the same flight, and a look at the canvas's pixels.

import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

function Required(variable, fallback, what) {
  const file = path.resolve(root, process.env[variable] || fallback);
  if (!existsSync(file)) {
    throw new Error(`${what} not found at ${file}; build it first or set ${variable}`);
  }
  return file;
}

// The page that is handed out, and its test build beside it: the same page
// with the test hook and the entry points the tests need.
export const pageFile = Required('TALDRIFT_PAGE', 'build-wasm/src/platform/web/taldrift.html',
                                 'taldrift.html');
export const handedOutUrl = pathToFileURL(pageFile).href;
export const testPageFile = Required(
  'TALDRIFT_TEST_PAGE', path.join(path.dirname(pageFile), 'taldrift-test.html'), 'taldrift-test.html');
export const pageUrl = pathToFileURL(testPageFile).href;
function ReplayFile() {
  return Required('TALDRIFT_REPLAY', 'build/src/platform/headless/taldrift-replay',
                  'taldrift-replay');
}

// The system's Chromium, never a downloaded one.
function Chromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  if (existsSync('/usr/bin/chromium')) return '/usr/bin/chromium';
  return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
}

export async function LaunchBrowser() {
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];
  if (typeof process.getuid === 'function' && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: Chromium(), headless: true, args });
}

// The colours the game draws with: background, obstacles, beams, the current
// ship, ghosts and trail, the two flame colours.
export const kBlack = 0x000000;
export const kWhite = 0xffffff;
export const kBeam = 0x00ff00;
export const kShip = 0xff6450;
export const kTrail = 0x6400ff;
export const kPalette = [kBlack, kWhite, kBeam, kShip, kTrail, 0xff0000, 0xff4b00];

// Code that runs in the page before its own script: the start hook, and the
// probe the tests read the canvas with. Anything the page logs as an error, or
// throws, is collected and fails the test. The session another test left in
// the browser's storage is cleared, unless the test keeps it (a reload).
function Prelude(hook, keepStorage) {
  return `
    window.TaldriftTestHook = ${JSON.stringify(hook)};
    if (!${keepStorage}) localStorage.clear();
    window.TaldriftProbe = {
      // Counts of every colour on the canvas, and of the ship's colour in a
      // box of device pixels.
      Scan(box) {
        const c = document.getElementById('picture');
        const counts = {};
        let shipInBox = 0;
        if (c.width === 0 || c.height === 0) return { width: c.width, height: c.height, counts, shipInBox };
        const words = new Uint32Array(c.getContext('2d').getImageData(0, 0, c.width, c.height).data.buffer);
        // Most of the picture is black: counted apart, it keeps the scan quick.
        const black = 0xff000000;
        let blacks = 0;
        const seen = new Map();
        for (let i = 0; i < words.length; ++i) {
          const w = words[i];
          if (w === black) {
            ++blacks;
            continue;
          }
          seen.set(w, (seen.get(w) || 0) + 1);
        }
        if (blacks > 0) seen.set(black, blacks);
        // The canvas is opaque: a pixel that is not shows a canvas the browser
        // has dropped for the moment (a lost context), before the page shows its
        // picture again.
        let dropped = 0;
        for (const [w, n] of seen) if ((w >>> 24) !== 0xff) dropped += n;
        // Words of bytes R, G, B, A on a little-endian machine.
        const ship = (0xff << 24 | ${kShip & 0xff} << 16 | ${(kShip >> 8) & 0xff} << 8 | ${kShip >> 16}) >>> 0;
        for (const [w, n] of seen) counts[((w & 0xff) << 16) | (w & 0xff00) | ((w >>> 16) & 0xff)] = n;
        if (box && seen.has(ship)) {
          const left = Math.max(0, Math.floor(box.left)), right = Math.min(c.width, Math.ceil(box.right));
          const top = Math.max(0, Math.floor(box.top)), bottom = Math.min(c.height, Math.ceil(box.bottom));
          for (let y = top; y < bottom; ++y) {
            for (let x = left; x < right; ++x) if (words[y * c.width + x] === ship) ++shipInBox;
          }
        }
        return { width: c.width, height: c.height, counts, shipInBox, dropped };
      },
    };`;
}

// The page's table of controls, as the game exports it (taldrift_ui_table).
export function UiTable(page) {
  return page.evaluate(() => {
    const ptr = Module._taldrift_ui_table();
    const length = Module._taldrift_text_length();
    return JSON.parse(new TextDecoder().decode(HEAPU8.subarray(ptr, ptr + length)));
  });
}

// A new tab on the page from disk, with its errors watched.
export async function OpenPage(browser,
                               { hook = {}, width = 1280, height = 800, ratio = 1, url = pageUrl,
                                 prelude = '', hasTouch = false, keepStorage = false } = {}) {
  const page = await browser.newPage();
  const errors = [];
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push('console: ' + m.text());
  });
  page.on('pageerror', (e) => errors.push('page: ' + e.message));
  page.on('requestfailed', (r) => errors.push('request: ' + r.url().slice(0, 80)));
  // The page runs from its one file: it asks for nothing else.
  page.on('request', (r) => {
    if (r.url() !== url && !r.url().startsWith('data:')) errors.push('request: ' + r.url());
  });
  await page.setViewport({ width, height, deviceScaleFactor: ratio, hasTouch });
  await page.evaluateOnNewDocument(Prelude(hook, keepStorage) + prelude);
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => performance.getEntriesByName('taldrift-first-frame').length > 0);
  return { page, errors };
}

// The page's view of one control.
export async function Control(page, name) {
  return page.$eval(`[data-name="${name}"]`, (e) => ({
    text: e.matches('input, textarea') ? e.value : e.textContent,
    shown: e.checkVisibility(),
    disabled: e.disabled === true,
    rect: (({ left, top, width, height }) => ({ left, top, width, height }))(e.getBoundingClientRect()),
  }));
}

export async function Click(page, name) {
  await page.click(`[data-name="${name}"]`);
}

// The events of a flight script (docs/replay.md), one a line; its printing
// lines (`state`, `history`, `ops`) are no events of the game.
export function ScriptEvents(file) {
  const printing = new Set(['state', 'history', 'ops']);
  return readFileSync(path.resolve(root, file), 'utf8').split('\n')
    .map((l) => l.replace(/\r$/, ''))
    .filter((l) => l !== '' && !l.startsWith('#') && !printing.has(l));
}

// The native driver's state after every event of `events`, from `load` on;
// none for the events before it (a `state` there would start the game early).
export function NativeStates(events) {
  const first = events.indexOf('load');
  const script = events.map((e, i) => (i < first ? e : e + '\nstate')).join('\n') + '\n';
  const out = execFileSync(ReplayFile(), [], { input: script, encoding: 'utf8', maxBuffer: 1 << 28 });
  const states = out.trim().split('\n').map((l) => JSON.parse(l)).filter((o) => 'StepNo' in o);
  if (states.length !== events.length - first) throw new Error('the driver left out states');
  return [...new Array(first).fill(undefined), ...states];
}

// What the native driver prints for a script of `events`, one a line.
export function NativeOutput(events) {
  return execFileSync(ReplayFile(), [], { input: events.join('\n') + '\n', encoding: 'utf8',
                                          maxBuffer: 1 << 28 });
}

// The driver's `area` event for the page's window of width by height CSS
// pixels at a ratio: the millimetres the page's surface works out, to the bit.
export function AreaEvent(width, height, ratio = 1) {
  const perMm = 96 / 25.4 * ratio;
  return `area ${Math.round(width * ratio) / perMm} ${Math.round(height * ratio) / perMm}`;
}

// Runs one script event on the page the way a player would.
export async function PlayEvent(page, event) {
  const [word, ...rest] = event.split(' ');
  const arg = rest.join(' ');
  if (word === 'click') return Click(page, arg);
  if (word === 'key') return page.keyboard.press(arg === 'enter' ? 'Enter' : arg);
  throw new Error('no page event for ' + event);
}

export async function Scan(page, box = null) {
  for (let i = 0; ; ++i) {
    const scan = await page.evaluate((b) => window.TaldriftProbe.Scan(b), box);
    if (!scan.dropped) return scan;
    if (i === 20) throw new Error(`the canvas stays dropped (${scan.dropped} pixels not opaque)`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// A box around a world point, in device pixels of the canvas: the page spans
// one page of the world, 169.3 by 121.2 units, from the state's origin.
export function WorldBox(state, scan, x, y, reach) {
  const perX = scan.width / 169.3;
  const perY = scan.height / 121.2;
  const cx = (x - state.OriginX) * perX;
  const cy = (y - state.OriginY) * perY;
  return { left: cx - reach * perX, right: cx + reach * perX, top: cy - reach * perY,
           bottom: cy + reach * perY };
}

export function Count(scan, rgb) {
  return scan.counts[rgb] || 0;
}

export function Strays(scan) {
  return Object.keys(scan.counts).map(Number).filter((c) => !kPalette.includes(c));
}

// The files the page hands the browser to save when `selector` is clicked:
// the names it offers, and each file's type and text.
export function Downloads(page, selector) {
  return page.evaluate(async (target) => {
    const made = [];
    const create = URL.createObjectURL;
    URL.createObjectURL = (blob) => {
      made.push(blob);
      return create.call(URL, blob);
    };
    const names = [];
    const click = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function () {
      names.push(this.download);
    };
    try {
      document.querySelector(target).click();
    } finally {
      URL.createObjectURL = create;
      HTMLAnchorElement.prototype.click = click;
    }
    return { names, type: made[0]?.type, text: await made[0]?.text() };
  }, selector);
}
