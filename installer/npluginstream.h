#pragma once

#include "npapi.h"

#include <QEvent>
#include <QPointer>
#include <QString>

class QTemporaryFile;

namespace Tavlon {

class NPluginInstance;
class NPluginStreamArgs;
class NPluginWidget;

// An answered URL request on its way to the plug-in widget, tied to the
// instance that asked.
class NPluginStreamEvent : public QEvent
{
public:
    enum { EventType = 1001 };

    // Takes ownership of args.
    NPluginStreamEvent(NPluginStreamArgs *args, quint64 instanceSerial);
    ~NPluginStreamEvent() override;

    NPluginStreamArgs *args() const { return m_args; }
    quint64 instanceSerial() const { return m_instanceSerial; }

private:
    Q_DISABLE_COPY(NPluginStreamEvent)

    NPluginStreamArgs *m_args; // owned
    quint64 m_instanceSerial;
};

// One delivery of data to a plug-in: begun on construction, written in
// chunks, spooled to a file for the file modes, finished once.
class NPluginStream
{
public:
    // The most NPP_WriteReady or NPP_Write may take nothing in a row before
    // the stream is given up.
    enum { MaxStalledWrites = 64 };

    NPluginStream(NPluginWidget *widget, const QString &url, const QString &mimeType, void *notifyData);
    // Finishes the stream when that has not happened yet.
    ~NPluginStream();

    // Hands n bytes to the plug-in; answers n, or -1 when the plug-in
    // abandoned the chunk (the next one is offered at its own offset, and the
    // stream ends with a network error), and gives the stream up when the
    // plug-in keeps taking nothing.
    int32_t write(const char *data, int32_t n);
    // True once the stream is given up or its instance has gone.
    bool isFailed() const;
    // Spools the file to the plug-in for the file modes, destroys the stream
    // and answers the reason it ended with.
    NPReason finish();

    uint16_t streamType() const { return m_streamType; }

private:
    Q_DISABLE_COPY(NPluginStream)

    NPluginInstance *instance() const;
    bool openSpoolFile();
    void advance(int32_t n);
    int32_t abandonChunk(int32_t n);

    QPointer<NPluginWidget> m_widget;
    quint64 m_instanceSerial;
    NPStream m_stream;
    uint16_t m_streamType = NP_NORMAL;
    QTemporaryFile *m_tempFile = nullptr; // owned
    NPReason m_reason = NPRES_DONE;
    quint32 m_delivered = 0;
    bool m_failed = false;
    bool m_finished = false;
};

} // namespace Tavlon
