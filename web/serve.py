#!/usr/bin/env python3
"""Serves the browser build's page on 127.0.0.1 (gzip-compressed when the browser takes it,
as a web server in front of the page would), and prints its address.

    web/serve.py [--port N] [--dir build-web/page]

Port 0 (the default) picks a free one. Nothing is cached by the browser (each load gets
the files as they are), so a rebuild shows on the next reload."""
import argparse
import gzip
import http.server
import os
import sys
import threading

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
         ".data": "application/octet-stream", ".json": "application/json", ".png": "image/png"}


def make_handler(root):
    cache = {}
    lock = threading.Lock()

    def compressed(path, stat):
        key = (path, stat.st_mtime_ns, stat.st_size)
        with lock:
            if key not in cache:
                with open(path, "rb") as f:
                    cache[key] = gzip.compress(f.read(), compresslevel=6)
            return cache[key]

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, fmt, *args):
            if os.environ.get("VENOM_SERVE_LOG"):
                sys.stderr.write("serve: " + fmt % args + "\n")

        def do_GET(self):
            name = self.path.split("?", 1)[0].split("#", 1)[0]
            if name.endswith("/"):
                name += "index.html"
            path = os.path.realpath(os.path.join(root, name.lstrip("/")))
            if not path.startswith(root + os.sep) or not os.path.isfile(path):
                body = b"not found\n"
                self.send_response(404)
                self.send_header("Content-Type", "text/plain")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)
                return
            stat = os.stat(path)
            gz = "gzip" in self.headers.get("Accept-Encoding", "")
            if gz:
                body = compressed(path, stat)
            else:
                with open(path, "rb") as f:
                    body = f.read()
            self.send_response(200)
            self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1], "application/octet-stream"))
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Cache-Control", "no-store")
            if gz:
                self.send_header("Content-Encoding", "gzip")
            self.end_headers()
            self.wfile.write(body)

    return Handler


def start(root, port=0):
    """Starts the server in a thread; returns (server, address)."""
    root = os.path.realpath(root)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), make_handler(root))
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "http://127.0.0.1:%d/" % server.server_address[1]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--dir", default=os.path.join(here, "..", "build-web", "page"))
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.dir, "index.html")):
        sys.exit("serve: %s has no index.html; build the page first (scripts/run --web)" % args.dir)
    server, address = start(args.dir, args.port)
    print("venom is served at %s  (Ctrl+C stops)" % address, flush=True)
    try:
        threading.Event().wait()
    except KeyboardInterrupt:
        server.shutdown()


if __name__ == "__main__":
    main()
