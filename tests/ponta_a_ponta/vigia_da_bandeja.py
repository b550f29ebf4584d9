# A stand-in notification-area host: owns the StatusNotifierWatcher name and writes down items.
"""Run with Debian's python3 (python3-gi) inside the test's session bus:

    /usr/bin/python3 vigia_da_bandeja.py ARQUIVO

Each registered item is appended to ARQUIVO as one line "bus-name object-path"; the file is
created (empty) once the watcher name is owned, so tests can wait for it.
"""
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

INTERFACE = """
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg name="servico" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="servico" type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
</node>
"""


def main(arquivo):
    itens = []
    no = Gio.DBusNodeInfo.new_for_xml(INTERFACE)

    def ao_chamar(conexao, remetente, caminho, interface, metodo, parametros, invocacao):
        if metodo == "RegisterStatusNotifierItem":
            servico = parametros.unpack()[0]
            # An item may name itself by object path (then its bus name is the caller) or by bus name.
            nome, objeto = (remetente, servico) if servico.startswith("/") else (servico, "/StatusNotifierItem")
            itens.append("%s%s" % (nome, objeto))
            with open(arquivo, "a", encoding="utf-8") as saida:
                saida.write("%s %s\n" % (nome, objeto))
            conexao.emit_signal(None, "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher",
                                "StatusNotifierItemRegistered", GLib.Variant("(s)", (itens[-1],)))
        invocacao.return_value(None)

    def ao_ler(conexao, remetente, caminho, interface, propriedade):
        return {"RegisteredStatusNotifierItems": GLib.Variant("as", itens),
                "IsStatusNotifierHostRegistered": GLib.Variant("b", True),
                "ProtocolVersion": GLib.Variant("i", 0)}[propriedade]

    def ao_obter_barramento(conexao, nome):
        conexao.register_object("/StatusNotifierWatcher", no.interfaces[0], ao_chamar, ao_ler, None)

    def ao_obter_nome(conexao, nome):
        open(arquivo, "a", encoding="utf-8").close()

    laco = GLib.MainLoop()
    Gio.bus_own_name(Gio.BusType.SESSION, "org.kde.StatusNotifierWatcher", Gio.BusNameOwnerFlags.NONE,
                     ao_obter_barramento, ao_obter_nome, lambda *a: laco.quit())
    laco.run()


if __name__ == "__main__":
    main(sys.argv[1])
