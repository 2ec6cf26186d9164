// The page around the game module: storage check, loading bar, pointer and key input, Web Audio,
// saving when the page is hidden, and the status object window.voxtangle that tests wait on.
'use strict';

window.voxtangle = { ready: false, frame: 0, drawn: 0, asleep: false, wakeAt: null, level: 0, audio: false, audioState: 'none', sounds: 0,
                     error: null, ended: false };

var vtPage = (function () {
  var canvas = document.getElementById('game');
  var loading = document.getElementById('loading');
  var bar = document.getElementById('loading-bar');
  var barText = document.getElementById('loading-text');

  function show(text) {
    loading.style.display = 'none';
    document.getElementById('message-text').textContent = text;
    document.getElementById('message').style.display = 'flex';
  }
  document.getElementById('message-reload').addEventListener('click', function () { location.reload(); });

  function fail(text) {
    window.voxtangle.error = text;
    show(text);
  }

  function ended() {
    window.voxtangle.ended = true;
    show('The game has ended. Reload the page to play again.');
  }

  // For screen readers: the game's news, read out politely (the canvas itself says nothing).
  function announce(text) {
    document.getElementById('status').textContent = text;
  }

  return { canvas: canvas, fail: fail, ended: ended, announce: announce, loading: loading, bar: bar, barText: barText };
})();

