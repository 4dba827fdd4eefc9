#!/usr/bin/env node
// Finishes the built site for fast starts, caching and installing:
//
//   node make_site.js SITE NATIVE_GAME ICONS
//
// - assets/manifest.json lists the game's code and every file of the pack with its size and a
//   hash of its content (`files`), and puts the pack in loading stages: the menu's pictures and
//   sounds first (stage 0), then those of the left, middle and right rooms, then the rest in the
//   order the whole game's walkthrough meets them. It also lists the pack a page of a finer
//   density loads (`finer`, by density: the pictures of the pack's 2x folder, `density: 2` and
//   under the name the game asks for, but the menu's, which come plain first and finer last), and
//   each screen's own files (`screens`: the rooms by their screen names, "closeup N", "credits"):
//   a screen opens as soon as those are in, at the page's density. Both come from the native game
//   itself (NATIVE_GAME, run headless through its scripted run, playing the walkthrough): what
//   each screen shows and plays is what it needs.
// - The JavaScript (quorvane.js, loader.js, sw.js) is minified with terser, when the build's tools
//   (build-tools/ beside the site, or QUORVANE_WEB_TOOLS) hold it.
// - Every text file (the page, the JavaScript, the lists, the web manifest, the licences, the wasm
//   and the fonts) gets precompressed twins (.br and .gz) for servers that send them.
// - The code and the pack are also kept under v/HASH/NAME, an address that names the content: a
//   page loaded before a new build was put in place goes on fetching its own build's files. The
//   files of the last KEPT_BUILDS builds stay (v/builds.json lists them); older ones go.
// - The icons (ICONS, drawn by the asset generator) are copied into icons/.
// - sw.js, the service worker, is written from sw.template.js with the site's version: a hash of
//   every file it caches, so that any change to any of them makes a new version. It keeps the
//   pack its page loads, at the page's density.
'use strict';

const childProcess = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const pngPixels = require('./png_pixels.js');

const [site, nativeGame, icons] = process.argv.slice(2);
if (!site || !nativeGame || !icons) {
  console.error('usage: node make_site.js SITE NATIVE_GAME ICONS');
  process.exit(2);
}
const assets = path.join(site, 'assets');
const CODE = ['quorvane.wasm', 'quorvane.js'];
const PAGE = ['index.html', 'loader.js', 'manifest.webmanifest'];
const ICONS = ['icon-192.png', 'icon-512.png', 'icon-maskable-512.png', 'apple-touch-icon.png', 'favicon-32.png'];

// How many builds' files stay on the site for the pages still loading them.
const KEPT_BUILDS = 3;

function hashOf(bytes) {
  return crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 16);
}

// Writes only when the content changed, so that the build stays incremental.
function writeIfChanged(file, content) {
  try {
    if (Buffer.compare(fs.readFileSync(file), Buffer.from(content)) === 0) return;
  } catch (e) {
    // not there yet
  }
  fs.writeFileSync(file, content);
}

// One scripted run of the native game without a window; the JSON lines it printed.
function scriptedRun(lines, window = '1024x768') {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvane-site-'));
  try {
    const out = childProcess.execFileSync(
        nativeGame, ['--headless', '--window', window, '--assets', assets, '--data', data, '--script', '-'],
        {input: lines.join('\n') + '\n', encoding: 'utf8', maxBuffer: 64 << 20});
    return out.split('\n').filter((l) => l.startsWith('{')).map((l) => JSON.parse(l));
  } finally {
    fs.rmSync(data, {recursive: true, force: true});
  }
}

// The pictures shown and the sounds played; the music track only when `withMusic` (the first
// frame need not wait for it: it starts when it arrives).
function filesOf(outputs, withMusic = true) {
  const files = new Set();
  for (const o of outputs) {
    for (const n of o.nodes || []) if (n.file) files.add(n.file);
    for (const e of o.events || []) if (e.file && (withMusic || e.call !== 'music.play')) files.add(e.file);
  }
  return files;
}

function centreOf(outputs, file) {
  for (const o of outputs) {
    const n = (o.nodes || []).find((node) => node.file === file && node.visible);
    if (n) return [n.box[0] + n.box[2] / 2, n.box[1] + n.box[3] / 2];
  }
  throw new Error('the scripted run shows no ' + file);
}

// Window shapes that pick pictures of their own (the phone's splash): the menu of each is needed.
const SHAPES = ['1024x768', '1136x640', '568x320', '960x640'];

