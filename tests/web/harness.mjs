// The web tests' harness: the page served from the build folder, headless Chromium, pictures and beads in them.
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import puppeteer from 'puppeteer-core';

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const webDir = process.env.KORVELIN_WEB_DIR ?? path.join(repo, 'build-web');
export const desktopDir = process.env.KORVELIN_DESKTOP_DIR ?? path.join(repo, 'build');
// Screenshots the tests take, kept for a person to look at.
export const shotDir = path.join(webDir, 'test-shots');

// The program's client area in pixels, from the window's description as the desktop build's harness reads it: the
// page's canvas must be this size.
export const [ClientWidth, ClientHeight] = execFileSync(path.join(desktopDir, 'tests/e2e/korvelin_readout'), ['--client'],
  { encoding: 'utf8' }).trim().split('x').map(Number);

const contentTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.ico': 'image/x-icon',
  '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

// Serves the page's folder, the build folder unless told, on 127.0.0.1, on a free port, under the path `base`, as
// a static host does: every file fresh for an hour in the browser's HTTP cache, the folder's URL its index.html,
// nothing outside `base`. The paths asked for are kept in order.
export async function servePage({ root = webDir, base = '/' } = {}) {
  const asked = [];
  const server = createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    asked.push(name);
    const file = name.startsWith(base) ? path.join(root, name === base ? 'index.html' : name.slice(base.length)) : '';
    let body;
    try {
      body = file.startsWith(root + path.sep) ? readFileSync(file) : null;
    } catch {
      body = null;
    }
    if (body === null) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {
      'Content-Type': contentTypes[path.extname(file)] ?? 'application/octet-stream', 'Cache-Control': 'max-age=3600',
    });
    response.end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}${base}`,
    asked,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

// Debian's chromium, headless (puppeteer's --headless=new, which plain --headless means in this chromium too),
// in a profile of its own; its sandbox cannot start as root.
export async function launchChromium(extraArgs = []) {
  const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  const userDataDir = mkdtempSync(path.join(os.tmpdir(), 'korvelin-chromium-'));
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  args.push(...extraArgs);
  const browser = await puppeteer.launch({ executablePath, headless: true, userDataDir, args });
  return {
    browser,
    close: async () => {
      await browser.close();
      rmSync(userDataDir, { recursive: true, force: true });
    },
  };
}

// Opens the page and waits until the program runs in it; every request the page makes is recorded.
export async function openProgram(browser, url, viewport = { width: 1025, height: 768 }) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const requests = [];
  const errors = [];
  page.on('request', (request) => requests.push(request.url()));
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  await page.goto(url);
  await programRuns(page);
  return { page, requests, errors };
}

// Waits until the program runs in the page.
export function programRuns(page) {
  return page.waitForFunction(() => window.Module?.calledRun === true, { timeout: 20000 });
}

// Waits for the caption's first rate, the timer's first tick a second after the start, and returns it.
export async function firstRate(page) {
  await page.waitForFunction(() => /^Korvelin - [1-9][0-9]* fps$/.test(document.title), { timeout: 20000 });
  return page.title();
}

// The canvas's box in the page, CSS pixels.
export async function canvasBox(page) {
  return page.$eval('#canvas', (canvas) => {
    const box = canvas.getBoundingClientRect();
    return { x: box.x, y: box.y, width: box.width, height: box.height };
  });
}

// The size of the canvas's picture, its backing store: the window's size in pixels.
export async function backingSize(page) {
  return page.$eval('#canvas', (canvas) => ({ width: canvas.width, height: canvas.height }));
}

// The canvas's picture itself, every pixel of its backing store however the page shows it, decoded; saved as
// NAME.png in shotDir.
export async function canvasPicture(page, name) {
  const url = await page.$eval('#canvas', (canvas) => canvas.toDataURL('image/png'));
  const png = Buffer.from(url.slice(url.indexOf(',') + 1), 'base64');
  mkdirSync(shotDir, { recursive: true });
  writeFileSync(path.join(shotDir, `${name}.png`), png);
  return decodePicture(page.browser(), png, 'image/png');
}

// A screenshot of the canvas as the screen shows it, decoded; saved as NAME.png in shotDir.
export async function shootCanvas(page, name) {
  const box = await canvasBox(page);
  const png = await page.screenshot({ clip: box, type: 'png', captureBeyondViewport: false });
  mkdirSync(shotDir, { recursive: true });
  writeFileSync(path.join(shotDir, `${name}.png`), png);
  return decodePicture(page.browser(), png, 'image/png');
}

// RGBA pixels of a PNG or GIF, decoded by the browser itself without colour conversion; a GIF's transparent
// colour comes out with alpha 0.
export async function decodePicture(browser, bytes, type) {
  const page = await browser.newPage();
  try {
    const { width, height, pixels } = await page.evaluate(async (base64, mime) => {
      const blob = await (await fetch(`data:${mime};base64,${base64}`)).blob();
      const bitmap = await createImageBitmap(blob, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      const data = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
      let binary = '';
      for (let at = 0; at < data.length; at += 0x8000) {
        binary += String.fromCharCode(...data.subarray(at, at + 0x8000));
      }
      return { width: bitmap.width, height: bitmap.height, pixels: btoa(binary) };
    }, Buffer.from(bytes).toString('base64'), type);
    return { width, height, data: new Uint8Array(Buffer.from(pixels, 'base64')) };
  } finally {
    await page.close();
  }
}

export function readPicture(browser, file) {
  return decodePicture(browser, readFileSync(file), file.endsWith('.gif') ? 'image/gif' : 'image/png');
}

export function beadPicture(browser) {
  return readPicture(browser, path.join(repo, 'assets/bead.gif'));
}

// The picture scaled up by a whole factor, each pixel a square: how the page shows the canvas on a denser screen.
export function scaledUp(picture, factor) {
  const width = picture.width * factor;
  const height = picture.height * factor;
  const data = new Uint8Array(width * height * 4);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const from = (Math.floor(y / factor) * picture.width + Math.floor(x / factor)) * 4;
      data.set(picture.data.subarray(from, from + 4), (y * width + x) * 4);
    }
  }
  return { width, height, data };
}

// The program's rule from pixels at 96 dpi to the screen at `scale`: to the nearest pixel, halves away from zero
// (ScaledPixels in window/window_description.hpp).
export function scaledPixels(pixels, scale) {
  const exact = pixels * scale;
  return Math.sign(exact) * Math.round(Math.abs(exact));
}

// The bead as the program draws it at `scale`: at a whole scale the 32-pixel picture with each pixel a square, at
// any other its design drawn at its size there, as the desktop build's readout prints it.
export function beadAtScale(bead, scale) {
  if (Number.isInteger(scale)) return scaledUp(bead, scale);
  const [size, ...rows] = execFileSync(path.join(desktopDir, 'tests/e2e/korvelin_readout'), ['--bead', String(scale)],
    { encoding: 'utf8' }).trim().split('\n');
  const width = Number(size);
  const data = new Uint8Array(width * width * 4);
  rows.forEach((row, y) => row.split(' ').forEach((pixel, x) => {
    if (pixel === '-') return;
    const at = (y * width + x) * 4;
    data.set([0, 2, 4].map((from) => parseInt(pixel.slice(from, from + 2), 16)), at);
    data[at + 3] = 255;
  }));
  if (rows.length !== width) throw new Error(`the readout printed ${rows.length} rows of a bead of ${width}`);
  return { width, height: width, data };
}

// The largest share of the bead that the shot shows with the bead's box corner within `reach` pixels of `box`.
export function beadShareNear(shot, bead, box, reach) {
  let best = 0;
  for (let dy = -reach; dy <= reach; ++dy) {
    for (let dx = -reach; dx <= reach; ++dx) {
      best = Math.max(best, beadShare(shot, bead, { x: box.x + dx, y: box.y + dy }));
    }
  }
  return best;
}

// How many pixels differ in colour between two pictures of one size.
export function differingPixels(a, b) {
  if (a.width !== b.width || a.height !== b.height) {
    throw new Error(`the pictures differ in size: ${a.width}x${a.height} and ${b.width}x${b.height}`);
  }
  let differing = 0;
  for (let at = 0; at < a.data.length; at += 4) {
    if (a.data[at] !== b.data[at] || a.data[at + 1] !== b.data[at + 1] || a.data[at + 2] !== b.data[at + 2]) {
      ++differing;
    }
  }
  return differing;
}

// Share of the bead picture's opaque pixels that the shot shows exactly with the bead's box corner at `box`;
// pixels off the shot count as not shown.
export function beadShare(shot, bead, box) {
  let opaque = 0;
  let shown = 0;
  for (let y = 0; y < bead.height; ++y) {
    for (let x = 0; x < bead.width; ++x) {
      const from = (y * bead.width + x) * 4;
      if (bead.data[from + 3] === 0) continue;
      ++opaque;
      const sx = box.x + x;
      const sy = box.y + y;
      if (sx < 0 || sy < 0 || sx >= shot.width || sy >= shot.height) continue;
      const at = (sy * shot.width + sx) * 4;
      if (shot.data[at] === bead.data[from] && shot.data[at + 1] === bead.data[from + 1] &&
          shot.data[at + 2] === bead.data[from + 2]) {
        ++shown;
      }
    }
  }
  return shown / opaque;
}

// The box of every bead the picture shows whole but for slivers its neighbours cover: a box off by a single pixel
// shows well under half of the shaded glass. Only boxes whose centre pixel shows the bead's are tried.
export function findBeads(picture, bead) {
  const cx = bead.width >> 1;
  const cy = bead.height >> 1;
  const centre = (cy * bead.width + cx) * 4;
  const found = [];
  for (let y = -cy; y < picture.height - cy; ++y) {
    for (let x = -cx; x < picture.width - cx; ++x) {
      const at = ((y + cy) * picture.width + x + cx) * 4;
      if (picture.data[at] === bead.data[centre] && picture.data[at + 1] === bead.data[centre + 1] &&
          picture.data[at + 2] === bead.data[centre + 2] && beadShare(picture, bead, { x, y }) >= 0.6) {
        found.push({ x, y });
      }
    }
  }
  return found;
}

// A point of the bead's glass, as an offset in its box, that lies in no other bead's box (a press there takes
// this bead whatever the stacking), as far from the centre as such points go within its inner part, so that a
// lost grab offset would show.
export function grabPoint(boxes, box, bead) {
  const inOther = (x, y) => boxes.some((other) => other !== box &&
    x >= other.x && x < other.x + bead.width && y >= other.y && y < other.y + bead.height);
  let best = null;
  for (let y = 0; y < bead.height; ++y) {
    for (let x = 0; x < bead.width; ++x) {
      const distance = Math.hypot(x - bead.width / 2, y - bead.height / 2);
      if (distance > bead.width / 3 || bead.data[(y * bead.width + x) * 4 + 3] === 0 ||
          inOther(box.x + x, box.y + y)) {
        continue;
      }
      if (best === null || distance > best.distance) best = { x, y, distance };
    }
  }
  if (best === null) throw new Error(`no point of the bead at (${box.x}, ${box.y}) is its own`);
  return { x: best.x, y: best.y };
}

// Whether every pixel of the shot is the page's white.
export function allWhite(shot) {
  return shot.data.every((value, at) => at % 4 === 3 || value === 255);
}

// The X11 program's window a second after start, taken under a private Xvfb by the desktop build's tool.
export function x11RestPicture(browser) {
  const file = path.join(shotDir, 'x11_rest.png');
  mkdirSync(shotDir, { recursive: true });
  execFileSync(path.join(desktopDir, 'tests/e2e/korvelin_screenshot'), [path.join(desktopDir, 'korvelin'), file, '1000'],
    { stdio: ['ignore', 'inherit', 'inherit'], timeout: 30000 });
  return readPicture(browser, file);
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
