// The page's side of the web front-end, linked into the game's JavaScript (--js-library):
// 2D canvas drawing, sprites from our SVG files, Web Audio, the browser's storage and notices.
// The game's C++ calls these; app.js owns the page around them.

mergeInto(LibraryManager.library, {
  $VZ: {
    ctx: null,
    depth: 0,
    font: '"VaderezJP", "Noto Sans CJK JP", "Noto Sans JP", "Hiragino Sans", "Hiragino Kaku Gothic ProN", "Yu Gothic", "Meiryo", sans-serif',
    images: {},        // name -> {img, state: 0 loading, 1 ready, -1 missing}
    rasters: null,      // Map "name|w|h|tint" -> canvas, least recently drawn first (made on first use)
    rasterBytes: 0,
    wishes: {},        // "name|w|h" -> frame it was last asked for
    frame: 0,
    waiting: 0,        // sprites of the frame being drawn that are still loading
    fontPx: -1,
    audio: null,       // {ctx, clips, music, musicGain, effects}
    context: function () {
      if (!VZ.ctx) {
        VZ.ctx = Module.canvas.getContext('2d', { alpha: false });
        VZ.rasters = new Map();
      }
      return VZ.ctx;
    },
    setFont: function (ctx, px) {
      if (VZ.fontPx !== px) {
        ctx.font = px + 'px ' + VZ.font;
        VZ.fontPx = px;
      }
    },
    colour: function (r, g, b, a) {
      var c = function (v) { return Math.max(0, Math.min(255, Math.round(v * 255))); };
      return 'rgba(' + c(r) + ',' + c(g) + ',' + c(b) + ',' + Math.max(0, Math.min(1, a)) + ')';
    },
    image: function (name) {
      var e = VZ.images[name];
      if (e) return e;
      e = VZ.images[name] = { img: null, state: 0 };
      var path = '/assets/sprites/' + name + '.svg';
      var bytes = null;
      try { bytes = FS.readFile(path); } catch (err) { bytes = null; }
      if (!bytes) {
        console.warn('vaderez: missing sprite ' + name);
        e.state = -1;
        return e;
      }
      var url = URL.createObjectURL(new Blob([bytes], { type: 'image/svg+xml' }));
      var img = new Image();
      img.onload = function () { e.state = 1; Module.vzAssetArrived(); };
      img.onerror = function () { e.state = -1; console.warn('vaderez: unreadable sprite ' + name); Module.vzAssetArrived(); };
      img.decoding = 'async';
      img.src = url;
      e.img = img;
      return e;
    },
    // A raster of the sprite at exactly the drawn size (and tint), kept while it is reused.
    raster: function (name, e, w, h, r, g, b) {
      var tinted = r < 0.999 || g < 0.999 || b < 0.999;
      var key = name + '|' + w + '|' + h + (tinted ? '|' + r.toFixed(3) + ',' + g.toFixed(3) + ',' + b.toFixed(3) : '');
      var c = VZ.rasters.get(key);
      if (c) {
        VZ.rasters.delete(key);
        VZ.rasters.set(key, c);
        return c;
      }
      // A size that changes every frame (a node being scaled) is drawn straight from the
      // vector image; it is rasterised once it holds for two frames.
      var sizeKey = name + '|' + w + '|' + h;
      var seen = VZ.wishes[sizeKey];
      VZ.wishes[sizeKey] = VZ.frame;
      if (!tinted && seen !== VZ.frame - 1 && seen !== VZ.frame) return null;
      c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      var x = c.getContext('2d');
      x.drawImage(e.img, 0, 0, w, h);
      if (tinted) {
        // Multiply by the tint, then keep the sprite's own transparency.
        x.globalCompositeOperation = 'multiply';
        x.fillStyle = VZ.colour(r, g, b, 1);
        x.fillRect(0, 0, w, h);
        x.globalCompositeOperation = 'destination-in';
        x.drawImage(e.img, 0, 0, w, h);
      }
      VZ.rasters.set(key, c);
      VZ.rasterBytes += w * h * 4;
      // Least recently drawn first out, above 48 MB of rasters.
      var it = VZ.rasters.keys();
      while (VZ.rasterBytes > 48 * 1024 * 1024 && VZ.rasters.size > 1) {
        var old = it.next().value;
        var oc = VZ.rasters.get(old);
        VZ.rasterBytes -= oc.width * oc.height * 4;
        oc.width = oc.height = 0;
        VZ.rasters.delete(old);
      }
      return c;
    },
    notice: function (kind, text) {
      if (Module.vzNotice) Module.vzNotice(kind, text);
    },
  },

  vzCanvasBegin__deps: ['$VZ'],
  vzCanvasBegin: function (w, h) {
    var ctx = VZ.context();
    VZ.frame++;
    VZ.waiting = 0;
    VZ.fontPx = -1;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, w, h);
    ctx.textBaseline = 'middle';
    ctx.textAlign = 'left';
    VZ.depth = 0;
  },

  vzCanvasEnd__deps: ['$VZ'],
  vzCanvasEnd: function () {
    var ctx = VZ.context();
    while (VZ.depth > 0) { ctx.restore(); VZ.depth--; }
    VZ.fontPx = -1;
    if (Module.vzDrawn) Module.vzDrawn(VZ.waiting === 0);
  },

  vzFillRect__deps: ['$VZ'],
  vzFillRect: function (x, y, w, h, r, g, b, a) {
    var ctx = VZ.context();
    ctx.fillStyle = VZ.colour(r, g, b, a);
    ctx.fillRect(x, y, w, h);
  },

  vzSprite__deps: ['$VZ'],
  vzSprite: function (namePtr, x, y, w, h, r, g, b, a) {
    var name = UTF8ToString(namePtr);
    var e = VZ.image(name);
    if (e.state < 0) return -1;
    if (e.state === 0) { VZ.waiting++; return 0; }
    var ctx = VZ.context();
    var src = VZ.raster(name, e, Math.round(w), Math.round(h), r, g, b) || e.img;
    ctx.globalAlpha = Math.max(0, Math.min(1, a));
    ctx.drawImage(src, x, y, w, h);
    ctx.globalAlpha = 1;
    return 1;
  },

  vzText__deps: ['$VZ'],
  vzText: function (ptr, x, y, px, r, g, b, a) {
    var ctx = VZ.context();
    VZ.setFont(ctx, px);
    ctx.fillStyle = VZ.colour(r, g, b, a);
    ctx.fillText(UTF8ToString(ptr), x, y);
  },

  vzMeasure__deps: ['$VZ'],
  vzMeasure: function (ptr, px) {
    var ctx = VZ.context();
    VZ.setFont(ctx, px);
    return ctx.measureText(UTF8ToString(ptr)).width;
  },

  vzClipPush__deps: ['$VZ'],
  vzClipPush: function (x, y, w, h) {
    var ctx = VZ.context();
    ctx.save();
    VZ.depth++;
    ctx.beginPath();
    ctx.rect(x, y, w, h);
    ctx.clip();
  },

  vzClipPop__deps: ['$VZ'],
  vzClipPop: function () {
    if (VZ.depth <= 0) return;
    var ctx = VZ.context();
    ctx.restore();
    VZ.depth--;
    VZ.fontPx = -1;  // restore() brings back the font of the save
  },

  vzStorageAvailable: function () {
    try {
      var s = window.localStorage;
      if (!s) return 1;
      s.getItem('vaderez.probe');
      return 0;
    } catch (err) {
      return 2;
    }
  },

  vzStorageGet: function (keyPtr) {
    var v = null;
    try { v = window.localStorage.getItem(UTF8ToString(keyPtr)); } catch (err) { v = null; }
    if (v === null) return 0;
    var n = lengthBytesUTF8(v) + 1;
    var p = _malloc(n);
    stringToUTF8(v, p, n);
    return p;
  },

  vzStorageSet__deps: ['$VZ'],
  vzStorageSet: function (keyPtr, valuePtr) {
    var key = UTF8ToString(keyPtr);
    if (Module.vzSaveSuperseded && Module.vzSaveSuperseded(key)) return 3;
    // An imported save is replacing this one: nothing more is written over it.
    if (Module.vzSaveReplacing && Module.vzSaveReplacing()) return 0;
    try {
      window.localStorage.setItem(key, UTF8ToString(valuePtr));
      if (Module.vzSaveWritten) Module.vzSaveWritten(key);
      return 0;
    } catch (err) {
      var full = err && (err.name === 'QuotaExceededError' || err.name === 'NS_ERROR_DOM_QUOTA_REACHED' || err.code === 22);
      return full ? 1 : 2;
    }
  },

  vzStoragePut: function (keyPtr, valuePtr) {
    try {
      window.localStorage.setItem(UTF8ToString(keyPtr), UTF8ToString(valuePtr));
      return 0;
    } catch (err) {
      var full = err && (err.name === 'QuotaExceededError' || err.name === 'NS_ERROR_DOM_QUOTA_REACHED' || err.code === 22);
      return full ? 1 : 2;
    }
  },

  vzStorageRemove: function (keyPtr) {
    try { window.localStorage.removeItem(UTF8ToString(keyPtr)); } catch (err) {}
  },

  vzStorageKeys: function (prefixPtr) {
    var prefix = UTF8ToString(prefixPtr), out = [];
    try {
      for (var i = 0; i < window.localStorage.length; i++) {
        var k = window.localStorage.key(i);
        if (k !== null && k.indexOf(prefix) === 0) out.push(k);
      }
    } catch (err) {}
    var v = out.join('\n');
    var n = lengthBytesUTF8(v) + 1;
    var p = _malloc(n);
    stringToUTF8(v, p, n);
    return p;
  },

  vzNotice__deps: ['$VZ'],
  vzNotice: function (kindPtr, textPtr) {
    VZ.notice(UTF8ToString(kindPtr), UTF8ToString(textPtr));
  },

  vzAudioReady__deps: ['$VZ'],
  vzAudioReady: function () {
    var a = Module.vzAudio;
    return a && a.ctx && a.ctx.state === 'running' ? 1 : 0;
  },

  vzAudioHasClip: function (keyPtr) {
    var a = Module.vzAudio;
    return a && a.clips[UTF8ToString(keyPtr)] ? 1 : 0;
  },

  vzAudioClip: function (keyPtr, pcm, samples, rate) {
    var a = Module.vzAudio;
    if (!a) return;
    var buf = a.ctx.createBuffer(1, Math.max(1, samples), rate);
    var out = buf.getChannelData(0);
    var base = pcm >> 1;
    for (var i = 0; i < samples; i++) out[i] = HEAP16[base + i] / 32768;
    a.clips[UTF8ToString(keyPtr)] = buf;
  },

  vzAudioEffect: function (keyPtr, volume) {
    var a = Module.vzAudio;
    if (!a) return;
    var buf = a.clips[UTF8ToString(keyPtr)];
    if (!buf) return;
    // As many voices as the desktop's mixer has channels; beyond that an effect is dropped.
    if (a.effects.size >= 16) return;
    var src = a.ctx.createBufferSource();
    var gain = a.ctx.createGain();
    gain.gain.value = volume;
    src.buffer = buf;
    src.connect(gain).connect(a.ctx.destination);
    a.effects.add(src);
    src.onended = function () { a.effects.delete(src); };
    src.start();
  },

  vzAudioMusic: function (keyPtr, volume) {
    var a = Module.vzAudio;
    if (!a) return;
    var buf = a.clips[UTF8ToString(keyPtr)];
    if (!buf) return;
    if (a.music) { try { a.music.stop(); } catch (err) {} }
    var src = a.ctx.createBufferSource();
    src.buffer = buf;
    src.loop = true;
    src.connect(a.musicGain);
    a.musicGain.gain.value = volume;
    src.start();
    a.music = src;
  },

  vzAudioMusicVolume: function (volume) {
    var a = Module.vzAudio;
    if (a) a.musicGain.gain.value = volume;
  },

  vzAudioStopMusic: function () {
    var a = Module.vzAudio;
    if (a && a.music) {
      try { a.music.stop(); } catch (err) {}
      a.music = null;
    }
  },

  // Muted or hidden, the audio thread is stopped altogether: silence costs nothing.
  vzAudioSetMuted: function (muted) {
    Module.vzAudioMuted = !!muted;
    if (Module.vzAudioApply) Module.vzAudioApply();
  },

  vzAudioStopEffects: function () {
    var a = Module.vzAudio;
    if (!a) return;
    a.effects.forEach(function (s) { try { s.stop(); } catch (err) {} });
    a.effects.clear();
  },

  // ---------------------------------------------------------------- the shared ranking
  // A queue of requests to the ranking server (docs/server.md), run by the browser's fetch: the
  // game hands a request over inside a frame and the answer comes back later through
  // vz_ranking_board / vz_ranking_sent. One fetch of the board at a time; one submission at a
  // time, the newest waiting (it holds the whole history, so it replaces an older one not yet
  // sent). A submission the server could not take (offline, busy, limited) is sent again after
  // 5 s, then 10, 20 ... up to 5 minutes, and at once when the browser is back online.
  $VZR: {
    sending: null,      // the submission on its way
    waiting: null,      // the next one: {url, body, score}
    retry: 0,           // timer of the next try
    backoff: 5000,
    listening: false,
    request: function (url, init, ms) {
      // A server that takes the connection but never answers must not hold the queue.
      var ctl = typeof AbortController === 'function' ? new AbortController() : null;
      var timer = ctl ? setTimeout(function () { ctl.abort(); }, ms) : 0;
      if (ctl) init.signal = ctl.signal;
      init.credentials = 'omit';
      init.cache = 'no-store';
      return fetch(url, init).then(function (res) {
        return res.text().then(function (text) {
          clearTimeout(timer);
          var json = null;
          try { json = JSON.parse(text); } catch (err) { json = null; }
          return { status: res.status, json: json };
        });
      }, function (err) { clearTimeout(timer); throw err; });
    },
    answer: function (name, types, values) {
      Module.ccall(name, null, types, values);
    },
    // The history gzip-compressed where the browser can (a fifth of its size on a phone's line),
    // once per submission however often it is retried.
    pack: function (s) {
      if (s.packed) return Promise.resolve(s.packed);
      var plain = { body: s.body, headers: { 'Content-Type': 'application/octet-stream' } };
      if (typeof CompressionStream !== 'function') return Promise.resolve(s.packed = plain);
      return new Response(new Blob([s.body]).stream().pipeThrough(new CompressionStream('gzip'))).arrayBuffer()
        .then(function (gz) {
          return (s.packed = { body: new Uint8Array(gz),
                               headers: { 'Content-Type': 'application/octet-stream', 'Content-Encoding': 'gzip' } });
        }, function () { return (s.packed = plain); });
    },
    next: function () {
      if (VZR.sending || !VZR.waiting) return;
      var s = VZR.sending = VZR.waiting;
      VZR.waiting = null;
      VZR.pack(s).then(function (p) {
        return VZR.request(s.url + '/api/v1/scores?score=' + s.score,
                           { method: 'POST', headers: p.headers, body: p.body }, 120000);
      }).then(null, function () { return { status: 0, json: null }; })
        .then(function (r) {
          VZR.sending = null;
          var done = r.status === 201 || r.status === 400 || r.status === 413 || r.status === 422;
          var j = r.json || {};
          VZR.answer('vz_ranking_sent', ['number', 'number', 'string'],
                     [r.status, typeof j.rank === 'number' ? j.rank : 0,
                      typeof j.reason === 'string' ? j.reason : (done ? 'refused' : '')]);
          if (done) {
            VZR.backoff = 5000;
            VZR.next();
            return;
          }
          if (!VZR.waiting) VZR.waiting = s;  // unless a newer one came meanwhile
          VZR.later();
        });
    },
    // A submission: it replaces one not yet sent; a try already scheduled will take it.
    submit: function (url, body, score) {
      VZR.waiting = { url: url, body: body, score: score };
      if (!VZR.retry) VZR.next();
    },
    later: function () {
      if (VZR.retry) return;
      var wait = VZR.backoff;
      VZR.backoff = Math.min(VZR.backoff * 2, 300000);
      VZR.retry = setTimeout(function () { VZR.retry = 0; VZR.next(); }, wait);
      if (!VZR.listening) {
        VZR.listening = true;
        window.addEventListener('online', function () {
          if (!VZR.retry) return;
          clearTimeout(VZR.retry);
          VZR.retry = 0;
          VZR.next();
        });
      }
    },
  },

  // The page and the browser test reach the queue as Module.vzRanking.
  $VZR__postset: 'Module["vzRanking"] = VZR;',

  vzRankingFetch__deps: ['$VZR'],
  vzRankingFetch: function (urlPtr, limit) {
    var url = UTF8ToString(urlPtr);
    VZR.request(url + '/api/v1/boards/best?limit=' + limit, { method: 'GET' }, 30000).then(function (r) {
      var rows = '';
      var entries = r.json && Array.isArray(r.json.entries) ? r.json.entries : null;
      if (r.status === 200 && !entries) r.status = 502;  // not the ranking's answer
      (entries || []).forEach(function (e) {
        if (!e || typeof e.score !== 'number') return;
        var clean = function (v) { return String(v === undefined || v === null ? '' : v).replace(/[\t\r\n]/g, ' '); };
        rows += Math.floor(e.score) + '\t' + clean(e.date) + '\t' + clean(e.name) + '\n';
      });
      return { status: r.status, rows: rows };
    }, function () { return { status: 0, rows: '' }; }).then(function (a) {
      VZR.answer('vz_ranking_board', ['number', 'string'], [a.status, a.rows]);
    });
  },

  vzRankingSubmit__deps: ['$VZR'],
  vzRankingSubmit: function (urlPtr, body, size, score) {
    VZR.submit(UTF8ToString(urlPtr), HEAPU8.slice(body, body + size), score);
  },
});
