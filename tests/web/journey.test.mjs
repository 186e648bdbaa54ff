// A new player's road through real clicks and touches in the page: the title, the map, level 1's
// panel, the level won (the page's bot plays it through touches, ?bot), back on the map with the
// marker on level 2. The record is kept in IndexedDB: a reload and a restarted browser find it;
// a storage that fails to open is not an empty one (a new player plays in memory, the player is
// told, and the stored record survives); a write that fails is retried until it is kept.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { rmSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { requireBrowser, launch, serve, openPage, firstFrame, state, until, pressNamed, pressControl, box } from './harness.mjs';

const kSoundOnTag = 15;  // PageGame's sound button (sound on: pressing turns it off)

await requireBrowser();
const server = await serve();
const profile = mkdtempSync(join(tmpdir(), 'orvanta-profile-'));
after(async () => {
  await server.close();
  rmSync(profile, { recursive: true, force: true });
});

const settled = (page) => page.evaluate(() => Module.glint.storage.settled());
const openLevelOne = async (page, touch) => {
  await pressNamed(page, 'play', { touch });
  await until(page, (s) => s.screen === 'PageMain', { what: 'the map' });
  await page.waitForTimeout(1500);  // the map has scrolled to the marker
  await pressNamed(page, 'level 0', { touch });
  for (let i = 0; i < 100 && !(await box(page, 'panel play')); ++i) await page.waitForTimeout(100);
  // The panel has popped in, and the screens' click guard lets the next press through.
  await page.waitForTimeout(1200);
};

test('a new player wins level 1 and the map walks on to level 2; the record outlives a reload and a restart', async () => {
  let browser = await launch({ profile, width: 432, height: 768, touch: true });
  try {
    let { page, problems } = await openPage(browser.context, server.url + '?bot');
    await firstFrame(page);
    await page.waitForTimeout(1500);
    await openLevelOne(page, true);
    await pressNamed(page, 'panel play', { touch: true });
    await until(page, (s) => s.screen === 'PageGame', { what: 'the in-level screen' });
    const won = await until(page, (s) => s.panel === 1, { timeout: 240000, what: 'the won panel' });
    assert.equal(won.screen, 'PageGame');
    await page.waitForTimeout(2500);  // the stars have popped in
    await pressNamed(page, 'next');   // the mouse, this time
    const map = await until(page, (s) => s.screen === 'PageMain' && s.level === 1, { timeout: 20000, what: 'the map on level 2' });
    assert.ok(map.topLevel >= 1 && map.stars[0] >= 1, JSON.stringify(map));
    // The marker walked to level 2's button.
    await page.waitForTimeout(4000);
    const marker = await box(page, 'marker'), two = await box(page, 'level 1');
    assert.ok(marker && two, 'the marker and level 2 show');
    assert.ok(Math.abs(marker.x + marker.w / 2 - (two.x + two.w / 2)) < two.w, `marker ${JSON.stringify(marker)} level 2 ${JSON.stringify(two)}`);
    assert.equal((await settled(page)).failures, 0);
    assert.deepEqual(problems, []);

    await page.reload();
    await firstFrame(page);
    const again = await state(page);
    assert.ok(again.topLevel >= 1 && again.stars[0] === map.stars[0], `after the reload ${JSON.stringify(again)}`);
  } finally {
    await browser.close();
  }

  browser = await launch({ profile, width: 432, height: 768 });
  try {
    const { page } = await openPage(browser.context, server.url);
    await firstFrame(page);
    const restarted = await state(page);
    assert.ok(restarted.topLevel >= 1 && restarted.stars[0] >= 1, `after a restart ${JSON.stringify(restarted)}`);
  } finally {
    await browser.close();
  }
});

