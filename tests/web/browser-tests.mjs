// The browser build played by touch in headless Chromium: the page is served from 127.0.0.1,
// touches are real touch events, and the game is read through the page's console check
// (doors52_query, answering as the console's expect does). Every step waits on what the game
// reports; the time limits only stop a step that would never come.
// Usage: node browser-tests.mjs BUILD_DIR [CHROMIUM]
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { serve, chromiumArgs } from './serve.mjs';

const buildDir = path.resolve(process.argv[2] || 'build-web');
const chromium = process.argv[3] || '/usr/bin/chromium';
const shots = path.join(buildDir, 'test-shots');
const size = { width: 960, height: 540 };

const numbers = (text) => (text.match(/-?\d+(\.\d+)?(e[-+]?\d+)?/g) || []).map(Number);

class Game {
  constructor(page, url) {
    this.page = page;
    this.url = url;
    this.errors = [];
    this.fingers = new Map();
    page.on('pageerror', (e) => this.errors.push(e.message));
  }
  async open() {
    this.fingers.clear();
    await this.page.goto(this.url);
    await this.page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun, { timeout: 60000 });
    this.cdp = this.cdp || (await this.page.createCDPSession());
  }
  query(check) {
    return this.page.evaluate((c) => Module.ccall('doors52_query', 'string', ['string'], [c]), check);
  }
  // The page's next n animation frames: the game's loop runs once in each.
  frames(n = 1) {
    return this.page.evaluate((n) => new Promise((done) => {
      const next = () => (n-- > 0 ? requestAnimationFrame(next) : done());
      next();
    }), n);
  }
  // Polls probe once a frame until it gives something other than a falsy value; `what` and
  // the last value seen make the error when it never does.
  async until(what, probe, seconds = 30) {
    let last;
    for (const end = Date.now() + seconds * 1000; Date.now() < end; await this.frames()) {
      const got = await probe();
      if (got.value) return got.value;
      last = got.seen;
    }
    throw new Error(`${what} did not come in ${seconds} s (last: ${last})`);
  }
  async waitFor(check, seconds = 30) {
    return this.until(`"${check}"`, async () => {
      const answer = await this.query(check);
      if (answer.startsWith('error')) throw new Error(`"${check}": ${answer}`);
      return { value: answer.startsWith('holds') && answer, seen: answer };
    }, seconds);
  }
  async vector(path, field) {
    const got = await this.query(`${path} Transform.${field} == 0,0,0`);
    const v = numbers(got.replace(/^\w+ /, ''));
    if (v.length !== 3) throw new Error(`no ${path} ${field}: ${got}`);
    return v;
  }
  position() {
    return this.vector('Player', 'position');
  }
  yaw() {
    return this.vector('Player', 'eulerAngles').then((v) => v[1]);
  }
  // Waits until the player's position passes test; the error names the place it stopped at.
  reach(what, test, seconds = 30) {
    return this.until(what, async () => {
      const p = await this.position();
      // DOORS_WEB_TRACE=1 prints every position read, to see where a walk went.
      if (process.env.DOORS_WEB_TRACE) console.log(what, p.join(','));
      return { value: test(p) && p, seen: p.map((x) => x.toFixed(2)).join(',') };
    }, seconds);
  }
  // Chromium compares each touch event's points with the last one's: a new id lands, a moved
  // one moves, and a touchEnd lifts the points it names.
  send(type, points) {
    return this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([id, [x, y]]) => ({ x, y, id })) });
  }
  down(id, x, y) {
    this.fingers.set(id, [x, y]);
    return this.send('touchStart', [...this.fingers]);
  }
  move(id, x, y) {
    this.fingers.set(id, [x, y]);
    return this.send('touchMove', [...this.fingers]);
  }
  up(id) {
    const at = this.fingers.get(id);
    this.fingers.delete(id);
    return this.send('touchEnd', [[id, at]]);
  }
  // A tap the game sees down in one frame and up in a later one, by any finger not in use.
  async tap(x, y, id = 9) {
    await this.down(id, x, y);
    await this.frames(2);
    await this.up(id);
    await this.frames(2);
  }
  async pixel(name, x, y) {
    const png = await this.page.screenshot({ path: path.join(shots, name + '.png') });
    return this.page.evaluate(async (bytes, x, y) => {
      const image = await createImageBitmap(new Blob([new Uint8Array(bytes)], { type: 'image/png' }));
      const c = new OffscreenCanvas(image.width, image.height).getContext('2d');
      c.drawImage(image, 0, 0);
      return Array.from(c.getImageData(x, y, 1, 1).data.slice(0, 3));
    }, Array.from(png), x, y);
  }
}

// Where the controls are on a 960 x 540 page: the menu's play button, the controls card's close
// button, the move stick's centre and how far a thumb pushes it, JUMP, and a free spot of the look area.
const playButton = [197, 292];
const gotIt = [715, 122];
const stick = [120, 420];
const push = 70;
const jump = [870, 445];
const lookSpot = [560, 300];

// The stick moves the player only as the thumb drags it: a new thumb lands on its centre first.
// Any push walks at full speed, so a stop is the thumb lifted.
async function pushStick(g, dx, dy) {
  if (!g.fingers.has(1)) {
    await g.down(1, ...stick);
    await g.frames();
  }
  await g.move(1, stick[0] + dx * push, stick[1] + dy * push);
}

async function enterLevel(g, level) {
  await g.waitFor('scene == Menu');
  await g.tap(...playButton);
  await g.waitFor('scene == Place');
  await g.waitFor(`level == ${level}`, 5);
}

