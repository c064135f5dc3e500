// Plays the browser build (build-web/) in Debian's chromium, through the page only: its console
// (the game's log, with --report-controls naming every tappable control and its centre) and touches
// sent through the DevTools protocol.
//   node tests/web/web-test.mjs [build-web folder]
// Exit status 0 when every check held, 1 when one failed (the reason on stderr).
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';
import { launchBrowser, openGamePage, serve } from './support.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(process.argv[2] || path.join(here, '..', '..', 'build-web'));
const kStep = 120_000;      // ms for one step (a page load, a screen change)
const kAutoplay = 600_000;  // ms for the autoplayer to win course level 1 on a software renderer
let browser = null;

for (const f of ['index.html', 'page.js', 'army-training.js', 'army-training.wasm', 'army-training.data']) {
  if (!fs.existsSync(path.join(root, f))) fail(`${path.join(root, f)} is missing: run scripts/build-web.sh first`);
}

function fail(why) {
  console.error(`web test: FAILED: ${why}`);
  if (browser) browser.process()?.kill('SIGKILL');
  process.exit(1);
}
function step(what) { console.log(`web test: ${what}`); }

// What a phone downloads, compressed as a server would send it: kept under 15 MB.
{
  const kFiles = ['index.html', 'page.js', 'army-training.js', 'army-training.wasm', 'army-training.data'];
  const bytes = kFiles.reduce((sum, f) => sum + zlib.gzipSync(fs.readFileSync(path.join(root, f)), { level: 9 }).length, 0);
  if (bytes > 15 * 1024 * 1024) fail(`the download is ${(bytes / 1048576).toFixed(1)} MB compressed, over 15 MB`);
  step(`download: ${(bytes / 1048576).toFixed(2)} MB with gzip -9`);
}

const server = await serve(root);
const base = `http://127.0.0.1:${server.address().port}/index.html`;

// ---- the browser, with a profile of its own that outlives a killed browser
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'army-web-profile-'));
async function launch() {
  browser = await launchBrowser(profile, kAutoplay);
}

// Waits until the page has copied every store write to IndexedDB: its last "saving" has a "saved"
// after it.
async function storeSettled(q) {
  const end = Date.now() + kStep;
  for (;;) {
    const saving = q.lines.findLastIndex((l) => l.startsWith('store: saving'));
    const saved = q.lines.findLastIndex((l) => l.startsWith('store: saved'));
    if (saving >= 0 && saved > saving) return;
    if (Date.now() > end) fail('the page did not finish writing the store to IndexedDB');
    await new Promise((r) => setTimeout(r, 100));
  }
}

function openPage() {
  return openGamePage(browser, { width: 1280, height: 720 }, fail, kStep);
}

// A screenshot is "not blank" when it has many colours and no one colour fills nearly all of it;
// the page itself decodes the PNG.
async function checkNotBlank(p, name) {
  const png = await p.page.screenshot({ encoding: 'base64' });
  fs.writeFileSync(path.join(os.tmpdir(), `army-web-${name}.png`), Buffer.from(png, 'base64'));
  const stats = await p.page.evaluate(async (b64) => {
    const img = new Image();
    img.src = `data:image/png;base64,${b64}`;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const counts = new Map();
    for (let i = 0; i < d.length; i += 4 * 7) {
      const key = ((d[i] >> 3) << 10) | ((d[i + 1] >> 3) << 5) | (d[i + 2] >> 3);
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    const most = Math.max(...counts.values());
    return { colours: counts.size, topShare: most / (d.length / (4 * 7)) };
  }, png);
  if (stats.colours < 24 || stats.topShare > 0.9)
    fail(`the ${name} screenshot looks blank (${stats.colours} colours, one of them ${Math.round(stats.topShare * 100)}%)`);
  step(`${name} screenshot: ${stats.colours} colours, the commonest ${Math.round(stats.topShare * 100)}%`);
}

const kQuery = '?report-controls=1&ads=manual';
try {
  await launch();
  const start = Date.now();

  // 0. A query the game's options refuse is a clear error on the console and the page, not a crash.
  {
    const bad = await openPage();
    await bad.page.goto(base + '?autoplay=1&mode=9&colour=red');
    await bad.waitFor(/the query option "colour" is not one of/);
    await bad.waitFor(/^army-training: --mode/);
    await bad.page.waitForFunction(() => /options the game does not take/.test(document.getElementById('message').textContent),
                                   { timeout: kStep });
    step('a query with an option out of range is refused with a message');
    await bad.page.close();
  }

  // 1. A first visit: the consent panel, accepted by a touch; the menu; PLAY opens selection; a
  //    tapped level loads.
  let p = await openPage();
  await p.page.goto(base + kQuery);
  let mark = await p.tapControl('MainMenu');
  step('the consent panel appeared and a tap accepted it');
  const menu = await p.control('PlayButton', mark);
  await checkNotBlank(p, 'menu');
  mark = await p.tapControl('PlayButton', menu.index);
  mark = await p.tapControl('SelectModes:1', mark);
  step('PLAY opened the selection');
  const levelOne = await p.control('SelectLevel:1', mark);
  mark = await p.tap(levelOne.x, levelOne.y).then(() => p.lines.length);
  await p.control('PauseButtonPressed', mark);  // the level's own controls are up
  await new Promise((r) => setTimeout(r, 3000));
  await checkNotBlank(p, 'level');
  step('a tapped level loaded');
  await p.page.close();

  // 2. The autoplayer wins course level 1 in the page.
  p = await openPage();
  await p.page.goto(base + kQuery + '&autoplay=1&mode=1&level=1');
  const won = await p.waitFor(/^level 1: [0-9.]+ s of [0-9.]+ s/, 0, kAutoplay);
  await p.waitFor(/^autoplay finished with exit status 0/, won.index);
  await storeSettled(p);
  step(`the autoplayer won: ${won.line}`);

  // 3. A second tab cannot take the progress from the first.
  const second = await openPage();
  await second.page.goto(base + kQuery);
  await second.waitFor(/open in another tab/);
  step('a second tab plays without keeping progress, and says so');
  await second.page.close();
  await p.page.close();

  // 4. In a new page and after its reload: no consent panel, the course lock is 2 (level 2 open,
  //    level 3 closed).
  const checkProgress = async (q, when, from) => {
    const menuShown = await q.control('PlayButton', from);
    if (q.lines.slice(from).some((l) => /^controls:(?: |.*; )MainMenu /.test(l))) fail(`the consent panel came back ${when}`);
    let m = await q.tapControl('PlayButton', menuShown.index);
    m = await q.tapControl('SelectModes:1', m);
    const open = await q.control('SelectLevel:2', m);
    const report = q.lines[open.index];
    if (/(?::|;) SelectLevel:3 /.test(report)) fail(`level 3 is open ${when}: ${report}`);
    step(`${when}: no consent panel, course levels 1 and 2 open, 3 closed`);
  };
  p = await openPage();
  await p.page.goto(base + kQuery);
  await checkProgress(p, 'in a new page', 0);
  const beforeReload = p.lines.length;
  await p.page.reload();
  await checkProgress(p, 'after a reload', beforeReload);

  // 5. A killed browser keeps what was written.
  spawnSync('kill', ['-KILL', String(browser.process().pid)]);
  await new Promise((r) => setTimeout(r, 1000));
  await launch();
  p = await openPage();
  await p.page.goto(base + kQuery);
  await checkProgress(p, 'after the browser was killed', 0);

  step(`all checks held in ${Math.round((Date.now() - start) / 1000)} s`);
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
  process.exit(0);
} catch (e) {
  fail(e.stack || String(e));
}
