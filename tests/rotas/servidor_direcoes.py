"""Stand-in for a road-map directions service, for the tests.

GET /directions/json?origin=&destination=&waypoints=&key=  with the key "chave-teste": one route
whose legs end at each stop-over and at the destination ("via:" points end no leg), leg n
(from 1) being n * 100 km long; another key gives the status REQUEST_DENIED.
Prints "PORTA n" (127.0.0.1, chosen by the system) and serves until killed.
"""
import http.server
import json
import sys
import urllib.parse


class Direcoes(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        campos = urllib.parse.parse_qs(url.query)
        if url.path != "/directions/json":
            self.send_error(404)
            return
        if campos.get("key") != ["chave-teste"]:
            resposta = {"status": "REQUEST_DENIED", "routes": []}
        else:
            pontos = campos.get("waypoints", [""])[0].split("|") if "waypoints" in campos else []
            fins = [p for p in pontos if not p.startswith("via:")] + campos["destination"]
            pernas = [{"distance": {"value": 100000 * n}, "end_address": fim}
                      for n, fim in enumerate(fins, start=1)]
            resposta = {"status": "OK", "routes": [{"legs": pernas}]}
        corpo = json.dumps(resposta).encode("utf-8")
        self.send_response(200)
        self.send_header("Content-Type", "application/json; charset=UTF-8")
        self.send_header("Content-Length", str(len(corpo)))
        self.end_headers()
        self.wfile.write(corpo)

    def log_message(self, *args):
        pass


if __name__ == "__main__":
    servidor = http.server.HTTPServer(("127.0.0.1", 0), Direcoes)
    sys.stdout.write("PORTA %d\n" % servidor.server_address[1])
    sys.stdout.flush()
    servidor.serve_forever()
