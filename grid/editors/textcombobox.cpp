/*
 * Edits a text in a QTextEdit inside a popup, with a separate stored copy to return to.
 * storeValueFromPopup() copies the edit's content into that string and loadPopupFromValue() puts
 * it back. One flag selects HTML or plain text for both directions, so it should be set before
 * text is loaded.
 */
#include "textcombobox.h"

#include "griddrawing.h"
#include "textcomboboxpopup.h"

#include <QTextDocument>
#include <QTextEdit>

namespace Tavlon {

namespace {

constexpr int PopupMinimumWidth = 150;
constexpr int PopupMinimumHeight = 100;
const QRect TextPopupGeometry(0, 0, 290, 170);

} // namespace

class TextComboBoxPrivate
{
public:
    QTextEdit *textEdit = nullptr; // the popup's child once laid out
    bool html = false;
    QString storedText;
};

TextComboBox::TextComboBox(QWidget *parent)
    : CustomComboBox(parent)
    , d_ptr(new TextComboBoxPrivate)
{
    Q_D(TextComboBox);
    // The edit must exist before createPopup(), since popupContentWidget() hands it out for the
    // layout.
    d->textEdit = new QTextEdit;
    connect(d->textEdit, &QTextEdit::textChanged, this, &TextComboBox::textChanged);
    createPopup();
}

TextComboBox::~TextComboBox()
{
    Q_D(TextComboBox);
    // Cut first, so that no textChanged() arrives while the box is being destroyed. An edit
    // without a parent is deleted here, as no popup would do it.
    disconnect(d->textEdit, nullptr, this, nullptr);
    if (!d->textEdit->parent())
        delete d->textEdit;
    destroyPopup();
}

void TextComboBox::createPopup()
{
    if (popup())
        return;
    auto *popup = new TextComboBoxPopup(this);
    popup->setupLayout();
    popup->setMinimumWidth(PopupMinimumWidth);
    popup->setMinimumHeight(PopupMinimumHeight);
    popup->setGeometry(TextPopupGeometry);
    setPopup(popup);
}

QWidget *TextComboBox::popupContent()
{
    // Ensures that popup() isn't null in the next line; an existing popup is kept.
    createPopup();
    return popup()->contentWidget();
}

QTextEdit *TextComboBox::textEdit() const
{
    return d_func()->textEdit;
}

bool TextComboBox::isHtml() const
{
    return d_func()->html;
}

void TextComboBox::setHtml(bool html)
{
    d_func()->html = html;
}

void TextComboBox::setText(const QString &text)
{
    Q_D(TextComboBox);
    if (d->html)
        d->textEdit->setHtml(text);
    else
        d->textEdit->setPlainText(text);
    // Must follow the load: filling the edit emits textChanged(), which marks the box as modified.
    setModified(false);
}

QString TextComboBox::text() const
{
    Q_D(const TextComboBox);
    // toHtml() writes a whole HTML document, so the result usually differs from the string given
    // to setText().
    return d->html ? d->textEdit->document()->toHtml() : d->textEdit->document()->toPlainText();
}

void TextComboBox::showPopup()
{
    // This is the document's own flag, separate from the isModified() of the box.
    d_func()->textEdit->document()->setModified(false);
    CustomComboBox::showPopup();
}

void TextComboBox::emitDataChangedIfModified()
{
    if (isModified())
        emit dataChanged();
}

QWidget *TextComboBox::popupContentWidget()
{
    return d_func()->textEdit;
}

void TextComboBox::loadPopupFromValue()
{
    Q_D(TextComboBox);
    // Plain text stays plain: setText() would take "<b>x</b>" for rich text
    // and the next store would keep only "x".
    if (d->html)
        d->textEdit->setHtml(d->storedText);
    else
        d->textEdit->setPlainText(d->storedText);
}

void TextComboBox::storeValueFromPopup()
{
    d_func()->storedText = text();
}

QPixmap TextComboBox::typeIcon()
{
    return makeMaskedPixmap(QStringLiteral(":res/cbtexticon.png"));
}

void TextComboBox::textChanged()
{
    setModified(true);
}

} // namespace Tavlon
