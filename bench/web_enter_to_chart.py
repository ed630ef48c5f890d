#!/usr/bin/python3
"""Time from Enter in the expression field to the chart drawn, in headless Chromium:
the median of several runs for each expression, each in a fresh page (no kept results).

  bench/web_enter_to_chart.py build/web/kestro.html [RUNS] [EXPRESSION...]
"""
import pathlib
import statistics
import sys

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

MEASURE = """
const [text, done] = arguments;
const field = document.querySelector('#expressions input');
const ready = () => document.querySelector('#chart g.series');
const wait = (resolve) => {
  // The worker has started and compiled the core once a tiny text has been answered.
  field.value = '1';
  field.dispatchEvent(new Event('input'));
  const started = performance.now();
  field.dispatchEvent(new KeyboardEvent('keydown', {key: 'Enter', bubbles: true}));
  const poll = () => ready() ? resolve() : setTimeout(poll, 5);
  poll();
};
new Promise(wait).then(() => {
  document.getElementById('chart').textContent = '';
  field.value = text;
  field.dispatchEvent(new Event('input'));
  const start = performance.now();
  const observer = new MutationObserver(() => {
    if (!ready()) return;
    observer.disconnect();
    done(performance.now() - start);
  });
  observer.observe(document.getElementById('chart'), {childList: true, subtree: true});
  field.dispatchEvent(new KeyboardEvent('keydown', {key: 'Enter', bubbles: true}));
});
"""


def main():
    page = pathlib.Path(sys.argv[1]).resolve().as_uri()
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    texts = sys.argv[3:] or ["3d6", "1000d6"]
    options = webdriver.ChromeOptions()
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=1280,1000"):
        options.add_argument(argument)
    options.binary_location = "/usr/bin/chromium"
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.set_script_timeout(120)
    try:
        for text in texts:
            times = []
            for _ in range(runs):
                driver.get("about:blank")
                driver.get(page)
                times.append(driver.execute_async_script(MEASURE, text))
            print(f"{text}: median {statistics.median(times):.1f} ms, "
                  f"min {min(times):.1f} ms, max {max(times):.1f} ms over {runs} runs")
    finally:
        driver.quit()


if __name__ == "__main__":
    main()
