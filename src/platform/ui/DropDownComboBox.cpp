/*
 * Emits aboutToDropDown before the list opens, so a connected slot can refill its rows first.
 */
#include "platform/ui/DropDownComboBox.h"

namespace plexon::ui {

void DropDownComboBox::showPopup()
{
    emit aboutToDropDown();
    QComboBox::showPopup();
}

}  // namespace plexon::ui
