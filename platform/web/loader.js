// Starts the game in the page.
//
// Loading comes in stages (assets/manifest.json lists the code and the pack, each file with its
// size, a hash of its content and its stage): the game's code and the menu's pictures and sounds
// first, and the game starts as soon as they are in; the rooms' files and then the rest stream in
// behind, in the order the player meets them (the saved game's room first), into the in-memory
// file system. The manifest also lists each screen's own files: a room or a close-up opens as
// soon as its own are in, and a player faster than the network waits for just those, under a
// small loading sign, while the page fetches them before anything else. Files are asked for by
// their content's hash (v/HASH/NAME), which lets the browser and the service worker keep them for
// as long as they like. A file that fails is tried again a few times, waiting longer each time,
// before the page names it; "Try again" then fetches only what is still missing. Anything that
// fails is said on the page, in words.
//
// Each file is kept for playing offline as it arrives (the cache the service worker, sw.js,
// answers from), so that even a short first visit leaves what it loaded.
//
// window.quorvane is the page's face to tests and tools:
//   state()   the scripted run's state: screen, open close-up, progress variables, saved keys
//   nodes()   the running scene's nodes in drawing order (in the running screen's own points)
//   fit()     how the running screen is fitted into the window: scale and offset, origin bottom-left
//   audio()   what the sound backend is doing (context state, the music track and its position)
//   heap()    the bytes of the game's WebAssembly memory
//   version   the build's version (from the manifest)
//   density   the density of the pictures loaded: 2 where the screen shows the design over about
//             1.15 times its size in device pixels, else 1
//   loading   {loaded, total, complete}: bytes of the whole download so far
//   timing    milliseconds from navigation start: menu files in, first frame on screen, pack loaded
//   error     the message shown when the game could not start or load, else null
//   update    'ready' once a new version is ready (the page loads it at the next title screen)
//   tab       'waiting' (for the other tabs), 'playing', 'elsewhere' (another tab plays; this one
//             offers to play here) or 'stopped' (this one played and handed over)
//   fullscreen {asked, settled}: the tap that started play asked for full screen; the browser has
//             answered (a touch while it changes over can be lost before it reaches the page)
(function () {
  'use strict';

  var ASSET_DIR = '/assets';
  var PARALLEL_DOWNLOADS = 6;
  var RETRY_WAITS = [400, 1200, 3000]; // milliseconds before each further try of a failed file
  var PHONE_SHORT_SIDE = 600; // CSS pixels: touch screens whose short side is less are phones

  var loadingBox = document.getElementById('loading');
  var statusLine = document.getElementById('status');
  var fill = document.getElementById('fill');
  var errorBox = document.getElementById('error');
  var errorText = document.getElementById('error-text');
  var retryButton = document.getElementById('retry');
  var turnBox = document.getElementById('turn');
  var fullscreenButton = document.getElementById('fullscreen');
  var canvas = document.getElementById('canvas');
  var elsewhereBox = document.getElementById('elsewhere');
  var elsewhereText = document.getElementById('elsewhere-text');
  var playHereButton = document.getElementById('play-here');

  var quorvane = {
    timing: {menuLoaded: null, firstFrame: null, packLoaded: null},
    error: null,
    version: null,
    density: null,
    loading: {loaded: 0, total: 0, complete: false},
    fullscreen: {asked: false, settled: false},
    tab: 'waiting',
    update: null,
    state: function () { return callJson('_quorvane_state_json'); },
    nodes: function () { return callJson('_quorvane_nodes_json'); },
    fit: function () { return callJson('_quorvane_fit_json'); },
    audio: function () { return Module.quorvaneAudio ? Module.quorvaneAudio() : null; },
    heap: function () { return runtimeReady ? Module._quorvane_heap_bytes() : null; },
  };
  window.quorvane = quorvane;

  var started = false; // main() has run and drawn its first frame
  var runtimeReady = false;

  function callJson(name) {
    if (!runtimeReady || !Module[name]) return null;
    return JSON.parse(Module.UTF8ToString(Module[name]()));
  }

  function fail(message, canRetry) {
    if (quorvane.error) return;
    quorvane.error = message;
    console.error('quorvane: ' + message);
    loadingBox.hidden = true;
    errorText.textContent = message;
    retryButton.hidden = !canRetry;
    errorBox.hidden = false;
  }

  // The browser features the game cannot do without, or null when all are there.
  function missingFeature() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') return 'WebAssembly';
    var test = document.createElement('canvas');
    if (!test.getContext || !test.getContext('2d')) return 'the 2D canvas';
    if (typeof fetch !== 'function' || typeof Promise !== 'function') return 'fetch';
    return null;
  }

  // The page must not scroll or select, whatever the finger touches; only the game's canvas holds
  // off zoom too (its touches are the game's), so that a pinch still zooms the page's own words.
  var stop = function (event) { event.preventDefault(); };
  var onCanvas = function (event) { return event.target && event.target.id === 'canvas'; };
  document.addEventListener('touchmove', function (event) {
    if (onCanvas(event) || !event.touches || event.touches.length < 2) event.preventDefault();
  }, {passive: false});
  document.addEventListener('gesturestart', function (event) { // pinch on iOS
    if (onCanvas(event)) event.preventDefault();
  }, {passive: false});
  document.addEventListener('dblclick', stop);
  document.addEventListener('contextmenu', stop);
  document.addEventListener('selectstart', stop);

  // Full screen: the button, the F key, and on a touch screen the tap that starts play.
  function isFullscreen() { return !!(document.fullscreenElement || document.webkitFullscreenElement); }
  function enterFullscreen() {
    var root = document.documentElement;
    var request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!request) return Promise.resolve();
    return Promise.resolve(request.call(root, {navigationUI: 'hide'})).then(function () {
      // Where the browser allows it (a full-screen page), keep a phone sideways; tablets play
      // either way.
      if (isPhone() && screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
    }).catch(function () {});
  }
  function toggleFullscreen() {
    if (!isFullscreen()) return enterFullscreen();
    var exit = document.exitFullscreen || document.webkitExitFullscreen;
    return exit ? Promise.resolve(exit.call(document)).catch(function () {}) : Promise.resolve();
  }
  // The button shows on the title screen only, in its free top-right corner: on the other screens
  // that corner holds the game's own buttons.
  var canFullscreen = !!(document.fullscreenEnabled || document.webkitFullscreenEnabled);
  fullscreenButton.hidden = true;
  function placeFullscreenButton() {
    var s = started ? quorvane.state() : null;
    fullscreenButton.hidden = !canFullscreen || !s || s.scene !== 'MainMenu';
  }
  setInterval(placeFullscreenButton, 250);
  fullscreenButton.addEventListener('click', function () {
    toggleFullscreen();
    fullscreenButton.blur();
  });
  window.addEventListener('keydown', function (event) {
    if (event.repeat || event.ctrlKey || event.altKey || event.metaKey) return;
    if (event.key === 'f' || event.key === 'F') {
      event.preventDefault();
      toggleFullscreen();
    }
  });

  function isTouchScreen() {
    return (window.matchMedia && matchMedia('(pointer: coarse)').matches) || navigator.maxTouchPoints > 0;
  }

  var askedForFullscreen = false;
  canvas.addEventListener('touchend', function () {
    if (askedForFullscreen || !started || isFullscreen()) return;
    var before = quorvane.state();
    if (!before || before.scene !== 'MainMenu') return;
    // The game sees the tap at its next frame; if it was play, the page goes full screen while
    // the tap still counts as the player's gesture.
    requestAnimationFrame(function () {
      requestAnimationFrame(function () {
        var after = quorvane.state();
        if (askedForFullscreen || !after) return;
        if (after.scene === 'MainMenu' && !Module._quorvane_pack_awaited()) return;
        askedForFullscreen = true;
        quorvane.fullscreen.asked = true;
        enterFullscreen().then(function () { quorvane.fullscreen.settled = true; });
      });
    });
  }, {passive: true});

  // A phone: a touch screen that is small, measured on the device's screen and not the window, so
  // that a split view or a narrow window on a tablet or a laptop is no phone.
  function isPhone() {
    return isTouchScreen() && Math.min(screen.width, screen.height) < PHONE_SHORT_SIDE;
  }
  function deviceUpright() {
    var type = screen.orientation && screen.orientation.type;
    if (type) return type.indexOf('portrait') === 0;
    return window.matchMedia ? matchMedia('(orientation: portrait)').matches : window.innerHeight > window.innerWidth;
  }

  // A phone held upright: the game is laid out for a wide screen, so it pauses under a notice
  // until the phone is turned. Tablets, split views and narrow windows play upright as they are.
  function checkOrientation() {
    var turn = isPhone() && deviceUpright() && window.innerHeight > window.innerWidth;
    turnBox.hidden = !turn;
    if (started && Module._quorvane_set_turned) Module._quorvane_set_turned(turn ? 1 : 0);
  }
  window.addEventListener('resize', checkOrientation);
  window.addEventListener('orientationchange', checkOrientation);
  checkOrientation();

  // One tab plays. The tab that plays holds the lock PLAY_LOCK. Another tab of the game starts
  // nothing, says so and offers to play there; asked, the playing tab saves, stands still and lets
  // go of the lock, and the new one starts from that save. A tab that stood still plays again
  // through a reload, since its game is older than the save. Without Web Locks every tab plays;
  // the save's counter still keeps an older game from being written over a later one.
  var PLAY_LOCK = 'quorvane/play';
  var TAKE_OVER = 'quorvane/take-over'; // in sessionStorage: this tab reloads to play here
  var RELOADED_FOR = 'quorvane/reloaded-for'; // in sessionStorage: the build this tab reloaded for
  var channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(PLAY_LOCK) : null;
  var letGo = null; // lets go of the lock this tab holds
  var tabPlays;
  var playing = new Promise(function (done) { tabPlays = done; });

  function showElsewhere(text, offer) {
    elsewhereText.textContent = text;
    playHereButton.hidden = !offer;
    elsewhereBox.hidden = false;
  }
  function holdLock() {
    quorvane.tab = 'playing';
    elsewhereBox.hidden = true;
    tabPlays();
    return new Promise(function (done) { letGo = done; });
  }
  function takeOver(quietly) {
    quorvane.tab = 'waiting';
    if (quietly) elsewhereBox.hidden = true;
    else showElsewhere('Taking over from the other tab…', false);
    channel.postMessage('hand-over');
    navigator.locks.request(PLAY_LOCK, holdLock);
  }
  function stopHere(text) {
    if (quorvane.tab !== 'playing') return;
    quorvane.tab = 'stopped';
    // Before the game's first frame it may not have begun: then the first frame hands over.
    if (runtimeReady) Module._quorvane_hand_over();
    showElsewhere(text, true);
    if (letGo) letGo();
    letGo = null;
  }
  function claimPlay() {
    if (!navigator.locks || !channel) return holdLock();
    channel.onmessage = function (event) {
      if (event.data === 'hand-over') stopHere('The game goes on in another tab.');
    };
    var taking = null;
    try {
      taking = sessionStorage.getItem(TAKE_OVER);
      sessionStorage.removeItem(TAKE_OVER);
    } catch (e) {
      // no session storage: this tab asks like a new one
    }
    if (taking) return takeOver(true);
    // Asked twice: a reload can come before the page it replaces has let go of the lock.
    function ask(again) {
      navigator.locks.request(PLAY_LOCK, {ifAvailable: true}, function (lock) {
        if (lock) return holdLock();
        if (again) return void setTimeout(function () { ask(false); }, 300);
        quorvane.tab = 'elsewhere';
        showElsewhere('The game is open in another tab.', true);
      });
    }
    ask(true);
  }
  playHereButton.addEventListener('click', function () {
    if (quorvane.tab === 'elsewhere') return takeOver(false);
    try {
      sessionStorage.setItem(TAKE_OVER, '1');
    } catch (e) {
      // then the reloaded tab offers to play here once more
    }
    location.reload();
  });
  // A tab without the lock (no Web Locks) finds a later save of another tab: it stops.
  setInterval(function () {
    if (started && quorvane.tab === 'playing' && Module._quorvane_overtaken()) {
      stopHere('The game was played further in another tab.');
    }
  }, 500);
  claimPlay();

  // Loading.

  var manifest = null;
  var arrived = {};  // file name -> Uint8Array, once complete
  var inFlight = {}; // file name -> Promise of its bytes
  var partial = {};  // file name -> bytes of it received so far
  var stored = {};   // file name -> written into the file system
  var shownTotal = 0, shownBase = 0; // what the bar measures now
  var wanted = null; // the screen the game waits for: its files come first, and the sign measures them

  function LoadError(file, reason, status) {
    this.file = file;
    this.status = status; // the server's answer, when it answered
    this.message = 'The file "' + file + '" could not be loaded: ' + reason + '.\n' +
        'Check the connection and try again.';
  }

  function received() {
    var total = 0;
    for (var name in arrived) total += arrived[name].byteLength;
    for (var part in partial) total += partial[part];
    return total;
  }

  // The files of a screen (manifest.screens), as a set, or null for a screen the list lacks.
  function filesOfScreen(screen) {
    var own = manifest && manifest.screens && manifest.screens[screen];
    if (!own) return null;
    if (!own.set) {
      own.set = {};
      own.forEach(function (name) { own.set[name] = true; });
    }
    return own.set;
  }

  function showProgress() {
    var done = received();
    quorvane.loading.loaded = done;
    var fraction = shownTotal > 0 ? Math.min(1, (done - shownBase) / shownTotal) : 1;
    var own = wanted && filesOfScreen(wanted);
    if (own) {
      // The sign over the game measures the awaited screen's own files.
      var total = 0, got = 0;
      manifest.files.forEach(function (f) {
        if (!own[f.name]) return;
        total += f.size;
        got += arrived[keyOf(f)] ? f.size : partial[keyOf(f)] || 0;
      });
      fraction = total > 0 ? Math.min(1, got / total) : 1;
    }
    fill.style.width = (fraction * 100).toFixed(1) + '%';
    statusLine.textContent = fraction < 1 ? (started ? 'Loading the house… ' : 'Loading… ') +
        Math.floor(fraction * 100) + '%' : 'Starting…';
  }

  // Asked with this header, a request passes the service worker by: the page has looked in the
  // offline copy itself, and the request goes to the network as the page's own.
  var PAST_THE_WORKER = {'X-Quorvane-Fetch': 'network'};

  // One try: the bytes, counted as they arrive.
  function fetchOnce(url, name, size, headers) {
    partial[name] = 0;
    return fetch(url, headers ? {headers: headers} : undefined).then(function (response) {
      if (!response.ok) {
        throw new LoadError(name, 'the server answered ' + response.status +
            (response.statusText ? ' ' + response.statusText : ''), response.status);
      }
      if (!response.body || !response.body.getReader) return response.arrayBuffer().then(function (b) {
        return new Uint8Array(b);
      });
      var reader = response.body.getReader();
      var chunks = [], length = 0;
      function pump() {
        return reader.read().then(function (step) {
          if (step.done) {
            var bytes = new Uint8Array(length), at = 0;
            chunks.forEach(function (c) { bytes.set(c, at); at += c.byteLength; });
            return bytes;
          }
          chunks.push(step.value);
          length += step.value.byteLength;
          partial[name] = length;
          showProgress();
          return pump();
        });
      }
      return pump();
    }, function () {
      throw new LoadError(name, 'the network request failed');
    }).then(function (bytes) {
      if (size !== undefined && bytes.byteLength !== size) {
        throw new LoadError(name, 'it arrived incomplete (' + bytes.byteLength + ' of ' + size + ' bytes)');
      }
      return bytes;
    }, function (error) {
      throw error instanceof LoadError ? error : new LoadError(name, 'the transfer broke off');
    }).finally(function () {
      delete partial[name];
    });
  }

  function wait(ms) { return new Promise(function (done) { setTimeout(done, ms); }); }

  // Runs `once` (a promise maker) again after a failure, waiting longer each time, until it
  // succeeds or every retry has failed.
  function withRetries(once) {
    var attempt = 0;
    function tryIt() {
      return once().catch(function (error) {
        // A file the site does not have will not come by asking again.
        if (attempt >= RETRY_WAITS.length || error.status === 404 || error.status === 410) throw error;
        return wait(RETRY_WAITS[attempt++]).then(tryIt);
      });
    }
    return tryIt();
  }

  // Tries a file until it arrives or every retry has failed.
  function fetchFile(url, name, size) {
    if (arrived[name]) return Promise.resolve(arrived[name]);
    if (inFlight[name]) return inFlight[name];
    inFlight[name] = fromOfflineCopy(url, size).then(function (kept) {
      if (kept) return {bytes: kept, kept: true};
      return withRetries(function () { return fetchOnce(url, name, size, PAST_THE_WORKER); }).then(function (bytes) {
        return {bytes: bytes, kept: false};
      });
    }).then(function (got) {
      var bytes = got.bytes;
      arrived[name] = bytes;
      if (!got.kept) keepOffline(url, name, bytes);
      showProgress();
      return bytes;
    }).finally(function () {
      delete inFlight[name];
    });
    return inFlight[name];
  }

  // Where a file is kept, and what it is called in messages: a finer picture in the folder of its
  // density.
  function keyOf(file) { return (file.density ? file.density + 'x/' : '') + file.name; }

  // The key of the file the game reads under `name`, at the page's density: the first in the list
  // of that name (a menu picture's plain copy comes before its finer twin).
  var keysByName = null;
  function keyOfName(name) {
    if (!keysByName) {
      keysByName = {};
      manifest.files.forEach(function (f) { if (!(f.name in keysByName)) keysByName[f.name] = keyOf(f); });
    }
    return keysByName[name] || name;
  }

  // Every file of the code and the pack by an address that names its content, which stays for a
  // few builds: a new build put in place while this page loads leaves this page's files alone.
  function fileUrl(file) { return 'v/' + file.hash + '/' + encodeURIComponent(file.name); }

  // Fetches `files` a few at a time, in their order but the awaited screen's first; each one that
  // arrives is handed to `each`.
  function fetchAll(files, each) {
    var left = files.slice();
    function nextFile() {
      var own = wanted && filesOfScreen(wanted);
      if (own) {
        for (var i = 0; i < left.length; ++i) if (own[left[i].name]) return left.splice(i, 1)[0];
      }
      return left.shift();
    }
    function worker() {
      if (!left.length || quorvane.error) return Promise.resolve();
      var file = nextFile();
      return fetchFile(fileUrl(file), keyOf(file), file.size).then(function (bytes) {
        each(file, bytes);
        return worker();
      });
    }
    var workers = [];
    for (var k = 0; k < Math.min(PARALLEL_DOWNLOADS, files.length); ++k) workers.push(worker());
    return Promise.all(workers);
  }

  // The pack's pictures are drawn at 1 and 2 times the design's pixels, under one name: the page
  // loads the pack of the density the screen needs (the design's scale in device pixels, the game
  // played sideways, as the game picks it), the finest the site has at most.
  function pictureDensity(finer) {
    var w = Math.max(window.innerWidth, window.innerHeight), h = Math.min(window.innerWidth, window.innerHeight);
    var scale = (window.devicePixelRatio || 1) * Math.min(w / 1024, h / 768);
    var density = Math.max(1, Math.ceil(scale - 0.15));
    while (density > 1 && !(finer && finer[density])) --density;
    return density;
  }

  function sizeOf(list) { return list.reduce(function (sum, f) { return sum + f.size; }, 0); }

  function readManifest() {
    if (manifest) return Promise.resolve(manifest);
    // Tried again like any file, and so is one cut short into something that does not parse.
    return withRetries(function () {
      return fetchOnce('assets/manifest.json', 'assets/manifest.json').then(function (bytes) {
        try {
          return {list: JSON.parse(new TextDecoder().decode(bytes)), bytes: bytes};
        } catch (e) {
          throw new LoadError('assets/manifest.json', 'it is not a valid list of files');
        }
      });
    }).then(function (read) {
      manifest = read.list;
      quorvane.density = pictureDensity(manifest.finer);
      if (quorvane.density > 1) manifest.files = manifest.finer[quorvane.density];
      // A page the service worker serves has its list there already.
      if (!navigator.serviceWorker || !navigator.serviceWorker.controller) {
        keepOffline('assets/manifest.json', 'manifest.json', read.bytes);
      }
      quorvane.version = manifest.version;
      quorvane.loading.total = sizeOf(manifest.code) + sizeOf(manifest.files);
      return manifest;
    });
  }

  function store(file, bytes) {
    var key = keyOf(file);
    if (stored[key] || !Module.FS) return;
    var folder = file.density ? ASSET_DIR + '/' + file.density + 'x' : ASSET_DIR;
    if (!Module.FS.analyzePath(folder).exists) Module.FS.mkdir(folder);
    Module.FS.createDataFile(folder, file.name, bytes, true, false, true);
    stored[key] = true;
  }

  var menuArrived;
  var menuReady = new Promise(function (done) { menuArrived = done; }); // stage 0, once it is in
  var codeLoaded = false;

  // The code and the menu; resolves when the game can start.
  function loadStart() {
    return readManifest().then(function (m) {
      var first = m.files.filter(function (f) { return f.stage === 0; });
      shownBase = 0;
      shownTotal = sizeOf(m.code) + sizeOf(first);
      showProgress();
      var code = m.code.map(function (c) { return fetchFile(fileUrl(c), c.name, c.size); });
      var menu = fetchAll(first, function () {}).then(function () {
        if (quorvane.error) return;
        if (quorvane.timing.menuLoaded === null) quorvane.timing.menuLoaded = performance.now();
        menuArrived(first);
      });
      return Promise.all(code.concat([menu])).then(function (bytes) {
        if (codeLoaded || quorvane.error) return;
        codeLoaded = true;
        runCode(bytes[0], bytes[1]);
      });
    });
  }

  // The room the saved game goes on in, or null.
  function savedRoom() {
    try {
      var match = /^room (\S+)$/m.exec(localStorage.getItem('quorvane/progress.txt') || '');
      return match ? match[1] : null;
    } catch (e) {
      return null;
    }
  }

  // The rest of the pack, stage by stage (the saved game's room first), into the file system as it
  // arrives.
  var restDone = null;
  function loadRest() {
    var rest = manifest.files.filter(function (f) { return f.stage > 0; });
    var resumed = filesOfScreen(savedRoom());
    if (resumed) {
      rest = rest.filter(function (f) { return resumed[f.name]; })
          .concat(rest.filter(function (f) { return !resumed[f.name]; }));
    }
    shownBase = received();
    shownTotal = sizeOf(rest.filter(function (f) { return !arrived[keyOf(f)]; }));
    showProgress();
    return fetchAll(rest, store).then(function () {
      if (quorvane.error) return;
      quorvane.timing.packLoaded = performance.now();
      quorvane.loading.complete = true;
      Module._quorvane_set_pack_complete(1);
      Module._quorvane_files_added();
      loadingBox.hidden = true;
      offlineCopyComplete();
    });
  }

  // A file that failed may belong to a build the site no longer keeps: when the file list says a
  // newer build is in place, the page reloads itself, once for that build, with the game saved
  // first; otherwise it says what failed.
  function reportLoadError(error) {
    var message = error instanceof LoadError ? error.message : 'The game could not be loaded: ' + error;
    if (!manifest || !(error instanceof LoadError)) return fail(message, true);
    var built = manifest.version;
    // Past the service worker's copy, which is this page's own build.
    fetch('assets/manifest.json?now=' + Date.now(), {cache: 'no-store'}).then(function (response) {
      return response.ok ? response.json() : null;
    }).catch(function () { return null; }).then(function (now) {
      if (now && now.version && now.version !== built && reloadOnceFor(now.version)) return;
      fail(message, true);
    });
  }

  function reloadOnceFor(version) {
    try {
      if (sessionStorage.getItem(RELOADED_FOR) === version) return false;
      sessionStorage.setItem(RELOADED_FOR, version);
    } catch (e) {
      return false; // without session storage a reload could repeat
    }
    restart();
    return true;
  }

  // Saves the game and reloads the page, which then plays in this tab.
  function restart() {
    if (runtimeReady && quorvane.tab === 'playing') Module._quorvane_hand_over();
    try {
      if (quorvane.tab === 'playing') sessionStorage.setItem(TAKE_OVER, '1');
    } catch (e) {
      // the reloaded page asks for the lock like a new one
    }
    location.reload();
  }

  function load() {
    if (!started) {
      loadingBox.hidden = false;
      loadStart().catch(reportLoadError);
    } else {
      loadRest().catch(reportLoadError);
    }
  }

  retryButton.addEventListener('click', function () {
    errorBox.hidden = true;
    quorvane.error = null;
    load();
  });

  // A screen asked for before its files are in: a small sign shows over the game until they are,
  // and they are fetched before anything else.
  function showAwaitedPack() {
    if (!started || quorvane.error) return;
    var awaited = !quorvane.loading.complete && Module._quorvane_pack_awaited();
    wanted = awaited ? Module.UTF8ToString(Module._quorvane_awaited_screen()) || null : null;
    if (!awaited) {
      if (loadingBox.classList.contains('over-game')) loadingBox.hidden = true;
      return;
    }
    loadingBox.classList.add('over-game');
    loadingBox.hidden = false;
    showProgress();
  }
  setInterval(showAwaitedPack, 100);

  // A returning player's page runs the build its service worker kept, and asks for a newer one
  // once its own pack is in. When a new build's worker holds all of it and takes over, the page
  // says a new version is ready, and loads it at the next return to the title screen or at once
  // on a tap.
  var updateButton = document.getElementById('update');
  var lastScreen = null;
  if ('serviceWorker' in navigator && navigator.serviceWorker.controller) {
    navigator.serviceWorker.addEventListener('controllerchange', function () {
      if (quorvane.update) return;
      quorvane.update = 'ready';
      updateButton.hidden = false;
    });
  }
  updateButton.addEventListener('click', restart);
  setInterval(function () {
    var s = started && quorvane.tab === 'playing' ? quorvane.state() : null;
    if (!s) return;
    if (quorvane.update === 'ready' && s.scene === 'MainMenu' && lastScreen !== null && lastScreen !== 'MainMenu') {
      restart();
    }
    lastScreen = s.scene;
  }, 100);

  // The offline copy: the cache of this build (named as the service worker of this build names
  // it) gets every file as it arrives, so that a visit cut short leaves what it loaded; the
  // service worker, registered once the game shows, answers from it. Once the whole pack is in,
  // the worker adds what the page did not fetch itself (icons, say).
  var offline = ('caches' in window) && window.isSecureContext;
  var TYPES = {png: 'image/png', jpg: 'image/jpeg', jpeg: 'image/jpeg', mp3: 'audio/mpeg', ogg: 'audio/ogg',
               wav: 'audio/wav', ttf: 'font/ttf', wasm: 'application/wasm', js: 'text/javascript', json: 'application/json'};
  function keepOffline(url, name, bytes) {
    // Once a newer build has taken over, this build's cache is gone for good.
    if (!offline || !manifest || quorvane.update) return;
    var type = TYPES[(name.match(/\.([a-z0-9]+)$/i) || [])[1]] || 'application/octet-stream';
    caches.open('quorvane-' + manifest.version).then(function (cache) {
      return cache.put(url, new Response(bytes, {headers: {'Content-Type': type}}));
    }).catch(function () {
      // no room for it: the file comes from the network next time
    });
  }

  // The file from the offline copy, or null when it has none (of that size).
  function fromOfflineCopy(url, size) {
    if (!offline || !manifest) return Promise.resolve(null);
    return caches.open('quorvane-' + manifest.version).then(function (cache) {
      return cache.match(url);
    }).then(function (response) {
      return response ? response.arrayBuffer() : null;
    }).then(function (buffer) {
      return buffer && (size === undefined || buffer.byteLength === size) ? new Uint8Array(buffer) : null;
    }).catch(function () {
      return null;
    });
  }

  var registered = null;
  function keepForOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    registered = navigator.serviceWorker.register('sw.js?density=' + quorvane.density).then(function (registration) {
      // A page kept by an earlier build asks for a newer one: it takes over the cache whole.
      return registration.update().then(function () { return registration; });
    }).catch(function (error) {
      if (navigator.onLine) console.warn('quorvane: no offline copy: ' + error);
      return null;
    });
  }
  function offlineCopyComplete() {
    if (!registered) return;
    registered.then(function (registration) {
      var worker = registration && (registration.active || registration.waiting || registration.installing);
      if (worker) worker.postMessage('complete');
    });
  }

  var params = new URLSearchParams(location.search);

  var Module = {
    // ?debug shows the game's debug lines (every touch, every bridge call) in the console.
    arguments: params.has('debug') ? ['--debug-log'] : [],
    preRun: [function () {
      // main() waits for this dependency: the menu's files in the file system.
      Module.addRunDependency('menu');
      Module.FS.mkdir(ASSET_DIR);
      // ...and for this tab to be the one that plays: the game reads the save as it starts.
      Promise.all([menuReady, playing]).then(function (ready) {
        if (quorvane.tab !== 'playing') return;
        ready[0].forEach(function (f) { store(f, arrived[keyOf(f)]); });
        Module.removeRunDependency('menu');
      });
    }],
    onRuntimeInitialized: function () {
      runtimeReady = true;
      // Whether a picture of the pack is opaque, from the list (the browser decodes the pictures).
      var opaque = {};
      manifest.files.forEach(function (f) { if (f.opaque) opaque[ASSET_DIR + '/' + keyOf(f)] = true; });
      Module.pictureOpaque = function (path) { return opaque[path] === true; };
      // Asked by the game before it opens a screen.
      Module.screenFilesIn = function (screen) {
        if (quorvane.loading.complete) return true;
        var own = filesOfScreen(screen);
        if (!own) return false; // a screen the list lacks waits for the whole pack
        for (var name in own) if (!stored[keyOfName(name)]) return false;
        return true;
      };
      // Until the whole pack is in, the rooms wait for it.
      Module._quorvane_set_pack_complete(0);
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onAbort: function (what) {
      fail('The game stopped with an error' + (what ? ': ' + what : '') + '.', false);
    },
    // Called by the game (main.cpp).
    onFirstFrame: function () {
      quorvane.timing.firstFrame = performance.now();
      started = true;
      if (quorvane.tab === 'stopped') Module._quorvane_hand_over();
      loadingBox.hidden = true;
      checkOrientation();
      restDone = loadRest().catch(reportLoadError);
      keepForOffline();
    },
    onFatal: function (message) { fail(message, false); },
  };
  window.Module = Module;

  // The game's code, fetched with the pack so that the bar counts it: the WebAssembly module is
  // handed over as bytes, the script runs from them.
  function runCode(wasm, js) {
    Module.wasmBinary = wasm;
    var script = document.createElement('script');
    script.src = URL.createObjectURL(new Blob([js], {type: 'text/javascript'}));
    script.onerror = function () { fail('The file "quorvane.js" could not be run.', false); };
    document.body.appendChild(script);
  }

  var missing = missingFeature();
  if (missing) {
    fail('This browser cannot run the game: it lacks ' + missing + '.\n' +
         'Please open the game in a current version of Chrome, Firefox, Safari or Edge.', false);
    return;
  }
  load();
})();
