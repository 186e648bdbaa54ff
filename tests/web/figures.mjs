// The page's figures (README): what it weighs on the wire, how soon the title page's first
// frame comes, and what a played level costs in the page — measured in Debian's headless
// Chromium on this machine, as the tests run it. Not a test: it prints what it measured.
//
//   node tests/web/figures.mjs [--loads N] [--seconds S]
import { requireBrowser, launch, serve, openPage, firstFrame, state, until, site } from './harness.mjs';
import { startServer } from './serve.mjs';

const arg = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? Number(process.argv[i + 1]) : fallback;
};
const loads = arg('--loads', 5), seconds = arg('--seconds', 60);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const mb = (bytes) => (bytes / 1048576).toFixed(2) + ' MiB';

await requireBrowser();

// 1. Transfer: every request of a first visit, as the server sent it (gzip where accepted).
const requests = [];
const logged = await startServer(site, { log: (r) => requests.push(r) });
{
  const browser = await launch({ width: 390, height: 844, dpr: 2 });
  const { page } = await openPage(browser.context, logged.url);
  await firstFrame(page);
  await page.waitForTimeout(1000);
  await browser.close();
}
await logged.close();
const sent = requests.reduce((n, r) => n + (r.sent ?? r.bytes), 0);
const raw = requests.reduce((n, r) => n + r.bytes, 0);
console.log(`transfer: ${mb(sent)} gzip (${mb(raw)} uncompressed) in ${requests.length} requests`);
for (const r of requests) console.log(`  ${r.path.padEnd(14)} ${mb(r.bytes).padStart(10)} -> ${mb(r.sent ?? r.bytes).padStart(10)}`);

// 2. Navigation to the title's first frame, each in a fresh browser (nothing cached).
const server = await serve();
const times = [];
for (let i = 0; i < loads; ++i) {
  const browser = await launch({ width: 390, height: 844, dpr: 2 });
  const { page } = await openPage(browser.context, server.url);
  times.push(await firstFrame(page));
  await browser.close();
}
console.log(`first frame: median ${median(times).toFixed(0)} ms after navigation (${times.map((t) => t.toFixed(0)).join(', ')} ms; ${loads} fresh loads)`);

// 3. A level played by the bot in the page: frames per second of wall time, the page's CPU
//    time per frame (the game's frame in WebAssembly, drawing calls included; the software
//    rasteriser works in Chromium's GPU process) and the WebAssembly heap's peak.
{
  const browser = await launch({ width: 480, height: 800 });
  const { page } = await openPage(browser.context, server.url + '?level=50,0,1,7&bot&boosters');
  await firstFrame(page);
  await until(page, (s) => s.screen === 'PageGame' && s.frames > 200, { what: 'the level' });
  const before = await page.evaluate(() => ({ ...Module.glint.frames, at: performance.now() }));
  await page.evaluate(() => { Module.glint.frames.maxMs = 0; });
  await page.waitForTimeout(seconds * 1000);
  const after = await page.evaluate(() => ({ ...Module.glint.frames, at: performance.now() }));
  const frames = after.count - before.count, wall = (after.at - before.at) / 1000;
  const perFrame = (after.totalMs - before.totalMs) / Math.max(1, frames);
  console.log(`level 51 (bot, boosters): ${(frames / wall).toFixed(1)} frames/s over ${wall.toFixed(0)} s; ` +
              `page CPU ${perFrame.toFixed(2)} ms/frame (largest ${after.maxMs.toFixed(1)} ms); ` +
              `WebAssembly heap peak ${mb(after.heapBytes)}`);
  await browser.close();
}
await server.close();
