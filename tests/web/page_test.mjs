// taldrift.html in Debian's Chromium, headless: a whole flight to its code,
// a crash, Restart, resizes, keys, help, Exit, and the window's limits. The
// flights are held against the native taldrift-replay event by event.
//
//   node page_test.mjs   (TALDRIFT_PAGE, TALDRIFT_REPLAY, CHROMIUM override the paths)

import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, describe, test } from 'node:test';

import {
  AreaEvent, Click, Control, Count, Downloads, LaunchBrowser, NativeOutput, NativeStates, OpenPage, PlayEvent, Scan, ScriptEvents,
  Strays, UiTable, WorldBox, kBeam, kShip, kTrail, kWhite, pageUrl, root, testPageFile,
} from './page_support.mjs';

let browser;
before(async () => {
  browser = await LaunchBrowser();
});
after(async () => {
  await browser?.close();
});

// Every page a test opened must have logged no error and thrown nothing.
async function Closed(opened) {
  await opened.page.close();
  assert.deepEqual(opened.errors, []);
}

// The start of a script (the random values before its `load`) as the page's
// test hook.
function HookOf(events, seed) {
  const random = events.slice(0, events.indexOf('load')).filter((e) => e.startsWith('random '))
    .flatMap((e) => e.split(' ').slice(1).map(Number));
  return seed === undefined ? { random } : { seed, random };
}

// What the page does itself at its start, and the test hook does for it.
function AtStart(event) {
  return ['seed ', 'random ', 'area '].some((w) => event.startsWith(w)) || event === 'load';
}

// Flies a script's clicks and keys by clicks inside the page, all in one go.
function FlyInPage(page, events) {
  return page.evaluate((list) => {
    const keys = { a: 'ButAcc(1)', s: 'ButAcc(0)', k: 'ButRotate(1)', l: 'ButRotate(0)' };
    for (const e of list) {
      const name = e.startsWith('key ') ? keys[e.slice(4)] : e.slice(6);
      document.querySelector(`[data-name="${name}"]`).click();
    }
  }, events.filter((e) => e.startsWith('key ') || e.startsWith('click ')));
}

describe('a whole flight', () => {
  test('flies the full course to its code, held against the native driver', async () => {
    const seed = 20261220;
    const name = 'Ада Lovelace Ωμέγα 😀';
    const events = [`seed ${seed}`, AreaEvent(1280, 800),
                    ...ScriptEvents('tests/flights/full_course.script'), `type ${name}`,
                    'click ButOver'];
    // The driver's state after each event.
    const states = NativeStates(events);
    assert.equal(states.length, events.length);

    const opened = await OpenPage(browser, { hook: HookOf(events, seed) });
    const { page } = opened;
    assert.equal(await page.title(), 'Taldrift');
    const focused = () => page.evaluate(() => document.activeElement.dataset.name ?? null);
    assert.equal(await focused(), 'ButOk(0)', 'the first focus is on Start Game');
    assert.ok(await page.$('link[rel="icon"][href^="data:image/png;base64,"]'));

    let scan = await Scan(page);
    assert.ok(Count(scan, kBeam) > 100, 'the beams are drawn');
    const scaleX = scan.width / (96 / 25.4) / 169.3;
    const flown = events.length - 2;
    for (let i = 0; i < flown; ++i) {
      if (AtStart(events[i])) continue;
      const before = states[i - 1];
      const state = states[i];
      const greenBefore = Count(scan, kBeam);
      await PlayEvent(page, events[i]);
      const at = `after "${events[i]}" (script event ${i})`;
      // The results panel takes the focus once the key that ended the flight is
      // over; a pilot's next key comes later than the test's would.
      if (state.FlightStatus === -1 && before.FlightStatus !== -1) {
        await page.waitForFunction(() => document.activeElement.dataset.name === 'TextOver');
      }
      assert.equal((await Control(page, 'LabTime')).text, state.LabTime, at);
      assert.equal((await Control(page, 'LabFuel')).text, state.LabFuel, at);

      scan = await Scan(page, WorldBox(state, scan, state.PosX, state.PosY, 3));
      assert.equal(state.ScaleX, scaleX, 'the page and the driver map alike');
      assert.deepEqual(Strays(scan), [], `${at}: only the game's colours, nothing blended`);
      if (state.FlightStatus === 0) assert.ok(scan.shipInBox > 0, `${at}: the ship at its place`);
      const samePage = state.PageX === before.PageX && state.PageY === before.PageY;
      if (state.BeamsCleared > before.BeamsCleared && samePage) {
        assert.ok(Count(scan, kBeam) < greenBefore, `${at}: the cleared beam is gone`);
      }
    }

    const finished = states[flown - 1];
    assert.equal(finished.FlightStatus, -1);
    assert.equal(finished.BeamsCleared, 7);
    assert.equal(Count(scan, kBeam), 0, 'no beam green is left anywhere');
    assert.ok(Count(scan, kTrail) > 0 && Count(scan, kWhite) > 0 && Count(scan, kShip) > 0);
    assert.ok((await Control(page, 'FrameWin')).shown);
    assert.equal((await Control(page, 'LabOver(0)')).text, finished.LabOver0);

    // The results panel took the focus to the name box, and the keys after the
    // flight's end went into it: the command letters fly nothing now. Then the
    // pilot's name in their place; Enter there presses OK.
    const end = states.findIndex((st) => st !== undefined && st.FlightStatus === -1);
    const typedAfter = events.slice(end + 1, flown).filter((e) => e.startsWith('key '))
      .map((e) => e.slice(4)).join('');
    assert.equal((await Control(page, 'TextOver')).text, typedAfter);
    await page.keyboard.down('Control');
    await page.keyboard.press('a');
    await page.keyboard.up('Control');
    await page.keyboard.type(name);
    assert.equal((await Control(page, 'TextOver')).text, name);
    assert.equal((await Control(page, 'LabTime')).text, finished.LabTime);
    await page.keyboard.press('Enter');
    const code = states[states.length - 1].LabOver2;
    assert.match(code, /^Your Code is: \S+$/);
    assert.equal((await Control(page, 'LabOver(2)')).text, code);
    assert.ok((await Control(page, 'ButOver')).disabled);

    // Without the name box's blinking caret the picture is the same every run.
    await page.evaluate(() => document.activeElement.blur());
    mkdirSync(path.join(root, 'docs/screenshots'), { recursive: true });
    await page.screenshot({ path: path.join(root, 'docs/screenshots/web_finished.png') });
    await Closed(opened);
  });
});

describe('crash, Restart and resize', () => {
  test('a crash shows the explosion; Restart brings the title back; resizes redraw', async () => {
    const events = ScriptEvents('tests/replay/golden/crash.script');
    const played = events.slice(events.indexOf('load') + 1, events.indexOf('key enter'));
    played.push('click ButAcc(0)');
    const native = NativeStates([AreaEvent(1280, 800), ...events.slice(0, events.indexOf('load') + 1),
                                 ...played]);
    const crashed = native[native.length - 1];
    assert.equal(crashed.FlightStatus, 1);

    // The script's start, and one for the flight after Restart, so that the
    // resized picture is the same every run (from the clock, the ship now and
    // then started where the checks below could not find it).
    const hook = HookOf(events);
    hook.random.push(0.1, 0.1);
    const opened = await OpenPage(browser, { hook });
    const { page } = opened;
    for (const e of played) await PlayEvent(page, e);
    assert.equal((await Control(page, 'LabTime')).text, crashed.LabTime);
    const explode = await Control(page, 'ImgExplode');
    assert.ok(explode.shown);
    // Placed where the game put it, in CSS pixels of its millimetres.
    assert.equal(explode.rect.left, Math.round(crashed.ImgExplodeLeft * 96 / 25.4));
    assert.equal(explode.rect.top, Math.round(crashed.ImgExplodeTop * 96 / 25.4));
    for (const b of ['ButAcc(0)', 'ButAcc(1)', 'ButRotate(0)', 'ButRotate(1)']) {
      assert.ok((await Control(page, b)).disabled, b);
    }

    // Enter, which the game lets through now, presses no focused button.
    await page.focus('[data-name="ButRestart"]');
    await page.keyboard.press('Enter');
    assert.ok((await Control(page, 'ImgExplode')).shown);
    await Click(page, 'ButRestart');
    assert.ok((await Control(page, 'CopyrightFrame(0)')).shown);
    // The title that comes back takes the focus to Start Game.
    await page.waitForFunction(() => document.activeElement.dataset.name === 'ButOk(0)');
    assert.ok(!(await Control(page, 'ImgExplode')).shown);
    assert.equal((await Control(page, 'LabTime')).text, 'Time: 0s');

    // The game's resize: a picture of the new size, drawn again whole. (On the
    // title the trail has one entry, and the game's redraw draws no ship for
    // that: the flight goes on two seconds first.)
    await Click(page, 'ButOk(0)');
    await page.keyboard.press('s');
    await page.keyboard.press('s');
    assert.equal((await Control(page, 'LabTime')).text, 'Time: 2s');
    const small = await Scan(page);
    await page.setViewport({ width: 900, height: 640, deviceScaleFactor: 1 });
    await page.waitForFunction(() => {
      const c = document.getElementById('picture');
      return c.width === 900 && c.height === 640;
    });
    const resized = await Scan(page);
    assert.equal(resized.height, 640);
    assert.ok(Count(resized, kShip) > 0 && Count(resized, kWhite) > 0 && Count(resized, kBeam) > 0,
              JSON.stringify(resized.counts));
    assert.deepEqual(Strays(resized), []);
    assert.ok(Count(resized, kWhite) < Count(small, kWhite));
    await Closed(opened);
  });
});

