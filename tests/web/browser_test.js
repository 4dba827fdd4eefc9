// Plays the web build in a real Chromium on a phone-sized touch screen and checks what a player
// would see: the menu, its two-second lock, the sound button (by touch and by mouse) and the
// music it switches, play into the left room, a close-up opened and closed, the hint card and its
// engine-drawn words, the page going hidden and visible, the sound setting after a reload, the game
// resumed after a reload in the middle room, a new game, and a file that fails to load.
//
//   node browser_test.js URL CHROMIUM OUTPUT_DIR
//
// Progress comes from the page's window.quorvane (the scripted run's state and nodes); taps are
// real touch events (page.touchscreen) or real mouse clicks, at window points worked out from
// the game's design points. Screenshots go to OUTPUT_DIR. Exit status 0 when every check held.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const {chromium} = require('playwright-core');

const [url, chromiumPath, outputDir] = process.argv.slice(2);
if (!url || !chromiumPath || !outputDir) {
  console.error('usage: node browser_test.js URL CHROMIUM OUTPUT_DIR');
  process.exit(2);
}

const VIEW = {width: 1136, height: 640};
const PIXEL_RATIO = 2;
const DESIGN = {width: 1024, height: 768};
// How long to wait for the page before giving up: a limit for a stuck page, not a speed check.
const PATIENCE = 60000;

// Design point (origin bottom-left, y up) to the page's CSS pixels (origin top-left, y down).
function viewPoint(x, y) {
  return {x: (x * VIEW.width) / DESIGN.width, y: VIEW.height - (y * VIEW.height) / DESIGN.height};
}
const PLAY = viewPoint(500, 150);
const SOUND = viewPoint(70, 705);

class CheckFailed extends Error {}
function check(condition, message) {
  if (!condition) throw new CheckFailed(message);
}

const notes = [];

async function state(page) {
  return page.evaluate(() => window.quorvane.state());
}

