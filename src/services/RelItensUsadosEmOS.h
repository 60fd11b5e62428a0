#pragma once
// The text report of the parts used in the documents closed in a period: one line per product
// (code and description) with its quantity, value (quantity times net unit price) and average
// unit value, then the totals. A completed run closes the window.
#include "services/ReportWindow.h"

class QLineEdit;
class QProgressBar;
class QPushButton;

namespace plexon::db {
class Query;
}

namespace plexon::services {

// Opens the part items of the branch's documents closed between the two dates, by
// description and code.
void AbreItensUsados(db::Query& qrImpr, int filial, const QDate& inicial, const QDate& final);

// Prints the open query's rows through the text-report engine (80 columns), the period as
// typed in the title; `progresso` hears each row's number.
void ImprimeItensUsados(db::Query& qrImpr, const QString& inicial, const QString& final,
                        const std::function<void(int)>& progresso = {});

class TfoRelItensUsadosEmOS : public ReportWindow {
    Q_OBJECT
public:
    explicit TfoRelItensUsadosEmOS(QWidget* parent = nullptr);

    void Button1Click();  // "Imprimir"
    void Button2Click();  // "Fechar"

    QLineEdit *MaskEdit1, *MaskEdit2;
    QProgressBar* ProgressBar1;
    QPushButton *Button1, *Button2;
    db::Query* qrImpr;

protected:
    void FormClose() override;
};

inline TfoRelItensUsadosEmOS* foRelItensUsadosEmOS = nullptr;

inline const QString kSemItensUsados = QStringLiteral("Nenhuma peça usada em O.S. encerrada no período.");

}  // namespace plexon::services
