#pragma once

#include "grideditorrepositorybase.h"
#include "tvlexport.h"

#include <QString>

namespace Tavlon {

// Settings of a one-line text column, edited in a QLineEdit. Its setters
// notify the editors on every call, changed or not.
class TVL_EXPORT GridStringEditorRepository : public GridEditorRepositoryBase
{
public:
    explicit GridStringEditorRepository(GridViewBase *view);
    ~GridStringEditorRepository() override;

    GridEditor *createEditor(GridEditorSite *site) override;

    QString inputMask() const { return m_inputMask; }
    void setInputMask(const QString &mask);
    // A QLineEdit::EchoMode. Other than Normal, a value is painted masked and
    // never shown as a tool tip.
    int echoMode() const { return m_echoMode; }
    void setEchoMode(int mode);
    int maxLength() const { return m_maxLength; }
    void setMaxLength(int length);

private:
    QString m_inputMask;
    int m_echoMode = 0;
    int m_maxLength = 32767;
};

} // namespace Tavlon
