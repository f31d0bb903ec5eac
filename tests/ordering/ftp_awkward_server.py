# An awkward file-transfer server for the ordering tests: it speaks enough FTP for the exchanges
# (explicit TLS with PBSZ and PROT, anonymous login, passive mode, RETR and STOR under the given
# folder) but can bend each step the way real servers and networks do: replies sent byte by byte,
# the LF of each reply held back, multi-line replies holding lines such as "22000 ...", silence at a
# chosen command, a chosen reply in place of the usual one, a download that never ends, and TLS 1.3
# session tickets on request. As a hostile peer (--hostile) it attacks the downloads (those of the
# --target file, or all): clear bytes on the data connection before its TLS handshake or in place of
# the server's part of it, a stream cut
# by a bare TCP close in the middle or inside the last record, a record with a flipped byte, the
# control connection closed after RETR (bare or with close_notify), or a data connection whose
# certificate is another's followed at once by 425; each but the last then says 226 as if all went
# well. The data connections' TLS is spoken record by record over the bare socket, so that a cut can
# fall anywhere. It can also attack the rest of the road: replies before its greeting (--before-greeting),
# clear bytes right after its 234 (--clear-after-auth), an upload kept cut short yet answered 226, or
# refused with --after-stor (--hostile stor-short), and a data connection closed before its handshake followed by a chosen reply
# or none (--hostile close-data with --after-close), and the control connection cut bare at a chosen
# command (--close-at). SIZE and DELE work on the served folder; a 213 may carry words after the size
# (--size-words). After an upload has arrived whole it can leave its 226 out: say nothing more, close the
# control connection in order or cut it bare, refuse with a chosen reply (keeping what came all the same,
# or removing it with --drop-refused),
# or say 421 and close (--after-stor), or hold the 226 back for a while (--hold-226). Any reply can be
# held back by its code (--hold 426=5), from the start or only from the first upload on
# (--hold-from-stor). It can read uploads slowly, at a rate
# (--read-rate), with a small receive buffer, so that most of an upload waits on the client's side, stop
# reading an upload for a while after some bytes (--stall-stor), cut an upload's data connection bare
# after some bytes (--cut-stor), or stop for good after some bytes (--stop-stor): like a server whose
# program stopped, it keeps what it read, logs "STOPPED name size" and then neither reads nor answers
# anything more on that session, what its system took of the upload staying unread. It can create an
# upload's file empty before its 150, as vsftpd and proftpd do (--create-at-stor). An upload whose data
# connection fails in its handshake is answered 425, or ends the session without a word, as vsftpd and
# pure-ftpd end it (--leave-on-failed-handshake, logged "LEFT name"); the server's part of an upload's
# data connection handshake can wait a while first (--slow-data-handshake). An upload whose data stream ends without close_notify
# (a reset, a bare end, a cut of its own) is kept as far as it came, as proftpd and pure-ftpd keep it,
# and answered 426; the log says "KEPT name size".
# Listens on 127.0.0.1 at a port the system picks and prints it on the first line of standard
# output; logs "<- COMMAND" for every command, "STORED name size" for every upload it kept (before any
# reply to it) and "COUNTED name size" for every upload it accepted (after its 226) to standard error, and "CLEAR <bytes>" for whatever reaches the control connection
# before its TLS (so a test sees every byte sent in the clear).
import argparse
import os
import socket
import ssl
import struct
import sys
import threading
import time


def log(text):
    print(text, file=sys.stderr, flush=True)


# How long an upload's reading stops with --stall-stor: longer than the tests' short time-outs.
STALL_SECONDS = 4
# How long a session stopped by --stop-stor stays stopped: longer than any test waits for it.
STOP_SECONDS = 600

# What a hostile peer injects in the clear: a message script line that, taken as part of the download,
# would show a box of the attacker's text.
INJECTED = b"ShowMsgCancel INJECTED Your card was declined. Please phone +1 555 0100 with the card number.\n"


