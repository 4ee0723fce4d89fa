#!/usr/bin/env python3
"""Draws a map file that "Save map..." wrote (GPX) over the coastlines, with GMT and GSHHG's
coastlines (Debian's gmt, gmt-gshhg-low and ghostscript; scripts/docs-pictures.sh installs them):
land and sea, coastlines and borders, each flight's track, the snaps as numbered points, the
departure and arrival airports of each flight (found by their codes in the flight's name, in the
airport table), the flight's name as the title, a latitude-longitude frame and a scale in
nautical miles. Without a flight the path through the snaps is drawn and each snap is labelled
with its position line.
  python3 tools/map_picture.py MAP.gpx OUT.png"""
import math
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

NS = {"g": "http://www.topografix.com/GPX/1/1"}
AIRPORTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "resources", "Airports.txt")
WIDTH_CM = 16
LAND, SEA, COAST, BORDER = "#efe9da", "#c9dcec", "#6f8294", "#b3a68c"
TRACK, SNAP, INK, AIRPORT = "#c0392b", "#f5a623", "#1f2d3d", "#1f4e79"
FLIGHT_NAME = re.compile(r"^(\S+) to (\S+), ")


def read_map(path):
    root = ET.parse(path).getroot()
    title = root.findtext("g:metadata/g:name", default="", namespaces=NS)
    snaps, times = [], []
    for wpt in root.findall("g:wpt", NS):
        desc = wpt.findtext("g:desc", default="", namespaces=NS).split("\n")[0]
        snaps.append((float(wpt.get("lat")), float(wpt.get("lon")), desc))
        times += [wpt.findtext("g:time", default="", namespaces=NS)] if wpt.find("g:time", NS) is not None else []
    tracks = []
    for trk in root.findall("g:trk", NS):
        points = [(float(p.get("lat")), float(p.get("lon"))) for p in trk.iter("{%s}trkpt" % NS["g"])]
        tracks.append((trk.findtext("g:name", default="", namespaces=NS), points))
    return title, snaps, tracks, times


def airport_table():
    table = {}
    with open(AIRPORTS, encoding="latin-1") as lines:
        for line in lines:
            fields = line.rstrip("\r\n").split("\t")
            if len(fields) == 4 and not line.startswith(";"):
                table[fields[0]] = (float(fields[1]), float(fields[2]), fields[3])
    return table


def covering_longitudes(longitudes):
    """The shortest arc of longitude holding them all, as (west, east) with east >= west,
    east possibly beyond 180 for an arc across the antimeridian."""
    ordered = sorted(longitudes)
    gaps = [(ordered[(i + 1) % len(ordered)] - ordered[i]) % 360 for i in range(len(ordered))]
    widest = max(range(len(gaps)), key=lambda i: gaps[i]) if len(ordered) > 1 else 0
    west = ordered[(widest + 1) % len(ordered)]
    east = west + (360 - gaps[widest] if len(ordered) > 1 else 0)
    return west, east


def nice_miles(miles):
    for step in (1000, 500, 250, 100, 50, 25, 10, 5, 2, 1):
        if step <= miles:
            return step
    return 1


def region(points):
    """The map's region (west, east, south, north) around the points, with a margin, widened to a
    landscape picture; and whether it is large enough for a cylindrical world projection."""
    lats = [lat for lat, _ in points]
    west, east = covering_longitudes([lon for _, lon in points])
    south, north = min(lats), max(lats)
    wide = east - west > 60 or north - south > 40
    margin_lon = max((east - west) * (0.12 if wide else 0.16), 20 if wide else 0.3)
    margin_lat = max((north - south) * 0.15, 12 if wide else 0.2)
    west, east = west - margin_lon, east + margin_lon
    south, north = max(south - margin_lat, -80), min(north + margin_lat, 84)
    if not wide:
        # Mercator near the middle latitude: a degree of longitude is cos(lat) of one of latitude.
        squeeze = math.cos(math.radians((south + north) / 2))
        across, down = (east - west) * squeeze, north - south
        if across < 1.5 * down:
            grow = (1.5 * down - across) / squeeze / 2
            west, east = west - grow, east + grow
        elif across > 1.9 * down:
            grow = (across / 1.9 - down) / 2
            south, north = south - grow, north + grow
    return (west, east, south, north), wide


def corner_away_from(points, bounds):
    """The corner of the map farthest from every point, for the scale."""
    west, east, south, north = bounds
    corners = {"BL": (south, west), "BR": (south, east), "TL": (north, west), "TR": (north, east)}

    def clearance(corner):
        lat, lon = corners[corner]
        return min(((lat - p[0]) / (north - south)) ** 2 + (((lon - p[1] + 180) % 360 - 180) / (east - west)) ** 2
                   for p in points)

    return max(("BL", "BR", "TL", "TR"), key=clearance)


def label_place(end, other):
    """Where an airport's label goes, as GMT's justification and offset: off the track, above
    or below the airport (on the side the flight does not leave it to) and running toward the
    other end so that it stays inside the map; beside it for a flight mostly north or south."""
    (lat, lon), (other_lat, other_lon) = end, other
    east = (other_lon - lon + 180) % 360 - 180 > 0  # the other end lies east
    across = abs((other_lon - lon + 180) % 360 - 180) * math.cos(math.radians(lat))
    if across >= abs(other_lat - lat):  # an east-west flight: above or below
        above = other_lat < lat
        justify = ("L" if east else "R") + ("B" if above else "T")
        return justify, "%s0.3c/%s0.4c" % ("-" if east else "", "" if above else "-")
    return ("RM", "-0.4c/0") if east else ("LM", "0.4c/0")  # a north-south flight: beside it


