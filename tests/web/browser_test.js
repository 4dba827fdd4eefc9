// Plays the web build in a real Chromium on phone- and tablet-sized touch screens and checks what a
// player would see: the menu, its two-second lock, the sound button (by touch and by mouse) and
// the music it switches, play into the left room, a close-up opened and closed, the hint card and
// its engine-drawn words, the page resized under running screens, going hidden and visible, the
// sound setting after a reload, the game resumed after a reload in the middle room, a new game,
// installing, playing offline and a new build taking over the cache; the whole game on a phone
// turned upright and back in every screen; a portrait tablet; loading over a slow link; files that
// fail to load and a browser without WebAssembly.
//
//   node browser_test.js URL CHROMIUM OUTPUT_DIR [SITE NATIVE_GAME ICONS]
//
// With SITE and the rest (the built folder, the native game and the icons, as the run script
// passes them), the test also makes a second build of the site in place to see the new one
// replace the old in the service worker's cache, and restores it afterwards.
//
// Progress comes from the page's window.quorvane (the scripted run's state and nodes); taps are
// real touch events (page.touchscreen) or real mouse clicks, at window points worked out from
// the game's design points. Screenshots go to OUTPUT_DIR. Exit status 0 when every check held.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const {chromium} = require('playwright-core');

const [url, chromiumPath, outputDir, siteDir, nativeGame, iconDir] = process.argv.slice(2);
if (!url || !chromiumPath || !outputDir) {
  console.error('usage: node browser_test.js URL CHROMIUM OUTPUT_DIR');
  process.exit(2);
}

const VIEW = {width: 1136, height: 640};
const PIXEL_RATIO = 2;
const DESIGN = {width: 1024, height: 768};
// How long to wait for the page before giving up: a limit for a stuck page, not a speed check.
const PATIENCE = 60000;

// Design point (origin bottom-left, y up) to the page's CSS pixels (origin top-left, y down): the
// design scaled uniformly and centred in the view.
const VIEW_SCALE = Math.min(VIEW.width / DESIGN.width, VIEW.height / DESIGN.height);
function viewPoint(x, y) {
  return {x: x * VIEW_SCALE + (VIEW.width - DESIGN.width * VIEW_SCALE) / 2,
          y: VIEW.height - (y * VIEW_SCALE + (VIEW.height - DESIGN.height * VIEW_SCALE) / 2)};
}
const PLAY = viewPoint(500, 150);
// The sound button keeps to the top-left corner.
const SOUND = {x: 70 * VIEW_SCALE, y: (768 - 705) * VIEW_SCALE};

class CheckFailed extends Error {}
function check(condition, message) {
  if (!condition) throw new CheckFailed(message);
}

const notes = [];

async function state(page) {
  return page.evaluate(() => window.quorvane.state());
}

async function waitForState(page, description, predicate, arg, timeout = PATIENCE) {
  try {
    await page.waitForFunction(predicate, arg, {timeout, polling: 'raf'});
  } catch (e) {
    const s = await state(page).catch(() => null);
    throw new CheckFailed('gave up waiting for ' + description + '; state now: ' + JSON.stringify(s));
  }
}

// Waits until game time has reached `seconds`.
async function waitForGameTime(page, seconds) {
  await waitForState(page, 'game time ' + seconds + ' s', (t) => window.quorvane.state().time >= t, seconds);
}

async function waitForFirstFrame(page) {
  await page.waitForFunction(() => window.quorvane && (window.quorvane.timing.firstFrame !== null ||
                                                      window.quorvane.error !== null),
                             null, {timeout: PATIENCE});
  const error = await page.evaluate(() => window.quorvane.error);
  check(error === null, 'the page says: ' + error);
  return page.evaluate(() => window.quorvane.timing);
}

// A player's reload. A reload whose page has not loaded within PATIENCE is said on the log and
// tried once more as a fresh visit of the same address: on a loaded machine Chromium has been seen
// to stall such a reload for good, the old page no longer drawing (not explained yet).
async function reloadAsAPlayer(page) {
  try {
    await page.reload({timeout: PATIENCE});
  } catch (e) {
    if (e.name !== 'TimeoutError') throw e;
    console.log('note: a reload had not loaded after ' + PATIENCE + ' ms; the address is opened again');
    await page.goto(page.url(), {timeout: PATIENCE});
  }
}

// The first visible node showing `file`, or undefined.
async function findNode(page, file) {
  const nodes = (await page.evaluate(() => window.quorvane.nodes())).nodes;
  return nodes.find((n) => n.file === file && n.visible);
}

// How the running screen sits in the page: its own size and the scale and offset that fit it.
async function fitOf(page) {
  return page.evaluate(() => window.quorvane.fit());
}

// A point of the running screen (origin bottom-left) in CSS pixels of the page as it is now.
function toPage(fit, x, y) {
  return {x: fit.x + x * fit.scale, y: fit.window[1] - (fit.y + y * fit.scale)};
}

// A node's box as the page shows it: {left, top, width, height} in CSS pixels.
function boxOnPage(fit, box) {
  const [x, y, w, h] = box;
  const topLeft = toPage(fit, x, y + h);
  return {left: topLeft.x, top: topLeft.y, width: w * fit.scale, height: h * fit.scale};
}

// The centre of the first visible node showing `file`, in CSS pixels of the page as it is now.
async function nodeCentre(page, file) {
  const node = await findNode(page, file);
  if (!node) return null;
  const [x, y, w, h] = node.box;
  return toPage(await fitOf(page), x + w / 2, y + h / 2);
}

// Every visible button of the running screen with its box on the page. The shade behind a card
// (the hint card's, the credits') is left out: a plain square scaled to cover the whole window,
// it reaches past the edges of any window that is not square.
const SHADE = 'Hint_Shade_1_1-ipad.png';
async function buttonsOnPage(page) {
  const fit = await fitOf(page);
  const nodes = (await page.evaluate(() => window.quorvane.nodes())).nodes;
  return nodes.filter((n) => n.kind === 'button' && n.visible && n.file !== SHADE && n.box[2] > 0 && n.box[3] > 0)
      .map((n) => ({file: n.file, ...boxOnPage(fit, n.box)}));
}

// Fails unless every visible button lies inside the page (a pixel of rounding allowed).
async function checkButtonsInside(page, where) {
  const view = await page.evaluate(() => ({width: window.innerWidth, height: window.innerHeight}));
  const buttons = await buttonsOnPage(page);
  check(buttons.length > 0, where + ': the screen shows no button');
  for (const b of buttons) {
    check(b.left >= -1 && b.top >= -1 && b.left + b.width <= view.width + 1 && b.top + b.height <= view.height + 1,
          where + ': ' + b.file + ' leaves the ' + view.width + ' x ' + view.height + ' page: ' + JSON.stringify(b));
  }
  return buttons;
}

// On a touch screen the tap that leaves the menu also takes the page full screen, and a touch
// while the browser changes over can be lost before it reaches the page: this waits until the
// page has decided whether to ask and the browser has answered.
async function letFullscreenSettle(page) {
  await animationFrames(page, 3);
  await page.waitForFunction(() => !window.quorvane.fullscreen.asked || window.quorvane.fullscreen.settled, null,
                             {timeout: PATIENCE});
  await animationFrames(page, 5);
}

async function animationFrames(page, n) {
  await page.evaluate((count) => new Promise((done) => {
    const next = () => (--count > 0 ? requestAnimationFrame(next) : done());
    requestAnimationFrame(next);
  }), n);
}

async function canvasSize(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    return {width: canvas.width, height: canvas.height, cssWidth: box.width, cssHeight: box.height};
  });
}

// Colour statistics of a PNG, and how much of it differs from another, decoded by the browser.
async function pictureStats(page, png, other) {
  return page.evaluate(async ([a, b]) => {
    async function pixels(base64) {
      const blob = await (await fetch('data:image/png;base64,' + base64)).blob();
      const bitmap = await createImageBitmap(blob);
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      return context.getImageData(0, 0, bitmap.width, bitmap.height);
    }
    const first = await pixels(a);
    const second = b ? await pixels(b) : null;
    const colours = new Set();
    let samples = 0, dark = 0, changed = 0;
    for (let i = 0; i < first.data.length; i += 4 * 13) {
      const r = first.data[i], g = first.data[i + 1], bl = first.data[i + 2];
      colours.add((r >> 3) << 10 | (g >> 3) << 5 | (bl >> 3));
      if (r + g + bl < 24) dark++;
      if (second) {
        const d = Math.abs(r - second.data[i]) + Math.abs(g - second.data[i + 1]) + Math.abs(bl - second.data[i + 2]);
        if (d > 48) changed++;
      }
      samples++;
    }
    return {width: first.width, height: first.height, colours: colours.size, dark: dark / samples,
            changed: second ? changed / samples : null};
  }, [png.toString('base64'), other ? other.toString('base64') : null]);
}

// How far a screenshot differs from the pack's own picture `file` where the nodes say the engine
// drew it: the mean difference per colour channel (0 to 255) over a grid of the picture's opaque
// pixels. A picture drawn elsewhere, flipped or at another size gives a large difference.
async function differenceFromPicture(page, png, file) {
  const nodes = (await page.evaluate(() => window.quorvane.nodes())).nodes;
  const node = nodes.find((n) => n.file === file && n.visible);
  check(node, 'no visible node shows ' + file);
  return page.evaluate(async ([base64, name, box, view, ratio]) => {
    async function decode(blob) {
      const bitmap = await createImageBitmap(blob);
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      return context.getImageData(0, 0, bitmap.width, bitmap.height);
    }
    const shot = await decode(await (await fetch('data:image/png;base64,' + base64)).blob());
    const picture = await decode(await (await fetch('assets/' + encodeURIComponent(name))).blob());
    const [x, y, w, h] = box; // window points, origin bottom-left
    const left = x * ratio, top = (view.height - (y + h)) * ratio;
    let total = 0, samples = 0;
    for (let gy = 1; gy < 24; ++gy) {
      for (let gx = 1; gx < 24; ++gx) {
        const u = Math.floor((gx / 24) * picture.width), v = Math.floor((gy / 24) * picture.height);
        const p = (v * picture.width + u) * 4;
        if (picture.data[p + 3] !== 255) continue;
        const sx = Math.floor(left + (u + 0.5) / picture.width * w * ratio);
        const sy = Math.floor(top + (v + 0.5) / picture.height * h * ratio);
        const q = (sy * shot.width + sx) * 4;
        for (let c = 0; c < 3; ++c) total += Math.abs(picture.data[p + c] - shot.data[q + c]);
        samples += 3;
      }
    }
    return samples ? total / samples : null;
  }, [png.toString('base64'), file, node.box, VIEW, PIXEL_RATIO]);
}

async function screenshot(page, name) {
  const png = await page.screenshot();
  fs.writeFileSync(path.join(outputDir, name), png);
  return png;
}

// Each section builds on the ones before it, except those marked as standing alone.
const sections = [];
function section(name, run, standsAlone = false) {
  sections.push({name, run, standsAlone});
}

const shared = {};

section('the page loads the pack and shows the menu', async ({page}) => {
  await page.goto(url);
  const timing = await waitForFirstFrame(page);
  shared.firstFrame = timing.firstFrame;
  shared.packLoaded = timing.packLoaded;
  const s = await state(page);
  check(s.scene === 'MainMenu', 'the first screen is ' + s.scene + ', not the main menu');
  check(s.globals.deviceCheck === 5, 'a 1136 x 640 window is a phone (deviceCheck 5), got ' + s.globals.deviceCheck);
  check(s.store.IsFirstAttttttt === 1 && s.store.SoundOn === true,
        'a first run writes the first-run marker and switches sound on: ' + JSON.stringify(s.store));
  const canvas = await canvasSize(page);
  check(canvas.cssWidth === VIEW.width && canvas.cssHeight === VIEW.height,
        'the canvas fills the page: ' + JSON.stringify(canvas));
  check(canvas.width === VIEW.width * PIXEL_RATIO && canvas.height === VIEW.height * PIXEL_RATIO,
        'the canvas has one pixel per device pixel: ' + JSON.stringify(canvas));
  check(await page.evaluate(() => document.getElementById('loading').hidden),
        'the loading bar is gone once the game shows');
  shared.menu = await screenshot(page, 'menu.png');
  const stats = await pictureStats(page, shared.menu);
  check(stats.colours > 64 && stats.dark < 0.5, 'the menu is drawn: ' + JSON.stringify(stats));
  const difference = await differenceFromPicture(page, shared.menu, 'BT_Sound_On1_1_1-ipad.png');
  check(difference !== null && difference < 10,
        'the sound button is drawn where, and as, the engine places it (mean difference ' + difference + ')');
});

section('taps in the first two seconds do nothing', async ({page}) => {
  // The menu works while the rest of the house streams in behind it, its lock included.
  let before = await state(page);
  if (before.time > 1.6) {
    // The first section's checks took the menu past its lock: a fresh start, tapped at once.
    await page.reload();
    await waitForFirstFrame(page);
    before = await state(page);
  }
  if (before.time > 1.6) {
    notes.push('the menu had run ' + before.time + ' s before the taps: the two-second lock was not checked');
    return;
  }
  await page.touchscreen.tap(PLAY.x, PLAY.y);
  await page.touchscreen.tap(SOUND.x, SOUND.y);
  const after = await state(page);
  // The taps reach the game at the next frame, at most a few steps later.
  const lateBy = after.time + 4 / 60 - 2.0;
  await waitForGameTime(page, 2.5);
  const s = await state(page);
  if (lateBy >= 0) {
    notes.push('the early taps came ' + lateBy.toFixed(2) + ' s too late to test the lock (game time ' +
               before.time + ' s before them); the lock was not checked');
    return;
  }
  check(s.scene === 'MainMenu', 'a tap on play at game time ' + after.time + ' s left the menu');
  check(s.store.SoundOn === true, 'a tap on the sound button at game time ' + after.time + ' s switched sound off');
});

