// The page's side of the game (put before the program by emcc --pre-js).
// - /save is an IndexedDB-backed folder: read back before the program starts, written
//   through when the program asks (after a save) and when the page is hidden or left.
// - Sound starts on the first touch, click or key: browsers keep an audio context
//   suspended until the player has done something on the page.
// - A hidden page pauses the game and saves, as losing the window's focus does.
// - window.venom: the game's state, times and messages, for the page and its tests.
var venom = window.venom = window.venom || {};
venom.times = venom.times || {};
venom.errors = venom.errors || [];
venom.report = null;
venom.persisted = 0;  // write-throughs finished
venom.state = function () {
  if (!Module.calledRun) return {};
  return JSON.parse(UTF8ToString(Module._venom_state()));
};
venom.audioState = function () {
  var sdl = Module.SDL2;
  return sdl && sdl.audioContext ? sdl.audioContext.state : "none";
};

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/save");
  FS.mount(IDBFS, {}, "/save");
  addRunDependency("venom-save");
  FS.syncfs(true, function (err) {
    if (err) venom.errors.push("reading the saved game failed: " + err);
    removeRunDependency("venom-save");
  });
});

var persisting = false, persistAgain = false;
Module.venomPersist = function () {
  if (persisting) { persistAgain = true; return; }
  persisting = true;
  FS.syncfs(false, function (err) {
    persisting = false;
    if (err) venom.errors.push("writing the saved game failed: " + err);
    else venom.persisted++;
    if (persistAgain) { persistAgain = false; Module.venomPersist(); }
  });
};
Module.venomSetReport = function (json) { venom.report = json; };
Module.venomSetError = function (message) {
  venom.errors.push(message);
  var box = document.getElementById("message");
  if (box) { box.textContent = message; box.style.display = "block"; }
};
Module.venomMark = function (name) {
  if (!(name in venom.times)) venom.times[name] = performance.now();
};

function unlockAudio() {
  var sdl = Module.SDL2;
  if (sdl && sdl.audioContext && sdl.audioContext.state !== "running") sdl.audioContext.resume();
}
["touchstart", "touchend", "mousedown", "keydown"].forEach(function (type) {
  window.addEventListener(type, unlockAudio, { capture: true, passive: true });
});

function pageHidden(hidden) {
  if (Module.calledRun) Module._venom_page_hidden(hidden ? 1 : 0);
}
document.addEventListener("visibilitychange", function () { pageHidden(document.visibilityState === "hidden"); });
window.addEventListener("pagehide", function () { pageHidden(true); });
window.addEventListener("pageshow", function (e) { if (e.persisted) pageHidden(false); });
