/*
 * Starts a browser plugin for Flash content and turns the widget's settings into the name and
 * value pairs held in the base class's parameter map. Starting runs in a fixed order: an active
 * plugin is deactivated, the map is brought up to date, the script callbacks are registered, and
 * then the base class starts the file. The callbacks are static, so they find their player through
 * the script object they were called on and pass the call on as a signal.
 */
#include "flashplayer.h"

#include "npluginscriptobjects.h"

#include <QScriptContext>

namespace Tavlon {

namespace {

// The map outlives a single start, so a setting that has become empty must be removed or its
// earlier value would be passed again.
void setOrRemove(QMap<QString, QString> &parameters, const QString &key, const QString &value)
{
    if (value.isEmpty())
        parameters.remove(key);
    else
        parameters.insert(key, value);
}

// The text of a value of a table indexed from 1; empty outside it.
QString named(int value, std::initializer_list<const char *> names)
{
    // Zero and out-of-range values give an empty text, which makes the caller drop the parameter.
    // With the three scale names, 2 reads index 1 and gives "noborder", while 0 and 4 give
    // nothing.
    if (value < 1 || value > int(names.size()))
        return QString();
    return QString::fromLatin1(names.begin()[value - 1]);
}

QString boolText(NPluginWidget::BoolValue value)
{
    // The default is neither true nor false: its empty text leaves the parameter out.
    if (value == NPluginWidget::defaultValue)
        return QString();
    return QLatin1String(value == NPluginWidget::trueValue ? "true" : "false");
}

QString qualityText(FlashPlayer::FlashQuality quality)
{
    switch (quality) {
    case FlashPlayer::fqLow:
        return QStringLiteral("low");
    case FlashPlayer::fqHigh:
        return QStringLiteral("high");
    case FlashPlayer::fqAutolow:
        return QStringLiteral("autolow");
    case FlashPlayer::fqAutohigh:
        return QStringLiteral("autohigh");
    case FlashPlayer::fqBest:
        return QStringLiteral("Best");
    default:
        return QString();
    }
}

} // namespace

FlashPlayer::FlashPlayer(QWidget *parent, Qt::WindowFlags flags)
    : NPluginWidget(parent, flags)
{
}

FlashPlayer::~FlashPlayer()
{
    // Stopped while this class's overrides still apply; in the base destructor virtual calls would
    // no longer reach them.
    stop();
}

QString FlashPlayer::mimeType() const
{
    return QStringLiteral("application/x-shockwave-flash");
}

QString FlashPlayer::pluginFileName() const
{
    return QStringLiteral("npswf32.dll");
}

QString FlashPlayer::bannerFileName() const
{
    return QStringLiteral(":res/vmx_flash_banner.png");
}

QString FlashPlayer::notInitializedText() const
{
    return QStringLiteral("The Adobe Flash is not initialized.");
}

void FlashPlayer::start(const QString &fileName)
{
    if (isActive())
        setActive(false);
    writeParameters();
    registerScriptFunction(QStringLiteral("_OnProgress"), onProgress);
    registerScriptFunction(QStringLiteral("_OnReadyStateChange"), onReadyStateChange);
    registerScriptFunction(QStringLiteral("_DoFSCommand"), doFSCommand);
    NPluginWidget::start(fileName);
}

void FlashPlayer::writeParameters()
{
    // This is a reference to the base class's own map, so each change below takes effect in place.
    // The size is the widget's at the time of the call.
    QMap<QString, QString> &map = parameters();
    map.insert(QStringLiteral("width"), QString::number(width()));
    map.insert(QStringLiteral("height"), QString::number(height()));
    map.insert(QStringLiteral("type"), mimeType());
    setOrRemove(map, QStringLiteral("quality"), qualityText(m_quality));
    setOrRemove(map, QStringLiteral("scale"), named(m_scale, {"showall", "noborder", "exactfit"}));
    setOrRemove(map, QStringLiteral("align"), named(m_align, {"l", "t", "r", "b"}));
    setOrRemove(map, QStringLiteral("salign"), named(m_salign, {"l", "t", "r", "b", "tl", "tr", "bl", "br"}));
    setOrRemove(
        map, QStringLiteral("allowScriptAccess"), named(m_allowScriptAccess, {"always", "sameDomain", "never"}));
    setOrRemove(map, QStringLiteral("bgcolor"), m_backgroundColor);
    setOrRemove(map, QStringLiteral("base"), m_base);
    setOrRemove(map, QStringLiteral("play"), boolText(m_autoStart));
    setOrRemove(map, QStringLiteral("loop"), boolText(m_loop));
    setOrRemove(map, QStringLiteral("menu"), boolText(m_showMenu));
    setOrRemove(map, QStringLiteral("allowFullScreen"), boolText(m_allowFullScreen));
    QString mode;
    // Transparent wins when both flags are set; with neither, wmode is removed.
    if (m_transparentMode)
        mode = QStringLiteral("transparent");
    else if (m_opaqueMode)
        mode = QStringLiteral("opaque");
    setOrRemove(map, QStringLiteral("wmode"), mode);
    QStringList variables;
    for (auto it = m_flashVars.constBegin(); it != m_flashVars.constEnd(); ++it)
        variables << it.key() + QLatin1Char('=') + QString::fromLatin1(it.value().toUtf8().toPercentEncoding());
    setOrRemove(map, QStringLiteral("flashvars"), variables.join(QLatin1Char('&')));
}

// The player whose page's window the function was called on; null for any
// other this object.
FlashPlayer *FlashPlayer::calledOn(QScriptContext *context)
{
    const QScriptValue self = context->thisObject();
    auto *window = qobject_cast<NPluginScriptWindow *>(self.toQObject());
    auto *player = window ? qobject_cast<FlashPlayer *>(window->widget()) : nullptr;
    // Strict equality demands the player's present window object itself, not merely some object
    // that leads to the same widget.
    if (!player || !self.strictlyEquals(player->windowScriptObject()))
        return nullptr;
    return player;
}

QScriptValue FlashPlayer::onProgress(QScriptContext *context, QScriptEngine *)
{
    if (FlashPlayer *player = calledOn(context))
        emit player->script_OnProgress(context->argument(0).toInt32());
    return QScriptValue(QScriptValue::UndefinedValue);
}

QScriptValue FlashPlayer::onReadyStateChange(QScriptContext *context, QScriptEngine *)
{
    if (FlashPlayer *player = calledOn(context))
        emit player->script_OnReadyStateChange(context->argument(0).toInt32());
    return QScriptValue(QScriptValue::UndefinedValue);
}

QScriptValue FlashPlayer::doFSCommand(QScriptContext *context, QScriptEngine *)
{
    if (FlashPlayer *player = calledOn(context)) {
        // The count is checked first because a missing argument would otherwise turn into the text
        // "undefined". Receivers get a null string for a missing command and an invalid value for
        // missing arguments.
        const QString command = context->argumentCount() > 0 ? context->argument(0).toString() : QString();
        const QScriptValue args = context->argumentCount() > 1 ? context->argument(1) : QScriptValue();
        emit player->script_FSCommand(command, args);
    }
    return QScriptValue(QScriptValue::UndefinedValue);
}

} // namespace Tavlon
