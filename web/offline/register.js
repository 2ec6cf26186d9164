// Installs the page's service worker, which keeps the game's files so the page starts again without
// a network. Browsers give service workers only to secure pages (https, or this machine's own
// address): elsewhere the page plays as it is, online.
// The game's page (one with window.voxtangle) registers it once the game has drawn its first frame,
// so the worker takes the files the page has loaded from the browser's cache instead of competing
// with the page for them; any other page once it has loaded.
(function () {
  "use strict";
  if (!("serviceWorker" in navigator)) return;
  function register() {
    navigator.serviceWorker.register("service_worker.js").catch(function (error) {
      console.warn("voxtangle: the page will not start offline: " + error);
    });
  }
  window.addEventListener("load", function () {
    var game = window.voxtangle;
    if (game && !game.ready && !game.error) window.addEventListener("voxtangle-ready", register, { once: true });
    else register();
  });
})();
