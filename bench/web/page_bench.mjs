// The page's speed in Chromium at 3840 x 2160 device pixels (docs/performance.md):
// a burn command including showing the picture, and the pixels it copies to the
// canvas, the same flight with every aid on (the triangle, true angles and the
// live flight log with its plot), a full redraw of a 500-entry flight against a
// clear, the time from opening the file to the first frame beside a page that
// only shows a black picture (at three window sizes), what keeping the
// session's record in the browser adds to a command, opening a 500-second
// record to its first replay frame at 1920 x 1080, and the size of
// taldrift.html. A benchmark, not a test: it prints its
// figures beside the targets and exits 1 when one is missed.
//
//   (cd tests/web && npm ci) && node bench/web/page_bench.mjs [--json FILE]
//
// TALDRIFT_PAGE and TALDRIFT_BENCH_PAGE override build-wasm's taldrift.html and
// taldrift-bench.html; CHROMIUM the browser.

import { mkdtempSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { LaunchBrowser, OpenPage, handedOutUrl, pageFile, root } from '../../tests/web/page_support.mjs';

const benchUrl = pathToFileURL(path.resolve(
  root, process.env.TALDRIFT_BENCH_PAGE || 'build-wasm/src/platform/web/taldrift-bench.html')).href;

const kFrameMs = 1000 / 60;
const kRedrawRatio = 2.5;
const kFirstFrameMs = 300;
// A burn: at most this many pixels copied to the canvas, and the median from
// the click to the picture on the canvas.
const kBurnCopyPixels = 64 * 1024;
const kBurnMedianMs = 0.5;
// The first frame against a page that only shows a black picture of the same
// size: at most this many times its time at 3840 x 2160, and at most this much
// later at every size.
const kFirstFrameRatio = 1.3;
const kFirstFrameLateMs = 60;
const kFirstFrameSizes = [[3840, 2160], [1920, 1080], [1366, 768]];
const kMaxBytes = 1 << 20;
const kRepeats = 30;
const kLoads = 10;
// What the triangle and true angles may add to a command, and the most a new
// entry of the log (its row and plot) may take.
const kAidsMs = 1;
// What keeping the record in the browser may add to a command, and the most
// opening a 500-second record to its first replay frame may take.
const kRecordMs = 0.5;
const kReplayFrameMs = 200;
// Storage that refuses, as in a private window: the page keeps no record.
const kNoStorage = `Object.defineProperty(window, 'localStorage', {
  get() { throw new DOMException('refused', 'SecurityError'); } });`;
// The desktop's figure for the same (BM_LogUpdatePerEntry's median in
// docs/performance.md), shown beside the page's.
const kDesktopLogMs = 0.24;

function Median(values) {
  const v = [...values].sort((a, b) => a - b);
  const mid = v.length >> 1;
  return v.length % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

// From the top of the first page, (18.5, 13), heading right: back and forth
// along the top, above the course, to the last of the 500 history entries.
function FullFlight() {
  const c = [];
  const add = (name, n) => { for (let i = 0; i < n; ++i) c.push(name); };
  add('ButAcc(1)', 1);
  add('ButAcc(0)', 200);
  add('ButRotate(1)', 12);
  add('ButAcc(1)', 2);
  add('ButAcc(0)', 200);
  add('ButRotate(1)', 12);
  add('ButAcc(1)', 2);
  add('ButAcc(0)', 94);
  return c;
}

// In the page: each command as a click on its button, timed to the moment the
// canvas holds the new picture (a one-pixel read waits for the copy), and the
// aids' overlay its drawing. The browser draws the overlay at its next frame;
// the flight runs in one task, with no frame, and an overlay never read would
// keep its drawing for later: Chromium holds a canvas's drawing operations
// until it draws the canvas or they grow too many, and then draws hundreds of
// commands' worth at once (a 1.6 s command near the flight's end, once).
// With the log shown, each new entry's table row and plot are timed apart, with
// the table's layout (the page shows them at its next frame).
function TimeCommands(names, log) {
  const context = document.getElementById('picture').getContext('2d');
  const overlay = document.getElementById('aids');
  const overlayContext = overlay.getContext('2d');
  const table = document.getElementById('log-table');
  const times = [];
  const logTimes = [];
  for (const name of names) {
    const button = document.querySelector(`[data-name="${name}"]`);
    const t0 = performance.now();
    button.click();
    context.getImageData(0, 0, 1, 1);
    if (!overlay.hidden) overlayContext.getImageData(0, 0, 1, 1);
    times.push({ name, ms: performance.now() - t0, copied: TaldriftPage.LastCopy().pixels });
    if (log) {
      // The rest of the page laid out first: the command changed its labels.
      void document.body.offsetHeight;
      const t1 = performance.now();
      TaldriftPage.RenderLog(false);
      void table.offsetHeight;
      logTimes.push(performance.now() - t1);
    }
  }
  return { times, logTimes, label: document.querySelector('[data-name="LabTime"]').textContent };
}

// In the page: the game's repaint and a clear, each alone and with the picture
// shown on the canvas.
function TimeRedraw(repeats) {
  const context = document.getElementById('picture').getContext('2d');
  const run = (fn, show) => {
    const times = [];
    for (let i = 0; i < repeats; ++i) {
      const t0 = performance.now();
      fn();
      if (show) {
        TaldriftPage.Present(true);
        context.getImageData(0, 0, 1, 1);
      }
      times.push(performance.now() - t0);
    }
    return times;
  };
  const paint = () => Module._taldrift_bench_paint();
  const clear = () => Module._taldrift_bench_clear();
  const result = {
    redraw: run(paint, false), clear: run(clear, false),
    redrawShown: run(paint, true), clearShown: run(clear, true),
  };
  // A redraw must leave the trail on the picture, or its figure means nothing.
  paint();
  TaldriftPage.Present(true);
  const c = document.getElementById('picture');
  const d = context.getImageData(0, 0, c.width, c.height).data;
  let trail = 0;
  for (let i = 0; i < d.length; i += 4) trail += d[i] === 100 && d[i + 1] === 0 && d[i + 2] === 255;
  result.trailPixels = trail;
  result.size = [c.width, c.height];
  return result;
}

// The log's entries as the table counts them (it renders only the rows in
// view, the others stand as spacers).
function LogRows() {
  return Number(document.getElementById('log-table').getAttribute('aria-rowcount')) - 1;
}

async function Screen(browser, width, height, ratio, aids = false, prelude = '') {
  const opened = await OpenPage(browser, { url: benchUrl, width, height, ratio, prelude,
                                           keepStorage: prelude !== '',
                                           hook: { random: [0.1, 0.1] } });
  const { page } = opened;
  if (aids) {
    for (const key of ['F2', 'F3', 'F4']) await page.keyboard.press(key);
    const rows = await page.evaluate(LogRows);
    if (rows !== 1) throw new Error('the flight log is not shown');
  }
  await page.click('[data-name="ButOk(0)"]');
  const flight = await page.evaluate(TimeCommands, FullFlight(), aids);
  if (flight.label !== 'Time: 499s') throw new Error('the flight ended early: ' + flight.label);
  const burnTimes = flight.times.filter((t) => t.name === 'ButAcc(1)');
  const burns = burnTimes.map((t) => t.ms);
  const copies = burnTimes.map((t) => t.copied);
  const all = flight.times.map((t) => t.ms);
  const slowest = all.indexOf(Math.max(...all));
  if (aids) {
    const rows = await page.evaluate(LogRows);
    if (rows !== 500) throw new Error('the flight log shows ' + rows + ' rows');
  }
  const redraw = await page.evaluate(TimeRedraw, kRepeats);
  if (redraw.trailPixels === 0) throw new Error('the full redraw left no trail');
  await page.close();
  if (opened.errors.length) throw new Error(opened.errors.join('\n'));
  return {
    screen: `${width} x ${height} CSS px at ratio ${ratio} (${redraw.size.join(' x ')} device px)`,
    burnMedian: Median(burns), burnMax: Math.max(...burns), commandMax: Math.max(...all),
    burnCopyMedian: Median(copies), burnCopyMax: Math.max(...copies),
    commandMedian: Median(all),
    logMedian: aids ? Median(flight.logTimes) : 0, logMax: aids ? Math.max(...flight.logTimes) : 0,
    // The same at the flight's start and end: the table renders only the
    // rows in view, so 500 rows cost what 10 do.
    logFirst: aids ? Median(flight.logTimes.slice(0, 50)) : 0,
    logLast: aids ? Median(flight.logTimes.slice(-50)) : 0,
    slowest: `${flight.times[slowest].name}, command ${slowest + 1}`,
    redraw: Median(redraw.redraw), clear: Median(redraw.clear),
    redrawShown: Median(redraw.redrawShown), clearShown: Median(redraw.clearShown),
  };
}

// The first picture on the canvas: the page's mark comes right after the copy
// (putImageData) returns, and the time is taken in the next animation frame's
// callback, when the browser is about to show it. (The timestamp that callback
// is handed is the frame's start, which may come before the copy.) The frame is
// asked for as the mark is made: a PerformanceObserver's callback comes in a
// task of its own, which the browser may run only after that frame, and the
// time taken would then be a frame later (about 17 ms, in most loads of a page
// whose program starts before the browser's first frame).
const kFrameWatch = `
  const mark = performance.mark.bind(performance);
  performance.mark = (name, ...rest) => {
    const entry = mark(name, ...rest);
    if (name === 'taldrift-first-frame' && window.TaldriftShownAt === undefined) {
      requestAnimationFrame(() => { window.TaldriftShownAt = performance.now(); });
    }
    return entry;
  };`;

// The floor of a first frame: a page that only shows a black picture of the
// window's size, copied to the canvas as the game's page copies its own.
const kBlackPage = `<!DOCTYPE html><html><head><meta charset="utf-8"><style>
  html, body { margin: 0; height: 100%; overflow: hidden; background: #000 }
  canvas { display: block; width: 100%; height: 100% }</style></head><body>
  <canvas id="picture"></canvas><script>
  const c = document.getElementById('picture');
  const box = c.getBoundingClientRect();
  c.width = Math.round(box.width * devicePixelRatio);
  c.height = Math.round(box.height * devicePixelRatio);
  const image = new ImageData(c.width, c.height);
  new Uint32Array(image.data.buffer).fill(0xff000000);
  c.getContext('2d', { alpha: false }).putImageData(image, 0, 0);
  performance.mark('taldrift-first-frame');
  </script></body></html>`;

async function FirstFrames(browser, width, height, url) {
  const marks = [];
  const shown = [];
  for (let i = 0; i < kLoads; ++i) {
    const opened = await OpenPage(browser, { width, height, prelude: kFrameWatch, url });
    await opened.page.waitForFunction(() => window.TaldriftShownAt !== undefined);
    const [mark, frame] = await opened.page.evaluate(() => [
      performance.getEntriesByName('taldrift-first-frame')[0].startTime, window.TaldriftShownAt]);
    marks.push(mark);
    shown.push(frame);
    await opened.page.close();
  }
  return { median: Median(shown), max: Math.max(...shown), mark: Median(marks) };
}

// The record of the 500-second flight, as the page saves it.
async function LongRecord(browser) {
  const opened = await OpenPage(browser, { url: benchUrl, width: 1920, height: 1080,
                                           hook: { random: [0.1, 0.1] } });
  await opened.page.click('[data-name="ButOk(0)"]');
  const record = await opened.page.evaluate((names) => {
    for (const name of names) document.querySelector(`[data-name="${name}"]`).click();
    const ptr = Module._taldrift_record_text(0, 0);
    return Array.from(HEAPU8.slice(ptr, ptr + Module._taldrift_text_length()));
  }, FullFlight());
  await opened.page.close();
  if (opened.errors.length) throw new Error(opened.errors.join('\n'));
  return record;
}

// A fresh handed-out page at 1920 x 1080: the record dropped on it, to the
// first replay frame on the canvas (the page's mark) and the next frame the
// browser draws.
async function ReplayFrames(browser, record) {
  const marks = [];
  const shown = [];
  let seconds = 0;
  for (let i = 0; i < kLoads; ++i) {
    const opened = await OpenPage(browser, { url: handedOutUrl, width: 1920, height: 1080 });
    const times = await opened.page.evaluate((bytes) => new Promise((resolve) => {
      const data = new DataTransfer();
      data.items.add(new File([new Uint8Array(bytes)], 'long.taldrift'));
      new PerformanceObserver((list, observer) => {
        const mark = list.getEntriesByName('taldrift-replay-frame')[0];
        if (!mark) return;
        observer.disconnect();
        requestAnimationFrame((t) => resolve({
          mark: mark.startTime - t0, shown: t - t0,
          where: document.querySelector('.replay-where').textContent,
        }));
      }).observe({ entryTypes: ['mark'] });
      const t0 = performance.now();
      document.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true }));
    }), record);
    marks.push(times.mark);
    shown.push(times.shown);
    // "0 s of 499 s": the replay's last second; its seconds, from 0 on.
    seconds = Number((times.where.match(/of (\d+) s$/) || [])[1]) + 1;
    await opened.page.close();
    if (opened.errors.length) throw new Error(opened.errors.join('\n'));
  }
  if (!(seconds >= 500)) throw new Error(`the replay has ${seconds} seconds`);
  return { median: Median(shown), max: Math.max(...shown), mark: Median(marks), seconds };
}

