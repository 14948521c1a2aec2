#!/usr/bin/env python3
"""Serves the page folder: each file with its type, its gzip copy to browsers that take gzip, and headers
that make a browser ask again (cheaply, by ETag) rather than keep a file of an older build. The service
worker keeps the copy for offline play and quick later visits.

usage: serve.py PAGE_DIR [--bind ADDRESS] [--port N]
  ADDRESS 127.0.0.1 (the default) serves this machine only; 0.0.0.0 (or ::) every network it is on,
  for a tablet on the same network. Port 0 takes a free one. The first line printed is the page's address.
"""
import argparse
import email.utils
import http.server
import os
import socket
import subprocess
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".json": "application/json",
}


class PageHandler(http.server.SimpleHTTPRequestHandler):
    server_version = "nailspa-page"

    def list_directory(self, path):
        self.send_error(404)
        return None

    def send_head(self):
        if self.path.split("?", 1)[0] in ("/", ""):
            self.send_response(302)
            self.send_header("Location", "/nailspa.html")
            self.send_header("Content-Length", "0")
            self.end_headers()
            return None
        path = self.translate_path(self.path)  # never leaves the folder
        kind = TYPES.get(os.path.splitext(path)[1])
        if kind is None or not os.path.isfile(path):
            self.send_error(404)
            return None
        sent, encoding = path, None
        if "gzip" in self.headers.get("Accept-Encoding", "") and os.path.isfile(path + ".gz"):
            sent, encoding = path + ".gz", "gzip"
        f = open(sent, "rb")
        st = os.fstat(f.fileno())
        tag = '"%x-%x%s"' % (st.st_size, st.st_mtime_ns, "-gz" if encoding else "")
        if tag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            f.close()
            self.send_response(304)
            self.send_common(tag)
            self.end_headers()
            return None
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(st.st_size))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Last-Modified", email.utils.formatdate(st.st_mtime, usegmt=True))
        self.send_common(tag)
        self.end_headers()
        return f

    def send_common(self, tag):
        self.send_header("ETag", tag)
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("X-Content-Type-Options", "nosniff")

    def log_message(self, format, *args):
        pass  # a parent's terminal stays quiet; failures still come as errors

    def log_error(self, format, *args):
        sys.stderr.write("serve: %s\n" % (format % args))


def local_addresses():
    """This machine's IPv4 addresses on its networks (not the loopback)."""
    found = []
    try:
        out = subprocess.run(["ip", "-o", "-4", "addr", "show", "scope", "global"], capture_output=True,
                             text=True, check=True).stdout
        found = [line.split()[3].split("/")[0] for line in out.splitlines() if len(line.split()) > 3]
    except (OSError, subprocess.CalledProcessError):
        pass
    if not found:
        try:  # the address of the route out, without sending anything
            with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
                s.connect(("192.0.2.1", 9))
                found = [s.getsockname()[0]]
        except OSError:
            pass
    return found


def page_urls(bind, port):
    if bind in ("0.0.0.0", "::", ""):
        hosts = local_addresses() or [socket.gethostname()]
        return ["http://127.0.0.1:%d/nailspa.html" % port] + ["http://%s:%d/nailspa.html" % (h, port) for h in hosts]
    host = "[%s]" % bind if ":" in bind else bind
    return ["http://%s:%d/nailspa.html" % (host, port)]


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("page", help="the page folder (scripts/web.sh build prints it)")
    ap.add_argument("--bind", default="127.0.0.1", help="address to listen on (default 127.0.0.1)")
    ap.add_argument("--port", type=int, default=8765)
    args = ap.parse_args(argv)
    if not os.path.isfile(os.path.join(args.page, "nailspa.html")):
        print("serve: no page in %s" % args.page, file=sys.stderr)
        return 2

    class Server(http.server.ThreadingHTTPServer):
        address_family = socket.AF_INET6 if ":" in args.bind else socket.AF_INET
        daemon_threads = True

    handler = lambda *a, **k: PageHandler(*a, directory=os.path.abspath(args.page), **k)  # noqa: E731
    with Server((args.bind, args.port), handler) as server:
        urls = page_urls(args.bind, server.server_address[1])
        print(urls[0], flush=True)
        if len(urls) > 1:
            print("serve: on this network, open one of: " + "  ".join(urls[1:]), flush=True)
            print("serve: installing and offline play need HTTPS there (see README)", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
