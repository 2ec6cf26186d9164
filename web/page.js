// The page around the game module: storage check, loading bar, pointer and key input, Web Audio,
// saving when the page is hidden, and the status object window.voxtangle that tests wait on.
'use strict';

window.voxtangle = { ready: false, frame: 0, level: 0, audio: false, error: null, ended: false };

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

  return { canvas: canvas, fail: fail, ended: ended, loading: loading, bar: bar, barText: barText };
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

  // Web Audio may start only from a tap or click: the first one makes the context.
  var audio = null;
  function startAudio() {
    if (audio || !Module._vt_web_audio_start) return;
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    try {
      audio = new Context();
      var frames = 1024;
      var buffer = Module._vt_web_audio_start(audio.sampleRate, frames);
      if (!buffer) { audio = null; return; }
      var node = audio.createScriptProcessor(frames, 0, 1);
      node.onaudioprocess = function (ev) {
        var out = ev.outputBuffer.getChannelData(0);
        Module._vt_web_audio_mix(out.length);
        // The heap may have grown since the last block: look it up each time.
        out.set(Module.HEAPF32.subarray(buffer >> 2, (buffer >> 2) + out.length));
      };
      node.connect(audio.destination);
      if (audio.state === 'suspended') audio.resume();
      status.audio = true;
    } catch (err) {
      console.warn('voxtangle: no audio: ' + err);
    }
  }

  // One pointer at a time, as the game's input has: a mouse, or the first finger down (the
  // primary pointer); further fingers are ignored.
  var held = null;
  canvas.addEventListener('pointerdown', function (e) {
    e.preventDefault();
    canvas.focus();
    startAudio();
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
    startAudio();
    call('vt_web_key', e.key === 'Tab' && e.shiftKey ? 2 : keys[e.key]);
  });

  // Hidden (another tab, the phone's home screen) or closed: save and flush now.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') call('vt_web_background');
  });
  window.addEventListener('pagehide', function () { call('vt_web_background'); });

  // The first drawn frame hides the loading screen.
  var poll = setInterval(function () {
    if (status.ready || status.error) {
      clearInterval(poll);
      vtPage.loading.style.display = 'none';
    }
  }, 50);

  var script = document.createElement('script');
  script.src = 'voxtangle-web.js';
  script.onerror = function () { vtPage.fail('The game could not be loaded. Check the connection and reload.'); };
  document.body.appendChild(script);
})();