const browser = await LaunchBrowser();
const screens = [await Screen(browser, 3840, 2160, 1), await Screen(browser, 1920, 1080, 2)];
const withAids = await Screen(browser, 3840, 2160, 1, true);
const unkept = await Screen(browser, 3840, 2160, 1, false, kNoStorage);
const record = await LongRecord(browser);
const replay = await ReplayFrames(browser, record);
const blackDir = mkdtempSync(path.join(tmpdir(), 'taldrift-bench-'));
const blackFile = path.join(blackDir, 'black.html');
writeFileSync(blackFile, kBlackPage);
const firsts = [];
for (const [width, height] of kFirstFrameSizes) {
  // Turn about, so that both meet the same load on the machine.
  const game = await FirstFrames(browser, width, height, handedOutUrl);
  const black = await FirstFrames(browser, width, height, pathToFileURL(blackFile).href);
  firsts.push({ width, height, game, black });
}
rmSync(blackDir, { recursive: true, force: true });
await browser.close();
const bytes = statSync(pageFile).size;

const f = (ms) => ms.toFixed(2) + ' ms';
const rows = [];
const check = (what, figure, target, ok) => rows.push({ what, figure, target, ok });
for (const s of screens) {
  check(`burn command, shown (${s.screen})`, `median ${f(s.burnMedian)}, max ${f(s.burnMax)}; ` +
        `any command: max ${f(s.commandMax)} (${s.slowest})`, `< ${f(kFrameMs)}`, s.commandMax < kFrameMs);
  check(`burn command, key to picture, median (${s.screen})`, f(s.burnMedian), `<= ${f(kBurnMedianMs)}`,
        s.burnMedian <= kBurnMedianMs);
  check(`pixels a burn copies to the canvas (${s.screen})`,
        `median ${s.burnCopyMedian}, max ${s.burnCopyMax}`, `<= ${kBurnCopyPixels}`,
        s.burnCopyMax <= kBurnCopyPixels);
  check(`full redraw of 500 entries (${s.screen})`,
        `${f(s.redraw)} = ${(s.redraw / s.clear).toFixed(2)} x clear ${f(s.clear)}; shown: ` +
        `${f(s.redrawShown)} = ${(s.redrawShown / s.clearShown).toFixed(2)} x ${f(s.clearShown)}`,
        `<= ${kRedrawRatio} x clear`, s.redraw <= kRedrawRatio * s.clear &&
        s.redrawShown <= kRedrawRatio * s.clearShown);
}
check(`burn command, every aid on, log shown (${withAids.screen})`,
      `median ${f(withAids.burnMedian)}, max ${f(withAids.burnMax)}; any command: max ` +
      `${f(withAids.commandMax)} (${withAids.slowest})`, `< ${f(kFrameMs)}`,
      withAids.commandMax < kFrameMs);