section('the sound button, by touch and by mouse, switches the music and is saved', async ({page}) => {
  await page.waitForFunction(() => window.quorvane.loading.complete, null, {timeout: PATIENCE});
  shared.packLoaded = await page.evaluate(() => window.quorvane.timing.packLoaded);
  const audio = () => page.evaluate(() => window.quorvane.audio());
  const empty = viewPoint(850, 300); // nothing there
  await page.touchscreen.tap(empty.x, empty.y);
  let a = await audio();
  check(a !== null, 'the page has Web Audio');
  check(a.touched, 'the touches were seen by the audio unlock');
  await waitForState(page, 'the audio context to run after the first touch',
                     () => window.quorvane.audio().context === 'running');
  check(a.music.playing && /Music\.mp3$/.test(a.music.path), 'the music plays with sound on: ' + JSON.stringify(a.music));

  await page.touchscreen.tap(SOUND.x, SOUND.y);
  await waitForState(page, 'SoundOn false after a touch on the sound button',
                     () => window.quorvane.state().store.SoundOn === false);
  a = await audio();
  check(!a.music.playing, 'sound off pauses the music');
  const pausedAt = a.music.position;

  await page.mouse.click(SOUND.x, SOUND.y);
  await waitForState(page, 'SoundOn true after a mouse click on the sound button',
                     () => window.quorvane.state().store.SoundOn === true);
  a = await audio();
  check(a.music.playing, 'sound on resumes the music');
  check(a.music.position >= pausedAt, 'the music resumes where it was paused, not from the start');

  await page.touchscreen.tap(SOUND.x, SOUND.y);
  await waitForState(page, 'SoundOn false again', () => window.quorvane.state().store.SoundOn === false);
  const saved = await page.evaluate(() => window.localStorage.getItem('quorvane/settings.txt'));
  check(saved !== null && /bool SoundOn false/.test(saved) && /int IsFirstAttttttt 1/.test(saved),
        'localStorage holds the settings: ' + JSON.stringify(saved));
});

section('a pinch neither zooms nor scrolls the page', async ({page, cdp}) => {
  const centre = viewPoint(850, 450);
  // The default source: headless Chromium zooms an ordinary page with it (a touch-source pinch
  // zooms nothing there, so it would prove nothing).
  await cdp.send('Input.synthesizePinchGesture',
                 {x: centre.x, y: centre.y, scaleFactor: 2.5, gestureSourceType: 'default'});
  const view = await page.evaluate(() => ({scale: window.visualViewport.scale, x: window.scrollX, y: window.scrollY,
                                            selected: String(window.getSelection())}));
  check(view.scale === 1 && view.x === 0 && view.y === 0 && view.selected === '',
        'the page stays put under a pinch: ' + JSON.stringify(view));
  const s = await state(page);
  check(s.scene === 'MainMenu', 'a pinch away from the buttons does nothing, but the screen is ' + s.scene);
});

section('play, touched, enters the left room', async ({page}) => {
  await page.touchscreen.tap(PLAY.x, PLAY.y);
  await waitForState(page, 'the left room', () => window.quorvane.state().scene === 'LeftRoom');
  await letFullscreenSettle(page);
  // Pictures show at the frame after the switch.
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  shared.room = await screenshot(page, 'left-room.png');
  const stats = await pictureStats(page, shared.room, shared.menu);
  check(stats.colours > 64 && stats.dark < 0.5, 'the left room is drawn: ' + JSON.stringify(stats));
  check(stats.changed > 0.3, 'the screen changed from the menu: ' + JSON.stringify(stats));
});

section('a close-up opens over the room and closes again', async ({page}) => {
  const object = await nodeCentre(page, 'Shape_Design_1_1-ipad.png');
  check(object, 'the left room shows its shape design');
  await page.touchscreen.tap(object.x, object.y);
  await waitForState(page, 'close-up 4 to open', () => {
    const s = window.quorvane.state();
    return s.closeup === 4 && s.globals.IS_ALERTOPEN === 1 && s.globals.AlertIndex === 4;
  });
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  const closeup = await screenshot(page, 'close-up.png');
  const stats = await pictureStats(page, closeup, shared.room);
  check(stats.changed > 0.3, 'the close-up covers the room: ' + JSON.stringify(stats));

  const close = await nodeCentre(page, 'BT_Down_2_1-ipad.png');
  check(close, 'the close-up has its close button');
  await page.touchscreen.tap(close.x, close.y);
  await waitForState(page, 'the close-up to close', () => {
    const s = window.quorvane.state();
    return s.closeup === null && s.globals.IS_ALERTOPEN === 0 && s.scene === 'LeftRoom';
  });
});

// The share of the pixels inside a node's box (window points, origin bottom-left) within `range`
// of the colour `rgb`.
async function shareOfColour(page, png, box, rgb, range) {
  return page.evaluate(async ([base64, box, view, ratio, rgb, range]) => {
    const blob = await (await fetch('data:image/png;base64,' + base64)).blob();
    const bitmap = await createImageBitmap(blob);
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const shot = context.getImageData(0, 0, bitmap.width, bitmap.height);
    const [x, y, w, h] = box;
    let near = 0, samples = 0;
    for (let sy = Math.ceil((view.height - (y + h)) * ratio); sy < (view.height - y) * ratio; ++sy) {
      for (let sx = Math.ceil(x * ratio); sx < (x + w) * ratio; ++sx) {
        const q = (sy * shot.width + sx) * 4;
        const d = Math.abs(shot.data[q] - rgb[0]) + Math.abs(shot.data[q + 1] - rgb[1]) + Math.abs(shot.data[q + 2] - rgb[2]);
        if (d <= range) near++;
        samples++;
      }
    }
    return samples ? near / samples : 0;
  }, [png.toString('base64'), box, VIEW, PIXEL_RATIO, rgb, range]);
}

section('the hint button opens a card whose words the engine draws', async ({page}) => {
  const button = await nodeCentre(page, 'BT_Hint_1_1-ipad.png');
  check(button, 'the left room has its hint button');
  await page.touchscreen.tap(button.x, button.y);
  await waitForState(page, 'the hint card to open', () =>
    window.quorvane.nodes().nodes.some((n) => n.kind === 'text' && n.visible && /^Hint 1 of 3/.test(n.text)));
  await animationFrames(page, 2);
  const card = await screenshot(page, 'hint-card.png');
  const texts = (await page.evaluate(() => window.quorvane.nodes())).nodes.filter((n) => n.kind === 'text' && n.visible);
  const body = texts.find((n) => n.text.length > 30);
  check(body && body.box[2] > 100 && body.box[3] > 10, 'the card shows the nudge: ' + JSON.stringify(texts));
  // The words are drawn in the card's ink over its pale paper, which has none of that colour.
  const ink = await shareOfColour(page, card, body.box, [58, 38, 51], 60);
  check(ink > 0.005 && ink < 0.6, 'the nudge is written on the card (ink ' + ink + ')');
  const close = await nodeCentre(page, 'BT_Hint_Close_1_1-ipad.png');
  await page.touchscreen.tap(close.x, close.y);
  await waitForState(page, 'the hint card to close', () =>
    !window.quorvane.nodes().nodes.some((n) => n.kind === 'text' && n.visible));
});

section('resizing the page lays the running screen out again in place, and its controls work', async ({page}) => {
  // The close-up of the shape design over the left room, then the room alone.
  const object = await nodeCentre(page, 'Shape_Design_1_1-ipad.png');
  await page.touchscreen.tap(object.x, object.y);
  await waitForState(page, 'close-up 4 to open', () => window.quorvane.state().closeup === 4);
  const sizes = [{width: 1400, height: 600, name: 'wide'}, {width: 700, height: 900, name: 'tall'},
                 {width: 1000, height: 500, name: 'short'}];
  for (const size of sizes) {
    await page.setViewportSize(size);
    await animationFrames(page, 3);
    const canvas = await canvasSize(page);
    check(canvas.cssWidth === size.width && canvas.cssHeight === size.height &&
          canvas.width === size.width * PIXEL_RATIO, 'the canvas follows the page: ' + JSON.stringify(canvas));
    await waitForState(page, 'the close-up laid out again for the ' + size.name + ' page',
                       ([w, h]) => {
                         const f = window.quorvane.fit();
                         return f.scene[0] === w && f.scene[1] === h && f.scale === 1;
                       }, [size.width, size.height]);
    check((await state(page)).closeup === 4, 'the same close-up is open in the ' + size.name + ' page');
    await checkButtonsInside(page, 'the close-up in a ' + size.name + ' page');
    const png = await screenshot(page, 'resized-' + size.name + '-close-up.png');
    const stats = await pictureStats(page, png);
    check(stats.colours > 64, 'the close-up is drawn in the ' + size.name + ' page: ' + JSON.stringify(stats));
  }
  const close = await nodeCentre(page, 'BT_Down_2_1-ipad.png');
  await page.touchscreen.tap(close.x, close.y);
  await waitForState(page, 'the close-up to close in the resized page', () => window.quorvane.state().closeup === null);
  await checkButtonsInside(page, 'the left room in a short page');
  await screenshot(page, 'resized-short-left-room.png');
  const home = await nodeCentre(page, 'BT_Home_1_1-ipad.png');
  await page.touchscreen.tap(home.x, home.y);
  await waitForState(page, 'the menu after the home button', () => window.quorvane.state().scene === 'MainMenu');
  const fit = await fitOf(page);
  check(fit.scene[0] === 1000 && fit.scene[1] === 500 && fit.scale === 1,
        'the next screen is laid out for the new size: ' + JSON.stringify(fit));
  await page.setViewportSize(VIEW);
  await animationFrames(page, 3);
  await waitForGameTime(page, (await state(page)).time + 2.1); // the menu's lock
  await waitForState(page, 'the menu laid out again for ' + VIEW.width + ' x ' + VIEW.height,
                     ([w, h]) => {
                       const f = window.quorvane.fit();
                       return f.scene[0] === w && f.scene[1] === h;
                     }, [VIEW.width, VIEW.height]);
  await checkButtonsInside(page, 'the menu made for 1000 x 500, back in ' + VIEW.width + ' x ' + VIEW.height);
  await screenshot(page, 'resized-back-menu.png');
  const play = await nodeCentre(page, 'BT_Play_1_1-ipad.png');
  await page.touchscreen.tap(play.x, play.y);
  await waitForState(page, 'the left room from the menu laid out again', () => window.quorvane.state().scene === 'LeftRoom');
  const home2 = await nodeCentre(page, 'BT_Home_1_1-ipad.png');
  await page.touchscreen.tap(home2.x, home2.y);
  await waitForState(page, 'the menu again', () => window.quorvane.state().scene === 'MainMenu');
});

section('Escape closes the close-up as its button does, M switches the sound, F full screen', async ({page}) => {
  await waitForGameTime(page, (await state(page)).time + 2.1);
  const before = (await state(page)).store.SoundOn;
  await page.keyboard.press('m');
  await waitForState(page, 'M to switch the sound', (b) => window.quorvane.state().store.SoundOn === !b, before);
  await page.keyboard.press('m');
  await waitForState(page, 'M to switch it back', (b) => window.quorvane.state().store.SoundOn === b, before);
  const play = await nodeCentre(page, 'BT_Play_1_1-ipad.png');
  await page.touchscreen.tap(play.x, play.y);
  await waitForState(page, 'the left room', () => window.quorvane.state().scene === 'LeftRoom');
  await letFullscreenSettle(page);
  const object = await nodeCentre(page, 'Shape_Design_1_1-ipad.png');
  await page.touchscreen.tap(object.x, object.y);
  await waitForState(page, 'close-up 4', () => window.quorvane.state().closeup === 4);
  await page.keyboard.press('Escape');
  await waitForState(page, 'Escape to close the close-up', () => window.quorvane.state().closeup === null);
  const s = await state(page);
  check(s.globals.IS_ALERTOPEN === 0 && s.globals.Index_3shape === 1,
        'Escape closes as the close button does: ' + JSON.stringify(s.globals));
  await page.keyboard.press('f');
  await page.waitForFunction(() => !!document.fullscreenElement, null, {timeout: 5000}).catch(() => {
    notes.push('F asked for full screen, but this headless browser did not enter it');
  });
  await page.evaluate(() => document.fullscreenElement ? document.exitFullscreen() : null).catch(() => {});
  await page.setViewportSize(VIEW);
  await animationFrames(page, 3);
  const home = await nodeCentre(page, 'BT_Home_1_1-ipad.png');
  await page.touchscreen.tap(home.x, home.y);
  await waitForState(page, 'the menu', () => window.quorvane.state().scene === 'MainMenu');
});

