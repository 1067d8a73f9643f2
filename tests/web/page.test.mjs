// The web build in headless Chromium, as a person meets it: the picture, the title, drags by mouse and by touch,
// a bead carried out of the canvas and out of the browser window, browser resizes and a denser screen.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  ClientHeight, ClientWidth, allWhite, beadPicture, beadShare, canvasBox, differingPixels, findBeads, grabPoint,
  launchChromium, openProgram, scaledUp, servePage, shootCanvas, sleep, x11RestPicture,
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

test('browser resizes leave the canvas its size and its picture', async () => {
  const { page } = await restingProgram();
  for (const viewport of [{ width: 500, height: 300 }, { width: 1600, height: 1000 }, { width: 1025, height: 768 }]) {
    await page.setViewport(viewport);
    await sleep(200);
    const box = await canvasBox(page);
    assert.equal(box.width, ClientWidth);
    assert.equal(box.height, ClientHeight);
    assert.deepEqual(await page.$eval('#canvas', (c) => [c.width, c.height]), [ClientWidth, ClientHeight]);
  }
  const shot = await shootCanvas(page, 'after_resizes');
  assert.equal(differingPixels(shot, x11Rest), 0);
  await page.close();
});

test('at a device pixel ratio of 2 every canvas pixel is a sharp 2x2 square', async () => {
  const { page } = await restingProgram({ width: 1025, height: 768, deviceScaleFactor: 2 });
  const shot = await shootCanvas(page, 'rest_dpr2');
  assert.equal(shot.width, 2 * ClientWidth);
  assert.equal(differingPixels(shot, scaledUp(x11Rest, 2)), 0);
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
