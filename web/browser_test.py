#!/usr/bin/python3
"""The browser build, end to end in headless Chromium (SwiftShader's WebGL 2), driven through
chromium-driver (Selenium) against web/serve.py on 127.0.0.1. One browser and one profile
go through what a player does, in order:

  1. boot: the page reaches the main screen with no error in the console (times and the
     bytes it transferred are noted);
  2. the bot: ?autoplay=3&seed=5 plays three levels and its report is byte for byte the one
     the desktop program writes for --headless --autoplay --levels 3 --seed 5;
  3. saves: the page loaded again shows the level and money the bot left (IndexedDB);
  4. touch: a tap on Play, then a finger held and dragged right and left moves the runner
     right and left; sound runs after that first touch; the level plays to its end;
  5. a hidden page pauses the game and writes the save through;
  6. the free world: the home button opens a map and a drag moves the creature.

    web/browser_test.py --page build-web/page --venom build/venom --content content
                        [--figures FILE.json] [--shots DIR]

Prints one line per step and "N passed, N failed" at the end; exit status 0 when all passed.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import serve  # noqa: E402

from selenium import webdriver  # noqa: E402
from selenium.webdriver.chrome.options import Options  # noqa: E402
from selenium.webdriver.chrome.service import Service  # noqa: E402

WIDTH, HEIGHT = 540, 960  # CSS pixels of the emulated phone screen


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class Page:
    def __init__(self, profile):
        options = Options()
        for arg in ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                    "--user-data-dir=" + profile, "--window-size=%d,%d" % (WIDTH, HEIGHT),
                    "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                    "--no-first-run", "--disable-extensions"]:
            options.add_argument(arg)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")  # Chromium refuses to run as root with its sandbox
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        driver = shutil.which("chromedriver") or "/usr/bin/chromedriver"
        self.d = webdriver.Chrome(service=Service(driver), options=options)
        self.d.set_script_timeout(30)
        self.cdp("Emulation.setDeviceMetricsOverride",
                 {"width": WIDTH, "height": HEIGHT, "deviceScaleFactor": 1, "mobile": False})
        self.cdp("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 1})

    def cdp(self, command, params=None):
        return self.d.execute_cdp_cmd(command, params or {})

    def js(self, script, *args):
        return self.d.execute_script(script, *args)

    def open(self, url):
        self.d.get(url)

    def state(self):
        text = self.js("return window.venom && venom.state ? JSON.stringify(venom.state()) : '{}'")
        return json.loads(text)

    def wait(self, what, predicate, seconds):
        end = time.time() + seconds
        last = {}
        while time.time() < end:
            last = self.state()
            if predicate(last):
                return last
            errors = self.js("return window.venom ? venom.errors : []")
            check(not errors, "the page reported: %s" % errors)
            time.sleep(0.1)
        raise Failure("%s: not within %d s; last state %s" % (what, seconds, json.dumps(last)[:600]))

    def console_errors(self):
        return [e["message"] for e in self.d.get_log("browser") if e["level"] == "SEVERE"]

    def touch(self, kind, x=None, y=None):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1}]
        self.cdp("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def tap(self, x, y):
        self.touch("touchStart", x, y)
        time.sleep(0.15)
        self.touch("touchEnd")

    def drag(self, x0, y, x1, seconds, steps=12):
        for i in range(1, steps + 1):
            self.touch("touchMove", x0 + (x1 - x0) * i / steps, y)
            time.sleep(seconds / steps)

    def answer_panels(self, what, done, seconds, prefer=("Root/No", "Root/Other/No", "Root/Next", "Root/Close")):
        """Goes through the panels over the screen as a player would (declining offers,
        tapping Next) until done(state) holds."""
        end = time.time() + seconds
        s = {}
        while time.time() < end:
            s = self.state()
            if done(s):
                return s
            answers = s.get("answers", {})
            for suffix in prefer:
                hits = [k for k in answers if k.endswith("/" + suffix) and not k.startswith("MainPanel/")]
                if hits:
                    self.tap(*self.css(s, answers[hits[0]]))
                    time.sleep(0.4)
                    break
            else:
                time.sleep(0.2)
        raise Failure("%s: not within %d s; last state %s" % (what, seconds, json.dumps(s)[:600]))

    def css(self, state, point):
        """A point in drawable pixels (the state's) in CSS pixels of the page."""
        scale = WIDTH / state["screen"][0]
        return point[0] * scale, point[1] * scale

    def shot(self, folder, name):
        if folder:
            self.d.save_screenshot(os.path.join(folder, name))

    def quit(self):
        self.d.quit()


def desktop_report(venom, content, levels, seed):
    with tempfile.TemporaryDirectory() as save:
        report = os.path.join(save, "report.json")
        run = subprocess.run([venom, "--headless", "--autoplay", "--levels", str(levels), "--seed", str(seed),
                              "--report", report, "--save-dir", os.path.join(save, "s"), "--content-dir", content],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=300)
        check(run.returncode == 0, "the desktop bot failed (%d):\n%s" % (run.returncode, run.stdout[-2000:]))
        with open(report) as f:
            return f.read()


def first_difference(a, b):
    for n, (x, y) in enumerate(zip(a.splitlines(), b.splitlines()), 1):
        if x != y:
            return "line %d: browser %r, desktop %r" % (n, x, y)
    return "lengths %d and %d" % (len(a), len(b))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True)
    parser.add_argument("--venom", required=True)
    parser.add_argument("--content", required=True)
    parser.add_argument("--figures")
    parser.add_argument("--shots")
    args = parser.parse_args()
    check(os.path.isfile(os.path.join(args.page, "venom.wasm")), "%s has no venom.wasm: run web/build" % args.page)
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)

    # Two origins, so two save folders: the player's steps and the bot's fresh one.
    server, address = serve.start(args.page)
    bot_server, bot_address = serve.start(args.page)
    profile = tempfile.mkdtemp(prefix="venom-browser-")
    page = Page(profile)
    figures = {}
    results = []
    ctx = {}

    def step(name, body):
        started = time.time()
        try:
            body()
            results.append(True)
            print("ok   %s (%.1f s)" % (name, time.time() - started), flush=True)
        except Exception as e:  # one step's failure is reported and the next steps still run
            results.append(False)
            print("FAIL %s (%.1f s): %s" % (name, time.time() - started, e), flush=True)

    def boot():
        page.open(address)
        s = page.wait("the main screen", lambda s: s.get("mainScreen") and s.get("start"), 60)
        check(s["scene"] == "S1", "the main screen is in scene %s, not S1" % s["scene"])
        check(s["quality"] == "low", "SwiftShader should run in low quality, got %s (%s)" % (s["quality"], s["gpu"]))
        check("swiftshader" in s["gpu"].lower(), "the renderer string does not name SwiftShader: %s" % s["gpu"])
        check(s["screen"] == [WIDTH, HEIGHT], "the canvas is %s pixels, not the page's %dx%d" % (s["screen"], WIDTH, HEIGHT))
        time.sleep(0.5)
        errors = page.console_errors()
        check(not errors, "console errors: %s" % errors)
        times = page.js("return venom.times")
        figures["firstFrameMs"] = round(times["firstFrame"])
        figures["mainScreenMs"] = round(times["mainScreen"])
        figures["transferredBytes"] = page.js(
            "var n = performance.getEntriesByType('navigation')[0].transferSize;"
            "performance.getEntriesByType('resource').forEach(function (r) { n += r.transferSize; }); return n;")
        page.shot(args.shots, "browser-main.png")

    def bot():
        page.open(bot_address + "?autoplay=3&seed=5")
        s = page.wait("the bot's three levels", lambda s: s.get("report"), 240)
        ctx["saved"] = (s["level"], s["money"])
        check(s["level"] >= 3, "the bot left the saved level at %s" % s["level"])
        persisted = page.js("return venom.persisted")
        check(persisted > 0, "the bot's saves were never written through")
        expected = desktop_report(args.venom, args.content, 3, 5)
        figures["botReportIdentical"] = s["report"] == expected
        check(s["report"] == expected, "the browser's report differs from the desktop's: " +
              first_difference(s["report"], expected))

    def reload_keeps_save(url, key):
        def body():
            check(key in ctx, "needs the earlier step")
            page.open(url)
            s = page.wait("the main screen after a reload", lambda s: s.get("mainScreen"), 60)
            # Browsers keep sound off until the player touches the page.
            check(page.js("return venom.audioState()") != "running", "sound ran before any touch")
            check((s["level"], s["money"]) == ctx[key],
                  "after a reload level and money are %s, saved were %s" % ((s["level"], s["money"]), ctx[key]))
        return body

    def touch_play():
        # The tutorial may first point at an upgrade card: a player taps where the hand shows.
        end = time.time() + 40
        while True:
            s = page.answer_panels("the Play button", lambda s: s.get("start") and "LoadPanel" not in s["panels"], 30)
            hand = s.get("hand")
            target = hand if hand and hand != s.get("home") else s["start"]
            page.tap(*page.css(s, target))
            time.sleep(0.6)
            s = page.state()
            if s.get("runner") and not s.get("start"):
                break
            check(time.time() < end, "tapping Play (and the tutorial's hand) did not start the run; state %s" % json.dumps(s)[:600])
        page.wait("sound after the first touch", lambda _: page.js("return venom.audioState()") == "running", 10)
        x, y = WIDTH / 2, HEIGHT * 0.7
        page.touch("touchStart", x, y)
        time.sleep(0.6)
        before = page.state()["runner"]
        page.drag(x, y, x + 120, 0.8)
        time.sleep(0.3)
        right = page.state()["runner"]
        check(right[0] > before[0] + 0.3, "a drag right moved the runner from x %.2f to %.2f" % (before[0], right[0]))
        check(right[2] > before[2], "the held finger did not run the runner forward (z %.2f to %.2f)" % (before[2], right[2]))
        page.drag(x + 120, y, x - 60, 1.0)
        time.sleep(0.3)
        left = page.state()["runner"]
        check(left[0] < right[0] - 0.3, "a drag left moved the runner from x %.2f to %.2f" % (right[0], left[0]))
        page.drag(x - 60, y, x, 0.3, steps=3)
        page.shot(args.shots, "browser-run.png")
        # Frame times while running (requestAnimationFrame), for the figures.
        figures["runFrameMedianMs"] = round(page.d.execute_async_script("""
            var done = arguments[arguments.length - 1], t = [];
            function f(now) {
              t.push(now);
              if (t.length < 61) { requestAnimationFrame(f); return; }
              var d = [];
              for (var i = 1; i < t.length; i++) d.push(t[i] - t[i - 1]);
              d.sort(function (a, b) { return a - b; });
              done(d[d.length >> 1]);
            }
            requestAnimationFrame(f);"""), 1)
        # Hold on to the end; where the runner is held up (a trap, a wall of planks) a player
        # lifts the finger and steers to the other side.
        ended = lambda s: s.get("runnerStopped") or any(p != "MainPanel" for p in s.get("panels", []))
        end = time.time() + 180
        last_z, since = None, time.time()
        while True:
            s = page.state()
            if ended(s):
                break
            check(time.time() < end, "the level did not end within 180 s; last state %s" % json.dumps(s)[:600])
            z = s["runner"][2] if s.get("runner") else 0
            if last_z is None or z > last_z + 0.5:
                last_z, since = z, time.time()
            elif time.time() - since > 2.0:
                side = -1 if s["runner"][0] > 0 else 1
                page.touch("touchEnd")
                time.sleep(0.2)
                page.touch("touchStart", x, y)
                page.drag(x, y, x + side * 100, 0.5, steps=5)
                last_z, since = z, time.time()
            time.sleep(0.2)
        page.touch("touchEnd")
        s = page.answer_panels("the main screen after the level", lambda s: s.get("start") and len(s["panels"]) == 1, 60)
        ctx["played"] = (s["level"], s["money"])

    def hidden_page():
        before = page.js("return venom.persisted")
        page.js("Object.defineProperty(document, 'visibilityState', {configurable: true, get: function () { return 'hidden'; }});"
                "document.dispatchEvent(new Event('visibilitychange'));")
        s = page.state()
        check(s["paused"], "a hidden page did not pause the game")
        frames = s["frames"]
        time.sleep(0.5)
        check(page.state()["frames"] == frames, "the game ran frames while the page was hidden")
        page.wait("the save written through", lambda _: page.js("return venom.persisted") > before, 10)
        page.js("Object.defineProperty(document, 'visibilityState', {configurable: true, get: function () { return 'visible'; }});"
                "document.dispatchEvent(new Event('visibilitychange'));")
        page.wait("the game to go on", lambda s: not s["paused"] and s["frames"] > frames, 10)

    def free_world():
        page.open(bot_address)
        page.wait("the main screen", lambda s: s.get("mainScreen"), 60)
        s = page.answer_panels("the home button", lambda s: s.get("home") and s.get("start"), 30)
        page.tap(*page.css(s, s["home"]))
        s = page.wait("the free-world creature", lambda s: s.get("creature") and s.get("scene") != "S1", 60)
        time.sleep(1.5)  # the map's opening moments
        before = page.state()["creature"]
        x, y = WIDTH / 2, HEIGHT * 0.6
        page.touch("touchStart", x, y)
        page.drag(x, y, x + 100, 0.5)
        time.sleep(1.5)
        page.touch("touchEnd")
        after = page.state()["creature"]
        moved = ((after[0] - before[0]) ** 2 + (after[2] - before[2]) ** 2) ** 0.5
        check(moved > 1.0, "a drag moved the creature only %.2f (from %s to %s)" % (moved, before, after))
        page.shot(args.shots, "browser-free.png")
        errors = page.console_errors()
        check(not errors, "console errors: %s" % errors)

    try:
        step("boots to the main screen, no console error", boot)
        step("touch: Play, hold and drag steer the runner; sound; the level ends", touch_play)
        step("a hidden page pauses and saves", hidden_page)
        step("a reload keeps the level and money of the level played", reload_keeps_save(address, "played"))
        step("the bot plays 3 levels; report as on the desktop", bot)
        step("a reload keeps the bot's level and money", reload_keeps_save(bot_address, "saved"))
        step("the home button opens the free world; a drag moves the creature", free_world)
    finally:
        page.quit()
        server.shutdown()
        bot_server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    print("figures: " + json.dumps(figures, sort_keys=True))
    if args.figures:
        with open(args.figures, "w") as f:
            json.dump(figures, f, indent=2, sort_keys=True)
    passed = sum(results)
    print("%d passed, %d failed" % (passed, len(results) - passed))
    return 0 if passed == len(results) else 1


if __name__ == "__main__":
    sys.exit(main())