describe('device pixels', () => {
  // Pen widths are device pixels: a pen of n pixels is n x ratio device pixels
  // (halves rounded up) and every line is ratio times as long, so the pixels
  // of obstacles (pen 2) and beams (pen 1) grow by these factors.
  const cases = [
    { ratio: 3, white: 3 * 3, green: 3 * 3 },
    { ratio: 1.5, white: 1.5 * 1.5, green: 1.5 * 2 },
    { ratio: 1.25, white: 1.25 * 1.5, green: 1.25 * 1 },
  ];
  for (const { ratio, white, green } of cases) {
    test(`ratio ${ratio}: the canvas and the pens in device pixels, nothing blended`, async () => {
      // The same start for both, so that the ship covers the same of the course.
      const hook = { random: [0.1, 0.1] };
      const one = await OpenPage(browser, { width: 640, height: 400, hook });
      const base = await Scan(one.page);
      await Closed(one);
      const opened = await OpenPage(browser, { width: 640, height: 400, ratio, hook });
      const scan = await Scan(opened.page);
      assert.equal(scan.width, Math.round(640 * ratio));
      assert.equal(scan.height, Math.round(400 * ratio));
      assert.deepEqual(Strays(scan), []);
      for (const [colour, factor] of [[kWhite, white], [kBeam, green]]) {
        const grown = Count(scan, colour) / Count(base, colour);
        assert.ok(Math.abs(grown / factor - 1) < 0.15,
                  `${grown} times the pixels, not ${factor}: ${JSON.stringify(scan)}`);
      }
      await Closed(opened);
    });
  }
});

describe('keys', () => {
  test('A, S, K and L fly from the title; Enter is discarded while flying; held keys repeat',
       async () => {
    // A start of its own, so that fifteen seconds of flight end in no crash
    // (a start from the clock met an obstacle now and then).
    const opened = await OpenPage(browser, { hook: { random: [0.1, 0.1] } });
    const { page } = opened;
    await page.keyboard.press('s');
    assert.equal((await Control(page, 'LabTime')).text, 'Time: 1s');
    assert.ok((await Control(page, 'CopyrightFrame(0)')).shown);
    await page.keyboard.press('A');
    assert.equal((await Control(page, 'LabFuel')).text, 'Fuel: 199');
    await Click(page, 'ButOk(0)');
    assert.equal((await Control(page, 'LabTime')).text, 'Time: 2s');

    // Enter on the focused default button would press it: discarded.
    await page.focus('[data-name="ButAcc(0)"]');
    await page.keyboard.press('Enter');
    assert.equal((await Control(page, 'LabTime')).text, 'Time: 2s');
    // Space is no command key and reaches the focused button, which coasts.
    await page.keyboard.press(' ');
    assert.equal((await Control(page, 'LabTime')).text, 'Time: 3s');
    // With a modifier a letter is no command key.
    await page.keyboard.down('Control');
    await page.keyboard.press('a');
    await page.keyboard.up('Control');
    assert.equal((await Control(page, 'LabTime')).text, 'Time: 3s');
    assert.equal((await Control(page, 'LabFuel')).text, 'Fuel: 199');

    // A key held down: every repeat is one more command, as on the desktop.
    for (let i = 0; i < 12; ++i) await page.keyboard.down('s');
    await page.keyboard.up('s');
    assert.equal((await Control(page, 'LabTime')).text, 'Time: 15s');
    await Closed(opened);
  });
});

describe('taps', () => {
  test('a tap on a button is its click', async () => {
    const opened = await OpenPage(browser, { hasTouch: true });
    const { page } = opened;
    await page.tap('[data-name="ButOk(0)"]');
    assert.ok(!(await Control(page, 'CopyrightFrame(0)')).shown);
    await page.tap('[data-name="ButAcc(1)"]');
    await page.tap('[data-name="ButAcc(0)"]');
    assert.equal((await Control(page, 'LabTime')).text, 'Time: 2s');
    assert.equal((await Control(page, 'LabFuel')).text, 'Fuel: 199');
    await Closed(opened);
  });
});

describe('help and Exit', () => {
  test('Help opens the bundled document in the page and leaves the flight alone', async () => {
    const opened = await OpenPage(browser);
    const { page } = opened;
    await Click(page, 'ButOk(1)');
    assert.ok(await page.$eval('#help-layer', (e) => e.checkVisibility()));
    const heading = await page.$eval('#help-body h2:nth-of-type(2)', (e) => e.textContent);
    assert.equal(heading, 'How to play');
    // Keys go to the help, not to the game.
    await page.keyboard.press('s');
    await page.click('#help-body a[href="#keys"]');
    assert.ok(await page.$eval('#help-body', (e) => e.scrollTop > 0));
    assert.equal(await page.evaluate(() => location.href), pageUrl, 'the page stays where it is');
    await page.keyboard.press('Escape');
    assert.ok(!(await page.$eval('#help-layer', (e) => e.checkVisibility())));
    assert.equal((await Control(page, 'LabTime')).text, 'Time: 0s');
    assert.ok((await Control(page, 'CopyrightFrame(0)')).shown);
    await Closed(opened);
  });

  test('Exit ends into a closed screen that frees the game; Play again starts anew', async () => {
    const opened = await OpenPage(browser);
    const { page } = opened;
    const heap = () => page.evaluate(() => Module._taldrift_heap_in_use());
    const running = await heap();
    await page.keyboard.press('s');
    await Click(page, 'ButExit');
    assert.ok(await page.$eval('#closed-screen', (e) => e.checkVisibility()));
    assert.ok(!(await page.$eval('#form', (e) => e.checkVisibility())));
    assert.ok(await heap() < running / 2, 'the picture is freed');
    // Keys do nothing while the program has ended.
    await page.keyboard.press('s');
    await page.click('#play-again');
    assert.ok((await Control(page, 'CopyrightFrame(0)')).shown);
    assert.equal((await Control(page, 'LabTime')).text, 'Time: 0s');
    assert.ok(Count(await Scan(page), kShip) > 0);
    await Closed(opened);
  });
});

