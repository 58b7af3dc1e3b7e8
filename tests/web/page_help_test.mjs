// What the page hands a school: its help names only what the page has, and the
// page holds no entry point of its tests.
//
//   node page_help_test.mjs   (TALDRIFT_PAGE, TALDRIFT_TEST_PAGE, CHROMIUM override the paths)

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { inflateRawSync } from 'node:zlib';
import { after, before, describe, test } from 'node:test';

import {
  Click, Control, LaunchBrowser, OpenPage, UiTable, pageFile, testPageFile,
} from './page_support.mjs';

let browser;
before(async () => {
  browser = await LaunchBrowser();
});
after(async () => {
  await browser?.close();
});

// What a page's program exports, read from the WebAssembly inside it (its
// exports' names are minified) and from the script that reaches them: the
// entry points the script names (`Module["_taldrift_x"]`) and every export the
// script uses at all. The program is in the page's head, deflated and in base64
// in an element of its own, which the first script reads; the loader's own copy
// is left empty.
function Program(file) {
  const html = readFileSync(file, 'utf8');
  const found = html.match(
    /<script type="application\/octet-stream" id="taldrift-program">([A-Za-z0-9+/=]{100,})<\/script>/);
  assert.ok(found, `${file} carries no program`);
  assert.ok(html.includes('data:application/octet-stream;base64,"'), `${file}: the loader's copy`);
  assert.ok(!/base64,[A-Za-z0-9+/=]{1000,}/.test(html), `${file} carries a second program`);
  const module = new WebAssembly.Module(inflateRawSync(Buffer.from(found[1], 'base64')));
  const exports = WebAssembly.Module.exports(module).map((e) => e.name);
  const named = [...html.matchAll(/Module\["(_\w+)"\]=Module\["asm"\]\["([\w$]+)"\]/g)]
    .map((m) => m[1]);
  const used = new Set([...html.matchAll(/Module\["asm"\]\["([\w$]+)"\]/g)].map((m) => m[1]));
  return { html, exports, named, used };
}

describe('the handed-out page', () => {
  test('has none of the test build\'s entry points, which the test build has', () => {
    const handedOut = Program(pageFile);
    const testBuild = Program(testPageFile);
    const testOnly = ['taldrift_fix_seed', 'taldrift_queue_random', 'taldrift_heap_in_use'];
    assert.ok(handedOut.named.includes('_taldrift_click'), 'the entry points are not found');
    for (const name of testOnly) {
      assert.ok(testBuild.named.includes('_' + name), `the test build lacks ${name}`);
      assert.ok(!handedOut.named.includes('_' + name), `the handed-out page exports ${name}`);
      assert.ok(!handedOut.html.includes(name), `the handed-out page's script names ${name}`);
    }
    assert.ok(!handedOut.named.some((n) => n.startsWith('_taldrift_bench_')));
    // No export of the program is left that its script does not reach by name,
    // and each page carries the program its own script was linked with.
    for (const e of handedOut.exports) assert.ok(handedOut.used.has(e), `an unnamed export ${e}`);
    for (const p of [handedOut, testBuild]) {
      for (const u of p.used) assert.ok(p.exports.includes(u), `the script reaches ${u}, not exported`);
    }
    // The hook a test sets before the page runs is read by the test build only.
    assert.ok(testBuild.html.includes('TaldriftTestHook'));
    assert.ok(!handedOut.html.includes('TaldriftTestHook'));
    // The game's entry points are the same in both.
    for (const name of handedOut.named) assert.ok(testBuild.named.includes(name), name);
  });

  // The browser decodes a page of ASCII alone several times faster than one
  // with characters beyond it: the build writes every other character as its
  // escape.
  test('is written in ASCII alone', () => {
    for (const file of [pageFile, testPageFile]) {
      const text = readFileSync(file, 'latin1');
      const at = text.search(/[^\x00-\x7f]/);
      assert.equal(at, -1, `${file}: beyond ASCII at ${at}: ${text.slice(Math.max(0, at - 60), at + 8)}`);
    }
  });
});

describe('a page without the browser\'s inflater', () => {
  // As in a browser without DecompressionStream: the page inflates its program
  // itself, and starts to the same first picture (the test build's, whose start
  // can be fixed; both builds start their programs alike), and flies. Either
  // way the program's bytes are compiled whole; where the browser has its
  // inflater, the page uses it.
  test('starts to the same first picture and flies', async () => {
    const kCompiled = `const compile = WebAssembly.compile;
      WebAssembly.compile = (bytes) => { window.CompiledBytes = bytes.byteLength; return compile(bytes); };`;
    const kUsual = `${kCompiled}
      const Inflater = window.DecompressionStream;
      window.DecompressionStream = function (format) { window.Inflater = format; return new Inflater(format); };`;
    const kWithout = `${kCompiled}
      delete window.DecompressionStream;`;
    const FirstPicture = async (prelude) => {
      const opened = await OpenPage(browser, { hook: { random: [0.25, 0.75] }, prelude });
      const picture = await opened.page.evaluate(() => {
        const c = document.getElementById('picture');
        const pixels = new Uint32Array(c.getContext('2d').getImageData(0, 0, c.width, c.height)
          .data.buffer);
        let h = 2166136261;
        for (const p of pixels) h = Math.imul(h ^ p, 16777619) >>> 0;
        return { h, width: c.width, compiled: window.CompiledBytes ?? 0 };
      });
      return { opened, picture, inflater: await opened.page.evaluate(() => window.Inflater ?? '') };
    };
    const usual = await FirstPicture(kUsual);
    const without = await FirstPicture(kWithout);
    assert.equal(usual.inflater, 'deflate-raw', 'the browser inflates where it can');
    assert.ok(usual.picture.compiled > 100000, 'the inflated program is compiled');
    // The same bytes compiled, inflated by the page itself, to the same picture.
    assert.deepEqual(without.picture, usual.picture);
    await Click(without.opened.page, 'ButOk(0)');
    await Click(without.opened.page, 'ButAcc(1)');
    assert.equal((await Control(without.opened.page, 'LabTime')).text, 'Time: 1s');
    for (const { opened } of [usual, without]) {
      await opened.page.close();
      assert.deepEqual(opened.errors, []);
    }
  });
});

