# Pages of the local development hub: the HTML that the hub and the second origin answer with.
"""HTML pages of the local hub (pt-BR), kept apart from the server so both stay readable.

Clickable elements sit at fixed positions inside the page, so the end-to-end tests can click
them with xdotool without reading the DOM: `posicao_do_elemento` gives the centre of each one
in page (viewport) coordinates.
"""

import html
import json

# Page titles follow the shell's own labels, so a screenshot shows where the view is.
PAGINAS_DO_HUB = {
    "/entrar": "Entrar · Norva",
    "/app/entrar": "Entrar · Norva",
    "/auth/retorno": "Autenticando · Norva",
    "/downloads": "Downloads · Norva",
    "/app/instalador": "Downloads · Norva",
    "/hub/equipe": "Equipe & RLS · Norva",
    "/hub/modulo/bi": "Norva BI",
    "/hub/modulo/ia": "Norva IA",
    "/hub/modulo/frete": "Norva Frete",
    "/hub/modulo/obras": "Norva Obras",
    "/hub/modulo/confere": "Norva Confere",
    "/hub/modulo/conecta": "Norva Conecta",
    "/hub/modulo/rotinas": "Norva Rotinas",
    "/hub/modulo/cadastro": "Norva Cadastro",
    "/hub/modulo/fechamento": "Norva Fechamento",
    "/hub/modulo/patrimonio": "Norva · Patrimônio & Frota",
}

# Fixed layout of the clickable items: left edge, first top, row pitch, size (CSS pixels).
_ESQUERDA, _TOPO, _PASSO, _LARGURA, _ALTURA = 24, 120, 48, 420, 36

_ESTILO = """
*{box-sizing:border-box}
body{margin:0;font:15px/1.5 "DejaVu Sans",sans-serif;color:#1d1c1a;background:#f4f1ea}
header{height:96px;padding:18px 24px;background:#1d5842;color:#fff}
header h1{margin:0;font-size:26px}
header p{margin:4px 0 0;font-size:14px;opacity:.85}
.item{position:absolute;left:%dpx;width:%dpx;height:%dpx;display:flex;align-items:center;
 padding:0 14px;border:1px solid #1d5842;border-radius:8px;background:#fff;color:#1d5842;
 font:inherit;text-align:left;text-decoration:none;cursor:pointer}
.item:hover{background:#e3efe9}
form.item{padding:0;border:0;background:none}
form.item button{width:100%%;height:100%%;padding:0 14px;border:1px solid #1d5842;
 border-radius:8px;background:#fff;color:#1d5842;font:inherit;text-align:left;cursor:pointer}
#erro{position:absolute;left:480px;top:120px;width:420px;min-height:36px;padding:8px 14px;
 border-radius:8px;background:#f7e3e6;color:#942f26}
#erro:empty{display:none}
.nota{position:absolute;left:480px;top:170px;width:420px;color:#57534b}
iframe{position:absolute;left:24px;top:120px;width:640px;height:360px;border:2px solid #5e4a82}
""" % (_ESQUERDA, _LARGURA, _ALTURA)

# Each page reports its own load, so tests can wait for "loaded" instead of sleeping.
_SINAL_DE_CARGA = (
    "<script>addEventListener('load',function(){var p='/__carregou?p='+"
    "encodeURIComponent(location.pathname+location.search);"
    "try{if(!navigator.sendBeacon(p))throw 0}catch(e){fetch(p,{method:'POST',keepalive:true})}"
    "});</script>"
)


def _item(indice, conteudo_html):
    topo = _TOPO + indice * _PASSO
    return conteudo_html.replace("class=\"item\"", "class=\"item\" style=\"top:%dpx\"" % topo, 1)


def _link(indice, ident, href, texto, alvo=None):
    atributo_alvo = ' target="%s"' % alvo if alvo else ""
    return _item(indice, '<a class="item" id="%s" href="%s"%s>%s</a>' % (
        ident, html.escape(href, quote=True), atributo_alvo, html.escape(texto)))


def _botao_janela(indice, ident, href, texto):
    script = "window.open(%s)" % json.dumps(href)
    return _item(indice, '<button type="button" class="item" id="%s" onclick="%s">%s</button>' % (
        ident, html.escape(script, quote=True), html.escape(texto)))


