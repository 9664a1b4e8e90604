// The web build in Debian's Chromium at a phone viewport (390 x 844, device scale 3, touch),
// served from 127.0.0.1: it loads, a run is played by taps on the canvas, a reload resumes
// the run from the browser's storage, both languages draw, storage faults are told to the
// player without losing the save, and the site plays offline once visited.
//
// usage: node browser_test.mjs SITE_DIR [--shots DIR] [--measure]
//   --shots DIR  keeps the phone screenshots (main-en.png, main-ja.png)
//   --measure    also plays for a minute and reports memory and idle CPU
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { chromium } from 'playwright-core';
import { serve } from './serve.mjs';

const argv = process.argv.slice(2);
const site = argv.find((a) => !a.startsWith('--') && argv[argv.indexOf(a) - 1] !== '--shots');
const shots = argv.includes('--shots') ? argv[argv.indexOf('--shots') + 1] : null;
const measure = argv.includes('--measure');
if (!site || !fs.existsSync(path.join(site, 'index.html'))) {
  console.error('usage: node browser_test.mjs SITE_DIR [--shots DIR] [--measure]');
  process.exit(2);
}

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

// ---------------------------------------------------------------- payload
const files = fs.readdirSync(site).filter((f) => fs.statSync(path.join(site, f)).isFile()).sort();
let raw = 0, gz = 0;
console.log('payload (bytes): file raw gzip');
for (const f of files) {
  const body = fs.readFileSync(path.join(site, f));
  const z = zlib.gzipSync(body, { level: 9 }).length;
  raw += body.length;
  gz += z;
  console.log(`  ${f.padEnd(22)} ${String(body.length).padStart(9)} ${String(z).padStart(9)}`);
}
console.log(`  ${'total'.padEnd(22)} ${String(raw).padStart(9)} ${String(gz).padStart(9)}`);
check(gz <= 2 * 1024 * 1024, `the whole site is at most 2 MB compressed (${(gz / 1048576).toFixed(2)} MB)`);

const server = await serve(site);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                        args: ['--no-sandbox'] });
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const errors = [];

async function open(context, query) {
  const page = await context.newPage();
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.goto(base + query);
  await page.waitForFunction(() => window.vaderez && window.vaderez.metrics.firstCompleteFrameMs !== null,
                             null, { timeout: 20000 });
  return page;
}
const run = (page, line) => page.evaluate((l) => window.vaderez.run(l), line);
const stateInt = async (page, field) => {
  const m = /= (-?\d+)/.exec(await run(page, `state ${field}`));
  return m ? Number(m[1]) : NaN;
};

// Tappable names on the screen, in the text front-end's listing ("[name] caption", "<name> what").
function targets(screen) {
  const out = [];
  for (const line of screen.split('\n')) {
    const m = /^[[<]([^\]>]+)[\]>](.*)$/.exec(line);
    if (m && !/\(disabled\)\s*$/.test(m[2])) out.push(m[1]);
  }
  return out;
}

// Taps a widget on the canvas where a player's finger would go.
async function tapOnCanvas(page, name) {
  const r = await page.evaluate((n) => window.vaderez.where(n), name);
  if (!r) return false;
  await page.touchscreen.tap(r.x + r.w / 2, r.y + r.h / 2);
  return true;
}

// A grid of average colours over the game's canvas: blank screens and equal screens show.
async function signature(page) {
  return page.evaluate(() => {
    const c = document.getElementById('game');
    const small = document.createElement('canvas');
    small.width = 30;
    small.height = 54;
    const x = small.getContext('2d');
    x.drawImage(c, 0, 0, small.width, small.height);
    return Array.from(x.getImageData(0, 0, small.width, small.height).data);
  });
}
const spread = (sig) => {
  let lo = 255, hi = 0;
  for (let i = 0; i < sig.length; i += 4) {
    const v = sig[i] + sig[i + 1] + sig[i + 2];
    lo = Math.min(lo, v);
    hi = Math.max(hi, v);
  }
  return hi - lo;
};
const differingCells = (a, b) => {
  let n = 0;
  for (let i = 0; i < a.length; i += 4)
    if (Math.abs(a[i] - b[i]) + Math.abs(a[i + 1] - b[i + 1]) + Math.abs(a[i + 2] - b[i + 2]) > 12) n++;
  return n;
};

