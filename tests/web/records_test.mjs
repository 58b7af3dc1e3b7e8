// The page's flight files in Debian's Chromium: Save flight, Open flight and
// its replay, Copy code, the session kept across a reload, and records passed
// between the page, the native driver, taldrift-check and the desktop window.
//
//   node records_test.mjs   (TALDRIFT_TEST_PAGE, TALDRIFT_REPLAY, TALDRIFT_CHECK, CHROMIUM)

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  AreaEvent, Click, Control, LaunchBrowser, NativeOutput, OpenPage, ScriptEvents, root,
} from './page_support.mjs';

const checkFile = path.resolve(root, process.env.TALDRIFT_CHECK ||
                               'build/src/platform/headless/taldrift-check');
const kWidth = 800;
const kHeight = 600;
const kSeed = 20261220;

let browser;
let dir;
before(async () => {
  browser = await LaunchBrowser();
  dir = mkdtempSync(path.join(tmpdir(), 'taldrift-records-'));
});
after(async () => {
  await browser?.close();
  if (dir) rmSync(dir, { recursive: true, force: true });
});

// Runs before the page's script: every download the page starts is kept
// (name, bytes) instead of going to the browser, and the picture can be
// hashed with the time label beside it.
const kPrelude = `
  window.TaldriftDownloads = [];
  const blobs = new Map();
  const create = URL.createObjectURL;
  URL.createObjectURL = (blob) => {
    const url = create.call(URL, blob);
    blobs.set(url, blob);
    return url;
  };
  HTMLAnchorElement.prototype.click = function () {
    const blob = blobs.get(this.href);
    if (!this.download || !blob) return;
    const entry = { name: this.download, bytes: null };
    window.TaldriftDownloads.push(entry);
    blob.arrayBuffer().then((b) => { entry.bytes = Array.from(new Uint8Array(b)); });
  };
  window.TaldriftSeen = () => {
    const c = document.getElementById('picture');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let h = 2166136261;
    for (let i = 0; i < d.length; ++i) h = Math.imul(h ^ d[i], 16777619);
    return { time: document.querySelector('[data-name="LabTime"]').textContent, hash: h >>> 0 };
  };`;

async function Open(options = {}) {
  return OpenPage(browser, { width: kWidth, height: kHeight, prelude: kPrelude,
                             hook: { seed: kSeed, random: [0.1, 0.1] }, ...options });
}

async function Closed(opened) {
  await opened.page.close();
  assert.deepEqual(opened.errors, []);
}

// The next download the page starts, once its bytes are read.
async function NextDownload(page, count) {
  await page.waitForFunction((n) => window.TaldriftDownloads.length > n &&
                             window.TaldriftDownloads[n].bytes !== null, {}, count);
  const d = await page.evaluate((n) => window.TaldriftDownloads[n], count);
  return { name: d.name, bytes: Buffer.from(d.bytes) };
}

async function Downloads(page) {
  return page.evaluate(() => window.TaldriftDownloads.length);
}

// The course's commands as clicks, up to the end of the flight; returns the
// clicks made and the picture of each second as the pilot last saw it.
function FlyTheCourse(page, limit = Infinity) {
  const keys = { a: 'ButAcc(1)', s: 'ButAcc(0)', k: 'ButRotate(1)', l: 'ButRotate(0)' };
  const names = ScriptEvents('tests/flights/full_course.script')
    .filter((e) => e.startsWith('key ') || e.startsWith('click '))
    .map((e) => (e.startsWith('key ') ? keys[e.slice(4)] : e.slice(6)));
  return page.evaluate((list, most) => {
    const seen = [];
    const look = () => {
      const now = window.TaldriftSeen();
      if (seen.length === 0 || seen[seen.length - 1].time !== now.time) seen.push(now);
      else seen[seen.length - 1] = now;
    };
    const clicked = [];
    for (const name of list.slice(0, most)) {
      const button = document.querySelector(`[data-name="${name}"]`);
      if (button.disabled || button.offsetParent === null) break;
      button.click();
      clicked.push(name);
      look();
    }
    return { clicked, seen };
  }, names, limit);
}

