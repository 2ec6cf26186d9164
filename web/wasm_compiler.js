// A worker of the page: compiles the game's WebAssembly as it downloads, off the page's thread
// (the page's own streaming compile decodes each arriving part on the page's thread, tens of
// milliseconds in one go), and hands the compiled module to the page, which only instantiates it.
'use strict';
WebAssembly.compileStreaming(fetch('voxtangle-web.wasm', { credentials: 'same-origin' })).then(
  function (module) { postMessage({ module: module }); },
  function (err) { postMessage({ error: String(err) }); });
