// The web build in headless Chromium, as a person meets it: the picture, the title, drags by mouse and by touch,
// a bead carried out of the canvas and out of the browser window, browser resizes, denser screens and a phone.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  ClientHeight, ClientWidth, allWhite, backingSize, beadAtScale, beadPicture, beadShare, beadShareNear, canvasBox,
  canvasPicture, differingPixels, findBeads, grabPoint, launchChromium, openProgram, scaledPixels, scaledUp,
  servePage, shootCanvas, sleep, x11RestPicture,
} from './harness.mjs';

let server;
let chromium;
let browser;
let x11Rest;
let bead;
// The beads' boxes in the X11 rest picture.
let rest;

before(async () => {
  server = await servePage();
  chromium = await launchChromium();
  browser = chromium.browser;
  x11Rest = await x11RestPicture(browser);
  bead = await beadPicture(browser);
  rest = findBeads(x11Rest, bead);
  assert.equal(rest.length, 14, `beads found at rest: ${JSON.stringify(rest)}`);
});

// The bead of the resting ring that is furthest along `direction` (a unit vector), and a grab point of its own.
function restingBead(direction) {
  const along = (box) => box.x * direction.x + box.y * direction.y;
  const box = rest.reduce((best, candidate) => (along(candidate) > along(best) ? candidate : best));
  return { box, grab: grabPoint(rest, box, bead) };
}

after(async () => {
  await chromium?.close();
  await server?.close();
});

// A page at rest, a second after the program started in it.
async function restingProgram(viewport) {
  const program = await openProgram(browser, server.url, viewport);
  await sleep(1000);
  return program;
}

// Moves the mouse in small steps, as a hand does, so that every move lands in its own pass.
async function glide(page, from, to, steps = 20) {
  for (let step = 1; step <= steps; ++step) {
    await page.mouse.move(from.x + ((to.x - from.x) * step) / steps, from.y + ((to.y - from.y) * step) / steps);
  }
}

// A held bead's ring neighbours come up to touch it and may cover a sliver of its glass; a box off by a single
// pixel shows well under half of the shaded glass.
const Shown = 0.9;

test('the first picture after a second is the X11 rest picture, and the page needs nothing from elsewhere',
  async () => {
    const { page, requests, errors } = await restingProgram();
    const shot = await shootCanvas(page, 'rest');
    assert.equal(differingPixels(shot, x11Rest), 0);
    assert.deepEqual(await canvasBox(page), {
      x: (1025 - ClientWidth) / 2, y: (768 - ClientHeight) / 2, width: ClientWidth, height: ClientHeight,
    });
    const foreign = requests.filter((url) => !url.startsWith(server.url));
    assert.deepEqual(foreign, []);
    assert.deepEqual(errors, []);
    assert.equal(await page.$eval('link[rel=icon]', (link) => link.href), `${server.url}favicon.ico`);
    await page.close();
  });

test('the title ticks "Korvelin - N fps" once a second', async () => {
  const { page } = await openProgram(browser, server.url);
  const readouts = [];
  let last = await page.title();
  const end = Date.now() + 3600;
  while (Date.now() < end) {
    const title = await page.title();
    if (title !== last) {
      readouts.push({ title, at: Date.now() });
      last = title;
    }
    await sleep(20);
  }
  assert.ok(readouts.length >= 2, `readouts: ${JSON.stringify(readouts)}`);
  for (const { title } of readouts) {
    assert.match(title, /^Korvelin - [1-9][0-9]* fps$/);
  }
  const gaps = readouts.slice(1).map((readout, k) => readout.at - readouts[k].at);
  for (const gap of gaps) {
    assert.ok(gap > 800 && gap < 1300, `gaps between readouts: ${gaps} ms`);
  }
  console.log(`page caption: ${readouts.map(({ title }) => title).join(', ')}`);
  await page.close();
});

