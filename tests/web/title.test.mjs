// The page loads in Chromium with nothing wrong in its console and draws the title page: its
// colours where the layout puts them, sharp on a screen of pixel ratio 2, following a turned
// phone. Escape and Backspace are the back key. A browser without WebGL gets a sentence instead
// of a blank page.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { requireBrowser, launch, serve, openPage, firstFrame, state, box, until, chromiumPath } from './harness.mjs';

await requireBrowser();
const server = await serve();
after(() => server.close());

// The colour of a page pixel, from a screenshot of the page as shown.
async function pixel(page, x, y) {
  return page.evaluate(async ({ x, y }) => {
    const canvas = document.getElementById('canvas');
    const r = canvas.getBoundingClientRect();
    const gl = canvas.getContext('webgl');
    // The drawing buffer is read right after a frame, before it is presented and cleared.
    return new Promise((resolve) => requestAnimationFrame(() => {
      const sx = canvas.width / r.width, sy = canvas.height / r.height;
      const px = new Uint8Array(4);
      gl.readPixels(Math.round((x - r.left) * sx), Math.round(canvas.height - (y - r.top) * sy), 1, 1,
                    gl.RGBA, gl.UNSIGNED_BYTE, px);
      resolve([px[0], px[1], px[2]]);
    }));
  }, { x, y });
}

test('the title page draws with no error in the console', async () => {
  const browser = await launch({ width: 390, height: 844, dpr: 2 });
  try {
    const { page, problems } = await openPage(browser.context, server.url);
    await firstFrame(page);
    await page.waitForTimeout(1500);  // the title's buttons have popped in
    assert.equal((await state(page)).screen, 'PageFirst');
    // Drawn at twice the CSS size: the drawing buffer follows the pixel ratio.
    const size = await page.evaluate(() => [canvas.width, canvas.height]);
    assert.deepEqual(size, [780, 1688]);
    // The play button is the green pill in the lower middle, on the sky's blue.
    const play = await box(page, 'play');
    assert.ok(play, 'the play button shows');
    assert.ok(play.y > 844 * 0.45 && play.y + play.h < 844 && play.x > 0 && play.x + play.w < 390,
              `play button at ${JSON.stringify(play)}`);
    const [r, g, b] = await pixel(page, play.x + play.w * 0.15, play.y + play.h * 0.5);
    assert.ok(g > 140 && g > r + 40 && g > b + 40, `the play button is green, not ${[r, g, b]}`);
    const [sr, sg, sb] = await pixel(page, 20, 20);
    assert.ok(sb > 180 && sb > sr + 40, `the sky is blue, not ${[sr, sg, sb]}`);
    assert.equal(await page.locator('#loader').isVisible(), false);
    // The phone turned: the drawing buffer and the game's view follow at once.
    await page.setViewportSize({ width: 844, height: 390 });
    await page.waitForTimeout(300);
    assert.deepEqual(await page.evaluate(() => [canvas.width, canvas.height]), [1688, 780]);
    assert.deepEqual(problems, []);
  } finally {
    await browser.close();
  }
});

test('Escape and Backspace are the back key: the level goes back to the map', async () => {
  const browser = await launch({ width: 480, height: 800 });
  try {
    const level = server.url + '?level=4,0,1,7';
    const { page, problems } = await openPage(browser.context, level);
    for (const key of ['Escape', 'Backspace']) {
      if (key === 'Backspace') await page.goto(level);
      await firstFrame(page);
      await until(page, (s) => s.screen === 'PageGame' && s.frames > 150, { what: 'the level' });
      await page.keyboard.press(key);
      await until(page, (s) => s.screen === 'PageMain', { what: `${key} back to the map` });
      // Backspace is the game's, not the browser's way back.
      assert.equal(new URL(page.url()).search, '?level=4,0,1,7');
    }
    assert.deepEqual(problems, []);
  } finally {
    await browser.close();
  }
});

test('without WebGL the page says so instead of going blank', async () => {
  const { chromium } = await import('playwright-core');
  const browser = await chromium.launch({ executablePath: chromiumPath, headless: true,
                                          args: ['--disable-webgl', '--disable-3d-apis', '--no-first-run'] });
  try {
    const page = await browser.newPage();
    await page.goto(server.url);
    await page.waitForTimeout(3000);
    const said = await page.locator('#status').textContent();
    assert.match(said, /needs WebGL/);
    assert.equal(await page.locator('#loader').isVisible(), true);
    // The game never started.
    assert.equal(await page.evaluate(() => !!(window.Module && Module.glint && Module.glint.firstFrame)), false);
  } finally {
    await browser.close();
  }
});