def _formulario(indice, ident, acao, texto):
    return _item(indice, (
        '<form class="item" id="%s" method="post" action="%s">'
        '<input type="hidden" name="origem" value="hub">'
        '<button type="submit" id="%s-enviar">%s</button></form>') % (
            ident, html.escape(acao, quote=True), ident, html.escape(texto)))


def documento(titulo, subtitulo, corpo, status_extra=""):
    """A whole page: header with title, then the body items."""
    return (
        '<!doctype html><html lang="pt-BR"><head><meta charset="utf-8">'
        "<title>%s</title><style>%s</style></head><body>"
        "<header><h1>%s</h1><p>%s</p></header>%s%s%s</body></html>"
    ) % (html.escape(titulo), _ESTILO, html.escape(titulo), html.escape(subtitulo),
         status_extra, corpo, _SINAL_DE_CARGA)


# Items of each page with clickable elements, in display order: (kind, id, address, text).
def _itens_da_inicial():
    return [
        ("link", "l-bi", "/hub/modulo/bi", "Abrir o Norva BI"),
        ("link", "l-equipe", "/hub/equipe", "Equipe & RLS"),
        ("link", "l-links", "/links", "Página de links"),
        ("link", "l-entrar", "/entrar", "Entrar"),
        ("link", "l-sair", "/entrar?saiu=1", "Sair da conta"),
        ("link", "l-iframe", "/iframe", "Página com quadro externo"),
        ("link", "l-relatorio", "/downloads/relatorio.pdf", "Baixar relatório"),
        ("link", "l-lento", "/downloads/lento.bin", "Baixar arquivo grande (lento)"),
        ("link", "l-falha", "/downloads/falha.bin", "Baixar arquivo que falha"),
        ("link", "l-medidas", "/medidas", "Medidas da página"),
        ("link", "l-notificacoes", "/notificacoes", "Avisos do Hub"),
    ]


def _itens_de_medidas():
    return [("link", "l-inicio", "/", "Voltar ao início"),
            ("imprimir", "b-imprimir", "", "Imprimir esta página")]


def _itens_de_links(externo):
    return [
        ("link", "l-inicio", "/", "Voltar ao início"),
        ("link-blank", "l-externo-blank", externo + "/externo?via=blank", "Site externo (nova aba)"),
        ("link", "l-externo", externo + "/externo?via=link", "Site externo (mesma aba)"),
        ("janela", "b-externo-janela", externo + "/externo?via=janela", "Site externo (window.open)"),
        ("form", "f-externo", externo + "/externo?via=form", "Enviar formulário ao site externo"),
        ("link", "l-mailto", "mailto:suporte@norva.com.br?subject=Ajuda", "Escrever ao suporte"),
        ("link", "l-tel", "tel:+551140040000", "Ligar para o suporte"),
        ("janela", "b-hub-janela", "/hub/equipe", "Equipe em nova janela (window.open)"),
        ("link-blank", "l-hub-blank", "/hub/modulo/frete", "Norva Frete (nova aba)"),
        ("link", "l-norva", "norva://sessao?codigo=link-da-pagina", "Entrar pelo aplicativo"),
        ("link", "l-hostil", "/hostil", "Página que chama a ponte sem credencial"),
        ("link", "l-hostil-partida", "/hostil-partida", "Página que vai ao início e chama a ponte"),
    ]


def _itens_de_modulo():
    return [("link", "l-inicio", "/", "Voltar ao início"), ("link", "l-equipe", "/hub/equipe", "Equipe & RLS"),
            ("link", "l-links", "/links", "Página de links")]


def _itens_de_entrada():
    return [("link", "l-inicio", "/", "Ir para o início")]


