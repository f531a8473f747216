#pragma once

#include "customcombobox.h"
#include "tvlexport.h"

class QTextEdit;

namespace Tavlon {

class TextComboBoxPrivate;

// A popup combo box that edits a long text, plain or HTML, in a QTextEdit.
class TVL_EXPORT TextComboBox : public CustomComboBox
{
    Q_OBJECT

public:
    explicit TextComboBox(QWidget *parent = nullptr);
    ~TextComboBox() override;

    // Makes the popup once: 290 x 170 at first, 150 x 100 at least.
    void createPopup();
    // The popup's text edit, the popup made first.
    QWidget *popupContent();
    QTextEdit *textEdit() const;

    // The text is HTML in every transfer; setting it converts nothing.
    bool isHtml() const;
    void setHtml(bool html);
    // Loads the text and makes it the stored value (not modified).
    void setText(const QString &text);
    // The text edit's present content, as HTML or plain text.
    QString text() const;

    void showPopup() override;
    void emitDataChangedIfModified() override;
    QWidget *popupContentWidget() override;
    void loadPopupFromValue() override;
    void storeValueFromPopup() override;
    QPixmap typeIcon() override;

private slots:
    void textChanged();

private:
    QScopedPointer<TextComboBoxPrivate> d_ptr;
    Q_DECLARE_PRIVATE(TextComboBox)
};

} // namespace Tavlon