describe('limits', () => {
  // The page inside a frame whose size the test sets, down to nothing and up
  // to far more pixels than the picture keeps.
  async function Framed(ratio) {
    const dir = mkdtempSync(path.join(tmpdir(), 'taldrift-web-'));
    const wrapper = path.join(dir, 'frame.html');
    writeFileSync(wrapper, `<!DOCTYPE html><body style="margin:0">
      <iframe id="f" style="border:0;width:800px;height:600px" src="${pageUrl}"></iframe>`);
    const page = await browser.newPage();
    const errors = [];
    page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
    page.on('pageerror', (e) => errors.push(e.message));
    await page.setViewport({ width: 800, height: 600, deviceScaleFactor: ratio });
    // No session kept by another test is offered to this one.
    await page.evaluateOnNewDocument(() => localStorage.clear());
    await page.goto(pathToFileURL(wrapper).href, { waitUntil: 'load' });
    const frame = await (await page.$('#f')).contentFrame();
    await frame.waitForFunction(() => performance.getEntriesByName('taldrift-first-frame').length);
    // Sets the frame's size and waits until the page has taken it.
    const size = async (w, h) => {
      await page.$eval('#f', (f, s) => {
        f.style.width = s[0] + 'px';
        f.style.height = s[1] + 'px';
      }, [w, h]);
      await frame.waitForFunction((s) => document.getElementById('form').clientWidth === s[0] &&
                                         document.getElementById('form').clientHeight === s[1],
                                  {}, [w, h]);
      for (let i = 0; i < 3; ++i) {
        await frame.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
      }
    };
    const close = async () => {
      await page.close();
      rmSync(dir, { recursive: true, force: true });
      assert.deepEqual(errors, []);
    };
    return { frame, size, close };
  }

  test('a window of nothing, a huge one and back: no error, no leak, the flight kept', async () => {
    const { frame, size, close } = await Framed(2);
    const click = (name) => frame.$eval(`[data-name="${name}"]`, (e) => e.click());
    await click('ButOk(0)');
    for (let i = 0; i < 5; ++i) await click('ButAcc(1)');
    const time = () => frame.$eval('[data-name="LabTime"]', (e) => e.textContent);
    const heap = () => frame.evaluate(() => Module._taldrift_heap_in_use());
    const canvas = () => frame.$eval('#picture', (c) => [c.width, c.height]);
    assert.equal(await time(), 'Time: 5s');

    await size(0, 0);
    assert.equal(await time(), 'Time: 5s');
    await size(20000, 12000);
    const [w, h] = await canvas();
    // No more than the screen can show (this browser's screen is small, and a
    // 4K screen's pixels are always allowed); WebAssembly memory, which never
    // shrinks, stays at what a 4K picture needs.
    assert.ok(w * h <= 3840 * 2160 && w > 0 && h > 0, `a picture of ${w} x ${h} at most`);
    assert.ok(Math.abs(w / h - 20000 / 12000) < 0.01, 'of the window\'s shape');
    const memory = await frame.evaluate(() => HEAPU8.buffer.byteLength);
    assert.ok(memory <= 64 * 1024 * 1024, `${memory} bytes of WebAssembly memory`);
    await size(800, 600);
    assert.deepEqual(await canvas(), [1600, 1200]);
    // One round first: the allocator's bookkeeping for pictures of the
    // capped size settles in it (by a few bytes, once).
    await size(0, 0);
    await size(3000, 2000);
    await size(800, 600);
    const settled = await heap();
    for (let i = 0; i < 5; ++i) {
      await size(0, 0);
      await size(3000, 2000);
      await size(800, 600);
    }
    // Every resize is recorded as an `area` line, so the session's record grows
    // by a few bytes; a picture kept would be megabytes.
    const grown = (await heap()) - settled;
    assert.ok(grown >= 0 && grown < 64 * 1024,
      `resizing frees every picture it replaces (${grown} bytes more)`);
    assert.equal(await time(), 'Time: 5s');
    assert.equal(await frame.$eval('[data-name="LabFuel"]', (e) => e.textContent), 'Fuel: 195');
    await close();
  });

  test('a tab put in the background and back keeps its flight and its picture', async () => {
    const events = ScriptEvents('tests/flights/full_course.script');
    const opened = await OpenPage(browser, { hook: HookOf(events) });
    const { page } = opened;
    await FlyInPage(page, events.slice(0, 200));
    const time = (await Control(page, 'LabTime')).text;
    const before = await Scan(page);
    const session = await page.createCDPSession();
    await session.send('Page.setWebLifecycleState', { state: 'frozen' });
    await session.send('Page.setWebLifecycleState', { state: 'active' });
    await session.send('Emulation.setFocusEmulationEnabled', { enabled: true });
    await page.evaluate(() => document.dispatchEvent(new Event('visibilitychange')));
    assert.deepEqual((await Scan(page)).counts, before.counts, 'the same picture');
    assert.equal((await Control(page, 'LabTime')).text, time);
    await Closed(opened);
  });

  // Each name on a finished flight of its own.
  const names = [
    ['one character', 'x'], ['Greek', 'Ωμέγα'], ['Arabic', 'مرحبا بالعالم'],
    ['emoji sequences', '👩‍🚀🚀'], ['combining marks', 'e\u0301\u0301\u0301'],
    ['40000 characters', 'A'.repeat(40000)], ['a lone surrogate', 'a\uD800b'],
  ];
  for (const [what, typed] of names) {
    test(`a name: ${what}`, async () => {
      const events = ScriptEvents('tests/flights/full_course.script');
      const opened = await OpenPage(browser, { hook: HookOf(events) });
      const { page } = opened;
      await FlyInPage(page, events);
      assert.ok((await Control(page, 'FrameWin')).shown);
      await page.$eval('[data-name="TextOver"]', (e, v) => {
        e.value = v;
        e.dispatchEvent(new Event('input'));
      }, typed);
      await Click(page, 'ButOver');
      const label = (await Control(page, 'LabOver(2)')).text;
      if (Array.from(typed).length < 2) {
        assert.equal(label, 'Your Code is: ', 'a name of one character makes no code');
      } else {
        assert.match(label, /^Your Code is: \S+$/);
      }
      await Closed(opened);
    });
  }
});