try {
  // ------------------------------------------------------------ a run played by taps
  const ctx = await browser.newContext(phone);
  let page = await open(ctx, '?sw=0&lang=en&seed=1&scene=Main&area=0');
  const m = await page.evaluate(() => window.vaderez.metrics);
  console.log(`first frame ${m.firstFrameMs.toFixed(0)} ms, first complete frame ${m.firstCompleteFrameMs.toFixed(0)} ms after navigation`);
  check((await run(page, 'scene')).trim() === 'scene Main', 'the run scene is up');
  check(await page.evaluate(() => getComputedStyle(document.getElementById('game')).touchAction) === 'none',
        'the canvas takes touches itself (touch-action: none)');
  const startRoom = await stateInt(page, 'nowRoomID');
  let taps = 0;
  const order = ['hint', 'hintMarker', 'alert.close', 'yes', 'action0', 'action1', 'action3'];
  for (let i = 0; i < 40 && (await stateInt(page, 'nowRoomID')) < startRoom + 3; i++) {
    const shown = targets(await run(page, 'screen'));
    const name = order.find((n) => shown.includes(n));
    if (!name) {
      await run(page, 'wait 1');
      continue;
    }
    if (await tapOnCanvas(page, name)) taps++;
    await run(page, 'wait 2');
  }
  const tapMs = await page.evaluate(() => window.vaderez.metrics.firstTapMs);
  check(tapMs !== null, `taps on the canvas reach the game (first accepted ${tapMs === null ? '-' : tapMs.toFixed(0)} ms after navigation)`);
  const sound = await page.evaluate(() => ({
    state: Module.vzAudio && Module.vzAudio.ctx.state,
    clips: Module.vzAudio ? Object.keys(Module.vzAudio.clips) : [],
  }));
  check(sound.state === 'running' && sound.clips.includes('bgm Main/0') && sound.clips.some((k) => /^se /.test(k)),
        `the first tap unlocked the sound: music and effects were made (${sound.clips.join(', ')})`);
  const room = await stateInt(page, 'nowRoomID');
  check(room >= startRoom + 3, `${taps} taps walked from room ${startRoom} to room ${room}`);
  // The run keeps its place at the autosaves (a room without an encounter).
  const saved = Number((/= (-?\d+)/.exec(await run(page, 'pref NowRoomID')) || [0, NaN])[1]);
  check(saved > startRoom, `the run was saved on the way (room ${saved})`);
  const enSig = await signature(page);
  if (shots) await page.screenshot({ path: path.join(shots, 'web-run-en.png'), scale: 'css' });

  // ------------------------------------------------------------ reload resumes the run
  await page.close();
  page = await open(ctx, '?sw=0&lang=en&seed=2');
  check((await run(page, 'scene')).trim() === 'scene Main', 'after a reload the game opens on the interrupted run');
  const resumed = await stateInt(page, 'nowRoomID');
  check(resumed === saved, `the reload resumes in the saved room ${saved} (it is in room ${resumed})`);
  check(/= 1 \(int\)/.test(await run(page, 'pref Restart')), 'the browser storage holds the run');

  // A hidden tab runs no frames and no sound; back in view it goes on where it was.
  const hide = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await tapOnCanvas(page, targets(await run(page, 'screen'))[0]);  // something to animate, sound on
  await hide(true);
  const framesHidden = await page.evaluate(() => window.vaderez.metrics.frames);
  await page.waitForTimeout(1500);
  const hiddenState = await page.evaluate(() => ({ frames: window.vaderez.metrics.frames, audio: Module.vzAudio.ctx.state }));
  check(hiddenState.frames === framesHidden && hiddenState.audio !== 'running',
        `a hidden tab runs no frames (${hiddenState.frames - framesHidden}) and no sound (${hiddenState.audio})`);
  await hide(false);
  await page.waitForTimeout(300);
  check((await page.evaluate(() => window.vaderez.metrics.frames)) > framesHidden, 'the frames go on when it is shown again');

  // Turned to landscape, the portrait game is fitted again between side bars, sharp.
  await page.setViewportSize({ width: 844, height: 390 });
  await page.waitForTimeout(300);
  await run(page, 'wait 5');
  const some = targets(await run(page, 'screen'))[0];
  const fit = await page.evaluate((n) => {
    const c = document.getElementById('game');
    return { w: c.width, h: c.height, r: window.vaderez.where(n) };
  }, some);
  check(fit.w === 844 * 3 && fit.h === 390 * 3, `the canvas follows the rotation at the device pixel ratio (${fit.w} x ${fit.h})`);
  check(fit.r && fit.r.x >= (844 - 390 * 750 / 1334) / 2 - 1 && fit.r.x + fit.r.w <= (844 + 390 * 750 / 1334) / 2 + 1,
        `the widgets sit inside the letterboxed game (${some} at ${JSON.stringify(fit.r)})`);
  await page.close();

  // ------------------------------------------------------------ both languages draw
  const shotsCtx = await browser.newContext(phone);
  const screens = {};
  for (const lang of ['en', 'ja']) {
    const p = await open(shotsCtx, `?sw=0&memory=1&lang=${lang}&seed=1&scene=Main&area=0`);
    await run(p, 'wait 5');
    await p.waitForTimeout(100);
    screens[lang] = await signature(p);
    if (shots) await p.screenshot({ path: path.join(shots, `web-${lang}.png`), scale: 'css' });
    await p.close();
  }
  check(spread(screens.en) > 150 && spread(screens.ja) > 150, 'the English and Japanese screens are not blank');
  const diff = differingCells(screens.en, screens.ja);
  check(diff > 10, `the Japanese screen differs from the English one (${diff} of ${screens.en.length / 4} cells)`);
  check(spread(enSig) > 150, 'the played screen is not blank');
  await shotsCtx.close();

  // ------------------------------------------------------------ storage faults
  const faults = await browser.newContext(phone);
  {
    // A save that cannot be read is not overwritten; the player is told and offered choices.
    const damaged = 'vaderez-save 1\ni\tAreaID\t3\n';  // cut short
    const p = await faults.newPage();
    await p.goto(base + 'manifest.webmanifest');  // the origin, without the game running
    await p.evaluate((d) => localStorage.setItem('vaderez.save', d), damaged);
    await p.goto(base + '?sw=0&lang=en');
    await p.waitForSelector('#fatal:not([hidden])', { timeout: 20000 });
    const text = await p.textContent('#fatal-text');
    check(/damaged/.test(text) && /cut short/.test(text), 'a damaged save is reported with what is wrong');
    await p.waitForTimeout(300);
    check((await p.evaluate(() => localStorage.getItem('vaderez.save'))) === damaged, 'the damaged save is left as it was');
    await p.close();
  }
  {
    // Full storage: the player sees it, play goes on, and saving resumes once there is room.
    const p = await faults.newPage();
    await p.addInitScript(() => {
      const real = Storage.prototype.setItem;
      Storage.prototype.setItem = function (k, v) {
        if (window.__full) throw new DOMException('full', 'QuotaExceededError');
        return real.call(this, k, v);
      };
    });
    await p.goto(base + '?sw=0&lang=en&save=vaderez.save.quota&scene=Main&area=0&seed=3');
    await p.waitForFunction(() => window.vaderez && window.vaderez.metrics.firstCompleteFrameMs !== null);
    await p.evaluate(() => { window.__full = true; });
    await run(p, 'setpref QuotaProbe int 5');
    await run(p, 'wait 0.1');
    check(/full/.test(await p.textContent('#notice')) && !(await p.isHidden('#notice')), 'full storage is told to the player');
    await p.evaluate(() => { window.__full = false; });
    await p.waitForTimeout(3500);  // a failing store is retried every few seconds of real time
    await run(p, 'setpref QuotaProbe2 int 6');
    await run(p, 'wait 0.1');
    const stored = await p.evaluate(() => localStorage.getItem('vaderez.save.quota') || '');
    check(/QuotaProbe\t5/.test(stored) && /QuotaProbe2\t6/.test(stored) && (await p.isHidden('#notice')),
          'saving resumes with every write kept once there is room');
    await p.close();
  }
  {
    // Two tabs on one save: once another tab has written it, this one stops saving and says so.
    // Both start as a player does (a run started by hand is refused over a save's interrupted run).
    const q = '?sw=0&lang=en&save=vaderez.save.tabs&seed=4';
    const a = await open(faults, q);
    const b = await open(faults, q);
    await run(b, 'setpref FromB int 2');
    await run(b, 'wait 0.1');
    await a.waitForTimeout(200);
    await run(a, 'setpref FromA int 1');
    await run(a, 'wait 0.1');
    const stored = await a.evaluate(() => localStorage.getItem('vaderez.save.tabs') || '');
    check(/another tab/.test(await a.textContent('#notice')) && !(await a.isHidden('#notice')),
          'a tab whose save another tab wrote says so');
    check(/FromB\t2/.test(stored) && !/FromA/.test(stored), "that tab no longer writes over the other's save");
    await a.close();
    await b.close();
  }
  await faults.close();

  // ------------------------------------------------------------ the name on a phone
  // The page's field over the game's shows the current name, takes what the game keeps and
  // confirms by Enter, by a tap on the canvas beside it and when the keyboard goes away.
  const naming = await browser.newContext(phone);
  {
    const p = await open(naming, '?sw=0&memory=1&lang=en&seed=1&scene=Opning');
    await run(p, 'wait 1.1');
    await tapOnCanvas(p, 'skip');
    await run(p, 'wait 2.1');
    const field = () => p.evaluate(() => {
      const f = document.getElementById('name-field');
      return { shown: getComputedStyle(f).display !== 'none', focused: document.activeElement === f,
               value: f.value, placeholder: f.placeholder };
    });
    const stored = async () => (/= (.*) \(string\)/.exec(await run(p, 'pref PlayerName')) || [0, null])[1];
    const label = async () => (/^build\.name: (.*)$/m.exec(await run(p, 'screen')) || [0, null])[1];
    const note = async () => (/^build\.nameNote: (.*)$/m.exec(await run(p, 'screen')) || [0, ''])[1];
    const settle = async () => { await p.waitForTimeout(150); await run(p, 'wait 0.1'); };
    const open1 = async () => { await tapOnCanvas(p, 'name'); await p.waitForTimeout(100); };

    await open1();
    let f = await field();
    check(f.shown && f.focused && f.value === '' && f.placeholder === 'Ziredudar',
          `the field opens empty and focused, showing the current name (${JSON.stringify(f)})`);
    await p.keyboard.type('Mara');
    await p.keyboard.press('Enter');
    await settle();
    f = await field();
    check((await stored()) === 'Mara' && (await label()) === 'Mara' && !f.shown && !f.focused,
          `Enter confirms the name, the field goes and the label agrees (${await stored()}, ${await label()})`);

    await open1();
    check((await field()).placeholder === 'Mara', 'the field shows the name just taken');
    await p.keyboard.type('Tessaly');
    const r = await p.evaluate(() => window.vaderez.where('male'));
    await p.touchscreen.tap(r.x + r.w / 2, r.y - 100);  // on the window's title, above the field
    await settle();
    f = await field();
    check((await stored()) === 'Tessaly' && !f.shown && !f.focused,
          `a tap on the canvas beside the field confirms it and closes the keyboard (${await stored()})`);

    await open1();
    await p.keyboard.type('Zed');
    await p.evaluate(() => document.getElementById('name-field').blur());  // the system closed the keyboard
    await settle();
    check((await stored()) === 'Zed' && !(await field()).shown, `the keyboard closing confirms the name (${await stored()})`);

    // A keyboard closed by the back key leaves the field focused; the viewport growing back ends the entry.
    await open1();
    await p.keyboard.type('Kel');
    await p.setViewportSize({ width: 390, height: 500 });
    await p.waitForTimeout(200);
    await p.setViewportSize({ width: 390, height: 844 });
    await settle();
    check((await stored()) === 'Kel' && !(await field()).shown, `the viewport growing back confirms the name (${await stored()})`);

    await open1();
    await p.keyboard.type('ABCDEFGHIJKLMNOPQRST');
    f = await field();
    check(f.value === 'ABCDEFGHIJKLMNOP' && /At most 16 characters/.test(await note()),
          `input stops at 16 characters and says why (${f.value}: ${await note()})`);
    await p.evaluate(() => {
      const e = document.getElementById('name-field');
      e.value = 'Ann\uD800';
      e.dispatchEvent(new Event('input'));
    });
    f = await field();
    check(f.value === 'ABCDEFGHIJKLMNOP' && /not valid UTF-8/.test(await note()),
          `a lone surrogate is refused and what was typed stays (${JSON.stringify(f.value)}: ${await note()})`);
    await p.keyboard.press('Enter');
    await settle();
    check((await stored()) === 'ABCDEFGHIJKLMNOP' && (await label()) === 'ABCDEFGHIJKLMNOP',
          `the name kept is what the field showed (${await stored()})`);
    if (shots) await p.screenshot({ path: path.join(shots, 'web-name-en.png'), scale: 'css' });
    await p.close();
  }
  await naming.close();

  // ------------------------------------------------------------ offline after the first visit
  const offline = await browser.newContext(phone);
  {
    const p = await open(offline, '?lang=en&memory=1');
    await p.evaluate(() => navigator.serviceWorker.ready);
    await p.waitForTimeout(500);
    await offline.setOffline(true);
    await p.reload();
    const ok = await p.waitForFunction(() => window.vaderez && window.vaderez.metrics.firstCompleteFrameMs !== null,
                                       null, { timeout: 20000 }).then(() => true, () => false);
    check(ok, 'the site plays offline once visited');
    await p.close();
  }
  await offline.close();

  if (measure) await measureFigures();
  await ctx.close();
} catch (e) {
  console.log('FAIL ' + (e && e.stack || e));
  failures++;
}
check(errors.length === 0, `no script errors${errors.length ? ': ' + errors.join(' | ') : ''}`);
await browser.close();
server.close();
console.log(failures ? `${failures} check(s) failed` : 'all checks passed');
process.exit(failures ? 1 : 0);

