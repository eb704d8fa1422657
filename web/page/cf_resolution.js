// Runs inside the game's module, before it starts (emcc --pre-js): how many canvas
// pixels the game draws per CSS pixel. A phone's screen has 3 or more; the game draws
// at 2 at most, fewer while frames come late, and goes back up once they have been on
// time for a while. SDL reads the ratio through emscripten_get_device_pixel_ratio at
// each resize of the page, so a change is followed by a resize event.
(function () {
  'use strict';
  var CAP = 2, FLOOR = 1, STEP = 0.25;
  var LATE_MS = 1000 / 50;      // frames slower than 50 a second, on average, are late
  var ON_TIME_MS = 1000 / 57;   // faster than 57 a second is on time
  var WINDOW = 60;              // frames averaged
  var SETTLE = 120;             // frames after a change before the next one is judged
  var PATIENCE = 600;           // frames on time before a step up
  var FORGET = 1800;            // frames on time after which a ratio that was too slow is tried again
  var screenRatio = function () { return (typeof devicePixelRatio === 'number' && devicePixelRatio) || 1; };
  var state = {
    ratio: CAP,  // the limit the frames allow; the screen's own ratio may be lower
    tooSlow: Infinity,  // the lowest ratio at which frames came late: never tried again
    intervals: [], settle: SETTLE, onTime: 0, changes: 0, sinceLate: 0
  };
  function best() { return Math.max(FLOOR, Math.min(CAP, screenRatio())); }
  function effective() { return Math.min(state.ratio, best()); }

  function apply(ratio) {
    if (ratio === state.ratio) return;
    state.ratio = ratio;
    state.changes++;
    state.intervals = [];
    state.settle = SETTLE;
    state.onTime = 0;
    window.dispatchEvent(new Event('resize'));  // SDL sizes the canvas again
  }

  // One frame's interval, in milliseconds. Only a run's frames are judged (the menu
  // keeps its ratio), and neither a hidden page's nor the first ones after a change.
  function frame(ms) {
    if (state.settle > 0) { state.settle--; return; }
    if (!(ms > 0) || ms > 1000) return;  // a pause, a hidden page
    state.intervals.push(ms);
    if (state.intervals.length > WINDOW) state.intervals.shift();
    if (state.intervals.length < WINDOW) return;
    var mean = state.intervals.reduce(function (a, b) { return a + b; }, 0) / WINDOW;
    if (mean > LATE_MS && effective() > FLOOR) {
      state.tooSlow = Math.min(state.tooSlow, effective());
      state.sinceLate = 0;
      apply(Math.max(FLOOR, effective() - STEP));
    } else if (mean < ON_TIME_MS) {
      state.onTime++;
      if (++state.sinceLate >= FORGET) state.tooSlow = Infinity;  // the load that slowed it may be gone
      var up = Math.min(best(), effective() + STEP);
      if (state.onTime >= PATIENCE && up > effective() && up < state.tooSlow) apply(up);
    } else {
      state.onTime = 0;
    }
  }

  // The ratio SDL uses (it asks at every resize).
  _emscripten_get_device_pixel_ratio = effective;

  var last = 0;
  function tick(now) {
    var inRun = Module.calledRun && Module._cf_in_run && Module._cf_in_run();
    if (last && inRun && document.visibilityState === 'visible') frame(now - last);
    last = now;
    requestAnimationFrame(tick);
  }
  requestAnimationFrame(tick);

  // For the tests: the ratio now, and frames of a given interval fed as if they ran.
  Module.cfResolution = {
    ratio: effective,
    changes: function () { return state.changes; },
    feed: function (ms, count) { for (var i = 0; i < count; i++) frame(ms); return effective(); }
  };
})();
