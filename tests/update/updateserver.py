#!/usr/bin/env python3
"""A download area on loopback for the internet update's tests.

Usage: updateserver.py ROOT CERT KEY

Serves the files under ROOT over HTTPS on 127.0.0.1 (a port the system chooses) and
answers on a second port over plain HTTP, then prints "PORTS <https> <http>" on one
line. A file may come with a sidecar "<file>.behaviour" whose first word makes the
server misbehave when that file is asked for:

  status500      answers 500
  stall          reads the request and sends nothing at all
  stall-headers  sends the headers with the length, then nothing
  cut            announces twice the length, sends the file, closes
  big-length     announces 10 GB, sends 64 KiB, then nothing
  endless        sends without a length until the client goes (64 MiB at most)
  redirect-http  redirects to the same path on the plain HTTP port
  trickle        sends the file in 256-byte pieces, one every 20 ms
  drip           sends the headers with the length, then one byte a second
  gzip           sends the file gzip-compressed when the client accepts that

Every wait ends when the client goes, and after 20 seconds at the latest. The server
ends when its standard input closes, so a test that dies takes it along.
"""

import gzip
import http.server
import os
import select
import socket
import ssl
import sys
import threading
import time
import urllib.parse

ROOT, CERT, KEY = sys.argv[1:4]
WAIT_LIMIT = 20.0
plain_port = 0


def wait_for_client_to_go(sock, limit=WAIT_LIMIT):
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        readable, _, _ = select.select([sock], [], [], 0.1)
        if readable:
            try:
                if not sock.recv(4096):
                    return
            except (OSError, ssl.SSLError):
                return


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        sys.stderr.write("%s %s\n" % (self.server.kind, format % args))

    def do_GET(self):
        path = os.path.normpath(urllib.parse.unquote(self.path.split("?", 1)[0])).lstrip("/")
        file = os.path.join(ROOT, path)
        if path.startswith("..") or not os.path.isfile(file) or file.endswith(".behaviour"):
            return self.answer(404, b"not found")
        with open(file, "rb") as f:
            body = f.read()
        behaviour = ""
        if os.path.isfile(file + ".behaviour"):
            with open(file + ".behaviour") as f:
                behaviour = (f.read().split() or [""])[0]
        if self.server.kind == "http":
            return self.answer(200, body)
        try:
            self.misbehave(behaviour, body)
        except (OSError, ssl.SSLError):
            pass
        self.close_connection = True

    def answer(self, code, body, length=None):
        self.send_response(code)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(body) if length is None else length))
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()

    def misbehave(self, behaviour, body):
        sock = self.connection
        if behaviour == "status500":
            self.answer(500, b"server error")
        elif behaviour == "stall":
            wait_for_client_to_go(sock)
        elif behaviour == "stall-headers":
            self.answer(200, b"", length=len(body))
            wait_for_client_to_go(sock)
        elif behaviour == "cut":
            self.answer(200, body, length=2 * len(body) + 1)
        elif behaviour == "big-length":
            self.answer(200, b"x" * 65536, length=10 * 1000 * 1000 * 1000)
            wait_for_client_to_go(sock)
        elif behaviour == "endless":
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Connection", "close")
            self.end_headers()
            block = b"y" * 65536
            for _ in range(1024):
                self.wfile.write(block)
            self.wfile.flush()
        elif behaviour == "redirect-http":
            self.send_response(302)
            self.send_header("Location", "http://127.0.0.1:%d/%s" % (plain_port, self.path.lstrip("/")))
            self.send_header("Content-Length", "0")
            self.end_headers()
            self.wfile.flush()
        elif behaviour == "trickle":
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.flush()
            for start in range(0, len(body), 256):
                self.wfile.write(body[start:start + 256])
                self.wfile.flush()
                time.sleep(0.02)
        elif behaviour == "drip":
            self.answer(200, b"", length=len(body))
            deadline = time.monotonic() + WAIT_LIMIT
            for byte in body:
                if time.monotonic() > deadline:
                    break
                self.wfile.write(bytes([byte]))
                self.wfile.flush()
                time.sleep(1.0)
        elif behaviour == "gzip" and "gzip" in self.headers.get("Accept-Encoding", ""):
            packed = gzip.compress(body)
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(len(packed)))
            self.end_headers()
            self.wfile.write(packed)
            self.wfile.flush()
        else:
            self.answer(200, body)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, kind, context=None):
        super().__init__(("127.0.0.1", 0), Handler)
        self.kind = kind
        self.context = context

    def get_request(self):
        sock, address = self.socket.accept()
        if self.context is not None:
            sock.settimeout(WAIT_LIMIT)
            try:
                sock = self.context.wrap_socket(sock, server_side=True)
            except (OSError, ssl.SSLError):
                sock.close()
                raise
        return sock, address


def main():
    global plain_port
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(CERT, KEY)
    secure = Server("https", context)
    plain = Server("http")
    plain_port = plain.server_address[1]
    for server in (secure, plain):
        threading.Thread(target=server.serve_forever, daemon=True).start()
    print("PORTS %d %d" % (secure.server_address[1], plain_port), flush=True)
    sys.stdin.read()
    os._exit(0)


if __name__ == "__main__":
    main()