section('a hidden page stops the game and a visible one goes on', async ({page}) => {
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', {configurable: true, get: () => h});
    Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => (h ? 'hidden' : 'visible')});
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  const stopped = await state(page);
  await animationFrames(page, 30);
  const later = await state(page);
  check(later.time === stopped.time, 'game time went on while hidden: ' + stopped.time + ' -> ' + later.time);
  const a = await page.evaluate(() => window.quorvane.audio());
  check(a.hidden && a.context !== 'running', 'sound is suspended while hidden: ' + JSON.stringify(a));

  await setHidden(false);
  await waitForState(page, 'game time to go on', (t) => window.quorvane.state().time > t, later.time);
  const back = await state(page);
  check(back.time - later.time < 1, 'the time spent hidden is not game time: ' + later.time + ' -> ' + back.time);
  check(back.scene === stopped.scene, 'the same screen after coming back: ' + stopped.scene + ' -> ' + back.scene);
});

section('after a reload the sound setting is kept', async ({page}) => {
  await reloadAsAPlayer(page);
  const timing = await waitForFirstFrame(page);
  shared.reloadFirstFrame = timing.firstFrame;
  const s = await state(page);
  check(s.scene === 'MainMenu', 'a reload starts at the menu, not ' + s.scene);
  check(s.store.SoundOn === false && s.store.IsFirstAttttttt === 1,
        'the settings survived the reload: ' + JSON.stringify(s.store));
  check(await nodeCentre(page, 'BT_Sound_Off1_1_1-ipad.png'), 'the sound button shows sound off');
  const a = await page.evaluate(() => window.quorvane.audio());
  check(!a.music.playing, 'the music stays paused with sound off');
});

section('the page is installable and has a real favicon', async ({page, cdp}) => {
  const manifest = await cdp.send('Page.getAppManifest');
  check(manifest.url && /manifest\.webmanifest$/.test(manifest.url), 'the page links its manifest: ' + manifest.url);
  check(!manifest.errors || manifest.errors.length === 0, 'the manifest parses: ' + JSON.stringify(manifest.errors));
  const result = await cdp.send('Page.getInstallabilityErrors');
  const errors = (result.installabilityErrors || []).map((e) => e.errorId);
  check(errors.length === 0, 'Chromium finds the app installable, but says: ' + errors.join(', '));
  const icon = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="icon"]');
    const response = await fetch(link.href);
    const bitmap = await createImageBitmap(await response.blob());
    return {type: response.headers.get('content-type'), width: bitmap.width, height: bitmap.height};
  });
  check(icon.type === 'image/png' && icon.width >= 16, 'the favicon is a picture: ' + JSON.stringify(icon));
});

// Polls `predicate` (run in the page; it may be async) until it holds.
async function waitInPage(page, description, predicate, arg) {
  const deadline = Date.now() + PATIENCE;
  while (!(await page.evaluate(predicate, arg))) {
    if (Date.now() > deadline) throw new CheckFailed('gave up waiting for ' + description);
    await new Promise((done) => setTimeout(done, 250));
  }
}

// Polls `predicate` in the page, across the page reloading itself, until it holds.
async function waitThroughReload(page, description, predicate, arg) {
  const deadline = Date.now() + PATIENCE;
  for (;;) {
    if (await page.evaluate(predicate, arg).catch(() => false)) return;
    if (Date.now() > deadline) throw new CheckFailed('gave up waiting for ' + description);
    await new Promise((done) => setTimeout(done, 200));
  }
}

// The service worker of the build now served, once its cache holds every file.
async function waitForOfflineCopy(page) {
  await waitInPage(page, 'the offline copy', async () => {
    const version = window.quorvane.version;
    if (!navigator.serviceWorker || !navigator.serviceWorker.controller || !window.quorvane.loading.complete) return false;
    const keys = await caches.keys();
    if (keys.length !== 1 || keys[0] !== 'quorvane-' + version) return false;
    const list = await (await fetch('assets/manifest.json')).json();
    const held = (await (await caches.open(keys[0])).keys()).length;
    return held >= list.files.length + list.code.length + 2;
  });
}

// Play, the three rooms there and back, and a close-up opened and closed.
async function playThreeRoomsAndACloseUp(page) {
  await waitForGameTime(page, 2.1);
  const steps = [['BT_Play_1_1-ipad.png', 'LeftRoom'], ['BT_Next_1_1-ipad.png', 'Main_Room'],
                 ['BT_Next_1_1-ipad.png', 'Right_Room'], ['BT_Back_2_1-ipad.png', 'Main_Room'],
                 ['BT_Back_2_1-ipad.png', 'LeftRoom']];
  for (const [button, screen] of steps) {
    await animationFrames(page, 2);
    const at = await nodeCentre(page, button);
    check(at, 'no ' + button + ' on ' + (await state(page)).scene);
    await page.touchscreen.tap(at.x, at.y);
    await waitForState(page, screen + ' after ' + button, (n) => window.quorvane.state().scene === n, screen);
    if (button === 'BT_Play_1_1-ipad.png') await letFullscreenSettle(page);
  }
  await animationFrames(page, 2);
  const object = await nodeCentre(page, 'Shape_Design_1_1-ipad.png');
  await page.touchscreen.tap(object.x, object.y);
  await waitForState(page, 'close-up 4', () => window.quorvane.state().closeup === 4);
  await animationFrames(page, 2);
  const png = await screenshot(page, 'offline-close-up.png');
  const stats = await pictureStats(page, png);
  check(stats.colours > 64 && stats.dark < 0.5, 'the close-up is drawn: ' + JSON.stringify(stats));
  const close = await nodeCentre(page, 'BT_Down_2_1-ipad.png');
  await page.touchscreen.tap(close.x, close.y);
  await waitForState(page, 'the close-up to close', () => window.quorvane.state().closeup === null);
}

section('after one visit the game starts and plays with no network', async ({context, page}) => {
  await waitForOfflineCopy(page);
  await context.setOffline(true);
  try {
    await page.reload();
    await waitForFirstFrame(page);
    await page.waitForFunction(() => window.quorvane.loading.complete, null, {timeout: PATIENCE});
    await playThreeRoomsAndACloseUp(page);
  } finally {
    await context.setOffline(false);
  }
});

