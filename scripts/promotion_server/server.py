#!/usr/bin/env python3
"""A local promotion server for development and tests (Python standard library only).

Serves the list, type and event endpoints the game's promotion client calls, with the list reply
taken from a fixture file (fixtures/NAME.json, served byte for byte) chosen by the current scenario,
and real PNG icons for any picture path. Hostile behaviour is chosen by the scenario (list replies)
or by the icon path (/hostile/KIND/NAME.png):

    error     404 with an HTML error page          html      200 with an HTML page (not a picture)
    redirect  302 to the same icon under /icons/   huge      a never-ending body, no length given
    stall     headers and a few bytes, then nothing until the server stops
    gate      the icon, once /_control/release has been called

Scenarios in code rather than files: huge-body (a 1 GiB list body), stall (list requests never
answered), http-500 (status 500 with a valid list), bad-utf8 (a name with invalid UTF-8 bytes).

Control (not logged): GET /_control/log (the requests so far, JSON), /_control/scenario?name=NAME,
/_control/release, /_control/stalled (connections held by a stall right now).

    python3 scripts/promotion_server/server.py --port 8080 [--scenario games]
    python3 scripts/promotion_server/server.py --port 8443 --tls-cert cert.pem --tls-key key.pem

The first line on standard output is "listening URL" once the port is open (--port 0 picks a free one).
"""

import argparse
import json
import os
import signal
import socket
import ssl
import struct
import sys
import threading
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit

HERE = os.path.dirname(os.path.abspath(__file__))
PICTURE_ENDINGS = (".png", ".jpg", ".jpeg")


def png_icon(name, size=150):
    """A square icon coloured after its name: a rounded tile with a light disc."""
    seed = zlib.crc32(name.encode("utf-8"))
    base = ((seed >> 16) & 0xFF, (seed >> 8) & 0xFF, seed & 0xFF)
    light = tuple(min(255, c + 90) for c in base)
    radius, corner = size * 0.3, size * 0.18
    rows = []
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            dx = max(corner - x, 0, x - (size - 1 - corner))
            dy = max(corner - y, 0, y - (size - 1 - corner))
            if dx * dx + dy * dy > corner * corner:
                row += b"\0\0\0\0"
                continue
            cx, cy = x - size / 2, y - size / 2
            colour = light if cx * cx + cy * cy < radius * radius else base
            row += bytes(colour) + b"\xff"
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows)))
            + chunk(b"IEND", b""))


class State:
    def __init__(self, scenario, fixtures):
        self.lock = threading.Lock()
        self.scenario = scenario
        self.fixtures = fixtures
        self.log = []
        self.gate = threading.Event()
        self.stopping = threading.Event()
        self.stalled = 0
        self.icons = {}

    def icon(self, name):
        with self.lock:
            if name not in self.icons:
                self.icons[name] = png_icon(name)
            return self.icons[name]


