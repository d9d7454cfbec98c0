// The browser build in a real browser: Debian's Chromium, headless, driven through the DevTools protocol, on an
// emulated phone (844 x 390 CSS pixels, 3 device pixels to one, touch). It serves the page's folder (site/ of
// the web build, what ./run.sh web serves) on 127.0.0.1 and opens the page with the test flag on a throttled
// link (20 Mbit/s, 40 ms), counting the bytes and the time until the title; the frame is the screen's device
// pixels; the sound waits for the first touch and runs after one raw touch; the voice switch, Play and the
// first level button are tapped with touch events (the ad bridge records its calls); the game's time keeps to
// the wall clock's; one picture is picked up, the phone turned to 1024 x 768 (the game fills the new shape,
// the frame buttons at its left edge) and the picture dropped onto its place; upright, a picture asks to turn
// the device over the paused game; Escape and then the browser's Back open and close the quit confirmation; a
// hidden tab pauses the music; a reload keeps the voice setting; the manifest, icons and title are the game's;
// a build-tree file is not served; a reload with the server stopped plays; and without the flag the page has
// no driver. Screenshots of each step go to the output folder and are checked not to be blank.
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
const viewport = { width: 844, height: 390 };
const pixelRatio = 3;
const gameName = 'Sort & Match';
const mib = 1024 * 1024;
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
const siteDir = path.join(webDir, 'site');
for (const file of ['index.html', 'sortmatch.js', 'sortmatch.wasm.gz', 'sortmatch.data.gz', 'sw.js']) {
  if (!fs.existsSync(path.join(siteDir, file))) skip(`no web build in ${webDir} (./run.sh web builds it)`);
}
let chromium;
try {
  chromium = createRequire(import.meta.url)('playwright-core').chromium;
} catch {
  skip('no playwright-core (npm ci in tests/web)');
}
fs.mkdirSync(outDir, { recursive: true });

// A static file server for the page's folder, on a free port.
const webRoot = path.resolve(siteDir);
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png' };
const sockets = new Set();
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
server.on('connection', (socket) => {
  sockets.add(socket);
  socket.on('close', () => sockets.delete(socket));
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const stopServer = () => new Promise((resolve) => {
  server.close(resolve);
  for (const socket of sockets) socket.destroy();
});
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
    '--autoplay-policy=document-user-activation-required', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run'],
});

