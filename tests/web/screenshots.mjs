// Makes docs/web-phone.png (2340x1080) and docs/web-tablet.png (2048x1536): the browser build in
// chromium on a first visit, tapped through consent, menu and selection into course level 1 and
// caught a few seconds in; and docs/screens/web-course1-high-1280x720.png, the same after the settings
// panel was set to high graphics (the sun's shadow map, which a software renderer would otherwise
// turn off on its own).
//   node tests/web/screenshots.mjs [build-web folder]
// The pictures are then made smaller with pngquant and optipng when those are installed.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchBrowser, openGamePage, serve } from './support.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(process.argv[2] || path.join(here, '..', '..', 'build-web'));
const docs = path.join(here, '..', '..', 'docs');
const kShots = [
  { file: 'web-phone.png', width: 2340, height: 1080 },
  { file: 'web-tablet.png', width: 2048, height: 1536 },
  { file: 'screens/web-course1-high-1280x720.png', width: 1280, height: 720, high: true },
];

function fail(why) { throw new Error(why); }

const server = await serve(root);
const base = `http://127.0.0.1:${server.address().port}/index.html`;
let status = 0;
for (const shot of kShots) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'army-web-shot-'));
  const browser = await launchBrowser(profile, 300_000);
  try {
    const p = await openGamePage(browser, { width: shot.width, height: shot.height, isMobile: true }, fail, 120_000);
    await p.page.goto(`${base}?report-controls=1&ads=manual`);
    let mark = await p.tapControl('MainMenu');
    if (shot.high) {
      // Automatic, low, high: two taps on the graphics setting.
      await p.control('PlayButton', mark);
      mark = await p.tapControl('Open', mark);
      mark = await p.tapControl('NextQuality', mark);
      mark = await p.tapControl('NextQuality', mark);
      mark = await p.tapControl('Close', mark);
    }
    mark = await p.tapControl('PlayButton', mark);
    mark = await p.tapControl('SelectModes:1', mark);
    mark = await p.tapControl('SelectLevel:1', mark);
    await p.control('PauseButtonPressed', mark);
    await new Promise((r) => setTimeout(r, shot.high ? 12000 : 2500));
    const out = path.join(docs, shot.file);
    await p.page.screenshot({ path: out });
    for (const [tool, args] of [['pngquant', ['--force', '--skip-if-larger', '--output', out, '256', out]],
                                ['optipng', ['-quiet', '-o2', out]]])
      spawnSync(tool, args, { stdio: 'inherit' });
    console.log(`screenshots: ${out} (${Math.round(fs.statSync(out).size / 1024)} KB)`);
  } catch (e) {
    console.error(`screenshots: ${shot.file}: ${e.message}`);
    status = 1;
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}
server.close();
process.exit(status);
