#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

class QIODevice;

namespace Tavlon {

// One URL request of a plug-in, offered to the application through the plug-in widget's getUrl and postUrl
// signals. The receiver answers by attaching a device with the data; a request left without one fails.
class NPluginStreamArgs
{
public:
    enum Method { Get = 0, Post = 1 };

    // A get request.
    NPluginStreamArgs(const QUrl &url, const QString &target, bool notify, void *notifyData);
    // A post request: length bytes of buffer are kept as they are (a body need not be text); with isFile the
    // buffer names a file instead.
    NPluginStreamArgs(const QUrl &url, const QString &target, const char *buffer, quint32 length, bool isFile,
        bool notify, void *notifyData);
    virtual ~NPluginStreamArgs();

    Method method() const { return m_method; }
    QUrl url() const { return m_url; }
    QString target() const { return m_target; }
    QString mimeType() const { return m_mimeType; }
    void *notifyData() const { return m_notifyData; }
    bool isNotifyRequested() const { return m_notify; }
    QByteArray postData() const { return m_postData; }
    bool isPostFile() const { return m_postIsFile; }

    QIODevice *device() const { return m_device; }
    // Takes ownership of device; a device attached before is deleted.
    void setDevice(QIODevice *device);

private:
    Q_DISABLE_COPY(NPluginStreamArgs)

    Method m_method;
    QIODevice *m_device = nullptr; // owned
    QUrl m_url;
    QString m_target;
    QString m_mimeType;
    void *m_notifyData; // not owned; the plug-in's, handed back untouched
    bool m_notify;
    QByteArray m_postData;
    bool m_postIsFile = false;
};

} // namespace Tavlon
