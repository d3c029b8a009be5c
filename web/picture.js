// The picture on the page: the largest of the picture's proportions that fits
// the space above the page's controls, whole, never cropped, drawn in device
// pixels so that the browser's zoom and the display's density are followed.
// Where it stands is the window's rule, asked of the program (scrivo_fit): a
// whole multiple of the 720x400 frame, each pixel a sharp square, when that
// is at least 90% as wide as the largest size; otherwise the largest size,
// drawn "sharp": the frame scaled up by a whole multiple with hard edges,
// then filtered down once, so that every picture pixel comes out the same
// width and the edges stay crisp (scaled straight down or up by a fraction,
// some columns would come out a pixel wider than others, or all blurred).
// Runs after page.js; the program's frames come through present().
(function () {
  'use strict';
  const page = Module.scrivoPage;
  const canvas = document.getElementById('screen');
  const area = document.getElementById('area');
  const context = canvas.getContext('2d', { alpha: false });
  // The program's frame, unscaled, and that frame scaled up for drawing sharp.
  const frame = document.createElement('canvas');
  const frameContext = frame.getContext('2d', { alpha: false });
  const enlarged = document.createElement('canvas');
  const enlargedContext = enlarged.getContext('2d', { alpha: false });
  let ready = false;   // the program's module can be asked
  let framed = false;  // a frame has come
  let space = null;    // the area in device pixels, as the browser measured it

  // {x, y, width, height, scale, whole}: where the picture stands in the area, in device pixels.
  page.fit = null;

  // The area in device pixels: as the browser measured it where it can (no rounding of ours), else
  // its CSS size times the ratio. A measure that disagrees with the CSS size is not taken: device
  // emulation (a phone in the developer tools, tests) leaves the emulated ratio out of it.
  function deviceSpace() {
    const ratio = window.devicePixelRatio || 1;
    const box = area.getBoundingClientRect();
    const width = Math.floor(box.width * ratio), height = Math.floor(box.height * ratio);
    const close = (a, b) => Math.abs(a - b) <= 2;
    if (space && close(space.width, width) && close(space.height, height)) return { width: space.width, height: space.height, ratio };
    return { width, height, ratio };
  }

  function draw() {
    const fit = page.fit;
    if (!fit || !framed) return;
    let source = frame;
    if (!fit.whole && fit.scale > 1) {
      const width = frame.width * fit.scale, height = frame.height * fit.scale;
      if (enlarged.width !== width || enlarged.height !== height) {
        enlarged.width = width;
        enlarged.height = height;
      }
      enlargedContext.imageSmoothingEnabled = false;
      enlargedContext.drawImage(frame, 0, 0, width, height);
      source = enlarged;
    }
    context.imageSmoothingEnabled = !fit.whole;
    context.imageSmoothingQuality = 'high';
    context.drawImage(source, 0, 0, fit.width, fit.height);
  }

  function layout() {
    if (!ready) return;
    const { width, height, ratio } = deviceSpace();
    const at = Module._scrivo_fit(width, height) >> 2;
    const [x, y, fitWidth, fitHeight, scale, whole] = Module.HEAP32.subarray(at, at + 6);
    page.fit = { x, y, width: fitWidth, height: fitHeight, scale, whole: whole === 1 };
    // Setting a canvas's size clears it, even to the same size.
    if (canvas.width !== fitWidth || canvas.height !== fitHeight) {
      canvas.width = fitWidth;
      canvas.height = fitHeight;
    }
    // Centred across, at the top of the space: on a phone held upright the keys stay near the picture.
    canvas.style.left = x / ratio + 'px';
    canvas.style.top = '0px';
    canvas.style.width = fitWidth / ratio + 'px';
    canvas.style.height = fitHeight / ratio + 'px';
    canvas.classList.toggle('whole', whole === 1);
    draw();
  }

  page.present = (pixels, width, height) => {
    if (frame.width !== width || frame.height !== height) {
      frame.width = width;
      frame.height = height;
    }
    frameContext.putImageData(new ImageData(pixels, width, height), 0, 0);
    framed = true;
    draw();
    if (page.test && page.test.onFrame) page.test.onFrame(frame);
  };
  // The frame as the program drew it, for tests that compare it with the window's pictures.
  if (page.test) page.test.frame = frame;

  page.onReady = () => {
    ready = true;
    layout();
  };

  if (window.ResizeObserver) {
    const observer = new ResizeObserver(entries => {
      const entry = entries[entries.length - 1];
      const box = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
      space = box ? { width: box.inlineSize, height: box.blockSize } : null;
      layout();
    });
    try {
      observer.observe(area, { box: 'device-pixel-content-box' });
    } catch (e) {
      observer.observe(area);  // a browser that measures in CSS pixels only
    }
  } else {
    window.addEventListener('resize', layout);
  }

  // The browser's zoom (Ctrl-+) and a move to a display of another density change the device pixel
  // ratio; a media query of the ratio now tells when it stops being true.
  function followRatio() {
    const query = window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    query.addEventListener('change', () => {
      followRatio();
      layout();
    }, { once: true });
  }
  followRatio();
})();