section("a new build's cache replaces the old one whole", async ({page}) => {
  if (!siteDir || !nativeGame || !iconDir) {
    notes.push('no site folder given: the cache of a new build was not checked');
    return;
  }
  const old = await page.evaluate(() => window.quorvane.version);
  const loader = path.join(siteDir, 'loader.js');
  const original = fs.readFileSync(loader);
  const rebuild = () => require('child_process').execFileSync(
      process.execPath, [path.join(__dirname, '../../platform/web/make_site.js'), siteDir, nativeGame, iconDir]);
  try {
    // A statement, not a comment: the build minifies the page's script.
    fs.writeFileSync(loader, Buffer.concat([original, Buffer.from(';window.quorvaneLaterBuild = 1;\n')]));
    rebuild();
    await page.reload();
    await waitForFirstFrame(page);
    // The old worker served this page. The browser looks for a new worker on a schedule of its
    // own; asked now, the new one installs beside the old and takes over.
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    try {
      await waitInPage(page, 'the new build to take over the cache', async (previous) => {
        const keys = await caches.keys();
        return keys.length === 1 && keys[0] !== 'quorvane-' + previous;
      }, old);
    } catch (e) {
      // What the page sees of the caches and the workers, for the message.
      const seen = await page.evaluate(async () => {
        const r = await navigator.serviceWorker.getRegistration();
        const url = (w) => w && w.scriptURL.replace(/.*\//, '') + ' ' + w.state;
        return {caches: await caches.keys(), version: window.quorvane.version,
                workers: r && {active: url(r.active), waiting: url(r.waiting), installing: url(r.installing)}};
      });
      throw new CheckFailed(e.message + ': ' + JSON.stringify(seen));
    }
    // The page says so, and a tap loads the new version.
    await page.waitForFunction(() => window.quorvane.update === 'ready' && !document.getElementById('update').hidden,
                               null, {timeout: PATIENCE});
    await screenshot(page, 'new-version-ready.png');
    await page.click('#update');
    await waitThroughReload(page, 'the new version after the tap', (previous) => window.quorvane &&
        window.quorvane.version && window.quorvane.version !== previous && window.quorvane.timing.firstFrame !== null, old);
    await waitForFirstFrame(page);
    const now = await page.evaluate(async () => ({version: window.quorvane.version, keys: await caches.keys(),
                                                  loader: await (await fetch('loader.js')).text()}));
    check(now.version !== old && now.keys.length === 1 && now.keys[0] === 'quorvane-' + now.version,
          'the page runs the new build from its own cache alone: ' + JSON.stringify({old, version: now.version, keys: now.keys}));
    check(now.loader.includes('quorvaneLaterBuild'), 'the new build\'s files are served');
    const cached = await page.evaluate(async (name) => {
      const cache = await caches.open(name);
      return (await cache.keys()).length;
    }, now.keys[0]);
    check(cached > 290, 'the new cache holds the whole build: ' + cached + ' files');
  } finally {
    fs.writeFileSync(loader, original);
    rebuild();
  }
});

section('a new build put in place in the middle of a first load: the game plays on', async ({browser}) => {
  if (!siteDir || !nativeGame || !iconDir) {
    notes.push('no site folder given: a build put in place during a load was not checked');
    return;
  }
  const problems = [];
  const list = () => JSON.parse(fs.readFileSync(path.join(siteDir, 'assets/manifest.json'), 'utf8'));
  // A picture of the last stage, which the page asks for late; the request is held until a new
  // build, with that picture changed, is in place.
  const late = list().files.filter((f) => f.name.endsWith('.png')).pop();
  const picture = path.join(siteDir, 'assets', late.name);
  const loader = path.join(siteDir, 'loader.js');
  const originals = {picture: fs.readFileSync(picture), loader: fs.readFileSync(loader)};
  const deploy = (n) => {
    fs.writeFileSync(picture, Buffer.concat([originals.picture, Buffer.alloc(n * 16)]));
    fs.writeFileSync(loader, Buffer.concat([originals.loader, Buffer.from('// build ' + n + '\n')]));
    require('child_process').execFileSync(
        process.execPath, [path.join(__dirname, '../../platform/web/make_site.js'), siteDir, nativeGame, iconDir]);
    return list();
  };
  // Loads the page with the late picture held back; `meanwhile` runs while it is held.
  const loadThrough = async (meanwhile) => {
    const {context, page} = await devicePage(browser, {viewport: VIEW, pixelRatio: 1, touch: true}, problems);
    let held, heldAt;
    const asked = new Promise((done) => { heldAt = done; });
    const release = new Promise((done) => { held = done; });
    let holding = true;
    await page.route((u) => u.pathname.endsWith('/' + encodeURIComponent(late.name)), async (route) => {
      if (holding) {
        holding = false;
        heldAt(route.request().url());
        await release;
      }
      await route.continue();
    });
    let loads = 0;
    page.on('load', () => loads++);
    await page.goto(url);
    const version = (await waitForFirstFrame(page), await page.evaluate(() => window.quorvane.version));
    const heldUrl = await asked;
    await meanwhile(heldUrl);
    held();
    await waitThroughReload(page, 'the whole pack', () => window.quorvane && window.quorvane.loading.complete &&
                                                          window.quorvane.error === null);
    // It plays on: play enters the first room.
    await waitForGameTime(page, 2.1);
    await page.touchscreen.tap(PLAY.x, PLAY.y);
    await waitForState(page, 'the left room', () => window.quorvane.state().scene === 'LeftRoom');
    const after = await page.evaluate(() => ({version: window.quorvane.version, error: window.quorvane.error}));
    await context.close();
    return {version, after, loads, heldUrl};
  };
  try {
    // The old build's files stay: the page finishes its own build, with no reload.
    let next;
    const kept = await loadThrough(async () => { next = deploy(1); });
    check(next.version !== kept.version, 'the new build is another version');
    check(kept.loads === 1 && kept.after.version === kept.version,
          'the page finished its own build: ' + JSON.stringify(kept));
    // Its files are gone (more builds came than the site keeps): the page finds the list changed
    // and reloads itself once, into the new build.
    let newest;
    const gone = await loadThrough(async (heldUrl) => {
      newest = deploy(2);
      const folder = decodeURIComponent(new URL(heldUrl).pathname).split('/').slice(-2)[0];
      fs.rmSync(path.join(siteDir, 'v', folder), {recursive: true, force: true});
    });
    check(gone.loads === 2 && gone.after.version === newest.version && gone.version !== newest.version,
          'the page reloaded itself once into the new build: ' + JSON.stringify({...gone, newest: newest.version}));
    // The browser reports the file the site no longer has; anything else is a fault.
    const faults = problems.filter((p) => !/status of 404/.test(p));
    if (faults.length) throw new CheckFailed(faults.join('; '));
  } finally {
    fs.writeFileSync(picture, originals.picture);
    fs.writeFileSync(loader, originals.loader);
    require('child_process').execFileSync(
        process.execPath, [path.join(__dirname, '../../platform/web/make_site.js'), siteDir, nativeGame, iconDir]);
  }
}, true);

const PHONE = {width: 844, height: 390};

// A screen that shows the design enlarged loads the pack's finer pictures, and of the plain ones
// only the menu's, which come first so that the menu shows as soon as on any screen.
section('a high-density screen loads the finer pictures, and the plain ones only for the menu', async ({browser}) => {
  const problems = [];
  const {context, page} = await devicePage(browser, {viewport: PHONE, pixelRatio: 3, touch: true}, problems);
  try {
    const asked = new Set();
    page.on('request', (r) => {
      const parts = new URL(r.url()).pathname.split('/');
      if (parts[parts.length - 3] === 'v') asked.add(parts[parts.length - 2]);
    });
    await page.goto(url);
    await waitForFirstFrame(page);
    await page.waitForFunction(() => window.quorvane.loading.complete, null, {timeout: 2 * PATIENCE});
    const m = await page.evaluate(() => fetch('assets/manifest.json').then((r) => r.json()));
    check(await page.evaluate(() => window.quorvane.density) === 2, 'a phone at 3 pixels a point loads density 2');
    check(m.finer && m.finer[2], 'the site lists the finer pack');
    const wanted = new Set(m.finer[2].map((f) => f.hash));
    const plain = m.files.filter((f) => asked.has(f.hash) && !wanted.has(f.hash)).map((f) => f.name);
    const missed = m.finer[2].filter((f) => !asked.has(f.hash)).map((f) => (f.density ? '2x/' : '') + f.name);
    check(plain.length === 0, 'plain pictures it did not need were loaded: ' + plain.join(', '));
    check(missed.length === 0, 'finer pictures were not loaded: ' + missed.join(', '));
    const menuPlain = m.finer[2].filter((f) => !f.density && f.stage === 0 && /\.(png|jpg)$/.test(f.name));
    check(menuPlain.length > 0, 'the menu comes plain first');
    const bytes = m.code.reduce((sum, f) => sum + f.size, 0) + m.finer[2].reduce((sum, f) => sum + f.size, 0);
    notes.push('a phone at 3 pixels a point loads ' + (bytes / 1e6).toFixed(1) + ' MB (code uncompressed), the plain pack ' +
               ((m.code.reduce((sum, f) => sum + f.size, 0) + m.files.reduce((sum, f) => sum + f.size, 0)) / 1e6).toFixed(1) + ' MB');
    check(problems.length === 0, problems.join('; '));
  } finally {
    await context.close();
  }
}, true);
const PHONE_UPRIGHT = {width: 390, height: 844};

// A page in a context of its own, without service workers (so that routes see every request)
// unless the device asks for them.
async function devicePage(browser, device, problems) {
  const context = await browser.newContext({
    viewport: device.viewport, deviceScaleFactor: device.pixelRatio, hasTouch: device.touch,
    isMobile: device.mobile === undefined ? device.touch : device.mobile, ...(device.screen ? {screen: device.screen} : {}),
    serviceWorkers: device.serviceWorkers ? 'allow' : 'block',
  });
  const page = await context.newPage();
  if (problems) {
    page.on('pageerror', (e) => problems.push('page error: ' + e.message));
    page.on('console', (m) => {
      if (m.type() === 'error') problems.push('console error: ' + m.text());
    });
  }
  return {context, page};
}

// The walkthrough file, as steps: [command, numbers..., line].
function readWalkthrough() {
  const text = fs.readFileSync(path.join(__dirname, '../game/closeup/whole_game.txt'), 'utf8');
  const steps = [];
  text.split('\n').forEach((raw, i) => {
    const line = raw.replace(/#.*/, '').trim();
    if (line) steps.push({words: line.split(/\s+/), line: i + 1});
  });
  return steps;
}

// A design point of the walkthrough on the page, through the running screen's own size and its
// fit: a corner button kept to its corner, the bar kept to the bottom edge, everything else the
// design scaled uniformly and centred.
function walkthroughPoint(fit, kind, x, y) {
  const [w, h] = fit.scene;
  const scale = Math.min(w / 1024, h / 768);
  if (kind === 'button') {
    return toPage(fit, x <= 512 ? x * scale : w - (1024 - x) * scale, y <= 384 ? y * scale : h - (768 - y) * scale);
  }
  if (kind === 'bar') return toPage(fit, w / 2 + (x - 512) * scale, y * scale);
  return toPage(fit, x * scale + (w - 1024 * scale) / 2, y * scale + (h - 768 * scale) / 2);
}

async function touch(cdp, type, point) {
  await cdp.send('Input.dispatchTouchEvent', {type, touchPoints: type === 'touchEnd' ? [] : [point]});
}

async function playStep(page, cdp, words) {
  const [command, ...args] = words;
  const s = await state(page);
  const fit = await fitOf(page);
  if (command === 'wait') return waitForGameTime(page, s.time + Number(args[0]));
  if (['tap', 'tapu', 'tapc', 'button', 'bar'].includes(command)) {
    const at = walkthroughPoint(fit, command, Number(args[0]), Number(args[1]));
    for (let i = 0; i < Number(args[2] || 1); ++i) {
      await touch(cdp, 'touchStart', at);
      await animationFrames(page, 1);
      await touch(cdp, 'touchEnd', at);
      await animationFrames(page, 2);
    }
    if (s.scene === 'MainMenu') await letFullscreenSettle(page);
    return;
  }
  if (command === 'drag') {
    const from = walkthroughPoint(fit, 'bar', Number(args[0]), Number(args[1]));
    const to = walkthroughPoint(fit, 'tap', Number(args[2]), Number(args[3]));
    await touch(cdp, 'touchStart', from);
    await animationFrames(page, 1);
    for (let i = 1; i <= 10; ++i) {
      await touch(cdp, 'touchMove', {x: from.x + ((to.x - from.x) * i) / 10, y: from.y + ((to.y - from.y) * i) / 10});
      await animationFrames(page, 1);
    }
    await touch(cdp, 'touchEnd', to);
    await animationFrames(page, 2);
    return;
  }
  const [name, value] = args;
  if (command === 'screen') {
    return waitForState(page, 'screen ' + name, (n) => window.quorvane.state().scene === n, name);
  }
  if (command === 'closeup') {
    return waitForState(page, 'close-up ' + name, (n) => (window.quorvane.state().closeup || 0) === n, Number(name));
  }
  if (command === 'expect') {
    return waitForState(page, name + ' = ' + value, ([n, v]) => {
      const st = window.quorvane.state();
      return (n in st.globals ? st.globals[n] : st.store[n]) === v;
    }, [name, Number(value)]);
  }
  throw new CheckFailed('unknown walkthrough command ' + command);
}

// Turns the phone upright and back: upright, the page asks to turn it and the game stands still;
// turned back, it goes on and every button of the screen is on the page.
async function turnThePhone(page, name) {
  await page.setViewportSize(PHONE_UPRIGHT);
  await animationFrames(page, 3);
  const upright = await page.evaluate(() => ({notice: !document.getElementById('turn').hidden,
                                                fit: window.quorvane.fit(), time: window.quorvane.state().time}));
  check(upright.notice && upright.fit.paused, name + ': upright, the page asks to turn the phone and pauses: ' +
        JSON.stringify(upright));
  await screenshot(page, 'phone-' + name + '-upright.png');
  await animationFrames(page, 20);
  const still = (await state(page)).time;
  check(still === upright.time, name + ': the game stands still upright: ' + upright.time + ' -> ' + still);
  await page.setViewportSize(PHONE);
  await animationFrames(page, 3);
  const back = await page.evaluate(() => ({notice: !document.getElementById('turn').hidden, fit: window.quorvane.fit()}));
  check(!back.notice && !back.fit.paused, name + ': turned back, the game goes on: ' + JSON.stringify(back));
  await waitForState(page, name + ': game time to go on', (t) => window.quorvane.state().time > t, still);
  const buttons = await checkButtonsInside(page, name + ' on the turned phone');
  await screenshot(page, 'phone-' + name + '.png');
  return buttons;
}

// What the bar shows (its strip, frames, handle and item icons), by picture, left to right.
async function barPictures(page) {
  const nodes = (await page.evaluate(() => window.quorvane.nodes())).nodes;
  const top = (110 * VIEW.height) / DESIGN.height;
  return nodes.filter((n) => n.visible && n.file && n.y < top && n.opacity > 0)
      .sort((a, b) => a.x - b.x || a.y - b.y)
      .map((n) => n.file);
}

section('a reload in the middle room returns to the same room with the same bar', async ({page}) => {
  await waitForGameTime(page, 2.5);
  await page.waitForFunction(() => window.quorvane.loading.complete, null, {timeout: PATIENCE});
  await page.touchscreen.tap(PLAY.x, PLAY.y);
  await waitForState(page, 'the left room', () => window.quorvane.state().scene === 'LeftRoom');
  await letFullscreenSettle(page);
  const ball = await nodeCentre(page, 'Blue_Boll_1_1-ipad.png');
  check(ball, 'the left room shows the ball on its shelf');
  await page.touchscreen.tap(ball.x, ball.y);
  await waitForState(page, 'close-up 10 to open', () => window.quorvane.state().closeup === 10);
  const take = viewPoint(512, 384);
  await page.touchscreen.tap(take.x, take.y);
  await waitForState(page, 'the sky ball in the bar', () => window.quorvane.state().globals.Index_SkyBall === 1);
  const close = await nodeCentre(page, 'BT_Down_2_1-ipad.png');
  check(close, 'the close-up has its close button');
  await page.touchscreen.tap(close.x, close.y);
  await waitForState(page, 'the close-up to close', () => window.quorvane.state().closeup === null);
  const next = await nodeCentre(page, 'BT_Next_1_1-ipad.png');
  check(next, 'the left room has its next button');
  await page.touchscreen.tap(next.x, next.y);
  await waitForState(page, 'the middle room', () => window.quorvane.state().scene === 'Main_Room');
  await animationFrames(page, 3);
  const before = await state(page);
  const bar = await barPictures(page);
  check(bar.some((file) => /^Colour_Boll_/.test(file)), 'the bar shows the sky ball: ' + JSON.stringify(bar));
  const saved = await page.evaluate(() => window.localStorage.getItem('quorvane/progress.txt'));
  check(saved !== null && /^room Main_Room$/m.test(saved) && /^int Index_SkyBall 1$/m.test(saved),
        'localStorage holds the game: ' + JSON.stringify(saved));

  await reloadAsAPlayer(page);
  await waitForFirstFrame(page);
  let s = await state(page);
  check(s.scene === 'MainMenu', 'a reload starts at the menu, not ' + s.scene);
  for (const [name, value] of Object.entries(before.globals)) {
    if (name !== 'IS_ALERTOPEN' && name !== 'ObjectMove' && name !== 'PetternShow') {
      check(s.globals[name] === value, name + ' is ' + s.globals[name] + ' after the reload, not ' + value);
    }
  }
  check(await findNode(page, 'BT_New_Game_1_1-ipad.png'), 'the menu offers a new game');
  // It comes with the menu's own files, so it is drawn from its picture at once.
  const newGameDifference = await differenceFromPicture(page, await screenshot(page, 'resumed-menu.png'), 'BT_New_Game_1_1-ipad.png');
  check(newGameDifference !== null && newGameDifference < 10,
        'the new-game button is drawn from its picture (mean difference ' + newGameDifference + ')');
  await waitForGameTime(page, 2.5);
  await page.waitForFunction(() => window.quorvane.loading.complete, null, {timeout: PATIENCE});
  await page.touchscreen.tap(PLAY.x, PLAY.y);
  await waitForState(page, 'the middle room again', () => window.quorvane.state().scene === 'Main_Room');
  await letFullscreenSettle(page);
  const barAfter = await barPictures(page);
  check(JSON.stringify(barAfter) === JSON.stringify(bar),
        'the bar is as it was: ' + JSON.stringify(bar) + ' -> ' + JSON.stringify(barAfter));
  await screenshot(page, 'resumed-middle-room.png');

  // A new game, confirmed, starts over and removes the save.
  await reloadAsAPlayer(page);
  await waitForFirstFrame(page);
  await waitForGameTime(page, 2.5);
  await page.waitForFunction(() => window.quorvane.loading.complete, null, {timeout: PATIENCE});
  const newGame = await nodeCentre(page, 'BT_New_Game_1_1-ipad.png');
  await page.touchscreen.tap(newGame.x, newGame.y);
  const yes = await (async () => {
    await waitForState(page, 'the question', () =>
      window.quorvane.nodes().nodes.some((n) => n.file === 'BT_Yes_1_1-ipad.png' && n.visible));
    return nodeCentre(page, 'BT_Yes_1_1-ipad.png');
  })();
  await screenshot(page, 'new-game-question.png');
  await page.touchscreen.tap(yes.x, yes.y);
  await waitForState(page, 'a new game in the left room', () => {
    const g = window.quorvane.state();
    return g.scene === 'LeftRoom' && g.globals.Index_SkyBall === 0 && g.globals.Index_3shape === 0;
  });
  await animationFrames(page, 3);
  s = await state(page);
  check(await page.evaluate(() => window.localStorage.getItem('quorvane/progress.txt')) === null,
        'a new game has no save yet');
  check(s.store.SoundOn === false, 'the settings are left alone by a new game');
});

section('on a phone, upright pauses under a notice, and every screen turned keeps its controls working',
        async ({browser}) => {
  const problems = [];
  const {context, page} = await devicePage(browser, {viewport: PHONE_UPRIGHT, pixelRatio: 3, touch: true}, problems);
  try {
    const cdp = await context.newCDPSession(page);
    // Started upright: the menu is laid out for the upright window and shown under the notice.
    await page.goto(url);
    await waitForFirstFrame(page);
    await page.waitForFunction(() => window.quorvane.loading.complete, null, {timeout: PATIENCE});
    check(await page.evaluate(() => !document.getElementById('turn').hidden), 'upright, the page asks to turn the phone');
    await screenshot(page, 'phone-start-upright.png');
    await page.setViewportSize(PHONE);
    await animationFrames(page, 3);
    // Turned, the menu made upright is laid out again sideways in place, as a fresh one would be.
    await waitForState(page, 'the upright menu laid out again sideways', ([w, h]) => {
      const f = window.quorvane.fit();
      return f.scene[0] === w && f.scene[1] === h && f.scale === 1;
    }, [PHONE.width, PHONE.height]);
    await waitForGameTime(page, 2.1);
    await checkButtonsInside(page, 'the upright menu turned');
    await screenshot(page, 'phone-upright-menu-turned.png');
    const play = await nodeCentre(page, 'BT_Play_1_1-ipad.png');
    await page.touchscreen.tap(play.x, play.y);
    await waitForState(page, 'play from the menu laid out again', () => window.quorvane.state().scene === 'LeftRoom');
    await letFullscreenSettle(page);
    const home = await nodeCentre(page, 'BT_Home_1_1-ipad.png');
    await page.touchscreen.tap(home.x, home.y);
    await waitForState(page, 'the menu, now laid out sideways', () => {
      const f = window.quorvane.fit();
      return window.quorvane.state().scene === 'MainMenu' && f.scale === 1;
    });

    // The whole game from this menu, turning the phone in every kind of screen.
    const turns = new Map([[0, 'menu'], ['screen LeftRoom', 'left-room'], ['closeup 4', 'close-up'],
                           ['screen Main_Room', 'middle-room'], ['screen Right_Room', 'right-room'],
                           ['finale', 'finale']]);
    const sizes = {};
    const steps = readWalkthrough();
    for (let i = 0; i < steps.length; ++i) {
      const {words, line} = steps[i];
      const key = words.slice(0, 2).join(' ');
      if (i === 1 && turns.has(0)) sizes[turns.get(0)] = await turnThePhone(page, turns.get(0)), turns.delete(0);
      if (words[0] === 'tap' && words[1] === '512' && words[2] === '380' && turns.has('finale')) {
        sizes.finale = await turnThePhone(page, 'finale');
        turns.delete('finale');
      }
      try {
        await playStep(page, cdp, words);
      } catch (e) {
        throw new CheckFailed('walkthrough line ' + line + ' (' + words.join(' ') + '): ' + e.message);
      }
      if (turns.has(key)) {
        sizes[turns.get(key)] = await turnThePhone(page, turns.get(key));
        turns.delete(key);
      }
    }
    check(turns.size === 0, 'the walkthrough never reached ' + [...turns.values()].join(', '));
    for (const [where, buttons] of Object.entries(sizes)) {
      shared.targets = (shared.targets || []).concat(buttons.map((b) => where + ' ' + b.file + ' ' +
          Math.round(b.width) + 'x' + Math.round(b.height) + ' (touch area ' + Math.round(Math.max(44, b.width)) +
          'x' + Math.round(Math.max(44, b.height)) + ')'));
    }
    if (problems.length) throw new CheckFailed(problems.join('; '));
  } finally {
    await context.close();
  }
}, true);

// The browser's languages pick the game's words; the moon board solved
// makes a phone vibrate, unless the system asks for less motion; the options' volume is kept
// over a reload.
section("the browser's languages pick the game's, a solve vibrates unless motion is reduced, options stay",
        async ({browser}) => {
  const runs = [
    {locale: 'de-DE', play: 'SPIELEN', reduce: false},
    {locale: 'es-ES', play: 'JUGAR', reduce: true},
  ];
  for (const run of runs) {
    const problems = [];
    const context = await browser.newContext({
      viewport: PHONE, deviceScaleFactor: 2, hasTouch: true, isMobile: true, serviceWorkers: 'block',
      locale: run.locale, reducedMotion: run.reduce ? 'reduce' : 'no-preference',
    });
    try {
      const page = await context.newPage();
      page.on('pageerror', (e) => problems.push('page error: ' + e.message));
      // Every vibration the page asks for, kept where the test can read it.
      await page.addInitScript(() => {
        window.vibrations = [];
        Object.defineProperty(navigator, 'vibrate', {value: (ms) => { window.vibrations.push(ms); return true; }});
      });
      const cdp = await context.newCDPSession(page);
      await page.goto(url);
      await waitForFirstFrame(page);
      await page.waitForFunction(() => window.quorvane.loading.complete, null, {timeout: PATIENCE});
      await waitForGameTime(page, 2.5);
      const words = await page.evaluate(() =>
        window.quorvane.nodes().nodes.filter((n) => n.kind === 'text' && n.visible).map((n) => n.text));
      check(words.includes(run.play), run.locale + ': the play button says ' + run.play + ': ' + JSON.stringify(words));
      check((await state(page)).store.Language === null, run.locale + ': no language picked by the player yet');
      // Through the walkthrough until the moon board is solved and the middle room reached.
      for (const step of readWalkthrough()) {
        await playStep(page, cdp, step.words);
        if (step.words[0] === 'screen' && step.words[1] === 'Main_Room') break;
      }
      const vibrations = await page.evaluate(() => window.vibrations);
      if (run.reduce) {
        check(vibrations.length === 0, run.locale + ': with less motion nothing vibrates: ' + JSON.stringify(vibrations));
      } else {
        check(vibrations.length > 0 && vibrations.every((ms) => ms > 0 && ms <= 100),
              run.locale + ': the solve vibrated briefly: ' + JSON.stringify(vibrations));
      }
      // The gear, one step down for the music, then a reload: the volume stays.
      const gear = await nodeCentre(page, 'BT_Options_1_1-ipad.png');
      check(gear, run.locale + ': the room has its gear');
      await page.touchscreen.tap(gear.x, gear.y);
      await waitForState(page, 'the options panel', () =>
        window.quorvane.nodes().nodes.some((n) => n.file === 'BT_Option_Less_1_1-ipad.png' && n.visible));
      await screenshot(page, 'options-' + run.locale + '.png');
      const fit = await fitOf(page);
      const less = (await page.evaluate(() => window.quorvane.nodes().nodes))
        .filter((n) => n.file === 'BT_Option_Less_1_1-ipad.png' && n.visible)
        .sort((a, b) => b.box[1] - a.box[1])[0]; // the music's row is the upper one
      const at = toPage(fit, less.box[0] + less.box[2] / 2, less.box[1] + less.box[3] / 2);
      await page.touchscreen.tap(at.x, at.y);
      await waitForState(page, 'the music one step down', () => window.quorvane.state().store.MusicVolume === 60);
      await reloadAsAPlayer(page);
      await waitForFirstFrame(page);
      await page.waitForFunction(() => window.quorvane.loading.complete, null, {timeout: PATIENCE});
      const after = await state(page);
      check(after.store.MusicVolume === 60 && after.store.Language === null,
            run.locale + ': after a reload the music stays one step down: ' + JSON.stringify(after.store));
      if (problems.length) throw new CheckFailed(problems.join('; '));
    } finally {
      await context.close();
    }
  }
}, true);

section('a portrait tablet plays upright as it is', async ({browser}) => {
  const problems = [];
  const {context, page} = await devicePage(browser, {viewport: {width: 768, height: 1024}, pixelRatio: 2, touch: true}, problems);
  try {
    await page.goto(url);
    await waitForFirstFrame(page);
    await page.waitForFunction(() => window.quorvane.loading.complete, null, {timeout: PATIENCE});
    check(await page.evaluate(() => document.getElementById('turn').hidden), 'a tablet is not asked to turn');
    await waitForGameTime(page, 2.1);
    const play = await nodeCentre(page, 'BT_Play_1_1-ipad.png');
    await page.touchscreen.tap(play.x, play.y);
    await waitForState(page, 'the left room', () => window.quorvane.state().scene === 'LeftRoom');
    await letFullscreenSettle(page);
    const fit = await fitOf(page);
    check(fit.scale === 1 && fit.scene[0] === 768 && fit.scene[1] === 1024, 'laid out upright: ' + JSON.stringify(fit));
    await animationFrames(page, 2);
    await screenshot(page, 'tablet-left-room.png');
    if (problems.length) throw new CheckFailed(problems.join('; '));
  } finally {
    await context.close();
  }
}, true);

section('a tablet in split view and a narrow window on a touch laptop play upright, without the notice', async ({browser}) => {
  const problems = [];
  const devices = [
    {name: 'split-view', viewport: {width: 590, height: 820}, screen: {width: 820, height: 1180}, pixelRatio: 2, touch: true},
    {name: 'narrow-window', viewport: {width: 560, height: 900}, screen: {width: 1920, height: 1080}, pixelRatio: 1,
     touch: true, mobile: false},
  ];
  for (const device of devices) {
    const {context, page} = await devicePage(browser, device, problems);
    try {
      await openOnTheMenu(page);
      const shown = await page.evaluate(() => ({notice: !document.getElementById('turn').hidden, fit: window.quorvane.fit()}));
      check(!shown.notice && !shown.fit.paused, device.name + ': no notice, and the game runs: ' + JSON.stringify(shown));
      const play = await nodeCentre(page, 'BT_Play_1_1-ipad.png');
      await page.touchscreen.tap(play.x, play.y);
      await waitForState(page, device.name + ': the left room', () => window.quorvane.state().scene === 'LeftRoom');
      await letFullscreenSettle(page);
      const fit = await fitOf(page);
      check(fit.scene[0] === device.viewport.width && fit.scene[1] === device.viewport.height && !fit.paused,
            device.name + ': laid out upright for the window: ' + JSON.stringify(fit));
      await screenshot(page, device.name + '-left-room.png');
    } finally {
      await context.close();
    }
  }
  if (problems.length) throw new CheckFailed(problems.join('; '));
}, true);

// A phone's slow link for the page: 1.6 Mbit/s down, 750 kbit/s up, 150 ms round trips.
async function slowLink(cdp) {
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', {offline: false, latency: 150,
                                                      downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8});
}