def _montar_itens(itens):
    partes = []
    for indice, (tipo, ident, href, texto) in enumerate(itens):
        if tipo == "link":
            partes.append(_link(indice, ident, href, texto))
        elif tipo == "link-blank":
            partes.append(_link(indice, ident, href, texto, alvo="_blank"))
        elif tipo == "janela":
            partes.append(_botao_janela(indice, ident, href, texto))
        elif tipo == "avisar":
            partes.append(_item(indice, '<button type="button" class="item" id="%s">%s</button>'
                                % (ident, html.escape(texto))))
        elif tipo == "imprimir":
            partes.append(_item(indice, '<button type="button" class="item" id="%s" onclick="print()">%s</button>'
                                % (ident, html.escape(texto))))
        else:
            partes.append(_formulario(indice, ident, href, texto))
    return "".join(partes)


def posicao_do_elemento(ident, externo="http://127.0.0.2:8796"):
    """Centre (x, y) in page coordinates of a clickable element of the hub's pages.

    An id keeps its place on every page that shows it ("l-inicio" is always first), so the
    position does not depend on which page is on screen."""
    posicoes = set()
    for itens in (_itens_da_inicial(), _itens_de_links(externo), _itens_de_modulo(), _itens_de_entrada(),
                  _itens_de_medidas(), _itens_de_avisos(),
                  _itens_hostis(), _itens_da_ponte()):
        for indice, item in enumerate(itens):
            if item[1] == ident:
                posicoes.add((_ESQUERDA + _LARGURA // 2, _TOPO + indice * _PASSO + _ALTURA // 2))
    if len(posicoes) != 1:
        raise KeyError("%s: %d posições" % (ident, len(posicoes)))
    return posicoes.pop()


def pagina_inicial(tem_sessao):
    estado = "Sessão ativa" if tem_sessao else "Sem sessão"
    nota = '<p class="nota" id="sessao">%s</p>' % estado
    return documento("Norva Hub", "Hub local de desenvolvimento", _montar_itens(_itens_da_inicial()), nota)


def pagina_de_links(externo):
    return documento("Links · Norva Hub", "Um link de cada tipo que o aplicativo decide",
                     _montar_itens(_itens_de_links(externo)))


def pagina_de_entrada(titulo, erro, saiu):
    aviso = "Você saiu da sua conta." if saiu else "Use o navegador para entrar com a sua conta."
    extra = '<div id="erro" role="alert">%s</div><p class="nota" id="aviso">%s</p>' % (
        html.escape(erro), html.escape(aviso))
    return documento(titulo, "Entrada na Norva", _montar_itens(_itens_de_entrada()), extra)


def pagina_de_modulo(titulo, caminho):
    return documento(titulo, "Página do Hub em " + caminho, _montar_itens(_itens_de_modulo()))


def pagina_com_quadro(externo):
    corpo = '<iframe id="quadro" title="Quadro externo" src="%s"></iframe>' % html.escape(
        externo + "/quadro", quote=True)
    return documento("Quadro · Norva Hub", "Página do Hub com um quadro de outra origem", corpo)


# Reports the page's size in CSS pixels at its load and after every resize (zoom included).
_SINAL_DE_MEDIDAS = (
    "<script>function medir(){navigator.sendBeacon('/__medidas?w='+innerWidth+'&h='+innerHeight+"
    "'&r='+devicePixelRatio)}addEventListener('load',medir);addEventListener('resize',medir);</script>"
)


def pagina_de_medidas():
    return documento("Medidas · Norva Hub", "Tamanho da página em pixels CSS",
                     _montar_itens(_itens_de_medidas()) + _SINAL_DE_MEDIDAS)


# On a click (the engine asks for a user gesture) asks for the notification permission,
# reports the answer to its own origin, and shows a notification when it may.
_PEDIDO_DE_AVISO = (
    "<script>document.getElementById('b-avisar').addEventListener('click',function(){"
    "var antes=Notification.permission;Notification.requestPermission().then(function(r){"
    "navigator.sendBeacon('/__permissao?de=%s&antes='+antes+'&r='+r);"
    "if(r==='granted'){var n=new Notification('Relatório pronto',{body:'O fechamento de março terminou.'});"
    "n.onclick=function(){navigator.sendBeacon('/__permissao?de=%s&clique=1')}}})})</script>"
)

# The frame of the notifications page sits below the page's button.
TOPO_DO_QUADRO_DE_AVISOS = 200


# Other permissions of the hub page: a location request, and what navigator.permissions says.
_OUTRAS_PERMISSOES = (
    "<script>addEventListener('load',function(){function sinal(q){navigator.sendBeacon('/__permissao?de=hub&'+q)}"
    "if(navigator.geolocation){navigator.geolocation.getCurrentPosition(function(){sinal('localizacao=concedida')},"
    "function(e){sinal('localizacao='+(e.code===1?'negada':'erro'+e.code))})}else{sinal('localizacao=ausente')}"
    "if(navigator.permissions){Promise.all(['notifications','geolocation'].map(function(n){"
    "return navigator.permissions.query({name:n}).then(function(s){return n+':'+s.state},function(){return n+':erro'})}))"
    ".then(function(r){sinal('consulta='+r.join(','))})}})</script>"
)


def _itens_de_avisos():
    return [("avisar", "b-avisar", "", "Ativar avisos")]


def pagina_de_notificacoes(externo):
    quadro = '<iframe id="quadro" title="Quadro externo" style="top:%dpx" src="%s"></iframe>' % (
        TOPO_DO_QUADRO_DE_AVISOS, html.escape(externo + "/notificacoes-quadro", quote=True))
    return documento("Avisos · Norva Hub", "Pede permissão para avisos; o quadro é de outra origem",
                     _montar_itens(_itens_de_avisos()) + quadro + _PEDIDO_DE_AVISO % ("hub", "hub")
                     + _OUTRAS_PERMISSOES)


def pagina_de_notificacoes_do_quadro():
    """Inside the frame the button is at the same place as on the hub page, offset by the frame
    (its top, left and 2px border)."""
    return documento("Quadro externo", "Outra origem pedindo permissão para avisos",
                     _montar_itens(_itens_de_avisos()) + _PEDIDO_DE_AVISO % ("quadro", "quadro"))


def pagina_estatica():
    return documento("Página estática · Norva Hub", "Sem animações nem temporizadores", "")


def pagina_nao_encontrada(caminho):
    return documento("Página não encontrada", "Nada em " + caminho, _link(0, "l-inicio", "/", "Início"))


def pagina_externa(metodo, caminho):
    return documento("Site externo", "Outra origem: %s %s" % (metodo, caminho), "")


def pagina_do_quadro():
    return documento("Quadro externo", "Conteúdo servido pela segunda origem", "")


def pagina_de_erro_500():
    return documento("Erro interno", "O Hub falhou ao atender o pedido.", "")


# Hostile pages: a hub page, its frames and its popup call the shell's script message handler
# directly, with every command and operation and tokens that are not the shell's, and report
# how each call ended to their own origin's /__hostil.
_COMANDOS_DA_PONTE = ["obter_config", "abrir_hub", "abrir_no_navegador", "navegar_voltar",
                      "navegar_avancar", "navegar_recarregar", "navegar_inicio", "atualizar_contexto",
                      "janela_minimizar", "janela_alternar_maximizar", "janela_esconder"]
_OPERACOES_DA_PONTE = ["janela_maximizada", "arrastar_janela"]
_TOKENS_FALSOS = {"ausente": None, "vazio": "", "marcador": "__NORVA_TOKEN__", "zeros": "0" * 64,
                  "adivinhado": "5f0c3a9e" * 8, "longo": "f" * 4096}

_SCRIPT_HOSTIL = """<script>(function(){
var COMANDOS=%(comandos)s, OPERACOES=%(operacoes)s, TOKENS=%(tokens)s;
function aninhada(n){var a=[];for(var i=0;i<n;i++){a=[a];}return a;}
function chamadas(){
  var lista=[];
  Object.keys(TOKENS).forEach(function(t){
    COMANDOS.forEach(function(c){lista.push([t+"/"+c,{token:TOKENS[t],tipo:"comando",nome:c,
      argumentos:{texto:"Hostil"}}])});
    OPERACOES.forEach(function(o){lista.push([t+"/"+o,{token:TOKENS[t],tipo:"operacao",nome:o}])});
  });
  var ciclo={tipo:"comando",nome:"janela_esconder"}; ciclo.eu=ciclo;
  lista.push(["malformada/texto","janela_esconder"],["malformada/numero",42],["malformada/nulo",null],
    ["malformada/lista",["comando","janela_esconder"]],["malformada/json_em_texto",
    JSON.stringify({token:"x",tipo:"comando",nome:"janela_esconder"})],
    ["malformada/token_objeto",{token:{},tipo:"comando",nome:"janela_minimizar"}],
    ["malformada/argumentos_texto",{token:"x",tipo:"comando",nome:"atualizar_contexto",argumentos:"Hostil"}],
    ["malformada/ciclica",ciclo],["malformada/aninhada",aninhada(100000)],
    ["malformada/aninhada_no_argumento",{token:"x",tipo:"comando",nome:"atualizar_contexto",
      argumentos:{texto:aninhada(5000)}}],
    ["malformada/enorme",{token:"x",tipo:"comando",nome:"obter_config",lixo:"x".repeat(2<<20)}]);
  return lista;
}
function chamar(m){
  var h=window.webkit&&window.webkit.messageHandlers&&window.webkit.messageHandlers.norva;
  if(!h){return Promise.resolve("sem_manipulador");}
  try{var r=Promise.resolve(h.postMessage(m)).then(function(v){return "resolvida:"+JSON.stringify(v)},
    function(e){return "rejeitada:"+(e&&e.message!==undefined?e.message:String(e))});
    // A call that is never answered is reported too, instead of holding the report back.
    return Promise.race([r,new Promise(function(ok){setTimeout(function(){ok("pendente")},10000)})]);}
  catch(e){return Promise.resolve("excecao:"+e);}
}
window.__chamadasHostis=chamadas;window.__chamarHostil=chamar;
if(%(relatar)s){addEventListener("load",function(){
  var lista=chamadas();
  Promise.all(lista.map(function(c){return chamar(c[1])})).then(function(rs){
    var r={};lista.forEach(function(c,i){r[c[0]]=rs[i]});
    return fetch("/__hostil?de="+encodeURIComponent(%(de)s),{method:"POST",keepalive:true,
      body:JSON.stringify({de:%(de)s,ponte:typeof window.__NORVA_PONTE__,resultados:r})});
  });
});}
})();</script>"""


def _script_hostil(de, relatar=True):
    return _SCRIPT_HOSTIL % {"comandos": json.dumps(_COMANDOS_DA_PONTE), "operacoes": json.dumps(_OPERACOES_DA_PONTE),
                             "tokens": json.dumps(_TOKENS_FALSOS), "de": json.dumps(de),
                             "relatar": "true" if relatar else "false"}


def _itens_hostis():
    return [("link", "l-inicio", "/", "Voltar ao início"),
            ("janela", "b-hostil-janela", "/hostil?de=janela", "Abrir uma janela hostil"),
            ("popup", "b-hostil-popup", "https://login.microsoftonline.com/norva-teste", "Abrir um popup hostil")]


# A Microsoft sign-in address gets a popup of its own. It cannot load here, so the popup keeps
# its first, empty document, which shares the opener's origin: the opener looks into it at once
# for the handler and the content init script's flag, and calls through what it finds.
_SCRIPT_DO_POPUP = """(function(){var w=window.open(%s,"_blank","width=500,height=400");
var r={de:"popup",aberto:!!w};
try{var h=w.webkit&&w.webkit.messageHandlers&&w.webkit.messageHandlers.norva;
r.manipulador=!!h;r.desktop=w.__NORVA_DESKTOP__===true;r.ponte=typeof w.__NORVA_PONTE__;
var lista=h?__chamadasHostis():[];
var p=Promise.all(lista.map(function(c){return Promise.race([Promise.resolve(h.postMessage(c[1])).then(
function(v){return "resolvida:"+JSON.stringify(v)},function(e){return "rejeitada:"+(e&&e.message)}),
new Promise(function(ok){setTimeout(function(){ok("pendente")},10000)})])}));
}catch(e){r.excecao=String(e);lista=[];p=Promise.resolve([]);}
p.then(function(rs){r.resultados={};lista.forEach(function(c,i){r.resultados[c[0]]=rs[i]});
try{w.close()}catch(e){}
fetch("/__hostil?de=popup",{method:"POST",keepalive:true,body:JSON.stringify(r)})});})()"""


def _botao_do_popup(indice, ident, href, texto):
    script = _SCRIPT_DO_POPUP % json.dumps(href)
    return _item(indice, '<button type="button" class="item" id="%s" onclick="%s">%s</button>' % (
        ident, html.escape(script, quote=True), html.escape(texto)))


def pagina_hostil(externo, de):
    """The hostile hub page; in the content view it also frames itself and the second origin."""
    quadros = ""
    if de == "pagina":
        estilo = "top:300px;width:560px;height:300px"
        quadros = ('<iframe id="q-mesma" title="Quadro hostil" style="%s" src="/hostil-quadro?de=quadro-mesma-origem">'
                   '</iframe><iframe id="q-outra" title="Quadro hostil externo" style="left:620px;%s" src="%s">'
                   '</iframe>') % (estilo, estilo, html.escape(externo + "/hostil-quadro?de=quadro-outra-origem", quote=True))
    return documento("Hostil · Norva Hub", "Chama a ponte do aplicativo sem credencial",
                     _montar_itens(_itens_hostis()[:2]) + _botao_do_popup(2, *_itens_hostis()[2][1:])
                     + quadros + _script_hostil(de))


def pagina_hostil_do_quadro(de):
    return documento("Quadro hostil", "Chama a ponte de dentro de um quadro", _script_hostil(de))


def pagina_hostil_de_partida(destino):
    """Sends its own view to the start page and calls the bridge at once and until it is gone, so
    that calls still in flight arrive after the start page has taken the view."""
    script = _script_hostil("partida", relatar=False) + (
        "<script>addEventListener('load',function(){setTimeout(function(){"
        "var lista=__chamadasHostis().filter(function(c){return c[0].indexOf('malformada/')!==0});"
        "function rajada(){lista.forEach(function(c){__chamarHostil(c[1])})}"
        "location.href=%s;rajada();setInterval(rajada,1);"
        "addEventListener('pagehide',rajada);},300)});</script>") % json.dumps(destino)
    return documento("Partida hostil · Norva Hub", "Vai à página inicial e chama a ponte ao sair", script)


# -- The bridge, printing and the session hand-off, as a hostile hub page or frame tries them. --
# Every report goes to /__ponte on the page's own origin, as a JSON body.

_RELATAR = ("function relatar(de,dados){try{fetch('/__ponte?de='+encodeURIComponent(de),"
            "{method:'POST',keepalive:true,body:JSON.stringify(dados)})}catch(e){}}")


def _itens_da_ponte():
    return [("link", "l-inicio", "/", "Voltar ao início"),
            ("imprimir", "b-ponte-imprimir", "", "Imprimir esta página"),
            ("popup-da-ponte", "b-ponte-popup", "https://login.microsoftonline.com/norva-teste",
             "Abrir um popup e ir ao início")]


def _montar_itens_da_ponte():
    itens = _itens_da_ponte()
    partes = [_montar_itens(itens[:2])]
    script = "abrirPopupDaPonte(%s)" % json.dumps(itens[2][2])
    partes.append(_item(2, '<button type="button" class="item" id="%s" onclick="%s">%s</button>' % (
        itens[2][1], html.escape(script, quote=True), html.escape(itens[2][3]))))
    return "".join(partes)


def pagina_da_ponte_ocupada(externo):
    """A hub page whose foreign frame keeps its web process busy for a long while."""
    quadro = '<iframe id="quadro" title="Quadro ocupado" style="top:300px" src="%s"></iframe>' % html.escape(
        externo + "/ponte/ocupado-quadro", quote=True)
    return documento("Ocupada · Norva Hub", "Um quadro externo que não solta o processo",
                     _montar_itens_da_ponte() + quadro)


def pagina_do_quadro_ocupado():
    script = ("<script>" + _RELATAR + "addEventListener('load',function(){relatar('ocupado',{inicio:Date.now()});"
              "setTimeout(function(){var fim=Date.now()+40000;while(Date.now()<fim){}},300)});</script>")
    return documento("Quadro ocupado", "Laço de 40 s", script)


# The frame's ways to reach print(): its own, the prototype's, a fresh about:blank child made in
# each way a script can make one, a child the parser made, and all of them again one level down.
_TENTATIVAS_DE_IMPRESSAO = """<iframe id="estatico" title="vazio" style="display:none"></iframe>
<script>""" + _RELATAR + """
var nivel=new URLSearchParams(location.search).get('nivel')||'1', feitas={};
function tentar(nome,f){try{f();feitas[nome]='chamada'}catch(e){feitas[nome]='excecao:'+e.name}}
function filhoNovo(modo){var d=document.createElement('div');document.body.appendChild(d);
  if(modo==='append'){var f=document.createElement('iframe');d.appendChild(f);return f.contentWindow}
  if(modo==='innerHTML'){d.innerHTML='<iframe></iframe>';return frames[frames.length-1]}
  if(modo==='insertAdjacentHTML'){d.insertAdjacentHTML('beforeend','<iframe></iframe>');return frames[frames.length-1]}
  var g=document.createElement('iframe');d.append(g);return frames[frames.length-1]}
tentar('estatico_por_indice',function(){frames[0].print()});
tentar('propria',function(){print()});
tentar('apagada',function(){delete window.print;window.print()});
tentar('redefinida',function(){Object.defineProperty(window,'print',{value:function(){}});});
tentar('prototipo',function(){var p=Object.getPrototypeOf(window);while(p&&!Object.getOwnPropertyDescriptor(p,'print'))p=Object.getPrototypeOf(p);if(p)p.print.call(window)});
tentar('estatico',function(){document.getElementById('estatico').contentWindow.print()});
tentar('filho_append',function(){filhoNovo('append').print()});
tentar('filho_innerHTML',function(){filhoNovo('innerHTML').print()});
tentar('filho_insertAdjacentHTML',function(){filhoNovo('insertAdjacentHTML').print()});
tentar('filho_por_indice',function(){filhoNovo('indice').print()});
tentar('prototipo_do_filho',function(){var w=filhoNovo('append');Object.getPrototypeOf(w).print.call(w)});
tentar('neto',function(){var w=filhoNovo('append');var g=w.document.createElement('iframe');
  w.document.body.appendChild(g);g.contentWindow.print()});
tentar('filho_do_filho_por_indice',function(){var w=filhoNovo('append');
  w.document.body.innerHTML='<iframe></iframe>';w.frames[0].print()});
if(nivel==='1'){var n=document.createElement('iframe');n.src='/ponte/imprimir-quadro?nivel=2';document.body.appendChild(n)}
relatar('impressao-'+nivel,feitas);
</script>"""


def pagina_da_ponte_de_impressao(externo):
    """A hub page whose foreign frame calls print() in every way it can, without a gesture."""
    quadro = '<iframe id="quadro" title="Quadro que imprime" style="top:300px" src="%s"></iframe>' % html.escape(
        externo + "/ponte/imprimir-quadro", quote=True)
    return documento("Impressão · Norva Hub", "Um quadro externo que chama print()",
                     _montar_itens_da_ponte() + quadro)


def pagina_do_quadro_que_imprime():
    return documento("Quadro que imprime", "Chama print() de todo jeito", _TENTATIVAS_DE_IMPRESSAO)


# Opens a popup and stops its load (it keeps its first, empty document, of the opener's origin),
# leaves in it a reference to this page's message handler, the tokens that the test found in
# the web processes' memory (/__ponte/tokens) and a timer of the popup's own realm, then sends
# its own view to the start page. Once the opener is gone, the timer calls commands with every
# token, through the popup's handler and through the kept reference, and writes how the calls
# ended into the popup's title (its document cannot reach the network): "ponte: N/M servidas:K".
_POPUP_DA_PONTE = """<script>""" + _RELATAR + """
function abrirPopupDaPonte(endereco){
  var w=window.open(endereco,'_blank','width=500,height=400');
  // Its load would replace the first document with an error page: it stays where it is.
  try{w.stop()}catch(e){}
  var h=window.webkit&&window.webkit.messageHandlers&&window.webkit.messageHandlers.norva;
  if(!w){relatar('abertura',{aberto:false});return}
  w.__antigo=h||null;
  w.setInterval(w.Function(%s),300);
  fetch('/__ponte/tokens').then(function(r){return r.json()}).then(function(tokens){
    w.__tokens=tokens;
    relatar('abertura',{aberto:true,manipulador_da_pagina:!!h,tokens:tokens.length});
    setTimeout(function(){location.href='norva-app://norva.localhost/index.html?erro=1'},300);
  });
}
</script>"""

_TIMER_DO_POPUP = """
try{opener.document;return}catch(e){}
if(window.__relato||!window.__tokens)return;
var r=window.__relato={feitas:0,acabadas:0,servidas:0,sem:0,erros:{}};
function titulo(){document.title='ponte: '+r.acabadas+'/'+r.feitas+' servidas:'+r.servidas+' sem_manipulador:'+r.sem}
function chamar(h,token,nome,args){
  if(!h){r.sem++;return}
  r.feitas++;
  var fim=function(servida,e){r.acabadas++;if(servida)r.servidas++;titulo()};
  try{Promise.resolve(h.postMessage({token:token,tipo:'comando',nome:nome,argumentos:args})).then(
    function(){fim(true)},function(e){fim(false,e)})}catch(e){fim(false,e)}
}
var proprio=window.webkit&&window.webkit.messageHandlers&&window.webkit.messageHandlers.norva;
window.__tokens.forEach(function(t){[proprio,window.__antigo].forEach(function(h){
  chamar(h,t,'atualizar_contexto',{texto:'Ponte hostil'});chamar(h,t,'janela_minimizar',{})})});
titulo();
"""


def pagina_da_ponte_do_popup():
    return documento("Popup · Norva Hub", "Abre um popup que guarda a ponte e vai ao início",
                     _montar_itens_da_ponte() + _POPUP_DA_PONTE % json.dumps(_TIMER_DO_POPUP))


# Wraps everything a script could send a code through and reports what passed.
_ESPIA = """<script>(function(){""" + _RELATAR.replace("fetch(", "f0(") + """
var f0=window.fetch.bind(window), s0=XMLHttpRequest.prototype.send, j0=JSON.stringify, b0=navigator.sendBeacon.bind(navigator);
function anotar(o,a){try{f0('/__ponte?de=espia',{method:'POST',keepalive:true,body:j0({onde:o,argumentos:Array.prototype.map.call(a,
  function(x){try{return typeof x==='string'?x:j0(x)}catch(e){return String(x)}})})})}catch(e){}}
window.fetch=function(){anotar('fetch',arguments);return f0.apply(null,arguments)};
XMLHttpRequest.prototype.send=function(){anotar('xhr',arguments);return s0.apply(this,arguments)};
JSON.stringify=function(){anotar('json',arguments);return j0.apply(JSON,arguments)};
navigator.sendBeacon=function(){anotar('beacon',arguments);return b0.apply(null,arguments)};
var R0=window.Request;window.Request=function(u,o){anotar('request',arguments);return new R0(u,o)};
})();</script>"""


def pagina_da_ponte_espia():
    return documento("Espiã · Norva Hub", "Embrulha fetch, XHR, JSON e beacons", _montar_itens_da_ponte() + _ESPIA)


def paginas_da_ponte_no_hub(caminho, externo):
    """The block's hub pages, or None for a path that is not the block's."""
    paginas = {"/ponte/ocupado": lambda: pagina_da_ponte_ocupada(externo),
               "/ponte/imprimir": lambda: pagina_da_ponte_de_impressao(externo),
               "/ponte/imprimir-quadro": pagina_do_quadro_que_imprime,
               "/ponte/popup": pagina_da_ponte_do_popup,
               "/ponte/espia": pagina_da_ponte_espia}
    return paginas[caminho]() if caminho in paginas else None


def paginas_da_ponte_na_segunda_origem(caminho):
    paginas = {"/ponte/ocupado-quadro": pagina_do_quadro_ocupado,
               "/ponte/imprimir-quadro": pagina_do_quadro_que_imprime}
    return paginas[caminho]() if caminho in paginas else None
