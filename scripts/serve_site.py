#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Serves a built site on loopback as a static host does: a file's gzipped copy (FILE.gz,
written by the build) is sent in its place, with Content-Encoding: gzip, to a browser that
accepts gzip; everything else as it is.

    scripts/serve_site.py SITE_DIR PORT      (scripts/web.sh runs it)
"""
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split("?", 1)[0].endswith("/"):
            path = os.path.join(path, "index.html")
        gz = path + ".gz"
        accepts = "gzip" in self.headers.get("Accept-Encoding", "")
        if not accepts or os.path.isdir(path) or not os.path.isfile(gz):
            return super().send_head()
        try:
            f = open(gz, "rb")
        except OSError:
            return super().send_head()
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        self.end_headers()
        return f


def main():
    if len(sys.argv) != 3 or not sys.argv[2].isdigit():
        raise SystemExit(__doc__)
    site, port = sys.argv[1], int(sys.argv[2])
    if not os.path.isfile(os.path.join(site, "index.html")):
        raise SystemExit("serve_site.py: no index.html in %s" % site)
    handler = lambda *a, **k: Handler(*a, directory=site, **k)  # noqa: E731
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        server.serve_forever()


if __name__ == "__main__":
    main()