// Loads the page and waits for the whole pack and for the menu's two-second lock to end.
async function openOnTheMenu(page) {
  await page.goto(url);
  await waitForFirstFrame(page);
  await page.waitForFunction(() => window.quorvane.loading.complete, null, {timeout: PATIENCE});
  await waitForGameTime(page, 2.1);
}

// The keyboard's focus: Tab until the focus ring stands on the node showing `file` (its box as
// `nodes` gives it), at most `most` presses.
async function tabTo(page, file, most = 40) {
  for (let i = 0; i < most; ++i) {
    await page.keyboard.press('Tab');
    await animationFrames(page, 2);
    const at = await page.evaluate((f) => {
      const s = window.quorvane.state();
      const node = window.quorvane.nodes().nodes.find((n) => n.file === f && n.visible);
      return {focus: s.focus, box: node && node.box};
    }, file);
    if (at.focus && at.box && at.focus.every((v, k) => Math.abs(v - at.box[k]) < 1)) return;
  }
  throw new CheckFailed('Tab never reached ' + file);
}

// Relative luminance and contrast as the web's accessibility guidelines define them.
function luminance([r, g, b]) {
  const linear = (c) => (c /= 255) <= 0.03928 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4);
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}
function contrast(a, b) {
  const [x, y] = [luminance(a), luminance(b)].sort((p, q) => q - p);
  return (x + 0.05) / (y + 0.05);
}

// The contrast of a text as the screenshot shows it: its own colour against the backdrop in its
// box (the two fifths of its pixels farthest from that colour), at the tenth of the backdrop nearest
// the text's lightness.
async function shownContrast(page, png, text, fit, ratio) {
  const box = boxOnPage(fit, text.box);
  const backdrop = await page.evaluate(async ([base64, box, ratio, ink]) => {
    const blob = await (await fetch('data:image/png;base64,' + base64)).blob();
    const bitmap = await createImageBitmap(blob);
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const x0 = Math.ceil(box.left * ratio), y0 = Math.ceil(box.top * ratio);
    const w = Math.floor(box.width * ratio), h = Math.floor(box.height * ratio);
    const data = context.getImageData(x0, y0, w, h).data;
    // The backdrop: the pixels farthest from the ink, past the letters' smoothed edges.
    const pixels = [];
    for (let q = 0; q < data.length; q += 4) {
      const d = Math.abs(data[q] - ink[0]) + Math.abs(data[q + 1] - ink[1]) + Math.abs(data[q + 2] - ink[2]);
      pixels.push({d, rgb: [data[q], data[q + 1], data[q + 2]]});
    }
    pixels.sort((a, b) => b.d - a.d);
    return pixels.slice(0, Math.ceil(pixels.length * 0.4)).map((p) => p.rgb);
  }, [png.toString('base64'), box, ratio, text.color]);
  check(backdrop.length > 0, '"' + text.text + '" has no backdrop to measure');
  const ink = luminance(text.color);
  backdrop.sort((a, b) => Math.abs(luminance(a) - ink) - Math.abs(luminance(b) - ink));
  return contrast(text.color, backdrop[Math.floor(backdrop.length / 10)]);
}

