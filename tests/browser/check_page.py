#!/usr/bin/env python3
"""Opens a page written by pexor --html in headless Chromium and checks it.

Usage: check_page.py PAGE ROWS SCREENSHOT

PAGE must be complete and self-contained: no console error, no request beyond the
page itself, ROWS table rows, and a click on a column header sorts the rows by it.
Prints one line per failed check and exits 1 if there was any.
"""
import json
import os
import shutil
import sys
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By


def browser(profile):
    options = Options()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for argument in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--window-size=1100,900",
                     "--user-data-dir=" + profile):
        options.add_argument(argument)
    # The sandbox cannot start as root; any other user keeps it.
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    driver_path = shutil.which("chromedriver") or "/usr/bin/chromedriver"
    return webdriver.Chrome(service=Service(driver_path), options=options)


def open_offline(driver, url):
    """Opens url; what the browser did before the page (its start page) is not the page's."""
    driver.get("about:blank")
    driver.get_log("performance")
    driver.get_log("browser")
    driver.get(url)


def console_errors(driver):
    return ["console error: %s" % entry.get("message")
            for entry in driver.get_log("browser") if entry.get("level") == "SEVERE"]


def requests_sent(driver):
    """The parameters of every request the browser sent since the last look."""
    for entry in driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message.get("method") == "Network.requestWillBeSent":
            yield message["params"]


def column_values(driver, column):
    """The sort values of a column: a cell's data-v, else what it shows."""
    return driver.execute_script(
        "var column = arguments[0];"
        " return Array.prototype.map.call(document.querySelectorAll('#areas tbody tr'),"
        " function (row) { var cell = row.cells[column];"
        " return cell.dataset.v !== undefined ? cell.dataset.v : cell.textContent; });",
        column)


def main():
    page, rows_expected, screenshot = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    url = "file://" + os.path.abspath(page)
    failures = []
    profile = tempfile.mkdtemp(prefix="pexor-chromium-")
    driver = None
    try:
        driver = browser(profile)
        open_offline(driver, url)

        rows = driver.find_elements(By.CSS_SELECTOR, "#areas tbody tr")
        if len(rows) != rows_expected:
            failures.append("%d table rows, expected %d" % (len(rows), rows_expected))
        order = [row.get_attribute("data-i") for row in rows]
        if order != [str(i) for i in range(len(rows))]:
            failures.append("rows not in the report's order before any click")

        # Posts: the first click sorts ascending, the second descending.
        header = driver.find_element(By.XPATH, "//table[@id='areas']/thead//th[2]//button")
        header.click()
        posts = [int(v) for v in column_values(driver, 1)]
        if posts != sorted(posts):
            failures.append("a click on Posts did not sort ascending: %s" % posts)
        header.click()
        posts = [int(v) for v in column_values(driver, 1)]
        if posts != sorted(posts, reverse=True):
            failures.append("a second click on Posts did not sort descending: %s" % posts)
        # The title column sorts as text.
        driver.find_element(By.XPATH, "//table[@id='areas']/thead//th[1]//button").click()
        titles = column_values(driver, 0)
        if titles != sorted(titles):
            failures.append("a click on the title did not sort by title: %s" % titles)
        if [row.get_attribute("data-i") for row in
                driver.find_elements(By.CSS_SELECTOR, "#areas tbody tr")] == order:
            failures.append("the clicks left the rows in the report's order")

        driver.save_screenshot(screenshot)

        failures += console_errors(driver)
        for params in requests_sent(driver):
            requested = params["request"]["url"]
            from_page = params.get("documentURL") == url
            if (from_page and requested != url and not requested.startswith("data:")) or \
                    requested.split(":")[0] in ("http", "https", "ws", "wss", "ftp"):
                failures.append("network request: %s" % requested)
    finally:
        if driver is not None:
            driver.quit()
        shutil.rmtree(profile, ignore_errors=True)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
