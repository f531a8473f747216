#pragma once

#include "grideditorrepositorybase.h"
#include "tvlexport.h"

namespace Tavlon {

class GridPictureComboBoxEditorRepositoryPrivate;

// Settings of a picture column edited in a popup; a cell shows the picture
// icon. The two modes are kept for the live editors, which paint no picture.
class TVL_EXPORT GridPictureComboBoxEditorRepository : public GridEditorRepositoryBase
{
    Q_OBJECT

public:
    explicit GridPictureComboBoxEditorRepository(GridViewBase *view);
    ~GridPictureComboBoxEditorRepository() override;

    // A Qt::TransformationMode; Qt::FastTransformation by default.
    int transformationMode() const;
    void setTransformationMode(int mode);
    // A Qt::AspectRatioMode; Qt::KeepAspectRatio by default.
    int aspectRatioMode() const;
    void setAspectRatioMode(int mode);

    GridEditor *createEditor(GridEditorSite *site) override;

private slots:
    // Commits and ends the edit; for an application to connect.
    void hidePictureEditor();

private:
    Q_DECLARE_PRIVATE(GridPictureComboBoxEditorRepository)
};

} // namespace Tavlon
