# A StatusNotifierWatcher of the tests' own: accepts the tray icon and clicks it as a host would.
#
# It owns org.kde.StatusNotifierWatcher on the test's session bus from a thread of its own, so
# the test can wait for the registration, read the item's properties and menu, and send the
# left click (Activate) and menu clicks (dbusmenu "clicked" events) that a panel would send.
import subprocess
import threading

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

from espera import esperar  # noqa: E402

NOME = "org.kde.StatusNotifierWatcher"
CAMINHO = "/StatusNotifierWatcher"
INTERFACE_DO_ITEM = "org.kde.StatusNotifierItem"
INTERFACE_DO_MENU = "com.canonical.dbusmenu"

XML = """<node>
 <interface name="org.kde.StatusNotifierWatcher">
  <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
  <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
  <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
  <property name="ProtocolVersion" type="i" access="read"/>
  %s
  <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
  <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
  <signal name="StatusNotifierHostRegistered"/>
  <signal name="StatusNotifierHostUnregistered"/>
 </interface>
</node>"""
PROPRIEDADE_DO_HOSPEDEIRO = '<property name="IsStatusNotifierHostRegistered" type="b" access="read"/>'

# How the watcher answers IsStatusNotifierHostRegistered.
COM_HOSPEDEIRO, SEM_HOSPEDEIRO, SEM_PROPRIEDADE = "com", "sem", "ausente"
# How it answers RegisterStatusNotifierItem: it takes the item, refuses it with an error of its
# own, or fails with the bus's generic failure.
ACEITA, RECUSA, FALHA = "aceita", "recusa", "falha"
ERRO_DO_REGISTRO = {RECUSA: "org.kde.StatusNotifierWatcher.Error.Refused",
                    FALHA: "org.freedesktop.DBus.Error.Failed"}