describe('the page\'s table of controls', () => {
  test('is the text its program exports, as the build wrote it into each page', async () => {
    const embedded = (file) => {
      const found = readFileSync(file, 'utf8')
        .match(/<script type="application\/json" id="ui-table">([^<]*)<\/script>/);
      assert.ok(found, `${file} carries no table of controls`);
      return JSON.parse(found[1]);
    };
    const opened = await OpenPage(browser, {});
    const exported = await UiTable(opened.page);
    assert.ok(exported.design.length > 0);
    assert.deepEqual(embedded(testPageFile), exported);
    assert.deepEqual(embedded(pageFile), exported);
    await opened.page.close();
    assert.deepEqual(opened.errors, []);
  });
});

describe('the page\'s help', () => {
  test('names only controls and keys the page has, the aids and the flight files among them',
       async () => {
    const opened = await OpenPage(browser, { hook: { random: [0.1, 0.5] } });
    const { page } = opened;
    const help = await page.evaluate(() => {
      const doc = document.getElementById('help-document').content;
      const text = (e) => e.textContent.replace(/\s+/g, ' ').trim();
      const rest = doc.cloneNode(true);
      for (const k of rest.querySelectorAll('kbd')) k.remove();
      return {
        controls: [...doc.querySelectorAll('.control')].map(text),
        keys: [...doc.querySelectorAll('kbd')].map(text),
        rest: rest.textContent,
      };
    });
    for (const name of ['Save flight...', 'Open flight...', 'Copy code', 'Vectors', 'True angles',
                        'Flight log', 'Leave replay']) {
      assert.ok(help.controls.includes(name), `the help does not name ${name}`);
    }
    for (const key of ['F2', 'F3', 'F4', 'Ctrl+S', 'Ctrl+O']) {
      assert.ok(help.keys.includes(key), `the help does not name ${key}`);
    }
    assert.match(help.rest, /download/i);
    assert.match(help.rest, /several flight files/);
    // Nothing the desktop alone has.
    assert.doesNotMatch(help.rest, /right mouse button|menu/);

    // Every control named is a control of the page, shown or not, by its
    // caption or its accessible name.
    const names = await page.evaluate(() => {
      const all = new Set();
      for (const e of document.querySelectorAll('button, [role="button"], [aria-label]')) {
        if (e.closest('#help-layer')) continue;
        all.add(e.textContent.replace(/\s+/g, ' ').trim());
        if (e.getAttribute('aria-label')) all.add(e.getAttribute('aria-label'));
      }
      return [...all];
    });
    for (const name of help.controls) assert.ok(names.includes(name), `the page has no ${name}`);

    // A key is named inside a <kbd> only, where this test sees it.
    assert.doesNotMatch(help.rest, /\b(Ctrl|Alt|Shift)\+\w|\bF\d+\b/);
    // Every key named does something: a letter moves the flight on or turns
    // the ship; any other key the page takes for itself.
    await page.evaluate(() => {
      window.TaldriftTaken = [];
      window.addEventListener('keydown', (e) => window.TaldriftTaken.push(e.defaultPrevented), true);
      window.TaldriftPictureText = () => {
        const c = document.getElementById('picture');
        const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
        let h = 0;
        for (let i = 0; i < d.length; i += 4) h = (h * 31 + d[i] + 7 * d[i + 1] + 13 * d[i + 2]) | 0;
        return document.querySelector('[data-name="LabTime"]').textContent + ' ' + h;
      };
    });
    await page.click('[data-name="ButOk(0)"]');
    // Opening a flight would ask for a file: the chooser is taken and closed.
    page.on('dialog', (d) => d.dismiss());
    for (const key of help.keys) {
      const before = await page.evaluate(() => window.TaldriftPictureText());
      const chooser = key === 'Ctrl+O' ? page.waitForFileChooser({ timeout: 5000 }) : null;
      const parts = key.split('+');
      for (const k of parts.slice(0, -1)) await page.keyboard.down(k === 'Ctrl' ? 'Control' : k);
      await page.keyboard.press(parts[parts.length - 1].length === 1 ? parts[parts.length - 1].toLowerCase()
                                                                     : parts[parts.length - 1]);
      for (const k of parts.slice(0, -1).reverse()) await page.keyboard.up(k === 'Ctrl' ? 'Control' : k);
      if (chooser) await (await chooser).cancel();
      if (/^[A-Z]$/.test(key)) {
        assert.notEqual(await page.evaluate(() => window.TaldriftPictureText()), before,
                        `${key} does nothing to the flight`);
      } else {
        assert.equal(await page.evaluate(() => window.TaldriftTaken.at(-1)), true,
                     `the page does not take ${key}`);
      }
    }
    await page.close();
    assert.deepEqual(opened.errors, []);
  });
});
