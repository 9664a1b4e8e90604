// A static server for the site folder on 127.0.0.1 (scripts/web and the browser test), with
// validators (ETag, Last-Modified) as static hosts send them.
// usage: node serve.mjs SITE_DIR [PORT]   (port 0 picks a free one; the address is printed)
// The test also uses `maxAge` (a Cache-Control max-age, as many hosts set), `server.setRoot`
// (a deploy) and `server.requests` (every request: path, status, bytes sent).
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import crypto from 'node:crypto';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.woff2': 'font/woff2',
  '.svg': 'image/svg+xml', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

export function serve(root, port = 0, { maxAge = null, prefix = '/' } = {}) {
  root = path.resolve(root);
  const requests = [];
  const server = http.createServer((req, res) => {
    let p = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const entry = { path: p, status: 0, bytes: 0 };
    requests.push(entry);
    const end = (status, headers, body) => {
      entry.status = status;
      entry.bytes = body ? body.length : 0;
      res.writeHead(status, headers).end(body);
    };
    if (!p.startsWith(prefix)) {
      end(404, { 'content-type': 'text/plain' }, 'not found');
      return;
    }
    p = '/' + p.slice(prefix.length);
    if (p.endsWith('/')) p += 'index.html';
    const file = path.resolve(root, '.' + p);
    if (!file.startsWith(root + path.sep)) {
      end(403, {});
      return;
    }
    fs.readFile(file, (err, body) => {
      if (err) {
        end(404, { 'content-type': 'text/plain' }, 'not found');
        return;
      }
      const etag = '"' + crypto.createHash('sha1').update(body).digest('hex').slice(0, 20) + '"';
      const headers = { 'cache-control': maxAge === null ? 'no-cache' : `max-age=${maxAge}`, etag };
      if (req.headers['if-none-match'] === etag) {
        end(304, headers);
        return;
      }
      headers['content-type'] = types[path.extname(file)] || 'application/octet-stream';
      end(200, headers, body);
    });
  });
  server.requests = requests;
  server.setRoot = (dir) => { root = path.resolve(dir); };
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [root, port] = process.argv.slice(2);
  if (!root || !fs.existsSync(path.join(root, 'index.html'))) {
    console.error('usage: node serve.mjs SITE_DIR [PORT]  (SITE_DIR holds index.html)');
    process.exit(2);
  }
  const server = await serve(root, Number(port || 8080)).catch((e) => {
    console.error(`cannot serve on 127.0.0.1:${port || 8080}: ${e.code === 'EADDRINUSE' ? 'the port is in use (try --port N)' : e.message}`);
    process.exit(1);
  });
  console.log(`Vaderez is served at http://127.0.0.1:${server.address().port}/  (Ctrl-C stops)`);
}
