# An on-path relay without any key, in front of a real file-transfer server, for the ordering tests:
# it passes the control connection and the data connections through untouched, except for what its
# mode (the fourth argument) does the way a hostile network can:
# - cut-upload (the default): on a data connection over which the client sent more than a few kilobytes
#   of TLS records (an upload), it holds back the last two records, and when the client ends its side
#   it drops them (the last piece of the file and the client's close_notify) and ends the server's side
#   with a bare FIN. Logs "CUT n" for every upload cut, with the bytes dropped.
# - drop-check: the upload passes whole; what the client sends next on the control connection (the
#   check after the server's 226) is dropped, and the control connection is cut both ways.
# - hold-check: the same, but the control connection stays open and everything the client sends on it
#   from then on is dropped: the server never hears of the check.
# The last two log "UPLOAD n" when an upload of n bytes has passed and "DROPPED n" for what they drop.
# The server listens at SERVER_ADDRESS; the relay listens on 127.0.0.1 at a port the system picks for
# the control connection, which it prints on the first line of standard output, and at the ten passive
# ports from PASSIVE_FIRST on (the client connects its data connections to the control connection's
# address, at the port the server named). Logs to standard error.
import socket
import sys
import threading

# Client records beyond this many bytes mark an upload (a download's client sends a few hundred).
UPLOAD_BYTES = 8192

MODE = sys.argv[4] if len(sys.argv) > 4 else "cut-upload"
# An upload has passed whole (drop-check and hold-check).
upload_passed = threading.Event()


def log(text):
    print(text, file=sys.stderr, flush=True)


def received(source):
    """What the source sends, piece by piece, until it ends its side or fails."""
    try:
        while True:
            data = source.recv(65536)
            if not data:
                return
            yield data
    except OSError:
        return


def end_side(target):
    try:
        target.shutdown(socket.SHUT_WR)
    except OSError:
        pass


def pass_through(source, target, before_end=None):
    """Forwards until the source ends its side; then before_end(bytes forwarded), then the target's end."""
    sent = 0
    try:
        for data in received(source):
            target.sendall(data)
            sent += len(data)
    except OSError:
        pass
    if before_end is not None:
        before_end(sent)
    end_side(target)


def cut_upload(source, target):
    pending = b""
    held = []  # the last two whole records, once past UPLOAD_BYTES
    sent = 0
    try:
        for data in received(source):
            pending += data
            while len(pending) >= 5:
                size = 5 + int.from_bytes(pending[3:5], "big")
                if len(pending) < size:
                    break
                record, pending = pending[:size], pending[size:]
                if not held and sent + len(record) <= UPLOAD_BYTES:
                    target.sendall(record)
                    sent += len(record)
                    continue
                held.append(record)
                if len(held) > 2:
                    oldest = held.pop(0)
                    target.sendall(oldest)
                    sent += len(oldest)
    except OSError:
        pass
    if held:
        log("CUT %d" % sum(len(r) for r in held))
    end_side(target)


def note_upload(sent):
    # Before the server hears the end of the upload, so before its 226 and the client's check.
    if sent > UPLOAD_BYTES:
        log("UPLOAD %d" % sent)
        upload_passed.set()


def pass_upload(source, target):
    pass_through(source, target, note_upload)


def drop_check(source, target):
    try:
        for data in received(source):
            if not upload_passed.is_set():
                target.sendall(data)
                continue
            log("DROPPED %d" % len(data))
            if MODE == "drop-check":
                break
    except OSError:
        pass
    for s in (source, target):
        try:
            s.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass


def serve(listener, upstream, data):
    while True:
        try:
            client, _ = listener.accept()
        except OSError:
            return
        try:
            server = socket.create_connection(upstream, timeout=10)
        except OSError:
            client.close()
            continue
        server.settimeout(None)
        for s in (client, server):
            s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        if MODE == "cut-upload":
            forward = cut_upload if data else pass_through
        else:
            forward = pass_upload if data else drop_check
        threading.Thread(target=forward, args=(client, server), daemon=True).start()
        threading.Thread(target=pass_through, args=(server, client), daemon=True).start()


def listen(port):
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", port))
    listener.listen(8)
    return listener


def main():
    address, port, first = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    control = listen(0)
    threads = [threading.Thread(target=serve, args=(control, (address, port), False), daemon=True)]
    for p in range(first, first + 10):
        threads.append(threading.Thread(target=serve, args=(listen(p), (address, p), True), daemon=True))
    for t in threads:
        t.start()
    print(control.getsockname()[1], flush=True)
    # A test's relay: it ends with its test, or after five minutes.
    threads[0].join(300)


if __name__ == "__main__":
    main()
