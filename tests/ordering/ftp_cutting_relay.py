# An on-path relay without any key, in front of a real file-transfer server, for the ordering tests:
# it passes the control connection and the data connections through untouched, except for what its
# mode does the way a hostile network can:
# - cut-upload: on a data connection over which the client sent more than a few kilobytes of TLS
#   records (an upload), it holds back the last two records, and when the client ends its side it drops
#   them (the last piece of the file and the client's close_notify) and ends the server's side with a
#   bare FIN. Logs "CUT n" for every upload cut, with the bytes dropped.
# - cut-close: the same, but it holds back only the last record (the client's close_notify) and passes
#   on all of it but its last byte: the server gets every byte of the file, then a close cut short.
# - drop-check: the upload passes whole; what the client sends next on the control connection (the
#   check after the server's 226) is dropped, and the control connection is cut both ways.
# - hold-check: the same, but the control connection stays open and everything the client sends on it
#   from then on is dropped: the server never hears of the check.
# - drop-answer: the upload passes whole; what the server sends next on the control connection (its
#   answer to the upload, the 226) is dropped, and the control connection is cut both ways.
# - hold-answer: the same, but the control connection stays open and everything the server sends on it
#   from then on is dropped: the client never hears the 226.
# - late-answer: the same, but what the server sends on the control connection from then on reaches the
#   client late, each piece the answer delay after it came (in order): the server's answer to the upload
#   and to whatever follows comes late. Logs "LATE n" for every piece held back.
# - pass: everything passes both ways.
# All but the two cut modes log "UPLOAD" once an upload has begun to pass, and all but those, late-answer
# and pass "DROPPED n" for what they drop. An upload counts as passing once more than UPLOAD_BYTES of it
# have gone on, before the rest goes on: nothing is sent on the control connection during an upload, so
# the mark is always in place before the server's 226 and whatever the client sends after it.
#
# Arguments: the address the server listens at, and the first mode. The relay chooses its ports itself
# and holds them for as long as it runs, so that no other program can take one between a check and its
# use: the control connection's at a port the system picks, and eleven consecutive ports P to P+10
# outside the system's range for outgoing connections (which no connection or port-0 listener takes),
# on 127.0.0.1. P to P+9 are the passive ports it relays (the client connects its data connections to
# the control connection's address, at the port the server named); P+10 it only holds, for the
# server's control port. The server listens at its own address on the same port numbers. The first
# line of standard output is "<control port> <P>", or "ERROR <why>" at once when the ports cannot be
# had (and the relay ends). A mode name on a line of standard input switches to that mode for the
# connections that follow and forgets the upload seen (one still passing on an earlier connection
# marks nothing); the relay answers "MODE <name>" on standard output and logs the same line. A line
# "rate N" passes what clients send on data connections on at N bytes a second from then on (0: as
# fast as it comes; in every mode but the cut modes), answered and logged as "RATE N"; while a rate is
# set, the relay takes in only a few kilobytes of a new data connection ahead of what it passed on, so
# that a client's count of bytes not yet acknowledged tells what has not reached the server. A line
# "answer-delay MS" sets late-answer's delay in milliseconds for the connections that follow, answered
# and logged as "ANSWER-DELAY MS". When a
# client resets a data connection (in every mode but the cut modes), the relay resets the server's side:
# what it still holds never goes on. Logs "RESET n" with the bytes that had passed. Logs to standard
# error.
import os
import queue
import socket
import struct
import sys
import threading
import time

# Client records beyond this many bytes mark an upload (a download's client sends a few hundred).
UPLOAD_BYTES = 8192
MODES = ("cut-upload", "cut-close", "drop-check", "hold-check", "drop-answer", "hold-answer", "late-answer", "pass")
PASSIVE_PORTS = 10
# While a rate is set: the receive buffer of new data connections (the system doubles it), and the
# pieces passed on per second.
SLOW_RECEIVE_BUFFER = 8192
SLOW_PIECES_PER_SECOND = 20

