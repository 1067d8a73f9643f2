// Prints the page's caption counts in headless Chromium, one a line, the ring at rest: the bench's page row.
// Usage: node bench/page_caption.mjs READOUTS; the web build and the desktop build as the page's tests find them.
import { launchChromium, openProgram, servePage, sleep } from '../tests/web/harness.mjs';

const readouts = Number(process.argv[2] ?? 4);
const server = await servePage();
const chromium = await launchChromium();
try {
  const { page, errors } = await openProgram(chromium.browser, server.url);
  // The title is polled; a readout is a change of it. The first one after the start may count a partial second.
  let last = await page.title();
  let seen = 0;
  const end = Date.now() + (readouts + 3) * 1500;
  while (seen <= readouts && Date.now() < end) {
    const title = await page.title();
    if (title !== last) {
      last = title;
      const count = /^Korvelin - ([0-9]+) fps$/.exec(title);
      if (count === null) throw new Error(`the title reads "${title}"`);
      if (seen > 0) console.log(count[1]);
      ++seen;
    }
    await sleep(20);
  }
  if (errors.length > 0) throw new Error(`the page reported: ${errors.join('; ')}`);
  if (seen <= readouts) throw new Error(`the caption changed ${seen} times`);
} finally {
  await chromium.close();
  await server.close();
}