// The course flown to its end, the pilot named Ann and the code made; the
// last second's picture is the one with the code. Copy code has nothing to
// copy until then.
async function FlyToCode(page) {
  const flown = await FlyTheCourse(page);
  assert.ok((await Control(page, 'CopyCode')).disabled);
  await page.focus('[data-name="TextOver"]');
  await page.keyboard.type('Ann');
  await Click(page, 'ButOver');
  assert.ok(!(await Control(page, 'CopyCode')).disabled);
  flown.seen[flown.seen.length - 1] = await page.evaluate(() => window.TaldriftSeen());
  flown.code = (await Control(page, 'LabOver(2)')).text.replace('Your Code is: ', '');
  return flown;
}

// Picks `file` in the page's Open flight... (Ctrl+O).
async function PickFile(page, file) {
  const chooser = page.waitForFileChooser();
  await page.keyboard.down('Control');
  await page.keyboard.press('o');
  await page.keyboard.up('Control');
  await (await chooser).accept([file]);
}

// The page's question or message box, once it is up.
async function Box(page) {
  await page.waitForSelector('.records-box');
  return page.$eval('.records-box', (b) => ({
    title: b.querySelector('.records-title').textContent,
    text: b.querySelector('.records-text').textContent,
    buttons: [...b.querySelectorAll('button')].map((e) => e.dataset.name),
  }));
}

async function Answer(page, name) {
  await page.click(`.records-box [data-name="${name}"]`);
}

async function ReplayBar(page) {
  return page.$eval('#replay-bar', (b) => ({
    shown: b.checkVisibility(),
    mark: b.querySelector('.replay-mark').textContent,
    where: b.querySelector('.replay-where').textContent,
  }));
}

// Every second of the replay from the first, shown by the bar's > button.
function WalkReplay(page) {
  return page.evaluate(() => {
    const shown = [window.TaldriftSeen()];
    const forward = document.querySelector('[data-name="ReplayForward"]');
    while (!forward.disabled) {
      forward.click();
      shown.push(window.TaldriftSeen());
    }
    return shown;
  });
}

// A name typed into the name box, as the page records it: each key the game
// was shown, then the box's text.
function Typed(name) {
  return Array.from(name).flatMap((c, i) => [`key ${c}`, `type ${name.slice(0, i + 1)}`]);
}

// Once the page has looked for the session of the last visit.
function Kept(page) {
  return page.waitForFunction(() => performance.getEntriesByName('taldrift-session-kept').length > 0);
}