mode = sys.argv[2] if len(sys.argv) > 2 else "cut-upload"
# Bytes a second for what clients send on data connections; 0: no limit.
rate = 0
# Seconds late-answer holds back each piece the server sends after an upload began to pass.
answer_delay = 0.0
# An upload has begun to pass whole (all modes but the cut modes), on a data connection made since the
# last change of mode: counted by the connection's generation.
upload_passed = threading.Event()
generation = 0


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


def pass_through(source, target):
    """Forwards until the source ends its side, then ends the target's."""
    try:
        for data in received(source):
            target.sendall(data)
    except OSError:
        pass
    end_side(target)


def cut_upload(source, target, last=2, short_close=False):
    pending = b""
    held = []  # the last whole records, once past UPLOAD_BYTES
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
                if len(held) > last:
                    oldest = held.pop(0)
                    target.sendall(oldest)
                    sent += len(oldest)
    except OSError:
        pass
    if held and short_close:
        try:
            target.sendall(held[-1][:-1])
        except OSError:
            pass
        held = [held[-1][-1:]]
    if held:
        log("CUT %d" % sum(len(r) for r in held))
    end_side(target)


def reset(target):
    """Closes the socket with a reset: what its system still holds for the peer is discarded. Its other
    forwarder, waiting to read from it, is woken first (a socket being read is closed only once the read
    ends)."""
    try:
        target.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        target.shutdown(socket.SHUT_RD)
    except OSError:
        pass
    target.close()


