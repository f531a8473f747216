/*
 * Asks the base popup for all three of its buttons.
 */
#include "tablecomboboxpopup.h"

namespace Tavlon {

TableComboBoxPopup::TableComboBoxPopup(CustomComboBox *comboBox)
    : CustomComboBoxPopup(comboBox, true, true, true)
{
}

} // namespace Tavlon
