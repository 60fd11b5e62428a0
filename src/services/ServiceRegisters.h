#pragma once
// The four code registers of the service workshop, each the shared register form with its
// own table, layout and rules: technicians (`Resptec`), qualifications (`Qualific`), brands
// (`Marcas`) and service types (`TipoServ`). The brand register is kept when it closes and shown
// modally again; the other three are released on close and built anew.
#include "services/SimpleRegister.h"

namespace plexon::services {

class TfoCadResptec : public SimpleRegisterForm {
    Q_OBJECT
public:
    explicit TfoCadResptec(QWidget* parent = nullptr);
};

class TFoCadQualificacao : public SimpleRegisterForm {
    Q_OBJECT
public:
    explicit TFoCadQualificacao(QWidget* parent = nullptr);
};

class TfoCadMarcas : public SimpleRegisterForm {
    Q_OBJECT
public:
    explicit TfoCadMarcas(QWidget* parent = nullptr);
};

class TFoCadTipoServico : public SimpleRegisterForm {
    Q_OBJECT
public:
    explicit TFoCadTipoServico(QWidget* parent = nullptr);
};

// The forms while they exist.
inline TfoCadResptec* foCadResptec = nullptr;
inline TFoCadQualificacao* FoCadQualificacao = nullptr;
inline TfoCadMarcas* foCadMarcas = nullptr;
inline TFoCadTipoServico* FoCadTipoServico = nullptr;

// The menu's entry of the brand register: shown modally, it returns once the form has closed.
void AbreCadMarcas();

}  // namespace plexon::services
