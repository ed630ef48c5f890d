#!/usr/bin/python3
"""The web page in headless Chromium (Debian's chromium and chromium-driver, driven by
Debian's Selenium), checked against the native kestro-cli.

  tests/web/BrowserTest.py build/web/kestro.html build/ci/kestro-cli
"""
import csv
import io
import pathlib
import struct
import subprocess
import sys
import unittest
import urllib.parse
import zlib
from decimal import Decimal

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

PAGE = None
CLI = None
WAIT = 30


def cli(*arguments):
    return subprocess.run([CLI, "--color=never", *arguments], capture_output=True, text=True, check=False)


def report_statistics(text):
    """The statistics section of kestro-cli's report: [[name, value], ...]."""
    lines = cli(text).stdout.splitlines()
    start = lines.index("STATISTICS:") + 1
    rows = []
    for line in lines[start:]:
        if line.strip() == "":
            if rows:
                break
            continue
        name, _, value = line.partition(":")
        rows.append([name, value.strip()])
    return rows


def csv_rows(text):
    return list(csv.reader(io.StringIO(cli("--csv", text).stdout)))[1:]


def percent(share):
    """A share as the page's two-decimal percent, from kestro-cli's exact digits."""
    return (Decimal(share) * 100).quantize(Decimal("0.01"))


