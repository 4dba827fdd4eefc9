#!/usr/bin/env node
// Finishes the built site for fast starts, caching and installing:
//
//   node make_site.js SITE NATIVE_GAME ICONS
//
// - assets/manifest.json lists the game's code and every file of the pack with its size and a
//   hash of its content (`files`), and the pack a page of a finer density loads (`finer`, by
//   density: the pictures of the pack's 2x folder, `density: 2` and under the name the game asks
//   for, but the menu's, which come plain first and finer last), and puts the pack in loading stages: the menu's pictures and sounds
//   first (stage 0), then those of the left, middle and right rooms, then the rest. The stages
//   come from the native game itself (NATIVE_GAME, run headless through its scripted run): what
//   each screen shows and plays is what it needs first.
// - quorvane.wasm and quorvane.js get precompressed twins (.br and .gz) for servers that send them.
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

// The menu (both pictures of its sound button, the music and the click, and with a game in
// progress its new-game button and question), then each room as play and the next-room buttons
// reach it.
function stagesFromTheGame() {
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
  const stages = [menuFiles];
  let path = ['wait 2.5', 'tap 500 150', 'wait 0.5'];
  for (let room = 0; room < 3; ++room) {
    const shown = scriptedRun(path.concat(['nodes', 'events']));
    const files = filesOf(shown);
    if (room === 0) for (const f of filesOf(scriptedRun(['wait 2.5', 'events']))) files.add(f);
    stages.push(files);
    if (room < 2) {
      const [x, y] = centreOf(shown, 'BT_Next_1_1-ipad.png');
      path = path.concat(['tap ' + x + ' ' + y, 'wait 0.5']);
    }
  }
  return stages;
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

function main() {
  // Every file the pack copied in (pictures, sounds, fonts), but this list itself and the folders
  // of finer pictures.
  const pack = fs.readdirSync(assets)
      .filter((f) => f !== 'manifest.json' && !f.startsWith('.') && fs.statSync(path.join(assets, f)).isFile()).sort();
  const stages = stagesFromTheGame();
  const stageOf = (name) => {
    // The string tables are read at launch, before anything is drawn.
    if (/^Strings_[a-z]+\.txt$/.test(name)) return 0;
    // The fonts are large and the menu's words wait for them without harm: they come right after.
    if (/\.ttf$/.test(name)) return 1;
    for (let i = 0; i < stages.length; ++i) if (stages[i].has(name)) return i;
    return stages.length;
  };
  const entry = (folder, name, extra) => {
    const bytes = fs.readFileSync(path.join(folder, name));
    return {name, ...extra, size: bytes.length, hash: hashOf(bytes), stage: stageOf(name)};
  };
  // Within a stage, larger files first: they take longest and keep the connections busy.
  const inOrder = (list) => list.sort((a, b) => a.stage - b.stage || b.size - a.size || (a.name < b.name ? -1 : 1));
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
      return f.stage === 0 ? [f, {...twin, stage: stages.length}] : [twin];
    }));
  }
  const everyFile = [...new Set([...files, ...Object.values(finer).flat()])];

  const code = CODE.map((name) => {
    const bytes = fs.readFileSync(path.join(site, name));
    for (const [suffix, compress] of [['.br', (b) => zlib.brotliCompressSync(b, {
           params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: b.length}})],
         ['.gz', (b) => zlib.gzipSync(b, {level: 9})]]) {
      writeIfChanged(path.join(site, name + suffix), compress(bytes));
    }
    const hash = hashOf(bytes);
    for (const suffix of ['', '.br', '.gz']) keepByContent(path.join(site, name + suffix), hash, name + suffix);
    return {name, size: bytes.length, hash};
  });
  for (const f of everyFile)
    keepByContent(path.join(f.density ? path.join(assets, f.density + 'x') : assets, f.name), f.hash, f.name);

  fs.mkdirSync(path.join(site, 'icons'), {recursive: true});
  for (const icon of ICONS) writeIfChanged(path.join(site, 'icons', icon), fs.readFileSync(path.join(icons, icon)));

  const page = PAGE.concat(ICONS.map((i) => 'icons/' + i)).map((name) => ({name, hash: hashOf(fs.readFileSync(path.join(site, name)))}));
  const version = hashOf([...code, ...everyFile, ...page].map((f) => f.name + ' ' + f.hash).join('\n'));
  const manifest = {version, code, files, finer};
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

  const counts = stages.map((s, i) => files.filter((f) => f.stage === i).length);
  const megabytes = (list) => (list.reduce((sum, f) => sum + f.size, 0) / 1e6).toFixed(1) + ' MB';
  console.log('make_site: version ' + version + '; stages of ' + counts.join(', ') + ' and ' +
              files.filter((f) => f.stage === stages.length).length + ' files; the pack ' + megabytes(files) +
              Object.entries(finer).map(([d, list]) => ', at ' + d + 'x ' + megabytes(list)).join(''));
}

main();
