#!/usr/bin/env python3
"""gpsbabel's reading of the maps that "Save map..." wrote under Wine while the stand-in X-Plane
flew its circuit around Schiphol at 120 knots (SnapMapTest.TheRecordedFlightIsTheMapsPath keeps
its GPX, its KML and the day's track file for this): in each map, one track whose points are the
recorded fixes in order, every one where the circuit puts the aircraft at its time, and the two
snaps as waypoints on the circuit.
    gpsbabel_flight.py <e2e_tests.exe>     (inside a Wine session)
"""
import csv
import math
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
from datetime import datetime, timezone

# The stand-in's circuit (tools/common/CircuitRoute.h): clockwise around the centre, radius 2 NM,
# in a plane of minutes of latitude and of longitude times the cosine of the centre's latitude.
CENTRE = (52.308052, 4.764167)
RADIUS_MILES = 2.0
KNOTS = 120.0
DEGREES_PER_SECOND = math.degrees(KNOTS / 3600.0 / RADIUS_MILES)
FEET = 0.3048
MONTHS = "jan feb mar apr may jun jul aug sep oct nov dec".split()

GPX = "{http://www.topografix.com/GPX/1/1}"


def fail(message):
    sys.exit(f"gpsbabel_flight: FAILED: {message}")


def seconds(iso):
    return datetime.strptime(iso, "%Y-%m-%dT%H:%M:%SZ").replace(tzinfo=timezone.utc).timestamp()


def on_circuit(latitude, longitude):
    """The distance from the centre in nautical miles and the bearing on the circuit in degrees."""
    north = (latitude - CENTRE[0]) * 60.0
    east = (longitude - CENTRE[1]) * 60.0 * math.cos(math.radians(CENTRE[0]))
    return math.hypot(north, east), math.degrees(math.atan2(east, north)) % 360.0


def phase(point):
    """Where on the circuit the aircraft started, as this point and its time tell: the same for
    every point of one flight round it."""
    _, bearing = on_circuit(point["lat"], point["lon"])
    return (bearing - DEGREES_PER_SECOND * point["time"]) % 360.0


def angle_between(a, b):
    return abs((a - b + 180.0) % 360.0 - 180.0)


def point(element):
    time = element.find(GPX + "time")
    ele = element.find(GPX + "ele")
    name = element.find(GPX + "name")
    return {
        "lat": float(element.get("lat")),
        "lon": float(element.get("lon")),
        "ele": float(ele.text) if ele is not None else None,
        "time": seconds(time.text) if time is not None else None,
        "name": name.text if name is not None else None,
    }


def read_back(path, kind):
    """gpsbabel's reading of the map, written back as its own GPX 1.1: the waypoints and the
    tracks (each its name and points)."""
    command = ["gpsbabel", "-w", "-t", "-i", kind, "-f", path, "-o", "gpx,gpxver=1.1", "-F", "-"]
    run = subprocess.run(command, capture_output=True, text=True)
    if run.returncode != 0 or run.stderr:
        fail(f"gpsbabel cannot read the {kind}: {run.stderr.strip()}")
    root = ElementTree.fromstring(run.stdout)
    waypoints = [point(w) for w in root.findall(GPX + "wpt")]
    tracks = [(track.findtext(GPX + "name"), [point(p) for p in track.iter(GPX + "trkpt")])
              for track in root.findall(GPX + "trk")]
    return waypoints, tracks


def read_track_file(path):
    with open(path, newline="", encoding="utf-8") as file:
        return [{"lat": float(row["latitude"]), "lon": float(row["longitude"]),
                 "ele": float(row["altitude_ft"]) * FEET, "time": seconds(row["time_utc"])}
                for row in csv.DictReader(file)]


