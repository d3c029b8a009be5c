// The program's calls into the page (a library for the linker): present the
// picture, wait without using the processor, beep. The page's side is
// Module.scrivoPage, set up by page.js.
mergeInto(LibraryManager.library, {
  scrivo_js_present: function (rgba, width, height) {
    Module.scrivoPage.present(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height);
  },
  // Asyncify unwinds the program's stack here and rewinds it when the page
  // calls wakeUp: on the next key event, or after `ms` (-1: no time limit).
  scrivo_js_wait: function (ms) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.scrivoPage.wait(ms, wakeUp);
    });
  },
  scrivo_js_text: function (utf8) {
    Module.scrivoPage.text(UTF8ToString(utf8));
  },
  scrivo_js_showing: function (screen, name) {
    Module.scrivoPage.showing(screen, UTF8ToString(name));
  },
  scrivo_js_beep: function (hz, ms) {
    Module.scrivoPage.beep(hz, ms);
  },
});