(function () {
  var status = window.voxtangle;
  var hasIndexedDb = false;
  try { hasIndexedDb = !!window.indexedDB; } catch (e) { hasIndexedDb = false; }
  if (!hasIndexedDb) {
    vtPage.fail('This browser has no IndexedDB, where the game keeps your progress. ' +
                'Open the page in a browser that allows site storage (not a private window, ' +
                'or one with storage turned off).');
    return;
  }
  if (!window.WebGL2RenderingContext) {
    vtPage.fail('This browser cannot draw the game: it has no WebGL 2.');
    return;
  }

  var canvas = vtPage.canvas;
  var started = false;

  // Work that would otherwise hold the page's own thread, begun at once on other threads while the
  // game downloads. A browser makes its first WebGL context of a page slowly (it sets up its link to
  // the GPU), and the game's start would wait for that: a context made in a worker sets the link up
  // there. Today's puzzles take the generator a good part of a second on a phone: the puzzle worker
  // makes them, and the game takes them from window.vtPuzzles when it asks for the day's puzzles.
  // The game makes its own context once the worker's is made (vtPage.afterGpuWarmUp), not while the
  // browser is still setting up, which would make the page wait in the middle of the start.
  var gpuWarmer = null, gpuWarm = false, afterWarm = [];
  function warmed() {
    if (gpuWarm) return;
    gpuWarm = true;
    afterWarm.splice(0).forEach(function (fn) { fn(); });
  }
  // fn runs in a task of its own in any case, as each step of the game's start does.
  vtPage.afterGpuWarmUp = function (fn) {
    if (gpuWarm) setTimeout(fn, 0);
    else afterWarm.push(fn);
  };
  if (window.Worker && window.OffscreenCanvas) {
    try {
      gpuWarmer = new Worker(URL.createObjectURL(new Blob(
        ["try { new OffscreenCanvas(1, 1).getContext('webgl2'); } catch (e) {} postMessage(0); close();"],
        { type: 'text/javascript' })));
      gpuWarmer.onmessage = warmed;
      gpuWarmer.onerror = warmed;
      setTimeout(warmed, 3000);  // a worker that never answers holds nothing up for long
    } catch (err) { gpuWarmer = null; }
  }
  if (!gpuWarmer) warmed();
  window.vtPuzzles = { made: null };
  if (window.Worker) {
    try {
      var puzzles = new Worker('puzzle_worker.js');
      puzzles.onmessage = function (e) {
        if (e.data && e.data.error) console.warn('voxtangle: the puzzle worker failed: ' + e.data.error);
        else if (e.data && e.data.date) window.vtPuzzles.made = e.data;
        puzzles.terminate();
      };
      puzzles.onerror = function (e) {
        console.warn('voxtangle: the puzzle worker failed: ' + (e.message || 'not loaded'));
        puzzles.terminate();
      };
    } catch (err) { /* the game makes the puzzles itself */ }
  }

  // The loader reports "Downloading data... (done/total)" while the game's data arrives.
  function setStatus(text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
    if (m && Number(m[2]) > 0) vtPage.bar.style.width = Math.round(100 * Number(m[1]) / Number(m[2])) + '%';
    if (text) vtPage.barText.textContent = text.replace(/\s*\(.*\)$/, '') || 'Loading…';
  }

  window.Module = {
    canvas: canvas,
    setStatus: setStatus,
    print: function (line) { console.log(line); },
    printErr: function (line) { console.warn(line); },
    onAbort: function (what) { vtPage.fail('The game stopped: ' + what); },
  };

  function call(name) {
    var fn = Module['_' + name];
    if (!fn || !status.ready && name !== 'vt_web_background') return;
    fn.apply(null, Array.prototype.slice.call(arguments, 1));
  }

  // Canvas pixels of an event: the game lays out in the drawing buffer's pixels.
  function at(e) {
    var r = canvas.getBoundingClientRect();
    return [(e.clientX - r.left) * canvas.width / Math.max(r.width, 1),
            (e.clientY - r.top) * canvas.height / Math.max(r.height, 1)];
  }

  // Sound. A browser lets Web Audio start only after a user gesture, and a touch counts as one
  // when the finger lifts (pointerup, touchend), not when it lands: every gesture below makes or
  // resumes the audio context until it runs. The game hands its clips over once (vtSound.addClip);
  // each clip then plays as a source of its own, mixed by the browser on its audio thread through
  // the desktop mixer's limiter and its limit of voices. After a silent stretch, or when the page
  // is hidden, the context is suspended (no audio thread at rest); the next clip resumes it.
  window.vtSound = (function () {
    var MAX_VOICES = 6;        // as the desktop mixer: a clip beyond them replaces the nearest to its end
    var SILENCE_BEFORE_SUSPEND = 2.0;  // seconds, as the desktop closes its device
    var RANGE = 6;             // the limiter's input: up to six clips at full volume
    var context = null, input = null, clips = {}, voices = [];
    var ranOnce = false;       // the browser let it run: it may resume from now on without a gesture
    var resting = false;       // suspended by us, not by the browser
    var restTimer = null;

    function report() {
      status.audio = !!context && context.state === 'running';
      status.audioState = context ? context.state : 'none';
    }

    // Linear below 0.5, then bending smoothly towards 1 (the desktop mixer's soft limiter).
    function limiterCurve() {
      var n = 8193, curve = new Float32Array(n);
      for (var i = 0; i < n; i++) {
        var x = RANGE * (2 * i / (n - 1) - 1), a = Math.abs(x);
        curve[i] = a > 0.5 ? Math.sign(x) * (0.5 + 0.5 * Math.tanh((a - 0.5) * 2)) : x;
      }
      return curve;
    }

    function make() {
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context || !Module._vt_web_audio_start) return false;
      try {
        context = new Context({ latencyHint: 'interactive' });
      } catch (err) {
        console.warn('voxtangle: no audio: ' + err);
        return false;
      }
      input = context.createGain();
      input.gain.value = 1 / RANGE;
      var shaper = context.createWaveShaper();
      shaper.curve = limiterCurve();
      input.connect(shaper);
      shaper.connect(context.destination);
      context.onstatechange = function () {
        if (context.state === 'running') {
          ranOnce = true;
          restLater();  // a first tap that plays nothing still ends in a suspended context
        }
        report();
      };
      if (!Module._vt_web_audio_start(context.sampleRate)) {
        context.close();
        context = null;
        return false;
      }
      return true;
    }

    function resume() {
      var p = context.resume();
      if (p && p.catch) p.catch(function () { /* not allowed yet: the next gesture tries again */ });
    }

    // A gesture: make the context, or ask it to run again if the browser has not let it.
    function unlock() {
      if (!status.ready) return;
      if (!context && !make()) return;
      if (context.state !== 'running' && !resting) {
        resume();
      } else if (context.state === 'running' && !ranOnce) {
        ranOnce = true;
        restLater();
      }
      report();
    }

    function restLater() {
      if (restTimer) clearTimeout(restTimer);
      var last = voices.reduce(function (t, v) { return Math.max(t, v.end); }, context.currentTime);
      restTimer = setTimeout(function () {
        restTimer = null;
        voices = voices.filter(function (v) { return v.end > context.currentTime; });
        if (voices.length) return restLater();
        if (context.state === 'running') {
          resting = true;
          context.suspend().then(report, report);
        }
      }, 1000 * (last - context.currentTime + SILENCE_BEFORE_SUSPEND));
    }

    function play(name, volume) {
      var buffer = clips[name];
      if (!context || !buffer) return;
      // Not allowed to run (no gesture yet): the clip is dropped, or it would play late, with
      // others, once allowed. After a gesture the context is about to run: the clip waits for it.
      var gestured = navigator.userActivation && navigator.userActivation.hasBeenActive;
      if (!ranOnce && !gestured && context.state !== 'running') return;
      if (context.state !== 'running') {
        resting = false;
        resume();
      }
      var now = context.currentTime;
      voices = voices.filter(function (v) { return v.end > now; });
      if (voices.length >= MAX_VOICES) {
        var nearest = voices.reduce(function (a, b) { return b.end < a.end ? b : a; });
        try { nearest.source.stop(); } catch (err) { /* ended already */ }
        voices.splice(voices.indexOf(nearest), 1);
      }
      var source = context.createBufferSource();
      source.buffer = buffer;
      var gain = context.createGain();
      gain.gain.value = volume;
      source.connect(gain);
      gain.connect(input);
      source.start(now);
      voices.push({ source: source, end: now + buffer.duration });
      status.sounds++;
      restLater();
    }

    function addClip(name, samples) {
      var buffer = context.createBuffer(1, samples.length, context.sampleRate);
      buffer.getChannelData(0).set(samples);
      clips[name] = buffer;
    }

    // Nobody hears a hidden page: no audio thread then either.
    function hidden() {
      if (!context || context.state !== 'running') return;
      resting = true;
      context.suspend().then(report, report);
    }

    ['pointerup', 'touchend', 'click', 'keydown'].forEach(function (type) {
      document.addEventListener(type, unlock, { capture: true, passive: true });
    });
    report();
    return { addClip: addClip, play: play, unlock: unlock, hidden: hidden };
  })();

  // One pointer at a time, as the game's input has: a mouse, or the first finger down (the
  // primary pointer); further fingers are ignored.
  var held = null;
  canvas.addEventListener('pointerdown', function (e) {
    e.preventDefault();
    canvas.focus();
    if (!e.isPrimary || held !== null || (e.pointerType === 'mouse' && e.button !== 0)) return;
    held = e.pointerId;
    try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* released already */ }
    var p = at(e);
    call('vt_web_pointer', 0, p[0], p[1], e.pointerType === 'mouse' ? 1 : 0);
  });
  canvas.addEventListener('pointermove', function (e) {
    var p = at(e);
    if (e.pointerId === held) {
      e.preventDefault();
      call('vt_web_pointer', 1, p[0], p[1], e.pointerType === 'mouse' ? 1 : 0);
    } else if (e.pointerType === 'mouse' && held === null) {
      call('vt_web_hover', p[0], p[1], 1);
    }
  });
  function release(e) {
    if (e.pointerId !== held) return;
    e.preventDefault();
    held = null;
    var p = at(e);
    call('vt_web_pointer', 2, p[0], p[1], e.pointerType === 'mouse' ? 1 : 0);
  }
  canvas.addEventListener('pointerup', release);
  canvas.addEventListener('pointercancel', release);
  canvas.addEventListener('pointerleave', function (e) {
    if (e.pointerType === 'mouse' && held === null) call('vt_web_hover', 0, 0, 0);
  });
  // No page gestures over the game: no scroll, pinch, double-tap zoom or long-press menu.
  ['touchstart', 'touchmove', 'touchend', 'gesturestart', 'dblclick', 'contextmenu'].forEach(function (type) {
    canvas.addEventListener(type, function (e) { e.preventDefault(); }, { passive: false });
  });
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });

  var keys = { Escape: 0, Tab: 1, ArrowLeft: 3, ArrowRight: 4, ArrowUp: 5, ArrowDown: 6, Enter: 7, ' ': 7 };
  document.addEventListener('keydown', function (e) {
    if (e.repeat || e.altKey || e.ctrlKey || e.metaKey || !(e.key in keys)) return;
    e.preventDefault();
    call('vt_web_key', e.key === 'Tab' && e.shiftKey ? 2 : keys[e.key]);
  });

  // Hidden (another tab, the phone's home screen) or closed: save and flush now.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') {
      call('vt_web_background');
      vtSound.hidden();
    }
  });
  window.addEventListener('pagehide', function () { call('vt_web_background'); });
  // The game may be asleep (a still screen): a new size, or the page shown again, wakes it to
  // draw its picture anew.
  window.addEventListener('resize', function () { call('vt_web_wake'); });
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'visible') call('vt_web_wake');
  });

  // The first drawn frame hides the loading screen.
  var poll = setInterval(function () {
    if (status.ready || status.error) {
      clearInterval(poll);
      vtPage.loading.style.display = 'none';
      window.dispatchEvent(new Event('voxtangle-ready'));  // register.js waits for it
      // A gesture made while the game was loading already allows sound.
      if (status.ready && navigator.userActivation && navigator.userActivation.hasBeenActive) vtSound.unlock();
    }
  }, 50);

  // The game's module once the loading screen is on the screen (its first paint shown, which the
  // paint timing reports): its download, the page's largest by far, does not hold up the first
  // picture of the page on a slow connection. Without paint timing, two animation frames on. (A page
  // opened in the background paints nothing and gets no animation frames: the timer starts it there,
  // and anywhere the paint is never reported.)
  var loadingModule = false;
  function loadModule() {
    if (loadingModule) return;
    loadingModule = true;
    var script = document.createElement('script');
    script.src = 'voxtangle-web.js';
    script.onerror = function () { vtPage.fail('The game could not be loaded. Check the connection and reload.'); };
    document.body.appendChild(script);
  }
  var paintTiming = false;
  try {
    var painted = new PerformanceObserver(function (list) {
      if (!list.getEntries().some(function (e) { return e.name === 'first-contentful-paint'; })) return;
      painted.disconnect();
      setTimeout(loadModule, 0);
    });
    painted.observe({ type: 'paint', buffered: true });
    paintTiming = true;
  } catch (err) { paintTiming = false; }
  if (!paintTiming)
    requestAnimationFrame(function () { requestAnimationFrame(function () { setTimeout(loadModule, 0); }); });
  setTimeout(loadModule, document.visibilityState === 'hidden' ? 200 : 1000);
})();
