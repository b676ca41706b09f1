#!/usr/bin/env python3
"""Opens a page written by pexor-history --html in headless Chromium and checks it.

Usage: check_history_page.py PAGE AREAS SCREENSHOT

PAGE must load offline and draw its charts: no console error, no request beyond the
page itself, one chart for all areas and one per area, each with drawn bars.
Prints one line per failed check and exits 1 if there was any.
"""
import os
import shutil
import sys
import tempfile

from selenium.webdriver.common.by import By

# The same browser set-up and offline checks as the run page's.
from check_page import browser, console_errors, open_offline, requests_sent


def main():
    page, areas, screenshot = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    url = "file://" + os.path.abspath(page)
    failures = []
    profile = tempfile.mkdtemp(prefix="pexor-chromium-")
    driver = None
    try:
        driver = browser(profile)
        open_offline(driver, url)

        charts = driver.find_elements(By.CSS_SELECTOR, "svg.chart")
        if len(charts) != areas + 1:
            failures.append("%d charts for %d areas and their sum" % (len(charts), areas))
        for chart in charts:
            if chart.size["width"] < 100 or chart.size["height"] < 20:
                failures.append("a chart is not drawn: %s" % chart.size)
            if not chart.find_elements(By.TAG_NAME, "rect"):
                failures.append("a chart has no bars")
        if not [bar for chart in charts for bar in chart.find_elements(By.TAG_NAME, "rect")
                if bar.size["height"] > 0]:
            failures.append("no bar has a height")
        sections = driver.find_elements(By.CSS_SELECTOR, "article.area")
        if len(sections) != areas:
            failures.append("%d area sections for %d areas" % (len(sections), areas))
        driver.save_screenshot(screenshot)

        failures += console_errors(driver)
        for params in requests_sent(driver):
            requested = params["request"]["url"]
            if requested != url and not requested.startswith("data:"):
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