test('a dragged bead follows the pointer with its grab point kept', async () => {
  const { page } = await restingProgram();
  const canvas = await canvasBox(page);
  const { box: held, grab } = restingBead({ x: 0, y: -1 });
  const press = { x: canvas.x + held.x + grab.x, y: canvas.y + held.y + grab.y };
  const target = { x: canvas.x + 150, y: canvas.y + 120 };
  await page.mouse.move(press.x, press.y);
  await page.mouse.down();
  await glide(page, press, target);
  await sleep(300);
  const shot = await shootCanvas(page, 'drag_held');
  assert.ok(beadShare(shot, bead, { x: 150 - grab.x, y: 120 - grab.y }) >= Shown, 'no bead under the pointer');
  assert.ok(beadShare(shot, bead, held) < 0.5, 'the bead is still at its rest place too');
  await page.mouse.up();
  await page.close();
});

test('a bead carried out of the canvas and out of the browser window keeps following, and lets go there',
  async () => {
    const { page } = await restingProgram();
    const canvas = await canvasBox(page);
    const { box: held, grab } = restingBead({ x: -1, y: 0 });
    const press = { x: canvas.x + held.x + grab.x, y: canvas.y + held.y + grab.y };
    // Left of the browser window: the ring follows the bead out of sight.
    const outside = { x: -600, y: press.y };
    await page.mouse.move(press.x, press.y);
    await page.mouse.down();
    await glide(page, press, outside, 40);
    await sleep(300);
    assert.ok(allWhite(await shootCanvas(page, 'carried_outside')), 'beads stayed in sight');

    // Still held, it comes back under the pointer.
    const back = { x: canvas.x + 200, y: canvas.y + 150 };
    await glide(page, outside, back, 40);
    await sleep(300);
    const shot = await shootCanvas(page, 'carried_back');
    assert.ok(beadShare(shot, bead, { x: 200 - grab.x, y: 150 - grab.y }) >= Shown, 'no bead under the pointer');

    // Let go below the browser window, where the ring follows it out of sight; the pointer then comes back with
    // no button down and carries nothing.
    const below = { x: back.x, y: 768 + 300 };
    await glide(page, back, below, 40);
    await page.mouse.up();
    const hover = { x: canvas.x + 600, y: canvas.y + 80 };
    await glide(page, below, hover, 40);
    await sleep(300);
    assert.ok(allWhite(await shootCanvas(page, 'released_outside')), 'a bead followed the pointer with no button down');
    await page.close();
  });

// Within a layout unit of Chromium's (1/64 CSS pixel).
function assertNear(actual, expected, what) {
  assert.ok(Math.abs(actual - expected) <= 1 / 64, `${what}: ${actual}, not ${expected}`);
}

// The canvas's box in a viewport: the full size where it fits, else shrunk to fit, its shape kept, all in sight.
function assertFits(box, viewport) {
  const share = Math.min(1, viewport.width / ClientWidth, viewport.height / ClientHeight);
  assertNear(box.width, ClientWidth * share, `the canvas's width in ${viewport.width}x${viewport.height}`);
  assertNear(box.height, ClientHeight * share, `the canvas's height in ${viewport.width}x${viewport.height}`);
  assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= viewport.width + 1 / 64 &&
    box.y + box.height <= viewport.height + 1 / 64, `the canvas ${JSON.stringify(box)} is partly out of sight`);
}

test('browser resizes fit the canvas to the viewport, its picture kept', async () => {
  const { page } = await restingProgram();
  for (const viewport of [{ width: 500, height: 300 }, { width: 300, height: 700 }, { width: 1600, height: 1000 },
    { width: 1025, height: 768 }]) {
    await page.setViewport(viewport);
    await sleep(200);
    assertFits(await canvasBox(page), viewport);
    // The picture keeps the size the program gave it at the start.
    assert.deepEqual(await backingSize(page), { width: ClientWidth, height: ClientHeight });
  }
  const shot = await shootCanvas(page, 'after_resizes');
  assert.equal(differingPixels(shot, x11Rest), 0);
  await page.close();
});

// The ring at rest in the canvas's picture at `scale`: at a whole scale the X11 picture with each pixel a square
// block; at any other, the 14 beads drawn from their design, each where the one rule from pixels at 96 dpi to the
// screen puts it, and none elsewhere.
function assertRingAtRest(picture, scale) {
  if (Number.isInteger(scale)) {
    assert.equal(differingPixels(picture, scaledUp(x11Rest, scale)), 0);
    return;
  }
  const place = (box) => `${box.x},${box.y}`;
  const found = findBeads(picture, beadAtScale(bead, scale)).map(place).sort();
  const ruled = rest.map((box) => place({ x: scaledPixels(box.x, scale), y: scaledPixels(box.y, scale) })).sort();
  assert.deepEqual(found, ruled);
}

