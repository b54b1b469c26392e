// Frame times of the game in headless Chromium, the page starting it with the given arguments.
// With --bench-frames the game's own benchmark runs and its line is read from the console (in a
// page its GL finish does not wait for the drawing, so that times the game's side alone); without
// it the game plays as in the page and 300 of its frames are timed: the time between them (the
// drawing included, at most the page's 60 a second) and the time inside the game's frame callback.
// Usage: node bench-frames.mjs BUILD_DIR [GAME ARGUMENTS...]   (default: --scene Place)
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { serve, chromiumArgs } from './serve.mjs';

const buildDir = path.resolve(process.argv[2] || 'build-web');
const gameArguments = process.argv.length > 3 ? process.argv.slice(3) : ['--scene', 'Place'];
const frames = 300;
const server = await serve(buildDir);
const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: chromiumArgs,
});
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 960, height: 540 });
  await page.evaluateOnNewDocument((args) => { window.doorsArguments = args; }, gameArguments);
  const failed = new Promise((_, reject) => page.on('pageerror', reject));
  const benchLine = new Promise((resolve) => page.on('console', (m) => { if (/median/.test(m.text())) resolve(m.text()); }));
  await page.goto(`http://127.0.0.1:${server.address().port}/doors52.html`);
  const measured = gameArguments.includes('--bench-frames') ? benchLine : page.waitForFunction(() => typeof Browser !== 'undefined' && Browser.mainLoop.func, { timeout: 0 })
    .then(() => page.evaluate((count) => new Promise((done) => {
      // Warmed up first: the first frames load the scene and make its programs.
      const inside = [], between = [];
      const run = Browser.mainLoop.runIter;
      Browser.mainLoop.runIter = function (f) {
        const start = performance.now();
        run.call(this, f);
        if (warm <= 0) inside.push(performance.now() - start);
      };
      let warm = 60, last = 0;
      const tick = (now) => {
        if (warm-- <= 0) between.push(now - last);
        last = now;
        if (between.length < count) requestAnimationFrame(tick);
        else done({ inside, between });
      };
      requestAnimationFrame(tick);
    }), frames))
    .then(({ inside, between }) => {
      const stats = (v) => { v = [...v].sort((a, b) => a - b); const at = (q) => v[Math.min(v.length - 1, Math.floor(q * v.length))]; return `median ${at(0.5).toFixed(2)} ms, p95 ${at(0.95).toFixed(2)} ms (min ${v[0].toFixed(2)}, max ${v[v.length - 1].toFixed(2)})`; };
      return `frames ${between.length}: between frames ${stats(between)}; inside the frame callback ${stats(inside)}`;
    });
  const guard = new Promise((_, reject) => setTimeout(() => reject(new Error('no figures in 5 minutes')), 300000));
  console.log(await Promise.race([measured, failed, guard]));
} finally {
  await browser.close();
  server.close();
}
process.exit();
