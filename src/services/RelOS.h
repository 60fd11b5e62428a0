#pragma once
// The service-order report's selection window: customer range by code or name, entry and
// closing periods, situation, print order and (at installation 8) origin; "Imprimir" previews
// the layout of the installation. TfoRelOSFervolinhosCia is the warranty variant of
// installation 163: quotes listed beside orders, no origin, warranty and charged totals.
#include "services/ReportWindow.h"
#include "services/ServiceOrderReport.h"

class QLineEdit;
class QPushButton;

namespace plexon::db {
class Query;
}

namespace plexon::services {

// Installations with their own columns or sort.
inline constexpr int kInstalacaoVendedorOrigem = 7;
inline constexpr int kInstalacaoOrigemOS = 8;
inline constexpr int kInstalacaoPrevisaoEntrega = 253;

// The origin choices of a service order; the code is the first three characters.
inline const QStringList kOrigensOS = {QStringLiteral("ORC - Orçamento"), QStringLiteral("GAR - Garantia"),
                                       QStringLiteral("REV - Revisão"), QStringLiteral("CTT - Contrato Manut."),
                                       QStringLiteral("Todas")};
inline constexpr int kOrigemTodasOS = 4;

class TfoRelOS : public ReportWindow {
    Q_OBJECT
public:
    explicit TfoRelOS(QWidget* parent = nullptr);

    void rgOrdemClick();
    void Button3Click();  // "Imprimir"
    void Button4Click();  // "Fechar"

    // The selection as typed; none after a message when a date or a code is not acceptable.
    std::optional<SelecaoRelOS> Selecao();

    RadioGroup* rgOrdem;
    QLineEdit *Edit1, *Edit2;
    QLineEdit *MaskEdit1, *MaskEdit2, *MaskEdit3, *MaskEdit4;
    QGroupBox *GroupBox1, *GroupBox2, *GroupBox3;  // customer, entry dates, closing dates
    RadioGroup* rgSituacao;
    RadioGroup* rgOrdImp;
    RadioGroup* RadioGroup1;  // origin
    QPushButton *Button3, *Button4;
    db::Query* qrImpr;

protected:
    explicit TfoRelOS(bool garantia, QWidget* parent);
    void FormShow() override;
    void FormClose() override;

private:
    bool garantia_;
};

class TfoRelOSFervolinhosCia : public TfoRelOS {
    Q_OBJECT
public:
    explicit TfoRelOSFervolinhosCia(QWidget* parent = nullptr);
};

inline TfoRelOS* foRelOS = nullptr;
inline TfoRelOSFervolinhosCia* foRelOSFervolinhosCia = nullptr;

}  // namespace plexon::services
