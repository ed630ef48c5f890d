#!/usr/bin/env python3
"""Renders KestroLogo.svg into the PNG sizes the desktop needs.

Only the Python standard library is used (xml, zlib, struct), so the PNGs can be
rebuilt on any machine: python3 render_icon.py [output-folder]. The renderer knows
just the SVG the icon is drawn with: opaque fills, <rect> with rx, <circle>, and
<path> with absolute M, L, C and Z, filled or stroked with round caps. Each pixel is
sampled on a 4 x 4 grid and the samples are averaged into colour and alpha.
"""

import os
import struct
import sys
import xml.etree.ElementTree as ET
import zlib

SIZES = (256, 128, 64, 48)
SUPERSAMPLE = 4
BEZIER_STEPS = 48
SVG_NS = "{http://www.w3.org/2000/svg}"


def parse_colour(text):
    text = text.strip().lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def parse_path(d):
    """Returns the path as a list of polylines (lists of points) and whether each is closed."""
    tokens = d.replace(",", " ").split()
    subpaths, current, closed = [], [], []
    i = 0
    while i < len(tokens):
        command = tokens[i]
        i += 1
        if command == "M":
            if current:
                subpaths.append(current)
                closed.append(False)
            current = [(float(tokens[i]), float(tokens[i + 1]))]
            i += 2
        elif command == "L":
            current.append((float(tokens[i]), float(tokens[i + 1])))
            i += 2
        elif command == "C":
            p0 = current[-1]
            p1, p2, p3 = [(float(tokens[i + k]), float(tokens[i + k + 1])) for k in (0, 2, 4)]
            i += 6
            for step in range(1, BEZIER_STEPS + 1):
                t = step / BEZIER_STEPS
                u = 1 - t
                current.append(tuple(u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * e
                                     for a, b, c, e in zip(p0, p1, p2, p3)))
        elif command == "Z":
            subpaths.append(current)
            closed.append(True)
            current = []
        else:
            raise ValueError("unsupported path command " + command)
    if current:
        subpaths.append(current)
        closed.append(False)
    return list(zip(subpaths, closed))


