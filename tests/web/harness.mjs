// What the page's tests share: Debian's Chromium, headless, with WebGL on its software
// rasteriser, driven by Playwright over the DevTools protocol (never a browser of Playwright's
// own: it downloads nothing), the built page served on 127.0.0.1, and readers of the game's
// state through the page's probes (hosts/web/web_probe.cpp).
//
// Without Chromium a test file says so and exits with kSkipCode, which CTest counts as
// skipped, never as passed.
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer } from './serve.mjs';

export const kSkipCode = 77;
const here = dirname(fileURLToPath(import.meta.url));
export const site = resolve(process.env.ORVANTA_WEB_SITE || join(here, '../../build-web/site'));
export const chromiumPath = process.env.ORVANTA_CHROMIUM || '/usr/bin/chromium';

let chromium = null;
// Exits with the skip code (after saying why) when the browser or the page is missing.
export async function requireBrowser() {
  if (!existsSync(chromiumPath)) {
    console.log(`SKIP: no Chromium at ${chromiumPath} (apt-get install chromium); the page's tests did not run`);
    process.exit(kSkipCode);
  }
  try {
    ({ chromium } = await import('playwright-core'));
  } catch {
    console.log('SKIP: playwright-core is not installed (cd tests/web && npm ci); the page\'s tests did not run');
    process.exit(kSkipCode);
  }
  if (!existsSync(join(site, 'index.html'))) throw new Error(`no page at ${site}: run scripts/web first`);
}

export const chromiumArgs = [
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--no-first-run', '--no-default-browser-check', '--disable-features=Translate,MediaRouter',
  // A hidden page keeps its timers (the tests hide and show it on purpose).
  '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
  // As a player's browser: sound only after a gesture (headless Chromium lets pages play at once).
  '--autoplay-policy=user-gesture-required',
];

// A browser with a profile folder of its own (fresh unless `profile` names one to reuse: a
// restarted browser); close() ends it and, for a fresh one, removes the folder.
export async function launch({ profile = null, width = 768, height = 1024, dpr = 1, touch = false } = {}) {
  const dir = profile || mkdtempSync(join(tmpdir(), 'orvanta-chromium-'));
  const context = await chromium.launchPersistentContext(dir, {
    executablePath: chromiumPath, headless: true, args: chromiumArgs,
    ignoreDefaultArgs: ['--autoplay-policy=no-user-gesture-required'],
    viewport: { width, height }, deviceScaleFactor: dpr, hasTouch: touch, isMobile: false,
  });
  return {
    context, profile: dir,
    close: async () => {
      await context.close();
      if (!profile) rmSync(dir, { recursive: true, force: true });
    },
  };
}

// The page server for a whole test file; `mounts` adds folders beside the page ({'/fixtures/': dir}).
export async function serve(mounts = {}) {
  return startServer(site, { mounts });
}

// Opens url in the context's first page (or a new one), keeping what the console says: `problems` collects
// errors (console errors, uncaught exceptions, failed requests), `lines` everything.
export async function openPage(context, url, { newPage = false } = {}) {
  const page = (!newPage && context.pages()[0]) || await context.newPage();
  const problems = [], lines = [];
  page.on('console', (m) => {
    lines.push(`${m.type()}: ${m.text()}`);
    if (m.type() === 'error') problems.push(`console error: ${m.text()}`);
  });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()} ${r.failure()?.errorText}`));
  await page.goto(url);
  return { page, problems, lines };
}

export async function firstFrame(page, timeout = 60000) {
  await page.waitForFunction(() => window.Module && Module.glint && Module.glint.firstFrame,
                             null, { timeout });
  return page.evaluate(() => Module.glint.firstFrame);
}

// The game's state: {screen, level, topLevel, stars, used, panel, animating, ended, frames}.
export function state(page) {
  return page.evaluate(() => JSON.parse(UTF8ToString(Module._orvanta_web_state())));
}

// The buttons shown now, each {tag, x, y, w, h, selected} in CSS pixels of the page.
export function controls(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    const sx = box.width / canvas.width, sy = box.height / canvas.height;
    return JSON.parse(UTF8ToString(Module._orvanta_web_controls())).map((c) => ({
      tag: c.tag, selected: c.selected, scrolls: c.scrolls,
      x: box.left + c.x * sx, y: box.top + c.y * sy, w: c.w * sx, h: c.h * sy,
    }));
  });
}

export async function waitForScreen(page, screen, timeout = 30000) {
  await page.waitForFunction((s) => {
    try { return JSON.parse(UTF8ToString(Module._orvanta_web_state())).screen === s; } catch { return false; }
  }, screen, { timeout });
}

// Waits until `predicate(state)` holds, polling the game's state; returns that state.
export async function until(page, predicate, { timeout = 30000, what = 'the game' } = {}) {
  const end = Date.now() + timeout;
  let last = null;
  while (Date.now() < end) {
    last = await state(page);
    if (predicate(last)) return last;
    await page.waitForTimeout(100);
  }
  throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(last)}`);
}

// Presses at a page point as a player does: the mouse (or a finger), down and up.
export async function press(page, x, y, { touch = false } = {}) {
  if (touch) {
    await page.touchscreen.tap(x, y);
  } else {
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.waitForTimeout(50);
    await page.mouse.up();
  }
}

// Presses the middle of the button with `tag` once it shows.
export async function pressControl(page, tag, options = {}) {
  const end = Date.now() + (options.timeout || 20000);
  for (;;) {
    const c = (await controls(page)).find((b) => b.tag === tag);
    if (c) return press(page, c.x + c.w / 2, c.y + c.h / 2, options);
    if (Date.now() > end) throw new Error(`no button with tag ${tag} on ${JSON.stringify(await state(page))}`);
    await page.waitForTimeout(100);
  }
}

// The box of a named node (web_probe.cpp: "play", "level N", "panel play", "next", "marker")
// in CSS pixels of the page, or null while it is not on screen.
export function box(page, name) {
  return page.evaluate((n) => {
    const canvas = document.getElementById('canvas');
    const r = canvas.getBoundingClientRect();
    const sx = r.width / canvas.width, sy = r.height / canvas.height;
    const p = Module._malloc(n.length * 4 + 1);
    Module.stringToUTF8(n, p, n.length * 4 + 1);
    const b = JSON.parse(UTF8ToString(Module._orvanta_web_box(p)));
    Module._free(p);
    return b && { x: r.left + b.x * sx, y: r.top + b.y * sy, w: b.w * sx, h: b.h * sy };
  }, name);
}

// Presses the middle of the named node once it shows.
export async function pressNamed(page, name, options = {}) {
  const end = Date.now() + (options.timeout || 20000);
  for (;;) {
    const b = await box(page, name);
    if (b) return press(page, b.x + b.w / 2, b.y + b.h / 2, options);
    if (Date.now() > end) throw new Error(`"${name}" never showed; state ${JSON.stringify(await state(page))}`);
    await page.waitForTimeout(100);
  }
}
