# A file-transfer server for the ordering tests: pyftpdlib on 127.0.0.1 at a free port, anonymous
# login with write rights in the given folder, optionally with TLS required on the control and data
# connections. Prints its port on the first line of standard output; logs every command to stderr.
import logging
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer

root = sys.argv[1]
certfile = sys.argv[2] if len(sys.argv) > 2 else ""

logging.basicConfig(level=logging.DEBUG, stream=sys.stderr, format="%(message)s")
authorizer = DummyAuthorizer()
authorizer.add_anonymous(root, perm="elradfmw")

if certfile:
    class Handler(TLS_FTPHandler):
        pass
    Handler.certfile = certfile
    Handler.tls_control_required = True
    Handler.tls_data_required = True
else:
    class Handler(FTPHandler):
        pass
Handler.authorizer = authorizer

server = FTPServer(("127.0.0.1", 0), Handler)
print(server.address[1], flush=True)
server.serve_forever()
