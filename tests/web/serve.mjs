// A static web server for the page, as any would serve it: the folder's files with their types,
// compressed with gzip when the browser accepts it, on 127.0.0.1 only. scripts/web --serve runs
// it; the browser tests start it in-process (startServer) with extra folders mounted beside the
// page's (a test's replay files).
//
//   node tests/web/serve.mjs FOLDER [PORT]
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { gzipSync } from 'node:zlib';
import { pathToFileURL } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.css': 'text/css',
  '.png': 'image/png', '.json': 'application/json', '.replay': 'text/plain; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
};

// A file's gzip, made once per version of the file (as servers keep their compressed copies).
const compressed = new Map();
function gzipOf(file, mtimeMs, body) {
  const known = compressed.get(file);
  if (known && known.mtimeMs === mtimeMs) return known.body;
  const made = gzipSync(body, { level: 9 });
  compressed.set(file, { mtimeMs, body: made });
  return made;
}

// Serves `root` at / and each of `mounts` ({'/fixtures/': folder}) at its prefix; resolves with
// {server, url, close()}. `log` receives one line per request ({path, status, bytes, sent}).
export function startServer(root, { port = 0, mounts = {}, log = null } = {}) {
  const folders = Object.entries(mounts).map(([prefix, dir]) => [prefix, resolve(dir)]);
  const server = createServer(async (req, res) => {
    const url = new URL(req.url, 'http://localhost');
    let path = decodeURIComponent(url.pathname);
    let base = resolve(root);
    for (const [prefix, dir] of folders) {
      if (path.startsWith(prefix)) { base = dir; path = path.slice(prefix.length - 1); break; }
    }
    if (path.endsWith('/')) path += 'index.html';
    const file = normalize(join(base, path));
    const answer = (status, body, headers = {}) => {
      res.writeHead(status, headers);
      res.end(body);
      if (log) log({ path: url.pathname, status, bytes: body ? body.length : 0 });
    };
    if (file !== base && !file.startsWith(base + sep)) return answer(403, 'outside the folder');
    try {
      const info = await stat(file);
      if (!info.isFile()) return answer(404, 'not found');
      let body = await readFile(file);
      const headers = { 'Content-Type': types[extname(file)] || 'application/octet-stream',
                        'Cache-Control': 'no-cache' };
      const raw = body.length;
      if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
        body = gzipOf(file, info.mtimeMs, body);
        headers['Content-Encoding'] = 'gzip';
      }
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
      if (log) log({ path: url.pathname, status: 200, bytes: raw, sent: body.length });
    } catch {
      answer(404, 'not found');
    }
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => {
      const url = `http://127.0.0.1:${server.address().port}/`;
      ok({ server, url, close: () => new Promise((done) => server.close(done)) });
    });
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [folder, port] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node serve.mjs FOLDER [PORT]');
    process.exit(2);
  }
  const { url } = await startServer(folder, { port: Number(port || 8000) });
  console.log(`Orvanta Burst: serving ${folder} at ${url} (Ctrl-C stops)`);
}
