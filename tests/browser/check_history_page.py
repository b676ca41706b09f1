#!/usr/bin/python3
"""Loads a pexor-history page in headless chromium from file:// and checks that it
loads offline and draws its charts. Usage: check_history_page.py PAGE SCREENSHOT AREAS
Prints one line per failed check; exit status 0 when all hold."""
import json
import sys

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By


def main():
    page, screenshot, areas = sys.argv[1], sys.argv[2], int(sys.argv[3])
    options = webdriver.ChromeOptions()
    for flag in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                 "--window-size=800,1200", "--no-first-run", "--disable-extensions"):
        options.add_argument(flag)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    failures = []
    try:
        driver.get("file://" + page)
        requests = []
        for entry in driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message.get("method") == "Network.requestWillBeSent":
                requests.append(message["params"]["request"]["url"])
        outside = [url for url in requests if not url.startswith(("file:", "data:"))]
        if outside:
            failures.append("requests beyond the page: %s" % outside)
        errors = [e["message"] for e in driver.get_log("browser") if e["level"] == "SEVERE"]
        if errors:
            failures.append("console errors: %s" % errors)
        charts = driver.find_elements(By.CSS_SELECTOR, "svg.chart")
        if len(charts) != areas + 1:
            failures.append("%d charts for %d areas" % (len(charts), areas))
        for chart in charts:
            if chart.size["width"] < 100 or chart.size["height"] < 20:
                failures.append("a chart is not drawn: %s" % chart.size)
            bars = chart.find_elements(By.TAG_NAME, "rect")
            if not bars:
                failures.append("a chart has no bars")
        drawn = [bar for chart in charts for bar in chart.find_elements(By.TAG_NAME, "rect")
                 if bar.size["height"] > 0]
        if not drawn:
            failures.append("no bar has a height")
        articles = driver.find_elements(By.CSS_SELECTOR, "article.area")
        if len(articles) != areas:
            failures.append("%d area sections for %d areas" % (len(articles), areas))
        driver.save_screenshot(screenshot)
    finally:
        driver.quit()
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
