// The web build in Debian's Chromium at a phone viewport (390 x 844, device scale 3, touch),
// served from 127.0.0.1: it loads, a run is played by taps on the canvas, a reload resumes
// the run from the browser's storage, both languages draw, storage faults are told to the
// player without losing the save, and the site plays offline once visited. Also: every key
// of the README's list reaches the game, a name is typed and committed by Enter, every screen's
// targets are at least 44 CSS px at 320 x 568 and 390 x 844, a notice covers no target, a phone
// held sideways is asked to turn, an update behind a caching host is run whole on the second
// load, the first visit fetches each file once, and the video break wakes once a second.
//
// usage: node browser_test.mjs SITE_DIR [--shots DIR] [--measure]
//   --shots DIR  keeps the phone screenshots (main-en.png, main-ja.png)
//   --measure    also plays for a minute and reports memory and idle CPU
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { spawn, execFileSync } from 'node:child_process';
import os from 'node:os';
import { chromium } from 'playwright-core';
import { serve } from './serve.mjs';
import { accessibilityLoop } from './a11y_loop.mjs';

const argv = process.argv.slice(2);
const site = argv.find((a) => !a.startsWith('--') && !['--shots', '--only'].includes(argv[argv.indexOf(a) - 1]));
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
check(gz <= 1024 * 1024, `the whole site is at most 1 MB compressed (${(gz / 1048576).toFixed(2)} MB)`);

