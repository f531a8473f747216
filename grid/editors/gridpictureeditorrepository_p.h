/*
 * Holds the fitting settings and the replacement text behind the public repository; the default
 * modes and scaling equal those GridPictureEditor::paint() falls back to without a repository.
 */
#pragma once

// Not installed: the picture repository's settings.

#include "grideditorrepositorybase_p.h"
#include "gridpictureeditorrepository.h"
#include "tvlexport.h"

namespace Tavlon {

class TVL_EXPORT GridPictureEditorRepositoryPrivate : public GridEditorRepositoryBasePrivate
{
    Q_DECLARE_PUBLIC(GridPictureEditorRepository)

public:
    GridPictureEditorRepositoryPrivate();
    ~GridPictureEditorRepositoryPrivate() override;

    int transformationMode = Qt::FastTransformation;
    int aspectRatioMode = Qt::KeepAspectRatio;
    bool scaled = true;
    QString text;
};

} // namespace Tavlon