// The whole game played through (the walkthrough's taps, at 1024 by 768 where its design points
// are the window's), looking after every step and every half second: the files each screen showed
// (every node's picture, shown or not: a screen is laid out from all of them) and the sounds it
// played. The music is left out: it starts whenever it arrives. A close-up's files include the
// room's under it. `order` is every file in the order first met.
const WALKTHROUGH = path.join(__dirname, '..', '..', 'tests', 'game', 'closeup', 'whole_game.txt');
function screensOfTheWholeGame() {
  const look = ['nodes', 'events', 'state'];
  const lines = [];
  for (const raw of fs.readFileSync(WALKTHROUGH, 'utf8').split('\n')) {
    const [cmd, ...a] = raw.replace(/#.*/, '').trim().split(/\s+/).filter(Boolean);
    if (cmd === 'wait') {
      for (let left = Number(a[0]); left > 1e-9; left -= 0.5) lines.push('wait ' + Math.min(0.5, left), ...look);
    } else if (['tap', 'tapu', 'tapc', 'button', 'bar'].includes(cmd)) {
      // At 1024 by 768 the corner buttons and the bar sit at their design points too.
      for (let i = 0; i < Number(a[2] || 1); ++i) lines.push('tap ' + a[0] + ' ' + a[1], ...look);
    } else if (cmd === 'drag') {
      const [x1, y1, x2, y2] = a.map(Number);
      lines.push('down ' + x1 + ' ' + y1);
      for (let i = 1; i <= 10; ++i) lines.push('move ' + (x1 + ((x2 - x1) * i) / 10) + ' ' + (y1 + ((y2 - y1) * i) / 10));
      lines.push('up ' + x2 + ' ' + y2, ...look);
    }
  }
  const screens = new Map(), order = [];
  let files = new Set();
  for (const o of scriptedRun(lines)) {
    if (o.nodes || o.events) {
      for (const f of filesOf([o], false)) files.add(f);
      for (const n of o.nodes || []) if (n.file) files.add(n.file);
    } else if (o.scene !== undefined) {
      const key = o.closeup ? 'closeup ' + o.closeup : o.scene;
      if (!screens.has(key)) screens.set(key, new Set());
      for (const f of files) {
        screens.get(key).add(f);
        if (!order.includes(f)) order.push(f);
      }
      files = new Set();
    }
  }
  return {screens, order};
}

// A file the walkthrough never met (a frame of an animation between two looks, a digit it never
// dialled) belongs to the screens that met another of its kind: the same name but for its numbers.
function addUnmetKin(screens, pack) {
  const kind = (name) => name.replace(/\d+/g, '#');
  const met = new Set([...screens.values()].flatMap((s) => [...s]));
  for (const name of pack) {
    if (met.has(name)) continue;
    for (const files of screens.values()) {
      if ([...files].some((f) => kind(f) === kind(name))) files.add(name);
    }
  }
}

// The menu (both pictures of its sound button, the music and the click, and with a game in
// progress its new-game button and question).
function menuFromTheGame() {
  const menuFiles = new Set();
  for (const shape of SHAPES) {
    const [w, h] = shape.split('x').map(Number);
    const sound = 'tap ' + (70 * w) / 1024 + ' ' + (705 * h) / 768;
    const menu = ['wait 2.5', 'nodes', 'events', sound, 'nodes', 'events', sound, 'events'];
    for (const f of filesOf(scriptedRun(menu, shape), false)) menuFiles.add(f);
  }
  // A game in progress (the sky ball taken from its shelf): its menu has the new-game button,
  // which asks before starting over.
  const inRoom = scriptedRun(['wait 2.5', 'tap 500 150', 'wait 0.5', 'nodes']);
  const [homeX, homeY] = centreOf(inRoom, 'BT_Home_1_1-ipad.png');
  const resumed = ['wait 2.5', 'tap 500 150', 'wait 0.5', 'tap 850 656', 'wait 0.5', 'tap 512 384', 'wait 2.1',
                   'tap 900 146', 'wait 0.5', 'tap ' + homeX + ' ' + homeY, 'wait 2.5', 'nodes', 'tap 800 150',
                   'wait 0.5', 'nodes'];
  const withQuestion = filesOf(scriptedRun(resumed), false);
  if (!withQuestion.has('BT_New_Game_1_1-ipad.png')) throw new Error('the scripted run shows no new-game button');
  for (const f of withQuestion) menuFiles.add(f);
  return menuFiles;
}

// Every picture of the scene's nodes, shown or not, and the sounds played but the music.
function allFilesOf(outputs) {
  const files = filesOf(outputs, false);
  for (const o of outputs) for (const n of o.nodes || []) if (n.file) files.add(n.file);
  return files;
}

const ROOMS = ['LeftRoom', 'Main_Room', 'Right_Room'];

// The loading stages (the menu, then the rooms, then the rest), each screen's own files beyond
// the menu's, and the order the rest is met in.
function stagesFromTheGame(pack) {
  const menu = menuFromTheGame();
  const {screens, order} = screensOfTheWholeGame();
  // A walkthrough this reader no longer follows would leave screens out, and they would wait for
  // the whole pack: it must reach every room.
  for (const room of ROOMS) if (!screens.has(room)) throw new Error('the walkthrough never reached ' + room);
  // The credits, over the menu: its card, and the fonts as every screen with texts.
  screens.set('credits', allFilesOf(scriptedRun(['wait 2.5', 'tap 165 705', 'wait 0.5', 'nodes'])));
  addUnmetKin(screens, pack);
  // The hint card may open over any room or close-up, and the fonts draw its words.
  for (const files of screens.values()) for (const f of pack) if (f.endsWith('.ttf')) files.add(f);
  // The menu's files come before the game starts: it needs none of its own.
  screens.set('MainMenu', new Set(menu));
  const stages = [menu].concat(ROOMS.map((room) => new Set(screens.get(room) || [])));
  // The menu's music starts whenever it arrives: it comes after the first room's files.
  for (const f of filesOf(scriptedRun(['wait 2.5', 'events']))) if (!stages[1].has(f)) stages[2].add(f);
  const own = {};
  for (const [screen, files] of screens) own[screen] = [...files].filter((f) => !menu.has(f) && pack.includes(f)).sort();
  return {stages, screens: own, rank: new Map(order.map((f, i) => [f, i]))};
}

// The content-addressed copy of `file`: a copy, not a link, since the build rewrites the files it
// names in place.
function keepByContent(file, hash, name) {
  const dir = path.join(site, 'v', hash);
  const target = path.join(dir, name);
  if (fs.existsSync(target)) return;
  fs.mkdirSync(dir, {recursive: true});
  fs.copyFileSync(file, target + '.new', fs.constants.COPYFILE_FICLONE);
  fs.renameSync(target + '.new', target);
}

// Records this build's folders under v/ and removes those no kept build names.
function keepLastBuilds(version, folders) {
  const list = path.join(site, 'v', 'builds.json');
  let builds = [];
  try {
    builds = JSON.parse(fs.readFileSync(list, 'utf8'));
  } catch (e) {
    // the first build
  }
  builds = [{version, folders: [...new Set(folders)].sort()}].concat(builds.filter((b) => b.version !== version))
      .slice(0, KEPT_BUILDS);
  const kept = new Set(builds.flatMap((b) => b.folders));
  for (const folder of fs.readdirSync(path.join(site, 'v'))) {
    if (folder !== 'builds.json' && !kept.has(folder)) fs.rmSync(path.join(site, 'v', folder), {recursive: true, force: true});
  }
  writeIfChanged(list, JSON.stringify(builds, null, 1) + '\n');
}

// Minifying and compressing are done again only for a file whose content changed: what each last
// made is remembered, by hash, in a list beside the site.
function memo(name) {
  const file = path.join(site, '.' + name + '.json');
  let known = {};
  try {
    known = JSON.parse(fs.readFileSync(file, 'utf8'));
  } catch (e) {
    // the first build
  }
  return {
    has: (key, hash) => known[key] === hash,
    set: (key, hash) => { known[key] = hash; },
    save: () => writeIfChanged(file, JSON.stringify(known, null, 1) + '\n'),
  };
}

function loadTerser() {
  const tools = path.resolve(process.env.QUORVANE_WEB_TOOLS || path.join(site, '..', 'build-tools', 'node_modules'));
  try {
    return require(path.join(tools, 'terser'));
  } catch (e) {
    return null;
  }
}

// Minifies the scripts in place. A script is minified once: the hash of what came out is kept, and
// a script that still has it is left alone (the link step and the page's copy rewrite theirs when
// they change). Top-level names stay, since the page and the game's code share them (Module).
async function minifyScripts(names) {
  const terser = loadTerser();
  if (!terser) {
    console.log('make_site: terser is not installed; the JavaScript is left as written');
    return;
  }
  const done = memo('minified');
  for (const name of names) {
    const file = path.join(site, name);
    const bytes = fs.readFileSync(file);
    if (done.has(name, hashOf(bytes))) continue;
    const result = await terser.minify(bytes.toString('utf8'), {
      compress: {passes: 2},
      mangle: true,
      format: {comments: false},
    });
    writeIfChanged(file, result.code);
    done.set(name, hashOf(Buffer.from(result.code)));
  }
  done.save();
}

// Files a browser receives as text, or that compress as well (the wasm, the fonts).
const COMPRESSED = /\.(html|js|json|webmanifest|wasm|txt|ttf|svg|css)$/;

// Writes the .br and .gz twins of each file whose content changed since they were made.
function compressTwins(files) {
  const done = memo('compressed');
  for (const file of files) {
    const key = path.relative(site, file);
    const bytes = fs.readFileSync(file);
    const hash = hashOf(bytes);
    if (done.has(key, hash) && fs.existsSync(file + '.br') && fs.existsSync(file + '.gz')) continue;
    writeIfChanged(file + '.br', zlib.brotliCompressSync(bytes, {
      params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length}}));
    writeIfChanged(file + '.gz', zlib.gzipSync(bytes, {level: 9}));
    done.set(key, hash);
  }
  done.save();
}