function WithoutDate(text) {
  return text.replace(/^# date: .*$/m, '# date: unknown');
}

describe('save, open and replay', () => {
  test('the page\'s record is the driver\'s, checks complete and replays the pilot\'s pictures',
       async () => {
    const opened = await Open();
    const { page } = opened;
    const { clicked, seen, code } = await FlyToCode(page);
    assert.ok((await Control(page, 'FrameWin')).shown, 'the course is flown to its end');
    assert.ok(await page.$eval('.record-strip', (s) => s.checkVisibility()));
    assert.match(code, /^\S{4}-\S{3}-\S{4}$/);

    // Ctrl+S saves NAME-YYYY-MM-DD-HHMM.taldrift, dated in the header.
    let count = await Downloads(page);
    await page.keyboard.down('Control');
    await page.keyboard.press('s');
    await page.keyboard.up('Control');
    const saved = await NextDownload(page, count);
    assert.match(saved.name, /^Ann-\d{4}-\d\d-\d\d-\d{4}\.taldrift$/);
    const text = saved.bytes.toString('utf8');
    assert.match(text, /^# date: \d{4}-\d\d-\d\d \d\d:\d\d:\d\d UTC$/m);
    // The same bytes from the strip's button.
    count = await Downloads(page);
    await Click(page, 'SaveFlight');
    assert.equal(WithoutDate((await NextDownload(page, count)).bytes.toString('utf8')),
                 WithoutDate(text));

    // The driver records the same events to the same bytes, the date aside.
    const events = [`seed ${kSeed}`, 'random 0.1 0.1', AreaEvent(kWidth, kHeight), 'load',
                    ...clicked.map((c) => 'click ' + c), ...Typed('Ann'), 'click ButOver', 'record'];
    const native = NativeOutput(events).split('\n.\n')[0] + '\n';
    assert.equal(WithoutDate(text), native);
    const file = path.join(dir, saved.name);
    writeFileSync(file, saved.bytes);
    const check = spawnSync(checkFile, [file], { encoding: 'utf8' });
    assert.equal(check.status, 0, check.stdout + check.stderr);
    assert.match(check.stdout, /complete/);
    assert.ok(check.stdout.includes(code), check.stdout);

    // Opened again: the flight is over, so the page asks before it goes.
    await PickFile(page, file);
    const ask = await Box(page);
    assert.equal(ask.title, 'Open flight');
    assert.deepEqual(ask.buttons, ['RecordsYes', 'RecordsCancel']);
    await Answer(page, 'RecordsYes');
    const bar = await ReplayBar(page);
    assert.ok(bar.shown);
    assert.equal(bar.mark, 'REPLAY, read-only: ' + saved.name);
    assert.equal(bar.where, `0 s of ${seen.length - 1} s`);
    const shown = await WalkReplay(page);
    assert.equal(shown.length, seen.length);
    shown.forEach((s, i) => assert.deepEqual(s, seen[i], `second ${i}`));
    // At the end, the recorded name and code on the results panel.
    assert.equal((await Control(page, 'TextOver')).text, 'Ann');
    assert.equal((await Control(page, 'LabOver(2)')).text, 'Your Code is: ' + code);
    assert.ok(!(await Control(page, 'CopyCode')).disabled);
    assert.ok(!(await Control(page, 'SaveFlight')).shown, 'a replay is not saved');
    // Back and to the start again, and read-only: no command reaches a flight.
    await Click(page, 'ReplayBack');
    assert.deepEqual(await page.evaluate(() => window.TaldriftSeen()), seen[seen.length - 2]);
    await Click(page, 'ReplayFirst');
    assert.equal((await ReplayBar(page)).where, `0 s of ${seen.length - 1} s`);
    await page.keyboard.press('a');
    assert.deepEqual(await page.evaluate(() => window.TaldriftSeen()), seen[0]);

    // Leave replay: a new flight of the page's own.
    await Click(page, 'ReplayLeave');
    assert.ok(!(await ReplayBar(page)).shown);
    assert.equal((await Control(page, 'LabTime')).text, 'Time: 0s');
    assert.ok((await Control(page, 'CopyrightFrame(0)')).shown);
    await Closed(opened);
  });

  test('a malformed file is named with its line; the flight under way is kept', async () => {
    const opened = await Open();
    const { page } = opened;
    await FlyTheCourse(page, 6);
    const time = (await Control(page, 'LabTime')).text;
    const before = await page.evaluate(() => window.TaldriftSeen());
    const bad = path.join(root, 'tests/replay/records/bad/eve-malformed.taldrift');
    // Asked first, as a flight is under way; the question takes the keys (a
    // command letter flies nothing), Escape cancels and keeps the flight.
    await PickFile(page, bad);
    await Box(page);
    await page.keyboard.press('a');
    await page.keyboard.press('Escape');
    assert.equal(await page.$('.records-box'), null);
    assert.equal((await Control(page, 'LabTime')).text, time);
    // Enter presses the focused Open.
    await PickFile(page, bad);
    await Box(page);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.querySelector('.records-box [data-name="RecordsOk"]'));
    const message = await Box(page);
    assert.match(message.text, /^eve-malformed\.taldrift is not a flight file that can be replayed:\nline \d+: /);
    await Answer(page, 'RecordsOk');
    assert.ok(!(await ReplayBar(page)).shown);
    assert.deepEqual(await page.evaluate(() => window.TaldriftSeen()), before);
    await Click(page, 'ButAcc(0)');
    assert.notEqual((await Control(page, 'LabTime')).text, time, 'the flight goes on');
    await Closed(opened);
  });
});

describe('records between the front ends', () => {
  // A flight saved by the desktop window (tests/web/records/desktop-ann.taldrift,
  // held against what the window saves by the GUI tests), dropped on the page.
  test('a desktop record replays in the page to its pilot, code and time', async () => {
    const file = path.join(root, 'tests/web/records/desktop-ann.taldrift');
    const text = readFileSync(file, 'utf8');
    const claim = (key) => text.match(new RegExp(`^# ${key}: (.*)$`, 'm'))[1];
    const opened = await Open();
    const { page } = opened;
    // The vectors on: they show the page's own flight, so none is drawn over
    // the replay's picture, and the switch stays as the pupil set it.
    await page.keyboard.press('F2');
    assert.ok(!(await page.$eval('#aids', (c) => c.hidden)));
    await page.evaluate((bytes) => {
      const data = new DataTransfer();
      data.items.add(new File([new Uint8Array(bytes)], 'desktop-ann.taldrift'));
      document.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true }));
    }, [...readFileSync(file)]);
    await page.waitForFunction(() => document.getElementById('replay-bar').checkVisibility());
    assert.ok(await page.$eval('#aids', (c) => c.hidden), 'no aid over a replay');
    // The game's buttons do nothing in a replay, and look so.
    for (const name of ['ButAcc(1)', 'ButRestart', 'ButRotate(0)']) {
      assert.ok((await Control(page, name)).disabled, name + ' looks disabled in a replay');
    }
    assert.equal(await page.$eval('[data-name="AidVectors"]', (b) => b.getAttribute('aria-pressed')),
                 'true');
    await Click(page, 'ReplayLast');
    assert.equal((await Control(page, 'TextOver')).text, claim('pilot'));
    assert.equal((await Control(page, 'LabOver(2)')).text, 'Your Code is: ' + claim('code'));
    assert.equal((await Control(page, 'LabTime')).text, `Time: ${claim('time')}s`);
    await Closed(opened);
  });

  // The page's record of the course (tests/web/records/page-ann.taldrift,
  // which the GUI tests open in the desktop window) is what the page saves.
  test('the page\'s record of the course is the one the desktop window opens', async () => {
    const opened = await Open();
    const { page } = opened;
    await FlyToCode(page);
    const count = await Downloads(page);
    await Click(page, 'SaveFlight');
    const saved = (await NextDownload(page, count)).bytes.toString('utf8');
    const fixture = readFileSync(path.join(root, 'tests/web/records/page-ann.taldrift'), 'utf8');
    assert.equal(WithoutDate(saved), WithoutDate(fixture));
    await Closed(opened);
  });

  test('several files dropped, or picked in Open flight..., go to the class check', async () => {
    const opened = await Open();
    const { page } = opened;
    const rows = () => page.evaluate(() => !document.getElementById('class-layer').hidden &&
                                     document.querySelectorAll('#class-table tbody tr').length);
    await page.evaluate(() => {
      const data = new DataTransfer();
      for (const name of ['a.taldrift', 'b.taldrift']) data.items.add(new File(['load\n'], name));
      document.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true }));
    });
    await page.waitForFunction(() => !document.getElementById('class-layer').hidden);
    assert.equal(await rows(), 2);
    assert.ok(!(await ReplayBar(page)).shown);
    await page.keyboard.press('Escape');
    const folder = path.join(root, 'tests/replay/records/class');
    const chooser = page.waitForFileChooser();
    await Click(page, 'OpenFlight');
    await (await chooser).accept(['ann-complete.taldrift', 'bea-altered.taldrift']
      .map((n) => path.join(folder, n)));
    await page.waitForFunction(() => !document.getElementById('class-layer').hidden &&
                               document.querySelectorAll('#class-table tbody tr').length === 2);
    await Closed(opened);
  });
});

