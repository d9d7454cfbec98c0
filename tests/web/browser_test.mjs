// The browser build in a real browser: Debian's Chromium, headless, driven through the DevTools protocol.
// It serves the web build folder on 127.0.0.1 and opens the page with the test flag: the frame takes the
// window's shape; the splash and the title show; the sound waits for the first touch; the voice switch, Play
// and the first level button are tapped with touch events (the ad bridge records its calls); one picture is
// dragged onto its place with touch events until the state dump counts it; Escape and then the browser's Back
// open and close the quit confirmation; a hidden tab pauses the music; a reload keeps the voice setting; the
// canvas follows a window of another shape; and without the flag the page has no driver. Screenshots of each
// step go to the output folder and are checked not to be blank.
//
//   node tests/web/browser_test.mjs WEB_BUILD_DIR OUT_DIR
//
// Exit status: 0 passed, 1 failed, 77 skipped (no Chromium, no DevTools client or no web build to test).
// Every wait is for something the game shows (a scene in the state dump, a frame drawn), never a fixed time;
// each has a generous limit, as software WebGL on a loaded machine is slow.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import process from 'node:process';
import { createRequire } from 'node:module';

const SKIP = 77;
const [webDir, outDir] = process.argv.slice(2);
const chromiumPath = process.env.SORTMATCH_CHROMIUM || '/usr/bin/chromium';
const viewport = { width: 1280, height: 720 };
const limitMs = Number(process.env.SORTMATCH_BROWSER_TEST_LIMIT_MS || 120_000);

function skip(why) {
  console.log(`SKIP: ${why}`);
  process.exit(SKIP);
}

if (!webDir || !outDir) {
  console.error('usage: browser_test.mjs WEB_BUILD_DIR OUT_DIR');
  process.exit(2);
}
if (!fs.existsSync(chromiumPath)) skip(`no Chromium at ${chromiumPath} (Debian package chromium)`);
for (const file of ['index.html', 'sortmatch.js', 'sortmatch.wasm', 'sortmatch.data']) {
  if (!fs.existsSync(path.join(webDir, file))) skip(`no web build in ${webDir} (./run.sh web builds it)`);
}
let chromium;
try {
  chromium = createRequire(import.meta.url)('playwright-core').chromium;
} catch {
  skip('no playwright-core (npm ci in tests/web)');
}
fs.mkdirSync(outDir, { recursive: true });