class Canvas:
    """A grid of samples, each holding the index of the colour painted last (0: nothing)."""

    def __init__(self, size):
        self.size = size
        self.n = size * SUPERSAMPLE
        self.scale = self.n / 256.0
        self.samples = bytearray(self.n * self.n)
        self.palette = [None]

    def colour_index(self, colour):
        if colour not in self.palette:
            self.palette.append(colour)
        return self.palette.index(colour)

    def centre(self, k):
        """User-space coordinate of the centre of sample row or column k."""
        return (k + 0.5) / self.scale

    def paint_where(self, index, box, inside):
        x0, y0, x1, y1 = box
        c0 = max(0, int(x0 * self.scale) - 1)
        c1 = min(self.n, int(x1 * self.scale) + 2)
        r0 = max(0, int(y0 * self.scale) - 1)
        r1 = min(self.n, int(y1 * self.scale) + 2)
        for row in range(r0, r1):
            y = self.centre(row)
            base = row * self.n
            for col in range(c0, c1):
                if inside(self.centre(col), y):
                    self.samples[base + col] = index

    def fill_polygon(self, points, colour):
        """Even-odd fill, one row of samples at a time."""
        index = self.colour_index(colour)
        edges = list(zip(points, points[1:] + points[:1]))
        for row in range(self.n):
            y = self.centre(row)
            crossings = sorted(ax + (y - ay) * (bx - ax) / (by - ay)
                               for (ax, ay), (bx, by) in edges
                               if (ay <= y < by) or (by <= y < ay))
            base = row * self.n
            for left, right in zip(crossings[0::2], crossings[1::2]):
                first = max(0, int(left * self.scale - 0.5) + 1)
                last = min(self.n - 1, int(right * self.scale - 0.5))
                for col in range(first, last + 1):
                    self.samples[base + col] = index

    def stroke_polyline(self, points, width, colour):
        """Round-capped, round-joined stroke: the union of capsules around the segments."""
        index = self.colour_index(colour)
        half = width / 2.0
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            dx, dy = bx - ax, by - ay
            length2 = dx * dx + dy * dy or 1e-12

            def inside(x, y, ax=ax, ay=ay, dx=dx, dy=dy, length2=length2):
                t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
                ex, ey = x - ax - t * dx, y - ay - t * dy
                return ex * ex + ey * ey <= half * half

            box = (min(ax, bx) - half, min(ay, by) - half, max(ax, bx) + half, max(ay, by) + half)
            self.paint_where(index, box, inside)

    def circle(self, cx, cy, r, colour):
        index = self.colour_index(colour)
        self.paint_where(index, (cx - r, cy - r, cx + r, cy + r),
                         lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r)

    def rounded_rect(self, x, y, w, h, rx, grow, colour):
        """The rectangle grown (or shrunk, for a negative grow) by grow on every side."""
        index = self.colour_index(colour)
        cx, cy = x + w / 2.0, y + h / 2.0
        hx, hy = w / 2.0 - rx, h / 2.0 - rx
        radius = rx + grow

        def inside(px, py):
            qx = max(abs(px - cx) - hx, 0.0)
            qy = max(abs(py - cy) - hy, 0.0)
            if qx == 0.0 and qy == 0.0:
                return max(abs(px - cx) - hx, abs(py - cy) - hy) <= radius
            return qx * qx + qy * qy <= radius * radius

        self.paint_where(index, (x - grow, y - grow, x + w + grow, y + h + grow), inside)

    def pixels(self):
        """RGBA rows: each pixel averages its samples; colour over the painted samples only."""
        count = SUPERSAMPLE * SUPERSAMPLE
        rows = []
        for py in range(self.size):
            row = bytearray()
            for px in range(self.size):
                painted, r, g, b = 0, 0, 0, 0
                for sy in range(SUPERSAMPLE):
                    base = (py * SUPERSAMPLE + sy) * self.n + px * SUPERSAMPLE
                    for index in self.samples[base:base + SUPERSAMPLE]:
                        if index:
                            cr, cg, cb = self.palette[index]
                            painted += 1
                            r, g, b = r + cr, g + cg, b + cb
                if painted:
                    row += bytes((round(r / painted), round(g / painted), round(b / painted),
                                  round(255 * painted / count)))
                else:
                    row += bytes(4)
            rows.append(bytes(row))
        return rows


def draw(svg_root, canvas):
    for element in svg_root.iter():
        tag = element.tag.replace(SVG_NS, "")
        fill = element.get("fill", "none")
        stroke = element.get("stroke", "none")
        width = float(element.get("stroke-width", "1"))
        if tag == "rect":
            x, y, w, h = (float(element.get(k)) for k in ("x", "y", "width", "height"))
            rx = float(element.get("rx", "0"))
            if stroke != "none":
                canvas.rounded_rect(x, y, w, h, rx, width / 2.0, parse_colour(stroke))
            if fill != "none":
                inset = -width / 2.0 if stroke != "none" else 0.0
                canvas.rounded_rect(x, y, w, h, rx, inset, parse_colour(fill))
        elif tag == "circle":
            canvas.circle(float(element.get("cx")), float(element.get("cy")), float(element.get("r")),
                          parse_colour(fill))
        elif tag == "path":
            for points, closed in parse_path(element.get("d")):
                if fill != "none":
                    canvas.fill_polygon(points, parse_colour(fill))
                if stroke != "none":
                    canvas.stroke_polyline(points + points[:1] if closed else points, width,
                                           parse_colour(stroke))


def write_png(path, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    height, width = len(rows), len(rows[0]) // 4
    raw = b"".join(b"\x00" + row for row in rows)
    png = (b"\x89PNG\r\n\x1a\n"
           + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(raw, 9))
           + chunk(b"IEND", b""))
    with open(path, "wb") as out:
        out.write(png)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else here
    root = ET.parse(os.path.join(here, "KestroLogo.svg")).getroot()
    for size in SIZES:
        canvas = Canvas(size)
        draw(root, canvas)
        write_png(os.path.join(out_dir, "KestroLogo-%d.png" % size), canvas.pixels())


if __name__ == "__main__":
    main()