// The files of a folder of the site (not its subfolders) that go compressed.
function compressible(dir) {
  return fs.readdirSync(dir).filter((f) => !f.startsWith('.') && COMPRESSED.test(f) && fs.statSync(path.join(dir, f)).isFile())
      .map((f) => path.join(dir, f));
}

// Whether every pixel of a picture is opaque, as the game's decoder finds it (a JPEG always is),
// for the page, which leaves the decoding to the browser. Remembered by the file's hash.
function opaqueOf(name, bytes, hash, known) {
  if (/\.jpe?g$/i.test(name)) return true;
  if (!/\.png$/i.test(name)) return undefined;
  if (!known.has(name, hash + ' true') && !known.has(name, hash + ' false')) {
    let opaque = false;
    try {
      const {rgba} = pngPixels(bytes);
      opaque = true;
      for (let i = 3; i < rgba.length && opaque; i += 4) opaque = rgba[i] === 255;
    } catch (e) {
      // not a picture this reader knows: drawn as one that may have transparent pixels
    }
    known.set(name, hash + ' ' + opaque);
  }
  return known.has(name, hash + ' true');
}

async function main() {
  await minifyScripts(['quorvane.js', 'loader.js']);
  // Every file the pack copied in (pictures, sounds, fonts), but this list itself, the compressed
  // twins and the folders of finer pictures.
  const pack = fs.readdirSync(assets)
      .filter((f) => !/^manifest\.json/.test(f) && !f.startsWith('.') && !/\.(br|gz)$/.test(f) &&
                     fs.statSync(path.join(assets, f)).isFile())
      .sort();
  const {stages, screens, rank} = stagesFromTheGame(pack);
  const stageOf = (name) => {
    // The string tables are read at launch, before anything is drawn.
    if (/^Strings_[a-z]+\.txt$/.test(name)) return 0;
    // The fonts are large and the menu's words wait for them without harm: they come right after.
    if (/\.ttf$/.test(name)) return 1;
    for (let i = 0; i < stages.length; ++i) if (stages[i].has(name)) return i;
    return stages.length;
  };
  // Each file with its size, hash, stage and, for a picture every pixel of which is opaque, that.
  const opacity = memo('opaque');
  const entry = (folder, name, extra) => {
    const bytes = fs.readFileSync(path.join(folder, name));
    const hash = hashOf(bytes);
    const file = {name, ...extra, size: bytes.length, hash, stage: stageOf(name)};
    if (opaqueOf(path.relative(assets, path.join(folder, name)), bytes, hash, opacity)) file.opaque = true;
    return file;
  };
  // Within a stage, larger files first: they take longest and keep the connections busy. The rest
  // in the order the game meets them (close-up after close-up), what it never met last.
  const last = stages.length;
  const met = (f) => (rank.has(f.name) ? rank.get(f.name) : Infinity);
  const inOrder = (list) => list.sort((a, b) => a.stage - b.stage || (a.stage === last && met(a) - met(b)) ||
                                                b.size - a.size || (a.name < b.name ? -1 : 1));
  const files = inOrder(pack.map((name) => entry(assets, name, {})));
  // The finer pictures: the menu's come after everything else, its plain ones first, so that a
  // high-density screen shows the menu as soon as a plain one does.
  const finer = {};
  for (const density of [2]) {
    const folder = path.join(assets, density + 'x');
    const twins = new Map((fs.existsSync(folder) ? fs.readdirSync(folder) : []).filter((f) => !f.startsWith('.'))
                              .map((name) => [name, entry(folder, name, {density})]));
    if (!twins.size) continue;
    finer[density] = inOrder(files.flatMap((f) => {
      const twin = twins.get(f.name);
      if (!twin) return [f];
      return f.stage === 0 ? [f, {...twin, stage: last}] : [twin];
    }));
  }
  const everyFile = [...new Set([...files, ...Object.values(finer).flat()])];
  opacity.save();

  compressTwins(CODE.map((name) => path.join(site, name)).concat(compressible(assets).filter((f) => !/manifest\.json$/.test(f))));
  // Each file by its content, with its twins where it has them.
  const keep = (dir, name, hash) => {
    for (const suffix of ['', '.br', '.gz']) {
      if (suffix === '' || fs.existsSync(path.join(dir, name + suffix))) keepByContent(path.join(dir, name + suffix), hash, name + suffix);
    }
  };
  const code = CODE.map((name) => {
    const bytes = fs.readFileSync(path.join(site, name));
    const hash = hashOf(bytes);
    keep(site, name, hash);
    return {name, size: bytes.length, hash};
  });
  for (const f of everyFile) keep(f.density ? path.join(assets, f.density + 'x') : assets, f.name, f.hash);

  fs.mkdirSync(path.join(site, 'icons'), {recursive: true});
  for (const icon of ICONS) writeIfChanged(path.join(site, 'icons', icon), fs.readFileSync(path.join(icons, icon)));

  const page = PAGE.concat(ICONS.map((i) => 'icons/' + i)).map((name) => ({name, hash: hashOf(fs.readFileSync(path.join(site, name)))}));
  const version = hashOf([...code, ...everyFile, ...page].map((f) => f.name + ' ' + f.hash).join('\n'));
  const manifest = {version, code, files, finer, screens};
  writeIfChanged(path.join(assets, 'manifest.json'), JSON.stringify(manifest, null, 1) + '\n');

  keepLastBuilds(version, [...code, ...everyFile].map((f) => f.hash));

  // What the service worker keeps: the page as it is named, the code by the content-addressed
  // names the page asks for, and the pack of each density likewise.
  const byContent = (f) => 'v/' + f.hash + '/' + encodeURIComponent(f.name);
  const cached = ['./', 'assets/manifest.json', ...page.map((p) => p.name), ...code.map(byContent)];
  const packs = {1: files.map(byContent)};
  for (const [density, list] of Object.entries(finer)) packs[density] = list.map(byContent);
  const template = fs.readFileSync(path.join(__dirname, 'sw.template.js'), 'utf8');
  const worker = template.replace("'__VERSION__'", JSON.stringify(version))
                         .replace("'__FILES__'", JSON.stringify(cached, null, 1))
                         .replace("'__PACKS__'", JSON.stringify(packs, null, 1));
  writeIfChanged(path.join(site, 'sw.js'), worker);
  await minifyScripts(['sw.js']);
  compressTwins(compressible(site).concat([path.join(assets, 'manifest.json'), path.join(site, 'v', 'builds.json')]));

  const counts = stages.map((s, i) => files.filter((f) => f.stage === i).length);
  const megabytes = (list) => (list.reduce((sum, f) => sum + f.size, 0) / 1e6).toFixed(1) + ' MB';
  console.log('make_site: version ' + version + '; stages of ' + counts.join(', ') + ' and ' +
              files.filter((f) => f.stage === stages.length).length + ' files; the pack ' + megabytes(files) +
              Object.entries(finer).map(([d, list]) => ', at ' + d + 'x ' + megabytes(list)).join(''));
}

main().catch((error) => {
  console.error('make_site: ' + (error && error.stack || error));
  process.exit(1);
});
