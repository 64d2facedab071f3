#!/usr/bin/env python3
"""The sync check: two computers of one vault, each a HOME whose ~/.quillvane is a symbolic link
into a folder that its own Syncthing instance syncs with the other's, over 127.0.0.1 only.

    sync_check.py PEER [--root DIR] [--keep]

PEER is the sync_peer program (one computer's store actions). For each scenario the link is cut,
both computers change the vault, the link comes back, both sides merge, and both must then hold
the same entries, vaults and notes, with no conflict copy left and the entry digest intact.

Everything outward-facing in Syncthing is off: global and local discovery, relays, NAT traversal,
STUN, usage and crash reporting, upgrades. Each instance listens on 127.0.0.1 and knows the other
by its loopback address only.
"""
from __future__ import annotations

import argparse
import hashlib
import http.client
import json
import os
import re
import secrets
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import urllib.parse
import xml.etree.ElementTree as ET

FOLDER_ID = "quillvane"
POLL = 0.1
# What Syncthing keeps in a folder for itself, and its temporary files.
OWN_NAMES = {".stfolder", ".stignore", ".stversions"}
TEMP_NAME = re.compile(r"^(~syncthing~|\.syncthing\.).*\.tmp$")
CONFLICT_NAME = re.compile(r"\.sync-conflict-\d{8}-\d{6}-[A-Z0-9]{7}")


class CheckFailed(Exception):
    pass


def end_with_this_process():
    """In the child before exec: the kernel ends it when the check ends, however the check ends."""
    try:
        import ctypes
        ctypes.CDLL(None).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG
    except (OSError, AttributeError):
        pass


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def until(what, predicate, timeout):
    deadline = time.monotonic() + timeout
    while True:
        result = predicate()
        if result:
            return result
        if time.monotonic() > deadline:
            raise CheckFailed(f"timed out after {timeout} s waiting for {what}")
        time.sleep(POLL)


