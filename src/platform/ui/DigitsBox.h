#pragma once
// A box of a number kept as digits (CPF/CNPJ, CEP): what is typed or pasted keeps its digits
// only ("11.444.777/0001-61" becomes "11444777000161"), and an edit that would leave more digits
// than the field holds is refused whole rather than cut.
class QLineEdit;

namespace plexon::ui {

void keepDigits(QLineEdit* box, int digits);

// Whether keepDigits governs the box (its length is the validator's, not the box's maximum).
bool keepsDigits(const QLineEdit* box);

}  // namespace plexon::ui
