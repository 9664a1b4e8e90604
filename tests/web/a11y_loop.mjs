// The "a11y" section of the browser test: the whole loop — a new save, the opening, the
// character build with a typed name, the safe house, a floor, a run with a fight, the bag and
// an item page, a death, the result, home again — played through the accessible layer alone:
// targets are found by role and accessible name in the accessibility tree, reached with Tab and
// pressed with Enter; what the game says is read from the live regions. At every step the tree
// must hold exactly the targets the game's own listing (`screen`, read only to check) offers:
// none missing, none that a window hides.
//
// The loop is kept short by a seeded path and one weakening of the character through the
// testers' command line (documented in docs/accessibility.md): after the first fight the run's
// LIFE is set to 1 so that the next blow ends it.

// What the bot presses, by accessible name, in each language.
const words = {
  en: { skip: /^SKIP$/, plus: /: \+10$/, ok: /^OK$/, yes: /^YES$/, door: /^door/, floor: /1F$/, bag: /^bag$/,
        back: /hiding place/i, close: /^(Close|OK)$/, hint: /./, attack: /^Attack/, move: /^Move on/, take: /^Take$/, page: /^turn the page$/ },
  ja: { skip: /^SKIP$/, plus: /: \+10$/, ok: /^OK$/, yes: /^YES$/, door: /^扉/, floor: /1階$/, bag: /^持ち物$/,
        back: /隠れ家/, close: /^(閉じる|OK)$/, hint: /./, attack: /攻撃/, move: /^進む/, take: /^取る$/, page: /^ページをめくる$/ },
};