// A minute of play by taps, then memory; CPU of every browser process (the renderer, the GPU,
// audio and the browser itself) over ten idle seconds: on a page just opened, on the run screen
// after playing (its music playing), and on an empty page for what Chromium costs by itself.
async function measureFigures() {
  const bcdp = await browser.newBrowserCDPSession();
  const cpu = async () => (await bcdp.send('SystemInfo.getProcessInfo')).processInfo.reduce((s, x) => s + x.cpuTime, 0);
  async function idle(p, label) {
    await p.waitForTimeout(6000);  // the run screen's opening fades end
    const frames = () => p.evaluate(() => (window.vaderez ? window.vaderez.metrics.frames : 0));
    const c0 = await cpu(), f0 = await frames(), w0 = Date.now();
    await p.waitForTimeout(10000);
    const c1 = await cpu(), f1 = await frames(), w1 = Date.now();
    console.log(`idle ${((w1 - w0) / 1000).toFixed(1)} s, ${label}: ${(100 * (c1 - c0) / ((w1 - w0) / 1000)).toFixed(2)} % of a core` +
                ` (${f1 - f0} game frames)`);
  }
  const e = await browser.newContext(phone);
  const blank = await e.newPage();
  await blank.goto(base + 'manifest.webmanifest');
  await idle(blank, 'an empty page');
  await e.close();

  const c = await browser.newContext(phone);
  const fresh = await open(c, '?sw=0&memory=1&lang=en&seed=5&scene=Main&area=0');
  await idle(fresh, 'the run screen just opened (no tap yet, so no sound)');
  await fresh.close();

  const p = await open(c, '?sw=0&memory=1&lang=en&seed=5&scene=Main&area=0');
  const until = Date.now() + 60000;
  const order = ['hint', 'hintMarker', 'alert.close', 'yes', 'action0', 'action1', 'action3'];
  while (Date.now() < until) {
    const shown = targets(await run(p, 'screen'));
    const name = order.find((n) => shown.includes(n));
    if (name) await tapOnCanvas(p, name);
    await p.waitForTimeout(900);
  }
  const cdp = await c.newCDPSession(p);
  await cdp.send('HeapProfiler.collectGarbage');
  await cdp.send('Performance.enable');
  const perf = Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((x) => [x.name, x.value]));
  await cdp.send('Performance.disable');
  const wasm = await p.evaluate(() => Module.HEAP8.buffer.byteLength);
  console.log(`after a minute of play: room ${await stateInt(p, 'nowRoomID')}, JS heap used ${(perf.JSHeapUsedSize / 1048576).toFixed(1)} MiB ` +
              `(of ${(perf.JSHeapTotalSize / 1048576).toFixed(1)} MiB), wasm memory ${(wasm / 1048576).toFixed(1)} MiB`);
  await idle(p, 'the run screen after a minute of play, its music playing');
  await c.close();
}