def pass_upload(source, target, made_in):
    """Forwards a data connection whole, marking an upload before its bytes past UPLOAD_BYTES go on
    (unless the mode changed since the connection was made: an earlier upload still passing marks
    nothing), at the rate when one is set. A reset from the source resets the target."""
    sent = 0
    try:
        while True:
            limit = rate
            data = source.recv(max(1, limit // SLOW_PIECES_PER_SECOND) if limit else 65536)
            if not data:
                break
            if sent + len(data) > UPLOAD_BYTES and made_in == generation and not upload_passed.is_set():
                log("UPLOAD")
                upload_passed.set()
            target.sendall(data)
            sent += len(data)
            if limit:
                time.sleep(len(data) / limit)
    except ConnectionResetError:
        log("RESET %d" % sent)
        reset(target)
        return
    except OSError:
        pass
    end_side(target)


def drop_after_upload(source, target, hold):
    """Forwards until an upload has passed; then drops what comes, and cuts the control connection both
    ways at once (hold False) or keeps it open in silence until the source ends (hold True)."""
    try:
        for data in received(source):
            if not upload_passed.is_set():
                target.sendall(data)
                continue
            log("DROPPED %d" % len(data))
            if not hold:
                break
    except OSError:
        pass
    for s in (source, target):
        try:
            s.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass


def delay_after_upload(source, target, seconds):
    """Forwards until the source ends its side, then ends the target's; what comes once an upload has
    passed goes on `seconds` after it came, in order."""
    pieces = queue.Queue()

    def deliver():
        while True:
            due, data = pieces.get()
            wait = due - time.monotonic()
            if wait > 0:
                time.sleep(wait)
            if data is None:
                break
            try:
                target.sendall(data)
            except OSError:
                break
        end_side(target)

    threading.Thread(target=deliver, daemon=True).start()
    late = 0.0
    for data in received(source):
        if upload_passed.is_set() and late == 0.0:
            late = seconds
        if late > 0:
            log("LATE %d" % len(data))
        pieces.put((time.monotonic() + late, data))
    pieces.put((time.monotonic() + late, None))


def forwarders(data):
    """The client-to-server and the server-to-client forwarders of a new connection in the current mode."""
    if mode == "cut-upload":
        return (cut_upload if data else pass_through), pass_through
    if mode == "cut-close":
        return ((lambda source, target: cut_upload(source, target, 1, True)) if data else pass_through), pass_through
    if data:
        made_in = generation
        return (lambda source, target: pass_upload(source, target, made_in)), pass_through
    if mode == "pass":
        return pass_through, pass_through
    if mode == "late-answer":
        seconds = answer_delay
        return pass_through, lambda source, target: delay_after_upload(source, target, seconds)
    hold = mode.startswith("hold-")
    dropping = lambda source, target: drop_after_upload(source, target, hold)
    if mode.endswith("-check"):
        return dropping, pass_through
    return pass_through, dropping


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
        to_server, to_client = forwarders(data)
        threading.Thread(target=to_server, args=(client, server), daemon=True).start()
        threading.Thread(target=to_client, args=(server, client), daemon=True).start()


def listen(port, reuse=True):
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    if reuse:
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", port))
    listener.listen(8)
    return listener


def outgoing_range():
    try:
        with open("/proc/sys/net/ipv4/ip_local_port_range") as f:
            low, high = (int(word) for word in f.read().split())
        return low, high
    except (OSError, ValueError):
        return 32768, 60999


def hold_ports():
    """Eleven consecutive ports outside the range for outgoing connections, bound (the first ten
    listening); the first port and the sockets, or None when no such run of ports is free."""
    low, high = outgoing_range()
    count = PASSIVE_PORTS + 1
    bases = [b for b in range(10000, 65536 - count, count) if b + count <= low or b > high]
    if not bases:
        return None
    start = os.getpid() % len(bases)
    for i in range(len(bases)):
        base = bases[(start + i) % len(bases)]
        sockets = []
        try:
            for p in range(base, base + PASSIVE_PORTS):
                sockets.append(listen(p))
            # The server's control port: held without listening.
            held = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            sockets.append(held)
            held.bind(("127.0.0.1", base + PASSIVE_PORTS))
            return base, sockets
        except OSError:
            for s in sockets:
                s.close()
    return None


def set_rate(value, data_listeners):
    global rate
    # New data connections take in little ahead of what passes on while a rate is set, and as much as
    # the system lets them otherwise.
    size = SLOW_RECEIVE_BUFFER if value else 4 * 1024 * 1024
    for listener in data_listeners:
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, size)
    rate = value
    log("RATE %d" % value)
    print("RATE %d" % value, flush=True)


def follow_mode_changes(data_listeners):
    global mode, generation, answer_delay
    for line in sys.stdin:
        name = line.strip()
        words = name.split()
        if len(words) == 2 and words[0] == "rate" and words[1].isdigit():
            set_rate(int(words[1]), data_listeners)
            continue
        if len(words) == 2 and words[0] == "answer-delay" and words[1].isdigit():
            answer_delay = int(words[1]) / 1000.0
            log("ANSWER-DELAY " + words[1])
            print("ANSWER-DELAY " + words[1], flush=True)
            continue
        if name in MODES:
            mode = name
            generation += 1
            upload_passed.clear()
            log("MODE " + name)  # what the log holds after this line is the new mode's
        print("MODE " + name if name in MODES else "ERROR unknown mode " + name, flush=True)


def main():
    address = sys.argv[1]
    try:
        control = listen(0)
    except OSError as error:
        print("ERROR cannot listen for the control connection: " + str(error), flush=True)
        return
    ports = hold_ports()
    if ports is None:
        print("ERROR no %d consecutive ports free outside the range for outgoing connections %d-%d"
              % ((PASSIVE_PORTS + 1,) + outgoing_range()), flush=True)
        return
    first, sockets = ports
    threads = [threading.Thread(target=serve, args=(control, (address, first + PASSIVE_PORTS), False), daemon=True)]
    for i in range(PASSIVE_PORTS):
        threads.append(threading.Thread(target=serve, args=(sockets[i], (address, first + i), True), daemon=True))
    for t in threads:
        t.start()
    print("%d %d" % (control.getsockname()[1], first), flush=True)
    threading.Thread(target=follow_mode_changes, args=(sockets[:PASSIVE_PORTS],), daemon=True).start()
    # A test's relay: it ends with its test, or after five minutes.
    threads[0].join(300)


if __name__ == "__main__":
    main()
