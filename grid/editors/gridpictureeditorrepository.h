#pragma once

#include "grideditorrepositorybase.h"
#include "tvlexport.h"

namespace Tavlon {

class GridPictureEditorRepositoryPrivate;

// Settings of a picture column edited in the cell: how the picture is fitted
// into the cell, and the text of a cell without a picture. Every setter
// re-applies the settings to the live editors, changed or not.
class TVL_EXPORT GridPictureEditorRepository : public GridEditorRepositoryBase
{
    Q_OBJECT

public:
    explicit GridPictureEditorRepository(GridViewBase *view);
    ~GridPictureEditorRepository() override;

    // A Qt::TransformationMode; Qt::FastTransformation by default.
    int transformationMode() const;
    void setTransformationMode(int mode);
    // A Qt::AspectRatioMode; Qt::KeepAspectRatio by default.
    int aspectRatioMode() const;
    void setAspectRatioMode(int mode);
    // The picture is scaled to the cell; on by default.
    bool isScaled() const;
    void setScaled(bool scaled);
    // Painted in a cell whose value holds no picture.
    QString text() const;
    void setText(const QString &text);

    GridEditor *createEditor(GridEditorSite *site) override;
    // The picture's height at the width, its proportions kept; -1 without a picture.
    int heightHint(int width, const QVariant &value) const override;

private slots:
    // Commits and ends the edit; for an application to connect.
    void hidePictureEditor();

private:
    Q_DECLARE_PRIVATE(GridPictureEditorRepository)
};

} // namespace Tavlon
