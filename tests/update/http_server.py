#!/usr/bin/env python3
"""A loopback HTTP(S) server for the update tests: answers POST and GET on any path with the text of --reply
(for /web/product/updates2.pl; every other path gets "ok"), and appends each request as one JSON line
(method, path, body) to --log. Writes its port to --port-file once it listens. --reply-size N answers N bytes of
"x" instead, streamed (with their Content-Length, or with --no-length none: the end of the reply is the end of the
connection)."""
import argparse, os, json, ssl
from http.server import BaseHTTPRequestHandler, HTTPServer

p = argparse.ArgumentParser()
p.add_argument("--port-file", required=True)
p.add_argument("--log", required=True)
p.add_argument("--reply", default="")
p.add_argument("--cert")
p.add_argument("--key")
p.add_argument("--reply-size", type=int, default=0)
p.add_argument("--no-length", action="store_true")
a = p.parse_args()


def _exit_with_parent():
    # The test that started this server may die without stopping it: leave with it.
    import threading, time
    parent = os.getppid()

    def watch():
        while os.getppid() == parent:
            time.sleep(0.5)
        os._exit(0)

    threading.Thread(target=watch, daemon=True).start()


_exit_with_parent()


class Handler(BaseHTTPRequestHandler):
    def _answer(self, method):
        n = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(n).decode("latin-1") if n else ""
        with open(a.log, "a") as f:
            f.write(json.dumps({"method": method, "path": self.path, "body": body}) + "\n")
        if a.reply_size and self.path.startswith("/web/product/updates2.pl"):
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            if a.no_length:
                self.close_connection = True
            else:
                self.send_header("Content-Length", str(a.reply_size))
            self.end_headers()
            piece = b"x" * 65536
            left = a.reply_size
            try:
                while left > 0:
                    self.wfile.write(piece[:min(left, len(piece))])
                    left -= len(piece)
            except (BrokenPipeError, ConnectionResetError):
                pass
            return
        text = a.reply if self.path.startswith("/web/product/updates2.pl") else "ok"
        data = text.encode("utf-8")
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_POST(self):
        self._answer("POST")

    def do_GET(self):
        self._answer("GET")

    def log_message(self, *args):
        pass


server = HTTPServer(("127.0.0.1", 0), Handler)
if a.cert:
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(a.cert, a.key)
    server.socket = ctx.wrap_socket(server.socket, server_side=True)
with open(a.port_file + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
import os
os.rename(a.port_file + ".tmp", a.port_file)
server.serve_forever()
