/*
 * Implements the objects that page scripts see as window, document, location, navigator and
 * element. Each holds its widget through a QPointer, which turns null when the widget is
 * destroyed, so the getters and setters that need the widget test it first and answer 0 or an
 * empty string without it. The document and location share one URL function, and the element maps
 * sizes and focus straight onto the real widget.
 */
#include "npluginscriptobjects.h"

#include "npluginbrowserfuncs.h"
#include "npluginwidget.h"

#include <QDir>
#include <QMessageBox>
#include <QUrl>

namespace Tavlon {

QString npluginDocumentUrl()
{
    // From the local path, so that a Unix path gives "file:///dir/...", not four slashes.
    return QUrl::fromLocalFile(QDir::currentPath() + QLatin1String("/index.html")).toString();
}

NPluginScriptWindow::NPluginScriptWindow(NPluginWidget *widget)
    : m_widget(widget)
{
}

NPluginScriptWindow::~NPluginScriptWindow()
{
    m_widget = nullptr;
}

// Being invokable, it can be called on the window by a script, which gets undefined back.
void NPluginScriptWindow::Function() { }

void NPluginScriptWindow::alert(const QString &message)
{
    // The text comes from the plug-in's page: never markup.
    QMessageBox box(QMessageBox::Critical, QString(), message, QMessageBox::Ok, m_widget);
    box.setTextFormat(Qt::PlainText);
    // Blocks the calling script until the box is closed, while the nested event loop keeps
    // delivering other events, posted stream answers among them.
    box.exec();
}

NPluginScriptDocument::NPluginScriptDocument(NPluginWidget *widget)
    : m_widget(widget)
{
}

NPluginScriptDocument::~NPluginScriptDocument()
{
    m_widget = nullptr;
}

QString NPluginScriptDocument::url() const
{
    return npluginDocumentUrl();
}

NPluginScriptLocation::NPluginScriptLocation(NPluginWidget *widget)
    : m_widget(widget)
{
}

NPluginScriptLocation::~NPluginScriptLocation()
{
    m_widget = nullptr;
}

QString NPluginScriptLocation::href() const
{
    return npluginDocumentUrl();
}

QString NPluginScriptLocation::toString() const
{
    return npluginDocumentUrl();
}

NPluginScriptNavigator::NPluginScriptNavigator(NPluginWidget *widget)
    : m_widget(widget)
{
}

NPluginScriptNavigator::~NPluginScriptNavigator()
{
    m_widget = nullptr;
}

QString NPluginScriptNavigator::appName() const
{
    return QStringLiteral("Netscape");
}

// Built from the constant and not from the widget's userAgent, so the two differ if the widget's
// string is changed.
QString NPluginScriptNavigator::appVersion() const
{
    // The user agent less its leading "Mozilla/".
    return QString::fromLatin1(npluginUserAgent + 8);
}

QString NPluginScriptNavigator::platform() const
{
    return QStringLiteral("Win32");
}

QString NPluginScriptNavigator::userAgent() const
{
    return m_widget ? m_widget->userAgent() : QString();
}

bool NPluginScriptNavigator::isCookieEnabled() const
{
    return false;
}

NPluginScriptElement::NPluginScriptElement(NPluginWidget *widget)
    : m_widget(widget)
{
}

NPluginScriptElement::~NPluginScriptElement()
{
    m_widget = nullptr;
}

int NPluginScriptElement::clientWidth() const
{
    return m_widget ? m_widget->width() : 0;
}

namespace {

// A size from a script: anything from negative to beyond what Qt lays out.
int widgetExtent(int extent)
{
    // For example -5 becomes 0, 300 stays 300 and 20000000 becomes 16777215.
    return qBound(0, extent, QWIDGETSIZE_MAX);
}

} // namespace

void NPluginScriptElement::setClientWidth(int width)
{
    // Position and height are passed back as they are. The widget's own minimum and maximum size
    // still apply, so clientWidth may read back differently.
    if (m_widget)
        m_widget->setGeometry(m_widget->x(), m_widget->y(), widgetExtent(width), m_widget->height());
}

int NPluginScriptElement::clientHeight() const
{
    return m_widget ? m_widget->height() : 0;
}

void NPluginScriptElement::setClientHeight(int height)
{
    if (m_widget)
        m_widget->setGeometry(m_widget->x(), m_widget->y(), m_widget->width(), widgetExtent(height));
}

void NPluginScriptElement::focus()
{
    if (m_widget)
        m_widget->setFocus(Qt::OtherFocusReason);
}

} // namespace Tavlon