export async function accessibilityLoop({ browser, phone, open, run, check, lang }) {
  const w = words[lang];
  const c = await browser.newContext(phone);
  const p = await open(c, `?sw=0&memory=1&lang=${lang}&seed=3&clock=2026-12-22T10:00:00`);
  const tag = `a11y ${lang}:`;
  check(await p.evaluate(() => document.documentElement.lang) === lang, `${tag} the page's lang follows the game`);

  // The targets of the page as the accessibility tree has them (the page's own buttons outside
  // the game show only with the settings, which this loop does not open).
  const tree = async () => {
    const snap = await p.accessibility.snapshot({ interestingOnly: true });
    const out = [];
    const walk = (n) => {
      if (!n) return;
      if (['button', 'checkbox', 'tab', 'textbox'].includes(n.role)) out.push(n);
      (n.children || []).forEach(walk);
    };
    walk(snap);
    return out;
  };
  const logText = () => p.evaluate(() => document.getElementById('a11y-log').textContent);
  const windowText = () => p.evaluate(() => document.getElementById('a11y-window').textContent);
  // The game's listing: every tappable line of `screen` (disabled and busy ones too).
  const listed = async () => (await run(p, 'screen')).split('\n').filter((l) => /^[[<]/.test(l))
    .map((l) => /^[[<][^\]>]+[\]>] ?(.*?)( \((disabled|busy)\))?( \(focused\))?$/.exec(l)[1]);
  let mismatches = 0, checks = 0;
  const compare = async (where, again = true) => {
    await p.waitForTimeout(50);
    const t = await tree(), l = await listed();
    // Text inputs read "text input: NAME" in the listing; the tree names them by their caption.
    const missing = l.filter((cap) => !cap.startsWith('text input') &&
      !t.some((n) => n.name.includes(cap.split(' / ')[0])));
    const differ = t.length !== l.length || missing.length;
    // The two are read one after the other: a frame between them (an object fading in) is
    // not a difference, one that stays after the next frames is.
    if (differ && again) {
      await p.waitForTimeout(300);
      return compare(where, false);
    }
    checks++;
    if (differ) {
      mismatches++;
      if (mismatches < 4) console.log(`  ${tag} ${where}: tree ${t.length} [${t.map((n) => n.name).join(' | ')}] listing ${l.length} [${l.join(' | ')}]`);
    }
  };
  // Tab until the focused target's accessible name matches, then Enter. False when no enabled
  // target of that name is in the tree.
  const press = async (re, role = 'button') => {
    const t = await tree();
    const target = t.find((n) => n.role === role && re.test(n.name) && !n.disabled);
    if (!target) return false;
    for (let i = 0; i <= t.length + 1; i++) {
      const f = (await tree()).find((n) => n.focused);
      if (f && f.name === target.name) break;
      await p.keyboard.press('Tab');
    }
    const f = (await tree()).find((n) => n.focused);
    if (!f || f.name !== target.name) return false;
    await p.keyboard.press('Enter');
    await p.waitForTimeout(120);
    return true;
  };
  const has = async (re) => (await tree()).some((n) => re.test(n.name) && !n.disabled);
  const settle = (ms = 400) => p.waitForTimeout(ms);
  const seen = { story: false, named: false, home: false, floor: false, fight: false, bag: false, itemPage: false,
                 death: false, homeAgain: false, windowRead: false };

  // The opening: a page is read from the window region, then SKIP.
  // The first page comes a moment after the scene opens; the region reads it when it does.
  for (let i = 0; i < 20 && !seen.story; i++) {
    await settle(200);
    seen.story = (await windowText()).length > 0;
  }
  for (let i = 0; i < 20 && !(await press(w.skip)); i++) await settle(300);
  for (let i = 0; i < 40 && !(await tree()).some((n) => n.role === 'textbox'); i++) await settle(250);
  await compare('build');
  // The name: Tab reaches the text field, the keys type into it, Enter confirms.
  if (await press(/./, 'textbox')) {
    await settle(200);
    await p.keyboard.type(lang === 'ja' ? 'ケイ' : 'Kei');
    await p.keyboard.press('Enter');
    await settle(300);
    seen.named = (await run(p, 'screen')).includes(lang === 'ja' ? 'ケイ' : 'Kei');
  }
  for (let i = 0; i < 12 && !(await has(w.ok)); i++) if (!(await press(w.plus))) break;
  if (process.env.A11Y_TRACE) console.log(`  ${tag} named ${seen.named}, OK enabled ${await has(w.ok)}`);
  await press(w.ok);
  await settle(600);
  await press(w.yes);
  let weakened = false, nextBagLook = 0, lastSearch = -10;
  // From here a small policy plays on until the result has been left for the safe house.
  for (let step = 0; step < 400 && !seen.homeAgain; step++) {
    await settle(250);
    if (step % 5 === 0) await compare(`step ${step}`);
    const names = (await tree()).filter((n) => !n.disabled).map((n) => n.name);
    if (!names.length) continue;
    const any = (re) => names.some((n) => re.test(n));
    if (process.env.A11Y_TRACE && seen.death) console.log(`  ${tag} step ${step}: ${names.join(' | ')}`);
    if (any(w.door) && seen.death) { seen.homeAgain = true; break; }
    if (any(w.plus) && !any(w.ok)) { await press(w.plus); continue; }
    if (any(w.ok)) { await press(w.ok); continue; }
    if (any(w.back)) { seen.death = true; await press(w.back); await settle(1500); continue; }
    if (any(w.door)) seen.home = true;
    if (any(w.floor)) { seen.floor = true; await press(w.floor); continue; }
    if (any(w.yes)) { await press(w.yes); continue; }
    if (any(w.attack)) {
      seen.fight = true;
      if (!weakened && seen.itemPage) {
        weakened = true;
        await run(p, 'setpref PlayerHP int 1');
        await run(p, 'state PlayerHP');
        await p.evaluate(() => 0);
      }
      await press(w.attack);
      continue;
    }
    // The bag is looked into during a run until it holds something (a new character carries
    // nothing: the first items come from the rooms and the fights).
    if (seen.home && !seen.itemPage && step >= nextBagLook && any(w.bag) && any(w.move)) {
      await press(w.bag);
      await settle(600);
      seen.bag = true;
      seen.windowRead = seen.windowRead || (await windowText()).length > 0;
      await compare('bag');
      nextBagLook = step + 8;
      // The first item of the bag opens its page.
      const item = (await tree()).find((n) => !n.disabled && !w.close.test(n.name));
      if (item && await press(new RegExp('^' + item.name.replace(/[.*+?^${}()|[\]\\]/g, '\\$&') + '$'))) {
        await settle(600);
        seen.itemPage = (await windowText()).length > 0;
        await compare('item page');
        await p.keyboard.press('Escape');
        await settle(400);
      }
      await p.keyboard.press('Escape');
      continue;
    }
    // While the bag is still empty, the room's objects (above the bag in the reading order)
    // are searched, one every few steps.
    const bagAt = names.findIndex((n) => w.bag.test(n));
    if (seen.bag && !seen.itemPage && bagAt > 0 && any(w.move) && step - lastSearch >= 3) {
      lastSearch = step;
      await press(new RegExp('^' + names[(step / 3 | 0) % bagAt].replace(/[.*+?^${}()|[\]\\]/g, '\\$&') + '$'));
      continue;
    }
    if (any(w.take)) { await press(w.take); continue; }
    if (any(w.move)) { await press(w.move); continue; }
    if (any(w.door)) { await press(w.door); continue; }
    if (any(w.close)) { await press(w.close); continue; }
    await press(/./);
  }
  const log = await logText();
  console.log(`  ${tag} ${checks} comparisons of the tree with the listing; log ${log.length} characters; seen ${JSON.stringify(seen)}`);
  check(mismatches === 0, `${tag} the tree holds exactly the targets a tap can reach (${checks} screens)`);
  check(Object.values(seen).every(Boolean), `${tag} the loop was played by the keyboard through the tree: ${Object.keys(seen).filter((k) => !seen[k]).join(', ') || 'all steps'}`);
  check(log.length > 0, `${tag} the message log reached its live region`);
  // V reads the vitals out in the assertive region.
  await p.keyboard.press('v');
  await settle(200);
  const vitals = await p.evaluate(() => document.getElementById('a11y-alert').textContent);
  check(/LIFE \d+\/\d+/.test(vitals), `${tag} V reads the vitals: ${vitals}`);
  await c.close();
}
