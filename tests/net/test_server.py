"""Loopback web server for the network tests.

Every request is echoed back (request line, header lines in arrival order, a
blank line, the body) and remembered by its target without the query, so that
GET /last?path=TARGET shows the latest request for that target, for verbs whose
answer has no body. Fixed paths give the other
answers the tests need. When --cert-dir is given it also serves HTTPS with a
certificate signed by a test CA made there (ca.der is the CA to trust).
"""
import argparse
import http.server
import os
import ssl
import subprocess
import threading
import time
import urllib.parse

ANNOUNCEMENT = "公告：新版规则已上线，欢迎使用！".encode("utf-8")
UPDATE_NOTE = "更新：修复了若干问题。".encode("utf-8")
UTF8_PAGE = ('<html><head><META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=UTF-8"></head>'
             "<body>中文页面</body></html>").encode("utf-8")
GB2312_PAGE = ('<html><head><meta charset="gb2312"></head><body>中文页面</body></html>').encode("gbk")
PLAIN_UTF8 = "没有声明的页面".encode("utf-8")
# Winapp2 libraries for the download of the rule library under /winapp2/.
WINAPP2_LIBRARY = ("; Winapp2.ini test library\r\n\r\n"
                   "[Alpha Cache *]\r\nLangSecRef=3021\r\nDetectFile=%WinDir%\r\n"
                   "FileKey1=%LocalAppData%\\ZcAlpha|*.tmp\r\n\r\n"
                   "[Gamma Logs *]\r\nLangSecRef=3021\r\nDetectFile=%WinDir%\r\n"
                   "FileKey1=%LocalAppData%\\ZcGamma|*.log|RECURSE\r\n").encode("utf-8")
NOT_WINAPP2 = b"[Settings]\r\nLanguage=zh-CN\r\n"
WINAPP2_LIMIT = 16 * 1024 * 1024


