# Hostile sign-in codes through a second start: each reaches the hub's session endpoint byte for
# byte in the JSON body, or, where the rules refuse it, no request is made at all.
import json
import time

from caso import CasoPontaAPonta, principal
from espera import esperar_estavel

CEDILHA = "%C3%A7"  # "ç", two bytes

# (name, what follows "codigo=" on the command line, the code the hub must receive or None)
CASOS = [
    ("aspas", 'com"aspas"', 'com"aspas"'),
    ("barra_invertida", "com\\barra\\\\dupla", "com\\barra\\\\dupla"),
    ("fim_de_script", "</script><script>alert(1)</script>", "</script><script>alert(1)</script>"),
    ("separador_de_linha", "antes\u2028meio\u2029depois", "antes\u2028meio\u2029depois"),
    ("escape_de_json_literal", "\\u0022\\n", "\\u0022\\n"),
    ("e_comercial_e_igual_codificados", "a%26codigo%3Db", "a&codigo=b"),
    ("mais_vira_espaco", "mais+um", "mais um"),
    ("escape_invalido_fica", "zz%ZZzz%", "zz%ZZzz%"),
    ("utf8_invalido_vira_substituto", "q%C3%28q", "q\ufffd(q"),
    ("exatamente_128_bytes", CEDILHA * 64, "ç" * 64),
    ("129_bytes_recusado", CEDILHA * 64 + "x", None),
    ("so_espacos_recusado", "%20%E2%80%A8%20", None),
]


def corpo_esperado(codigo):
    return json.dumps({"codigo": codigo, "verificador_app": None}, separators=(",", ":"), ensure_ascii=False)


class CodigosHostis(CasoPontaAPonta):
    def posts(self, desde):
        return [p["corpo"] for p in self.hub.pedidos("/app/sessao", "POST", desde=desde)]

    def test_codigos_chegam_ao_hub_byte_a_byte_ou_nao_chegam(self):
        self.iniciar_programa()
        self.hub.esperar_carga("/")
        for nome, no_endereco, esperado in CASOS:
            with self.subTest(nome):
                desde = time.time()
                self.assertEqual(self.segunda_execucao("norva://sessao?codigo=" + no_endereco), 0)
                if esperado is None:
                    self.assertEqual(esperar_estavel(lambda: self.posts(desde), 15, "pedidos de sessão",
                                                     duracao=2.5), [])
                    continue
                post = self.hub.esperar_pedido("/app/sessao", "POST", desde=desde)
                self.assertEqual(post["corpo"], corpo_esperado(esperado))
                self.assertEqual(json.loads(post["corpo"])["codigo"].encode("utf-8"), esperado.encode("utf-8"))
                # The hub accepted it and the page moved home: the next code starts from there.
                self.hub.esperar_carga("/", desde=post["t"])
                self.assertEqual(esperar_estavel(lambda: self.posts(desde), 15, "pedidos de sessão",
                                                 duracao=1.0), [corpo_esperado(esperado)])
        self.capturar("depois-dos-codigos")
        self.esperar_titulo("Norva Hub")
        self.assertIsNone(self.programa.poll(), "o programa terminou")


if __name__ == "__main__":
    principal()
