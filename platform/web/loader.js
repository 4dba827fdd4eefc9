// Starts the game in the page. While the browser fetches and compiles the game's code, this
// downloads the picture and sound pack (assets/manifest.json lists it), shows how far it has
// got, and writes the files into the in-memory file system before the game's main() runs, so
// that the first frame finds every picture. Anything that fails is said on the page, in words.
//
// window.quorvane is the page's face to tests and tools:
//   state()   the scripted run's state: screen, open close-up, progress variables, saved keys
//   nodes()   the running scene's nodes in drawing order
//   audio()   what the sound backend is doing (context state, the music track and its position)
//   timing    milliseconds from navigation start: pack downloaded, first frame on screen
//   error     the message shown when the game could not start, else null
(function () {
  'use strict';

  var ASSET_DIR = '/assets';
  var PARALLEL_DOWNLOADS = 6;

  var loadingBox = document.getElementById('loading');
  var statusLine = document.getElementById('status');
  var fill = document.getElementById('fill');
  var errorBox = document.getElementById('error');
  var errorText = document.getElementById('error-text');

  var quorvane = {
    timing: {packLoaded: null, firstFrame: null},
    error: null,
    state: function () { return callJson('_quorvane_state_json'); },
    nodes: function () { return callJson('_quorvane_nodes_json'); },
    audio: function () { return Module.quorvaneAudio ? Module.quorvaneAudio() : null; },
  };
  window.quorvane = quorvane;

  var started = false; // main() has run

  function callJson(name) {
    if (!started || !Module[name]) return null;
    return JSON.parse(Module.UTF8ToString(Module[name]()));
  }

  function fail(message) {
    if (quorvane.error) return;
    quorvane.error = message;
    console.error('quorvane: ' + message);
    loadingBox.hidden = true;
    errorText.textContent = message;
    errorBox.hidden = false;
  }

  document.getElementById('retry').addEventListener('click', function () { location.reload(); });

  // The page must not scroll, zoom or select, whatever the finger touches, canvas or not.
  var stop = function (event) { event.preventDefault(); };
  document.addEventListener('touchmove', stop, {passive: false});
  document.addEventListener('gesturestart', stop, {passive: false}); // pinch on iOS
  document.addEventListener('dblclick', stop);
  document.addEventListener('contextmenu', stop);
  document.addEventListener('selectstart', stop);

  function showProgress(loaded, total) {
    var fraction = total > 0 ? loaded / total : 1;
    fill.style.width = (fraction * 100).toFixed(1) + '%';
    statusLine.textContent = fraction < 1
        ? 'Loading pictures and sounds… ' + Math.floor(fraction * 100) + '%'
        : 'Starting…';
  }

  function LoadError(file, reason) {
    this.message = 'The file "' + file + '" could not be loaded: ' + reason + '.\n' +
        'Check the connection and try again.';
  }

  function fetchFile(url, name, expectedSize) {
    return fetch(url).then(function (response) {
      if (!response.ok) {
        throw new LoadError(name, 'the server answered ' + response.status +
            (response.statusText ? ' ' + response.statusText : ''));
      }
      return response.arrayBuffer();
    }, function () {
      throw new LoadError(name, 'the network request failed');
    }).then(function (buffer) {
      if (expectedSize !== undefined && buffer.byteLength !== expectedSize) {
        throw new LoadError(name, 'it arrived incomplete (' + buffer.byteLength + ' of ' + expectedSize + ' bytes)');
      }
      return new Uint8Array(buffer);
    });
  }

  // Resolves to [{name, data}] for every file of the pack, in the manifest's order.
  function downloadPack() {
    return fetchFile('assets/manifest.json', 'assets/manifest.json').then(function (bytes) {
      var files;
      try {
        files = JSON.parse(new TextDecoder().decode(bytes)).files;
      } catch (e) {
        throw new LoadError('assets/manifest.json', 'it is not a valid list of files');
      }
      var total = 0;
      files.forEach(function (f) { total += f.size; });
      var loaded = 0;
      var next = 0;
      var results = new Array(files.length);
      showProgress(0, total);
      function worker() {
        if (next >= files.length || quorvane.error) return Promise.resolve();
        var i = next++;
        var file = files[i];
        return fetchFile('assets/' + encodeURIComponent(file.name), file.name, file.size).then(function (data) {
          results[i] = {name: file.name, data: data};
          loaded += file.size;
          showProgress(loaded, total);
          return worker();
        });
      }
      var workers = [];
      for (var k = 0; k < Math.min(PARALLEL_DOWNLOADS, files.length); ++k) workers.push(worker());
      return Promise.all(workers).then(function () {
        quorvane.timing.packLoaded = performance.now();
        return results;
      });
    });
  }

  var pack = null; // the download, started once the game's code is asked for

  var params = new URLSearchParams(location.search);

  var Module = {
    // ?debug shows the game's debug lines (every touch, every bridge call) in the console.
    arguments: params.has('debug') ? ['--debug-log'] : [],
    preRun: [function () {
      // main() waits for this dependency: the pack in the file system.
      Module.addRunDependency('pack');
      pack.then(function (files) {
        Module.FS.mkdir(ASSET_DIR);
        files.forEach(function (f) {
          Module.FS.createDataFile(ASSET_DIR, f.name, f.data, true, false, true);
        });
        Module.removeRunDependency('pack');
      }, function () {
        // Said on the page already.
      }).catch(function (error) {
        fail('The pictures and sounds could not be stored: ' + error + '.');
      });
    }],
    onRuntimeInitialized: function () { started = true; },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onAbort: function (what) {
      if (/fetching of the wasm|failed to load wasm/.test(String(what))) {
        fail('The file "quorvane.wasm" could not be loaded.\nCheck the connection and try again.');
      } else {
        fail('The game stopped with an error' + (what ? ': ' + what : '') + '.');
      }
    },
    // Called by the game (main.cpp).
    onFirstFrame: function () {
      quorvane.timing.firstFrame = performance.now();
      loadingBox.hidden = true;
    },
    onFatal: function (message) { fail(message); },
  };
  window.Module = Module;

  var script = document.createElement('script');
  script.src = 'quorvane.js';
  script.async = true;
  script.onerror = function () {
    fail('The file "quorvane.js" could not be loaded.\nCheck the connection and try again.');
  };
  document.body.appendChild(script);

  pack = downloadPack();
  pack.catch(function (error) {
    fail(error instanceof LoadError ? error.message : 'The pictures and sounds could not be loaded: ' + error);
  });
})();
