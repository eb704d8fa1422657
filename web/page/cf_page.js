// The page around the game: checks for WebGL 2, downloads the game with a loading
// bar, passes the page's query to the game and registers the service worker.
//   ?platform=android-sim   the simulated phone (demo ads) instead of the desktop rules
//   ?pilot=N                the built-in pilot plays level N by touch (the tests)
//   ?practice=1             with ?pilot: it switches the grid's practice on first
//   ?fixed-dt=SECONDS       each frame moves the game on by SECONDS, whatever the frame rate (the tests)
(function () {
  'use strict';
  var cover = document.getElementById('cover');
  var fill = document.getElementById('fill');
  var status = document.getElementById('status');
  var started = performance.now();
  window.cfTimes = { pageStart: started };
  var note = document.getElementById('note');
  var here = document.getElementById('here');

  // One line on screen for a problem the player should know of (a save that failed and
  // is being tried again); '' takes it away.
  function showNote(text) {
    note.textContent = text;
    note.hidden = !text;
    window.cfNoteText = text;
  }

  function problem(text) {
    status.textContent = text;
    status.className = 'problem';
    document.getElementById('bar').style.display = 'none';
    window.cfProblem = text;
  }

  var probe = document.createElement('canvas').getContext('webgl2');
  if (!probe) {
    problem('Colour Flight needs WebGL 2, which this browser does not offer or has switched off. ' +
            'Try a current Chrome, Firefox, Edge or Safari, or turn on hardware acceleration.');
    return;
  }
  probe.getExtension('WEBGL_lose_context') && probe.getExtension('WEBGL_lose_context').loseContext();

  // One tab owns the progress, as one process owns the desktop's data folder: the
  // first holds a Web Lock for as long as it is open. Another tab says the game is open
  // elsewhere and offers to take over: the owner then saves, lets go and says so.
  var LOCK = 'colourflight-progress';
  var channel = 'BroadcastChannel' in window ? new BroadcastChannel('colourflight') : null;
  var release = null;
  window.cfOwner = false;
  function elsewhere(text) {
    cover.className = '';
    status.className = '';
    status.textContent = text;
    document.getElementById('bar').style.display = 'none';
    here.hidden = false;
    window.cfElsewhere = true;
  }
  here.addEventListener('click', function () {
    here.hidden = true;
    if (window.cfOwner === false && window.cfWasOwner) {  // handed over earlier: start again as the owner
      sessionStorage.setItem('cfTakeOver', '1');
      location.reload();
      return;
    }
    takeOver();
  });
  var owned;
  window.cfOwnership = new Promise(function (resolve) { owned = resolve; });
  function hold(lock) {
    window.cfOwner = window.cfWasOwner = true;
    window.cfElsewhere = false;
    here.hidden = true;
    status.textContent = window.Module ? 'Starting…' : 'Loading…';
    document.getElementById('bar').style.display = '';
    owned();
    return new Promise(function (resolve) { release = resolve; });
  }
  function lost() {
    window.cfOwner = false;
    release = null;
    if (window.Module && Module.cfDisown) Module.cfDisown();
    elsewhere('Colour Flight is now open in another tab.');
  }
  function takeOver() {
    status.textContent = 'Taking over from the other tab…';
    if (channel) channel.postMessage('take-over');
    // An owner that does not answer (a frozen tab) has its lock taken.
    var steal = setTimeout(function () { navigator.locks.request(LOCK, { steal: true }, hold).catch(lost); }, 4000);
    navigator.locks.request(LOCK, function (lock) { clearTimeout(steal); return hold(lock); }).catch(lost);
  }
  if (!navigator.locks) {
    window.cfOwner = true;
    owned();
  } else {
    // The page this tab showed before (a reload, a new address) lets go of the lock
    // only as it goes away, which can be after this page asks: asked again a few
    // times before another tab is taken to hold it.
    var tries = 10;
    (function ask() {
      navigator.locks.request(LOCK, { ifAvailable: true }, function (lock) {
        if (lock) return hold(lock);
        if (sessionStorage.getItem('cfTakeOver')) {
          sessionStorage.removeItem('cfTakeOver');
          takeOver();
        } else if (--tries > 0) {
          setTimeout(ask, 100);
        } else {
          elsewhere('Colour Flight is open in another tab.');
        }
      }).catch(lost);
    })();
  }
  if (channel) {
    channel.onmessage = function (event) {
      if (event.data !== 'take-over' || !release) return;
      // The last change goes to IndexedDB before the lock does.
      var letGo = release;
      release = null;
      var started = performance.now();
      if (window.Module && Module.calledRun && Module._cf_page_hidden) Module._cf_page_hidden();
      (function wait() {
        var idle = !(window.Module && Module.cfSyncIdle) || Module.cfSyncIdle();
        if (!idle && performance.now() - started < 3000) return setTimeout(wait, 20);
        if (window.Module && Module.cfDisown) Module.cfDisown();
        window.cfOwner = false;
        elsewhere('Colour Flight is now open in another tab.');
        letGo();
      })();
    };
  }

  var query = new URLSearchParams(location.search);
  var args = [];
  if (query.get('platform')) args.push('--platform', query.get('platform'));
  if (query.get('pilot')) args.push('--pilot', query.get('pilot'));
  if (query.get('practice')) args.push('--practice', query.get('practice'));
  if (query.get('fixed-dt')) args.push('--fixed-dt', query.get('fixed-dt'));
  // The words on screen follow the device: where the main pointer is a finger (a
  // phone, a tablet) the game says tap and names no key; ?controls=keys|touch says
  // which outright. Otherwise the profile's own (touch on the simulated phone).
  var finger = !!(window.matchMedia && window.matchMedia('(pointer: coarse)').matches);
  if (query.get('controls') || finger) args.push('--controls', query.get('controls') || 'touch');

  // The build's files under their hashed names, with their sizes unpacked (the server
  // may send them compressed, so the bar counts what arrives unpacked against these).
  // web/finish_site.cmake writes them in.
  var GAME = {
    js: { url: '@CF_GAME_JS@', size: Number('@CF_SIZE_JS@') || 0, done: 0 },
    wasm: { url: '@CF_GAME_WASM@', size: Number('@CF_SIZE_WASM@') || 0, done: 0 },
    data: { url: '@CF_GAME_DATA@', size: Number('@CF_SIZE_DATA@') || 0, done: 0 }
  };
  var downloadStart = performance.now();
  function megabytes(bytes) { return (bytes / 1048576).toFixed(1); }
  function showProgress() {
    if (window.cfElsewhere) return;  // the message about the other tab stays
    var done = 0, total = 0;
    Object.keys(GAME).forEach(function (k) { done += GAME[k].done; total += Math.max(GAME[k].size, GAME[k].done); });
    if (total > 0) fill.style.width = Math.min(100, 100 * done / total).toFixed(1) + '%';
    var text = 'Loading… ' + megabytes(done) + ' of ' + megabytes(total) + ' MB';
    var seconds = (performance.now() - downloadStart) / 1000;
    if (done > 0 && seconds > 0.5 && done < total) {
      var left = Math.ceil((total - done) / (done / seconds));
      text += ', about ' + left + ' s left';
    }
    status.textContent = text;
  }
  // The response's body as it arrives, counted for the bar.
  function counted(response, part) {
    if (!response.ok) throw new Error(part.url + ': ' + response.status + ' ' + response.statusText);
    if (!response.body || !response.body.getReader || typeof ReadableStream === 'undefined') return response;
    var reader = response.body.getReader();
    var stream = new ReadableStream({
      pull: function (controller) {
        return reader.read().then(function (step) {
          if (step.done) return controller.close();
          part.done += step.value.length;
          showProgress();
          controller.enqueue(step.value);
        });
      }
    });
    return new Response(stream, { headers: { 'Content-Type': response.headers.get('Content-Type') || '' } });
  }
  function fetchPart(part) { return fetch(part.url).then(function (r) { return counted(r, part); }); }

  // The three files come at once; the game compiles while its code arrives.
  var compiled = fetchPart(GAME.wasm).then(function (response) {
    if (WebAssembly.compileStreaming && /application\/wasm/.test(response.headers.get('Content-Type')))
      return WebAssembly.compileStreaming(response);
    return response.arrayBuffer().then(function (bytes) { return WebAssembly.compile(bytes); });
  });
  var data = fetchPart(GAME.data).then(function (r) { return r.arrayBuffer(); });
  var code = fetchPart(GAME.js).then(function (r) { return r.text(); });
  Promise.all([data, code, compiled]).then(function (files) {
    window.cfTimes.downloaded = performance.now() - started;
    if (!window.cfElsewhere) status.textContent = 'Starting…';
    fill.style.width = '100%';
    window.Module = {
      canvas: document.getElementById('canvas'),
      arguments: args,
      instantiateWasm: function (imports, ready) {
        WebAssembly.instantiate(files[2], imports).then(function (instance) { ready(instance, files[2]); },
          function (err) { problem('Colour Flight cannot start: ' + err.message); });
        return {};
      },
      getPreloadedPackage: function () { return files[0]; },
      print: function (text) { console.log(text); },
      printErr: function (text) { console.warn(text); },
      cfFirstFrame: function () {
        window.cfTimes.firstFrame = performance.now() - started;
        window.cfTimes.firstFrameSinceNavigation = performance.now();
        if (window.cfOwner !== false) cover.className = 'gone';
        Module.canvas.focus();
        registerWorker();
      },
      cfNote: showNote,
      cfFailed: function (text) { problem('Colour Flight cannot start: ' + text); },
      onAbort: function (what) { problem('Colour Flight stopped: ' + what); }
    };
    var script = document.createElement('script');
    script.text = files[1];
    document.body.appendChild(script);
  }).catch(function (err) { problem('Colour Flight cannot download: ' + err.message); });

  // Phone conventions. Back pauses a live run, then closes panels and goes back a
  // screen, and only leaves the page from the start screen: one history entry of our
  // own stands in front of the page, armed again after each Back the game takes.
  function running() { return !!(window.Module && Module.calledRun && Module._cf_back); }
  function backKey() {
    ['keydown', 'keyup'].forEach(function (type) {
      var event = new KeyboardEvent(type, { key: 'Escape', code: 'Escape', bubbles: true, cancelable: true });
      Object.defineProperty(event, 'keyCode', { get: function () { return 27; } });
      Object.defineProperty(event, 'which', { get: function () { return 27; } });
      window.dispatchEvent(event);
    });
  }
  if (history.state === null || !history.state.cfBase) history.replaceState({ cfBase: true }, '');
  history.pushState({ cfGame: true }, '');
  window.addEventListener('popstate', function (event) {
    if (event.state && event.state.cfGame) return;
    var taken = running() ? Module._cf_back() : 0;
    if (taken === 0) { window.cfBackLeft = true; history.back(); return; }
    if (taken === 2) backKey();
    window.cfBacks = (window.cfBacks || 0) + 1;
    history.pushState({ cfGame: true }, '');
  });
  // A turn of the phone pauses a live run (a hidden page does too: web/page/cf_pre.js).
  function turned() {
    if (window.Module && Module.calledRun && Module._cf_run_live && Module._cf_run_live() &&
        Module._cf_page_hidden) Module._cf_page_hidden();
  }
  if (screen.orientation && screen.orientation.addEventListener) screen.orientation.addEventListener('change', turned);
  else window.addEventListener('orientationchange', turned);
  // The screen stays awake while a run is live.
  var wakeLock = null, askingWake = false;
  function keepAwake() {
    var live = !!(window.Module && Module.calledRun && Module._cf_run_live && Module._cf_run_live());
    if (live && !wakeLock && !askingWake && navigator.wakeLock && document.visibilityState === 'visible') {
      askingWake = true;
      navigator.wakeLock.request('screen').then(function (lock) {
        askingWake = false;
        wakeLock = lock;
        window.cfAwake = true;
        lock.addEventListener('release', function () { wakeLock = null; window.cfAwake = false; });
      }, function () { askingWake = false; });
    } else if (!live && wakeLock) {
      wakeLock.release();
      wakeLock = null;
      window.cfAwake = false;
    }
  }

  (function everyFrame() { keepAwake(); requestAnimationFrame(everyFrame); })();

  // A new build, kept by its worker in the background, is offered between runs only:
  // "A new version is ready: tap to restart" stays hidden while the game is in a run.
  var update = document.getElementById('update');
  var waiting = null;
  function inRun() { return !!(window.Module && Module.calledRun && Module._cf_in_run && Module._cf_in_run()); }
  function offerUpdate() {
    update.hidden = !waiting || inRun();
    window.cfUpdateShown = !update.hidden;
  }
  update.addEventListener('click', function () {
    if (!waiting || inRun()) return;
    if (window.Module && Module.calledRun && Module._cf_page_hidden) Module._cf_page_hidden();  // saved first
    navigator.serviceWorker.addEventListener('controllerchange', function () { location.reload(); });
    waiting.postMessage('take-over');
  });
  // Registered once the game runs: the worker's own download of the build then comes
  // from the browser's cache instead of competing with the page's.
  function registerWorker() {
    if (registerWorker.done || !('serviceWorker' in navigator) ||
        !(location.protocol === 'https:' || location.hostname === '127.0.0.1' || location.hostname === 'localhost'))
      return;
    registerWorker.done = true;
    navigator.serviceWorker.register('sw.js').then(function (registration) {
      function watch(worker) {
        if (!worker) return;
        var ready = function () {
          if (worker.state === 'installed' && navigator.serviceWorker.controller) { waiting = worker; offerUpdate(); }
        };
        worker.addEventListener('statechange', ready);
        ready();
      }
      watch(registration.waiting);
      registration.addEventListener('updatefound', function () { watch(registration.installing); });
      (function everyFrame() { offerUpdate(); requestAnimationFrame(everyFrame); })();
    }).catch(function (err) {
      console.warn('colourflight: no offline copy: ' + err.message);
    });
  }
})();