section('keys alone play from the title into a close-up and out; the canvas is named and the card is read out',
        async ({browser}) => {
  const problems = [];
  const {context, page} = await devicePage(browser, {viewport: {width: 1280, height: 720}, pixelRatio: 1, touch: false},
                                           problems);
  try {
    await openOnTheMenu(page);
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return {role: c.getAttribute('role'), name: c.getAttribute('aria-label'), tabIndex: c.tabIndex,
              live: document.getElementById('spoken').getAttribute('aria-live')};
    });
    check(canvas.role === 'application' && /Quorvane/.test(canvas.name) && canvas.tabIndex === 0 && canvas.live === 'polite',
          'the canvas has a role, a name and a place in the Tab order, beside a live region: ' + JSON.stringify(canvas));
    await tabTo(page, 'BT_Play_1_1-ipad.png');
    await screenshot(page, 'keyboard-menu.png');
    await page.keyboard.press('Enter');
    await waitForState(page, 'the left room, by Enter', () => window.quorvane.state().scene === 'LeftRoom');

    // The hint card, read out through the live region.
    await tabTo(page, 'BT_Hint_1_1-ipad.png');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => /^Hint 1 of 3/.test(document.getElementById('spoken').textContent), null,
                               {timeout: PATIENCE});
    await tabTo(page, 'BT_Hint_Close_1_1-ipad.png');
    await page.keyboard.press(' ');
    await page.waitForFunction(() => document.getElementById('spoken').textContent === '', null, {timeout: PATIENCE});

    await tabTo(page, 'Blue_Objects_1_1-ipad.png');
    await screenshot(page, 'keyboard-left-room.png');
    await page.keyboard.press('Enter');
    await waitForState(page, 'the moon board, by Enter', () => window.quorvane.state().closeup === 11);
    await animationFrames(page, 30);
    await tabTo(page, 'BT_Down_2_1-ipad.png');
    await screenshot(page, 'keyboard-close-up.png');
    await page.keyboard.press('Enter');
    await waitForState(page, 'the room again, by Enter on the close button', () => window.quorvane.state().closeup === null);
    // Past the last target Tab leaves the game; the next comes back to it.
    let left = false;
    for (let i = 0; i < 40 && !left; ++i) {
      await page.keyboard.press('Tab');
      await animationFrames(page, 2);
      left = await page.evaluate(() => !window.quorvane.state().focus);
    }
    check(left, 'Tab leaves the game after its last target');
    if (problems.length) throw new CheckFailed(problems.join('; '));
  } finally {
    await context.close();
  }
}, true);

section('the hint card on a phone held sideways: words of 14 CSS px or more, every text at 4.5:1 or more',
        async ({browser}) => {
  const problems = [];
  const ratio = 3;
  const {context, page} = await devicePage(browser, {viewport: PHONE, pixelRatio: ratio, touch: true}, problems);
  try {
    await openOnTheMenu(page);
    const play = await nodeCentre(page, 'BT_Play_1_1-ipad.png');
    await page.touchscreen.tap(play.x, play.y);
    await waitForState(page, 'the left room', () => window.quorvane.state().scene === 'LeftRoom');
    await letFullscreenSettle(page);
    const hint = await nodeCentre(page, 'BT_Hint_1_1-ipad.png');
    await page.touchscreen.tap(hint.x, hint.y);
    await waitForState(page, 'the hint card', () =>
      window.quorvane.nodes().nodes.some((n) => n.kind === 'text' && n.visible && /^Hint 1 of 3/.test(n.text)));
    await animationFrames(page, 3);
    const png = await screenshot(page, 'phone-hint-card.png');
    const fit = await fitOf(page);
    const texts = (await page.evaluate(() => window.quorvane.nodes())).nodes.filter((n) => n.kind === 'text' && n.visible);
    check(texts.length === 3, 'the card shows its title, its words and its button label: ' + JSON.stringify(texts));
    const measured = [];
    for (const t of texts) {
      const size = t.size * fit.scale;
      const ratioShown = await shownContrast(page, png, t, fit, ratio);
      measured.push('"' + t.text.slice(0, 24) + '" ' + size.toFixed(1) + ' CSS px at ' + ratioShown.toFixed(2) + ':1');
      check(size >= 14, '"' + t.text + '" is ' + size + ' CSS px');
      check(ratioShown >= 4.5, '"' + t.text + '" stands at ' + ratioShown.toFixed(2) + ':1');
    }
    shared.hintText = measured;
    if (problems.length) throw new CheckFailed(problems.join('; '));
  } finally {
    await context.close();
  }
}, true);

// Phones, tablets and desktops that players were seen on: every button of the menu, the left
// room and a close-up whole inside the page, and a finger's 44 CSS px to touch each.
const DEVICES = [
  {name: 'android', viewport: {width: 915, height: 412}, pixelRatio: 2.625, touch: true},
  {name: 'small-phone', viewport: {width: 667, height: 375}, pixelRatio: 2, touch: true},
  {name: 'ipad-landscape', viewport: {width: 1180, height: 820}, pixelRatio: 2, touch: true},
  {name: 'ipad-portrait', viewport: {width: 820, height: 1180}, pixelRatio: 2, touch: true},
  {name: 'ipad-split-view', viewport: {width: 590, height: 820}, screen: {width: 820, height: 1180}, pixelRatio: 2,
   touch: true},
  {name: 'touch-laptop-narrow', viewport: {width: 560, height: 900}, screen: {width: 1920, height: 1080}, pixelRatio: 1,
   touch: true, mobile: false},
  {name: 'desktop', viewport: {width: 1920, height: 1080}, pixelRatio: 1, touch: false},
  {name: 'desktop-narrow', viewport: {width: 700, height: 900}, pixelRatio: 1, touch: false},
];

section('on every listed device the controls stand whole inside the page', async ({browser}) => {
  const problems = [];
  const smallest = [];
  for (const device of DEVICES) {
    const {context, page} = await devicePage(browser, device, problems);
    try {
      await openOnTheMenu(page);
      const seen = [];
      seen.push(...await checkButtonsInside(page, device.name + ' menu'));
      await screenshot(page, 'device-' + device.name + '-menu.png');
      const play = await nodeCentre(page, 'BT_Play_1_1-ipad.png');
      if (device.touch) await page.touchscreen.tap(play.x, play.y);
      else await page.mouse.click(play.x, play.y);
      await waitForState(page, device.name + ': the left room', () => window.quorvane.state().scene === 'LeftRoom');
      if (device.touch) await letFullscreenSettle(page);
      await animationFrames(page, 3);
      seen.push(...await checkButtonsInside(page, device.name + ' left room'));
      await screenshot(page, 'device-' + device.name + '-left-room.png');
      const object = await nodeCentre(page, 'Shape_Design_1_1-ipad.png');
      if (device.touch) await page.touchscreen.tap(object.x, object.y);
      else await page.mouse.click(object.x, object.y);
      await waitForState(page, device.name + ': a close-up', () => window.quorvane.state().closeup !== null);
      await animationFrames(page, 40);
      seen.push(...await checkButtonsInside(page, device.name + ' close-up'));
      await screenshot(page, 'device-' + device.name + '-close-up.png');
      // A picture smaller than a finger takes touches in 44 CSS px about its centre (moved inside
      // the page at its edge): the engine's touch tests check that area.
      const least = seen.reduce((m, b) => Math.min(m, b.width, b.height), Infinity);
      smallest.push(device.name + ' ' + Math.round(least) + ' CSS px');
    } finally {
      await context.close();
    }
  }
  shared.devices = smallest;
  if (problems.length) throw new CheckFailed(problems.join('; '));
}, true);

// Counts the pictures the game draws on its canvas (drawImage calls), from before the page's
// first script; other canvases (the test's own) are left out.
async function countDraws(context) {
  await context.addInitScript(() => {
    const draw = CanvasRenderingContext2D.prototype.drawImage;
    window.quorvaneDraws = 0;
    CanvasRenderingContext2D.prototype.drawImage = function (...args) {
      if (this.canvas && this.canvas.id === 'canvas') window.quorvaneDraws++;
      return draw.apply(this, args);
    };
  });
}

// Draws a second over `seconds` of a screen left alone.
async function drawsPerSecond(page, seconds) {
  await page.waitForTimeout(500); // what the last touch started has settled
  const start = await page.evaluate(() => ({draws: window.quorvaneDraws, time: window.quorvane.state().time}));
  await page.waitForTimeout(seconds * 1000);
  const end = await page.evaluate(() => ({draws: window.quorvaneDraws, time: window.quorvane.state().time}));
  return (end.draws - start.draws) / Math.max(0.001, end.time - start.time);
}

section('a still screen draws only what changes, and less motion leaves the menu and a room still', async ({browser}) => {
  const problems = [];
  const rates = {};
  for (const reduce of [false, true]) {
    const {context, page} = await devicePage(browser, {viewport: PHONE, pixelRatio: 2, touch: true}, problems);
    try {
      await countDraws(context);
      if (reduce) await page.emulateMedia({reducedMotion: 'reduce'});
      await page.goto(url);
      await waitForFirstFrame(page);
      await page.waitForFunction(() => window.quorvane.loading.complete, null, {timeout: PATIENCE});
      await waitForGameTime(page, 4);
      const name = reduce ? 'less motion' : 'as usual';
      rates[name + ', menu'] = await drawsPerSecond(page, 3);
      const play = await nodeCentre(page, 'BT_Play_1_1-ipad.png');
      await page.touchscreen.tap(play.x, play.y);
      await waitForState(page, 'the left room', () => window.quorvane.state().scene === 'LeftRoom');
      await letFullscreenSettle(page);
      rates[name + ', left room'] = await drawsPerSecond(page, 3);
    } finally {
      await context.close();
    }
  }
  shared.draws = Object.entries(rates).map(([k, v]) => k + ' ' + v.toFixed(1) + ' drawImage a second');
  // With the pulses calmed nothing moves: at most the odd draw a second.
  check(rates['less motion, menu'] <= 2, 'the still menu draws ' + rates['less motion, menu'] + ' pictures a second');
  check(rates['less motion, left room'] <= 2, 'the still room draws ' + rates['less motion, left room'] + ' a second');
  // Pulsing, a room draws the home button and what lies under it, not all of its pictures.
  check(rates['as usual, left room'] < 24 * 60 / 4, 'the pulsing room draws ' + rates['as usual, left room'] + ' a second');
  if (problems.length) throw new CheckFailed(problems.join('; '));
}, true);

