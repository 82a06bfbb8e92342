#!/usr/bin/env python3
"""Places each chapter's city on the world map's globe.

The globe (data/Skeletons/WorldMap/Earth.json) stops at "stop_n", facing longitude 10 n - 185,
seen from 20 degrees north; its radius is 400 reference pixels. For every chapter record whose
first city is listed below, this writes FrameEarth (the nearest stop to the city) and
potisionCountryX/Y (where the city then appears, from the globe's centre).

Run from the repository root: tools/world-map/place_cities.py
"""
import json
import math
import pathlib

RADIUS = 400
FACING_LATITUDE = 20.0

# City: (latitude, longitude) in degrees, north and east positive.
CITIES = {
    "Paris": (48.86, 2.35), "Rome": (41.90, 12.50), "Cairo": (30.04, 31.24),
    "Istanbul": (41.01, 28.98), "Dubai": (25.20, 55.27), "Mumbai": (19.08, 72.88),
    "Kathmandu": (27.72, 85.32), "Bangkok": (13.76, 100.50), "Hanoi": (21.03, 105.85),
    "Beijing": (39.90, 116.41), "Seoul": (37.57, 126.98), "Tokyo": (35.68, 139.69),
    "Sydney": (-33.87, 151.21), "Auckland": (-36.85, 174.76), "Honolulu": (21.31, -157.86),
    "San Francisco": (37.77, -122.42), "Mexico City": (19.43, -99.13), "Havana": (23.11, -82.37),
    "Lima": (-12.05, -77.04), "Rio de Janeiro": (-22.91, -43.17), "Buenos Aires": (-34.60, -58.38),
    "New York": (40.71, -74.01), "Reykjavik": (64.15, -21.94), "London": (51.51, -0.13),
    "Amsterdam": (52.37, 4.90), "Berlin": (52.52, 13.40), "Barcelona": (41.39, 2.17),
}


def stop_for(longitude):
    n = round((longitude + 185) / 10)
    return min(max(n, 1), 36)


def project(latitude, longitude, facing):
    phi, d, phi0 = math.radians(latitude), math.radians(longitude - facing), math.radians(FACING_LATITUDE)
    x = math.cos(phi) * math.sin(d)
    y = math.cos(phi0) * math.sin(phi) - math.sin(phi0) * math.cos(phi) * math.cos(d)
    return x * RADIUS, y * RADIUS


def main():
    folder = pathlib.Path("data/LevelResources/ChapterLevels")
    for path in sorted(folder.glob("ChapterLevel*.json")):
        record = json.loads(path.read_text(encoding="utf-8"))
        cities = record.get("ListCity") or []
        if not cities or cities[0] not in CITIES:
            print(f"{path.name}: no coordinates for {cities[:1]}, left alone")
            continue
        latitude, longitude = CITIES[cities[0]]
        stop = stop_for(longitude)
        x, y = project(latitude, longitude, 10 * stop - 185)
        record["FrameEarth"] = stop
        record["potisionCountryX"] = round(x, 1)
        record["potisionCountryY"] = round(y, 1)
        path.write_text(json.dumps(record, ensure_ascii=False, indent=2) + "\n", encoding="utf-8")
        print(f"{path.name}: {cities[0]} stop_{stop} ({x:.0f}, {y:.0f})")


if __name__ == "__main__":
    main()