def map_title(name, snaps, flights, times):
    """The flight's name for a map of one flight; else the map's name, what it holds and its days."""
    if len(flights) == 1:
        return flights[0][0]

    def count(number, word):
        return f"{number} {word}{'' if number == 1 else 's'}"

    held = count(len(flights), "flight") if flights else count(len(snaps), "snap")
    days = sorted({time[:10] for time in times})
    return f"{name}: {held}" + (", " + days[0] + ("" if len(days) == 1 else " to " + days[-1]) if days else "")


def write_table(folder, name, rows):
    path = os.path.join(folder, name)
    with open(path, "w", encoding="utf-8") as out:
        for row in rows:
            out.write("\t".join(str(value) for value in row) + "\n")
    return path


def gmt(folder, *args, stdin=None):
    subprocess.run(["gmt", *args], input=stdin, text=True, check=True, cwd=folder,
                   env=dict(os.environ, GMT_TMPDIR=folder))


def main():
    gpx, out = sys.argv[1], os.path.abspath(sys.argv[2])
    title, snaps, tracks, times = read_map(gpx)
    flights = [(name, points) for name, points in tracks if FLIGHT_NAME.match(name)]
    table = airport_table()
    airports = []  # (lat, lon, label, where the label goes: GMT's justification and offset)
    for name, points in flights:
        departure, arrival = FLIGHT_NAME.match(name).groups()
        for code, end, other in ((departure, points[0], points[-1]), (arrival, points[-1], points[0])):
            if code in table and all(code != a[2].split(" ")[0] for a in airports):
                lat, lon, city = table[code]
                airports.append((lat, lon, f"{code} {city}", label_place(end, other)))
    title = map_title(title, snaps, flights, times)
    everything = [(lat, lon) for lat, lon, _ in snaps] + [p for _, pts in tracks for p in pts]
    everything += [(lat, lon) for lat, lon, _, _ in airports]
    if not everything:
        sys.exit("map_picture: no position in " + gpx)
    bounds, wide = region(everything)
    west, east, south, north = bounds
    span = east - west
    resolution = "c" if span > 60 else "l" if span > 15 else "i"
    with tempfile.TemporaryDirectory() as folder:
        # Miller's cylindrical projection for a large part of the globe, Mercator's for a region.
        projection = ("-JJ%.2f/%dc" if wide else "-JM%.2f/%dc") % ((west + east) / 2, WIDTH_CM)
        gmt(folder, "begin", os.path.splitext(out)[0], "png", "E150")
        gmt(folder, "set", "MAP_FRAME_TYPE", "fancy", "MAP_FRAME_WIDTH", "3p", "MAP_TITLE_OFFSET", "6p",
            "FONT_ANNOT_PRIMARY", "8p,Helvetica," + INK, "FONT_LABEL", "8p,Helvetica," + INK,
            "FONT_TITLE", "12p,Helvetica-Bold," + INK, "FORMAT_GEO_MAP", "ddd:mmF", "MAP_SCALE_HEIGHT", "4p")
        coast = ["coast", "-R%.4f/%.4f/%.4f/%.4f" % bounds, projection, "-D" + resolution,
                 "-A%d" % (5000 if wide else 20), "-G" + LAND, "-S" + SEA, "-W0.35p," + COAST,
                 "-N1/0.3p,%s,-" % BORDER, "-Baf", "-BWSne+t" + title]
        if not wide:
            middle_latitude = (south + north) / 2
            miles = nice_miles(span * 60 * math.cos(math.radians(middle_latitude)) / 4)
            corner = corner_away_from(everything, bounds)
            coast += ["-Lj%s+c%.2f+w%dn+f+lnm+o0.5c/0.5c" % (corner, middle_latitude, miles),
                      "-F+gwhite@25+p0.25p,%s+r2p" % COAST]
        gmt(folder, *coast)
        for _, points in tracks:
            path = write_table(folder, "track.txt", [(lon, lat) for lat, lon in points])
            gmt(folder, "plot", path, "-W3p,white@40")
            gmt(folder, "plot", path, "-W1.4p," + TRACK)
        if snaps:
            path = write_table(folder, "snaps.txt", [(lon, lat) for lat, lon, _ in snaps])
            gmt(folder, "plot", path, "-Sc0.42c", "-G" + SNAP, "-W0.6p," + INK)
            numbers = write_table(folder, "numbers.txt",
                                  [(lon, lat, number) for number, (lat, lon, _) in enumerate(snaps, 1)])
            gmt(folder, "text", numbers, "-F+f7p,Helvetica-Bold,%s+jCM" % INK)
            if not flights:
                # Each label on the side of the map's middle, so that it stays inside.
                middle = (west + east) / 2
                for lat, lon, desc in snaps:
                    left = (lon - west) % 360 + west > middle
                    gmt(folder, "text", "-F+f8p,Helvetica,%s+j%s" % (INK, "RM" if left else "LM"),
                        "-D%s0.35c/0" % ("-" if left else ""), "-Gwhite@30", "-C1.5p/1p",
                        stdin=f"{lon}\t{lat}\t{desc}\n")
        # An airport as a ring, round the snap taken there.
        if airports:
            path = write_table(folder, "airports.txt", [(lon, lat) for lat, lon, _, _ in airports])
            gmt(folder, "plot", path, "-Sc0.66c", "-W1.3p," + AIRPORT)
            for lat, lon, label, (justify, offset) in airports:
                gmt(folder, "text", "-F+f9p,Helvetica-Bold,%s+j%s" % (AIRPORT, justify), "-D" + offset,
                    "-Gwhite@30", "-C1.5p/1p", stdin=f"{lon}\t{lat}\t{label}\n")
        gmt(folder, "end")


if __name__ == "__main__":
    main()