async function closeControlsCard(g) {
  if ((await g.query('active "Player UI/ControlsCard"')).startsWith('holds')) {
    await g.tap(...gotIt);
    await g.waitFor('inactive "Player UI/ControlsCard"', 5);
  }
}

const tests = [
  ['the menu shows its play button', async (g) => {
    await g.waitFor('scene == Menu');
    let colour;
    await g.until('the orange play button', async () => {
      colour = await g.pixel('menu', playButton[0] - 120, playButton[1]);
      const [r, gr, b] = colour;
      return { value: r > 200 && gr > 100 && gr < 180 && b < 90, seen: colour.join(',') };
    }, 15);
  }],
  ['a touch on play enters level 1', async (g) => {
    await enterLevel(g, 1);
    await closeControlsCard(g);
  }],
  ['a drag on the stick moves the player forward', async (g) => {
    const before = await g.position();
    await g.down(1, ...stick);
    for (let i = 1; i <= 5; ++i) {
      await g.move(1, stick[0], stick[1] - (push / 5) * i);
      await g.frames();
    }
    await g.reach('a metre forward on the stick', (p) => p[2] > before[2] + 1);
    await g.up(1);
    await g.pixel('stick', 0, 0);
    const after = await g.position();
    if (Math.abs(after[0] - before[0]) > 0.3) throw new Error(`forward went sideways: from ${before} to ${after}`);
  }],
  ['the stick keeps walking while a second finger looks around and taps JUMP', async (g) => {
    // Back to the start: the player walks again from a known place.
    await g.open();
    await enterLevel(g, 1);
    await closeControlsCard(g);
    const start = await g.position();
    const yaw = await g.yaw();
    await pushStick(g, 0, -1);
    await g.reach('walking on the stick', (p) => p[2] > start[2] + 0.3);
    // JUMP taken by another finger lifts the walking player off the floor.
    const floor = (await g.position())[1];
    await g.down(3, ...jump);
    await g.reach('a jump while walking', (p) => p[1] > floor + 0.3);
    await g.up(3);
    const landed = await g.reach('the landing', (p) => Math.abs(p[1] - floor) < 0.05);
    await g.reach('walking on after the jump', (p) => Math.hypot(p[0] - landed[0], p[2] - landed[2]) > 0.3);
    // The look area follows the second finger while the first stays on the stick.
    await g.down(2, ...lookSpot);
    for (let i = 1; i <= 4; ++i) {
      await g.move(2, lookSpot[0] + 10 * i, lookSpot[1]);
      await g.frames();
    }
    await g.until('a turn of the view', async () => {
      const now = await g.yaw();
      return { value: Math.abs(now - yaw) > 5, seen: now };
    });
    await g.up(2);
    const turned = await g.position();
    await g.reach('walking on after the look finger left', (p) => Math.hypot(p[0] - turned[0], p[2] - turned[2]) > 0.3);
    await g.up(1);
    await g.pixel('two-fingers', 0, 0);
  }],
  ['level 1 played by touch survives a reload', async (g) => {
    // Reaching level 2 is what the game stores; reloading must find it in the page's storage.
    await g.open();
    await playLevelOne(g);
    await g.waitFor('pref CurrentLevel == 2', 10);
    // The store writes its file a moment later, and the page copies the file to IndexedDB after.
    await g.page.waitForFunction(() => {
      const file = '/data/doors52/settings.json';
      const saved = FS.analyzePath(file).exists && JSON.parse(FS.readFile(file, { encoding: 'utf8' }));
      return saved && saved.ints.CurrentLevel === 2 && !Module.settingsCopiesPending;
    }, { timeout: 30000 });
    await g.open();
    await g.waitFor('pref CurrentLevel == 2', 30);
    await enterLevel(g, 2);
    await g.pixel('level2', 0, 0);
  }],
];

// Level 1 by touch, as its walkthrough plays it: the stick takes the player north-west onto the
// bridge and the button on it (the door opens), then straight on north through the door. Each
// push of the stick lasts until the player gets where it leads.
async function playLevelOne(g) {
  await enterLevel(g, 1);
  await closeControlsCard(g);
  await g.pixel('level1-start', 0, 0);
  await pushStick(g, -1, -1);
  await g.reach('the bridge', (p) => p[0] <= -3);
  await pushStick(g, 0, -1);
  await g.waitFor('door open', 10);
  await g.pixel('level1-button', 0, 0);
  await g.waitFor('level == 2', 20).finally(async () => {
    await g.up(1);
    await g.pixel('level1-end', 0, 0);
  });
}

const server = await serve(buildDir);
const url = `http://127.0.0.1:${server.address().port}/doors52.html`;
console.log('serving ' + url);
fs.mkdirSync(shots, { recursive: true });
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  args: chromiumArgs,
});
let passed = 0, failed = 0;
try {
  const page = await browser.newPage();
  await page.setViewport({ ...size, hasTouch: true, isMobile: true });
  const game = new Game(page, url);
  const started = Date.now();
  await game.open();
  await game.waitFor('scene == Menu');
  console.log(`first menu frame after ${Date.now() - started} ms`);
  for (const [name, run] of tests) {
    try {
      await run(game);
      if (game.errors.length) throw new Error('the page reported: ' + game.errors.join(' | '));
      console.log('ok   ' + name);
      ++passed;
    } catch (e) {
      console.log('FAIL ' + name + ': ' + e.message);
      game.errors = [];
      for (const id of [...game.fingers.keys()]) await game.up(id).catch(() => {});
      ++failed;
    }
  }
} finally {
  await browser.close();
  server.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
