// The page's class check in Chromium: the records a teacher hands the page,
// picked one by one or as a folder, give the same CSV, byte for byte, as the
// native taldrift-check over the same files.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { Downloads, LaunchBrowser, OpenPage, root } from './page_support.mjs';

const records = path.join(root, 'tests/replay/records');
const checker = path.join(path.dirname(path.resolve(root, process.env.TALDRIFT_REPLAY ||
  'build/src/platform/headless/taldrift-replay')), 'taldrift-check');

// What taldrift-check writes to standard output, whatever its exit status
// (1 when not every file is complete).
function NativeCsv(args, cwd) {
  try {
    return execFileSync(checker, ['--csv', ...args], { cwd, encoding: 'utf8',
                                                      stdio: ['ignore', 'pipe', 'ignore'] });
  } catch (e) {
    if (typeof e.stdout === 'string' && e.status === 1) return e.stdout;
    throw e;
  }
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
    const expected = NativeCsv(picked, folder);
    const exported = await Downloads(page, '#class-export');
    assert.deepEqual(exported.names, ['taldrift-class-check.csv']);
    assert.equal(exported.text, expected);

    // The table shows the CSV's columns and one row a file, its verdicts.
    const shown = await page.evaluate(() => ({
      heads: [...document.querySelectorAll('#class-table thead th')].map((th) => th.textContent),
      verdicts: [...document.querySelectorAll('#class-table tbody td.c-verdict')]
        .map((td) => td.textContent),
      summary: document.getElementById('class-summary').textContent,
      focus: document.activeElement.id,
    }));
    const lines = expected.trim().split('\n');
    assert.deepEqual(shown.heads, lines[0].split(','));
    const verdictColumn = lines[0].split(',').indexOf('verdict');
    assert.equal(shown.verdicts.length, picked.length);
    assert.ok(shown.verdicts.includes('complete') && shown.verdicts.includes('altered'));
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

  test('a folder dropped with hidden entries gives the native CSV of the folder', async () => {
    const opened = await OpenPage(browser);
    const { page } = opened;
    const files = names.map((n) => ({
      path: 'class/' + n,
      text: readFileSync(path.join(folder, n), 'latin1'),
      modified: statSync(path.join(folder, n)).mtimeMs,
    }));
    // What a Mac's zip adds, and a file that is no record: passed over.
    files.push({ path: 'class/__MACOSX/._ann.taldrift', text: 'x', modified: 0 },
               { path: 'class/.DS_Store', text: 'x', modified: 0 },
               { path: 'class/notes.txt', text: 'not a record\n', modified: 0 });
    const result = await page.evaluate((list) => TaldriftPage.ShowClassCheck(list.map((f) => ({
      file: new File([Uint8Array.from(f.text, (c) => c.charCodeAt(0))], f.path.split('/').pop(),
                     { lastModified: f.modified }),
      path: f.path,
      inFolder: true,
    }))), files);
    assert.equal(result.csv, NativeCsv(['class'], records));
    assert.match(result.summary, /; 3 passed over\n$/);
    await opened.page.close();
    assert.deepEqual(opened.errors, []);
  });
});
