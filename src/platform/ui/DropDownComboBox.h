#pragma once
// A combo box that says when its list is about to drop down, so that a lookup can read its
// rows again first (what other workstations added since shows in the list).
#include <QComboBox>

namespace plexon::ui {

class DropDownComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    void showPopup() override;

signals:
    void aboutToDropDown();
};

}  // namespace plexon::ui
