// The page's class check in Chromium (docs/performance.md): 30 complete
// records handed to the page at once, from the files' bytes to the table on
// the screen, with the checker's own code compiled to WebAssembly. A
// benchmark, not a test: it prints its figure beside the target and exits 1
// when it is missed.
//
//   (cd tests/web && npm ci) && node bench/web/class_bench.mjs [--runs N]
//
// TALDRIFT_PAGE overrides build-wasm's taldrift.html; CHROMIUM the browser.

import { readFileSync } from 'node:fs';
import path from 'node:path';

import { LaunchBrowser, OpenPage, handedOutUrl, root } from '../../tests/web/page_support.mjs';

const kRecords = 30;
const kTargetMs = 1000;
const runsAt = process.argv.indexOf('--runs');
const runs = runsAt > 0 ? Number(process.argv[runsAt + 1]) : 7;

// The class fixture's complete flights, named as 30 pupils' files. A copy
// checks as a copy, but its replay is the whole work of a check all the same.
const complete = ['tests/replay/records/class/ann-complete.taldrift',
                  'tests/web/records/desktop-ann.taldrift', 'tests/web/records/page-ann.taldrift']
  .map((f) => readFileSync(path.join(root, f), 'latin1'));
const files = Array.from({ length: kRecords }, (_, k) => ({
  name: `class/pupil-${String(k + 1).padStart(2, '0')}.taldrift`,
  text: complete[k % complete.length],
}));

const browser = await LaunchBrowser();
try {
  const { page } = await OpenPage(browser, { url: handedOutUrl });
  const times = [];
  for (let r = 0; r < runs; ++r) {
    times.push(await page.evaluate(async (list) => {
      const handed = list.map((f) => ({
        file: new File([Uint8Array.from(f.text, (c) => c.charCodeAt(0))], f.name.split('/').pop()),
        path: f.name,
        inFolder: true,
      }));
      const t0 = performance.now();
      const result = await TaldriftPage.ShowClassCheck(handed);
      // The table laid out and on the screen.
      void document.getElementById('class-table').offsetHeight;
      const ms = performance.now() - t0;
      if (result.rows.length !== list.length) throw new Error('a record was left out');
      document.getElementById('class-close').click();
      return ms;
    }, files));
  }
  times.sort((a, b) => a - b);
  const median = times[Math.floor(times.length / 2)];
  const max = times[times.length - 1];
  const met = max <= kTargetMs;
  console.log(`checking ${kRecords} complete records in the page: median ${median.toFixed(1)} ms, ` +
              `max ${max.toFixed(1)} ms over ${runs} runs; target <= ${kTargetMs} ms: ` +
              (met ? 'met' : '**missed**'));
  process.exitCode = met ? 0 : 1;
} finally {
  await browser.close();
}
