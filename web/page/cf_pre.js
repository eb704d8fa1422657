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
  var FOLDER = '/data/colourflight';
  var SAVE_DB = 'colourflight', SAVE_STORE = 'saves', SAVE_KEY = 'folder';
  var OLD_IDBFS_DB = '/data', OLD_IDBFS_STORE = 'FILE_DATA', OLD_IDBFS_VERSION = 21;

  // Progress lives in IndexedDB as one record: every file of the data folder, copied
  // in the same turn as the game's checkpoint (web/host/web_storage.cpp), so the
  // record is always a store as it was between two frames. SQLite's shared-memory
  // index (-shm) is never kept: it is rebuilt from the database at each open. One
  // put in one transaction replaces the record whole, so a save that dies halfway
  // leaves the one before.
  var db = null, loaded = false, owner = true, seq = 0;
  // IndexedDB's writes are asynchronous, and a page that is left (a navigation, a tab
  // closed) may lose one still under way. So every copy also goes, synchronously, to
  // localStorage (the progress and settings, not the log): the next page takes
  // whichever of the two is newer.
  var LOCAL_KEY = 'colourflight-folder';
  function toBase64(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }
  function fromBase64(text) {
    var raw = atob(text), bytes = new Uint8Array(raw.length);
    for (var i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }
  function writeLocal(copy) {
    var files = {};
    Object.keys(copy.files).forEach(function (name) {
      if (!/\.log(\.1)?$/.test(name)) files[name] = toBase64(copy.files[name]);
    });
    try { localStorage.setItem(LOCAL_KEY, JSON.stringify({ seq: copy.seq, files: files })); }
    catch (e) { try { localStorage.removeItem(LOCAL_KEY); } catch (ignored) {} }  // full: IndexedDB only
  }
  function readLocal() {
    try {
      var kept = JSON.parse(localStorage.getItem(LOCAL_KEY) || 'null');
      if (!kept || !kept.files) return null;
      var files = {};
      Object.keys(kept.files).forEach(function (name) { files[name] = fromBase64(kept.files[name]); });
      return { seq: Number(kept.seq) || 0, files: files };
    } catch (e) { return null; }
  }
  var pending = null, inFlight = false, failures = 0, retryTimer = 0;
  Module.cfSyncs = 0;
  Module.cfSaveFailures = 0;
  Module.cfSyncIdle = function () { return !inFlight && !pending; };

  function why(err) { return (err && (err.name || err.message)) || String(err || 'aborted'); }

  function openDb(done) {
    var request;
    try { request = indexedDB.open(SAVE_DB, 1); } catch (e) { return done(e); }
    request.onupgradeneeded = function () { request.result.createObjectStore(SAVE_STORE); };
    request.onsuccess = function () {
      db = request.result;
      // The browser closes it when it evicts the site's data or the disk goes away:
      // the next save opens it again and writes the whole folder back.
      db.onclose = function () { db = null; Module.cfSave(); };
      db.onversionchange = function () { db.close(); db = null; };
      done(null);
    };
    request.onerror = function (event) { event.preventDefault(); done(request.error); };
    request.onblocked = function () { done(new Error('blocked by another tab')); };
  }

  function writeFiles(files) {
    FS.mkdirTree(FOLDER, 448);  // 0700: private folders, as the game makes on a desktop
    Object.keys(files).forEach(function (name) { FS.writeFile(FOLDER + '/' + name, files[name]); });
  }

  // The progress of builds that kept the folder with Emscripten's IDBFS, taken over once.
  function readOldFolder(done) {
    var request;
    try { request = indexedDB.open(OLD_IDBFS_DB, OLD_IDBFS_VERSION); } catch (e) { return done({}); }
    request.onupgradeneeded = function () { request.transaction.abort(); };  // none there: leave none
    request.onerror = function (event) { event.preventDefault(); done({}); };
    request.onsuccess = function () {
      var old = request.result, files = {};
      try {
        var cursor = old.transaction(OLD_IDBFS_STORE, 'readonly').objectStore(OLD_IDBFS_STORE).openCursor();
        cursor.onsuccess = function () {
          var at = cursor.result;
          if (!at) { old.close(); return done(files); }
          var name = String(at.key);
          if (name.indexOf(FOLDER + '/') === 0 && at.value && at.value.contents && !/-shm$/.test(name))
            files[name.slice(FOLDER.length + 1)] = new Uint8Array(at.value.contents);
          at.continue();
        };
        cursor.onerror = function (event) { event.preventDefault(); old.close(); done({}); };
      } catch (e) { old.close(); done({}); }
    };
  }

  // Before main runs: the folder from IndexedDB, once this tab owns the progress
  // (web/page/cf_page.js). A record that cannot be read is never overwritten: the
  // game then plays without saving and says so.
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    addRunDependency('cf-progress');
    // Emscripten's root is writable by all, which the game's settings file refuses to
    // live under (as it would on a desktop): the root as a desktop's, the folder private.
    FS.chmod('/', 493);  // 0755
    FS.mkdirTree(FOLDER, 448);  // 0700
    watchChanges();
    var tries = 0;
    function fail(err) {
      if (++tries < 3) return setTimeout(start, 300 * tries);
      console.error('colourflight: the saved progress cannot be read: ' + why(err));
      Module.cfNote('Saved progress cannot be read (' + why(err) + '): this session is not saved');
      removeRunDependency('cf-progress');
    }
    function start() {
      openDb(function (err) {
        if (err) return fail(err);
        var request;
        try { request = db.transaction(SAVE_STORE, 'readonly').objectStore(SAVE_STORE).get(SAVE_KEY); }
        catch (e) { return fail(e); }
        request.onerror = function (event) { event.preventDefault(); fail(request.error); };
        request.onsuccess = function () {
          var record = request.result, local = readLocal();
          function begin(files, newer) {
            try { writeFiles(files); } catch (e) { return fail(e); }
            loaded = true;
            removeRunDependency('cf-progress');
            if (newer) Module.cfSave();  // what the last page could not finish goes to IndexedDB now
          }
          var saved = record && record.files ? record : null;
          if (local && (!saved || local.seq > (Number(saved.seq) || 0))) {
            seq = local.seq;
            var files = local.files;
            if (saved) Object.keys(saved.files).forEach(function (name) {  // the log, kept in IndexedDB only
              if (!(name in files) && /\.log(\.1)?$/.test(name)) files[name] = saved.files[name];
            });
            return begin(files, true);
          }
          if (saved) {
            seq = Number(saved.seq) || 0;
            return begin(saved.files, false);
          }
          readOldFolder(function (files) { begin(files, false); });
        };
      });
    }
    (window.cfOwnership || Promise.resolve()).then(start);
  });

  // Any write to the folder but the log's marks it changed (the log goes along with the
  // next change of progress); the game checks the mark after each frame.
  var changed = false;
  function watchChanges() {
    function marks(node) { return node && !/\.log(\.1)?$/.test(node.name) && !/-shm$/.test(node.name); }
    var stream = MEMFS.stream_ops, write = stream.write;
    stream.write = function (s) { if (marks(s.node)) changed = true; return write.apply(this, arguments); };
    var tables = MEMFS.ops_table || {};
    ['file', 'dir'].forEach(function (kind) {
      var ops = tables[kind] && tables[kind].node;
      if (!ops) return;
      ['setattr', 'unlink', 'rename', 'mknod'].forEach(function (name) {
        var real = ops[name];
        if (real) ops[name] = function (node) { changed = true; return real.apply(this, arguments); };
      });
    });
  }
  Module.cfTakeChanged = function () { var was = changed; changed = false; return was; };

  function snapshot() {
    var files = {};
    FS.readdir(FOLDER).forEach(function (name) {
      if (name === '.' || name === '..' || /-shm$/.test(name)) return;
      var path = FOLDER + '/' + name, stat = FS.stat(path);
      if (!FS.isFile(stat.mode) || (/-wal$/.test(name) && stat.size === 0)) return;
      files[name] = FS.readFile(path);  // a copy: later frames do not change it
    });
    return { files: files, savedAt: Date.now(), seq: ++seq };
  }

  function retryLater(err) {
    failures++;
    Module.cfSaveFailures++;
    console.error('colourflight: the progress cannot be saved: ' + why(err));
    Module.cfNote('Progress not saved yet (' + why(err) + '): trying again');
    clearTimeout(retryTimer);
    retryTimer = setTimeout(pump, Math.min(30000, 250 * Math.pow(2, failures)));
  }

  // One put at a time; a change meanwhile waits as the newest copy, older ones dropped.
  function pump() {
    if (inFlight || !pending || !owner) return;
    if (!db) {
      inFlight = true;
      return openDb(function (err) { inFlight = false; if (err) retryLater(err); else pump(); });
    }
    var copy = pending, finished = false, transaction;
    pending = null;
    inFlight = true;
    function end(err) {
      if (finished) return;
      finished = true;
      inFlight = false;
      if (err) {
        if (!pending) pending = copy;  // the newest copy goes next time
        return retryLater(err);
      }
      failures = 0;
      Module.cfSyncs++;
      Module.cfNote('');
      pump();
    }
    try {
      transaction = db.transaction(SAVE_STORE, 'readwrite');
      transaction.objectStore(SAVE_STORE).put(copy, SAVE_KEY);
      transaction.oncomplete = function () { end(null); };
      transaction.onabort = function () { end(transaction.error || new Error('aborted')); };
      transaction.onerror = function (event) { event.preventDefault(); };  // the abort follows
      if (transaction.commit) transaction.commit();  // no wait for the event loop: a page may be leaving
    } catch (e) {
      if (e && e.name === 'InvalidStateError') db = null;  // a closed connection
      end(e);
    }
  }

  // Called by the game right after its checkpoint (web/host/web_storage.cpp).
  Module.cfSave = function () {
    if (!loaded || !owner) return;
    try { pending = snapshot(); } catch (e) { return retryLater(e); }
    changed = false;
    writeLocal(pending);
    pump();
  };
  // This tab no longer owns the progress (another took it over): nothing more is saved.
  Module.cfDisown = function () { owner = false; pending = null; };
  // After the first cleared level the browser is asked not to evict the progress.
  Module.cfAskPersist = function () {
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persisted().then(function (already) {
        return already || navigator.storage.persist();
      }).then(function (kept) { Module.cfPersisted = kept; }, function () { Module.cfPersisted = false; });
    }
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
  function hidden() { if (Module._cf_page_hidden && runtimeInitialized && owner) Module._cf_page_hidden(); }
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
  Module.cfScreen = function () { return Module.ccall('cf_screen', 'string', [], []); };
  Module.cfWidgetText = function (name) { return Module.ccall('cf_widget_text', 'string', ['string'], [name]); };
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
  // The pilot's result line as `autoplay` prints it, once its walk and run are over ("" before).
  Module.cfPilotResult = function () { return Module.ccall('cf_pilot_result', 'string', [], []); };
  // Frames run so far: the tests wait for frames, not for seconds.
  Module.cfFrames = function () { return Module.ccall('cf_frame_count', 'number', [], []); };
  // Whether a run is live: past its countdown, flying, not paused.
  Module.cfRunLive = function () { return !!Module.ccall('cf_run_live', 'number', [], []); };
  // Whether the ghost of the level's best run flies beside the ship; whether the run is a practice.
  Module.cfGhostFlying = function () { return !!Module.ccall('cf_ghost_flying', 'number', [], []); };
  Module.cfPractising = function () { return !!Module.ccall('cf_practising', 'number', [], []); };
})();
