// Figures for the web page in headless chromium (make bench-web), not a
// test: load to first frame (the banner), and the time from a keydown event
// to the frame it changes, for a highlight move and for a whole page.
//   node page_bench.mjs <page/index.html>
import { launch, openPage, settled } from './browser.mjs';

const [pageFile] = process.argv.slice(2);
const LOADS = 10, MOVES = 100, PAGES = 40;

const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = value => `${value.toFixed(2)} ms`;

// Milliseconds from each keydown to the next frame, measured in the page.
async function keyToFrame(page, keys) {
  await page.evaluate(() => {
    const t = window.scrivoTest;
    t.keyTimes = [];
    t.pending = null;
    window.addEventListener('keydown', () => { t.pending = performance.now(); }, { capture: true });
    const onFrame = t.onFrame.bind(t);
    t.onFrame = canvas => {
      onFrame(canvas);
      if (t.pending !== null) t.keyTimes.push(performance.now() - t.pending);
      t.pending = null;
    };
  });
  for (const key of keys) {
    await page.keyboard.press(key);
    await settled(page);
  }
  return page.evaluate(() => window.scrivoTest.keyTimes);
}

const chromium = await launch();
try {
  const loads = [];
  for (let i = 0; i < LOADS; ++i) {
    const { page } = await openPage(chromium.browser, pageFile);
    await page.waitForFunction(() => window.scrivoTest.frames > 0);
    const entry = await page.evaluate(() => performance.getEntriesByName('scrivo-first-frame')[0]?.startTime ?? null);
    loads.push(entry);
    await page.close();
  }
  console.log(`load to first frame: median ${ms(median(loads))}, range ${ms(Math.min(...loads))} - ${ms(Math.max(...loads))} over ${LOADS} loads`);

  const { page } = await openPage(chromium.browser, pageFile);
  await settled(page);
  const moves = await keyToFrame(page, Array.from({ length: MOVES }, (_, i) => (i % 2 ? 'ArrowUp' : 'ArrowDown')));
  console.log(`keydown to frame, highlight moved: median ${ms(median(moves))} over ${moves.length} keys`);
  const pages = await keyToFrame(page, Array.from({ length: PAGES }, (_, i) => (i % 2 ? 'PageUp' : 'PageDown')));
  console.log(`keydown to frame, whole page drawn: median ${ms(median(pages))} over ${pages.length} keys`);
  await page.close();
} finally {
  await chromium.close();
}
