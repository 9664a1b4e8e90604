// The page around the game: start-up (options from the address, the font), the frame loop
// on requestAnimationFrame, touch, mouse and keys, the name field, sound unlocking, the save's
// safety around tabs and page hiding, notices, and the test hook window.vaderez.
(function () {
  'use strict';
  var canvas = document.getElementById('game');
  var field = document.getElementById('name-field');
  var params = new URLSearchParams(location.search);
  // Times are milliseconds since navigation (performance.now()).
  var metrics = { firstFrameMs: null, firstCompleteFrameMs: null, firstTapMs: null, frames: 0, draws: 0, keys: 0 };

  // Game options from the address: ?lang=ja|en, ?seed=N, ?scene=NAME, ?area=N, ?clock=ISO,
  // ?memory=1 (play without saving), ?save=KEY (another save slot). ParseOptions checks them.
  function gameArguments() {
    var args = [];
    var lang = params.get('lang');
    if (!lang) lang = (navigator.languages && navigator.languages[0]) || navigator.language || 'en';
    args.push('--lang', /^ja/i.test(lang) ? 'ja' : 'en');
    ['seed', 'scene', 'area', 'clock', 'save'].forEach(function (k) {
      var v = params.get(k);
      if (v !== null && v !== '') args.push('--' + k, v);
    });
    if (params.get('memory') === '1') args.push('--memory');
    // ?record: this session is recorded too (kept in memory; the settings strip downloads it).
    if (params.has('record') && params.get('record') !== '0') args.push('--record', 'session.vzr');
    // Copies of the game at other paths of this site keep saves of their own.
    if (params.get('save') === null) args.push('--save', defaultSaveKey());
    return args;
  }
  function defaultSaveKey() {
    var dir = location.pathname.replace(/[^/]*$/, '');
    return dir === '/' ? 'vaderez.save' : 'vaderez.save@' + encodeURIComponent(dir);
  }
  var args = gameArguments();
  var recording = args.indexOf('--record') >= 0;
  var japanese = args[1] === 'ja';
  document.documentElement.lang = japanese ? 'ja' : 'en';
  function say(ja, en) { return japanese ? ja : en; }

  // ------------------------------------------------------------------ the shared ranking
  // The site's ranking server (site-config.js, set when the site is built; docs/web.md): the
  // game fetches the board and submits through its request queue (library_vaderez.js).
  var siteSettings = self.VADEREZ_SITE || {};
  if (typeof siteSettings.ranking === 'string' && siteSettings.ranking) args.push('--ranking', siteSettings.ranking);

  var splashStatus = document.getElementById('splash-status');
  splashStatus.textContent = say('読み込み中…', 'Loading…');
  document.getElementById('upright-text').textContent = say('端末を縦向きにしてお遊びください。', 'Turn your phone upright to play.');

  // Loading progress by bytes: the game's code (fetched here, compiled as it streams in), its
  // sprites (the data package reports its own) and the font (counted when it has come).
  var loading = { wasm: [0, 0], data: [0, 0], font: [0, 0] };
  function showProgress() {
    var got = 0, total = 0;
    Object.keys(loading).forEach(function (k) { got += loading[k][0]; total += Math.max(loading[k][0], loading[k][1]); });
    var kb = function (n) { return Math.round(n / 1024).toLocaleString(japanese ? 'ja' : 'en'); };
    splashStatus.textContent = say('読み込み中… ', 'Loading… ') + kb(got) + ' / ' + kb(total) + ' KB';
  }
  function countFont() {
    if (!window.PerformanceObserver) return;
    try {
      new PerformanceObserver(function (list) {
        list.getEntries().forEach(function (e) {
          if (/vaderez-jp\.woff2$/.test(e.name)) {
            loading.font = [e.encodedBodySize || e.transferSize || 0, 0];
            showProgress();
          }
        });
      }).observe({ type: 'resource', buffered: true });
    } catch (err) {}
  }
  countFont();

  var M = window.Module = {
    canvas: canvas,
    arguments: args,
    noInitialRun: false,
    print: function (s) { console.log(s); },
    printErr: function (s) { console.warn(s); },
    setStatus: function (text) {
      var m = /\((\d+)\/(\d+)\)/.exec(text || '');
      if (m) { loading.data = [Number(m[1]), Number(m[2])]; showProgress(); }
    },
    // The code is fetched here to count its bytes; it still compiles while it streams in.
    instantiateWasm: function (imports, done) {
      fetch('vaderez.wasm', { credentials: 'same-origin' }).then(function (res) {
        if (!res.ok) throw new Error('vaderez.wasm: HTTP ' + res.status);
        var packed = res.headers.get('content-encoding');
        loading.wasm[1] = packed && packed !== 'identity' ? 0 : Number(res.headers.get('content-length')) || 0;
        var body = res.body;
        if (body && body.getReader && window.ReadableStream) {
          var reader = body.getReader();
          body = new ReadableStream({
            pull: function (c) {
              return reader.read().then(function (r) {
                if (r.done) { c.close(); return; }
                loading.wasm[0] += r.value.byteLength;
                showProgress();
                c.enqueue(r.value);
              });
            },
          });
          res = new Response(body, { headers: { 'content-type': 'application/wasm' } });
        }
        if (WebAssembly.instantiateStreaming) return WebAssembly.instantiateStreaming(res, imports);
        return res.arrayBuffer().then(function (b) { return WebAssembly.instantiate(b, imports); });
      }).then(function (r) { done(r.instance, r.module); }, function (err) {
        showFatal(say('ゲームを読み込めませんでした: ', 'The game could not be loaded: ') + err,
          [[say('再読み込み', 'Reload'), function () { location.reload(); }]]);
      });
      return {};
    },
  };

  // ------------------------------------------------------------------ start-up
  M.preRun = [function () {
    // main() waits for the font: the first frame is measured and drawn with it.
    if (!document.fonts || !document.fonts.load) return;
    M.addRunDependency('vaderez-font');
    var done = false;
    var finish = function () { if (!done) { done = true; M.removeRunDependency('vaderez-font'); } };
    document.fonts.load('32px "VaderezJP"', 'あA').then(finish, finish);
    setTimeout(finish, 4000);  // a font that never comes must not keep the game away
  }];

  // A font that arrives late (after the wait above gave up) changes every measure.
  if (document.fonts && document.fonts.addEventListener)
    document.fonts.addEventListener('loadingdone', function () {
      if (started) { M._vz_redraw(1); requestFrame(); }
    });

  var started = false;
  var saveKey = null;  // the storage key of the save being played (null: playing in memory)
  M.vzStarted = function (key, memory) {
    started = true;
    // The system asks for less motion: no shakes or flashes.
    if (window.matchMedia) {
      var motion = matchMedia('(prefers-reduced-motion: reduce)');
      var applyMotion = function () { M._vz_reduce_motion(motion.matches ? 1 : 0); };
      applyMotion();
      if (motion.addEventListener) motion.addEventListener('change', applyMotion);
    }
    saveKey = memory ? null : key;
    // A save from an earlier visit: the browser is asked to keep it now.
    try { if (saveKey && localStorage.getItem(saveKey) !== null) M.vzSaveWritten(saveKey); } catch (err) {}
    resize();
    requestFrame();
  };

  function showFatal(text, actions) {
    document.getElementById('splash').hidden = true;
    document.getElementById('fatal-text').textContent = text;
    var box = document.getElementById('fatal-actions');
    box.textContent = '';
    actions.forEach(function (a) {
      var b = document.createElement('button');
      b.textContent = a[0];
      b.addEventListener('click', a[1]);
      box.appendChild(b);
    });
    document.getElementById('fatal').hidden = false;
  }
  function withParam(k, v) {
    var p = new URLSearchParams(location.search);
    if (v === null) p.delete(k); else p.set(k, v);
    return location.pathname + (p.toString() ? '?' + p.toString() : '');
  }

  // A save that cannot be read is never overwritten: the player chooses what to do with it.
  M.vzFatal = function (stage, message, saveKey) {
    if (stage !== 'setup' || !saveKey || !M.vzSaveDamaged) {
      showFatal(say('ゲームを開始できません: ', 'The game cannot start: ') + message,
        [[say('再読み込み', 'Reload'), function () { location.reload(); }]]);
      return;
    }
    var record = null;
    try { record = localStorage.getItem(saveKey); } catch (err) {}
    showFatal(say('このブラウザのセーブデータが壊れていて読み込めません。データはそのまま残してあります。\n\n', 'The save in this browser is damaged and cannot be loaded. It has been left as it is.\n\n') + message, [
      [say('壊れたセーブをダウンロード', 'Download the damaged save'), function () {
        var a = document.createElement('a');
        a.href = URL.createObjectURL(new Blob([record || ''], { type: 'text/plain' }));
        a.download = saveKey + '.txt';
        a.click();
      }],
      [say('保存せずに遊ぶ', 'Play without saving'), function () { location.href = withParam('memory', '1'); }],
      [say('壊れたセーブを脇へ移して新しく始める', 'Move the damaged save aside and start anew'), function () {
        var aside = saveKey + '.damaged-' + new Date().toISOString().replace(/[:.]/g, '-');
        try {
          localStorage.setItem(aside, record);
          if (localStorage.getItem(aside) !== record) throw new Error('copy differs');
          // Its history goes aside with it (KEY.history.GEN.N).
          var chunks = Object.keys(localStorage).filter(function (k) { return k.indexOf(saveKey + '.history.') === 0; });
          chunks.forEach(function (k) { localStorage.setItem(aside + k.slice(saveKey.length), localStorage.getItem(k)); });
          chunks.forEach(function (k) { localStorage.removeItem(k); });
          localStorage.removeItem(saveKey);
        } catch (err) {
          alert(say('移せませんでした（保存領域がいっぱいかもしれません）。先にダウンロードしてください。', 'It could not be moved (the storage may be full). Download it first.'));
          return;
        }
        location.reload();
      }],
    ]);
  };

  // ------------------------------------------------------------------ notices
  // Notices sit in a bar under the game, which is fitted into the rest of the screen while one
  // is up, so no notice covers a target. "save" notices clear themselves when saving resumes;
  // "save-final" ones cannot change (storage withheld, another tab took over) and can be
  // dismissed.
  var notices = {}, dismissed = {};
  var noticeBox = document.getElementById('notice');
  var bottomBar = document.getElementById('bar');
  function showNotices() {
    var shown = Object.keys(notices).filter(function (k) { return notices[k] && dismissed[k] !== notices[k]; });
    noticeBox.textContent = '';
    shown.forEach(function (k) {
      var line = document.createElement('div');
      line.className = 'notice-line';
      var text = document.createElement('span');
      text.textContent = notices[k];
      line.appendChild(text);
      if (k === 'save-final') {
        var close = document.createElement('button');
        close.className = 'notice-close';
        close.textContent = '×';
        close.setAttribute('aria-label', say('閉じる', 'Dismiss'));
        close.addEventListener('click', function () { dismissed[k] = notices[k]; showNotices(); });
        line.appendChild(close);
      }
      noticeBox.appendChild(line);
    });
    noticeBox.hidden = shown.length === 0;
    fitFrame();
  }
  M.vzNotice = function (kind, text) {
    notices[kind] = text;
    if (kind === 'save-final' && text) notices.save = '';  // it says more than the passing one
    showNotices();
  };
  // The game's frame: the viewport less the notice bar.
  function fitFrame() {
    var bar = Math.ceil(bottomBar.getBoundingClientRect().height);
    var want = bar ? 'calc(100dvh - ' + bar + 'px)' : '';
    if (canvas.style.height !== want) {
      canvas.style.height = want;
      resize();
    }
  }

  // ------------------------------------------------------------------ the save and other tabs
  // Two tabs writing one save would undo each other's progress: when another tab writes it,
  // this one stops saving and says so.
  var superseded = {};
  window.addEventListener('storage', function (e) {
    if (e.key && e.storageArea === localStorage && /^vaderez\.save/.test(e.key) && !/\.damaged-/.test(e.key))
      superseded[saveOf(e.key)] = true;
  });
  // A save's history is its own (KEY.history.GEN.N): a write to either stops both.
  function saveOf(key) { return key.replace(/\.history\.\d+\.\d+$/, ''); }
  M.vzSaveSuperseded = function (key) { return !!superseded[saveOf(key)]; };
  // After the first save, ask the browser to keep the site's storage (it may otherwise clear it
  // after weeks without a visit); the answer is shown with the settings.
  var persistence = 'unknown';  // 'kept', 'may-clear', 'unsupported'
  var persistAsked = false;
  M.vzSaveWritten = function () {
    if (persistAsked) return;
    persistAsked = true;
    var s = navigator.storage;
    if (!s || !s.persist) { persistence = 'unsupported'; showTools(); return; }
    (s.persisted ? s.persisted() : Promise.resolve(false)).then(function (already) {
      return already || s.persist();
    }).then(function (kept) { persistence = kept ? 'kept' : 'may-clear'; showTools(); },
            function () { persistence = 'unsupported'; showTools(); });
  };
  var replacing = false;  // an imported save is being put in place: the game writes no more
  M.vzSaveReplacing = function () { return replacing; };
  function commit() { if (started && !replacing) M._vz_commit(); }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') {
      commit();
      stopLoop();
    } else {
      last = performance.now();
      requestFrame();
    }
    M.vzAudioApply();
  });
  window.addEventListener('pagehide', commit);
  window.addEventListener('beforeunload', commit);

  // ------------------------------------------------------------------ frame loop
  var rafId = 0, timerId = 0, last = performance.now();
  var drawnPtr = 0;
  function stopLoop() {
    if (rafId) cancelAnimationFrame(rafId);
    if (timerId) clearTimeout(timerId);
    rafId = timerId = 0;
  }
  function requestFrame() {
    if (!started || rafId || document.visibilityState === 'hidden') return;
    if (timerId) { clearTimeout(timerId); timerId = 0; }
    rafId = requestAnimationFrame(tick);
  }
  function tick(now) {
    rafId = 0;
    if (!drawnPtr) drawnPtr = M._malloc(4);
    // Real time, clamped by the game to 0.1 s a frame: a tab coming back does not replay
    // the minutes it was hidden.
    var dt = Math.max(0, (now - last) / 1000);
    last = now;
    var next = M._vz_frame(dt, drawnPtr);
    metrics.frames++;
    if (M.HEAP32[drawnPtr >> 2]) showTools();
    // Every frame the game ran: a target may come within reach without a change to draw (a
    // window's input opens when its delayed call runs). The layer changes only when the listing does.
    syncAccess();
    syncField(false);
    if (next === 0) requestFrame();
    else if (next > 0) timerId = setTimeout(function () { timerId = 0; requestFrame(); }, next * 1000);
    // -1: nothing to do until input
  }
  var pendingAssetRedraw = false;
  M.vzAssetArrived = function () {
    if (pendingAssetRedraw) return;
    pendingAssetRedraw = true;
    // Many sprites arrive together: one redraw for them.
    setTimeout(function () {
      pendingAssetRedraw = false;
      if (started) { M._vz_redraw(0); requestFrame(); }
    }, 0);
  };
  M.vzDrawn = function (complete) {
    metrics.draws++;
    if (metrics.firstFrameMs === null) metrics.firstFrameMs = performance.now();
    if (complete && metrics.firstCompleteFrameMs === null) {
      metrics.firstCompleteFrameMs = performance.now();
      document.getElementById('splash').hidden = true;
      exposeHook();
      registerOffline();
    }
  };

  // ------------------------------------------------------------------ size and letterbox
  function resize() {
    if (!started) return;
    var dpr = window.devicePixelRatio || 1;
    var r = canvas.getBoundingClientRect();
    var w = Math.max(1, Math.round(r.width * dpr)), h = Math.max(1, Math.round(r.height * dpr));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    }
    M._vz_resize(w, h, w / Math.max(1e-3, r.width));
    syncField(false);
    requestFrame();
  }
  window.addEventListener('resize', function () { fitFrame(); resize(); });
  window.addEventListener('orientationchange', function () { setTimeout(resize, 100); });
  if (window.visualViewport) window.visualViewport.addEventListener('resize', resize);
  if (window.matchMedia) {
    // A change of pixel ratio (zoom, another screen) fires no resize everywhere.
    var watchRatio = function () {
      var mq = matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
      var onChange = function () { mq.removeEventListener('change', onChange); resize(); watchRatio(); };
      if (mq.addEventListener) mq.addEventListener('change', onChange);
    };
    watchRatio();
  }

  // ------------------------------------------------------------------ sound
  // Browsers start audio only from a tap or key; the first one unlocks it.
  function unlockAudio() {
    var AC = window.AudioContext || window.webkitAudioContext;
    if (!AC) return;
    if (!M.vzAudio) {
      try {
        // Large buffers (the game needs no low latency) at the clips' own rate: the audio
        // thread wakes less and mixes less. Browsers without those options get the defaults.
        var ctx;
        try { ctx = new AC({ latencyHint: 'playback', sampleRate: 22050 }); } catch (err) { ctx = new AC(); }
        var musicGain = ctx.createGain();
        musicGain.connect(ctx.destination);
        M.vzAudio = { ctx: ctx, clips: {}, music: null, musicGain: musicGain, effects: new Set() };
        ctx.onstatechange = function () { if (ctx.state === 'running') requestFrame(); };
      } catch (err) {
        return;
      }
    }
    M.vzAudioApply();
  }
  // Sound runs while the page is visible and the game's sound switch is on.
  M.vzAudioApply = function () {
    var a = M.vzAudio;
    if (!a) return;
    var wanted = document.visibilityState !== 'hidden' && !M.vzAudioMuted;
    if (wanted && a.ctx.state !== 'running') a.ctx.resume().then(requestFrame, function () {});
    else if (!wanted && a.ctx.state === 'running') a.ctx.suspend();
  };

  // ------------------------------------------------------------------ pointer input
  var activePointer = null;
  function canvasPoint(e) {
    var r = canvas.getBoundingClientRect();
    return [(e.clientX - r.left) * canvas.width / r.width, (e.clientY - r.top) * canvas.height / r.height];
  }
  function pointer(kind, e) {
    var p = canvasPoint(e);
    var took = M._vz_pointer(kind, p[0], p[1]);
    if (took && metrics.firstTapMs === null) metrics.firstTapMs = performance.now();
    // The tap may have focused the name field: focus the real one within this gesture, so
    // that a phone opens its keyboard.
    syncField(kind === 2);
    requestFrame();
    return took;
  }
  canvas.addEventListener('pointerdown', function (e) {
    e.preventDefault();
    unlockAudio();
    if (!started || activePointer !== null || (e.pointerType === 'mouse' && e.button !== 0)) return;
    activePointer = e.pointerId;
    try { canvas.setPointerCapture(e.pointerId); } catch (err) {}
    pointer(0, e);
  });
  canvas.addEventListener('pointermove', function (e) {
    if (e.pointerId !== activePointer) return;
    e.preventDefault();
    pointer(1, e);
  });
  canvas.addEventListener('pointerup', function (e) {
    if (e.pointerId !== activePointer) return;
    e.preventDefault();
    activePointer = null;
    pointer(2, e);
  });
  // A press whose release never reaches the canvas (capture refused or lost) must not keep
  // every later press out.
  function cancelPress(e) {
    if (e.pointerId !== activePointer) return;
    activePointer = null;
    pointer(3, e);
  }
  canvas.addEventListener('pointercancel', cancelPress);
  canvas.addEventListener('lostpointercapture', cancelPress);
  canvas.addEventListener('wheel', function (e) {
    if (!started) return;
    e.preventDefault();
    var p = canvasPoint(e);
    var notches = e.deltaMode === 0 ? e.deltaY / 100 : e.deltaMode === 1 ? e.deltaY / 3 : e.deltaY;
    if (M._vz_wheel(p[0], p[1], notches)) requestFrame();
  }, { passive: false });
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  // No pinch, double-tap zoom or scroll bounce anywhere on the page.
  document.addEventListener('touchmove', function (e) { if (e.target !== field) e.preventDefault(); }, { passive: false });
  document.addEventListener('gesturestart', function (e) { e.preventDefault(); });
  document.addEventListener('dblclick', function (e) { e.preventDefault(); });

  // ------------------------------------------------------------------ keys
  // The export takes a C string: a JS string handed to the raw export arrives as a null pointer.
  function gameKey(name) { return M.ccall('vz_key', 'number', ['string'], [name]); }
  var keyNames = { Escape: 'escape', Enter: 'enter', NumpadEnter: 'enter', i: 'i', I: 'i',
                   Digit1: '1', Digit2: '2', Digit3: '3', Digit4: '4',
                   Numpad1: '1', Numpad2: '2', Numpad3: '3', Numpad4: '4' };
  document.addEventListener('keydown', function (e) {
    unlockAudio();
    if (!started || e.target === field || e.repeat || e.ctrlKey || e.altKey || e.metaKey) return;
    // A button of the accessible layer answers Enter and Space itself (its click is the tap).
    if (access.targets.contains(e.target) && (e.key === 'Enter' || e.key === ' ')) return;
    if (e.key === 'v' || e.key === 'V') {
      readOut(M.UTF8ToString(M._vz_vitals()));
      e.preventDefault();
      return;
    }
    var name = keyNames[e.code] || keyNames[e.key];
    if (!name) return;
    if (gameKey(name)) {
      metrics.keys++;
      e.preventDefault();
      requestFrame();
    }
  });

  // ------------------------------------------------------------------ the accessible layer
  // Built from the game's own listing (vz_a11y, the same as the text front-end's `screen`):
  // every target a tap could act on now is a real button (checkbox, tab, text field) named by
  // its caption and sub-caption, in reading order, over the place it is drawn; what a window
  // hides is not there. Activating one taps the target by name; focusing one moves the game's
  // focus ring to it, and when the game moves its focus (a window opened or closed) the page's
  // follows. The log's new lines go to a polite live region, window texts are read as the
  // window opens, and V reads the vitals out.
  var access = {
    box: document.getElementById('a11y'),
    targets: document.getElementById('a11y-targets'),
    windowText: document.getElementById('a11y-window'),
    vitals: document.getElementById('a11y-vitals'),
    log: document.getElementById('a11y-log'),
    alert: document.getElementById('a11y-alert'),
    last: '', window: '', texts: '', logNext: 0, lang: '', nodes: {}, focusing: false,
  };
  access.box.setAttribute('aria-label', say('ゲーム', 'Game'));
  function readOut(text) {
    // The same words twice must be read twice: the region is emptied first.
    access.alert.textContent = '';
    setTimeout(function () { access.alert.textContent = text; }, 30);
  }
  function accessLabel(t) { return t.s ? t.c + ', ' + t.s : t.c; }
  function accessNode(t) {
    var el = access.nodes[t.n];
    var tag = t.r === 'textbox' ? 'input' : 'button';
    if (!el || el.tagName.toLowerCase() !== tag) {
      el = document.createElement(tag);
      if (tag === 'input') el.type = 'text'; else el.type = 'button';
      el.dataset.target = t.n;
      el.addEventListener('focus', function () {
        if (access.focusing) return;
        M.ccall('vz_focus_target', 'number', ['string'], [el.dataset.target]);
        requestFrame();
      });
      if (tag === 'button') el.addEventListener('click', function () { activate(el); });
      // Enter (or Space) on the text box opens the entry: the page's real name field takes the
      // typing over it, as after a tap. The key stops here: the box leaves the tree as the
      // field takes over, and the page's own Enter would then confirm the entry just opened.
      else el.addEventListener('keydown', function (e) {
        if (e.key !== 'Enter' && e.key !== ' ') return;
        e.preventDefault();
        e.stopPropagation();
        activate(el);
      });
      access.nodes[t.n] = el;
    }
    el.setAttribute('aria-label', accessLabel(t));
    if (t.r === 'checkbox' || t.r === 'tab') el.setAttribute('role', t.r); else el.removeAttribute('role');
    if (t.r === 'checkbox') el.setAttribute('aria-checked', t.k ? 'true' : 'false');
    if (t.e) el.removeAttribute('aria-disabled'); else el.setAttribute('aria-disabled', 'true');
    var dpr = canvas.width / canvas.getBoundingClientRect().width || 1;
    var r = canvas.getBoundingClientRect();
    el.style.left = r.left + t.x / dpr + 'px';
    el.style.top = r.top + t.y / dpr + 'px';
    el.style.width = Math.max(1, t.w / dpr) + 'px';
    el.style.height = Math.max(1, t.h / dpr) + 'px';
    return el;
  }
  function activate(el) {
    unlockAudio();
    if (M.ccall('vz_tap', 'number', ['string'], [el.dataset.target])) metrics.keys++;
    syncField(true);
    requestFrame();
    syncAccess();
  }
  function syncLog() {
    var got = JSON.parse(M.UTF8ToString(M._vz_log_since(access.logNext)));
    access.logNext = got.next;
    got.lines.forEach(function (line) {
      var p = document.createElement('p');
      p.textContent = line;
      access.log.appendChild(p);
    });
    while (access.log.childNodes.length > 30) access.log.removeChild(access.log.firstChild);
  }
  function syncAccess() {
    if (!started) return;
    syncLog();
    var json = M.UTF8ToString(M._vz_a11y());
    if (!json || json === access.last) return;
    access.last = json;
    var s = JSON.parse(json);
    if (s.lang !== access.lang) {
      access.lang = s.lang;
      document.documentElement.lang = s.lang;
    }
    access.vitals.textContent = s.vitals;
    var texts = s.texts.join(' / ');
    if (s.window !== access.window || texts !== access.texts) {
      // A window (or a new page of it, or of the story) is read as it opens.
      var opened = s.window !== access.window;
      access.window = s.window;
      access.texts = texts;
      access.windowText.textContent = (opened && s.window ? s.window + ': ' : '') + texts;
    }
    var keep = {}, focusName = null, before = document.activeElement;
    // While the name is typed the page's real field stands for the game's (one text box).
    var targets = s.targets.filter(function (t) {
      if (t.r !== 'textbox' || !fieldShown) return true;
      field.setAttribute('aria-label', accessLabel(t));
      return false;
    });
    targets.forEach(function (t, i) {
      var el = accessNode(t);
      keep[t.n] = true;
      if (t.f) focusName = t.n;
      if (access.targets.childNodes[i] !== el) access.targets.insertBefore(el, access.targets.childNodes[i] || null);
    });
    Object.keys(access.nodes).forEach(function (n) {
      if (keep[n]) return;
      access.nodes[n].remove();
      delete access.nodes[n];
    });
    // The game moved its focus (into a window, back when it closed, on from a target that went):
    // the page's focus goes with it, unless the player is typing the name.
    var inLayer = access.targets.contains(before) || before === document.body || before === null || !document.contains(before);
    if (focusName && inLayer && document.activeElement !== field) {
      var el = access.nodes[focusName];
      if (el && document.activeElement !== el) {
        access.focusing = true;
        el.focus();
        access.focusing = false;
      }
    }
  }

  // ------------------------------------------------------------------ the name field
  // A real text field over the game's, so phone keyboards and input methods work; what it
  // holds is handed to the game whenever the input method commits text. It shows the game's
  // placeholder (the current name) and the text the game kept, and the entry is confirmed by
  // Enter or Done, by a tap beside it (the game ends the entry, the field goes) and when the
  // field loses the focus otherwise (the system closed the keyboard).
  var fieldShown = false;
  function syncField(fromGesture) {
    if (!started) return;
    var f = M.UTF8ToString(M._vz_focus());
    if (!f) {
      if (fieldShown) {
        var typing = document.activeElement === field;
        fieldShown = false;
        field.style.display = 'none';
        field.blur();
        // The entry is over: the page's focus goes back to the text box, where the game's is.
        if (typing) { access.last = ''; syncAccess(); }
      }
      return;
    }
    var v = f.split(' ').map(Number);
    var dpr = canvas.width / canvas.getBoundingClientRect().width || 1;
    field.style.left = v[0] / dpr + 'px';
    field.style.top = v[1] / dpr + 'px';
    field.style.width = v[2] / dpr + 'px';
    field.style.height = v[3] / dpr + 'px';
    field.style.fontSize = Math.max(12, v[4] / dpr) + 'px';
    field.maxLength = v[5] > 0 ? v[5] * 2 : 524288;  // characters may be two UTF-16 units
    if (!fieldShown) {
      fieldShown = true;
      field.value = M.UTF8ToString(M._vz_focus_text());
      field.placeholder = M.UTF8ToString(M._vz_focus_hint());
      field.style.display = 'block';
    }
    if (fromGesture && document.activeElement !== field) field.focus();
  }
  // The field's text as UTF-8 bytes, a lone surrogate kept as its own three bytes (which the
  // game refuses, saying so) rather than made into another character as the usual conversion does.
  function fieldBytes(s) {
    var out = [];
    for (var i = 0; i < s.length; i++) {
      var c = s.charCodeAt(i);
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.length) {
        var d = s.charCodeAt(i + 1);
        if (d >= 0xDC00 && d <= 0xDFFF) { c = 0x10000 + ((c - 0xD800) << 10) + (d - 0xDC00); i++; }
      }
      if (c < 0x80) out.push(c);
      else if (c < 0x800) out.push(0xC0 | c >> 6, 0x80 | c & 63);
      else if (c < 0x10000) out.push(0xE0 | c >> 12, 0x80 | c >> 6 & 63, 0x80 | c & 63);
      else out.push(0xF0 | c >> 18, 0x80 | c >> 12 & 63, 0x80 | c >> 6 & 63, 0x80 | c & 63);
    }
    out.push(0);
    return out;
  }
  var composing = false;
  function pushField() {
    if (!started || composing) return;
    var bytes = fieldBytes(field.value);
    var ptr = M._malloc(bytes.length);
    M.HEAPU8.set(bytes, ptr);
    var kept = M.UTF8ToString(M._vz_set_text(ptr));
    M._free(ptr);
    if (kept !== field.value) field.value = kept;
    requestFrame();
  }
  // Hands the field's text over and confirms it; the game then drops its focus and the next
  // sync hides the field.
  function finishField() {
    if (!fieldShown) return;
    composing = false;
    pushField();
    M._vz_text_done();
    syncField(false);
    requestFrame();
  }
  field.addEventListener('compositionstart', function () { composing = true; });
  field.addEventListener('compositionend', function () { composing = false; pushField(); });
  field.addEventListener('input', function (e) { if (!e.isComposing) pushField(); });
  field.addEventListener('keydown', function (e) {
    if (e.isComposing || e.keyCode === 229) return;
    if (e.key === 'Enter') {
      e.preventDefault();
      finishField();
    } else if (e.key === 'Escape') {
      e.preventDefault();
      gameKey('escape');
      syncField(false);
      requestFrame();
    }
  });
  // The field loses the focus while the game still has it: a tap elsewhere on the page, the
  // keyboard's Done, or the system closing the keyboard.
  field.addEventListener('blur', finishField);
  // Some phones close the keyboard (the back key) and leave the field focused: the visual
  // viewport growing back to its height before the keyboard ends the entry the same way.
  if (window.visualViewport) {
    var vv = window.visualViewport, fullHeight = vv.height, fullWidth = vv.width, keyboardUp = false;
    vv.addEventListener('resize', function () {
      var typing = fieldShown && document.activeElement === field;
      if (!typing || vv.width !== fullWidth) {
        if (!typing) keyboardUp = false;
        fullHeight = vv.height;
        fullWidth = vv.width;
        return;
      }
      if (vv.height < fullHeight * 0.8) keyboardUp = true;
      else if (keyboardUp && vv.height > fullHeight * 0.95) { keyboardUp = false; field.blur(); }
    });
  }

  // ------------------------------------------------------------------ the save, with the settings
  // While the game's settings window is open, a strip under it says whether the browser keeps
  // the save and offers to export it (a download) or import one (checked like any save before
  // it replaces anything; the replaced one is kept aside).
  var tools = document.getElementById('tools');
  var toolsShown = false;
  function toolsWanted() {
    return started && M.UTF8ToString(M.ccall('vz_where', 'number', ['string'], ['settings.close'])) !== '';
  }
  function stamp() { return new Date().toISOString().replace(/[:.]/g, '-'); }
  var importNote = null;
  try {
    importNote = sessionStorage.getItem('vaderez.import-note');
    sessionStorage.removeItem('vaderez.import-note');
  } catch (err) {}
  function showTools(message) {
    var want = toolsWanted();
    if (message === undefined && want && importNote) {
      message = say('セーブをインポートしました。ただし、', 'The save was imported, but ') + importNote;
      importNote = null;
    }
    if (message !== undefined) document.getElementById('tools-message').textContent = message;
    else if (!want) document.getElementById('tools-message').textContent = '';
    var status = document.getElementById('tools-status');
    if (!saveKey) status.textContent = say('このブラウザには保存していません。', 'Nothing is saved in this browser.');
    else status.textContent = {
      kept: say('ブラウザはセーブを消さずに保ちます（永続ストレージ）。', 'The browser keeps the save (persistent storage).'),
      'may-clear': say('ブラウザが空き容量のために消すことがあります。時々エクスポートしてください。', 'The browser may clear the save to free space: export it now and then.'),
      unsupported: say('このブラウザはセーブを消すことがあります。時々エクスポートしてください。', 'This browser may clear the save: export it now and then.'),
      unknown: say('セーブはこのブラウザにあります。', 'The save is in this browser.'),
    }[persistence];
    document.getElementById('save-export').disabled = !saveKey;
    document.getElementById('history-export').disabled = !saveKey;
    document.getElementById('save-import').disabled = !saveKey;
    if (want !== toolsShown) {
      toolsShown = want;
      tools.hidden = !want;
      fitFrame();
    }
  }
  document.getElementById('save-export').textContent = say('セーブをエクスポート', 'Export the save');
  document.getElementById('history-export').textContent = say('履歴をエクスポート', 'Export the history');
  document.getElementById('session-export').textContent = say('この回の記録をエクスポート', 'Export this session');
  document.getElementById('session-export').hidden = !recording;
  document.getElementById('save-import').textContent = say('セーブをインポート', 'Import a save');
  function download(text, name) {
    var a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    a.download = name;
    a.click();
    setTimeout(function () { URL.revokeObjectURL(a.href); }, 10000);
  }
  // The save and its history in one file (an import brings both back).
  document.getElementById('save-export').addEventListener('click', function () {
    if (!saveKey) return;
    commit();
    var file = M.UTF8ToString(M._vz_export_save());
    if (!file) { showTools(say('まだ保存されたものがありません。', 'Nothing has been saved yet.')); return; }
    download(file, 'vaderez-save-' + stamp() + '.txt');
    showTools(say('セーブをダウンロードしました。', 'The save was downloaded.'));
  });
  // The history alone, as a recording: `vaderez --replay FILE --verify` plays it back.
  document.getElementById('history-export').addEventListener('click', function () {
    if (!saveKey) return;
    var file = M.UTF8ToString(M._vz_export_history());
    if (file.charAt(0) === '!') { showTools(say('履歴をエクスポートできません: ', 'The history cannot be exported: ') + file.slice(1)); return; }
    download(file, 'vaderez-history-' + stamp() + '.vzr');
    showTools(say('履歴をダウンロードしました。', 'The history was downloaded.'));
  });
  document.getElementById('session-export').addEventListener('click', function () {
    var file = M.UTF8ToString(M._vz_session_recording());
    if (!file) return;
    download(file, 'vaderez-session-' + stamp() + '.vzr');
    showTools(say('この回の記録をダウンロードしました。', "This session's recording was downloaded."));
  });
  var importInput = document.getElementById('save-file');
  document.getElementById('save-import').addEventListener('click', function () { importInput.click(); });
  importInput.addEventListener('change', function () {
    var file = importInput.files && importInput.files[0];
    importInput.value = '';
    if (!file || !saveKey) return;
    var refuse = function (why) {
      showTools(say('読み込まなかったので、今のセーブはそのままです: ', 'Not imported; the save you have is unchanged: ') + why);
    };
    if (file.size > 4 * 1024 * 1024) { refuse(say('ファイルが大きすぎます', 'the file is too large')); return; }
    file.text().then(function (text) {
      var why = M.UTF8ToString(M.ccall('vz_check_save', 'number', ['string'], [text]));
      if (why) { refuse(why); return; }
      // Accepted: the save it had goes aside (with its history), the new one and its history
      // take its place, the game writes no more, and the page starts again on it.
      var r = M.UTF8ToString(M.ccall('vz_import', 'number', ['string'], [text]));
      if (r.charAt(0) === '!') { refuse(r.slice(1)); return; }
      replacing = true;
      // A history the file held but that was left out is told once the settings are open again.
      if (r.charAt(0) === '+') try { sessionStorage.setItem('vaderez.import-note', r.slice(1)); } catch (err) {}
      location.reload();
    }, function () { refuse(say('ファイルを読めません', 'the file cannot be read')); });
  });

  // ------------------------------------------------------------------ test hook
  function exposeHook() {
    window.vaderez = {
      run: function (line) {
        var out = M.UTF8ToString(M.ccall('vz_run', 'number', ['string'], [String(line)]));
        syncField(false);
        requestFrame();
        syncAccess();
        return out;
      },
      // Where a tappable widget takes taps on the page (its hit area, at least 44 CSS px a
      // side on a touch screen), in CSS pixels, with `art`, where it is drawn (null when it
      // is not shown).
      where: function (name) {
        var f = M.UTF8ToString(M.ccall('vz_where', 'number', ['string'], [String(name)]));
        if (!f) return null;
        var v = f.split(' ').map(Number);
        var r = canvas.getBoundingClientRect();
        var k = r.width / canvas.width;
        return { x: r.left + v[0] * k, y: r.top + v[1] * k, w: v[2] * k, h: v[3] * k,
                 art: { x: r.left + v[4] * k, y: r.top + v[5] * k, w: v[6] * k, h: v[7] * k } };
      },
      // The name of the target a tap at this page point (CSS pixels) reaches, or null.
      hit: function (x, y) {
        var r = canvas.getBoundingClientRect();
        var k = canvas.width / r.width;
        var name = M.UTF8ToString(M._vz_hit((x - r.left) * k, (y - r.top) * k));
        return name || null;
      },
      metrics: metrics,
    };
  }

  // ------------------------------------------------------------------ offline
  // Registered once the game is up: every file is then in the HTTP cache, so filling the
  // offline copy revalidates them instead of downloading them a second time.
  var offlineWanted = 'serviceWorker' in navigator && params.get('sw') !== '0' &&
    (location.protocol === 'https:' || location.hostname === '127.0.0.1' || location.hostname === 'localhost');
  function registerOffline() {
    if (!offlineWanted) return;
    offlineWanted = false;
    navigator.serviceWorker.register('sw.js').catch(function (err) { console.warn('vaderez: offline copy unavailable: ' + err); });
  }
})();
