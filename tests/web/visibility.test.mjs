// The tab's visibility is the game's focus: a hidden tab pauses the level clock (and the
// sound), showing it again resumes it. Sound starts with the player's first touch or click, as
// browsers require: until then the page's audio context waits, suspended.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { requireBrowser, launch, serve, openPage, firstFrame, state, until, press } from './harness.mjs';

await requireBrowser();
const server = await serve();
after(() => server.close());

// What the browser does when the tab goes to the background or comes back: document.hidden
// and visibilityState change and visibilitychange fires.
const setHidden = (page, hidden) => page.evaluate((h) => {
  if (h) {
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
  } else {
    delete document.hidden;
    delete document.visibilityState;
  }
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);

test('a hidden tab pauses the level clock and showing it resumes it', async () => {
  const browser = await launch({ width: 480, height: 800 });
  try {
    const { page, problems } = await openPage(browser.context, server.url + '?level=30,0,0,9&bot');
    await firstFrame(page);
    const running = await until(page, (s) => s.used >= 2, { timeout: 60000, what: 'the level clock' });
    await setHidden(page, true);
    const hidden = await state(page);
    assert.equal(hidden.animating, false);
    await page.waitForTimeout(2500);
    const later = await state(page);
    assert.equal(later.used, hidden.used, 'the clock stands while the tab is hidden');
    assert.equal(later.frames, hidden.frames, 'no frame runs while the tab is hidden');
    await setHidden(page, false);
    const back = await until(page, (s) => s.used >= hidden.used + 2, { timeout: 20000, what: 'the clock going on' });
    assert.equal(back.animating, true);
    assert.ok(running.used <= hidden.used);
    assert.deepEqual(problems, []);
  } finally {
    await browser.close();
  }
});

test('sound waits for the first click, then plays', async () => {
  const browser = await launch({ width: 480, height: 800 });
  try {
    const { page } = await openPage(browser.context, server.url);
    await firstFrame(page);
    await page.waitForFunction(() => Module.SDL2 && Module.SDL2.audioContext, null, { timeout: 20000 });
    // Headless Chromium lets any page play; a player's browser holds the context suspended
    // until a gesture, as here.
    await page.evaluate(() => Module.SDL2.audioContext.suspend());
    await page.waitForTimeout(300);
    assert.equal(await page.evaluate(() => Module.SDL2.audioContext.state), 'suspended');
    await press(page, 20, 400);
    await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, { timeout: 10000 });
  } finally {
    await browser.close();
  }
});