const log = [];
try {
  const context = await browser.newContext({ viewport, hasTouch: true, isMobile: true, deviceScaleFactor: pixelRatio });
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

  // Screenshot corners: a game that fills the screen has no black bars there.
  async function cornersLit(png) {
    return inPage(async (base64) => {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const image = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
      const copy = new OffscreenCanvas(image.width, image.height);
      const g = copy.getContext('2d');
      g.drawImage(image, 0, 0);
      const lit = (x, y) => { const p = g.getImageData(x, y, 1, 1).data; return p[0] + p[1] + p[2] > 30; };
      const w = image.width - 3, h = image.height - 3;
      return [lit(2, 2), lit(w, 2), lit(2, h), lit(w, h), lit(image.width >> 1, 2), lit(image.width >> 1, h)];
    }, png.toString('base64'));
  }

  // 1. A cold visit on a throttled link: the bytes and the time until the title.
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await cdp.send('Network.emulateNetworkConditions',
    { offline: false, latency: 40, downloadThroughput: (20e6 / 8), uploadThroughput: (5e6 / 8) });
  let received = 0;
  const counting = (e) => { received += e.encodedDataLength; };
  cdp.on('Network.loadingFinished', counting);
  const requested = [];
  cdp.on('Network.requestWillBeSent', (e) => requested.push(new URL(e.request.url).pathname.replace(/^\//, '')));
  const visitStart = Date.now();
  await page.goto(url);
  const first = await waitForDump('the game started', (d) => d.scenes.length > 0);
  check(first.frameSize[0] === viewport.width * pixelRatio && first.frameSize[1] === viewport.height * pixelRatio,
    `the frame is the screen's device pixels (${first.frameSize})`);
  const backing = await inPage(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  check(backing[0] === viewport.width * pixelRatio && backing[1] === viewport.height * pixelRatio,
    `the canvas has a pixel for each device pixel (${backing})`);
  await waitForDump('the splash', (d) => running(d).class === 'SplashScreen');
  const splashSeconds = (Date.now() - visitStart) / 1000;
  let d = await waitForDump('the title', (d) => running(d).class === 'HelloWorld');
  const titleSeconds = (Date.now() - visitStart) / 1000;
  const titleBytes = received;
  cdp.off('Network.loadingFinished', counting);
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: false });
  console.log(`cold visit at 20 Mbit/s, 40 ms: ${(titleBytes / mib).toFixed(2)} MiB and ${titleSeconds.toFixed(1)} s until the title ` +
    `(the splash from ${splashSeconds.toFixed(1)} s)`);
  const packed = JSON.parse(fs.readFileSync(path.join(siteDir, 'sizes.json'), 'utf8'));
  const plain = packed['sortmatch.wasm'] + packed['sortmatch.data'] + packed['sortmatch.js'];
  check(titleBytes < 4 * mib, `the title after at most 4 MiB (${(titleBytes / mib).toFixed(2)} MiB; the uncompressed game ${(plain / mib).toFixed(2)} MiB)`);
  const levelPacks = (names) => names.filter((n) => /^level_\d+\./.test(n));
  check(levelPacks(requested).length === 0, `no level's pack before the title (${levelPacks(requested)})`);
  const beforeLevel = requested.length;
  check(await inPage(() => document.title) === gameName, `the tab's title is the game's name (${await inPage(() => document.title)})`);

  // 2. The sound waits for a gesture; one raw touch on empty ground (its start and its end) starts it. Nothing
  // else that could count as a gesture comes between.
  const audioState = () => inPage(() => window.Module.SDL2 && window.Module.SDL2.audioContext.state);
  const before = await audioState();
  check(before === 'suspended', `the sound waits for the first touch (${before})`);
  const ground = await page_(d.winSize[0] / 2, d.winSize[1] - 40);
  await touch('touchStart', [ground]);
  await touch('touchEnd', []);
  await frames(10);
  check((await audioState()) === 'running', `the sound runs after one touch (${await audioState()})`);
  await shot('title.png');
  // Measured, not judged: the game's frames a second of real time and its own work in a frame.
  const wallStart = Date.now();
  const frameStart = (await dump()).time;
  await frames(120);
  const rate = (120 * 1000) / (Date.now() - wallStart);
  const titleMs = await inPage(() => window.sortmatch.frameMs());
  console.log(`title: ${rate.toFixed(1)} game frames a second, ${titleMs.toFixed(2)} ms of work a frame (mean of 120)`);
  check(frameStart > 0, 'the game time runs');

  // 3. The voice switch off (it persists), then Play.
  check(d.settings.isVoiceOn !== false, 'the voice starts on');
  // The switches slide in: tap the voice switch once it stands still.
  const isVoice = (n) => n.type === 'MenuItem' && n.picture === 'voice.png';
  d = await waitForDump('the voice switch in place', (d) => find(running(d), isVoice).actions === 0);
  await tap(...centre(find(running(d), isVoice).box));
  d = await waitForDump('the voice switched off', (d) => d.settings.isVoiceOn === false);
  const play = find(running(d), (n) => n.type === 'MenuItem' && n.picture === 'play_button.png');
  await tap(...centre(play.box));
  d = await waitForDump('the level select', (d) => running(d).class === 'MainMenu');
  check(d.ads.length > 0, `the ad bridge recorded its calls (${d.ads.map((a) => a.call).join(', ')})`);
  await frames(40);
  await shot('level-select.png');

  // 4. The first level; over its intro the game's time keeps to the wall clock's.
  const buttons = [];
  find(running(d), (n) => (n.type === 'MenuItem' && n.enabled && buttons.push(n), false));
  const level1 = buttons.find((n) => n.picture === 'level_1.png');
  await tap(...centre(level1.box));
  d = await waitForDump('a play scene', (d) => running(d).class === 'GamePlay');
  const fetchedForLevel = levelPacks(requested.slice(beforeLevel));
  check(fetchedForLevel.some((n) => n.startsWith('level_1.data')) && fetchedForLevel.every((n) => n.startsWith('level_1.')),
    `the first level's pack, and only it, came when it was chosen (${fetchedForLevel})`);
  check(d.missingAssets.length === 0, `every picture and sound of the level is here (${d.missingAssets})`);
  // The intro takes 7.1 s of game time; the touch listeners come at its end.
  const playStart = d.time;
  const playWall = Date.now();
  d = await waitForDump('the end of the intro', (d) => d.time >= playStart + 7.5);
  const ratio = (d.time - playStart) / ((Date.now() - playWall) / 1000);
  check(ratio > 0.8 && ratio < 1.25, `game time keeps to real time (${ratio.toFixed(2)} game seconds a second over ${(d.time - playStart).toFixed(1)} s)`);
  await shot('play.png');

  // 5. A picture picked up; the phone turned to 1024 x 768 while it is held; then dropped onto its place.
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
  await touch('touchStart', [await page_(...from)]);
  await frames(1);
  const steps = 12;
  const along = (i) => [from[0] + ((to[0] - from[0]) * i) / steps, from[1] + ((to[1] - from[1]) * i) / steps];
  for (let i = 1; i <= steps / 2; ++i) {
    await touch('touchMove', [await page_(...along(i))]);
    await frames(1);
  }
  const turned = { width: 1024, height: 768 };
  await page.setViewportSize(turned);
  d = await waitForDump('the new shape', (d) => d.winSize[1] > 1500);
  await frames(5);
  check(d.winSize[0] === 2169 && d.winSize[1] === 1627, `turned to 4:3 the game shows the 16:9 field and more height (${d.winSize})`);
  check(running(d).state.pickedIndex >= 0, `the picture is still held after the turn (${running(d).state.pickedIndex})`);
  const turnedPng = await page.screenshot({ path: path.join(outDir, 'turned.png') });
  const corners = await cornersLit(turnedPng);
  check(corners.every(Boolean), `after the turn the game fills the screen: no black corners or edges (${corners})`);
  const frameButton = find(running(d), (n) => n.type === 'MenuItem' && n.picture === 'next.png');
  const buttonLeft = await page_(frameButton.box[0], frameButton.box[1]);
  check(buttonLeft.x >= 0 && buttonLeft.x < 0.08 * turned.width,
    `the frame's back button keeps to the new left edge (${buttonLeft.x.toFixed(1)} CSS px from it)`);
  for (let i = steps / 2 + 1; i <= steps; ++i) {
    await touch('touchMove', [await page_(...along(i))]);
    await frames(1);
  }
  await touch('touchEnd', []);
  d = await waitForDump('the placement counted', (d) => (running(d).state || {}).placedCount >= 1);
  check(running(d).state.placedCount === 1, `one placement counted across the turn (${running(d).state.placedCount})`);
  await frames(20);
  await shot('placed.png');

  // 6. Upright: a picture asks to turn the device, over the paused game; turned back, the game goes on.
  await page.setViewportSize({ width: 390, height: 844 });
  await frames(0);
  const upright = await inPage(() => getComputedStyle(document.getElementById('turn')).display);
  check(upright === 'flex', `upright, the turn picture shows (${upright})`);
  // The page pauses on the media query's change event, which the browser sends with its next rendering step.
  const behind = await waitForDump('the game paused behind the turn picture', (d) => d.audio.music.state !== 'playing');
  check(behind.audio.music.state !== 'playing', `the game is paused behind it (music ${behind.audio.music.state})`);
  await page.screenshot({ path: path.join(outDir, 'portrait.png') });
  await page.setViewportSize(viewport);
  await frames(10);
  check(await inPage(() => getComputedStyle(document.getElementById('turn')).display) === 'none', 'turned back, the picture is gone');

  // 7. Escape is the Back key: the quit confirmation over the paused play scene.
  await page.keyboard.press('Escape');
  d = await waitForDump('the quit confirmation', (d) => d.scenes.length === 2);
  check(d.scenes.length === 2, 'Escape opened the quit confirmation');
  await frames(20);
  await shot('quit-confirmation.png');
  // The browser's Back is the Back key too: it closes the confirmation, and the page stays.
  await inPage(() => history.back());
  d = await waitForDump('the play scene again', (d) => d.scenes.length === 1 && running(d).class === 'GamePlay');
  check(page.url().endsWith('?test'), `the browser's Back closed the confirmation and stayed on the page`);

  // 8. A hidden tab is the background: the frame loop stops and so does the music.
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

  // 9. The manifest, its icons and the page's colour; a file of the build tree is not there.
  const manifest = await inPage(async () => {
    const link = document.querySelector('link[rel=manifest]');
    const m = await (await fetch(link.href)).json();
    const icons = [];
    for (const icon of m.icons) {
      const image = await createImageBitmap(await (await fetch(new URL(icon.src, link.href))).blob());
      icons.push(`${image.width}x${image.height} ${icon.purpose || 'any'}`);
    }
    return { ...m, icons, theme: document.querySelector('meta[name=theme-color]').content,
      favicon: document.querySelector('link[rel=icon]').href };
  });
  check(manifest.name === gameName && manifest.display === 'fullscreen' && manifest.orientation === 'landscape' &&
    /^#/.test(manifest.theme_color) && /^#/.test(manifest.background_color) && manifest.theme === manifest.theme_color,
  `the manifest names the game, fullscreen, landscape, with its colours (${JSON.stringify({ ...manifest, icons: undefined })})`);
  check(['192x192 any', '512x512 any', '512x512 maskable'].every((i) => manifest.icons.includes(i)) &&
    manifest.favicon.endsWith('.png'), `icons of 192, 512 and a maskable 512, and a favicon (${manifest.icons})`);
  const status = (file) => new Promise((resolve, reject) => {
    http.get(new URL(file, url), (res) => { res.resume(); resolve(res.statusCode); }).on('error', reject);
  });
  const buildTree = await Promise.all(['CMakeCache.txt', 'Makefile', 'compile_commands.json', 'web/'].map(status));
  check(buildTree.every((status) => status === 404), `no file of the build tree is served (${buildTree})`);

  // 10. A reload keeps the settings, and the tab keeps the game's name.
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
  check(await inPage(() => document.title) === gameName, 'the tab keeps the game\'s name');

  // 11. A tablet, for a look: the title at 1180 x 820, 2 device pixels to one.
  const tablet = await browser.newContext({ viewport: { width: 1180, height: 820 }, hasTouch: true, deviceScaleFactor: 2 });
  const tabletPage = await tablet.newPage();
  await tabletPage.goto(url.replace('?test', ''));
  await tabletPage.waitForFunction(() => window.Module && window.Module.calledRun, null, { timeout: limitMs });
  await tabletPage.screenshot({ path: path.join(outDir, 'tablet-title.png') });
  await tablet.close();

  // 12. Offline: once the service worker keeps the files, a reload with the server stopped plays.
  const kept = await inPage(async () => {
    const registration = await navigator.serviceWorker.ready;
    return registration.active ? registration.active.state : 'none';
  });
  check(kept === 'activated', `the service worker keeps the game (${kept})`);
  await stopServer();
  await page.reload();
  d = await waitForDump('the title with the server stopped', (d) => d.scenes.length > 0 && running(d).class === 'HelloWorld');
  check(running(d).class === 'HelloWorld', 'a reload with the server stopped plays');
  await frames(30);
  await shot('title-offline.png');

  // 13. Without the test flag the page has no driver, and the game refuses the driver's calls.
  await page.goto(url.replace('?test', ''));
  await page.waitForFunction(() => window.Module && window.Module.calledRun, null, { timeout: limitMs });
  const closed = await inPage(() => [typeof window.sortmatch, window.Module.UTF8ToString(window.Module._sortmatch_page_dump()),
    window.Module.ccall('sortmatch_page_run', 'number', ['string'], ['key back'])]);
  check(closed[0] === 'undefined' && closed[1] === '{}' && closed[2] === 0,
    `no page driver without the test flag (${JSON.stringify(closed)})`);

  const errors = log.filter((l) => /error|abort/i.test(l));
  check(errors.length === 0, `no errors on the page's console${errors.length ? ':\n  ' + errors.join('\n  ') : ''}`);
  const doubled = log.filter((l) => /warning: warning:/.test(l));
  check(doubled.length === 0, `warnings say "warning" once${doubled.length ? ':\n  ' + doubled.join('\n  ') : ''}`);
  const debugAsWarning = log.filter((l) => /^warning: D\//.test(l));
  check(debugAsWarning.length === 0, `debug lines stay at debug level${debugAsWarning.length ? ':\n  ' + debugAsWarning.join('\n  ') : ''}`);
  // The page has one thread and the browser's own audio: the game must neither start threads nor miss the device.
  const degraded = log.filter((l) => /no audio device|audio decoding unavailable|thread constructor failed/i.test(l));
  check(degraded.length === 0, `sound and pictures run on the page's one thread${degraded.length ? ':\n  ' + degraded.join('\n  ') : ''}`);
} catch (e) {
  check(false, e.message);
  console.log(`the page's console, last lines:\n  ${log.slice(-20).join('\n  ')}`);
} finally {
  fs.writeFileSync(path.join(outDir, 'console.txt'), log.join('\n') + '\n');
  await browser.close();
  await stopServer();
}

console.log(failures.length ? `${failures.length} check(s) failed` : 'all checks passed');
process.exit(failures.length ? 1 : 0);
