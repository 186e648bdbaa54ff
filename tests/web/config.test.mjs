// The platform bridge in the browser: the configuration client posts the facts form through the
// browser's fetch to orvanta-configserver on another origin (another port of 127.0.0.1), which
// lets the page read its answer only when its rules file names the page's origin. The answer
// here is the remote stop, which the game obeys 5 to 10 seconds later: a page whose origin the
// rules do not name cannot read it, and goes on.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { requireBrowser, launch, serve, openPage, firstFrame, state } from './harness.mjs';

await requireBrowser();
const here = dirname(fileURLToPath(import.meta.url));
const bin = dirname(resolve(process.env.ORVANTA_CLI || join(here, '../../build/bin/orvanta-cli')));
const configserver = join(bin, 'orvanta-configserver');
if (!existsSync(configserver)) throw new Error(`no orvanta-configserver in ${bin}: build the release preset first`);
const dir = mkdtempSync(join(tmpdir(), 'orvanta-config-'));
const server = await serve();
const pageOrigin = new URL(server.url).origin;
after(async () => {
  await server.close();
  rmSync(dir, { recursive: true, force: true });
});

// Starts the configuration server on a free port with `rules`; resolves with its url, the
// lines it logs and a stop function.
async function startConfigServer(rules) {
  const file = join(dir, `rules-${Date.now()}.txt`);
  writeFileSync(file, rules);
  const port = 20000 + Math.floor(Math.random() * 20000);
  const child = spawn(configserver, ['--rules', file, '--port', String(port), '--halt'], { stdio: ['ignore', 'pipe', 'pipe'] });
  const log = [];
  child.stderr.on('data', (d) => log.push(...String(d).split('\n').filter(Boolean)));
  child.stdout.on('data', (d) => log.push(...String(d).split('\n').filter(Boolean)));
  const url = `http://127.0.0.1:${port}/config`;
  for (let i = 0; i < 100; ++i) {
    try { await fetch(url, { method: 'OPTIONS' }); break; } catch { await new Promise((r) => setTimeout(r, 50)); }
  }
  return { url, log, stop: () => { child.kill('SIGTERM'); } };
}

async function run(rules) {
  const config = await startConfigServer(rules);
  const browser = await launch({ width: 480, height: 800 });
  try {
    await browser.context.addInitScript((url) => { window.orvantaSettings = { config_url: url }; }, config.url);
    const { page, problems } = await openPage(browser.context, server.url);
    await firstFrame(page);
    await page.waitForTimeout(13000);  // the stop comes 5 to 10 s after the answer
    return { log: config.log, ended: (await state(page)).ended, problems };
  } finally {
    await browser.close();
    config.stop();
  }
}

test('the page posts the facts through fetch and obeys an answer its origin may read', async () => {
  const r = await run(`cors_origin=${pageOrigin}\nserver_ad=false\n`);
  assert.ok(r.log.some((l) => /form from org\.orvanta\.burst .* \(17 fields\)/.test(l)), r.log.join('\n'));
  assert.equal(r.ended, true, 'the remote stop ended the game');
  assert.deepEqual(r.problems, []);
});

test('an answer the rules do not open to the page\'s origin is not read', async () => {
  const r = await run('cors_origin=https://elsewhere.example\nserver_ad=false\n');
  assert.ok(r.log.some((l) => /form from org\.orvanta\.burst/.test(l)), r.log.join('\n'));
  assert.equal(r.ended, false, 'the game goes on');
  // The browser says it blocked the answer; nothing else went wrong.
  assert.ok(r.problems.every((p) => /CORS|Access-Control|Failed to fetch|ERR_FAILED/.test(p)), r.problems.join('\n'));
});
