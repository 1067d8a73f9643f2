// The page as an app, served at the root of its origin and under a sub-path: its manifest and the icons it names,
// its service worker and what it keeps, the page played offline, and a new build taking over from an older one;
// and a page opened from disk, which registers no worker.
import assert from 'node:assert/strict';
import { appendFileSync, renameSync, rmSync } from 'node:fs';
import path from 'node:path';
import { afterEach, beforeEach, describe, test } from 'node:test';

import {
  decodePicture, differingPixels, firstRate, launchChromium, openProgram, programRuns, servePage, shootCanvas,
  webDir, x11RestPicture,
} from './harness.mjs';
import { WorkerFile, buildWorker, copyPage, workerBuild } from './page_copy.mjs';

// A test that would otherwise wait for good on what never comes fails instead.
const Bounded = { timeout: 90000 };

const Sites = [
  { where: 'at the root of its origin', base: '/', name: 'root' },
  { where: 'under a sub-path', base: '/games/korvelin/', name: 'sub_path' },
];

// The width and height a PNG's header states.
function pngSize(bytes) {
  assert.deepEqual([...bytes.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a], 'not a PNG');
  assert.equal(bytes.subarray(12, 16).toString('latin1'), 'IHDR');
  return `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
}

// The page's service worker as the page sees it.
function workerSeen(page) {
  return page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return {
      scope: registration?.scope ?? null,
      active: registration?.active?.scriptURL ?? null,
      waiting: registration?.waiting?.state ?? null,
      controller: navigator.serviceWorker.controller?.scriptURL ?? null,
    };
  });
}

// The names of the origin's caches, in order.
async function cacheNames(page) {
  return (await page.evaluate(() => caches.keys())).sort();
}

// The URLs a cache holds, in order.
function cachedUrls(page, name) {
  return page.evaluate(async (cache) => (await (await caches.open(cache)).keys()).map((request) => request.url).sort(),
    name);
}

// The page's index.html as the page gets it now: from the worker that controls it, if one does.
function servedPage(page) {
  return page.evaluate(async () => (await fetch('index.html')).text());
}

// Waits until the worker's registration has an active worker, activated.
function workerActivated(page) {
  return page.waitForFunction(async () => (await navigator.serviceWorker.ready).active.state === 'activated',
    { polling: 50, timeout: 20000 });
}

// Opens the page, waits for its worker, and loads it again: the page as it comes from the worker from then on.
async function controlledProgram(browser, url) {
  const program = await openProgram(browser, url);
  await workerActivated(program.page);
  await program.page.reload();
  await programRuns(program.page);
  return program;
}

// Cuts the page and its running service worker off from the network, as DevTools' offline switches do: the
// page's own switch leaves the worker's fetches alone.
async function goOffline(browser, page) {
  const worker = await page.evaluate(() => navigator.serviceWorker.controller.scriptURL);
  const workerTarget = await browser.waitForTarget((target) => target.type() === 'service_worker' &&
    target.url() === worker);
  for (const target of [page.target(), workerTarget]) {
    const devtools = await target.createCDPSession();
    await devtools.send('Network.enable');
    await devtools.send('Network.emulateNetworkConditions',
      { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  }
}

// Watches the service workers of the browser as DevTools does, from a page of its own, which is no page of the
// origin's: every version's status ('installing', 'installed', 'activating', 'activated', 'redundant') as it comes.
async function watchWorkers(browser) {
  const watcher = await browser.newPage();
  const devtools = await watcher.createCDPSession();
  const versions = new Map();
  const waiting = [];
  devtools.on('ServiceWorker.workerVersionUpdated', ({ versions: updated }) => {
    for (const version of updated) versions.set(version.versionId, version);
    for (const wait of waiting.splice(0)) wait();
  });
  await devtools.send('ServiceWorker.enable');
  // Resolves once `holds` holds for the versions seen, their statuses by version id.
  const until = (holds) => new Promise((resolve) => {
    const check = () => {
      const statuses = Object.fromEntries([...versions.values()]
        .map((version) => [version.versionId, version.status]));
      if (holds(statuses)) resolve(statuses); else waiting.push(check);
    };
    check();
  });
  return { until, close: () => watcher.close() };
}

let x11Rest;

for (const { where, base, name } of Sites) {
  describe(`the page served ${where}`, () => {
    // Every test has a copy of the page of its own, its server, and a browser with a fresh profile.
    let copy;
    let server;
    let chromium;
    let browser;

    beforeEach(async () => {
      copy = copyPage();
      server = await servePage({ root: copy.folder, base });
      chromium = await launchChromium();
      browser = chromium.browser;
      x11Rest ??= await x11RestPicture(browser);
    });

    afterEach(async () => {
      await chromium?.close();
      await server?.close();
      copy?.remove();
    });

    test('its manifest parses, and names icons that exist at the sizes it states, the maskable one on its ' +
      'background inside the safe zone', Bounded, async () => {
      const { page, errors } = await openProgram(browser, server.url);
      const devtools = await page.createCDPSession();
      const { url: manifestUrl, errors: manifestErrors, data, manifest: parsed } =
        await devtools.send('Page.getAppManifest');
      assert.equal(manifestUrl, `${server.url}korvelin.webmanifest`);
      assert.deepEqual(manifestErrors, []);
      const manifest = JSON.parse(data);
      assert.equal(manifest.name, 'Korvelin');
      assert.equal(manifest.short_name, 'Korvelin');
      assert.equal(manifest.display, 'standalone');
      assert.ok(manifest.description.length > 0, 'no description');
      assert.equal(manifest.background_color, '#ffffff');
      assert.equal(manifest.theme_color,
        await page.$eval('meta[name=theme-color]', (meta) => meta.content));
      // Wherever the page is served, the app starts at it and holds all of it.
      assert.equal(parsed.startUrl, server.url);
      assert.equal(parsed.scope, server.url);

      const purposes = [];
      for (const icon of manifest.icons) {
        const response = await fetch(new URL(icon.src, manifestUrl));
        assert.equal(response.status, 200, icon.src);
        assert.equal(response.headers.get('content-type'), icon.type);
        const bytes = Buffer.from(await response.arrayBuffer());
        assert.equal(pngSize(bytes), icon.sizes, icon.src);
        purposes.push(`${icon.purpose ?? 'any'} ${icon.sizes}`);
        if (icon.purpose !== 'maskable') continue;
        // Opaque to the edges, and outside the central circle of 80% of the side nothing but the background.
        const picture = await decodePicture(browser, bytes, 'image/png');
        const background = [1, 3, 5].map((at) => parseInt(manifest.background_color.slice(at, at + 2), 16));
        let outside = 0;
        let design = 0;
        for (let y = 0; y < picture.height; ++y) {
          for (let x = 0; x < picture.width; ++x) {
            const at = (y * picture.width + x) * 4;
            assert.equal(picture.data[at + 3], 255, `a clear pixel at ${x},${y}`);
            const isBackground = background.every((value, channel) => picture.data[at + channel] === value);
            const radius = Math.hypot(x + 0.5 - picture.width / 2, y + 0.5 - picture.height / 2);
            if (radius > 0.4 * picture.width && !isBackground) ++outside;
            if (!isBackground) ++design;
          }
        }
        assert.equal(outside, 0, 'pixels of the design outside the safe zone');
        assert.ok(design > 0.25 * picture.width * picture.height, `the design covers only ${design} pixels`);
      }
      assert.deepEqual(purposes.sort(), ['any 192x192', 'any 512x512', 'maskable 512x512']);

      // Chromium would offer to install it, once its worker runs.
      await workerActivated(page);
      assert.deepEqual((await devtools.send('Page.getInstallabilityErrors')).installabilityErrors, []);
      assert.deepEqual(errors, []);
      await page.close();
    });

    test('its service worker registers, controls the page on its second load, and keeps exactly the page\'s ' +
      'files', Bounded, async () => {
      const { page, requests, errors } = await openProgram(browser, server.url);
      await workerActivated(page);
      const worker = `${server.url}${WorkerFile}`;
      // The first load is the network's to the end: the worker takes over no open page.
      assert.deepEqual(await workerSeen(page), { scope: server.url, active: worker, waiting: null, controller: null });
      const firstLoad = requests.filter((url) => url !== worker);

      await page.reload();
      await programRuns(page);
      assert.deepEqual(await workerSeen(page),
        { scope: server.url, active: worker, waiting: null, controller: worker });

      // One cache, this page's, holding what the page loads, what its head links and the icons its manifest names.
      const names = await cacheNames(page);
      assert.equal(names.length, 1, `caches: ${names}`);
      assert.equal(names[0], `korvelin ${base} ${workerBuild(copy.folder).hash}`);
      const { data } = await (await page.createCDPSession()).send('Page.getAppManifest');
      const manifestUrl = `${server.url}korvelin.webmanifest`;
      const pageFiles = new Set([
        ...firstLoad.map((url) => (url === server.url ? `${server.url}index.html` : url)),
        ...await page.$$eval('link[rel=icon], link[rel=manifest]', (links) => links.map((link) => link.href)),
        ...JSON.parse(data).icons.map((icon) => new URL(icon.src, manifestUrl).href),
      ]);
      assert.deepEqual(await cachedUrls(page, names[0]), [...pageFiles].sort());
      assert.deepEqual(errors, []);

      // Another origin's file of the same path is the browser's to fetch, never the worker's to answer.
      const elsewhere = await servePage({ root: copy.folder, base });
      try {
        await page.evaluate((url) => fetch(url, { mode: 'no-cors' }), `${elsewhere.url}korvelin.js`);
        assert.deepEqual(elsewhere.asked, [`${base}korvelin.js`]);
      } finally {
        await elsewhere.close();
      }
      await page.close();
    });

    test('offline, a reload shows the ring at rest pixel for pixel and the caption ticking, with nothing asked ' +
      'of the server', Bounded, async () => {
      const { page, errors } = await controlledProgram(browser, server.url);
      await goOffline(browser, page);
      const asked = server.asked.length;
      await page.reload();
      await programRuns(page);
      const rate = await firstRate(page);
      const shot = await shootCanvas(page, `offline_rest_${name}`);
      assert.equal(differingPixels(shot, x11Rest), 0);
      // The next tick, a second on.
      await page.waitForFunction((was) => /^Korvelin - [1-9][0-9]* fps$/.test(document.title) &&
        document.title !== was, { timeout: 5000 }, rate);
      assert.equal(await page.$eval('#trouble', (trouble) => trouble.hidden), true);
      assert.deepEqual(errors, []);
      // Offline indeed: what the worker does not keep is out of reach, and nothing reached the server.
      assert.equal(await page.evaluate(() => fetch('no-such-file').then(() => 'reached', () => 'out of reach')),
        'out of reach');
      assert.deepEqual(server.asked.slice(asked), []);
      await page.close();
    });

    test('with its worker missing from the server, the page plays as it does without one, and says why in a ' +
      'warning', Bounded, async () => {
      rmSync(path.join(copy.folder, WorkerFile));
      const page = await browser.newPage();
      await page.setViewport({ width: 1025, height: 768 });
      const pageErrors = [];
      page.on('pageerror', (error) => pageErrors.push(String(error)));
      const warned = new Promise((resolve) => page.on('console', (message) => {
        if (message.text().startsWith('Korvelin plays without offline use: ')) resolve(message.type());
      }));
      // Or, were the failure to reach the page, the page's words in place of the canvas.
      const stopped = page.waitForSelector('#trouble:not([hidden])', { timeout: 0 })
        .then(() => page.$eval('#trouble', (trouble) => trouble.textContent), () => null);
      await page.goto(server.url);
      await programRuns(page);
      assert.equal(await Promise.race([warned, stopped]), 'warn');
      await firstRate(page);
      const shot = await shootCanvas(page, `no_worker_rest_${name}`);
      assert.equal(differingPixels(shot, x11Rest), 0);
      assert.equal(await page.$eval('#trouble', (trouble) => trouble.hidden), true);
      assert.equal(await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()) ?? null), null);
      assert.deepEqual(pageErrors, []);
      await page.close();
    });

    test('a new build served under the same URL waits while a page of the old one is open, then takes over, its ' +
      'cache replacing the old one and no other', Bounded, async () => {
      const { page } = await controlledProgram(browser, server.url);
      const old = workerBuild(copy.folder);
      const [oldCache] = await cacheNames(page);
      // The same files give the same worker, byte for byte.
      assert.equal(buildWorker(copy.folder).worker, old.worker);
      // Caches of the same origin that are not this page's: a copy of it in a folder below, and another page.
      const others = [`korvelin ${base}beta/ ${old.hash}`, 'another page'];
      await page.evaluate((names) => Promise.all(names.map((name) => caches.open(name))), others);

      // The browser looks for a new build on every load of the page; its workers' statuses are watched as
      // DevTools shows them.
      const workers = await watchWorkers(browser);
      const known = await workers.until((statuses) => Object.values(statuses).includes('activated'));
      // Waits for the version the browser had not seen in `before` to be done installing, and returns the statuses
      // then and that version's.
      const installedSince = async (before) => {
        const isNew = (id) => !(id in before);
        const statuses = await workers.until((seen) => Object.keys(seen).some((id) => isNew(id) &&
          ['installed', 'activating', 'activated', 'redundant'].includes(seen[id])));
        return { statuses, status: statuses[Object.keys(statuses).find(isNew)] };
      };

      // A new build, changing one kept file, uploaded but for its korvelin.wasm: its worker fails to install and
      // leaves no cache, and the old build stays.
      appendFileSync(path.join(copy.folder, 'index.html'), '<!-- a new build -->\n');
      const fresh = buildWorker(copy.folder);
      assert.notEqual(fresh.hash, old.hash);
      const wasm = path.join(copy.folder, 'korvelin.wasm');
      renameSync(wasm, `${wasm}.uploading`);
      await page.reload();
      await programRuns(page);
      const failed = await installedSince(known);
      assert.equal(failed.status, 'redundant');
      assert.deepEqual(await cacheNames(page), [oldCache, ...others].sort());

      // Whole, it installs on the next load and waits: the open page keeps the old build's files.
      renameSync(`${wasm}.uploading`, wasm);
      await page.reload();
      await programRuns(page);
      const { statuses: waiting, status } = await installedSince(failed.statuses);
      assert.equal(status, 'installed');
      assert.equal((await workerSeen(page)).waiting, 'installed');
      const newCache = `korvelin ${base} ${fresh.hash}`;
      assert.deepEqual(await cacheNames(page), [oldCache, newCache, ...others].sort());
      assert.doesNotMatch(await servedPage(page), /a new build/);

      // Once no page of the old build is open, the browser hands over to the new one: the next load is the new
      // build, and the old cache is gone.
      const handedOver = workers.until((statuses) => Object.keys(waiting).every((id) =>
        statuses[id] === (waiting[id] === 'installed' ? 'activated' : 'redundant')));
      await page.close();
      await handedOver;
      await workers.close();
      const next = await openProgram(browser, server.url);
      assert.equal((await workerSeen(next.page)).controller, `${server.url}${WorkerFile}`);
      assert.deepEqual(await cacheNames(next.page), [newCache, ...others].sort());
      assert.match(await servedPage(next.page), /a new build/);
      await firstRate(next.page);
      assert.deepEqual(next.errors, []);
      await next.page.close();
    });
  });
}

test('opened from disk, the page registers no service worker and says nothing of one', Bounded, async () => {
  const chromium = await launchChromium();
  try {
    const page = await chromium.browser.newPage();
    // A file: page has navigator.serviceWorker in Chromium, whose register() would only fail there.
    await page.evaluateOnNewDocument(() => {
      window.registered = [];
      const register = navigator.serviceWorker.register.bind(navigator.serviceWorker);
      navigator.serviceWorker.register = (...words) => {
        window.registered.push(words[0]);
        return register(...words);
      };
    });
    const said = [];
    page.on('console', (message) => said.push(message.text()));
    page.on('pageerror', (error) => said.push(String(error)));
    // Once loaded: the page registers its worker from its load event.
    await page.goto(`file://${webDir}/index.html`, { waitUntil: 'load' });
    assert.deepEqual(await page.evaluate(() => window.registered), []);
    assert.deepEqual(said.filter((words) => /service ?worker|offline/i.test(words)), []);
  } finally {
    await chromium.close();
  }
});
