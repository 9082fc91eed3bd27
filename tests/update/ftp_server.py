#!/usr/bin/env python3
"""A loopback FTP server for the update tests (pyftpdlib): anonymous read access to --root, an account --user NAME
PASSWORD with write access, optional explicit TLS (--cert, --key), and an optional send limit in bytes per second
(--throttle). Every command the server receives is appended to --log (PASS with its argument hidden). Writes its
port to --port-file once it listens."""
import argparse, os
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer

p = argparse.ArgumentParser()
p.add_argument("--root", required=True)
p.add_argument("--port-file", required=True)
p.add_argument("--log", required=True)
p.add_argument("--user", nargs=2)
p.add_argument("--cert")
p.add_argument("--key")
p.add_argument("--throttle", type=int, default=0)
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

auth = DummyAuthorizer()
auth.add_anonymous(a.root)
if a.user:
    auth.add_user(a.user[0], a.user[1], a.root, perm="elradfmwMT")

if a.cert:
    from pyftpdlib.handlers import TLS_FTPHandler, TLS_DTPHandler
    base, dtp = TLS_FTPHandler, TLS_DTPHandler
else:
    base, dtp = FTPHandler, None

if a.throttle:
    class Dtp(ThrottledDTPHandler if dtp is None else type("T", (dtp, ThrottledDTPHandler), {})):
        read_limit = a.throttle
        write_limit = a.throttle
    dtp = Dtp


class Handler(base):
    def pre_process_command(self, line, cmd, arg):
        with open(a.log, "a") as f:
            f.write((cmd + (" ****" if cmd == "PASS" else (" " + arg if arg else ""))) + "\n")
        return super().pre_process_command(line, cmd, arg)


Handler.authorizer = auth
if a.cert:
    Handler.certfile = a.cert
    Handler.keyfile = a.key
if dtp is not None:
    Handler.dtp_handler = dtp
server = FTPServer(("127.0.0.1", 0), Handler)
with open(a.port_file + ".tmp", "w") as f:
    f.write(str(server.address[1]))
os.rename(a.port_file + ".tmp", a.port_file)
server.serve_forever(timeout=0.2)
