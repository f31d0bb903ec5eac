# An awkward file-transfer server for the ordering tests: it speaks enough FTP for the exchanges
# (explicit TLS with PBSZ and PROT, anonymous login, passive mode, RETR and STOR under the given
# folder) but can bend each step the way real servers and networks do: replies sent byte by byte,
# the LF of each reply held back, multi-line replies holding lines such as "22000 ...", silence at a
# chosen command, a chosen reply in place of the usual one, a download that never ends, and TLS 1.3
# session tickets on request.
# Listens on 127.0.0.1 at a port the system picks and prints it on the first line of standard
# output; logs "<- COMMAND" for every command and "COUNTED name size" for every upload it accepted
# (after its 226) to standard error.
import argparse
import os
import socket
import ssl
import sys
import threading
import time


def log(text):
    print(text, file=sys.stderr, flush=True)


class Session:
    def __init__(self, control, args, context):
        self.control = control
        self.args = args
        self.context = context
        self.protect = False
        self.passive = None
        self.pending = b""
        self.replies = dict(item.split("=", 1) for item in args.reply)

    def send(self, text):
        data = text.encode("latin-1")
        piece = b""
        for byte in data:
            if byte == 10 and self.args.hold_lf > 0:
                self.control.sendall(piece)
                piece = b""
                time.sleep(self.args.hold_lf)
            piece += bytes([byte])
            if self.args.split:
                self.control.sendall(piece)
                piece = b""
                time.sleep(0.001)
        if piece:
            self.control.sendall(piece)

    def read_line(self):
        while b"\r\n" not in self.pending:
            try:
                data = self.control.recv(4096)
            except (OSError, ssl.SSLError):
                return None
            if not data:
                return None
            self.pending += data
        line, self.pending = self.pending.split(b"\r\n", 1)
        return line.decode("latin-1")

    def accept_data(self):
        listener, self.passive = self.passive, None
        if listener is None:
            return None
        listener.settimeout(10)
        try:
            data, _ = listener.accept()
        except OSError:
            return None
        finally:
            listener.close()
        data.settimeout(10)
        if self.protect:
            data = self.context.wrap_socket(data, server_side=True)
        return data

    def close_data(self, data):
        # A proper TLS close: our close_notify, then the peer's for a moment, then TCP.
        if isinstance(data, ssl.SSLSocket):
            try:
                data.settimeout(1)
                data = data.unwrap()
            except (OSError, ssl.SSLError, ValueError):
                pass
        data.close()

    def local(self, name):
        return os.path.join(self.args.root, name.lstrip("/"))

    def retr(self, name):
        path = self.local(name)
        if not self.args.oversize and not os.path.isfile(path):
            self.send("550 No such file.\r\n")
            return
        self.send("150 Sending.\r\n")
        data = self.accept_data()
        if data is None:
            return
        try:
            if self.args.oversize:
                chunk = b"\0" * 65536
                for _ in range(16384):  # up to a gigabyte, until the client stops reading
                    data.sendall(chunk)
            else:
                with open(path, "rb") as f:
                    data.sendall(f.read())
        except (OSError, ssl.SSLError):
            data.close()
            log("RETR ABORTED " + name)
            return
        self.close_data(data)
        self.send("226 Done.\r\n")

    def stor(self, name):
        self.send("150 Go ahead.\r\n")
        data = self.accept_data()
        if data is None:
            return
        received = b""
        try:
            while True:
                chunk = data.recv(65536)
                if not chunk:
                    break
                received += chunk
        except (OSError, ssl.SSLError) as error:
            data.close()
            log("STOR FAILED " + name + " " + str(error))
            self.send("426 Connection closed; transfer aborted.\r\n")
            return
        data.close()
        with open(self.local(name), "wb") as f:
            f.write(received)
        self.send("226 Stored.\r\n")
        log("COUNTED " + name + " " + str(len(received)))

    def passive_mode(self):
        listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        listener.bind(("127.0.0.1", 0))
        listener.listen(1)
        self.passive = listener
        port = listener.getsockname()[1]
        self.send("227 Entering Passive Mode (127,0,0,1,%d,%d).\r\n" % (port // 256, port % 256))

    def run(self):
        if self.args.silent == "GREETING":
            while self.read_line() is not None:
                pass
            return
        if self.args.odd_multiline:
            self.send("220-Welcome to the awkward server\r\n22000 is not the end\r\n220 Ready.\r\n")
        else:
            self.send("220 Ready.\r\n")
        while True:
            line = self.read_line()
            if line is None:
                break
            log("<- " + line)
            word, _, argument = line.partition(" ")
            word = word.upper()
            if word == self.args.silent:
                continue
            if word in self.replies:
                self.send(self.replies[word] + "\r\n")
                continue
            if word == "AUTH" and self.context is not None:
                self.send("234 Proceed with negotiation.\r\n")
                self.control = self.context.wrap_socket(self.control, server_side=True)
            elif word == "USER":
                self.send("331 Please specify the password.\r\n")
            elif word == "PASS":
                if self.args.odd_multiline:
                    self.send("230-Hello\r\n23000 still text\r\n530 also text\r\n230 Login successful.\r\n")
                else:
                    self.send("230 Login successful.\r\n")
            elif word == "PBSZ":
                self.send("200 PBSZ=0\r\n")
            elif word == "PROT":
                self.protect = argument.strip().upper() == "P"
                self.send("200 Protection level set.\r\n")
            elif word == "TYPE":
                self.send("200 Switching to Binary mode.\r\n")
            elif word == "PASV":
                self.passive_mode()
            elif word == "RETR":
                self.retr(argument)
            elif word == "STOR":
                self.stor(argument)
            elif word == "QUIT":
                self.send("221 Goodbye.\r\n")
                break
            else:
                self.send("502 Command not implemented.\r\n")
        self.control.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("--cert", default="", help="certificate and key (PEM); TLS is offered with it")
    parser.add_argument("--split", action="store_true", help="send every reply byte by byte")
    parser.add_argument("--hold-lf", type=float, default=0.0, help="seconds each LF waits after its CR")
    parser.add_argument("--odd-multiline", action="store_true", help="multi-line replies with 22000-style lines")
    parser.add_argument("--silent", default="", help="a command never answered, or GREETING")
    parser.add_argument("--reply", action="append", default=[], help="WORD=reply sent in place of the usual one")
    parser.add_argument("--oversize", action="store_true", help="every download streams without end")
    parser.add_argument("--tickets", action="store_true", help="send TLS 1.3 session tickets (none by default)")
    args = parser.parse_args()

    context = None
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert)
        if not args.tickets:
            context.num_tickets = 0

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(4)
    print(listener.getsockname()[1], flush=True)
    while True:
        control, _ = listener.accept()
        control.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        threading.Thread(target=Session(control, args, context).run, daemon=True).start()


if __name__ == "__main__":
    main()
