#!/usr/bin/env python3
"""The invitation page in a real browser: headless Chromium from file://.

One subject answers by keyboard at desktop width with a reload half-way, another
with the mouse at 360 x 740; both answers (the copied block and the saved file)
are imported by polvec-cli, and the data files, read back here byte by byte,
must hold the ratings given. The browser's log must show no request besides the
page itself. Exits 77 (skipped) when Chromium, its driver or Selenium is absent.

usage: check_remote_page.py POLVEC_CLI WORK_DIR
"""
import json, os, random, re, shutil, subprocess, sys, time

SKIP = 77
try:
    from selenium import webdriver
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.chrome.service import Service as ChromeService
except ImportError:
    print("python3-selenium is not installed: skipped"); sys.exit(SKIP)
CHROMIUM = shutil.which("chromium")
DRIVER = shutil.which("chromedriver")
if not CHROMIUM or not DRIVER:
    print("chromium or chromium-driver is not installed: skipped"); sys.exit(SKIP)

CLI, WORK = sys.argv[1], os.path.abspath(sys.argv[2])
shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(WORK)
ENV = dict(os.environ, XDG_DATA_HOME=os.path.join(WORK, "share"), LANG="C.UTF-8", LC_ALL="C.UTF-8")
KEY = b"quibog"
# Where 7 means the second pole of scale k (1..18): the keying of every screen.
SEVEN_IS_SECOND = [True, False, True, False, False, True, True, False, True,
                   False, True, False, True, True, False, False, True, False]
failures = []