// The aids: the switches, the triangle's canvas over the picture, the flight
// log's table, plot and CSV.
describe('aids', () => {
  // A digest of the picture's pixels: every byte, in one string.
  const Picture = (page) => page.evaluate(() => {
    const c = document.getElementById('picture');
    if (c.width === 0) return '';
    const bytes = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let hash = 0x811c9dc5;
    for (let i = 0; i < bytes.length; ++i) hash = Math.imul(hash ^ bytes[i], 0x01000193);
    return c.width + 'x' + c.height + ':' + (hash >>> 0);
  });
  const Pressed = (page, name) =>
    page.$eval(`[data-name="${name}"]`, (e) => e.getAttribute('aria-pressed'));
  // The overlay canvas: shown, its size and how many of its pixels are drawn.
  const Overlay = (page) => page.evaluate(() => {
    const c = document.getElementById('aids');
    const picture = document.getElementById('picture');
    let drawn = 0;
    if (c.width > 0 && c.height > 0) {
      const bytes = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      for (let i = 3; i < bytes.length; i += 4) drawn += bytes[i] !== 0 ? 1 : 0;
    }
    const box = c.getBoundingClientRect();
    const under = picture.getBoundingClientRect();
    return {
      shown: c.checkVisibility(), width: c.width, height: c.height, drawn,
      // Later in the same stacking context, and at the picture's place: above it.
      above: (picture.compareDocumentPosition(c) & Node.DOCUMENT_POSITION_FOLLOWING) !== 0 &&
        getComputedStyle(c).zIndex === getComputedStyle(picture).zIndex,
      samePlace: box.left === under.left && box.top === under.top && box.width === under.width &&
        box.height === under.height,
      sameSize: c.width === picture.width && c.height === picture.height,
      pointer: getComputedStyle(c).pointerEvents,
    };
  });

  test('the switches sit right of Exit; F2 and F3 toggle them; the overlay leaves the picture alone',
       async () => {
    const events = ScriptEvents('tests/flights/full_course.script');
    const opened = await OpenPage(browser, { hook: HookOf(events) });
    const { page } = opened;
    const exit = await Control(page, 'ButExit');
    let right = exit.rect.left + exit.rect.width;
    for (const [name, caption] of [['AidVectors', 'Vectors'], ['AidTrueAngles', 'True angles'],
                                   ['AidLog', 'Flight log']]) {
      const c = await Control(page, name);
      assert.equal(c.text, caption);
      assert.ok(c.shown && c.rect.left >= right && c.rect.top >= 0 && c.rect.top < exit.rect.top + 5,
                name);
      right = c.rect.left + c.rect.width;
      assert.equal(await Pressed(page, name), 'false', name + ' is off at start');
    }
    assert.ok(!(await Overlay(page)).shown, 'no overlay with every aid off');

    // Fly a few seconds, then switch the vectors on and off by key and click.
    await Click(page, 'ButOk(0)');
    for (const k of ['l', 'a', 'a', 's']) await page.keyboard.press(k);
    const before = await Picture(page);
    const time = (await Control(page, 'LabTime')).text;
    await page.keyboard.press('F2');
    assert.equal(await Pressed(page, 'AidVectors'), 'true');
    let overlay = await Overlay(page);
    assert.ok(overlay.shown && overlay.above && overlay.samePlace && overlay.sameSize, 'above the picture');
    assert.equal(overlay.pointer, 'none');
    assert.ok(overlay.drawn > 50, `the triangle and its readout are drawn (${overlay.drawn} pixels)`);
    assert.equal(await Picture(page), before, 'the picture is untouched by the overlay');
    assert.equal((await Control(page, 'LabTime')).text, time, 'F2 is no command of the game');
    // A turn moves the burn arrow at once: the overlay changes, the flight does not go on.
    const drawnBefore = await page.evaluate(() => document.getElementById('aids').toDataURL());
    await page.keyboard.press('l');
    assert.notEqual(await page.evaluate(() => document.getElementById('aids').toDataURL()), drawnBefore);
    assert.equal((await Control(page, 'LabTime')).text, time);

    const flown = await Picture(page);
    await Click(page, 'AidVectors');
    assert.equal(await Pressed(page, 'AidVectors'), 'false');
    overlay = await Overlay(page);
    assert.ok(!overlay.shown && overlay.width === 0, 'off again: no overlay, no pixels');
    assert.equal(await Picture(page), flown);

    // True angles redraws the picture at one scale, with margins on the overlay.
    await page.keyboard.press('F3');
    assert.equal(await Pressed(page, 'AidTrueAngles'), 'true');
    overlay = await Overlay(page);
    assert.ok(overlay.shown && overlay.drawn > 1000, 'the margins are drawn');
    assert.notEqual(await Picture(page), flown, 'the page is drawn at the true-angles mapping');
    // The overlay redraws only the triangle's box at each command: after some
    // seconds it holds what a fresh drawing of the same moment holds.
    const Drawing = () => page.evaluate(() => document.getElementById('aids').toDataURL());
    await page.keyboard.press('F2');
    for (const k of ['a', 'k', 'a', 's', 's']) await page.keyboard.press(k);
    const kept = await Drawing();
    await page.keyboard.press('F3');
    await page.keyboard.press('F3');
    assert.equal(await Drawing(), kept, 'the triangle redrawn in place is the fresh drawing');
    await page.keyboard.press('F2');
    const marginsOnly = await Drawing();
    await page.keyboard.press('F3');
    await page.keyboard.press('F3');
    assert.equal(await Drawing(), marginsOnly, 'the triangle cleared leaves the margins whole');
    await page.keyboard.press('F3');
    assert.equal(await Pressed(page, 'AidTrueAngles'), 'false');
    assert.ok(!(await Overlay(page)).shown);

    // A new program after Exit starts with every aid off.
    await page.keyboard.press('F2');
    await page.keyboard.press('F4');
    await Click(page, 'ButExit');
    assert.ok(!(await page.$eval('#log-window', (e) => e.checkVisibility())));
    await page.click('#play-again');
    for (const name of ['AidVectors', 'AidTrueAngles', 'AidLog']) {
      assert.equal(await Pressed(page, name), 'false', name);
    }
    assert.ok(!(await Overlay(page)).shown);
    assert.ok(!(await page.$eval('#log-window', (e) => e.checkVisibility())));
    await Closed(opened);
  });

  test('the velocity diagram is drawn in the corner the ship is not in, in the triangle\'s colours',
       async () => {
    // A start along the top, left of the middle: the diagram goes bottom right.
    const opened = await OpenPage(browser, { hook: { random: [0.1, 0.5] }, width: 1366,
                                             height: 768 });
    const { page } = opened;
    await Click(page, 'ButOk(0)');
    await page.keyboard.press('a');
    await page.keyboard.press('F2');
    // Pixels of v's and Δv's colours on the overlay, by quarter of the picture:
    // top left, top right, bottom left, bottom right.
    const quarters = await page.evaluate(() => {
      const c = document.getElementById('aids');
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      const count = { v: [0, 0, 0, 0], dv: [0, 0, 0, 0] };
      for (let y = 0; y < c.height; ++y) {
        for (let x = 0; x < c.width; ++x) {
          const i = 4 * (y * c.width + x);
          const q = (y >= c.height / 2 ? 2 : 0) + (x >= c.width / 2 ? 1 : 0);
          if (d[i + 3] !== 255) continue;
          if (d[i] === 0 && d[i + 1] === 210 && d[i + 2] === 255) count.v[q]++;
          if (d[i] === 255 && d[i + 1] === 215 && d[i + 2] === 0) count.dv[q]++;
        }
      }
      return count;
    });
    assert.ok(quarters.v[3] > 20 && quarters.dv[3] > 20, JSON.stringify(quarters));
    assert.equal(quarters.v[2] + quarters.dv[2], 0, 'nothing bottom left');
    await page.keyboard.press('F2');
    assert.ok(!(await Overlay(page)).shown, 'off: nothing of it');
    await Closed(opened);
  });

  test('the velocity diagram in a top corner keeps clear of the controls, in one row or two', async () => {
    // The ship falls past the middle of the page and the diagram goes to the
    // top corner away from it: top left where the time, the fuel and the turn
    // buttons are; top right where, upright at 768 px, the switches and Open
    // flight... take a second row.
    const right = 'aaaassssllllllaaaaa' + 's'.repeat(19);
    const downLeft = 'lllllllllaaaa' + 's'.repeat(34);
    for (const [width, height, keys, corner] of [[1366, 768, right, 'left'],
                                                 [768, 1024, right, 'left'],
                                                 [768, 1024, downLeft, 'right']]) {
      const opened = await OpenPage(browser, { hook: { random: [0.1, 0.5] }, width, height });
      const { page } = opened;
      await Click(page, 'ButOk(0)');
      await page.keyboard.press('F2');
      for (const k of keys) await page.keyboard.press(k);
      const found = await page.evaluate(() => {
        const c = document.getElementById('aids');
        const d = c.getContext('2d').getImageData(0, 0, c.width, c.height / 2).data;
        // The box, by its dark ground (the readout's is lighter), in the top half.
        const box = { left: Infinity, top: Infinity, right: -Infinity, bottom: -Infinity };
        for (let y = 0; y < c.height / 2; ++y) {
          for (let x = 0; x < c.width; ++x) {
            const i = 4 * (y * c.width + x);
            if (d[i + 3] !== 190 || d[i] !== 0 || d[i + 1] !== 0 || d[i + 2] !== 0) continue;
            box.left = Math.min(box.left, x);
            box.top = Math.min(box.top, y);
            box.right = Math.max(box.right, x + 1);
            box.bottom = Math.max(box.bottom, y + 1);
          }
        }
        const perCss = c.width / c.getBoundingClientRect().width;
        const met = [...document.querySelectorAll('#form [data-name]')].filter((e) => {
          if (!e.checkVisibility()) return false;
          const r = e.getBoundingClientRect();
          return r.left * perCss < box.right && box.left < r.right * perCss &&
                 r.top * perCss < box.bottom && box.top < r.bottom * perCss;
        }).map((e) => e.dataset.name);
        const side = box.right <= c.width / 2 ? 'left' : box.left >= c.width / 2 ? 'right' : '';
        return { box, met, side };
      });
      const where = `${width} x ${height}, top ${corner}`;
      assert.equal(found.side, corner, `${where}: ${JSON.stringify(found.box)}`);
      assert.ok(found.box.bottom - found.box.top > 50, `${where}: ${JSON.stringify(found.box)}`);
      assert.deepEqual(found.met, [], where);
      await Closed(opened);
    }
  });

  test('the overlay kept from one second to the next is what a fresh drawing shows', async () => {
    // In a small window the diagram is large: the ship turns towards it, burns
    // and coasts past the middle, where the triangle and its readout cross the
    // diagram's box, and the diagram moves to another corner. Burns change
    // the diagram, coasts and turns keep or change it.
    const opened = await OpenPage(browser, { hook: { random: [0.1, 0.5] }, width: 640, height: 480 });
    const { page } = opened;
    const Drawing = () => page.evaluate(() => document.getElementById('aids').toDataURL());
    await Click(page, 'ButOk(0)');
    await page.keyboard.press('F2');
    for (const [i, k] of [...'lllllllaaaaaaaaaassssssss'].entries()) {
      await page.keyboard.press(k);
      const kept = await Drawing();
      // The vectors off and on again: the overlay drawn anew.
      await page.keyboard.press('F2');
      await page.keyboard.press('F2');
      assert.equal(kept, await Drawing(), `after key ${i + 1} (${k})`);
    }
    await Closed(opened);
  });

  test('the log plot\'s numbers and titles stand clear of each other and of the plot', async () => {
    // Past 100 m/s the speed axis's numbers have three digits, and past
    // -100 m/s four characters: the ship burns one way, turns about and burns
    // the other way, the log open all the while.
    const opened = await OpenPage(browser, { hook: { random: [0.1, 0.5] } });
    const { page } = opened;
    await Click(page, 'ButOk(0)');
    await page.keyboard.press('F4');
    for (const k of 'a'.repeat(15) + 'l'.repeat(12) + 'a'.repeat(30)) await page.keyboard.press(k);
    const axes = await page.evaluate(async () => {
      await new Promise((shown) => requestAnimationFrame(() => shown()));
      const texts = [...document.querySelectorAll(
        '#log-x-ticks span, #log-y-ticks span, #log-x-title, #log-y-title')];
      const boxes = texts.map((e) => [e.textContent, e.getBoundingClientRect()]);
      const plotBox = document.getElementById('log-plot').getBoundingClientRect();
      const meet = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 &&
                             a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
      const overlaps = [];
      boxes.forEach(([text, a], i) => {
        if (meet(a, plotBox)) overlaps.push(text + ' on the plot');
        for (const [other, b] of boxes.slice(i + 1)) if (meet(a, b)) overlaps.push(text + ' on ' + other);
      });
      return { y: [...document.querySelectorAll('#log-y-ticks span')].map((e) => Number(e.textContent)),
               overlaps };
    });
    assert.ok(Math.min(...axes.y) <= -100 && Math.max(...axes.y) >= 100, axes.y.join(' '));
    assert.deepEqual(axes.overlaps, []);
    await Closed(opened);
  });

  test('the flight log follows the flight; its CSV is the native driver\'s log', async () => {
    const events = ScriptEvents('tests/flights/full_course.script');
    const played = events.slice(events.indexOf('load') + 1, events.indexOf('load') + 80);
    const native = NativeOutput([AreaEvent(1280, 800), ...events.slice(0, events.indexOf('load') + 1),
                                 ...played, 'log']).split('\n');
    const csv = native.slice(0, native.indexOf('.')).join('\n') + '\n';
    const rows = csv.trim().split('\n').slice(1);
    assert.ok(rows.length > 20);

    const opened = await OpenPage(browser, { hook: HookOf(events) });
    const { page } = opened;
    const { columns, buttons, metresPerUnit } = (await UiTable(page)).log;
    // Turn buttons and the rest have names a screen reader says.
    const names = await page.evaluate(() => Object.fromEntries(
      [...document.querySelectorAll('#form button')].map((b) => [b.dataset.name, b.getAttribute('aria-label')])));
    assert.equal(names['ButRotate(1)'], 'Turn counter-clockwise');
    assert.equal(names['ButRotate(0)'], 'Turn clockwise');
    for (const [name, label] of Object.entries(names)) assert.ok(label, name + ' has a name');

    await page.keyboard.press('F4');
    assert.equal(await Pressed(page, 'AidLog'), 'true');
    // Read after the next frame: the table follows the log once a frame.
    const Table = () => page.evaluate(async () => {
      await new Promise((shown) => requestAnimationFrame(() => shown()));
      const t = document.getElementById('log-table');
      // The rows rendered, in the order of their place in the table.
      const index = (r) => Number(r.getAttribute('aria-rowindex'));
      const rows = [...t.tBodies[0].rows].sort((a, b) => index(a) - index(b));
      return {
        shown: t.checkVisibility(),
        caption: t.caption?.textContent ?? '',
        headers: [...t.tHead.rows[0].cells].map((c) => c.tagName + ':' + c.scope + ':' + c.textContent),
        count: Number(t.getAttribute('aria-rowcount')) - 1,
        first: rows.length ? Number(rows[0].getAttribute('aria-rowindex')) - 2 : 0,
        // The full values (on hover) and the three decimals shown.
        rows: rows.map((r) => [...r.cells].map((c) => c.title || c.textContent).join(',')),
        shownText: rows.map((r) => [...r.cells].map((c) => c.textContent).join(',')),
        plot: [...document.querySelectorAll('#log-plot polyline')].map(
          (p) => p.dataset.series + ':' + p.points.numberOfItems),
        controls: [...document.querySelectorAll('#log-window button')]
          .map((b) => b.getAttribute('aria-label') ?? b.textContent),
      };
    });
    let table = await Table();
    assert.ok(table.shown && table.caption !== '');
    assert.deepEqual(table.headers, columns.map((c) => 'TH:col:' + c.heading));
    const speed = columns.findIndex((c) => c.name === 'Speed');
    assert.equal(columns[speed].heading, 'Speed (m/s)');
    assert.deepEqual(table.controls, ['Dock below', ...buttons.map((b) => b.spoken)]);
    assert.ok(table.controls.includes('Close the flight log'));
    assert.equal(table.count, 1, 'the title\'s flight has its first entry');

    // Live: every event of the flight, with the log open. Only the rows in
    // view are rendered; the table follows the newest.
    await FlyInPage(page, played);
    table = await Table();
    assert.equal(table.count, rows.length);
    assert.ok(table.rows.length > 5 && table.rows.length < rows.length, `${table.rows.length} rows rendered`);
    assert.deepEqual(table.rows, rows.slice(table.first, table.first + table.rows.length),
                     'the rows rendered are the flight\'s log, row by row');
    assert.equal(table.first + table.rows.length, rows.length, 'the newest row is rendered');
    assert.ok(await page.evaluate(() => {
      const count = document.getElementById('log-table').getAttribute('aria-rowcount');
      const newest = document.querySelector(`#log-table tbody tr[aria-rowindex="${count}"]`);
      const last = newest.getBoundingClientRect();
      const view = document.getElementById('log-scroll').getBoundingClientRect();
      return last.bottom <= view.bottom + 1 && last.top >= view.top;
    }), 'the newest row is in view');
    // Scrolled down the flight, the column headers stay at the top of the view.
    assert.ok(await page.evaluate(() => {
      const head = document.querySelector('#log-table thead').getBoundingClientRect();
      const view = document.getElementById('log-scroll').getBoundingClientRect();
      return document.getElementById('log-scroll').scrollTop > 0 && Math.abs(head.top - view.top) <= 1;
    }), 'the headers are in view');
    // Each column's decimals shown, as the export gives them; the full value on hover.
    for (const [k, text] of table.shownText.entries()) {
      const full = table.rows[k].split(',');
      text.split(',').forEach((cell, c) => {
        const { decimals } = columns[c];
        assert.equal(cell, decimals > 0 && full[c] !== '' ? Number(full[c]).toFixed(decimals) : full[c]);
      });
      assert.match(text.split(',')[speed], /^\d+\.\d{3}$/, 'speed rounded for reading');
    }
    assert.deepEqual(table.plot, ['speed', 'vx', 'vy'].map((s) => s + ':' + rows.length));
    // The plot's axes: whole seconds from 0 past the last entry, m/s from
    // below the lowest value to above the highest, titled with their units.
    const axes = await page.evaluate(() => ({
      x: [...document.querySelectorAll('#log-x-ticks span')].map((e) => Number(e.textContent)),
      y: [...document.querySelectorAll('#log-y-ticks span')].map((e) => Number(e.textContent)),
      titles: ['#log-x-title', '#log-y-title'].map((q) => document.querySelector(q).textContent),
      legend: document.getElementById('log-legend').textContent,
    }));
    const at = (name) => columns.findIndex((c) => c.name === name);
    const values = rows.flatMap((r) => {
      const c = r.split(',').map(Number);
      return [c[at('Speed')], c[at('vx')] * metresPerUnit, c[at('vy')] * metresPerUnit];
    });
    assert.equal(axes.x[0], 0);
    assert.ok(axes.x.every(Number.isInteger) && axes.x.at(-1) >= rows.length - 1, axes.x.join(' '));
    // (A rounding's leftover, like vy = -8e-17 units/s, counts as 0.)
    assert.ok(axes.y[0] <= Math.min(0, ...values) + 1e-9 && axes.y.at(-1) >= Math.max(...values),
              axes.y.join(' '));
    assert.ok(axes.x.length >= 3 && axes.y.length >= 3);
    assert.deepEqual(axes.titles, ['time (s)', 'm/s']);
    assert.match(axes.legend, /speed \(m\/s\) vx \(m\/s\) vy \(m\/s\)/);

    // "Export CSV…" hands the browser a file of exactly the log's text.
    const exported = await Downloads(page, '#log-export');
    assert.deepEqual(exported.names, ['taldrift-flight-log.csv']);
    assert.equal(exported.type, 'text/csv');
    assert.equal(exported.text, csv);
    // Scrolled to the top, it stays there as the flight goes on.
    await page.$eval('#log-scroll', (e) => { e.scrollTop = 0; });
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    await page.keyboard.press('s');
    table = await Table();
    assert.equal(table.first, 0);
    assert.deepEqual(table.rows, rows.slice(0, table.rows.length));
    assert.equal(table.count, rows.length + 1);
    assert.equal(await page.$eval('#log-scroll', (e) => e.scrollTop), 0, 'the pupil\'s scroll is kept');

    // Closed by its button: the switch goes off with it; F4 brings it back.
    await Click(page, 'AidLog');
    assert.ok(!(await Table()).shown);
    assert.equal(await Pressed(page, 'AidLog'), 'false');
    await page.keyboard.press('F4');
    await page.click('#log-close');
    assert.ok(!(await Table()).shown);
    assert.equal(await Pressed(page, 'AidLog'), 'false');
    // Restart: a new flight, a new log.
    await page.keyboard.press('F4');
    await Click(page, 'ButRestart');
    assert.equal((await Table()).count, 1);
    await Closed(opened);
  });
});