describe('the session kept in the browser', () => {
  test('a reload mid-flight offers the flight, and its replay reaches the same second', async () => {
    const opened = await Open({ keepStorage: true });
    const { page } = opened;
    await page.evaluate(() => localStorage.clear());
    await page.reload({ waitUntil: 'load' });
    await Kept(page);
    assert.equal(await page.$('.records-box'), null, 'nothing to offer at a first start');
    const { seen } = await FlyTheCourse(page, 20);
    const last = seen[seen.length - 1];
    // Leaving asks first while the unsaved flight is under way.
    let asked = null;
    page.on('dialog', (d) => {
      asked = d.type();
      d.accept();
    });
    await page.reload({ waitUntil: 'load' });
    await Kept(page);
    assert.equal(asked, 'beforeunload');
    const notice = await Box(page);
    assert.equal(notice.title, 'Your last flight');
    assert.deepEqual(notice.buttons, ['KeptReplay', 'KeptSave', 'KeptLater']);
    assert.equal((await Control(page, 'LabTime')).text, 'Time: 0s', 'the start-up is as ever');
    await Answer(page, 'KeptReplay');
    await page.waitForFunction(() => document.getElementById('replay-bar').checkVisibility());
    await Click(page, 'ReplayLast');
    assert.deepEqual(await page.evaluate(() => window.TaldriftSeen()), last);
    await Click(page, 'ReplayLeave');
    // Once offered and not saved, it is offered again at the next start.
    await page.reload({ waitUntil: 'load' });
    assert.equal((await Box(page)).title, 'Your last flight');
    const count = await Downloads(page);
    await Answer(page, 'KeptSave');
    const saved = await NextDownload(page, count);
    assert.match(saved.name, /^flight-\d{4}-\d\d-\d\d-\d{4}\.taldrift$/);
    const kept = saved.bytes.toString('utf8');
    assert.ok(kept.includes(`\n# time: ${last.time.match(/\d+/)[0]}\n`), kept.slice(0, 300));
    assert.match(kept, /^# date: \d{4}-\d\d-\d\d \d\d:\d\d:\d\d UTC$/m, 'dated when it was kept');
    // Saved: nothing more is offered.
    await page.reload({ waitUntil: 'load' });
    await Kept(page);
    assert.equal(await page.$('.records-box'), null);
    await Closed(opened);
  });

  test('where storage is refused the page says so once and plays on', async () => {
    const refuse = `Object.defineProperty(window, 'localStorage', {
      get() { throw new DOMException('refused', 'SecurityError'); } });`;
    const opened = await OpenPage(browser, { width: kWidth, height: kHeight,
                                             prelude: kPrelude + refuse, keepStorage: true });
    const { page } = opened;
    await Kept(page);
    const box = await Box(page);
    assert.equal(box.title, 'Flights are not kept');
    await Answer(page, 'RecordsOk');
    await Click(page, 'ButOk(0)');
    await Click(page, 'ButAcc(1)');
    await Click(page, 'ButAcc(0)');
    assert.equal((await Control(page, 'LabTime')).text, 'Time: 2s');
    assert.equal(await page.$('.records-box'), null, 'said once');
    await Closed(opened);
  });
});

describe('Copy code', () => {
  test('puts the code on the clipboard, by the Clipboard API or where it is refused by a copy',
       async () => {
    const opened = await Open();
    const { page } = opened;
    const { code } = await FlyToCode(page);
    const copied = await page.evaluate(async () => {
      const out = {};
      const button = document.querySelector('[data-name="CopyCode"]');
      navigator.clipboard.writeText = (t) => {
        out.api = t;
        return Promise.resolve();
      };
      button.click();
      // Refused, as some browsers refuse it on file://: the copy of a selection.
      navigator.clipboard.writeText = () => Promise.reject(new DOMException('refused', 'NotAllowedError'));
      document.addEventListener('copy', () => {
        out.copied = String(document.getSelection()) || document.activeElement.value;
      }, { once: true });
      button.click();
      await new Promise((r) => setTimeout(r, 50));
      const label = document.querySelector('[data-name="LabOver(2)"]');
      out.select = getComputedStyle(label).userSelect;
      return out;
    });
    assert.equal(copied.api, code);
    assert.equal(copied.copied, code);
    assert.equal(copied.select, 'text', 'the code label can be selected');
    await Closed(opened);
  });
});