const aidsCost = withAids.commandMedian - screens[0].commandMedian;
check('what the triangle and true angles add to a command',
      `${f(aidsCost)} (median command ${f(withAids.commandMedian)} against ` +
      `${f(screens[0].commandMedian)} with the aids off)`, `< ${f(kAidsMs)}`, aidsCost < kAidsMs);
check('the flight log: a new entry\'s row and plot, laid out (up to 500 entries)',
      `median ${f(withAids.logMedian)}, max ${f(withAids.logMax)}; entries 1-50 ${f(withAids.logFirst)}, ` +
      `450-500 ${f(withAids.logLast)} (the desktop's log: median ${kDesktopLogMs} ms)`, `< ${f(kAidsMs)}`, withAids.logMax < kAidsMs);
for (const { width, height, game, black } of firsts) {
  const ratio = game.median / black.median;
  const late = game.median - black.median;
  const big = width === 3840 && height === 2160;
  check(`opening the file to the first frame (${width} x ${height})`,
        `median ${f(game.median)}, max ${f(game.max)} (picture copied ${f(game.mark)}); a black ` +
        `picture: ${f(black.median)}; ${ratio.toFixed(2)} x, ${f(late)} later`,
        (big ? `< ${kFirstFrameMs} ms, <= ${kFirstFrameRatio} x, ` : '') + `<= ${kFirstFrameLateMs} ms later`,
        late <= kFirstFrameLateMs && (!big || (game.max < kFirstFrameMs && ratio <= kFirstFrameRatio)));
}
const recordCost = screens[0].commandMedian - unkept.commandMedian;
check('what keeping the record in the browser adds to a command (3840 x 2160)',
      `${f(recordCost)} (median command ${f(screens[0].commandMedian)} against ` +
      `${f(unkept.commandMedian)} with the storage refused)`, `<= ${f(kRecordMs)}`,
      recordCost <= kRecordMs);
check(`opening a ${replay.seconds}-second record (${record.length} bytes) to its first replay frame ` +
      '(1920 x 1080)', `median ${f(replay.median)}, max ${f(replay.max)} (drawn ${f(replay.mark)}, ` +
      'median)', `<= ${kReplayFrameMs} ms`, replay.max <= kReplayFrameMs);
check('taldrift.html', `${bytes} bytes (${(bytes / 1024).toFixed(0)} KiB)`, '< 1 MiB',
      bytes < kMaxBytes);

console.log('| Target | Figure | Limit | |');
console.log('|---|---|---|---|');
for (const r of rows) console.log(`| ${r.what} | ${r.figure} | ${r.target} | ${r.ok ? 'met' : '**missed**'} |`);
const json = process.argv.indexOf('--json');
if (json > 0) writeFileSync(process.argv[json + 1], JSON.stringify({ screens, withAids, unkept, replay, firsts, bytes }, null, 2));
process.exit(rows.every((r) => r.ok) ? 0 : 1);