class Instance:
    """One Syncthing process with its own home, folder and loopback ports."""

    def __init__(self, name, root, folder):
        self.name, self.folder = name, folder
        self.home = os.path.join(root, f"syncthing-{name}")
        self.log_path = os.path.join(root, f"syncthing-{name}.log")
        self.gui_port, self.listen_port = free_port(), free_port()
        self.apikey = secrets.token_hex(16)
        self.device_id = None
        self.process = None

    def env(self):
        env = {k: v for k, v in os.environ.items() if "proxy" not in k.lower()}
        env.update(HOME=self.home, STNOUPGRADE="1", STNORESTART="1", STNODEFAULTFOLDER="1")
        return env

    def generate(self):
        os.makedirs(self.home, exist_ok=True)
        out = subprocess.run(["syncthing", "generate", f"--home={self.home}", "--no-default-folder"],
                             env=self.env(), capture_output=True, text=True, timeout=60)
        found = re.search(r"Device ID:\s*([A-Z0-9-]{63})", out.stdout + out.stderr)
        if out.returncode != 0 or not found:
            raise CheckFailed(f"syncthing generate ({self.name}) failed:\n{out.stdout}{out.stderr}")
        self.device_id = found.group(1)

    def configure(self, peer):
        """Writes config.xml: one shared folder, the peer at its loopback address, paused (the
        link is made by join()), and nothing that reaches beyond this machine."""
        path = os.path.join(self.home, "config.xml")
        tree = ET.parse(path)
        config = tree.getroot()
        defaults = config.find("defaults")
        for element in config.findall("device") + config.findall("folder"):
            config.remove(element)

        def device(instance, paused):
            element = ET.fromstring(ET.tostring(defaults.find("device")))
            element.set("id", instance.device_id)
            element.set("name", instance.name)
            for address in element.findall("address"):
                element.remove(address)
            ET.SubElement(element, "address").text = f"tcp://127.0.0.1:{instance.listen_port}"
            element.find("paused").text = "true" if paused else "false"
            element.find("autoAcceptFolders").text = "false"
            return element

        folder = ET.fromstring(ET.tostring(defaults.find("folder")))
        folder.attrib.update({"id": FOLDER_ID, "label": FOLDER_ID, "path": self.folder, "type": "sendreceive",
                              "rescanIntervalS": "2", "fsWatcherEnabled": "true", "fsWatcherDelayS": "1",
                              "ignorePerms": "false"})
        for element in folder.findall("device"):
            folder.remove(element)
        for instance in (self, peer):
            shared = ET.SubElement(folder, "device", {"id": instance.device_id, "introducedBy": ""})
            ET.SubElement(shared, "encryptionPassword").text = ""
        config.insert(0, folder)
        config.insert(1, device(self, False))
        config.insert(2, device(peer, True))

        gui = config.find("gui")
        gui.set("enabled", "true")
        gui.set("tls", "false")
        gui.find("address").text = f"127.0.0.1:{self.gui_port}"
        gui.find("apikey").text = self.apikey

        options = config.find("options")
        for name in ("listenAddress", "globalAnnounceServer"):
            for element in options.findall(name):
                options.remove(element)
        ET.SubElement(options, "listenAddress").text = f"tcp://127.0.0.1:{self.listen_port}"
        for name, value in {"globalAnnounceEnabled": "false", "localAnnounceEnabled": "false",
                            "relaysEnabled": "false", "natEnabled": "false", "startBrowser": "false",
                            "urAccepted": "-1", "urSeen": "3", "urURL": "http://127.0.0.1:9/",
                            "autoUpgradeIntervalH": "0", "releasesURL": "http://127.0.0.1:9/",
                            "crashReportingEnabled": "false", "crashReportingURL": "http://127.0.0.1:9/",
                            "stunKeepaliveStartS": "0", "stunServer": "", "announceLANAddresses": "false",
                            "reconnectionIntervalS": "5"}.items():
            for element in options.findall(name):
                options.remove(element)
            ET.SubElement(options, name).text = value
        tree.write(path, encoding="unicode")

    def start(self):
        log = open(self.log_path, "ab")
        self.process = subprocess.Popen(
            ["syncthing", "serve", "--no-browser", "--no-restart", "--no-upgrade", f"--home={self.home}"],
            stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT, env=self.env(),
            start_new_session=True, preexec_fn=end_with_this_process)
        log.close()

    def stop(self):
        """The instance ends through its API; its own process group is ended only when it will not."""
        if not self.process or self.process.poll() is not None:
            return
        try:
            self.call("POST", "/rest/system/shutdown")
            self.process.wait(20)
        except (OSError, CheckFailed, subprocess.TimeoutExpired):
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait(5)

    def call(self, method, path, http_timeout=30, **params):
        if self.process and self.process.poll() is not None:
            raise CheckFailed(f"syncthing {self.name} ended; see {self.log_path}")
        url = path + ("?" + urllib.parse.urlencode(params) if params else "")
        connection = http.client.HTTPConnection("127.0.0.1", self.gui_port, timeout=http_timeout)
        try:
            connection.request(method, url, headers={"X-API-Key": self.apikey, "Content-Length": "0"})
            response = connection.getresponse()
            body = response.read()
        except OSError as error:
            raise CheckFailed(f"{self.name}: {method} {url}: {error}") from None
        finally:
            connection.close()
        if response.status >= 300:
            raise CheckFailed(f"{self.name}: {method} {url}: HTTP {response.status} {body[:200]!r}")
        return json.loads(body) if body.strip() else None

    def up(self):
        try:
            return (self.call("GET", "/rest/system/ping", http_timeout=2) or {}).get("ping") == "pong"
        except CheckFailed:
            if self.process.poll() is not None:
                raise
            return False

    def last_event(self):
        events = self.call("GET", "/rest/events", since=0, limit=1, timeout=0) or []
        return events[-1]["id"] if events else 0

    def events_since(self, since, wait):
        """The events after `since`, waiting up to `wait` seconds for the first."""
        return self.call("GET", "/rest/events", http_timeout=wait + 10, since=since, timeout=wait) or []


