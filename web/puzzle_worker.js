// The page's worker for today's puzzles (puzzle_worker.cpp): it posts one message, then ends.
'use strict';
var Module = {
  print: function () {},
  printErr: function (line) { console.warn('voxtangle puzzles: ' + line); },
  onAbort: function (what) { postMessage({ error: String(what) }); },
  postRun: [function () { close(); }],
};
importScripts('voxtangle-puzzles.js');
