// The page's speed in Chromium at 3840 x 2160 device pixels (docs/performance.md):
// a burn command including showing the picture, the same flight with every aid
// on (the triangle, true angles and the live flight log with its plot), a full redraw of a 500-entry
// flight against a clear, the time from opening the file to the first frame,
// and the size of taldrift.html. A benchmark, not a test: it prints its
// figures beside the targets and exits 1 when one is missed.
//
//   (cd tests/web && npm ci) && node bench/web/page_bench.mjs [--json FILE]
//
// TALDRIFT_PAGE and TALDRIFT_BENCH_PAGE override build-wasm's taldrift.html and
// taldrift-bench.html; CHROMIUM the browser.

import { statSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { LaunchBrowser, OpenPage, pageFile, root } from '../../tests/web/page_support.mjs';

const benchUrl = pathToFileURL(path.resolve(
  root, process.env.TALDRIFT_BENCH_PAGE || 'build-wasm/src/platform/web/taldrift-bench.html')).href;

const kFrameMs = 1000 / 60;
const kRedrawRatio = 2.5;
const kFirstFrameMs = 300;
const kMaxBytes = 1 << 20;
const kRepeats = 30;
const kLoads = 10;
// What the triangle and true angles may add to a command, and the most a new
// entry of the log (its row and plot) may take.
const kAidsMs = 1;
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
    times.push({ name, ms: performance.now() - t0 });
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

async function Screen(browser, width, height, ratio, aids = false) {
  const opened = await OpenPage(browser, { url: benchUrl, width, height, ratio,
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
  const burns = flight.times.filter((t) => t.name === 'ButAcc(1)').map((t) => t.ms);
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

// The first picture handed to the canvas (the page's mark), and the start of
// the next frame the browser draws, which shows it.
const kFrameWatch = `
  new PerformanceObserver((list, observer) => {
    if (!list.getEntriesByName('taldrift-first-frame').length) return;
    observer.disconnect();
    requestAnimationFrame((t) => { window.TaldriftShownAt = t; });
  }).observe({ entryTypes: ['mark'] });`;

async function FirstFrames(browser) {
  const readies = [];
  const marks = [];
  const shown = [];
  for (let i = 0; i < kLoads; ++i) {
    const opened = await OpenPage(browser, { width: 3840, height: 2160, prelude: kFrameWatch });
    await opened.page.waitForFunction(() => window.TaldriftShownAt !== undefined);
    const [ready, mark, frame] = await opened.page.evaluate(() => [
      performance.getEntriesByName('taldrift-ready')[0].startTime,
      performance.getEntriesByName('taldrift-first-frame')[0].startTime, window.TaldriftShownAt]);
    readies.push(ready);
    marks.push(mark);
    shown.push(frame);
    await opened.page.close();
  }
  return { median: Median(shown), max: Math.max(...shown), mark: Median(marks),
           ready: Median(readies) };
}

const browser = await LaunchBrowser();
const screens = [await Screen(browser, 3840, 2160, 1), await Screen(browser, 1920, 1080, 2)];
const withAids = await Screen(browser, 3840, 2160, 1, true);
const first = await FirstFrames(browser);
await browser.close();
const bytes = statSync(pageFile).size;

const f = (ms) => ms.toFixed(2) + ' ms';
const rows = [];
const check = (what, figure, target, ok) => rows.push({ what, figure, target, ok });
for (const s of screens) {
  check(`burn command, shown (${s.screen})`, `median ${f(s.burnMedian)}, max ${f(s.burnMax)}; ` +
        `any command: max ${f(s.commandMax)} (${s.slowest})`, `< ${f(kFrameMs)}`, s.commandMax < kFrameMs);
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
check('opening the file to the first frame (3840 x 2160)',
      `median ${f(first.median)}, max ${f(first.max)} (program loaded ${f(first.ready)}, ` +
      `picture handed over ${f(first.mark)}, medians)`,
      `< ${kFirstFrameMs} ms`, first.max < kFirstFrameMs);
check('taldrift.html', `${bytes} bytes (${(bytes / 1024).toFixed(0)} KiB)`, '< 1 MiB',
      bytes < kMaxBytes);

console.log('| Target | Figure | Limit | |');
console.log('|---|---|---|---|');
for (const r of rows) console.log(`| ${r.what} | ${r.figure} | ${r.target} | ${r.ok ? 'met' : '**missed**'} |`);
const json = process.argv.indexOf('--json');
if (json > 0) writeFileSync(process.argv[json + 1], JSON.stringify({ screens, withAids, first, bytes }, null, 2));
process.exit(rows.every((r) => r.ok) ? 0 : 1);
