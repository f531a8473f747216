/*
 * Feeds one stream of data to a plug-in. The constructor opens the stream, write offers the data
 * piece by piece, and finish hands over the spooled file and destroys the stream. Plug-in
 * callbacks may stop the instance, so the target is looked up again through instance() after them.
 * m_failed ends further writing, while m_reason records the outcome: an abandoned chunk changes
 * the reason but lets later chunks through.
 */
#include "npluginstream.h"

#include "npluginbrowserfuncs.h"
#include "nplugininstance.h"
#include "npluginstreamargs.h"
#include "npluginwidget.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <string.h>

namespace Tavlon {

NPluginStreamEvent::NPluginStreamEvent(NPluginStreamArgs *args, quint64 instanceSerial)
    : QEvent(QEvent::Type(EventType))
    , m_args(args)
    , m_instanceSerial(instanceSerial)
{
}

NPluginStreamEvent::~NPluginStreamEvent()
{
    delete m_args;
}

NPluginStream::NPluginStream(NPluginWidget *widget, const QString &url, const QString &mimeType, void *notifyData)
    : m_widget(widget)
    , m_instanceSerial(widget && widget->m_instance ? widget->m_instance->serial() : 0)
{
    // Zeroed before newStream, since finish frees the url and a stream without an instance has
    // none.
    memset(&m_stream, 0, sizeof(m_stream));
    if (NPluginInstance *target = instance())
        target->newStream(url, mimeType, 0, &m_stream, &m_streamType, notifyData);
    else
        m_failed = true;
}

NPluginStream::~NPluginStream()
{
    finish();
}

// The instance the stream began with, while it runs: a plug-in may stop its
// widget from inside a write.
NPluginInstance *NPluginStream::instance() const
{
    if (!m_widget || !m_widget->m_instance || m_widget->m_instance->serial() != m_instanceSerial)
        return nullptr;
    return m_widget->m_instance;
}

bool NPluginStream::isFailed() const
{
    return m_failed || !instance();
}

bool NPluginStream::openSpoolFile()
{
    m_tempFile = new QTemporaryFile(QDir::tempPath() + QStringLiteral("/nplugin_%1_XXXXXX.data").arg(quintptr(this)));
    if (m_tempFile->open())
        return true;
    // Dropped on failure, so the next write tries to open a file again.
    delete m_tempFile;
    m_tempFile = nullptr;
    return false;
}

int32_t NPluginStream::write(const char *data, int32_t n)
{
    NPluginInstance *target = instance();
    if (m_finished || m_failed || !target || n < 0)
        return -1;
    // The file is opened at the first write, so a stream that is never written to hands over no
    // file.
    const bool toFile = m_streamType == NP_ASFILE || m_streamType == NP_ASFILEONLY;
    if (toFile && !m_tempFile && !openSpoolFile())
        return -1;

    int32_t remaining = n;
    int stalls = 0;
    while (remaining > 0) {
        // For NP_ASFILEONLY this stays the whole chunk: the plug-in is not asked, and everything
        // goes to the file in one pass.
        int32_t k = n;
        if (m_streamType != NP_ASFILEONLY) {
            k = target->writeReady(&m_stream);
            if (k < 0)
                return abandonChunk(n);
        }
        k = qMin(k, remaining);
        if (m_streamType != NP_ASFILEONLY && k > 0) {
            const int32_t offered = k;
            // The offset counts earlier chunks plus what this one has already passed on. With
            // 32768 delivered, n 1000 and 400 remaining, it is 33368.
            k = target->write(&m_stream, int32_t(m_delivered) + n - remaining, k, const_cast<char *>(data));
            if (k < 0)
                return abandonChunk(n);
            // A plug-in may claim more than it was offered; without the cap, remaining would turn
            // negative and data would run past the chunk.
            k = qMin(k, offered);
        }
        // The call may have stopped the instance, so target must not be used again before this
        // test.
        if (!instance()) {
            m_failed = true;
            return -1;
        }
        if (k == 0) {
            // The plug-in keeps taking nothing: asking again at once would
            // never end, so the stream is given up.
            if (++stalls >= MaxStalledWrites) {
                m_failed = true;
                m_reason = NPRES_NETWORK_ERR;
                return -1;
            }
            continue;
        }
        stalls = 0;
        if (m_tempFile)
            m_tempFile->write(data, k);
        remaining -= k;
        data += k;
    }
    advance(n);
    return n;
}

void NPluginStream::advance(int32_t n)
{
    m_delivered += quint32(n);
    // ndata carries the running byte count itself, cast to a pointer; it points at nothing.
    m_stream.ndata = reinterpret_cast<void *>(quintptr(m_delivered));
    m_stream.end += uint32_t(n);
}

// The rest of the chunk is dropped, but its bytes still count: later chunks
// keep their true offsets, and the stream cannot end as complete.
int32_t NPluginStream::abandonChunk(int32_t n)
{
    advance(n);
    m_reason = NPRES_NETWORK_ERR;
    return -1;
}

NPReason NPluginStream::finish()
{
    if (m_finished)
        return m_reason;
    // Set before the plug-in is called, so a finish or write arriving from inside those calls
    // returns at once.
    m_finished = true;
    NPluginInstance *target = instance();
    if (m_tempFile) {
        const QString path = m_tempFile->fileName();
        // Deleting the QTemporaryFile would otherwise remove the file before the plug-in sees it.
        // It is removed by hand below, so the plug-in has to read it during streamAsFile.
        m_tempFile->setAutoRemove(false);
        m_tempFile->close();
        delete m_tempFile;
        m_tempFile = nullptr;
        // A stream given up hands no partial file.
        if (target && m_reason == NPRES_DONE)
            target->streamAsFile(&m_stream, QDir::toNativeSeparators(path));
        QFile::remove(path);
    }
    // streamAsFile may have stopped the instance, so the earlier pointer is not reused.
    target = instance();
    if (target)
        target->destroyStream(&m_stream, m_reason);
    else if (m_reason == NPRES_DONE && m_instanceSerial)
        m_reason = NPRES_NETWORK_ERR;
    npnMemFree(const_cast<char *>(m_stream.url));
    memset(&m_stream, 0, sizeof(m_stream));
    return m_reason;
}

} // namespace Tavlon
