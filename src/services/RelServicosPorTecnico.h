#pragma once
// The window of the services-per-technician report: period, technician ("000-TODOS" or one),
// origin (installation 8) and print order; a completed run closes it.
#include "services/ReportWindow.h"
#include "services/ServicosPorTecnico.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace plexon::services {

class TfoRelServicosPorTecnico : public ReportWindow {
    Q_OBJECT
public:
    explicit TfoRelServicosPorTecnico(QWidget* parent = nullptr);

    void Button1Click();  // "Imprimir"
    void Button2Click();  // "Fechar"

    QLineEdit *MaskEdit1, *MaskEdit2;
    QComboBox* ComboBox1;
    RadioGroup* RadioGroup1;  // origin
    RadioGroup* RadioGroup2;  // print order
    QPushButton *Button1, *Button2;

protected:
    void FormShow() override;
};

inline TfoRelServicosPorTecnico* foRelServicosPorTecnico = nullptr;

}  // namespace plexon::services
