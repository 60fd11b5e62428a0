#include "CodeInstallations.h"

#include "shell/FormulariosMenu.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace plexon::test {

namespace {

QString leFonte(const QString& arquivo)
{
    QFile f(QDir(QStringLiteral(PLEXON_SOURCE_DIR)).filePath(arquivo));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The named installation constants of the whole source tree.
const QHash<QString, int>& constantes()
{
    static const QHash<QString, int> c = [] {
        QHash<QString, int> r;
        static const QRegularExpression define(QStringLiteral("constexpr int (kInstalacao\\w*)\\s*=\\s*(\\d+)"));
        for (const QString& arquivo : sourceFiles({}))
            for (const QRegularExpressionMatch& m : define.globalMatch(leFonte(arquivo)))
                r.insert(m.captured(1), m.captured(2).toInt());
        return r;
    }();
    return c;
}

}  // namespace

QList<CodeInstallationTest> installationTestsIn(const QString& file, const QString& text,
                                                const QHash<QString, int>& constants)
{
    // A comparison of the installation with a number or a named constant, and a list handed to a
    // helper that asks whether the installation is among those.
    static const QRegularExpression comparacao(QStringLiteral(
        "(?:NumeroClienteInstalacao|\\binstalacao\\w*)\\s*[=!]=\\s*(?:(\\d+)\\b|(?:\\w+::)*(kInstalacao\\w+))"));
    static const QRegularExpression lista(QStringLiteral("\\b(?:naInstalacao|instalacaoProduto)\\(\\{([\\d,\\s]+)\\}\\)"));
    // A statement ends at a semicolon or a brace, but for the braces of a list handed over.
    static const QRegularExpression fimDeComando(QStringLiteral(";|(?<!\\()\\{|\\}(?!\\))"));
    QList<CodeInstallationTest> testes;
    int inicio = 0;
    while (inicio < text.size()) {
        const QRegularExpressionMatch fim = fimDeComando.match(text, inicio);
        const int ate = fim.hasMatch() ? fim.capturedEnd() : int(text.size());
        const QString comando = text.mid(inicio, ate - inicio);
        CodeInstallationTest t;
        int primeiro = -1;
        for (const QRegularExpressionMatch& m : comparacao.globalMatch(comando)) {
            const int n = m.captured(1).isEmpty() ? constants.value(m.captured(2), -1) : m.captured(1).toInt();
            if (n >= 0 && !t.installations.contains(n)) t.installations << n;
            if (primeiro < 0) primeiro = int(m.capturedStart());
        }
        for (const QRegularExpressionMatch& m : lista.globalMatch(comando)) {
            for (const QString& n : m.captured(1).split(QLatin1Char(','), Qt::SkipEmptyParts))
                if (!t.installations.contains(n.trimmed().toInt())) t.installations << n.trimmed().toInt();
            if (primeiro < 0 || m.capturedStart() < primeiro) primeiro = int(m.capturedStart());
        }
        if (!t.installations.isEmpty()) {
            t.where = QStringLiteral("%1:%2").arg(file).arg(text.left(inicio + primeiro).count(QLatin1Char('\n')) + 1);
            testes << t;
        }
        inicio = ate;
    }
    return testes;
}

const QHash<QString, QStringList>& formSources()
{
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
    static const QRegularExpression passo(QStringLiteral("(Inclusao|Alteracao|Gravacao|Exclusao|Copias)\\.cpp$"));
    return passo.match(file).hasMatch();
}

QStringList sourceFiles(const QStringList& patterns)
{
    const QDir fonte(QStringLiteral(PLEXON_SOURCE_DIR));
    QStringList arquivos;
    QDirIterator i(fonte.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                   QDirIterator::Subdirectories);
    while (i.hasNext()) {
        const QString caminho = fonte.relativeFilePath(i.next());
        const bool casa = patterns.isEmpty() || std::any_of(patterns.begin(), patterns.end(), [&](const QString& p) {
            return QRegularExpression::fromWildcard(p, Qt::CaseSensitive).match(caminho).hasMatch();
        });
        if (casa) arquivos << caminho;
    }
    arquivos.sort();
    return arquivos;
}

QList<CodeInstallationTest> installationTestsOf(const QString& form)
{
    static QHash<QString, QList<CodeInstallationTest>> lidos;
    if (!lidos.contains(form)) {
        QList<CodeInstallationTest> testes;
        for (const QString& arquivo : sourceFiles(formSources().value(form)))
            if (!isEditStep(arquivo)) testes << installationTestsIn(arquivo, leFonte(arquivo), constantes());
        lidos.insert(form, testes);
    }
    return lidos.value(form);
}

}  // namespace plexon::test
