#pragma once

#include "grideditor.h"
#include "tvlexport.h"

#include <QPixmap>

namespace Tavlon {

class GridPictureEditorRepository;
class PictureEditorWidget;

// Paints a cell's picture scaled and aligned, and edits it in a
// PictureEditorWidget embedded in the cell. The value may hold image bytes,
// a pixmap, an icon, an image or a bitmap; the edited picture is committed
// in the form the value had.
class TVL_EXPORT GridPictureEditor : public GridEditor
{
    Q_OBJECT

public:
    GridPictureEditor(GridPictureEditorRepository *repository, GridEditorSite *site);
    ~GridPictureEditor() override;

    // A cell that is not edited is painted.
    QWidget *viewWidget() const override;
    void paint(QPainter *painter, const GridCellStyleOption &option) override;
    // Keeps only the value's picture.
    void setValue(const QVariant &value) override;
    QVariant editValue() const override;
    void applyRepository() override;

    PictureEditorWidget *pictureWidget() const;
    QPixmap picture() const;

    // The picture in the form of a value type (a QVariant type number): PNG
    // bytes for a byte array, and for a value that held no picture (type 0)
    // too, so a picture the user added is not lost; invalid for a null picture.
    static QVariant pixmapToValue(int type, const QPixmap &pixmap);

protected:
    QWidget *createWidget() override;
    void loadValue(const QVariant &value, bool created) override;

private slots:
    void pictureChanged();

private:
    QPixmap m_picture;
    int m_valueType = 0;
};

} // namespace Tavlon
