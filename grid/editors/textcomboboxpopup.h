#pragma once

#include "customcomboboxpopup.h"
#include "tvlexport.h"

namespace Tavlon {

// The popup of a text combo box, with all three buttons; the box hides the ones it does not use.
class TVL_EXPORT TextComboBoxPopup : public CustomComboBoxPopup
{
    Q_OBJECT

public:
    explicit TextComboBoxPopup(CustomComboBox *comboBox);
};

} // namespace Tavlon