def check_map(kind, waypoints, tracks, fixes, snaps):
    if len(tracks) != 1:
        fail(f"{kind}: {len(tracks)} tracks, not the one flight")
    name, points = tracks[0]
    if len(points) < 5:
        fail(f"{kind}: {len(points)} track points")
    if len(points) > len(fixes):
        fail(f"{kind}: {len(points)} track points, {len(fixes)} fixes recorded")
    # The fixes of the track file in their order, from the flight's first.
    for number, (got, fix) in enumerate(zip(points, fixes), 1):
        moved = max(abs(got["lat"] - fix["lat"]), abs(got["lon"] - fix["lon"]))
        climbed = abs(got["ele"] - fix["ele"]) if got["ele"] is not None else math.inf
        if got["time"] != fix["time"] or moved > 1e-6 or climbed > 0.01:
            fail(f"{kind}: track point {number} {got} is not the fix {fix}")
    start = datetime.fromtimestamp(points[0]["time"], timezone.utc)
    end = datetime.fromtimestamp(points[-1]["time"], timezone.utc)
    expected = f"EHAM to EHAM, {start:%Y-%m-%d %H:%M}-{end:%H:%M} UTC"
    if name != expected:
        fail(f"{kind}: the track is named '{name}', not '{expected}'")

    # Each where the circuit puts it: on the circle, and as far round it as its time says. A fix's
    # time is its second, the reading within it: up to a second's flight (about a degree) apart.
    started = phase(points[0])
    for number, got in enumerate(points, 1):
        distance, _ = on_circuit(got["lat"], got["lon"])
        if abs(distance - RADIUS_MILES) > 0.005:
            fail(f"{kind}: track point {number} is {distance:.4f} NM from the centre, not {RADIUS_MILES}")
        if angle_between(phase(got), started) > 1.2:
            fail(f"{kind}: track point {number} is {angle_between(phase(got), started):.2f} degrees round "
                 "the circuit from where its time puts it")

    # The snaps, in the order they were taken, on the circuit within the flight.
    if [w["name"] for w in waypoints] != snaps:
        fail(f"{kind}: the waypoints are {[w['name'] for w in waypoints]}, not the snaps {snaps}")
    for waypoint in waypoints:
        distance, _ = on_circuit(waypoint["lat"], waypoint["lon"])
        if abs(distance - RADIUS_MILES) > 0.005 or angle_between(phase(waypoint), started) > 1.2:
            fail(f"{kind}: the snap {waypoint['name']} {waypoint} is not on the circuit at its time")
        if waypoint["ele"] is None or abs(waypoint["ele"] - 3500 * FEET) > 0.01:
            fail(f"{kind}: the snap {waypoint['name']} is at {waypoint['ele']} m, not 3500 ft")
        if not fixes[0]["time"] <= waypoint["time"] <= fixes[-1]["time"]:
            fail(f"{kind}: the snap {waypoint['name']} was not taken during the flight")
    print(f"gpsbabel read the {kind}: one track '{name}' of {len(points)} points on the circuit, "
          f"{len(waypoints)} snaps as waypoints")
    return points


def main():
    tests = sys.argv[1]
    wine = os.environ.get("WINE64")
    if not wine:
        fail("run inside a Wine session (scripts/wine-session.sh)")
    with tempfile.TemporaryDirectory() as work:
        kept = os.path.join(work, "flight.gpx")
        environment = dict(os.environ, GLIMPSO_KEEP_FLIGHT="Z:" + kept.replace("/", "\\"))
        run = subprocess.run([wine, tests, "--gtest_filter=SnapMapTest.TheRecordedFlightIsTheMapsPath"],
                             env=environment, capture_output=True, text=True, errors="replace")
        if run.returncode != 0:
            print(run.stdout, run.stderr)
            fail("the map test failed")
        gpx, kml, track = kept, kept + ".kml", kept + ".csv"
        for path in (gpx, kml, track):
            if not os.path.getsize(path):
                fail(f"the map test kept no {os.path.basename(path)}")

        fixes = read_track_file(track)
        # The snaps' names as Glimpso numbers them ("Geo-2027-jan-2-001.jpg").
        day = datetime.fromtimestamp(fixes[0]["time"], timezone.utc)
        snaps = [f"Geo-{day.year}-{MONTHS[day.month - 1]}-{day.day}-00{number}.jpg" for number in (1, 2)]
        gpx_points = check_map("GPX", *read_back(gpx, "gpx"), fixes, snaps)
        kml_points = check_map("KML", *read_back(kml, "kml"), fixes, snaps)
        if len(kml_points) > len(gpx_points):
            fail("the KML, saved first, has more of the flight than the GPX")


if __name__ == "__main__":
    main()
