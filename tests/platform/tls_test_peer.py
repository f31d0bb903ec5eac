# A TLS peer for the asynchronous socket's tests, on 127.0.0.1 at a free port, with a certificate it
# makes in the given folder (openssl). It closes as strict servers do: after a transfer it sends its
# close_notify and waits for the client's. Prints its port and the certificate's path, then one report
# line per connection. Each connection starts with one command line from the client:
#   "RECV": reads until the client's close_notify, answers with its own, then reads until the TCP
#           close; reports "recv bytes=N reused=R clean=C" (C=0 when the client reset the connection).
#   "SEND n": sends n bytes, then close_notify, and waits for the client's; reports
#           "send reused=R answered=A".
# The second argument caps the TLS version ("1.2" or "1.3").
import os
import socket
import ssl
import subprocess
import sys

folder, version = sys.argv[1], sys.argv[2]
cert = os.path.join(folder, "peer.pem")
key = os.path.join(folder, "peer.key")
subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                "-days", "2", "-subj", "/CN=peer", "-addext", "subjectAltName=IP:127.0.0.1"],
               check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
context.maximum_version = ssl.TLSVersion.TLSv1_2 if version == "1.2" else ssl.TLSVersion.TLSv1_3

listener = socket.create_server(("127.0.0.1", 0))
print(listener.getsockname()[1], flush=True)
print(cert, flush=True)


def read_line(tls):
    line = b""
    while not line.endswith(b"\n"):
        piece = tls.recv(1)
        if not piece:
            break
        line += piece
    return line.decode().strip()


def serve(raw):
    raw.settimeout(10)
    tls = context.wrap_socket(raw, server_side=True)
    reused = int(tls.session_reused)
    command = read_line(tls).split()
    if command and command[0] == "RECV":
        count = 0
        try:
            while True:
                data = tls.recv(65536)
                if not data:
                    break
                count += len(data)
        except ssl.SSLZeroReturnError:
            pass
        clean = 1
        try:
            plain = tls.unwrap()
            while plain.recv(65536):
                pass
        except (ConnectionResetError, ssl.SSLError, OSError):
            clean = 0
        print(f"recv bytes={count} reused={reused} clean={clean}", flush=True)
    elif command and command[0] == "SEND":
        tls.sendall(b"d" * int(command[1]))
        answered = 1
        try:
            tls.unwrap()
        except (ssl.SSLError, OSError):
            answered = 0
        print(f"send reused={reused} answered={answered}", flush=True)
    raw.close()


while True:
    connection, _ = listener.accept()
    try:
        serve(connection)
    except Exception as error:  # one failed connection must not end the peer
        print(f"error {error}", flush=True)