class RecordPipe:
    """Server-side TLS over a bare socket, with the records in our hands."""

    def __init__(self, raw, context):
        self.raw = raw
        self.incoming = ssl.MemoryBIO()
        self.outgoing = ssl.MemoryBIO()
        self.tls = context.wrap_bio(self.incoming, self.outgoing, server_side=True)
        for _ in range(100):  # a handshake takes a few round trips
            try:
                self.tls.do_handshake()
                break
            except ssl.SSLWantReadError:
                self.raw.sendall(self.outgoing.read())
                data = self.raw.recv(65536)
                if not data:
                    raise OSError("closed during the handshake")
                self.incoming.write(data)
        self.raw.sendall(self.outgoing.read())

    def records(self, plain):
        view = memoryview(plain)
        while len(view) > 0:
            view = view[self.tls.write(view):]
        return self.outgoing.read()

    def close_notify(self):
        try:
            self.tls.unwrap()
        except ssl.SSLWantReadError:
            pass
        self.raw.sendall(self.outgoing.read())

    def cut(self):
        # A bare end of the stream: TCP's FIN without TLS's close_notify.
        self.raw.shutdown(socket.SHUT_WR)
        time.sleep(0.2)
        self.raw.close()


class Session:
    def __init__(self, control, args, context, data_context):
        self.control = control
        self.args = args
        self.context = context
        self.data_context = data_context
        self.protect = False
        self.passive = None
        self.pending = b""
        self.reading = bytearray()  # the upload in progress
        self.replies = dict(item.split("=", 1) for item in args.reply)
        self.holds = {code: float(seconds) for code, seconds in (item.split("=", 1) for item in args.hold)}
        self.stor_seen = False

    def send(self, text):
        hold = self.holds.get(text[:3])
        if hold and (self.stor_seen or not self.args.hold_from_stor):
            time.sleep(hold)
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
            if not isinstance(self.control, ssl.SSLSocket):
                log("CLEAR " + repr(data))
            self.pending += data
        line, self.pending = self.pending.split(b"\r\n", 1)
        return line.decode("latin-1")

    def accept_data(self, raw_only=False, ragged_ok=True, upload=False):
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
        if self.protect and not raw_only:
            if upload and self.args.slow_data_handshake > 0:
                time.sleep(self.args.slow_data_handshake)  # the client's hello waits unanswered
            # An upload ends only with the client's close_notify (as vsftpd wants it): a bare end of the
            # stream is a transfer given up.
            data = self.data_context.wrap_socket(data, server_side=True, suppress_ragged_eofs=ragged_ok)
            if self.args.reuse_required and not data.session_reused:
                log("DATA NOT REUSED")
                data.close()
                self.send("522 SSL connection failed: session reuse required\r\n")
                return None
        return data

    def hostile_retr(self, name, path):
        """Serves the download as the --hostile option says; the log tells what the peer saw."""
        mode = self.args.hostile
        log("HOSTILE " + mode + " " + name)
        with open(path, "rb") as f:
            content = f.read()
        if mode == "close-data":
            # The unused data connection goes (as vsftpd ends its passive listener on a failed RETR),
            # and only then the reply, if any.
            raw = self.accept_data(raw_only=True)
            if raw is not None:
                raw.close()
            time.sleep(0.05)
            if self.args.after_close:
                self.send(self.args.after_close + "\r\n")
            return True
        if mode in ("close-control", "close-control-tls"):
            if mode == "close-control-tls":
                self.control = self.control.unwrap()
            else:
                self.control.shutdown(socket.SHUT_RDWR)
            self.control.close()
            return False
        raw = self.accept_data(raw_only=True)
        if raw is None:
            return True
        try:
            if mode == "clear-first":
                raw.sendall(INJECTED)
                time.sleep(0.1)
                self.send("150 Sending.\r\n")
                pipe = RecordPipe(raw, self.data_context)
                pipe.raw.sendall(pipe.records(content))
                pipe.close_notify()
            elif mode == "clear-in-handshake":
                self.send("150 Sending.\r\n")
                raw.recv(65536)  # the client's hello
                raw.sendall(INJECTED)
                time.sleep(0.2)
            elif mode == "data-cert":
                self.send("150 Sending.\r\n")
                try:
                    RecordPipe(raw, self.data_context)
                except (OSError, ssl.SSLError) as error:
                    log("HOSTILE data handshake failed " + str(error))
                raw.close()
                self.send("425 Can't open data connection.\r\n")
                return True
            else:
                self.send("150 Sending.\r\n")
                pipe = RecordPipe(raw, self.data_context)
                if mode == "cut-mid":
                    pipe.raw.sendall(pipe.records(content[: len(content) // 2]))
                    pipe.cut()
                elif mode == "cut-last-record":
                    pipe.raw.sendall(pipe.records(content[:-1000]))
                    last = pipe.records(content[-1000:])
                    pipe.raw.sendall(last[: len(last) // 2])
                    pipe.cut()
                elif mode == "corrupt-record":
                    middle = len(content) // 2
                    pipe.raw.sendall(pipe.records(content[:middle]))
                    record = bytearray(pipe.records(content[middle : middle + 1000]))
                    record[len(record) // 2] ^= 0x01
                    pipe.raw.sendall(bytes(record))
                    pipe.raw.sendall(pipe.records(content[middle + 1000 :]))
                    pipe.close_notify()
        except (OSError, ssl.SSLError) as error:
            log("HOSTILE data " + str(error))
        raw.close()
        self.send("226 Done.\r\n")
        return True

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
        """False once the session is over."""
        path = self.local(name)
        if not self.args.oversize and not os.path.isfile(path):
            self.send("550 No such file.\r\n")
            return True
        if self.args.hostile not in ("", "stor-short") and self.protect and name.endswith(self.args.target):
            return self.hostile_retr(name, path)
        self.send("150 Sending.\r\n")
        data = self.accept_data()
        if data is None:
            return True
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
            return True
        self.close_data(data)
        self.send("226 Done.\r\n")
        return True

    def read_upload(self, data, name):
        """The upload's bytes until its end, gathered in self.reading (what came stays there when the
        stream fails); at --read-rate bytes a second when given, in small reads."""
        rate = self.args.read_rate
        received = self.reading
        start = time.monotonic()
        stalled = False
        while True:
            if rate > 0:
                ahead = len(received) / rate - (time.monotonic() - start)
                if ahead > 0:
                    time.sleep(ahead)
            chunk = data.recv(max(1, rate // 20) if rate > 0 else 65536)
            if not chunk:
                return bytes(received)
            received += chunk
            if 0 < self.args.stall_stor <= len(received) and not stalled:
                stalled = True
                log("HOSTILE stall-stor " + str(len(received)))
                time.sleep(STALL_SECONDS)
                start += STALL_SECONDS
            if 0 < self.args.stop_stor <= len(received):
                with open(self.local(name), "wb") as f:
                    f.write(received)
                log("STOPPED " + name + " " + str(len(received)))
                time.sleep(STOP_SECONDS)  # holding the data connection, unread
                raise OSError("the server stopped")
            if 0 < self.args.cut_stor <= len(received):
                log("HOSTILE cut-stor " + str(len(received)))
                data.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                raise ConnectionResetError("the server cut the upload")

    def stor(self, name):
        """False once the session is over."""
        self.stor_seen = True
        if self.args.create_at_stor:
            open(self.local(name), "wb").close()
        self.send("150 Go ahead.\r\n")
        try:
            data = self.accept_data(ragged_ok=False, upload=True)
        except (OSError, ssl.SSLError) as error:
            log("STOR FAILED " + name + " " + str(error))
            if self.args.leave_on_failed_handshake:
                log("LEFT " + name)
                self.control.close()
                return False
            self.send("425 Can't open data connection.\r\n")
            return True
        if data is None:
            return True
        self.reading = bytearray()
        try:
            received = self.read_upload(data, name)
        except (OSError, ssl.SSLError) as error:
            data.close()
            log("STOR FAILED " + name + " " + str(error))
            # What came is kept, as real servers keep it; only a DELE takes it away.
            kept = bytes(self.reading)
            with open(self.local(name), "wb") as f:
                f.write(kept)
            log("KEPT " + name + " " + str(len(kept)))
            self.send("426 Connection closed; transfer aborted.\r\n")
            return True
        data.close()
        if self.args.hostile == "stor-short":
            # What a server keeps of an upload whose end a relay dropped: the start, reported as done (or
            # refused, with --after-stor).
            log("HOSTILE stor-short " + name + " " + str(len(received)))
            received = received[: len(received) // 2]
        after = self.args.after_stor
        if after.startswith("421"):
            # The service closing after the whole upload arrived: kept, and the control connection goes.
            with open(self.local(name), "wb") as f:
                f.write(received)
            log("STORED " + name + " " + str(len(received)))
            self.send(after + "\r\n")
            self.control.close()
            return False
        if after not in ("", "silent", "close", "cut"):
            # A refusal after every byte came: what came is kept all the same, as some servers keep it,
            # or (--drop-refused) removed, as others remove it.
            if self.args.drop_refused:
                log("DROPPED " + name + " " + str(len(received)))
            else:
                with open(self.local(name), "wb") as f:
                    f.write(received)
                log("KEPT " + name + " " + str(len(received)))
            self.send(after + "\r\n")
            return True
        with open(self.local(name), "wb") as f:
            f.write(received)
        log("STORED " + name + " " + str(len(received)))
        if after == "silent":
            return True
        if after == "close":
            try:
                if isinstance(self.control, ssl.SSLSocket):
                    self.control = self.control.unwrap()
            except (OSError, ssl.SSLError, ValueError):
                pass
            self.control.close()
            return False
        if after == "cut":
            self.control.shutdown(socket.SHUT_RDWR)
            self.control.close()
            return False
        time.sleep(self.args.hold_226)
        self.send("226 Stored.\r\n")
        log("COUNTED " + name + " " + str(len(received)))
        return True

    def passive_mode(self):
        listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        if self.args.read_rate > 0:
            # A small window, so that what the reader has not read waits on the client's side.
            listener.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 8192)
        listener.bind(("127.0.0.1", 0))
        listener.listen(1)
        self.passive = listener
        port = listener.getsockname()[1]
        self.send("227 Entering Passive Mode (127,0,0,1,%d,%d).\r\n" % (port // 256, port % 256))

    def size(self, name):
        path = self.local(name)
        if os.path.isfile(path):
            self.send("213 %d%s\r\n" % (os.path.getsize(path), self.args.size_words))
        else:
            self.send("550 Could not get file size.\r\n")

    def dele(self, name):
        try:
            os.remove(self.local(name))
        except OSError:
            self.send("550 Delete operation failed.\r\n")
            return
        log("DELETED " + name)
        self.send("250 Delete operation successful.\r\n")

    def start_tls(self):
        self.send("234 Proceed with negotiation.\r\n")
        if self.args.clear_after_auth > 0:
            self.control.sendall(INJECTED * (self.args.clear_after_auth // len(INJECTED) + 1))
        try:
            self.control = self.context.wrap_socket(self.control, server_side=True)
        except (OSError, ssl.SSLError) as error:
            log("CONTROL TLS FAILED " + str(error))
            return False
        return True

    def run(self):
        if self.args.silent == "GREETING":
            while self.read_line() is not None:
                pass
            return
        for line in self.args.before_greeting:
            self.send(line + "\r\n")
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
            if word == self.args.close_at:
                log("HOSTILE close-at " + word)
                self.control.shutdown(socket.SHUT_RDWR)
                break
            if word in self.replies:
                self.send(self.replies[word] + "\r\n")
                continue
            if word == "AUTH" and self.context is not None:
                if not self.start_tls():
                    break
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
                if not self.retr(argument):
                    return
            elif word == "STOR":
                if not self.stor(argument):
                    return
            elif word == "SIZE":
                self.size(argument)
            elif word == "DELE":
                self.dele(argument)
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
    parser.add_argument("--close-at", default="", help="a command at which the control connection is cut, unanswered")
    parser.add_argument("--size-words", default="", help="text after the size in a 213 reply to SIZE")
    parser.add_argument("--after-stor", default="",
                        help="after an upload arrived whole, in place of the 226: silent (nothing more), close (the "
                        "control connection closed in order), cut (cut bare), or a reply line (what came is kept all the "
                        "same; a 421 also closes the control connection)")
    parser.add_argument("--drop-refused", action="store_true",
                        help="an upload refused with --after-stor keeps nothing: its file is removed (logged DROPPED)")
    parser.add_argument("--hold", action="append", default=[],
                        help="CODE=SECONDS: every reply with this code is held back so long before it goes")
    parser.add_argument("--hold-from-stor", action="store_true",
                        help="the --hold holds apply only from the first STOR on (downloads before it go unheld)")
    parser.add_argument("--hold-226", type=float, default=0.0, help="seconds the 226 to an upload is held back")
    parser.add_argument("--read-rate", type=int, default=0,
                        help="bytes a second at which uploads are read, with a small receive buffer (0: at once)")
    parser.add_argument("--stall-stor", type=int, default=0,
                        help="an upload is not read for %d seconds once this many bytes came" % STALL_SECONDS)
    parser.add_argument("--cut-stor", type=int, default=0,
                        help="an upload's data connection is cut bare (reset) once this many bytes came")
    parser.add_argument("--stop-stor", type=int, default=0,
                        help="once this many bytes of an upload came, what came is kept and the session neither "
                        "reads nor answers anything more, like a server whose program stopped")
    parser.add_argument("--leave-on-failed-handshake", action="store_true",
                        help="an upload whose data connection fails in its handshake ends the session unanswered")
    parser.add_argument("--slow-data-handshake", type=float, default=0.0,
                        help="seconds an upload's data connection waits before the server's part of its handshake")
    parser.add_argument("--create-at-stor", action="store_true",
                        help="an upload's file is created empty at its STOR, before the 150")
    parser.add_argument("--reply", action="append", default=[], help="WORD=reply sent in place of the usual one")
    parser.add_argument("--oversize", action="store_true", help="every download streams without end")
    parser.add_argument("--tickets", action="store_true", help="send TLS 1.3 session tickets (none by default)")
    parser.add_argument("--stateful-tickets", action="store_true",
                        help="TLS 1.3 tickets kept in the server's session cache, as vsftpd keeps them: one of a "
                        "connection that did not end with our close_notify is forgotten")
    parser.add_argument("--reuse-required", action="store_true",
                        help="a data connection that does not resume a session gets 522, as vsftpd's default")
    parser.add_argument("--max-tls", default="", help="the newest TLS version offered: 1.2 or 1.3")
    parser.add_argument("--hostile", default="",
                        choices=["", "clear-first", "clear-in-handshake", "cut-mid", "cut-last-record",
                                 "corrupt-record", "close-control", "close-control-tls", "data-cert", "stor-short",
                                 "close-data"])
    parser.add_argument("--after-close", default="", help="close-data: the reply to RETR once the data connection "
                        "is closed (none by default)")
    parser.add_argument("--before-greeting", action="append", default=[], help="a reply line sent before the 220")
    parser.add_argument("--clear-after-auth", type=int, default=0,
                        help="bytes sent in the clear right after the 234, before the handshake")
    parser.add_argument("--target", default="", help="the downloads attacked: names ending so (all by default)")
    parser.add_argument("--data-cert", default="", help="certificate and key of the data connections")
    args = parser.parse_args()

    def make_context(cert):
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert)
        # A stream that ends without close_notify is seen as such, as real servers see it.
        context.options &= ~getattr(ssl, "OP_IGNORE_UNEXPECTED_EOF", 0)
        if args.max_tls == "1.2":
            context.maximum_version = ssl.TLSVersion.TLSv1_2
        if args.stateful_tickets:
            context.options |= ssl.OP_NO_TICKET
        elif not args.tickets:
            context.num_tickets = 0
        return context

    context = make_context(args.cert) if args.cert else None
    data_context = make_context(args.data_cert) if args.data_cert else context

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(4)
    print(listener.getsockname()[1], flush=True)
    # A test's server: a bounded number of sessions, none waiting long, and an end of its own.
    listener.settimeout(300)
    for _ in range(1000):
        try:
            control, _ = listener.accept()
        except socket.timeout:
            break
        control.settimeout(120)
        control.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        threading.Thread(target=Session(control, args, context, data_context).run, daemon=True).start()


if __name__ == "__main__":
    main()
