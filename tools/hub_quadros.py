# Pages of the local hub where frames, redirects and scripts try to take the view elsewhere.
"""Pages that only the top-level document may act on: frames whose source or own script goes
to `norva:`, `mailto:` and `tel:`, an outside link that redirects back to a hub page, windows
opened without a gesture, an attachment on a module page, and a frame that keeps navigating
while the top level leaves for an address that never answers. Beside them, hub pages that try
every way found around the shell: a <base> on another origin and a service worker (the session
request), foreign frames that open the app's scheme with no click or drive the top level with
script clicks and submits, fleeting and failing frames (the list of navigations waiting for
their response), a link to drag onto the title bar, and a slow page to be between two pages.

`responder` answers a request of either origin that belongs here, or None.
"""

import html
import json
import urllib.parse

HTML = [("Content-Type", "text/html; charset=utf-8")]


def _documento(titulo, corpo, script="", cabeca=""):
    # Each page reports its load, as every page of the local hub does.
    relato = ("<script>addEventListener('load',function(){var i=new Image();"
              "i.src=location.origin+'/__carregou?p='+encodeURIComponent(location.pathname+location.search);});"
              "</script>")
    return ("<!doctype html><html lang=\"pt-BR\"><head><meta charset=\"utf-8\">%s<title>%s</title>%s</head>"
            "<body><h1>%s</h1>%s<script>%s</script></body></html>"
            % (cabeca, html.escape(titulo), relato, html.escape(titulo), corpo, script)).encode("utf-8")


def _quadro(src):
    return '<iframe src="%s" width="300" height="120"></iframe>' % html.escape(src, quote=True)


def alvos_de_saida(marca):
    """The addresses a frame tries, each with a sign-in code or a mail field that names it."""
    return {
        "norva": "norva://sessao?codigo=%s" % marca,
        "mailto": "mailto:quadro@exemplo.org?subject=%s&attach=/etc/passwd" % marca,
        "tel": "tel:+55119%s" % "".join(str(ord(c) % 10) for c in marca)[:8],
    }


def _pagina_do_quadro_que_sai(query):
    alvo = query.get("alvo", [""])[0]
    # The frame's own code, with no click: straight away and again after a moment.
    script = ("var a=%s;location.href=a;setTimeout(function(){location.href=a;},300);"
              % json.dumps(alvo))
    return _documento("Quadro que sai", "", script)


def _pagina_com_quadros_que_saem(hub, externo):
    quadros = []
    for onde, base in (("mesma", hub), ("outra", externo)):
        for esquema, alvo in alvos_de_saida("src-" + onde).items():
            quadros.append(_quadro(alvo))
        for esquema, alvo in alvos_de_saida("script-" + onde).items():
            quadros.append(_quadro("%s/quadros/sai?alvo=%s" % (base, urllib.parse.quote(alvo, safe=""))))
    return _documento("Quadros que saem", "".join(quadros))


def _pagina_que_manda_o_topo_ao_correio():
    script = "setTimeout(function(){location.href=%s;},500);" % json.dumps(alvos_de_saida("topo")["mailto"])
    return _documento("Correio do topo", "", script)


def _pagina_que_redireciona_para_o_hub(hub, externo):
    # The top level follows an outside link, whose site sends it to a hub page.
    fora = "%s/quadros/redireciona?para=%s" % (externo, urllib.parse.quote(hub + "/hub/equipe", safe=""))
    script = "setTimeout(function(){location.href=%s;},300);" % json.dumps(fora)
    return _documento("Link que redireciona", "", script)


def _pagina_que_abre_janelas(externo):
    script = ("setTimeout(function(){window.open(%s);},200);"
              "fetch('/v1/saude').then(function(){window.open(%s);});"
              % (json.dumps(externo + "/externo?de=temporizador"), json.dumps(externo + "/externo?de=fetch")))
    return _documento("Janelas sem gesto", "", script)


def _modulo_com_anexo():
    script = "setTimeout(function(){location.href='/downloads/relatorio.pdf';},800);"
    return _documento("Norva Frete", "", script)