// How far from where the rule puts it a carried bead may be drawn at `scale`, in the picture's pixels: nowhere else
// at a whole scale; at any other, a pixel at 96 dpi either way, as both the pointer's pixel and the bead's place
// are rounded there. A lost grab offset is several times that.
const dragReach = (scale) => (Number.isInteger(scale) ? 0 : Math.ceil(scale) + 1);

// Presses `press` (the ring's pixels at 96 dpi) at the canvas, drags to `target` with the mouse or a finger in small
// steps, as a hand does, and returns the canvas's picture while it holds; the canvas is `share` of its full size.
async function dragInCanvas(page, { press, target, share, touch, name }) {
  const canvas = await canvasBox(page);
  // The middle of the pixel, so that the page's rounding of the pointer's place cannot take a neighbour's.
  const onPage = (point) => ({ x: canvas.x + (point.x + 0.5) * share, y: canvas.y + (point.y + 0.5) * share });
  const from = onPage(press);
  const to = onPage(target);
  const steps = 20;
  const along = (step) => ({
    x: from.x + ((to.x - from.x) * step) / steps, y: from.y + ((to.y - from.y) * step) / steps,
  });
  if (touch) {
    await page.touchscreen.touchStart(from.x, from.y);
    for (let step = 1; step <= steps; ++step) await page.touchscreen.touchMove(along(step).x, along(step).y);
  } else {
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    for (let step = 1; step <= steps; ++step) await page.mouse.move(along(step).x, along(step).y);
  }
  await sleep(300);
  const picture = await canvasPicture(page, name);
  if (touch) await page.touchscreen.touchEnd(); else await page.mouse.up();
  return picture;
}

// The held bead, at `scale`, is under the pointer at `target` with its grab point kept, and gone from its rest place.
function assertCarried(picture, scale, { held, grab, target }) {
  const there = beadAtScale(bead, scale);
  const at = (box) => ({ x: scaledPixels(box.x, scale), y: scaledPixels(box.y, scale) });
  const under = at({ x: target.x - grab.x, y: target.y - grab.y });
  assert.ok(beadShareNear(picture, there, under, dragReach(scale)) >= Shown,
    `no bead under the pointer at ${JSON.stringify(under)}`);
  assert.ok(beadShare(picture, there, at(held)) < 0.5, 'the bead is still at its rest place too');
}

// The canvas at its full size in CSS pixels, on screens of each kind of device pixel ratio: its picture has that
// many times as many pixels, so it is as sharp as the screen, the ring drawn that many times as large, and the
// pointer carries a bead to the pixel it is over. At 2 every pixel of the scale-1 picture is a sharp 2x2 square.
for (const ratio of [1, 1.5, 2, 3]) {
  test(`at a device pixel ratio of ${ratio} the canvas keeps its CSS size, its picture and the ring are ${ratio} ` +
    'times as large, and a drag carries a bead', async () => {
      const viewport = { width: 1025, height: 768, deviceScaleFactor: ratio };
      const { page, errors } = await restingProgram(viewport);
      const box = await canvasBox(page);
      assert.deepEqual({ width: box.width, height: box.height }, { width: ClientWidth, height: ClientHeight });
      assert.deepEqual(await backingSize(page),
        { width: scaledPixels(ClientWidth, ratio), height: scaledPixels(ClientHeight, ratio) });
      assertRingAtRest(await canvasPicture(page, `rest_dpr${ratio}`), ratio);
      if (Number.isInteger(ratio)) {
        // As the screen shows it too: one device pixel to a pixel of the picture.
        const shot = await shootCanvas(page, `rest_shown_dpr${ratio}`);
        assert.equal(differingPixels(shot, scaledUp(x11Rest, ratio)), 0);
      }

      const { box: held, grab } = restingBead({ x: 0, y: -1 });
      const press = { x: held.x + grab.x, y: held.y + grab.y };
      const target = { x: 150, y: 120 };
      const picture = await dragInCanvas(page,
        { press, target, share: 1, touch: false, name: `drag_held_dpr${ratio}` });
      assertCarried(picture, ratio, { held, grab, target });
      assert.deepEqual(errors, []);
      await page.close();
    });
}

