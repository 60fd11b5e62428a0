/*
 * Builds the jacket, trousers and skate production tickets, one page per sheet of the customer.
 * One query reads all of the customer's sheets joined to the seller's name. A sheet still in edit
 * on the form is merged into that query's cache only. The report's cursor walks the query, and
 * each printed value is a lambda that reads the query's current row when it is printed; the
 * lambdas hold the query through a shared pointer, so it lives as long as the report. Positions
 * are fixed numbers on a 190 by 270 page, with the stage grid from 40 down.
 */
#include "customers/MedidasConfecReports.h"

#include "customers/GarmentMeasurements.h"
#include "foundation/FormControls.h"
#include "platform/db/Query.h"
#include "platform/os/Paths.h"

#include <QFileInfo>

#include <span>

namespace plexon::customers {

using print::BandKind;
using print::ReportBand;

namespace {

// The order must match the titulos table in talao, which is indexed by int(peca).
enum class Peca { Jaqueta, Calca, Skate };

// The "Couro Corte " text, with its trailing space, is matched exactly in etapas to add the colour
// row, so it must not be changed alone. This list has 19 stages.
const char* const kEtapasCompletas[] = {"Couro Corte ", "Modelagem", "Chanfrar", "Rachar", "Corte Forro",
                                        "Entretela", "Prep. Forro", "Costura Forro", "Elastico", "Prepar. I",
                                        "Costura I", "Prepar. II", "Costura II", "Acab. Cost. I", "Prep. Acab.",
                                        "Acab. Cost. II", "Prep. Acab. II", "Costura Final", "Revisão"};
// Skate tickets have 14 stages: neither lining preparation nor sewing, no first finishing, no
// Revisão.
const char* const kEtapasSkate[] = {"Couro Corte ", "Modelagem", "Chanfrar", "Rachar", "Corte Forro",
                                    "Entretela", "Elastico", "Prepar. I", "Costura I", "Prepar. II",
                                    "Costura II", "Acab. Cost. II", "Prep. Acab. II", "Costura Final"};

constexpr qreal kLargura = 190;
constexpr qreal kAltura = 270;     // one ticket, one page
constexpr qreal kTopoEtapas = 40;  // where the grid of stages starts
constexpr qreal kLinhaEtapa = 6;

using Consulta = std::shared_ptr<db::Query>;

// The field is read when the value is printed, from whatever row the query stands on then.
std::function<QString()> texto(const Consulta& q, const char* campo)
{
    return [q, campo = QLatin1String(campo)] { return q->fieldByName(campo).asString(); };
}

// "S" prints "Sim"; any other value, an empty one included, prints "Não".
std::function<QString()> simNao(const Consulta& q, const char* campo)
{
    return [q, campo = QLatin1String(campo)] {
        return q->fieldByName(campo).asString() == QLatin1String("S") ? QStringLiteral("Sim") : QStringLiteral("Não");
    };
}

std::function<QString()> numero(const Consulta& q, const char* campo)
{
    return [q, campo = QLatin1String(campo)] { return foundation::textoNumero(q->value(campo), 1); };
}

// Caption and value side by side.
void rotulado(ReportBand& b, const QString& rotulo, std::function<QString()> valor, qreal x, qreal y, qreal w,
              qreal larguraRotulo, qreal pontos = 9)
{
    b.label(rotulo, x, y, larguraRotulo, pontos, true);
    b.field(std::move(valor), x + larguraRotulo, y, w - larguraRotulo, pontos);
}

// Measurements in three columns from `y`; returns the height used.
qreal medidas(ReportBand& b, const Consulta& q, std::span<const GarmentMeasurement> lista, qreal y)
{
    const qreal coluna = kLargura / 3;
    for (int i = 0; i < int(lista.size()); ++i)
        rotulado(b, QString::fromUtf8(lista[i].caption) + QStringLiteral(" :"), numero(q, lista[i].field),
                 (i % 3) * coluna, y + (i / 3) * 5, coluna - 2, 32, 8);
    return ((int(lista.size()) + 2) / 3) * 5;
}

// Each stage takes one 6-high line with Nome, Inicio, Termino and Data slots and a rule under it;
// "Couro Corte " takes an extra line with four colour slots at 31, 71, 111 and 151. Returns the y
// of the last rule. Example: the full list from 40 uses 20 lines, so 160; the skate list uses 15,
// so 130.
qreal etapas(ReportBand& b, const QList<const char*>& lista, qreal y)
{
    b.rule(0, y, kLargura);
    for (const char* etapa : lista) {
        b.label(QString::fromUtf8(etapa), 0, y + 1, 30, 8, true);
        b.label(QStringLiteral("Nome:"), 31, y + 1, 50, 8);
        b.label(QStringLiteral("Inicio:"), 82, y + 1, 35, 8);
        b.label(QStringLiteral("Termino:"), 118, y + 1, 35, 8);
        b.label(QStringLiteral("Data:"), 154, y + 1, 36, 8);
        y += kLinhaEtapa;
        if (QByteArray(etapa) == "Couro Corte ") {
            for (int cor = 1; cor <= 4; ++cor) b.label(QStringLiteral("%1a Cor").arg(cor), 31 + (cor - 1) * 40, y + 1, 38, 8);
            y += kLinhaEtapa;
        }
        b.rule(0, y, kLargura);
    }
    return y;
}

// The sheet on the form takes the place of its stored row (in the query's cache only), or
// joins the others when it is new.
void poeFolhaEmEdicao(db::Query& q, int filial, const FolhaEmEdicao& folha)
{
    bool guardada = false;
    if (!folha.numeroGuardado.isNull())
        for (q.first(); !q.eof(); q.next())
            if (q.value(QStringLiteral("Numero")).toLongLong() == folha.numeroGuardado.toLongLong()) {
                guardada = true;
                break;
            }
    if (guardada)
        q.edit();
    else
        q.append();
    for (auto it = folha.campos.cbegin(); it != folha.campos.cend(); ++it)
        if (q.findField(it.key())) q.setValue(it.key(), it.value());
    // The seller's name is looked up again because the join ran before the sheet was merged; with
    // no such seller the name is left empty.
    db::Query vendedor(db::aliases::kBrixel,
                       QStringLiteral("SELECT NOME_VENDE FROM VENDEDOR WHERE Filial = ? AND Cod_Vende = ?"));
    vendedor.addBindValue(filial);
    vendedor.addBindValue(folha.campos.value(QStringLiteral("Embarque_Vendedor")));
    vendedor.open();
    q.setValue(QStringLiteral("NOME_VENDE"), vendedor.isEmpty() ? QVariant() : vendedor.value(QStringLiteral("NOME_VENDE")));
    // With cached updates this post changes only the query's cache, never the stored table.
    q.post();
}

std::unique_ptr<print::BandedReport> talao(const ClienteTalao& cliente, Peca peca)
{
    static const QString titulos[] = {QStringLiteral("Talão Jaqueta"), QStringLiteral("Talão Calça"),
                                      QStringLiteral("Talão Skate")};
    auto rel = std::make_unique<print::BandedReport>(titulos[int(peca)]);
    auto q = std::make_shared<db::Query>(
        db::aliases::kBrixel,
        QStringLiteral("SELECT M.*, V.NOME_VENDE FROM Clifor_MedidasConfec M"
                       " LEFT OUTER JOIN VENDEDOR V ON (V.Filial = M.Filial AND V.Cod_Vende = M.Embarque_Vendedor)"
                       " WHERE M.Filial = ? AND M.Cod_clifor = ? ORDER BY M.Numero, M.Data"));
    q->addBindValue(cliente.filial);
    q->addBindValue(cliente.codigo);
    // Cached updates are set before the open, so merging the sheet in edit touches only this
    // query.
    q->setCachedUpdates(true);
    q->open();
    if (cliente.emEdicao) poeFolhaEmEdicao(*q, cliente.filial, *cliente.emEdicao);
    rel->cursor.first = [q] {
        q->first();
        return !q->eof();
    };
    rel->cursor.next = [q] {
        q->next();
        return !q->eof();
    };

    // One detail band per sheet, a full page high, each starting on a new page.
    ReportBand& b = rel->band(BandKind::Detail, kAltura);
    b.pageBreakBefore = true;
    const bool jaqueta = peca == Peca::Jaqueta;
    rotulado(b, QStringLiteral("Talão :"), texto(q, "Numero"), 0, 0, 60, 18, 12);
    rotulado(b, QStringLiteral("Data :"), texto(q, "Data"), 65, 0, 55, 15, 10);
    rotulado(b, QStringLiteral("Entrega :"), texto(q, "Embarque_DtPrev"), 125, 0, 65, 20, 10);
    // Skate tickets take the jacket's reference.
    rotulado(b, QStringLiteral("Ref :"), texto(q, jaqueta || peca == Peca::Skate ? "Jqt_Referencia" : "Calca_Referencia"), 0,
             7, 60, 12);
    if (peca == Peca::Skate) {
        rotulado(b, QStringLiteral("Jaqueta Tamanho :"), texto(q, "Jqt_Modelo"), 65, 7, 60, 32);
        rotulado(b, QStringLiteral("Calça Tamanho :"), texto(q, "Calca_Modelo"), 125, 7, 65, 30);
    } else {
        rotulado(b, jaqueta ? QStringLiteral("Jaqueta Tamanho :") : QStringLiteral("Calça Tamanho :"),
                 texto(q, jaqueta ? "Jqt_Modelo" : "Calca_Modelo"), 65, 7, 80, 32);
    }
    const QString linhaCliente = QString::number(cliente.codigo) + QStringLiteral(" - ") + cliente.nome;
    rotulado(b, QStringLiteral("Cliente :"), [linhaCliente] { return linhaCliente; }, 0, 13, kLargura, 20);
    rotulado(b, QStringLiteral("Vendedor :"),
             [q] {
                 return q->fieldByName(QStringLiteral("Embarque_Vendedor")).asString() + QStringLiteral(" - ") +
                        q->fieldByName(QStringLiteral("NOME_VENDE")).asString();
             },
             0, 19, kLargura, 20);
    // The ticket is one page: colours and notes are fitted in their boxes.
    b.label(QStringLiteral("Cores :"), 0, 25, 20, 9, true);
    // The colour text is confined to the band from 25 down to just above the stage grid, 14 high.
    b.wrappedText(texto(q, "Cores"), 20, 25, 170, kTopoEtapas - 1 - 25, 9).name = QStringLiteral("Cores");

    QList<const char*> lista;
    if (peca == Peca::Skate)
        for (const char* e : kEtapasSkate) lista << e;
    else
        for (const char* e : kEtapasCompletas) lista << e;
    // 3 of space below the stages: 163 for jacket and trousers, 133 for skate.
    qreal y = etapas(b, lista, kTopoEtapas) + 3;

    const QString imagem = jaqueta ? kImagemJaqueta : kImagemCalca;
    // Skate: jacket measurements, a gap of 2, trousers measurements, then the wearer's
    // measurements in one row, 64 apart, and the trousers notes down to the page end; there is no
    // picture.
    if (peca == Peca::Skate) {
        y += medidas(b, q, kJacketMeasurements, y) + 2;
        y += medidas(b, q, kTrousersMeasurements, y);
        for (int i = 0; i < int(std::size(kWearerMeasurements)); ++i)
            rotulado(b, QString::fromUtf8(kWearerMeasurements[i].caption) + QStringLiteral(" :"),
                     numero(q, kWearerMeasurements[i].field), i * 64, y, 60, 20, 8);
        b.label(QStringLiteral("Observações :"), 0, y + 6, 30, 9, true);
        b.wrappedText(texto(q, "ObsCalca"), 30, y + 6, 160, kAltura - 2 - (y + 6), 9);
        return rel;
    }
    if (jaqueta) {
        y += medidas(b, q, kJacketMeasurements, y);
        rotulado(b, QStringLiteral("Gola Strech :"), simNao(q, "Jqt_GolaStrech"), 0, y, 60, 25, 8);
    } else {
        y += medidas(b, q, kTrousersMeasurements, y);
        rotulado(b, QStringLiteral("Strech Virilha :"), simNao(q, "Calca_StrechVirilha"), 0, y, 60, 28, 8);
        rotulado(b, QStringLiteral("Cos Elastico :"), simNao(q, "Calca_CosElastico"), 64, y, 60, 28, 8);
    }
    // 7 of space for the "S"/"N" line below the measurements, then the notes title.
    y += 7;
    b.label(QStringLiteral("Observações :"), 0, y, 30, 9, true);
    // Notes run 120 wide down to 2 above the page end, leaving the right part from 125 for the
    // picture.
    b.wrappedText(texto(q, jaqueta ? "ObsJaqueta" : "ObsCalca"), 0, y + 5, 120, kAltura - 2 - (y + 5), 9);
    // A missing picture leaves its area empty.
    const QString arquivo = os::Paths::installFile(imagem);
    QImage figura;
    if (QFileInfo::exists(arquivo)) figura.load(arquivo);
    b.picture(figura, 125, y, 65, kAltura - 2 - y).name = QStringLiteral("Imagem");
    return rel;
}

}  // namespace

// Jacket ticket: the jacket stages, the jacket measurements, Gola Strech and the jacket notes,
// with the jacket picture.
std::unique_ptr<print::BandedReport> Rl_RepJaqueta(const ClienteTalao& cliente)
{
    return talao(cliente, Peca::Jaqueta);
}

// Trousers ticket: trousers measurements and checks, trousers notes and the trousers picture.
std::unique_ptr<print::BandedReport> Rl_RepCalca(const ClienteTalao& cliente)
{
    return talao(cliente, Peca::Calca);
}

// Skate ticket: the shorter stage list with both pieces' measurements.
std::unique_ptr<print::BandedReport> Rl_Skate(const ClienteTalao& cliente)
{
    return talao(cliente, Peca::Skate);
}

}  // namespace plexon::customers