// A static file server for the build folder, on a free port.
const webRoot = path.resolve(webDir);
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
  const file = path.join(webRoot, path.normalize(name));
  if (!file.startsWith(webRoot + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const url = `http://127.0.0.1:${server.address().port}/index.html?test`;

const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
  return ok;
}

// Chromium's sandbox needs user namespaces that root in a container does not get; anyone else keeps it.
const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;
const browser = await chromium.launch({
  executablePath: chromiumPath,
  headless: true,
  chromiumSandbox: !asRoot,
  // Software WebGL; and sound held back until a gesture, as a browser does for a page the user has not used.
  args: ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--autoplay-policy=document-user-activation-required'],
});

const log = [];
try {
  const context = await browser.newContext({ viewport, hasTouch: true, deviceScaleFactor: 1 });
  const page = await context.newPage();
  page.on('console', (m) => log.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => log.push(`page error: ${e.message}`));
  const cdp = await context.newCDPSession(page);

  // Runs a function in the page and returns its (awaited) result. Not as a user gesture, as Playwright's own
  // evaluate would: the page must see the test's touches as its first gestures (the sound waits for one).
  async function inPage(fn, ...args) {
    const expression = `(${fn.toString()})(...${JSON.stringify(args)})`;
    const r = await cdp.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true, userGesture: false });
    if (r.exceptionDetails) throw new Error(`in the page: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
    return r.result.value;
  }
  const dump = () => inPage(() => (window.sortmatch && window.sortmatch.started() ? window.sortmatch.dump() : {}));
  const running = (d) => (d.scenes && d.scenes.length ? d.scenes[d.scenes.length - 1] : {});
  // One frame of the browser (its frame callback), not a fixed time.
  const nextFrame = () => inPage(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
  // Reads the state dump each browser frame until test(dump) holds; returns that dump.
  async function waitForDump(what, test) {
    const deadline = Date.now() + limitMs;
    for (;;) {
      const d = await dump();
      if (d.scenes && test(d)) return d;
      if (Date.now() > deadline) throw new Error(`waiting for ${what}: not seen within ${limitMs / 1000} s`);
      await nextFrame();
    }
  }
  // Waits until the game has stepped n more frames.
  async function frames(n) {
    const t = (await dump()).time;
    await waitForDump(`${n} frames`, (d) => d.time >= t + n / 60 - 1e-9);
  }
  const page_ = async (x, y) => {
    const [px, py] = await inPage((a, b) => window.sortmatch.point(a, b), x, y);
    return { x: px, y: py };
  };
  const touch = (type, points) =>
    cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map((p) => ({ ...p, id: 1 })) });
  // A tap with one finger at a design point: the finger down, a frame, the finger up, a frame.
  async function tap(x, y) {
    const p = await page_(x, y);
    await touch('touchStart', [p]);
    await frames(1);
    await touch('touchEnd', []);
    await frames(2);
  }
  const centre = (box) => [box[0] + box[2] / 2, box[1] + box[3] / 2];
  function find(node, test) {
    if (test(node)) return node;
    for (const c of node.children || []) {
      const found = find(c, test);
      if (found) return found;
    }
    return null;
  }
  async function shot(name) {
    const file = path.join(outDir, name);
    const png = await page.screenshot({ path: file });
    // A blank picture is one colour all over: count the distinct colours of the saved picture, read back
    // through an image in the page (the game's WebGL canvas keeps no copy of its last frame to read).
    const colours = await inPage(async (base64) => {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const image = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
      const copy = new OffscreenCanvas(160, 90);
      const g = copy.getContext('2d');
      g.drawImage(image, 0, 0, copy.width, copy.height);
      const data = g.getImageData(0, 0, copy.width, copy.height).data;
      const seen = new Set();
      for (let i = 0; i < data.length; i += 4) seen.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
      return seen.size;
    }, png.toString('base64'));
    check(png.length > 10_000 && colours > 50, `${name} is not blank (${colours} colours, ${png.length} bytes)`);
  }

  // 1. Load, the splash, the title.
  await page.goto(url);
  const first = await waitForDump('the game started', (d) => d.scenes.length > 0);
  check(first.frameSize[0] === viewport.width && first.frameSize[1] === viewport.height,
    `the frame is the window's shape (${first.frameSize})`);
  await waitForDump('the splash', (d) => running(d).class === 'SplashScreen');
  await frames(30);
  await shot('splash.png');
  let d = await waitForDump('the title', (d) => running(d).class === 'HelloWorld');
  // Measured, not judged: the game's frames a second of real time and its own work in a frame.
  const wallStart = Date.now();
  await frames(120);
  const rate = (120 * 1000) / (Date.now() - wallStart);
  const titleMs = await inPage(() => window.sortmatch.frameMs());
  console.log(`title: ${rate.toFixed(1)} frames a second, ${titleMs.toFixed(2)} ms of work a frame (mean of 120)`);
  await shot('title.png');

  // 2. The voice switch off (it persists), then Play. The first touch also lets the sound start.
  check(d.settings.isVoiceOn !== false, 'the voice starts on');
  const audioState = () => inPage(() => window.Module.SDL2 && window.Module.SDL2.audioContext.state);
  const before = await audioState();
  check(before === 'suspended', `the sound waits for the first touch (${before})`);
  // The switches slide in: tap the voice switch once it stands still.
  const isVoice = (n) => n.type === 'MenuItem' && n.picture === 'voice.png';
  d = await waitForDump('the voice switch in place', (d) => find(running(d), isVoice).actions === 0);
  await tap(...centre(find(running(d), isVoice).box));
  d = await waitForDump('the voice switched off', (d) => d.settings.isVoiceOn === false);
  await frames(10);
  check((await audioState()) === 'running', `the sound runs after the first touch (${await audioState()})`);
  const play = find(running(d), (n) => n.type === 'MenuItem' && n.picture === 'play_button.png');
  await tap(...centre(play.box));
  d = await waitForDump('the level select', (d) => running(d).class === 'MainMenu');
  check(d.ads.length > 0, `the ad bridge recorded its calls (${d.ads.map((a) => a.call).join(', ')})`);
  await frames(40);
  await shot('level-select.png');

  // 3. The first level button, then one picture dragged onto its place.
  const buttons = [];
  find(running(d), (n) => (n.type === 'MenuItem' && n.enabled && buttons.push(n), false));
  const level1 = buttons.find((n) => n.picture === 'level_1.png');
  await tap(...centre(level1.box));
  d = await waitForDump('a play scene', (d) => running(d).class === 'GamePlay');
  // The intro takes 7.1 s of game time; the touch listeners come at its end.
  const playStart = d.time;
  d = await waitForDump('the end of the intro', (d) => d.time >= playStart + 7.5);
  await shot('play.png');
  const state = running(d).state;
  const byId = new Map();
  find(running(d), (n) => (byId.set(n.id, n), false));
  const objects = state.dragObjects.map((id) => byId.get(id))
    .filter((o) => o && o.tag > 0 && o.scale[0] !== 0 && o.visible && o.actions === 0);
  check(objects.length > 0, `pictures to drag (${objects.length})`);
  const held = objects[objects.length - 1];
  const from = centre(held.box);
  const to = state.shadowSprites.length ? byId.get(state.shadowSprites[state.dragObjects.indexOf(held.id)]).world
    : state.targetPositions[held.tag - 1];
  const start = await page_(...from);
  await touch('touchStart', [start]);
  await frames(1);
  const steps = 12;
  for (let i = 1; i <= steps; ++i) {
    const p = await page_(from[0] + ((to[0] - from[0]) * i) / steps, from[1] + ((to[1] - from[1]) * i) / steps);
    await touch('touchMove', [p]);
    await frames(1);
  }
  await touch('touchEnd', []);
  d = await waitForDump('the placement counted', (d) => (running(d).state || {}).placedCount >= 1);
  check(running(d).state.placedCount === 1, `one placement counted (${running(d).state.placedCount})`);
  await frames(20);
  await shot('placed.png');

  // 4. Escape is the Back key: the quit confirmation over the paused play scene.
  await page.keyboard.press('Escape');
  d = await waitForDump('the quit confirmation', (d) => d.scenes.length === 2);
  check(d.scenes.length === 2, 'Escape opened the quit confirmation');
  await frames(20);
  await shot('quit-confirmation.png');
  // The browser's Back is the Back key too: it closes the confirmation, and the page stays.
  await inPage(() => history.back());
  d = await waitForDump('the play scene again', (d) => d.scenes.length === 1 && running(d).class === 'GamePlay');
  check(page.url().endsWith('?test'), `the browser's Back closed the confirmation and stayed on the page`);

  // 5. A hidden tab is the background: the frame loop stops and so does the music.
  await inPage(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  const hidden = await dump();
  check(hidden.audio.music.state !== 'playing', `music paused while hidden (${hidden.audio.music.state})`);
  await inPage(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => false });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  const shown = await dump();
  check(shown.audio.music.state === hidden.audio.music.state || shown.audio.music.state === 'playing',
    `music back when shown (${shown.audio.music.state})`);

  // 6. A reload keeps the settings.
  await inPage(() => new Promise((resolve) => {
    window.Module.onSettingsSaved = resolve;
    window.Module.sortmatchSaveData();
  }));
  await page.reload();
  d = await waitForDump('the reloaded game', (d) => d.scenes.length > 0);
  check(d.settings.isVoiceOn === false, `the voice setting survived the reload (${JSON.stringify(d.settings)})`);
  await waitForDump('the title after the reload', (d) => running(d).class === 'HelloWorld');
  await frames(30);
  await shot('title-after-reload.png');

  // 7. Another window shape: the canvas follows the window, and the title still fills it.
  await page.setViewportSize({ width: 960, height: 720 });
  await frames(10);
  const size = await inPage(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  check(size[0] === 960 && size[1] === 720, `the canvas follows the window (${size})`);
  d = await dump();
  const playAt = await page_(...centre(find(running(d), (n) => n.picture === 'play_button.png').box));
  check(playAt.x > 0 && playAt.x < 960 && playAt.y > 0 && playAt.y < 720, `Play is inside the 4:3 window (${JSON.stringify(playAt)})`);
  await shot('title-4x3.png');

  // 8. Without the test flag the page has no driver, and the game refuses the driver's calls.
  await page.goto(url.replace('?test', ''));
  await page.waitForFunction(() => window.Module && window.Module.calledRun, null, { timeout: limitMs });
  const closed = await inPage(() => [typeof window.sortmatch, window.Module.UTF8ToString(window.Module._sortmatch_page_dump()),
    window.Module.ccall('sortmatch_page_run', 'number', ['string'], ['key back'])]);
  check(closed[0] === 'undefined' && closed[1] === '{}' && closed[2] === 0,
    `no page driver without the test flag (${JSON.stringify(closed)})`);

  const errors = log.filter((l) => /error|abort/i.test(l));
  check(errors.length === 0, `no errors on the page's console${errors.length ? ':\n  ' + errors.join('\n  ') : ''}`);
  // The page has one thread and the browser's own audio: the game must neither start threads nor miss the device.
  const degraded = log.filter((l) => /no audio device|audio decoding unavailable|thread constructor failed/i.test(l));
  check(degraded.length === 0, `sound and pictures run on the page's one thread${degraded.length ? ':\n  ' + degraded.join('\n  ') : ''}`);
} catch (e) {
  check(false, e.message);
  console.log(`the page's console, last lines:\n  ${log.slice(-20).join('\n  ')}`);
} finally {
  fs.writeFileSync(path.join(outDir, 'console.txt'), log.join('\n') + '\n');
  await browser.close();
  server.close();
}

console.log(failures.length ? `${failures.length} check(s) failed` : 'all checks passed');
process.exit(failures.length ? 1 : 0);
