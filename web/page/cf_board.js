// Runs inside the game's module, before it starts (emcc --pre-js): the page's side
// of the online board (web/host/web_board.h). At the start it asks its own
// origin's board for its health, once; with no board there the game plays with
// this browser's board only and nothing is ever sent. With one, the player's key
// is read from IndexedDB (made at the first visit: an Ed25519 pair, the private
// key non-extractable, so no script can read it out), and every exchange the game
// hands over is signed and sent with fetch:
//   "CF1\n" METHOD "\n" PATH "\n" TIME "\n" NONCE "\n" hex(SHA-256(body))
// Recordings are compressed here with CompressionStream('deflate') (zlib).
(function () {
  'use strict';
  var HEALTH_WAIT_MS = 3000;     // a board that does not answer its health by then is taken as none
  var EXCHANGE_WAIT_MS = 30000;  // the longest wait for one exchange
  var KEYS_DB = 'colourflight-board', KEYS_STORE = 'keys', KEY_NAME = 'player';
  var board = null;  // { id, name, privateKey } once the board and the key are ready

  Module.cfBoardLog = [];  // one line per exchange, for the tests and a developer
  function note(line) {
    Module.cfBoardLog.push(line);
    if (Module.cfBoardLog.length > 200) Module.cfBoardLog.shift();
  }

  function base64url(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }
  function hex(bytes) {
    var out = '';
    for (var i = 0; i < bytes.length; i++) out += (bytes[i] < 16 ? '0' : '') + bytes[i].toString(16);
    return out;
  }
  function sha256(bytes) {
    return crypto.subtle.digest('SHA-256', bytes).then(function (d) { return new Uint8Array(d); });
  }
  function withTimeout(ms) {
    var controller = new AbortController();
    var timer = setTimeout(function () { controller.abort(); }, ms);
    return { signal: controller.signal, done: function () { clearTimeout(timer); } };
  }

  // The board answers its health with {"ok":...} (503 while its store is down: it
  // is still this origin's board); anything else (a plain file server's 404, no
  // network) is no board.
  function probe() {
    var wait = withTimeout(HEALTH_WAIT_MS);
    return fetch('/v1/health', { cache: 'no-store', signal: wait.signal })
      .then(function (response) { return response.json(); })
      .then(function (body) { wait.done(); return !!body && typeof body.ok === 'boolean'; },
            function () { wait.done(); return false; });
  }

  function openKeys() {
    return new Promise(function (resolve, reject) {
      var request = indexedDB.open(KEYS_DB, 1);
      request.onupgradeneeded = function () { request.result.createObjectStore(KEYS_STORE); };
      request.onsuccess = function () { resolve(request.result); };
      request.onerror = function () { reject(request.error); };
    });
  }
  function keyStore(db, mode, act) {
    return new Promise(function (resolve, reject) {
      var tx = db.transaction(KEYS_STORE, mode);
      var request = act(tx.objectStore(KEYS_STORE));
      tx.oncomplete = function () { resolve(request.result); };
      tx.onerror = tx.onabort = function () { reject(tx.error); };
    });
  }
  // The player's key pair: IndexedDB's, or a new one kept there. Two tabs making a
  // first key at once: the store keeps the first and both use it.
  function playerKeys() {
    return openKeys().then(function (db) {
      return keyStore(db, 'readonly', function (s) { return s.get(KEY_NAME); }).then(function (kept) {
        if (kept && kept.privateKey && kept.publicRaw) return kept;
        return crypto.subtle.generateKey({ name: 'Ed25519' }, false, ['sign', 'verify']).then(function (pair) {
          return crypto.subtle.exportKey('raw', pair.publicKey).then(function (raw) {
            var made = { privateKey: pair.privateKey, publicRaw: new Uint8Array(raw) };
            return keyStore(db, 'readwrite', function (s) { return s.add(made, KEY_NAME); })
              .then(function () { return made; },
                    function () { return keyStore(db, 'readonly', function (s) { return s.get(KEY_NAME); }); });
          });
        });
      });
    });
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    if (!window.fetch || !window.crypto || !crypto.subtle || !window.indexedDB) return;
    addRunDependency('cf-board');
    probe().then(function (present) {
      if (!present) { note('no board at this origin'); return null; }
      return playerKeys().then(function (keys) {
        return sha256(keys.publicRaw).then(function (digest) {
          board = { id: base64url(keys.publicRaw), name: 'Pilot-' + hex(digest).slice(0, 4).toUpperCase(),
                    privateKey: keys.privateKey };
          note('board: player ' + board.id);
        });
      });
    }).catch(function (err) {
      board = null;
      console.warn('colourflight: the board is not used: ' + (err && err.message ? err.message : err));
    }).then(function () { removeRunDependency('cf-board'); });
  });

  function toGame(text) {  // malloc'd UTF-8, the game frees it
    var size = lengthBytesUTF8(text) + 1, at = _malloc(size);
    stringToUTF8(text, at, size);
    return at;
  }
  Module.cfBoardText = function (what) { return board ? toGame(what === 'id' ? board.id : board.name) : 0; };
  Module.cfBoardPlayer = function () { return board ? board.id : ''; };

  function packed(number, text) {
    var at = toGame(text);
    try {
      if (runtimeInitialized) Module._cf_board_packed(number, at);
    } finally {
      _free(at);
    }
  }

  Module.cfBoardPack = function (number, text) {
    var stream = new Blob([text]).stream().pipeThrough(new CompressionStream('deflate'));
    new Response(stream).arrayBuffer().then(function (bytes) {
      packed(number, base64url(new Uint8Array(bytes)));
    }, function (err) {
      console.warn('colourflight: a recording could not be compressed: ' + err);
      packed(number, '');
    });
  };

  function signed(method, path, body) {
    var utf8 = new TextEncoder();
    var time = String(Math.floor(Date.now() / 1000));
    var nonce = hex(crypto.getRandomValues(new Uint8Array(16)));
    return sha256(utf8.encode(body)).then(function (digest) {
      var message = 'CF1\n' + method + '\n' + path + '\n' + time + '\n' + nonce + '\n' + hex(digest);
      return crypto.subtle.sign({ name: 'Ed25519' }, board.privateKey, utf8.encode(message));
    }).then(function (signature) {
      return { 'X-CF-Key': board.id, 'X-CF-Time': time, 'X-CF-Nonce': nonce,
               'X-CF-Signature': base64url(new Uint8Array(signature)) };
    });
  }

  Module.cfBoardSend = function (number, method, path, body, sign) {
    var answer = function (status, text, retryAfter, error) {
      note(method + ' ' + path + ' ' + status + (error ? ' ' + error : ''));
      // Strings over the stack's size go through the heap.
      var bodyAt = toGame(text), errorAt = toGame(error);
      try {
        if (runtimeInitialized) Module._cf_board_answer(number, status, bodyAt, retryAfter, errorAt);
      } finally {
        _free(bodyAt);
        _free(errorAt);
      }
    };
    if (!board) { answer(0, '', 0, 'no board'); return; }
    var wait = withTimeout(EXCHANGE_WAIT_MS);
    (sign ? signed(method, path, body) : Promise.resolve({})).then(function (headers) {
      if (method === 'POST') headers['Content-Type'] = 'application/json';
      return fetch(path, { method: method, headers: headers, body: method === 'POST' ? body : undefined,
                           cache: 'no-store', credentials: 'same-origin', redirect: 'error', signal: wait.signal });
    }).then(function (response) {
      return response.text().then(function (text) {
        wait.done();
        answer(response.status, text.length > 1048576 ? '' : text,
               Number(response.headers.get('Retry-After')) || 0, '');
      });
    }).catch(function (err) {
      wait.done();
      answer(0, '', 0, err && err.name === 'AbortError' ? 'no answer in time' : 'the board cannot be reached');
    });
  };
})();
