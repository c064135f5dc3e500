// What the browser test and the screenshot maker share: a static server for build-web/ on the
// loopback address only, and Debian's chromium with WebGL 2 in software.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                 '.data': 'application/octet-stream' };

export async function serve(root) {
  const server = http.createServer((req, res) => {
    let name = '';
    try {
      name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    } catch {
      res.writeHead(400).end();
      return;
    }
    const file = path.join(root, name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
                         'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return server;
}

export function launchBrowser(profile, protocolTimeout) {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    protocolTimeout,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
           '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
           '--disable-backgrounding-occluded-windows', '--no-first-run', '--no-default-browser-check'],
  });
}

// A page with its console gathered; waitFor finds a line (matching a regular expression) at or
// after a given index, so that each step looks only at what came after the previous one.
// `fail(why)` ends the run; `stepMs` bounds each wait.
export async function openGamePage(browser, viewport, fail, stepMs) {
  const page = await browser.newPage();
  await page.setViewport({ ...viewport, hasTouch: true });
  const lines = [];
  page.on('console', (m) => {
    lines.push(m.text().replace(/^(info|warning|error): /, ''));  // the game log's level, not needed here
    if (process.env.WEB_TEST_VERBOSE) console.log(`  [page] ${m.text()}`);
  });
  page.on('pageerror', (e) => lines.push(`pageerror: ${e.message}`));
  const cdp = await page.createCDPSession();
  const waitFor = async (re, from = 0, timeout = stepMs) => {
    const end = Date.now() + timeout;
    for (;;) {
      for (let i = from; i < lines.length; ++i) {
        if (/^pageerror:|The game stopped|Aborted/.test(lines[i])) fail(`the page failed: ${lines[i]}`);
        const m = lines[i].match(re);
        if (m) return { index: i, match: m, line: lines[i] };
      }
      if (Date.now() > end) fail(`no console line matching ${re} within ${timeout / 1000} s; the last lines:\n  ${lines.slice(-15).join('\n  ')}`);
      await new Promise((r) => setTimeout(r, 100));
    }
  };
  // A control's centre as the screen stands at line `from` (the last report before it) or comes to
  // stand after it, once the reports have settled (panels slide in): the last report holding `name`
  // with no newer report for a while.
  const control = async (name, from = 0) => {
    const re = new RegExp(`^controls:(?: |.*; )${name} (\\d+),(\\d+)`);
    let start = from;
    for (let i = Math.min(from, lines.length) - 1; i >= 0; --i) {
      if (lines[i].startsWith('controls:')) { start = i; break; }
    }
    let found = await waitFor(re, start);
    for (;;) {
      await new Promise((r) => setTimeout(r, 500));
      let newer = null;
      for (let i = found.index + 1; i < lines.length; ++i) if (lines[i].startsWith('controls:')) newer = i;
      if (newer === null) break;
      found = await waitFor(re, newer);
    }
    return { x: Number(found.match[1]), y: Number(found.match[2]), index: found.index };
  };
  // A touch at (x, y) pixels of the game's canvas, wherever the page has placed and scaled it.
  const tap = async (cx, cy) => {
    const [left, top, scale] = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      return [r.left, r.top, r.width / c.width];
    });
    const x = left + cx * scale;
    const y = top + cy * scale;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
    await new Promise((r) => setTimeout(r, 80));
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  };
  const tapControl = async (name, from = 0) => {
    const c = await control(name, from);
    const mark = lines.length;
    await tap(c.x, c.y);
    return mark;
  };
  return { page, lines, waitFor, control, tap, tapControl };
}