class Pair:
    """Two instances sharing one folder; apart() cuts the link, join() restores it."""

    def __init__(self, root):
        self.root = root
        self.sides = {}
        for name in ("a", "b"):
            folder = os.path.join(root, name, "Sync")
            os.makedirs(os.path.join(folder, ".stfolder"), exist_ok=True)
            self.sides[name] = Instance(name, root, folder)
        a, b = self.sides["a"], self.sides["b"]
        for instance in (a, b):
            instance.generate()
        a.configure(b)
        b.configure(a)
        for instance in (a, b):
            instance.start()
        for instance in (a, b):
            until(f"syncthing {instance.name} to answer", instance.up, 60)
        self.check_offline()
        self.join()

    def close(self):
        for instance in self.sides.values():
            instance.stop()

    def check_offline(self):
        for instance in self.sides.values():
            options = instance.call("GET", "/rest/config/options")
            for key in ("globalAnnounceEnabled", "localAnnounceEnabled", "relaysEnabled", "natEnabled",
                        "crashReportingEnabled"):
                if options.get(key):
                    raise CheckFailed(f"{instance.name}: {key} is on")
            if options.get("urAccepted") != -1 or options.get("autoUpgradeIntervalH") != 0:
                raise CheckFailed(f"{instance.name}: usage reporting or upgrades are on")
            for device in instance.call("GET", "/rest/config/devices"):
                for address in device.get("addresses", []):
                    if not re.match(r"tcp://127\.0\.0\.1:\d+$", address):
                        raise CheckFailed(f"{instance.name}: a device address beyond this machine: {address}")

    def connected(self):
        for name, instance in self.sides.items():
            peer = self.other(name)
            state = instance.call("GET", "/rest/system/connections")["connections"].get(peer.device_id, {})
            if not state.get("connected"):
                return False
        return True

    def other(self, name):
        return self.sides["b" if name == "a" else "a"]

    def apart(self):
        for name, instance in self.sides.items():
            instance.call("POST", "/rest/system/pause", device=self.other(name).device_id)
        until("the link to go", lambda: not any(self._connected_either()), 30)

    def _connected_either(self):
        for name, instance in self.sides.items():
            state = instance.call("GET", "/rest/system/connections")["connections"].get(
                self.other(name).device_id, {})
            yield bool(state.get("connected"))

    def join(self):
        """A resumes first; once A has turned away B's dial (or 7 s passed) and A's redials have
        stopped, B resumes. Both dialling at once makes each wait on another connection for
        Syncthing's 20 s hello deadline."""
        a, b = self.sides["a"], self.sides["b"]
        since = a.last_event()
        a.call("POST", "/rest/system/resume", device=b.device_id)
        deadline = time.monotonic() + 7
        turned_away = False
        while not turned_away and time.monotonic() < deadline:
            for event in a.events_since(since, max(1, int(deadline - time.monotonic()))):
                since = max(since, event["id"])
                if event.get("type") == "DeviceDisconnected" and event["data"].get("id") == b.device_id:
                    turned_away = True
        quiet_until = time.monotonic() + 0.5
        while time.monotonic() < quiet_until:
            for event in a.call("GET", "/rest/events", since=since, timeout=0) or []:
                since = max(since, event["id"])
                if event.get("type") in ("DeviceConnected", "DeviceDisconnected"):
                    quiet_until = time.monotonic() + 0.5
            time.sleep(POLL)
        b.call("POST", "/rest/system/resume", device=a.device_id)
        until("the link to come back", self.connected, 60)

    def scan(self):
        for instance in self.sides.values():
            instance.call("POST", "/rest/db/scan", http_timeout=60, folder=FOLDER_ID)

    def listing(self, name):
        top = self.sides[name].folder
        files = {}
        for directory, subdirectories, names in os.walk(top):
            if directory == top:
                subdirectories[:] = [d for d in subdirectories if d not in OWN_NAMES]
            for file_name in names:
                if directory == top and file_name in OWN_NAMES:
                    continue
                if TEMP_NAME.match(file_name):
                    return None
                with open(os.path.join(directory, file_name), "rb") as f:
                    files[os.path.relpath(os.path.join(directory, file_name), top)] = hashlib.sha256(
                        f.read()).hexdigest()
        return files

    def _in_sync_now(self):
        if not self.connected():
            return None
        for name, instance in self.sides.items():
            status = instance.call("GET", "/rest/db/status", folder=FOLDER_ID)
            if status.get("state") != "idle" or status.get("needTotalItems") or status.get("pullErrors"):
                return None
            completion = instance.call("GET", "/rest/db/completion", folder=FOLDER_ID,
                                       device=self.other(name).device_id)
            if completion.get("completion") != 100 or completion.get("needItems") or completion.get("needDeletes"):
                return None
        a, b = self.listing("a"), self.listing("b")
        return json.dumps(a, sort_keys=True) if a is not None and a == b else None

    def wait_in_sync(self, timeout=90):
        """Both idle, each complete as the other sees it, the same bytes on both sides, and
        nothing changing for half a second."""
        self.scan()
        deadline = time.monotonic() + timeout
        seen, since = None, 0.0
        while time.monotonic() < deadline:
            now = self._in_sync_now()
            if now is not None and now == seen and time.monotonic() - since >= 0.5:
                return
            if now != seen:
                seen, since = now, time.monotonic()
            time.sleep(POLL)
        raise CheckFailed(f"not in sync after {timeout} s")

    def conflict_copies(self):
        return {name: sorted(f for f in (self.listing(name) or {}) if CONFLICT_NAME.search(f))
                for name in self.sides}