class Observador:
    """Start with `iniciar`, end with `encerrar`; every other method runs in the caller's thread."""

    def __init__(self, endereco_do_barramento, hospedeiro=COM_HOSPEDEIRO, registro=ACEITA):
        self.endereco = endereco_do_barramento
        self.hospedeiro = hospedeiro
        self.registro = registro
        self.registros = []  # (service argument, sender unique name), in arrival order
        self.tentativas = 0  # registrations asked for, accepted or not
        self._trava = threading.Lock()
        self._pronto = threading.Event()
        self._erro = None
        self._contexto = GLib.MainContext()
        self._laco = GLib.MainLoop(self._contexto)
        self._fio = None
        self._cliente = None

    # -- the watcher's own thread ------------------------------------------------------------

    def iniciar(self, prazo=10):
        self._fio = threading.Thread(target=self._rodar, name="observador-sni", daemon=True)
        self._fio.start()
        if not self._pronto.wait(prazo) or self._erro:
            raise RuntimeError("observador SNI não subiu: %s" % self._erro)
        self._cliente = Gio.DBusConnection.new_for_address_sync(
            self.endereco, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        return self

    def _rodar(self):
        self._contexto.push_thread_default()
        try:
            self._conexao = Gio.DBusConnection.new_for_address_sync(
                self.endereco, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
                | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
            propriedade = "" if self.hospedeiro == SEM_PROPRIEDADE else PROPRIEDADE_DO_HOSPEDEIRO
            info = Gio.DBusNodeInfo.new_for_xml(XML % propriedade).interfaces[0]
            self._conexao.register_object(CAMINHO, info, self._ao_chamar, self._ao_ler, None)
            resposta = self._conexao.call_sync(
                "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                GLib.Variant("(su)", (NOME, 4)), GLib.VariantType("(u)"), Gio.DBusCallFlags.NONE, -1, None)
            if resposta.unpack()[0] != 1:
                raise RuntimeError("o nome %s já tem dono" % NOME)
        except Exception as erro:  # reported to iniciar(), which raises it in the test's thread
            self._erro = erro
            self._pronto.set()
            return
        self._pronto.set()
        self._laco.run()
        self._conexao.close_sync(None)
        self._contexto.pop_thread_default()

    def _ao_chamar(self, conexao, remetente, caminho, interface, metodo, parametros, chamada):
        if metodo == "RegisterStatusNotifierItem":
            servico = parametros.unpack()[0]
            with self._trava:
                self.tentativas += 1
            if self.registro != ACEITA:
                chamada.return_dbus_error(ERRO_DO_REGISTRO[self.registro], "item recusado pelo teste")
                return
            with self._trava:
                self.registros.append((servico, remetente))
            conexao.emit_signal(None, CAMINHO, interface, "StatusNotifierItemRegistered",
                                GLib.Variant("(s)", (servico,)))
        chamada.return_value(None)

    def _ao_ler(self, conexao, remetente, caminho, interface, nome):
        if nome == "RegisteredStatusNotifierItems":
            with self._trava:
                return GLib.Variant("as", [s for s, _ in self.registros])
        if nome == "ProtocolVersion":
            return GLib.Variant("i", 0)
        if nome == "IsStatusNotifierHostRegistered":
            return GLib.Variant("b", self.hospedeiro == COM_HOSPEDEIRO)
        return None

    def definir_hospedeiro(self, hospedeiro):
        """A host starting or stopping inside the watcher, announced as a real watcher does."""
        self.hospedeiro = hospedeiro
        sinal = "StatusNotifierHostRegistered" if hospedeiro == COM_HOSPEDEIRO else "StatusNotifierHostUnregistered"
        self._conexao.emit_signal(None, CAMINHO, NOME, sinal, None)

    def encerrar(self):
        if self._cliente is not None:
            self._cliente.close_sync(None)
            self._cliente = None
        if self._fio is not None:
            self._contexto.invoke_full(GLib.PRIORITY_DEFAULT, self._parar)
            self._fio.join(10)
            self._fio = None

    def _parar(self):
        self._laco.quit()
        return False

    # -- what a host does --------------------------------------------------------------------

    def esperar_tentativa(self, prazo=20):
        """Waits until the item has asked to be registered at least once."""
        def ler():
            with self._trava:
                return self.tentativas
        return esperar(ler, prazo, "pedido de registro do ícone")

    def esperar_item(self, prazo=20, depois_de=0):
        """The bus name of the item registered after the first `depois_de` registrations: the
        well-known name it registered, as a host uses it."""
        def ler():
            with self._trava:
                if len(self.registros) <= depois_de:
                    return None
                servico, remetente = self.registros[depois_de]
                return remetente if servico.startswith("/") else servico
        return esperar(ler, prazo, "registro do ícone na bandeja")

    def _chamar(self, destino, caminho, interface, metodo, parametros, tipo=None):
        resposta = self._cliente.call_sync(destino, caminho, interface, metodo, parametros,
                                           GLib.VariantType(tipo) if tipo else None,
                                           Gio.DBusCallFlags.NONE, 10000, None)
        return resposta.unpack() if resposta is not None else None

    def propriedades(self, item, interface=INTERFACE_DO_ITEM, caminho="/StatusNotifierItem"):
        return self._chamar(item, caminho, "org.freedesktop.DBus.Properties", "GetAll",
                            GLib.Variant("(s)", (interface,)), "(a{sv})")[0]

    def caminho_do_menu(self, item):
        return self.propriedades(item)["Menu"]

    def ativar(self, item, x=10, y=10):
        """A left click on the icon."""
        self._chamar(item, "/StatusNotifierItem", INTERFACE_DO_ITEM, "Activate", GLib.Variant("(ii)", (x, y)))

    def chamar_item(self, item, metodo, parametros):
        return self._chamar(item, "/StatusNotifierItem", INTERFACE_DO_ITEM, metodo, parametros)

    def menu(self, item, metodo, parametros, tipo=None):
        return self._chamar(item, self.caminho_do_menu(item), INTERFACE_DO_MENU, metodo, parametros, tipo)

    def layout(self, item, pai=0, profundidade=-1, nomes=()):
        return self.menu(item, "GetLayout", GLib.Variant("(iias)", (pai, profundidade, list(nomes))),
                         "(u(ia{sv}av))")

    def entradas(self, item):
        """[(id, properties)] of the menu's top level, in order."""
        _, (_, _, filhos) = self.layout(item)
        return [(filho[0], filho[1]) for filho in filhos]

    def id_da_entrada(self, item, rotulo):
        for ident, props in self.entradas(item):
            if props.get("label") == rotulo:
                return ident
        raise AssertionError("o menu não tem a entrada %r: %r" % (rotulo, self.entradas(item)))

    def clicar(self, item, rotulo, tempo=0):
        """A click on a menu entry, as the host sends it when the user picks it."""
        ident = self.id_da_entrada(item, rotulo)
        self.menu(item, "Event", GLib.Variant("(isvu)", (ident, "clicked", GLib.Variant("i", 0), tempo)))

    def salvar_icone(self, item, caminho):
        """Writes the largest pixmap of IconPixmap as a PNG; returns its (width, height)."""
        pixmaps = self.propriedades(item)["IconPixmap"]
        largura, altura, argb = max(pixmaps, key=lambda p: p[0] * p[1])
        rgba = bytearray()
        for i in range(0, len(argb), 4):
            a, r, g, b = argb[i:i + 4]
            rgba += bytes((r, g, b, a))
        subprocess.run(["convert", "-size", "%dx%d" % (largura, altura), "-depth", "8", "rgba:-", caminho],
                       input=bytes(rgba), check=True, timeout=30)
        return largura, altura
