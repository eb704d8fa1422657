// Runs inside the game's module, before it starts (emcc --pre-js): the progress
// folder in IndexedDB, the share sheet, page hiding, the first sound, and the
// touches of the built-in pilot for the tests.
// Browsers keep sound off until the player touches the page: SDL's sound device
// asks for this helper (newer Emscripten releases have it; Debian's 3.1.6 not).
// The context resumes at the first touch, click or key.
function autoResumeAudioContext(context) {
  if (!context || context.state !== 'suspended') return;
  var types = ['touchstart', 'touchend', 'pointerdown', 'mousedown', 'keydown'];
  function wake() {
    context.resume().then(function () {
      types.forEach(function (type) { window.removeEventListener(type, wake, true); });
    });
  }
  types.forEach(function (type) { window.addEventListener(type, wake, true); });
}

// SDL's sound device calls its mixing callback through this helper, which Debian's
// Emscripten leaves out of the build unless asked for by a name with a "$" (which
// does not survive the build's shell); so the game defines it: the function at
// `pointer` in the table, called with `args`.
function dynCall(signature, pointer, args) {
  var f = wasmTable.get(pointer);
  return args && args.length ? f.apply(null, args) : f();
}

(function () {
  'use strict';
  var DATA = '/data';

  // The data folder is IndexedDB's copy, loaded before main runs.
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(DATA);
    FS.mount(IDBFS, {}, DATA);
    addRunDependency('cf-progress');
    FS.syncfs(true, function (err) {
      if (err) console.error('colourflight: the saved progress cannot be read: ' + err);
      removeRunDependency('cf-progress');
    });
  });

  // One copy to IndexedDB at a time; a request during a copy makes one more after it.
  var syncing = false, again = false;
  Module.cfSyncs = 0;
  Module.cfSyncIdle = function () { return !syncing && !again; };
  Module.cfSync = function () {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.error('colourflight: the progress cannot be saved: ' + err);
      else Module.cfSyncs++;
      if (again) { again = false; Module.cfSync(); }
    });
  };

  // The share sheet where the browser has one, else the clipboard.
  Module.cfShares = [];
  Module.cfShare = function (text) {
    var space = text.lastIndexOf(' ');
    var url = space >= 0 ? text.slice(space + 1) : '';
    var message = space >= 0 ? text.slice(0, space) : text;
    function copy() {
      var done = function (how) { Module.cfShares.push({ text: text, how: how }); };
      if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(text).then(function () { done('clipboard'); }, function () { copyByHand(); });
      } else {
        copyByHand();
      }
      function copyByHand() {
        var area = document.createElement('textarea');
        area.value = text;
        document.body.appendChild(area);
        area.select();
        var ok = false;
        try { ok = document.execCommand('copy'); } catch (e) { ok = false; }
        area.remove();
        done(ok ? 'clipboard' : 'none');
      }
    }
    if (navigator.share) {
      navigator.share({ title: 'Colour Flight', text: message, url: url || undefined }).then(
        function () { Module.cfShares.push({ text: text, how: 'share' }); },
        function (err) { if (err && err.name === 'AbortError') Module.cfShares.push({ text: text, how: 'cancelled' }); else copy(); });
    } else {
      copy();
    }
  };

  // Hidden or closing: a live run pauses and the progress is saved now.
  function hidden() { if (Module._cf_page_hidden && runtimeInitialized) Module._cf_page_hidden(); }
  document.addEventListener('visibilitychange', function () { if (document.visibilityState === 'hidden') hidden(); });
  window.addEventListener('pagehide', hidden);

  // The built-in pilot's fingers, as touch events on the canvas (the tests' pilot).
  var fingers = {};
  Module.cfPilotTouches = 0;
  Module.cfPilotTouch = function (phase, id, fx, fy) {
    var canvas = Module.canvas;
    var rect = canvas.getBoundingClientRect();
    var x = rect.left + fx * rect.width, y = rect.top + fy * rect.height;
    var touch = new Touch({ identifier: id, target: canvas, clientX: x, clientY: y, pageX: x, pageY: y,
                            screenX: x, screenY: y, radiusX: 4, radiusY: 4, force: 1 });
    if (phase === 'start') fingers[id] = touch; else delete fingers[id];
    var all = Object.keys(fingers).map(function (k) { return fingers[k]; });
    canvas.dispatchEvent(new TouchEvent(phase === 'start' ? 'touchstart' : 'touchend', {
      bubbles: true, cancelable: true, touches: all, targetTouches: all, changedTouches: [touch] }));
    Module.cfPilotTouches++;
  };
  Module.cfWidgetPoint = function (name) { return Module.ccall('cf_widget_point', 'string', ['string'], [name]); };
  // The bytes of a file of the data folder, base64 (the tests read the progress with SQLite).
  Module.cfFileBase64 = function (path) {
    try {
      var bytes = FS.readFile(path), text = '';
      for (var i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return btoa(text);
    } catch (e) { return ''; }
  };
  Module.cfDataFiles = function () {
    try { return FS.readdir('/data/colourflight').filter(function (n) { return n[0] !== '.'; }); } catch (e) { return []; }
  };
  Module.cfPilotState = function () { return Module.ccall('cf_pilot_state', 'string', [], []); };
})();
