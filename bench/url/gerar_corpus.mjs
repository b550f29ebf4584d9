// Writes the URL benchmark's corpus to standard output: one address per line, the same
// addresses on every run (a seeded generator), in the mix the shell meets.
const total = Number(process.argv[2] ?? 5000);

let semente = 20261219;
function aleatorio() {  // xorshift32: deterministic, so both parsers read the same corpus
  semente ^= semente << 13; semente >>>= 0;
  semente ^= semente >>> 17;
  semente ^= semente << 5; semente >>>= 0;
  return semente / 0x100000000;
}
const escolher = (lista) => lista[Math.floor(aleatorio() * lista.length)];
const hex = (n) => Array.from({ length: n }, () => escolher('0123456789abcdef')).join('');
const uuid = () => `${hex(8)}-${hex(4)}-4${hex(3)}-a${hex(3)}-${hex(12)}`;
const base64 = (n) => Array.from({ length: n }, () =>
  escolher('ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_')).join('');

const modulos = ['financeiro', 'vendas', 'estoque', 'bi', 'pessoas', 'compras', 'relatorios'];
const hostsIdn = ['açaí.com.br', 'münchen.de', 'пример.рф', '日本語.jp', 'ñandú.com.ar',
  'xn--mnchen-3ya.de', 'bücher.example', 'São-Paulo.Exemplo.com.br'];

const modelos = [
  () => `https://hub.norva.com.br/hub/${escolher(modulos)}/${Math.floor(aleatorio() * 99999)}` +
    `?aba=${escolher(modulos)}&pagina=${Math.floor(aleatorio() * 50)}&ordem=desc#secao-${hex(4)}`,
  () => `https://hub.norva.com.br/${escolher(modulos)}/painel/../resumo/./index.html`,
  () => `https://HUB.Norva.com.br:443/entrar?saiu=1&volta=%2Fhub%2F${escolher(modulos)}`,
  () => `https://login.microsoftonline.com/${uuid()}/oauth2/v2.0/authorize?client_id=${uuid()}` +
    `&response_type=code&redirect_uri=https%3A%2F%2Fhub.norva.com.br%2Fauth%2Fretorno` +
    `&response_mode=query&scope=openid%20profile%20offline_access%20https%3A%2F%2F` +
    `analysis.windows.net%2Fpowerbi%2Fapi%2F.default&state=${base64(180)}&nonce=${base64(40)}` +
    `&code_challenge=${base64(43)}&code_challenge_method=S256&prompt=select_account` +
    `&x-client-SKU=msal.js.browser&x-client-VER=3.10.0&client-request-id=${uuid()}`,
  () => `https://login.microsoftonline.com/common/login?ctx=${base64(400)}&sso_nonce=${base64(60)}`,
  () => `https://app.powerbi.com/reportEmbed?reportId=${uuid()}&groupId=${uuid()}` +
    `&autoAuth=true&ctid=${uuid()}&filterPaneEnabled=false&navContentPaneEnabled=false`,
  () => `https://app.powerbi.com/groups/${uuid()}/reports/${uuid()}/ReportSection${hex(20)}`,
  () => `blob:https://app.powerbi.com/${uuid()}`,
  () => `blob:https://hub.norva.com.br/${uuid()}`,
  () => `data:text/html;charset=utf-8,%3Cp%3ERelat%C3%B3rio%20${hex(6)}%3C%2Fp%3E`,
  () => `data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42${base64(40)}`,
  () => `mailto:suporte@norva.com.br?subject=Chamado%20${hex(6)}&body=Ol%C3%A1%2C%20equipe`,
  () => `tel:+55-11-${Math.floor(aleatorio() * 9000 + 1000)}-${Math.floor(aleatorio() * 9000 + 1000)}`,
  () => `norva://sessao?codigo=${base64(43)}&estado=${hex(16)}`,
  () => `norva:sessao?codigo=${base64(43)}`,
  () => `https://${escolher(hostsIdn)}/caminho/${hex(8)}?q=${hex(4)}`,
  () => `http://127.0.0.1:${Math.floor(aleatorio() * 60000 + 1024)}/hub/${escolher(modulos)}`,
  () => `https://cdn.norva.com.br/assets/${hex(20)}.js?v=${hex(8)}`,
];

const linhas = [];
for (let i = 0; i < total; i++) linhas.push(escolher(modelos)());
process.stdout.write(linhas.join('\n') + '\n');
