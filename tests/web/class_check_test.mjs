// The page's class check in Chromium: the records a teacher hands the page,
// picked one by one or as a folder, give the same CSV, byte for byte, as the
// native taldrift-check over the same files.

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { Downloads, LaunchBrowser, OpenPage, root } from './page_support.mjs';

const records = path.join(root, 'tests/replay/records');
const checker = path.join(path.dirname(path.resolve(root, process.env.TALDRIFT_REPLAY ||
  'build/src/platform/headless/taldrift-replay')), 'taldrift-check');

// What taldrift-check writes over `args`: the CSV on standard output and its
// summary, the last line on standard error, whatever the verdicts make its
// exit status (1 when not every file is complete, 2 when one is malformed).
function Native(args, cwd) {
  const run = spawnSync(checker, ['--csv', '--', ...args], { cwd, encoding: 'utf8' });
  if (run.status !== 0 && run.status !== 1 && run.status !== 2) {
    throw new Error(`taldrift-check ended with ${run.status}: ${run.stderr}`);
  }
  return { csv: run.stdout, summary: run.stderr.trimEnd().split('\n').pop() + '\n' };
}

// Every file under a folder, by its path from the folder's parent on.
function FilesUnder(parent, name) {
  const full = path.join(parent, name);
  if (!statSync(full).isDirectory()) return [name];
  return readdirSync(full).flatMap((n) => FilesUnder(parent, name + '/' + n));
}

let browser;
before(async () => {
  browser = await LaunchBrowser();
});
after(async () => {
  await browser?.close();
});

describe('checking a class in the page', () => {
  const folder = path.join(records, 'class');
  const names = readdirSync(folder).filter((n) => statSync(path.join(folder, n)).isFile()).sort();

  test('files picked together give the native CSV, and Export CSV saves it', async () => {
    const opened = await OpenPage(browser);
    const { page } = opened;
    // Picked in an order of the teacher's, not the folder's.
    const picked = [...names].reverse();
    const input = await page.$('#class-pick-files');
    await input.uploadFile(...picked.map((n) => path.join(folder, n)));
    await page.waitForFunction(() => !document.getElementById('class-layer').hidden &&
                               document.querySelectorAll('#class-table tbody tr').length > 0);
    const expected = Native(picked, folder).csv;
    const exported = await Downloads(page, '#class-export');
    assert.deepEqual(exported.names, ['taldrift-class-check.csv']);
    assert.equal(exported.text, expected);

    // The table shows the CSV's columns and one row a file, its verdicts.
    const shown = await page.evaluate(() => ({
      heads: [...document.querySelectorAll('#class-table thead th')].map((th) => th.textContent),
      verdicts: [...document.querySelectorAll('#class-table tbody td.c-verdict')]
        .map((td) => td.textContent),
      // Each row marked by its verdict, which colours it.
      rowClasses: [...document.querySelectorAll('#class-table tbody tr')].map((tr) => tr.className),
      summary: document.getElementById('class-summary').textContent,
      focus: document.activeElement.id,
    }));
    const lines = expected.trim().split('\n');
    assert.deepEqual(shown.heads, lines[0].split(','));
    const verdictColumn = lines[0].split(',').indexOf('verdict');
    assert.equal(shown.verdicts.length, picked.length);
    assert.ok(shown.verdicts.includes('complete') && shown.verdicts.includes('altered'));
    assert.deepEqual(shown.rowClasses, shown.verdicts.map((v) => 'verdict-' + v));
    assert.match(shown.summary, new RegExp(`^${picked.length} files checked: `));
    assert.equal(shown.focus, 'class-close');
    assert.ok(verdictColumn > 0);

    // A modal dialog: the game behind takes no key, Escape closes it.
    await page.keyboard.press('a');
    await page.keyboard.press('Escape');
    assert.ok(await page.$eval('#class-layer', (e) => e.hidden));
    await opened.page.close();
    assert.deepEqual(opened.errors, []);
  });

  test('a folder dropped, hidden entries and all, gives the native CSV and summary', async () => {
    const opened = await OpenPage(browser);
    const { page } = opened;
    // The fixture holds what a Mac's zip adds, hidden files and files that are
    // no records: all passed over, and counted.
    const files = FilesUnder(records, 'class').map((p) => ({
      path: p,
      text: readFileSync(path.join(records, p), 'latin1'),
      modified: statSync(path.join(records, p)).mtimeMs,
    }));
    assert.ok(files.some((f) => f.path.startsWith('class/__MACOSX/')));
    const result = await page.evaluate((list) => TaldriftPage.ShowClassCheck(list.map((f) => ({
      file: new File([Uint8Array.from(f.text, (c) => c.charCodeAt(0))], f.path.split('/').pop(),
                     { lastModified: f.modified }),
      path: f.path,
      inFolder: true,
    }))), files);
    const native = Native(['class'], records);
    assert.equal(result.csv, native.csv);
    assert.equal(result.summary, native.summary);
    assert.match(result.summary, /; [1-9][0-9]* passed over\n$/);
    await opened.page.close();
    assert.deepEqual(opened.errors, []);
  });
});
