/*
 * Asks the base popup for all three of its buttons.
 */
#include "pictureeditorpopup.h"

namespace Tavlon {

PictureEditorPopup::PictureEditorPopup(CustomComboBox *comboBox)
    : CustomComboBoxPopup(comboBox, true, true, true)
{
}

} // namespace Tavlon