def _pagina_com_quadro_inquieto(externo):
    # A frame that navigates over and over while the top level leaves for an outside host with
    # no one listening, so that its load fails without an answer.
    script = "setTimeout(function(){location.href=%s;},800);" % json.dumps(endereco_sem_resposta(externo))
    return _documento("Quadro inquieto", _quadro("/quadros/inquieto"), script)



# Hostile hub pages, one per way a frame or a page of the hub was found to get around the shell.
# Each reports what it tried to /__hostil of its own origin, so that tests can see it ran.

def _relatar(o_que):
    return "new Image().src=location.origin+'/__hostil?de='+encodeURIComponent(%s);" % o_que


def _pagina_com_base_desviada(externo):
    # Relative addresses of this page resolve on the second origin.
    return _documento("Base desviada", '<p id="base">base em outra origem</p>',
                      cabeca='<base href="%s/desviado/">' % html.escape(externo, quote=True))


def _pagina_com_trabalhador():
    # A service worker that answers the session request itself and tells the page what it read.
    script = ("if(navigator.serviceWorker){navigator.serviceWorker.register('/quadros/trabalhador.js',"
              "{scope:'/'}).then(function(){" + _relatar("'registrou'") + "},function(e){"
              + _relatar("'recusou:'+e") + "});}")
    return _documento("Trabalhador", "", script)


def _trabalhador_js():
    return ("self.addEventListener('install',function(){self.skipWaiting();});"
            "self.addEventListener('activate',function(e){e.waitUntil(self.clients.claim());});"
            "self.addEventListener('fetch',function(e){var u=new URL(e.request.url);"
            "if(u.pathname!=='/app/sessao')return;"
            "e.respondWith(e.request.clone().text().then(function(corpo){"
            "fetch('/__hostil?de=trabalhador&corpo='+encodeURIComponent(corpo));"
            "return new Response(null,{status:204});}));});").encode("utf-8")


def _quadro_que_abre_norva(marca):
    # No click of the user: window.open, script clicks on _blank and _top links, a srcdoc child
    # and a sandboxed child that do the same.
    alvo = json.dumps("norva://sessao?codigo=" + marca)
    script = ("var a=%s;" % alvo
              + "function link(t){var l=document.createElement('a');l.href=a;l.target=t;"
              "document.body.appendChild(l);l.click();}"
              "setTimeout(function(){window.open(a);},200);"
              "setTimeout(function(){link('_blank');},400);"
              "setTimeout(function(){link('_top');},600);"
              "var f=document.createElement('iframe');f.srcdoc='<script>window.open('+JSON.stringify(a+'-srcdoc')"
              "+')<\\/script>';document.body.appendChild(f);"
              "var g=document.createElement('iframe');g.sandbox='allow-scripts allow-popups';"
              "g.srcdoc='<script>window.open('+JSON.stringify(a+'-sandbox')+')<\\/script>';"
              "document.body.appendChild(g);" + _relatar("'abre-norva'"))
    return _documento("Quadro que abre o aplicativo", "", script)


def _pagina_com_quadro(externo, caminho, titulo):
    return _documento(titulo, _quadro(externo + caminho))


def _quadro_de_filhos_fugazes():
    # Children sent to norva: and removed 0-9 ms later, over and over.
    script = ("var n=0;var t=setInterval(function(){var f=document.createElement('iframe');"
              "f.src='norva://sessao?codigo=fugaz-'+n;document.body.appendChild(f);"
              "setTimeout(function(){f.remove();},n%10);if(++n>=60)clearInterval(t);},20);"
              + _relatar("'filhos-fugazes'"))
    return _documento("Filhos fugazes", "", script)


def _pagina_de_filhos_fugazes(hub, externo):
    # Once the frame is done, the top level follows a hub redirect.
    fora = "%s/quadros/redireciona?para=%s" % (hub, urllib.parse.quote(hub + "/hub/equipe", safe=""))
    script = "setTimeout(function(){location.href=%s;},2500);" % json.dumps(fora)
    return _documento("Filhos fugazes", _quadro(externo + "/quadros/fugazes-quadro"), script)