class Handler(BaseHTTPRequestHandler):
    server_version = "PromotionServer/1"
    state = None  # set by main

    def log_message(self, fmt, *args):  # quiet: tests read /_control/log instead
        pass

    def do_GET(self):
        self.route()

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        if length:
            self.rfile.read(length)
        self.route()

    # ---- Routing ----------------------------------------------------------------------------------

    def route(self):
        url = urlsplit(self.path)
        if url.path.startswith("/_control/"):
            return self.control(url)
        with self.state.lock:
            self.state.log.append({"method": self.command, "path": self.path})
        if url.path in ("/api/Promotion", "/api/MyAdRequestEvent"):
            return self.list_reply()
        if url.path in ("/api/MyAdShowEvent", "/api/MyAdClickEvent"):
            # Shaped like an empty list, so a client that read it as one would lose its list.
            return self.send(200, b'{"Code":200,"Data":[]}', "application/json")
        if url.path.startswith("/hostile/"):
            return self.hostile(url.path)
        if url.path.lower().endswith(PICTURE_ENDINGS):
            return self.send(200, self.state.icon(url.path.rsplit("/", 1)[-1]), "image/png")
        return self.send(404, b"<html><body>not found</body></html>", "text/html")

    def control(self, url):
        query = parse_qs(url.query)
        state = self.state
        if url.path == "/_control/log":
            with state.lock:
                body = json.dumps(state.log).encode()
            return self.send(200, body, "application/json")
        if url.path == "/_control/scenario":
            with state.lock:
                state.scenario = query.get("name", ["games"])[0]
            return self.send(200, b"ok", "text/plain")
        if url.path == "/_control/release":
            state.gate.set()
            return self.send(200, b"ok", "text/plain")
        if url.path == "/_control/stalled":
            with state.lock:
                body = str(state.stalled).encode()
            return self.send(200, body, "text/plain")
        return self.send(404, b"no such control", "text/plain")

    # ---- Replies ----------------------------------------------------------------------------------

    def send(self, status, body, kind, extra=()):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        for name, value in extra:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def stall(self):
        with self.state.lock:
            self.state.stalled += 1
        try:
            self.state.stopping.wait()
        finally:
            with self.state.lock:
                self.state.stalled -= 1

    def stream_forever(self, first):
        self.wfile.write(first)
        block = b"\0" * 65536
        try:
            while not self.state.stopping.is_set():
                self.wfile.write(block)
        except OSError:
            pass  # the client gave up, as it should

    def list_reply(self):
        with self.state.lock:
            scenario = self.state.scenario
        if scenario == "stall":
            return self.stall()
        if scenario == "huge-body":
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(1 << 30))
            self.end_headers()
            return self.stream_forever(b'{"Code":200,"Data":[')
        if scenario == "http-500":
            return self.send(500, self.fixture("games"), "application/json")
        if scenario == "bad-utf8":
            # A cut three-byte sequence in the Chinese half, a stray byte in the English half.
            body = (b'{"Code":200,"Data":[{"Name":"\xe4\xb8;Nail\xffSpa",'
                    b'"StoreUrl":"market://details?id=cn.quilvane.utf","ImgUrlSmall":"/icons/utf.png","SN":"3001"}]}')
            return self.send(200, body, "application/json")
        return self.send(200, self.fixture(scenario), "application/json")

    def fixture(self, name):
        path = os.path.join(self.state.fixtures, os.path.basename(name) + ".json")
        try:
            with open(path, "rb") as handle:
                return handle.read()
        except OSError:
            return b"no such fixture"

    def hostile(self, path):
        parts = path.split("/")
        kind, name = (parts[2], parts[-1]) if len(parts) >= 4 else ("", "")
        if kind == "error":
            return self.send(404, b"<html><body><h1>404 Not Found</h1></body></html>", "text/html")
        if kind == "html":
            return self.send(200, b"<html><body>Welcome!</body></html>", "image/png")
        if kind == "redirect":
            host = self.headers.get("Host", "127.0.0.1")
            scheme = "https" if isinstance(self.connection, ssl.SSLSocket) else "http"
            target = f"{scheme}://{host}/icons/{name}"
            return self.send(302, b"moved", "text/plain", [("Location", target)])
        if kind == "huge":
            self.send_response(200)
            self.send_header("Content-Type", "image/png")
            self.send_header("Connection", "close")
            self.end_headers()
            return self.stream_forever(self.state.icon(name)[:64])
        if kind == "stall":
            self.send_response(200)
            self.send_header("Content-Type", "image/png")
            self.send_header("Content-Length", "100000")
            self.end_headers()
            self.wfile.write(self.state.icon(name)[:16])
            self.wfile.flush()
            return self.stall()
        if kind == "gate":
            self.state.gate.wait()
            return self.send(200, self.state.icon(name), "image/png")
        return self.send(404, b"<html><body>no such hostile kind</body></html>", "text/html")


class Server(ThreadingHTTPServer):
    daemon_threads = True
    tls = None

    def handle_error(self, request, client_address):
        pass  # refused handshakes and clients that give up are part of the tests

    def get_request(self):
        connection, address = super().get_request()
        if self.tls is not None:
            # The handshake runs in the handler's thread, so a silent client holds up nobody else.
            connection = self.tls.wrap_socket(connection, server_side=True, do_handshake_on_connect=False)
        return connection, address


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--scenario", default="games")
    parser.add_argument("--fixtures", default=os.path.join(HERE, "fixtures"))
    parser.add_argument("--tls-cert")
    parser.add_argument("--tls-key")
    args = parser.parse_args()

    Handler.state = State(args.scenario, args.fixtures)
    server = Server((args.host, args.port), Handler)
    scheme = "http"
    if args.tls_cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.tls_cert, args.tls_key)
        server.tls = context
        scheme = "https"

    def stop(*_):
        Handler.state.stopping.set()
        os._exit(0)

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    host, port = server.server_address[:2]
    print(f"listening {scheme}://{host}:{port}", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
