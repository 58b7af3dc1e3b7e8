// The test build of the page only (taldrift-test.html, taldrift-bench.html):
// compiled in after taldrift.js. Before the page's own script runs, a test may
// set `window.TaldriftTestHook = {seed, random}`: values the next random draws
// return (as a flight script's `random` line) and a seed for the clock
// seedings, read once at each program start. The handed-out page has neither
// this script nor the entry points it calls.

'use strict';

TaldriftPage.startHooks.push(function (asm) {
  const hook = globalThis.TaldriftTestHook;
  if (hook === null || typeof hook !== 'object') return;
  if (Number.isSafeInteger(hook.seed) && hook.seed >= 0) asm._taldrift_fix_seed(hook.seed);
  if (Array.isArray(hook.random)) {
    for (const value of hook.random) {
      if (typeof value === 'number' && value >= 0 && value < 1) asm._taldrift_queue_random(value);
    }
  }
});