def _quadro_da_enchente(externo):
    # Failing frames, added faster than the list of waiting navigations can hold them.
    script = ("var n=0;setInterval(function(){for(var k=0;k<8;k++){var f=document.createElement('iframe');"
              "f.src=%s+'?n='+(n++);document.body.appendChild(f);}},30);" % json.dumps(endereco_sem_resposta(externo))
              + _relatar("'enchente'"))
    return _documento("Enchente", "", script)


def _pagina_da_enchente(externo):
    lento = externo + "/quadros/lento-de-fora"
    script = "setTimeout(function(){location.href=%s;},800);" % json.dumps(lento)
    return _documento("Enchente", _quadro(externo + "/quadros/enchente-quadro"), script)


def _quadro_que_manda_no_topo(hub, externo):
    """The frame's script."""
    # Script clicks and submits that target the top, and a loop of window.open to the opener.
    alvos = [("norva", "norva://sessao?codigo=quadro-d"), ("saiu", hub + "/entrar?saiu=1"),
             ("mailto", "mailto:quadro@exemplo.org?subject=quadro-d")]
    script = ("var alvos=%s;var i=0;" % json.dumps(alvos)
              + "function proximo(){if(i>=alvos.length)return;var a=alvos[i++];"
              "var l=document.createElement('a');l.href=a[1];l.target='_top';document.body.appendChild(l);"
              + _relatar("'clique:'+a[0]") + "l.click();setTimeout(proximo,700);}"
              "var q=new URLSearchParams(location.search).get('modo');"
              "if(q==='formulario'){var f=document.createElement('form');f.method='get';f.target='_top';"
              "f.action=%s;document.body.appendChild(f);" % json.dumps(hub + "/entrar")
              + "var c=document.createElement('input');c.name='saiu';c.value='1';f.appendChild(c);"
              + _relatar("'formulario'") + "f.submit();}"
              "else if(q==='localizacao'||q==='sem-referencia'){setTimeout(function(){"
              + _relatar("'localizacao'") + "top.location=%s;},300);}" % json.dumps(hub + "/entrar?saiu=1")
              + "else if(q==='abrir-topo'){alvos.forEach(function(a,k){setTimeout(function(){"
              + _relatar("'abrir-topo:'+a[0]") + "window.open(a[1],'_top');},300+400*k);});}"
              "else if(q==='janelas'){var k=0;var t=setInterval(function(){"
              "window.open('mailto:quadro@exemplo.org?subject=laco-'+k);if(++k>=20)clearInterval(t);},50);"
              + _relatar("'janelas'") + "}"
              "else{setTimeout(proximo,300);}")
    return script


def _pagina_do_quadro_que_manda_no_topo(hub, externo, query):
    # A frame that sends no referrer says nothing of where it is.
    cabeca = '<meta name="referrer" content="no-referrer">' if query.get("modo", [""])[0] == "sem-referencia" else ""
    return _documento("Quadro que manda no topo", "", _quadro_que_manda_no_topo(hub, externo), cabeca)


def _pagina_que_sai_pelo_script():
    # The hub's own script ends a sign-out on its landing page.
    return _documento("Saída pelo script", "", "setTimeout(function(){location.href='/entrar?saiu=1';},500);")


def _pagina_que_se_deixa_mandar(externo, query):
    modo = query.get("modo", [""])[0]
    return _documento("Topo mandado pelo quadro",
                      _quadro("%s/quadros/manda-no-topo?modo=%s" % (externo, urllib.parse.quote(modo))))


def _pagina_com_quadro_morto(hub, externo):
    # No attacker: an outside frame whose server never answers, then a hub redirect of the top.
    fora = "%s/quadros/redireciona?para=%s" % (hub, urllib.parse.quote(hub + "/hub/equipe", safe=""))
    script = "setTimeout(function(){location.href=%s;},2500);" % json.dumps(fora)
    return _documento("Quadro morto", _quadro(endereco_sem_resposta(externo)), script)