section('on a slow link the menu shows within seconds, and sooner on a reload', async ({browser}) => {
  const {context, page} = await devicePage(browser, {viewport: PHONE, pixelRatio: 3, touch: true, serviceWorkers: true});
  try {
    const cdp = await context.newCDPSession(page);
    await slowLink(cdp);
    // Every text file (and the wasm and the fonts) comes compressed; the bytes over the wire by
    // kind of file, for the figures.
    let requests = 0, bytes = 0, compressed = [], plain = [];
    const kinds = {}, kindOf = new Map();
    cdp.on('Network.responseReceived', (e) => {
      requests++;
      const encoding = e.response.headers['content-encoding'] || e.response.headers['Content-Encoding'];
      const name = decodeURIComponent(new URL(e.response.url).pathname).replace(/.*\//, '') || 'index.html';
      const kind = (name.match(/\.([a-z0-9]+)$/) || [])[1] || 'other';
      kindOf.set(e.requestId, kind);
      // What the service worker answers comes from the copy the page kept, as it was received.
      if (e.response.status === 200 && !e.response.fromServiceWorker && /^(html|js|json|webmanifest|wasm|ttf)$/.test(kind)) {
        (/^(br|gzip)$/.test(encoding) ? compressed : plain).push(name + ' ' + encoding);
      }
    });
    cdp.on('Network.loadingFinished', (e) => {
      bytes += e.encodedDataLength;
      const kind = kindOf.get(e.requestId) || 'other';
      kinds[kind] = (kinds[kind] || 0) + e.encodedDataLength;
    });
    const run = async (whileLoading) => {
      requests = 0;
      bytes = 0;
      for (const kind of Object.keys(kinds)) delete kinds[kind];
      const timing = await waitForFirstFrame(page);
      const first = {firstFrame: timing.firstFrame, requests, bytes};
      if (whileLoading) await whileLoading();
      await page.waitForFunction(() => window.quorvane.loading.complete, null, {timeout: 4 * PATIENCE});
      return {...first, packLoaded: (await page.evaluate(() => window.quorvane.timing.packLoaded)), allRequests: requests,
              allBytes: bytes, kinds: {...kinds}};
    };
    await page.goto(url);
    // The menu works while the rest streams in; play, tapped before the house is in, opens the
    // first room as soon as that room's own files are in.
    let tappedAt = 0, roomAfterTap = null, roomWithPack = null;
    const cold = await run(async () => {
      await waitForGameTime(page, 2.1);
      const loading = () => page.evaluate(() => ({complete: window.quorvane.loading.complete,
                                                  bar: !document.getElementById('loading').hidden}));
      check(!(await loading()).complete, 'the whole pack came before the menu could be tried on the slow link');
      const sound = await nodeCentre(page, 'BT_Sound_On1_1_1-ipad.png');
      await page.touchscreen.tap(sound.x, sound.y);
      await waitForState(page, 'the sound button to work while the pack arrives',
                         () => window.quorvane.state().store.SoundOn === false);
      const play = await nodeCentre(page, 'BT_Play_1_1-ipad.png');
      tappedAt = Date.now();
      await page.touchscreen.tap(play.x, play.y);
      await waitForState(page, 'the left room', () => window.quorvane.state().scene === 'LeftRoom', null, 4 * PATIENCE);
      roomAfterTap = Date.now() - tappedAt;
      roomWithPack = (await loading()).complete;
      await screenshot(page, 'slow-first-room.png');
    });
    compressed = compressed.filter((c, i, all) => all.indexOf(c) === i);
    // A player's reload: the service worker keeps the build by now.
    await waitForOfflineCopy(page);
    await page.reload();
    const warm = await run();
    shared.slow = {cold: {...cold, roomAfterTap}, warm};
    check(roomWithPack === false, 'the first room opened before the whole pack was in');
    check(compressed.length >= 5 && plain.length === 0,
          'every text file, the wasm and the fonts come compressed; not so: ' + plain.join(', '));
    check(cold.firstFrame < 5000, 'the first menu frame came ' + Math.round(cold.firstFrame) + ' ms after navigation on a cold cache');
    check(warm.firstFrame < 1000, 'the first menu frame came ' + Math.round(warm.firstFrame) + ' ms after navigation on a reload');
  } finally {
    await context.close();
  }
}, true);

section('a screen opens as soon as its own files are in, and waits for them under a small sign', async ({browser}) => {
  if (!siteDir) {
    notes.push('no site folder given: the waits for a screen\'s own files were not checked');
    return;
  }
  // One file of the first close-up that the first room does not show, held back until the
  // close-up has been asked for.
  const manifest = JSON.parse(fs.readFileSync(path.join(siteDir, 'assets/manifest.json'), 'utf8'));
  const room = new Set(manifest.screens.LeftRoom);
  const late = manifest.screens['closeup 4'].find((name) => !room.has(name) && /\.(png|jpg)$/.test(name));
  check(late, 'close-up 4 has files of its own: ' + JSON.stringify(manifest.screens['closeup 4']));
  const problems = [];
  const {context, page} = await devicePage(browser, {viewport: VIEW, pixelRatio: 1, touch: true}, problems);
  try {
    let release;
    const released = new Promise((done) => { release = done; });
    await page.route((u) => u.pathname.endsWith('/' + encodeURIComponent(late)), async (route) => {
      await released;
      await route.continue();
    });
    await page.goto(url);
    await waitForFirstFrame(page);
    await waitForGameTime(page, 2.1);
    await page.touchscreen.tap(PLAY.x, PLAY.y);
    await waitForState(page, 'the left room', () => window.quorvane.state().scene === 'LeftRoom');
    await letFullscreenSettle(page);
    check(!(await page.evaluate(() => window.quorvane.loading.complete)), 'the room opened with a file still held back');
    const object = await nodeCentre(page, 'Shape_Design_1_1-ipad.png');
    await page.touchscreen.tap(object.x, object.y);
    await waitForState(page, 'the small sign', () => !document.getElementById('loading').hidden);
    // A tap meanwhile does nothing: the close-up asked for comes next.
    const next = await nodeCentre(page, 'BT_Next_1_1-ipad.png');
    await page.touchscreen.tap(next.x, next.y);
    await animationFrames(page, 5);
    const sign = await page.evaluate(() => {
      const box = document.getElementById('loading').getBoundingClientRect();
      return {width: box.width, height: box.height, text: document.getElementById('status').textContent};
    });
    const s = await state(page);
    check(s.scene === 'LeftRoom' && s.closeup === null, 'the close-up waits in the room: ' + JSON.stringify(s));
    check(sign.width < VIEW.width / 2 && sign.height < 100 && /^Loading/.test(sign.text),
          'a small loading sign over the game: ' + JSON.stringify(sign));
    await screenshot(page, 'screen-waits-for-its-files.png');
    release();
    await waitForState(page, 'close-up 4 once its file is in', () => window.quorvane.state().closeup === 4);
    // The page looks for a wait ten times a second.
    await waitForState(page, 'the sign to go', () => document.getElementById('loading').hidden);
    await animationFrames(page, 2);
    check((await state(page)).scene === 'LeftRoom', 'the tap meanwhile did nothing');
    const png = await screenshot(page, 'screen-waited-close-up.png');
    const stats = await pictureStats(page, png);
    check(stats.colours > 64 && stats.dark < 0.5, 'the close-up is drawn: ' + JSON.stringify(stats));
    if (problems.length) throw new CheckFailed(problems.join('; '));
  } finally {
    await context.close();
  }
}, true);

section('a first visit cut short leaves what it loaded for playing offline', async ({browser}) => {
  const {context, page} = await devicePage(browser, {viewport: VIEW, pixelRatio: 1, touch: true, serviceWorkers: true});
  try {
    const cdp = await context.newCDPSession(page);
    await slowLink(cdp);
    await page.goto(url);
    await waitForFirstFrame(page);
    // The worker is in and the menu's files are kept; the rest is still on its way.
    await waitInPage(page, 'the menu kept for offline', async () => {
      const list = await (await fetch('assets/manifest.json')).json();
      if (!navigator.serviceWorker.controller) return false;
      const cache = await caches.open('quorvane-' + list.version);
      const kept = new Set((await cache.keys()).map((r) => decodeURIComponent(r.url.replace(/.*\//, ''))));
      return list.code.concat(list.files.filter((f) => f.stage === 0)).every((f) => kept.has(f.name));
    });
    const before = await page.evaluate(async () => ({
      complete: window.quorvane.loading.complete,
      kept: (await (await caches.open('quorvane-' + window.quorvane.version)).keys()).length,
      files: (await (await fetch('assets/manifest.json')).json()).files.length,
    }));
    check(!before.complete && before.kept < before.files, 'the visit is cut short: ' + JSON.stringify(before));
    await context.setOffline(true);
    await page.reload();
    const timing = await waitForFirstFrame(page);
    const s = await state(page);
    check(s.scene === 'MainMenu', 'offline, the menu shows from what the short visit left: ' + JSON.stringify(s));
    const png = await screenshot(page, 'offline-after-a-short-visit.png');
    const stats = await pictureStats(page, png);
    check(stats.colours > 64 && stats.dark < 0.5, 'the menu is drawn: ' + JSON.stringify({stats, timing}));
  } finally {
    await context.close();
  }
}, true);

// Every close-up a new game can open, by its room and the design point that opens it.
const CLOSE_UPS = [
  ['LeftRoom', [[676, 544, 4], [850, 656, 10], [236, 530, 11], [570, 295, 12], [405, 425, 19], [380, 600, 21]]],
  ['Main_Room', [[157, 630, 1], [796, 128, 2], [560, 356, 3], [304, 593, 8], [668, 616, 17], [180, 431, 22]]],
  ['Right_Room', [[72, 180, 5], [641, 274, 6], [945, 620, 7], [929, 348, 15], [300, 480, 18]]],
];

section('the wasm heap stops growing once every screen has been seen', async ({browser}) => {
  const {context, page} = await devicePage(browser, {viewport: VIEW, pixelRatio: 1, touch: true});
  try {
    await page.goto(url);
    await waitForFirstFrame(page);
    await page.waitForFunction(() => window.quorvane.loading.complete, null, {timeout: PATIENCE});
    await waitForGameTime(page, 2.1);
    await page.touchscreen.tap(PLAY.x, PLAY.y);
    await waitForState(page, 'the left room', () => window.quorvane.state().scene === 'LeftRoom');
    await letFullscreenSettle(page);
    const heaps = [await page.evaluate(() => window.quorvane.heap())];
    for (let round = 0; round < 2; ++round) {
      for (const [room, closeUps] of CLOSE_UPS) {
        for (const [x, y, n] of closeUps) {
          await animationFrames(page, 2);
          const at = viewPoint(x, y);
          await page.touchscreen.tap(at.x, at.y);
          await waitForState(page, 'close-up ' + n + ' in ' + room, (k) => window.quorvane.state().closeup === k, n);
          await animationFrames(page, 3);
          const close = await nodeCentre(page, 'BT_Down_2_1-ipad.png');
          await page.touchscreen.tap(close.x, close.y);
          await waitForState(page, 'close-up ' + n + ' to close', () => window.quorvane.state().closeup === null);
        }
        const next = await nodeCentre(page, room === 'Right_Room' ? 'BT_Back_2_1-ipad.png' : 'BT_Next_1_1-ipad.png');
        if (room === 'Right_Room') {
          // Back through the middle room to the left one, for the next round.
          for (const to of ['Main_Room', 'LeftRoom']) {
            const back = await nodeCentre(page, 'BT_Back_2_1-ipad.png');
            await page.touchscreen.tap(back.x, back.y);
            await waitForState(page, to, (r) => window.quorvane.state().scene === r, to);
            await animationFrames(page, 2);
          }
        } else {
          await page.touchscreen.tap(next.x, next.y);
          const to = room === 'LeftRoom' ? 'Main_Room' : 'Right_Room';
          await waitForState(page, to, (r) => window.quorvane.state().scene === r, to);
        }
      }
      heaps.push(await page.evaluate(() => window.quorvane.heap()));
    }
    shared.heaps = heaps;
    check(heaps[2] === heaps[1], 'the heap grew on the second round through every screen: ' + heaps.join(' -> ') + ' bytes');
  } finally {
    await context.close();
  }
}, true);

// The page hands the pictures to the browser to decode: it must give the pixels the game's own
// decoder gave (a PNG reader in the test stands for it; the game's is checked against stb).
section('the browser decodes the pictures to the pixels the game\'s decoder gives', async ({page}) => {
  if (!siteDir) {
    notes.push('no site folder given: the decoded pixels were not checked');
    return;
  }
  const pngPixels = require(path.join(__dirname, '../../platform/web/png_pixels.js'));
  const list = JSON.parse(fs.readFileSync(path.join(siteDir, 'assets/manifest.json'), 'utf8')).files;
  const pngs = list.filter((f) => f.name.endsWith('.png'));
  // The first pictures, the largest, and some with and without transparent pixels.
  const chosen = [...new Set([pngs[0], pngs[1], ...pngs.slice().sort((a, b) => b.size - a.size).slice(0, 2),
                              pngs.find((f) => f.opaque), pngs.find((f) => !f.opaque)])].filter(Boolean);
  for (const f of chosen) {
    const {width, height, rgba} = pngPixels(fs.readFileSync(path.join(siteDir, 'assets', f.name)));
    const result = await page.evaluate(async ({name, width, height, reference}) => {
      const bytes = await (await fetch('assets/' + encodeURIComponent(name))).blob();
      const bitmap = await createImageBitmap(bytes, {premultiplyAlpha: 'default', colorSpaceConversion: 'none'});
      const draw = (put) => {
        const c = document.createElement('canvas');
        c.width = width;
        c.height = height;
        const context = c.getContext('2d');
        put(context);
        return context.getImageData(0, 0, width, height).data;
      };
      const ref = Uint8ClampedArray.from(atob(reference), (ch) => ch.charCodeAt(0));
      const before = draw((context) => context.putImageData(new ImageData(ref, width, height), 0, 0));
      const after = draw((context) => context.drawImage(bitmap, 0, 0));
      let differing = 0, most = 0;
      for (let i = 0; i < before.length; ++i) {
        const d = Math.abs(before[i] - after[i]);
        if (d) differing++;
        most = Math.max(most, d);
      }
      return {bitmap: [bitmap.width, bitmap.height], differing, most};
    }, {name: f.name, width, height, reference: Buffer.from(rgba).toString('base64')});
    check(result.bitmap[0] === width && result.bitmap[1] === height && result.differing === 0,
          f.name + ' is decoded to the same pixels: ' + JSON.stringify(result));
  }
});

section('one tab plays: a second one offers to play there, and the save never goes back', async ({browser}) => {
  const problems = [];
  const {context, page: first} = await devicePage(browser, {viewport: VIEW, pixelRatio: 1, touch: true}, problems);
  try {
    const saves = []; // the save's counter, read after every step: it never goes back
    const readSave = async (page, where) => {
      const text = await page.evaluate(() => window.localStorage.getItem('quorvane/progress.txt'));
      const match = /^# save (\d+)$/m.exec(text || '');
      saves.push({where, counter: match ? Number(match[1]) : 0, text});
      return text;
    };
    const tabOf = (page) => page.evaluate(() => ({tab: window.quorvane.tab,
                                                   notice: !document.getElementById('elsewhere').hidden}));
    const tapNode = async (page, file) => {
      await animationFrames(page, 2);
      const at = await nodeCentre(page, file);
      check(at, 'no ' + file + ' on ' + (await state(page)).scene);
      await page.touchscreen.tap(at.x, at.y);
    };
    // The first tab: the sky ball taken in the left room.
    await first.goto(url);
    await waitForFirstFrame(first);
    check((await tabOf(first)).tab === 'playing', 'the only tab plays');
    await first.waitForFunction(() => window.quorvane.loading.complete, null, {timeout: PATIENCE});
    await waitForGameTime(first, 2.1);
    await first.touchscreen.tap(PLAY.x, PLAY.y);
    await waitForState(first, 'the left room', () => window.quorvane.state().scene === 'LeftRoom');
    await letFullscreenSettle(first);
    await tapNode(first, 'Blue_Boll_1_1-ipad.png');
    await waitForState(first, 'close-up 10', () => window.quorvane.state().closeup === 10);
    // A tap while the close-up still opens can fall on nothing: tapped again until it takes.
    const take = viewPoint(512, 384);
    for (let i = 0; i < 4 && (await state(first)).globals.Index_SkyBall !== 1; ++i) {
      await animationFrames(first, 3);
      await first.touchscreen.tap(take.x, take.y);
      await waitForState(first, 'the sky ball', () => window.quorvane.state().globals.Index_SkyBall === 1, null, 3000)
          .catch(() => {});
    }
    await waitForState(first, 'the sky ball', () => window.quorvane.state().globals.Index_SkyBall === 1);
    await tapNode(first, 'BT_Down_2_1-ipad.png');
    await waitForState(first, 'the close-up to close', () => window.quorvane.state().closeup === null);
    check(/^int Index_SkyBall 1$/m.test(await readSave(first, 'first tab, the ball taken')), 'the first tab saved the ball');

    // A second tab starts nothing and offers to play there.
    const second = await context.newPage();
    second.on('pageerror', (e) => problems.push('page error: ' + e.message));
    await second.goto(url);
    await second.waitForFunction(() => window.quorvane && window.quorvane.tab === 'elsewhere', null, {timeout: PATIENCE});
    await second.waitForTimeout(500);
    const waiting = await second.evaluate(() => ({firstFrame: window.quorvane.timing.firstFrame,
                                                 text: document.getElementById('elsewhere').textContent}));
    check(waiting.firstFrame === null && /another tab/.test(waiting.text) && /Play here/.test(waiting.text),
          'the second tab says the game is open elsewhere and offers to play there: ' + JSON.stringify(waiting));
    await screenshot(second, 'second-tab.png');
    check((await tabOf(first)).tab === 'playing', 'the first tab plays on meanwhile');

    // Played here: the first tab stops, having saved; the second resumes from that save.
    await second.click('#play-here');
    await waitForFirstFrame(second);
    check((await tabOf(second)).tab === 'playing', 'the second tab plays');
    const stopped = await tabOf(first);
    check(stopped.tab === 'stopped' && stopped.notice, 'the first tab stands still under a notice: ' + JSON.stringify(stopped));
    const stillAt = (await state(first)).time;
    await waitForGameTime(second, 2.1);
    let s = await state(second);
    check(s.globals.Index_SkyBall === 1, 'the second tab has the ball the first one took');
    await second.touchscreen.tap(PLAY.x, PLAY.y);
    await waitForState(second, 'the left room', () => window.quorvane.state().scene === 'LeftRoom');
    await letFullscreenSettle(second);
    for (let i = 0; i < 4 && (await state(second)).scene !== 'Main_Room'; ++i) {
      await tapNode(second, 'BT_Next_1_1-ipad.png');
      await waitForState(second, 'the middle room', () => window.quorvane.state().scene === 'Main_Room', null, 3000)
          .catch(() => {});
    }
    await waitForState(second, 'the middle room', () => window.quorvane.state().scene === 'Main_Room');
    await animationFrames(second, 3);
    check(/^room Main_Room$/m.test(await readSave(second, 'second tab, the middle room')), 'the second tab saved the room');
    // Touches on the stopped tab change nothing, and its game stands still.
    await first.touchscreen.tap(PLAY.x, PLAY.y);
    await animationFrames(first, 10);
    check((await state(first)).time === stillAt, 'the stopped tab stands still');
    await readSave(first, 'after touches on the stopped tab');

    // Back to the first: it reloads from the save, the second stops.
    await first.click('#play-here');
    await first.waitForFunction(() => window.quorvane && window.quorvane.tab === 'playing' &&
                                      window.quorvane.timing.firstFrame !== null, null, {timeout: PATIENCE});
    await second.waitForFunction(() => window.quorvane.tab === 'stopped', null, {timeout: PATIENCE});
    await waitForGameTime(first, 2.1);
    await first.waitForFunction(() => window.quorvane.loading.complete, null, {timeout: PATIENCE});
    await first.touchscreen.tap(PLAY.x, PLAY.y);
    await waitForState(first, 'the middle room, where the second tab left it',
                       () => window.quorvane.state().scene === 'Main_Room');
    await letFullscreenSettle(first);
    s = await state(first);
    check(s.globals.Index_SkyBall === 1, 'with the ball');
    await tapNode(first, 'BT_Back_2_1-ipad.png');
    await waitForState(first, 'the left room', () => window.quorvane.state().scene === 'LeftRoom');
    await animationFrames(first, 3);
    check(/^room LeftRoom$/m.test(await readSave(first, 'first tab again, the left room')), 'the first tab saves again');
    for (let i = 1; i < saves.length; ++i) {
      check(saves[i].counter >= saves[i - 1].counter && saves[i].counter > 0,
            'the save went back: ' + saves.map((v) => v.where + ' ' + v.counter).join(', '));
    }
    check(saves[saves.length - 1].counter > saves[0].counter, 'the save moved on: ' +
          saves.map((v) => v.where + ' ' + v.counter).join(', '));
    shared.saves = saves.map((v) => v.where + ': save ' + v.counter);
    if (problems.length) throw new CheckFailed(problems.join('; '));
  } finally {
    await context.close();
  }
}, true);

section('a file that fails, the list of files too, is tried again, and "Try again" fetches only what is missing', async ({browser}) => {
  const {context, page} = await devicePage(browser, {viewport: VIEW, pixelRatio: 1, touch: true});
  try {
    // The list of files, then a picture: each fails twice, then arrives; the player sees nothing of it.
    let listMisses = 0;
    await page.route((u) => u.pathname.endsWith('/assets/manifest.json'),
                     (route) => (listMisses++ < 2 ? route.abort('connectionreset') : route.continue()));
    let misses = 0;
    await page.route((u) => u.pathname.endsWith('/BT_Charter_1_1-ipad.png'),
                     (route) => (misses++ < 2 ? route.abort('connectionreset') : route.continue()));
    // Never arrives until "Try again".
    let broken = true;
    await page.route((u) => u.pathname.endsWith('/Trac.mp3'),
                     (route) => (broken ? route.fulfill({status: 503, body: 'busy'}) : route.continue()));
    const asked = [];
    page.on('request', (r) => asked.push(new URL(r.url()).pathname));
    await page.goto(url);
    await waitForFirstFrame(page);
    check(listMisses >= 3, 'the list of files was asked for again after it failed: ' + listMisses);
    check(misses === 3, 'the failing picture was asked for three times: ' + misses);
    await page.waitForFunction(() => window.quorvane.error !== null, null, {timeout: PATIENCE});
    const shown = await page.evaluate(() => ({text: document.getElementById('error-text').textContent,
                                              retry: !document.getElementById('retry').hidden}));
    check(/"Trac\.mp3"/.test(shown.text) && /503/.test(shown.text) && shown.retry,
          'the file that never came is named, with a way to try again: ' + JSON.stringify(shown));
    check(asked.filter((p) => p.endsWith('/Trac.mp3')).length === 4, 'it was tried four times before being reported');
    broken = false;
    // What came before the error: the files after the one that failed may not have been asked for.
    const came = new Set(asked.filter((p) => !p.endsWith('/Trac.mp3')));
    asked.length = 0;
    await page.click('#retry');
    await page.waitForFunction(() => window.quorvane.loading.complete, null, {timeout: PATIENCE});
    check(asked.filter((p) => p.endsWith('/Trac.mp3')).length === 1 && !asked.some((p) => came.has(p)),
          '"Try again" fetched only what was missing: ' + asked.join(', '));
  } finally {
    await context.close();
  }
}, true);

section('a file that fails to load is named on the page', async ({browser}) => {
  // A picture of the menu, and the game's code itself.
  for (const file of ['BT_Play_1_1-ipad.png', 'quorvane.wasm']) {
    const {context, page} = await devicePage(browser, {viewport: VIEW, pixelRatio: 1, touch: true});
    await page.route((u) => u.pathname.endsWith('/' + file), (route) => route.fulfill({status: 404, body: 'gone'}));
    await page.goto(url);
    await page.waitForFunction(() => window.quorvane && window.quorvane.error !== null, null, {timeout: PATIENCE});
    const shown = await page.evaluate(() => ({
      error: !document.getElementById('error').hidden,
      loading: !document.getElementById('loading').hidden,
      text: document.getElementById('error-text').textContent,
      firstFrame: window.quorvane.timing.firstFrame,
    }));
    check(shown.error && !shown.loading, 'the error replaces the loading bar: ' + JSON.stringify(shown));
    check(shown.text.includes('"' + file + '"'), 'the message names ' + file + ': ' + shown.text);
    check(shown.firstFrame === null, 'the game does not start without ' + file);
    check(/404/.test(shown.text), 'the message gives the reason: ' + shown.text);
    await context.close();
  }
}, true);

section('without WebAssembly the page says so, and offers no futile retry', async ({browser}) => {
  const {context, page} = await devicePage(browser, {viewport: VIEW, pixelRatio: 1, touch: false});
  try {
    await page.addInitScript(() => { delete window.WebAssembly; });
    await page.goto(url);
    await page.waitForFunction(() => window.quorvane && window.quorvane.error !== null, null, {timeout: PATIENCE});
    const shown = await page.evaluate(() => ({text: document.getElementById('error-text').textContent,
                                              retry: !document.getElementById('retry').hidden}));
    check(/WebAssembly/.test(shown.text) && /current version/.test(shown.text) && !shown.retry,
          'the missing feature is named, without "Try again": ' + JSON.stringify(shown));
  } finally {
    await context.close();
  }
}, true);

// What the page showed when a section failed: a screenshot and the running scene, beside the
// other screenshots, so that a failure seen once can be read afterwards.
async function keepEvidence(page, n) {
  try {
    await screenshot(page, 'failure-' + n + '.png');
    const scene = await page.evaluate(() => ({state: window.quorvane.state(), fit: window.quorvane.fit(),
                                              nodes: window.quorvane.nodes(), loading: window.quorvane.loading,
                                              error: window.quorvane.error}));
    fs.writeFileSync(path.join(outputDir, 'failure-' + n + '.json'), JSON.stringify(scene, null, 1));
    console.log('  evidence in failure-' + n + '.png and failure-' + n + '.json');
  } catch (e) {
    console.log('  no evidence kept: ' + e.message);
  }
}

(async () => {
  fs.mkdirSync(outputDir, {recursive: true});
  for (const f of fs.readdirSync(outputDir)) {
    if (f.startsWith('failure-')) fs.rmSync(path.join(outputDir, f));
  }
  // A fresh profile: nothing stored from an earlier run.
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvane-chromium-'));
  let context, browser;
  let failed = 0;
  try {
    const launch = {
      executablePath: chromiumPath,
      headless: true, // --headless
      // Playwright passes --no-sandbox unless asked for the sandbox, which works only as a normal user.
      chromiumSandbox: process.getuid() !== 0,
      args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
             '--disable-component-update', '--disable-sync'],
    };
    // For the sections that stand alone: contexts of their own.
    browser = await chromium.launch(launch);
    context = await chromium.launchPersistentContext(profile, {
      ...launch,
      viewport: VIEW,
      deviceScaleFactor: PIXEL_RATIO,
      hasTouch: true,
      isMobile: true,
    });
    const page = context.pages()[0] || (await context.newPage());
    const problems = [];
    page.on('pageerror', (e) => problems.push('page error: ' + e.message));
    page.on('console', (m) => {
      if (m.type() === 'error') problems.push('console error: ' + m.text());
    });
    const cdp = await context.newCDPSession(page);
    // QUORVANE_WEB_SECTIONS (a pattern) runs only the sections whose names match, for working on
    // one; those that build on others may need them in the pattern too.
    const only = process.env.QUORVANE_WEB_SECTIONS ? new RegExp(process.env.QUORVANE_WEB_SECTIONS) : null;
    for (const {name, run, standsAlone} of sections) {
      if (only && !only.test(name)) continue;
      if (failed && !standsAlone) {
        console.log('not run - ' + name + ' (it needs what failed before it)');
        continue;
      }
      try {
        await run({context, page, cdp, browser});
        if (problems.length) throw new CheckFailed(problems.splice(0).join('; '));
        console.log('ok - ' + name);
      } catch (e) {
        failed++;
        console.log('FAIL - ' + name + ': ' + (e instanceof CheckFailed ? e.message : e.stack || e));
        await keepEvidence(page, failed);
      }
    }
  } finally {
    if (context) await context.close();
    if (browser) await browser.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
  for (const note of notes) console.log('note: ' + note);
  if (shared.firstFrame !== undefined) {
    console.log('first menu frame ' + Math.round(shared.firstFrame) + ' ms after navigation (pack loaded at ' +
                Math.round(shared.packLoaded) + ' ms)' +
                (shared.reloadFirstFrame ? ', after the reload ' + Math.round(shared.reloadFirstFrame) + ' ms' : ''));
  }
  if (shared.slow) {
    const f = (r) => 'first menu frame ' + Math.round(r.firstFrame) + ' ms (' + r.requests + ' requests, ' +
        r.bytes + ' bytes), whole pack ' + Math.round(r.packLoaded) + ' ms (' + r.allRequests + ' requests, ' +
        r.allBytes + ' bytes)';
    console.log('slow link, cold: ' + f(shared.slow.cold) + ', first room ' + shared.slow.cold.roomAfterTap +
                ' ms after the tap on play');
    console.log('slow link, reload: ' + f(shared.slow.warm));
    console.log('slow link, cold, bytes by kind of file: ' + JSON.stringify(shared.slow.cold.kinds));
  }
  for (const t of shared.targets || []) console.log('phone button: ' + t);
  for (const t of shared.hintText || []) console.log('hint card on a phone: ' + t);
  for (const t of shared.devices || []) console.log('smallest control: ' + t);
  for (const t of shared.draws || []) console.log('still screen: ' + t);
  for (const t of shared.saves || []) console.log('two tabs, ' + t);
  if (shared.heaps) {
    console.log('wasm heap: ' + shared.heaps[0] + ' bytes in the first room, ' + shared.heaps[1] + ' after one round through ' +
                'every close-up, ' + shared.heaps[2] + ' after two');
  }
  console.log(failed ? 'browser test FAILED' : 'browser test passed');
  process.exit(failed ? 1 : 0);
})().catch((e) => {
  console.log('FAIL - the browser could not be driven: ' + (e.stack || e));
  process.exit(1);
});
