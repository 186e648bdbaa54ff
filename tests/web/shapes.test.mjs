// The page at a phone's, a tablet's and a desktop tab's shape: every button of the title page,
// the map and the in-level screen lies inside the visible canvas, and a finger put on its
// middle reaches it (the button is pressed; the touch is then cancelled, so nothing opens).
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { requireBrowser, launch, serve, openPage, firstFrame, state, until, pressNamed, controls } from './harness.mjs';

await requireBrowser();
const server = await serve();
after(() => server.close());

const shapes = [
  { name: 'phone', width: 390, height: 844, dpr: 2 },
  { name: 'tablet', width: 768, height: 1024, dpr: 1 },
  { name: 'desktop tab', width: 1280, height: 720, dpr: 1 },
];

// Puts a finger on each button and takes it away again through the browser's own touch
// events; returns the problems found.
async function checkButtons(page, where, width, height) {
  const problems = [];
  const cdp = await page.context().newCDPSession(page);
  const buttons = await controls(page);
  if (buttons.length === 0) problems.push(`${where}: no button at all`);
  for (const b of buttons) {
    const x = b.x + b.w / 2, y = b.y + b.h / 2;
    const inside = b.x >= -0.5 && b.y >= -0.5 && b.x + b.w <= width + 0.5 && b.y + b.h <= height + 0.5;
    if (!inside) {
      // The map's level buttons lie all along the map; only those on screen count.
      if (!b.scrolls) problems.push(`${where}: button ${b.tag} at ${[b.x, b.y, b.w, b.h].map(Math.round)} is outside the ${width}x${height} page`);
      continue;
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
    await page.waitForTimeout(30);
    const now = await controls(page);
    const pressed = now.filter((c) => c.selected);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchCancel', touchPoints: [] });
    await page.waitForTimeout(30);
    // The one pressed is this one (a pressed button may grow, so its box moves a little).
    const same = pressed.length === 1 && pressed[0].tag === b.tag &&
                 Math.abs(pressed[0].x + pressed[0].w / 2 - x) < b.w / 4 &&
                 Math.abs(pressed[0].y + pressed[0].h / 2 - y) < b.h / 4;
    if (!same) problems.push(`${where}: a finger on button ${b.tag} at ${[x, y].map(Math.round)} pressed ${JSON.stringify(pressed.map((c) => c.tag))}`);
  }
  await cdp.detach();
  return problems;
}

for (const shape of shapes) {
  test(`every button answers inside the page at ${shape.width}x${shape.height} (${shape.name})`, async () => {
    const browser = await launch({ width: shape.width, height: shape.height, dpr: shape.dpr, touch: true });
    const problems = [];
    try {
      let { page } = await openPage(browser.context, server.url);
      await firstFrame(page);
      await page.waitForTimeout(1500);
      problems.push(...await checkButtons(page, 'title', shape.width, shape.height));
      await pressNamed(page, 'play');
      await until(page, (s) => s.screen === 'PageMain', { what: 'the map' });
      await page.waitForTimeout(2000);
      problems.push(...await checkButtons(page, 'map', shape.width, shape.height));

      await page.goto(server.url + '?level=4,0,1,7');
      await firstFrame(page);
      await until(page, (s) => s.screen === 'PageGame' && s.frames > 180, { what: 'the in-level screen' });
      problems.push(...await checkButtons(page, 'in-level screen', shape.width, shape.height));
      await page.screenshot({ path: `${process.env.ORVANTA_WEB_SHOTS || '/tmp'}/orvanta-web-${shape.width}x${shape.height}.png` });
    } finally {
      await browser.close();
    }
    assert.deepEqual(problems, []);
  });
}