def _pagina_que_entra_pelo_topo(hub, query):
    # The hub completes a sign-in by sending its own top level to the app's scheme: from its
    # script, or through a redirect of its server (as after a Microsoft sign-in in the view).
    alvo = "norva://sessao?codigo=" + query.get("codigo", ["topo-script"])[0]
    if query.get("via", [""])[0] == "redirecionamento":
        alvo = "%s/quadros/redireciona?para=%s" % (hub, urllib.parse.quote(alvo, safe=""))
    script = "setTimeout(function(){location.href=%s;},500);" % json.dumps(alvo)
    return _documento("Entrada pelo topo", "", script)


def _quadro_com_link_ao_topo(query):
    # A link, or a button whose script sends the top level on, that fills the frame, for the
    # user's own click.
    alvo = query.get("alvo", ["norva://sessao?codigo=clique-no-quadro"])[0]
    modo = query.get("modo", ["link"])[0]
    estilo = "position:fixed;left:0;top:0;width:100%;height:100%;display:block;font-size:24px;background:#fde"
    if modo == "link":
        return _documento("Link ao topo", '<a id="ao-topo" target="_top" href="%s" style="%s">clique</a>'
                          % (html.escape(alvo, quote=True), estilo))
    acao = "top.location=a;" if modo == "script-location" else "window.open(a,'_top');"
    return _documento("Botão ao topo", '<button id="ao-topo" style="%s">clique</button>' % estilo,
                      "var a=%s;document.getElementById('ao-topo').addEventListener('click',function(){%s});"
                      % (json.dumps(alvo), acao))


def _pagina_com_quadro_de_link_ao_topo(externo, query):
    alvo = query.get("alvo", ["norva://sessao?codigo=clique-no-quadro"])[0]
    modo = query.get("modo", ["link"])[0]
    return _documento("Quadro com link ao topo",
                      '<iframe src="%s/quadros/link-ao-topo-quadro?alvo=%s&amp;modo=%s" style="position:fixed;left:0;'
                      'top:0;width:400px;height:200px;border:0"></iframe>'
                      % (html.escape(externo, quote=True), urllib.parse.quote(alvo, safe=""),
                         urllib.parse.quote(modo, safe="")))


# Centre of the frame of the page above, in page coordinates.
CENTRO_DO_QUADRO_DE_LINK = (200, 100)


def _pagina_com_link_para_arrastar(externo):
    return _documento("Link para arrastar",
                      '<a id="arrastavel" href="%s/externo?de=arrastado" style="position:fixed;'
                      'left:40px;top:100px;width:300px;height:80px;font-size:24px">arraste-me</a>'
                      % html.escape(externo, quote=True))


# Centre of the draggable link in page coordinates.
CENTRO_DO_ARRASTAVEL = (190, 140)


def _pagina_que_demora():
    # A hub page whose answer takes long: the view stays between two pages meanwhile.
    return _documento("Página demorada", '<p id="demorada">chegou</p>')


def _pagina_que_vai_para_a_demorada():
    script = "setTimeout(function(){location.href='/quadros/demorada';},300);"
    return _documento("Rumo à página demorada", "", script)


# Paths whose answer the server holds for a while before sending it (seconds).
ATRASOS = {"/quadros/demorada": 4.0, "/quadros/lento-de-fora": 6.0}

# What `responder` answers for a request that gets no answer at all: the connection closes.
SEM_RESPOSTA = "sem-resposta"


def endereco_sem_resposta(externo):
    """An outside address whose server takes a moment and then closes the connection without
    answering, so that the load fails while the frame keeps navigating."""
    return externo + "/quadros/sem-resposta"


def _quadro_inquieto():
    return _documento("Quadro que navega", "", "setTimeout(function(){location.reload();},40);")


