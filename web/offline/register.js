// Installs the page's service worker, which keeps the game's files so the page starts again without
// a network. Browsers give service workers only to secure pages (https, or this machine's own
// address): elsewhere the page plays as it is, online.
(function () {
  "use strict";
  if (!("serviceWorker" in navigator)) return;
  navigator.serviceWorker.register("service_worker.js").catch(function (error) {
    console.warn("voxtangle: the page will not start offline: " + error);
  });
})();