class Computer:
    """One side's HOME, its ~/.quillvane a link into the synced folder, driven through sync_peer."""

    def __init__(self, peer_program, root, name, synced):
        self.program, self.name = peer_program, name
        self.home = os.path.join(root, f"home-{name}")
        self.data = os.path.join(synced, "quillvane")
        os.makedirs(self.home, exist_ok=True)
        os.symlink(self.data, os.path.join(self.home, ".quillvane"))

    def run(self, *args, password="one", earlier=None, expect=0):
        stdin = password + "\n" + (earlier + "\n" if earlier else "")
        env = dict(os.environ, HOME=self.home, QT_QPA_PLATFORM="offscreen")
        out = subprocess.run([self.program, *args], input=stdin, capture_output=True, text=True, env=env,
                             timeout=120)
        if out.returncode != expect:
            raise CheckFailed(f"{self.name}: sync_peer {' '.join(args)} ended {out.returncode}: {out.stderr.strip()}")
        return out.stdout.strip()

    def dump(self, password="one"):
        return json.loads(self.run("dump", password=password))


def check(condition, message):
    if not condition:
        raise CheckFailed(message)


def sites(state):
    return {entry["site"]: entry for entry in state["entries"]}


def converge(pair, a, b, password="one", earlier=None):
    """The link comes back, A merges, then B, and both must hold the same vault."""
    pair.join()
    pair.wait_in_sync()
    arrived = pair.conflict_copies()
    check(arrived["a"] and arrived["a"] == arrived["b"], f"no conflict copy to merge came: {arrived}")
    notices = {"copies": ", ".join(sorted({CONFLICT_NAME.sub("", name) for name in arrived["a"]}))}
    for computer in (a, b):
        notices[computer.name] = computer.run("merge", password=password, earlier=earlier)
        pair.wait_in_sync()
    state_a, state_b = a.dump(password), b.dump(password)
    check(state_a == state_b, f"the two sides differ:\nA {state_a}\nB {state_b}")
    check(not state_a["copies"], f"conflict copies left: {state_a['copies']}")
    check(state_a["integrity"], "the entry file does not match its digest")
    copies = pair.conflict_copies()
    check(not copies["a"] and not copies["b"], f"conflict copies left in the folders: {copies}")
    return state_a, notices


def changes_apart(pair, *steps):
    pair.apart()
    for step in steps:
        step()
    pair.scan()


def a_second_later():
    """Change times are whole seconds: this makes the next change the later one."""
    time.sleep(1.1)