test('on a phone the page is as wide as the screen, the canvas as wide as the page and sharp, and a finger carries ' +
  'a bead', async () => {
    const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
    const { page, errors } = await restingProgram(phone);
    // Laid out at the phone's width, not at a desktop's, and nothing to scroll to.
    const layout = await page.evaluate(() => ({
      width: window.innerWidth, scrollWidth: document.documentElement.scrollWidth,
      scrollHeight: document.documentElement.scrollHeight,
    }));
    assert.deepEqual(layout, { width: phone.width, scrollWidth: phone.width, scrollHeight: phone.height });
    const box = await canvasBox(page);
    assertFits(box, phone);
    const share = phone.width / ClientWidth;
    const scale = share * phone.deviceScaleFactor;
    assert.deepEqual(await backingSize(page),
      { width: scaledPixels(ClientWidth, scale), height: scaledPixels(ClientHeight, scale) });
    assertRingAtRest(await canvasPicture(page, 'rest_phone'), scale);

    const { box: held, grab } = restingBead({ x: 0, y: 1 });
    const press = { x: held.x + grab.x, y: held.y + grab.y };
    const target = { x: 560, y: 380 };
    const picture = await dragInCanvas(page, { press, target, share, touch: true, name: 'touch_held_phone' });
    assertCarried(picture, scale, { held, grab, target });
    assert.deepEqual(errors, []);
    await page.close();
  });

test('one finger drags a bead, with its grab point kept', async () => {
  const { page } = await restingProgram({ width: 1025, height: 768, hasTouch: true });
  const canvas = await canvasBox(page);
  const { box: held, grab } = restingBead({ x: 0, y: 1 });
  const touch = { x: canvas.x + held.x + grab.x, y: canvas.y + held.y + grab.y };
  const target = { x: canvas.x + 620, y: canvas.y + 420 };
  await page.touchscreen.touchStart(touch.x, touch.y);
  for (let step = 1; step <= 20; ++step) {
    await page.touchscreen.touchMove(touch.x + ((target.x - touch.x) * step) / 20,
      touch.y + ((target.y - touch.y) * step) / 20);
  }
  await sleep(300);
  const shot = await shootCanvas(page, 'touch_held');
  assert.ok(beadShare(shot, bead, { x: 620 - grab.x, y: 420 - grab.y }) >= Shown, 'no bead under the finger');
  await page.touchscreen.touchEnd();
  await page.close();
});

// As a desktop's message box does, the page says what stopped the program, in place of its canvas.
test('without WebAssembly the page says so in place of the canvas', async () => {
  const jitless = await launchChromium(['--js-flags=--jitless']);
  try {
    const page = await jitless.browser.newPage();
    await page.goto(server.url);
    await page.waitForSelector('#trouble:not([hidden])', { timeout: 10000 });
    const words = await page.$eval('#trouble', (p) => p.textContent);
    assert.match(words, /^Korvelin stopped: this browser runs no WebAssembly/);
    assert.equal(await page.$eval('#canvas', (canvas) => canvas.hidden), true);
  } finally {
    await jitless.close();
  }
});

test('an error in the page while the program runs stops it with its words in place of the canvas', async () => {
  const page = await browser.newPage();
  // The title setter throws once the caption carries a rate: the first tick's SetCaption meets it mid-frame.
  await page.evaluateOnNewDocument(() => {
    const own = Object.getOwnPropertyDescriptor(Document.prototype, 'title');
    Object.defineProperty(document, 'title', {
      get() { return own.get.call(document); },
      set(text) {
        if (/fps/.test(text)) throw new Error('the title cannot be set');
        own.set.call(document, text);
      },
    });
  });
  await page.setViewport({ width: 1025, height: 768 });
  await page.goto(server.url);
  await page.waitForSelector('#trouble:not([hidden])', { timeout: 10000 });
  const words = await page.$eval('#trouble', (p) => p.textContent);
  assert.match(words, /^Korvelin stopped: .*the title cannot be set/);
  assert.equal(await page.$eval('#canvas', (canvas) => canvas.hidden), true);
  await page.close();
});
