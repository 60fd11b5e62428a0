/*
 * Attaches a validator to a line edit that strips each edit down to its ASCII digits and refuses,
 * whole, any edit that would leave more digits than allowed. keepsDigits recognises such a box by
 * the type of its validator.
 */
#include "platform/ui/DigitsBox.h"

#include <QLineEdit>
#include <QValidator>

namespace plexon::ui {

namespace {

class DigitsValidator : public QValidator {
public:
    DigitsValidator(int digits, QObject* parent) : QValidator(parent), digits_(digits) {}

    // Example with digits_ 14: pasting "11.444.777/0001-61" with the cursor at its end keeps 14
    // digits and puts the cursor at 14, which is Acceptable. A 15th digit makes the edit Invalid,
    // so the box keeps its text.
    State validate(QString& input, int& pos) const override
    {
        QString digits;
        int newPos = 0;
        for (int i = 0; i < input.size(); ++i)
            if (input.at(i).isDigit() && input.at(i).unicode() < 128) {
                digits += input.at(i);
                if (i < pos) ++newPos;
            }
        if (digits.size() > digits_) return Invalid;
        input = digits;
        pos = newPos;
        return Acceptable;
    }

private:
    int digits_;
};

}  // namespace

void keepDigits(QLineEdit* box, int digits)
{
    // The box's own maximum would cut a pasted formatted number before its digits are taken.
    box->setMaxLength(32767);
    box->setValidator(new DigitsValidator(digits, box));
}

bool keepsDigits(const QLineEdit* box)
{
    return dynamic_cast<const DigitsValidator*>(box->validator()) != nullptr;
}

}  // namespace plexon::ui
