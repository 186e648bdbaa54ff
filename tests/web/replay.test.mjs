// The same game in the page as natively, hash for hash: an attempt recorded by orvanta-cli
// (play --record-replay) plays in the page with every second's state hash equal, and an
// attempt recorded in the page (?level=...&bot&record) replays natively (orvanta-cli replay)
// with equal hashes.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { requireBrowser, launch, serve, openPage, firstFrame } from './harness.mjs';

await requireBrowser();
const here = dirname(fileURLToPath(import.meta.url));
const cli = resolve(process.env.ORVANTA_CLI || join(here, '../../build/bin/orvanta-cli'));
const assets = resolve(process.env.ORVANTA_ASSET_DIR || join(here, '../../build/assets'));
if (!existsSync(cli)) throw new Error(`no orvanta-cli at ${cli}: build the release preset first`);
const fixtures = mkdtempSync(join(tmpdir(), 'orvanta-replays-'));
const server = await serve({ '/fixtures/': fixtures });
after(async () => {
  await server.close();
  rmSync(fixtures, { recursive: true, force: true });
});
const native = (args) => JSON.parse(execFileSync(cli, args, {
  env: { ...process.env, ORVANTA_ASSET_DIR: assets }, encoding: 'utf8', maxBuffer: 1 << 24 }));

// Attempts with a dead board's reshuffle wheel, boosters and each mode among them.
const recordings = [
  { name: 'ice-wheel', args: ['--index', '80', '--mode', '1', '--variant', '3', '--seed', '5', '--max-frames', '1200'] },
  { name: 'items-boosters', args: ['--index', '41', '--mode', '2', '--variant', '4', '--seed', '3', '--boosters', '--max-frames', '1200'] },
  { name: 'score-won', args: ['--index', '0', '--mode', '0', '--variant', '0', '--seed', '42'] },
];

for (const r of recordings) {
  test(`a native recording plays in the page with equal hashes: ${r.name}`, async () => {
    const file = join(fixtures, `${r.name}.replay`);
    const played = native(['play', ...r.args, '--record-replay', file]);
    const hashes = readFileSync(file, 'utf8').split('\n').filter((l) => l.startsWith('h ')).length;
    assert.ok(hashes >= 10, `${hashes} hashes recorded`);
    const browser = await launch({ width: 480, height: 800 });
    try {
      const { page, problems } = await openPage(browser.context, `${server.url}?replay=fixtures/${r.name}.replay&speed=8`);
      await firstFrame(page);
      await page.waitForFunction(() => Module.glint.replay, null, { timeout: 180000 });
      const result = await page.evaluate(() => Module.glint.replay);
      assert.deepEqual(result, { frames: played.frames, hashesMatch: true, firstMismatch: 0 });
      assert.deepEqual(problems, []);
    } finally {
      await browser.close();
    }
  });
}

test('an attempt recorded in the page replays natively with equal hashes', async () => {
  const browser = await launch({ width: 600, height: 800 });
  try {
    const { page, problems } = await openPage(browser.context, `${server.url}?level=20,1,2,11&bot&boosters&record`);
    await firstFrame(page);
    await page.waitForFunction(() => Module.glint.recorded, null, { timeout: 240000 });
    const recorded = await page.evaluate(() => Module.glint.recorded);
    assert.ok(recorded.frames > 600, `${recorded.frames} frames recorded`);
    // The page offers it as a download too.
    assert.equal(await page.locator('#replay-bar a[download]').textContent(), 'Save the replay');
    const file = join(fixtures, 'page.replay');
    writeFileSync(file, recorded.text);
    const again = native(['replay', file]);
    assert.equal(again.hashesMatch, true, JSON.stringify(again));
    assert.equal(again.frames, recorded.frames);
    assert.deepEqual(problems, []);
  } finally {
    await browser.close();
  }
});