def wait_for(condition, seconds=60):
    """Until the condition holds or the time is up; the check after it says what failed."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            if condition():
                return
        except Exception:  # the element may not be there yet
            pass
        time.sleep(0.1)


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED:", what)


def cli(*args, stdin=None):
    return subprocess.run([CLI, *args], env=ENV, input=stdin, capture_output=True, text=True, timeout=60)


def read_ratings(path):
    data = open(path, "rb").read()
    plain = bytes(b ^ KEY[i % len(KEY)] for i, b in enumerate(data))
    lines = plain.split(b"\r\n")
    return lines[:9], [[int(lines[9 + c][2 * k:2 * k + 2]) for k in range(18)] for c in range(32)]


def browser(width=None, height=None, downloads=None):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for flag in ("--headless=new", "--no-sandbox", "--disable-gpu", "--lang=ru", "--window-size=1280,900"):
        options.add_argument(flag)
    options.set_capability("goog:loggingPrefs", {"performance": "ALL"})
    driver = webdriver.Chrome(service=ChromeService(executable_path=DRIVER), options=options)
    if width:
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                               {"width": width, "height": height, "deviceScaleFactor": 2, "mobile": True})
    if downloads:
        driver.execute_cdp_cmd("Page.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads})
    return driver


def requests_made(driver, page_url):
    urls = []
    for entry in driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message["method"] == "Network.requestWillBeSent":
            urls.append(message["params"]["request"]["url"])
    return [u for u in urls if u != page_url]


def page_data(path):
    html = open(path, encoding="utf-8").read()
    return json.loads(re.search(r'<script type="application/json" id="invitation">(.*?)</script>', html, re.S).group(1)), html


def expected_stored(positions_by_concept):
    return [[positions_by_concept[c][k] if SEVEN_IS_SECOND[k] else 8 - positions_by_concept[c][k] for k in range(18)]
            for c in range(32)]


def import_and_compare(answer_path, output, given, code, name):
    result = cli("import", answer_path, "--output", output)
    check(result.returncode == 0, "import of %s: %s" % (answer_path, result.stderr.strip()))
    if result.returncode != 0:
        return
    header, ratings = read_ratings(output)
    check(header[1].decode("cp1251").rstrip() == code, "the code in the data file")
    check(header[2].decode("cp1251").rstrip() == name, "the name in the data file")
    check(ratings == expected_stored(given), "the saved ratings equal the ratings given (%s)" % code)
    again = cli("import", answer_path, "--output", output + ".again")
    check(again.returncode == 1 and "already imported" in again.stderr, "a replayed answer is refused: " + again.stderr)
    check(not os.path.exists(output + ".again"), "nothing written for a replayed answer")


rng = random.Random(25)

# 1. By keyboard at desktop width, shuffled order, a reload after page 16.
code, name = "RT01", "Петров Пётр Ильич"
page = os.path.join(WORK, code + ".html")
made = cli("invite", "--code", code, "--name", name, "--shuffle", "--out", page)
check(made.returncode == 0, "invite: " + made.stderr)
data, html = page_data(page)
check(name not in html and "Петров" not in html, "the name is not in the page")
check("http://" not in html and "https://" not in html, "the page names no web address")
url = "file://" + page
driver = browser()
try:
    driver.get(url)
    check(driver.title == "Polvec — " + code, "the title names the program and the code: " + driver.title)
    body = driver.find_element(By.TAG_NAME, "body")
    body.send_keys(Keys.ENTER)
    given = [[0] * 18 for _ in range(32)]
    for n in range(1, 33):
        counter = lambda: driver.find_element(By.ID, "counter").text
        if n == 17:
            # The draft is written on every answer; a person's reload comes a moment later.
            stored_page = lambda: driver.execute_script(
                "return JSON.parse(sessionStorage.getItem('polvec-answer-' + arguments[0])).page", data["id"])
            wait_for(lambda: stored_page() == 17, 30)
            time.sleep(1)
            driver.refresh()
            wait_for(lambda: counter() == "17 / 32", 60)
            if counter() != "17 / 32":
                print("after the reload: intro shown", driver.find_element(By.ID, "intro").is_displayed(),
                      "counter", repr(counter()), "stored page", stored_page())
            check(counter() == "17 / 32", "a reload resumes at page 17")
        wait_for(lambda: counter() == "%d / 32" % n, 60)
        check(counter() == "%d / 32" % n, "page counter %d" % n)
        concept = data["concepts"].index(driver.find_element(By.ID, "concept-name").text)
        check(concept + 1 == data["order"][n - 1], "page %d shows the concept of the order" % n)
        # The page's 18 answers typed in one go, each key to whatever has the focus.
        keys = ""
        for k in range(18):
            p = rng.randint(1, 7)
            given[concept][k] = p
            keys += str(p)
        ActionChains(driver).send_keys(keys).perform()
        check(driver.find_element(By.ID, "next").is_enabled(), "Next is enabled on a complete page")
        if n == 3:
            driver.save_screenshot(os.path.join(WORK, "desktop-concept.png"))
        driver.switch_to.active_element.send_keys(Keys.ENTER)
    # The answer is sealed by Web Crypto, which answers later: on a busy machine, seconds.
    wait_for(lambda: driver.find_element(By.ID, "answer").text.startswith("-----BEGIN"))
    answer = driver.find_element(By.ID, "answer").text
    check(answer.startswith("-----BEGIN POLVEC ANSWER-----"), "the answer block is shown")
    check(len(answer) <= 620, "the answer block is short (%d characters)" % len(answer))
    check(driver.find_element(By.ID, "save-answer").get_attribute("download") == code + ".answers", "download name")
    driver.save_screenshot(os.path.join(WORK, "desktop-closing.png"))
    extra = requests_made(driver, url)
    check(extra == [], "no request besides the page: %s" % extra)
finally:
    driver.quit()
answer_file = os.path.join(WORK, "copied.answers")
open(answer_file, "w").write(answer)
import_and_compare(answer_file, os.path.join(WORK, code + ".cry"), given, code, name)

# 2. By mouse at 360 x 740, the fixed order; the saved file.
code, name = "RT02", "Сидорова Анна"
page = os.path.join(WORK, code + ".html")
downloads = os.path.join(WORK, "downloads")
os.makedirs(downloads)
check(cli("invite", "--code", code, "--name", name, "--out", page).returncode == 0, "second invite")
data, _ = page_data(page)
url = "file://" + page
driver = browser(360, 740, downloads)
try:
    driver.get(url)
    driver.save_screenshot(os.path.join(WORK, "phone-intro.png"))
    driver.find_element(By.ID, "start").click()
    given = [[0] * 18 for _ in range(32)]
    for n in range(1, 33):
        concept = data["order"][n - 1] - 1
        check(driver.execute_script("return document.documentElement.scrollWidth") <= 360,
              "no sideways scrolling at 360 px on page %d" % n)
        sets = driver.find_elements(By.CSS_SELECTOR, "fieldset.scale")
        for k, fieldset in enumerate(sets):
            p = rng.randint(1, 7)
            given[concept][k] = p
            label = fieldset.find_elements(By.CSS_SELECTOR, ".points label")[p - 1]
            driver.execute_script("arguments[0].scrollIntoView({block: 'center'})", label)
            label.click()
        if n == 1:
            driver.execute_script("window.scrollTo(0, 0)")
            driver.save_screenshot(os.path.join(WORK, "phone-concept.png"))
        next_button = driver.find_element(By.ID, "next")
        driver.execute_script("arguments[0].scrollIntoView({block: 'center'})", next_button)
        next_button.click()
    wait_for(lambda: driver.find_element(By.ID, "answer").text.startswith("-----BEGIN"))
    driver.save_screenshot(os.path.join(WORK, "phone-closing.png"))
    driver.find_element(By.ID, "save-answer").click()
    saved = os.path.join(downloads, code + ".answers")
    wait_for(lambda: os.path.exists(saved))
    check(os.path.exists(saved), "the answer file was saved")
    extra = requests_made(driver, url)
    check(all(u.startswith("blob:file://") for u in extra), "no request besides the page and its download: %s" % extra)
finally:
    driver.quit()
if os.path.exists(saved):
    import_and_compare(saved, os.path.join(WORK, code + ".cry"), given, code, name)

print("%d failures" % len(failures))
sys.exit(1 if failures else 0)
