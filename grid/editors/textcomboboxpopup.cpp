/*
 * Asks the base popup for all three of its buttons.
 */
#include "textcomboboxpopup.h"

namespace Tavlon {

TextComboBoxPopup::TextComboBoxPopup(CustomComboBox *comboBox)
    : CustomComboBoxPopup(comboBox, true, true, true)
{
}

} // namespace Tavlon