def png_pixels(data):
    """(width, height, rows of RGBA bytes) of an 8-bit RGBA or RGB PNG."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    position, chunks, header = 8, b"", None
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks += body
        position += 12 + length
    width, height, depth, colour_type = header[:4]
    assert depth == 8 and colour_type in (2, 6)
    size = 4 if colour_type == 6 else 3
    raw = zlib.decompress(chunks)
    stride = width * size
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - size] if i >= size else 0
            up = previous[i]
            corner = previous[i - size] if i >= size else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, size, rows


class Page(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        options = webdriver.ChromeOptions()
        for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=1280,1000"):
            options.add_argument(argument)
        options.binary_location = "/usr/bin/chromium"
        cls.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()

    def open(self, fragment=""):
        self.driver.get("about:blank")
        self.driver.get(PAGE + fragment)

    def wait_for(self, script, message):
        WebDriverWait(self.driver, WAIT).until(lambda d: d.execute_script(script), message)

    def series_bar_counts(self):
        return self.driver.execute_script(
            "return [...document.querySelectorAll('#chart g.series')].map(g => g.querySelectorAll('rect.bar').length)")

    def type_and_enter(self, text, index=0):
        field = self.driver.find_elements(By.CSS_SELECTOR, "#expressions input")[index]
        field.clear()
        field.send_keys(text, Keys.ENTER)

    def test_statistics_and_table_match_kestro_cli(self):
        self.open()
        self.wait_for("return !!window.document.querySelector('#expressions input')", "no expression field")
        for text in ("3d6", "drop(1d6,4,1,0)", "2d8kh1+3"):
            with self.subTest(text=text):
                self.type_and_enter(text)
                self.wait_for("return document.querySelectorAll('#statistics-table tbody tr').length > 0 && "
                              f"document.querySelector('#statistics-table thead').textContent.includes({text!r})",
                              "no statistics for " + text)
                statistics = self.driver.execute_script(
                    "return [...document.querySelectorAll('#statistics-table tbody tr')]"
                    ".map(r => [r.cells[0].textContent, r.cells[1].textContent])")
                self.assertEqual(statistics, report_statistics(text))
                rows = self.driver.execute_script(
                    "return [...document.querySelectorAll('table.outcomes tbody tr')].slice(0, 5)"
                    ".map(r => [...r.cells].map(c => c.textContent))")
                expected = csv_rows(text)[:5]
                self.assertEqual(len(rows), len(expected))
                for (value, exactly, at_least, at_most), (_, cli_value, *shares) in zip(rows, expected):
                    self.assertEqual(value, cli_value)
                    page = [Decimal(cell.rstrip("%")).quantize(Decimal("0.01")) for cell in (exactly, at_least, at_most)]
                    self.assertEqual(page, [percent(share) for share in shares])

    def test_a_shared_link_draws_every_series_in_its_view(self):
        texts = ["3d6", "2d8kh1+3", "drop(1d6,4,1,0)"]
        fragment = "#" + "&".join("e=" + urllib.parse.quote(text, safe="!*'()") for text in texts) + "&view=atleast"
        self.open(fragment)
        self.wait_for("return document.querySelectorAll('#chart g.series').length === 3", "three series")
        counts = self.series_bar_counts()
        self.assertEqual(counts, [len(csv_rows(text)) for text in texts])
        fields = self.driver.execute_script("return [...document.querySelectorAll('#expressions input')].map(i => i.value)")
        self.assertEqual(fields, texts)
        self.assertTrue(self.driver.execute_script("return document.querySelector('input[value=atleast]').checked"))
        # At least the lowest value is certain: the first bar of every series is full height.
        heights = self.driver.execute_script(
            "return [...document.querySelectorAll('#chart g.series')].map(g => g.querySelector('rect.bar').getAttribute('height'))")
        self.assertEqual(len(set(heights)), 1)
        # The page writes the same link back, one e= per expression.
        self.assertEqual(self.driver.execute_script("return location.hash"), fragment)

    def test_an_unreadable_text_shows_the_diagnostic(self):
        self.open()
        for text in ("3d", "2d6+(", "drop(1d6,4"):
            with self.subTest(text=text):
                self.type_and_enter(text)
                warning = cli(text).stderr.strip()
                self.assertTrue(warning.startswith("kestro-cli: warning: "), warning)
                message = warning.split(": ", 3)[-1]
                self.wait_for(f"return document.getElementById('diagnostic').textContent === {message!r}",
                              "no diagnostic for " + text)

    def test_a_long_computation_can_be_cancelled_or_replaced(self):
        self.open()
        self.type_and_enter("(1d256)d(1d256)")
        self.wait_for("return !document.getElementById('cancel').hidden", "no Cancel button")
        self.driver.find_element(By.ID, "cancel").click()
        self.wait_for("return document.getElementById('diagnostic').textContent === 'Cancelled.'", "not cancelled")
        self.type_and_enter("2d6")
        self.wait_for("return document.querySelectorAll('#chart rect.bar').length === 11", "2d6 after a cancel")
        # A new text replaces the one running.
        self.type_and_enter("(1d256)d(1d256)")
        self.wait_for("return !document.getElementById('cancel').hidden", "no Cancel button")
        self.type_and_enter("1d4")
        self.wait_for("return document.querySelectorAll('#chart rect.bar').length === 4 && "
                      "document.getElementById('cancel').hidden", "1d4 replacing a long computation")

    def exported(self, button):
        """The text of the file a button downloads, caught before the browser saves it."""
        self.driver.execute_script(
            "window.caught = null;"
            "HTMLAnchorElement.prototype.click = function () {"
            "  fetch(this.href).then(r => r.text()).then(t => { window.caught = [this.download, t]; }); };")
        self.driver.find_element(By.ID, button).click()
        self.wait_for("return window.caught !== null", "nothing exported by " + button)
        return self.driver.execute_script("return window.caught")

    def test_exports_are_kestro_clis_csv_and_svg_and_the_charts_png(self):
        texts = ["2d6", "drop(1d6,4,1,0)"]
        self.open("#" + "&".join("e=" + urllib.parse.quote(text, safe="") for text in texts) + "&view=atmost")
        self.wait_for("return document.querySelectorAll('#chart g.series').length === 2", "two series")
        name, text = self.exported("export-csv")
        self.assertEqual(name, "kestro-table.csv")
        self.assertEqual(text, cli("--csv", *texts).stdout)
        name, text = self.exported("export-svg")
        self.assertEqual(name, "kestro-chart.svg")
        self.assertEqual(text, cli("--svg", "--view=at-most", *texts).stdout)
        # The PNG is the chart as shown, at twice its size.
        self.driver.execute_script(
            "window.caught = null;"
            "HTMLAnchorElement.prototype.click = function () {"
            "  fetch(this.href).then(r => r.arrayBuffer()).then(b => {"
            "    window.caught = [this.download, Array.from(new Uint8Array(b))]; }); };")
        self.driver.find_element(By.ID, "export-png").click()
        self.wait_for("return window.caught !== null", "no PNG exported")
        name, data = self.driver.execute_script("return window.caught")
        self.assertEqual(name, "kestro-chart.png")
        width, height, size, rows = png_pixels(bytes(data))
        shown = self.driver.execute_script("const s = document.querySelector('#chart svg');"
                                           "return [+s.getAttribute('width'), +s.getAttribute('height')]")
        self.assertEqual([width, height], [2 * shown[0], 2 * shown[1]])
        colours = {row[x * size:x * size + 3] for row in rows[::7] for x in range(0, width, 7)}
        self.assertIn(bytes([0x00, 0x72, 0xB2]), colours)  # the first series' bars
        self.assertIn(bytes([0xD5, 0x5E, 0x00]), colours)  # and the second's

    def test_history_expressions_and_the_link_follow_the_page(self):
        self.open()
        self.type_and_enter("3d6")
        self.type_and_enter("2d8")
        field = self.driver.find_element(By.CSS_SELECTOR, "#expressions input")
        field.clear()
        recalled = []
        for key in (Keys.ARROW_UP, Keys.ARROW_UP, Keys.ARROW_DOWN, Keys.ARROW_DOWN):
            field.send_keys(key)
            recalled.append(field.get_attribute("value"))
        self.assertEqual(recalled, ["2d8", "3d6", "2d8", ""])
        field.send_keys("1d4", Keys.ENTER)
        self.driver.find_element(By.ID, "add").click()
        self.type_and_enter("1d6,2", index=1)
        self.wait_for("return document.querySelectorAll('#chart g.series').length === 2", "two series")
        self.driver.find_element(By.CSS_SELECTOR, "input[value=atleast]").click()
        self.wait_for("return location.hash === '#e=1d4&e=1d6%2C2&view=atleast'", "the link of two expressions")
        self.driver.find_element(By.CSS_SELECTOR, "button[aria-label='Remove expression 1']").click()
        self.wait_for("return document.querySelectorAll('#chart g.series').length === 1 && "
                      "location.hash === '#e=1d6%2C2&view=atleast'", "the link after a removal")
        # No more than eight expressions.
        for _ in range(10):
            if self.driver.find_element(By.ID, "add").is_enabled():
                self.driver.find_element(By.ID, "add").click()
        self.assertEqual(len(self.driver.find_elements(By.CSS_SELECTOR, "#expressions input")), 8)

    def test_the_chart_is_drawn_at_phone_and_desktop_widths(self):
        for width, height in ((390, 844), (1280, 900)):
            with self.subTest(width=width):
                self.driver.set_window_size(width, height)
                self.open("#e=3d6")
                self.wait_for("return document.querySelectorAll('#chart rect.bar').length === 16", "no chart")
                self.driver.execute_script("document.getElementById('chart').scrollIntoView()")
                box = self.driver.execute_script(
                    "const r = document.querySelector('#chart svg').getBoundingClientRect();"
                    "return [r.left, r.top, r.width, r.height, innerWidth]")
                left, top, chart_width, chart_height, inner = box
                self.assertGreaterEqual(left, 0)
                self.assertLessEqual(left + chart_width, inner + 0.5)  # no sideways scrolling
                self.assertGreater(chart_width, inner * 0.7)
                shot = self.driver.get_screenshot_as_png()
                (pathlib.Path(PAGE.replace("file://", "")).parent / f"screenshot-{width}.png").write_bytes(shot)
                w, h, size, rows = png_pixels(shot)
                scale = w / inner
                blue = 0
                for y in range(int(top * scale), min(h, int((top + chart_height) * scale))):
                    row = rows[y]
                    for x in range(int(left * scale), min(w, int((left + chart_width) * scale))):
                        r, g, b = row[x * size:x * size + 3]
                        blue += abs(r - 0x00) < 8 and abs(g - 0x72) < 8 and abs(b - 0xB2) < 8
                self.assertGreater(blue, 500, "the bars of 3d6 are not on the screenshot")
        self.driver.set_window_size(1280, 1000)


if __name__ == "__main__":
    PAGE = pathlib.Path(sys.argv[1]).resolve().as_uri()
    CLI = str(pathlib.Path(sys.argv[2]).resolve())
    unittest.main(argv=[sys.argv[0], "-v"])
