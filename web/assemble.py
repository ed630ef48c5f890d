#!/usr/bin/env python3
"""Puts the page together: index.html with its style, script, worker, the core's
single-file module, the notation help and a few sample expressions, all in one file
that opens from disk as well as from any static host.

  web/assemble.py CORE_SINGLE_JS OUTPUT_HTML VERSION
"""
import base64
import json
import pathlib
import re
import sys

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent
EXAMPLE_COUNT = 12


def help_body():
    text = (ROOT / "resources/help/helpExpressions.html").read_text(encoding="utf-8")
    body = re.search(r"<body[^>]*>(.*)</body>", text, re.S).group(1)
    # The page has its own first heading; the help's sections sit one level below it.
    for level in (3, 2, 1):
        body = re.sub(rf"<(/?)h{level}\b", rf"<\1h{level + 1}", body)
    return body


def examples():
    lines = (ROOT / "resources/lists/Sample Expressions.txt").read_text(encoding="utf-8").splitlines()
    texts = [line.rstrip("\\").strip() for line in lines if line.strip()]
    return [text for text in texts if text][:EXAMPLE_COUNT]


def script_text(text):
    # Nothing inside a script element may close it.
    return text.replace("</script", "<\\/script")


def main():
    core_path, output_path, version = sys.argv[1:4]
    page = (HERE / "index.html").read_text(encoding="utf-8")
    parts = {
        "/*@STYLE@*/": (HERE / "style.css").read_text(encoding="utf-8"),
        "/*@EXAMPLES@*/": script_text(json.dumps(examples(), ensure_ascii=False)),
        "/*@CORE@*/": script_text(pathlib.Path(core_path).read_text(encoding="utf-8")),
        "/*@WORKER@*/": script_text((HERE / "worker.js").read_text(encoding="utf-8")),
        "/*@APP@*/": script_text((HERE / "app.js").read_text(encoding="utf-8")),
        "<!--@HELP@-->": help_body(),
        "@VERSION@": version,
        "@ICON@": "data:image/svg+xml;base64,"
        + base64.b64encode((ROOT / "resources/icons/KestroLogo.svg").read_bytes()).decode("ascii"),
    }
    for marker, text in parts.items():
        if marker not in page:
            sys.exit(f"assemble.py: {marker} is missing from index.html")
        page = page.replace(marker, text)
    output = pathlib.Path(output_path)
    output.parent.mkdir(parents=True, exist_ok=True)
    output.write_text(page, encoding="utf-8")


if __name__ == "__main__":
    main()
