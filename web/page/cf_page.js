// The page around the game: checks for WebGL 2, downloads the game with a loading
// bar, passes the page's query to the game and registers the service worker.
//   ?platform=android-sim   the simulated phone (demo ads) instead of the desktop rules
//   ?pilot=N                the built-in pilot plays level N by touch (the tests)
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
    navigator.locks.request(LOCK, { ifAvailable: true }, function (lock) {
      if (lock) return hold(lock);
      if (sessionStorage.getItem('cfTakeOver')) {
        sessionStorage.removeItem('cfTakeOver');
        takeOver();
      } else {
        elsewhere('Colour Flight is open in another tab.');
      }
    }).catch(lost);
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

  // Both big files are fetched here so one bar shows the whole download.
  var parts = { wasm: { done: 0, total: 0 }, data: { done: 0, total: 0 } };
  function showProgress() {
    if (window.cfElsewhere) return;  // the message about the other tab stays
    var done = parts.wasm.done + parts.data.done, total = parts.wasm.total + parts.data.total;
    if (total > 0) fill.style.width = Math.min(100, 100 * done / total).toFixed(1) + '%';
    status.textContent = 'Loading… ' + (done / 1048576).toFixed(1) + ' MB' +
                         (total > 0 ? ' of ' + (total / 1048576).toFixed(1) + ' MB' : '');
  }
  function download(url, part) {
    return fetch(url).then(function (response) {
      if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
      part.total = Number(response.headers.get('Content-Length')) || 0;
      if (!response.body || !response.body.getReader) return response.arrayBuffer();
      var reader = response.body.getReader(), chunks = [];
      function pump() {
        return reader.read().then(function (step) {
          if (step.done) {
            var whole = new Uint8Array(part.done), at = 0;
            chunks.forEach(function (c) { whole.set(c, at); at += c.length; });
            return whole.buffer;
          }
          chunks.push(step.value);
          part.done += step.value.length;
          if (part.total < part.done) part.total = 0;  // compressed on the way: no size known
          showProgress();
          return pump();
        });
      }
      return pump();
    });
  }

  Promise.all([download('colourflight.wasm', parts.wasm), download('colourflight.data', parts.data)])
    .then(function (files) {
      window.cfTimes.downloaded = performance.now() - started;
      if (!window.cfElsewhere) status.textContent = 'Starting…';
      fill.style.width = '100%';
      window.Module = {
        canvas: document.getElementById('canvas'),
        arguments: args,
        wasmBinary: files[0],
        getPreloadedPackage: function () { return files[1]; },
        print: function (text) { console.log(text); },
        printErr: function (text) { console.warn(text); },
        cfFirstFrame: function () {
          window.cfTimes.firstFrame = performance.now() - started;
          window.cfTimes.firstFrameSinceNavigation = performance.now();
          if (window.cfOwner !== false) cover.className = 'gone';
          Module.canvas.focus();
        },
        cfNote: showNote,
        cfFailed: function (text) { problem('Colour Flight cannot start: ' + text); },
        onAbort: function (what) { problem('Colour Flight stopped: ' + what); }
      };
      var script = document.createElement('script');
      script.src = 'colourflight.js';
      script.onerror = function () { problem('Colour Flight cannot load colourflight.js.'); };
      document.body.appendChild(script);
    })
    .catch(function (err) { problem('Colour Flight cannot download: ' + err.message); });

  if ('serviceWorker' in navigator && (location.protocol === 'https:' || location.hostname === '127.0.0.1' ||
                                       location.hostname === 'localhost')) {
    navigator.serviceWorker.register('sw.js').catch(function (err) {
      console.warn('colourflight: no offline copy: ' + err.message);
    });
  }
})();
