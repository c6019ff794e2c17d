#!/usr/bin/env python3
"""Installs the build into a scratch DESTDIR under the prefix /usr and checks
what a desktop needs: exactly the programs and data files we mean to ship, a
desktop entry and metainfo that the freedesktop validators accept, icons of the
sizes their folders claim, manual pages groff formats without a warning, and
installed programs that run."""
import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SKIP = 77  # ctest: a validator is missing on this machine

PROGRAMS = ["cribbage", "cribbage-host", "cribbage-count", "cribbage-tally"]
ICON_SIZES = [16, 32, 48, 64, 128, 256]


def expected_files(app_id):
    files = {f"usr/bin/{p}" for p in PROGRAMS}
    files |= {f"usr/share/man/man6/{p}.6" for p in PROGRAMS}
    files.add(f"usr/share/applications/{app_id}.desktop")
    files.add(f"usr/share/metainfo/{app_id}.metainfo.xml")
    files.add("usr/share/icons/hicolor/scalable/apps/cribbage.svg")
    files |= {f"usr/share/icons/hicolor/{s}x{s}/apps/cribbage.png" for s in ICON_SIZES}
    return files


class Checker:
    def __init__(self):
        self.failures = []

    def check(self, ok, what):
        if not ok:
            self.failures.append(what)
            print("FAIL:", what)
        return ok

    def run(self, cmd, what, env=None):
        r = subprocess.run(cmd, capture_output=True, text=True, env=env, timeout=60)
        self.check(r.returncode == 0, f"{what}: exit {r.returncode}\n{r.stdout}{r.stderr}")
        return r


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def desktop_entry(path):
    entry, section = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line.startswith("["):
                section = line
            elif "=" in line and section == "[Desktop Entry]":
                key, value = line.split("=", 1)
                entry[key] = value
    return entry


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cmake", required=True)
    ap.add_argument("--build", required=True)
    ap.add_argument("--app-id", required=True)
    ap.add_argument("--version", required=True)
    args = ap.parse_args()

    missing = [t for t in ("desktop-file-validate", "appstreamcli", "groff") if not shutil.which(t)]
    if missing:
        print("skipped: missing " + ", ".join(missing) + " (make deps installs them)")
        return SKIP

    c = Checker()
    with tempfile.TemporaryDirectory(prefix="cribbage-install-") as dest:
        env = dict(os.environ, DESTDIR=dest)
        if not c.check(subprocess.run([args.cmake, "--install", args.build, "--prefix", "/usr"],
                                      env=env, capture_output=True).returncode == 0,
                       "cmake --install"):
            return 1
        found = {os.path.relpath(os.path.join(d, f), dest)
                 for d, _, fs in os.walk(dest) for f in fs}
        want = expected_files(args.app_id)
        c.check(found == want, f"installed files: missing {sorted(want - found)}, "
                               f"unexpected {sorted(found - want)}")
        usr = os.path.join(dest, "usr")

        for p in PROGRAMS:
            path = os.path.join(usr, "bin", p)
            if c.check(os.access(path, os.X_OK), f"{p} is executable"):
                clean = {k: v for k, v in os.environ.items()
                         if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
                r = c.run([path, "--help"], f"installed {p} --help", env=clean)
                c.check(r.stdout.lower().startswith("usage:"), f"installed {p} --help prints usage")

        desktop = os.path.join(usr, "share/applications", args.app_id + ".desktop")
        c.run(["desktop-file-validate", desktop], "desktop-file-validate")
        entry = desktop_entry(desktop)
        for key, value in [("Type", "Application"), ("Exec", "cribbage"), ("Icon", "cribbage"),
                           ("Categories", "Game;CardGame;")]:
            c.check(entry.get(key) == value, f"desktop entry {key}={value}, not {entry.get(key)}")

        # validate-tree also checks that the metainfo's launchable entry is installed.
        c.run(["appstreamcli", "validate-tree", "--no-net", usr], "appstreamcli validate-tree")
        metainfo = os.path.join(usr, "share/metainfo", args.app_id + ".metainfo.xml")
        r = c.run(["appstreamcli", "validate", "--no-net", metainfo], "appstreamcli validate")
        c.check(not any(line.startswith(("E:", "W:")) for line in r.stdout.splitlines()),
                "metainfo has no errors or warnings")
        root = ET.parse(metainfo).getroot()
        c.check(root.findtext("id") == args.app_id, "metainfo id")
        c.check(root.findtext("launchable") == args.app_id + ".desktop", "metainfo launchable")
        c.check(root.find("content_rating") is not None, "metainfo content_rating")
        release = root.find("releases/release")
        c.check(release is not None and release.get("version") == args.version,
                f"newest release is {args.version}")

        icons = os.path.join(usr, "share/icons/hicolor")
        for s in ICON_SIZES:
            size = png_size(os.path.join(icons, f"{s}x{s}/apps/cribbage.png"))
            c.check(size == (s, s), f"{s}x{s} icon is {size}")
        svg = ET.parse(os.path.join(icons, "scalable/apps/cribbage.svg")).getroot()
        c.check(svg.tag == "{http://www.w3.org/2000/svg}svg", "scalable icon is SVG")

        for p in PROGRAMS:
            page = os.path.join(usr, "share/man/man6", p + ".6")
            r = subprocess.run(["groff", "-man", "-Tutf8", "-ww", "-z", page],
                               capture_output=True, text=True,
                               env=dict(os.environ, LC_ALL="C.UTF-8"))
            c.check(r.returncode == 0 and not r.stderr, f"groff warns on {p}.6: {r.stderr}")
            with open(page, encoding="utf-8") as f:
                text = f.read()
            c.check(f'"cribbage {args.version}"' in text, f"{p}.6 names version {args.version}")
            c.check(f"\n{p.replace('-', chr(92) + '-')} \\- " in text, f"{p}.6 NAME line")

    print("FAILED" if c.failures else "ok", f"({len(c.failures)} failures)")
    return 1 if c.failures else 0


if __name__ == "__main__":
    sys.exit(main())
