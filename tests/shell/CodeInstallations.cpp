/*
 * Finds where a menu form's source code branches on the installation number by scanning its text
 * with regular expressions. installationTestsIn records each comparison, switch case and helper
 * list by its offset, then groups them by the statement they fall in, and each group becomes one
 * test placed at "file:line". installationTestsOf joins the pieces: formSources gives a form's
 * patterns, sourceFiles expands them under PLEXON_SOURCE_DIR, isEditStep drops edit steps, and
 * constants from every header plus the file's own resolve named values. Results are kept per form
 * in a static hash, so each form's files are read once.
 */
#include "CodeInstallations.h"

#include "shell/FormulariosMenu.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>

#include <algorithm>

namespace plexon::test {

namespace {

QString leFonte(const QString& arquivo)
{
    QFile f(QDir(QStringLiteral(PLEXON_SOURCE_DIR)).filePath(arquivo));
    // A file that cannot be opened reads as empty text, so it adds no constants and no tests
    // instead of failing.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The named installation constants of a source text.
void defineConstantes(const QString& texto, QHash<QString, int>& c)
{
    static const QRegularExpression define(QStringLiteral("constexpr int (kInstalacao\\w*)\\s*=\\s*(\\d+)"));
    // insert overwrites, so a name defined twice keeps the last value matched, and a file's own
    // definitions replace the headers' ones of the same name.
    for (const QRegularExpressionMatch& m : define.globalMatch(texto)) c.insert(m.captured(1), m.captured(2).toInt());
}

// Those the headers declare, which any source file may use.
const QHash<QString, int>& constantes()
{
    // Built on the first call only: sourceFiles with no patterns lists every file, and of those
    // only the headers are scanned.
    static const QHash<QString, int> c = [] {
        QHash<QString, int> r;
        for (const QString& arquivo : sourceFiles({}))
            if (arquivo.endsWith(QLatin1String(".h"))) defineConstantes(leFonte(arquivo), r);
        return r;
    }();
    return c;
}

}  // namespace

QList<CodeInstallationTest> installationTestsIn(const QString& file, const QString& text,
                                                const QHash<QString, int>& constants)
{
    // A comparison of the installation with a number or a named constant (either side first), a
    // list handed to a helper that asks whether the installation is among those, and the cases of
    // a switch on the installation.
    static const QRegularExpression comparacao(QStringLiteral(
        "(?:NumeroClienteInstalacao|\\binstalacao\\w*)\\s*[=!]=\\s*(?:(\\d+)\\b|(?:\\w+::)*(kInstalacao\\w+))"
        "|(?<![\\w.])(?:(\\d+)|(?:\\w+::)*(kInstalacao\\w+))\\s*[=!]=\\s*(?:\\w+(?:\\(\\))?(?:\\.|->))*"
        "(?:NumeroClienteInstalacao|instalacao\\w*)\\b"));
    static const QRegularExpression lista(QStringLiteral("\\b(?:naInstalacao|instalacaoProduto)\\(\\{([\\d,\\s]+)\\}\\)"));
    // A statement ends at a semicolon or a brace, but for the braces of a list handed over.
    static const QRegularExpression fimDeComando(QStringLiteral(";|(?<!\\()\\{|\\}(?!\\))"));
    QList<qsizetype> fins;
    // The terminators' end offsets come out in ascending text order, which the binary search below
    // relies on.
    for (const QRegularExpressionMatch& m : fimDeComando.globalMatch(text)) fins << m.capturedEnd();
    // Each comparison and list where it stands, with what it names.
    QMap<qsizetype, QList<int>> achados;
    for (const QRegularExpressionMatch& m : comparacao.globalMatch(text)) {
        // Only one alternative of the expression matches, so just one of captures 1 and 3 and one
        // of 2 and 4 is set; joining them picks whichever is filled.
        const QString numero = m.captured(1) + m.captured(3), constante = m.captured(2) + m.captured(4);
        // A constant missing from `constants` becomes -1 and the finding is dropped.
        const int n = numero.isEmpty() ? constants.value(constante, -1) : numero.toInt();
        // Keyed by start offset in a QMap, so the grouping below walks findings in text order.
        if (n >= 0) achados[m.capturedStart()] << n;
    }
    // The cases of a switch on the installation, up to the brace that closes it: cases that share
    // their statements are one test.
    static const QRegularExpression escolha(
        QStringLiteral("\\bswitch\\s*\\(\\s*(?:\\w+(?:\\(\\))?(?:\\.|->))*(?:NumeroClienteInstalacao|instalacao\\w*)\\s*\\)\\s*\\{"));
    static const QRegularExpression caso(QStringLiteral("\\bcase\\s+(?:(\\d+)|(?:\\w+::)*(kInstalacao\\w+))\\s*:"));
    for (const QRegularExpressionMatch& m : escolha.globalMatch(text)) {
        qsizetype fim = m.capturedEnd();
        // Counts braces from just after the switch's opening brace at level 1, stopping one past
        // the brace that closes it.
        for (int nivel = 1; fim < text.size() && nivel > 0; ++fim)
            nivel += text[fim] == QLatin1Char('{') ? 1 : text[fim] == QLatin1Char('}') ? -1 : 0;
        const QString corpo = text.mid(m.capturedEnd(), fim - m.capturedEnd());
        for (const QRegularExpressionMatch& c : caso.globalMatch(corpo)) {
            const int n = c.captured(1).isEmpty() ? constants.value(c.captured(2), -1) : c.captured(1).toInt();
            // Case offsets are relative to the body, so the body's start is added to place them in
            // the whole text.
            if (n >= 0) achados[m.capturedEnd() + c.capturedStart()] << n;
        }
    }
    for (const QRegularExpressionMatch& m : lista.globalMatch(text))
        for (const QString& n : m.captured(1).split(QLatin1Char(','), Qt::SkipEmptyParts))
            achados[m.capturedStart()] << n.trimmed().toInt();
    // Gathered by statement, the test standing where its first comparison does.
    QList<CodeInstallationTest> testes;
    qsizetype ultimoComando = -1;
    for (auto a = achados.cbegin(); a != achados.cend(); ++a) {
        // The statement index is the number of terminators ending at or before the finding. With
        // ends {10, 25}, findings at 12 and 20 both give 1 and form one test; a finding at 30
        // gives 2 and starts another.
        const qsizetype comando = std::upper_bound(fins.cbegin(), fins.cend(), a.key()) - fins.cbegin();
        if (comando != ultimoComando) {
            testes.append({QStringLiteral("%1:%2").arg(file).arg(text.left(a.key()).count(QLatin1Char('\n')) + 1), {}});
            ultimoComando = comando;
        }
        for (int n : a.value())
            if (!testes.last().installations.contains(n)) testes.last().installations << n;
    }
    return testes;
}

const QHash<QString, QStringList>& formSources()
{
    // The four simple registers share the same two files, and the two service order reports share
    // theirs.
    static const QHash<QString, QStringList> fontes{
        {shell::kCadastroCliFor,
         {"customers/CadastroCliFor*.cpp", "customers/RegisterContext.cpp", "customers/PageRules.cpp"}},
        {shell::kCadProduto,
         {"products/CadProduto*.cpp", "products/ProductPageRules.cpp", "products/ProductRegisterContext.cpp",
          "products/PriceSheet*.cpp"}},
        {shell::kCadOrcamentos,
         {"quotes/CadOrcamentos.cpp", "quotes/CadOrcamentosConversao.cpp", "quotes/CadOrcamentosPedido.cpp",
          "quotes/ItemsPage.cpp", "quotes/LabourPage.cpp", "quotes/TripsPage.cpp", "quotes/PrintPage.cpp",
          "quotes/HeaderDefaults.cpp"}},
        {shell::kCadOrcamentosPorNiveis, {"quotes/CadOrcamentosPorNiveis.cpp", "quotes/Level*.cpp"}},
        {shell::kCadOrcamentosFervolinhoseCia, {"quotes/CadOrcamentosFervolinhoseCia.cpp", "quotes/Firm*.cpp"}},
        {shell::kCadEquipamentos,
         {"services/CadEquipamentos.cpp", "services/EquipmentComponents.cpp", "services/EquipmentRecords.cpp"}},
        {shell::kCadFichaMateriais, {"services/CadFichaMateriais*.cpp", "services/MaterialSheet*.cpp"}},
        {shell::kMovAgendaServicos, {"services/MovAgendaServicos.cpp", "services/AgendaRecords.cpp"}},
        {shell::kCadResptec, {"services/ServiceRegisters.cpp", "services/SimpleRegister.cpp"}},
        {shell::kCadQualificacao, {"services/ServiceRegisters.cpp", "services/SimpleRegister.cpp"}},
        {shell::kCadMarcas, {"services/ServiceRegisters.cpp", "services/SimpleRegister.cpp"}},
        {shell::kCadTipoServico, {"services/ServiceRegisters.cpp", "services/SimpleRegister.cpp"}},
        {shell::kRelOS, {"services/RelOS.cpp", "services/ServiceOrderReport.cpp"}},
        {shell::kRelOSFervolinhosCia, {"services/RelOS.cpp", "services/ServiceOrderReport.cpp"}},
        {shell::kRelAgendaConsultas, {"services/RelAgendaConsultas.cpp"}},
        {shell::kRelItensUsadosEmOS, {"services/RelItensUsadosEmOS.cpp"}},
        {shell::kRelServicosPorTecnico, {"services/RelServicosPorTecnico.cpp", "services/ServicosPorTecnico.cpp"}},
    };
    return fontes;
}

bool isEditStep(const QString& file)
{
    // Anchored at the end, so only a name ending in a step word followed by ".cpp" counts, such as
    // one ending in "Inclusao.cpp".
    static const QRegularExpression passo(QStringLiteral("(Inclusao|Alteracao|Gravacao|Exclusao|Copias)\\.cpp$"));
    return passo.match(file).hasMatch();
}

QStringList sourceFiles(const QStringList& patterns)
{
    const QDir fonte(QStringLiteral(PLEXON_SOURCE_DIR));
    QList<QRegularExpression> padroes;
    // Each pattern is a case-sensitive wildcard matched against the path relative to the source
    // directory.
    for (const QString& p : patterns) padroes << QRegularExpression::fromWildcard(p, Qt::CaseSensitive);
    QStringList arquivos;
    QDirIterator i(fonte.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                   QDirIterator::Subdirectories);
    while (i.hasNext()) {
        // Paths are made relative so they match the patterns and serve as the file part of each
        // test's place.
        const QString caminho = fonte.relativeFilePath(i.next());
        const bool casa = padroes.isEmpty() || std::any_of(padroes.cbegin(), padroes.cend(), [&](const auto& p) {
            return p.match(caminho).hasMatch();
        });
        if (casa) arquivos << caminho;
    }
    // Sorting keeps the order of files, and so of tests, independent of the directory walk.
    arquivos.sort();
    return arquivos;
}

QList<CodeInstallationTest> installationTestsOf(const QString& form)
{
    static QHash<QString, QList<CodeInstallationTest>> lidos;
    if (!lidos.contains(form)) {
        QList<CodeInstallationTest> testes;
        for (const QString& arquivo : sourceFiles(formSources().value(form))) {
            if (isEditStep(arquivo)) continue;
            const QString texto = leFonte(arquivo);
            // A fresh copy per file keeps one file's own constants from reaching the next file.
            QHash<QString, int> c = constantes();
            defineConstantes(texto, c);  // and the file's own
            testes << installationTestsIn(arquivo, texto, c);
        }
        lidos.insert(form, testes);
    }
    return lidos.value(form);
}

}  // namespace plexon::test
