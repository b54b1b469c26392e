// The browser build played by touch in headless Chromium: the page is served from 127.0.0.1,
// touches are real touch events, and the game is read through the page's console check
// (doors52_query, answering as the console's expect does).
// Usage: node browser-tests.mjs BUILD_DIR [CHROMIUM]
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const buildDir = path.resolve(process.argv[2] || 'build-web');
const chromium = process.argv[3] || '/usr/bin/chromium';
const shots = path.join(buildDir, 'test-shots');
const size = { width: 960, height: 540 };
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };

function serve(folder) {
  const server = http.createServer((req, res) => {
    const name = path.basename(decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname)) || 'doors52.html';
    const file = path.join(folder, name);
    // Only the build's own files, by plain name: no path from a request reaches further.
    if (!types[path.extname(name)] || !fs.existsSync(file)) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(name)], 'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

class Game {
  constructor(page, url) {
    this.page = page;
    this.url = url;
    this.errors = [];
    page.on('pageerror', (e) => this.errors.push(e.message));
  }
  async open() {
    await this.page.goto(this.url);
    await this.page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun, { timeout: 60000 });
    this.cdp = this.cdp || (await this.page.createCDPSession());
  }
  query(check) {
    return this.page.evaluate((c) => Module.ccall('doors52_query', 'string', ['string'], [c]), check);
  }
  async waitFor(check, seconds) {
    let answer = '';
    for (const end = Date.now() + seconds * 1000; Date.now() < end; await sleep(100)) {
      answer = await this.query(check);
      if (answer.startsWith('holds')) return answer;
      if (answer.startsWith('error')) break;
    }
    throw new Error(`"${check}" did not hold in ${seconds} s: ${answer}`);
  }
  async position() {
    const got = await this.query('Player Transform.position == 0,0,0');
    const numbers = (got.match(/-?\d+(\.\d+)?(e[-+]?\d+)?/g) || []).map(Number);
    if (numbers.length !== 3) throw new Error('no player position: ' + got);
    return numbers;
  }
  touch(type, points) {
    return this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map((p) => ({ x: p[0], y: p[1], id: p[2] ?? 1 })) });
  }
  async tap(x, y) {
    await this.touch('touchStart', [[x, y]]);
    await sleep(150);
    await this.touch('touchEnd', [[x, y]]);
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

// Where the controls are on a 960 x 540 page (the menu's play button, the stick's knob).
const playButton = [197, 292];
const stick = [120, 420];

const tests = [
  ['the menu shows its play button', async (g) => {
    await g.waitFor('scene == Menu', 20);
    await sleep(500);
    const [r, gr, b] = await g.pixel('menu', playButton[0] - 120, playButton[1]);
    if (!(r > 200 && gr > 100 && gr < 180 && b < 90)) throw new Error(`the play button is not there: pixel ${r},${gr},${b}`);
  }],
  ['a touch on play enters level 1', async (g) => {
    await g.tap(...playButton);
    await g.waitFor('scene == Place', 20);
    await g.waitFor('level == 1', 5);
  }],
  ['a drag on the stick moves the player', async (g) => {
    await sleep(500);
    const before = await g.position();
    await g.touch('touchStart', [stick]);
    for (let i = 1; i <= 5; ++i) {
      await g.touch('touchMove', [[stick[0], stick[1] - 12 * i]]);
      await sleep(30);
    }
    await sleep(1200);
    await g.touch('touchEnd', []);
    const after = await g.position();
    const moved = Math.hypot(after[0] - before[0], after[2] - before[2]);
    await g.pixel('stick', 0, 0);
    if (!(moved > 0.5)) throw new Error(`the player moved ${moved.toFixed(2)} m (from ${before} to ${after})`);
  }],
  ['a finished level survives a reload', async (g) => {
    // Reaching level 2 is what the game stores; reloading must find it in the page's storage.
    await playLevelOne(g);
    await g.waitFor('pref CurrentLevel == 2', 10);
    await g.open();
    await g.waitFor('scene == Menu', 20);
    await g.waitFor('pref CurrentLevel == 2', 5);
    await sleep(300);
    await g.tap(...playButton);
    await g.waitFor('scene == Place', 20);
    await g.waitFor('level == 2', 5);
    await g.pixel('level2', 0, 0);
  }],
];

// Level 1 with the keys, as its walkthrough plays it: across the bridge, two jumps onto the
// button, down to the door ledge and through the door. Each hold waits on the game, not a clock.
async function playLevelOne(g) {
  const k = g.page.keyboard;
  await g.open();
  await g.waitFor('scene == Menu', 20);
  await sleep(300);
  await g.tap(...playButton);
  await g.waitFor('scene == Place', 20);
  await sleep(600);
  await g.pixel('level1-start', 0, 0);
  const hold = async (key, ms) => { await k.down(key); await sleep(ms); await k.up(key); };
  await hold('w', 1850);
  await k.down('d');
  await hold(' ', 150);
  await sleep(650);
  await hold(' ', 150);
  await sleep(400);
  await k.up('d');
  await sleep(300);
  await g.pixel('level1-button', 0, 0);
  await g.waitFor('door open', 3);
  await hold('w', 1750);
  await hold('a', 1600);
  await k.down('w');
  await g.waitFor('level == 2', 6).finally(async () => { await k.up('w'); await g.pixel('level1-end', 0, 0); });
}

const server = await serve(buildDir);
const url = `http://127.0.0.1:${server.address().port}/doors52.html`;
console.log('serving ' + url);
fs.mkdirSync(shots, { recursive: true });
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'],
});
let passed = 0, failed = 0;
try {
  const page = await browser.newPage();
  await page.setViewport({ ...size, hasTouch: true, isMobile: true });
  const game = new Game(page, url);
  const started = Date.now();
  await game.open();
  await game.waitFor('scene == Menu', 20);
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
      ++failed;
    }
  }
} finally {
  await browser.close();
  server.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
