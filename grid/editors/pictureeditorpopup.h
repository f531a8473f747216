#pragma once

#include "customcomboboxpopup.h"
#include "tvlexport.h"

namespace Tavlon {

// The popup of a picture combo box, with all three buttons; the box hides the ones it does not use.
class TVL_EXPORT PictureEditorPopup : public CustomComboBoxPopup
{
    Q_OBJECT

public:
    explicit PictureEditorPopup(CustomComboBox *comboBox);
};

} // namespace Tavlon