const server = await serve(site);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                        args: ['--no-sandbox'] });
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const small = { viewport: { width: 320, height: 568 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const only = argv.includes('--only') ? argv[argv.indexOf('--only') + 1] : null;  // one section, while working on it
const want = (section) => !only || only === section;
const errors = [];

async function open(context, query, root = base) {
  const page = await context.newPage();
  page.on('pageerror', (e) => errors.push(e.message));
  // The ranking server's refusals (a 422 for a save this test made by hand) are answers the
  // game shows, not script errors; the browser still logs each non-2xx response.
  page.on('console', (m) => {
    if (m.type() !== 'error') return;
    if (/^Failed to load resource/.test(m.text()) && /\/api\/v1\//.test((m.location() || {}).url || '')) return;
    errors.push(m.text());
  });
  await page.goto(root + query);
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

// A save that has been through the opening (a character, no tutorials, today's login bonus
// taken), under its own key, for the safe house's screens.
const clock = '2026-12-22T10:00:00';
async function openHome(context, key, extra = '', root = base) {
  const q = `?sw=0&lang=en&seed=1&clock=${clock}&save=${key}&scene=Home${extra}`;
  let page = await open(context, q, root);
  for (const l of ['setpref PlayerDataInstance int 1', 'setpref Tyutoreal0 int 1',
                   'setpref GetLoginBunasTime string 639335304000000000', 'setpref GrowPoints int 500', 'wait 0.1'])
    await run(page, l);
  await page.close();
  page = await open(context, q, root);
  await run(page, 'wait 4');
  return page;
}

// Every target of the screen takes taps over at least 44 x 44 CSS px on the page: the hit area
// the game reports is that large and on the screen, a tap on the middle of its art reaches it,
// and so does a tap anywhere within 21 px of the middle of its hit area (no neighbour closer
// than a finger takes them).
async function checkTargets(page, label) {
  const view = page.viewportSize();
  const names = [...new Set(targets(await run(page, 'screen')))];
  const bad = [];
  let checked = 0;
  for (const n of names) {
    const r = await page.evaluate((x) => window.vaderez.where(x), n);
    if (!r) continue;
    const cx = r.art.x + r.art.w / 2, cy = r.art.y + r.art.h / 2;
    const atCentre = await page.evaluate(([x, y]) => window.vaderez.hit(x, y), [cx, cy]);
    if (atCentre === null) continue;  // scrolled out of its list: not on the screen now
    // A row partly scrolled out of its list is scrolled in before it is tapped (targets never
    // overlap one another: the native layout check sees to that).
    if (atCentre === n) {
      const corners = [[r.art.x + 1, r.art.y + 1], [r.art.x + r.art.w - 1, r.art.y + 1],
                       [r.art.x + 1, r.art.y + r.art.h - 1], [r.art.x + r.art.w - 1, r.art.y + r.art.h - 1]];
      let whole = true;
      for (const c of corners) whole = whole && (await page.evaluate(([x, y]) => window.vaderez.hit(x, y), c)) === n;
      if (!whole) continue;
    }
    checked++;
    const problems = [];
    if (r.w < 43.5 || r.h < 43.5) problems.push(`hit area ${r.w.toFixed(1)} x ${r.h.toFixed(1)}`);
    if (r.x < -0.5 || r.y < -0.5 || r.x + r.w > view.width + 0.5 || r.y + r.h > view.height + 0.5)
      problems.push(`off the screen at ${r.x.toFixed(0)},${r.y.toFixed(0)}`);
    if (atCentre !== n) problems.push(`its art's middle reaches ${atCentre}`);
    const hx = r.x + r.w / 2, hy = r.y + r.h / 2;
    const others = new Set();
    for (const dx of [-21, 0, 21])
      for (const dy of [-21, 0, 21]) {
        const got = await page.evaluate(([x, y]) => window.vaderez.hit(x, y), [hx + dx, hy + dy]);
        if (got !== n) others.add(got);
      }
    if (others.size) problems.push(`taps beside its middle reach ${[...others].join(', ')}`);
    if (problems.length) bad.push(`${n}: ${problems.join(', ')}`);
  }
  check(bad.length === 0 && checked > 0,
        `${label} at ${view.width} x ${view.height}: ${checked} targets take taps over 44 x 44 CSS px of their own${bad.length ? ': ' + bad.join('; ') : ''}`);
}

try {
  if (only) {
    await sections();
    throw null;
  }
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

  await sections();
  if (measure) await measureFigures();
  await ctx.close();
} catch (e) {
  if (e !== null) {
    console.log('FAIL ' + (e && e.stack || e));
    failures++;
  }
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

// The phone checks beyond the first walk: keys, the name field, target sizes on every screen,
// notices, landscape, updates, the first visit's fetches and the video break's frames.
async function sections() {
  if (want('a11y'))
    for (const lang of ['en', 'ja']) await accessibilityLoop({ browser, phone, open, run, check, lang });
  if (want('keys')) {
    // Every key of the README's list, on the run screen as a player with a keyboard finds it.
    const c = await browser.newContext(phone);
    const p = await open(c, '?sw=0&memory=1&lang=en&seed=1&scene=Main&area=0');
    await run(p, 'wait 5');
    const keys = async (key) => {
      const before = await p.evaluate(() => window.vaderez.metrics.keys);
      await p.keyboard.press(key);
      await run(p, 'wait 1');
      return (await p.evaluate(() => window.vaderez.metrics.keys)) > before;
    };
    const taken = [];
    const shown = () => run(p, 'screen').then(targets);
    for (let i = 0; i < 6 && (await shown()).some((n) => n === 'hint' || n === 'alert.close' || n === 'yes'); i++)
      if (await keys('Enter')) taken.push('Enter');
    if ((await shown()).includes('bag') && await keys('i')) {
      if ((await shown()).includes('list.close')) taken.push('I');
      if (await keys('Escape') && !(await shown()).includes('list.close')) taken.push('Esc');
    }
    for (const [key, target] of [['1', 'action0'], ['2', 'action1'], ['3', 'action2'], ['4', 'action3']]) {
      const now = await run(p, 'screen');
      if (!targets(now).includes(target)) continue;
      if (await keys(key)) taken.push(key);
      for (let i = 0; i < 6 && targets(await run(p, 'screen')).some((n) => ['hint', 'alert.close', 'yes'].includes(n)); i++)
        await keys('Enter');
    }
    check(['Enter', 'I', 'Esc', '1'].every((k) => taken.includes(k)),
          `the keys reach the game (taken: ${taken.join(' ')})`);
    await p.close();

    // The name field: tapped on the canvas, typed into, committed by Enter.
    const n = await open(c, '?sw=0&memory=1&lang=en&seed=1&scene=Home');
    for (let i = 0; i < 10 && !targets(await run(n, 'screen')).includes('name'); i++) {
      if (targets(await run(n, 'screen')).includes('skip')) await run(n, 'tap skip');
      await run(n, 'wait 1');
    }
    const hasField = targets(await run(n, 'screen')).includes('name');
    if (hasField) {
      await tapOnCanvas(n, 'name');
      await n.waitForTimeout(100);
      const focused = await n.evaluate(() => document.activeElement && document.activeElement.id);
      await n.keyboard.type('Rin');
      await n.keyboard.press('Enter');
      await run(n, 'wait 1');
      const screen = await run(n, 'screen');
      check(focused === 'name-field' && /Rin/.test(screen),
            `a name typed on the page's field and Enter reach the game (focus ${focused})`);
    } else {
      check(false, 'the build window shows its name field');
    }
    await c.close();
  }

  if (want('targets')) {
    for (const size of [small, phone]) {
      const c = await browser.newContext(size);
      const tour = [
        ['the safe house', [], []],
        ['the shop', ['tap shop'], ['tap shop.close']],
        ['the help', ['tap help'], ['tap help.close']],
        ['the settings', ['tap settings'], ['tap settings.close']],
        ['the floors', ['tap door'], ['tap floor.close']],
        ['rest', ['tap bed'], ['tap no']],
        ['treatment', ['tap treat'], ['tap no']],
        ['repair', ['tap repair'], ['tap list.close']],
        ['a help page', ['tap help', 'tap help.topic0'], ['tap help.page.close', 'tap help.close']],
        ['the character', ['tap character'], []],
        ['the perks', ['tap slot0'], ['key escape']],
        ['the abilities', ['tap unit.abilities'], ['key escape', 'key escape']],
        ['the upgrades', ['tap upgrades'], ['tap power.close']],
        ['the item box', ['tap itemBox'], ['tap dialog.close']],
        ['alchemy', ['tap alchemy'], ['tap develop.close']],
        ['the perk machine', ['tap perkMachine'], ['tap no']],
        ['the bag', ['tap bag'], ['tap list.close']],
        ['the video break', ['tap shop', 'tap shop.video'], []],
      ];
      let p = await openHome(c, 'vaderez.save.tour');
      for (const [label, steps, back] of tour) {
        for (const l of steps) { await run(p, l); await run(p, 'wait 1'); }
        await p.waitForTimeout(150);  // the page's own strip under the settings comes with a frame
        await checkTargets(p, label);
        for (const l of back) { await run(p, l); await run(p, 'wait 1'); }
      }
      await p.close();
      p = await open(c, '?sw=0&memory=1&lang=en&seed=1&scene=Main&area=0');
      await run(p, 'wait 5');
      await checkTargets(p, "the run's first hint");
      for (let i = 0; i < 10; i++) {
        const modal = targets(await run(p, 'screen')).find((n) => ['hint', 'alert.close', 'hintMarker'].includes(n));
        if (!modal) break;
        await run(p, `tap ${modal}`);
        await run(p, 'wait 2');
      }
      await checkTargets(p, 'the run');
      await run(p, 'tap bag');
      await run(p, 'wait 1');
      await checkTargets(p, "the run's bag");
      await run(p, 'tap list.close');
      await run(p, 'tap help');
      await run(p, 'wait 1');
      await checkTargets(p, "the run's help");
      await c.close();
    }
  }

  if (want('notice')) {
    // Storage withheld (private mode): the notice sits under the game, covering no target, and
    // can be dismissed; the game takes the whole screen again.
    const c = await browser.newContext(small);
    const p = await c.newPage();
    await p.addInitScript(() => {
      Object.defineProperty(window, 'localStorage', { configurable: true, get() { throw new DOMException('denied', 'SecurityError'); } });
    });
    p.on('pageerror', (e) => errors.push(e.message));
    await p.goto(base + '?sw=0&lang=en&seed=1&scene=Main&area=0');
    await p.waitForFunction(() => window.vaderez && window.vaderez.metrics.firstCompleteFrameMs !== null, null, { timeout: 20000 });
    await run(p, 'wait 5');
    const bar = await p.evaluate(() => document.getElementById('notice').getBoundingClientRect().toJSON());
    const covered = [];
    for (const n of targets(await run(p, 'screen'))) {
      const r = await p.evaluate((x) => window.vaderez.where(x), n);
      if (r && r.art.y + r.art.h > bar.y + 0.5) covered.push(n);
    }
    check(!(await p.isHidden('#notice')) && bar.height > 0 && covered.length === 0,
          `the storage notice sits under the game and covers no target${covered.length ? ': ' + covered.join(', ') : ''}`);
    const before = await p.evaluate(() => document.getElementById('game').getBoundingClientRect().height);
    await p.click('.notice-close');
    await p.waitForTimeout(200);
    const after = await p.evaluate(() => document.getElementById('game').getBoundingClientRect().height);
    check((await p.isHidden('#notice')) && after > before && after === 568,
          `a notice that cannot change is dismissed, and the game has the screen again (${before} -> ${after} px)`);
    await c.close();
  }

  if (want('landscape')) {
    // A phone held sideways is asked to turn; a tablet sideways keeps the letterboxed game.
    const cases = [
      ['a phone', { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true }, true],
      ['a tablet', { viewport: { width: 1180, height: 820 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true }, false],
      ['a desktop', { viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 }, false],
    ];
    for (const lang of ['en', 'ja'])
      for (const [what, size, asked] of cases) {
        if (lang === 'ja' && !asked) continue;
        const c = await browser.newContext(size);
        const p = await open(c, `?sw=0&memory=1&lang=${lang}`);
        const shown = await p.isVisible('#upright');
        const text = await p.textContent('#upright-text');
        check(shown === asked && (lang === 'ja' ? /縦向き/.test(text) : /upright/.test(text)),
              `${what} in landscape (${lang}) ${asked ? 'is asked to turn upright' : 'shows the game'}`);
        await c.close();
      }
  }

  if (want('loading')) {
    // On a slow line the splash counts the bytes as they come.
    const c = await browser.newContext(phone);
    const p = await c.newPage();
    const cdp = await c.newCDPSession(p);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 100, downloadThroughput: 4e6 / 8, uploadThroughput: 1e6 / 8 });
    const seen = new Set();
    await p.goto(base + '?sw=0&memory=1&lang=en', { waitUntil: 'commit' });
    for (let i = 0; i < 400; i++) {
      const t = await p.evaluate(() => {
        const s = document.getElementById('splash-status');
        return window.vaderez ? null : s && s.textContent;
      }).catch(() => '');
      if (t === null) break;
      if (/\d/.test(t)) seen.add(t);
      await p.waitForTimeout(25);
    }
    const counts = [...seen].map((t) => /([\d,]+) \/ ([\d,]+) KB/.exec(t)).filter(Boolean).map((m) => Number(m[1].replace(/,/g, '')));
    check(counts.length >= 2 && counts[counts.length - 1] > counts[0],
          `loading on a slow line counts the bytes (${[...seen].slice(0, 2).join(' … ')} … ${[...seen].slice(-1)})`);
    await c.close();
  }

  if (want('transfer')) {
    // With the settings open: whether the browser keeps the save, and export and import. An
    // import is checked as an opened save is; a refused one changes nothing.
    const c = await browser.newContext({ ...phone, acceptDownloads: true });
    const key = 'vaderez.save.transfer';
    const p = await openHome(c, key);
    await run(p, 'tap settings');
    await run(p, 'wait 1');
    const status = await p.textContent('#tools-status');
    check(!(await p.isHidden('#tools')) && /keeps the save|may clear/.test(status),
          `the settings say whether the browser keeps the save (${status})`);
    // The save's file: its record (without the link to its history), then its history.
    const [download] = await Promise.all([p.waitForEvent('download'), p.click('#save-export')]);
    const exported = fs.readFileSync(await download.path(), 'utf8');
    const stored = await p.evaluate((k) => localStorage.getItem(k), key);
    const plain = stored.replace(/^h\t.*\n/m, '');
    const historyOf = (file) => file.slice(file.indexOf('\nhistory\t') + 1).replace(/^.*\n/, '');
    check(plain !== stored && exported.startsWith(plain + 'history\t') && /GrowPoints\t500/.test(exported) &&
          /^[0-9a-f]{8} \d+ vaderez-recording 2\n/.test(historyOf(exported)),
          `the export is the stored save and its history (${download.suggestedFilename()})`);
    const [vzr] = await Promise.all([p.waitForEvent('download'), p.click('#history-export')]);
    const history = fs.readFileSync(await vzr.path(), 'utf8');
    check(/\.vzr$/.test(vzr.suggestedFilename()) && history.startsWith(historyOf(exported)) && / session version=/.test(history),
          `"Export the history" downloads it as a recording (${vzr.suggestedFilename()}, ${history.length} bytes)`);
    const importing = async (name, text) => {
      const [chooser] = await Promise.all([p.waitForEvent('filechooser'), p.click('#save-import')]);
      await chooser.setFiles({ name, mimeType: 'text/plain', buffer: Buffer.from(text) });
    };
    const refusals = [
      ['cut short', plain.slice(0, plain.length - 6), /cut short/],
      ['an unusable value', exported.replace(/\ni\tGrowPoints\t500\n/, '\ni\tGrowPoints\t-7\n'), /GrowPoints/],
    ];
    for (const [what, text, says] of refusals) {
      await importing(`${what}.txt`, text);
      await p.waitForFunction(() => document.getElementById('tools-message').textContent !== '', null, { timeout: 5000 });
      const msg = await p.textContent('#tools-message');
      await p.evaluate(() => { document.getElementById('tools-message').textContent = ''; });
      const now = await p.evaluate((k) => localStorage.getItem(k), key);
      check(/Not imported/.test(msg) && says.test(msg) && now === stored && (await run(p, 'scene')).trim() === 'scene Home',
            `an import that is ${what} is refused and the save kept (${msg.split('\n')[0]})`);
    }
    const ready = () => p.waitForFunction(() => window.vaderez && window.vaderez.metrics.firstCompleteFrameMs !== null, null, { timeout: 20000 });
    const exportHistory = () => p.evaluate(() => Module.UTF8ToString(Module._vz_export_history()));
    // An edited save is taken, but not the history, which no longer leads to it: the save's
    // history starts again from it.
    const other = exported.replace(/\ni\tGrowPoints\t500\n/, '\ni\tGrowPoints\t777\n');
    await Promise.all([p.waitForEvent('load'), importing('good.txt', other)]);
    await ready();
    const grow = /= (-?\d+)/.exec(await run(p, 'pref GrowPoints'));
    const aside = await p.evaluate((k) => Object.keys(localStorage).filter((x) => x.startsWith(k + '.before-import-')).map((x) => localStorage.getItem(x)), key);
    check(grow && grow[1] === '777' && aside.length === 1 && aside[0].startsWith(plain + 'history\t'),
          `a good import replaces the save, the old one kept aside with its history (GrowPoints ${grow && grow[1]})`);
    const restarted = await exportHistory();
    check(/^[^\n]*\n[^\n]* session version=[^\n]* start=dump\n/.test(restarted) && !restarted.includes(historyOf(exported).split('\n')[1]),
          'the edited save\'s history starts again from a dump of it');
    // The export as it was brings its history back with it.
    await run(p, 'wait 4');
    await run(p, 'tap settings');
    await run(p, 'wait 1');
    await p.waitForSelector('#tools:not([hidden])', { timeout: 5000 });
    const told = await p.textContent('#tools-message');
    check(/imported, but its history was left out.*edited/.test(told), `the page says why the history was left out (${told})`);
    await Promise.all([p.waitForEvent('load'), importing('same.txt', exported)]);
    await ready();
    const back = await exportHistory();
    check(/= 500 \(int\)/.test(await run(p, 'pref GrowPoints')) && back.startsWith(history) && / start=continued /.test(back.slice(history.length)),
          `an import brings the save's history, which goes on from it (${back.length} bytes)`);
    await c.close();
  }

  if (want('history')) await historyRoundTrip();
  if (want('update')) await updateBehindACache();
  if (want('video')) {
    // The video break shows a count that changes once a second: the page runs a frame for each
    // change and sleeps between them.
    const c = await browser.newContext(phone);
    const p = await openHome(c, 'vaderez.save.video');
    await run(p, 'tap shop');
    await run(p, 'wait 1');
    const clockTaps = await tapOnCanvas(p, 'shop.video');
    await p.waitForTimeout(1500);  // the shop's own fades end
    const m0 = await p.evaluate(() => ({ f: window.vaderez.metrics.frames, d: window.vaderez.metrics.draws, t: performance.now() }));
    await p.waitForTimeout(5000);
    const m1 = await p.evaluate(() => ({ f: window.vaderez.metrics.frames, d: window.vaderez.metrics.draws, t: performance.now(),
                                         up: !!window.vaderez.where('video.close') }));
    const secs = (m1.t - m0.t) / 1000;
    const frames = m1.f - m0.f, draws = m1.d - m0.d;
    console.log(`video break: ${(frames / secs).toFixed(1)} frames/s, ${(draws / secs).toFixed(1)} draws/s over ${secs.toFixed(1)} s`);
    // Frames are counted, not timed: the break's count and the shop's own once-a-second
    // countdown under it each wake the page, so at most two a second, however slow the machine.
    check(clockTaps && m1.up && frames <= 2 * Math.ceil(secs) + 2 && draws <= frames,
          `the video break runs ${frames} frames and ${draws} draws in ${secs.toFixed(1)} s of its countdown`);
    await c.close();
  }
  if (want('ranking')) await sharedRanking();
}

// The shared ranking from a local server (scripts/web passes VADEREZ_SERVER and VADEREZ_BINARY,
// the native build's): real plays' exported histories are submitted to it, the site is built
// with the server's address (another origin: CORS), and the safe house's ranking window shows
// the server's names and scores, marked as shared; with the server stopped it says it cannot
// reach it and the game plays on.
async function sharedRanking() {
  const serverBin = process.env.VADEREZ_SERVER;
  const gameBin = process.env.VADEREZ_BINARY || (serverBin && path.join(path.dirname(serverBin), 'vaderez'));
  if (!serverBin || !fs.existsSync(serverBin) || !fs.existsSync(gameBin)) {
    check(false, 'the ranking section needs VADEREZ_SERVER and VADEREZ_BINARY (the native build\'s; scripts/web passes them)');
    return;
  }
  const repo = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vaderez-web-ranking-'));
  let board = null, siteServer = null;
  try {
    const startBoard = (port) => {
      board = spawn(serverBin, ['--port', String(port), '--db', `sqlite:${path.join(work, 'board.db')}`],
                    { stdio: ['ignore', 'pipe', 'inherit'] });
      return new Promise((resolve, reject) => {
        let out = '';
        board.stdout.on('data', (d) => {
          out += d;
          const m = /listening on (http:\/\/[\d.]+:\d+)/.exec(out);
          if (m) resolve(m[1]);
        });
        board.on('exit', (code) => reject(new Error(`vaderez-server ended (${code}) before listening`)));
        setTimeout(() => reject(new Error('vaderez-server did not listen within 60 s')), 60000);
      });
    };
    const stopBoard = async () => {
      const b = board;
      board = null;
      b.kill('SIGTERM');
      if (b.exitCode === null) await new Promise((resolve) => b.once('exit', resolve));
    };
    const api = await startBoard(0);
    // A real play (as the server's own API test makes them) on a save of its own: its exported
    // history and the best progress the save holds.
    const play = (name, seed) => {
      const save = path.join(work, `${name}.db`), out = path.join(work, `${name}.vzr`);
      execFileSync(gameBin, ['--clock', clock, '--lang', 'en', '--save', save, '--bot', '150', '--seed', String(seed),
                             '--scene', 'Main', '--area', '5'], { stdio: 'ignore', timeout: 300000 });
      execFileSync(gameBin, ['--save', save, '--export-history', out], { stdio: 'ignore', timeout: 60000 });
      const score = /= (\d+)/.exec(execFileSync(gameBin, ['--save', save, '--script', '-'],
                                                { input: 'pref Score\n', timeout: 60000 }).toString());
      return { body: fs.readFileSync(out), score: score ? Number(score[1]) : 0 };
    };
    // Real plays (as the server's own API test makes them), each a save of its own.
    // All plays first: a slow one (a sanitizer build) must not outlast the server's keep-alive
    // between two submissions on one connection.
    const seeds = [play('a', 7), play('b', 8), play('c', 9)];
    const later = play('d', 10), again = play('e', 11);
    const ranked = [];
    for (const h of seeds) {
      const res = await fetch(`${api}/api/v1/scores`, { method: 'POST', body: h.body,
                                                        headers: { 'Content-Type': 'application/octet-stream' } });
      const j = await res.json();
      if (res.status === 201) ranked.push({ name: j.name, score: j.score });
      else console.log(`  submission: ${res.status} ${j.reason}`);
    }
    check(ranked.length === 3, `the local server ranks three real plays (${ranked.map((r) => `${r.name} ${r.score}`).join(', ')})`);

    // The site as the build makes it with the setting: its settings file and its service worker.
    const copy = path.join(work, 'site');
    fs.mkdirSync(copy);
    for (const f of fs.readdirSync(site)) if (fs.statSync(path.join(site, f)).isFile()) fs.copyFileSync(path.join(site, f), path.join(copy, f));
    const webDir = path.join(repo, 'src/frontends/web');
    execFileSync('python3', [path.join(webDir, 'make_site_config.py'), path.join(copy, 'site-config.js'), api]);
    execFileSync('python3', [path.join(webDir, 'make_service_worker.py'), copy, path.join(webDir, 'site/sw.js.in'), path.join(copy, 'sw.js')]);
    siteServer = await serve(copy);
    const root = `http://127.0.0.1:${siteServer.address().port}/`;

    // The window's text once `ok` holds for it (the answers come in the background).
    const rankingText = async (page, ok) => {
      let text = '';
      for (let i = 0; i < 300; i++) {
        const screen = await run(page, 'screen');
        text = screen.split('\n').filter((l) => /^ranking\.(title|board):/.test(l)).join('\n');
        if (ok(text)) break;
        await run(page, 'wait 1');
        await page.waitForTimeout(250);
      }
      return text;
    };
    const openRanking = async (page) => {
      await run(page, 'setpref Score int 3');  // a best progress to submit
      await tapOnCanvas(page, 'ranking');   // signs in
      await run(page, 'wait 3');
      await tapOnCanvas(page, 'ranking');   // the board
      await run(page, 'wait 1');
    };
    const c = await browser.newContext(phone);
    const p = await openHome(c, 'vaderez.save.ranking', '', root);
    await openRanking(p);
    const shown = (t) => ranked.length > 0 && ranked.every((r) => t.includes(String(r.score)) && t.includes(r.name));
    let text = await rankingText(p, shown);
    check(shown(text) && /\(shared ranking\)/.test(text) && text.includes(api),
          `the ranking window shows the server's board, marked as shared:\n${text}`);
    // Best first, as the server ranks them: the rows' scores and names in order.
    const rows = [...text.matchAll(/\d+\.\s+(\d+)(?:\[-\])?\s+(.+?)\s+\d{4}-\d\d-\d\d/g)].map((m) => `${m[1]} ${m[2]}`);
    const best = [...ranked].sort((x, y) => y.score - x.score).map((r) => `${r.score} ${r.name}`);
    check(rows.join(', ') === best.join(', '), `the shared board is listed best first (${rows.join(', ')})`);
    // Until the web store keeps the save's history there is nothing to check a score by; once it
    // does, the history goes to the server (this save's was edited by the test, so it is refused).
    const told = (t) => /not sent: this save keeps no history|not ranked: |your best: rank /.test(t);
    text = await rankingText(p, told);
    check(told(text), 'the window says what became of the submission');
    // The page's queue sends a history as the game hands it over (from another origin: CORS),
    // in the background; the window shows the rank the server gave.
    const submit = (page, h) => page.evaluate(([url, body, score]) => Module.vzRanking.submit(url, new Uint8Array(body), score),
                                              [api, [...h.body], h.score]);
    const posts = [];
    p.on('request', (r) => { if (r.method() === 'POST' && r.url().includes('/api/v1/scores')) posts.push(r); });
    await submit(p, later);
    const rankedNote = (t) => /your best: rank \d+/.test(t);
    text = await rankingText(p, rankedNote);
    check(rankedNote(text), `a history the page submits is ranked:\n${text}`);
    const sent = posts.map((r) => `${r.headers()['content-encoding'] || 'plain'} ${(r.postDataBuffer() || []).length}`);
    check(posts.length > 0 && posts.every((r) => r.headers()['content-encoding'] === 'gzip' &&
                                                 (r.postDataBuffer() || []).length < later.body.length),
          `the page sends the history gzip-compressed (${later.body.length} bytes as: ${sent.join(', ')})`);
    await tapOnCanvas(p, 'ranking.close');
    await run(p, 'wait 1');
    await p.close();

    // The server stopped: the window says so and shows this device's best; the game plays on.
    await stopBoard();
    const logged = errors.length;
    const q = await openHome(c, 'vaderez.save.ranking-offline', '', root);
    await openRanking(q);
    const unreachable = (t) => /cannot reach the ranking server/.test(t);
    text = await rankingText(q, unreachable);
    check(unreachable(text) && /\(shared ranking\)/.test(text), `without its server the window says it cannot reach it:\n${text}`);
    // A submission meanwhile waits, and is sent once the server is back (on the same address).
    await submit(q, again);
    const waiting = (t) => /offline; sending again later/.test(t);
    text = await rankingText(q, waiting);
    check(waiting(text), `a submission while the server is away waits:\n${text}`);
    await startBoard(new URL(api).port);
    const back = (t) => rankedNote(t) && ranked.every((r) => t.includes(r.name)) && !unreachable(t);
    text = await rankingText(q, back);
    check(back(text), `it is sent when the server is back, and the board shows again:\n${text}`);
    await stopBoard();
    await tapOnCanvas(q, 'ranking.close');
    await run(q, 'wait 1');
    check(!/ranking\.board:/.test(await run(q, 'screen')) && targets(await run(q, 'screen')).includes('ranking'),
          'the window closes and the safe house plays on');
    await q.close();
    await c.close();
    // The browser logs each refused connection to the stopped server: those are expected.
    errors.splice(logged, errors.length - logged, ...errors.slice(logged).filter((e) => !/ERR_CONNECTION_REFUSED/.test(e)));
  } finally {
    if (board) board.kill('SIGTERM');
    if (siteServer) siteServer.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
}

// The save's history, from the browser to the native verifier: a new save played by taps, keys
// and a typed name, reloaded in the middle, exported; `vaderez --replay FILE --verify` (the native
// build, VADEREZ_NATIVE) plays each export back into a new file, which must hold the web save's
// keys and values, key by key.
async function historyRoundTrip() {
  const os = await import('node:os');
  const { spawnSync } = await import('node:child_process');
  const native = process.env.VADEREZ_NATIVE;
  if (!native || !fs.existsSync(native)) {
    check(false, `the native verifier is given (VADEREZ_NATIVE=${native || ''}; scripts/web --test sets it)`);
    return;
  }
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'vaderez-history-'));
  const c = await browser.newContext(phone);
  const key = 'vaderez.save.rounds';
  const q = `?sw=0&lang=en&seed=7&clock=${clock}&save=${key}`;
  const exportHistory = (p) => p.evaluate(() => Module.UTF8ToString(Module._vz_export_history()));
  // A store's keys and values as "KEY TYPE VALUE" (a float by its bits): the web save's from its
  // record, the replayed native save's from its SQLite file.
  const webStore = (p) => p.evaluate((k) => localStorage.getItem(k), key).then((record) => {
    const out = [];
    const text = (v) => v.replace(/\\(.)/g, (m, c) => ({ t: '\t', n: '\n', r: '\r' })[c] || c);
    for (const line of record.split('\n')) {
      const m = /^([ifs])\t([^\t]*)\t(.*)$/.exec(line);
      if (!m) continue;
      const v = m[1] === 'f' ? new Uint32Array(new Float32Array([Number(m[3])]).buffer)[0] : m[1] === 'i' ? Number(m[3]) : text(m[3]);
      out.push(`${text(m[2])} ${m[1]} ${v}`);
    }
    return out.sort();
  });
  const nativeStore = (db) => {
    const r = spawnSync('sqlite3', ['-json', db, 'SELECT key, type, ival, sval FROM prefs'], { encoding: 'utf8' });
    if (r.status !== 0) return [`(sqlite3: ${(r.stderr || r.error || '').toString().trim()})`];
    return JSON.parse(r.stdout || '[]').map((row) => `${row.key} ${'ifs'[row.type]} ${row.type === 1 ? row.ival >>> 0 : row.type === 0 ? row.ival : row.sval}`).sort();
  };
  // Plays the export natively into a new save, which must hold the web save's keys and values.
  const verify = (label, recording, want) => {
    const file = path.join(tmp, `${label}.vzr`), db = path.join(tmp, `${label}.db`);
    fs.writeFileSync(file, recording);
    const r = spawnSync(native, ['--replay', file, '--verify', '--save', db], { encoding: 'utf8' });
    check(r.status === 0, `${label}: the native verifier plays the web's history back (${(r.stdout + r.stderr).trim()})`);
    const got = nativeStore(db);
    const missing = want.filter((x) => !got.includes(x)), extra = got.filter((x) => !want.includes(x));
    check(want.length > 5 && missing.length === 0 && extra.length === 0,
          `${label}: the replayed save holds the web save's ${want.length} keys, value for value` +
          (missing.length + extra.length ? ` (web only: ${missing.join('; ')}; native only: ${extra.join('; ')})` : ''));
  };
  // Taps whatever the screen offers, in a fixed order of preference, as a player might.
  const play = async (p, rounds) => {
    const order = ['skip', 'yes', 'ok', 'alert.close', 'hint', 'hintMarker', 'male', 'start', 'action0', 'action1', 'action3'];
    for (let i = 0; i < rounds; i++) {
      const shown = targets(await run(p, 'screen'));
      const name = order.find((n) => shown.includes(n));
      if (name) await tapOnCanvas(p, name);
      await run(p, 'wait 1.5');
    }
  };
  try {
    let p = await open(c, q);
    await run(p, 'wait 2');
    await play(p, 3);
    // The name, typed on the page's own field and confirmed by Enter.
    if (await tapOnCanvas(p, 'name')) {
      await p.waitForTimeout(100);
      await p.keyboard.type('Mara');
      await p.keyboard.press('Enter');
      await p.waitForTimeout(100);
    }
    await play(p, 4);
    await p.keyboard.press('Enter');
    await p.keyboard.press('Digit1');
    await run(p, 'wait 1');
    const name = (await run(p, 'pref PlayerName')).trim();
    check(/= Mara \(string\)/.test(name), `the name typed on the page is in the save (${name})`);
    const first = await exportHistory(p);
    check(first.startsWith('') && !first.startsWith('!') && / session version=.* start=new/.test(first), `the history is exported (${first.length} bytes)`);
    verify('before the reload', first, await webStore(p));

    // A reload in the middle: the history goes on from the store the first session left.
    await p.close();
    p = await open(c, q);
    await run(p, 'wait 2');
    await play(p, 5);
    await p.keyboard.press('Digit1');
    await run(p, 'wait 1');
    const second = await exportHistory(p);
    const sessions = (second.match(/ session version=/g) || []).length;
    check(second.startsWith(first) && sessions === 2 && / start=continued store=/.test(second),
          `after a reload the history continues the first session's (${sessions} sessions, ${second.length} bytes)`);
    verify('after the reload', second, await webStore(p));
    const chunks = await p.evaluate((k) => Object.keys(localStorage).filter((x) => x.startsWith(k + '.history.')), key);
    check(chunks.length >= 1 && /\nh\t/.test(await p.evaluate((k) => localStorage.getItem(k), key)),
          `the history is kept beside the record, which names it (${chunks.join(', ')})`);
    await p.close();

    // A commit whose chunk landed but whose record did not (the page died between the two
    // writes): the next opening cuts the chunk back to what the record names.
    const last = chunks.sort().pop();
    const page0 = await c.newPage();
    await page0.goto(base + 'manifest.webmanifest');
    const full = await page0.evaluate((k) => localStorage.getItem(k), last);
    await page0.evaluate(([k, v]) => localStorage.setItem(k, v + '00000000 9 @1 key 1\n'), [last, full]);
    await page0.close();
    p = await open(c, q);
    const third = await exportHistory(p);
    check(third.startsWith(second) && !third.includes('@1 key 1\n') && (third.match(/ session version=/g) || []).length === 3,
          'a chunk written without its record is cut back to what the record names');
    await p.close();
    // The other way round (a browser that kept the record but lost its chunk): the chain is
    // broken, which the page says, and the history starts again from a dump of the save.
    const page1 = await c.newPage();
    const warnings = [];
    page1.on('console', (m) => { if (m.type() === 'warning') warnings.push(m.text()); });
    await page1.goto(base + 'manifest.webmanifest');
    await page1.evaluate((k) => localStorage.setItem(k, localStorage.getItem(k).slice(0, -50)), last);
    await page1.goto(base + q);
    await page1.waitForFunction(() => window.vaderez && window.vaderez.metrics.firstCompleteFrameMs !== null, null, { timeout: 20000 });
    const fourth = await exportHistory(page1);
    check(/start=dump/.test(fourth.split('\n')[1]) && warnings.some((w) => /history starts again from a dump/.test(w)),
          `a record whose chunk is lost starts the history again from a dump, and says so (${warnings.join(' | ')})`);
    verify('after a lost chunk', fourth, await webStore(page1));
    await page1.close();

    // Size: a session that takes the history past its cap (2 MB) adds no more to it, the save
    // goes on, and the next opening starts the history again from a dump, as it does for one
    // past 1 MB. (The record's total is set just under 1 MB to get there sooner.)
    const page2 = await c.newPage();
    const said = [];
    page2.on('console', (m) => { if (m.type() === 'warning') said.push(m.text()); });
    await page2.goto(base + 'manifest.webmanifest');
    await page2.evaluate((k) => localStorage.setItem(k, localStorage.getItem(k).replace(/^(h\t[^\n]*\t)\d+$/m, '$11040000')), key);
    await page2.goto(base + q);
    await page2.waitForFunction(() => window.vaderez && window.vaderez.metrics.firstCompleteFrameMs !== null, null, { timeout: 20000 });
    const big = 'x'.repeat(100 * 1024);
    for (let i = 0; i < 11; i++) {
      await run(page2, `setpref Filler string ${i}${big}`);
      await run(page2, 'wait 0.1');
    }
    const capped = await exportHistory(page2);
    const stored = await page2.evaluate((k) => localStorage.getItem(k), key);
    check(said.some((w) => /history reached \d+ bytes; this session adds no more/.test(w)) && stored.includes('\ts\tFiller\t10x'.slice(2)) &&
          !capped.includes('Filler s:10x') && capped.includes('Filler s:0x'),
          `past its cap the history takes no more and the save goes on (${capped.length} bytes kept)`);
    await page2.reload();
    await page2.waitForFunction(() => window.vaderez && window.vaderez.metrics.firstCompleteFrameMs !== null, null, { timeout: 20000 });
    await run(page2, 'wait 0.5');
    const compacted = await exportHistory(page2);
    const left = await page2.evaluate((k) => Object.keys(localStorage).filter((x) => x.startsWith(k + '.history.')), key);
    check(/start=dump/.test(compacted.split('\n')[1]) && said.some((w) => /past the 1048576 kept/.test(w)) &&
          left.every((x) => x.startsWith(key + '.history.2.')),
          `the next opening starts it again from a dump and drops the old chunks (${compacted.length} bytes; ${left.join(', ')})`);
    verify('after the cap', compacted, await webStore(page2));
    await page2.close();

    // ?record: the session alone, also without a save, verifies natively too.
    p = await open(c, `?sw=0&lang=en&seed=9&clock=${clock}&memory=1&record=1&scene=Opning`);
    await run(p, 'wait 1.1');
    await play(p, 3);
    const session = await p.evaluate(() => Module.UTF8ToString(Module._vz_session_recording()));
    const file = path.join(tmp, 'session.vzr');
    fs.writeFileSync(file, session);
    const r = spawnSync(native, ['--replay', file, '--verify'], { encoding: 'utf8' });
    check(/ tap skip\n/.test(session) && r.status === 0, `?record keeps the session's own recording, which verifies (${(r.stdout + r.stderr).trim()})`);
    await p.close();
  } finally {
    await c.close();
    fs.rmSync(tmp, { recursive: true, force: true });
  }
}

// Asks the page until `fn` (which may be async) holds, for at most 20 s.
async function poll(page, fn, arg) {
  for (let i = 0; i < 200; i++) {
    if (await page.evaluate(fn, arg)) return true;
    await page.waitForTimeout(100);
  }
  return false;
}

// A host that lets browsers keep files for ten minutes: the first visit fetches each file once
// (the offline copy revalidates what the page loaded), a deploy is found on the next load, and
// the load after it runs the new build, every file of it.
async function updateBehindACache() {
  const os = await import('node:os');
  const crypto = await import('node:crypto');
  const { execFileSync } = await import('node:child_process');
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'vaderez-deploy-'));
  const copy = (to) => {
    fs.mkdirSync(to);
    for (const f of files) fs.copyFileSync(path.join(site, f), path.join(to, f));
  };
  const a = path.join(tmp, 'a'), b = path.join(tmp, 'b');
  copy(a);
  copy(b);
  fs.appendFileSync(path.join(b, 'app.js'), "\nwindow.vaderezBuild = 'B';\n");
  fs.appendFileSync(path.join(b, 'vaderez.css'), '\n/* build B */\n');
  const tool = path.join(path.dirname(new URL(import.meta.url).pathname), '../../src/frontends/web');
  execFileSync('python3', [path.join(tool, 'make_service_worker.py'), b, path.join(tool, 'site/sw.js.in'), path.join(b, 'sw.js')]);
  const host = await serve(a, 0, { maxAge: 600, prefix: '/game/' });
  const url = `http://127.0.0.1:${host.address().port}/game/`;  // as a player opens it: no query
  const c = await browser.newContext(phone);
  try {
    const p = await c.newPage();
    p.on('pageerror', (e) => errors.push(e.message));
    const ready = () => p.waitForFunction(() => window.vaderez && window.vaderez.metrics.firstCompleteFrameMs !== null, null, { timeout: 20000 });
    const cached = () => p.evaluate(async () => {
      const keys = await caches.keys();
      return keys.filter((k) => k.indexOf('vaderez-') === 0);
    });
    await p.goto(url);
    await ready();
    await p.evaluate(() => navigator.serviceWorker.ready);
    await poll(p, async () => (await caches.keys()).length > 0);
    const bodies = {};
    for (const r of host.requests) {
      const f = r.path === '/game/' ? 'index.html' : r.path.replace('/game/', '');
      if (r.status === 200) bodies[f] = (bodies[f] || 0) + 1;
    }
    const twice = Object.keys(bodies).filter((f) => bodies[f] > 1);
    check(twice.length === 0 && Object.keys(bodies).length >= files.length - 1,
          `the first visit downloads each file once (${twice.length ? 'twice: ' + twice.join(', ') : Object.keys(bodies).length + ' files'})`);
    const firstCaches = await cached();
    check(firstCaches.length === 1 && firstCaches[0].indexOf('/game/') > 0,
          `the offline copy is named by the site's path (${firstCaches.join(', ')})`);
    // Another copy of the game elsewhere on this origin: its save and its offline copy are
    // left alone by this one.
    const keys = await p.evaluate(() => Object.keys(localStorage));
    check(keys.includes('vaderez.save@' + encodeURIComponent('/game/')) && !keys.includes('vaderez.save'),
          `the save is named by the site's path (${keys.join(', ')})`);
    await p.evaluate(async () => { await (await caches.open('vaderez-/other/-0123456789abcdef')).put('x', new Response('x')); });
    host.setRoot(b);  // the deploy
    await p.reload();
    await ready();
    const stillA = await p.evaluate(() => window.vaderezBuild === undefined);
    const versionB = /var VERSION = '([0-9a-f]+)'/.exec(fs.readFileSync(path.join(b, 'sw.js'), 'utf8'))[1];
    const updated = await poll(p, async (v) => {
      const keys = (await caches.keys()).filter((k) => k.indexOf('vaderez-/game/') === 0);
      return keys.length === 1 && keys[0].endsWith('-' + v);
    }, versionB);
    await p.reload();
    await ready();
    const hashes = await p.evaluate(async (list) => {
      const out = {};
      for (const f of list) {
        const body = await (await fetch(f === 'index.html' ? './' : f)).arrayBuffer();
        out[f] = Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', body))).map((x) => x.toString(16).padStart(2, '0')).join('');
      }
      return out;
    }, fs.readdirSync(b));
    const stale = Object.keys(hashes).filter((f) =>
      hashes[f] !== crypto.createHash('sha256').update(fs.readFileSync(path.join(b, f))).digest('hex'));
    const isB = await p.evaluate(() => window.vaderezBuild === 'B');
    check(await p.evaluate(async () => (await caches.keys()).includes('vaderez-/other/-0123456789abcdef')),
          "the new build's copy leaves another copy's offline cache alone");
    check(stillA && updated && isB && stale.length === 0,
          `behind a cache of max-age 600 the load after a deploy runs the new build whole (first load old: ${stillA}, ` +
          `new copy: ${updated}, new build: ${isB}${stale.length ? ', old files: ' + stale.join(', ') : ''})`);
  } finally {
    await c.close();
    host.close();
    fs.rmSync(tmp, { recursive: true, force: true });
  }
}