def scenarios(pair, a, b):
    """Each returns nothing and raises CheckFailed when the sides do not converge as they should."""

    def adds_on_both_sides():
        changes_apart(pair, lambda: a.run("add", "alpha.com", "ann", "pa"),
                      lambda: b.run("add", "beta.com", "bob", "pb"))
        state, notices = converge(pair, a, b)
        check({"alpha.com", "beta.com"} <= set(sites(state)), f"an add was lost: {sorted(sites(state))}")
        return notices

    def edits_of_different_fields():
        changes_apart(pair, lambda: a.run("edit", "alpha.com", "password", "from-a"),
                      lambda: b.run("edit", "alpha.com", "username", "from-b"))
        state, notices = converge(pair, a, b)
        entry = sites(state)["alpha.com"]
        check(entry["password"] == "from-a" and entry["username"] == "from-b",
              f"an edit of one field was lost: {entry['username']} / {entry['password']}")
        return notices

    def delete_here_edit_there():
        changes_apart(pair, lambda: b.run("edit", "alpha.com", "password", "edited-before"), a_second_later,
                      lambda: a.run("delete", "alpha.com"), lambda: a.run("delete", "beta.com"), a_second_later,
                      lambda: b.run("edit", "beta.com", "password", "edited-after"))
        state, notices = converge(pair, a, b)
        check("alpha.com" not in sites(state), "an entry deleted after its last edit came back")
        check(sites(state).get("beta.com", {}).get("password") == "edited-after",
              "an entry changed after its deletion was lost")
        return notices

    def notes_on_both_sides():
        changes_apart(pair, lambda: a.run("note", "00000000000000a1", "from a", "one"),
                      lambda: (b.run("note", "00000000000000b1", "from b", "two"), b.run("vault", "Work")))
        state, notices = converge(pair, a, b)
        check({n["title"] for n in state["notes"]} >= {"from a", "from b"}, f"a note was lost: {state['notes']}")
        check("Work" in {v["name"] for v in state["vaults"]}, "a vault was lost")
        return notices

    def password_change_on_one_side():
        changes_apart(pair, lambda: a.run("change-password", "two"),
                      lambda: (b.run("add", "gamma.com", "gil", "pg"), b.run("note", "00000000000000b2", "b2", "")))
        state, notices = converge(pair, a, b, password="two", earlier="one")
        check("gamma.com" in sites(state), "an entry saved under the earlier password was lost")
        check("b2" in {n["title"] for n in state["notes"]}, "a note saved under the earlier password was lost")
        b.run("dump", password="one", expect=2)
        return notices

    return [adds_on_both_sides, edits_of_different_fields, delete_here_edit_there, notes_on_both_sides,
            password_change_on_one_side]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("peer", help="the sync_peer program")
    parser.add_argument("--root", help="where the pair lives (default: a new temporary folder)")
    parser.add_argument("--keep", action="store_true", help="keep the folder afterwards")
    args = parser.parse_args()
    if not shutil.which("syncthing"):
        print("sync-check: syncthing is not installed", file=sys.stderr)
        return 1
    root = args.root or tempfile.mkdtemp(prefix="quillvane-sync-")
    started = time.monotonic()
    pair = None
    try:
        pair = Pair(root)
        a = Computer(os.path.abspath(args.peer), root, "a", pair.sides["a"].folder)
        b = Computer(os.path.abspath(args.peer), root, "b", pair.sides["b"].folder)
        os.makedirs(a.data, mode=0o700)  # the other side gets it from Syncthing
        a.run("init")
        pair.wait_in_sync()
        for scenario in scenarios(pair, a, b):
            t = time.monotonic()
            notices = scenario()
            shown = "; ".join(f"{side}: {text}" for side, text in notices.items() if text)
            print(f"sync-check: {scenario.__name__.replace('_', ' ')}: ok in {time.monotonic() - t:.1f} s  [{shown}]")
    except CheckFailed as failure:
        print(f"sync-check: FAILED: {failure}\n(the pair's folder: {root})", file=sys.stderr)
        args.keep = True
        return 1
    finally:
        if pair:
            pair.close()
        if not args.keep:
            shutil.rmtree(root, ignore_errors=True)
    print(f"sync-check: passed in {time.monotonic() - started:.0f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