test('a storage that fails to open keeps the stored record, and a failed write is retried', async () => {
  // IndexedDB refuses to open for this run of the browser only.
  let browser = await launch({ profile, width: 432, height: 768 });
  try {
    await browser.context.addInitScript(() => {
      IDBFactory.prototype.open = function () {
        throw new DOMException('refused by the test', 'UnknownError');
      };
    });
    const { page } = await openPage(browser.context, server.url);
    await firstFrame(page);
    const s = await page.evaluate(() => Module.glint.storage);
    assert.equal(s.readable, false);
    assert.ok(s.failures >= 1 && s.error, JSON.stringify(s));
    // A new player plays in memory and is told once.
    assert.equal((await state(page)).topLevel, 0);
    await page.waitForSelector('#glint-message');
    assert.match(await page.locator('#glint-message').textContent(), /Saved progress/);
    // Saves happen (the map saves on entering it); nothing reaches IndexedDB.
    const told = await page.evaluate(() => Module.glint.messages.map((m) => m.title));
    assert.deepEqual(told, ['Saved progress']);
    await page.click('#glint-message button');
    await page.waitForTimeout(500);
    await pressNamed(page, 'play');
    await until(page, (x) => x.screen === 'PageMain', { what: 'the map' });
    await page.waitForTimeout(1000);
  } finally {
    await browser.close();
  }

  browser = await launch({ profile, width: 432, height: 768 });
  try {
    const { page, problems } = await openPage(browser.context, server.url);
    await firstFrame(page);
    await page.waitForTimeout(1500);  // the title's buttons have popped in
    const kept = await state(page);
    assert.ok(kept.topLevel >= 1 && kept.stars[0] >= 1, `the stored record survived: ${JSON.stringify(kept)}`);

    // Writes fail for a while: the change waits, the player is told once, then it is kept.
    await page.evaluate(() => {
      const put = IDBObjectStore.prototype.put;
      window.failWrites = true;
      IDBObjectStore.prototype.put = function () {
        if (window.failWrites) throw new DOMException('the disk is full (test)', 'QuotaExceededError');
        return put.apply(this, arguments);
      };
    });
    // The in-level screen's sound switch saves the record at once.
    await openLevelOne(page, false);
    await pressNamed(page, 'panel play');
    await until(page, (x) => x.screen === 'PageGame', { what: 'the in-level screen' });
    await page.waitForTimeout(2500);
    await pressControl(page, kSoundOnTag);
    await page.waitForFunction(() => Module.glint.storage.failures >= 1, null, { timeout: 20000 });
    assert.equal((await page.evaluate(() => Module.glint.storage)).dirty, true);
    await page.waitForSelector('#glint-message');
    assert.match(await page.locator('#glint-message').textContent(), /did not keep your latest progress/);
    await page.evaluate(() => { window.failWrites = false; });
    const after = await page.waitForFunction(() => {
      const s = Module.glint.storage;
      return s.failures === 0 && !s.dirty && !s.writing && s;
    }, null, { timeout: 30000 });
    assert.ok(await after.jsonValue());
    assert.deepEqual(problems.filter((p) => !/test/.test(p)), []);
  } finally {
    await browser.close();
  }
});

test('a second tab of the game leaves the first tab\'s record alone until that tab is gone', async () => {
  const browser = await launch({ profile, width: 432, height: 768 });
  try {
    const first = await openPage(browser.context, server.url);
    await firstFrame(first.page);
    assert.equal((await first.page.evaluate(() => Module.glint.storage)).readable, true);
    const second = await openPage(browser.context, server.url, { newPage: true });
    await firstFrame(second.page);
    const held = await second.page.evaluate(() => Module.glint.storage);
    assert.equal(held.readable, false);
    assert.match(held.error, /another tab/);
    assert.equal((await state(second.page)).topLevel, 0);  // a new player, in memory only
    await first.page.close();
    await second.page.waitForFunction(() => Module.glint.storage.readable, null, { timeout: 20000 });
    assert.deepEqual(first.problems, []);
  } finally {
    await browser.close();
  }
});