async function waitForState(page, description, predicate, arg) {
  try {
    await page.waitForFunction(predicate, arg, {timeout: PATIENCE, polling: 'raf'});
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

// The first visible node showing `file`, or undefined.
async function findNode(page, file) {
  const nodes = (await page.evaluate(() => window.quorvane.nodes())).nodes;
  return nodes.find((n) => n.file === file && n.visible);
}

// The centre of the first visible node showing `file`, in CSS pixels of the page as it is now.
async function nodeCentre(page, file) {
  const node = await findNode(page, file);
  if (!node) return null;
  const height = await page.evaluate(() => window.innerHeight);
  const [x, y, w, h] = node.box;
  return {x: x + w / 2, y: height - (y + h / 2)};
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
  const before = await state(page);
  // On a busy machine the page may be late already: taps that land after the lock would start the
  // game and change the sound, which the next sections need as they are.
  if (before.time > 1.0) {
    notes.push('the page reached game time ' + before.time + ' s before the early taps; the lock was not checked');
    // A touch away from the buttons still unlocks the page's audio, as the early taps would.
    const away = viewPoint(850, 450);
    await page.touchscreen.tap(away.x, away.y);
    await waitForGameTime(page, 2.5);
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
  const audio = () => page.evaluate(() => window.quorvane.audio());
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

section('a rotation is picked up by the next screen', async ({page}) => {
  await page.setViewportSize({width: VIEW.height, height: VIEW.width});
  await animationFrames(page, 3);
  const canvas = await canvasSize(page);
  check(canvas.cssWidth === VIEW.height && canvas.width === VIEW.height * PIXEL_RATIO &&
        canvas.height === VIEW.width * PIXEL_RATIO, 'the canvas follows the rotation: ' + JSON.stringify(canvas));
  // The room keeps the layout it was built with; its home button is where it was, from the bottom.
  const background = await findNode(page, 'BG_Left_Room_1_1-ipad.jpg');
  check(background && background.x === VIEW.width / 2 && background.y === VIEW.height / 2,
        'the room is not laid out again: ' + JSON.stringify(background));
  const home = await nodeCentre(page, 'BT_Home_1_1-ipad.png');
  check(home, 'the left room has its home button');
  await page.touchscreen.tap(home.x, home.y);
  await waitForState(page, 'the menu after the home button', () => window.quorvane.state().scene === 'MainMenu');
  // The menu is built for the portrait window: its background sits at the new centre.
  const splash = (await page.evaluate(() => window.quorvane.nodes())).nodes.find((n) => /Splash/.test(n.file || ''));
  check(splash && splash.x === VIEW.height / 2 && splash.y === VIEW.width / 2,
        'the next screen is laid out for the rotated window: ' + JSON.stringify(splash));
  await page.setViewportSize(VIEW);
  await animationFrames(page, 3);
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
  await page.reload();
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
  await page.touchscreen.tap(PLAY.x, PLAY.y);
  await waitForState(page, 'the left room', () => window.quorvane.state().scene === 'LeftRoom');
  const ball = await nodeCentre(page, 'Blue_Boll_1_1-ipad.png');
  check(ball, 'the left room shows the ball on its shelf');
  await page.touchscreen.tap(ball.x, ball.y);
  await waitForState(page, 'close-up 10 to open', () => window.quorvane.state().closeup === 10);
  const take = viewPoint(417, 452);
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

  await page.reload();
  await waitForFirstFrame(page);
  let s = await state(page);
  check(s.scene === 'MainMenu', 'a reload starts at the menu, not ' + s.scene);
  for (const [name, value] of Object.entries(before.globals)) {
    if (name !== 'IS_ALERTOPEN' && name !== 'ObjectMove' && name !== 'PetternShow') {
      check(s.globals[name] === value, name + ' is ' + s.globals[name] + ' after the reload, not ' + value);
    }
  }
  check(await findNode(page, 'BT_New_Game_1_1-ipad.png'), 'the menu offers a new game');
  await waitForGameTime(page, 2.5);
  await page.touchscreen.tap(PLAY.x, PLAY.y);
  await waitForState(page, 'the middle room again', () => window.quorvane.state().scene === 'Main_Room');
  await animationFrames(page, 3);
  const barAfter = await barPictures(page);
  check(JSON.stringify(barAfter) === JSON.stringify(bar),
        'the bar is as it was: ' + JSON.stringify(bar) + ' -> ' + JSON.stringify(barAfter));
  await screenshot(page, 'resumed-middle-room.png');

  // A new game, confirmed, starts over and removes the save.
  await page.reload();
  await waitForFirstFrame(page);
  await waitForGameTime(page, 2.5);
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

section('a file that fails to load is named on the page', async ({context}) => {
  // A picture of the pack, and the game's code itself.
  for (const file of ['BT_Play_1_1-ipad.png', 'quorvane.wasm']) {
    const page = await context.newPage();
    await page.route('**/' + file, (route) => route.fulfill({status: 404, body: 'gone'}));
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
    if (file.endsWith('.png')) check(/404/.test(shown.text), 'the message gives the reason: ' + shown.text);
    await page.close();
  }
}, true);

(async () => {
  fs.mkdirSync(outputDir, {recursive: true});
  // A fresh profile: nothing stored from an earlier run.
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvane-chromium-'));
  let context;
  let failed = 0;
  try {
    context = await chromium.launchPersistentContext(profile, {
      executablePath: chromiumPath,
      headless: true, // --headless
      // Playwright passes --no-sandbox unless asked for the sandbox, which works only as a normal user.
      chromiumSandbox: process.getuid() !== 0,
      args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
             '--disable-component-update', '--disable-sync'],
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
    for (const {name, run, standsAlone} of sections) {
      if (failed && !standsAlone) {
        console.log('not run - ' + name + ' (it needs what failed before it)');
        continue;
      }
      try {
        await run({context, page, cdp});
        if (problems.length) throw new CheckFailed(problems.splice(0).join('; '));
        console.log('ok - ' + name);
      } catch (e) {
        failed++;
        console.log('FAIL - ' + name + ': ' + (e instanceof CheckFailed ? e.message : e.stack || e));
      }
    }
  } finally {
    if (context) await context.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
  for (const note of notes) console.log('note: ' + note);
  if (shared.firstFrame !== undefined) {
    console.log('first menu frame ' + Math.round(shared.firstFrame) + ' ms after navigation (pack loaded at ' +
                Math.round(shared.packLoaded) + ' ms)' +
                (shared.reloadFirstFrame ? ', after the reload ' + Math.round(shared.reloadFirstFrame) + ' ms' : ''));
  }
  console.log(failed ? 'browser test FAILED' : 'browser test passed');
  process.exit(failed ? 1 : 0);
})().catch((e) => {
  console.log('FAIL - the browser could not be driven: ' + (e.stack || e));
  process.exit(1);
});
