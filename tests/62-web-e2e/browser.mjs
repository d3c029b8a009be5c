// The page in Debian's headless chromium, driven by puppeteer-core: opened
// from file:// with no flag that loosens file access, a fresh profile each
// time, nothing downloaded.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';

// The node modules are installed into the build folder (run-test does it).
const modules = process.env.SCRIVO_NODE_MODULES;
if (!modules) throw new Error('SCRIVO_NODE_MODULES: the folder holding node_modules/puppeteer-core');
const puppeteer = createRequire(path.join(modules, 'package.json'))('puppeteer-core');

export const WIDTH = 720, HEIGHT = 400;

export async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'scrivo-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.SCRIVO_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--no-first-run', `--user-data-dir=${profile}`],
  });
  return {
    browser,
    async close() {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Opens the page (a file, or an http address) with the test switches set
// before any of its scripts runs: the blink held still (unless `blinking`),
// each frame counted (the first one kept as the status line's (row 23) middle
// pixel row), every key event's defaultPrevented noted. `errors` gathers what
// the page's error log shows: uncaught exceptions and rejections, and console
// errors (a file the browser refused to load among them).
export async function openPage(browser, pageFile, query = '', { blinking = false, viewport } = {}) {
  const page = await browser.newPage();
  await page.setViewport(viewport || { width: 1000, height: 600 });
  const errors = [];
  page.on('pageerror', e => errors.push(String(e)));
  page.on('console', m => { if (m.type() === 'error') errors.push(`console: ${m.text()}`); });
  await page.evaluateOnNewDocument(stillBlink => {
    window.scrivoTest = {
      stillBlink,
      idle: false,
      frames: 0,
      firstFrameStatusRow: null,
      prevented: {},
      onFrame(canvas) {
        ++this.frames;
        if (this.frames === 1) {
          performance.mark('scrivo-first-frame');
          this.firstFrameStatusRow = Array.from(canvas.getContext('2d').getImageData(0, 23 * 16 + 8, 720, 1).data);
        }
      },
    };
    // Runs after the page's own listener, which page.js adds first.
    window.addEventListener('DOMContentLoaded', () => {
      window.addEventListener('keydown', e => { window.scrivoTest.prevented[e.code] = e.defaultPrevented; });
    });
  }, !blinking);
  const url = (/^https?:/.test(pageFile) ? pageFile : pathToFileURL(pageFile).href) + query;
  await page.goto(url, { waitUntil: 'load' });
  return { page, errors };
}

// Waits until the program waits for a key with none queued.
export async function settled(page) {
  await page.waitForFunction(() => window.scrivoTest.idle && document.body.dataset.state === 'running',
                             { timeout: 10000, polling: 10 });
}

// The program's 720x400 pixels, unscaled, RGBA: the frame the page scales onto its canvas.
export async function picture(page) {
  const base64 = await page.evaluate(() => {
    const data = window.scrivoTest.frame.getContext('2d').getImageData(0, 0, 720, 400).data;
    let s = '';
    for (let i = 0; i < data.length; i += 0x8000) s += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return btoa(s);
  });
  return { width: WIDTH, height: HEIGHT, rgba: Buffer.from(base64, 'base64') };
}