describe('access', () => {
  // axe-core in the page (its source inlined, no request): no violation of
  // any impact.
  const axeSource = path.join(root, 'tests/web/node_modules/axe-core/axe.min.js');
  async function Axe(page, state) {
    if (!(await page.evaluate(() => typeof window.axe === 'object'))) {
      await page.addScriptTag({ path: axeSource });
    }
    const found = await page.evaluate(async () => {
      const r = await window.axe.run(document, { resultTypes: ['violations'] });
      return r.violations.map((v) => `${v.id} (${v.impact}): ` +
        v.nodes.map((n) => n.target.join(' ')).slice(0, 3).join('; '));
    });
    assert.deepEqual(found, [], state);
  }
  const Active = (page) => page.evaluate(() => {
    const e = document.activeElement;
    return e.dataset.name ?? (e.id || e.tagName);
  });
  const Frames = (page) =>
    page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

  test('axe finds nothing on the title, a flight, a crash, the results, help and the log', async () => {
    const events = ScriptEvents('tests/flights/full_course.script');
    const opened = await OpenPage(browser, { hook: HookOf(events) });
    const { page } = opened;
    await Axe(page, 'the title');
    await Click(page, 'ButOk(1)');
    await Axe(page, 'help open');
    await page.keyboard.press('Escape');
    await Click(page, 'ButOk(0)');
    for (const k of ['a', 'l', 'a', 's']) await page.keyboard.press(k);
    await Axe(page, 'a flight');
    await page.keyboard.press('F4');
    await Frames(page);
    await Axe(page, 'the log open');
    await page.click('#log-dock');
    await Frames(page);
    await Axe(page, 'the log docked below');
    await page.click('#log-dock');
    await Closed(opened);

    // The results with a code: the whole course, a name, OK.
    const whole = await OpenPage(browser, { hook: HookOf(events, 20261220) });
    await FlyInPage(whole.page, events.slice(events.indexOf('load') + 1));
    assert.ok((await Control(whole.page, 'FrameWin')).shown);
    await whole.page.waitForFunction(() => document.activeElement.dataset.name === 'TextOver');
    await whole.page.keyboard.type('Ada');
    await whole.page.keyboard.press('Enter');
    await Axe(whole.page, 'the results with a code');
    // A replay: a desktop record dropped on the page, at its last second.
    await whole.page.evaluate((bytes) => {
      const data = new DataTransfer();
      data.items.add(new File([new Uint8Array(bytes)], 'desktop-ann.taldrift'));
      document.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true }));
    }, [...readFileSync(path.join(root, 'tests/web/records/desktop-ann.taldrift'))]);
    await whole.page.waitForSelector('.records-box [data-name="RecordsYes"]');
    await whole.page.click('.records-box [data-name="RecordsYes"]');
    await whole.page.waitForFunction(() => document.getElementById('replay-bar').checkVisibility());
    await Axe(whole.page, 'a replay');
    await Click(whole.page, 'ReplayLast');
    await Axe(whole.page, 'a replay at its end');
    await Closed(whole);

    const crash = ScriptEvents('tests/replay/golden/crash.script');
    const crashed = await OpenPage(browser, { hook: HookOf(crash) });
    for (const e of [...crash.slice(crash.indexOf('load') + 1, crash.indexOf('key enter')), 'click ButAcc(0)']) {
      await PlayEvent(crashed.page, e);
    }
    assert.ok((await Control(crashed.page, 'ImgExplode')).shown);
    await Axe(crashed.page, 'a crash');
    await Closed(crashed);
  });

  test('help is modal: the focus stays inside, Escape closes, the focus goes back', async () => {
    const opened = await OpenPage(browser);
    const { page } = opened;
    await page.focus('[data-name="ButOk(1)"]');
    await page.keyboard.press(' ');
    assert.ok(await page.$eval('#help-layer', (e) => e.checkVisibility()));
    assert.equal(await Active(page), 'help-close');
    const stops = await page.$$eval('#help-window button, #help-window a[href]', (l) => l.length);
    for (let i = 0; i < stops + 3; ++i) {
      if (i % 4 === 3) await page.keyboard.down('Shift');
      await page.keyboard.press('Tab');
      if (i % 4 === 3) await page.keyboard.up('Shift');
      assert.ok(await page.evaluate(() => document.getElementById('help-layer').contains(document.activeElement)),
                `Tab ${i + 1} stays in help`);
    }
    // A click beside it does not let the focus out, nor do keys reach the game.
    await page.mouse.click(5, 5);
    assert.ok(await page.evaluate(() => document.getElementById('help-layer').contains(document.activeElement)));
    await page.keyboard.press('s');
    assert.equal((await Control(page, 'LabTime')).text, 'Time: 0s');
    await page.keyboard.press('Escape');
    assert.ok(!(await page.$eval('#help-layer', (e) => e.checkVisibility())));
    assert.equal(await Active(page), 'ButOk(1)', 'the focus is back on Help');
    await Closed(opened);
  });

  test('the switches follow Exit in the Tab order; the log takes no focus and gives it back', async () => {
    const opened = await OpenPage(browser);
    const { page } = opened;
    await Click(page, 'ButOk(0)');
    await page.focus('[data-name="ButExit"]');
    const order = [];
    for (let i = 0; i < 3; ++i) {
      await page.keyboard.press('Tab');
      order.push(await Active(page));
    }
    assert.deepEqual(order, ['AidVectors', 'AidTrueAngles', 'AidLog']);
    // Space on the focused switch opens the log; the focus stays on the
    // switch and A and S fly on.
    await page.keyboard.press(' ');
    assert.ok(await page.$eval('#log-window', (e) => e.checkVisibility()));
    assert.equal(await Active(page), 'AidLog');
    await page.keyboard.press('a');
    await page.keyboard.press('s');
    assert.equal((await Control(page, 'LabTime')).text, 'Time: 2s');
    // A click on a switch leaves the focus where it was.
    await page.focus('[data-name="ButRestart"]');
    await Click(page, 'AidVectors');
    assert.equal(await Active(page), 'ButRestart');
    // Into the panel and out with Escape: the focus goes back.
    await page.focus('#log-export');
    await page.keyboard.press('Escape');
    assert.ok(!(await page.$eval('#log-window', (e) => e.checkVisibility())));
    assert.equal(await Active(page), 'ButRestart');
    // The focus ring: 2 px, unlike the default button's border.
    await page.focus('[data-name="ButAcc(0)"]');
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    await page.keyboard.press('Tab');
    const ring = await page.evaluate(() => {
      const s = getComputedStyle(document.activeElement);
      return { width: s.outlineWidth, style: s.outlineStyle, colour: s.outlineColor, halo: s.boxShadow };
    });
    assert.deepEqual([ring.width, ring.style], ['2px', 'solid']);
    assert.match(ring.halo, /4px/);
    await Closed(opened);
  });

  test('the log panel moves by its title bar, stays inside the page and docks below', async () => {
    const opened = await OpenPage(browser, { width: 1366, height: 768 });
    const { page } = opened;
    await Click(page, 'ButOk(0)');
    await page.keyboard.press('F4');
    const Box = () => page.$eval('#log-window', (e) => {
      const r = e.getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height };
    });
    let box = await Box();
    assert.ok(box.width < 0.46 * 1366 * 0.8, `the panel is ${box.width} px wide`);
    // Dragged far beyond the bottom right: it stops at the edges.
    await page.mouse.move(box.left + 20, box.top + 10);
    await page.mouse.down();
    await page.mouse.move(box.left - 300, box.top + 100, { steps: 4 });
    await page.mouse.up();
    const moved = await Box();
    assert.deepEqual([moved.left, moved.top], [box.left - 320, box.top + 90]);
    await page.mouse.move(moved.left + 20, moved.top + 10);
    await page.mouse.down();
    await page.mouse.move(3000, 3000, { steps: 3 });
    await page.mouse.up();
    box = await Box();
    assert.deepEqual([box.left + box.width, box.top + box.height], [1366, 768]);
    // Docked: the whole width below the picture, which is shorter by it;
    // the choice holds when the log opens again.
    await page.click('#log-dock');
    await page.waitForFunction(() => document.getElementById('picture').height < 768);
    box = await Box();
    const picture = await page.$eval('#picture', (e) => e.getBoundingClientRect().bottom);
    assert.equal(box.width, 1366);
    assert.ok(Math.abs(picture - box.top) <= 1, `the picture ends at ${picture}, the log begins at ${box.top}`);
    await page.keyboard.press('F4');
    await page.waitForFunction(() => document.getElementById('picture').height === 768);
    await page.keyboard.press('F4');
    assert.equal((await Box()).width, 1366);
    await Closed(opened);
  });

  test('touch: every button takes touches over 24 x 24 px; upright, every control is on screen', async () => {
    const opened = await OpenPage(browser, { width: 768, height: 1024, hasTouch: true });
    const { page } = opened;
    assert.ok(await page.evaluate(() => matchMedia('(pointer: coarse)').matches));
    assert.doesNotMatch(await page.$eval('meta[name=viewport]', (m) => m.content), /user-scalable|maximum-scale/);
    // Every button shown: a square of 24 x 24 px (or the button, if larger)
    // around it, all of which takes a touch for it; looked for at every
    // whole offset that still covers the button.
    const Targets = () => page.evaluate(() => [...document.querySelectorAll('button')]
      .filter((b) => b.checkVisibility()).map((b) => {
        const r = b.getBoundingClientRect();
        const w = Math.max(24, r.width);
        const h = Math.max(24, r.height);
        const takes = (left, top) => [[0, 0], [0.5, 0], [1, 0], [0, 0.5], [0.5, 0.5], [1, 0.5], [0, 1], [0.5, 1], [1, 1]]
          .every(([fx, fy]) => b.contains(document.elementFromPoint(left + 1 + fx * (w - 2), top + 1 + fy * (h - 2))));
        let found = null;
        for (let dx = 0; dx <= w - r.width && found === null; ++dx) {
          for (let dy = 0; dy <= h - r.height && found === null; ++dy) {
            if (takes(r.right - w + dx, r.bottom - h + dy)) found = [dx, dy];
          }
        }
        return { name: b.dataset.name || b.id, found, rect: [r.left, r.top, r.width, r.height] };
      }));
    const Inside = () => page.evaluate(() => [...document.querySelectorAll('button, input, textarea, .label')]
      .filter((e) => e.checkVisibility()).filter((e) => {
        const r = e.getBoundingClientRect();
        return r.left < 0 || r.top < 0 || r.right > innerWidth || r.bottom > innerHeight;
      }).map((e) => e.dataset.name || e.id));
    const seen = new Set();
    const Check = async (state) => {
      for (const t of await Targets()) {
        assert.ok(t.found !== null, `${t.name} (${t.rect.join(' ')}) takes touches over 24 x 24 px, ${state}`);
        seen.add(t.name);
      }
      assert.deepEqual(await Inside(), [], `every control on screen, ${state}`);
    };
    await Check('on the title');
    await page.tap('[data-name="ButOk(0)"]');
    await Check('flying');
    // A tablet has no F4: the switch opens the log.
    await page.tap('[data-name="AidLog"]');
    assert.ok(await page.$eval('#log-window', (e) => e.checkVisibility()));
    await Check('with the log open');
    for (const name of ['ButRotate(0)', 'ButRotate(1)', 'ButRestart', 'AidTrueAngles', 'AidLog', 'CloseLog']) {
      assert.ok(seen.has(name), name);
    }
    // The hit area grew; the control as drawn did not move.
    const fine = await OpenPage(browser, { width: 768, height: 1024 });
    const coarse = Object.fromEntries((await Targets()).map((t) => [t.name, t.rect]));
    await fine.page.click('[data-name="ButOk(0)"]');
    await fine.page.keyboard.press('F4');
    const drawn = await fine.page.evaluate(() => [...document.querySelectorAll('#form button')]
      .filter((b) => b.checkVisibility()).map((b) => {
        const r = b.getBoundingClientRect();
        return [b.dataset.name, [r.left, r.top, r.width, r.height]];
      }));
    for (const [name, rect] of drawn) assert.deepEqual(coarse[name], rect, name);
    await Closed(fine);
    await Closed(opened);
  });

  test('the live region speaks every second and the crash; the picture says what it shows', async () => {
    const events = ScriptEvents('tests/replay/golden/crash.script');
    const played = events.slice(events.indexOf('load') + 1, events.indexOf('key enter'));
    played.push('click ButAcc(0)');
    const native = NativeStates([AreaEvent(1280, 800), ...events.slice(0, events.indexOf('load') + 1),
                                 ...played]);
    // What the native flight says after each event, as a pupil would hear
    // it: a line at each new second, the crash with its numbers.
    const expected = [];
    let second = null;
    for (const [i, e] of played.entries()) {
      const s = native[native.length - played.length + i];
      const t = s.StepNo - 1;
      if (s.FlightStatus === 1) {
        expected.push(`Crashed at ${t} s, fuel ${s.Fuel}, beams cleared ${s.BeamsCleared} of 7.`);
        break;
      }
      if (e === 'click ButOk(0)' || t !== second) {
        const speed = (Math.round(Math.hypot(s.VelX, s.VelY) * 20 * 10) / 10).toFixed(1);
        expected.push(`Time ${t} s, speed ${speed} m/s, heading ${s.HeadingDeg} degrees, ` +
                      `fuel ${s.Fuel}, beams cleared ${s.BeamsCleared} of 7.`);
      }
      second = t;
    }
    assert.ok(expected.length > 3);
    const prelude = `
      window.Spoken = [];
      document.addEventListener('DOMContentLoaded', () => {
        for (const id of ['spoken', 'spoken-end']) {
          const e = document.getElementById(id);
          new MutationObserver(() => { if (e.textContent) window.Spoken.push(id + ': ' + e.textContent); })
            .observe(e, { childList: true, characterData: true, subtree: true });
        }
      });`;
    const opened = await OpenPage(browser, { hook: HookOf(events), prelude });
    const { page } = opened;
    assert.match(await page.$eval('#picture', (c) => c.getAttribute('aria-label')),
                 /^The course seen from above: \d+ obstacles to fly around and 7 beams to fly through\. The ship waits at the start\.$/);
    for (const e of played) await PlayEvent(page, e);
    const spoken = await page.evaluate(() => window.Spoken);
    assert.deepEqual(spoken, expected.map((l, i) => (i === expected.length - 1 ? 'spoken-end: ' : 'spoken: ') + l));
    assert.equal(await page.$eval('#spoken-end', (e) => e.getAttribute('role')), 'alert');
    assert.equal(await page.$eval('#spoken', (e) => e.getAttribute('aria-live')), 'polite');
    assert.match(await page.$eval('#picture', (c) => c.getAttribute('aria-label')), /The ship has crashed\.$/);
    await Closed(opened);
  });

  test('a new flight clears the log\'s plot', async () => {
    const opened = await OpenPage(browser);
    const { page } = opened;
    const fly = (n, key) => page.evaluate((count, name) => {
      for (let i = 0; i < count; ++i) document.querySelector(`[data-name="${name}"]`).click();
    }, n, key);
    await Click(page, 'ButOk(0)');
    await page.keyboard.press('F4');
    await fly(1, 'ButAcc(1)');
    await fly(9, 'ButAcc(0)');
    await Frames(page);
    await page.keyboard.press('F4');
    await Click(page, 'ButRestart');
    await Click(page, 'ButOk(0)');
    await fly(45, 'ButAcc(0)');
    await page.keyboard.press('F4');
    await Frames(page);
    // The plot's speeds are the new flight's log, point for point.
    const got = await page.evaluate(() => {
      const speeds = [...document.querySelector('#log-plot polyline.speed').points].map((p) => -p.y);
      const csv = Module._taldrift_log_csv();
      const text = new TextDecoder().decode(HEAPU8.subarray(csv, csv + Module._taldrift_text_length()));
      return { speeds, log: text.trim().split('\n').slice(1).map((l) => Number(l.split(',')[5])) };
    });
    assert.equal(got.log.length, 46);
    assert.deepEqual(got.speeds, got.log);
    await Closed(opened);
  });
});

