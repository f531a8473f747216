#pragma once

#include "customcomboboxpopup.h"
#include "tvlexport.h"

namespace Tavlon {

// The popup of a table combo box, with all three buttons; the box hides the ones it does not use.
class TVL_EXPORT TableComboBoxPopup : public CustomComboBoxPopup
{
    Q_OBJECT

public:
    explicit TableComboBoxPopup(CustomComboBox *comboBox);
};

} // namespace Tavlon