def padded_library(size):
    """The test library followed by comment lines up to exactly size bytes."""
    padding = size - len(WINAPP2_LIBRARY)
    line = b"; " + b"-" * 96 + b"\r\n"
    return WINAPP2_LIBRARY + line * (padding // len(line)) + b";" * (padding % len(line))


WINAPP2_AT_LIMIT = padded_library(WINAPP2_LIMIT)
WINAPP2_OVER_LIMIT = padded_library(WINAPP2_LIMIT + 1)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def handle_any(self):
        length = int(self.headers.get("Content-Length", 0) or 0)
        body = self.rfile.read(length) if length else b""
        lines = [self.requestline.encode("latin-1")]
        lines += [f"{name}: {value}".encode("latin-1") for name, value in self.headers.items()]
        echo = b"\r\n".join(lines) + b"\r\n\r\n" + body
        target = urllib.parse.urlsplit(self.path)
        path = target.path
        if path == "/last":
            asked = urllib.parse.parse_qs(target.query).get("path", [""])[0]
            return self.answer(200, "OK", self.server.requests.get(asked, b""))
        self.server.requests[self.path.split("?")[0]] = echo
        if target.scheme:  # absolute form: this server is used as a proxy
            if "proxy-auth" in path and "Proxy-Authorization" not in self.headers:
                return self.answer(407, "Proxy Authentication Required", b"",
                                   [("Proxy-Authenticate", 'Basic realm="zc"')])
            return self.answer(200, "OK", echo)
        if path == "/status404":
            return self.answer(404, "Not Found", b"no such page")
        if path == "/cookies":
            return self.answer(200, "OK", b"", [("Set-Cookie", "a=1; path=/"), ("Set-Cookie", "b=2")])
        if path == "/cookies-deleted":
            return self.answer(200, "OK", b"", [("Set-Cookie", "a=1"), ("Set-Cookie", "b=deleted")])
        if path == "/redirect":
            return self.answer(302, "Found", b"moved", [("Location", "/target")])
        if path == "/target":
            return self.answer(200, "OK", b"arrived")
        if path.startswith("/slow/"):
            time.sleep(float(path[len("/slow/"):]))
            return self.answer(200, "OK", b"slow answer")
        if path == "/auth":
            if "Authorization" not in self.headers:
                return self.answer(401, "Unauthorized", b"", [("WWW-Authenticate", 'Basic realm="zc"')])
            return self.answer(200, "OK", echo)
        if path == "/page-utf8":
            return self.answer(200, "OK", UTF8_PAGE)
        if path == "/page-gb2312":
            return self.answer(200, "OK", GB2312_PAGE)
        if path == "/page-plain-utf8":
            return self.answer(200, "OK", PLAIN_UTF8)
        if path == "/drop" or path == "/fail-acc/zc/acc.txt":
            self.close_connection = True
            return
        if path.startswith("/hang/"):
            time.sleep(120)
            return
        if path.startswith("/empty/zc/"):
            return self.answer(200, "OK", b"")
        if path.startswith("/winapp2/"):
            return self.answer_winapp2(path[len("/winapp2/"):])
        if path.endswith("/zc/acc.txt"):
            return self.answer(200, "OK", ANNOUNCEMENT)
        if path.endswith("/zc/update.txt"):
            return self.answer(200, "OK", UPDATE_NOTE)
        return self.answer(200, "OK", echo)

    def answer_winapp2(self, name):
        if name == "library.ini":
            return self.answer(200, "OK", WINAPP2_LIBRARY)
        if name == "not-winapp2.ini":
            return self.answer(200, "OK", NOT_WINAPP2)
        if name == "empty.ini":
            return self.answer(200, "OK", b"")
        if name == "missing.ini":
            return self.answer(404, "Not Found", b"no such file")
        if name == "cut.ini":  # the connection ends halfway through the announced length
            return self.send_raw(WINAPP2_LIBRARY[:len(WINAPP2_LIBRARY) // 2], len(WINAPP2_LIBRARY))
        if name == "over-limit.ini":
            return self.send_raw(WINAPP2_OVER_LIMIT, len(WINAPP2_OVER_LIMIT))
        if name == "over-limit-unannounced.ini":
            return self.send_raw(WINAPP2_OVER_LIMIT, None)
        if name == "at-limit-unannounced.ini":
            return self.send_raw(WINAPP2_AT_LIMIT, None)
        return self.answer(404, "Not Found", b"")

    def send_raw(self, body, announced_length):
        """A 200 answer whose end is the end of the connection: with or without
        a Content-Length, which need not match the bytes sent."""
        self.close_connection = True
        self.send_response(200, "OK")
        self.send_header("Content-Type", "text/plain")
        if announced_length is None:
            self.send_header("Connection", "close")
        else:
            self.send_header("Content-Length", str(announced_length))
        self.end_headers()
        try:
            self.wfile.write(body)
        except OSError:
            pass  # the client stopped reading

    def answer(self, code, reason, body, headers=()):
        self.send_response(code, reason)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)


for verb in ("GET", "POST", "HEAD", "PUT", "OPTIONS", "DELETE", "TRACE", "CONNECT"):
    setattr(Handler, "do_" + verb, Handler.handle_any)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, *args):
        super().__init__(*args)
        self.requests = {}


def make_certificates(folder):
    def openssl(*args):
        subprocess.run(["openssl", *args], check=True, capture_output=True)

    ca_key, ca_pem = os.path.join(folder, "ca.key"), os.path.join(folder, "ca.pem")
    key, csr, pem = (os.path.join(folder, name) for name in ("server.key", "server.csr", "server.pem"))
    extensions = os.path.join(folder, "server.ext")
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "30", "-subj", "/CN=ZC Test CA",
            "-keyout", ca_key, "-out", ca_pem)
    openssl("x509", "-in", ca_pem, "-outform", "DER", "-out", os.path.join(folder, "ca.der"))
    openssl("req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=localhost", "-keyout", key, "-out", csr)
    with open(extensions, "w") as file:
        file.write("subjectAltName=DNS:localhost,IP:127.0.0.1\nextendedKeyUsage=serverAuth\n")
    openssl("x509", "-req", "-in", csr, "-CA", ca_pem, "-CAkey", ca_key, "-CAcreateserial", "-days", "30",
            "-extfile", extensions, "-out", pem)
    return pem, key


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--https-port", type=int)
    parser.add_argument("--cert-dir")
    parser.add_argument("--ready-file", required=True)
    arguments = parser.parse_args()

    servers = [Server(("127.0.0.1", arguments.port), Handler)]
    if arguments.cert_dir:
        os.makedirs(arguments.cert_dir, exist_ok=True)
        certificate, key = make_certificates(arguments.cert_dir)
        secure = Server(("127.0.0.1", arguments.https_port), Handler)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(certificate, key)
        secure.socket = context.wrap_socket(secure.socket, server_side=True)
        servers.append(secure)
    for server in servers[1:]:
        threading.Thread(target=server.serve_forever, daemon=True).start()
    with open(arguments.ready_file, "w") as file:
        file.write("ready\n")
    servers[0].serve_forever()


if __name__ == "__main__":
    main()