// The page builds every control beyond the game's own data from the game's one
// export (taldrift_ui_table): the design rows, the names a screen reader says,
// the aids' switches and keys, the log's columns. Each test holds what the page
// shows against the export itself, so a row added to the table is checked too.
describe('the table of controls', () => {
  const CssPixels = (twips) => Math.round(twips / 15) + 'px';
  const Place = (left, top, width, height) => ({
    left: CssPixels(left), top: CssPixels(top), width: CssPixels(width), height: CssPixels(height),
  });

  // What the export says the page shows.
  function Expected(table) {
    const design = {};
    for (const d of table.design) {
      design[d.name] = { kind: d.kind.toLowerCase(), parent: d.parent,
                         wrapped: table.wrapped.includes(d.name),
                         ...(d.kind === 'Picture' ? {} : Place(d.left, d.top, d.width, d.height)) };
    }
    const switches = table.aids.switches.map((d) => ({
      name: d.name, caption: d.caption, label: d.caption, tooltip: d.tooltip, description: d.tooltip,
      key: d.key, ...Place(d.left, table.aids.top, d.width, table.aids.height),
    }));
    return { design, spoken: table.spoken, switches,
             headings: table.log.columns.map((c) => c.heading), logButtons: table.log.buttons,
             // (A button's title is its dialogs' and messages', not its own.)
             fileButtons: table.files.buttons.map(({ name, caption, tooltip }) => ({ name, caption, tooltip }))
               .sort((a, b) => a.name.localeCompare(b.name)) };
  }

  // What the page shows, read from its elements.
  const Shown = (page) => page.evaluate(() => {
    const form = document.getElementById('form');
    const place = (e) => ({ left: e.style.left, top: e.style.top, width: e.style.width,
                            height: e.style.height });
    const design = {};
    const spoken = {};
    // The design's controls: neither the switches nor the records' buttons,
    // which are the page's own.
    for (const e of form.querySelectorAll('[data-name]:not(.aid):not(.record)')) {
      const name = e.dataset.name;
      const parent = e.parentElement.closest('[data-name]').dataset.name;
      const kind = e.classList[0];
      design[name] = { kind, parent: parent === 'Form1' ? null : parent,
                       wrapped: e.classList.contains('wrapped'),
                       ...(kind === 'picture' ? {} : place(e)) };
      const said = e.getAttribute('aria-label') ?? e.getAttribute('aria-description') ??
        (e.tagName === 'IMG' && e.alt !== '' ? e.alt : null);
      if (said !== null) spoken[name] = said;
    }
    const switches = [...form.querySelectorAll('.aid')].map((e) => ({
      name: e.dataset.name, caption: e.textContent, label: e.getAttribute('aria-label'),
      tooltip: e.title, description: e.getAttribute('aria-description'),
      key: e.getAttribute('aria-keyshortcuts'), ...place(e),
    }));
    const headings = [...document.querySelectorAll('#log-table thead th')].map((th) => th.textContent);
    const logButtons = [...document.querySelectorAll('#log-window button[data-name]')].map((e) => ({
      name: e.dataset.name, caption: e.textContent, spoken: e.getAttribute('aria-label'),
      description: e.getAttribute('aria-description') ?? '',
    }));
    // The flight files' and the replay bar's buttons, by the table's names.
    const fileButtons = [...document.querySelectorAll('button.record[data-name]')]
      .filter((e) => /^(SaveFlight|CopyCode|OpenFlight|Replay)/.test(e.dataset.name))
      .map((e) => ({ name: e.dataset.name, caption: e.textContent, tooltip: e.title }))
      .sort((a, b) => a.name.localeCompare(b.name));
    return { design, spoken, switches, headings, logButtons, fileButtons };
  });

  // The aids as the game holds them.
  const GameAids = (page) => page.evaluate(() => {
    const ptr = Module._taldrift_aids();
    const length = Module._taldrift_text_length();
    return JSON.parse(new TextDecoder().decode(HEAPU8.subarray(ptr, ptr + length)));
  });

  // Each switch's key turns its own aid on in the game, and off again.
  async function EachKeySwitchesItsAid(page, table) {
    for (const d of table.aids.switches) {
      for (const on of [true, false]) {
        await page.keyboard.press(d.key);
        const pressed = await page.$eval(`[data-name="${d.name}"]`, (e) => e.getAttribute('aria-pressed'));
        assert.equal(pressed, String(on), d.key);
        const aids = await GameAids(page);
        for (const other of table.aids.switches) {
          assert.equal(aids[other.field], on && other === d, `${d.key}: ${other.field}`);
        }
      }
    }
  }

  test('the page\'s controls, names, switches, keys and log columns are the export\'s', async () => {
    const opened = await OpenPage(browser);
    const { page } = opened;
    const table = await UiTable(page);
    // Every element of the window is a row of the export, and the other way round.
    assert.deepEqual(await Shown(page), Expected(table));
    assert.equal(table.spoken['ButRotate(1)'], 'Turn counter-clockwise');
    assert.equal(table.spoken['ButRotate(0)'], 'Turn clockwise');
    // Start Game's id, from the export, reaches Start Game.
    await Click(page, 'ButOk(0)');
    assert.ok(!(await Control(page, 'CopyrightFrame(0)')).shown);
    await EachKeySwitchesItsAid(page, table);
    await Closed(opened);
  });

  test('a changed table changes the page: nothing of the table is typed into the script', async () => {
    // The table the build wrote into the page (the program's export, as the
    // table's own test holds) is changed in a copy of the page, as a developer
    // would change the table.
    const kTable = /(<script type="application\/json" id="ui-table">)([^<]*)(<\/script>)/;
    const html = readFileSync(testPageFile, 'utf8');
    const table = JSON.parse(html.match(kTable)[2]);
    const vectors = table.aids.switches.find((d) => d.field === 'vectors');
    vectors.caption = 'Arrows';
    vectors.tooltip = 'Show the arrows (F8)';
    vectors.key = 'F8';
    vectors.left += 300;
    table.aids.top += 30;
    table.spoken['ButRotate(1)'] = 'Turn left';
    table.spoken['LabTime'] = 'Seconds flown';
    delete table.spoken['ButExit'];
    const speed = table.log.columns.find((c) => c.name === 'Speed');
    speed.heading = 'Speed now (m/s)';
    table.design.find((d) => d.name === 'ButExit').left += 150;
    table.wrapped.push('LabOver(1)');
    table.log.buttons.find((b) => b.name === 'CloseLog').caption = 'Done';
    const dir = mkdtempSync(path.join(tmpdir(), 'taldrift-table-'));
    const file = path.join(dir, 'taldrift-test.html');
    writeFileSync(file, html.replace(kTable, (whole, open, text, close) =>
      open + JSON.stringify(table).replace(/</g, '\\u003c') + close));
    let opened;
    try {
      opened = await OpenPage(browser, { url: pathToFileURL(file).href });
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
    const { page } = opened;
    const shown = await Shown(page);
    assert.deepEqual(shown, Expected(table));
    assert.equal(shown.switches[0].caption, 'Arrows');
    assert.equal(shown.spoken['ButRotate(1)'], 'Turn left');
    assert.equal(shown.spoken['ButExit'], undefined);
    assert.ok(shown.headings.includes('Speed now (m/s)'));
    assert.ok(shown.design['LabOver(1)'].wrapped);
    assert.ok(shown.logButtons.some((b) => b.caption === 'Done'));
    await Click(page, 'ButOk(0)');
    // F2 is no key of any switch now; F8 is.
    await page.keyboard.press('F2');
    assert.equal((await GameAids(page)).vectors, false);
    await EachKeySwitchesItsAid(page, table);
    await Closed(opened);
  });
});
