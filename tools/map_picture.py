#!/usr/bin/env python3
"""Draws the points and the track of a GPX file that "Save map..." wrote onto a plain
latitude-longitude grid of the whole globe, with ImageMagick, for the README.
  python3 tools/map_picture.py MAP.gpx OUT.png"""
import subprocess
import sys
import xml.etree.ElementTree as ET

NS = {"g": "http://www.topografix.com/GPX/1/1"}
WIDTH, HEIGHT, MARGIN = 960, 480, 20
CONVERT = "/usr/bin/convert"  # ImageMagick's, not another convert earlier on PATH


def xy(lat, lon):
    x = MARGIN + (lon + 180.0) / 360.0 * (WIDTH - 2 * MARGIN)
    y = MARGIN + (90.0 - lat) / 180.0 * (HEIGHT - 2 * MARGIN)
    return x, y


def main():
    gpx, out = sys.argv[1], sys.argv[2]
    root = ET.parse(gpx).getroot()
    points = []
    for wpt in root.findall("g:wpt", NS):
        desc = wpt.findtext("g:desc", default="", namespaces=NS).split("\n")[0]
        points.append((float(wpt.get("lat")), float(wpt.get("lon")), wpt.findtext("g:name", namespaces=NS), desc))
    draw = ["-fill", "#dfe9f3", "-stroke", "#b8c8d8", "-strokewidth", "1"]
    args = [CONVERT, "-size", f"{WIDTH}x{HEIGHT}", "xc:#dfe9f3", "-font", "DejaVu-Sans", "-pointsize", "11"]
    for lon in range(-180, 181, 30):
        (x0, y0), (x1, y1) = xy(90, lon), xy(-90, lon)
        draw += ["-draw", f"line {x0:.1f},{y0:.1f} {x1:.1f},{y1:.1f}"]
    for lat in range(-90, 91, 30):
        (x0, y0), (x1, y1) = xy(lat, -180), xy(lat, 180)
        draw += ["-draw", f"line {x0:.1f},{y0:.1f} {x1:.1f},{y1:.1f}"]
    # The track in time order; a leg across the 180th meridian is drawn to both edges.
    draw += ["-stroke", "#c0392b", "-strokewidth", "2", "-fill", "none"]
    for (lat0, lon0, _, _), (lat1, lon1, _, _) in zip(points, points[1:]):
        if abs(lon1 - lon0) <= 180:
            (x0, y0), (x1, y1) = xy(lat0, lon0), xy(lat1, lon1)
            draw += ["-draw", f"line {x0:.1f},{y0:.1f} {x1:.1f},{y1:.1f}"]
        else:
            edge = 180 if lon0 > 0 else -180
            span = 360 - abs(lon1 - lon0)
            lat_edge = lat0 + (lat1 - lat0) * (abs(edge - lon0) / span if span else 0)
            for (la, lo), e in (((lat0, lon0), edge), ((lat1, lon1), -edge)):
                (x0, y0), (x1, y1) = xy(la, lo), xy(lat_edge, e)
                draw += ["-draw", f"line {x0:.1f},{y0:.1f} {x1:.1f},{y1:.1f}"]
    draw += ["-stroke", "#1f2d3d", "-strokewidth", "1", "-fill", "#f39c12"]
    for number, (lat, lon, name, desc) in enumerate(points, 1):
        x, y = xy(lat, lon)
        draw += ["-draw", f"circle {x:.1f},{y:.1f} {x + 5:.1f},{y:.1f}"]
    labels = ["-stroke", "none", "-fill", "#1f2d3d"]
    for number, (lat, lon, name, desc) in enumerate(points, 1):
        x, y = xy(lat, lon)
        lines = [f"{number}. {name}", desc]
        width = 6.6 * max(len(line) for line in lines)  # about the width of DejaVu Sans at 11 points
        tx = x + 9 if x + 9 + width < WIDTH - 4 else x - 9 - width
        for row, line in enumerate(lines):
            labels += ["-draw", f"text {tx:.0f},{y + 4 + 14 * row:.0f} '{line.replace(chr(39), '')}'"]
    subprocess.run(args + draw + labels + [out], check=True)


if __name__ == "__main__":
    main()
