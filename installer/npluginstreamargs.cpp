/*
 * Keeps a plug-in's URL request together with the device its answer is read from, and deletes that
 * device along with the request.
 */
#include "npluginstreamargs.h"

#include <QIODevice>
#include <limits>

namespace Tavlon {

NPluginStreamArgs::NPluginStreamArgs(const QUrl &url, const QString &target, bool notify, void *notifyData)
    : m_method(Get)
    , m_url(url)
    , m_target(target)
    , m_mimeType(QStringLiteral("application/octet-stream"))
    , m_notifyData(notifyData)
    , m_notify(notify)
{
}

NPluginStreamArgs::NPluginStreamArgs(const QUrl &url, const QString &target, const char *buffer, quint32 length,
    bool isFile, bool notify, void *notifyData)
    : NPluginStreamArgs(url, target, notify, notifyData)
{
    // Set in the body, because a delegating constructor cannot initialise members itself.
    m_method = Post;
    m_postIsFile = isFile;
    // A QByteArray cannot hold more; a negative size would make it read up to a NUL instead.
    if (buffer && length <= quint32(std::numeric_limits<int>::max()))
        m_postData = QByteArray(buffer, int(length));
}

NPluginStreamArgs::~NPluginStreamArgs()
{
    delete m_device;
}

void NPluginStreamArgs::setDevice(QIODevice *device)
{
    // Attaching the same device again must not delete it. A null buffer or an oversized length, by
    // contrast, leaves just the post body empty.
    if (device == m_device)
        return;
    delete m_device;
    m_device = device;
}

} // namespace Tavlon
