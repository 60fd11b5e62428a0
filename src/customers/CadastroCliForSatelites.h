#pragma once
// The register's openings of its satellite forms for the current record: the further e-mail
// addresses (whose kind "0" address fills the register's own e-mail box while the record is
// being typed), the extra addresses and the garment measurements.
namespace plexon::customers {

class TFoCadastroCliFor;

void AbreEmailsDoCadastro(TFoCadastroCliFor& cadastro);
void AbreEnderecosDoCadastro(TFoCadastroCliFor& cadastro);

}  // namespace plexon::customers
