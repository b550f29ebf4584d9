# A stand-in desktop notification server: owns org.freedesktop.Notifications and writes down
# every notification it is asked to show.
"""Run with Debian's python3 (python3-gi) inside the test's session bus:

    /usr/bin/python3 servico_de_avisos.py ARQUIVO

Each Notify call is appended to ARQUIVO as one JSON line {"id", "app", "titulo", "corpo",
"acoes": {chave: rotulo}}; the file is created (empty) once the name is owned. The test plays
the user's click with the extra method br.com.norva.Teste.Acionar(id, chave), which emits
ActionInvoked as a notification server does.
"""
import json
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

CAMINHO = "/org/freedesktop/Notifications"
INTERFACE = """
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
  </interface>
  <interface name="br.com.norva.Teste">
    <method name="Acionar"><arg type="u" direction="in"/><arg type="s" direction="in"/></method>
  </interface>
</node>
"""


def main(arquivo):
    no = Gio.DBusNodeInfo.new_for_xml(INTERFACE)
    proximo = [0]

    def anotar(identificador, app, titulo, corpo, acoes):
        rotulos = dict(zip(acoes[0::2], acoes[1::2]))
        with open(arquivo, "a", encoding="utf-8") as saida:
            saida.write(json.dumps({"id": identificador, "app": app, "titulo": titulo, "corpo": corpo,
                                    "acoes": rotulos}, ensure_ascii=False) + "\n")

    def ao_chamar(conexao, remetente, caminho, interface, metodo, parametros, invocacao):
        argumentos = parametros.unpack()
        if metodo == "Notify":
            app, substitui, _icone, titulo, corpo, acoes, _dicas, _prazo = argumentos
            if substitui:
                identificador = substitui
            else:
                proximo[0] += 1
                identificador = proximo[0]
            anotar(identificador, app, titulo, corpo, acoes)
            invocacao.return_value(GLib.Variant("(u)", (identificador,)))
        elif metodo == "CloseNotification":
            conexao.emit_signal(None, CAMINHO, "org.freedesktop.Notifications", "NotificationClosed",
                                GLib.Variant("(uu)", (argumentos[0], 3)))
            invocacao.return_value(None)
        elif metodo == "GetCapabilities":
            invocacao.return_value(GLib.Variant("(as)", (["actions", "body"],)))
        elif metodo == "GetServerInformation":
            invocacao.return_value(GLib.Variant("(ssss)", ("avisos-de-teste", "norva", "1", "1.2")))
        elif metodo == "Acionar":
            conexao.emit_signal(None, CAMINHO, "org.freedesktop.Notifications", "ActionInvoked",
                                GLib.Variant("(us)", tuple(argumentos)))
            invocacao.return_value(None)

    def ao_obter_barramento(conexao, nome):
        for interface in no.interfaces:
            conexao.register_object(CAMINHO, interface, ao_chamar, None, None)

    def ao_obter_nome(conexao, nome):
        open(arquivo, "a", encoding="utf-8").close()

    laco = GLib.MainLoop()
    Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.Notifications", Gio.BusNameOwnerFlags.NONE,
                     ao_obter_barramento, ao_obter_nome, lambda *a: laco.quit())
    laco.run()


if __name__ == "__main__":
    main(sys.argv[1])
