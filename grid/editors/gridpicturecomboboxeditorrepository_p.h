/*
 * Holds the two picture modes behind the public repository, with the values a new repository
 * starts from; notifyEditors(), which the public setters call, comes from the base private class.
 */
#pragma once

// Not installed: the picture combo repository's settings.

#include "grideditorrepositorybase_p.h"
#include "gridpicturecomboboxeditorrepository.h"
#include "tvlexport.h"

namespace Tavlon {

class TVL_EXPORT GridPictureComboBoxEditorRepositoryPrivate : public GridEditorRepositoryBasePrivate
{
    Q_DECLARE_PUBLIC(GridPictureComboBoxEditorRepository)

public:
    GridPictureComboBoxEditorRepositoryPrivate();
    ~GridPictureComboBoxEditorRepositoryPrivate() override;

    int transformationMode = Qt::FastTransformation;
    int aspectRatioMode = Qt::KeepAspectRatio;
};

} // namespace Tavlon
