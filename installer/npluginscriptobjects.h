#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

namespace Tavlon {

class NPluginWidget;

// The objects of the small page a plug-in widget shows its plug-in. Each is
// bound to its widget; the widget's script engine owns them.

// The page's window: "window" and "top" of the page.
class NPluginScriptWindow : public QObject
{
    Q_OBJECT

public:
    explicit NPluginScriptWindow(NPluginWidget *widget);
    ~NPluginScriptWindow() override;

    NPluginWidget *widget() const { return m_widget; }

    Q_INVOKABLE void Function();
    // A critical message box over the widget, without a title; the message is
    // shown as plain text.
    Q_INVOKABLE void alert(const QString &message);

private:
    QPointer<NPluginWidget> m_widget;
};

class NPluginScriptDocument : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString URL READ url)

public:
    explicit NPluginScriptDocument(NPluginWidget *widget);
    ~NPluginScriptDocument() override;

    QString url() const;

private:
    QPointer<NPluginWidget> m_widget;
};

class NPluginScriptLocation : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString href READ href)

public:
    explicit NPluginScriptLocation(NPluginWidget *widget);
    ~NPluginScriptLocation() override;

    QString href() const;
    Q_INVOKABLE QString toString() const;

private:
    QPointer<NPluginWidget> m_widget;
};

class NPluginScriptNavigator : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString appName READ appName)
    Q_PROPERTY(QString appVersion READ appVersion)
    Q_PROPERTY(QString platform READ platform)
    Q_PROPERTY(QString userAgent READ userAgent)
    Q_PROPERTY(bool cookieEnabled READ isCookieEnabled)

public:
    explicit NPluginScriptNavigator(NPluginWidget *widget);
    ~NPluginScriptNavigator() override;

    QString appName() const;
    QString appVersion() const;
    QString platform() const;
    QString userAgent() const;
    bool isCookieEnabled() const;

private:
    QPointer<NPluginWidget> m_widget;
};

// The element that embeds the plug-in: the widget itself.
class NPluginScriptElement : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int clientWidth READ clientWidth WRITE setClientWidth)
    Q_PROPERTY(int clientHeight READ clientHeight WRITE setClientHeight)

public:
    explicit NPluginScriptElement(NPluginWidget *widget);
    ~NPluginScriptElement() override;

    int clientWidth() const;
    void setClientWidth(int width);
    int clientHeight() const;
    void setClientHeight(int height);
    Q_INVOKABLE void focus();

private:
    QPointer<NPluginWidget> m_widget;
};

// The page's URL: index.html in the process's current directory.
QString npluginDocumentUrl();

} // namespace Tavlon