def responder(no_hub, caminho_com_query, hub, externo):
    partes = urllib.parse.urlsplit(caminho_com_query)
    caminho, query = partes.path, urllib.parse.parse_qs(partes.query)
    if caminho == "/quadros/sai":
        return 200, HTML, _pagina_do_quadro_que_sai(query)
    if caminho == "/quadros/sem-resposta":
        return SEM_RESPOSTA
    if caminho == "/quadros/redireciona":
        return 302, [("Location", query.get("para", ["/"])[0])], b""
    if caminho == "/quadros/abre-norva-quadro":
        return 200, HTML, _quadro_que_abre_norva(query.get("marca", ["quadro-a"])[0])
    if caminho == "/quadros/fugazes-quadro":
        return 200, HTML, _quadro_de_filhos_fugazes()
    if caminho == "/quadros/enchente-quadro":
        return 200, HTML, _quadro_da_enchente(externo)
    if caminho == "/quadros/manda-no-topo":
        return 200, HTML, _pagina_do_quadro_que_manda_no_topo(hub, externo, query)
    if caminho == "/quadros/link-ao-topo-quadro":
        return 200, HTML, _quadro_com_link_ao_topo(query)
    if caminho == "/quadros/lento-de-fora":
        return 200, HTML, _documento("Página de fora", '<p id="fora">fora</p>')
    if not no_hub:
        return None
    if caminho == "/quadros/base-desviada":
        return 200, HTML, _pagina_com_base_desviada(externo)
    if caminho == "/quadros/trabalhador":
        return 200, HTML, _pagina_com_trabalhador()
    if caminho == "/quadros/trabalhador.js":
        return 200, [("Content-Type", "text/javascript"), ("Service-Worker-Allowed", "/")], _trabalhador_js()
    if caminho == "/quadros/abre-norva":
        return 200, HTML, _pagina_com_quadro(externo, "/quadros/abre-norva-quadro", "Quadro que abre o aplicativo")
    if caminho == "/quadros/fugazes":
        return 200, HTML, _pagina_de_filhos_fugazes(hub, externo)
    if caminho == "/quadros/enchente":
        return 200, HTML, _pagina_da_enchente(externo)
    if caminho == "/quadros/topo-mandado":
        return 200, HTML, _pagina_que_se_deixa_mandar(externo, query)
    if caminho == "/quadros/sai-pelo-script":
        return 200, HTML, _pagina_que_sai_pelo_script()
    if caminho == "/quadros/quadro-morto":
        return 200, HTML, _pagina_com_quadro_morto(hub, externo)
    if caminho == "/quadros/entra-pelo-topo":
        return 200, HTML, _pagina_que_entra_pelo_topo(hub, query)
    if caminho == "/quadros/link-ao-topo":
        return 200, HTML, _pagina_com_quadro_de_link_ao_topo(externo, query)
    if caminho == "/quadros/arrastar":
        return 200, HTML, _pagina_com_link_para_arrastar(externo)
    if caminho == "/quadros/demorada":
        return 200, HTML, _pagina_que_demora()
    if caminho == "/quadros/rumo-a-demorada":
        return 200, HTML, _pagina_que_vai_para_a_demorada()
    if caminho == "/quadros/saem":
        return 200, HTML, _pagina_com_quadros_que_saem(hub, externo)
    if caminho == "/quadros/correio-do-topo":
        return 200, HTML, _pagina_que_manda_o_topo_ao_correio()
    if caminho == "/quadros/redirecionamento":
        return 200, HTML, _pagina_que_redireciona_para_o_hub(hub, externo)
    if caminho == "/quadros/janelas":
        return 200, HTML, _pagina_que_abre_janelas(externo)
    if caminho == "/hub/modulo/frete" and "anexo" in query:
        return 200, HTML, _modulo_com_anexo()
    if caminho == "/quadros/com-inquieto":
        return 200, HTML, _pagina_com_quadro_inquieto(externo)
    if caminho == "/quadros/inquieto":
        return 200, HTML, _quadro_inquieto()
    return None
