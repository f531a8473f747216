#pragma once

#include "grideditorrepositorybase.h"
#include "tvlexport.h"

#include <QString>

namespace Tavlon {

class GridStringEditorRepositoryPrivate;

// Settings of a one-line text column, edited in a QLineEdit. Its setters
// notify the editors on every call, changed or not.
class TVL_EXPORT GridStringEditorRepository : public GridEditorRepositoryBase
{
public:
    explicit GridStringEditorRepository(GridViewBase *view);
    ~GridStringEditorRepository() override;

    GridEditor *createEditor(GridEditorSite *site) override;

    QString inputMask() const;
    void setInputMask(const QString &mask);
    // A QLineEdit::EchoMode. Other than Normal, a value is painted masked and
    // never shown as a tool tip.
    int echoMode() const;
    void setEchoMode(int mode);
    int maxLength() const;
    void setMaxLength(int length);

protected:
    GridStringEditorRepository(GridStringEditorRepositoryPrivate &dd, GridViewBase *view);

private:
    Q_DECLARE_PRIVATE(GridStringEditorRepository)
};

} // namespace Tavlon
